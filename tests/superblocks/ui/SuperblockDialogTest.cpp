// The superblock dialog (offscreen): the interface of the chosen file in two port lists, the
// search for another file, the export parameters, and a block that changes on OK only.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <sstream>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/DataFileDialogs.h"
#include "model/ui/DialogServices.h"
#include "model/ui/ExportParDialog.h"
#include "platform/BmpFile.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/QtUiServices.h"
#include "studies/ui/DialogRegistry.h"
#include "studies/ui/SuperblockDialog.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {
namespace {

using ui::TSuperblockDialog;

// The open dialog answers with the name set in Next (cancelled when empty).
class TChooser : public TDataFileDialogs {
 public:
  // Answer given by the next ExecuteOpen; an empty string makes that call report a cancelled
  // dialog.
  std::string Next;
  std::vector<std::string> Offered;  // "start name | filter" of every call
  // Records the start name and filter of every call, even a cancelled one, then overwrites `name`
  // only when an answer is set, so a cancel leaves the caller's name as it was.
  bool ExecuteOpen(std::string& name, const std::string& filter) override {
    Offered.push_back(name + " | " + filter);
    if (Next.empty()) return false;
    name = Next;
    return true;
  }
  // The save dialog and the project information are always refused here; the dialog cases below
  // use only the open dialog.
  bool ExecuteSave(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return false; }
};

// One float export parameter for WriteSbl: the inner block's name and type id, the parameter's
// name and index, and the value stored in the file.
struct TPar {
  const char* Block;
  int32_t TypeId;
  const char* Name;
  int32_t Index;
  long double Value;
};

// The port lines of ports named prefix1 .. prefixN at pin 1.
std::vector<std::string> Lines(const std::string& prefix, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    const std::string number = (i < 10 ? " " : "") + std::to_string(i);
    lines.push_back(number + ": " + prefix + std::to_string(i) + "( 1)");
  }
  return lines;
}

// The text of every row of a port list, top to bottom, for comparison with Lines or the kInner
// lists.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// The port lists the dialog shows for the fixture file inner.sbl: one input on Glied, one output
// on Halbe.
const std::vector<std::string> kInnerIn = {" 1: Glied( 1)"}, kInnerOut = {" 1: Halbe( 1)"};
// Start of the question shown when a search picks a file while the block holds export parameters;
// IDYES keeps the held values, IDNO takes the new file's.
const char* const kQuestion = "Exportparameter-Werte in neuen Superblock übernehmen?";

// Presses OK in the export table once it is open, with `value` as the first value.
void EditFirstExportValueWhenOpen(const QString& value) {
  // Must be called before the click that opens the table, because that click does not return until
  // the table closes; the zero timer fires inside the table's own event loop, and while no table
  // is the active modal widget it schedules itself again.
  QTimer::singleShot(0, [value] {
    auto* table = dynamic_cast<ui::TExportParDialog*>(QApplication::activeModalWidget());
    if (table == nullptr) return EditFirstExportValueWhenOpen(value);
    // Row 1 is the first export parameter; Button1 is the table's OK, which closes it and returns
    // control to the clicking code.
    table->SetValueCell(1, value);
    table->Button1->click();
  });
}

}  // namespace

