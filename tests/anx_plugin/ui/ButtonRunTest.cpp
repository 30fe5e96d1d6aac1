// Push buttons and switches in a real run: an animation block (the shell's run, the plug-in host
// and ANX.so, offscreen) writes the values of a button, a switch and a group of three switches
// sharing one output into signal file outputs (*.SIM). Clicks between two steps show in the
// files from the next step on, never before; a stop button ends the run through the host's own
// command; a program button starts a program with the arguments of its command line exactly,
// no shell reading them.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "tests/support/FileArrival.h"
#include "tests/support/SocketFolder.h"
#include "tests/anx_plugin/ui/AnxRunSupport.h"

#include <chrono>
#include <deque>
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

// The NUL-separated arguments the started program wrote (it renames its file into place whole).
std::vector<std::string> ArgumentsWritten(velix::test::TFileArrival& arrival) {
  const std::string bytes = arrival.Bytes();
  std::vector<std::string> args;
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

// The plug-in leaves a key filter and the sound output with the application: freed by its last
// block it must stay in the process, or the next event the application filters would run code
// that is gone (a crash only when the library comes back at another address).
TEST_F(ButtonRunTest, PlugInStaysLoadedAfterItsLastBlockLetsGo) {
  // In a process of its own: there no other test holds the plug-in loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TUser1* anx = AddBlock<TUser1>(b.Form, 385, "Bild", 10, 10);
        anx->DllFileName = "ANX.DLL";
        anx->BindPlugInExports();
        const bool bound = anx->Bound();
        anx->ReleaseLibrary();
        // _Exit passes TearDown and every destructor: the child's folders go here.
        b.Form.ClearModel();
        fs::remove_all(dir);
        velix::test::RemoveProcessFolders();
        std::_Exit(bound && TDynamicLibrary::StillLoaded(kAnx) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ButtonRunTest, ClicksStopAndProgramStart) {
  TMainForm& f = b.Form;
  f.EndTime = 5;
  f.StepSize = 0.05L;
  f.RealTime = false;
  // The program sits in a folder with a blank in its name; the command line holds at most 100
  // characters, so that folder lies in a short one of its own, whatever the temporary folder.
  const velix::test::TSocketFolder shortFolder;
  const fs::path home = shortFolder.Path();
  fs::create_directories(home / "b d");
  const fs::path script = home / "b d" / "a.sh";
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
  AddFileOutputs(f, anx, 3, dir);
  // The host's commands are queued and run between steps, as the main window does.
  std::deque<std::string> posted;
  f.OnPostCommand = [&](const std::string& item) { posted.push_back(item); };

  std::vector<TStepAction> actions = {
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
    RunDueActions(actions, f);
  };
  velix::test::TFileArrival arrival(home / "argv");
  ASSERT_TRUE(arrival.Watching());
  ASSERT_TRUE(b.Run.RunToEnd()) << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  for (const TStepAction& a : actions) ASSERT_GE(a.Done, 0);

  // The stop button ended the run soon after its press, far before the end time.
  const auto button = ReadSim(dir / "o1.sim");
  ASSERT_FALSE(button.empty());
  EXPECT_GE(button.back().first, actions[4].Done - 1e-9);
  EXPECT_LT(button.back().first, actions[4].Done + 0.3);

  ExpectChanges({{2, 0, 0, 2.5}, {1, 1, 0, 5}, {1, 2, 5, 0}, {3, 2, 0, 2}, {2, 3, 2.5, 0}, {3, 3, 2, 3}},
                actions, dir);

  EXPECT_EQ(ArgumentsWritten(arrival), expectedArgs);
}

}  // namespace
}  // namespace velix::coupling::test
