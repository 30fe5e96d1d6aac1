#pragma once
// The time plot's measuring dialog (cursor times and values of every input, stays on top of
// the plot, never modal) and its tolerance-band dialog (reference, width and switch per diagram).
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <optional>

#include "blocks/display/TimePlotMeasure.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/UntouchedControls.h"

namespace velix::display::ui {

class TZeitverlaufWindow;

class TVeMeasureDlg : public QDialog {
 public:
  explicit TVeMeasureDlg(TZeitverlaufWindow& window);

  QRadioButton *RBNew, *RBOld;
  QTimer* Timer1;
  // The component with that tag (6(i - 1) + 1 .. 6i: T1, T2, dT, Y1, Y2, dY of input i).
  velix::ui::TRealEdit* FindByTag(int tag) const;
  // The six read-outs of input i from the cursors and the chosen curve.
  void UpdateValues(int i);
  void Change();
  void Timer1Timer();
  // Esc asks to close like the close box, so the dialog never just disappears.
  void reject() override { close(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TZeitverlaufWindow& window_;
  TZeitverlauf& block_;
  std::array<velix::ui::TRealEdit*, 19> edits_{};  // by tag
  std::array<std::optional<TMeasureValues>, 4> shown_{};  // what the edits of input i show
};

class TVeToleranceDlg : public velix::ui::TRecordDialog {
 public:
  TVeToleranceDlg(QWidget* owner, TTimePlotData& plot);

  std::array<velix::ui::TRealEdit*, 4> RefEdit{};
  std::array<velix::ui::TIntegerEdit*, 4> PercentEdit{};
  std::array<QCheckBox*, 4> OnBox{};
  // OK: the three groups back into the plot data.
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TTimePlotData& plot_;
};

}  // namespace velix::display::ui
