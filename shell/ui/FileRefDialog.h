#pragma once
// "Dateiverknüpfungen": every file a block of the (expanded) system depends on, sortable by a
// column and printable as text.
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "shell/FileReferences.h"

class QPrinter;

namespace velix::ui {

class TFileRefDialog : public QDialog {
 public:
  TFileRefDialog(QWidget* owner, std::vector<shell::TFileReference> rows, std::string systemFileName);
  QTreeWidget* ListView1 = nullptr;  // Dateiname, Referenzblock, Blocktyp
  QPushButton* Button2 = nullptr;    // "&Drucken"
  int SortColumn() const { return sortColumn_; }
  const std::vector<shell::TFileReference>& Rows() const { return rows_; }

  void SortBy(int column);
  // On the default printer; without one into a PDF beside the system file, named in a box.
  // False (with an error box) when the output could not be written.
  bool Button2Click();
  // The list as text on `printer`, page after page.
  bool PrintTo(QPrinter& printer) const;
  // The PDF the list goes to when no printer is installed.
  QString PdfFileName() const;

 private:
  void Fill();
  std::vector<shell::TFileReference> rows_;
  std::string systemFileName_;
  int sortColumn_ = 0;
};

}  // namespace velix::ui
