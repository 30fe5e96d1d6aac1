// The revision control dialog with a scripted user: a new file, a revision with comment, the
// comment column, deleting with the question, passwords refused and accepted.
#include <gtest/gtest.h>

#include <QApplication>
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
