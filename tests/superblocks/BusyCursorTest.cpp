// The wait cursor around the lengthy operations on the diagram: superblock expansion, the
// removal of the expanded blocks, routing before drawing and the evaluation-order command. It
// is shown through the form's user-interface services and taken away on every path.
#include <stdexcept>

#include "model/Router.h"
#include "shell/EvalOrderCommand.h"
#include "shell/SuperblockExpansion.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

namespace {

const std::vector<std::string> kOnce = {"busy", "idle"};

// A user interface whose message boxes fail, as a box that cannot be shown would.
class TFailingBoxes : public TScriptedUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    TScriptedUiServices::MessageBox(text, caption, flags);
    throw std::runtime_error("box failed");
  }
};

}  // namespace

TEST_F(SuperblockTest, EachLengthyDiagramOperationIsBusyOnceAndEndsIdle) {
  ASSERT_TRUE(Open(Data("nested.bsy"))) << ::testing::PrintToString(Messages());
  struct TCase {
    const char* Name;
    std::function<void()> Operation;
    std::vector<std::string> Log;
  };
  const TCase cases[] = {
      {"expansion", [&] { EXPECT_TRUE(shell::ExpandSuperblocks(form)); }, kOnce},
      {"removal of the expanded blocks", [&] { shell::RemoveExpandedBlocks(form); }, kOnce},
      {"routing of changed wires",
       [&] {
         form.RoutesDirty = true;
         model::RouteConnections(form);
       },
       kOnce},
      {"drawing without changed wires",
       [&] {
         form.RoutesDirty = false;
         model::RouteConnections(form);
       },
       {}},
  };
  for (const TCase& c : cases) {
    TScriptedUiServices fresh;
    form.Ui = &fresh;
    c.Operation();
    EXPECT_EQ(fresh.BusyLog(), c.Log) << c.Name;
    EXPECT_EQ(fresh.BusyDepth(), 0) << c.Name;
  }
  form.Ui = &ui;
  EXPECT_TRUE(ui.Boxes().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(SuperblockTest, FailedExpansionShowsItsMessageWhileBusyAndEndsIdle) {
  auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 150, 25);
  s->FileName = "fehlt.sbl";
  EXPECT_FALSE(shell::ExpandSuperblocks(form));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text.rfind("M1224", 0), 0u);
  EXPECT_EQ(ui.Boxes()[0].BusyDepth, 1);
  EXPECT_EQ(ui.BusyLog(), kOnce);

  // The message itself fails: the cursor is restored on the way out all the same.
  TFailingBoxes failing;
  form.Ui = &failing;
  EXPECT_THROW(shell::ExpandSuperblocks(form), std::runtime_error);
  EXPECT_EQ(failing.Boxes().size(), 1u);
  EXPECT_EQ(failing.BusyLog(), kOnce);
  EXPECT_EQ(failing.BusyDepth(), 0);
  form.Ui = &ui;
}

TEST_F(SuperblockTest, EvaluationOrderIsShownOverTheExpandedDiagramUnderTheWaitCursor) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  TRecordingEnvironment env;
  int32_t shownBlocks = 0;
  std::vector<int32_t> shownOrder;
  int busyWhileShown = -1;
  ASSERT_TRUE(shell::BlockReihenfolge1Click(form, ui, env, [&] {
    shownBlocks = form.BlockList.Count();
    shownOrder = form.EvalOrder;
    busyWhileShown = ui.BusyDepth();
  })) << ::testing::PrintToString(Messages());
  // Both levels expanded (3 top-level blocks, 3 + 2 inside), every block in the order.
  EXPECT_EQ(shownBlocks, 8);
  EXPECT_EQ(shownOrder.size(), 8u);
  EXPECT_EQ(busyWhileShown, 1);
  EXPECT_EQ(form.BlockList.Count(), 3);
  // The whole command, the expansion and the removal after the dialog inside it.
  EXPECT_EQ(ui.BusyLog(), (std::vector<std::string>{"busy", "busy", "idle", "busy", "idle", "idle"}));
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SuperblockTest, EvaluationOrderCommandCleansUpOnEveryPath) {
  ASSERT_TRUE(Open(Data("nested.bsy")));
  TRecordingEnvironment env;
  // The dialog fails: the expanded blocks still go and the cursor is idle.
  EXPECT_THROW(shell::BlockReihenfolge1Click(form, ui, env, [] { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(ui.BusyDepth(), 0);

  // A superblock whose file is gone: refused by its check, no dialog.
  auto* outer = dynamic_cast<studies::TSuperblock*>(Find("Regelstrecke"));
  ASSERT_NE(outer, nullptr);
  outer->FileName = Temp("fehlt.sbl");
  bool shown = false;
  EXPECT_FALSE(shell::BlockReihenfolge1Click(form, ui, env, [&] { shown = true; }));
  EXPECT_FALSE(shown);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text.rfind("M1667", 0), 0u);
  EXPECT_EQ(ui.Boxes()[0].BusyDepth, 1);
  EXPECT_EQ(form.BlockList.Count(), 3);
  EXPECT_EQ(ui.BusyDepth(), 0);

  // While running nothing is expanded.
  form.Running = true;
  EXPECT_FALSE(shell::BlockReihenfolge1Click(form, ui, env, [&] { shown = true; }));
  form.Running = false;
  EXPECT_FALSE(shown);
  EXPECT_EQ(Messages().back(), "M1125");
  EXPECT_EQ(form.BlockList.Count(), 3);
}

}  // namespace velix::superblocks::test
