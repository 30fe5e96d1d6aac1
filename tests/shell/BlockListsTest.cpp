// Commands over all blocks: duplicate export names, export parameters, the
// colour tool bar, open inputs and outputs, file references, the block size and the driver list.
#include <iterator>
#include <map>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "model/Connection.h"
#include "model/TextBlock.h"
#include "shell/BlockListCommands.h"
#include "shell/BlockSizeWindow.h"
#include "shell/ColourToolbar.h"
#include "shell/FileReferenceList.h"
#include "shell/HardwareDriverList.h"
#include "shell/OpenInputsOutputs.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

// A block with two inputs and two outputs and no export parameters.
class TPlainBlock : public model::TBlock {
 public:
  explicit TPlainBlock(TMainForm* owner) : TBlock(owner, "ANZEIGE", 367, 2, 2, 0, 0, 72, 52, false, -1) {}
};

// Each test starts from the ShellTest form. UseTestGainBlock makes factory id 313 create a
// TTestGainBlock, which is what lets Gain static_cast the result of CreateBlock.
class BlockListsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseTestGainBlock();
  }
  // The block comes from the form's factory, so it is in BlockList. The export lists below show it
  // carries the parameters K and N, in that order.
  TTestGainBlock* Gain(const std::string& name, long double k = 1) {
    auto* b = static_cast<TTestGainBlock*>(form.CreateBlock(313, false, false, false, -1, false));
    b->BlockName = name;
    b->K = k;
    return b;
  }
  // The block is built directly and added to BlockList without the factory. It has no export
  // parameters, so it checks the paths that must skip such blocks.
  TPlainBlock* Plain(const std::string& name) {
    auto* b = new TPlainBlock(&form);
    b->BlockName = name;
    form.BlockList.Add(b);
    return b;
  }
  // An annotation with no pins. The tests use it to check that pin counts, file lists and block
  // sizing pass over it.
  model::TTextBlock* Note() {
    auto* t = new model::TTextBlock(&form, -1, false);
    form.BlockList.Add(t);
    return t;
  }
  // Both sides of the link are set: the connection in ConnList and the destination's Inputs slot,
  // since the tests read both. The pin number i is the Inputs index as given, the same value
  // stored in DestInput. New wires are blue, matching the NewConnectionColour the colour test
  // starts from.
  model::TConnection* Wire(model::TBlock* src, int k, model::TBlock* dst, int i) {
    auto* c = new model::TConnection(&form, src, k, RGB(0, 0, 255));
    c->DestBlock = dst;
    c->DestInput = i;
    dst->Inputs[static_cast<size_t>(i)] = {src, k};
    form.ConnList.Add(c);
    return c;
  }
};

// The reported spelling is the second name of each group in creation order ("Regler", "REGLER"
// gives "REGLER"). The list is sorted without regard to case, so "B" comes before "zulauf".
TEST_F(BlockListsTest, DuplicateExportNamesIgnoreLetterCase) {
  const struct {
    const char* Name;
    std::vector<std::string> Exporting, Plain;
    std::vector<std::string> Expected;
  } cases[] = {
      {"none", {"Regler", "Strecke"}, {}, {}},
      {"case only", {"Regler", "REGLER"}, {}, {"REGLER"}},
      {"three times, reported once", {"kessel", "Kessel", "KESSEL"}, {}, {"Kessel"}},
      {"sorted without case", {"b", "Zulauf", "B", "zulauf"}, {}, {"B", "zulauf"}},
      {"a block without export parameters is never reported", {"Regler"}, {"Regler", "regler"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The model is cleared per case so names from earlier cases do not count as duplicates.
    form.ClearModel();
    for (const auto& n : c.Exporting) Gain(n);
    for (const auto& n : c.Plain) Plain(n);
    EXPECT_EQ(DuplicateBlockNames(form), c.Expected);
  }
}

TEST_F(BlockListsTest, DuplicateCheckShowsTheListOrTheNotice) {
  std::vector<std::vector<std::string>> shown;
  form.ShowDuplicateBlockNames = [&](const std::vector<std::string>& names) { shown.push_back(names); };
  Gain("Regler");
  // The true argument means silent: with no duplicates it returns false and adds no box.
  EXPECT_FALSE(CheckDuplicateBlockNames(form, true));
  EXPECT_TRUE(ui.Boxes().empty()) << "silent: no notice";
  EXPECT_FALSE(CheckDuplicateBlockNames(form, false));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "Keine doppelten Blocknamen vorhanden!");
  EXPECT_EQ(ui.Boxes()[0].Caption, "Hinweis");
  EXPECT_EQ(ui.Boxes()[0].Flags, MB_ICONWARNING);
  // "regler" is the second of the pair, so it is the spelling handed to ShowDuplicateBlockNames.
  Gain("regler");
  EXPECT_TRUE(CheckDuplicateBlockNames(form, true));
  EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"regler"}}));
  // The count is still one box: a found list goes only to the callback, never to a message box.
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

