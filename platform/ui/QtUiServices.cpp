#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <iostream>

namespace velix::ui {

TQtUiServices::TQtUiServices(QWidget* owner, std::ostream* log)
    : owner_(owner), log_(log ? log : &std::cerr), fallback_(*log_) {}

TQtUiServices::~TQtUiServices() = default;

bool TQtUiServices::HasDisplay() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

bool TQtUiServices::Interactive() const { return !unattended_ && HasDisplay(); }

QString TQtUiServices::BoxText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::unique_ptr<QMessageBox> TQtUiServices::BuildBox(const std::string& text, const std::string& caption,
                                                     unsigned flags, std::map<QAbstractButton*, int>& ids) const {
  QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(QString::fromStdString(caption));
  box->setText(BoxText(text));
  box->setWindowModality(Qt::ApplicationModal);
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  const int defaultId = DefaultMessageBoxButton(flags);
  ids.clear();
  for (int id : MessageBoxButtons(flags)) {
    // Roles only order the buttons; ActionRole keeps them left to right as added.
    QPushButton* b = box->addButton(QString::fromUtf8(ButtonName(id)), QMessageBox::ActionRole);
    ids[b] = id;
    if (id == defaultId) box->setDefaultButton(b);
    if (id == IDCANCEL || (id == IDOK && MessageBoxButtons(flags).size() == 1)) box->setEscapeButton(b);
  }
  return box;
}

int TQtUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (!Interactive()) return fallback_.MessageBox(text, caption, flags);
  std::map<QAbstractButton*, int> ids;
  std::unique_ptr<QMessageBox> box = BuildBox(text, caption, flags, ids);
  const bool overBusy = QGuiApplication::overrideCursor() != nullptr;
  if (overBusy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  box->exec();
  if (overBusy) QGuiApplication::restoreOverrideCursor();
  const auto it = ids.find(box->clickedButton());
  if (it != ids.end()) return it->second;
  // Closed without a button (the window's close box): the escape button's answer.
  const std::vector<int> buttons = MessageBoxButtons(flags);
  for (int id : buttons) {
    if (id == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 ? buttons.front() : DefaultMessageBoxButton(flags);
}

void TQtUiServices::Beep() {
  if (Interactive()) QApplication::beep();
}

void TQtUiServices::ProgressStart(const std::string& text, int total) {
  if (!Interactive()) return;
  QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
  progress_ = std::make_unique<QProgressDialog>(QString::fromStdString(text), QString(), 0, total, parent);
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->setMinimumDuration(500);
  progress_->setValue(0);
}

void TQtUiServices::ProgressStep(int done) {
  if (progress_) progress_->setValue(done);
}

void TQtUiServices::ProgressEnd() { progress_.reset(); }

void TQtUiServices::BeginBusy() {
  const bool show = !unattended_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (show) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  busy_.push_back(show);
}

void TQtUiServices::EndBusy() {
  if (busy_.empty()) return;
  if (busy_.back()) QGuiApplication::restoreOverrideCursor();
  busy_.pop_back();
}

namespace {
TUiServices* g_services = nullptr;
}

TUiServices& AppUiServices() {
  if (g_services) return *g_services;
  static TQtUiServices services;
  return services;
}

void SetAppUiServices(TUiServices* services) { g_services = services; }

}  // namespace velix::ui
