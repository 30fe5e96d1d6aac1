// The optimisation, batch and code-generation commands with fake dialogs: the row checks, the
// preparation of the diagram and its undoing, the command line only after a clean generation;
// and what the blocks are told after the simulation-parameter dialog.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/Block.h"
#include "shell/DisplayWindowCommands.h"
#include "shell/RunEnvironment.h"
#include "shell/SimParameterNotices.h"
#include "shell/StudyCodeCommands.h"
#include "studies/Optimisation.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

// A block whose run check and parameter notices are scripted and logged.
class TProbeBlock : public model::TBlock {
 public:
  // Names each probe "B" plus the block count before it is added, so the first probe is B0 and the
  // second B1; the log lines in the parameter-dialog and display-window tests rely on that
  // numbering.
  TProbeBlock(TMainForm* owner, int32_t typeId, std::vector<std::string>& log)
      : TBlock(owner, "T", typeId, 0, 1, 0, 0, 72, 52, false, -1), log_(log) {
    BlockName = "B" + std::to_string(owner->BlockList.Count());
  }
  // When set, CanSimulate reports false, so the run check before generation fails on this block.
  bool Refuse = false;
  bool CanSimulate() override { return !Refuse; }
  void SimParametersChanged() override { log_.push_back("changed " + BlockName); }
  void ShowDisplayWindow() override { log_.push_back("show " + BlockName); }
  void HideDisplayWindow() override { log_.push_back("hide " + BlockName); }

 private:
  // Shared with the fixture's log, so block calls, environment calls and dialog calls land in one
  // ordered sequence that the tests compare as a whole; the vector must outlive the block.
  std::vector<std::string>& log_;
};

// Writes superblock expansion and removal into the same log as the dialogs, and makes expansion
// fail when ExpandFails is set.
class TRecordingEnvironment : public TRunEnvironment {
 public:
  explicit TRecordingEnvironment(std::vector<std::string>& log) : log_(log) {}
  bool ExpandFails = false;
  bool ExpandSuperblocks(TMainForm&) override {
    log_.push_back("expand");
    return !ExpandFails;
  }
  void RemoveExpandedBlocks(TMainForm&) override { log_.push_back("remove"); }

 private:
  std::vector<std::string>& log_;
};

class StudyCodeCommandsTest : public ShellTest {
 protected:
  // Every dialog hook only appends a marker to the log, so a test learns which dialogs opened and
  // in what order by comparing the log with the sequence it expects.
  StudyCodeCommandsTest() : env(log) {
    dialogs.OptParDialog = [this] { log.push_back("opt rows"); };
    dialogs.OptRunDialog = [this] { log.push_back("opt run"); };
    dialogs.BatchParDialog = [this] { log.push_back("batch rows"); };
    // Records whether BatchRunActive is set while the run dialog is open; the row-dialog test
    // expects it set inside the dialog and cleared afterwards.
    dialogs.BatchRunDialog = [this] { log.push_back(form.BatchRunActive ? "batch run (active)" : "batch run"); };
    dialogs.CheckDuplicateNamesQuietly = [this] { log.push_back("names"); };
    // Returns generatorResult, or throws when generatorThrows is set, so one fixture drives the
    // clean, the failed and the throwing generation.
    dialogs.CodeGenerator = [this] {
      log.push_back("generate");
      if (generatorThrows) throw std::runtime_error("E/A-Fehler");
      return generatorResult;
    };
    dialogs.RunCommandLine = [this] { log.push_back("command"); };
    // Called in place of a hook that is left empty; the test of missing dialogs counts these
    // calls.
    dialogs.Missing = [this] { log.push_back("missing"); };
  }
  TProbeBlock* Add(int32_t typeId) {
    auto* b = new TProbeBlock(&form, typeId, log);
    form.BlockList.Add(b);
    return b;
  }
  // n gain blocks, each with one optimisation row; the first `active` of them active.
  void GainBlocks(int n, int active) {
    // The gain block type is replaced at most once per fixture, skipped when gainReplaced is
    // already set.
    if (!gainReplaced) UseTestGainBlock();
    for (int i = 0; i < n; ++i) {
      model::TBlock* b = form.CreateBlock(313, false, true, true, -1, false);
      ASSERT_NE(b, nullptr);
      b->BlockName = "P" + std::to_string(i);
    }
    // Rebuilds the optimisation rows from the blocks; the assertion then requires exactly one row
    // per gain block, so n = 3 gives 3 rows.
    form.RebuildOptParList();
    ASSERT_EQ(form.OptParList.Count(), n);
    // Example: n = 51 with active = 1 makes row 0 active and rows 1 to 50 inactive.
    for (int i = 0; i < n; ++i) form.OptParList.Get(i)->Active = i < active ? 1 : 0;
  }

