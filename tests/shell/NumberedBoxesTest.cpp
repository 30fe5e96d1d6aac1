// The program's numbered boxes with the message texts missing (a damaged installation): a box
// whose text or caption is missing shows the texts' own notice under "Fehler" with the
// caller's buttons and icon, so a question still asks and answers.
#include <gtest/gtest.h>

#include <string>

#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::shell::test {
namespace {

class NumberedBoxes : public ::testing::Test {
 protected:
  void SetUp() override { form.Ui = &ui; }
  void TearDown() override { LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"); }
  TMainForm form;
  TScriptedUiServices ui;
};

TEST_F(NumberedBoxes, AMissingTextOrCaptionShowsTheNotice) {
  TStringTable table;
  table.Add(1141, "Die Datei wurde nicht gefunden.");
  table.Add(1008, "Datei");
  table.Add(1126, "Änderungen speichern?");
  SetStringLibrary(table);
  const struct {
    const char* Name;
    int Text, Caption;
    unsigned Flags;
    std::string Shown, Titled;
  } cases[] = {
      {"both there", 1141, 1008, MB_ICONERROR, "Die Datei wurde nicht gefunden.", "Datei"},
      {"the program's own caption", 1126, 0, MB_YESNOCANCEL | MB_ICONQUESTION, "Änderungen speichern?", "RT-VELIX"},
      {"text missing", 1588, 1008, MB_ICONERROR, kMissingTextMessage, kMissingTextCaption},
      {"caption missing", 1141, 1002, MB_ICONWARNING, kMissingTextMessage, kMissingTextCaption},
      {"question, text missing", 1615, 0, MB_YESNO | MB_ICONQUESTION, kMissingTextMessage, kMissingTextCaption},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ui.QueueAnswer(IDNO);
    EXPECT_EQ(form.MsgBox(c.Text, c.Caption, c.Flags), IDNO);
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(ui.Boxes().back().Text, c.Shown);
    EXPECT_EQ(ui.Boxes().back().Caption, c.Titled);
    EXPECT_EQ(ui.Boxes().back().Flags, c.Flags);
  }
  // A box composed around a numbered caption takes the notice when the caption is missing.
  form.MsgBoxText("Block PT1: 1,5", 1002, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes().back().Text, kMissingTextMessage);
  form.MsgBoxText("Block PT1: 1,5", 1008, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes().back().Text, "Block PT1: 1,5");
  EXPECT_EQ(ui.Boxes().back().Caption, "Datei");

  // A box composed of a block's name and numbered texts, its caption among them.
  ui.QueueAnswer(IDNO);
  EXPECT_EQ(form.MessageBox("PT1 " + form.MessageText(1436), form.MessageText(1116), MB_YESNO), IDNO);
  EXPECT_EQ(ui.Boxes().back().Text, kMissingTextMessage);
  EXPECT_EQ(ui.Boxes().back().Flags, unsigned{MB_YESNO});

  FreeStringLibrary();
  form.MsgBox(1141, 1008, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes().back().Text, kMissingTextMessage);
  EXPECT_EQ(ui.Boxes().back().Caption, kMissingTextCaption);
}

}  // namespace
}  // namespace velix::shell::test
