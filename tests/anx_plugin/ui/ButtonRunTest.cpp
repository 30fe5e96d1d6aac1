// Push buttons and switches in a real run: an animation block (the shell's run, the plug-in host
// and ANX.so, offscreen) writes the values of a button, a switch and a group of three switches
// sharing one output into signal file outputs (*.SIM). Clicks between two steps show in the
// files from the next step on, never before; a stop button ends the run through the host's own
// command; a program button starts a program with the arguments of its command line exactly,
// no shell reading them.
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/display/FileOutput.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QMouseEvent>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace velix::coupling::test {
namespace {

TPrivateAnxSettings gPrivateSettings;

// The program the program button starts: its arguments, one per NUL-terminated entry, written to
// a scratch file that is then renamed, so a reader never sees half of it.
constexpr const char* kArgsScript =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/../argv\"\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
    "mv \"$out.part\" \"$out\"\n";

// Base fields (stroke, fill, line type, visibility input and range, comment), then the
// element's own: caption, rectangle (x, bottom, width, height), value, output, state, picture, its place, font size,
// (switch: group, password,) enabled during a run.
std::vector<std::string> Elements(const std::string& program) {
  return {
      "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tTaste\t10\t35\t80\t25\t5.0\t1\t0\t*.BMP\t0\t8\t1",
      "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tAus#Ein\t100\t35\t80\t25\t2.5\t2\t0\t*.BMP\t0\t8\t-1\t\t1",
      "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 1\t10\t115\t80\t25\t1\t3\t0\t*.BMP\t0\t8\t1\t\t1",
      "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 2\t100\t115\t80\t25\t2\t3\t0\t*.BMP\t0\t8\t1\t\t1",
      "SWITCH\t0\t-2147483633\t1\t-1\t0\t0\t\tStufe 3\t190\t115\t80\t25\t3\t3\t0\t*.BMP\t0\t8\t1\t\t1",
      "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHalt\t10\t75\t80\t25\t0\t-3\t0\t*.BMP\t0\t8\t1",
      "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tProgramm#" + program +
          "\t100\t75\t80\t25\t0\t-16\t0\t*.BMP\t0\t8\t1",
  };
}

// "time value" lines of a signal file.
std::vector<std::pair<double, double>> ReadSim(const fs::path& file) {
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

QWidget* PictureWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && std::string(w->metaObject()->className()).ends_with("TPictureWindow")) return w;
  return nullptr;
}

void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, int x, int y) {
  Mouse(w, QEvent::MouseButtonPress, x, y);
  Mouse(w, QEvent::MouseButtonRelease, x, y);
}

// The NUL-separated arguments the started program wrote; waits for the detached program's file
// (it is renamed into place whole), giving up after a generous bound.
std::vector<std::string> ArgumentsWritten(const fs::path& file) {
  for (int i = 0; i < 6000 && !fs::exists(file); ++i)  // a one-minute guard
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::string> args;
  const std::string bytes = ReadAll(file);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    args.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return args;
}

class ButtonRunTest : public UserDllTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    UserDllTest::SetUp();
    b.Form.SearchPaths = {VELIX_BINARY_DIR};
  }
};

TEST_F(ButtonRunTest, ClicksStopAndProgramStart) {
  TMainForm& f = b.Form;
  f.EndTime = 5;
  f.StepSize = 0.05L;
  f.RealTime = false;
  // The program sits in a folder with a blank in its name.
  fs::create_directories(dir / "b d");
  const fs::path script = dir / "b d" / "a.sh";
  WriteAll(script, kArgsScript);
  fs::permissions(script, fs::perms::owner_all);
  // Quotes group, \" is a quote, and "$(...)" and ";" are plain text to the program.
  const std::string line = "\"" + script.string() + "\" \"x y\" q\\\"r \"$(id)\" ; e";
  const std::vector<std::string> expectedArgs = {"x y", "q\"r", "$(id)", ";", "e"};

  anx::TPictureSettings s;
  s.Caption = "Tasten";
  s.Width = 280;
  s.Height = 130;
  s.OutCount = 3;
  TUser1* anx = AddAnxBlock(f, "Tasten", 200, 60, PictureFileOf(s, Elements(line)), dir, 0, 420, 60);
  ASSERT_NE(anx, nullptr);
  ASSERT_EQ(anx->NumOutputs, 3);
  for (int k = 1; k <= 3; ++k) {
    auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei " + std::to_string(k), 400, 40 * k);
    out->FileName = (dir / ("o" + std::to_string(k) + ".sim")).string();
    auto* c = new model::TConnection(&f, anx, k, RGB(0, 0, 255));
    c->DestBlock = out;
    c->DestInput = 1;
    out->Inputs[1] = {anx, k};
    f.ConnList.Add(c);
    out->ConnectionChanged();
  }
  // The host's commands are queued and run between steps, as the main window does.
  std::deque<std::string> posted;
  f.OnPostCommand = [&](const std::string& item) { posted.push_back(item); };

  struct TAction {
    double At;
    std::function<void(QWidget*)> Do;
    double Done = -1;  // the step time after which it ran
  };
  std::vector<TAction> actions = {
      {0.3, [](QWidget* w) { Click(w, 140, 20); }},  // switch on
      // button held (a release anywhere lets it go, so nothing else is clicked meanwhile)
      {0.5, [](QWidget* w) { Mouse(w, QEvent::MouseButtonPress, 50, 20); }},
      {0.8, [](QWidget* w) {  // button let go, second switch of the group on
         Mouse(w, QEvent::MouseButtonRelease, 50, 20);
         Click(w, 140, 100);
       }},
      {1.0, [](QWidget* w) {  // switch off, third of the group on, the program started
         Click(w, 140, 20);
         Click(w, 230, 100);
         Click(w, 140, 60);
       }},
      {1.5, [](QWidget* w) { Click(w, 50, 60); }},  // stop
  };
  b.Env.OnMessages = [&] {
    while (!posted.empty()) {
      if (posted.front() == "S&topp") b.Run.Stopp1Click();
      posted.pop_front();
    }
    QWidget* w = PictureWindow();
    if (w == nullptr || !f.Running) return;
    for (TAction& a : actions) {
      if (a.Done >= 0 || f.CurrentTime + 1e-9 < a.At) continue;
      a.Do(w);
      a.Done = static_cast<double>(f.CurrentTime);
    }
  };
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  for (const TAction& a : actions) ASSERT_GE(a.Done, 0);

  // The stop button ended the run soon after its press, far before the end time.
  const auto button = ReadSim(dir / "o1.sim");
  ASSERT_FALSE(button.empty());
  EXPECT_GE(button.back().first, actions[4].Done - 1e-9);
  EXPECT_LT(button.back().first, actions[4].Done + 0.3);

  // output, the action that changes it, value before, value after
  const struct {
    int Output;
    std::size_t Action;
    double Before, After;
  } expected[] = {{2, 0, 0, 2.5}, {1, 1, 0, 5}, {1, 2, 5, 0}, {3, 2, 0, 2}, {2, 3, 2.5, 0}, {3, 3, 2, 3}};
  for (const auto& e : expected) {
    SCOPED_TRACE("o" + std::to_string(e.Output) + " action " + std::to_string(e.Action));
    const auto rows = ReadSim(dir / ("o" + std::to_string(e.Output) + ".sim"));
    const double at = actions[e.Action].Done;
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

  EXPECT_EQ(ArgumentsWritten(dir / "argv"), expectedArgs);
}

}  // namespace
}  // namespace velix::coupling::test
