/*
 * Provides the program's user-interface services (message boxes, beep, progress dialog, busy
 * cursor) on Qt widgets, and answers through the fallback_ service instead when unattended or
 * without a display. AppUiServices hands out the service set by SetAppUiServices, else a default
 * that forwards each call to the services another copy of this library published, or to its own
 * TQtUiServices. Publishing goes through a property of the application object that holds the
 * address of a table of plain function pointers, so a plug-in's copy reaches the host's dialogs.
 * BeginBusy and EndBusy must come in pairs; a stack records what each BeginBusy did.
 */
#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVariant>
#include <iostream>

#include "platform/ui/UserWait.h"

namespace velix::ui {

// A null log means std::cerr, and the fallback service writes to that same stream.
TQtUiServices::TQtUiServices(QWidget* owner, std::ostream* log)
    : owner_(owner), log_(log ? log : &std::cerr), fallback_(*log_) {}

TQtUiServices::~TQtUiServices() = default;

bool TQtUiServices::HasDisplay() {
  // False without a QApplication (no widgets can be shown) and on the offscreen and minimal
  // platforms, which have no screen.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

bool TQtUiServices::Interactive() const { return !unattended_ && HasDisplay(); }

// Every line end becomes one "\n": "a\r\nb\rc" gives "a\nb\nc". The pairs are replaced before lone
// "\r", else "\r\n" would turn into two breaks.
QString TQtUiServices::BoxText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::unique_ptr<QMessageBox> TQtUiServices::BuildBox(const std::string& text, const std::string& caption,
                                                     unsigned flags, std::map<QAbstractButton*, int>& ids) const {
  // Without an owner the box is parented to the active window, which may be null.
  QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(QString::fromStdString(caption));
  box->setText(BoxText(text));
  box->setWindowModality(Qt::ApplicationModal);
  // Only the icon bits of flags choose the icon; any other value gives no icon.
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
    // Escape answers Cancel, or OK when OK is the only button; with several buttons and no Cancel,
    // no escape button is set.
    if (id == IDCANCEL || (id == IDOK && MessageBoxButtons(flags).size() == 1)) box->setEscapeButton(b);
  }
  return box;
}

int TQtUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (!Interactive()) return fallback_.MessageBox(text, caption, flags);
  std::map<QAbstractButton*, int> ids;
  std::unique_ptr<QMessageBox> box = BuildBox(text, caption, flags, ids);
  // A busy cursor from BeginBusy would sit over the box; an arrow is pushed for the box's life and
  // popped after, so the busy stack ends as it was.
  const bool overBusy = QGuiApplication::overrideCursor() != nullptr;
  if (overBusy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  ExecModal(*box);
  if (overBusy) QGuiApplication::restoreOverrideCursor();
  // clickedButton is null, and so not in ids, when the box was closed some other way.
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
  // With an empty cancel text the dialog offers no cancel button. A later ProgressStart replaces
  // an earlier dialog.
  progress_ = std::make_unique<QProgressDialog>(QString::fromStdString(text), QString(), 0, total, parent);
  progress_->setWindowModality(Qt::ApplicationModal);
  // The dialog appears only when the work looks like it will last longer than half a second.
  progress_->setMinimumDuration(500);
  progress_->setValue(0);
}

void TQtUiServices::ProgressStep(int done) {
  // Does nothing without a dialog, as when not interactive or after ProgressEnd.
  if (progress_) progress_->setValue(done);
}

void TQtUiServices::ProgressEnd() { progress_.reset(); }

void TQtUiServices::BeginBusy() {
  // Needs no display, only a GUI application and someone present.
  const bool show = !unattended_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (show) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Each entry records whether this call set a cursor, so EndBusy restores only what was set; an
  // EndBusy without a matching BeginBusy is ignored.
  busy_.push_back(show);
}

void TQtUiServices::EndBusy() {
  if (busy_.empty()) return;
  if (busy_.back()) QGuiApplication::restoreOverrideCursor();
  busy_.pop_back();
}

namespace {

// The services as plain C entry points: the form in which two copies of this library, built
// into the program and into a plug-in, can share them (no C++ object crosses between them).
struct TSharedUiServices {
  int (*MessageBox)(const char* text, const char* caption, unsigned flags);
  void (*Beep)();
  void (*ProgressStart)(const char* text, int total);
  void (*ProgressStep)(int done);
  void (*ProgressEnd)();
  void (*BeginBusy)();
  void (*EndBusy)();
};

// The application object's property that holds the address of the host's TSharedUiServices.
constexpr char kSharedProperty[] = "velixSharedUiServices";

// Set by SetAppUiServices and not owned; null means the default services.
TUiServices* g_services = nullptr;

// This copy's services, offered to the others.
const TSharedUiServices kOwnShared = {
    [](const char* text, const char* caption, unsigned flags) { return AppUiServices().MessageBox(text, caption, flags); },
    [] { AppUiServices().Beep(); },
    [](const char* text, int total) { AppUiServices().ProgressStart(text, total); },
    [](int done) { AppUiServices().ProgressStep(done); },
    [] { AppUiServices().ProgressEnd(); },
    [] { AppUiServices().BeginBusy(); },
    [] { AppUiServices().EndBusy(); },
};

// The services another copy in this process published, or null.
const TSharedUiServices* HostServices() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  const QVariant value = app->property(kSharedProperty);
  if (!value.isValid()) return nullptr;
  // A property holding this copy's own table means this copy is the host; forwarding to it would
  // call back into AppUiServices without end.
  const auto* shared = reinterpret_cast<const TSharedUiServices*>(value.value<quintptr>());
  return shared == &kOwnShared ? nullptr : shared;
}

void Publish(bool publish) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (publish) {
    app->setProperty(kSharedProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&kOwnShared)));
  } else if (app->property(kSharedProperty).value<quintptr>() == reinterpret_cast<quintptr>(&kOwnShared)) {
    app->setProperty(kSharedProperty, QVariant());
  }
}

