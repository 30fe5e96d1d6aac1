// The industrial PID faceplate during a run: an operator drags the KR, TN and TV sliders and
// clicks the manual lamp between two steps, and the next step computes with the new values.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDWindow.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

using blocks::test::Add;
using blocks::test::TSignal;
using blocks::test::Wire;

void Mouse(QWidget& w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

// Presses on the knob of slider k, drags it to client row y and lets go.
void Drag(TInduPIDWindow& w, int k, int y) {
  const QPoint knob = w.KnobCentre(k).value();
  Mouse(w, QEvent::MouseButtonPress, knob);
  EXPECT_EQ(w.DragSlider, k);
  Mouse(w, QEvent::MouseMove, {knob.x(), y});
  Mouse(w, QEvent::MouseButtonRelease, {knob.x(), y});
  EXPECT_EQ(w.DragSlider, 0);
}

// Acts on the faceplate at the start of chosen steps (step 1 is the first after run start), as
// an operator between two steps; records the controller after every step.
class TOperator : public model::TBlock {
 public:
  TOperator(TMainForm* f, blocks::TInduPID& pid)
      : TBlock(f, "OPERATOR", 9003, 1, 0, 0, 0, 72, 52, false, -1), pid_(pid) {}
  std::map<int, std::function<void()>> Actions;
  struct Row {
    long double y, kr, tn, tv;
  };
  std::vector<Row> Rows;

  void InitSimulation() override {
    step_ = 0;
    Rows.clear();
    Record();
  }
  void BeginStep() override {
    if (auto it = Actions.find(++step_); it != Actions.end()) it->second();
  }
  void Simulate(long double, long double) override { Record(); }

 private:
  void Record() { Rows.push_back({GetInputValue(1, 0), pid_.KREff, pid_.TNEff, pid_.TVEff}); }
  blocks::TInduPID& pid_;
  int step_ = 0;
};

TEST_F(DialogTest, FaceplateSlidersAndManualLampActAtTheNextStep) {
  blocks::test::SetRun(form_, 0.1L, 20, 0);
  auto* w = Add(form_, new TSignal(&form_, [](long double) { return 1.0L; }));
  auto* x = Add(form_, new TSignal(&form_, [](long double) { return 0.0L; }));
  auto* pid = Add(form_, new blocks::TInduPID(&form_));
  pid->KR = 2;
  pid->TN = 4;
  pid->TV = 0.5;
  pid->IOn = false;
  pid->DOn = false;
  pid->ShowParameters = false;
  pid->YManMax = 10;
  auto* op = Add(form_, new TOperator(&form_, *pid));
  Wire(form_, w, 1, pid, 1);
  Wire(form_, x, 1, pid, 2);
  Wire(form_, pid, 1, op, 1);

  TInduPIDWindow window(*pid, QStringLiteral("INDUPID"));
  window.show();
  op->Actions[5] = [&] {
    Drag(window, 1, 81 + 50);   // KR factor 0.5
    Drag(window, 2, 81 + 75);   // TN factor 0.25
    Drag(window, 3, 81 + 200);  // below the track: TV factor 0
    // While y is displayed, a drag shows the parameters and y comes back afterwards.
    EXPECT_FALSE(pid->ShowParameters);
  };
  op->Actions[10] = [&] { Drag(window, 2, 0); };  // above the track: TN factor 1
  op->Actions[15] = [&] {
    Drag(window, 4, 81 + 70);                            // output slider 0.3
    Mouse(window, QEvent::MouseButtonPress, {108, 208});  // manual lamp
    Mouse(window, QEvent::MouseButtonRelease, {108, 208});
  };
  ASSERT_TRUE(blocks::test::RunSystem(form_, ui_)) << LastBox();
  ASSERT_EQ(op->Rows.size(), 21u);
  for (int k = 0; k <= 20; ++k) {
    const auto& r = op->Rows[k];
    const long double kr = k < 5 ? 2 : 1, tn = k < 5 ? 4 : k < 10 ? 1 : 4, tv = k < 5 ? 0.5L : 0;
    EXPECT_EQ(r.kr, kr) << "step " << k;
    EXPECT_EQ(r.tn, tn) << "step " << k;
    EXPECT_EQ(r.tv, tv) << "step " << k;
    EXPECT_NEAR(r.y, k < 15 ? kr * 1 : 3.0L, 1e-15) << "step " << k;  // P part: KREff * (w - x)
  }
  EXPECT_TRUE(pid->Manual);
  EXPECT_NEAR(pid->SliderW, 0.3L, 1e-18);
  EXPECT_EQ(pid->SliderTN, 1.0L);
  EXPECT_FALSE(pid->ShowParameters);
}

TEST_F(DialogTest, FaceplateLampsSwitchTheParts) {
  blocks::TInduPID pid(&form_);
  auto owned = std::make_unique<TInduPIDWindow>(pid, QStringLiteral("INDUPID"));
  TInduPIDWindow& window = *owned;
  struct Click {
    QPoint at;
    std::function<bool()> state;
  };
  const Click clicks[] = {
      {{15, 195}, [&] { return pid.POn; }},
      {{41, 195}, [&] { return pid.IOn; }},
      {{67, 195}, [&] { return pid.DOn; }},
      {{109, 195}, [&] { return pid.WInternal; }},
      {{109, 209}, [&] { return pid.Manual; }},
  };
  for (const Click& c : clicks) {
    const bool before = c.state();
    Mouse(window, QEvent::MouseButtonPress, c.at);
    EXPECT_NE(c.state(), before) << c.at.x() << "," << c.at.y();
  }
  // The display lamps: the y lamp switches to y, the parameter lamp back; the lamp of the mode
  // already shown does nothing.
  ASSERT_TRUE(pid.ShowParameters);
  Mouse(window, QEvent::MouseButtonPress, {60, 229});
  EXPECT_TRUE(pid.ShowParameters);
  Mouse(window, QEvent::MouseButtonPress, {93, 229});
  EXPECT_FALSE(pid.ShowParameters);
  Mouse(window, QEvent::MouseButtonPress, {60, 229});
  EXPECT_TRUE(pid.ShowParameters);
  // The block reaches the window only while it exists.
  EXPECT_TRUE(static_cast<bool>(pid.RedrawFaceplate));
  owned.reset();
  EXPECT_FALSE(static_cast<bool>(pid.RedrawFaceplate));
}

}  // namespace
}  // namespace velix::ui::test

