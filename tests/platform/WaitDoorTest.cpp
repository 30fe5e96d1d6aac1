// Every wait for a user goes through the program's one wait (platform/ui/UserWait.cpp), which
// ends on the stop command, SIGTERM, SIGINT and the run's end. This test reads the source tree
// (the program and both plug-ins) and lists every event loop and every wait outside it: local
// event loops and their exec, dialogs run by exec, Qt's static pickers and boxes, processEvents,
// condition and thread waits, sleeps and polls, and every window made modal outside the one wait
// (a modal window blocks the rest of the program while it is open, whoever waits on it). Each
// must be one of the few allowed below, with its reason and its count in its file; anything else
// fails, naming file and line.
//
// The one wait has two entries. ExecModal waits for a user's answer and is not shown where
// nobody can answer; ExecJobWindow runs a window a job's work runs in, also without a user. The
// second is listed here too: a window that waits for an answer and took it would hold a job
// without a display for ever, so every caller is named with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velix::platform::test {
namespace {

namespace fs = std::filesystem;

// A kind of wait and how it is spelled.
struct TKind {
  const char* Name;
  std::regex Pattern;
};

const std::vector<TKind>& Kinds() {
  static const std::vector<TKind> kinds = {
      {"processEvents", std::regex(R"(processEvents\s*\()")},
      {"local event loop",
       std::regex(R"(\bQEventLoop\s+\w+\s*[;({]|\bnew\s+QEventLoop\b|\bQEventLoop\s*\*|make_(unique|shared)\s*<\s*QEventLoop\b)")},
      {"exec", std::regex(R"(\bexec\s*\(\s*\))")},
      {"popup or drag", std::regex(R"(\bexec\s*\(\s*[^)\s])")},
      {"static box or picker",
       std::regex(R"(\bQ(MessageBox|InputDialog|FileDialog|ColorDialog|FontDialog|ProgressDialog)::(information|warning|critical|question|about|get\w+)\s*\()")},
      {"condition or thread wait",
       std::regex(R"(\bwait_for\s*\(|\bwait_until\s*\(|(\.|->)wait\s*\(|(\.|->)join\s*\(\s*\)|\bpthread_(join|cond_wait|cond_timedwait)\s*\(|\bsem_(timed)?wait\s*\(|\bwaitpid\s*\(|\bwaitid\s*\(|(\.|->)get\s*\(\s*\)\s*;\s*//\s*future)")},
      {"sleep",
       std::regex(R"(\bsleep_for\s*\(|\bsleep_until\s*\(|\busleep\s*\(|\bnanosleep\s*\(|\bmsleep\s*\(|\bQThread::u?sleep\s*\(|(^|[^\w.>:])(::)?sleep\s*\(|\bQTest::qWait\w*\s*\()")},
      {"poll", std::regex(R"((^|[^\w.>])(::)?(poll|ppoll|select|pselect|epoll_wait|epoll_pwait)\s*\(|\bFutexWait\s*\()")},
      {"process or device wait",
       std::regex(R"(\bwaitFor(Finished|ReadyRead|Started|BytesWritten|Connected|Disconnected|NewConnection)\s*\(|QProcess::execute\s*\()")},
      // A read of a pipe, socket or device blocks until its peer writes (a file never does): each
      // is listed with what it reads.
      {"blocking read",
       std::regex(R"((^|[^\w.>])::(read|recv|recvfrom|recvmsg|accept|accept4)\s*\(|(^|[^\w.>:])(recv|recvfrom|recvmsg)\s*\(|(^|[^\w.>:])accept4?\s*\(\s*[^)\s])")},
      // A loop with nothing in it waits on its condition alone.
      {"busy loop", std::regex(R"(^\s*while\s*\(([^()]|\([^()]*\))*\)\s*(;|\{\s*\})|\bfor\s*\(\s*;\s*;\s*\)\s*(;|\{\s*\}))")},
      {"job window", std::regex(R"(\bExecJobWindow\s*\()")},
      {"modal window",
       std::regex(R"(\bsetWindowModality\s*\(\s*Qt::(Application|Window)Modal|\bsetModal\s*\(\s*true|(\.|->)open\s*\(\s*\)|\bWA_ShowModal\b)")},
  };
  return kinds;
}

struct TAllowed {
  const char* File;
  const char* Kind;
  int Count;
  const char* Reason;
};

// The waits outside the one wait, each with why it is no wait for a user or cannot hold a job.
const TAllowed kAllowed[] = {
    {"platform/ui/UserWait.cpp", "exec", 1, "the one wait itself: the modal loop every dialog runs in"},
    {"platform/ui/UserWait.cpp", "processEvents", 3, "the one wait itself: its rounds and the pending events"},
    {"platform/ui/UserWait.cpp", "job window", 1, "the one wait itself: the entry for a job's own window"},
    {"platform/ui/UserWait.h", "job window", 1, "the one wait itself: the entry for a job's own window"},
    {"studies/ui/StudyCommands.cpp", "job window", 2,
     "the optimisation's window, where the optimisation of /O runs, and the batch window, where the batch's "
     "runs go on; both close themselves or are ended by the stop"},
    {"codegen/ui/CodeGenCommands.cpp", "job window", 1,
     "the code generator's window: the generation runs in it once it is shown"},
    {"shell/ui/ProgramMain.cpp", "exec", 1, "the program's main event loop; QCoreApplication::exit ends it"},
    {"shell/ui/PacingThread.cpp", "processEvents", 1,
     "the run loop's round of events between steps: the run's flags are asked after every round"},
    {"shell/ui/PacingThread.cpp", "poll", 3,
     "the hand-over of steps between pacing thread and main thread: bounded spins of a step, no user"},
    {"shell/ui/PacingThread.cpp", "condition or thread wait", 1,
     "the run's end waits for the pacing thread, dropping its hand-overs, which ends it at once"},
    {"shell/CalculateSimulation.cpp", "condition or thread wait", 1,
     "the pacing thread's wait for the step event, bounded, ends on the run's end"},
    {"platform/Clock.cpp", "sleep", 2, "real-time pacing to a step's deadline; the run asks its stop between slices"},
    {"shell/ui/MainWindow.cpp", "processEvents", 1,
     "the splash's two seconds at start, with a display only, taking no input and before any run"},
    {"shell/ui/MainWindow.cpp", "sleep", 1, "the same splash loop"},
    {"platform/Dde.cpp", "poll", 2,
     "a server's answer or room to send, in slices: each asks the program's wait, which serves its events and "
     "ends the wait on a stop or the program's end; and a look without waiting whether the server has gone"},
    {"platform/SocketEvents.cpp", "poll", 2,
     "a peer's answer in slices of a TCP block's wait, which asks the program's wait between them (its events "
     "served, a stop or the program's end ends it); the time-out stays the block's own"},
    {"platform/DynamicLibrary.cpp", "poll", 1, "a trial load in a child process, bounded"},
    {"plc/plugin/RequestServer.cpp", "poll", 1, "the PLC's request thread; it waits for clients, not for the run"},
    {"blocks/coupling/fuzzy/FuzzyOnline.cpp", "sleep", 1,
     "the run's start waits for the fuzzy design program it started, bounded by its start time; the program's "
     "events are served in it and a stop ends it"},
    {"platform/ui/QtUiServices.cpp", "modal window", 2,
     "the message box, made modal before the one wait shows it, and a long task's progress window, which the "
     "task itself closes"},
    {"animation/ui/designer/DesignerForm.cpp", "modal window", 1,
     "the picture designer, opened from the block's modal dialog: the one wait holds until it is closed"},
    {"plc/plugin/ui/RelvoInstance.cpp", "modal window", 1,
     "the program editor shown modally from the block's dialog: the one wait holds until it is hidden"},
    {"platform/ProcessStart.cpp", "condition or thread wait", 1,
     "the start of another program waits for its first child, which starts the program and ends at once"},
    {"platform/ProcessStart.cpp", "blocking read", 3,
     "a file's first bytes, and the start report of that child, whose pipe is closed by the program's exec"},
    {"platform/DynamicLibrary.cpp", "condition or thread wait", 1,
     "the trial load's child, which loads the library and ends; bounded by the poll before it"},
    {"platform/DynamicLibrary.cpp", "blocking read", 1, "the trial load's report, read after the poll found it ready"},
    {"plc/plugin/RequestServer.cpp", "condition or thread wait", 1,
     "the PLC's request thread is joined once its pipe woke it to end"},
    {"plc/plugin/RequestServer.cpp", "blocking read", 2, "a request read without waiting (MSG_DONTWAIT)"},
    {"platform/TcpSocket.cpp", "blocking read", 2, "a non-blocking socket, read and accepted once ready"},
    {"platform/PrivateSocket.cpp", "blocking read", 1, "a non-blocking accept of the control socket"},
    {"platform/Dde.cpp", "blocking read", 2, "a conversation's bytes, read after the poll found them, or peeked without waiting"},
    {"platform/Joystick.cpp", "blocking read", 1, "the joystick device, opened non-blocking"},
    {"shell/ui/TerminationSignals.cpp", "blocking read", 1, "the signals' own pipe, non-blocking"},
    {"platform/rtl/TextFile.cpp", "blocking read", 1, "a regular file copied for a backup"},
    {"codegen/TextFiles.cpp", "blocking read", 1, "a regular file"},
    {"animation/PlugInData.cpp", "blocking read", 1, "a regular file"},
    {"plc/plugin/BlockRuntimeFile.cpp", "blocking read", 1, "a regular file"},
    {"blocks/coupling/userdll/MemoryFile.h", "blocking read", 1, "a file in memory"},
    {"animation/elements/display/ui/TextPrinter.cpp", "busy loop", 1,
     "the tail of a do loop that pads a tab with blanks (the scan reads one line at a time): no wait"},
    {"*", "popup or drag", -1,
     "a popup menu (QMenu::exec at a point) or a drag (QDrag::exec): the user's own gesture in progress, "
     "ended by his next click or release; nothing of a run waits in it"},
};

// The program's and the plug-ins' sources: every folder but the tests, benchmarks, tools and
// the C library that generated programs link (it runs outside this program).
std::vector<fs::path> Sources(const fs::path& root) {
  const std::set<std::string> skipped = {"tests", "bench", "tools", "build", "docs", "examples", "resources", "cmake",
                                         "scripts", "help"};
  std::vector<fs::path> files;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name.empty() || name[0] == '.' || skipped.count(name) ||
        name.rfind("build", 0) == 0)
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() ||
          (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".hh" && ext != ".cxx"))
        continue;
      if (entry.path().generic_string().find("/codegen/runtime/") != std::string::npos) continue;
      files.push_back(entry.path());
    }
  }
  return files;
}

