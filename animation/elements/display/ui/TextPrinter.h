#pragma once
// The printer as a text file, for the message list: lines in a fixed-pitch font, page after
// page, printed when the job ends. With a PDF output set (tests, or a machine without
// printer) the document goes to that file without any dialog.
#include "animation/elements/display/ColorListContent.h"

#include <QString>

namespace velix::anx {

class TQtTextPrinter : public TTextPrinter {
 public:
  std::unique_ptr<TTextPrintJob> BeginText(bool setupDialog) override;
  void SetPdfOutput(const QString& fileName) { Pdf_ = fileName; }

 private:
  QString Pdf_;
};

}  // namespace velix::anx