namespace velix::ui::test {
namespace {

TEST(FaceplateNumbers, DisplaysUseTheProgramsFixedFormTrimmed) {
  struct Case {
    long double value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {1234.5678L, 10, "1234.568"},
      {2.0L, 7, "2.000"},
      {-0.0004L, 10, "0.000"},  // no sign without a nonzero digit
      {std::numeric_limits<long double>::quiet_NaN(), 10, "NAN"},
      {-HUGE_VALL, 7, "-INF"},
      {1e18L, 10, "1E18"},  // 19 digits before the point: the general form
  };
  for (const Case& c : cases)
    EXPECT_EQ(TInduPIDWindow::NumberText(c.value, c.width).toStdString(), c.text) << static_cast<double>(c.value);
}

TEST(FaceplatePlace, StoredPlaceOffTheScreenMovesBackInStepsOfTen) {
  const QSize screen(1024, 768);
  EXPECT_EQ(KeepOnScreen({100, 200}, screen), QPoint(100, 200));
  EXPECT_EQ(KeepOnScreen({924, 668}, screen), QPoint(924, 668));  // exactly 100 pixels left
  EXPECT_EQ(KeepOnScreen({925, 669}, screen), QPoint(915, 659));
  EXPECT_EQ(KeepOnScreen({3000, 100}, screen), QPoint(920, 100));
  // Any place a record can hold, without overflow: the largest edge comes back in whole steps.
  EXPECT_EQ(KeepOnScreen({2147483647, -2147483647 - 1}, screen), QPoint(917, -2147483647 - 1));
  EXPECT_EQ(KeepOnScreen({40000, 2147483600}, screen), QPoint(920, 660));
}

// Knob rows round halves to even; a new faceplate's client area starts at (200, 200).
TEST_F(DialogTest, FaceplateKnobRowsAndFirstPlace) {
  blocks::TInduPID pid(&form_);
  TInduPIDWindow w(pid, QStringLiteral("INDUPID"));
  EXPECT_EQ(w.geometry().topLeft(), QPoint(200, 200));
  // Its own icon "Z_INDUPID", not the program's.
  ASSERT_FALSE(w.windowIcon().isNull());
  EXPECT_EQ(w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
            TInduPIDWindow::MakeIcon().convertToFormat(QImage::Format_RGB32));
  const struct {
    long double Slider;
    int Row;
  } cases[] = {{0.375L, 139}, {0.875L, 89}, {0.625L, 115}, {1, 77}, {0, 177}};
  for (const auto& c : cases) {
    pid.SliderKR = c.Slider;
    EXPECT_EQ(w.KnobPos(1).value().y(), c.Row) << static_cast<double>(c.Slider);
  }
}

// A slider far outside 0..1 comes only from a stored record. A knob whose row does not fit a
// window coordinate, or that is no number at all, is neither drawn nor hit; the other knobs stay.
TEST_F(DialogTest, FaceplateKnobOfAStoredSliderBeyondTheWindowRange) {
  const long double cases[] = {-21474835.4L,  // row 2147483640 + 77: beyond the int range
                               21474840.0L,   // row below the int range
                               1e30L, -1e30L, std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity()};
  const QRect columnKR(4, 73, 24, 118), columnTN(30, 73, 24, 118);
  for (const long double slider : cases) {
    blocks::TInduPID pid(&form_);
    TInduPIDWindow w(pid, QStringLiteral("INDUPID"));
    pid.SliderKR = slider;
    const QImage shown = w.Render();
    const QImage background = TInduPIDWindow::MakeBackground(pid.ShowParameters);
    EXPECT_EQ(shown.copy(columnKR), background.copy(columnKR)) << static_cast<double>(slider);
    EXPECT_NE(shown.copy(columnTN), background.copy(columnTN)) << static_cast<double>(slider);
    // A press where a knob at the top would sit starts no drag.
    Mouse(w, QEvent::MouseButtonPress, {15, 81});
    EXPECT_EQ(w.DragSlider, 0) << static_cast<double>(slider);
    Mouse(w, QEvent::MouseButtonRelease, {15, 81});
    EXPECT_TRUE(std::isnan(pid.SliderKR) ? std::isnan(slider) : pid.SliderKR == slider);
  }
}

TEST_F(DialogTest, FaceplateFollowsTheBlockFromLoadToDestruction) {
  RegisterInduPIDFaceplates();
  auto pid = std::make_unique<blocks::TInduPID>(&form_);
  pid->BlockName = "Regler 1";
  pid->WindowLeft = 5000;
  pid->WindowTop = 40;
  pid->WindowMinimised = false;
  pid->AfterLoad();
  TInduPIDWindow* window = FaceplateOf(*pid);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE(window->x() + 100, screen.width());
  EXPECT_GT(window->x() + 110, screen.width());
  EXPECT_EQ(pid->WindowLeft, window->x());  // the record writes where the window stands

  pid->WindowReady = true;
  pid->HideDisplayWindow();
  EXPECT_TRUE(window->isMinimized());
  EXPECT_TRUE(pid->WindowMinimised);
  pid->ShowDisplayWindow();
  EXPECT_FALSE(window->isMinimized());

  pid->GetParameter();  // no dialog registered: the caption still follows the name
  EXPECT_EQ(window->windowTitle().toStdString(), "Regler 1");
  pid.reset();
  blocks::RegisterBlockWindow(blocks::TInduPID::kTypeId, nullptr);
}

// The record's first line holds the faceplate's state and place at the time of writing: a
// faceplate that was never shown stands where it was made (client area at (200, 200), or where
// its record put it) and is not minimised; one that was minimised or closed writes 1.
TEST_F(DialogTest, FaceplateRecordTakesTheWindowsStateAndPlace) {
  RegisterInduPIDFaceplates();
  form_.FileVersion = 300;  // the records are read back as a current file holds them
  struct {
    const char* Name;
    std::function<void(blocks::TInduPID&)> Before;  // on the block before it is placed
    std::function<void(blocks::TInduPID&)> After;   // once its faceplate exists
    bool Minimised;
    QPoint Place;  // where a window not yet shown stands when the record is written
  } cases[] = {
      {"new block", [](auto&) {}, [](auto&) {}, false, {200, 200}},
      // As a paste reads the copy's record and then places the block without loading it.
      {"record read, then placed",
       [](auto& b) { b.WindowLeft = 500, b.WindowTop = 300, b.WindowMinimised = true; }, [](auto&) {},
       false, {500, 300}},
      {"minimised by the command",
       [](auto&) {}, [](auto& b) { b.HideDisplayWindow(); }, true, {200, 200}},
      // Its close box only minimises it, as every display window's does: it is never hidden.
      {"closed by its close box",
       [](auto&) {}, [](auto& b) { EXPECT_FALSE(FaceplateOf(b)->close()); }, true, {200, 200}},
  };
  for (const auto& c : cases) {
    auto pid = std::make_unique<blocks::TInduPID>(&form_);
    c.Before(*pid);
    pid->PlaceOnDiagram(false);
    TInduPIDWindow* window = FaceplateOf(*pid);
    ASSERT_NE(window, nullptr) << c.Name;
    c.After(*pid);
    EXPECT_EQ(window->isMinimized(), c.Minimised) << c.Name;
    // A window that has been shown stands where the platform put its frame.
    if (!window->isVisible()) {
      EXPECT_EQ(window->pos(), c.Place) << c.Name;
    }
    blocks::TInduPID again(&form_);
    blocks::test::ReadRecord(again, blocks::test::RecordOf(*pid));
    EXPECT_EQ(again.WindowMinimised, c.Minimised) << c.Name;
    EXPECT_EQ(QPoint(again.WindowLeft, again.WindowTop), window->pos()) << c.Name;
  }
  blocks::RegisterBlockWindow(blocks::TInduPID::kTypeId, nullptr);
}

}  // namespace
}  // namespace velix::ui::test
