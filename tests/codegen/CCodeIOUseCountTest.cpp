// The use counts of the I/O functions after the program's list has been read anew by another
// command than the blocks' own binding: the description file dialog, loading the generator's
// settings, reading, merging or pasting records that name another description, a file that
// fails after it read one. Every count must equal the number of CCODE blocks on the function, so
// that functions sharing an address with one in use are not offered; a block that goes takes
// back its own use and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "codegen/CCodeIOBlock.h"
#include "codegen/GenerateCommand.h"
#include "platform/UiServices.h"
#include "shell/EditCommands.h"
#include "shell/StudyCodeCommands.h"
#include "shell/SystemMerge.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/codegen/IODescriptionFixture.h"

namespace velix::codegen::test {
namespace {

// The fixture's description with the reader first: every function stands at another place.
const char* kReorderedText =
    "/*READADC*/\n/* #INPUTS: 2 */\n/* #USEDADDRESSES: ADC0, ADC1; */\nvoid ReadAdc(SVartyp *x, SVartyp *y)\n{\n}\n"
    "/*END*/\n"
    "/*SETDAC*/\n/* #OUTPUTS: 2 */\n/* #USEDADDRESSES: DAC0, DAC1; */\nvoid SetDac(SVartyp a, SVartyp b)\n{\n}\n"
    "/*END*/\n"
    "/*TICK*/\n/* #OUTPUTS: 0 */\n/* #INPUTS: 0 */\nvoid Tick()\n{\n}\n/*END*/\n"
    "/*SCALEIO*/\n/* #OUTPUTS: 3 */\n/* #INPUTS: 2 */\n/* #USEDADDRESSES: ADC1; */\n"
    "void ScaleIo(SVartyp a, SVartyp b, SVartyp c, SVartyp *s, SVartyp *p)\n{\n}\n/*END*/\n";

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Replaced(std::string text, const std::string& from, const std::string& to, bool all = true) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    if (!all) break;
  }
  return text;
}

struct TUseForm {
  TMainForm Form;
  TScriptedUiServices Ui;
  TTempDir Dir;
  std::string File, Reordered;
  TUseForm() {
    UseNumberedCCodeTexts();
    Form.Ui = &Ui;
    Form.FileVersion = kCurrentFileVersion;
    Form.CCodeConfig = std::make_shared<TCCodeConfigObject>("#1512");
    ConnectCCodeConfigMessages(*Form.CCodeConfig, Form);
    File = WriteIODescription(Dir.Path.string());
    Reordered = WriteIODescription(Dir.Path.string(), "reordered_io.c", kReorderedText);
    Form.CCodeConfig->LoadIODescription(File);
    // The reader, the writer and a second block on the writer.
    for (const char* section : {"READADC", "SETDAC", "SETDAC"}) {
      auto* b = blocks::test::Add(Form, new TCCodeIOBlock(&Form));
      b->xPos = 100, b->yPos = 100 + 100 * Form.BlockList.Count();
      b->IOFunctionName = section;
      b->BindIOFunction(true);
    }
  }
  TCCodeConfigObject& C() { return *Form.CCodeConfig; }
  TCCodeIOBlock* Block(int i) { return dynamic_cast<TCCodeIOBlock*>(Form.BlockList.Get(i)); }
  // The uses every entry must have: one per CCODE block of the diagram bound to it by name.
  std::map<std::string, int> Expected() {
    std::map<std::string, int> uses;
    for (const TCCodeIOObject& e : C().IODescription) uses[e.SectionName] = 0;
    for (int32_t i = 0; i < Form.BlockList.Count(); ++i)
      if (TCCodeIOBlock* b = Block(i)) ++uses[C().IODescription[static_cast<size_t>(C().FindIOFunction(b->IOFunctionName))].SectionName];
    return uses;
  }
  std::map<std::string, int> Counted() {
    std::map<std::string, int> uses;
    for (const TCCodeIOObject& e : C().IODescription) uses[e.SectionName] = e.UseCount;
    return uses;
  }
  bool Available(const std::string& section) {
    C().MarkAvailableIOFunctions();
    return C().IODescription[static_cast<size_t>(C().FindIOFunction(section))].Available;
  }
  // The system as a file; `edit` may change its text.
  std::string SaveSystem(const std::string& name, const std::function<std::string(std::string)>& edit) {
    const std::string path = Dir / name;
    Form.SystemFileName = path;
    EXPECT_TRUE(Form.SaveAs(path));
    WriteAll(path, edit(ReadAll(path)));
    return path;
  }
};

// Each way of reading the list anew, on a diagram of a reader and two writers bound to the
// fixture's description; `Blocks` is how many CCODE blocks the diagram has afterwards.
struct TReplacingCommand {
  const char* Name;
  std::function<void(TUseForm&)> Run;
  int Blocks;
};

