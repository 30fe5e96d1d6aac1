// Number fields that accept 0 below a positive minimum: the slider's gain and the controller
// design's plant values and gain take 0 as typed; a value between 0 and the minimum stays
// refused, and the design's reset time, which the controller divides by, refuses 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "blocks/display/ui/MeterDialogs.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/sources_dynamic/PID.h"
#include "foundation/ui/NumberEdits.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

struct DesignForm : TDisplayForm {
  TZeitverlauf* Plot;
  blocks::TPID* Pid;
  TScriptedUiServices Ui;
  DesignForm() {
    velix::test::TestApp();
    Plot = Add(Form, new TZeitverlauf(&Form));
    Pid = Add(Form, new blocks::TPID(&Form));
    Pid->BlockName = "Regler";
    Form.Ui = &Ui;
  }
};

TEST(ZeroBelowMinimum, EachFieldAcceptsZeroOrRefusesItAsItsValueAllows) {
  DesignForm f;
  TSlider slider(&f.Form);
  ui::TSliderDialog sliderDialog(nullptr, slider);
  ui::TVePIDDesignDlg design(nullptr, *f.Plot);
  struct Row {
    const char* Name;
    velix::ui::TRealEdit* Edit;
    bool Zero;  // whether 0 passes
  } rows[] = {
      {"slider gain", sliderDialog.KEdit, true},   {"plant gain KS", design.KSEdit, true},
      {"delay Tu", design.TUEdit, true},           {"balance time Tg", design.TGEdit, true},
      {"controller gain KR", design.KREdit, true}, {"reset time TN", design.TNEdit, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    r.Edit->setText("0");
    EXPECT_EQ(r.Edit->CheckValueText() == 0, r.Zero);
    r.Edit->setText("1e-21");  // between 0 and the minimum
    EXPECT_NE(r.Edit->CheckValueText(), 0);
    r.Edit->setText("-1e-21");
    EXPECT_NE(r.Edit->CheckValueText(), 0);
    r.Edit->setText("1e-20");
    EXPECT_EQ(r.Edit->CheckValueText(), 0);
  }
}

// The slider's OK takes a typed gain of 0 with the other settings; the design dialog's OK keeps
// plant values of 0 and its transfer writes a controller gain of 0 into the controller.
TEST(ZeroBelowMinimum, TheDialogsTakeZero) {
  DesignForm f;
  TSlider slider(&f.Form);
  slider.Gain = 2;
  {
    ui::TSliderDialog d(nullptr, slider);
    d.KEdit->setText("0");
    d.RB3->setChecked(true);
    EXPECT_TRUE(d.OKBtnClickChecked());
  }
  EXPECT_EQ(slider.Gain, 0);
  EXPECT_EQ(slider.DisplayMode, 2);

  f.Form.PlantParameters = {1, 1, 1};
  ui::TVePIDDesignDlg d(nullptr, *f.Plot);
  d.show();
  d.LBController->setCurrentRow(0);
  d.RBPI->setChecked(true);
  d.KREdit->setText("0");
  d.TNEdit->setText("3");
  d.WriteButton->click();
  EXPECT_EQ(f.Pid->KR, 0);
  EXPECT_EQ(f.Pid->TN, 3);
  d.TNEdit->setText("0");  // the controller divides by TN
  d.WriteButton->click();
  EXPECT_EQ(f.Pid->TN, 3);
  d.KSEdit->setText("0");
  d.TUEdit->setText("0");
  d.TGEdit->setText("0");
  d.Button1->click();
  EXPECT_EQ(f.Form.PlantParameters, (std::array<long double, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace velix::display::test
