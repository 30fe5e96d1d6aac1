// The enabling rules of the command table, the menu tree, the control panel's caption and the
// background window's place.
#include <gtest/gtest.h>

#include <set>

#include "model/Block.h"
#include "shell/CommandTable.h"

namespace velix::shell {
namespace {

class ControlStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stub turns every message id into "M" plus the id, so captions and titles that embed a
    // message can be compared as literal strings, as with "M1587" in the read-only title.
    form.MessageText = [](int id) { return "M" + std::to_string(id); };
  }
  model::TBlock* AddBlock(int typeId = 313) {
    // Every block gets the same name, place and size; only the type id varies, and the block is
    // handed to the form's BlockList as a raw pointer.
    auto* b = new model::TBlock(&form, "P", typeId, 1, 1, 0, 0, 72, 52, false, -1);
    form.BlockList.Add(b);
    return b;
  }
  // Recomputed from the current form and context on each call, so a test can change a field and
  // call again, as the selection test does.
  TControlStates States() const { return ComputeControlStates(form, context); }
  TMainForm form;
  TControlContext context;
};

TEST_F(ControlStatesTest, RunCommandsFollowRunningBlocksPauseAndRealTime) {
  struct TCase {
    const char* What;
    bool Running, Paused, RealTime, StepRequested, RealTimeProcess;
    int Blocks;
    // start, endless, stop, pause, pause checked, step item, step button, open, sc98, sc99, sc96, sc97
    std::array<bool, 12> Expected;
  };
  // Each row lists the form's flags, the block count and the twelve expected states in the order
  // of the comment above; for instance, "paused, step pending" keeps the pause check but greys the
  // step item and button.
  const TCase cases[] = {
      {"empty system", false, false, false, true, false, 0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"loaded, idle", false, false, false, true, false, 2, {1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1}},
      {"idle in pause mode", false, true, false, true, false, 2, {1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"running", true, false, false, false, false, 2, {0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"running, paused", true, true, false, false, false, 2, {0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}},
      {"paused, step pending", true, true, false, true, false, 2, {0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
      {"real time keeps the check", false, true, true, true, false, 2, {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"real-time process", false, false, true, true, true, 2, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1}},
      {"paused, no blocks", false, true, false, true, false, 0, {0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1}},
  };
  for (const TCase& c : cases) {
    // Clearing first makes each case start with exactly c.Blocks blocks, since the fixture's form
    // lives across all cases.
    form.BlockList.Clear();
    for (int i = 0; i < c.Blocks; ++i) AddBlock();
    form.Running = c.Running, form.Paused = c.Paused, form.RealTime = c.RealTime;
    form.SingleStepRequested = c.StepRequested, form.RealTimeProcess = c.RealTimeProcess;
    const TControlStates s = States();
    // Gathered in the same order as Expected, so one EXPECT_EQ compares the whole row and names
    // the failing case.
    const std::array<bool, 12> got{s.Enabled(kCmdStart),       s.Enabled(kCmdEndless),
                                   s.Enabled(kCmdStop),        s.Enabled(kCmdPause),
                                   s.Checked(kPanelPause),     s.Enabled(kCmdSingleStep),
                                   s.Enabled(kPanelStep),      s.Enabled(kPanelOpen),
                                   s.Enabled(SystemCommandKey(98)), s.Enabled(SystemCommandKey(99)),
                                   s.Enabled(SystemCommandKey(96)), s.Enabled(SystemCommandKey(97))};
    EXPECT_EQ(got, c.Expected) << c.What;
    // The panel's buttons and the menu items agree.
    EXPECT_EQ(s.Enabled(kPanelStart), s.Enabled(kCmdStart)) << c.What;
    EXPECT_EQ(s.Enabled(kPanelStop), s.Enabled(kCmdStop)) << c.What;
    // The menu item and its tool are not greyed: the open command refuses itself during a run.
    EXPECT_TRUE(s.Enabled(kCmdOpen)) << c.What;
    // In every row the tool with key 1003 stays enabled, like the open menu item.
    EXPECT_TRUE(s.Enabled(ToolKey(1003))) << c.What;
  }
}

TEST_F(ControlStatesTest, ReadOnlySystemKeepsStartButNoEditing) {
  // A selected block is needed so that the editing items would otherwise be offered; read-only
  // must still grey them while start and Block-Info stay usable.
  AddBlock()->Selected = true;
  form.ReadOnly = true;
  form.SystemFileName = "/home/u/anlage/KESSEL.BSY";
  const TControlStates s = States();
  // Only the file name of the path appears in the title, followed by the message text in
  // parentheses.
  EXPECT_EQ(s.ApplicationTitle, "RT-VELIX - KESSEL.BSY (M1587)");
  EXPECT_TRUE(s.Enabled(kCmdStart));
  for (const char* item : {"Datei &speichern", "Block &bearbeiten", "Block &löschen", "Block &drehen", "K&opieren",
                           "Block a&ktiv", "&Text einfügen", "&Parameter...", "&Zugriffsschutz..."})
    EXPECT_FALSE(s.Enabled(item)) << item;
  EXPECT_TRUE(s.Enabled("Block-&Info"));
}

TEST_F(ControlStatesTest, TitleAndStudyRuns) {
  EXPECT_EQ(States().ApplicationTitle, "RT-VELIX");
  // A path with backslash separators still gives just "A.BSY" in the title.
  form.SystemFileName = "C:\\Sim\\A.BSY";
  EXPECT_EQ(States().ApplicationTitle, "RT-VELIX - A.BSY");
  form.StudyRunning = true;
  AddBlock()->Selected = true;
  const TControlStates s = States();
  // With StudyRunning set, TitleChanged is false even though the title text would differ from the
  // earlier empty-file title.
  EXPECT_FALSE(s.TitleChanged);
  EXPECT_FALSE(s.Enabled("Block a&ktiv"));
  // Between a study's runs its stop is still offered (the study stops before its next run).
  EXPECT_TRUE(s.Enabled(kCmdStop));
  EXPECT_TRUE(s.Enabled(SystemCommandKey(99)));
}

TEST_F(ControlStatesTest, SelectionConnectionsQualityBlocksAndPaste) {
  model::TBlock* a = AddBlock();
  model::TBlock* b = AddBlock();
  // Block b's input 1 is wired to a's output 1, so the selected b has an incoming connection but
  // no outgoing one.
  b->Inputs[1] = {a, 1};
  b->Selected = true;
  TControlStates s = States();
  EXPECT_TRUE(s.Enabled("&Eingangsverbindungen löschen"));
  EXPECT_FALSE(s.Enabled("&Ausgangsverbindungen löschen"));
  EXPECT_FALSE(s.Enabled("Einfü&gen"));
  // Paste depends only on the context's CopyFileReadable flag, not on the form.
  context.CopyFileReadable = true;
  EXPECT_TRUE(States().Enabled("Einfü&gen"));
  EXPECT_TRUE(States().Enabled("&Güteindex-Block einfügen"));
  EXPECT_FALSE(States().Enabled(kCmdOptimise));
  // Once a block of type 451 exists, the insert item for the quality block is withdrawn and
  // optimise becomes enabled; pausing then greys optimise again.
  AddBlock(451);
  EXPECT_FALSE(States().Enabled("&Güteindex-Block einfügen"));
  EXPECT_TRUE(States().Enabled(kCmdOptimise));
  form.Paused = true;
  EXPECT_FALSE(States().Enabled(kCmdOptimise));
}

TEST(CommandTable, MenuTreeIsAUsableCommandTable) {
  std::set<std::string> captions;
  int top = 0, blockEntries = 0;
  int previousLevel = 0;
  for (const TMenuEntry& e : MainMenuEntries()) {
    // Each entry may go at most one level deeper than the one before, so the flat list always
    // describes a valid tree.
    EXPECT_LE(e.Level, previousLevel + 1) << e.Caption << ": a level is skipped";
    previousLevel = e.Level;
    if (e.Level == 0) ++top;
    if (e.Tag) ++blockEntries;
    // Separators and tagged block entries may repeat; every other caption must be unique, since
    // captions serve as command keys.
    if (std::string(e.Caption) == "-" || e.Tag) continue;
    EXPECT_TRUE(captions.insert(e.Caption).second) << "caption twice: " << e.Caption;
  }
  EXPECT_EQ(top, 10);
  EXPECT_GT(blockEntries, 100);
  for (const char* c : {kCmdStart, kCmdEndless, kCmdStop, kCmdPause, kCmdSingleStep, kCmdOpen, kCmdQuit, kCmdSettings,
                        kCmdOptimise, "&Pegel...", "Code &generieren..."})
    EXPECT_TRUE(captions.count(c)) << c;
}

// The panel's status line says "Pause" only while the run is held: a real-time run goes on with the
// pause switched on (it keeps its mark for a later run without real time).
TEST(RuntimeWindows, ControlPanelStatusSaysPauseOnlyWhileTheRunIsHeld) {
  struct TCase {
    bool Running, Paused, RealTime;
    const char* Expected;
  };
  for (const TCase& c : {TCase{false, false, false, "Bereit, t = 1.5"}, TCase{false, true, true, "Bereit, t = 1.5"},
                         TCase{true, false, false, "Simulation läuft, t = 1.5"}, TCase{true, true, false, "Pause, t = 1.5"},
                         TCase{true, true, true, "Simulation läuft, t = 1.5"},
                         TCase{true, false, true, "Simulation läuft, t = 1.5"}}) {
    TMainForm form;
    form.Running = c.Running, form.Paused = c.Paused, form.RealTime = c.RealTime;
    // The padded time "  1.5 " is shown trimmed; "Pause" appears only when running, paused and not
    // in real time.
    EXPECT_EQ(ControlPanelRunTime(form, "  1.5 "), c.Expected) << c.Running << c.Paused << c.RealTime;
    // Whatever the flags, the progress text for 52 begins with the status text.
    EXPECT_EQ(ControlPanelProgress(form, 52).substr(0, ControlPanelStatus(form).size()), ControlPanelStatus(form));
  }
}

TEST(RuntimeWindows, ControlPanelCaptionAndBackgroundPlace) {
  EXPECT_EQ(ControlPanelCaption(0), "RT-VELIX Control Panel  (0 Blöcke geladen)");
  EXPECT_EQ(ControlPanelCaption(12), "RT-VELIX Control Panel  (12 Blöcke geladen)");
  struct TCase {
    TScreenRect Bar, Expected;
  };
  for (const TCase& c : {
           // A bar on the top or bottom leaves a window 742 rows tall beside it, a bar on the left
           // or right one 966 columns wide; a top bar of height 28 puts the window's top at 27.
           TCase{{0, 0, 1024, 28}, {0, 27, 1024, 27 + 742}},    // top
           TCase{{0, 740, 1024, 768}, {0, 0, 1024, 742}},       // bottom
           TCase{{0, 0, 60, 768}, {60, 0, 60 + 966, 768}},      // left
           TCase{{964, 0, 1024, 768}, {0, 0, 966, 768}},        // right
       })
    EXPECT_EQ(FitToWorkArea(c.Bar, 1024, 768), c.Expected) << c.Bar.Left << "," << c.Bar.Top;
}

}  // namespace
}  // namespace velix::shell
