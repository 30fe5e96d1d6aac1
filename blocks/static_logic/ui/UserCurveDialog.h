#pragma once
// The dialog of the user curve: a working copy of up to 1000 points shown eight rows at a time
// with a scroll bar, the output kind and interpolation, and *.xy load and save. The block
// changes only through a successful OK.
#include <array>
#include <memory>

#include "blocks/sources_dynamic/ui/ParamDialog.h"
#include "blocks/static_logic/UserCurve.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace velix {
class TDataFileDialogs;
}

namespace velix::ui {

class TUpDown;

class TUserCurveDialog : public TParamDialog {
 public:
  static constexpr int kRows = 8;
  // `files` serves the load and save buttons; the Qt file dialogs when none is given.
  TUserCurveDialog(QWidget* owner, blocks::TUserCurve& block, TDataFileDialogs* files = nullptr);
  ~TUserCurveDialog() override;

  TIntegerEdit* nEdit;
  TUpDown* UpDown1;
  std::array<QLabel*, kRows> RowLabels;
  std::array<TRealEdit*, kRows> xEdits, yEdits;
  QScrollBar* ScrollBar1;
  QRadioButton *RB1, *RB2, *RB3, *RB4;
  QPushButton *Button1, *Button2;

  // The working copy.
  int PointCount = 2;
  int TopRow = 1;
  std::array<long double, blocks::TUserCurve::kMaxPoints + 1> XValues{}, YValues{};

  void ShowRows();
  void StoreRows();
  void Reset();
  void Scroll(int position);
  // Stores the rows and checks the points (strictly ascending x, at most 1000); 1111 on failure.
  bool Validate();
  void Button1Click();
  void Button2Click();
  void RBClick();

 protected:
  // On OK, points that are the block's own as it came (typed, loaded and scrolled rows left as
  // they were) pass: a stored curve the check refuses is the run's to refuse.
  bool Check() override;
  void Apply() override;

 private:
  void FillFromCopy();
  bool PointsAsStored() const;
  blocks::TUserCurve& block_;
  TDataFileDialogs* files_;
  std::unique_ptr<TDataFileDialogs> ownFiles_;
  int shownCount_ = 0;
  bool filling_ = false;
};

}  // namespace velix::ui