class SuperblockDialogTest : public SuperblockTest {
 protected:
  void SetUp() override {
    SuperblockTest::SetUp();
    // The Qt application must exist before any dialog is built.
    velix::test::TestApp();
    // Message boxes of the Qt dialogs go to the scripted services, so ui.Boxes() holds them and
    // queued answers reply to them.
    ui::SetAppUiServices(&ui);
    // Cleared before and after each test so a folder set by one test does not reach the next.
    ui::BlockDialogServices() = {};
    ui::BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;
    // Both hooks are static members of the dialog and outlive the fixture, so TearDown resets them
    // to null before `chooser` and `this` are gone.
    TSuperblockDialog::FileDialogs = &chooser;
    // Edit records the file it would open and reports success without starting anything.
    TSuperblockDialog::StartEditor = [this](const std::string& name) {
      started.push_back(name);
      return true;
    };
    // kopie.sbl has 2 inputs, 1 output and K = 7, T = 0.1 on Glied; fuenfzig.sbl has 50 pins each
    // side, viele_ein.sbl and viele_aus.sbl one more than that on one side.
    WriteSbl("kopie.sbl", 2, 1, {{"Glied", 314, "K", 1, 7}, {"Glied", 314, "T", 2, 0.1L}});
    WriteSbl("zwei.sbl", 2, 2, {});
    WriteSbl("ohne.sbl", 1, 1, {});
    WriteSbl("fuenfzig.sbl", 50, 50, {{"E1", 313, "K", 1, 2}});
    WriteSbl("viele_ein.sbl", 51, 1, {});
    WriteSbl("viele_aus.sbl", 1, 51, {});
  }
  // The hooks are cleared before the base class removes the temporary folder.
  void TearDown() override {
    TSuperblockDialog::FileDialogs = nullptr;
    TSuperblockDialog::StartEditor = nullptr;
    ui::BlockDialogServices() = {};
    ui::SetAppUiServices(nullptr);
    SuperblockTest::TearDown();
  }

  // A superblock file's head and interface: inputs E1..En and outputs A1..An, each at pin 1
  // of inner block i - 1, then the export parameters.
  void WriteSbl(const std::string& name, int inputs, int outputs, const std::vector<TPar>& pars) {
    rtl::TTextWriter file{std::filesystem::path(Temp(name))};
    // Head lines written exactly as given; the dialog reads the interface that follows them.
    for (const char* line : {"[Version]", "6.1.1.268", "[File Access]", "100   ", "36686"})
      file.WriteLn(line);
    for (int i = 0; i < 8; ++i) file.WriteLn("! ");
    // The counts line "inputs   outputs", then for each port its name line and a line "block index
    // pin"; port i sits on inner block i - 1, so output 50 has block index 49.
    file.Write(inputs).Write("   ").WriteLn(outputs);
    for (int i = 1; i <= inputs; ++i) file.WriteLn("E" + std::to_string(i)).Write(i - 1).Write("   ").WriteLn(1);
    for (int k = 1; k <= outputs; ++k) file.WriteLn("A" + std::to_string(k)).Write(k - 1).Write("   ").WriteLn(1);
    // Each parameter is a float ('F') with a range wide enough that any test value is accepted,
    // written by the model's own record writer.
    file.WriteLn("[Export Parameter Count]");
    file.WriteLn(static_cast<int>(pars.size()));
    for (const TPar& p : pars) {
      model::TExportPar par;
      par.BlockName = p.Block;
      par.TypeId = p.TypeId;
      par.ParamName = p.Name;
      par.ParamIndex = p.Index;
      par.Kind = 'F';
      par.FloatMin = -1e30L;
      par.FloatMax = 1e30L;
      par.FloatValue = p.Value;
      par.WriteToFile(file);
    }
    // No inner blocks: the files carry only their interface and export parameters.
    file.WriteLn("[Block Count]");
    file.WriteLn(0);
    // An ASSERT in a void helper ends only this call; SetUp goes on with the next file.
    ASSERT_TRUE(file.Commit());
  }

  // The superblock "Teil" on `file` with its pins; the listed inputs are fed by a constant, the
  // listed outputs feed a P block.
  studies::TSuperblock* Superblock(const std::string& file, int inputs, int outputs,
                                   const std::vector<int>& wiredIn, const std::vector<int>& wiredOut) {
    auto* s = Add(new studies::TSuperblock(&form, -1, false), "Teil", 200, 100);
    s->FileName = file;
    // "*.SBL" is the block's name for no file chosen, so only a real name reloads the header; the
    // counts set after it overwrite the file's, letting a case give the block pins the file does
    // not have.
    if (file.find('*') == std::string::npos) s->ReloadSuperblockHeader(false);
    s->NumInputs = static_cast<uint8_t>(inputs);
    s->NumOutputs = static_cast<uint8_t>(outputs);
    // Size follows the pin counts just set, so it is recomputed after them.
    s->UpdateSize();
    // Constant Qi at height 60 * i feeds input i; P block Zk is fed from output k, so these pins
    // count as connected when a new file would drop them.
    for (int i : wiredIn) Wire(Add(new blocks::TConst(&form, 0, 0, false, -1), "Q" + std::to_string(i), 25, 60 * i), 1, s, i);
    for (int k : wiredOut) Wire(s, k, Add(new blocks::TP(&form, false, -1), "Z" + std::to_string(k), 400, 60 * k), 1);
    return s;
  }

