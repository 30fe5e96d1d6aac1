/*
 * Switches into and out of a display mode. A disabled, frameless background window covers the
 * available screen area. In front of it, Enter moves the main window's tool bar into this window's
 * first panel, shows both windows and hides the main window. Leave, reached from the close button
 * or from closing the window, puts the tool bar back into the main window and hides both windows.
 * Enter must run before Leave can give the tool bar back, because only Enter records the main
 * window and the tool bar.
 */
#include "shell/ui/ControlForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace velix::ui {

TControlBkgndForm::TControlBkgndForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("TControlBkgndForm");
  // A disabled widget takes no mouse or key input, so the background only covers the desktop.
  setEnabled(false);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  // Covers the primary screen's available area, which excludes areas such as the task bar.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
}

TControlForm::TControlForm(QWidget* owner, TControlBkgndForm& background)
    : QWidget(owner, Qt::Window), background_(background) {
  setObjectName("TControlForm");
  auto* layout = new QVBoxLayout(this);
  Panel1 = new QWidget(this);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(TimePanel = new QLabel(this), 1);
  TimePanel->setFrameShape(QFrame::Panel);
  TimePanel->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(CloseBtn = new QPushButton(QStringLiteral("Schließen"), this));
  layout->addLayout(bottom);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { Leave(); });
}

void TControlForm::Enter(QMainWindow& main, QToolBar& toolBar) {
  main_ = &main;
  toolBar_ = &toolBar;
  background_.show();
  setWindowTitle(main.windowTitle());
  // removeToolBar detaches the bar first; adding it to the panel's layout then makes this window
  // its parent.
  main.removeToolBar(&toolBar);
  Panel1->layout()->addWidget(&toolBar);
  toolBar.show();
  // At its first size the window shows every button of the tool bar (the window system's default
  // size for a new window may be narrower).
  if (width() < sizeHint().width()) resize(sizeHint().width(), height());
  show();
  raise();
  // The main window is hidden; Leave does not show it again.
  main.hide();
}

void TControlForm::closeEvent(QCloseEvent* event) {
  Leave();
  event->accept();
}

void TControlForm::Leave() {
  // After the first Leave the pointer is null, so a second call, for example from a later close,
  // only hides the windows.
  if (toolBar_ && main_) {
    Panel1->layout()->removeWidget(toolBar_);
    main_->addToolBar(toolBar_);
    toolBar_->show();
  }
  toolBar_ = nullptr;
  hide();
  background_.hide();
}

}  // namespace velix::ui
