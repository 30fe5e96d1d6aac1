// The window manager library: a registry of picture windows and the list window
// "ANX-Fenstermanager" that shows the listed ones by caption.
#include "animation/manager/AnxManager.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

// Exports the C entry points from the shared library whatever visibility the rest of the build
// uses by default.
#define ANXMAN_EXPORT __attribute__((visibility("default")))

namespace {

// Registered holds every picture window that ShowANXForm searches. Listed holds the ones shown in
// the list window, in the order they were added, and row i of the list is Listed[i]. Both add
// functions check with find first, so each pointer is in a vector at most once.
struct TManager {
  std::vector<void*> Registered;
  std::vector<void*> Listed;
  // A QPointer turns null once the widget is destroyed, so tests such as `if (m.Window)` never
  // reach a deleted window.
  QPointer<QWidget> Window;
  QListWidget* List = nullptr;
  void* HostWindow = nullptr;
  // A state handed over by a host record, until the next listing has applied it: the window
  // may not exist yet, and the listing that follows in the same read must not undo it.
  std::optional<uint8_t> Restored;
};

TManager& Manager() {
  static TManager m;
  return m;
}

QWidget* Form(void* form) { return static_cast<QWidget*>(form); }

// Rebuilds every row from Listed so that row numbers stay equal to indexes, which ShowByRow relies
// on. A null form is shown as "?". It does nothing while no list window exists.
void Refill() {
  TManager& m = Manager();
  if (!m.List) return;
  m.List->clear();
  for (void* f : m.Listed)
    m.List->addItem(Form(f) != nullptr ? Form(f)->windowTitle() : QStringLiteral("?"));
}

void ShowByRow(int row) {
  TManager& m = Manager();
  // A row outside Listed is ignored, for example -1 when the item is no longer in the list.
  if (row < 0 || row >= static_cast<int>(m.Listed.size())) return;
  if (QWidget* w = Form(m.Listed[static_cast<std::size_t>(row)])) {
    w->showNormal();
    w->raise();
  }
}

void EnsureWindow() {
  TManager& m = Manager();
  // The window is built at most once, and never without a QApplication. In that case List stays
  // null and Refill does nothing.
  if (m.Window || QApplication::instance() == nullptr) return;
  auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  window->setWindowTitle(QStringLiteral("ANX-Fenstermanager"));
  window->resize(220, 260);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(2, 2, 2, 2);
  m.List = new QListWidget(window);
  layout->addWidget(m.List);
  QObject::connect(m.List, &QListWidget::itemActivated,
                   [list = m.List](QListWidgetItem* item) { ShowByRow(list->row(item)); });
  QObject::connect(m.List, &QListWidget::itemClicked,
                   [list = m.List](QListWidgetItem* item) { ShowByRow(list->row(item)); });
  // Clears List when the window goes, so Refill never uses a deleted list. Window clears itself
  // through its QPointer.
  QObject::connect(window, &QObject::destroyed, [] {
    Manager().List = nullptr;
  });
  m.Window = window;
}

// 0 hidden, 1 shown, 2 minimised, as GetANXManFormState tells them; other values change nothing.
void ApplyState(QWidget& w, uint8_t state) {
  if (state == 0) w.hide();
  if (state == 1) w.showNormal();
  if (state == 2) w.showMinimized();
}

// The erase-remove idiom drops every occurrence of form.
void Erase(std::vector<void*>& v, void* form) { v.erase(std::remove(v.begin(), v.end(), form), v.end()); }

}  // namespace

extern "C" {

ANXMAN_EXPORT void AddANXForm(void* form) {
  auto& r = Manager().Registered;
  if (std::find(r.begin(), r.end(), form) == r.end()) r.push_back(form);
}

ANXMAN_EXPORT void RemoveANXForm(void* form) { Erase(Manager().Registered, form); }

ANXMAN_EXPORT void InitANXManager(void* hostWindow) {
  Manager().HostWindow = hostWindow;
  EnsureWindow();
}

ANXMAN_EXPORT void AddANXFormMan(void* form) {
  TManager& m = Manager();
  auto& l = m.Listed;
  if (std::find(l.begin(), l.end(), form) == l.end()) l.push_back(form);
  EnsureWindow();
  Refill();
  // A state handed over from a host record takes precedence over showing the window, but only
  // once. For example, a record saved with state 0 keeps the window hidden even though a form has
  // just been listed.
  if (m.Restored && m.Window) {
    ApplyState(*m.Window, *m.Restored);
    m.Restored.reset();
  } else if (m.Window && !m.Window->isVisible()) {
    m.Window->show();
  }
}

ANXMAN_EXPORT void RemoveANXFormMan(void* form) {
  Erase(Manager().Listed, form);
  Refill();
  // The list window hides as soon as its last listed form is removed.
  if (Manager().Listed.empty() && Manager().Window) Manager().Window->hide();
}

// The argument is unused: a caption change rebuilds all rows.
ANXMAN_EXPORT void SetANXFormCaption(void*) { Refill(); }

ANXMAN_EXPORT void* GetANXManForm(void) { return Manager().Window.data(); }

ANXMAN_EXPORT int32_t GetANXManFormState(void) {
  QWidget* w = Manager().Window;
  // Gives 0 when there is no window or it is not visible.
  if (!w || !w->isVisible()) return 0;
  return w->isMinimized() ? 2 : 1;
}

ANXMAN_EXPORT void SetANXManFormState(uint8_t state) {
  TManager& m = Manager();
  // The state is kept even when the window already exists, so the AddANXFormMan that follows in
  // the same read applies it again instead of showing the window.
  m.Restored = state;
  if (m.Window) ApplyState(*m.Window, state);
}

ANXMAN_EXPORT void ShowANXManForm(void) {
  Manager().Restored.reset();  // a designer was open: the user's own choice counts now
  if (Manager().Window && !Manager().Listed.empty()) Manager().Window->show();
}

ANXMAN_EXPORT void HideANXManForm(void) {
  // Drops any pending record state, so a later listing does not bring back a stale state.
  Manager().Restored.reset();
  if (Manager().Window) Manager().Window->hide();
}

ANXMAN_EXPORT void ShowANXForm(const char* name) {
  // A null name is looked up as an empty caption. The first registered window with a matching
  // title is the one brought forward.
  const QString caption = QString::fromUtf8(name != nullptr ? name : "");
  for (void* f : Manager().Registered) {
    QWidget* w = Form(f);
    if (w != nullptr && w->windowTitle() == caption) {
      w->showNormal();
      w->raise();
      return;
    }
  }
}

ANXMAN_EXPORT int32_t SetANXManWindowPos_(int32_t x, int32_t y) {
  QWidget* w = Manager().Window;
  // Returns 0 when there is no window and 1 after the move.
  if (!w) return 0;
  w->move(x, y);
  return 1;
}

ANXMAN_EXPORT int32_t ANXManRegisteredCount(void) {
  return static_cast<int32_t>(Manager().Registered.size());
}

ANXMAN_EXPORT int32_t ANXManListedCount(void) { return static_cast<int32_t>(Manager().Listed.size()); }

}  // extern "C"