  // The block's whole record as text; equal records before and after a case mean the dialog left
  // the block unchanged.
  static std::string Record(studies::TSuperblock& s) {
    rtl::TTextWriter text;
    s.WriteToFile(text);
    return text.Bytes();
  }

  // First export parameter of that name; a missing one fails the test and yields 0.
  static long double Value(const studies::TExportParList& pars, const std::string& name) {
    for (int32_t i = 0; i < pars.Count(); ++i)
      if (pars.Get(i)->ParamName == name) return pars.Get(i)->FloatValue;
    ADD_FAILURE() << "no export parameter " << name;
    return 0;
  }

  TChooser chooser;
  std::vector<std::string> started;
};

TEST_F(SuperblockDialogTest, CasesOfTheDialog) {
  using TAct = std::function<void(TSuperblockDialog&)>;
  struct TCase {
    const char* Name;
    std::string File;  // the block's file when the dialog opens
    int Inputs, Outputs;
    std::vector<int> WiredIn, WiredOut;
    long double HeldK;  // the block's value of the exported K (when it has one)
    TAct Act;
    std::vector<std::string> In, Out;  // the port lists afterwards
    std::vector<std::string> Boxes;    // the start of every box shown, in order
    bool Changes;                      // whether the block's record changes
    TAct Check;
  };
  // The returned action sets the open dialog's answer, queues a reply for the question box only
  // when `answer` is nonzero, then presses Search; name and answer are copied because the action
  // runs after this call returns.
  auto search = [&](const std::string& name, int answer) {
    return [&, name, answer](TSuperblockDialog& d) {
      chooser.Next = name;
      if (answer != 0) ui.QueueAnswer(answer);
      d.SearchButton->click();
    };
  };
  // A pointer to member lets one helper type a name and press OK or Edit.
  auto typeAndPress = [](const std::string& name, QPushButton* TSuperblockDialog::*button) {
    return [name, button](TSuperblockDialog& d) {
      d.FilenameEdit->setText(QString::fromStdString(name));
      (d.*button)->click();
    };
  };
  // Checks K in the dialog's working copy, which is what search and the export table change before
  // OK.
  auto workK = [&](long double k) {
    return [&, k](TSuperblockDialog& d) { EXPECT_EQ(Value(d.WorkingCopy().ExportPars, "K"), k); };
  };
  const std::vector<TCase> cases = {
      {"opens on its file", "inner.sbl", 1, 1, {1}, {1}, 1, nullptr, kInnerIn, kInnerOut, {}, false,
       [&](TSuperblockDialog& d) { EXPECT_EQ(d.FilenameEdit->text().toStdString(), Data("inner.sbl")); }},
      {"opens with no file chosen", "*.SBL", 0, 0, {}, {}, 0, nullptr, {}, {}, {}, false, nullptr},
      {"opens on a missing file", "fehlt.sbl", 1, 1, {}, {}, 0, nullptr, {}, {}, {"M1667"}, false, nullptr},
      {"search keeps the held values", "inner.sbl", 1, 1, {}, {}, 5, search(Temp("kopie.sbl"), IDYES),
       Lines("E", 2), Lines("A", 1), {kQuestion}, false, workK(5)},
      {"search takes the new file's values", "inner.sbl", 1, 1, {}, {}, 5, search(Temp("kopie.sbl"), IDNO),
       Lines("E", 2), Lines("A", 1), {kQuestion}, false, workK(7)},
      {"search without export parameters asks nothing", "*.SBL", 0, 0, {}, {}, 0,
       search(Data("inner.sbl"), 0), kInnerIn, kInnerOut, {}, false,
       [&](TSuperblockDialog& d) {
         // Only one open dialog was shown, started on "*.sbl" with the file filter built from text
         // 1491.
         ASSERT_EQ(chooser.Offered.size(), 1u);
         EXPECT_EQ(chooser.Offered[0], "*.sbl | M1491 (*.sbl)|*.SBL|");
         // T comes from inner.sbl itself, since no held values were asked about.
         EXPECT_EQ(Value(d.WorkingCopy().ExportPars, "T"), 0.2L);
       }},
      {"search dropping a connected input", Temp("zwei.sbl"), 2, 2, {2}, {2}, 0,
       search(Data("inner.sbl"), 0), {}, {}, {"M1105"}, false, nullptr},
      {"search dropping a connected output", Temp("zwei.sbl"), 2, 2, {1}, {2}, 0,
       search(Data("inner.sbl"), 0), {}, {}, {"M1420"}, false, nullptr},
      {"search for fifty inputs and outputs", "*.SBL", 0, 0, {}, {}, 0, search(Temp("fuenfzig.sbl"), 0),
       Lines("E", 50), Lines("A", 50), {}, false, nullptr},
      {"search for 51 inputs", "inner.sbl", 1, 1, {}, {}, 5, search(Temp("viele_ein.sbl"), IDYES), {}, {},
       {kQuestion, "M1423Teil!"}, false,
       [&](TSuperblockDialog& d) {
         // The refused 51-input file leaves the two parameters of the block's own file.
         EXPECT_EQ(d.WorkingCopy().ExportPars.Count(), 2);  // untouched by the refused file
         workK(5)(d);
       }},
      {"search for 51 outputs", "*.SBL", 0, 0, {}, {}, 0, search(Temp("viele_aus.sbl"), 0), {}, {},
       {"M1423Teil!"}, false, nullptr},
      {"parameters of a file without any", Temp("ohne.sbl"), 1, 1, {}, {}, 0,
       [](TSuperblockDialog& d) { d.ExportParButton->click(); }, Lines("E", 1), Lines("A", 1),
       {"Superblock enthält keine Export-Parameter!"}, false,
       [&](TSuperblockDialog&) { EXPECT_EQ(ui.Boxes().back().Caption, "Hinweis"); }},
      {"parameters edit the working copy", "inner.sbl", 1, 1, {}, {}, 1,
       [](TSuperblockDialog& d) {
         // Scheduled before the click, which blocks until the table closes.
         EditFirstExportValueWhenOpen("4");
         d.ExportParButton->click();
       },
       kInnerIn, kInnerOut, {}, false, workK(4)},
      {"edit starts the second instance", "inner.sbl", 1, 1, {}, {}, 1,
       [](TSuperblockDialog& d) { d.EditButton->click(); }, kInnerIn, kInnerOut, {}, false,
       [&](TSuperblockDialog&) { EXPECT_EQ(started, std::vector<std::string>{Data("inner.sbl")}); }},
      {"OK takes the new interface", "*.SBL", 0, 0, {}, {}, 0,
       typeAndPress(Temp("FUENFZIG"), &TSuperblockDialog::OKBtn), {}, {}, {}, true,
       [&](TSuperblockDialog& d) {
         // ".SBL" appended to the typed name, found whatever its case; the name keeps the
         // letters typed.
         auto& b = static_cast<studies::TSuperblock&>(d.Block);
         EXPECT_EQ(d.result(), QDialog::Accepted);
         EXPECT_EQ(b.FileName, Temp("FUENFZIG.SBL"));
         EXPECT_EQ(std::make_pair(b.InputCount, b.OutputCount), std::make_pair(50, 50));
         // Unary plus promotes the uint8_t counts to int, so the pair compares and prints as
         // numbers.
         EXPECT_EQ(std::make_pair(+b.NumInputs, +b.NumOutputs), std::make_pair(50, 50));
         EXPECT_EQ(b.InputPorts[50].PortName, "E50");
         EXPECT_EQ(b.OutputPorts[50].BlockIndex, 49);
         EXPECT_GT(b.Height, 100);  // grown for 50 pins
         ASSERT_EQ(b.ExportPars.Count(), 1);
         EXPECT_EQ(b.ExportPars.Get(0)->BlockName, "E1");
         EXPECT_EQ(b.ExportPars.Get(0)->FloatValue, 2.0L);
         EXPECT_TRUE(b.CanSimulate());  // pins and file agree
       }},
      {"OK with a file dropping a connected input", Temp("zwei.sbl"), 2, 2, {2}, {}, 0,
       typeAndPress(Data("inner.sbl"), &TSuperblockDialog::OKBtn), Lines("E", 2), Lines("A", 2),
       {"M1105"}, false, nullptr},
      {"a file refused for a connected pin still shows the name the search found, in the letters typed",
       Temp("zwei.sbl"), 2, 2, {2}, {}, 0, typeAndPress(Data("INNER"), &TSuperblockDialog::EditButton),
       Lines("E", 2), Lines("A", 2), {"M1105"}, false,
       [&](TSuperblockDialog& d) {
         // The typed "INNER" shows as "INNER.SBL" although the file was refused for the connected
         // input 2.
         EXPECT_EQ(d.FilenameEdit->text().toStdString(), Data("INNER.SBL"));
         EXPECT_TRUE(started.empty());
       }},
      {"cancel after a search and new values", "inner.sbl", 1, 1, {1}, {1}, 5,
       [&](TSuperblockDialog& d) {
         // The search and the edited K reach the working copy only; Cancel leaves the block's
         // record as it was.
         search(Temp("kopie.sbl"), IDNO)(d);
         EditFirstExportValueWhenOpen("9");
         d.ExportParButton->click();
         d.CancelBtn->click();
       },
       Lines("E", 2), Lines("A", 1), {kQuestion}, false, workK(9)},
  };
  // Model, scripted answers, chooser and started editors are reset for every case, so boxes and
  // calls belong to that case alone.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    // Assigning a fresh object keeps the address registered in SetUp, so the dialog still reports
    // to `ui`.
    ui = TScriptedUiServices();
    chooser = TChooser();
    started.clear();
    studies::TSuperblock* s = Superblock(c.File, c.Inputs, c.Outputs, c.WiredIn, c.WiredOut);
    // HeldK replaces K only where the block's file exports one; other cases have no K to set.
    for (int32_t i = 0; i < s->ExportPars.Count(); ++i)
      if (s->ExportPars.Get(i)->ParamName == "K") s->ExportPars.Get(i)->FloatValue = c.HeldK;
    const std::string before = Record(*s);
    // The dialog is never executed: the constructor fills the lists and the actions press its
    // buttons directly.
    TSuperblockDialog d(nullptr, *s);
    if (c.Act) c.Act(d);
    EXPECT_EQ(Items(d.InListbox), c.In);
    EXPECT_EQ(Items(d.OutListbox), c.Out);
    std::vector<std::string> boxes;
    for (const auto& box : ui.Boxes()) boxes.push_back(box.Text);
    // The count is asserted first so the loop below indexes both vectors in range.
    ASSERT_EQ(boxes.size(), c.Boxes.size()) << ::testing::PrintToString(boxes);
    // rfind at position 0 is zero only when the box text starts with the expected start, so
    // "M1423Teil!" matches any longer text of that message.
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].rfind(c.Boxes[i], 0), 0u) << boxes[i];
    if (c.Changes) {
      EXPECT_NE(Record(*s), before);
    } else {
      EXPECT_EQ(Record(*s), before);
    }
    if (c.Check) c.Check(d);
  }
}

