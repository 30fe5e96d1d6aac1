// The P and D parts of the PID controllers switched on while a run is on, through the block
// dialogs and the industrial controller's faceplate: where the controller with only its integral
// part breaks an algebraic loop, the switch is refused with a beep and the part stays off.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDWindow.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

using blocks::test::Add;
using blocks::test::TSignal;
using blocks::test::Wire;

// Acts at the start of chosen steps (step 1 is the first after run start), as the user does
// between two steps.
class TBetweenSteps : public model::TBlock {
 public:
  explicit TBetweenSteps(TMainForm* f) : TBlock(f, "USER", 9004, 0, 0, 0, 0, 72, 52, false, -1) {}
  std::map<int, std::function<void()>> Actions;
  void InitSimulation() override { step_ = 0; }
  void BeginStep() override {
    if (auto it = Actions.find(++step_); it != Actions.end()) it->second();
  }

 private:
  int step_ = 0;
};

void Press(QWidget& w, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &release);
}

struct TDialogCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm&)> Make;
  std::function<TPIDDialog*(model::TBlock&)> Open;
  int ErrorInput;
  std::function<bool&(model::TBlock&, char)> Part;
};

template <class B>
bool& PidPart(model::TBlock& b, char part) {
  auto& pid = dynamic_cast<B&>(b);
  return part == 'P' ? pid.POn : part == 'I' ? pid.IOn : pid.DOn;
}

const TDialogCase kDialogs[] = {
    {"PID", [](TMainForm& f) -> model::TBlock* { return new blocks::TPID(&f); },
     [](model::TBlock& b) -> TPIDDialog* { return new TPIDDialog(nullptr, dynamic_cast<blocks::TPID&>(b)); }, 1,
     PidPart<blocks::TPID>},
    {"ADAPID", [](TMainForm& f) -> model::TBlock* { return new blocks::TAdaPID(&f); },
     [](model::TBlock& b) -> TPIDDialog* { return new TAdaPIDDialog(nullptr, dynamic_cast<blocks::TAdaPID&>(b)); },
     1, PidPart<blocks::TPID>},
    {"INDUPID", [](TMainForm& f) -> model::TBlock* { return new blocks::TInduPID(&f); },
     [](model::TBlock& b) -> TPIDDialog* {
       return new TInduPIDDialog(nullptr, dynamic_cast<blocks::TInduPID&>(b));
     },
     2, PidPart<blocks::TInduPID>},
};

// An integral controller in the loop controller -> gain -> controller, and the user's actions.
struct TLoop {
  model::TBlock* Controller;
  TBetweenSteps* User;
};

TLoop BuildLoop(TMainForm& form, const TDialogCase& c) {
  blocks::test::SetRun(form, 0.1L, 10, 0);
  model::TBlock* pid = Add(form, c.Make(form));
  c.Part(*pid, 'P') = false;
  c.Part(*pid, 'D') = false;
  auto* gain = Add(form, new blocks::TP(&form));
  gain->KR = -0.5L;
  Wire(form, pid, 1, gain, 1);
  Wire(form, gain, 1, pid, c.ErrorInput);
  return {pid, Add(form, new TBetweenSteps(&form))};
}

TEST_F(DialogTest, PidDialogsDuringARunRefuseAPartThatClosesALoop) {
  for (const TDialogCase& c : kDialogs) {
    for (const char part : {'P', 'D'}) {
      SCOPED_TRACE(std::string(c.Name) + " " + part);
      TMainForm form;
      form.Ui = &ui_;
      const int beepsBefore = ui_.Beeps();
      const TLoop loop = BuildLoop(form, c);
      loop.User->Actions[4] = [&] {
        std::unique_ptr<TPIDDialog> dialog(c.Open(*loop.Controller));
        dialog->show();
        QCheckBox* box = part == 'P' ? dialog->RBPOn : dialog->RBDOn;
        box->click();
        ASSERT_TRUE(box->isChecked());
        dialog->OKBtn->click();
        EXPECT_EQ(ui_.Beeps(), beepsBefore + 1);
        EXPECT_TRUE(dialog->isVisible()) << "the refusal keeps the dialog open";
        EXPECT_FALSE(box->isChecked()) << "the box shows the part as it stays";
        EXPECT_FALSE(c.Part(*loop.Controller, part));
        EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
        dialog->OKBtn->click();
        EXPECT_FALSE(dialog->isVisible()) << "a second OK closes it";
        EXPECT_EQ(ui_.Beeps(), beepsBefore + 1);
      };
      ASSERT_TRUE(blocks::test::RunSystem(form, ui_)) << LastBox();
      EXPECT_FALSE(c.Part(*loop.Controller, 'P'));
      EXPECT_FALSE(c.Part(*loop.Controller, 'D'));
      EXPECT_TRUE(c.Part(*loop.Controller, 'I'));
    }
  }
}

