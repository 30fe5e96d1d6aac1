// The soft-PLC editor walked as a user walks it, offscreen: every command given by its keys, its
// menu or its tool button as events sent to the window's own widgets, and each followed at once
// (no caret move, no focus change in between) by what the window shows next: the title, the
// modified state, both history menus, the desktop list and the files written. Dialogs run in
// their own modal loop and are answered there by keys and clicks: untouched OK, Cancel, Esc, texts
// typed in another letter case and with umlauts.
//
// window / dialog              | commands                                              | rows
// -----------------------------+-------------------------------------------------------+-----
// "&Datei" menu, the OPEN      | Ctrl+O; "Speichern &unter..." twice; an entry of the   |   6
//   button's drop-down         |   menu; a second entry at once; an entry of the drop-  |
//                              |   down: title, file written, both menus rebuilt at     |
//                              |   once, each entry opens the file its caption names    |
// the history's filter         | a filter set and emptied: both menus follow at once    |   2
// close questions after a      | "Erset&zen..." with "&Alle", then Ctrl+N, Ctrl+O, an   |   4
//   replace                    |   entry of the history, the close button: the         |
//                              |   question comes, Cancel (Open: No, then Esc) keeps   |
//                              |   the text                                             |
// "Desktop speichern"          | opens with the current name selected; "TEST" over      |   7
//                              |   "Test" (Return), "übersicht €" over "Übersicht €"   |
//                              |   (click on OK), "Test" itself, typing over the       |
//                              |   proposal, untouched OK, Abbrechen, Esc               |
// "Suchen" / "Suchen und       | the word at the caret proposed selected and typed     |   4
//   Ersetzen"                  |   over; "START" over a listed "Start"; "größe" over    |
//                              |   "Größe"; "grenzwert" replaced by "GRENZWERT"         |
// "&Editor..." font dialog     | untouched OK, Abbrechen, Esc: the font as it was       |   3
// "Variablen auswählen"        | clicks against the list's order with Ctrl, Shift from  |   4
//                              |   the bottom up, a double click: rows in list order    |
// "&Start": F5, Shift+F5, F11, | each while editing (nothing happens), each while       |  14
//   F12                        |   paused at a breakpoint inside a bracket level, then  |
//                              |   the host's step; a second key before that step;     |
//                              |   Ctrl+N while paused: mode, the four items and "Neu", |
//                              |   current-line mark, bracket-stack rows, the message,  |
//                              |   title, text and modified mark at once                |
// Ctrl+B, "&Haltepunkte..."    | Ctrl+B on and off; untouched OK (Return, click), Esc,  |   7
//                              |   Down to a row, the pop-up's "&Löschen" and "&Alle    |
//                              |   löschen": gutter marks at once, the caret given back |
// "M&erkerspeicher" (Alt+4),   | shown by its key; digits and other keys typed into the |  12
//   its grid and pop-up        |   grid in base 2 and base 16; "&hexadezimal" from the  |
//                              |   pop-up; its close box; Alt+4 again and twice at once |
// protected declaration lines  | "Speichern &unter..." off (its key, then Esc); a click |   6
//                              |   into them; Backspace at the first free line; Ctrl+A |
//                              |   and typing; Ctrl+Z; Ctrl+N                           |
// "Suchverzeichnisse"          | untouched OK (twice), Abbrechen and Esc after an add,  |   7
//                              |   the same folder added twice, "^", "X"; the options   |
//                              |   written however it closes and read back              |
// "Eigenschaften"              | Abbrechen, Esc, untouched OK (Return, click), then     |   4
//                              |   Ctrl+N: the close question exactly after OK          |
// Alt+1, Alt+3, "Info",        | each toggle once and twice at once (the keys stay with |   7
//   "Formatieren"              |   the text); "Info" by Return, click, Esc; formatting  |
//                              |   a program, again, and one with a syntax error        |
//
// Rows skipped (7): the same walk under a real X server with the plug-in brought up by the
// program (it goes through these widgets and events; the X11 sweep does not start the plug-in
// yet); the print dialog (it waits for a printer where one is installed; printing is covered
// by the tools tests); the help viewer (an outside program); the host's own step (the rows call
// the editor's step as the block runtime does, no host runs here); a folder chosen in the
// search folders' tree by a click (the tree fills from the file system in the background, so
// the row chooses it as a click would and then clicks the buttons); "&RTF-Export..." and
// "&Löschen der aktuell eingestellten SPS-Ansicht..." by their keys (reached by their actions in
// the tools tests, not yet walked by keys here).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/KlammerStackForm.h"
#include "plc/editor/ui/MemEditor.h"
#include "plc/editor/ui/SearchDialogs.h"
#include "plc/editor/ui/WatchDlg.h"
#include "plc/engine/RelvoClass.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "tests/plc_editor/ui/UiEvents.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