TEST_F(SuperblockDialogTest, SystemSavedAfterOkReadsBackAndRunsUnattendedWithTheNewFile) {
  studies::TSuperblock* s = Superblock("*.SBL", 0, 0, {}, {});
  {
    TSuperblockDialog d(nullptr, *s);
    chooser.Next = Data("inner.sbl");
    d.SearchButton->click();
    EditFirstExportValueWhenOpen("3");  // K of the inner lag
    d.ExportParButton->click();
    d.OKBtn->click();
  }
  // inner.sbl has one input, so the constant below can feed pin 1.
  ASSERT_EQ(s->NumInputs, 1);
  auto* source = Add(new blocks::TConst(&form, 0, 0, false, -1), "Sollwert", 25, 100);
  auto* sink = Add(new blocks::TP(&form, false, -1), "Ausgang", 400, 100);
  Wire(source, 1, s, 1);
  Wire(s, 1, sink, 1);
  // 2 / 0.01 gives the 200 steps checked below.
  form.EndTime = 2;
  form.StepSize = 0.01L;
  // On failure the message boxes shown so far are printed.
  ASSERT_TRUE(form.SaveAs(Temp("anlage.bsy"))) << ::testing::PrintToString(Messages());

  // A second form reads the saved file from scratch; its unattended services write every message
  // to `log`, so an empty log means the load and run showed none.
  TMainForm other;
  std::ostringstream log;
  TUnattendedUiServices unattended(log);
  other.Ui = &unattended;
  other.MessageText = form.MessageText;
  ASSERT_TRUE(other.OpenSystemFile(Temp("anlage.bsy"), false, true)) << log.str();
  TRecordingEnvironment env;
  TFakeClock clock;
  shell::TSimulationRun run(other, unattended, clock, env);
  ASSERT_TRUE(run.RunToEnd()) << log.str();
  EXPECT_EQ(log.str(), "");
  // Unit step through K = 3, T = 0.2 and the factor 0.5: 1.5 (1 - e^(-t/0.2)), Euler steps.
  const auto& y = env.Series["Ausgang"];
  ASSERT_EQ(y.size(), 200u);
  // 1.5 (1 - e^-10) is about 1.49993; the tolerance allows for the Euler steps' error at t = 2.
  EXPECT_NEAR(static_cast<double>(y.back()), 1.5 * (1 - std::exp(-2 / 0.2)), 2e-3);
}

