// The CCODE block: binding to an entry of the I/O description with its pin counts and use
// counts, the refusals that leave the block as it was, the record round trip and the switch to
// another description named in a system file, zeros in a run and the documentation lines.
#include <gtest/gtest.h>

#include "codegen/CCodeIOBlock.h"
#include "platform/BmpFile.h"
#include "platform/rtl/Cp1252.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/BlockFactory.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/codegen/IODescriptionFixture.h"

namespace velix::codegen::test {
namespace {

struct TCCodeForm {
  TMainForm Form;
  TScriptedUiServices Ui;
  TTempDir Dir;
  std::string File;
  TCCodeForm() {
    UseNumberedCCodeTexts();
    Form.Ui = &Ui;
    Form.FileVersion = kCurrentFileVersion;
    Form.CCodeConfig = std::make_shared<TCCodeConfigObject>("#1512");
    File = WriteIODescription(Dir.Path.string());
    Form.CCodeConfig->LoadIODescription(File);
  }
  TCCodeConfigObject& C() { return *Form.CCodeConfig; }
  TCCodeIOBlock* Block(const std::string& section = {}) {
    auto* b = blocks::test::Add(Form, new TCCodeIOBlock(&Form));
    if (section.empty()) return b;
    b->IOFunctionName = section;
    b->BindIOFunction(true);
    EXPECT_EQ(b->NumInputs + b->NumOutputs > 0 || section == "TICK", true) << section;
    return b;
  }
  int Uses(const std::string& section) { return C().IODescription[static_cast<size_t>(C().FindIOFunction(section))].UseCount; }
};

TEST(CCodeIOBlock, NewBlockIsOnTheNoneEntryWithoutPinsAndMarkedForCode) {
  TCCodeForm f;
  auto* b = f.Block();
  EXPECT_EQ(b->IOFunctionIndex, static_cast<int32_t>(f.C().IODescription.size()) - 1);
  EXPECT_EQ(b->IOFunctionName, "#1512");
  EXPECT_EQ(b->NumInputs, 0);
  EXPECT_EQ(b->NumOutputs, 0);
  EXPECT_EQ(b->GenerateCode(), 1);
  EXPECT_EQ(f.Uses("#1512"), 1);
  // The factory builds the class for the type and both former ids.
  for (int32_t id : {402, 391, 392}) {
    const shell::TBlockClassInfo* info = shell::FindBlockClass(id);
    ASSERT_NE(info, nullptr) << id;
    ASSERT_NE(info->Create, nullptr) << id;
    std::unique_ptr<model::TBlock> made(info->Create(&f.Form, -1, false));
    EXPECT_EQ(made->TypeId, 402) << id;
    EXPECT_NE(dynamic_cast<TCCodeIOBlock*>(made.get()), nullptr) << id;
  }
}

TEST(CCodeIOBlock, ApplyTakesPinsAndNameOfTheEntry) {
  struct Case {
    const char* Section;
    int Inputs, Outputs;
  };
  for (const Case& c : {Case{"SETDAC", 2, 0}, Case{"READADC", 0, 2}, Case{"SCALEIO", 3, 2}, Case{"TICK", 0, 0}}) {
    SCOPED_TRACE(c.Section);
    TCCodeForm f;
    auto* b = f.Block();
    b->BlockName = "typed";
    ASSERT_TRUE(b->ApplyIOFunction(f.C().FindIOFunction(c.Section)));
    EXPECT_EQ(b->NumInputs, c.Inputs);
    EXPECT_EQ(b->NumOutputs, c.Outputs);
    EXPECT_EQ(b->BlockName, c.Section);
    EXPECT_EQ(b->IOFunctionName, c.Section);
    EXPECT_EQ(b->IOFunctionIndex, f.C().FindIOFunction(c.Section));
    // Back to "none": nothing changes.
    ASSERT_TRUE(b->ApplyIOFunction(static_cast<int32_t>(f.C().IODescription.size()) - 1));
    EXPECT_EQ(b->NumInputs, c.Inputs);
    EXPECT_EQ(b->BlockName, c.Section);
  }
}

TEST(CCodeIOBlock, RefusedApplyLeavesTheBlockUnchanged) {
  struct Case {
    const char* To;
    bool WireInput3, WireOutput2;
    const char* Text;
  };
  for (const Case& c : {Case{"SETDAC", true, false, "#1105"}, Case{"SETDAC", false, true, "#1420"},
                        Case{"READADC", true, false, "#1105"}}) {
    SCOPED_TRACE(std::string(c.To) + " " + c.Text);
    TCCodeForm f;
    auto* b = f.Block("SCALEIO");
    auto* src = blocks::test::Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 0.0L; }));
    auto* sink = blocks::test::Add(f.Form, new blocks::test::TProbe(&f.Form, 1));
    if (c.WireInput3) blocks::test::Wire(f.Form, src, 1, b, 3);
    if (c.WireOutput2) blocks::test::Wire(f.Form, b, 2, sink, 1);
    const int32_t before = b->IOFunctionIndex;
    EXPECT_FALSE(b->ApplyIOFunction(f.C().FindIOFunction(c.To)));
    EXPECT_EQ(b->NumInputs, 3);
    EXPECT_EQ(b->NumOutputs, 2);
    EXPECT_EQ(b->IOFunctionName, "SCALEIO");
    EXPECT_EQ(b->BlockName, "SCALEIO");
    EXPECT_EQ(b->IOFunctionIndex, before);
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Text, "#1536 SCALEIO\r\n" + std::string(c.Text));
    EXPECT_EQ(f.Ui.Boxes()[0].Caption, "#1100");
    EXPECT_EQ(f.Ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  }
}

