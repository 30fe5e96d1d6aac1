#pragma once
// The picture window's printer on Qt's printing: the print dialog (which offers a PDF file when
// no printer is installed), then one document whose page the elements draw on.
#include "animation/WindowEffects.h"

#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace velix::ui {
class TQtCanvas;
}

namespace velix::anx {

class TQtPicturePrinter : public TPicturePrinter {
 public:
  explicit TQtPicturePrinter(QWidget* owner);
  ~TQtPicturePrinter() override;
  TCanvas* BeginDoc() override;
  void EndDoc() override;
  // Documents go to this PDF file without a dialog (an empty name: ask again).
  void SetPdfOutput(const QString& fileName) { Pdf_ = fileName; }

 private:
  QWidget* Owner_;
  QString Pdf_;
  std::unique_ptr<QPrinter> Printer_;
  std::unique_ptr<QPainter> Painter_;
  std::unique_ptr<ui::TQtCanvas> Canvas_;
};

}  // namespace velix::anx