// The entry a platform plug-in delivers a key through (Qt's own tests use it too).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace velix::plc::editor {
namespace {

using C = EditorCommand;

// A key as the window system delivers it: to the active window (an open popup menu first), where
// the shortcuts, the popup and the focus widget take it in the order a real key meets them.
void UserKey(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::activePopupWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  QWindow* to = target != nullptr ? target->windowHandle() : QGuiApplication::focusWindow();
  ASSERT_NE(to, nullptr) << "no window is active";
  qt_handleKeyEvent(to, QEvent::KeyPress, key, mods, text);
  qt_handleKeyEvent(to, QEvent::KeyRelease, key, mods, text);
  QApplication::processEvents();
}

void UserType(const QString& text) {
  for (QChar c : text) UserKey(c.toUpper().unicode(), QString(c));
}

std::string FileBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Acts on the next window of type W that comes up, in its own modal loop (a dialog) or as a
// popup (a menu); a dialog still open afterwards is cancelled, so that no row can hang.
class TUser {
 public:
  ~TUser() { Forget(); }
  template <class W>
  void When(std::function<void(W&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(0);
    polls_.push_back(poll);
    QObject::connect(poll, &QTimer::timeout, [this, poll, act] {
      QWidget* up = QApplication::activePopupWidget();
      if (up == nullptr) up = QApplication::activeModalWidget();
      auto* w = qobject_cast<W*>(up);
      if (w == nullptr) return;
      poll->stop();
      std::erase(polls_, poll);
      poll->deleteLater();
      // The window manager activates a dialog that opens, and the window below it once it closes.
      const QPointer<QWidget> below = QApplication::activeWindow();
      auto* dialog = qobject_cast<QDialog*>(up);
      if (dialog != nullptr) QApplication::setActiveWindow(dialog);
      QApplication::processEvents();
      act(*w);
      // A button's access key (and Return on a default button) clicks it a moment later, shown
      // pressed until then: the dialog is answered once it closed or no button is left pressed.
      if (dialog != nullptr) {
        const auto pending = [dialog] {
          const auto buttons = dialog->findChildren<QAbstractButton*>();
          return std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
        };
        velix::test::WaitUntil([&] { return !dialog->isVisible() || !pending(); });
        QApplication::processEvents();  // what the click posted
      }
      if (dialog != nullptr && dialog->isVisible()) {
        ++leftOpen_;
        dialog->reject();
      }
      if (dialog != nullptr && below != nullptr && below != dialog) QApplication::setActiveWindow(below);
    });
    poll->start();
  }
  // Whether every expected window came and was closed by its answer.
  bool AllAnswered() const { return polls_.empty() && leftOpen_ == 0; }
  void Forget() {
    for (QTimer* p : polls_) p->deleteLater();
    polls_.clear();
    leftOpen_ = 0;
  }

 private:
  std::vector<QTimer*> polls_;
  int leftOpen_ = 0;
};

QAbstractButton* ButtonNamed(QWidget& dialog, const QString& caption) {
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

// A file dialog answered as a user does: the name typed into its field, Return.
void AnswerFileDialog(TUser& user, const QString& path) {
  user.When<QFileDialog>([path](QFileDialog& d) {
    auto* field = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    UserType(path);
    UserKey(Qt::Key_Return, QStringLiteral("\r"));
  });
}

void ChooseMenuItem(TUser& user, const QString& key) {
  user.When<QMenu>([key](QMenu&) { UserKey(key.at(0).toUpper().unicode(), key); });
}

struct AppFirst {
  AppFirst() { velix::test::TestApp(); }
};

std::string Program(const std::string& tag) {
  return "[AWL]\r\nPROGRAM P\r\nVAR\r\n    Grenze, Start, Alpha, Zaehler : INT;\r\n    Verzug : TON;\r\nEND_VAR\r\n"
         "(* " + tag + " grenzwert Gr\xF6\xDF" "e *)\r\n         LD    Start\r\n         ST    Grenze\r\n"
         "[<<<END-OF-AWL>>>]\r\n";
}

struct WalkFixture : ::testing::Test, AppFirst {
  void SetUp() override {
    ui::SetAppUiServices(&boxes);
    window.setGeometry(100, 100, 739, 561);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    edit.setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    user.Forget();
    ui::SetAppUiServices(nullptr);
  }
  QString Path(const QString& name) const { return side.filePath(name); }
  QString WriteProgram(const QString& name) {
    std::ofstream(Path(name).toStdString(), std::ios::binary) << Program(name.toStdString());
    return Path(name);
  }
  // A key as the user presses it while the edit control has the focus.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) { UserKey(key, text, mods); }
  // A menu of the menu bar by its Alt key, then an item by its key.
  void MenuItem(int altKey, const QString& itemKey) {
    ChooseMenuItem(user, itemKey);
    Press(altKey, Qt::AltModifier);
    QApplication::processEvents();
  }
  QToolButton* ToolButtonOf(C command) {
    for (QToolButton* b : window.findChildren<QToolButton*>())
      if (b->defaultAction() == window.Action(command)) return b;
    return nullptr;
  }
  // The history items of the "&Datei" menu, top to bottom, and those of the OPEN drop-down.
  QStringList InlineCaptions() {
    QStringList out;
    for (QAction* a : window.FileMenu().actions())
      if (!a->isSeparator() && a->text().size() > 2 && a->text()[0] == u'&' && a->text()[1].isDigit()) out << a->text();
    return out;
  }
  QStringList PopupCaptions() {
    QStringList out;
    for (QAction* a : window.HistoryPopup().actions()) out << a->text();
    return out;
  }
  // What the menus must show for the files opened or saved, most recent first.
  QStringList ExpectedInline(const QStringList& recent) const {
    QStringList out;
    for (int k = 0; k < recent.size(); ++k) out << QStringLiteral("&%1 %2").arg(recent.size() - k).arg(Path(recent[k]));
    return out;
  }
  QStringList ExpectedPopup(const QStringList& recent) const {
    QStringList out;
    for (int k = 0; k < recent.size(); ++k) out << QStringLiteral("&%1 %2").arg(k + 1).arg(Path(recent[k]));
    return out;
  }
  // The title names the file relative to the plug-in's folder, which holds the files here.
  bool TitleNames(const QString& name) const {
    return window.windowTitle().endsWith(QLatin1Char('[') + name + u']') ||
           window.windowTitle().endsWith(QLatin1Char('/') + name + u']');
  }

  velix::TScriptedUiServices boxes;
  QTemporaryDir side;
  AwlEditorWindow window{(side.path() + QStringLiteral("/RELVO.so")).toStdString(), side.path().toStdString()};
  AwlEdit& edit = window.Edit();
  TUser user;
};

// ---- history: both menus rebuilt at once, each entry opens the file its caption names -------

TEST_F(WalkFixture, EveryHistoryChangeRebuildsBothMenusAtOnce) {
  WriteProgram(QStringLiteral("a.AWL"));  // "b.AWL" and "c.AWL" are written by "Speichern unter..."
  struct Row {
    const char* what;
    std::function<void()> command;
    const char* opened;  // the file the title names afterwards
    QStringList recent;  // the history, most recent first
  };
  const auto fromMenu = [this](const char* name) {
    return [this, name] {
      // The entry is chosen by the number its caption shows for that file.
      QString key;
      for (const QString& c : InlineCaptions())
        if (c.endsWith(QLatin1Char('/') + QLatin1String(name))) key = c.mid(1, 1);
      ASSERT_FALSE(key.isEmpty()) << name;
      MenuItem(Qt::Key_D, key);
    };
  };
  const Row rows[] = {
      {"Ctrl+O", [this] {
         AnswerFileDialog(user, Path(QStringLiteral("a.AWL")));
         Press(Qt::Key_O, Qt::ControlModifier);
       }, "a.AWL", {"a.AWL"}},
      {"Speichern unter b", [this] {
         AnswerFileDialog(user, Path(QStringLiteral("b.AWL")));
         MenuItem(Qt::Key_D, QStringLiteral("u"));
       }, "b.AWL", {"b.AWL", "a.AWL"}},
      {"Speichern unter c", [this] {
         AnswerFileDialog(user, Path(QStringLiteral("c.AWL")));
         MenuItem(Qt::Key_D, QStringLiteral("u"));
       }, "c.AWL", {"c.AWL", "b.AWL", "a.AWL"}},
      {"menu entry a", fromMenu("a.AWL"), "a.AWL", {"a.AWL", "c.AWL", "b.AWL"}},
      {"menu entry b at once", fromMenu("b.AWL"), "b.AWL", {"b.AWL", "a.AWL", "c.AWL"}},
      {"drop-down entry 3", [this] {
         QToolButton* open = ToolButtonOf(C::Open);
         ASSERT_NE(open, nullptr);
         ChooseMenuItem(user, QStringLiteral("3"));  // "&3 ...c.AWL"
         test::Click(open, QPoint(open->width() - 3, open->height() / 2));  // the arrow part
       }, "c.AWL", {"c.AWL", "b.AWL", "a.AWL"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.command();
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    EXPECT_TRUE(TitleNames(QString::fromLatin1(r.opened))) << window.windowTitle().toStdString();
    EXPECT_EQ(InlineCaptions(), ExpectedInline(r.recent));
    EXPECT_EQ(PopupCaptions(), ExpectedPopup(r.recent));
    EXPECT_NE(FileBytes(Path(QString::fromLatin1(r.opened))).find("[AWL]"), std::string::npos);
    EXPECT_FALSE(window.IsModified());
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The plug-in shows only its block's program in the history while it shows the window modally
// and empties the filter when its parameter dialog is prepared: the menus follow at once.
TEST_F(WalkFixture, TheHistoryFilterRebuildsBothMenusAtOnce) {
  for (const char* name : {"a.AWL", "b.AWL"}) window.Core().History().Add(WriteProgram(QString::fromLatin1(name)).toStdString());
  window.Core().History().SetFilter("a.AWL");
  EXPECT_EQ(InlineCaptions(), QStringList{QStringLiteral("&1 ") + Path(QStringLiteral("a.AWL"))});
  EXPECT_EQ(PopupCaptions(), QStringList{QStringLiteral("&1 ") + Path(QStringLiteral("a.AWL"))});
  window.Core().History().SetFilter("");
  EXPECT_EQ(InlineCaptions(), ExpectedInline({"b.AWL", "a.AWL"}));
  EXPECT_EQ(PopupCaptions(), ExpectedPopup({"b.AWL", "a.AWL"}));
}

// ---- a replace leaves the text modified: New, Open, the history and Close ask ---------------

TEST_F(WalkFixture, AfterAReplaceEveryCommandThatDropsTheTextAsksFirst) {
  const QString other = WriteProgram(QStringLiteral("other.AWL"));
  const QString own = WriteProgram(QStringLiteral("own.AWL"));
  window.Core().History().Add(other.toStdString());
  struct Row {
    const char* what;
    std::function<void()> command;
    std::vector<int> answers;  // the boxes' answers in turn
    const char* question;      // the start of the question asked first
  };
  const Row rows[] = {
      {"Ctrl+N", [this] { Press(Qt::Key_N, Qt::ControlModifier); }, {IDCANCEL}, "Änderungen müssen"},
      {"Ctrl+O", [this] {
         user.When<QFileDialog>([](QFileDialog&) { UserKey(Qt::Key_Escape); });
         Press(Qt::Key_O, Qt::ControlModifier);
       }, {IDNO}, "Änderungen speichern?"},
      {"history entry", [this] { MenuItem(Qt::Key_D, QStringLiteral("1")); }, {IDCANCEL}, "Änderungen müssen"},
      {"close button", [this] { velix::test::ClickAsMouse(*ToolButtonOf(C::CloseButton)); }, {IDCANCEL}, "Änderungen müssen"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(window.Core().OpenAWLFile(own.toStdString()));
    ASSERT_FALSE(window.IsModified());
    // "Erset&zen...": "LD" by "LDN", "&Alle".
    user.When<TextSearchDialog>([](TextSearchDialog&) {
      UserKey(Qt::Key_A, {}, Qt::ControlModifier);
      UserType(QStringLiteral("LD"));
      UserKey(Qt::Key_Tab);
      UserType(QStringLiteral("LDN"));
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    user.When<ConfirmReplaceDialog>([](ConfirmReplaceDialog&) { UserKey(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier); });
    Press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(user.AllAnswered());
    user.Forget();
    ASSERT_NE(window.Text().find("LDN    Start"), std::string::npos) << window.Text();
    EXPECT_TRUE(window.IsModified());
    const std::string replaced = window.Text();
    const size_t asked = boxes.Boxes().size();
    for (int a : r.answers) boxes.QueueAnswer(a);
    r.command();
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    ASSERT_EQ(boxes.Boxes().size(), asked + 1);
    EXPECT_EQ(boxes.Boxes()[asked].Text.rfind(r.question, 0), 0u) << boxes.Boxes()[asked].Text;
    EXPECT_EQ(boxes.Boxes()[asked].Caption, "Frage");
    EXPECT_EQ(window.Text(), replaced);
    EXPECT_TRUE(TitleNames(QStringLiteral("own.AWL"))) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
  }
}

// ---- "Desktop speichern": the name as typed, the proposal selected ---------------------------

TEST_F(WalkFixture, ADesktopIsStoredUnderTheNameAsTyped) {
  const QString file = Path(QStringLiteral(".RELVO.DSK"));
  const auto section = [&](const std::string& name) {
    const std::string text = FileBytes(file);
    const size_t at = text.find("<" + name + ">\r\n");
    if (at == std::string::npos) return std::string();
    const size_t end = text.find("\r\n<", at + 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  };
  const auto names = [&] {
    std::vector<std::string> out;
    for (const std::string& n : window.Core().Desktops().Names()) out.push_back(n);
    return out;
  };
  const auto toggleMemory = [this] { Press(Qt::Key_4, Qt::AltModifier); };
  // "Speichern der momentanen SPS-Ansicht..." in "&Ansicht"; the dialog answered by `answer`.
  QString proposed;
  const auto saveDesktop = [&](std::function<void(QDialog&, QComboBox&)> answer) {
    user.When<QDialog>([&proposed, answer](QDialog& d) {
      auto* combo = d.findChild<QComboBox*>();
      ASSERT_NE(combo, nullptr);
      proposed = combo->lineEdit()->selectedText();
      answer(d, *combo);
    });
    MenuItem(Qt::Key_A, QStringLiteral("s"));
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
  };
  const auto typeReturn = [](const QString& text) {
    return [text](QDialog&, QComboBox&) {
      UserType(text);
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    };
  };
  const auto typeClickOk = [](const QString& text) {
    return [text](QDialog& d, QComboBox&) {
      UserType(text);
      velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK")));
    };
  };
  const std::string test = "Test", overview = "\xC3\x9C" "bersicht \xE2\x82\xAC";
  saveDesktop(typeReturn(QStringLiteral("Test")));
  toggleMemory();
  saveDesktop(typeClickOk(QString::fromUtf8(overview)));
  ASSERT_EQ(names(), (std::vector<std::string>{test, overview}));
  const std::string testBefore = section(test), overviewBefore = section(overview);
  ASSERT_NE(testBefore, std::string());
  // The current layout differs from both stored ones now.
  toggleMemory();
  Press(Qt::Key_3, Qt::AltModifier);
  ASSERT_EQ(window.DesktopCombo().currentText().toStdString(), overview);

  struct Row {
    const char* what;
    std::function<void(QDialog&, QComboBox&)> answer;
    std::vector<std::string> names;  // the list afterwards
    bool testKept, overviewKept;     // the stored layouts
  };
  const Row rows[] = {
      {"TEST over Test, Return", typeReturn(QStringLiteral("TEST")), {test, overview}, true, true},
      {"\u00FCbersicht \u20AC over \u00DCbersicht \u20AC, OK clicked", typeClickOk(QString::fromUtf8("\xC3\xBC" "bersicht \xE2\x82\xAC")),
       {test, overview}, true, true},
      {"Abbrechen", [](QDialog& d, QComboBox&) {
         UserType(QStringLiteral("Test"));
         velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("Abbrechen")));
       }, {test, overview}, true, true},
      {"Esc", [](QDialog&, QComboBox&) {
         UserType(QStringLiteral("Test"));
         UserKey(Qt::Key_Escape);
       }, {test, overview}, true, true},
      {"typing replaces the proposal", typeReturn(QStringLiteral("Regler \u00C4\u20AC")),
       {"Regler \xC3\x84\xE2\x82\xAC", test, overview}, true, true},
      {"Test itself", typeClickOk(QStringLiteral("Test")), {"Regler \xC3\x84\xE2\x82\xAC", test, overview}, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const QString shown = window.DesktopCombo().currentText();
    saveDesktop(r.answer);
    EXPECT_EQ(proposed, shown) << "the proposal opens selected";
    EXPECT_EQ(names(), r.names);
    EXPECT_EQ(section(test) == testBefore, r.testKept);
    EXPECT_EQ(section(overview) == overviewBefore, r.overviewKept);
  }
  // The name typed last is the selected one, read back in the code page it was written in.
  AwlEditorWindow again((side.path() + QStringLiteral("/RELVO.so")).toStdString(), side.path().toStdString());
  EXPECT_EQ(again.DesktopCombo().itemText(0).toStdString(), "Regler \xC3\x84\xE2\x82\xAC");
  EXPECT_EQ(again.DesktopCombo().currentText(), QStringLiteral("Test"));
  EXPECT_NE(FileBytes(file).find("Regler \xC4\x80\r\n"), std::string::npos);
  // An untouched OK stores the current layout under the proposed name.
  saveDesktop([](QDialog& d, QComboBox&) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK"))); });
  EXPECT_EQ(proposed, QStringLiteral("Test"));
  EXPECT_EQ(names().size(), 3u);
}

// ---- search and replace: the texts as typed, the proposal selected ---------------------------

TEST_F(WalkFixture, SearchAndReplaceTakeTheirTextsAsTyped) {
  ASSERT_TRUE(window.Core().OpenAWLFile(WriteProgram(QStringLiteral("s.AWL")).toStdString()));
  QStringList told;
  edit.Inform = [&told](const QString& text) { told << text; };
  const auto search = [&](const QString& typed, bool caseSensitive) {
    user.When<TextSearchDialog>([typed, caseSensitive](TextSearchDialog& d) {
      d.cbSearchCaseSensitive->setChecked(caseSensitive);
      d.cbSearchFromCursor->setChecked(false);
      UserKey(Qt::Key_A, {}, Qt::ControlModifier);
      UserType(typed);
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
  };
  // The word at the caret is proposed selected: typing replaces it.
  edit.setCursorPosition(6, 17);  // in "Start" of "LD    Start"
  QString proposed;
  user.When<TextSearchDialog>([&proposed](TextSearchDialog& d) {
    proposed = d.cbSearchText->lineEdit()->selectedText();
    UserType(QStringLiteral("Grenze"));
    UserKey(Qt::Key_Return, QStringLiteral("\r"));
  });
  Press(Qt::Key_F, Qt::ControlModifier);
  user.Forget();
  EXPECT_EQ(proposed, QStringLiteral("Start"));
  EXPECT_EQ(edit.Search().searchText, "Grenze");
  EXPECT_EQ(edit.selectedText(), QStringLiteral("Grenze"));

  edit.Search().textAtCaret = false;  // the last search text is proposed from here on
  const struct {
    const char* typed;
    const char* listed;  // in the history before
    bool found;          // case-sensitive
  } rows[] = {{"START", "Start", false}, {"Start", "START", true}, {"gr\u00F6\u00DFe", "Gr\u00F6\u00DFe", false},
              {"Gr\u00F6\u00DFe", "gr\u00F6\u00DFe", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    search(QString::fromUtf8(r.listed), false);
    ASSERT_EQ(edit.Search().searchHistory.front(), r.listed);
    told.clear();
    edit.setCursorPosition(0, 0);
    search(QString::fromUtf8(r.typed), true);
    EXPECT_EQ(edit.Search().searchText, r.typed);
    EXPECT_EQ(edit.Search().searchHistory.front(), r.typed);
    EXPECT_EQ(told.isEmpty(), r.found) << told.join(u'|').toStdString();
    if (r.found) {
      EXPECT_EQ(edit.selectedText(), QString::fromUtf8(r.typed));
    }
  }

  // A replace that changes only the case: "grenzwert" (listed) by "GRENZWERT" typed.
  for (const char* replaceBy : {"grenzwert", "GRENZWERT"}) {
    user.When<TextSearchDialog>([replaceBy](TextSearchDialog& d) {
      d.cbSearchCaseSensitive->setChecked(true);
      d.cbSearchFromCursor->setChecked(false);
      UserKey(Qt::Key_A, {}, Qt::ControlModifier);
      UserType(QStringLiteral("grenzwert"));
      UserKey(Qt::Key_Tab);
      UserType(QString::fromLatin1(replaceBy));
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    user.When<ConfirmReplaceDialog>([](ConfirmReplaceDialog&) { UserKey(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier); });
    Press(Qt::Key_H, Qt::ControlModifier);
    user.Forget();
  }
  EXPECT_EQ(edit.Search().replaceText, "GRENZWERT");
  EXPECT_NE(window.Text().find("GRENZWERT"), std::string::npos) << window.Text();
  EXPECT_EQ(window.Text().find("grenzwert"), std::string::npos);
  EXPECT_TRUE(window.IsModified());
}

// ---- "&Editor...": an untouched dialog hands the font back as it was ------------------------

TEST_F(WalkFixture, TheFontDialogLeavesTheFontAsItWasUnlessAnotherIsChosen) {
  const QString config = Path(QStringLiteral(".RELVO.CFG"));
  const struct {
    const char* what;
    std::function<void(QFontDialog&)> answer;
  } rows[] = {
      {"untouched OK", [](QFontDialog& d) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK"))); }},
      {"untouched Return", [](QFontDialog&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); }},
      {"Esc", [](QFontDialog&) { UserKey(Qt::Key_Escape); }},
  };
  for (const char* stored : {"", "Courier New\r\n-13\r\n0\r\n", "DejaVu Sans Mono\r\n-13\r\n0\r\n"}) {
    if (*stored != '\0') std::ofstream(config.toStdString(), std::ios::binary) << stored;
    AwlEditorWindow w((side.path() + QStringLiteral("/RELVO.so")).toStdString(), side.path().toStdString());
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.Edit().setFocus();
    QApplication::processEvents();
    const QFont before = w.Edit().EditorFont();
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(stored) + r.what);
      user.When<QFontDialog>(r.answer);
      ChooseMenuItem(user, QStringLiteral("e"));
      UserKey(Qt::Key_O, {}, Qt::AltModifier);
      QApplication::processEvents();
      EXPECT_TRUE(user.AllAnswered());
      user.Forget();
      EXPECT_EQ(w.Edit().EditorFont(), before) << w.Edit().EditorFont().toString().toStdString();
      EXPECT_FALSE(w.Edit().EditorFont().italic());
      EXPECT_FALSE(w.IsModified());
      if (*stored != '\0') {
        EXPECT_EQ(FileBytes(config), stored);
      }
    }
  }
}

// ---- "Variablen auswählen": the chosen rows go into the watch list in the list's order ------

TEST_F(WalkFixture, ChosenVariablesAreWatchedInTheListsOrder) {
  ASSERT_TRUE(window.Core().OpenAWLFile(WriteProgram(QStringLiteral("w.AWL")).toStdString()));
  window.Core().Compile();
  ASSERT_TRUE(window.Core().IsCompiled());
  Press(Qt::Key_3, Qt::AltModifier);
  WatchDlg& watch = window.WatchWindow();
  ASSERT_TRUE(watch.isVisible());
  QTreeWidget& rows = watch.List();
  const auto watched = [&] {
    QStringList out;
    for (int i = 0; i < rows.topLevelItemCount(); ++i) out << rows.topLevelItem(i)->text(0);
    return out;
  };
  const auto clickWith = [](QWidget* w, QPoint at, Qt::KeyboardModifiers mods, bool twice) {
    const QPointF local(at), global(w->mapToGlobal(at));
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
      QMouseEvent press(n == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, local, global, Qt::LeftButton,
                        Qt::LeftButton, mods);
      QApplication::sendEvent(w, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
      QApplication::sendEvent(w, &release);
    }
  };
  struct Click {
    const char* name;
    Qt::KeyboardModifiers mods;
  };
  const struct {
    const char* what;
    std::vector<Click> clicks;
    bool doubleClickLast;  // the double click adds at once (the dialog stays), then Abbrechen
    QStringList expected;
  } cases[] = {
      {"Verzug.ET, Ctrl Grenze", {{"Verzug.ET", Qt::NoModifier}, {"Grenze", Qt::ControlModifier}}, false,
       {"Grenze", "Verzug.ET"}},
      {"Zaehler, Ctrl Alpha, Ctrl Grenze",
       {{"Zaehler", Qt::NoModifier}, {"Alpha", Qt::ControlModifier}, {"Grenze", Qt::ControlModifier}}, false,
       {"Alpha", "Grenze", "Zaehler"}},
      {"Shift from the bottom up", {{"Zaehler", Qt::NoModifier}, {"Alpha", Qt::ShiftModifier}}, false, {}},
      {"Zaehler, Ctrl double click Alpha", {{"Zaehler", Qt::NoModifier}, {"Alpha", Qt::ControlModifier}}, true,
       {"Alpha", "Zaehler"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (window.Core().Watches().Count() > 0) window.Core().Watches().DeleteEntry(0);
    QStringList listed;
    user.When<QMenu>([](QMenu&) { UserKey(Qt::Key_H, QStringLiteral("h")); });
    user.When<AddWatchDlg>([&](AddWatchDlg& d) {
      QListWidget& vars = d.Vars();
      for (int i = 0; i < vars.count(); ++i) listed << vars.item(i)->text();
      for (size_t k = 0; k < c.clicks.size(); ++k) {
        const QList<QListWidgetItem*> found = vars.findItems(QString::fromLatin1(c.clicks[k].name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << c.clicks[k].name;
        const bool last = k + 1 == c.clicks.size();
        clickWith(vars.viewport(), vars.visualItemRect(found[0]).center(), c.clicks[k].mods, last && c.doubleClickLast);
      }
      QApplication::processEvents();
      velix::test::ClickAsMouse(*ButtonNamed(d, c.doubleClickLast ? QStringLiteral("Abbrechen") : QStringLiteral("OK")));
    });
    const QPoint inList(10, 10);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inList, rows.viewport()->mapToGlobal(inList));
    QApplication::sendEvent(rows.viewport(), &menu);
    QApplication::processEvents();
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    QStringList expected = c.expected;
    if (expected.isEmpty()) {  // Shift from Zaehler up to Alpha: every row from Alpha to Zaehler
      const int from = static_cast<int>(listed.indexOf(QStringLiteral("Alpha")));
      const int to = static_cast<int>(listed.indexOf(QStringLiteral("Zaehler")));
      ASSERT_GE(from, 0);
      ASSERT_GT(to, from + 1) << listed.join(u',').toStdString();
      expected = listed.mid(from, to - from + 1);
    }
    EXPECT_EQ(watched(), expected) << watched().join(u',').toStdString();
  }
}


// ---- "&Start": the run and step commands by their keys, each followed by the host's step ------

// A program with a bracket level: the breakpoint on line 7 stops inside it (depth 2).
const char kBrackets[] =
    "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n"
    "         LD    1\n"     // 5
    "         ADD(  2\n"     // 6
    "         MUL   3\n"     // 7
    "         )\n"           // 8
    "         ST    Y";      // 9

constexpr int kBreakLine = 7;
constexpr int kGutterMarks = (1 << AwlEdit::kBreakpoint) | (1 << AwlEdit::kConditional) | (1 << AwlEdit::kInvalid);

// What "&Start"'s items and "Neu" show in a mode at a bracket depth, as the command table says.
struct StartStates {
  bool run, stop, step, leave, neu;
  bool operator==(const StartStates&) const = default;
};
StartStates ExpectedStates(uint8_t mode, int depth) {
  const bool paused = mode == kModePaused;
  return {paused, mode <= kModePaused, paused, paused && depth > 1, mode == kModeEditing};
}
void PrintTo(const StartStates& s, std::ostream* os) {
  *os << "run " << s.run << " stop " << s.stop << " step " << s.step << " leave " << s.leave << " neu " << s.neu;
}

struct RunWalkFixture : WalkFixture {
  StartStates Shown() {
    return {window.Action(C::Run)->isEnabled(), window.Action(C::Stop)->isEnabled(),
            window.Action(C::SingleInstruction)->isEnabled(), window.Action(C::LeaveBracket)->isEnabled(),
            window.Action(C::New)->isEnabled()};
  }
  // The program in the window, the breakpoint set by Ctrl+B on its line, compiled.
  void Load() {
    window.Core().RunPlc().Breakpoints().DeleteAll();
    window.SetText(kBrackets);
    window.SetModified(false);
    edit.setCursorPosition(kBreakLine - 1, 9);
    Press(Qt::Key_B, Qt::ControlModifier);
  }
  // The host starts a run; its first step stops at the breakpoint.
  void PauseAtTheBreakpoint() {
    TRelvo_Class& plc = window.Core().RunPlc();
    window.Core().Compile();
    plc.InitSimulation(0.01);
    window.Core().BeginRun();
    plc.StartCycle();
    window.Core().ContinueCycle(0, 0.01);
  }
  long double Y() {
    std::vector<long double> out(1);
    window.Core().RunPlc().WriteOutputs(out.data());
    return out[0];
  }
};

TEST_F(RunWalkFixture, RunAndStepKeysSetTheModeAtOnceAndTheHostStepCarriesItOut) {
  const QString title = window.windowTitle();
  // Editing: none of the four does anything.
  Load();
  ASSERT_TRUE(window.Core().RunPlc().Breakpoints().HasBreakpointAt(kBreakLine));
  for (const auto& [key, mods] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
           {Qt::Key_F5, Qt::NoModifier}, {Qt::Key_F11, Qt::NoModifier}, {Qt::Key_F12, Qt::NoModifier}, {Qt::Key_F5, Qt::ShiftModifier}}) {
    Press(key, mods);
    EXPECT_EQ(window.Core().Mode(), kModeEditing) << key;
  }
  EXPECT_EQ(Shown(), ExpectedStates(kModeEditing, 1));

  using K = std::pair<int, Qt::KeyboardModifiers>;
  const K f5{Qt::Key_F5, Qt::NoModifier}, f11{Qt::Key_F11, Qt::NoModifier}, f12{Qt::Key_F12, Qt::NoModifier},
      stop{Qt::Key_F5, Qt::ShiftModifier}, ctrlN{Qt::Key_N, Qt::ControlModifier};
  struct Row {
    const char* what;
    std::vector<K> keys;  // pressed one after the other before the host's next step
    uint8_t modeAtOnce;   // the mode right after the keys
    uint8_t modeAfter;    // after the host's step
    int lineAfter;        // the current-line mark after the step (0: none)
    int depthAfter;       // the bracket depth after the step
    bool cycleEnds;       // the step ends the cycle
  };
  const Row rows[] = {
      {"F11", {f11}, kModeSingleInstruction, kModePaused, 8, 2, false},
      {"F12", {f12}, kModeLeaveBracket, kModePaused, 9, 1, false},
      {"F5", {f5}, kModeRun, kModeRun, 0, 1, true},
      {"Shift+F5", {stop}, kModeStopped, kModeStopped, 0, 1, false},
      // A second command before the host's step: the first one has turned it off (it does
      // nothing), except "Ausführung abbrechen", which holds in every mode of a run.
      {"F11, F5 at once", {f11, f5}, kModeSingleInstruction, kModePaused, 8, 2, false},
      {"F11, Shift+F5 at once", {f11, stop}, kModeStopped, kModeStopped, 0, 1, false},
      {"F5, F11 at once", {f5, f11}, kModeRun, kModeRun, 0, 1, true},
      {"Shift+F5, F5 at once", {stop, f5}, kModeStopped, kModeStopped, 0, 1, false},
      {"F12, F12 at once", {f12, f12}, kModeLeaveBracket, kModePaused, 9, 1, false},
      {"Ctrl+N while paused", {ctrlN}, kModePaused, kModePaused, kBreakLine, 2, false},
  };
  Press(Qt::Key_2, Qt::AltModifier);  // the bracket stack shown throughout
  ASSERT_TRUE(window.StackWindow().isVisible());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Load();
    PauseAtTheBreakpoint();
    ASSERT_EQ(window.Core().Mode(), kModePaused);
    ASSERT_EQ(edit.CurrentLine(), kBreakLine);
    EXPECT_EQ(Shown(), ExpectedStates(kModePaused, 2));
    EXPECT_EQ(window.StackWindow().List().topLevelItemCount(), 2);
    const size_t messages = window.Core().Messages().size();
    for (const K& k : r.keys) Press(k.first, k.second);
    // At once, before any step: the mode, the menus and buttons, the title, the text.
    EXPECT_EQ(window.Core().Mode(), r.modeAtOnce);
    EXPECT_EQ(Shown(), ExpectedStates(r.modeAtOnce, 2));
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(window.Text(), kBrackets);
    if (r.modeAtOnce == kModeStopped) {
      EXPECT_EQ(edit.CurrentLine(), 0) << "the current-line mark goes at once";
      ASSERT_EQ(window.MessageList().count(), static_cast<int>(messages) + 1);
      EXPECT_EQ(window.MessageList().item(window.MessageList().count() - 1)->text(),
                QStringLiteral("Die Ausführung dieser AWL wurde durch den Anwender beendet!"));
    } else {
      EXPECT_EQ(window.Core().Messages().size(), messages);
    }
    // The host's step.
    EXPECT_EQ(window.Core().ContinueCycle(0, 0.01), r.cycleEnds);
    EXPECT_EQ(window.Core().Mode(), r.modeAfter);
    EXPECT_EQ(edit.CurrentLine(), r.lineAfter);
    EXPECT_EQ(Shown(), ExpectedStates(r.modeAfter, r.depthAfter));
    if (r.modeAfter == kModePaused) {
      EXPECT_EQ(window.StackWindow().List().topLevelItemCount(), r.depthAfter);
    }
    if (r.cycleEnds) {
      EXPECT_EQ(Y(), 7);  // 1 + 2 x 3
    }
    // At the base level "&Klammerebene verlassen" is off: its key does nothing.
    if (r.modeAfter == kModePaused && r.depthAfter == 1) {
      Press(Qt::Key_F12);
      EXPECT_EQ(window.Core().Mode(), kModePaused);
    }
    window.Core().EndRun();
    EXPECT_EQ(window.Core().Mode(), kModeEditing);
    EXPECT_EQ(Shown(), ExpectedStates(kModeEditing, 1));
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

// ---- breakpoints: Ctrl+B, the gutter, "&Haltepunkte..." ---------------------------------------

TEST_F(RunWalkFixture, BreakpointsByTheirKeyAndInTheirDialog) {
  window.SetText(kBrackets);
  window.SetModified(false);
  const auto marked = [this](int line) { return (edit.markersAtLine(line - 1) & kGutterMarks) != 0; };
  const auto breakpoints = [this] {
    std::vector<int> lines;
    for (int l = 1; l <= edit.lines(); ++l)
      if (window.Core().RunPlc().Breakpoints().HasBreakpointAt(l)) lines.push_back(l);
    return lines;
  };
  // Ctrl+B on three lines, then once more on the middle one: the gutter follows at once.
  for (int line : {5, 7, 9, 7}) {
    edit.setCursorPosition(line - 1, 3);
    Press(Qt::Key_B, Qt::ControlModifier);
  }
  EXPECT_EQ(breakpoints(), (std::vector<int>{5, 9}));
  for (int l = 1; l <= edit.lines(); ++l) EXPECT_EQ(marked(l), l == 5 || l == 9) << "line " << l;
  EXPECT_FALSE(window.IsModified()) << "a breakpoint is no change of the text";
  Press(Qt::Key_B, Qt::ControlModifier);  // line 7 again, for the dialog's rows
  edit.setCursorPosition(2, 4);           // the caret the dialog gives back
  const int top = edit.firstVisibleLine();

  struct Row {
    const char* what;
    std::function<void(BreakPointDlg&)> answer;
    std::vector<int> left;  // the breakpoints afterwards
  };
  // The right button on the second row opens the pop-up; its item by its access key.
  const auto popupItem = [this](const char* key) {
    return [this, key](BreakPointDlg& d) {
      QTreeWidget& rows = d.List();
      QTreeWidgetItem* second = rows.topLevelItem(1);
      ASSERT_NE(second, nullptr);
      const QPoint at = rows.visualItemRect(second).center();
      user.When<QMenu>([key](QMenu&) { UserKey(QChar::fromLatin1(key[0]).toUpper().unicode(), QString::fromLatin1(key)); });
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, rows.viewport()->mapToGlobal(at));
      QApplication::sendEvent(rows.viewport(), &menu);
      QApplication::processEvents();
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    };
  };
  const Row rows[] = {
      {"untouched OK (Return)", [](BreakPointDlg&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); }, {5, 7, 9}},
      {"untouched OK (click)",
       [](BreakPointDlg& d) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK"))); }, {5, 7, 9}},
      {"Esc", [](BreakPointDlg&) { UserKey(Qt::Key_Escape); }, {5, 7, 9}},
      {"Down to the second row, Esc",
       [this](BreakPointDlg& d) {
         d.List().setFocus(Qt::TabFocusReason);
         for (int i = 0; i < 3 && d.List().currentItem() != d.List().topLevelItem(1); ++i) UserKey(Qt::Key_Down);
         EXPECT_EQ(edit.CaretLine(), 7) << "the row's line, at once";
         UserKey(Qt::Key_Escape);
       },
       {5, 7, 9}},
      {"\"&Löschen\" on the second row", popupItem("l"), {5, 9}},
      {"\"&Alle löschen\"", popupItem("a"), {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> shown;
    user.When<BreakPointDlg>([&, answer = r.answer](BreakPointDlg& d) {
      for (int i = 0; i < d.List().topLevelItemCount(); ++i)
        shown.push_back((d.List().topLevelItem(i)->text(0) + u'|' + d.List().topLevelItem(i)->text(1)).toStdString());
      answer(d);
      // A deleted breakpoint leaves the gutter while the dialog is still up.
      for (int l : {5, 7, 9})
        EXPECT_EQ(marked(l), window.Core().RunPlc().Breakpoints().HasBreakpointAt(l)) << "line " << l;
    });
    MenuItem(Qt::Key_B, QStringLiteral("h"));
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    if (shown.size() == 3) {
      EXPECT_EQ(shown, (std::vector<std::string>{"5|LD    1", "7|MUL   3", "9|ST    Y"}));
    }
    EXPECT_EQ(breakpoints(), r.left);
    for (int l = 1; l <= edit.lines(); ++l)
      EXPECT_EQ(marked(l), std::count(r.left.begin(), r.left.end(), l) == 1) << "line " << l;
    EXPECT_EQ(edit.CaretLine(), 3) << "the caret comes back";
    EXPECT_EQ(edit.firstVisibleLine(), top);
    EXPECT_FALSE(window.IsModified());
    if (r.left.size() == 3) continue;
    for (int line : {5, 7, 9})  // back for the next row
      if (!window.Core().RunPlc().Breakpoints().HasBreakpointAt(line)) window.Core().ToggleBreakpoint(line);
    edit.setCursorPosition(2, 4);
  }
}

// ---- "M&erkerspeicher": the toggle, the grid's digits and its pop-up menu ----------------------

TEST_F(WalkFixture, TheMemoryWindowByItsToggleItsGridAndItsMenu) {
  MemEditor& memory = window.MemoryWindow();
  QAction* toggle = window.Action(C::ViewMemory);
  const uint8_t* markers = window.Core().RunPlc().Memories().GetMarkerArea().Memory();
  const QString title = window.windowTitle();
  // Alt+4: shown, the item ticked and the button down at once.
  Press(Qt::Key_4, Qt::AltModifier);
  ASSERT_TRUE(memory.isVisible());
  EXPECT_TRUE(toggle->isChecked());
  // A click on the first cell, then digits: a base-2 digit is written into the marker at once,
  // any other key changes nothing.
  BinaryGridWidget& grid = memory.Grid();
  QApplication::setActiveWindow(&memory);
  test::Click(&grid, grid.CaretRect().center());
  ASSERT_TRUE(grid.hasFocus());
  struct Row {
    const char* typed;
    uint8_t byte0;      // the marker byte afterwards
    const char* shown;  // the first cell afterwards
  };
  const Row binary[] = {{"1", 0x80, "10000000"}, {"2", 0x80, "10000000"}, {"x", 0x80, "10000000"}, {"01", 0xA0, "10100000"}};
  for (const Row& r : binary) {
    SCOPED_TRACE(r.typed);
    UserType(QString::fromLatin1(r.typed));
    EXPECT_EQ(markers[0], r.byte0);
    EXPECT_EQ(memory.View().Grid().LineText(0).substr(6, 8), r.shown);
  }
  // Its pop-up menu: "&hexadezimal" by its key rewrites the cells at once; typed digits follow.
  user.When<QMenu>([](QMenu&) { UserKey(Qt::Key_H, QStringLiteral("h")); });
  const QPoint inside(20, 40);
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, inside, memory.mapToGlobal(inside));
  QApplication::sendEvent(&memory, &menu);
  QApplication::processEvents();
  EXPECT_TRUE(user.AllAnswered());
  user.Forget();
  EXPECT_EQ(memory.DisplayMode(), 1);
  EXPECT_EQ(memory.View().Grid().LineText(0).substr(6, 2), "A0");
  EXPECT_EQ(memory.HeadingText().count(QLatin1Char('\n')), 0) << "one heading line";
  EXPECT_EQ(markers[0], 0xA0) << "switching writes the shown bytes back unchanged";
  const Row hex[] = {{"g", 0xA0, "A0"}, {"f", 0xF0, "F0"}, {"5", 0xF5, "F5"}};
  QApplication::setActiveWindow(&memory);
  grid.setFocus(Qt::MouseFocusReason);
  for (const Row& r : hex) {
    SCOPED_TRACE(r.typed);
    UserType(QString::fromLatin1(r.typed));
    EXPECT_EQ(markers[0], r.byte0);
    EXPECT_EQ(memory.View().Grid().LineText(0).substr(6, 2), r.shown);
  }
  // Its own close box releases the toggle; Alt+4 brings it back in the mode it had; Alt+4 twice
  // in a row leaves it as it was.
  QApplication::setActiveWindow(&window);
  edit.setFocus();
  memory.close();
  EXPECT_FALSE(memory.isVisible());
  EXPECT_FALSE(toggle->isChecked());
  Press(Qt::Key_4, Qt::AltModifier);
  EXPECT_TRUE(memory.isVisible());
  EXPECT_EQ(memory.DisplayMode(), 1);
  Press(Qt::Key_4, Qt::AltModifier);
  Press(Qt::Key_4, Qt::AltModifier);
  EXPECT_TRUE(memory.isVisible());
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(window.windowTitle(), title);
  EXPECT_FALSE(window.IsModified()) << "the markers are no part of the program text";
}

// ---- protected declaration lines: the commands that keep them ---------------------------------

TEST_F(WalkFixture, ProtectedLinesTurnOffSaveAsAndSurviveSelectAllAndNew) {
  window.SetText(kBrackets);
  window.SetModified(false);
  window.SetProtectedLineCount(4);  // as the block runtime sets them for the host's request
  QApplication::processEvents();
  const QString title = window.windowTitle();
  const std::string declarations = "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n";
  // "Speichern &unter..." is off: its key opens nothing.
  EXPECT_FALSE(window.Action(C::SaveAs)->isEnabled());
  bool asked = false;
  user.When<QDialog>([&asked](QDialog&) { asked = true; });
  MenuItem(Qt::Key_D, QStringLiteral("u"));
  EXPECT_FALSE(asked);
  user.Forget();
  // The menu stays open on the item that is off; Esc closes it and the keys go to the text again.
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  for (int i = 0; i < 2 && !edit.hasFocus(); ++i) UserKey(Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_TRUE(edit.hasFocus());
  // A click into the declarations puts the caret on the first free line.
  const int y = static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L,
                                                    edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L)));
  test::Click(edit.viewport(), QPoint(40, y + 4));
  QApplication::processEvents();
  EXPECT_EQ(edit.CaretLine(), 5);
  // Backspace at its start joins nothing.
  edit.setCursorPosition(4, 0);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(window.Text(), kBrackets);
  EXPECT_FALSE(window.IsModified());
  // Ctrl+A and typing replace the body only; the mark follows at once; Ctrl+Z takes it back.
  // (The control moves a selection out of the declarations with its next paint, which comes
  // before the next key a user types.)
  const auto settle = [this] {
    edit.viewport()->repaint();
    QApplication::processEvents();
  };
  Press(Qt::Key_A, Qt::ControlModifier);
  settle();
  UserType(QStringLiteral("x"));
  EXPECT_EQ(window.Text(), declarations + "x");
  EXPECT_TRUE(window.IsModified());
  Press(Qt::Key_Z, Qt::ControlModifier);
  settle();
  EXPECT_EQ(window.Text(), kBrackets);
  // Ctrl+N keeps the declarations and waits in a new body; the file name stays.
  window.SetModified(false);
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window.Text(), declarations + "\n    \n    RET");
  EXPECT_EQ(edit.CaretLine(), 6);
  EXPECT_EQ(window.windowTitle(), title);
  EXPECT_FALSE(window.Action(C::SaveAs)->isEnabled());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// ---- "Suchverzeichnisse...": untouched OK, Abbrechen, Esc, and the list's own buttons -----------

TEST_F(WalkFixture, TheSearchFoldersDialogTakesItsListOnlyAtOk) {
  const QString config = Path(QStringLiteral(".RELVO.CFG"));
  QDir(side.path()).mkpath(QStringLiteral("Bibliothek/Ä"));
  QDir(side.path()).mkpath(QStringLiteral("zwei"));
  const QString first = QDir(Path(QStringLiteral("Bibliothek/Ä"))).absolutePath();
  const QString second = QDir(Path(QStringLiteral("zwei"))).absolutePath();
  using Folders = std::vector<std::string>;
  // "&Optionen", then the arrow keys down to the item (it has no access key), Return.
  const auto open = [this](std::function<void(SearchPathDlg&)> answer) {
    user.When<QMenu>([](QMenu& m) {
      for (int i = 0; i < 5 && (m.activeAction() == nullptr || m.activeAction()->text() != QStringLiteral("Suchverzeichnisse..."));
           ++i)
        UserKey(Qt::Key_Down);
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    user.When<SearchPathDlg>(std::move(answer));
    Press(Qt::Key_O, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
  };
  const auto choose = [](SearchPathDlg& d, const QString& folder) {
    auto* model = qobject_cast<QFileSystemModel*>(d.Tree().model());
    ASSERT_NE(model, nullptr);
    d.Tree().setCurrentIndex(model->index(folder));
    EXPECT_TRUE(d.AddBtn->isEnabled());
    velix::test::ClickAsMouse(*d.AddBtn);
  };
  const auto rows = [](SearchPathDlg& d) {
    QStringList out;
    for (int i = 0; i < d.Rows().count(); ++i) out << d.Rows().item(i)->text();
    return out;
  };
  struct Row {
    const char* what;
    std::function<void(SearchPathDlg&)> answer;
    Folders after;  // the editor's folders afterwards
  };
  const Row table[] = {
      {"untouched OK (Return)", [](SearchPathDlg&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); }, {}},
      {"a folder added twice, OK", [&](SearchPathDlg& d) {
         EXPECT_FALSE(d.DelBtn->isEnabled() || d.UpBtn->isEnabled() || d.DownBtn->isEnabled()) << "no row chosen";
         choose(d, first);
         choose(d, first);
         EXPECT_EQ(rows(d), QStringList{first});
         velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK")));
       }, {first.toStdString()}},
      {"another added, Abbrechen", [&](SearchPathDlg& d) {
         choose(d, second);
         EXPECT_EQ(rows(d), (QStringList{first, second}));
         velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("Abbrechen")));
       }, {first.toStdString()}},
      {"another added, Esc", [&](SearchPathDlg& d) {
         choose(d, second);
         UserKey(Qt::Key_Escape);
       }, {first.toStdString()}},
      {"another added and moved up, OK", [&](SearchPathDlg& d) {
         choose(d, second);
         d.Rows().setCurrentRow(1);
         EXPECT_TRUE(d.UpBtn->isEnabled());
         velix::test::ClickAsMouse(*d.UpBtn);
         EXPECT_EQ(rows(d), (QStringList{second, first}));
         EXPECT_EQ(d.Rows().currentRow(), 0) << "the moved row stays chosen";
         UserKey(Qt::Key_Return, QStringLiteral("\r"));
       }, {second.toStdString(), first.toStdString()}},
      {"untouched OK on two", [](SearchPathDlg&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); },
       {second.toStdString(), first.toStdString()}},
      {"one deleted, Esc", [&](SearchPathDlg& d) {
         d.Rows().setCurrentRow(0);
         velix::test::ClickAsMouse(*d.DelBtn);
         EXPECT_EQ(rows(d), QStringList{first});
         UserKey(Qt::Key_Escape);
       }, {second.toStdString(), first.toStdString()}},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.what);
    QFile::remove(config);
    QStringList shown;
    open([&, answer = r.answer](SearchPathDlg& d) {
      shown = rows(d);
      answer(d);
    });
    EXPECT_EQ(window.Core().Options().searchFolders, r.after);
    EXPECT_TRUE(QFile::exists(config)) << "the options are written however the dialog closed";
    // The next editor reads the same list back.
    AwlEditorWindow again((side.path() + QStringLiteral("/RELVO.so")).toStdString(), side.path().toStdString());
    EXPECT_EQ(again.Core().Options().searchFolders, r.after);
    EXPECT_FALSE(window.IsModified());
  }
}


// ---- "&Eigenschaften...": an untouched OK marks the PLC's settings changed, Abbrechen and Esc not

TEST_F(WalkFixture, ThePropertiesDialogMarksTheSettingsOnlyAtOk) {
  const QString program = WriteProgram(QStringLiteral("e.AWL"));
  struct Row {
    const char* what;
    std::function<void(PropertiesDlg&)> answer;
    bool marked;  // the PLC's settings count as changed afterwards
  };
  const Row rows[] = {
      {"Abbrechen", [](PropertiesDlg& d) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("Abbrechen"))); }, false},
      {"Esc", [](PropertiesDlg&) { UserKey(Qt::Key_Escape); }, false},
      {"untouched OK (Return)", [](PropertiesDlg&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); }, true},
      {"untouched OK (click)", [](PropertiesDlg& d) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK"))); }, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    AwlEditorWindow w((side.path() + QStringLiteral("/RELVO.so")).toStdString(), side.path().toStdString());
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.Edit().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.Core().OpenAWLFile(program.toStdString()));
    ASSERT_FALSE(w.Core().RunPlc().IsModified());
    const std::string text = w.Text();
    // "&Start", the arrow keys down to the item (its access key is shared), Return.
    user.When<QMenu>([](QMenu& m) {
      for (int i = 0; i < 8 && (m.activeAction() == nullptr || m.activeAction()->text() != QStringLiteral("&Eigenschaften..."));
           ++i)
        UserKey(Qt::Key_Down);
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    user.When<PropertiesDlg>(r.answer);
    UserKey(Qt::Key_S, {}, Qt::AltModifier);
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    EXPECT_EQ(w.Core().RunPlc().IsModified(), r.marked);
    EXPECT_FALSE(w.IsModified()) << "the text is untouched";
    // The follow-up: Ctrl+N asks first exactly when the settings were marked (Abbrechen keeps all).
    const size_t asked = boxes.Boxes().size();
    if (r.marked) boxes.QueueAnswer(IDCANCEL);
    UserKey(Qt::Key_N, {}, Qt::ControlModifier);
    ASSERT_EQ(boxes.Boxes().size(), asked + (r.marked ? 1 : 0));
    if (r.marked) {
      EXPECT_EQ(boxes.Boxes().back().Caption, "Frage");
      EXPECT_EQ(w.Text(), text);
    } else {
      EXPECT_EQ(w.Text(), "");
    }
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
  }
}


// ---- Alt+1, Alt+3, "I&nfo über Relvo...", "Formatieren" by their keys -------------------------

TEST_F(WalkFixture, ViewTogglesInfoAndFormattingByTheirKeys) {
  struct Toggle {
    const char* what;
    int key;
    QAction* action;
    std::function<bool()> shown;
  };
  const Toggle toggles[] = {
      {"Alt+1", Qt::Key_1, window.Action(C::ViewMessages), [this] { return window.MessageList().isVisible(); }},
      {"Alt+3", Qt::Key_3, window.Action(C::ViewWatch), [this] { return window.WatchWindow().isVisible(); }},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.what);
    const bool before = t.action->isChecked();
    ASSERT_EQ(t.shown(), before);
    Press(t.key, Qt::AltModifier);
    EXPECT_EQ(t.action->isChecked(), !before);
    EXPECT_EQ(t.shown(), !before);
    Press(t.key, Qt::AltModifier);  // twice at once: as it was
    Press(t.key, Qt::AltModifier);
    EXPECT_EQ(t.action->isChecked(), !before);
    EXPECT_EQ(t.shown(), !before);
    Press(t.key, Qt::AltModifier);
    EXPECT_EQ(t.shown(), before);
    EXPECT_TRUE(edit.hasFocus()) << "the text keeps the keys";
  }
  // "I&nfo über Relvo...": OK by Return or click and Esc close it; nothing else changes.
  const std::function<void(SPSInfoDialog&)> infoAnswers[] = {
      [](SPSInfoDialog&) { UserKey(Qt::Key_Return, QStringLiteral("\r")); },
      [](SPSInfoDialog& d) { velix::test::ClickAsMouse(*ButtonNamed(d, QStringLiteral("OK"))); },
      [](SPSInfoDialog&) { UserKey(Qt::Key_Escape); },
  };
  for (const auto& answer : infoAnswers) {
    QString caption;
    user.When<SPSInfoDialog>([&caption, answer](SPSInfoDialog& d) {
      caption = d.windowTitle();
      answer(d);
    });
    MenuItem(Qt::Key_H, QStringLiteral("n"));
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
    EXPECT_EQ(caption, QStringLiteral("Info"));
    EXPECT_FALSE(window.IsModified());
  }
  // "Formatieren" (no access key: the arrow keys down to it): a program in any layout is laid
  // out anew, once; a text with a syntax error stays and the box says why.
  const auto format = [this] {
    user.When<QMenu>([](QMenu& m) {
      for (int i = 0; i < 20 && (m.activeAction() == nullptr || m.activeAction()->text() != QStringLiteral("Formatieren")); ++i)
        UserKey(Qt::Key_Down);
      UserKey(Qt::Key_Return, QStringLiteral("\r"));
    });
    Press(Qt::Key_B, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(user.AllAnswered());
    user.Forget();
  };
  const std::string messy = "PROGRAM P\nVAR_OUTPUT\nY:INT;\nEND_VAR\nLD 1\nST Y";
  window.SetText(messy);
  window.SetModified(false);
  edit.setCursorPosition(4, 0);
  format();
  const std::string formatted = window.Text();
  EXPECT_NE(formatted, messy);
  EXPECT_NE(formatted.find("LD"), std::string::npos);
  EXPECT_TRUE(window.IsModified());
  EXPECT_EQ(edit.CaretLine(), 5) << "the caret stays on its line";
  EXPECT_TRUE(window.Core().IsCompiled()) << "formatting compiles";
  format();
  EXPECT_EQ(window.Text(), formatted) << "formatted once is formatted";
  EXPECT_TRUE(boxes.Boxes().empty());
  const std::string broken = "PROGRAM P\nVAR_OUTPUT\nY:INT\nEND_VAR\nLD 1\nST Y";  // no ";"
  window.SetText(broken);
  format();
  EXPECT_EQ(window.Text(), broken);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Text, "Die AWL konnte aufgrund syntaktischer Fehler nicht formatiert werden!");
  EXPECT_EQ(boxes.Boxes()[0].Caption, "Fehler");
}

}  // namespace
}  // namespace velix::plc::editor
