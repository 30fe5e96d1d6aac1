// The main window's numbered boxes without their texts: a damaged installation (no string table
// beside the program, or one that lacks a number) must still show a box that says so, under the
// caller's flags, so that a question is still answered and nothing is shown blank.
#include <gtest/gtest.h>

#include <set>

#include "foundation/MessageBoxes.h"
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

}  // namespace
}  // namespace velix::shell::test