// The same switch outside a loop is taken, through the dialog, and from the next step the
// controller reads the error of the same step, as in a run started with P on, although it comes
// before its source in the list (the order built at the run's start steps it first). The
// user acts within step 5 here, after the step took its order: the new order holds from step 6.
TEST_F(DialogTest, PidDialogsDuringARunTakeAPartOutsideALoop) {
  for (const TDialogCase& c : kDialogs) {
    SCOPED_TRACE(c.Name);
    TMainForm form;
    form.Ui = &ui_;
    const int beepsBefore = ui_.Beeps();
    blocks::test::SetRun(form, 0.1L, 10, 0);
    model::TBlock* pid = Add(form, c.Make(form));
    c.Part(*pid, 'P') = false;
    c.Part(*pid, 'D') = false;
    c.Part(*pid, 'I') = true;
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t; }));
    Wire(form, src, 1, pid, c.ErrorInput);
    auto* probe = Add(form, new blocks::test::TProbe(&form));
    Wire(form, pid, 1, probe, 1);
    auto* user = Add(form, new TBetweenSteps(&form));
    user->Actions[5] = [&] {
      std::unique_ptr<TPIDDialog> dialog(c.Open(*pid));
      dialog->show();
      dialog->RBIOn->click();  // P alone, gain 1
      dialog->RBPOn->click();
      dialog->OKBtn->click();
      EXPECT_FALSE(dialog->isVisible()) << LastBox();
    };
    ASSERT_TRUE(blocks::test::RunSystem(form, ui_)) << LastBox();
    EXPECT_TRUE(c.Part(*pid, 'P'));
    EXPECT_EQ(ui_.Beeps(), beepsBefore);
    const long double sign = c.ErrorInput == 1 ? 1 : -1;
    for (int k = 6; k <= 10; ++k) EXPECT_NEAR((*probe)[1][k], sign * k * 0.1L, 1e-15L) << k;
  }
}

TEST_F(DialogTest, FaceplateLampsDuringARunRefuseAPartThatClosesALoop) {
  const TDialogCase& c = kDialogs[2];
  const TLoop loop = BuildLoop(form_, c);
  auto& pid = dynamic_cast<blocks::TInduPID&>(*loop.Controller);
  TInduPIDWindow window(pid, QStringLiteral("INDUPID"));
  window.show();
  const QPoint lampP(15, 195), lampI(41, 195), lampD(67, 195);
  const QRgb grey = window.Render().pixel(lampP);
  loop.User->Actions[3] = [&] {
    Press(window, lampP);
    EXPECT_FALSE(pid.POn);
    EXPECT_EQ(ui_.Beeps(), 1);
    Press(window, lampD);
    EXPECT_FALSE(pid.DOn);
    EXPECT_EQ(ui_.Beeps(), 2);
    EXPECT_EQ(window.Render().pixel(lampP), grey) << "the lamps stay grey";
    EXPECT_EQ(window.Render().pixel(lampD), grey);
    // The integral part switches as ever: off and on again.
    Press(window, lampI);
    EXPECT_FALSE(pid.IOn);
    Press(window, lampI);
    EXPECT_TRUE(pid.IOn);
    EXPECT_EQ(ui_.Beeps(), 2);
  };
  ASSERT_TRUE(blocks::test::RunSystem(form_, ui_)) << LastBox();
  EXPECT_FALSE(pid.POn);
  EXPECT_FALSE(pid.DOn);
  // Between runs the lamp switches: the next run orders the blocks (and refuses the loop).
  Press(window, lampP);
  EXPECT_TRUE(pid.POn);
  EXPECT_EQ(ui_.Beeps(), 2);
}

}  // namespace
}  // namespace velix::ui::test
