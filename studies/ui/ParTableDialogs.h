#pragma once
// The two parameter tables: "Optimierungs-Parameter bearbeiten" (TOptParDialog) and
// "Parameter-Tabelle für Batch-Betrieb" (TBatchParDialog). Both edit a working copy of the
// main window's rows in a grid; OK checks the editable cells row by row and, at the first
// failing cell, shows message 1100 and puts the cursor there.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "studies/BatchPar.h"
#include "studies/OptPar.h"
#include "studies/ParTableCheck.h"

class QTableWidget;
class QPushButton;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TParTableDialog : public QDialog {
 public:
  QTableWidget* StringGrid1;
  QPushButton *Button1, *Button2, *Button3;
  void OKClick();

 protected:
  TParTableDialog(QWidget* owner, TMainForm& form, const char* caption, const QStringList& headers,
                  const std::vector<int>& widths, int firstEditable, const char* helpTopic);
  // One row of cell texts per working row.
  void Fill(const std::vector<std::vector<std::string>>& rows, int startColumn);
  virtual std::optional<studies::TCellFault> Check() = 0;
  virtual void Commit() = 0;
  std::string Cell(int row, int column) const;
  // The text of the value working row `row` holds now for the editable column `column`, as Fill
  // shows it.
  virtual std::string HeldText(int row, int column) const = 0;
  // Whether the cell shows the working row's value as it stands now (not edited since the fill,
  // or set back to it): OK then leaves that value with all its digits. After a refused OK, or
  // after a button that wrote the working row, this is the row's new value, not the fill's.
  bool CellShowsHeldValue(int row, int column) const;
  void showEvent(QShowEvent* event) override;
  TMainForm& form_;

 private:
  // Only the cells from the first editable column on, in rows that name a block.
  bool CanBeCurrent(int row, int column) const;
  int firstEditable_;
  bool keepingCursor_ = false;
};

class TOptParDialog : public TParTableDialog {
 public:
  TOptParDialog(QWidget* owner, TMainForm& form);
  QPushButton* Button4;  // start values from the blocks' current values
  void Button4Click();
  const std::vector<studies::TOptPar>& Working() const { return work_; }

 protected:
  std::optional<studies::TCellFault> Check() override;
  void Commit() override;
  std::string HeldText(int row, int column) const override;

 private:
  std::vector<studies::TOptPar> work_;
};

class TBatchParDialog : public TParTableDialog {
 public:
  TBatchParDialog(QWidget* owner, TMainForm& form);
  const std::vector<studies::TBatchPar>& Working() const { return work_; }

 protected:
  std::optional<studies::TCellFault> Check() override;
  void Commit() override;
  std::string HeldText(int row, int column) const override;

 private:
  std::vector<studies::TBatchPar> work_;
  // The rows as the dialog got them: a row whose bounds or step an earlier OK changed has its
  // step checked again even when no cell of it is edited.
  std::vector<studies::TBatchPar> came_;
};

}  // namespace velix::ui