// A block whose file has another extension than ".SBL" (another program's name for it, a copy
// renamed by hand) runs on that file; the dialog reads the same file, and its untouched OK keeps
// the block as it is, also where a file of the usual extension and the same stem exists. A name
// the user types takes the usual extension.
TEST_F(SuperblockDialogTest, StoredNameWithAnotherExtensionIsReadAsItStands) {
  // anders.sbk (2 in, 1 out) and anders.SBL (1 in, 1 out) share a stem, so the counts tell which
  // file was read.
  WriteSbl("anders.sbk", 2, 1, {});
  WriteSbl("anders.SBL", 1, 1, {});
  WriteSbl("ohne_endung", 2, 2, {});
  struct TCase {
    const char* Name;
    std::string File;
    int Inputs, Outputs;
  };
  const TCase cases[] = {
      {"another extension, the usual one beside it", Temp("anders.sbk"), 2, 1},
      {"no extension", Temp("ohne_endung"), 2, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    ui = TScriptedUiServices();
    // The pins match the file as named, so the block is runnable before the dialog opens.
    studies::TSuperblock* s = Superblock(c.File, c.Inputs, c.Outputs, {1}, {1});
    ASSERT_TRUE(s->CanSimulate()) << "the run reads the file as it stands";
    const std::string before = Record(*s);
    TSuperblockDialog d(nullptr, *s);
    EXPECT_EQ(Items(d.InListbox), Lines("E", c.Inputs));
    EXPECT_EQ(Items(d.OutListbox), Lines("A", c.Outputs));
    // OK without any change must show no box and leave the record as it was.
    d.OKBtn->click();
    EXPECT_EQ(ui.Boxes().size(), 0u) << (ui.Boxes().empty() ? std::string() : ui.Boxes().front().Text);
    EXPECT_EQ(Record(*s), before);
    EXPECT_TRUE(s->CanSimulate());
  }
  // Typed, the same stem names the usual file.
  form.ClearModel();
  ui = TScriptedUiServices();
  studies::TSuperblock* s = Superblock(Temp("anders.sbk"), 2, 1, {}, {});
  TSuperblockDialog d(nullptr, *s);
  d.FilenameEdit->setText(QString::fromStdString(Temp("anders")));
  d.OKBtn->click();
  EXPECT_EQ(s->FileName, Temp("anders.SBL"));
  EXPECT_EQ(std::make_pair(+s->NumInputs, +s->NumOutputs), std::make_pair(1, 1));
}

TEST_F(SuperblockDialogTest, ParameterCommandOpensTheDialogThroughTheHook) {
  studies::TSuperblock* s = Superblock("*.SBL", 0, 0, {}, {});
  // Registration makes GetParameter open the superblock dialog for this block type.
  ui::RegisterStudiesDialogs();
  // Runs inside the dialog's modal loop that GetParameter starts; ASSERT here only leaves the
  // lambda.
  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<TSuperblockDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->FilenameEdit->setText(QString::fromStdString(Data("inner.sbl")));
    d->OKBtn->click();
  });
  // Cleared so the check below shows that OK marked the system modified.
  form.Modified = false;
  s->GetParameter();
  // The typed name with the dialog's usual extension; the search finds the file whatever its case.
  EXPECT_EQ(s->FileName, Data("inner.SBL"));
  EXPECT_EQ(s->NumOutputs, 1);
  EXPECT_TRUE(form.Modified);
  ui::UnregisterStudiesDialogs();
  // After unregistering, the type has no parameter dialog left.
  EXPECT_FALSE(blocks::HasParameterDialog(studies::kSuperblockTypeId));
}

