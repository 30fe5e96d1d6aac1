#pragma once
// What the real-run tests of the operator elements share: signal file outputs wired to an
// animation block's outputs, the picture window, offscreen mouse events on it and actions run
// between two steps (each at the first message round after the step at its time).
#include "blocks/display/FileOutput.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QMouseEvent>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

namespace velix::coupling::test {

// "time value" lines of a signal file.
inline std::vector<std::pair<double, double>> ReadSim(const fs::path& file) {
  std::vector<std::pair<double, double>> rows;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '!') continue;
    std::istringstream s(line);
    double t = 0, v = 0;
    if (s >> t >> v) rows.emplace_back(t, v);
  }
  return rows;
}

// Outputs 1..count of `anx` into the signal files o1.sim ... in `scratch`.
inline void AddFileOutputs(TMainForm& f, TUser1* anx, int count, const fs::path& scratch) {
  for (int k = 1; k <= count; ++k) {
    auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei " + std::to_string(k), 400, 40 * k);
    out->FileName = (scratch / ("o" + std::to_string(k) + ".sim")).string();
    auto* c = new model::TConnection(&f, anx, k, RGB(0, 0, 255));
    c->DestBlock = out;
    c->DestInput = 1;
    out->Inputs[1] = {anx, k};
    f.ConnList.Add(c);
    out->ConnectionChanged();
  }
}

// A left-button press, release or move (with the button held) at (x, y) of the window.
inline void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
  const QPointF at(x, y);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, int x, int y) {
  Mouse(w, QEvent::MouseButtonPress, x, y);
  Mouse(w, QEvent::MouseButtonRelease, x, y);
}

// Something done to the picture window after the step at time At.
struct TStepAction {
  double At;
  std::function<void(QWidget*)> Do;
  double Done = -1;  // the step time after which it ran
};

// Runs the actions that are due; call it from the run's message rounds.
inline void RunDueActions(std::vector<TStepAction>& actions, TMainForm& f) {
  QWidget* w = PictureWindow();
  if (w == nullptr || !f.Running) return;
  for (TStepAction& a : actions) {
    if (a.Done >= 0 || f.CurrentTime + 1e-9 < a.At) continue;
    a.Do(w);
    a.Done = static_cast<double>(f.CurrentTime);
  }
}

// An output that an action changes: the file shows `Before` up to the step the action ran
// after and `After` from the next step on.
struct TChange {
  int Output;
  std::size_t Action;
  double Before, After;
};

inline void ExpectChanges(const std::vector<TChange>& changes, const std::vector<TStepAction>& actions,
                          const fs::path& scratch) {
  for (const TChange& e : changes) {
    SCOPED_TRACE("o" + std::to_string(e.Output) + " action " + std::to_string(e.Action));
    const auto rows = ReadSim(scratch / ("o" + std::to_string(e.Output) + ".sim"));
    const double at = actions[e.Action].Done;
    ASSERT_GE(at, 0);
    int before = 0, after = 0;
    for (const auto& [t, v] : rows) {
      if (t <= at + 1e-9 && t > at - 0.2) {
        EXPECT_NEAR(v, e.Before, 1e-9) << "t = " << t;
        ++before;
      }
      if (t > at + 1e-9 && t < at + 0.12) {
        EXPECT_NEAR(v, e.After, 1e-9) << "t = " << t;
        ++after;
      }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
  }
}

}  // namespace velix::coupling::test
