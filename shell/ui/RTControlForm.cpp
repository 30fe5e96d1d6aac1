#include "shell/ui/RTControlForm.h"
#include "shell/ProgramLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "foundation/ui/ToolBar.h"
#include "platform/ui/ApplicationTitle.h"
#include "platform/ui/DialogStacking.h"
#include "shell/CommandTable.h"
#include "shell/RemoteControl.h"
#include "shell/ui/KeepAbove.h"
#include "shell/ui/MainWindow.h"

namespace velix::ui {

// A white "V" on the dark blue of the background window.
QIcon ProgramIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(0, 0, 64));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawLine(7, 7, 16, 26);
  p.drawLine(16, 26, 25, 7);
  return QIcon(pixmap);
}

namespace {

// An icon's tip holds 63 characters; a longer title is cut and marked.
QString TipText(const QString& title) { return title.size() <= 63 ? title : title.left(60) + "..."; }

// Stands in for the notification-area icon where the desktop has none: a small window with
// the program's icon; a double click restores the panel, the right button opens the menu.
// With the panel hidden it is the only way back to the program, so it stays above the display
// windows.
class TTrayStandIn : public QWidget {
 public:
  // A tool window with its title and no border icons, as the panel.
  TTrayStandIn(TRTControlForm& panel)
      : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
        panel_(panel) {
    new TKeepAbove(*this);
    setWindowTitle("RT-VELIX");
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    layout->addWidget(icon);
    layout->addWidget(new QLabel("RT-VELIX"));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect area = s->availableGeometry();
      // The top right corner: the message window covers the bottom third of the screen.
      move(area.right() - 160, area.top() + 40);
    }
  }

 protected:
  // The icon takes its double click while a box or a dialog is open too (the restore brings that
  // box forward with the panel): a modal window does not block a window it holds as its own, so
  // the stand-in joins whichever modal window blocks it, for as long as that one is open.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowBlocked) JoinModalWindow();
    return QWidget::event(e);
  }
  void JoinModalWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* own = windowHandle();
    if (modal == nullptr || own == nullptr || modal->windowHandle() == nullptr) return;
    QWindow* box = modal->windowHandle();
    own->setTransientParent(box);
    // Free again when that box closes (blocked anew by one still open, it joins that one).
    QObject::disconnect(boxClosed_);
    // Queued: the box leaves the program's list of modal windows only after it has said so.
    boxClosed_ = QObject::connect(
        box, &QWindow::visibleChanged, this,
        [this, box](bool visible) {
          if (visible || windowHandle() == nullptr || windowHandle()->transientParent() != box) return;
          windowHandle()->setTransientParent(nullptr);
        },
        Qt::QueuedConnection);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { panel_.Restore(); }
  // A window manager that offers a minimise box on it would leave nothing to click: the stand-in
  // comes straight back.
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized())
      QMetaObject::invokeMethod(this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); },
                                Qt::QueuedConnection);
  }
  // The menu's commands (another file, a run) wait until no box or dialog is open: only the
  // way back to the panel is offered meanwhile.
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (QApplication::activeModalWidget() == nullptr) panel_.TrayMenu()->popup(e->globalPos());
  }
  // It stands for the task-bar entry: closing it must not leave the program unreachable, so its
  // close box brings the panel back (a locked program keeps both as they are).
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    panel_.Restore();
  }

 private:
  TRTControlForm& panel_;
  QMetaObject::Connection boxClosed_;
};

}  // namespace

TRTControlForm::TRTControlForm(TMainWindow& main)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      main_(main) {
  // The panel is the program's control: a display window the user clicks or moves does not bury it.
  new TKeepAbove(*this);
  // Its buttons tell what they do while another window of the program is the active one too (the
  // panel is mostly pointed at from a display window).
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(24, 24));
  layout->addWidget(toolBar_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  layout->addWidget(statusBar_);
  // Not shown here, whatever the "Control Panel" setting says: the program's start hides the
  // panel as soon as it is made, and a window shown for that moment stands on the screen, still
  // untitled and unpainted, for as long as a loaded machine takes to get to the hiding.
  CreateButtons();
  // The stored Left/Top are the corner of the frame, title bar included. The panel has its fixed
  // size (CreateButtons) before it is placed: on X11 a window that is only sized at its first show
  // takes the place for its client area's, the title bar above the stored Top.
  move(main_.Form().ControlPanelLeft, main_.Form().ControlPanelTop);
  CreateTrayIcon();
  UpdateControls();
}

TRTControlForm::~TRTControlForm() {
  if (standIn_) delete standIn_.data();
}