TEST(CCodeIOBlock, UseCountsFollowBindingsAndHideFunctionsSharingAnAddress) {
  TCCodeForm f;
  auto* a = f.Block();
  a->IOFunctionName = "READADC";
  a->BindIOFunction(true);
  auto* b = f.Block();
  b->IOFunctionName = "SETDAC";
  b->BindIOFunction(true);
  auto* c = f.Block();
  c->IOFunctionName = "SETDAC";
  c->BindIOFunction(true);
  EXPECT_EQ(f.Uses("READADC"), 1);
  EXPECT_EQ(f.Uses("SETDAC"), 2);
  EXPECT_EQ(f.Uses("#1512"), 0);
  EXPECT_EQ(a->NumOutputs, 2);
  f.C().MarkAvailableIOFunctions();
  auto available = [&](const char* s) { return f.C().IODescription[static_cast<size_t>(f.C().FindIOFunction(s))].Available; };
  EXPECT_FALSE(available("SCALEIO"));  // shares ADC1 with the function in use
  EXPECT_TRUE(available("TICK"));
  // A block that goes releases its use; the shared address is free again.
  f.Form.BlockList.Remove(a);
  delete a;
  EXPECT_EQ(f.Uses("READADC"), 0);
  f.C().MarkAvailableIOFunctions();
  EXPECT_TRUE(available("SCALEIO"));
}

TEST(CCodeIOBlock, MissingSectionsAreToldOnceForARunOfFailures) {
  TCCodeForm f;
  std::vector<TCCodeIOBlock*> blocks;
  for (const char* name : {"GONE", "ALSOGONE", "SETDAC", "GONE", "#1512"}) {
    auto* b = f.Block();
    b->IOFunctionName = name;
    blocks.push_back(b);
  }
  for (auto* b : blocks) b->BindIOFunction(true);
  // "GONE" tells, "ALSOGONE" follows a failure, "SETDAC" binds, the second "GONE" tells again,
  // the "none" name never tells.
  ASSERT_EQ(f.Ui.Boxes().size(), 2u);
  EXPECT_EQ(f.Ui.Boxes()[0].Text, "/*GONE*/ \r\n#1484 " + f.File);
  EXPECT_EQ(f.Ui.Boxes()[0].Caption, "#1002");
  EXPECT_EQ(blocks[0]->IOFunctionName, "GONE");  // kept for a later binding
  EXPECT_EQ(blocks[0]->NumInputs, 0);
  EXPECT_EQ(blocks[2]->NumInputs, 2);
  EXPECT_EQ(f.Uses("#1512"), 4);
}

TEST(CCodeIOBlock, RecordRoundTripIsByteForByte) {
  TCCodeForm f;
  auto* b = f.Block("SCALEIO");
  b->xPos = 40, b->yPos = 80;
  const std::string record = blocks::test::RecordOf(*b);
  // The record is Windows-1252 text, the file name in it too.
  EXPECT_NE(record.find(rtl::Utf8ToCp1252(f.File) + "\r\nSCALEIO\r\n"), std::string::npos);
  auto* copy = f.Block();
  blocks::test::ReadRecord(*copy, record);
  // Equal but for the block's number in the list, on the first line.
  const std::string again = blocks::test::RecordOf(*copy);
  EXPECT_EQ(again.substr(again.find('\n')), record.substr(record.find('\n')));
  EXPECT_EQ(copy->NumInputs, 3);
  EXPECT_EQ(copy->NumOutputs, 2);
  EXPECT_EQ(copy->IOFunctionIndex, f.C().FindIOFunction("SCALEIO"));
  EXPECT_EQ(f.Uses("SCALEIO"), 2);
  EXPECT_EQ(f.Uses("#1512"), 0);
  EXPECT_TRUE(f.Ui.Boxes().empty());
}

