// The revision control dialog with a scripted user: a new file, a revision with comment, the
// comment column, deleting with the question, passwords refused and accepted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>
#include <QTimer>
#include <filesystem>

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RevisionFile.h"
#include "shell/ui/RevisionDialogs.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// Runs `act` on the next modal dialog of type T once it shows.
template <class T>
void OnModal(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

struct RevisionForm {
  RevisionForm() {
    velix::test::TestApp();
    form.Ui = &ui;
    form.MessageText = [](int id) { return "M" + std::to_string(id); };
    dir = std::filesystem::temp_directory_path() / ("velix_rev_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    form.SystemFileName = "Anlage.BSY";
  }
  ~RevisionForm() { std::filesystem::remove_all(dir); }
  TMainForm form;
  velix::TScriptedUiServices ui;
  std::filesystem::path dir;
};

TEST(RevisionDialog, NewFileRevisionCommentAndDeletion) {
  RevisionForm f;
  TRevControlDialog dialog(nullptr, f.form);
  EXPECT_FALSE(dialog.SaveButton->isEnabled());
  OnModal<TRevControlSetPwdDialog>([](TRevControlSetPwdDialog& d) { d.OKBtn->click(); });
  dialog.NewFile((f.dir / "neu.brf").string());
  EXPECT_TRUE(dialog.SaveButton->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Revisionskontrolle - neu.brf");
  std::string error;
  EXPECT_EQ(shell::ReadRevisionFile((f.dir / "neu.brf").string(), error), (shell::TRevisionLines{"[PASSWORD]", ""}));

  OnModal<TRevControlCommDialog>([](TRevControlCommDialog& d) {
    d.Edit1->setText("Jäger");
    d.Memo1->setPlainText("erste Zeile\nzweite Zeile");
    d.OKBtn->click();
  });
  dialog.SaveRevisionClick();
  ASSERT_EQ(dialog.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.ListView->topLevelItem(0)->text(0), "Anlage.BSY");
  EXPECT_EQ(dialog.ListView->topLevelItem(0)->text(2), "Jäger");
  EXPECT_EQ(dialog.ListView->topLevelItem(0)->text(3), "erste Zeile ...");
  // The date column holds the whole date and time in the list's font.
  const QString when = dialog.ListView->topLevelItem(0)->text(1);
  EXPECT_EQ(when.size(), 19) << when.toStdString();
  const int margin = dialog.ListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, dialog.ListView) + 1;
  EXPECT_GE(dialog.ListView->columnWidth(1), dialog.ListView->fontMetrics().horizontalAdvance(when) + 2 * margin)
      << when.toStdString();

  // Cancelling the comment still saves, with empty editor and comment.
  OnModal<TRevControlCommDialog>([](TRevControlCommDialog& d) { d.CancelBtn->click(); });
  dialog.SaveRevisionClick();
  ASSERT_EQ(dialog.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.ListView->topLevelItem(1)->text(2), "");
  EXPECT_EQ(dialog.ListView->topLevelItem(1)->text(3), "");

  dialog.ListView->setCurrentItem(dialog.ListView->topLevelItem(0));
  f.ui.QueueAnswer(velix::IDNO);
  dialog.DeleteSelected();
  EXPECT_EQ(dialog.ListView->topLevelItemCount(), 2) << "No keeps the revision";
  f.ui.QueueAnswer(velix::IDYES);
  dialog.DeleteSelected();
  ASSERT_EQ(dialog.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(f.ui.Boxes().back().Text, "M1615");
  const auto stored = shell::ReadRevisionFile((f.dir / "neu.brf").string(), error);
  ASSERT_TRUE(stored);
  EXPECT_EQ(shell::RevisionRows(*stored).size(), 1u) << "every change is written at once";
  dialog.grab().save(QString(VELIX_BINARY_DIR) + "/revision_dialog.png");
}

// The comment holds the memo's lines: a final line break adds no empty line (which the list would
// show as a further comment line, " ...").
TEST(RevisionDialog, CommentKeepsTheMemosLines) {
  const struct {
    const char* Memo;
    std::vector<std::string> Lines;
    const char* Column;
  } cases[] = {
      {"", {}, ""},
      {"eins", {"eins"}, "eins"},
      {"eins\n", {"eins"}, "eins"},
      {"eins\nzwei\n", {"eins", "zwei"}, "eins ..."},
      {"eins\n\n", {"eins", ""}, "eins ..."},
      {"\n", {""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Memo);
    RevisionForm f;
    TRevControlDialog dialog(nullptr, f.form);
    OnModal<TRevControlSetPwdDialog>([](TRevControlSetPwdDialog& d) { d.OKBtn->click(); });
    dialog.NewFile((f.dir / "k.brf").string());
    const QString memo = QString::fromUtf8(c.Memo);
    OnModal<TRevControlCommDialog>([memo](TRevControlCommDialog& d) {
      d.Memo1->setPlainText(memo);
      d.OKBtn->click();
    });
    dialog.SaveRevisionClick();
    ASSERT_EQ(dialog.ListView->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.ListView->topLevelItem(0)->text(3).toStdString(), c.Column);
    std::string error;
    const auto stored = shell::ReadRevisionFile((f.dir / "k.brf").string(), error);
    ASSERT_TRUE(stored) << error;
    const auto comment = shell::RevisionComment(*stored, 0);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->second, c.Lines);
  }
}

// A revision file that cannot be written is reported and not shown as the open one.
TEST(RevisionDialog, NewFileThatCannotBeWrittenIsNotShownAsOpen) {
  RevisionForm f;
  TRevControlDialog dialog(nullptr, f.form);
  OnModal<TRevControlSetPwdDialog>([](TRevControlSetPwdDialog& d) { d.OKBtn->click(); });
  dialog.NewFile((f.dir / "fehlt" / "neu.brf").string());
  EXPECT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_FALSE(dialog.SaveButton->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Revisionskontrolle");
}

// A new file that cannot be written leaves the file shown before as the revision file, with its
// rows, its caption and its lines.
TEST(RevisionDialog, RefusedNewFileKeepsTheFileShown) {
  RevisionForm f;
  const std::string shown = (f.dir / "alt.brf").string();
  {
    TRevControlDialog dialog(nullptr, f.form);
    OnModal<TRevControlSetPwdDialog>([](TRevControlSetPwdDialog& d) { d.OKBtn->click(); });
    dialog.NewFile(shown);
    OnModal<TRevControlCommDialog>([](TRevControlCommDialog& d) { d.OKBtn->click(); });
    dialog.SaveRevisionClick();
    ASSERT_EQ(dialog.ListView->topLevelItemCount(), 1);
  }
  TRevControlDialog dialog(nullptr, f.form);
  ASSERT_EQ(dialog.ListView->topLevelItemCount(), 1);
  const std::vector<std::string> refused = {(f.dir / "fehlt" / "neu.brf").string(), "/proc/neu.brf"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const size_t boxes = f.ui.Boxes().size();
    OnModal<TRevControlSetPwdDialog>([](TRevControlSetPwdDialog& d) { d.OKBtn->click(); });
    dialog.NewFile(name);
    EXPECT_EQ(f.ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(f.form.RevisionFileName, shown);
    EXPECT_EQ(dialog.ListView->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Revisionskontrolle - alt.brf");
    EXPECT_FALSE(std::filesystem::exists(name));
  }
  // The dialog still holds the shown file: a further revision goes there.
  OnModal<TRevControlCommDialog>([](TRevControlCommDialog& d) { d.OKBtn->click(); });
  dialog.SaveRevisionClick();
  EXPECT_EQ(dialog.ListView->topLevelItemCount(), 2);
  std::string error;
  const auto lines = shell::ReadRevisionFile(shown, error);
  ASSERT_TRUE(lines.has_value()) << error;
  EXPECT_EQ(shell::RevisionRows(*lines).size(), 2u);
}

// A password is taken only when the file keeps it as typed: every character in Windows-1252 and
// none of the three bytes a line cannot hold. The fields show "*" for every character.
TEST(RevisionDialog, PasswordsTheFileCannotKeepAreRefused) {
  RevisionForm f;
  struct Case {
    const char* Password;
    bool Taken;
  };
  const Case cases[] = {{"łódź", false}, {"aò", false}, {"õ", false}, {"ÿ", false},
                        {"Maß € 5", true},  {"", true},     {"Geheim", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Password);
    TRevControlSetPwdDialog set(nullptr, f.form);
    set.Edit1->setText(QString::fromUtf8(c.Password));
    set.Edit2->setText(QString::fromUtf8(c.Password));
    const size_t boxes = f.ui.Boxes().size();
    set.OKBtnClick();
    EXPECT_EQ(set.result() == QDialog::Accepted, c.Taken);
    if (!c.Taken) {
      ASSERT_EQ(f.ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(f.ui.Boxes().back().Text,
                "Das Paßwort enthält Zeichen, die in der Datei nicht gespeichert werden können.");
      EXPECT_EQ(f.ui.Boxes().back().Caption, "Fehler");
    }
  }
  TRevControlSetPwdDialog set(nullptr, f.form);
  TRevControlGetPwdDialog get(nullptr, f.form, "abc");
  for (QLineEdit* e : {set.Edit1, set.Edit2, get.Edit1}) {
    e->ensurePolished();
    e->setText("abc");
    EXPECT_EQ(e->displayText(), "***");
  }
}

TEST(RevisionDialog, PasswordsMustMatchAndBeRight) {
  RevisionForm f;
  TRevControlSetPwdDialog set(nullptr, f.form);
  set.Edit1->setText("Geheim");
  set.Edit2->setText("geheim");
  set.OKBtnClick();
  EXPECT_NE(set.result(), QDialog::Accepted) << "case counts";
  EXPECT_EQ(f.ui.Boxes().back().Text, "Bestätigung fehlerhaft");
  set.Edit2->setText("Geheim");
  set.OKBtnClick();
  EXPECT_EQ(set.result(), QDialog::Accepted);

  // Opening a file with a password: a wrong one is refused, Cancel leaves everything as it was.
  TRevControlDialog dialog(nullptr, f.form);
  const std::string file = std::string(VELIX_TEST_DATA) + "/revisions/two.brf";
  OnModal<TRevControlGetPwdDialog>([&f](TRevControlGetPwdDialog& d) {
    d.Edit1->setText("falsch");
    d.OKBtnClick();
    EXPECT_EQ(f.ui.Boxes().back().Text, "Paßwort fehlerhaft!");
    d.reject();
  });
  dialog.OpenFile(file);
  EXPECT_EQ(dialog.ListView->topLevelItemCount(), 0);
  EXPECT_EQ(f.form.RevisionFileName, "*.BRF");
  OnModal<TRevControlGetPwdDialog>([](TRevControlGetPwdDialog& d) {
    d.Edit1->setText("Geheim");
    d.OKBtnClick();
  });
  dialog.OpenFile(file);
  EXPECT_EQ(dialog.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(f.form.RevisionFileName, file);
}

}  // namespace
}  // namespace velix::ui::test