void TRTControlForm::AddButton(const std::string& key, const QString& hint, int toolId, std::function<void()> click) {
  auto* b = new QToolButton(toolBar_);
  b->setToolTip(hint);
  b->setFixedSize(31, 30);
  b->setIconSize(QSize(24, 24));
  b->setIcon(toolId > 0 ? ToolIcon(toolId) : QIcon());
  if (click) connect(b, &QToolButton::clicked, this, std::move(click));
  toolBar_->addWidget(b);
  buttons_[key] = b;
}

void TRTControlForm::Post(const char* caption) { main_.PostCommand(caption, true); }

void TRTControlForm::CreateButtons() {
  using namespace shell;
  openMenu_ = new QMenu(this);
  AddButton(kPanelOpen, "Systemdatei öffnen", 1003, nullptr);
  buttons_[kPanelOpen]->setMenu(openMenu_);
  buttons_[kPanelOpen]->setPopupMode(QToolButton::InstantPopup);
  AddButton(kPanelStart, "Simulation starten", 1057, [this] { Post(kCmdStart); });
  AddButton(kPanelEndless, "Endlos-Simulation starten", 1050, [this] { Post(kCmdEndless); });
  AddButton(kPanelPause, "Pause/Einzelschrittmode", 1047, [this] { Post(kCmdPause); });
  buttons_[kPanelPause]->setCheckable(true);
  AddButton(kPanelStep, "Einzelschritt ausführen", 1046, [this] { Post(kCmdSingleStep); });
  AddButton(kPanelStop, "Stopp", 1058, [this] { Post(kCmdStop); });
  AddButton("panel:messages", "Meldungsfenster anzeigen", 0, [this] {
    try {
      if (QAction* a = main_.Action("&Meldungen/Alarme")) a->trigger();
    } catch (...) {  // the message window's failure must not reach the panel
    }
  });
  buttons_["panel:messages"]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  AddButton("panel:settings", "Such- und Startverzeichnisse einstellen", 0, [this] { Post(kCmdSettings); });
  buttons_["panel:settings"]->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  AddButton("panel:tray", "Programm in System Tray ablegen", 0, [this] { MoveToTray(); });
  buttons_["panel:tray"]->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
  AddButton("panel:quit", "Programm beenden", 1006, [this] { Post(kCmdQuit); });
  // A tool window of one size: nothing to maximise (a window manager that still offers it would
  // make the panel, which stays on top, cover the display windows).
  setFixedWidth(347);
  setFixedHeight(sizeHint().height());
  RebuildHistoryMenu();
}

// A window manager's close box (some draw one on every window) hides the panel the way the
// program's own button does, so the icon stands for it and the icon menu's check follows.
void TRTControlForm::closeEvent(QCloseEvent* e) {
  e->ignore();
  MoveToTray();
}

// So does a window manager's minimise box: a minimised panel would not come back with show()
// (the icon's double click, "Wiederherstellen"), and the icon is what stands for it.
void TRTControlForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && isMinimized())
    QMetaObject::invokeMethod(this, [this] { if (isMinimized()) MoveToTray(); }, Qt::QueuedConnection);
}

void TRTControlForm::RebuildHistoryMenu() {
  openMenu_->clear();
  openMenu_->addAction("Systemdatei öffnen...", this, [this] { main_.Dateiffnen1Click(); });
  openMenu_->addSeparator();
  const auto& history = main_.Form().HistoryList;
  for (size_t n = 1; n <= history.size() && n <= 5; ++n) {
    if (history[n - 1].empty()) continue;
    QAction* a = openMenu_->addAction(QString("&%1 %2").arg(n).arg(QString::fromStdString(history[n - 1])));
    a->setData(static_cast<int>(1000 + n));
    connect(a, &QAction::triggered, this, [this, n] { main_.OpenHistoryEntry(static_cast<int>(n)); });
  }
}

QToolButton* TRTControlForm::Button(const std::string& key) const {
  const auto it = buttons_.find(key);
  return it == buttons_.end() ? nullptr : it->second;
}

void TRTControlForm::EnableButton(const std::string& key, bool enabled) {
  if (QToolButton* b = Button(key)) b->setEnabled(enabled);
}

QString TRTControlForm::StatusText() const { return statusBar_->currentMessage(); }
void TRTControlForm::SetStatusText(const QString& text) { statusBar_->showMessage(text); }