TEST(CCodeIOBlock, ASystemNamingAnotherDescriptionSwitchesOnce) {
  TCCodeForm f;
  const std::string other = WriteIODescription(f.Dir.Path.string(), "other_io.c");
  std::vector<std::string> records;
  for (const char* s : {"READADC", "SETDAC", "NOTTHERE"}) {
    auto* b = f.Block(s[0] == 'N' ? "" : s);
    b->IOFunctionName = s;
    records.push_back(blocks::test::RecordOf(*b));
  }
  f.Form.CCodeConfig = std::make_shared<TCCodeConfigObject>("#1512");
  f.C().LoadIODescription(other);
  std::vector<std::unique_ptr<TCCodeIOBlock>> read;
  for (const std::string& r : records) {
    read.emplace_back(new TCCodeIOBlock(&f.Form));
    blocks::test::ReadRecord(*read.back(), r);
  }
  ASSERT_EQ(f.Ui.Boxes().size(), 1u);  // the information box; the missing section is not told
  EXPECT_EQ(f.Ui.Boxes()[0].Text, "#1509 #1511\r\n" + f.File);
  EXPECT_EQ(f.Ui.Boxes()[0].Caption, "#1010");
  EXPECT_EQ(f.C().IOFileName, f.File);
  EXPECT_EQ(read[0]->IOFunctionIndex, f.C().FindIOFunction("READADC"));
  EXPECT_EQ(read[1]->NumInputs, 2);
  EXPECT_EQ(read[2]->IOFunctionName, "NOTTHERE");
  EXPECT_EQ(read[2]->IOFunctionIndex, static_cast<int32_t>(f.C().IODescription.size()) - 1);
}

TEST(CCodeIOBlock, RunGivesZerosAndDocumentationNamesFileAndSection) {
  TCCodeForm f;
  auto* b = f.Block("READADC");
  b->Outputs[1] = 3, b->Outputs[2] = -1;
  b->InitSimulation();
  EXPECT_EQ(b->Outputs[1], 0);
  b->Outputs[2] = 7;
  b->Simulate(0.1L, 0.1L);
  EXPECT_EQ(b->Outputs[2], 0);
  EXPECT_TRUE(b->CanSimulate());

  f.C().IOFileName = "c:\\io\\target.c";
  rtl::TTextWriter w;
  b->WriteParToDocFile(w);
  const std::string doc = w.Bytes();
  EXPECT_NE(doc.find("IO-Beschreibungsdatei: C:\\\\IO\\\\TARGET.C"), std::string::npos) << doc;
  EXPECT_NE(doc.find("  Funktionsblock: READADC"), std::string::npos) << doc;
}

// File and section names are literal text of the document: backslashes and braces escaped,
// letters beyond ASCII as the document's character escapes.
TEST(CCodeIOBlock, DocumentationEscapesFileAndSectionNames) {
  struct Case {
    std::string File, Section, FileText, SectionText;
  } cases[] = {
      {"c:\\io\\target.c", "READADC", "IO-Beschreibungsdatei: C:\\\\IO\\\\TARGET.C", "  Funktionsblock: READADC"},
      {"c:\\io{1}\\t.c", "SEC}{\\X", "IO-Beschreibungsdatei: C:\\\\IO\\{1\\}\\\\T.C",
       "  Funktionsblock: SEC\\}\\{\\\\X"},
      {"/io/ports.c", "Tür", "IO-Beschreibungsdatei: /IO/PORTS.C", "  Funktionsblock: T\\'FCr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    TCCodeForm f;
    auto* b = f.Block();
    f.C().IOFileName = c.File;
    b->IOFunctionName = c.Section;
    rtl::TTextWriter w;
    b->WriteParToDocFile(w);
    const std::string doc = w.Bytes();
    EXPECT_NE(doc.find(c.FileText + "\\par"), std::string::npos) << doc;
    EXPECT_NE(doc.find(c.SectionText + "\\par"), std::string::npos) << doc;
  }
}

// The entry's picture file on the face, found through the search folders; the print face takes
// the file with "_P" before its first "."; without a file the standard faces stay.
TEST(CCodeIOBlock, FacePicturesComeFromTheEntrysBitmapFile) {
  TCCodeForm f;
  auto* b = f.Block("SETDAC");
  const TBitmap standard = b->GetSymbolBitmap();
  f.Form.SearchPaths = {f.Dir.Path.string()};
  f.C().IODescription[static_cast<size_t>(f.C().FindIOFunction("SETDAC"))].BitmapFile = "dac.v1.bmp";
  EXPECT_EQ(b->GetSymbolBitmap().Pixel(12, 10), standard.Pixel(12, 10)) << "no file yet: the standard face";
  TBitmap screen(8, 6, RGB(255, 0, 0)), print(8, 6, RGB(0, 0, 255));
  ASSERT_TRUE(WriteBmp((f.Dir.Path / "dac.v1.bmp").string(), screen));
  ASSERT_TRUE(WriteBmp((f.Dir.Path / "dac_P.v1.bmp").string(), print));
  const TBitmap face = b->GetSymbolBitmap();
  EXPECT_EQ(face.Width(), 72);
  EXPECT_EQ(face.Height(), 52);
  EXPECT_EQ(face.Pixel(0, 0), clSilver);
  EXPECT_EQ(face.Pixel(12, 10), RGB(255, 0, 0));
  const TBitmap printFace = b->GetPrintSymbolBitmap();
  EXPECT_EQ(printFace.Pixel(12, 0), RGB(0, 0, 255));
  // 72 wide and 52 less the symbol offset high, also for a small picture.
  EXPECT_EQ(printFace.Width(), 72);
  EXPECT_EQ(printFace.Height(), 42);
}

}  // namespace
}  // namespace velix::codegen::test
