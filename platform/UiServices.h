#pragma once
// The one door through which the core reaches the user: message boxes, the beep, progress and
// the busy (wait) cursor. The Qt
// implementation lives in platform/ui; tests use TScriptedUiServices; unattended runs use
// TUnattendedUiServices, which logs each box and takes its default button.
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace velix {

// Message-box flags: the classic style bits (buttons | icon | default button).
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                          MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                          MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND, MB_ICONSTOP = MB_ICONHAND,
                          MB_ICONWARNING = MB_ICONEXCLAMATION, MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0, MB_DEFMASK = 0xF00;

// Button ids a box returns.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// The buttons of a flag set, left to right (MB_OK when the button bits are unknown).
std::vector<int> MessageBoxButtons(unsigned flags);
// The button a box answers when the user just presses Enter: the MB_DEFBUTTONn button, or the
// first one when the box has fewer buttons.
int DefaultMessageBoxButton(unsigned flags);

class TUiServices {
 public:
  virtual ~TUiServices() = default;
  // Shows a modal box with text, caption and flags; returns the id of the button chosen.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
  // The default warning sound; returns at once.
  virtual void Beep() = 0;
  // A long operation begins; it will report `total` steps (0 = unknown).
  virtual void ProgressStart(const std::string& text, int total) = 0;
  // `done` of the announced steps are finished.
  virtual void ProgressStep(int done) = 0;
  // The operation ended; any progress display goes away.
  virtual void ProgressEnd() = 0;
  // A lengthy operation on the main thread begins and ends: the Qt side shows the wait cursor
  // in between. Calls nest; reach them through TBusyScope, which ends them on every path.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
};

// Busy for the lifetime of the scope, exceptions included; does nothing without services.
class TBusyScope {
 public:
  explicit TBusyScope(TUiServices* ui) : ui_(ui) {
    if (ui_ != nullptr) ui_->BeginBusy();
  }
  ~TBusyScope() {
    if (ui_ != nullptr) ui_->EndBusy();
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TUiServices* ui_;
};

// Test double: keeps every box, every progress call and every change of the busy cursor;
// answers boxes from a queue of button ids, or with the box's default button once the queue
// is empty.
class TScriptedUiServices : public TUiServices {
 public:
  struct Box {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
    int Answer = 0;
    int BusyDepth = 0;  // how many busy scopes were open when the box was shown
  };

  void QueueAnswer(int id) { answers_.push_back(id); }

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep() override { ++beeps_; }
  void ProgressStart(const std::string& text, int total) override;
  void ProgressStep(int done) override;
  void ProgressEnd() override;
  void BeginBusy() override;
  void EndBusy() override;

  const std::vector<Box>& Boxes() const { return boxes_; }
  int Beeps() const { return beeps_; }
  // Progress calls as text: "start <text> <total>", "step <done>", "end".
  const std::vector<std::string>& ProgressLog() const { return progress_; }
  std::size_t PendingAnswers() const { return answers_.size(); }
  // Busy calls as text, "busy" and "idle", and the number of busy scopes open now.
  const std::vector<std::string>& BusyLog() const { return busyLog_; }
  int BusyDepth() const { return busyDepth_; }

 private:
  std::deque<int> answers_;
  std::vector<Box> boxes_;
  std::vector<std::string> progress_;
  std::vector<std::string> busyLog_;
  int beeps_ = 0;
  int busyDepth_ = 0;
};

// Policy for runs without a user: each box is written to the stream as
// "<caption>: <text> [-> <button>]" and answered with its default button; beeps, progress and
// the busy cursor are silent.
class TUnattendedUiServices : public TUiServices {
 public:
  explicit TUnattendedUiServices(std::ostream& log) : log_(log) {}

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep() override {}
  void ProgressStart(const std::string&, int) override {}
  void ProgressStep(int) override {}
  void ProgressEnd() override {}

 private:
  std::ostream& log_;
};

// The German label of a button id ("OK", "Abbrechen", "Ja", "Nein", ...).
const char* ButtonName(int id);

}  // namespace velix
