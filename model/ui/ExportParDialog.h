#pragma once
// "Export-Parameter bearbeiten": a table of export-parameter descriptors in which only the
// current values can be edited. Values are checked against the bounds on OK; the caller's list
// is replaced only then. Values can be loaded from and saved to a plain text file, one a line.
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/ObjectList.h"
#include "model/ExportPar.h"

class QPushButton;
class QTableWidget;

namespace velix {
class TMainForm;
}

namespace velix::ui {

using TExportParList = TTypedObjectList<model::TExportPar>;

class TExportParDialog : public QDialog {
 public:
  // mainForm (may be null) is marked modified on OK.
  TExportParDialog(QWidget* owner, TExportParList& list, TMainForm* mainForm = nullptr);
  ~TExportParDialog() override;

  QTableWidget* ParStringGrid = nullptr;
  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button2 = nullptr;  // Abbrechen
  QPushButton* Button3 = nullptr;  // Hilfe
  QPushButton* Button4 = nullptr;  // Laden
  QPushButton* Button5 = nullptr;  // Speichern

  // Checks every value; at the first bad one shows message 1100, makes its row current and
  // returns false. Otherwise copies the values into the caller's list and closes with OK. A real
  // whose cell still shows the text the dialog put there keeps its exact value.
  bool Button1Click();
  void Button3Click();
  // The value cells from a file of one value a line; false (with a box) when the file cannot be
  // read or the number of lines differs from the number of parameters.
  bool LoadValues(const QString& path);
  // The value cells into a file, one a line; false (with a box) when it cannot be written.
  bool SaveValues(const QString& path) const;
  // The text of the value cell of descriptor k (1-based).
  QString ValueCell(int k) const;
  void SetValueCell(int k, const QString& text);

 private:
  void Fill();
  TExportParList& target_;
  TMainForm* mainForm_;
  std::unique_ptr<TExportParList> work_;
  std::vector<QString> shown_;  // the value texts Fill put into the cells, by descriptor
};

// Checks one value text against a descriptor and stores it there; false when the text is no
// number of the descriptor's kind or lies outside its bounds. A switch keeps the low byte of
// any integer.
bool StoreExportParValue(model::TExportPar& par, const std::string& text);

}  // namespace velix::ui
