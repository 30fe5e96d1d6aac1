// The main window's numbered boxes without their texts: a damaged installation (no string table
// beside the program, or one that lacks a number) must still show a box that says so, under the
// caller's flags, so that a question is still answered and nothing is shown blank.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "blocks/static_logic/Timers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::shell::test {
namespace {

class NumberedBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Ui = &ui;
    form.MessageText = [this](int id) { return missing.contains(id) ? std::string() : "M" + std::to_string(id); };
  }

  TScriptedUiServices ui;
  TMainForm form;
  std::set<int> missing;
};

// The program's own table for a while, with numbers taken out of it.
class TTableWithout {
 public:
  explicit TTableWithout(std::set<int> missing) {
    if (StringLibrary() != nullptr) saved_ = *StringLibrary();
    TStringTable table;
    for (int id = 1000; id < 1700; ++id)
      if (!missing.contains(id)) table.Add(id, "#" + std::to_string(id));
    SetStringLibrary(table);
  }
  ~TTableWithout() {
    if (saved_) SetStringLibrary(*saved_);
    else FreeStringLibrary();
  }
  TTableWithout(const TTableWithout&) = delete;
  TTableWithout& operator=(const TTableWithout&) = delete;

 private:
  std::optional<TStringTable> saved_;
};

TEST_F(NumberedBoxes, AMissingTextOrCaptionShowsTheFallbackUnderTheCallersFlags) {
  struct TCase {
    const char* What;
    std::set<int> Missing;
    int TextId, CaptionId;
    bool Composed;  // the text handed in whole, the caption by number
    std::string Text, Caption;
  };
  const std::string fallback = kMissingTextMessage, error = kMissingTextCaption;
  const TCase cases[] = {
      {"both present", {}, 1668, 1002, false, "M1668", "M1002"},
      {"default caption", {}, 1668, 0, false, "M1668", "RT-VELIX"},
      {"text missing", {1668}, 1668, 1002, false, fallback, error},
      {"text missing, default caption", {1668}, 1668, 0, false, fallback, error},
      {"caption missing", {1002}, 1668, 1002, false, fallback, error},
      {"both missing", {1668, 1002}, 1668, 1002, false, fallback, error},
      {"given text, caption present", {}, 0, 1001, true, "Block PT1!", "M1001"},
      {"given text, caption missing", {1001}, 0, 1001, true, fallback, error},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    missing = c.Missing;
    const size_t before = ui.Boxes().size();
    const unsigned flags = MB_YESNO | MB_ICONQUESTION;
    ui.QueueAnswer(IDNO);
    const int answer = c.Composed ? form.MsgBoxText("Block PT1!", c.CaptionId, flags) : form.MsgBox(c.TextId, c.CaptionId, flags);
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    const auto& box = ui.Boxes().back();
    EXPECT_EQ(box.Text, c.Text);
    EXPECT_EQ(box.Caption, c.Caption);
    EXPECT_EQ(box.Flags, flags);
    EXPECT_EQ(answer, IDNO);
  }
}

// Boxes that put a block's name or a file's name around a numbered text: the caller's composition
// must not hide that the number is missing (a box reading only "PT1!" says nothing).
TEST_F(NumberedBoxes, AComposedBoxWithAMissingNumberShowsTheFallback) {
  missing = {1224, 1116};
  const std::string fallback = kMissingTextMessage;
  struct TCase {
    const char* What;
    TBoxText Text, Caption;
    bool Fallback;
  };
  const TCase cases[] = {
      {"name after a missing text", form.Numbered(1224) + "PT1" + "!", "RT-VELIX", true},
      {"name before a missing text", std::string("PT1") + " " + form.Numbered(1224), form.Numbered(1002), true},
      {"missing caption", std::string("PT1: ") + form.Numbered(1436), form.Numbered(1116), true},
      {"format of a missing text", form.Numbered(1224).Formatted({"PT1"}), "RT-VELIX", true},
      {"format of a present text", form.Numbered(1667).Formatted({"PT1"}), form.Numbered(1002), false},
      {"present text and caption", form.Numbered(1433) + " PT1!", form.Numbered(1001), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    form.MessageBox(c.Text, c.Caption, MB_ICONERROR);
    const auto& box = ui.Boxes().back();
    EXPECT_EQ(box.Text == fallback, c.Fallback) << box.Text;
    EXPECT_EQ(box.Caption == kMissingTextCaption, c.Fallback) << box.Caption;
    EXPECT_EQ(box.Flags, unsigned(MB_ICONERROR));
  }
}

// A block's refusal at the run's start, composed from the program's table: with the number in the
// table the box names the block; without it the box says that its text is missing.
TEST_F(NumberedBoxes, ABlocksRefusalWithoutItsTextShowsTheFallback) {
  for (const bool withText : {true, false}) {
    SCOPED_TRACE(withText ? "with the text" : "without it");
    TTableWithout table(withText ? std::set<int>{} : std::set<int>{1100});
    form.StepSize = 0.1L;
    blocks::TPWM pwm(&form);
    pwm.BlockName = "Modulator";
    pwm.T0 = 0.01L;
    EXPECT_FALSE(pwm.CanSimulate());
    const auto& box = ui.Boxes().back();
    EXPECT_EQ(box.Text, withText ? "Modulator: #1100" : kMissingTextMessage);
    EXPECT_EQ(box.Caption, withText ? "#1116" : kMissingTextCaption);
    EXPECT_TRUE(box.Flags & MB_ICONSTOP);
  }
}

}  // namespace
}  // namespace velix::shell::test