// Where nothing was set: the host's services when a host published them (this copy lives in a
// plug-in), else this copy's own Qt services. Decided on every call, so a reference kept from
// an earlier call follows the host.
class TDefaultUiServices : public TUiServices {
 public:
  // HostServices is asked on every call, so services published or withdrawn later take effect at
  // once.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    if (const TSharedUiServices* host = HostServices()) return host->MessageBox(text.c_str(), caption.c_str(), flags);
    return own_.MessageBox(text, caption, flags);
  }
  void Beep() override {
    if (const TSharedUiServices* host = HostServices()) return host->Beep();
    own_.Beep();
  }
  void ProgressStart(const std::string& text, int total) override {
    if (const TSharedUiServices* host = HostServices()) return host->ProgressStart(text.c_str(), total);
    own_.ProgressStart(text, total);
  }
  void ProgressStep(int done) override {
    if (const TSharedUiServices* host = HostServices()) return host->ProgressStep(done);
    own_.ProgressStep(done);
  }
  void ProgressEnd() override {
    if (const TSharedUiServices* host = HostServices()) return host->ProgressEnd();
    own_.ProgressEnd();
  }
  void BeginBusy() override {
    if (const TSharedUiServices* host = HostServices()) return host->BeginBusy();
    own_.BeginBusy();
  }
  void EndBusy() override {
    if (const TSharedUiServices* host = HostServices()) return host->EndBusy();
    own_.EndBusy();
  }

 private:
  TQtUiServices own_;
};

}  // namespace

TUiServices& AppUiServices() {
  if (g_services) return *g_services;
  // Built on first use when nothing was set.
  static TDefaultUiServices services;
  return services;
}

void SetAppUiServices(TUiServices* services) {
  g_services = services;
  // Setting services offers them to the other copies through this copy's table; clearing withdraws
  // that offer.
  Publish(services != nullptr);
}

}  // namespace velix::ui