void TRTControlForm::UpdateControls() {
  const shell::TControlStates& s = main_.States();
  setWindowTitle(QString::fromStdString(shell::ControlPanelCaption(main_.Form().BlockList.Count())));
  for (const char* key : {shell::kPanelOpen, shell::kPanelStart, shell::kPanelEndless, shell::kPanelPause,
                          shell::kPanelStep, shell::kPanelStop})
    EnableButton(key, s.Enabled(key));
  buttons_[shell::kPanelPause]->setChecked(s.Checked(shell::kPanelPause));
  // The status line, with every update; during a run the run loop writes the time there again
  // after the next step.
  SetStatusText(QString::fromStdString(shell::ControlPanelStatus(main_.Form())));
  const QString tip = TipText(ApplicationTitle());
  if (tray_) tray_->setToolTip(tip);
  if (standIn_) standIn_->setToolTip(tip);
  // The system commands on the icon's menu follow the same rules.
  for (QAction* a : trayMenu_->actions()) {
    const int sc = a->data().toInt();
    if (sc < shell::SC_TOGGLE_CONTROL_PANEL) continue;
    const shell::TControlState st = s.State(shell::SystemCommandKey(sc));
    a->setEnabled(st.Enabled);
    if (a->isCheckable()) a->setChecked(st.Checked);
  }
}

bool TRTControlForm::TrayIconAvailable() const { return tray_ != nullptr; }

void TRTControlForm::CreateTrayIcon() {
  using namespace shell;
  trayMenu_ = new QMenu(this);
  trayMenu_->addAction("Wiederherstellen", this, [this] { Restore(); });
  trayMenu_->addSeparator();
  struct TEntry {
    const char* Caption;
    int Command;
    bool Checkable;
  };
  for (const TEntry& e : {TEntry{"Control Panel", SC_TOGGLE_CONTROL_PANEL, true},
                          TEntry{"Hintergrund", SC_TOGGLE_BACKGROUND, true}, TEntry{"Start", SC_START, false},
                          TEntry{"Start Endlos", SC_START_ENDLESS, false}, TEntry{"Stopp", SC_STOP, false},
                          TEntry{"Datei öffnen...", SC_OPEN_FILE, false}}) {
    QAction* a = trayMenu_->addAction(e.Caption);
    a->setData(e.Command);
    a->setCheckable(e.Checkable);
    const int command = e.Command;
    connect(a, &QAction::triggered, this, [this, command] { main_.HandleSystemCommand(command); });
  }
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = new QSystemTrayIcon(ProgramIcon(), this);
    tray_->setContextMenu(trayMenu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
      if (r == QSystemTrayIcon::DoubleClick) Restore();
    });
    tray_->show();
  } else {
    standIn_ = new TTrayStandIn(*this);
    standIn_->show();
  }
}

void TRTControlForm::MoveToTray() {
  inTray_ = true;
  hide();
  main_.UpdateControls();
}

void TRTControlForm::Restore() {
  // A locked program asks for the lock password first; without it, it stays in the tray.
  if (!shell::CheckLockOnRestore(main_.Form())) return;
  inTray_ = false;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  main_.UpdateControls();
  // A box or dialog open meanwhile is the one window that takes input: it comes back with the
  // panel, above it.
  BringModalWindowForward();
}

TBackForm::TBackForm(TMainWindow& main)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput) {
  setWindowTitle("VELIX");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 64));
  setPalette(pal);
  setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Dudazarudiruzizerure Dezoziraradive");
  QFont font("Arial");
  font.setBold(true);
  font.setItalic(true);
  font.setPixelSize(37);
  label->setFont(font);
  label->setStyleSheet("color: white");
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  FitToWorkArea();
  if (main.Form().ShowBackground) show();
  main.UpdateControls();
}

void TBackForm::FitToWorkArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect full = screen->geometry(), avail = screen->availableGeometry();
  // The task bar is the strip the work area leaves out (none: an empty strip).
  shell::TScreenRect bar;
  if (avail.height() < full.height())
    bar = avail.top() > full.top() ? shell::TScreenRect{0, 0, full.width(), avail.top()}
                                   : shell::TScreenRect{0, avail.bottom() + 1, full.width(), full.height()};
  else if (avail.width() < full.width())
    bar = avail.left() > full.left() ? shell::TScreenRect{0, 0, avail.left(), full.height()}
                                     : shell::TScreenRect{avail.right() + 1, 0, full.width(), full.height()};
  const shell::TScreenRect r = shell::FitToWorkArea(bar, full.width(), full.height());
  setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

TLogoForm::TLogoForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  auto* layout = new QHBoxLayout(this);
  auto* image = new QLabel;
  image->setPixmap(ProgramIcon().pixmap(32, 32));
  layout->addWidget(image);
  layout->addWidget(new QLabel("Lade Runtime-Modul..."));
  setStyleSheet("background: #c0c0c0");
  resize(260, 70);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

}  // namespace velix::ui
