#include "platform/ui/UserWait.h"

#include <QAbstractEventDispatcher>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontDialog>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include "platform/ui/QtUiServices.h"

namespace velix::ui {

namespace {

// The wait as plain C entry points: the form in which two copies of this library, built into
// the program and into a plug-in, share it (no C++ object crosses between them; the dialog is
// Qt's, which both copies share).
struct TSharedWait {
  int (*ExecModal)(void* dialog, int jobWindow);
  int (*WaitUntil)(int (*done)(void*), void* context);
  int (*WaitRound)();
  void (*ServePendingEvents)();
  int (*WaitsEnded)();
  int (*EndRunOnFault)(const char* text, const char* caption);
};

constexpr char kSharedProperty[] = "velixSharedWait";

TWaitEnds g_ends;

bool Ending() { return g_ends.Ending && g_ends.Ending(); }
bool RunStopped() { return g_ends.RunStopped && g_ends.RunStopped(); }
bool NobodyAnswers() { return g_ends.NobodyAnswers && g_ends.NobodyAnswers(); }

// What ends one wait: the program's end at any time; the run's stop only when it came after the
// wait began, so a box of a stopped run's end pass is still shown.
// Every open wait is counted on the application object, so the program also sees the waits a
// plug-in's copy holds itself; counted until the wait returns to its caller, which goes on with
// the objects it waited over.
constexpr char kOpenWaitsProperty[] = "velixOpenWaits";

void CountOpenWait(int change) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kOpenWaitsProperty, app->property(kOpenWaitsProperty).toInt() + change);
}

class TWaitScope {
 public:
  TWaitScope() : stoppedBefore_(RunStopped()) { CountOpenWait(1); }
  ~TWaitScope() { CountOpenWait(-1); }
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;
  bool Ended() const { return Ending() || (!stoppedBefore_ && RunStopped()); }

 private:
  bool stoppedBefore_;
};

// Whether `dialog` offers a Cancel (a button box's reject button, or a button so named).
bool HasCancel(const QDialog& dialog) {
  for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::RejectRole) return true;
  for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
    const QString name = b->text().remove(QLatin1Char('&'));
    if (name == QLatin1String("Abbrechen") || name == QLatin1String("Cancel")) return true;
  }
  return false;
}

// A dialog nobody can answer, written where an unattended box goes: its title, that it was not
// shown, and the answer taken for it.
void TellNotShown(const QDialog& dialog) {
  static bool telling = false;  // a message service that showed its box would come back here
  if (telling) return;
  telling = true;
  const QString title = dialog.windowTitle().isEmpty() ? QStringLiteral("Dialog") : dialog.windowTitle();
  AppUiServices().MessageBox("(nicht gezeigt: kein Bildschirm)", title.toStdString(),
                             HasCancel(dialog) ? MB_OKCANCEL | MB_DEFBUTTON2 : MB_OK);
  telling = false;
}

int OwnExecModal(QDialog& dialog, bool jobWindow) {
  const TWaitScope scope;
  if (scope.Ended()) return QDialog::Rejected;
  if (!jobWindow && NobodyAnswers()) {
    TellNotShown(dialog);
    return QDialog::Rejected;
  }
  QPointer<QDialog> shown(&dialog);
  // Every stop arrives as an event (the signal's pipe, the socket, a command); the dispatcher
  // announces each time it has served what came and is about to sleep again.
  const QMetaObject::Connection watch =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &dialog,
                       [shown, &scope] {
                         if (shown && shown->isVisible() && scope.Ended()) shown->reject();
                       });
  const int result = dialog.exec();  // the one modal loop of the program
  QObject::disconnect(watch);
  return scope.Ended() ? static_cast<int>(QDialog::Rejected) : result;
}

bool OwnWaitUntil(const std::function<bool()>& done) {
  const TWaitScope scope;
  for (;;) {
    if (done()) return true;
    if (scope.Ended()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

bool OwnWaitRound() {
  if (Ending() || RunStopped()) return false;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return !(Ending() || RunStopped());
}

void OwnServePendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool OwnEndRunOnFault(const std::string& text, const std::string& caption) {
  if (!g_ends.EndRunOnFault) return false;
  g_ends.EndRunOnFault(text, caption);
  return true;
}

const TSharedWait kOwnShared = {
    [](void* dialog, int jobWindow) { return OwnExecModal(*static_cast<QDialog*>(dialog), jobWindow != 0); },
    [](int (*done)(void*), void* context) { return OwnWaitUntil([done, context] { return done(context) != 0; }) ? 1 : 0; },
    [] { return OwnWaitRound() ? 1 : 0; },
    [] { OwnServePendingEvents(); },
    [] { return Ending() || RunStopped() ? 1 : 0; },
    [](const char* text, const char* caption) { return OwnEndRunOnFault(text, caption) ? 1 : 0; },
};

// The wait another copy in this process (the program's) published, or null.
const TSharedWait* HostWait() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  const QVariant value = app->property(kSharedProperty);
  if (!value.isValid()) return nullptr;
  const auto* shared = reinterpret_cast<const TSharedWait*>(value.value<quintptr>());
  return shared == &kOwnShared ? nullptr : shared;
}

const TSharedWait& Wait() {
  const TSharedWait* host = HostWait();
  return host ? *host : kOwnShared;
}

}  // namespace

void SetWaitEnds(TWaitEnds ends) {
  g_ends = std::move(ends);
  if (QCoreApplication* app = QCoreApplication::instance())
    app->setProperty(kSharedProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&kOwnShared)));
}

void ClearWaitEnds() {
  g_ends = {};
  QCoreApplication* app = QCoreApplication::instance();
  if (app && app->property(kSharedProperty).value<quintptr>() == reinterpret_cast<quintptr>(&kOwnShared))
    app->setProperty(kSharedProperty, QVariant());
}

int ExecModal(QDialog& dialog) { return Wait().ExecModal(&dialog, 0); }

int ExecJobWindow(QDialog& dialog) { return Wait().ExecModal(&dialog, 1); }

QColor ChooseColor(const QColor& initial, QWidget* parent) {
  QColorDialog dialog(initial, parent);
  return ExecModal(dialog) == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

QFont ChooseFont(bool* ok, const QFont& initial, QWidget* parent) {
  QFontDialog dialog(initial, parent);
  // The picker lands on the nearest font it can show (another family for one not installed,
  // another style where the family names it otherwise): an OK that changed nothing the user saw
  // hands back the font it was given, not that nearest one.
  const QFont shown = dialog.currentFont();
  const bool chosen = ExecModal(dialog) == QDialog::Accepted;
  if (ok) *ok = chosen;
  return chosen && dialog.selectedFont() != shown ? dialog.selectedFont() : initial;
}

bool WaitUntil(const std::function<bool()>& done) {
  return Wait().WaitUntil([](void* context) { return (*static_cast<const std::function<bool()>*>(context))() ? 1 : 0; },
                          const_cast<std::function<bool()>*>(&done)) != 0;
}

bool WaitRound() { return Wait().WaitRound() != 0; }

void ServePendingEvents() { Wait().ServePendingEvents(); }

bool WaitsEnded() { return Wait().WaitsEnded() != 0; }

bool ProgramWaits() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->property(kSharedProperty).isValid();
}

bool UserWaitOpen() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->property(kOpenWaitsProperty).toInt() > 0;
}

bool EndRunOnFault(const std::string& text, const std::string& caption) {
  return Wait().EndRunOnFault(text.c_str(), caption.c_str()) != 0;
}

}  // namespace velix::ui