// The list holds only blocks with export parameters, in BlockList order, each with K then N. The
// plain block between A and B adds nothing, so index 0 is A.K and index 2 is B.K.
TEST_F(BlockListsTest, ExportParametersGoBackToTheirBlocksInOrder) {
  TTestGainBlock* a = Gain("A", 1);
  Plain("ohne");
  TTestGainBlock* b = Gain("B", 2);
  // Modified is cleared first, so the next check proves a cancelled edit leaves it false.
  form.Modified = false;
  EXPECT_FALSE(EditExportPars(form, [](TExportParList&) { return false; }));
  EXPECT_FALSE(form.Modified) << "cancelled";
  std::vector<std::string> seen;
  EXPECT_TRUE(EditExportPars(form, [&](TExportParList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) seen.push_back(list.Get(i)->BlockName + "." + list.Get(i)->ParamName);
    list.Get(0)->FloatValue = 5;
    list.Get(2)->FloatValue = 7;
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"A.K", "A.N", "B.K", "B.N"}));
  EXPECT_EQ(a->K, 5);
  EXPECT_EQ(b->K, 7);
  EXPECT_TRUE(form.Modified);

  // A parameter without a descriptor is left out, and the others still reach their blocks.
  form.ClearModel();
  // With this creator, block U's K has no descriptor and is dropped from the list. That leaves
  // U.N, C.K, C.N, so index 1 is C.K. The normal creator is restored before C is made.
  SetBlockCreator(313, &TUndescribedGainBlock::Create);
  Gain("U", 1);
  SetBlockCreator(313, &TTestGainBlock::Create);
  TTestGainBlock* c = Gain("C", 2);
  seen.clear();
  EXPECT_TRUE(EditExportPars(form, [&](TExportParList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) seen.push_back(list.Get(i)->BlockName + "." + list.Get(i)->ParamName);
    list.Get(1)->FloatValue = 9;
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"U.N", "C.K", "C.N"}));
  EXPECT_EQ(c->K, 9);

  form.ClearModel();
  Plain("ohne");
  bool edited = false;
  // The editor is never called when no block exports anything; an error box is shown instead.
  EXPECT_FALSE(EditExportPars(form, [&](TExportParList&) { return edited = true; }));
  EXPECT_FALSE(edited);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, "System enthält keine Exportparameter!");
  EXPECT_EQ(ui.Boxes()[0].Caption, "Fehler");
  EXPECT_EQ(ui.Boxes()[0].Flags, MB_ICONERROR);
}

TEST_F(BlockListsTest, AllBlocksExportedOrNot) {
  Gain("A");
  Plain("B");
  for (const bool on : {true, false}) {
    form.Modified = false;
    // Modified is set for both on and off, and every block is changed, the plain one included.
    SetAllExported(form, on);
    EXPECT_TRUE(form.Modified);
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) EXPECT_EQ(form.BlockList.Get(i)->Exported, on);
  }
}

// A right click counts as a click with the right button: the left press sent for it keeps the
// right button as the one that decides.
TEST_F(BlockListsTest, RightClickOnAColourButtonActsAsAClick) {
  // A right press returns true and marks a left click pending. The caller then sends the left
  // press, as at 478.
  EXPECT_TRUE(ColorButtonDown(form, kMouseRight));
  EXPECT_TRUE(form.ColorLeftClickPending);
  // That follow-up left press clears the pending flag but keeps right as the deciding button.
  EXPECT_FALSE(ColorButtonDown(form, kMouseLeft));  // the press sent for it
  EXPECT_EQ(form.ColorMouseButton, kMouseRight);
  EXPECT_FALSE(form.ColorLeftClickPending);
  // Only the right release reports true; the left release belonging to it gives false.
  EXPECT_TRUE(ColorButtonUp(form, kMouseRight));
  EXPECT_FALSE(ColorButtonUp(form, kMouseLeft));
  // With nothing pending, a left press makes left the deciding button. A middle press likewise
  // makes middle the deciding button, and both return false.
  EXPECT_FALSE(ColorButtonDown(form, kMouseLeft));
  EXPECT_EQ(form.ColorMouseButton, kMouseLeft);
  EXPECT_FALSE(ColorButtonDown(form, kMouseMiddle));
  EXPECT_EQ(form.ColorMouseButton, kMouseMiddle);
}

