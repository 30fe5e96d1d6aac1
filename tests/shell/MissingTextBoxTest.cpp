// A box built from a numbered text that the string table lacks (a damaged installation) shows
// "String-Resource nicht gefunden!" under "Fehler" with the caller's buttons and icon: a box by
// number, a box composed from numbered texts, and a box with a missing caption alike. A box after
// it, and every box whose texts are there, shows its own text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/SuperblockGroup.h"

namespace velix::test {
namespace {

// Each row shows one box through the form and checks only the last box the scripted UI recorded.
// SetUp installs a small table with 1431, 1116 and 1125, leaving 1436 and 1002 out. TearDown
// reloads the full resource table, because the string library outlives the fixture. The rows rely
// on the texts the table holds and lacks, so they fail if either set changes.
constexpr int kPresentText = 1431, kPresentCaption = 1116, kMissingText = 1436, kMissingCaption = 1002;

class MissingTextBox : public ::testing::Test {
 protected:
  void SetUp() override {
    TStringTable table;
    table.Add(kPresentText, "Vorhandener Text");
    table.Add(kPresentCaption, "Vorhandene Überschrift");
    table.Add(1125, "Nicht während eines Laufs!");
    SetStringLibrary(table);
    form.Ui = &ui;
  }
  // The last row frees the library, so without this reload later tests would start with no texts
  // at all.
  void TearDown() override { LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"); }
  TScriptedUiServices ui;
  TMainForm form;
};

TEST_F(MissingTextBox, EveryBoxWithAMissingNumberedTextNamesTheTable) {
  struct Row {
    const char* Name;
    std::function<int()> Show;
    unsigned Flags;
    // When true, the expected text and caption are the notice constants, and the row's own Text
    // and Caption strings go unused.
    bool Missing;
    std::string Text, Caption;
  };
  // For rows with these flags, the loop queues IDNO first so the scripted box has an answer, and
  // then checks that the answer is returned.
  const unsigned question = MB_YESNO | MB_ICONQUESTION;
  // Order matters: the literal row checks that a notice leaves no state behind, and the last row
  // frees the library, so it must stay last.
  const std::vector<Row> rows = {
      {"text by number missing", [&] { return form.MsgBox(kMissingText, 0, MB_ICONERROR); }, MB_ICONERROR, true, "", ""},
      {"caption by number missing", [&] { return form.MsgBox(kPresentText, kMissingCaption, question); }, question,
       true, "", ""},
      {"a literal box after them", [&] { return form.MessageBox("Hallo", "RT-VELIX", MB_OK); }, MB_OK, false,
       "Hallo", "RT-VELIX"},
      {"composed text with a missing part",
       [&] {
         return form.MessageBox("PT1 (USER1) " + form.MessageText(kMissingText), form.MessageText(kPresentCaption),
                                MB_ICONERROR);
       },
       MB_ICONERROR, true, "", ""},
      {"composed caption missing",
       [&] { return form.MessageBox(form.MessageText(kPresentText) + " PT1!", form.MessageText(kMissingCaption),
                                    MB_ICONWARNING); },
       MB_ICONWARNING, true, "", ""},
      {"composed from texts that are there",
       [&] { return form.MessageBox(form.MessageText(kPresentText) + " PT1!", form.MessageText(kPresentCaption),
                                    MB_ICONERROR); },
       MB_ICONERROR, false, "Vorhandener Text PT1!", "Vorhandene Überschrift"},
      {"by numbers that are there", [&] { return form.MsgBox(kPresentText, kPresentCaption, question); }, question,
       false, "Vorhandener Text", "Vorhandene Überschrift"},
      {"the program's own box by number",
       [&] {
         // The run flag and the freed table together mean the click's refusal can only be shown
         // with its numbered texts missing. The name prompt answers false.
         form.Running = true;
         FreeStringLibrary();
         shell::GruppierenzuSuperblock1Click(form, [](std::string&) { return false; });
         return 0;
       },
       MB_ICONERROR, true, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const size_t before = ui.Boxes().size();
    if (r.Flags == question) ui.QueueAnswer(IDNO);
    const int answer = r.Show();
    // Each row must add exactly one box, so a row that shows none or several fails here.
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    const TScriptedUiServices::Box& box = ui.Boxes().back();
    EXPECT_EQ(box.Flags, r.Flags);
    if (r.Flags == question) EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(box.Text, r.Missing ? kMissingTextMessage : r.Text);
    EXPECT_EQ(box.Caption, r.Missing ? kMissingTextCaption : r.Caption);
  }
}

}  // namespace
}  // namespace velix::test
