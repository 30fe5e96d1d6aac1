// The replies to outside programs through a real socket: every command in every run state is
// answered "OK" exactly when it is carried out; bursts of lines in one connection are judged
// in order; a refused command during a run is answered at once and nothing is left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

#include "codegen/CCodeConfig.h"
#include "codegen/ui/CodeGeneratorWindow.h"
#include "shell/MainForm.h"
#include "shell/RemoteControl.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui::test {
namespace {

using namespace shell;

// A client connection: sends lines and reads answer lines with a time limit.
class TClient {
 public:
  explicit TClient(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Close();
  }
  ~TClient() { Close(); }
  bool Connected() const { return fd_ >= 0; }
  void Send(const std::string& text) {
    if (fd_ >= 0 && write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) Close();
  }
  // The next answer line; empty when none came within the limit.
  std::string Answer(int limitMs = 60000) {  // a guard against a hang only
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd p{fd_, POLLIN, 0};
      if (fd_ < 0 || poll(&p, 1, limitMs) <= 0) return {};
      char chunk[256];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // The sender is done: the peer reads the end of the connection after what was sent.
  void EndSending() {
    if (fd_ >= 0) shutdown(fd_, SHUT_WR);
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

class RemoteReplies : public RuntimeTest {
 protected:
  TMainWindow& StartWithSocket(bool withSystem = true) {
    socket = sockets / "control.sock";
    runs = openDialogs = 0;
    TMainWindow& w = withSystem ? Start(&clock, socket) : Start(&clock, socket, {});
    QObject::connect(&w, &TMainWindow::RunStarted, [this] { ++runs; });
    // The open dialog of "SC 97" is counted and cancelled.
    w.Form().AskOpenFileName = [this](std::string&, const std::string&, uint8_t&) {
      ++openDialogs;
      return false;
    };
    return w;
  }
  struct TOutcome {
    std::vector<std::string> Answers;
    bool Effect = false;  // the effect showed within its limit
  };
  // Once `ready` holds, sends the lines in one connection from a client thread and collects
  // one answer per line; once everything queued meanwhile has run, waits up to `limitRounds`
  // rounds of the script's timer (a count of event rounds, not a time) for
  // `effect`, then ends any run. Driven by a timer, so it goes on inside a run command's loop.
  // With `lastLineEnd` false the last line goes without its line end and the client then ends
  // its sending, as a sender whose last line is simply the end of its data.
  TOutcome Exchange(const std::vector<std::string>& lines, std::function<bool()> ready,
                    std::function<bool()> effect, int limitRounds, bool lastLineEnd = true) {
    TOutcome out;
    std::atomic<bool> answered{false};
    std::thread client;
    bool settled = false;
    int mark = 0;
    TScript* self = nullptr;
    TMainForm& f = program->Main->Form();
    TScript script({
        {ready,
         [&] {
           client = std::thread([&] {
             TClient c(socket);
             std::string burst;
             for (const std::string& l : lines) burst += l + "\n";
             if (!lastLineEnd && !burst.empty()) burst.pop_back();
             c.Send(burst);
             if (!lastLineEnd) c.EndSending();
             for (size_t i = 0; i < lines.size(); ++i) out.Answers.push_back(c.Answer());
             answered = true;
           });
         }},
        // Everything the answers queued runs before this marker.
        {[&] { return answered.load(); },
         [&] { QMetaObject::invokeMethod(program->Main.get(), [&] { settled = true; }, Qt::QueuedConnection); }},
        {[&] { return settled; }, [&] { mark = self->Rounds(); }},
        {[&] { return effect() || self->Rounds() >= mark + limitRounds; },
         [&] {
           out.Effect = effect();
           if (f.Running) f.StopRequested = true;
         }},
    });
    self = &script;
    SpinUntil([&] { return script.Done() && !f.Running; });
    if (client.joinable()) client.join();
    return out;
  }

  TFakeClock clock;
  std::string socket;
  int runs = 0;
  int openDialogs = 0;
};

// Rounds of the script's timer an expected effect may take: only a guard against a hang.
constexpr int kEffectRounds = 100000;

enum TState { Empty, Idle, PauseMode, Running, RunPaused, Locked, StateCount };
const char* const kStateNames[] = {"kein System", "bereit", "Pausenmodus", "läuft", "läuft pausiert", "gesperrt"};

// Every command in every run state: the answer, and that "OK" comes exactly when the command's
// effect shows.
TEST_F(RemoteReplies, EveryCommandInEveryRunState) {
  struct TRow {
    const char* Line;
    bool Ok[StateCount];  // Empty, Idle, PauseMode, Running, RunPaused, Locked
  };
  const TRow rows[] = {
      {"WM 0x7F0A", {false, true, true, false, false, false}},  // start
      {"WM 0x7F0B", {false, true, true, false, false, false}},  // endless start
      {"WM 0x7F0C", {false, false, false, true, true, false}},  // stop
      {"WM 0x7F0D", {true, true, true, true, true, true}},      // pause mode on/off
      {"WM 0x7F0E", {false, false, true, false, true, false}},  // single step
      {"SC 94", {true, true, true, true, true, false}},         // control panel
      {"SC 95", {true, true, true, true, true, true}},          // background window
      {"SC 96", {false, true, true, false, false, false}},      // endless start
      {"SC 97", {true, true, true, false, false, false}},       // open dialog
      {"SC 98", {false, true, true, false, false, false}},      // start
      {"SC 99", {false, false, false, true, true, false}},      // stop
  };
  for (const TRow& row : rows) {
    for (int s = 0; s < StateCount; ++s) {
      SCOPED_TRACE(std::string(row.Line) + " / " + kStateNames[s]);
      TMainWindow& w = StartWithSocket(s != Empty);
      TMainForm& f = w.Form();
      std::function<bool()> ready = [] { return true; };
      switch (s) {
        case PauseMode: ASSERT_TRUE(w.RunCommand(kCmdPause)); break;
        case Running:
          w.PostCommand(kCmdEndless);
          ready = [&] { return f.Running && f.StepCount > 2; };
          break;
        case RunPaused:
          ASSERT_TRUE(w.RunCommand(kCmdPause));
          w.PostCommand(kCmdStart);
          ready = [&] { return f.Running && f.StepCount == 1 && w.Action(kCmdSingleStep)->isEnabled(); };
          break;
        case Locked: f.Locked = true; break;
        default: break;
      }
      // The state before the command, taken when the state is reached.
      int runsBefore = 0, stepsBefore = 0;
      bool pausedBefore = false, runningBefore = false, panelBefore = false, backBefore = false;
      auto readyAndNoted = [&] {
        if (!ready()) return false;
        runsBefore = runs, stepsBefore = f.StepCount, pausedBefore = f.Paused, runningBefore = f.Running;
        panelBefore = program->Panel->isVisible(), backBefore = program->Back->isVisible();
        return true;
      };
      const std::string cmd = row.Line;
      auto effect = [&] {
        if (cmd == "WM 0x7F0A" || cmd == "WM 0x7F0B" || cmd == "SC 96" || cmd == "SC 98") return runs > runsBefore;
        if (cmd == "WM 0x7F0C" || cmd == "SC 99") return f.StopRequested || (runningBefore && !f.Running);
        if (cmd == "WM 0x7F0D") return f.Paused != pausedBefore;
        if (cmd == "WM 0x7F0E") return runs > runsBefore || (runningBefore && pausedBefore && f.StepCount > stepsBefore);
        if (cmd == "SC 94") return program->Panel->isVisible() != panelBefore;
        if (cmd == "SC 95") return program->Back->isVisible() != backBefore;
        return openDialogs > 0;  // SC 97
      };
      const bool expected = row.Ok[s];
      // Carried out exactly when answered OK (a single step shows once the run loop has run it).
      const TOutcome out = Exchange({row.Line}, readyAndNoted, effect, expected ? kEffectRounds : 40);
      EXPECT_EQ(out.Answers, std::vector<std::string>{expected ? "OK" : "ERR disabled"});
      EXPECT_EQ(out.Effect, expected);
      EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front().Text;
      EXPECT_FALSE(f.Running);
      program.reset();
    }
  }
}

// Lines of one connection are judged in order, each against what the lines before it leave.
TEST_F(RemoteReplies, BurstsAreJudgedInOrder) {
  TMainWindow& w = StartWithSocket();
  TMainForm& f = w.Form();
  f.EndTime = 1000;
  auto always = [] { return true; };
  // Three starts: one run.
  TOutcome out = Exchange({"WM 0x7F0A", "WM 0x7F0A", "SC 98"}, always, [&] { return runs > 0; }, kEffectRounds);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK", "ERR disabled", "ERR disabled"}));
  EXPECT_TRUE(out.Effect);
  EXPECT_EQ(runs, 1);
  // Start, then stop: both carried out; the run ends long before its end time.
  out = Exchange({"SC 98", "SC 99"}, always, [&] { return runs == 2 && !f.Running; }, kEffectRounds);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK", "OK"}));
  EXPECT_TRUE(out.Effect);
  EXPECT_LT(f.StepCount, f.StepTotal);
  // Pause mode, then a single step: the run starts paused and holds after its first step; a
  // second single step before that one has run is refused; the stop ends it.
  out = Exchange({"WM 0x7F0D", "WM 0x7F0E", "WM 0x7F0E", "WM 0x7F0C"}, always,
                 [&] { return runs == 3 && !f.Running; }, kEffectRounds);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK", "OK", "ERR disabled", "OK"}));
  EXPECT_TRUE(out.Effect);
  EXPECT_LE(f.StepCount, 1);
  // Leave pause mode. A stop ends the run, so the start behind it starts the next one.
  out = Exchange({"WM 0x7F0D"}, always, [] { return true; }, kEffectRounds);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK"}));
  out = Exchange({"SC 98", "SC 99", "WM 0x7F0A"}, always, [&] { return runs == 5; }, kEffectRounds);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK", "OK", "OK"}));
  EXPECT_TRUE(out.Effect);
  // A last line without its line end is a line when the connection ends.
  out = Exchange({"SC 98"}, always, [&] { return runs == 6; }, kEffectRounds, false);
  EXPECT_EQ(out.Answers, (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(out.Effect);
  // During a run begun elsewhere: the stop is carried out at once, and the start behind it is
  // judged against the state the stop leaves, so it starts the next run once the stopped one has
  // ended; a second start behind it is refused, as in a burst from idle.
  for (const bool stopFirst : {true, false}) {
    SCOPED_TRACE(stopFirst ? "stop, start, start" : "start");
    bool asked = false;
    const int before = runs;
    auto running = [&] {
      if (!asked) {
        asked = true;
        w.HandleSystemCommand(SC_START);
      }
      return f.Running && f.StepCount > 10;
    };
    const std::vector<std::string> lines =
        stopFirst ? std::vector<std::string>{"WM 0x7F0C", "WM 0x7F0A", "SC 98"} : std::vector<std::string>{"WM 0x7F0A"};
    out = Exchange(lines, running, [&] { return runs == before + 2; }, stopFirst ? kEffectRounds : 200);
    EXPECT_EQ(out.Answers, stopFirst ? (std::vector<std::string>{"OK", "OK", "ERR disabled"})
                                     : std::vector<std::string>{"ERR disabled"});
    EXPECT_EQ(out.Effect, stopFirst);
    EXPECT_EQ(runs, stopFirst ? before + 2 : before + 1);
  }
}

// A box that handles events while it stands, as a modal box does.
class TModalBoxes : public TScriptedUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    return TScriptedUiServices::MessageBox(text, caption, flags);
  }
};

// The open-file command sent during a run is refused at once, with no box; the sender may
// leave at any time without harm.
TEST_F(RemoteReplies, OpenFileDuringARunIsAnsweredAtOnce) {
  TModalBoxes boxes;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Clock = &clock;
  options.Ui = &boxes;
  options.ReadSettings = false;
  options.ProgramDir = dir.string() + "/";
  socket = sockets / "control.sock";
  program = std::make_unique<TRuntimeProgram>();
  program->Start(options, {kPT2}, socket);
  TMainWindow& w = *program->Main;
  TMainForm& f = w.Form();
  f.RealTime = false;
  f.EndTime = 1e6;  // the test stops the run itself: it must not end on its own first
  std::vector<std::string> answers;
  std::atomic<bool> done{false};
  std::atomic<bool> running{false};
  QObject::connect(&w, &TMainWindow::RunStarted, [&] { running = true; });
  std::thread client([&] {
    TClient c(socket);
    c.Send("WM 0x7F0A\n");
    answers.push_back(c.Answer());
    // The open command must arrive while the run goes on: wait for its start (a guard, not a time).
    for (int i = 0; i < 60000 && !running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.Send("SC 97\n");
    answers.push_back(c.Answer());
    c.Close();  // leaves, whatever happened
    done = true;
  });
  bool stillRunning = false;
  // The closed connection is cleaned up while the run goes on: 40 rounds of the script's timer
  // after the client left (rounds of events, not a time a busy machine could fill with one).
  int mark = 0;
  TScript* self = nullptr;
  TScript script({{[&] { return done.load(); }, [&] { mark = self->Rounds(); }},
                  {[&] { return self->Rounds() >= mark + 40; },
                   [&] {
                     stillRunning = f.Running;
                     f.StopRequested = true;
                   }}});
  self = &script;
  ASSERT_TRUE(SpinUntil([&] { return script.Done() && !f.Running; }));
  client.join();
  EXPECT_EQ(answers, (std::vector<std::string>{"OK", "ERR disabled"}));
  EXPECT_TRUE(stillRunning);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The generated files without the lines that carry the time of the generation (the head's
// time stamp and the source file's date).
std::string GeneratedText(const fs::path& folder) {
  static const std::regex stamp(R"(\d\d\.\d\d\.\d\d\d\d|\d\d:\d\d:\d\d)");
  std::string text;
  for (const char* name : {"gen.c", "gen.h", "gen.par"}) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in) return {};
    text += std::string("== ") + name + "\n";
    for (std::string line; std::getline(in, line);)
      if (!std::regex_search(line, stamp)) text += line + "\n";
  }
  return text;
}

// A start sent while the code generator's window is open is refused: the generation works on the
// prepared diagram (its superblocks expanded), whose blocks a run's end would remove under it.
// The generation ends as one without the start, and the window closes.
TEST_F(RemoteReplies, AStartDuringACodeGenerationIsRefused) {
  TMainWindow& w = StartWithSocket(false);
  TMainForm& f = w.Form();
  const std::string data = std::string(VELIX_TEST_DATA) + "/superblocks/";
  for (const char* file : {"nested.bsy", "outer.sbl", "inner.sbl"}) fs::copy_file(data + file, dir / file);
  ASSERT_TRUE(f.OpenSystemFile((dir / "nested.bsy").string(), false, true));
  f.RealTime = false;
  f.SearchPaths.push_back(std::string(VELIX_SOURCE_DIR) + "/codegen/runtime");
  for (int32_t i = 0; i < f.BlockList.Count(); ++i) f.BlockList.Get(i)->SetGenerateCode(1);
  f.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>();
  f.CCodeConfig->SetDefaults(dir.string());
  codegen::TCCodeParameterstruct& names = f.CCodeConfig->Params;
  names.CFileName = (dir / "gen.c").string(), names.ConstFileName = (dir / "gen.h").string();
  names.ParameterFileName = (dir / "gen.par").string();
  f.CCodeConfig->CommandLines.clear();
  w.UpdateControls();
  ASSERT_TRUE(w.Action("Code &generieren...")->isEnabled());

  // One generation; `during` acts while its window is open, before its OK is clicked.
  auto generate = [&](const std::function<bool()>& during) {
    bool closed = false, acted = false;
    int waited = 0;
    std::string status;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* window = dynamic_cast<codegen::ui::TCodeGeneratorWindow*>(QApplication::activeModalWidget());
      if (window == nullptr || closed) return;
      if (!acted && !(acted = during())) return;
      auto* ok = window->findChild<QPushButton*>("OkBtn");
      // A window whose OK never comes back would hold the test for ever: a limit far beyond any
      // generation of this small system only ends that hang (the verdict is the window's state).
      if (!ok->isEnabled() && ++waited > 150000) {
        ADD_FAILURE() << "the generator window cannot be closed";
        closed = true;
        window->done(QDialog::Rejected);
        return;
      }
      if (!ok->isEnabled()) return;
      status = window->findChild<QLabel*>("Action")->text().toStdString();
      closed = true;
      ok->click();
    });
    poll.start(1);
    EXPECT_TRUE(w.RunCommand("Code &generieren..."));
    EXPECT_TRUE(closed);
    return status;
  };
  EXPECT_EQ(generate([] { return true; }), "Datei erfolgreich generiert.");
  const std::string alone = GeneratedText(dir);
  ASSERT_FALSE(alone.empty());
  for (const char* name : {"gen.c", "gen.h", "gen.par"}) fs::remove(dir / name);

  std::vector<std::string> answers;
  std::atomic<bool> answered{false};
  std::thread client;
  auto sendStart = [&] {
    if (!client.joinable())
      client = std::thread([&] {
        TClient c(socket);
        c.Send("WM 0x7F0A\nSC 98\n");
        answers.push_back(c.Answer());
        answers.push_back(c.Answer());
        answered = true;
      });
    return answered.load();
  };
  EXPECT_EQ(generate(sendStart), "Datei erfolgreich generiert.");
  client.join();
  EXPECT_EQ(answers, (std::vector<std::string>{"ERR disabled", "ERR disabled"}));
  // Nothing waits in the queue: no run follows once the window has closed (40 rounds of the
  // script's timer, rounds of events rather than a time).
  TScript* self = nullptr;
  TScript settle({{[&] { return self->Rounds() >= 40; }, [] {}}});
  self = &settle;
  SpinUntil([&] { return settle.Done(); });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(GeneratedText(dir), alone);
  for (const auto& box : ui.Boxes()) ADD_FAILURE() << box.Text;
  EXPECT_TRUE(w.Action(kCmdStart)->isEnabled());
}

}  // namespace
}  // namespace velix::ui::test
