#pragma once
// The control sweep's rows over one window's widget tree, each given by the events a user's keys
// and clicks make (keys through the window system's entry, so shortcuts and access keys take
// them first, as on a real display):
//   radio      every enabled radio button clicked: it is checked afterwards (a click on the
//              checked one keeps it), no radio button outside its set changed, and its set holds
//              exactly one checked button. The set is the radio buttons beside it (the same
//              parent widget; a group box starts a set of its own) or the button group the
//              program gave it;
//   selected   the field that has the focus when the window opens shows its proposed text
//              selected, so typing replaces it;
//   access     Alt with the access key of a label puts the focus into the label's field, with
//              that of a check box or radio button toggles it, and no field's text changes;
//   alt        Alt with a letter that is no access key of the window, pressed in every widget
//              that takes the focus, changes no field's text;
//   esc        Esc closes a dialog as Cancel (the caller compares what it changed);
//   size       at its first size the window shows every control whole: none is cut below the
//              size it needs or reaches out of its parent, no tool button is pushed off its bar.
// The page-bound rows (access, alt, size) run on every page of the window's tab widgets and
// stacks. A finding names the window, the row and the control.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QKeySequenceEdit>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

// The entry a platform plug-in delivers a key through (Qt's own tests use it too); declared
// without its default arguments, which another test of the same program may declare.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace velix::test::sweep {

inline std::string ClassName(const QObject* o) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : typeid(*o).name();
  std::free(name);
  const auto colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

// A control as a finding names it: its class and caption.
inline std::string Named(const QWidget* w) {
  QString caption;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) caption = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) caption = l->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) caption = g->title();
  if (caption.isEmpty()) {
    // A field is named by the label that names it.
    if (const QWidget* window = w->window())
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == w) caption = l->text();
  }
  return ClassName(w) + (caption.isEmpty() ? "" : " \"" + caption.toStdString() + "\"");
}

// The letter after a single "&" of a caption, 0 when it has none.
inline QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1].toLower();
    ++i;
  }
  return QChar();
}

