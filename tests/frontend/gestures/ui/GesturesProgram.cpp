// The program of the gestures sweep: the program as its main builds it, on a display with a
// window manager and a German keyboard layout, with a user whose hands are real X events
// (xdotool). It opens its systems one after another and, for each window, performs the gestures
// before a run, during a run started from the control panel, in a pause and after the run, and
// writes one row per gesture to the table file named by VELIX_GESTURES_TABLE:
//   PASS|FAIL|SKIP <tab> window <tab> gesture <tab> phase <tab> expected <tab> result
// and "END" when the sweep is over. A row is written as soon as it is decided, so the table of a
// program that ended by a fault shows how far it came. VELIX_FULL_SWEEP adds every gesture in
// every phase and every order of the keys; without it the rows that show each behaviour once per
// phase run. It lies beside RTVelix, where the program finds its plug-ins.
//
// Dimensions: windows (the control panel with its open drop-down, the open dialog and the save
// question; slider, push button, rotary knob, analog meter, status lamp, digital display, TCP
// status, time plot, recorder, oscilloscope, XY plot, spectrum, multi-plot, Bode plot, bar graph,
// picture window with key elements, the display blocks' dialogs, the batch window); gestures (left
// click on either half, double click, right click, drag, wheel, the up-down arrows of a value
// column, keys with Shift, AltGr and the numeric pad, pressed and released in overlapping orders;
// a dialog's Return, Esc and "Abbrechen"; a frame's close box and Alt+F4; two buttons clicked at
// once); phases (before a run, during a run started from the control panel, in a pause, after the
// run). After every click on the control panel its buttons are held against the enabling rules
// for the state reached.
//
// VELIX_GESTURES_WALK=panel walks the panel's side instead, on the small plant the command line
// opens: the stand-in of the notification icon (double click, right click and "Wiederherstellen"),
// the panel's tray, message-window and settings buttons, the message window (its list emptied,
// an option, the file options during and after a run, its close box and Alt+F4), the settings
// dialog "Anpassen" (untouched OK, Esc, "Abbrechen", a change kept by OK and one dropped by
// "Abbrechen", the button clicked twice at once), the save question's "Ja", and the boxes of an
// open (a locked file's password dialog with "Abbrechen", a wrong and the right password, a
// read-only file's Esc, a file the header check refuses), and the warning boxes a run ends with
// (an output beyond the range, lateness); then the time plot's tool-bar toggles before and during
// a run.
//
// Windows a user reaches that this sweep does not walk (yet), with the reason:
// - the background window: it takes no input; the run's box of an algebraic loop: not walked
//   yet (it needs a system of its own with a loop; range and lateness are walked); the history
//   entry during a run: not reachable, the open button and the icon menu's open are disabled
//   while a run goes on (rows hold that); the lock password on restoring: reached only after
//   "Verriegeln...", a command of the main window, which this program never shows;
// - the time plot's menus, its tool bar's measuring mode, save, print, export and clipboard
//   buttons, and its measuring, tolerance and PID design dialogs (its toggles are walked), the
//   tool bars and menus of the other plots beyond Reset and the value columns, the multi-plot's
//   popup commands and title dialog, typing into the spin edit, the industrial PID faceplate, the
//   fuzzy window: not walked yet;
// - the optimisation window and its control parameters: reached only by "/O" on the command
//   line, and the sweep is one program started with one file;
// - the main menu's dialogs (simulation parameters, block order, breakpoint, search, tables,
//   printing, picture export, revision, favourites, file access): the main window is never shown
//   in this program, so no user reaches them; the batch window, which has no user route either,
//   is opened by the program's own command and walked as far as its rows go.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "blocks/display/BodePlot.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/OutputBlock.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "shell/CommandTable.h"
#include "shell/MainForm.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ProgramMain.h"
#include "shell/ui/RTControlForm.h"
#include "shell/ui/RuntimeProgram.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/NumberEditRules.h"
#include "platform/rtl/TextFile.h"
#include "shell/SettingsValues.h"
#include "shell/ui/GetFilePwdDialog.h"
#include "shell/ui/SettingsDialog.h"
#include "platform/ui/ApplicationTitle.h"
#include "studies/BatchPar.h"
#include "studies/BatchRun.h"
#include "studies/ui/BatchRunDialog.h"

