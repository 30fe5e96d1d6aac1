#pragma once
// The standard parameter dialog of plug-in blocks ("User-DLL-Block"): the switches, integers
// and floats the plug-in declares, five rows per page with a scroll bar, and the plug-in's
// parameter file. All editing goes into a working copy of the block's parameter record; OK
// writes it back (the host's own fields as they were), Cancel writes nothing.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "velix/userdll.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace velix::coupling {
class TUser1;
}

namespace velix::ui {

class TIntegerEdit;
class TRealEdit;

class TUserDLLParDialog : public QDialog {
 public:
  static constexpr int kRows = 5;

  TUserDLLParDialog(QWidget* owner, coupling::TUser1& block);

  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button2 = nullptr;  // Abbrechen
  QTabWidget* PageControl1 = nullptr;
  QGroupBox* BoolGroupBox = nullptr;
  QGroupBox* IntGroupBox = nullptr;
  QGroupBox* FloatGroupBox = nullptr;
  QScrollBar* BScrollBar = nullptr;
  QScrollBar* IScrollBar = nullptr;
  QScrollBar* EScrollBar = nullptr;
  QLineEdit* FilenameEdit = nullptr;
  QPushButton* SearchButton = nullptr;

  // Row r (1..5) of each page.
  QLabel* IntLabel(int r) const { return intLabels_[r - 1]; }
  TIntegerEdit* IntEdit(int r) const { return intEdits_[r - 1]; }
  QLabel* FloatLabel(int r) const { return floatLabels_[r - 1]; }
  TRealEdit* FloatEdit(int r) const { return floatEdits_[r - 1]; }
  QCheckBox* SwitchCheckBox(int r) const { return switches_[r - 1]; }

  void ShowRows();
  void SetRowBounds();
  void SaveRows();
  void Scroll();
  void SearchButtonClick();
  void Button1Click();

  const TPlugInParams& WorkingCopy() const { return work_; }

  // The open dialog of "S&uchen..." (the program's open dialog when unset; tests script it): true
  // with the chosen name.
  static std::function<bool(std::string& name, const std::string& filter)>& OpenDialog();

 private:
  void FormCreate();

  coupling::TUser1& block_;
  TPlugInParams work_;
  int intPos_ = 1, floatPos_ = 1, switchPos_ = 1;
  std::array<QLabel*, kRows> intLabels_{}, floatLabels_{};
  std::array<TIntegerEdit*, kRows> intEdits_{};
  std::array<TRealEdit*, kRows> floatEdits_{};
  std::array<QCheckBox*, kRows> switches_{};
};

}  // namespace velix::ui