TEST_F(BlockListsTest, ColourButtonsHaveTheirColours) {
  // A sample of button numbers and their colours; button 9, for example, gives 132 grey, not 128.
  const std::map<int, TColor> spots = {{1, RGB(0, 0, 255)},     {3, RGB(255, 0, 0)},   {9, RGB(132, 132, 132)},
                                       {18, RGB(247, 123, 107)}, {22, RGB(255, 255, 255)}, {23, RGB(0, 0, 0)}};
  for (const auto& [button, colour] : spots) EXPECT_EQ(ColourButtonColour(button), colour) << button;
}

// A -> B -> C with A and B selected: the right button colours their output connections, the
// left their input connections; one selected annotation takes the colour itself.
TEST_F(BlockListsTest, ColourButtonClickFollowsSelectionAndButton) {
  // With A and B selected, a right click colours their outputs, A->B and B->C. A left click
  // colours their inputs, which is only A->B, since A has no input. With nothing selected, the
  // click sets the colour for new connections. With the annotation selected, right sets its
  // background and left its text.
  constexpr TColor kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 148, 74);
  const struct {
    const char* Name;
    const char* Selection;  // "AB", "" or "T" (the annotation)
    int Mouse, Button;
    TColor AB, BC, NewConnection, TextColour, BackColour;
  } cases[] = {
      {"button 3 right, two selected", "AB", kMouseRight, 3, kRed, kRed, kBlue, clBlack, clWhite},
      {"button 3 left, two selected", "AB", kMouseLeft, 3, kRed, kBlue, kBlue, clBlack, clWhite},
      {"middle counts as right", "AB", kMouseMiddle, 2, kGreen, kGreen, kBlue, clBlack, clWhite},
      {"nothing selected: new connections", "", kMouseRight, 3, kBlue, kBlue, kRed, clBlack, clWhite},
      {"annotation, right: background", "T", kMouseRight, 3, kBlue, kBlue, kBlue, clBlack, kRed},
      {"annotation, left: text", "T", kMouseLeft, 2, kBlue, kBlue, kBlue, kGreen, clWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    form.NewConnectionColour = kBlue;
    TTestGainBlock* a = Gain("A");
    TTestGainBlock* b = Gain("B");
    TTestGainBlock* cc = Gain("C");
    model::TTextBlock* t = Note();
    model::TConnection* ab = Wire(a, 1, b, 1);
    model::TConnection* bc = Wire(b, 1, cc, 1);
    const std::string sel = c.Selection;
    a->Selected = b->Selected = sel == "AB";
    t->Selected = sel == "T";
    form.Modified = false;
    // This replays the platform's sequence: a right or middle press that returns true is followed
    // by the left press sent for it.
    if (ColorButtonDown(form, c.Mouse)) ColorButtonDown(form, kMouseLeft);
    ColorButtonClick(form, c.Button);
    EXPECT_EQ(ab->Colour, c.AB);
    EXPECT_EQ(bc->Colour, c.BC);
    EXPECT_EQ(form.NewConnectionColour, c.NewConnection);
    EXPECT_EQ(t->TextColour, c.TextColour);
    EXPECT_EQ(t->BackColour, c.BackColour);
    // No case marks the system modified, not even when wire or annotation colours change.
    EXPECT_FALSE(form.Modified);
  }
}