namespace {

using velix::display::TOutputBlock;
using velix::model::TBlock;
using velix::ui::TMainWindow;

// Waits give up after this long; a wait only ends a fault that would never end, it never passes
// a row.
constexpr int kGiveUpMs = 20000;

bool XDo(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitCode() == 0;
}

// The pointer onto a screen point. Without --sync, which waits for a motion that never comes when
// the pointer is there already; the server serves the motion before the clicks that follow it.
QStringList At(QPoint p) { return {"mousemove", QString::number(p.x()), QString::number(p.y())}; }

enum class TPhase { Before, During, Pause, After };
const char* PhaseName(TPhase p) {
  switch (p) {
    case TPhase::Before: return "before a run";
    case TPhase::During: return "during a run";
    case TPhase::Pause: return "in a pause";
    case TPhase::After: return "after a run";
  }
  return "";
}

// One step of the user: an action, then a condition it waits for (or gives up on).
struct TStep {
  std::function<void()> Act;
  std::function<bool()> Ready;
  int GiveUpMs = kGiveUpMs;
};

class TSweep : public QObject {
 public:
  TSweep(velix::ui::TRuntimeProgram& program, std::string table, std::string folder, bool full, bool german,
         std::string walk)
      : QObject(program.Main.get()),
        program_(program), main_(*program.Main), table_(std::move(table)), folder_(std::move(folder)), full_(full),
        german_(german), walk_(std::move(walk)) {
    std::ofstream(table_, std::ios::trunc);
    // The marker: a small window of the sweep that takes no focus; a click on it after a gesture
    // whose expected effect is "nothing" tells that the gesture's events have all been served
    // (the server delivers them in order), so no row waits on the clock.
    marker_ = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                                       Qt::X11BypassWindowManagerHint);
    marker_->setAttribute(Qt::WA_ShowWithoutActivating);
    marker_->setGeometry(1880, 1240, 30, 30);
    marker_->installEventFilter(this);
    marker_->show();
    // The control panel, brought back from the notification area as a user does to start a run
    // (the walk of the panel's side brings it back by the user's gestures).
    if (program_.Panel && walk_ != "panel") {
      program_.Panel->Restore();
      program_.Panel->move(0, 0);
    }
    rowClock_.start();
    BuildScript();
    connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Ending(); });
    tick_.start(5);
  }
  ~TSweep() override { delete marker_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == marker_ && event->type() == QEvent::MouseButtonPress) ++markerClicks_;
    return QObject::eventFilter(watched, event);
  }

 private:
  velix::TMainForm& Form() { return main_.Form(); }

  // ---- the user's eyes: boxes and popups are noted and closed ----------------------------------
  void Watch() {
    // A row that gives a dialog's own keys holds it open meanwhile.
    if (holdDialogs_) return;
    if (QWidget* popup = QApplication::activePopupWidget()) {
      if (auto* menu = qobject_cast<QMenu*>(popup)) {
        QStringList items;
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) items << (a->isEnabled() ? "+" : "-") + a->text();
        popups_.push_back(items.join(QStringLiteral(",")));
      }
      popup->close();
    }
    // A row that looks at the windows while a dialog is open keeps it open until it has looked.
    if (QWidget* modal = holdDialogs_ ? nullptr : QApplication::activeModalWidget()) {
      if (auto* d = qobject_cast<QDialog*>(modal); d != nullptr && d->isVisible()) {
        dialogs_.push_back(d->windowTitle());
        d->reject();
      }
    }
    // A dialog shown without a modal loop of its own is seen and closed the same way.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); !holdDialogs_ && d != nullptr && d->isVisible() && !d->isModal()) {
        dialogs_.push_back(d->windowTitle());
        d->reject();
      }
  }

  void Tick() {
    // Runs are counted as they begin (a row on two commands at once asks for one run only).
    if (Form().Running && !wasRunning_) ++runs_;
    wasRunning_ = Form().Running;
    Watch();
    if (busy_) return;
    busy_ = true;
    if (next_ < steps_.size()) {
      // Copies: an action may append the steps of the next system.
      if (!acted_) {
        acted_ = true;
        waiting_.start();
        if (const auto act = steps_[next_].Act) act();
      }
      const auto ready = steps_[next_].Ready;
      if (!ready || ready() || waiting_.elapsed() > steps_[next_].GiveUpMs) ++next_, acted_ = false;
    } else if (!ended_) {
      ended_ = true;
      Write("END\n");
      main_.PostCommand(velix::shell::kCmdQuit);
    }
    busy_ = false;
  }

  // With VELIX_GESTURES_SHOTS naming a folder, a picture of the screen (a failed row's, or one the
  // script asks for) for a person to look at.
  void Shot(const std::string& what) {
    const char* folder = std::getenv("VELIX_GESTURES_SHOTS");
    if (folder == nullptr) return;
    QProcess::execute(QStringLiteral("import"), {"-window", "root", QString::fromStdString(std::string(folder) + "/" + std::to_string(++shots_) + "-" + what + ".png")});
  }

  void Write(const std::string& line) {
    std::ofstream out(table_, std::ios::app);
    out << line;
  }

  // ---- rows ---------------------------------------------------------------------------------
  struct TRowState {
    size_t Dialogs = 0, Popups = 0;
    int Marker = 0;
  };

  void Row(const std::string& window, const std::string& gesture, TPhase phase, const std::string& expected,
           std::function<bool()> act, std::function<bool()> holds, std::function<std::string()> result,
           bool quiet = false) {
    const std::string open = open_;
    auto state = std::make_shared<TRowState>();
    auto failedToAct = std::make_shared<bool>(false);
    steps_.push_back({[this, state, act, quiet, failedToAct] {
                        state->Dialogs = dialogs_.size(), state->Popups = popups_.size();
                        state->Marker = markerClicks_;
                        miss_.clear();
                        *failedToAct = !act();
                        if (quiet && !*failedToAct) ClickMarker();
                      },
                      [this, state, holds, quiet, failedToAct] {
                        if (*failedToAct) return true;
                        if (quiet) return markerClicks_ > state->Marker || dialogs_.size() > state->Dialogs;
                        return holds();
                      },
                      // An open row is given a short while: it is known not to hold.
                      open.empty() ? kGiveUpMs : 3000});
    steps_.push_back({[this, window, gesture, phase, expected, holds, result, failedToAct, open] {
                        const bool ok = !*failedToAct && holds();
                        std::string r = *failedToAct ? "the gesture could not be given" + (miss_.empty() ? "" : ": " + miss_) : result();
                        std::ostringstream line;
                        // A row still open is printed with what keeps it open, not counted as failed.
                        line << (ok ? "PASS" : open.empty() ? "FAIL" : "OPEN") << '\t' << window << '\t' << gesture << '\t' << PhaseName(phase)
                             << '\t' << expected << '\t' << r << (ok || open.empty() ? "" : " (" + open + ")") << '\t' << rowClock_.restart() << " ms\n";
                        Write(line.str());
                        if (!ok) Shot("fail");
                      },
                      nullptr});
  }
  void Skip(const std::string& window, const std::string& gesture, const std::string& phase, const std::string& why) {
    steps_.push_back({[this, window, gesture, phase, why] {
                        Write("SKIP\t" + window + '\t' + gesture + '\t' + phase + "\t-\t" + why + '\n');
                      },
                      nullptr});
  }
  void Do(std::function<void()> act, std::function<bool()> ready = nullptr) {
    steps_.push_back({std::move(act), std::move(ready)});
  }

  bool ClickMarker() {
    const QPoint m = marker_->geometry().center();
    return XDo(At(m) << "click" << "1");
  }

  // ---- windows --------------------------------------------------------------------------------
  TBlock* Block(const std::string& name) {
    for (int i = 0; i < Form().BlockList.Count(); ++i)
      if (Form().BlockList.Get(i)->BlockName == name) return Form().BlockList.Get(i);
    return nullptr;
  }
  QWidget* WindowOf(const std::string& name) {
    auto* b = dynamic_cast<TOutputBlock*>(Block(name));
    return b != nullptr ? dynamic_cast<QWidget*>(b->View()) : nullptr;
  }
  // A point of a window's client area (its central widget), in screen pixels.
  QPoint ClientPoint(const std::string& name, double fx, double fy) {
    QWidget* w = WindowOf(name);
    if (w == nullptr) return {};
    auto* main = qobject_cast<QMainWindow*>(w);
    QWidget* client = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : w;
    return client->mapToGlobal(QPoint(static_cast<int>(client->width() * fx), static_cast<int>(client->height() * fy)));
  }
  QPoint ClientPixel(const std::string& name, int x, int y) {
    QWidget* w = WindowOf(name);
    auto* main = qobject_cast<QMainWindow*>(w);
    QWidget* client = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : w;
    return client->mapToGlobal(QPoint(x, y));
  }
  // Brings a window to the front as a user does before acting on it (a click on its title bar
  // would do the same; the window manager's activation raises it).
  bool Raise(QWidget* w) {
    return w != nullptr && XDo({"windowactivate", "--sync", QString::number(w->winId())});
  }
  // Places the windows side by side, each in a cell of its own, so no gesture lands on another:
  // through the block's window record, as the program places them itself.
  void Arrange(const std::vector<std::string>& names, int top = 20) {
    int x = 380, y = top, rowHeight = 0;
    for (const std::string& n : names) {
      QWidget* w = WindowOf(n);
      auto* b = dynamic_cast<TOutputBlock*>(Block(n));
      if (w == nullptr || b == nullptr) continue;
      const QSize s = w->frameGeometry().size().expandedTo(w->size() + QSize(10, 40));
      if (x + s.width() > 1900) x = 20, y += rowHeight + 20, rowHeight = 0;
      b->Window.Left = x, b->Window.Top = y, b->Window.Minimized = false;
      b->ShowDisplayWindow();
      targets_[n] = QPoint(x, y);
      x += s.width() + 20;
      rowHeight = std::max(rowHeight, s.height());
    }
  }
  bool Placed(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      QWidget* w = WindowOf(n);
      if (w != nullptr && (!w->isVisible() || w->isMinimized())) return false;
      // The window manager has framed and moved it where it was placed (a point mapped before
      // would land elsewhere), and the display shows it there: Qt takes a move as done when it
      // asks for it, while the window manager carries it out later, and a click given in
      // between lands where the window is not yet.
      if (w != nullptr && targets_.count(n) != 0 &&
          (w->windowHandle() == nullptr || w->windowHandle()->frameMargins().isNull() || w->pos() != targets_[n] ||
           ShownAt(*w) != w->mapToGlobal(QPoint(0, 0))))
        return false;
    }
    return true;
  }
  // Where the display shows a window's client area (its upper left corner on the screen).
  static QPoint ShownAt(QWidget& w) {
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {"-id", QString::number(w.winId())});
    if (!p.waitForFinished(10000)) return {-1, -1};
    QPoint at(-1, -1);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
      const QString t = line.trimmed();
      if (t.startsWith(QStringLiteral("Absolute upper-left X:"))) at.setX(t.section(':', 1).trimmed().toInt());
      if (t.startsWith(QStringLiteral("Absolute upper-left Y:"))) at.setY(t.section(':', 1).trimmed().toInt());
    }
    return at;
  }

  // ---- gestures -----------------------------------------------------------------------------
  bool DoubleClick(QPoint p) { return XDo(At(p) << "click" << "--repeat" << "2" << "--delay" << "60" << "1"); }
  bool Click(QPoint p, int button = 1) { return XDo(At(p) << "click" << QString::number(button)); }
  bool Drag(QPoint from, QPoint to) {
    const QPoint mid = (from + to) / 2;
    return XDo(At(from) << "mousedown" << "1") && XDo(At(mid)) && XDo(At(to) << "mouseup" << "1");
  }
  bool Wheel(QPoint p, bool up) { return XDo(At(p) << "click" << (up ? "4" : "5")); }

  // ---- the control panel ---------------------------------------------------------------------
  QPoint PanelButton(const char* key) {
    QToolButton* b = program_.Panel ? program_.Panel->Button(key) : nullptr;
    return b != nullptr ? b->mapToGlobal(b->rect().center()) : QPoint();
  }
  void StartRun() {
    Do([this] {
      Raise(program_.Panel.get());
      Click(PanelButton(velix::shell::kPanelStart));
    }, [this] { return Form().Running && Form().StepCount > 2; });
  }
  // The panel's pause is for runs without real time (a real-time run keeps its pace): the row
  // holds that, and the pause comes from the run's breakpoint time, set just ahead.
  void PauseRun() {
    Row("control panel", "look at Pause", TPhase::During, "Pause disabled (real-time run)", [] { return true; },
        [this] { QToolButton* b = program_.Panel ? program_.Panel->Button(velix::shell::kPanelPause) : nullptr; return b != nullptr && !b->isEnabled(); },
        [this] { QToolButton* b = program_.Panel ? program_.Panel->Button(velix::shell::kPanelPause) : nullptr; return std::string(b == nullptr ? "no button" : b->isEnabled() ? "enabled" : "disabled"); });
    Do([this] { Form().BreakpointTime = Form().CurrentTime + 0.3; }, [this] { return Form().Paused; });
  }
  void StopRun() {
    Do([this] {
      Raise(program_.Panel.get());
      Click(PanelButton(velix::shell::kPanelStop));
    }, [this] { return !Form().Running; });
  }

  // ---- the rows of one phase ------------------------------------------------------------------
  // A double click on the window's client area opens the block's dialog.
  void DialogRow(const std::string& window, TPhase phase, double fx = 0.5, double fy = 0.5) {
    auto seen = std::make_shared<size_t>(0);
    Row(window, "double click (client area)", phase, "parameter dialog opens",
        [this, window, fx, fy, seen] {
          *seen = dialogs_.size();
          return Raise(WindowOf(window)) && DoubleClick(ClientPoint(window, fx, fy));
        },
        [this, seen] { return dialogs_.size() > *seen; },
        [this, seen] { return dialogs_.size() > *seen ? "dialog [" + dialogs_.back().toStdString() + "]" : std::string("no dialog"); });
  }
  // A gesture the window's Part gives no meaning: no dialog, the value stays.
  void NothingRow(const std::string& window, const std::string& gesture, TPhase phase, std::function<bool()> act,
                  std::function<std::string()> value) {
    auto before = std::make_shared<std::string>();
    auto dialogs = std::make_shared<size_t>(0);
    Row(window, gesture, phase, "no dialog, value unchanged",
        [this, act, value, before, dialogs] {
          *before = value(), *dialogs = dialogs_.size();
          return act();
        },
        [this, value, before, dialogs] { return dialogs_.size() == *dialogs && value() == *before; },
        [this, value, before, dialogs] {
          return "value " + *before + " -> " + value() + (dialogs_.size() > *dialogs ? ", a dialog opened" : "");
        },
        true);
  }
  static std::string Num(long double v) {
    std::ostringstream s;
    s << static_cast<double>(v);
    return s.str();
  }

  void OperatorRows(TPhase phase) {
    // The fast share gives every gesture during the run and the dialog's double click in every
    // phase; the full sweep gives every gesture in every phase.
    const bool every = full_ || phase == TPhase::During;
    // The dialog's double click: on every window during the run, on one of each kind of window
    // (a picture inside: slider, push button, lamp) in the other phases of the fast share.
    for (const char* w : {"Stellgrad", "Freigabe", "Drehknopf", "Anzeige", "Grenzwert", "Digital"})
      if (every || std::string(w) == "Stellgrad" || std::string(w) == "Freigabe" || std::string(w) == "Grenzwert")
        DialogRow(w, phase);
    // Slider: a drag sets the knob's position from the mouse's x (client x - 10, in percent).
    auto* slider = dynamic_cast<velix::display::TSlider*>(Block("Stellgrad"));
    if (slider != nullptr) {
      for (int x : every ? std::vector<int>{40, 85} : std::vector<int>{60}) {
        Row("Stellgrad (slider)", "drag to client x " + std::to_string(x), phase,
            "Position " + Num((x - 10) / 100.0L),
            [this, x] {
              Raise(WindowOf("Stellgrad"));
              return Drag(ClientPixel("Stellgrad", 15, 20), ClientPixel("Stellgrad", x, 20));
            },
            [slider, x] { return std::fabs(slider->Position - (x - 10) / 100.0L) < 1e-9L; },
            [slider] { return "Position " + Num(slider->Position); });
      }
      if (every) {
        NothingRow("Stellgrad (slider)", "right click", phase, [this] { return Click(ClientPoint("Stellgrad", 0.5, 0.5), 3); },
                   [slider] { return Num(slider->Position); });
        NothingRow("Stellgrad (slider)", "wheel up and down", phase,
                   [this] { return Wheel(ClientPoint("Stellgrad", 0.5, 0.5), true) && Wheel(ClientPoint("Stellgrad", 0.5, 0.5), false); },
                   [slider] { return Num(slider->Position); });
      }
    }
    // Push button: the left half switches on, the right half off; a click on the active half
    // changes nothing.
    auto* button = dynamic_cast<velix::display::TVeButton*>(Block("Freigabe"));
    if (button != nullptr) {
      const struct {
        double Fx;
        bool On;
        const char* What;
      } clicks[] = {{0.75, false, "click right half"}, {0.75, false, "click right half again"},
                    {0.25, true, "click left half"},   {0.25, true, "click left half again"}};
      for (const auto& c : clicks) {
        if (!every && std::string(c.What).find("again") != std::string::npos) continue;
        const double fx = c.Fx;
        const bool on = c.On;
        Row("Freigabe (push button)", c.What, phase, on ? "ON" : "OFF",
            [this, fx] { Raise(WindowOf("Freigabe")); return Click(ClientPoint("Freigabe", fx, 0.5)); },
            [button, on] { return button->SwitchedOn == on; },
            [button] { return std::string(button->SwitchedOn ? "ON" : "OFF"); });
      }
      if (every)
        NothingRow("Freigabe (push button)", "right click on the right half", phase,
                   [this] { return Click(ClientPoint("Freigabe", 0.75, 0.5), 3); },
                   [button] { return std::string(button->SwitchedOn ? "ON" : "OFF"); });
    }
    // Rotary knob: a drag turns the pointer towards the mouse.
    auto* knob = dynamic_cast<velix::display::TRotKnob*>(Block("Drehknopf"));
    if (knob != nullptr) {
      const struct {
        int X, Y;
        long double Angle;
      } turns[] = {{85, 62, 0}, {55, 20, 90}, {25, 62, 180}, {20, 110, 225}, {90, 110, -45}};
      for (const auto& t : turns) {
        if (!every && t.Angle != 180) continue;
        const int x = t.X, y = t.Y;
        const long double angle = t.Angle;
        Row("Drehknopf (rotary knob)", "drag to client " + std::to_string(x) + "," + std::to_string(y), phase,
            "Angle " + Num(angle),
            [this, x, y] {
              Raise(WindowOf("Drehknopf"));
              return Drag(ClientPixel("Drehknopf", 60, 40), ClientPixel("Drehknopf", x, y));
            },
            [knob, angle] { return std::fabs(knob->Angle - angle) < 1e-6L; },
            [knob] { return "Angle " + Num(knob->Angle); });
      }
      if (every)
        NothingRow("Drehknopf (rotary knob)", "wheel up", phase, [this] { return Wheel(ClientPoint("Drehknopf", 0.5, 0.5), true); },
                   [knob] { return Num(knob->Angle); });
    }
    if (every)
      for (const char* w : {"Anzeige", "Grenzwert", "Digital"})
        NothingRow(std::string(w), "right click", phase, [this, w] { return Click(ClientPoint(w, 0.5, 0.5), 3); },
                   [] { return std::string("-"); });
    // Spin edit: its arrows, the Up key and the wheel step the value by the increment (0.1).
    auto* spin = dynamic_cast<velix::display::TSpinEdit*>(Block("Spin"));
    if (spin != nullptr && every) {
      const struct {
        const char* What;
        std::function<bool()> Act;
      } steps[] = {{"click the up arrow", [this] { return Click(ClientPixel("Spin", 110, 7)); }},
                   {"key Up", [this] { return Click(ClientPixel("Spin", 30, 14)) && XDo({"key", "Up"}); }},
                   {"wheel up", [this] { return Wheel(ClientPixel("Spin", 30, 14), true); }},
                   {"click the down arrow", [this] { return Click(ClientPixel("Spin", 110, 21)); }}};
      for (const auto& st : steps) {
        auto before = std::make_shared<long double>(0);
        const auto act = st.Act;
        const long double delta = std::string(st.What).find("down") != std::string::npos ? -0.1L : 0.1L;
        Row("Spin (spin edit)", st.What, phase, delta > 0 ? "value + 0.1" : "value - 0.1",
            [this, spin, before, act] { *before = spin->Value; Raise(WindowOf("Spin")); return act(); },
            [spin, before, delta] { return std::fabs(spin->Value - (*before + delta)) < 1e-9L; },
            [spin, before] { return "value " + Num(*before) + " -> " + Num(spin->Value); });
      }
    }
  }

  // ---- dialogs closed as the user closes them ------------------------------------------------
  QDialog* HeldDialog() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return d != nullptr && d->isVisible() ? d : nullptr;
  }
  static QAbstractButton* CancelOf(QDialog& d) {
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
      if (b->text().remove('&') == QStringLiteral("Abbrechen") && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
  }
  std::string RecordText(const std::string& name) {
    TBlock* b = Block(name);
    if (b == nullptr) return {};
    velix::rtl::TTextWriter w;
    b->WriteToFile(w);
    return w.Bytes();
  }
  // A dialog `open` brings up, closed by the user's Return (an untouched OK), Esc or a click on
  // "Abbrechen": no value of what `record` reads changes, and OK marks the system modified when
  // `okMarks` says so (what the save question 1126 asks about), the others never.
  void DialogCloseRows(const std::string& window, TPhase phase, const std::string& what, std::function<void()> open,
                       std::function<std::string()> record, bool okMarks) {
    const struct {
      const char* What;
      int How;
    } closes[] = {{"dialog: untouched OK (Return)", 0}, {"dialog: Esc", 1}, {"dialog: click Abbrechen", 2}};
    for (const auto& c : closes) {
      const int how = c.How;
      const bool marks = how == 0 && okMarks;
      auto before = std::make_shared<std::string>();
      Do([this, open] {
           holdDialogs_ = true;
           open();
         },
         [this] { return HeldDialog() != nullptr && HeldDialog()->isActiveWindow(); });
      Row(window, c.What, phase,
          std::string(marks ? "closed, system modified, " : "closed, system not modified, ") + what + " unchanged",
          [this, record, before, how] {
            QDialog* d = HeldDialog();
            if (d == nullptr) return false;
            // What the gesture that opened it did (a push button's click) is no part of the row.
            Form().Modified = false;
            *before = record();
            if (how == 0) return XDo({"key", "Return"});
            if (how == 1) return XDo({"key", "Escape"});
            QAbstractButton* cancel = CancelOf(*d);
            return cancel != nullptr && Click(cancel->mapToGlobal(cancel->rect().center()));
          },
          [this, record, before, marks] { return HeldDialog() == nullptr && Form().Modified == marks && record() == *before; },
          [this, record, before, what] {
            return std::string(HeldDialog() != nullptr ? "dialog still open" : "closed") + ", modified " +
                   std::to_string(Form().Modified) + (record() == *before ? ", " + what + " unchanged" : ", " + what + " changed");
          });
      Do([this] { holdDialogs_ = false; });
    }
  }
  // The block's dialog, opened by a double click on its window: an untouched OK marks the system
  // modified, and no value of the block's record changes.
  void CloseRows(const std::string& window, TPhase phase, double fx = 0.5, double fy = 0.5) {
    DialogCloseRows(
        window, phase, "record",
        [this, window, fx, fy] {
          if (Raise(WindowOf(window))) DoubleClick(ClientPoint(window, fx, fy));
        },
        [this, window] { return RecordText(window); }, true);
  }

  // ---- the batch window -----------------------------------------------------------------------
  velix::ui::TBatchRunDialog* BatchWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<velix::ui::TBatchRunDialog*>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
  }
  static int LinesStarting(const QString& text, const QString& start) {
    int n = 0;
    for (const QString& line : text.split('\n'))
      if (line.startsWith(start)) ++n;
    return n;
  }
  // The batch window opened through the program's menu command on a plant of two batch points
  // (runs of 1.5 s in real time): "Einzelschritt", and "Starten" clicked at once after it, while
  // the single step's run goes on. The single step runs point 1 and logs it; "Starten" is
  // disabled while it runs (it would run no point and end the sweep the steps began), so the next
  // single step goes on at point 2.
  void BatchRows() {
    Do([this] {
      velix::TMainForm& f = Form();
      f.RealTime = true;
      f.EndTime = 1.5;
      if (TBlock* plant = f.CreateBlock(314, true, false, true, -1, false)) {
        plant->BlockName = "Strecke";
        plant->Exported = true;
      }
      f.RebuildBatchParList();
      if (f.BatchParList.Count() > 0) {
        velix::studies::TBatchPar& row = *f.BatchParList.Get(0);
        row.Active = 1, row.LowerBound = 1, row.UpperBound = 2, row.Step = 1;
      }
      holdDialogs_ = true;
      main_.PostCommand("&Batch-Lauf starten...");
    }, [this] { return BatchWindow() != nullptr && BatchWindow()->isActiveWindow(); });
    const auto button = [this](QPushButton* velix::ui::TBatchRunDialog::*which) {
      velix::ui::TBatchRunDialog* w = BatchWindow();
      QPushButton* b = w != nullptr ? w->*which : nullptr;
      return b != nullptr ? b->mapToGlobal(b->rect().center()) : QPoint();
    };
    Row("Batch-Lauf", "Einzelschritt, Starten at once", TPhase::Before,
        "point 1 run and logged under one header; Starten disabled meanwhile; next step point 2",
        [this, button] {
          const QPoint step = button(&velix::ui::TBatchRunDialog::SingleStepButton);
          const QPoint start = button(&velix::ui::TBatchRunDialog::StartButton);
          return BatchWindow() != nullptr && Click(step) && Click(start);
        },
        [this] {
          velix::ui::TBatchRunDialog* w = BatchWindow();
          if (w == nullptr || Form().Running || !w->SingleStepButton->isEnabled()) return false;
          const QString log = w->Memo->toPlainText();
          return w->Batch().Current == 1 && LinesStarting(log, QStringLiteral("Batch-Lauf zu Datei")) == 1 &&
                 LinesStarting(log, QStringLiteral("Lauf    1/2")) == 1 && w->StartButton->isEnabled();
        },
        [this] {
          velix::ui::TBatchRunDialog* w = BatchWindow();
          if (w == nullptr) return std::string("no batch window");
          const QString log = w->Memo->toPlainText();
          return "point " + std::to_string(w->Batch().Current) + ", " +
                 std::to_string(LinesStarting(log, QStringLiteral("Batch-Lauf zu Datei"))) + " header(s), " +
                 std::to_string(LinesStarting(log, QStringLiteral("Lauf "))) + " run line(s)";
        });
    Row("Batch-Lauf", "Schließen", TPhase::After, "window closed",
        [this, button] { return Click(button(&velix::ui::TBatchRunDialog::CloseButton)); },
        [this] { return BatchWindow() == nullptr; }, [this] { return std::string(BatchWindow() ? "open" : "closed"); });
    Do([this] {
      holdDialogs_ = false;
      Form().Modified = false;
    });
  }

  // ---- the control panel, walked by its buttons ----------------------------------------------
  QToolButton* PanelTool(const char* key) { return program_.Panel ? program_.Panel->Button(key) : nullptr; }
  // The panel's buttons, as they are shown ("+" enabled, "-" disabled, the pause's down state)
  // and its status line's first word.
  static constexpr struct {
    const char* Key;
    const char* Name;
  } kPanelButtons[] = {{velix::shell::kPanelOpen, "open"},   {velix::shell::kPanelStart, "start"},
                       {velix::shell::kPanelEndless, "endless"}, {velix::shell::kPanelPause, "pause"},
                       {velix::shell::kPanelStep, "step"},   {velix::shell::kPanelStop, "stop"}};
  static std::string Status(const std::string& line) { return line.substr(0, line.find(',')); }
  std::string PanelShows() {
    std::string s;
    for (const auto& b : kPanelButtons) {
      QToolButton* t = PanelTool(b.Key);
      s += std::string(s.empty() ? "" : " ") + b.Name + (t == nullptr ? "?" : t->isEnabled() ? "+" : "-");
      if (t != nullptr && t->isCheckable() && t->isChecked()) s += "(down)";
    }
    return s + ", " + Status(program_.Panel ? program_.Panel->StatusText().toStdString() : std::string());
  }
  // The same from the program's state by the panel's rules: open while no run; start with
  // blocks and no run; endless also not with the real-time process; pause without real time,
  // down while paused; single step with blocks, paused and no step asked for in a run; stop
  // while running.
  std::string PanelExpected() {
    velix::TMainForm& f = Form();
    const bool R = f.Running, P = f.Paused, blocks = f.BlockList.Count() >= 1;
    const bool state[] = {!R, !R && blocks, !R && !f.RealTimeProcess && blocks, !f.RealTime,
                          blocks && P && !(R && f.SingleStepRequested), R};
    std::string s;
    for (size_t i = 0; i < std::size(kPanelButtons); ++i) {
      s += std::string(s.empty() ? "" : " ") + kPanelButtons[i].Name + (state[i] ? "+" : "-");
      if (std::string(kPanelButtons[i].Key) == velix::shell::kPanelPause && P) s += "(down)";
    }
    return s + ", " + (!R ? "Bereit" : P && !f.RealTime ? "Pause" : "Simulation läuft");
  }
  bool PanelAgrees() { return PanelShows() == PanelExpected(); }
  std::string PanelSeen() { return "buttons " + PanelShows() + " (the rules give " + PanelExpected() + ")"; }
  bool ClickPanel(const char* key) {
    QToolButton* b = PanelTool(key);
    return b != nullptr && Click(b->mapToGlobal(b->rect().center()));
  }
  // A panel button clicked; the row holds when `done` does and the buttons show what the rules
  // give for the state reached.
  void PanelRow(const std::string& gesture, TPhase phase, const std::string& expected, std::function<bool()> act,
                std::function<bool()> done, std::function<std::string()> seen = nullptr) {
    Row("control panel", gesture, phase, expected + "; buttons as the rules give them", std::move(act),
        [this, done] { return done() && PanelAgrees(); },
        [this, seen] { return (seen ? seen() + "; " : std::string()) + PanelSeen(); });
  }
  QMenu* OpenMenu() { return program_.Panel ? program_.Panel->OpenMenu() : nullptr; }
  QAction* OpenMenuItem(int index) {
    QMenu* m = OpenMenu();
    if (m == nullptr) return nullptr;
    const QList<QAction*> items = m->actions();
    return index < items.size() ? items[index] : nullptr;
  }
  std::string MenuText() {
    QMenu* m = OpenMenu();
    if (m == nullptr) return "no menu";
    QStringList items;
    for (QAction* a : m->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items.join(QStringLiteral(" | ")).toStdString();
  }
  // The open button's drop-down, then one of its items, as a user picks them.
  void PickFromOpenMenu(int index, std::function<bool()> shown) {
    Do([this] {
         holdDialogs_ = true;
         Raise(program_.Panel.get());
         ClickPanel(velix::shell::kPanelOpen);
       },
       [this] { return OpenMenu() != nullptr && OpenMenu()->isVisible(); });
    Do([this, index] {
         QAction* a = OpenMenuItem(index);
         if (a != nullptr) Click(OpenMenu()->mapToGlobal(OpenMenu()->actionGeometry(a).center()));
       },
       std::move(shown));
  }
  static QFileDialog* FileDialog() {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return d != nullptr && d->isVisible() && d->isActiveWindow() ? d : nullptr;
  }
  // "Systemdatei öffnen..." from the open button's drop-down, and the name typed into its file
  // dialog (the dialogs are held open meanwhile).
  void TypeInFileDialog(const std::string& path) {
    PickFromOpenMenu(0, [] { return FileDialog() != nullptr; });
    Do([path] {
         if (XDo({"key", "ctrl+a"})) XDo({"type", "--delay", "8", QString::fromStdString(path)});
       },
       [path] {
         QFileDialog* d = FileDialog();
         auto* edit = d != nullptr ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
         return edit != nullptr && edit->text().toStdString() == path;
       });
  }
  static bool ReturnInFileDialog() {
    // The name field's completion list, where it is shown, takes the first Return.
    if (QApplication::activePopupWidget() != nullptr && !XDo({"key", "Escape"})) return false;
    return XDo({"key", "Return"});
  }
  static QMessageBox* QuestionBox() {
    auto* d = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return d != nullptr && d->isVisible() && d->isActiveWindow() ? d : nullptr;
  }
  static QAbstractButton* ButtonOf(QWidget* w, const QString& text) {
    if (w != nullptr)
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == text && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
  }
  bool ClickButtonOf(QWidget* w, const QString& text) {
    QAbstractButton* b = ButtonOf(w, text);
    return b != nullptr && Click(b->mapToGlobal(b->rect().center()));
  }
  static std::string FilePart(const std::string& path) { return std::filesystem::path(path).filename().string(); }
  std::string Caption() { return program_.Panel ? program_.Panel->windowTitle().toStdString() : std::string(); }
  std::string CaptionFor(int blocks) { return "RT-VELIX Control Panel  (" + std::to_string(blocks) + " Blöcke geladen)"; }

  // The panel's commands on a small plant of four blocks (a time plot among them) the user opens
  // through the open button's file dialog. The fixtures set by a call: the plant's run settings
  // (real time or not, its end) and the modified mark before an open (the edit that would set
  // it is walked elsewhere).
  void PanelRows() {
    const std::string plant = folder_ + "/PT2.BSY";
    const auto count = std::make_shared<int>(0);
    const auto name = std::make_shared<std::string>();
    // Before: whatever the last system left, a modified one with its run stopped.
    Do([this] {
      Form().Modified = true;
      Form().BreakpointTime = 0;  // the pauses of the runs before came from a breakpoint
      Form().UpdateControls();
      Raise(program_.Panel.get());
    });
    PanelRow("look at the buttons", TPhase::Before, "as the rules give", [] { return true; }, [] { return true; });
    // The open button's drop-down: its first item, a separator, the history.
    PickFromOpenMenu(0, [] { return FileDialog() != nullptr; });
    Row("control panel", "Systemdatei öffnen..., file dialog: click Abbrechen", TPhase::Before,
        "dialog closed; system, its file, its modified mark and the caption kept",
        [this, count, name] {
          *count = Form().BlockList.Count(), *name = Form().SystemFileName;
          return ClickButtonOf(FileDialog(), QStringLiteral("Abbrechen"));
        },
        [this, count, name] {
          return QApplication::activeModalWidget() == nullptr && Form().BlockList.Count() == *count &&
                 Form().SystemFileName == *name && Form().Modified && Caption() == CaptionFor(*count);
        },
        [this] {
          return std::string(QApplication::activeModalWidget() ? "a dialog still open" : "closed") + ", file " +
                 FilePart(Form().SystemFileName) + ", modified " + std::to_string(Form().Modified) + ", caption " + Caption();
        });
    // The name typed and Return: the dialog asks nothing about the changes (the open command has
    // no such question), the system is read, the history's first entry names it at once.
    TypeInFileDialog(plant);
    Row("control panel", "Systemdatei öffnen..., file dialog: type the name, Return (system modified)", TPhase::Before,
        "no question; PT2.BSY open; caption (4 Blöcke geladen); title RT-VELIX - PT2.BSY; history &1 names it",
        [] { return ReturnInFileDialog(); },
        [this, plant] {
          QAction* first = OpenMenuItem(2);
          return QApplication::activeModalWidget() == nullptr && Form().SystemFileName == plant &&
                 Form().BlockList.Count() == 4 && !Form().Modified && Caption() == CaptionFor(4) &&
                 velix::ui::ApplicationTitle() == QStringLiteral("RT-VELIX - PT2.BSY") && first != nullptr &&
                 first->text().toStdString() == "&1 " + plant && first->data().toInt() == 1001 &&
                 OpenMenuItem(0)->text() == QString::fromUtf8("Systemdatei öffnen...") && OpenMenuItem(1)->isSeparator() &&
                 PanelAgrees();
        },
        [this] {
          return std::string(QApplication::activeModalWidget() ? "a dialog open [" +
                                 QApplication::activeModalWidget()->windowTitle().toStdString() + "]" : "no dialog") +
                 ", file " + FilePart(Form().SystemFileName) + ", modified " + std::to_string(Form().Modified) + ", caption " +
                 Caption() + ", title " + velix::ui::ApplicationTitle().toStdString() + ", menu " + MenuText() + "; " + PanelSeen();
        });
    // A history entry with the system modified: the question, Abbrechen keeps the system, Nein
    // goes on and reads the file again.
    const struct {
      const char* Answer;
      bool Opens;
    } answers[] = {{"Abbrechen", false}, {"Nein", true}};
    for (const auto& a : answers) {
      const QString answer = QString::fromUtf8(a.Answer);
      const bool opens = a.Opens;
      Do([this] { Form().Modified = true; });
      PickFromOpenMenu(2, [] { return QuestionBox() != nullptr; });
      Row("control panel", std::string("history entry &1 (system modified), question: ") + a.Answer, TPhase::Before,
          opens ? "file read again, not modified" : "system kept, still modified",
          [this, answer] {
            QMessageBox* box = QuestionBox();
            return box != nullptr && box->text().contains(QString::fromUtf8("Änderungen speichern?")) &&
                   ClickButtonOf(box, answer);
          },
          [this, opens, plant] {
            return QApplication::activeModalWidget() == nullptr && Form().SystemFileName == plant &&
                   Form().Modified == !opens && Caption() == CaptionFor(4) && PanelAgrees();
          },
          [this] {
            return std::string(QApplication::activeModalWidget() ? "a dialog open" : "no dialog") + ", modified " +
                   std::to_string(Form().Modified) + "; " + PanelSeen();
          });
    }
    Do([this] { holdDialogs_ = false; });
    // Endless: a real-time run with a short end goes on past it.
    Do([this] {
      Form().RealTime = true;
      Form().EndTime = 0.3L;
      Form().UpdateControls();  // as the simulation parameters' dialog leaves them
    });
    PanelRow("click Endlos-Simulation starten", TPhase::Before, "the run goes on past its end",
             [this] { Raise(program_.Panel.get()); return ClickPanel(velix::shell::kPanelEndless); },
             [this] { return Form().Running && Form().CurrentTime > Form().EndTime + 0.2L; },
             [this] { return "t = " + Num(Form().CurrentTime) + ", running " + std::to_string(Form().Running); });
    PanelRow("click Stopp", TPhase::During, "the run ends", [this] { return ClickPanel(velix::shell::kPanelStop); },
             [this] { return !Form().Running; });
    // Start clicked twice, the second before the first's run has begun: one run.
    Do([this] { Form().EndTime = 600; });
    const auto runs = std::make_shared<int>(0);
    const auto mark = std::make_shared<int>(0);
    PanelRow("click Start twice at once", TPhase::Before, "one run, going on",
             [this, runs, mark] {
               *runs = runs_, *mark = markerClicks_;
               return ClickPanel(velix::shell::kPanelStart) && ClickPanel(velix::shell::kPanelStart) && ClickMarker();
             },
             [this, runs, mark] { return markerClicks_ > *mark && runs_ == *runs + 1 && Form().Running && Form().StepCount > 2; },
             [this, runs] { return std::to_string(runs_ - *runs) + " run(s) started, running " + std::to_string(Form().Running); });
    PanelRow("click Stopp", TPhase::During, "the run ends", [this] { return ClickPanel(velix::shell::kPanelStop); },
             [this] { return !Form().Running; });
    // Pause and single steps: a run without real time and with an end far off (two million steps),
    // so that only the user ends it.
    Do([this] {
      Form().RealTime = false;
      Form().EndTime = 20000;
      Form().UpdateControls();
    });
    PanelRow("click Pause/Einzelschrittmode", TPhase::Before, "pause mode, button down", [this] { return ClickPanel(velix::shell::kPanelPause); },
             [this] { return Form().Paused; });
    PanelRow("click Einzelschritt ausführen", TPhase::Before, "a run starts and holds after its first step",
             [this, runs] { *runs = runs_; return ClickPanel(velix::shell::kPanelStep); },
             // Its first step counted, so that the next row's step is measured from it.
             [this, runs] { return Form().Running && Form().Paused && runs_ == *runs + 1 && Form().StepCount == 1; },
             [this] { return "steps " + std::to_string(Form().StepCount); });
    const auto steps = std::make_shared<int>(0);
    for (int i = 1; i <= 2; ++i)
      PanelRow("click Einzelschritt ausführen (" + std::to_string(i) + ")", TPhase::Pause, "one step more, held again",
               [this, steps] { *steps = Form().StepCount; return ClickPanel(velix::shell::kPanelStep); },
               [this, steps] { return Form().Running && Form().Paused && Form().StepCount == *steps + 1; },
               [this, steps] { return "steps " + std::to_string(*steps) + " -> " + std::to_string(Form().StepCount); });
    // Pause off and the single step clicked at once (the second before the first's follow-up):
    // the run goes on, the step adds nothing and leaves nothing asked for.
    PanelRow("click Pause/Einzelschrittmode and Einzelschritt ausführen at once", TPhase::Pause,
             "the run goes on, no pause left",
             [this, steps] {
               *steps = Form().StepCount;
               return ClickPanel(velix::shell::kPanelPause) && ClickPanel(velix::shell::kPanelStep);
             },
             [this, steps] { return Form().Running && !Form().Paused && Form().StepCount > *steps + 3; },
             [this, steps] { return "steps " + std::to_string(*steps) + " -> " + std::to_string(Form().StepCount); });
    // Pause and single step clicked at once during the run: paused, and no step is left asked for
    // (the step, where it came after the pause, has run).
    PanelRow("click Pause/Einzelschrittmode and Einzelschritt ausführen at once", TPhase::During,
             "paused and held, no step left asked for",
             [this, mark] {
               *mark = markerClicks_;
               return ClickPanel(velix::shell::kPanelPause) && ClickPanel(velix::shell::kPanelStep) && ClickMarker();
             },
             [this, mark] { return markerClicks_ > *mark && Form().Running && Form().Paused && !Form().SingleStepRequested; });
    PanelRow("click Stopp", TPhase::Pause, "the run ends, still in pause mode", [this] { return ClickPanel(velix::shell::kPanelStop); },
             [this] { return !Form().Running && Form().Paused; });
    PanelRow("click Pause/Einzelschrittmode", TPhase::After, "pause mode off, button up", [this] { return ClickPanel(velix::shell::kPanelPause); },
             [this] { return !Form().Paused; });
    // Start and Stop clicked at once: one run, stopped or going on, and the panel tells which.
    Do([this] {
      Form().RealTime = true;
      Form().UpdateControls();
    });
    PanelRow("click Start and Stopp at once", TPhase::Before, "one run at most; buttons and status tell whether it goes on",
             [this, runs, mark] {
               *runs = runs_, *mark = markerClicks_;
               return ClickPanel(velix::shell::kPanelStart) && ClickPanel(velix::shell::kPanelStop) && ClickMarker();
             },
             [this, runs, mark] { return markerClicks_ > *mark && runs_ <= *runs + 1 && (!Form().Running || Form().StepCount > 2); },
             [this, runs] { return std::to_string(runs_ - *runs) + " run(s), running " + std::to_string(Form().Running); });
    Do([this] {
      if (Form().Running) ClickPanel(velix::shell::kPanelStop);
    }, [this] { return !Form().Running; });
    // Quit during a run: the run is stopped, nobody is asked about the changes, the program ends
    // (its row is written as it ends).
    Do([this] {
      Form().RealTime = true;
      Form().Modified = true;
      Raise(program_.Panel.get());
      ClickPanel(velix::shell::kPanelStart);
    }, [this] { return Form().Running && Form().StepCount > 2; });
    Do([this] {
         quitClicked_ = true;
         ClickPanel("panel:quit");
       },
       [] { return false; });
    Do([this] {
      Write("FAIL\tcontrol panel\tclick Programm beenden\tduring a run\tthe run stops, no question, the program ends\t" +
            std::string(QApplication::activeModalWidget() ? "a dialog open, " : "") + "the program still runs, running " +
            std::to_string(Form().Running) + "\n");
    });
  }
  // The program ends: after the quit button, its row.
  void Ending() {
    if (!quitClicked_ || ended_) return;
    ended_ = true;
    const bool ok = !Form().Running && QApplication::activeModalWidget() == nullptr;
    Write(std::string(ok ? "PASS" : "FAIL") + "\tcontrol panel\tclick Programm beenden\tduring a run\tthe run stops, no "
          "question, the program ends\t" + (ok ? "ended, run stopped" : "ended with the run going or a dialog open") + "\n");
    Write("END\n");
  }

  // ---- a display window's close box and Alt+F4 ------------------------------------------------
  // The close box of the window manager's frame: the rightmost button of its title bar.
  static QPoint CloseBox(QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QMargins m = w.windowHandle() != nullptr ? w.windowHandle()->frameMargins() : QMargins();
    return {frame.right() - m.right() - 9, frame.top() + m.top() / 2};
  }
  // Closing a display window by the frame's close box or by Alt+F4 only minimises it: the same
  // window, still shown (not hidden), its block's record telling so; the window manager brings
  // it back where it was, its record as before.
  void MinimiseRows(const std::string& window, TPhase phase) {
    const struct {
      const char* What;
      bool Keys;
    } closes[] = {{"close box of the frame", false}, {"Alt+F4", true}};
    for (const auto& c : closes) {
      const bool keys = c.Keys;
      auto record = std::make_shared<std::string>();
      auto view = std::make_shared<QWidget*>(nullptr);
      Row(window, c.What, phase, "minimised: the same window, not hidden, record marks it minimised",
          [this, window, keys, record, view] {
            *record = RecordText(window), *view = WindowOf(window);
            if (*view == nullptr || !Raise(*view)) return false;
            return keys ? XDo({"key", "alt+F4"}) : Click(CloseBox(**view));
          },
          [this, window, view] {
            auto* b = dynamic_cast<TOutputBlock*>(Block(window));
            return b != nullptr && WindowOf(window) == *view && (*view)->isMinimized() && !(*view)->isHidden() &&
                   b->Window.Minimized;
          },
          [this, window, view] {
            QWidget* w = WindowOf(window);
            return std::string(w == nullptr ? "no window" : w != *view ? "another window" : w->isHidden() ? "hidden" :
                               w->isMinimized() ? "minimised" : "shown");
          });
      Row(window, std::string("restored by the window manager after ") + c.What, phase, "shown where it was, record as before",
          [this, view] { return *view != nullptr && Raise(*view); },
          [this, window, view, record] {
            return WindowOf(window) == *view && !(*view)->isMinimized() && (*view)->isVisible() && RecordText(window) == *record;
          },
          [this, window, view, record] {
            return std::string(WindowOf(window) != *view ? "another window" : (*view)->isMinimized() ? "minimised" : "shown") +
                   (RecordText(window) == *record ? ", record as before" : ", record changed");
          });
    }
  }

  // ---- the panel's side: the icon's stand-in, the tray, the message window, the settings -------
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  QWidget* StandIn() { return program_.Panel ? program_.Panel->TrayStandIn() : nullptr; }
  // The widget the display shows under a screen point is the target or one of its children: a
  // click there is the target's (another window over it would take it).
  // (A tool bar's buttons may leave the mouse to the bar: then the display has the bar's window
  // there, and the button is drawn unobscured under the point.)
  static bool Under(QWidget* target, QPoint global) {
    QWidget* at = QApplication::widgetAt(global);
    if (target == nullptr || at == nullptr) return false;
    if (at == target || target->isAncestorOf(at)) return true;
    const QPoint local = target->mapFromGlobal(global);
    return at->window() == target->window() && at->isAncestorOf(target) && target->visibleRegion().contains(local);
  }
  // A click on the middle of a widget the user sees there; a widget hidden or covered cannot be
  // clicked, and the row's gesture fails.
  bool ClickWidget(QWidget* w, int button = 1) {
    miss_ = w == nullptr ? "no such widget" : !w->isVisible() ? "the widget is not shown" : "";
    if (!miss_.empty()) return false;
    QPoint at = w->rect().center();
    // A check box takes clicks on its box and its text only, and a layout may stretch it wider.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(box);
      at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    const QPoint p = w->mapToGlobal(at);
    if (!Under(w, p)) {
      QWidget* shown = QApplication::widgetAt(p);
      miss_ = "the display shows " + std::string(shown == nullptr ? "no window of the program" : shown->metaObject()->className()) +
              " [" + (shown == nullptr ? std::string() : shown->window()->windowTitle().toStdString()) + "] at " +
              std::to_string(p.x()) + "," + std::to_string(p.y());
      return false;
    }
    return Click(p, button);
  }
  // Waits until the user sees the widget: shown, and the display has it under its middle.
  void SeeFirst(std::function<QWidget*()> target) {
    steps_.push_back({nullptr, [target] {
                        QWidget* w = target();
                        return w != nullptr && w->isVisible() && Under(w, w->mapToGlobal(w->rect().center()));
                      }});
  }
  // A window the window manager has mapped where the program placed it.
  static bool OnScreen(QWidget* w) {
    return w != nullptr && w->isVisible() && !w->isMinimized() && w->windowHandle() != nullptr &&
           w->windowHandle()->isExposed() && ShownAt(*w) == w->mapToGlobal(QPoint(0, 0));
  }
  // The icon's menu as it is shown: "+" enabled, "-" disabled, "[x]" / "[ ]" for a check mark.
  std::string TrayMenuShows() {
    QMenu* m = program_.Panel ? program_.Panel->TrayMenu() : nullptr;
    if (m == nullptr) return "no menu";
    std::string s;
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      s += std::string(s.empty() ? "" : ",") + (a->isEnabled() ? "+" : "-") + a->text().toStdString();
      if (a->isCheckable()) s += a->isChecked() ? "[x]" : "[ ]";
    }
    return s;
  }
  // The same by the rules of the system commands: 94 and 95 always enabled and checked while the
  // panel or the background window is shown; start grey while running or without blocks, endless
  // start also with the real-time process; stop enabled while running; open grey while running.
  std::string TrayMenuExpected() {
    velix::TMainForm& f = Form();
    const bool R = f.Running, N = f.BlockList.Count() >= 1;
    const bool panel = program_.Panel && program_.Panel->isVisible(), back = program_.Back && program_.Back->isVisible();
    const auto item = [](bool on, const char* text) { return std::string(on ? "+" : "-") + text; };
    return item(true, "Wiederherstellen") + "," + item(true, "Control Panel") + (panel ? "[x]" : "[ ]") + "," +
           item(true, "Hintergrund") + (back ? "[x]" : "[ ]") + "," + item(!R && N, "Start") + "," +
           item(!R && !f.RealTimeProcess && N, "Start Endlos") + "," + item(R, "Stopp") + "," + item(!R, "Datei öffnen...");
  }
  // The panel as the user sees it: shown where it was placed, out of the tray, the icon's menu
  // following the rules; or hidden in the tray with the stand-in left to bring it back.
  bool PanelBack() {
    return !program_.Panel->InTray() && OnScreen(program_.Panel.get()) && TrayMenuShows() == TrayMenuExpected() &&
           PanelAgrees();
  }
  bool PanelInTray() {
    return program_.Panel->InTray() && !program_.Panel->isVisible() && OnScreen(StandIn()) &&
           TrayMenuShows() == TrayMenuExpected();
  }
  std::string PanelSideSeen() {
    return std::string(program_.Panel->InTray() ? "in the tray" : "not in the tray") + ", panel " +
           (program_.Panel->isVisible() ? OnScreen(program_.Panel.get()) ? "on the screen" : "shown, not yet on the screen"
                                        : "hidden") +
           ", stand-in " + (OnScreen(StandIn()) ? "on the screen" : "not on the screen") + ", icon menu " +
           TrayMenuShows() + " (the rules give " + TrayMenuExpected() + "); " + PanelSeen();
  }
  QAction* TrayMenuItem(const QString& text) {
    QMenu* m = program_.Panel ? program_.Panel->TrayMenu() : nullptr;
    if (m != nullptr)
      for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
  QWidget* MessageWindow() { return program_.Messages.get(); }
  QAction* MessagesItem() { return main_.Action("&Meldungen/Alarme"); }
  bool MessagesShown() {
    return OnScreen(MessageWindow()) && MessageWindow()->windowTitle() == QStringLiteral("Meldungen / Alarme") &&
           MessagesItem() != nullptr && MessagesItem()->isChecked();
  }
  std::string MessagesSeen() {
    QWidget* w = MessageWindow();
    if (w == nullptr) return "no message window";
    return std::string(w->isVisible() ? OnScreen(w) ? "on the screen" : "shown, not yet on the screen" : "hidden") +
           " [" + w->windowTitle().toStdString() + "], menu item " +
           (MessagesItem() == nullptr ? "missing" : MessagesItem()->isChecked() ? "checked" : "not checked");
  }
  // The file options of the message window (online saving, its name and "...", online printing):
  // "+" enabled, "-" disabled.
  std::string FileOptionsShow() {
    auto* m = program_.Messages.get();
    std::string s;
    for (QWidget* w : std::initializer_list<QWidget*>{m->CB(1), m->MsgFileNameEdit(), m->FileButton(), m->CB(5)})
      s += w->isEnabled() ? "+" : "-";
    return s;
  }
  // The user settings the dialog edits, every page's, as one text.
  std::string SettingsText() {
    const velix::shell::TSettingsValues v = velix::shell::SettingsOf(Form(), velix::ConversionTable());
    std::ostringstream s;
    for (const std::string& p : v.SearchPaths) s << p << ';';
    s << '|' << int(v.StartDirMode) << v.DefStartDir << '|' << v.ConnectionStyle << v.GreyPassiveConnections << v.ShowKnots
      << v.ShowBlockIndex << '|' << v.NewConnectionColour << ',' << v.BackgroundColour << '|' << v.DefaultBlockSize << ','
      << v.DefaultTextFontSize << '|' << v.ShowGrid << v.SnapToGrid << v.GridPitchX << ',' << v.GridPitchY << '|'
      << int(v.MiddleButtonFunction) << ',' << v.ScrollSpeed << '|' << v.BlockFontName << '|' << int(v.NewBlockMode);
    for (const velix::shell::TUnitRow& u : v.Units) s << '|' << u.Name << '=' << u.FactorText;
    return s.str();
  }
  velix::ui::TSettingsDialog* SettingsDialog() {
    auto* d = dynamic_cast<velix::ui::TSettingsDialog*>(HeldDialog());
    return d != nullptr && d->isActiveWindow() ? d : nullptr;
  }
  void OpenSettings() {
    Do([this] {
         holdDialogs_ = true;
         Raise(program_.Panel.get());
         ClickWidget(PanelTool("panel:settings"));
       },
       [this] { return SettingsDialog() != nullptr; });
  }
  std::string SearchList() {
    velix::ui::TSettingsDialog* d = SettingsDialog();
    if (d == nullptr) return "no dialog";
    return std::to_string(d->ListBox1->count()) + " folder(s), Sel. Eintrag löschen " +
           (d->DelItemButton->isEnabled() ? "enabled" : "disabled") + ", Alle löschen " +
           (d->DelAllButton->isEnabled() ? "enabled" : "disabled");
  }

  // The panel's side on a small plant the command line opened: the panel comes back from the
  // stand-in of the notification icon and goes there again by its button; the message window
  // and the settings come from its buttons; the history entry's save question is answered "Ja".
  void PanelSideSystem() {
    if (StandIn() == nullptr) {
      Skip("RT-VELIX (notification icon)", "every gesture", "-",
           "the desktop has a notification area: the icon is the desktop's, out of reach of the sweep's events");
      return;
    }
    const std::string plant = folder_ + "/PT2.BSY";
    // The panel is hidden after start-up, as the program leaves it; it comes back where the
    // sweep places it, clear of the other windows.
    Do([this] {
         program_.Panel->move(0, 0);
         Form().RealTime = true;
         Form().EndTime = 600;
       },
       [this] { return OnScreen(StandIn()) && !program_.Panel->isVisible(); });
    Row("RT-VELIX (stand-in)", "double click", TPhase::Before,
        "control panel shown; icon menu: Control Panel checked; buttons as the rules give them",
        [this] { Raise(StandIn()); return Under(StandIn(), StandIn()->mapToGlobal(StandIn()->rect().center())) &&
                                          DoubleClick(StandIn()->mapToGlobal(StandIn()->rect().center())); },
        [this] { return PanelBack(); }, [this] { return PanelSideSeen(); });
    Row("control panel", "click Programm in System Tray ablegen", TPhase::Before,
        "panel hidden, in the tray, the stand-in left; icon menu: Control Panel not checked",
        [this] { return ClickWidget(PanelTool("panel:tray")); }, [this] { return PanelInTray(); },
        [this] { return PanelSideSeen(); });
    // The stand-in's right button: the icon's menu, held open while the row looks at it.
    Row("RT-VELIX (stand-in)", "right click", TPhase::Before,
        "the icon's menu opens: Wiederherstellen, then the system commands as the rules give them",
        [this] {
          holdDialogs_ = true;
          return ClickWidget(StandIn(), 3);
        },
        [this] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu != nullptr && menu == program_.Panel->TrayMenu() && menu->isVisible() &&
                 TrayMenuShows() == TrayMenuExpected();
        },
        [this] {
          return std::string(QApplication::activePopupWidget() == program_.Panel->TrayMenu() ? "the icon's menu" : "no menu") +
                 ": " + TrayMenuShows() + " (the rules give " + TrayMenuExpected() + ")";
        });
    Row("RT-VELIX (icon menu)", "click Wiederherstellen", TPhase::Before, "control panel shown, the menu closed",
        [this] {
          QMenu* m = program_.Panel->TrayMenu();
          QAction* a = TrayMenuItem(QStringLiteral("Wiederherstellen"));
          if (a == nullptr || !m->isVisible()) return false;
          const QPoint p = m->mapToGlobal(m->actionGeometry(a).center());
          return Under(m, p) && Click(p);
        },
        [this] { return QApplication::activePopupWidget() == nullptr && PanelBack(); },
        [this] { return PanelSideSeen(); });
    Do([this] { holdDialogs_ = false; });
    // Two commands at once: the tray button, and the stand-in's double click before the panel
    // has gone: the panel comes back.
    Row("control panel", "click Programm in System Tray ablegen, double click the stand-in at once", TPhase::Before,
        "control panel shown again",
        [this] {
          const QPoint standIn = StandIn()->mapToGlobal(StandIn()->rect().center());
          return ClickWidget(PanelTool("panel:tray")) && DoubleClick(standIn);
        },
        [this] { return PanelBack(); }, [this] { return PanelSideSeen(); });
    MessageWindowRows();
    SettingsRows();
    // The history entry with the system changed (a new end time, as the parameters' dialog
    // leaves it): the save question's "Ja" writes the system to its file, then reads it again.
    const auto before = std::make_shared<std::string>();
    Do([this, plant, before] {
      *before = FileText(plant);
      Form().EndTime = 12.5L;
      Form().Modified = true;
      Form().UpdateControls();
    });
    PickFromOpenMenu(2, [] { return QuestionBox() != nullptr; });
    Row("control panel", "history entry &1 (system modified), question: Ja", TPhase::Before,
        "the system saved to its file, read again from it: end time 12.5, not modified",
        [this] {
          QMessageBox* box = QuestionBox();
          return box != nullptr && box->text().contains(QString::fromUtf8("Änderungen speichern?")) &&
                 ClickWidget(ButtonOf(box, QStringLiteral("Ja")));
        },
        [this, plant, before] {
          return QApplication::activeModalWidget() == nullptr && Form().SystemFileName == plant && !Form().Modified &&
                 Form().EndTime == 12.5L && FileText(plant) != *before &&
                 Caption() == CaptionFor(4) && PanelAgrees();
        },
        [this, plant, before] {
          return std::string(QApplication::activeModalWidget() ? "a dialog open" : "no dialog") + ", file " +
                 (FileText(plant) != *before ? "written" : "as before") + ", end time " +
                 Num(Form().EndTime) + ", modified " + std::to_string(Form().Modified) + "; " + PanelSeen();
        });
    Do([this] {
      holdDialogs_ = false;
      Form().Modified = false;
    });
    OpenBoxRows(plant);
    RunBoxRows();
    TimePlotToolRows(plant);
  }

  // ---- the boxes of an open -------------------------------------------------------------------
  velix::ui::TGetFilePwdDialog* PasswordDialog() {
    auto* d = dynamic_cast<velix::ui::TGetFilePwdDialog*>(HeldDialog());
    return d != nullptr && d->isActiveWindow() ? d : nullptr;
  }
  // The password dialog for a file: its name shown, the locked or the read-only text, the field
  // empty and taking the keys.
  bool AsksPassword(const std::string& file, bool readOnly) {
    velix::ui::TGetFilePwdDialog* d = PasswordDialog();
    return d != nullptr && d->FilenameLabel->text().contains(QString::fromStdString(file)) &&
           d->LockedLabel->isVisible() == !readOnly && d->ReadOnlyLabel->isVisible() == readOnly &&
           d->Edit1->text().isEmpty() && d->Edit1->hasFocus();
  }
  std::string PasswordSeen() {
    velix::ui::TGetFilePwdDialog* d = PasswordDialog();
    if (d == nullptr) {
      QWidget* m = QApplication::activeModalWidget();
      return m == nullptr ? "no dialog" : "[" + m->windowTitle().toStdString() + "] open";
    }
    return "password dialog [" + d->FilenameLabel->text().toStdString() + "], " +
           (d->LockedLabel->isVisible() ? "locked text" : d->ReadOnlyLabel->isVisible() ? "read-only text" : "no text") +
           ", field [" + d->Edit1->text().toStdString() + "]" + (d->Edit1->hasFocus() ? " with the focus" : "");
  }
  // An error box ("Fehler", error icon) whose text holds `text` (empty: any).
  static bool ErrorBox(const QString& text = {}) {
    QMessageBox* box = QuestionBox();
    return box != nullptr && box->windowTitle() == QStringLiteral("Fehler") && box->icon() == QMessageBox::Critical &&
           (text.isEmpty() || box->text().contains(text));
  }
  static std::string BoxSeen() {
    QMessageBox* box = QuestionBox();
    if (box == nullptr) return QApplication::activeModalWidget() ? "another dialog" : "no box";
    return "box [" + box->windowTitle().toStdString() + "] " + box->text().toStdString();
  }
  // The system the user had stays: its file, its blocks, the title, not modified.
  bool Kept(const std::string& path) {
    return QApplication::activeModalWidget() == nullptr && Form().SystemFileName == path && Form().BlockList.Count() == 4 &&
           !Form().Modified && Caption() == CaptionFor(4) &&
           velix::ui::ApplicationTitle().startsWith(QString::fromStdString("RT-VELIX - " + FilePart(path))) && PanelAgrees();
  }
  std::string SystemSeen() {
    return std::string(QApplication::activeModalWidget() ? "a dialog open, " : "") + "file " + FilePart(Form().SystemFileName) +
           ", " + std::to_string(Form().BlockList.Count()) + " block(s), modified " + std::to_string(Form().Modified) +
           ", read-only " + std::to_string(Form().ReadOnly) + ", title " + velix::ui::ApplicationTitle().toStdString() + "; " +
           PanelSeen();
  }
  // The open button's file dialog on protected and refused files (the test's folder holds them,
  // each the plant with another file-access line): a locked file's password dialog refused by
  // "Abbrechen", a wrong password, the right one; a read-only file's Esc; a header that fails.
  void OpenBoxRows(const std::string& kept) {
    const std::string locked = folder_ + "/LOCKED.BSY", readOnly = folder_ + "/READONLY.BSY",
                      refused = folder_ + "/REFUSED.BSY";
    TypeInFileDialog(locked);
    Row("open: file dialog", "type LOCKED.BSY, Return", TPhase::Before,
        "the password dialog: the file's name, the locked text, an empty field with the focus",
        [] { return ReturnInFileDialog(); }, [this] { return AsksPassword("LOCKED.BSY", false); },
        [this] { return PasswordSeen(); });
    Row("open: password dialog (locked)", "click Abbrechen", TPhase::Before, "the file refused: an error box",
        [this] { return PasswordDialog() != nullptr && ClickWidget(CancelOf(*PasswordDialog())); },
        [] { return ErrorBox(); }, [] { return BoxSeen(); });
    Row("open: refusal box", "Return", TPhase::Before, "closed; the system before kept",
        [] { return XDo({"key", "Return"}); }, [this, kept] { return Kept(kept); }, [this] { return SystemSeen(); });
    TypeInFileDialog(locked);
    Do([] { ReturnInFileDialog(); }, [this] { return AsksPassword("LOCKED.BSY", false); });
    Row("open: password dialog (locked)", "type a wrong password, Return", TPhase::Before,
        "box \"Paßwort fehlerhaft!\" (Fehler, error icon)",
        [] { return XDo({"type", "--delay", "8", "xy"}) && XDo({"key", "Return"}); },
        [] { return ErrorBox(QString::fromUtf8("Paßwort fehlerhaft!")); }, [] { return BoxSeen(); });
    Row("open: password box", "Return", TPhase::Before, "the password dialog again, its text selected, the focus in it",
        [] { return XDo({"key", "Return"}); },
        [this] {
          velix::ui::TGetFilePwdDialog* d = PasswordDialog();
          return d != nullptr && d->Edit1->hasFocus() && d->Edit1->selectedText() == QStringLiteral("xy");
        },
        [this] { return PasswordSeen(); });
    // Typing replaces the selected text.
    Row("open: password dialog (locked)", "type the password, Return", TPhase::Before,
        "LOCKED.BSY open and editable; caption (4 Blöcke geladen); history &1 names it",
        [] { return XDo({"type", "--delay", "8", "ab"}) && XDo({"key", "Return"}); },
        [this, locked] {
          QAction* first = OpenMenuItem(2);
          return Kept(locked) && !Form().ReadOnly && first != nullptr && first->text().toStdString() == "&1 " + locked;
        },
        [this] { return SystemSeen() + ", menu " + MenuText(); });
    TypeInFileDialog(readOnly);
    Do([] { ReturnInFileDialog(); }, [this] { return AsksPassword("READONLY.BSY", true); });
    Row("open: password dialog (read-only)", "Esc", TPhase::Before,
        "READONLY.BSY open read-only: the title marks it", [] { return XDo({"key", "Escape"}); },
        [this, readOnly] {
          return Kept(readOnly) && Form().ReadOnly && velix::ui::ApplicationTitle().endsWith(QStringLiteral(")")) &&
                 velix::ui::ApplicationTitle().startsWith(QStringLiteral("RT-VELIX - READONLY.BSY ("));
        },
        [this] { return SystemSeen(); });
    TypeInFileDialog(refused);
    Row("open: file dialog", "type REFUSED.BSY (its date check fails), Return", TPhase::Before,
        "the file refused: an error box", [] { return ReturnInFileDialog(); }, [] { return ErrorBox(); },
        [] { return BoxSeen(); });
    Row("open: refusal box", "click OK", TPhase::Before, "closed; READONLY.BSY kept, still read-only",
        [this] { return ClickWidget(ButtonOf(QuestionBox(), QStringLiteral("OK"))); },
        [this, readOnly] { return Kept(readOnly) && Form().ReadOnly; }, [this] { return SystemSeen(); });
    Do([this] { holdDialogs_ = false; });
  }

  // The boxes a run ends with, as the program shows them to the user who started it: an output
  // beyond the range (the block named; caption "Bereichsüberschreitung"), real-time steps late by
  // more than a step ("RT-VELIX"); each a warning, and after it the panel as the rules give it.
  void RunBoxRows() {
    const struct {
      const char* File;
      const char* Caption;
      const char* Names;
      const char* What;
    } runs[] = {{"RANGE.BSY", "Bereichsüberschreitung", "Sprung", "the step's output beyond the range"},
                {"LATE.BSY", "RT-VELIX", "", "steps of 0.1 microseconds in real time, lateness not tolerated"}};
    for (const auto& r : runs) {
      const std::string path = folder_ + "/" + r.File, file = r.File;
      const QString caption = QString::fromUtf8(r.Caption), names = QString::fromUtf8(r.Names);
      TypeInFileDialog(path);
      Do([] { ReturnInFileDialog(); }, [this, path] { return Kept(path); });
      SeeFirst([this] { return PanelTool(velix::shell::kPanelStart); });
      Row("control panel (" + file + ")", std::string("click Simulation starten: ") + r.What, TPhase::Before,
          "the run ends with a warning box [" + std::string(r.Caption) + "]" + (names.isEmpty() ? "" : " naming " + std::string(r.Names)),
          [this] { return ClickWidget(PanelTool(velix::shell::kPanelStart)); },
          [caption, names] {
            QMessageBox* box = QuestionBox();
            return box != nullptr && box->windowTitle() == caption && box->icon() == QMessageBox::Warning &&
                   box->text().contains(names);
          },
          [] { return BoxSeen(); });
      Row("run: warning box", "Return", TPhase::After, "closed; no run; the panel's buttons as the rules give them",
          [] { return XDo({"key", "Return"}); },
          [this] { return QApplication::activeModalWidget() == nullptr && !Form().Running && PanelAgrees(); },
          [this] { return SystemSeen(); });
    }
    Do([this] { holdDialogs_ = false; });
  }

  // The time plot's tool bar: each toggle clicked before and during a run, followed by the
  // block's setting and every button's down state as the settings give them; the modified mark
  // stays as it was (the buttons change the view, not the system).
  velix::display::TZeitverlauf* TimePlot() { return dynamic_cast<velix::display::TZeitverlauf*>(Block("Zeitverlauf")); }
  QToolButton* PlotTool(int id) {
    auto* w = dynamic_cast<velix::display::ui::TZeitverlaufWindow*>(WindowOf("Zeitverlauf"));
    return w != nullptr ? w->Toolbar().FindByTag(id) : nullptr;
  }
  static constexpr int kPlotToggles[] = {1016, 1019, 1020, 1021, 1022, 1043};
  // The down states as shown ("1016v" down, "1016^" up) and as the block's settings give them.
  std::string PlotToolsShow() {
    std::string s;
    for (int id : kPlotToggles) {
      QToolButton* b = PlotTool(id);
      s += std::to_string(id) + (b == nullptr ? "?" : b->isChecked() ? "v" : "^") + " ";
    }
    return s;
  }
  std::string PlotToolsExpected() {
    const velix::display::TTimePlotData& d = TimePlot()->Plot;
    const bool down[] = {d.Grid == 1, d.LineWidth == 1, d.LineWidth == 2, d.OneDiagram == 0, d.OneDiagram == 1,
                         d.FreezeCurves == 1};
    std::string s;
    for (size_t i = 0; i < std::size(kPlotToggles); ++i) s += std::to_string(kPlotToggles[i]) + (down[i] ? "v" : "^") + " ";
    return s;
  }
  // The settings the toggles change.
  struct TPlotToggles {
    int Grid, LineWidth, OneDiagram, Freeze;
  };
  TPlotToggles Toggles() {
    const velix::display::TTimePlotData& d = TimePlot()->Plot;
    return {d.Grid, d.LineWidth, d.OneDiagram, d.FreezeCurves};
  }
  void TimePlotToolRows(const std::string& plant) {
    TypeInFileDialog(plant);
    Do([] { ReturnInFileDialog(); }, [this, plant] { return Kept(plant) && TimePlot() != nullptr; });
    // The window where the plant's record puts it, below the panel, wide enough for its whole
    // tool bar, once the display shows it so.
    Do([this] {
         holdDialogs_ = false;
         if (QWidget* w = WindowOf("Zeitverlauf")) w->resize(std::max(w->width(), 700), w->height());
       },
       [this] {
         QToolButton* last = PlotTool(kPlotToggles[std::size(kPlotToggles) - 1]);
         return OnScreen(WindowOf("Zeitverlauf")) && last != nullptr && last->isVisible();
       });
    const struct {
      int Id;
      const char* Hint;
      std::function<bool(const TPlotToggles& before, const TPlotToggles& after)> Done;
    } tools[] = {
        {1016, "Raster ein/aus", [](const auto& b, const auto& a) { return a.Grid == 1 - b.Grid; }},
        {1020, "Linienbreite 2 Pixel", [](const auto&, const auto& a) { return a.LineWidth == 2; }},
        {1019, "Linienbreite 1 Pixel", [](const auto&, const auto& a) { return a.LineWidth == 1; }},
        {1021, "Getrennte Diagramme", [](const auto&, const auto& a) { return a.OneDiagram == 0; }},
        {1022, "Gemeinsames Diagramm", [](const auto&, const auto& a) { return a.OneDiagram == 1; }},
        {1043, "Kurven einfrieren", [](const auto& b, const auto& a) { return a.Freeze == 1 - b.Freeze; }},
    };
    for (TPhase phase : {TPhase::Before, TPhase::During}) {
      if (phase == TPhase::During) StartRun();
      for (const auto& t : tools) {
        const int id = t.Id;
        const auto done = t.Done;
        const auto before = std::make_shared<TPlotToggles>();
        const auto modified = std::make_shared<bool>(false);
        SeeFirst([this, id] { return PlotTool(id); });
        Row("Zeitverlauf (time plot)", std::string("click ") + t.Hint, phase,
            "the setting changed; every button's down state as the settings give it; modified mark as before",
            [this, id, before, modified] {
              *before = Toggles(), *modified = Form().Modified;
              return ClickWidget(PlotTool(id));
            },
            [this, done, before, modified] {
              return done(*before, Toggles()) && PlotToolsShow() == PlotToolsExpected() && Form().Modified == *modified;
            },
            [this, modified] {
              return "buttons " + PlotToolsShow() + "(the settings give " + PlotToolsExpected() + "), modified " +
                     std::to_string(*modified) + " -> " + std::to_string(Form().Modified);
            });
      }
    }
    StopRun();
  }

  // The message window from the panel's button; its options locked during a run; its list
  // emptied by "Meldungen löschen"; closed by the frame's close box and shown again.
  void MessageWindowRows() {
    SeeFirst([this] { return PanelTool("panel:messages"); });
    Row("control panel", "click Meldungsfenster anzeigen", TPhase::Before,
        "message window \"Meldungen / Alarme\" shown, its menu item checked; the panel stays shown",
        [this] { return ClickWidget(PanelTool("panel:messages")); },
        [this] { return MessagesShown() && PanelBack(); }, [this] { return MessagesSeen() + "; " + PanelSideSeen(); });
    // Two entries as a run's message blocks leave them.
    Do([this] {
      velix::display::TMessageList& list = velix::display::MessagesOf(&Form());
      list.Add({"Grenzwert", 2, "T = 1", "Meldung1"}, false, "");
      list.Add({"Normal", 0, "T = 2", "Meldung1"}, false, "");
    }, [this] { return program_.Messages->ListView()->topLevelItemCount() >= 2; });
    SeeFirst([this] { return ButtonOf(MessageWindow(), QString::fromUtf8("Meldungen löschen")); });
    Row("Meldungen / Alarme", "click Meldungen löschen", TPhase::Before, "the list emptied",
        [this] {
          Raise(MessageWindow());
          return ClickWidget(ButtonOf(MessageWindow(), QString::fromUtf8("Meldungen löschen")));
        },
        [this] { return program_.Messages->ListView()->topLevelItemCount() == 0 && velix::display::MessagesOf(&Form()).Entries.empty(); },
        [this] { return std::to_string(program_.Messages->ListView()->topLevelItemCount()) + " row(s)"; });
    // Clicked twice: off and on again, or on and off.
    for (int i = 0; i < 2; ++i) {
      const auto was = std::make_shared<bool>(false);
      Row("Meldungen / Alarme", "click Löschen vor jeder Simulation", TPhase::Before, "the option switched",
          [this, was] {
            *was = velix::display::MessagesOf(&Form()).Options().MsgAutoClear;
            return ClickWidget(program_.Messages->CB(2));
          },
          [this, was] {
            return velix::display::MessagesOf(&Form()).Options().MsgAutoClear == !*was &&
                   program_.Messages->CB(2)->isChecked() == !*was;
          },
          [this, was] {
            return std::string("the option ") + (*was ? "on" : "off") + " -> " +
                   (velix::display::MessagesOf(&Form()).Options().MsgAutoClear ? "on" : "off");
          });
    }
    StartRun();
    Row("Meldungen / Alarme", "look at the file options", TPhase::During,
        "online saving, its name, \"...\" and online printing disabled", [] { return true; },
        [this] { return FileOptionsShow() == "----"; }, [this] { return FileOptionsShow(); });
    // No other file while the run goes on: the open button and the icon menu's open are disabled.
    const auto mark = std::make_shared<int>(0);
    const auto popups = std::make_shared<size_t>(0);
    Row("control panel", "click Systemdatei öffnen", TPhase::During, "nothing: the button disabled, no menu",
        [this, mark, popups] {
          *mark = markerClicks_, *popups = popups_.size();
          Raise(program_.Panel.get());
          return Click(PanelButton(velix::shell::kPanelOpen)) && ClickMarker();
        },
        [this, mark, popups] { return markerClicks_ > *mark && popups_.size() == *popups && PanelAgrees(); },
        [this, popups] { return std::string(popups_.size() > *popups ? "a menu opened; " : "no menu; ") + PanelSeen(); });
    Row("RT-VELIX (stand-in)", "right click", TPhase::During, "the icon's menu: open and start disabled, stop enabled",
        [this] {
          holdDialogs_ = true;
          return ClickWidget(StandIn(), 3);
        },
        [this] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          return menu != nullptr && menu == program_.Panel->TrayMenu() && TrayMenuShows() == TrayMenuExpected();
        },
        [this] { return TrayMenuShows() + " (the rules give " + TrayMenuExpected() + ")"; });
    Do([] { XDo({"key", "Escape"}); }, [] { return QApplication::activePopupWidget() == nullptr; });
    Do([this] { holdDialogs_ = false; });
    StopRun();
    Row("Meldungen / Alarme", "look at the file options", TPhase::After, "enabled again", [] { return true; },
        [this] { return FileOptionsShow() == "++++"; }, [this] { return FileOptionsShow(); });
    Row("Meldungen / Alarme", "close box of the frame", TPhase::After, "hidden, its menu item not checked",
        [this] { return Raise(MessageWindow()) && Click(CloseBox(*MessageWindow())); },
        [this] { return !MessageWindow()->isVisible() && MessagesItem() != nullptr && !MessagesItem()->isChecked(); },
        [this] { return MessagesSeen(); });
    Row("control panel", "click Meldungsfenster anzeigen", TPhase::After, "the same window shown again, its menu item checked",
        [this] { Raise(program_.Panel.get()); return ClickWidget(PanelTool("panel:messages")); },
        [this] { return MessagesShown(); }, [this] { return MessagesSeen(); });
    Row("Meldungen / Alarme", "Alt+F4", TPhase::After, "hidden, its menu item not checked",
        [this] { return Raise(MessageWindow()) && XDo({"key", "alt+F4"}); },
        [this] { return !MessageWindow()->isVisible() && MessagesItem() != nullptr && !MessagesItem()->isChecked(); },
        [this] { return MessagesSeen(); });
  }

  // "Anpassen" from the panel's button: closed untouched in the three ways, then a change kept by
  // OK and one dropped by "Abbrechen"; the settings change nothing of the system.
  void SettingsRows() {
    // Three search folders, as the settings read at start-up may give them (the program folder
    // last).
    Do([this] {
      std::vector<std::string>& paths = Form().SearchPaths;
      paths.insert(paths.begin(), {folder_ + "/Superbloecke", folder_ + "/Bibliothek"});
    });
    DialogCloseRows("Anpassen (settings)", TPhase::Before, "settings",
                    [this] {
                      Raise(program_.Panel.get());
                      ClickWidget(PanelTool("panel:settings"));
                    },
                    [this] { return SettingsText(); }, false);
    const auto count = std::make_shared<int>(0);
    const auto folders = std::make_shared<std::vector<std::string>>();
    OpenSettings();
    SeeFirst([this] { return SettingsDialog() != nullptr ? SettingsDialog()->DelItemButton : nullptr; });
    Row("Anpassen (settings)", "click Sel. Eintrag löschen", TPhase::Before,
        "the first folder gone; both delete buttons enabled while folders are left",
        [this, count, folders] {
          *folders = Form().SearchPaths;
          velix::ui::TSettingsDialog* d = SettingsDialog();
          if (d == nullptr) return false;
          *count = d->ListBox1->count();
          return *count >= 2 && ClickWidget(d->DelItemButton);
        },
        [this, count] {
          velix::ui::TSettingsDialog* d = SettingsDialog();
          return d != nullptr && d->ListBox1->count() == *count - 1 && d->DelItemButton->isEnabled() && d->DelAllButton->isEnabled();
        },
        [this] { return SearchList(); });
    Row("Anpassen (settings)", "click OK", TPhase::Before, "closed; the search folders without the first; system not modified",
        [this] {
          Form().Modified = false;
          velix::ui::TSettingsDialog* d = SettingsDialog();
          return d != nullptr && ClickWidget(d->Button1);
        },
        [this, folders] {
          return HeldDialog() == nullptr && !Form().Modified &&
                 Form().SearchPaths == std::vector<std::string>(folders->begin() + 1, folders->end());
        },
        [this] {
          return std::string(HeldDialog() ? "dialog still open" : "closed") + ", " + std::to_string(Form().SearchPaths.size()) +
                 " folder(s), modified " + std::to_string(Form().Modified);
        });
    Do([this] { holdDialogs_ = false; });
    const auto settings = std::make_shared<std::string>();
    OpenSettings();
    SeeFirst([this] { return SettingsDialog() != nullptr ? SettingsDialog()->DelAllButton : nullptr; });
    Row("Anpassen (settings)", "click Alle löschen", TPhase::Before, "the list empty; both delete buttons disabled",
        [this, settings] {
          *settings = SettingsText();
          velix::ui::TSettingsDialog* d = SettingsDialog();
          return d != nullptr && ClickWidget(d->DelAllButton);
        },
        [this] {
          velix::ui::TSettingsDialog* d = SettingsDialog();
          return d != nullptr && d->ListBox1->count() == 0 && !d->DelItemButton->isEnabled() && !d->DelAllButton->isEnabled();
        },
        [this] { return SearchList(); });
    Row("Anpassen (settings)", "click Abbrechen", TPhase::Before, "closed; the settings as before",
        [this] {
          velix::ui::TSettingsDialog* d = SettingsDialog();
          return d != nullptr && ClickWidget(d->Button2);
        },
        [this, settings] { return HeldDialog() == nullptr && SettingsText() == *settings; },
        [this, settings] {
          return std::string(HeldDialog() ? "dialog still open" : "closed") + ", settings " +
                 (SettingsText() == *settings ? "as before" : "changed");
        });
    Do([this] { holdDialogs_ = false; });
    // The button clicked twice before the first click's dialog is up: one dialog. The sweep
    // closes what opens; a click on its marker, once the first is closed, tells that every event
    // of the clicks has been served and whatever they posted has run.
    const auto seen = std::make_shared<size_t>(0);
    SeeFirst([this] { return PanelTool("panel:settings"); });
    Row("control panel", "click Such- und Startverzeichnisse einstellen twice at once", TPhase::Before,
        "the dialog \"Anpassen\" opens",
        [this, seen] {
          *seen = dialogs_.size();
          QToolButton* b = PanelTool("panel:settings");
          const QPoint p = b->mapToGlobal(b->rect().center());
          return Click(p) && Click(p);
        },
        [this, seen] { return dialogs_.size() > *seen && HeldDialog() == nullptr; },
        [this, seen] { return std::to_string(dialogs_.size() - *seen) + " dialog(s)"; });
    Row("control panel", "then nothing more", TPhase::Before, "no second dialog", [] { return true; },
        [this, seen] { return dialogs_.size() == *seen + 1 && dialogs_.back() == QStringLiteral("Anpassen"); },
        [this, seen] { return std::to_string(dialogs_.size() - *seen) + " dialog(s)"; }, true);
  }

  // ---- the systems ------------------------------------------------------------------------
  void OperatorSystem() {
    {
      // The sweep's operator windows beside those of the file: a rotary knob and a digital
      // display, made as the palette makes them.
      velix::TMainForm& f = Form();
      if (TBlock* k = f.CreateBlock(velix::display::TRotKnob::kTypeId, true, false, true, -1, false)) {
        k->BlockName = "Drehknopf";
      }
      if (TBlock* d = f.CreateBlock(368, true, false, true, -1, false)) {
        d->BlockName = "Digital";
      }
      if (TBlock* e = f.CreateBlock(velix::display::TSpinEdit::kTypeId, true, false, true, -1, false)) {
        e->BlockName = "Spin";
      }
      f.RealTime = true;
      f.EndTime = 600;
    }
    Do([this] { Arrange({"Stellgrad", "Freigabe", "Drehknopf", "Anzeige", "Grenzwert", "Digital", "Spin", "Verlauf"}); },
       [this] { return Placed({"Stellgrad", "Freigabe", "Drehknopf", "Anzeige", "Grenzwert", "Digital", "Spin", "Verlauf"}); });
    OperatorRows(TPhase::Before);
    StartRun();
    OperatorRows(TPhase::During);
    DialogRow("Verlauf", TPhase::During, 0.5, 0.6);
    // A dialog over a running plot: its keys and buttons as after the run.
    CloseRows("Verlauf", TPhase::During, 0.5, 0.6);
    CloseRows("Anzeige", TPhase::During);
    PauseRun();
    OperatorRows(TPhase::Pause);
    StopRun();
    OperatorRows(TPhase::After);
    DialogRow("Verlauf", TPhase::After, 0.5, 0.6);
    for (const char* w : {"Stellgrad", "Freigabe", "Drehknopf", "Anzeige", "Grenzwert", "Digital"}) CloseRows(w, TPhase::After);
    CloseRows("Verlauf", TPhase::After, 0.5, 0.6);
    for (const char* w : {"Verlauf", "Anzeige", "Freigabe"}) MinimiseRows(w, TPhase::After);
    BatchRows();
    // The TCP status window: its panel fills the window, and a double click on it opens the
    // block's dialog (the only way to it in this program).
    if (!full_) return;
    Do([this] {
      if (TBlock* t = Form().CreateBlock(400, true, false, true, -1, false)) {
        t->BlockName = "TCP";
      }
      Arrange({"TCP"}, 700);  // below the others' row
    }, [this] { return Placed({"TCP"}); });
    DialogRow("TCP", TPhase::After);
  }

  QToolButton* ResetButton(const std::string& name) {
    auto* w = dynamic_cast<velix::display::ui::TPlotWindow*>(WindowOf(name));
    return w != nullptr ? w->Tools().FindByTag(1137) : nullptr;
  }
  // The curve list's popup (before Reset, which empties the list).
  void PopupRows(TPhase phase) {
    // Rename, delete and save only when idle and a curve is chosen.
    if (phase == TPhase::Before) return;  // no curve yet: nothing to choose
    const bool running = phase == TPhase::During || phase == TPhase::Pause;
    auto popups = std::make_shared<size_t>(0);
    const std::string expected = running ? "-Kurve umbenennen...,-Kurve löschen,-Kurve speichern...,-Alle Kurven speichern..."
                                         : "+Kurve umbenennen...,+Kurve löschen,+Kurve speichern...,+Alle Kurven speichern...";
    Row("Mehrfach (multi-plot)", "right click on the first curve", phase, expected,
        [this, popups] {
          *popups = popups_.size();
          auto* list = WindowOf("Mehrfach")->findChild<QListWidget*>();
          if (list == nullptr || list->count() == 0) return false;
          Raise(WindowOf("Mehrfach"));
          return Click(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()), 3);
        },
        [this, popups, expected] { return popups_.size() > *popups && popups_.back().toStdString() == expected; },
        [this, popups] { return popups_.size() > *popups ? popups_.back().toStdString() : std::string("no popup"); });
  }
  void ResetRows(TPhase phase) {
    auto* multi = dynamic_cast<velix::display::TMultiPlot*>(Block("Mehrfach"));
    auto* bode = dynamic_cast<velix::display::TBodePlot*>(Block("Frequenzgang"));
    if (multi == nullptr || bode == nullptr) {
      Skip("Mehrfach/Frequenzgang", "Reset", PhaseName(phase), "the plots are not in the system");
      return;
    }
    const bool running = phase == TPhase::During || phase == TPhase::Pause;
    for (const char* name : {"Mehrfach", "Frequenzgang"}) {
      const std::string n = name;
      Row(n, "look at Reset", phase, running ? "Reset disabled" : "Reset enabled", [] { return true; },
          [this, n, running] { QToolButton* r = ResetButton(n); return r != nullptr && r->isEnabled() == !running; },
          [this, n] { QToolButton* r = ResetButton(n); return std::string(r == nullptr ? "no button" : r->isEnabled() ? "enabled" : "disabled"); });
    }
    if (running) {
      // A click on Reset while a run records: nothing is dropped, the run goes on.
      auto curves = std::make_shared<size_t>(0);
      auto steps = std::make_shared<int>(0);
      Row("Mehrfach (multi-plot)", "click Reset", phase, "curves kept, the run goes on",
          [this, multi, curves, steps] {
            *curves = multi->Curves.size(), *steps = Form().StepCount;
            Raise(WindowOf("Mehrfach"));
            QToolButton* r = ResetButton("Mehrfach");
            return r != nullptr && Click(r->mapToGlobal(r->rect().center()));
          },
          [this, multi, curves, steps] {
            return multi->Curves.size() == *curves && Form().Running &&
                   (Form().Paused || Form().StepCount > *steps + 2);
          },
          [this, multi] { return std::to_string(multi->Curves.size()) + " curve(s), running " + std::to_string(Form().Running); });
    } else if (phase == TPhase::After) {
      Row("Mehrfach (multi-plot)", "click Reset", phase, "all curves deleted",
          [this] {
            Raise(WindowOf("Mehrfach"));
            QToolButton* r = ResetButton("Mehrfach");
            return r != nullptr && Click(r->mapToGlobal(r->rect().center()));
          },
          [multi] { return multi->Curves.empty(); },
          [multi] { return std::to_string(multi->Curves.size()) + " curve(s)"; });
      Row("Frequenzgang (Bode plot)", "click Reset", phase, "signal lists emptied",
          [this] {
            Raise(WindowOf("Frequenzgang"));
            QToolButton* r = ResetButton("Frequenzgang");
            return r != nullptr && Click(r->mapToGlobal(r->rect().center()));
          },
          [bode] { return bode->TimeList.empty(); },
          [bode] { return std::to_string(bode->TimeList.size()) + " samples"; });
    }
  }

  void PlotSystem() {
    const std::vector<std::string> plots = {"Frequenzgang", "Mehrfach", "Schreiber", "Oszi", "Spektrum", "Trajektorie", "Balken"};
    Do([this, plots] {
      Form().Modified = false;
      Form().OpenSystemFile(folder_ + "/PLOTS.BSY", false, true);
      Form().RealTime = true;
      Form().EndTime = 600;
      Arrange(plots);
    }, [this, plots] { return Placed(plots); });
    Do([this, plots] { PlotRows(plots); });
  }
  void PlotRows(const std::vector<std::string>& plots) {
    for (TPhase phase : {TPhase::Before, TPhase::During, TPhase::Pause, TPhase::After}) {
      if (phase == TPhase::During) StartRun();
      if (phase == TPhase::Pause) PauseRun();
      if (phase == TPhase::After) StopRun();
      for (const std::string& p : plots) {
        if (!full_ && !((p == "Frequenzgang" || p == "Mehrfach") && (phase == TPhase::During || phase == TPhase::After)))
          continue;
        // The spectrum's block takes no parameters while a run is in progress, paused or not:
        // its double click does nothing then.
        if (p == "Spektrum" && (phase == TPhase::During || phase == TPhase::Pause))
          NothingRow(p, "double click (client area)", phase,
                     [this, p] { return Raise(WindowOf(p)) && DoubleClick(ClientPoint(p, 0.3, 0.6)); },
                     [] { return std::string("-"); });
        else
          DialogRow(p, phase, 0.3, 0.6);
      }
      PopupRows(phase);
      ResetRows(phase);
      ScaleRows(phase);
      // The block dialogs closed by the user: every plot's after the run, the recorder's during it.
      if (phase == TPhase::During) CloseRows("Schreiber", phase, 0.3, 0.6);
      if (phase == TPhase::After)
        for (const std::string& p : plots) CloseRows(p, phase, 0.3, 0.6);
      if (phase == TPhase::Before || phase == TPhase::During)
        for (const char* w : {"Oszi", "Schreiber", "Frequenzgang"}) KeptAboveRow(w, phase);
    }
    KeySystem();
  }

  // ---- the stay-on-top windows while a display window's dialog is open ------------------------
  // The client windows from bottom to top, as the window manager stacks them.
  static std::vector<unsigned long> Stacking() {
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(10000);
    std::vector<unsigned long> ids;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& part : text.mid(text.indexOf('#') + 1).split(',')) {
      bool ok = false;
      const unsigned long id = part.trimmed().toULong(&ok, 16);
      if (ok) ids.push_back(id);
    }
    return ids;
  }
  std::vector<QWidget*> KeptWindows() {
    std::vector<QWidget*> kept;
    if (program_.Panel && program_.Panel->isVisible()) kept.push_back(program_.Panel.get());
    if (program_.Panel && program_.Panel->TrayStandIn() && program_.Panel->TrayStandIn()->isVisible())
      kept.push_back(program_.Panel->TrayStandIn());
    return kept;
  }
  // "" when every kept window stands above every display window, else the stacking seen.
  std::string KeptBelow() {
    const std::vector<unsigned long> order = Stacking();
    const auto at = [&](QWidget* w) { return std::find(order.begin(), order.end(), w->winId()) - order.begin(); };
    if (KeptWindows().empty()) return "neither the stand-in nor the control panel is shown";
    std::string below;
    int displays = 0;
    for (QWidget* kept : KeptWindows()) {
      const auto mine = at(kept);
      if (mine >= static_cast<long>(order.size())) return kept->windowTitle().toStdString() + " is not in the stacking";
      for (int i = 0; i < Form().BlockList.Count(); ++i) {
        auto* b = dynamic_cast<TOutputBlock*>(Form().BlockList.Get(i));
        auto* w = b != nullptr ? dynamic_cast<QWidget*>(b->View()) : nullptr;
        if (w == nullptr || !w->isVisible() || at(w) >= static_cast<long>(order.size())) continue;
        ++displays;
        if (at(w) > mine)
          below += (below.empty() ? "" : ", ") + kept->windowTitle().toStdString() + " under " + b->BlockName;
      }
    }
    return displays == 0 ? "no display window in the stacking" : below;
  }
  // A double click opens the window's dialog, which stays open while the stacking is looked at:
  // the row holds when the stand-in and the control panel stand above every display window for
  // twenty looks on end once the window manager has the dialog.
  void KeptAboveRow(const std::string& window, TPhase phase) {
    auto looks = std::make_shared<int>(0);
    auto seen = std::make_shared<std::string>("no dialog");
    Row(window + " (dialog open)", "double click (client area), dialog left open", phase,
        "stand-in and control panel above every display window",
        [this, window, looks, seen] {
          *looks = 0, *seen = "no dialog";
          holdDialogs_ = true;
          // Straight onto the window, as a user does: its first click activates and lifts it.
          return DoubleClick(ClientPoint(window, 0.3, 0.6));
        },
        [this, looks, seen] {
          QDialog* d = ShownDialog();
          if (d == nullptr) return false;
          *seen = "dialog [" + d->windowTitle().toStdString() + "] not yet on the screen";
          if (d->windowHandle() == nullptr || !d->windowHandle()->isExposed()) return false;
          const std::string below = KeptBelow();
          *seen = "dialog [" + d->windowTitle().toStdString() + "]" + (below.empty() ? ", kept windows on top" : ", " + below);
          *looks = below.empty() ? *looks + 1 : 0;
          return *looks >= 20;
        },
        [seen] { return *seen; });
    Do([this] { holdDialogs_ = false; }, [this] { return ShownDialog() == nullptr; });
  }
  // The dialog on the screen, modal or shown with a loop of the program's own.
  static QDialog* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
  }

  // ---- the oscilloscope's and the recorder's scales -------------------------------------------
  // The up-downs of the value column clicked, then the traces measured in the picture the window
  // shows against the pixels the settings give: a value v at v / sensitivity + offset divisions
  // above the centre line, the oscilloscope's sweep from its left edge, the recorder's newest
  // sample on the left edge of the plot and an older one at its age on the time axis. Within one
  // pixel (a run's values fall anywhere between two rows; the exact rows are the display tests').
  velix::display::ui::TPlotImageBox* BoxOf(const std::string& name) {
    auto* w = dynamic_cast<velix::display::ui::TPlotWindow*>(WindowOf(name));
    return w != nullptr && !w->Boxes.empty() ? w->Boxes.front() : nullptr;
  }
  QPushButton* Arrow(const std::string& name, int row, bool up) {
    QWidget* w = WindowOf(name);
    QWidget* column = w != nullptr ? w->findChild<QWidget*>(QStringLiteral("UpDownColumn")) : nullptr;
    if (column == nullptr) return nullptr;
    const QList<QPushButton*> arrows = column->findChildren<QPushButton*>();
    const int i = 2 * row + (up ? 0 : 1);
    return i < arrows.size() ? arrows[i] : nullptr;
  }
  static bool Shows(const QImage& img, int x, int y, velix::TColor c) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
           (img.pixel(x, y) & 0xFFFFFFu) == static_cast<QRgb>((velix::GetRValue(c) << 16) | (((c >> 8) & 0xFF) << 8) | ((c >> 16) & 0xFF));
  }
  // A pixel of the colour within one pixel of (x, y).
  static bool Near(const QImage& img, int x, int y, const std::vector<velix::TColor>& colours) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (velix::TColor c : colours)
          if (Shows(img, x + dx, y + dy, c)) return true;
    return false;
  }
  // The first column with a pixel of one of the colours, between rows top and bottom.
  static int LeftmostOf(const QImage& img, const std::vector<velix::TColor>& colours, int top = 0, int bottom = 1 << 30) {
    for (int x = 0; x < img.width(); ++x)
      for (int y = std::max(top, 0); y < img.height() && y <= bottom; ++y)
        for (velix::TColor c : colours)
          if (Shows(img, x, y, c)) return x;
    return -1;
  }
  // "" when the oscilloscope's traces stand where the text puts them, else what the picture shows.
  std::string ScopeMisplaced() {
    auto* s = dynamic_cast<velix::display::TScope*>(Block("Oszi"));
    auto* box = BoxOf("Oszi");
    if (s == nullptr || box == nullptr) return "no oscilloscope";
    const QImage img = box->grab().toImage();
    const std::vector<velix::TColor> colours = {velix::display::TScope::ChannelColour(1, s->Colored == 1),
                                                velix::display::TScope::ChannelColour(2, s->Colored == 1)};
    const int left = LeftmostOf(img, colours);
    if (s->TimeList.size() < 2) return left < 0 ? std::string() : "a trace without a sweep, from column " + std::to_string(left);
    if (left != 0) return "the sweep starts at column " + std::to_string(left);
    const int h = img.height(), n = s->DivCount;
    for (int k = 1; k <= 2; ++k) {
      if (!s->ChannelDrawable(k) || s->Channels[k].empty()) continue;
      const long double level = s->Channels[k][0] / s->AmplPerDiv[k] + s->OffsetDiv[k];
      const int row = static_cast<int>(std::lround(static_cast<double>(h - h * (level + n / 2.0L) / n)));
      if (row < 1 || row >= h - 1) continue;  // off the screen
      if (!Near(img, 0, row, colours)) return "channel " + std::to_string(k) + " does not start at row " + std::to_string(row);
    }
    return {};
  }
  // The same for the recorder: its plot area spans 0.05 .. 0.95 of the width, and its ten
  // divisions up 0.6 of the height from the row below 0.12 of it.
  std::string RecorderMisplaced() {
    auto* r = dynamic_cast<velix::display::TRecorder*>(Block("Schreiber"));
    auto* box = BoxOf("Schreiber");
    if (r == nullptr || box == nullptr) return "no recorder";
    const QImage img = box->grab().toImage();
    const int w = img.width(), h = img.height();
    std::vector<velix::TColor> colours;
    for (int k = 1; k <= 3; ++k) colours.push_back(velix::display::TRecorder::ChannelColour(k));
    const long double bottom = (std::lround(0.12L * h) - 1) / static_cast<long double>(h);
    // Inside the plot's frame (the legend above it shows each channel's line sample).
    const int frameTop = static_cast<int>(std::lround(static_cast<double>(h - h * (bottom + 0.6L)))) - 2;
    const int frameBottom = static_cast<int>(std::lround(static_cast<double>(h - h * bottom))) + 4;
    const int left = LeftmostOf(img, colours, frameTop, frameBottom);
    if (r->SampleCount() < 2) return left < 0 ? std::string() : "a trace without samples, from column " + std::to_string(left);
    const long double span = 10 * r->TimePerDiv;
    for (int k = 1; k <= 2; ++k) {
      if (r->Channels[k].empty() || !(r->AmplPerDiv[k] > 0)) continue;
      for (int i : {0, r->SampleCount() / 3}) {
        const long double age = r->SampleAge(i);
        if (age > span) continue;
        const long double level = r->Channels[k][i] / r->AmplPerDiv[k] + r->OffsetDiv[k];
        if (level < -4.9L || level > 4.9L) continue;  // clipped at the frame
        const int x = static_cast<int>(std::lround(static_cast<double>(w * (0.05L + 0.9L * age / span))));
        const int y = static_cast<int>(std::lround(static_cast<double>(h - h * (bottom + 0.06L * (level + 5)))));
        if (!Near(img, x, y, {velix::display::TRecorder::ChannelColour(k)}))
          return "channel " + std::to_string(k) + ", sample " + std::to_string(i) + ": nothing at column " + std::to_string(x) +
                 ", row " + std::to_string(y);
      }
    }
    return {};
  }
  // One click on an arrow of a window's value column, then its scale check.
  void ScaleRow(const std::string& name, const std::string& what, int row, bool up, TPhase phase,
                std::function<long double()> value, std::function<bool()> ready, std::function<std::string()> misplaced) {
    auto before = std::make_shared<long double>(0);
    Row(name, "click the " + what + " " + (up ? "up" : "down") + " arrow", phase,
        "value stepped; traces at the rows and columns the scales give",
        [this, name, row, up, value, before] {
          *before = value();
          QPushButton* b = Arrow(name, row, up);
          return b != nullptr && Raise(WindowOf(name)) && Click(b->mapToGlobal(b->rect().center()));
        },
        [value, before, ready, misplaced] { return value() != *before && ready() && misplaced().empty(); },
        [value, before, misplaced] {
          const std::string m = misplaced();
          return "value " + Num(*before) + " -> " + Num(value()) + (m.empty() ? std::string(", traces in place") : ", " + m);
        });
  }
  void ScaleRows(TPhase phase) {
    auto* s = dynamic_cast<velix::display::TScope*>(Block("Oszi"));
    auto* r = dynamic_cast<velix::display::TRecorder*>(Block("Schreiber"));
    if (s == nullptr || r == nullptr) {
      Skip("Oszi/Schreiber", "up-down arrows", PhaseName(phase), "the windows are not in the system");
      return;
    }
    auto scope = [this] { return ScopeMisplaced(); };
    auto recorder = [this] { return RecorderMisplaced(); };
    auto always = [] { return true; };
    // Rows of the value column: 0 time base, then sensitivity and offset of each channel.
    switch (phase) {
      case TPhase::Before:
        ScaleRow("Oszi", "channel 1 offset", 2, true, phase, [s] { return s->OffsetDiv[1]; }, always, scope);
        ScaleRow("Schreiber", "channel 1 sensitivity", 1, false, phase, [r] { return r->AmplPerDiv[1]; }, always, recorder);
        break;
      case TPhase::During:
        // The click restarts the sweep at the current time: measured once it holds a few points.
        ScaleRow("Oszi", "time base", 0, true, phase, [s] { return s->TimePerDiv; }, [s] { return s->TimeList.size() >= 4; }, scope);
        ScaleRow("Oszi", "channel 1 sensitivity", 1, false, phase, [s] { return s->AmplPerDiv[1]; },
                 [s] { return s->TimeList.size() >= 4; }, scope);
        ScaleRow("Schreiber", "channel 1 offset", 2, true, phase, [r] { return r->OffsetDiv[1]; }, always, recorder);
        ScaleRow("Schreiber", "channel 2 sensitivity", 3, false, phase, [r] { return r->AmplPerDiv[2]; }, always, recorder);
        break;
      case TPhase::Pause:
        Skip("Oszi", "up-down arrows", PhaseName(phase),
             "the click restarts the sweep with its first point only and a pause stores no other: no trace to measure");
        // Open: once in two runs of the whole sweep the paused recorder's first sample was not yet
        // at its row when measured; printed with the reason until the cause is found.
        open_ = "the paused recorder's repaint after the click was once measured before it reached sample 0";
        ScaleRow("Schreiber", "channel 2 offset", 4, false, phase, [r] { return r->OffsetDiv[2]; }, always, recorder);
        open_.clear();
        break;
      case TPhase::After:
        ScaleRow("Oszi", "channel 1 offset", 2, false, phase, [s] { return s->OffsetDiv[1]; }, always, scope);
        ScaleRow("Oszi", "channel 2 sensitivity", 3, true, phase, [s] { return s->AmplPerDiv[2]; }, always, scope);
        ScaleRow("Schreiber", "time base", 0, false, phase, [r] { return r->TimePerDiv; }, always, recorder);
        break;
    }
  }

  // ---- key elements and track bars ---------------------------------------------------------
  // A key gesture: xdotool key names, "+" pressed, "-" released, in order.
  struct TKey {
    const char* What;    // the key as the user sees it
    QStringList Press;   // the steps that hold it
    QStringList Release; // the steps that let it go
    int Code;            // the key code the element reacts to
  };
  // The first five differ between layouts: a German one's, or where the display keeps a US
  // map, the same keys by their US symbols (codes of the US layout).
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    if (german_)
      keys = {{"Ä", {"+adiaeresis"}, {"-adiaeresis"}, 222},
              {"ß", {"+ssharp"}, {"-ssharp"}, 219},
              {"#", {"+numbersign"}, {"-numbersign"}, 191},
              {"<", {"+less"}, {"-less"}, 226},
              {"+ (main keys)", {"+plus"}, {"-plus"}, 187}};
    else
      keys = {{"' (the key of Ä)", {"+apostrophe"}, {"-apostrophe"}, 222},
              {"[ (the key of Ü)", {"+bracketleft"}, {"-bracketleft"}, 219},
              {"\\ (the key of #)", {"+backslash"}, {"-backslash"}, 220},
              {"< (the key beside left Shift)", {"+less"}, {"-less"}, 226},
              {"= (the key of ´)", {"+equal"}, {"-equal"}, 187}};
    const std::vector<TKey> common = {
        {"Shift+1 (!)", {"+Shift_L", "+1"}, {"-1", "-Shift_L"}, 49},
        {"2 held, then Shift", {"+2", "+Shift_L"}, {"-2", "-Shift_L"}, 50},
        {"Shift+7, Shift let go first", {"+Shift_L", "+7"}, {"-Shift_L", "-7"}, 55},
        {"AltGr+Q (@)", {"+ISO_Level3_Shift", "+q"}, {"-q", "-ISO_Level3_Shift"}, 81},
        {"Caps Lock on, a", {"+Caps_Lock", "-Caps_Lock", "+a"}, {"-a", "+Caps_Lock", "-Caps_Lock"}, 65},
        {"numeric pad 5", {"+KP_5"}, {"-KP_5"}, 101},
        {"numeric pad +", {"+KP_Add"}, {"-KP_Add"}, 107},
        {"numeric pad *", {"+KP_Multiply"}, {"-KP_Multiply"}, 106},
    };
    keys.insert(keys.end(), common.begin(), common.end());
    return keys;
  }
  static bool Keystrokes(const QStringList& steps) {
    for (const QString& step : steps)
      if (!XDo({step.startsWith('+') ? "keydown" : "keyup", step.mid(1)})) return false;
    return true;
  }
  // The outputs of the picture's track bars (after those of the key elements).
  static constexpr int kTrackOut = 14, kUprightOut = 15;
  // The picture system: the example's picture with its elements replaced by one key element per
  // key of the table (output i for key i, 5 while held) and a track bar of each shape (0..1).
  std::string WriteKeyPicture() {
    std::ifstream in(std::string(VELIX_SOURCE_DIR) + "/examples/ANX_OPERATOR.BSY", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    const std::string from = "Bedienen\r\n18\r\n";
    const size_t at = text.find(from);
    const size_t end = text.find("YTPLOT", at);
    if (at == std::string::npos || end == std::string::npos) return {};
    const size_t endLine = text.find("\r\n", text.find("gesperrt\t320\t370", end)) + 2;
    const std::vector<TKey> keys = Keys();
    std::string lines = "Bedienen\r\n" + std::to_string(keys.size() + 2) + "\r\n";
    for (size_t i = 0; i < keys.size(); ++i)
      lines += "KEY\t0\t16777215\t1\t-1\t0\t0\tTaste " + std::to_string(i + 1) + "\t" +
               std::to_string(10 + 20 * static_cast<int>(i % 12)) + "\t" + std::to_string(300 + 24 * static_cast<int>(i / 12)) +
               "\t18\t18\t5.0\t" + std::to_string(i + 1) + "\t0\t" + std::to_string(keys[i].Code) + "\t0\r\n";
    // An element's y names its bottom edge: the bars stand wholly inside the client area (a bar
    // reaching above it has a thumb the user cannot get at, and a drag stops at the screen's edge).
    lines += "TRACKBAR\t0\t16777215\t1\t-1\t0\t0\t\t10\t60\t190\t40\t0\t1\t" + std::to_string(kTrackOut) + "\t0\t2\t1\r\n";
    lines += "VTRACKBAR\t0\t16777215\t1\t-1\t0\t0\t\t220\t180\t40\t150\t0\t1\t" + std::to_string(kUprightOut) + "\t100\t0\t1\r\n";
    text = text.substr(0, at) + lines + text.substr(endLine);
    const std::string file = folder_ + "/KEYS.BSY";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  QWidget* PictureWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && QString(w->metaObject()->className()).contains("PictureWindow")) return w;
    return nullptr;
  }
  TBlock* PictureBlock() { return Block("Bedienbild"); }
  QSlider* TrackBar(bool upright) {
    QWidget* w = PictureWindow();
    if (w == nullptr) return nullptr;
    for (QSlider* s : w->findChildren<QSlider*>())
      if ((s->orientation() == Qt::Vertical) == upright) return s;
    return nullptr;
  }
  // The middle of a slider's thumb, in its own pixels, where its style draws it (and takes a
  // press on it): the options a QSlider paints with.
  static QPoint Thumb(QSlider& bar) {
    QStyleOptionSlider o;
    o.initFrom(&bar);
    o.subControls = QStyle::SC_None;
    o.activeSubControls = QStyle::SC_None;
    o.orientation = bar.orientation();
    o.maximum = bar.maximum();
    o.minimum = bar.minimum();
    o.tickPosition = bar.tickPosition();
    o.tickInterval = bar.tickInterval();
    o.upsideDown = bar.orientation() == Qt::Horizontal
                       ? bar.invertedAppearance() != (bar.layoutDirection() == Qt::RightToLeft)
                       : !bar.invertedAppearance();
    o.direction = Qt::LeftToRight;
    o.sliderPosition = bar.sliderPosition();
    o.sliderValue = bar.value();
    o.singleStep = bar.singleStep();
    o.pageStep = bar.pageStep();
    if (bar.orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, &bar).center();
  }
  std::string Output(int out) { return PictureBlock() ? "output " + Num(PictureBlock()->Outputs[out]) : std::string("no block"); }
  // A point of the picture window's client area, in screen pixels.
  QPoint PicturePoint(int x, int y) {
    QWidget* w = PictureWindow();
    auto* main = qobject_cast<QMainWindow*>(w);
    QWidget* client = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : w;
    return client != nullptr ? client->mapToGlobal(QPoint(x, y)) : QPoint();
  }

  void KeySystem() {
    auto file = std::make_shared<std::string>();
    Do([this, file] {
      *file = WriteKeyPicture();
      Form().Modified = false;
      if (!file->empty()) Form().OpenSystemFile(*file, false, true);
      Form().RealTime = true;
      Form().EndTime = 600;
    }, [this] { return PictureWindow() != nullptr; });
    Do([this] { KeyRows(); });
    // The control panel's walk comes last: it ends with the panel's quit.
    Do([this] { PanelRows(); });
  }
  void KeyRows() {
    StartRun();
    Do([this] { Raise(PictureWindow()); Shot("picture"); },
       [this] { return PictureWindow() != nullptr && PictureWindow()->isActiveWindow(); });
    const std::vector<TKey> keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
      const TKey k = keys[i];
      const int out = static_cast<int>(i) + 1;
      const std::string window = "picture (key element " + std::to_string(k.Code) + ")";
      Row(window, std::string("press ") + k.What, TPhase::During, "output " + std::to_string(out) + " = 5",
          [this, k] { Raise(PictureWindow()); return Keystrokes(k.Press); },
          [this, out] { return PictureBlock() != nullptr && PictureBlock()->Outputs[out] == 5; },
          [this, out] { return Output(out); });
      Row(window, std::string("release ") + k.What, TPhase::During, "output " + std::to_string(out) + " = 0",
          [k] { return Keystrokes(k.Release); },
          [this, out] { return PictureBlock() != nullptr && PictureBlock()->Outputs[out] == 0; },
          [this, out] { return Output(out); });
    }
    if (!german_)
      Skip("picture (key elements)", "Ä ß # < + of a German layout", PhaseName(TPhase::During),
           "the display server keeps its US keyboard map (setxkbmap de and xmodmap change nothing): the same keys are "
           "pressed by their US symbols");
    // Two keys held at once, let go in the order they were pressed.
    const TKey first = keys[0], second = keys[1];
    Row("picture (key elements " + std::to_string(first.Code) + ", " + std::to_string(second.Code) + ")",
        std::string("press ") + first.What + ", press " + second.What + ", release " + first.What, TPhase::During,
        "outputs 1 = 0, 2 = 5",
        [this, first, second] { Raise(PictureWindow()); return Keystrokes(first.Press) && Keystrokes(second.Press) && Keystrokes(first.Release); },
        [this] { return PictureBlock()->Outputs[1] == 0 && PictureBlock()->Outputs[2] == 5; },
        [this] { return Output(1) + ", " + Output(2); });
    Row("picture (key element " + std::to_string(second.Code) + ")", std::string("release ") + second.What, TPhase::During,
        "output 2 = 0", [second] { return Keystrokes(second.Release); },
        [this] { return PictureBlock()->Outputs[2] == 0; }, [this] { return Output(2); });
    // Track bars: the thumb dragged past either end gives Max or Min (an upright bar has its
    // maximum at the top). The drag starts on the thumb where the bar draws it; a thumb the user
    // cannot see (outside the window's client area) cannot be taken, and the row fails.
    // Each drag moves the bar away from where the one before left it, so no row holds unmoved.
    const struct {
      const char* What;
      bool Upright;
      int Out, ToEnd;  // beyond the far end (+1) or the near end (-1)
      long double Value;
    } drags[] = {{"track bar: drag the thumb past the right end", false, kTrackOut, 1, 1},
                 {"track bar: drag the thumb past the left end", false, kTrackOut, -1, 0},
                 {"upright track bar: drag the thumb past the top", true, kUprightOut, -1, 1},
                 {"upright track bar: drag the thumb past the bottom", true, kUprightOut, 1, 0}};
    for (const auto& d : drags) {
      const int out = d.Out, toEnd = d.ToEnd;
      const bool upright = d.Upright;
      const long double value = d.Value;
      Row(std::string(upright ? "picture (upright track bar)" : "picture (track bar)"), d.What, TPhase::During,
          "output " + std::to_string(out) + " = " + Num(value),
          [this, upright, toEnd] {
            QSlider* bar = TrackBar(upright);
            if (bar == nullptr) return false;
            Raise(PictureWindow());
            Shot(upright ? "upright-before" : "bar-before");
            const QPoint thumb = Thumb(*bar);
            if (!bar->visibleRegion().contains(thumb)) return false;
            const QPoint end = upright ? QPoint(thumb.x(), toEnd > 0 ? bar->height() + 60 : -60)
                                       : QPoint(toEnd > 0 ? bar->width() + 60 : -60, thumb.y());
            return Drag(bar->mapToGlobal(thumb), bar->mapToGlobal(end));
          },
          [this, out, value] { return PictureBlock() != nullptr && PictureBlock()->Outputs[out] == value; },
          [this, out] { return Output(out); });
    }
    StopRun();
  }

  // The rows of each system are made when it is open (its blocks are those the rows watch).
  void BuildScript() {
    if (walk_ == "panel") {
      PanelSideSystem();
      return;
    }
    OperatorSystem();
    PlotSystem();
  }

  velix::ui::TRuntimeProgram& program_;
  TMainWindow& main_;
  std::string table_, folder_;
  bool full_, german_;
  std::string walk_;  // "panel": the panel's side only; empty: the display and operator windows
  std::map<std::string, QPoint> targets_;
  // While set, the rows made are open ones: a failure is printed as OPEN with this reason.
  std::string open_;
  // Why the last click on a widget could not be given ("" when it was).
  std::string miss_;
  bool holdDialogs_ = false;
  QWidget* marker_ = nullptr;
  int markerClicks_ = 0, shots_ = 0;
  std::vector<QString> dialogs_, popups_;
  std::vector<TStep> steps_;
  size_t next_ = 0;
  bool acted_ = false, busy_ = false, ended_ = false;
  int runs_ = 0;
  bool wasRunning_ = false, quitClicked_ = false;
  QElapsedTimer waiting_, rowClock_;
  QTimer tick_;
};

}  // namespace

// Starts the window manager of the display before the program, as a user's session has it, and
// waits until it has announced itself on the root window (giving up after a while).
bool StartWindowManager() {
  if (std::system("openbox >/dev/null 2>&1 &") != 0) return false;
  for (int tries = 0; tries < 600; ++tries) {
    if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0) return true;
    usleep(50000);
  }
  return false;
}

int main(int argc, char* argv[]) {
  const char* table = std::getenv("VELIX_GESTURES_TABLE");
  if (table == nullptr) return 3;
  if (!StartWindowManager()) {
    std::ofstream(table, std::ios::trunc) << "NO WINDOW MANAGER\n";
    return 4;
  }
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  const char* walk = std::getenv("VELIX_GESTURES_WALK");
  // The keyboard is a German one where the display server takes the layout.
  const bool german = std::system("setxkbmap de >/dev/null 2>&1; xmodmap -pke 2>/dev/null | grep -qw adiaeresis") == 0;
  return velix::ui::RunProgram(argc, argv, [table, full, german, walk](velix::ui::TRuntimeProgram& program) {
    const std::string folder = std::filesystem::path(table).parent_path().string();
    new TSweep(program, table, folder, full, german, walk != nullptr ? walk : "");  // a child of the main window, which ends with the program
  });
}
