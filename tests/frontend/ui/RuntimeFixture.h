#pragma once
// The runtime program started in the test's own process on the default example, with scripted
// boxes and a private folder; a script of stages that also runs inside the run command's loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <QPointer>
#include <unistd.h>
#include <vector>

#include "foundation/ui/ToolBar.h"
#include "platform/Clock.h"
#include "platform/Priorities.h"
#include "platform/UiServices.h"
#include "shell/ui/GetPwdDialog.h"
#include "shell/ui/RuntimeProgram.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/SocketFolder.h"

namespace velix::ui::test {

namespace fs = std::filesystem;

inline const std::string kPT2 = std::string(VELIX_SOURCE_DIR) + "/examples/PT2.BSY";

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    // The tool pictures sit beside the program, not beside the test.
    if (!ToolResources().Loaded()) ToolResources().Load(QString(VELIX_BINARY_DIR));
    dir = fs::temp_directory_path() / ("velix_runtime_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    program.reset();
    // A program that ended asked the application's loop to end; one short loop takes that
    // request, or every later dialog of this process would end as soon as it is shown.
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    end.start(0);
    QCoreApplication::exec();
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  TMainWindow& Start(TClock* clock, const std::string& socket = "-", const std::vector<std::string>& args = {kPT2}) {
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Clock = clock;
    options.Priorities = &priorities;
    options.Ui = &ui;
    options.ReadSettings = false;
    options.ProgramDir = dir.string() + "/";
    program = std::make_unique<TRuntimeProgram>();
    program->Start(options, args, socket);
    // The example is paced to real time; these tests run it free unless they say otherwise.
    program->Main->Form().RealTime = false;
    program->Main->UpdateControls();
    return *program->Main;
  }
  // The program as the user has it: `args` on its command line, its plug-ins found beside the
  // program, the example's own pacing kept.
  TMainWindow& StartWithPlugIns(TClock* clock, const std::vector<std::string>& args, const std::string& socket = "-",
                                bool readSettings = false) {
    program.reset();
    TMainWindow::TOptions options;
    options.ShowSplash = false;
    options.Clock = clock;
    options.Priorities = &priorities;
    options.Ui = &ui;
    options.ReadSettings = readSettings;
    options.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    program = std::make_unique<TRuntimeProgram>();
    program->Start(options, args, socket);
    QCoreApplication::processEvents();
    return *program->Main;
  }
  // Handles events until `done` holds; false after the time limit, which only keeps a fault from
  // hanging the suite.
  static bool SpinUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  fs::path dir, previous;
  velix::test::TSocketFolder sockets;  // the control socket's folder, short whatever the temporary folder
  TScriptedUiServices ui;
  TRecordedPriorities priorities;
  std::unique_ptr<TRuntimeProgram> program;
};

// Answers every lock-password prompt while it lives: with `password` and OK, or (empty
// optional) with Cancel; counts the prompts.
class TLockPromptAnswer {
 public:
  explicit TLockPromptAnswer(std::optional<QString> password = std::nullopt) : password_(std::move(password)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<TGetPwdDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || d == last_) return;
      last_ = d;
      ++prompts_;
      if (!password_) {
        d->reject();
        return;
      }
      d->Edit1->setText(*password_);
      d->OKBtn->click();
    });
    timer_.start(1);
  }
  int Prompts() const { return prompts_; }

 private:
  std::optional<QString> password_;
  QTimer timer_;
  QPointer<TGetPwdDialog> last_;
  int prompts_ = 0;
};

// A script of stages that runs from a timer, so it also runs inside the run command's loop:
// each stage waits for its condition, then acts.
class TScript {
 public:
  struct TStage {
    std::function<bool()> Ready;
    std::function<void()> Act;
  };
  explicit TScript(std::vector<TStage> stages) : stages_(std::move(stages)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      ++rounds_;
      if (next_ < stages_.size() && stages_[next_].Ready()) stages_[next_++].Act();
    });
    timer_.start(1);
  }
  bool Done() const { return next_ == stages_.size(); }
  size_t Stage() const { return next_; }
  // A stage condition: `n` more rounds of the script's timer have passed since `mark` (a mark
  // the stage before set with Mark), so a fault has had that many rounds of events to show.
  int Rounds() const { return rounds_; }

 private:
  std::vector<TStage> stages_;
  size_t next_ = 0;
  int rounds_ = 0;
  QTimer timer_;
};

}  // namespace velix::ui::test