inline bool Within(const QWidget* w, const QWidget* ancestor) {
  for (; w != nullptr; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

// The single-line text of a field, when it is one.
inline QLineEdit* LineOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->findChild<QLineEdit*>();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable() ? c->lineEdit() : nullptr;
  return nullptr;
}

class TControlSweep {
 public:
  // Reads the text of a field class the sweep does not know (an editor component).
  std::function<std::optional<QString>(QWidget*)> ExtraText;

  // The header: the windows opened and those that could not be, with the reason.
  void Opened(const std::string& where) { opened_.push_back(where); }
  void NotOpened(const std::string& where, const std::string& why) { notOpened_.push_back(where + ": " + why); }
  int OpenedCount() const { return static_cast<int>(opened_.size()); }
  std::string Header() const {
    std::ostringstream h;
    h << "control sweep: " << opened_.size() << " windows opened, " << notOpened_.size() << " not opened\n";
    for (const std::string& w : opened_) h << "  opened      " << w << "\n";
    for (const std::string& w : notOpened_) h << "  not opened  " << w << "\n";
    return h.str();
  }
  std::string Findings() const { return findings_.str(); }
  void Finding(const std::string& where, const std::string& row, const std::string& what) {
    findings_ << where << " | " << row << " | " << what << "\n";
  }

  // Every row but esc on a shown window; `where` names it in the findings.
  void Check(QWidget& window, const std::string& where) {
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    CheckSelected(window, where);
    CheckRadios(window, where);
    ForEachPage(window, [&](const std::string& page) {
      CheckSize(window, where + page);
      CheckAccessKeys(window, where + page);
      CheckAltLetter(window, where + page);
    });
  }

  // Esc given to a shown dialog: true when it closed it as Cancel.
  bool CheckEsc(QDialog& dialog, const std::string& where) {
    QPointer<QDialog> d(&dialog);
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    Key(dialog, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    if (d.isNull()) return true;
    if (d->isVisible() || d->result() != QDialog::Rejected) {
      Finding(where, "esc", d->isVisible() ? "Esc leaves the dialog open" : "Esc closes it not as Cancel");
      return false;
    }
    return true;
  }

  // The field with the focus at opening.
  void CheckSelected(QWidget& window, const std::string& where) {
    QWidget* focus = window.focusWidget();
    if (focus == nullptr) return;
    QLineEdit* line = LineOf(focus);
    if (line == nullptr && focus->parentWidget() != nullptr) line = LineOf(focus->parentWidget());
    if (line == nullptr || line->isReadOnly() || line->text().isEmpty() || !line->isEnabled()) return;
    if (line->selectedText() != line->text())
      Finding(where, "selected",
              Named(focus) + " opens with \"" + line->text().toStdString() + "\" not selected (selected: \"" +
                  line->selectedText().toStdString() + "\")");
  }

  void CheckRadios(QWidget& window, const std::string& where) {
    const QList<QRadioButton*> radios = window.findChildren<QRadioButton*>();
    const auto states = [&] {
      std::vector<bool> s;
      for (QRadioButton* r : radios) s.push_back(r->isChecked());
      return s;
    };
    const auto sameSet = [](const QRadioButton* a, const QRadioButton* b) {
      return (a->group() != nullptr && a->group() == b->group()) || a->parentWidget() == b->parentWidget();
    };
    for (qsizetype i = 0; i < radios.size(); ++i) {
      QRadioButton* r = radios[i];
      if (!r->isEnabled()) continue;
      const std::vector<bool> before = states();
      r->click();
      QApplication::processEvents();
      const std::vector<bool> after = states();
      if (!r->isChecked())
        Finding(where, "radio", Named(r) + (before[i] ? ": a click on the checked button unchecks it"
                                                       : ": a click leaves it unchecked"));
      int inSet = 0;
      for (qsizetype j = 0; j < radios.size(); ++j) {
        if (sameSet(radios[j], r)) inSet += after[j] ? 1 : 0;
        else if (before[j] != after[j])
          Finding(where, "radio", Named(r) + ": a click changes " + Named(radios[j]) + " of another set");
      }
      if (inSet != 1) Finding(where, "radio", Named(r) + ": its set holds " + std::to_string(inSet) + " checked buttons");
      for (qsizetype j = 0; j < radios.size(); ++j)
        if (before[j] && !radios[j]->isChecked()) radios[j]->setChecked(true);
    }
  }

  // Calls `check` once for the window as it opened, then once for every other page of each of
  // its tab widgets and stacks, and brings the first pages back.
  void ForEachPage(QWidget& window, const std::function<void(const std::string&)>& check) {
    check("");
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
      const int first = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (i == first || !tabs->isTabEnabled(i)) continue;
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        check(" [page \"" + tabs->tabText(i).toStdString() + "\"]");
      }
      tabs->setCurrentIndex(first);
    }
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
      if (qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr) continue;
      const int first = stack->currentIndex();
      for (int i = 0; i < stack->count(); ++i) {
        if (i == first) continue;
        stack->setCurrentIndex(i);
        QApplication::processEvents();
        check(" [page " + std::to_string(i + 1) + "]");
      }
      stack->setCurrentIndex(first);
    }
    QApplication::processEvents();
  }

  void CheckSize(QWidget& window, const std::string& where) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&window) || InsideScrolledView(w, window) || Inside<QLineEdit>(w) ||
          Inside<QAbstractSpinBox>(w) || Inside<QComboBox>(w))
        continue;
      const std::optional<QSize> need = Needs(*w);
      if (!need) continue;
      if (w->width() < need->width() || w->height() < need->height())
        Finding(where, "size", Named(w) + " is " + Size(w->size()) + ", its text needs " + Size(*need));
    // Every ancestor up to the window holds it whole.
      for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().adjusted(-1, -1, 1, 1).contains(r)) {
          Finding(where, "size",
                  Named(w) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + Size(r.size()) +
                      " reaches out of " + (p == &window ? std::string("the window") : Named(p)) + " " + Size(p->size()));
          break;
        }
        if (p == &window) break;
      }
    }
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
      if (!bar->isVisibleTo(&window)) continue;
      for (QAction* a : bar->actions()) {
        QWidget* b = bar->widgetForAction(a);
        if (a->isVisible() && !a->isSeparator() && b != nullptr && !b->isVisibleTo(&window))
          Finding(where, "size",
                  (qobject_cast<QToolButton*>(b) ? "tool button \"" + a->text().toStdString() + "\""
                                                 : Named(b)) +
                      " is pushed off its bar (" + Size(bar->size()) + ", its items need " +
                      Size(bar->sizeHint()) + ")");
      }
    }
  }

  // The access keys of labels, check boxes and radio buttons visible now.
  void CheckAccessKeys(QWidget& window, const std::string& where) {
    std::map<QChar, std::vector<QWidget*>> keys = VisibleAccessKeys(window);
    for (auto& [key, owners] : keys) {
      if (owners.size() != 1) continue;  // the same key twice moves between them: not one target
      QWidget* owner = owners.front();
      QWidget* target = owner;
      if (auto* l = qobject_cast<QLabel*>(owner)) target = l->buddy();
      auto* toggled = qobject_cast<QAbstractButton*>(owner);
      if (target == nullptr || !target->isEnabled() || qobject_cast<QPushButton*>(owner) != nullptr) continue;
      if (toggled != nullptr && !toggled->isCheckable()) continue;
      const bool wasChecked = toggled != nullptr && toggled->isChecked();
      const std::vector<QRadioButton*> checkedRadios = CheckedRadios(window);
      const std::map<QWidget*, QString> texts = Texts(window);
      QPointer<QWidget> w(&window);
      Key(window, key.toUpper().unicode(), Qt::AltModifier, QString(key));
      if (w.isNull() || !window.isVisible()) {
        Finding(where, "access", "Alt+" + QString(key).toStdString() + " of " + Named(owner) + " closed the window");
        return;
      }
      // A button's access key clicks it a moment later, shown pressed until then.
      for (int i = 0; i < 100 && toggled != nullptr && toggled->isDown(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
      }
      QWidget* focus = QApplication::focusWidget();
      if (focus == nullptr || !Within(focus, target))
        Finding(where, "access",
                "Alt+" + QString(key).toStdString() + " of " + Named(owner) + " leaves the focus in " +
                    (focus ? Named(focus) : std::string("nothing")));
      if (toggled != nullptr && qobject_cast<QCheckBox*>(toggled) != nullptr && toggled->isChecked() == wasChecked)
        Finding(where, "access", "Alt+" + QString(key).toStdString() + " does not toggle " + Named(owner));
      ReportTyped(window, texts, where, "access", key, "Alt+" + QString(key).toStdString());
      if (qobject_cast<QCheckBox*>(toggled) != nullptr && toggled->isChecked() != wasChecked) toggled->click();
      for (QRadioButton* r : checkedRadios) r->setChecked(true);
      QApplication::processEvents();
    }
  }

  // Alt with a letter that is no access key, in every widget that takes the focus.
  void CheckAltLetter(QWidget& window, const std::string& where) {
    const QChar free = FreeLetter(window);
    if (free.isNull()) return;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
        continue;
      if (qobject_cast<QAbstractButton*>(w) != nullptr) continue;  // nothing to type into
      // A shortcut editor records the keys pressed in it, Alt with a letter too (as the platform's).
      if (qobject_cast<QKeySequenceEdit*>(w) != nullptr || Inside<QKeySequenceEdit>(w)) continue;
      w->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      if (!w->hasFocus()) continue;
      const std::map<QWidget*, QString> texts = Texts(window);
      QPointer<QWidget> guard(&window);
      Key(window, free.toUpper().unicode(), Qt::AltModifier, QString(free));
      if (guard.isNull()) return;
      ReportTyped(window, texts, where, "alt", free, "Alt+" + QString(free).toStdString() + " in " + Named(w));
    }
  }

  // A key pressed and released as the window system delivers it to the active window.
  static void Key(QWidget& window, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QPointer<QWidget> w(&window);
    QWindow* to = window.window()->windowHandle();
    if (to == nullptr) return;
    qt_handleKeyEvent(to, QEvent::KeyPress, key, mods, text, false, 1);
    if (!w.isNull() && w->window()->windowHandle() == to) qt_handleKeyEvent(to, QEvent::KeyRelease, key, mods, text, false, 1);
    QApplication::processEvents();
  }

  // The texts of every field of the window.
  std::map<QWidget*, QString> Texts(QWidget& window) const {
    std::map<QWidget*, QString> texts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (auto* e = qobject_cast<QLineEdit*>(w)) texts[w] = e->text();
      else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) texts[w] = p->toPlainText();
      else if (auto* t = qobject_cast<QTextEdit*>(w)) texts[w] = t->toPlainText();
      else if (auto* c = qobject_cast<QComboBox*>(w)) texts[w] = c->currentText();
      else if (ExtraText)
        if (std::optional<QString> x = ExtraText(w)) texts[w] = *x;
    }
    return texts;
  }

 private:
  static std::string Size(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

  template <class W>
  static bool Inside(const QWidget* w) {
    return w->parentWidget() != nullptr && qobject_cast<const W*>(w->parentWidget()) != nullptr;
  }

  // The size a control's text needs to be read whole: a label's and a button's caption, with a
  // check box's or radio button's indicator; the line a field shows. Nothing for controls without
  // text (arrows, pictures).
  static std::optional<QSize> Needs(const QWidget& w) {
    const QFontMetrics fm(w.font());
    const auto caption = [&](const QString& text) {
      QString plain = text;
      plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
      return QSize(fm.horizontalAdvance(plain), fm.height());
    };
    if (auto* l = qobject_cast<const QLabel*>(&w)) {
      if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return std::nullopt;
      return l->minimumSizeHint();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) {
      if (b->text().isEmpty()) return std::nullopt;
      // A tool button that shows its picture only carries its text as a tip.
      if (auto* t = qobject_cast<const QToolButton*>(b); t != nullptr && !t->icon().isNull() &&
                                                        t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return std::nullopt;
      QSize need = caption(b->text());
      if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
        need.rwidth() += w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                         w.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
      else
        need.rwidth() += 4;  // the button's frame
      if (!b->icon().isNull()) need.rwidth() += b->iconSize().width();
      return need;
    }
    if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
        qobject_cast<const QAbstractSpinBox*>(&w))
      return QSize(0, fm.height());
    return std::nullopt;
  }

  static bool InsideScrolledView(QWidget* w, QWidget& window) {
    for (QWidget* p = w->parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area != nullptr && Within(w, area->viewport()))
        return true;
    return false;
  }

  static std::vector<QRadioButton*> CheckedRadios(QWidget& window) {
    std::vector<QRadioButton*> on;
    for (QRadioButton* r : window.findChildren<QRadioButton*>())
      if (r->isChecked()) on.push_back(r);
    return on;
  }

  // The access keys of the visible labels with a field, check boxes and radio buttons; the other
  // captions' keys (push buttons, group boxes, tabs, menus) only count as taken.
  static std::map<QChar, std::vector<QWidget*>> VisibleAccessKeys(QWidget& window) {
    std::map<QChar, std::vector<QWidget*>> keys;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&window)) continue;
      QChar k;
      if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->buddy() != nullptr) k = AccessKey(l->text());
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) k = AccessKey(b->text());
      if (!k.isNull() && k.isLetter()) keys[k].push_back(w);
    }
    return keys;
  }

  // A letter that no caption of the window, its menus and tabs marks, and no shortcut with Alt takes.
  static QChar FreeLetter(QWidget& window) {
    std::set<QChar> taken;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (auto* l = qobject_cast<QLabel*>(w)) taken.insert(AccessKey(l->text()));
      if (auto* b = qobject_cast<QAbstractButton*>(w)) taken.insert(AccessKey(b->text()));
      if (auto* g = qobject_cast<QGroupBox*>(w)) taken.insert(AccessKey(g->title()));
      if (auto* t = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < t->count(); ++i) taken.insert(AccessKey(t->tabText(i)));
      for (QAction* a : w->actions()) {
        taken.insert(AccessKey(a->text()));
        for (const QKeySequence& s : a->shortcuts())
          if (s.count() == 1 && (s[0].keyboardModifiers() & Qt::AltModifier))
            taken.insert(QChar(static_cast<int>(s[0].key())).toLower());
      }
    }
    for (QChar c : QStringLiteral("qjxyvzwkpgfhbcdemnorstuail"))
      if (!taken.count(c)) return c;
    return QChar();
  }

  // A field that holds the letter once more than before took it as typed text; a field whose
  // text changed otherwise (a read-out that follows an option the key toggled) did not.
  void ReportTyped(QWidget& window, const std::map<QWidget*, QString>& before, const std::string& where,
                   const std::string& row, QChar letter, const std::string& key) {
    const std::map<QWidget*, QString> after = Texts(window);
    for (const auto& [w, text] : before) {
      auto it = after.find(w);
      if (it == after.end() || it->second == text) continue;
      if (it->second.count(letter, Qt::CaseInsensitive) > text.count(letter, Qt::CaseInsensitive))
        Finding(where, row,
                key + " typed into " + Named(w) + ": \"" + text.toStdString() + "\" -> \"" + it->second.toStdString() + "\"");
    }
  }

  std::vector<std::string> opened_, notOpened_;
  std::ostringstream findings_;
};