TEST_F(BlockListsTest, OpenInputsAndOutputsAreCountedPerBlock) {
  // Wiring g output 1 to a input 2 closes one pin on each block. Open inputs are then a.1 and g.1;
  // open outputs are a.1 and a.2.
  TPlainBlock* a = Plain("Zwei");  // 2 in, 2 out
  TTestGainBlock* g = Gain("Eins");  // 1 in, 1 out
  Note();  // no pins
  Wire(g, 1, a, 2);
  EXPECT_EQ(OpenInputCount(form), 2);   // a.1, g.1
  EXPECT_EQ(OpenOutputCount(form), 2);  // a.1, a.2
  // There is one row per block with open pins, in BlockList order, and the note gives none. The
  // output list therefore has only block a, with a count of 2.
  const auto ins = OpenInputRows(form);
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].Name, "Zwei");
  EXPECT_EQ(ins[0].Type, "ANZEIGE");
  EXPECT_EQ(ins[0].Count, 1);
  EXPECT_EQ(ins[1].Name, "Eins");
  const auto outs = OpenOutputRows(form);
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].Count, 2);
}

// File names are compared without case and shown upper-case, one row per file with the first block
// that names it. Before sorting, rows follow the order in which files are first found.
TEST_F(BlockListsTest, FileReferencesOnceIgnoringCaseSortedAndPrinted) {
  auto addFile = [&](const char* name, const char* file) {
    auto* f = dynamic_cast<blocks::TFileInput*>(form.CreateBlock(305, false, false, false, -1, false));
    ASSERT_NE(f, nullptr);
    f->BlockName = name;
    f->FileName = file;
  };
  addFile("Eingang", "messung.sim");
  addFile("Zweiter", "MESSUNG.SIM");
  addFile("Dritter", "a.sim");
  Gain("ohne Datei");
  std::vector<TFileReference> rows;
  EXPECT_TRUE(Dateiverknpfungen1Click(form, [&](std::vector<TFileReference>& r) { rows = r; }));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FileName, "MESSUNG.SIM");
  EXPECT_EQ(rows[0].BlockName, "Eingang");
  // Column 0 sorts by file name and column 1 by block name. After the second sort, Dritter's A.SIM
  // comes before Eingang's MESSUNG.SIM, which fixes the order of the printed lines.
  SortFileReferences(rows, 0);
  EXPECT_EQ(rows[0].FileName, "A.SIM");
  SortFileReferences(rows, 1);
  EXPECT_EQ(rows[0].BlockName, "Dritter");
  const std::string type = rows[0].TypeName;
  EXPECT_EQ(FileReferencesPrintText("anlage.bsy", rows),
            (std::vector<std::string>{"Dateiverknüpfungen in Datei anlage.bsy:", "",
                                      "A.SIM  benötigt von Block Dritter  [" + type + "]",
                                      "MESSUNG.SIM  benötigt von Block Eingang  [" + type + "]"}));

  // During a run the list is refused with box M1125, and the callback is never called.
  form.Running = true;
  bool shown = false;
  EXPECT_FALSE(Dateiverknpfungen1Click(form, [&](std::vector<TFileReference>&) { shown = true; }));
  EXPECT_FALSE(shown);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"M1125"});
  EXPECT_EQ(ui.Boxes()[0].Caption, "RT-VELIX");
  form.Running = false;
}

// Every block kind with a file gives a row: the file input its data file, the fuzzy controller
// its rule file and the user-DLL block its library.
TEST_F(BlockListsTest, FileReferencesListRuleFilesAndLibraries) {
  // Each block kind gives its own file as a row, upper-cased with the whole path. Rows follow
  // BlockList order, and the gain block without a file adds none.
  auto* input = dynamic_cast<blocks::TFileInput*>(form.CreateBlock(305, false, false, false, -1, false));
  ASSERT_NE(input, nullptr);
  input->BlockName = "Eingang", input->FileName = "/data/mess.sim";
  auto* fuzzy = new fuzzy::TFC(&form);
  form.BlockList.Add(fuzzy);
  fuzzy->BlockName = "Regler", fuzzy->FuzzyFileName = "/data/Regeln.fuz";
  auto* user = new coupling::TUser1(&form);
  form.BlockList.Add(user);
  user->BlockName = "Modell", user->DllFileName = "/data/pt1lim.so";
  Gain("ohne Datei");
  std::vector<TFileReference> rows;
  EXPECT_TRUE(Dateiverknpfungen1Click(form, [&](std::vector<TFileReference>& r) { rows = r; }));
  struct Row {
    const char* File;
    const char* Block;
    std::string Type;
  };
  const Row expected[] = {{"/DATA/MESS.SIM", "Eingang", input->TypeName},
                          {"/DATA/REGELN.FUZ", "Regler", fuzzy->TypeName},
                          {"/DATA/PT1LIM.SO", "Modell", user->TypeName}};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].FileName, expected[i].File);
    EXPECT_EQ(rows[i].BlockName, expected[i].Block);
    EXPECT_EQ(rows[i].TypeName, expected[i].Type);
  }
}