  std::vector<std::string> log;
  TRecordingEnvironment env;
  TStudyCodeDialogs dialogs;
  int generatorResult = 0;
  bool generatorThrows = false;
};

TEST_F(StudyCodeCommandsTest, OptimisationStartsOnlyWithOneToFiftyActiveRows) {
  struct Case {
    int rows, active;
    const char* refusal;
  };
  // No active row refuses with the no-parameters text, whether or not rows exist. 50 active rows
  // are accepted and 51 are refused as too many. 51 rows with only 1 active are accepted, so the
  // limit counts active rows, not rows. In every case the command returns the number of active
  // rows.
  for (const Case c : {Case{0, 0, studies::kNoOptParametersText}, Case{3, 0, studies::kNoOptParametersText},
                       Case{50, 50, nullptr}, Case{51, 51, studies::kTooManyOptParametersText},
                       Case{51, 1, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.active) + " active");
    // Each case starts from an empty model and log, so the rows and markers of the previous case
    // do not carry over.
    form.ClearModel();
    log.clear();
    GainBlocks(c.rows, c.active);
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(Optimierungstarten1Click(form, dialogs), c.active);
    if (c.refusal) {
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(ui.Boxes().back().Text, c.refusal);
      EXPECT_EQ(ui.Boxes().back().Caption, "Fehler");
      // A refusal comes before any dialog opens, so nothing is logged.
      EXPECT_TRUE(log.empty());
    } else {
      EXPECT_EQ(ui.Boxes().size(), boxes);
      EXPECT_EQ(log, std::vector<std::string>{"opt run"});
    }
  }
}

// With no rows the command is refused; because AutoOptimise and CloseAfterRun are set, it posts
// exactly one command, "&Beenden", and clears AutoOptimise.
TEST_F(StudyCodeCommandsTest, RefusedOptimisationFromTheCommandLineEndsAnUnattendedProgram) {
  form.AutoOptimise = true;
  form.CloseAfterRun = true;
  Optimierungstarten1Click(form, dialogs);
  EXPECT_EQ(posted, std::vector<std::string>{"&Beenden"});
  EXPECT_FALSE(form.AutoOptimise);
}

// With no rows, each of the three commands shows its own box and opens nothing. With rows, even
// inactive ones, the quiet duplicate-name check runs before each row dialog. Starting the batch
// run builds the batch rows and sets BatchRunActive only while its dialog is open.
TEST_F(StudyCodeCommandsTest, RowDialogsNeedRowsAndCheckNamesQuietlyFirst) {
  Optimierungsparameterbearbeiten1Click(form, dialogs);
  Parametertabellebearbeiten1Click(form, dialogs);
  BatchLaufstarten1Click(form, dialogs);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{studies::kNoOptParametersText, "System enthält keine Exportparameter!",
                                                  "System enthält keine Exportparameter!"}));
  GainBlocks(2, 0);  // rows, none active: the row dialogs open all the same
  Optimierungsparameterbearbeiten1Click(form, dialogs);
  Parametertabellebearbeiten1Click(form, dialogs);
  BatchLaufstarten1Click(form, dialogs);
  EXPECT_EQ(log, (std::vector<std::string>{"names", "opt rows", "names", "batch rows", "batch run (active)"}));
  EXPECT_FALSE(form.BatchRunActive);
  EXPECT_EQ(form.BatchParList.Count(), 2);
}

// For each of the results 0, 1 and 2, expansion and removal enclose the generator, and the command
// line runs between them only for result 0; the generator's result is also the command's return
// value.
TEST_F(StudyCodeCommandsTest, CommandLineRunsOnlyAfterACleanGeneration) {
  Add(313);
  for (const int result : {0, 1, 2}) {
    log.clear();
    generatorResult = result;
    EXPECT_EQ(Codegenerieren1Click(form, ui, env, dialogs), result);
    std::vector<std::string> expected{"expand", "generate"};
    if (result == 0) expected.push_back("command");
    expected.push_back("remove");
    EXPECT_EQ(log, expected) << "result " << result;
  }
}

