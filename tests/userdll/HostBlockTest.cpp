// The host block's smaller operations: documentation, export parameters, pin texts, labels,
// the messages a plug-in sends the host, and a stop asked for by the plug-in.
#include <cstring>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "foundation/RtfWriter.h"
#include "model/ExportPar.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

TEST_F(UserDllTest, DocumentationListsTheParametersAndThePlugInsTexts) {
  Configure("switches 2\nints 1\nfloats 1\ndoc 1\n");
  TUser1* u = Add("R");
  rtl::TTextWriter doc;
  u->WriteParToDocFile(doc);
  const std::string text = doc.Bytes();
  EXPECT_NE(text.find("  Schalter:  (1: \\~AUS, 2: \\~EIN)"), std::string::npos) << text;
  EXPECT_NE(text.find("  Ganzzahlparameter:  (1: \\~0)"), std::string::npos) << text;
  // The parameter file's full name in capitals (letters beyond ASCII as RTF escapes).
  const size_t at = text.find("Parameterdatei: ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string shown = text.substr(at + 16, text.find("  ", at + 16) - at - 16);
  EXPECT_TRUE(shown.ends_with("/" + rtl::AnsiUpperCase(fs::path(ConfigFile()).filename().string()))) << shown;
  EXPECT_EQ(shown.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << shown;
  // The first answer is 0: its text is still written, with two blanks.
  EXPECT_NE(text.find("Sonstige: Text0  "), std::string::npos) << text;
}

// The documentation takes every text the plug-in gives, up to its answer 0, however many there
// are; a plug-in that never gives that answer is cut once its texts pass the bound, with a box
// that says so.
TEST_F(UserDllTest, DocumentationTakesEveryPlugInTextAndBoundsAListWithoutEnd) {
  Configure("doc 1200\n");
  TUser1* u = Add("R");
  rtl::TTextWriter doc;
  u->WriteParToDocFile(doc);
  EXPECT_NE(doc.Bytes().find("Text999  Text1000  "), std::string::npos);
  EXPECT_NE(doc.Bytes().find("Text1198  Text1199  "), std::string::npos);
  EXPECT_EQ(doc.Bytes().find("Text1200"), std::string::npos);
  EXPECT_TRUE(b.Ui.Boxes().empty());

  const std::string word(60, 'x');
  Configure("log \ndoc 2147483647\ndoctext " + word + "\n");
  TUser1* endless = Add("E");
  rtl::TTextWriter cut;
  endless->WriteParToDocFile(cut);
  EXPECT_GT(cut.Bytes().size(), TUser1::kMaxDocTextBytes);
  EXPECT_LT(cut.Bytes().size(), TUser1::kMaxDocTextBytes + 4096);
  ASSERT_EQ(b.Ui.Boxes().size(), 1u);
  EXPECT_NE(b.Ui.Boxes()[0].Text.find("Block E"), std::string::npos) << b.Ui.Boxes()[0].Text;
  EXPECT_NE(b.Ui.Boxes()[0].Text.find("16 MB"), std::string::npos) << b.Ui.Boxes()[0].Text;
}

// Whether an RTF text holds a "{" or "}" that no backslash escapes (a group the text never meant).
bool HasBareBrace(const std::string& rtf) {
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // the escaped character (or the control word's first letter)
      continue;
    }
    if (rtf[i] == '{' || rtf[i] == '}') return true;
  }
  return false;
}

// Library and parameter-file names and the plug-in's own texts reach the documentation as literal
// text, in the host block and in the model-library blocks alike.
TEST_F(UserDllTest, DocumentationWritesNamesAndPlugInTextsLiterally) {
  Configure("doc 1\ndoctext {x}\\\n");
  TUser1* u = Add("R");
  TAlaska alaska(&b.Form);
  TNeuroModel neuro(&b.Form);
  struct Case {
    model::TBlock* Block;
    std::string* Library;
    char* ParameterFile;
  } cases[] = {{u, &u->DllFileName, u->Params.ParameterFile},
               {&alaska, &alaska.DllFileName, alaska.Params.ParameterFile},
               {&neuro, &neuro.DllFileName, neuro.Params.ParameterFile}};
  for (const Case& c : cases) {
    *c.Library = "C:\\Modelle\\{Neu}.dll";
    std::strcpy(c.ParameterFile, "b}{.mdl");
    rtl::TTextWriter doc;
    c.Block->WriteParToDocFile(doc);
    const std::string text = doc.Bytes();
    SCOPED_TRACE(c.Block->TypeName + ": " + text);
    EXPECT_NE(text.find("DLL-Datei: C:\\\\MODELLE\\\\\\{NEU\\}.DLL"), std::string::npos);
    EXPECT_NE(text.find("Parameterdatei: B\\}\\{.MDL"), std::string::npos);
    EXPECT_FALSE(HasBareBrace(text));
  }
  // A name with umlauts shows its upper-case letters, whether the field holds the path as this
  // system names it or the Windows-1252 letters of a plug-in that fills it in the interface's
  // code page; the system file holds those letters either way.
  rtl::TTextWriter expected;
  WriteRtfText(expected, "  Parameterdatei: ÖLSTAND.MDL");
  for (const Case& c : cases)
    for (const std::string& field : {std::string("ölstand.mdl"), rtl::Utf8ToCp1252("ölstand.mdl")}) {
      std::strcpy(c.ParameterFile, field.c_str());
      rtl::TTextWriter doc, record;
      c.Block->WriteParToDocFile(doc);
      SCOPED_TRACE(c.Block->TypeName + ": " + doc.Bytes());
      EXPECT_NE(doc.Bytes().find(expected.Bytes()), std::string::npos);
      c.Block->WriteToFile(record);
      EXPECT_NE(record.Bytes().find("\r\n" + rtl::Utf8ToCp1252("ölstand.mdl") + "\r\n"), std::string::npos);
    }
  rtl::TTextWriter doc;
  u->WriteParToDocFile(doc);
  EXPECT_NE(doc.Bytes().find("Sonstige: \\{x\\}\\\\0  "), std::string::npos) << doc.Bytes();
}