TEST_F(BlockListsTest, BlockSizeWindowFollowsTheSelectionAndAssigns) {
  TTestGainBlock* a = Gain("A");
  TTestGainBlock* b = Gain("B");
  model::TTextBlock* t = Note();
  a->SizePercent = 80;
  const int baseWidth = b->BaseWidth;
  // No selection disables the window. One selected block shows its own percent in black. Two
  // blocks with different percents show the first selected one's value, not in black.
  const struct {
    bool A, B;
    TBlockSizeState Expected;
  } states[] = {
      {false, false, {false, false, 100, false}},
      {true, false, {true, true, 80, true}},
      {false, true, {true, true, 100, true}},
      {true, true, {true, true, 80, false}},  // the first selected, shown silver
  };
  for (const auto& s : states) {
    a->Selected = s.A, b->Selected = s.B;
    const TBlockSizeState got = BlockSizeWindowState(form);
    EXPECT_EQ(got.Enabled, s.Expected.Enabled);
    EXPECT_EQ(got.HasValue, s.Expected.HasValue);
    if (got.HasValue) {
      EXPECT_EQ(got.Value, s.Expected.Value);
    }
    EXPECT_EQ(got.Black, s.Expected.Black);
  }
  b->Selected = true;
  t->Selected = true;
  const int textWidth = t->Width;
  form.Modified = false;
  // The return value counts the blocks sized, 2, because the annotation is left out. Width rounds
  // to the nearest pixel: a base width of 72 gives (4320+50)/100 = 43.
  EXPECT_EQ(AssignBlockSize(form, 60), 2);
  EXPECT_EQ(a->SizePercent, 60);
  EXPECT_EQ(b->SizePercent, 60);
  EXPECT_EQ(b->Width, (60 * baseWidth + 50) / 100);
  EXPECT_EQ(t->Width, textWidth) << "an annotation sizes itself to its text";
  EXPECT_TRUE(form.Modified);
  // The percent is clamped to 50..100, so 150 becomes 100 and 10 becomes 50.
  AssignBlockSize(form, 150);
  EXPECT_EQ(a->SizePercent, 100);
  AssignBlockSize(form, 10);
  EXPECT_EQ(a->SizePercent, 50);
}

// Without a bound loader no drivers are listed. The folder is ProgramDir with "drv" appended as it
// stands, with no separator added.
TEST_F(BlockListsTest, DriverListWithoutLoaderIsEmptyAndNamesTheFolder) {
  form.ProgramDir = "/opt/velix/";
  const THardwareDriverList list = SearchHardwareDrivers(form);
  EXPECT_TRUE(list.Names.empty());
  EXPECT_EQ(list.Folder, "/opt/velix/drv");
}

}  // namespace
}  // namespace velix::shell::test

namespace velix::shell::test {
namespace {

// Through the driver loader of a program folder: its drivers by name, or none; the folder
// shown either way.
TEST_F(ShellTest, DriverListComesFromTheLoaderOfTheProgramFolder) {
  const struct {
    const char* Folder;
    std::vector<std::string> Names;
  } cases[] = {{VELIX_SHELL_HW_DIR, {"Simulierte E/A-Karte"}}, {VELIX_SHELL_HW_EMPTY_DIR, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    // A fresh form per case binds the loader found under that case's folder. The assertion checks
    // the name function was bound before searching.
    TMainForm f;
    f.ProgramDir = c.Folder;
    f.BindHardwareLoader();
    ASSERT_NE(f.HWLoaderFunctions.LD_GetHWName, nullptr);
    // The search is run twice; the second result must equal the first, so a repeated search lists
    // no driver twice.
    const THardwareDriverList first = SearchHardwareDrivers(f);
    EXPECT_EQ(first.Names, c.Names);
    EXPECT_EQ(first.Folder, std::string(c.Folder) + "drv");
    // "Erneut suchen" closes the drivers first: nothing is listed twice.
    EXPECT_EQ(SearchHardwareDrivers(f).Names, c.Names);
  }
}

}  // namespace
}  // namespace velix::shell::test