TEST_F(StudyCodeCommandsTest, PreparationUndoneWheneverExpansionWasTriedAndFailuresMarkTheStudy) {
  struct Case {
    const char* name;
    bool superblockRefuses, expandFails, blockRefuses, throws;
    std::vector<std::string> log;
    bool studyFailed;
  };
  // A refusal by the superblock comes before expansion, so nothing is removed. Once expansion has
  // been tried, removal follows even when the expansion or a later block check failed. A throwing
  // generator still leads to removal, but the exception passes out of the command and the study is
  // not marked failed.
  const Case cases[] = {
      {"superblock check fails", true, false, false, false, {}, true},
      {"expansion fails", false, true, false, false, {"expand", "remove"}, true},
      {"block check fails", false, false, true, false, {"expand", "remove"}, true},
      {"generator throws", false, false, false, true, {"expand", "generate", "remove"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.ClearModel();
    log.clear();
    Add(383)->Refuse = c.superblockRefuses;
    Add(313)->Refuse = c.blockRefuses;
    env.ExpandFails = c.expandFails;
    generatorThrows = c.throws;
    // StudyRunning is set so that a failed preparation has a study to mark.
    form.StudyRunning = true;
    form.StudyRunFailed = false;
    if (c.throws) EXPECT_THROW(Codegenerieren1Click(form, ui, env, dialogs), std::runtime_error);
    else EXPECT_EQ(Codegenerieren1Click(form, ui, env, dialogs), -1);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(form.StudyRunFailed, c.studyFailed);
  }
  // Outside a study a failed preparation marks nothing.
  form.StudyRunning = false;
  form.StudyRunFailed = false;
  env.ExpandFails = true;
  generatorThrows = false;
  Codegenerieren1Click(form, ui, env, dialogs);
  EXPECT_FALSE(form.StudyRunFailed);
}

// The identifier check runs between expansion and removal, and its lines reach the report
// unchanged. With no blocks the preparation fails, the command returns false and no report opens.
TEST_F(StudyCodeCommandsTest, ParameterIdentifierReportShownAfterThePreparedCheck) {
  Add(313);
  std::vector<std::string> shown;
  dialogs.CheckParamIdentAssignment = [this] {
    log.push_back("check");
    return std::vector<std::string>{"Zeile 1", "Zeile 2"};
  };
  dialogs.ParamIdentAssignReport = [&shown](const std::vector<std::string>& lines) { shown = lines; };
  EXPECT_TRUE(ParameteridentifierZuordnungprfen1Click(form, ui, env, dialogs));
  EXPECT_EQ(log, (std::vector<std::string>{"expand", "check", "remove"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"Zeile 1", "Zeile 2"}));
  form.ClearModel();  // an empty system cannot be prepared: no report
  shown.clear();
  EXPECT_FALSE(ParameteridentifierZuordnungprfen1Click(form, ui, env, dialogs));
  EXPECT_TRUE(shown.empty());
}

// The file choice comes first; then the blocks of type 402 are bound in list order, skipping the
// block between them, which gives blocks 0 and 2 here.
TEST_F(StudyCodeCommandsTest, IODescriptionChoiceReBindsEveryCCodeBlock) {
  Add(402);
  Add(313);
  Add(402);
  std::vector<model::TBlock*> bound;
  dialogs.SelectIODescribeFile = [this] { log.push_back("choose"); };
  dialogs.BindIOFunction = [&bound](model::TBlock& b) { bound.push_back(&b); };
  IOBeschreibungsdateiwhlen1Click(form, dialogs);
  EXPECT_EQ(log, std::vector<std::string>{"choose"});
  EXPECT_EQ(bound, (std::vector<model::TBlock*>{form.BlockList.Get(0), form.BlockList.Get(2)}));
}

// While a run goes on (held or not, a study's run too) the commands that prepare the diagram or
// re-bind its blocks are refused with the program's box before anything is expanded, checked,
// claimed or chosen; a study's run is not marked failed by the refusal.
TEST_F(StudyCodeCommandsTest, PreparingCommandsAreRefusedWhileARunGoesOn) {
  Add(383);
  Add(402);
  dialogs.CheckParamIdentAssignment = [this] {
    log.push_back("check");
    return std::vector<std::string>{};
  };
  dialogs.SelectIODescribeFile = [this] { log.push_back("choose"); };
  dialogs.BindIOFunction = [this](model::TBlock&) { log.push_back("bind"); };
  struct Command {
    const char* name;
    std::function<void()> give;
  };
  const Command commands[] = {
      {"generation", [this] { EXPECT_EQ(Codegenerieren1Click(form, ui, env, dialogs), -1); }},
      {"identifier check", [this] { EXPECT_FALSE(ParameteridentifierZuordnungprfen1Click(form, ui, env, dialogs)); }},
      {"preparation", [this] { EXPECT_FALSE(RunPrepared(form, ui, env, [this] { log.push_back("body"); })); }},
      {"I/O description", [this] { IOBeschreibungsdateiwhlen1Click(form, dialogs); }},
  };
  struct State {
    const char* name;
    bool paused, study;
  };
  for (const State s : {State{"running", false, false}, State{"paused", true, false}, State{"study's run", false, true}})
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + ", " + s.name);
      log.clear();
      const size_t boxes = ui.Boxes().size();
      // Running stays set for every command, while Paused and StudyRunning change per state, so
      // each of the three states is checked on its own.
      form.Running = true;
      form.Paused = s.paused;
      form.StudyRunning = s.study;
      form.StudyRunFailed = false;
      c.give();
      // Cleared right after the command, so that a failing expectation below cannot leave the next
      // case in a running state.
      form.Running = form.Paused = form.StudyRunning = false;
      // log.front() is streamed only when the expectation fails, that is when the log is not
      // empty, and it names the first step that ran.
      EXPECT_TRUE(log.empty()) << log.front();
      EXPECT_EQ(ui.Boxes().size(), boxes + 1);
      // Guarded so that back() is read only when exactly one new box appeared.
      if (ui.Boxes().size() == boxes + 1) {
        EXPECT_EQ(ui.Boxes().back().Text, "M1125");
        EXPECT_EQ(ui.Boxes().back().Caption, "RT-VELIX");
        // Only the icon bits of the flags are compared; the other bits may vary.
        EXPECT_EQ(ui.Boxes().back().Flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
      }
      EXPECT_FALSE(form.StudyRunFailed);
    }
}

TEST_F(StudyCodeCommandsTest, CommandsWithoutTheirDialogSayItIsMissing) {
  Add(313);
  GainBlocks(1, 1);
  // Only Missing is set here. Five commands call it once each, and generation calls it before any
  // expansion, so neither "expand" nor "remove" appears and the command returns -1.
  TStudyCodeDialogs none;
  none.Missing = dialogs.Missing;
  Optimierungstarten1Click(form, none);
  Optimierungsparameterbearbeiten1Click(form, none);
  BatchLaufstarten1Click(form, none);
  IOBeschreibungsdateiwhlen1Click(form, none);
  EXPECT_EQ(Codegenerieren1Click(form, ui, env, none), -1);
  EXPECT_EQ(log, std::vector<std::string>(5, "missing")) << "nothing prepared without a generator";
}

// The blocks are told only when the step size or the end time changed and the dialog was accepted.
// A change of the integration method alone, of the value display alone, or a cancel tells none.
// OnUpdateControls runs once in every case.
TEST_F(StudyCodeCommandsTest, ParameterDialogNoticesOnlyWhatChanged) {
  Add(313);
  Add(313);
  int updates = 0;
  form.OnUpdateControls = [&updates] { ++updates; };
  struct Case {
    const char* name;
    bool ok;
    std::function<void(TMainForm&)> edit;
    bool notified;
  };
  const Case cases[] = {
      {"step size", true, [](TMainForm& f) { f.StepSize /= 2; }, true},
      {"end time", true, [](TMainForm& f) { f.EndTime += 1; }, true},
      {"integration method only", true, [](TMainForm& f) { f.IntegrationMethod = 2; }, false},
      {"value display only", true, [](TMainForm& f) { f.ShowValueInTitle = !f.ShowValueInTitle; }, false},
      {"cancelled", false, [](TMainForm& f) { f.StepSize /= 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    updates = 0;
    Parameter1Click(form, [&] {
      c.edit(form);
      return c.ok;
    });
    // The notices follow the order of the block list, so B0 comes before B1.
    EXPECT_EQ(log, c.notified ? (std::vector<std::string>{"changed B0", "changed B1"}) : std::vector<std::string>{});
    EXPECT_EQ(updates, 1);
  }
}

// Show and then hide reach every block in list order, whatever its type.
TEST_F(StudyCodeCommandsTest, DisplayWindowsShownAndHiddenOnEveryBlock) {
  Add(364);
  Add(313);
  AlleAnzeigefensteranzeigen1Click(form);
  AlleAnzeigefensterverbergen1Click(form);
  EXPECT_EQ(log, (std::vector<std::string>{"show B0", "show B1", "hide B0", "hide B1"}));
}

}  // namespace
}  // namespace velix::shell::test