std::vector<TReplacingCommand> ReplacingCommands() {
  // The description file dialog's steps: a copy of the settings, the file read into it, OK.
  const auto fileDialog = [](bool reordered) {
    return [reordered](TUseForm& f) {
      shell::TStudyCodeDialogs d;
      d.SelectIODescribeFile = [&f, reordered] {
        TCCodeConfigObject copy;
        copy.Assign(f.C());
        copy.LoadIODescription(reordered ? f.Reordered : f.File);
        f.C().Assign(copy);
      };
      d.BindIOFunction = [](model::TBlock& b) { dynamic_cast<TCCodeIOBlock&>(b).BindIOFunction(true); };
      shell::IOBeschreibungsdateiwhlen1Click(f.Form, d);
    };
  };
  const std::string fileLine = "\r\nSETDAC\r\n";
  return {
      {"file dialog, reordered description", fileDialog(true), 3},
      {"file dialog, the same description read again", fileDialog(false), 3},
      {"settings naming the reordered description",
       [](TUseForm& f) {
         TCCodeConfigObject settings;
         settings.Assign(f.C());
         settings.IOFileName = f.Reordered;
         const std::string path = f.Dir / "other.ccg";
         bool ok = false;
         settings.WriteSettings(path, &ok);
         ASSERT_TRUE(ok);
         EXPECT_EQ(LoadCCodeConfiguration(f.Form, path, f.Dir.Path.string()), "");
         ASSERT_EQ(f.C().IOFileName, f.Reordered);
       },
       3},
      {"system file whose last block names another description",
       [](TUseForm& f) {
         // The last record's file line only: the blocks before are read under the old list.
         const std::string path = f.SaveSystem("mixed.bsy", [&f](std::string text) {
           const size_t last = text.rfind(f.File);
           return text.replace(last, f.File.size(), f.Reordered);
         });
         ASSERT_TRUE(f.Form.OpenSystemFile(path, false, true));
         ASSERT_EQ(f.C().IOFileName, f.Reordered);
       },
       3},
      {"system file that fails after reading another description",
       [](TUseForm& f) {
         const std::string path = f.SaveSystem("broken.bsy", [&f](std::string text) {
           text = Replaced(text, f.File, f.Reordered);
           return text.substr(0, text.find("[Connection Count]"));
         });
         EXPECT_FALSE(f.Form.OpenSystemFile(path, false, true));
         ASSERT_EQ(f.C().IOFileName, f.Reordered);  // the diagram before it stays
       },
       3},
      {"system file merged that names another description",
       [](TUseForm& f) {
         const std::string path = f.SaveSystem("merged.bsy", [&f](std::string text) { return Replaced(text, f.File, f.Reordered); });
         ASSERT_TRUE(shell::MergeSystemFile(f.Form, path).Merged);
         ASSERT_EQ(f.C().IOFileName, f.Reordered);
       },
       6},
      {"writer pasted from a copy naming another description",
       [fileLine](TUseForm& f) {
         const std::string copy = f.Dir / "copy.tmp";
         f.Block(1)->Selected = true;
         ASSERT_TRUE(shell::CopySelection(f.Form, copy));
         WriteAll(copy, Replaced(ReadAll(copy), f.File + fileLine, f.Reordered + fileLine));
         ASSERT_TRUE(shell::PasteBlocksAt(f.Form, copy, 400, 400));
         ASSERT_EQ(f.C().IOFileName, f.Reordered);
       },
       4},
  };
}

TEST(CCodeIOUseCounts, ListReadAnewCountsEveryBlockOnceAndOnlyThere) {
  for (const TReplacingCommand& command : ReplacingCommands()) {
    SCOPED_TRACE(command.Name);
    TUseForm f;
    ASSERT_EQ(f.Counted(), f.Expected());
    command.Run(f);
    int blocks = 0;
    for (int32_t i = 0; i < f.Form.BlockList.Count(); ++i) blocks += f.Block(i) != nullptr;
    ASSERT_EQ(blocks, command.Blocks);
    EXPECT_EQ(f.Counted(), f.Expected());
    EXPECT_GE(f.Counted()["READADC"], 1);
    // The reader is in use: neither it nor the function sharing ADC1 with it may be chosen.
    EXPECT_FALSE(f.Available("READADC"));
    EXPECT_FALSE(f.Available("SCALEIO"));
    EXPECT_TRUE(f.Available("TICK"));
    // Each block bound to its own function, found by name in the list now held.
    for (int32_t i = 0; i < f.Form.BlockList.Count(); ++i)
      if (TCCodeIOBlock* b = f.Block(i)) {
        ASSERT_NE(b->Entry(), nullptr);
        EXPECT_EQ(b->Entry()->SectionName, b->IOFunctionName) << i;
      }
    // Blocks that go take back their own uses, one by one, and no other.
    while (f.Form.BlockList.Count() > 0) {
      f.Form.BlockList.DeleteAndFree(f.Form.BlockList.Count() - 1);
      EXPECT_EQ(f.Counted(), f.Expected()) << f.Form.BlockList.Count() << " blocks left";
    }
  }
}

// A block read from a list replaced since holds no use there: taking it back on its way out
// must leave the counts of the blocks bound in the new list alone, also when nothing counted
// the diagram anew.
TEST(CCodeIOUseCounts, ABlockCountedInAReplacedListTakesNothingBack) {
  TUseForm f;
  f.C().LoadIODescription(f.Reordered);  // the list read anew, no block counted in it
  auto* writer = blocks::test::Add(f.Form, new TCCodeIOBlock(&f.Form));
  writer->IOFunctionName = "SETDAC";
  writer->BindIOFunction(true);
  auto* reader = blocks::test::Add(f.Form, new TCCodeIOBlock(&f.Form));
  reader->IOFunctionName = "READADC";
  reader->BindIOFunction(true);
  ASSERT_EQ(f.Counted()["SETDAC"], 1);
  ASSERT_EQ(f.Counted()["READADC"], 1);
  // The first three blocks were counted in the list before: the reader at the place SETDAC
  // has now, the writers at READADC's.
  f.Form.BlockList.DeleteAndFree(0);  // the reader goes
  EXPECT_EQ(f.Counted()["SETDAC"], 1);
  EXPECT_EQ(f.Counted()["READADC"], 1);
  f.Block(0)->BindIOFunction(false);  // a writer binds again
  EXPECT_EQ(f.Counted()["SETDAC"], 2);
  EXPECT_EQ(f.Counted()["READADC"], 1);
}

}  // namespace
}  // namespace velix::codegen::test