// The program's own windows; Qt's dialogs (files, colours, fonts, printers) are not the program's.
inline bool Ours(QWidget& w) {
  if (std::string(typeid(w).name()).find("velix") != std::string::npos) return true;
  // A window the program built from Qt's plain classes.
  const std::string plain = w.metaObject()->className();
  return plain == "QDialog" || plain == "QWidget" || plain == "QMainWindow";
}

inline std::string Title(QWidget& w) { return ClassName(&w) + " \"" + w.windowTitle().toStdString() + "\""; }

// Runs `open`. Each modal window it brings up is swept and closed by Esc; each window it leaves
// on the screen is swept, its own commands walked when `walkCommands` says so, and closed.
class TWalker {
 public:
  explicit TWalker(TControlSweep& sweep) : sweep_(sweep) {}
  std::function<bool(QWidget&, const std::string&)> WalkCommandsOf;  // a window left open
  std::function<std::string(QAction&)> Refused;                      // why a command is not given
  std::function<std::string(QAbstractButton&)> RefusedButton;        // why a button is not clicked
  int Windows = 0;
  int Dialogs = 0;  // modal dialogs of the program's closed by Esc

  void Run(const std::function<void()>& open, const std::string& where) {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown.insert(w);
    std::set<QWidget*> seen;
    QTimer timer;
    timer.setInterval(0);
    bool busy = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr || !w->isVisible()) return;
      auto* d = qobject_cast<QDialog*>(w);
      if (busy || !seen.insert(w).second) {  // one a check brought up: not the walk's
        if (d != nullptr) d->reject();
        else w->close();
        return;
      }
      busy = true;
      const std::string at = where + " -> " + Title(*w);
      if (Ours(*w)) {
        ++Windows;
        sweep_.Opened(at);
        sweep_.Check(*w, at);
        if (d != nullptr && sweep_.CheckEsc(*d, at)) ++Dialogs;
      } else {
        sweep_.NotOpened(at, "a dialog of Qt's, not the program's (cancelled)");
      }
      if (auto* still = QApplication::activeModalWidget(); still == w && w->isVisible()) {
        if (d != nullptr) d->reject();
        else w->close();
      }
      busy = false;
    });
    timer.start();
    open();
    timer.stop();
    QApplication::processEvents();
    std::vector<QPointer<QWidget>> left;  // closing one window may delete another
    for (QWidget* w : QApplication::topLevelWidgets()) left.emplace_back(w);
    for (const QPointer<QWidget>& p : left) {
      QWidget* w = p.data();
      if (w == nullptr || shown.count(w) || !w->isVisible() || seen.count(w) || qobject_cast<QMenu*>(w)) continue;
      const std::string at = where + " -> " + Title(*w);
      if (!Ours(*w)) {
        sweep_.NotOpened(at, "a window of Qt's, not the program's (closed)");
        w->close();
        continue;
      }
      ++Windows;
      sweep_.Opened(at);
      sweep_.Check(*w, at);
      if (WalkCommandsOf && WalkCommandsOf(*w, at)) WalkCommands(*w, at);
      if (!p.isNull()) p->close();
      QApplication::processEvents();
    }
  }

  // Gives every command of a window left open: its menus' and tool bars' items, its push buttons.
  void WalkCommands(QWidget& window, const std::string& where) {
    QPointer<QWidget> w(&window);
    std::vector<QPointer<QAction>> actions;
    for (QAction* a : window.findChildren<QAction*>())
      if (!a->isSeparator() && a->menu() == nullptr && !a->associatedObjects().isEmpty()) actions.emplace_back(a);
    for (QAction* a : window.actions()) actions.emplace_back(a);
    std::set<QAction*> given;
    for (const QPointer<QAction>& a : actions) {
      if (a.isNull() || w.isNull() || !w->isVisible() || !given.insert(a.data()).second) continue;
      const std::string at = where + " > " + a->text().toStdString();
      if (const std::string why = Refused ? Refused(*a) : ""; !why.empty()) {
        sweep_.NotOpened(at, why);
        continue;
      }
      if (!a->isEnabled()) {
        sweep_.NotOpened(at, "not enabled in the walk's state");
        continue;
      }
      Run([&] { a->trigger(); }, at);
    }
    if (w.isNull() || qobject_cast<QDialog*>(w.data()) != nullptr) return;
    // Its push buttons and the tool buttons that stand for no item above.
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
      auto* tool = qobject_cast<QToolButton*>(b);
      if (qobject_cast<QPushButton*>(b) != nullptr || (tool != nullptr && tool->defaultAction() == nullptr))
        buttons.emplace_back(b);
    }
    for (const QPointer<QAbstractButton>& b : buttons) {
      if (b.isNull() || w.isNull() || !w->isVisible() || !b->isVisibleTo(w) || !b->isEnabled()) continue;
      if (qobject_cast<QToolButton*>(b.data()) != nullptr && b->text().isEmpty() && b->toolTip().isEmpty()) continue;
      const std::string at =
          where + " > button \"" + (b->text().isEmpty() ? b->toolTip() : b->text()).toStdString() + "\"";
      if (const std::string why = RefusedButton ? RefusedButton(*b) : ""; !why.empty()) {
        sweep_.NotOpened(at, why);
        continue;
      }
      Run([&] { b->click(); }, at);
    }
  }

 private:
  TControlSweep& sweep_;
};

}  // namespace velix::test::sweep
