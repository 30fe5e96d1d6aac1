// Child controls of the picture window: the view follows only real changes, a host attached
// late or dropped early keeps views and controls consistent, and mouse events reach the
// window or the owner as each owner asks.
#include "animation/ChildControl.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "tests/animation/FakeChildHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

using test::TFakeChildHost;

// Touch lets a test raise a change notification with a chosen aspect through the protected
// Changed.
class TProbeContent : public TChildContent {
 public:
  std::string_view Kind() const override { return "Probe"; }
  void Touch(int aspect) { Changed(aspect); }
};

// Logs the mouse calls the window hands to its elements.
class TMouseProbe : public TGraph {
 public:
  // Only a reference to the log is kept, so the log must outlive the probe. MouseProbeTest
  // declares it before the picture for this reason.
  TMouseProbe(TPicture& w, TVariableValues& v, std::vector<std::string>& log)
      : TGraph(w, v), Log(log) {}
  // Shift and ctrl add suffixes, e.g. a shifted press at 25,35 logs "down 25,35 s".
  void MouseDown(int x, int y, bool shift, bool ctrl) override {
    Log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (shift ? " s" : "") +
                  (ctrl ? " c" : ""));
  }
  void MouseMove(int x, int y) override {
    Log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseMoveRun(int x, int y) override {
    Log.push_back("run-move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp() override { Log.push_back("up"); }
  std::vector<std::string>& Log;
};

// Each case clears the log, acts once and compares what the view was told. A repeat of an
// unchanged value must tell the view nothing.
TEST(ChildControl, ViewFollowsOnlyRealChanges) {
  TPicture p;
  TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  TChildControl c(p.ChildControls, std::make_unique<TProbeContent>());
  ASSERT_NE(host.ViewOf(c), nullptr);
  // The log is taken once from the view, which lives as long as the host keeps it.
  auto& log = host.ViewOf(c)->Log;
  TFont font;
  font.Name = "COURIER NEW";
  font.Size = 10;
  font.Color = clRed;
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"bounds", [&] { c.SetBounds({20, 30, 220, 150}); }, {"bounds 20,30,220,150"}},
      {"same bounds", [&] { c.SetBounds({20, 30, 220, 150}); }, {}},
      {"hide", [&] { c.SetVisible(false); }, {"visible 0"}},
      {"hide again", [&] { c.SetVisible(false); }, {}},
      {"disable", [&] { c.SetEnabled(false); }, {"enabled 0"}},
      {"colour", [&] { c.SetColor(clYellow); }, {"color 65535"}},
      {"same colour", [&] { c.SetColor(clYellow); }, {}},
      {"font", [&] { c.SetFont(font); }, {"font COURIER NEW 10 255"}},
      {"same font", [&] { c.SetFont(font); }, {}},
  };
  for (const Case& k : cases) {
    log.clear();
    k.act();
    EXPECT_EQ(log, k.told) << k.what;
  }
  EXPECT_EQ(c.Bounds(), (TRect{20, 30, 220, 150}));
  EXPECT_FALSE(c.Visible());
  EXPECT_FALSE(c.Enabled());
  // A content change reaches the view as its aspect number, independently of the property calls
  // above.
  c.ContentAs<TProbeContent>().Touch(7);
  EXPECT_EQ(host.ViewOf(c)->Aspects, std::vector<int>{7});
}

// The control keeps its own state without a host. Attaching a host builds views for the controls
// already registered and for later ones. Detaching drops the views but not the state.
TEST(ChildControl, HostAttachedLateOrDroppedKeepsViewsConsistent) {
  TPicture p;
  auto a = std::make_unique<TChildControl>(p.ChildControls, std::make_unique<TProbeContent>());
  a->SetBounds({1, 2, 3, 4});
  EXPECT_EQ(a->View(), nullptr);  // headless: no view, the state is kept all the same
  TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  ASSERT_NE(host.ViewOf(*a), nullptr);
  TChildControl b(p.ChildControls, std::make_unique<TProbeContent>());
  // One view was built late for a and one at once for b.
  EXPECT_EQ(host.Made, 2);
  EXPECT_EQ(p.ChildControls.Controls().size(), 2u);
  // Destroying a control removes it from the picture's list.
  a.reset();
  EXPECT_EQ(p.ChildControls.Controls(), std::vector<TChildControl*>{&b});
  p.ChildControls.SetHost(nullptr);
  EXPECT_EQ(b.View(), nullptr);
  // With no host, the change has no view to reach and must not fail.
  b.ContentAs<TProbeContent>().Touch(1);  // no listener left: nothing to call
  b.SetVisible(false);
  EXPECT_FALSE(b.Visible());
}

// Each case builds a fresh picture with the owner first and a second element, so the log shows who
// received the event. By the table, a left press reaches both elements in any mode, and a right
// press reaches neither. A move reaches them only in design mode. A release goes to the owner
// alone when it asks for it, otherwise to every element and only in design mode.
TEST(ChildControl, MouseReachesWindowOrOwnerAsAsked) {
  using K = TChildMouseKind;
  using B = TChildMouseButton;
  struct Case {
    K kind;
    B button;
    bool design;
    bool ownRelease;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {K::Down, B::Left, false, false, {"down 25,35 s", "down 25,35 s"}},  // both elements
      {K::Down, B::Left, true, true, {"down 25,35 s", "down 25,35 s"}},
      {K::Down, B::Right, true, false, {}},
      {K::Move, B::None, false, false, {}},
      {K::Move, B::None, true, false, {"move 25,35", "move 25,35"}},
      {K::Up, B::Left, false, false, {}},
      {K::Up, B::Left, true, false, {"up", "up"}},  // every element, the owner among them
      {K::Up, B::Left, false, true, {"up"}},        // the owner alone, in any mode
  };
  for (const Case& k : cases) {
    std::vector<std::string> log;
    TPicture p;
    p.DesignMode = k.design;
    // Add returns the stored element, cast back to reach the probe the lambda calls.
    auto& owner = static_cast<TMouseProbe&>(p.Add(std::make_unique<TMouseProbe>(p, p.Values, log)));
    p.Add(std::make_unique<TMouseProbe>(p, p.Values, log));
    TChildControl c(p.ChildControls, std::make_unique<TProbeContent>());
    const bool own = k.ownRelease;
    // The flag is copied into the lambda, while the owner is taken by reference and lives as long
    // as the picture.
    c.OnMouse = [&owner, own](const TChildMouse& e) { ForwardChildMouseToWindow(owner, e, own); };
    TChildMouse e;
    e.Kind = k.kind;
    e.Button = k.button;
    e.X = 25;
    e.Y = 35;
    e.Shift = true;
    // All cases use the same shifted event at 25,35, so only kind, button and mode change the
    // outcome.
    c.HandMouse(e);
    EXPECT_EQ(log, k.calls) << static_cast<int>(k.kind) << " design " << k.design;
  }
}

}  // namespace
}  // namespace velix::anx