// The code of a line without its comment (a `//` outside a string).
std::string Code(const std::string& line) {
  bool inString = false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '\\' && inString) {
      ++i;
      continue;
    }
    if (line[i] == '"') inString = !inString;
    if (!inString && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

struct TFound {
  std::string File, Kind;
  std::vector<std::string> Lines;  // "file:line: text"
};

// Every wait in the tree below `root`, by file and kind.
std::map<std::pair<std::string, std::string>, TFound> Waits(const fs::path& root) {
  std::map<std::pair<std::string, std::string>, TFound> found;
  for (const fs::path& file : Sources(root)) {
    const std::string relative = fs::relative(file, root).generic_string();
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = Code(line);
      // Only lines that name a wait at all go through the patterns (a tree of sources is long).
      static const char* const kWords[] = {"exec", "processEvents", "QEventLoop", "wait", "sleep", "poll",
                                           "Futex", "Dialog::", "MessageBox::", "JobWindow", "Modal", "open(",
                                           "select", "join", "sem_", "qWait", "read(", "recv", "accept", "while",
                                           "for (", "for("};
      bool named = false;
      for (const char* word : kWords) named = named || code.find(word) != std::string::npos;
      if (!named) continue;
      for (const TKind& kind : Kinds()) {
        if (!std::regex_search(code, kind.Pattern)) continue;
        // A door's own call is no wait of its own: its name ends in the door.
        if (std::string(kind.Name) == "exec" && code.find("ExecModal(") != std::string::npos &&
            code.find(".exec(") == std::string::npos)
          continue;
        TFound& f = found[{relative, kind.Name}];
        f.File = relative, f.Kind = kind.Name;
        f.Lines.push_back(relative + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

// The faults of a tree: waits not allowed, counts beyond the allowed, allowed entries gone.
std::vector<std::string> Faults(const fs::path& root) {
  std::vector<std::string> faults;
  const auto found = Waits(root);
  std::map<std::pair<std::string, std::string>, const TAllowed*> allowed;
  for (const TAllowed& a : kAllowed) allowed[{a.File, a.Kind}] = &a;
  for (const auto& [key, f] : found) {
    auto it = allowed.find(key);
    if (it == allowed.end()) it = allowed.find({"*", key.second});
    std::string lines;
    for (const std::string& l : f.Lines) lines += "\n  " + l;
    if (it == allowed.end()) {
      faults.push_back("a " + f.Kind + " outside the one wait (platform/ui/UserWait.h):" + lines);
    } else if (it->second->Count >= 0 && static_cast<int>(f.Lines.size()) != it->second->Count) {
      faults.push_back(std::to_string(f.Lines.size()) + " of " + f.Kind + " where " +
                       std::to_string(it->second->Count) + " are allowed (" + it->second->Reason + "):" + lines);
    }
  }
  for (const TAllowed& a : kAllowed)
    if (a.Count >= 0 && !found.count({a.File, a.Kind}))
      faults.push_back(std::string("allowed but gone (take it off the list): ") + a.File + " " + a.Kind);
  return faults;
}

TEST(WaitDoor, EveryWaitOfTheProgramAndItsPlugInsGoesThroughTheOneWait) {
  const std::vector<std::string> faults = Faults(VELIX_SOURCE_DIR);
  for (const std::string& f : faults) ADD_FAILURE() << f;
  // The tree holds what the list names: the door and the program's own loop at least.
  const auto found = Waits(VELIX_SOURCE_DIR);
  EXPECT_TRUE(found.count({"platform/ui/UserWait.cpp", "exec"}));
  EXPECT_TRUE(found.count({"shell/ui/ProgramMain.cpp", "exec"}));
}

// The scan itself: a copy of two files with waits added outside the door, each kind once.
TEST(WaitDoor, AWaitAddedOutsideTheDoorIsFound) {
  const fs::path root = fs::temp_directory_path() / ("velix_waitdoor_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "plc" / "editor" / "ui");
  fs::create_directories(root / "shell" / "ui");
  const std::vector<std::pair<std::string, std::string>> added = {
      {"dialog.exec();", "exec"},
      {"menu.exec(QCursor::pos());", "popup or drag"},
      {"QEventLoop loop;", "local event loop"},
      {"QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);", "processEvents"},
      {"QMessageBox::warning(this, a, b);", "static box or picker"},
      {"cv.wait_for(lock, limit);", "condition or thread wait"},
      {"std::this_thread::sleep_for(step);", "sleep"},
      {"::poll(&fd, 1, -1);", "poll"},
      {"::velix::ui::ExecJobWindow(dialog);", "job window"},
      {"editor->setWindowModality(Qt::ApplicationModal);", "modal window"},
      // The spellings a reading of the words alone once missed.
      {"::sleep(1);", "sleep"},
      {"QTest::qWait(100);", "sleep"},
      {"::select(n + 1, &in, nullptr, nullptr, nullptr);", "poll"},
      {"epoll_wait(ep, events, 8, -1);", "poll"},
      {"process.waitForReadyRead(-1);", "process or device wait"},
      {"QProcess::execute(program, args);", "process or device wait"},
      {"worker.join();", "condition or thread wait"},
      {"::waitpid(child, &status, 0);", "condition or thread wait"},
      {"const ssize_t n = ::read(fd, buffer, sizeof buffer);", "blocking read"},
      {"while (!done.load()) {}", "busy loop"},
      {"auto* loop = new QEventLoop(this);", "local event loop"},
      {"dialog.setModal(true);", "modal window"},
      {"dialog->open();", "modal window"},
  };
  {
    std::ofstream f(root / "plc" / "editor" / "ui" / "Added.cpp");
    for (const auto& [code, kind] : added) f << "  " << code << "\n";
    // Comments and the door's own calls are no waits.
    f << "  // dialog.exec() in a comment\n  ::velix::ui::ExecModal(dialog);\n";
  }
  const auto found = Waits(root);
  for (const auto& [code, kind] : added) EXPECT_TRUE(found.count({"plc/editor/ui/Added.cpp", kind})) << code;
  EXPECT_EQ(found.at({"plc/editor/ui/Added.cpp", "exec"}).Lines.size(), 1u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace velix::platform::test
