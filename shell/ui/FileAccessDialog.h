#pragma once
// "Zugriffsschutz für Datei": the protection of the open system (none, read-only, locked), its
// password, and whether the runtime program opens the file without a question.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TFileAccessDialog : public QDialog {
 public:
  TFileAccessDialog(QWidget* owner, TMainForm& form);
  QRadioButton *RB0 = nullptr, *RB1 = nullptr, *RB2 = nullptr;
  QCheckBox* CB1 = nullptr;  // "Im &Runtime-Modul immer lauffähig"
  QLineEdit* Edit1 = nullptr;  // "&Paßwort:"
  QLineEdit* Edit2 = nullptr;  // "&Bestätigung:"
  QPushButton* Button1 = nullptr;  // OK
  // The edits and their labels are enabled unless "&keiner" is checked.
  void Change();
  // Checks the entries; valid ones go to the form and the dialog closes with OK.
  void Button1Click();

 private:
  TMainForm& form_;
  QLabel *label1_ = nullptr, *label2_ = nullptr;
};

}  // namespace velix::ui