TEST_F(UserDllTest, ExportParametersGoThroughThePlugIn) {
  Configure("floats 1\n");
  TUser1* u = Add("R");
  u->Exported = false;  // the block's export flag plays no part
  EXPECT_EQ(u->GetExportParCount(), 1);
  std::unique_ptr<model::TExportPar> par = u->GetExportPar(0);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->ParamName, "Gain");
  EXPECT_EQ(par->Kind, 'F');
  EXPECT_EQ(par->FloatValue, 0.5L);
  EXPECT_EQ(par->FloatMax, 10.0L);
  EXPECT_EQ(par->BlockName, "R");
  par->FloatValue = 3.25L;
  u->SetExportPar(0, *par);
  EXPECT_EQ(u->Params.FloatValue[0], 3.25L);
  u->ReleaseLibrary();
  EXPECT_EQ(u->GetExportParCount(), 0);
  EXPECT_EQ(u->GetExportPar(0), nullptr);
}

TEST_F(UserDllTest, PinTextsAndLabelsComeFromThePlugInBounded) {
  Configure("inputs 2\noutputs 2\nlabel 300\n");
  TUser1* u = Add("R");
  std::string text;
  u->Outputs[2] = 1.5L;
  u->PinValueText(true, 2, text, false);
  EXPECT_EQ(text.rfind("y2=", 0), 0u) << text;
  u->PinValueText(false, 1, text, false);
  EXPECT_EQ(text.rfind("u1=", 0), 0u) << text;
  EXPECT_EQ(u->InputLabels().size(), 150u);  // the host's buffer holds 150 characters
  EXPECT_EQ(u->OutputLabels(), "cd");
}

TEST_F(UserDllTest, APlugInSendsTheRunCommandsThroughItsHostRecord) {
  TUser1* u = Add("R");
  std::vector<std::string> posted;
  b.Form.OnPostCommand = [&](const std::string& item) { posted.push_back(item); };
  TVelixHost* host = u->Params.HostAppHandle;
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->OwnerWindow, nullptr);  // no window in a run without a user
  for (uint32_t m : {VELIX_MSG_START, VELIX_MSG_STOP, VELIX_MSG_SINGLE_STEP, VELIX_MSG_QUIT})
    EXPECT_EQ(host->SendMessage(host, m), 1);
  EXPECT_EQ(host->SendMessage(host, 0x7F00), 0);
  EXPECT_EQ(posted, (std::vector<std::string>{"&Start", "S&topp", "Ein&zelschritt ausführen", "&Beenden"}));
}

TEST_F(UserDllTest, ThePlugInCanEndTheRun) {
  Configure("inputs 0\noutputs 1\nstop 0.3\n");
  Add("R")->TakePortCounts();
  b.Form.EndTime = 1;
  b.Form.StepSize = 0.1L;
  ASSERT_TRUE(b.Run.RunToEnd());
  EXPECT_EQ(b.Form.StepCount, 3);
}

}  // namespace
}  // namespace velix::coupling::test

#include "platform/BmpFile.h"

namespace velix::coupling::test {
namespace {

TEST_F(UserDllTest, TheLibrarysPicturesAreTheBlocksSymbols) {
  fs::copy_file(std::string(VELIX_USERDLL_PLUGINS) + "/RECORDER.so", dir / "PIC.so");
  b.Form.SearchPaths = {dir.string()};
  TUser1* u = Add("P", "PIC.DLL");
  ASSERT_TRUE(u->Bound());
  // Without pictures: the base symbols (none here, no symbol library).
  EXPECT_EQ(u->GetSymbolBitmap().Width(), 0);
  TBitmap face(20, 30, clRed), print(10, 20, clBlue);
  ASSERT_TRUE(WriteBmp((dir / "PIC.BMP").string(), face));
  ASSERT_TRUE(WriteBmp((dir / "PIC_P.BMP").string(), print));
  const TBitmap symbol = u->GetSymbolBitmap();
  ASSERT_EQ(symbol.Width(), 72);
  ASSERT_EQ(symbol.Height(), 52);
  EXPECT_EQ(symbol.Pixel(11, 10), clSilver);
  EXPECT_EQ(symbol.Pixel(12, 10), clRed);
  EXPECT_EQ(symbol.Pixel(31, 39), clRed);
  EXPECT_EQ(symbol.Pixel(32, 39), clSilver);
  // A print picture less high than 42: the smaller 70 x 37 face.
  const TBitmap printed = u->GetPrintSymbolBitmap();
  EXPECT_EQ(printed.Width(), 70);
  EXPECT_EQ(printed.Height(), 37);
  EXPECT_EQ(printed.Pixel(12, 0), clBlue);
  EXPECT_EQ(printed.Pixel(11, 0), clWhite);
}

}  // namespace
}  // namespace velix::coupling::test
