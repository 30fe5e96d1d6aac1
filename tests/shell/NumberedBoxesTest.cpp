// The program's numbered boxes with the message texts missing (a damaged installation): a box
// whose text or caption is missing shows the texts' own notice under "Fehler" with the
// caller's buttons and icon, so a question still asks and answers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "blocks/static_logic/Timers.h"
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


// Boxes that put a block's or a file's name around a numbered text: the caller's composition must
// not hide that the number is missing (a box reading only "PT1!" says nothing).
TEST_F(NumberedBoxes, AComposedBoxWithAMissingNumberShowsTheNotice) {
  TStringTable table;
  table.Add(1667, "Block %s: Datei fehlt.");
  table.Add(1002, "Dateifehler");
  table.Add(1433, "Fehler im Block");
  table.Add(1001, "Simulationsfehler");
  SetStringLibrary(table);  // 1224, 1116 and 1436 missing
  const struct {
    const char* What;
    TBoxText Text, Caption;
    bool Notice;
  } cases[] = {
      {"name after a missing text", form.Numbered(1224) + "PT1" + "!", "RT-VELIX", true},
      {"name before a missing text", std::string("PT1") + " " + form.Numbered(1224), form.Numbered(1002), true},
      {"missing caption", std::string("PT1: ") + form.Numbered(1436), form.Numbered(1116), true},
      {"format of a missing text", form.Numbered(1224).Formatted({"PT1"}), "RT-VELIX", true},
      {"format of a present text", form.Numbered(1667).Formatted({"PT1"}), form.Numbered(1002), false},
      {"present text and caption", form.Numbered(1433) + " PT1!", form.Numbered(1001), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    form.MessageBox(c.Text, c.Caption, MB_ICONERROR);
    ASSERT_FALSE(ui.Boxes().empty());
    const auto& box = ui.Boxes().back();
    EXPECT_EQ(box.Text == kMissingTextMessage, c.Notice) << box.Text;
    EXPECT_EQ(box.Caption == kMissingTextCaption, c.Notice) << box.Caption;
    EXPECT_EQ(box.Flags, unsigned{MB_ICONERROR});
  }
  // The program's own caption around a composed text (a superblock's refusal, a fuzzy block's).
  form.MsgBoxText(form.Numbered(1423) + " Regelstrecke!", 0, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes().back().Text, kMissingTextMessage);
  EXPECT_EQ(ui.Boxes().back().Caption, kMissingTextCaption);
}

// A block's refusal at the run's start, composed from the program's table: with the number in the
// table the box names the block; without it the box says that its text is missing.
TEST_F(NumberedBoxes, ABlocksRefusalWithoutItsTextShowsTheNotice) {
  for (const bool withText : {true, false}) {
    SCOPED_TRACE(withText ? "with the text" : "without it");
    TStringTable table;
    for (int id = 1000; id < 1700; ++id)
      if (withText || id != 1100) table.Add(id, "#" + std::to_string(id));
    SetStringLibrary(table);
    form.StepSize = 0.1L;
    blocks::TPWM pwm(&form);
    pwm.BlockName = "Modulator";
    pwm.T0 = 0.01L;
    EXPECT_FALSE(pwm.CanSimulate());
    ASSERT_FALSE(ui.Boxes().empty());
    const auto& box = ui.Boxes().back();
    EXPECT_EQ(box.Text, withText ? "Modulator: #1100" : kMissingTextMessage);
    EXPECT_EQ(box.Caption, withText ? "#1116" : kMissingTextCaption);
    EXPECT_TRUE(box.Flags & MB_ICONSTOP);
  }
}

}  // namespace
}  // namespace velix::shell::test