TEST_F(SuperblockDialogTest, PictureIsTheFilesToolPictureElseTheTypeSymbol) {
  studies::TSuperblock* s = Superblock(Temp("zwei.sbl"), 2, 2, {}, {});
  TSuperblockDialog without(nullptr, *s);
  // No zwei_T.bmp exists yet, so the picture is the type's tool bitmap.
  const QImage symbol = without.Image1->pixmap().toImage();
  ASSERT_FALSE(symbol.isNull());  // the type's tool bitmap 383

  ASSERT_TRUE(WriteBmp(Temp("zwei_T.bmp"), TBitmap(24, 24, RGB(200, 0, 0))));
  TSuperblockDialog with(nullptr, *s);
  const QImage picture = with.Image1->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(24, 24));
  // The alpha byte is masked off; 0xC80000 is RGB(200, 0, 0) as written to the file.
  EXPECT_EQ(picture.pixel(5, 5) & 0xFFFFFF, 0xC80000u);
  EXPECT_NE(picture, symbol);
}

TEST_F(SuperblockDialogTest, Screenshot) {
  WriteSbl("tank.sbl", 3, 2, {{"Ventil", 313, "K", 1, 1}});
  TBitmap tool(24, 24, clSilver);
  // A white band over rows 4 to 11 and a blue one over rows 12 to 21, columns 5 to 18, on a silver
  // square.
  for (int y = 4; y < 22; ++y)
    for (int x = 5; x < 19; ++x) tool.SetPixel(x, y, y < 12 ? RGB(255, 255, 255) : RGB(0, 90, 200));
  ASSERT_TRUE(WriteBmp(Temp("tank_T.bmp"), tool));
  studies::TSuperblock* s = Superblock(Temp("tank.sbl"), 3, 2, {}, {});
  s->BlockName = "Tankmodell";
  TSuperblockDialog d(nullptr, *s);
  // Shown and processed so the layout and picture are in place before the grab.
  d.show();
  QApplication::processEvents();
  const QImage shot = d.grab().toImage();
  // mkpath creates the screenshots folder when it is missing.
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  ASSERT_TRUE(shot.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/superblock_dialog.png")));
  // tank.sbl was written with 3 inputs and 2 outputs.
  EXPECT_EQ(d.InListbox->count(), 3);
  EXPECT_EQ(d.OutListbox->count(), 2);
}

}  // namespace velix::superblocks::test
