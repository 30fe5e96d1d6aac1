// The superblock block's own commands: its documentation cell and its parameter command.
#include "model/ExportPar.h"
#include "platform/rtl/TextFile.h"
#include "tests/superblocks/SuperblockFixture.h"

namespace velix::superblocks::test {

TEST_F(SuperblockTest, DocumentationNamesTheFileAndTheExportValues) {
  studies::TSuperblock s(&form, -1, false);
  s.FileName = "c:\\Anlagen\\Kühlung\\tank.sbl";
  rtl::TTextWriter plain;
  s.WriteParToDocFile(plain);
  // Upper case, backslashes doubled for RTF, the umlaut as an RTF hex escape.
  EXPECT_EQ(plain.Bytes(), "Systemdatei: C:\\\\ANLAGEN\\\\K\\'DCHLUNG\\\\TANK.SBL");

  // The export value is added only after the first check, so the first writer shows the file line
  // alone and the second shows that same line followed by the export section.
  auto* par = new model::TExportPar;
  par->BlockName = "Glied";
  par->TypeId = 314;
  par->ParamName = "T";
  par->ParamIndex = 2;
  par->FloatValue = 0.25L;
  s.ExportPars.Add(par);
  rtl::TTextWriter withPars;
  s.WriteParToDocFile(withPars);
  const std::string& text = withPars.Bytes();
  // Only this start is compared exactly: the file line, two RTF line breaks, then the export
  // heading; block and parameter names are merely searched for after it.
  const std::string head =
      "Systemdatei: C:\\\\ANLAGEN\\\\K\\'DCHLUNG\\\\TANK.SBL\\line \\line Export-Parameter:\\line ";
  ASSERT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("Block: Glied", head.size()), std::string::npos);
  EXPECT_NE(text.find("Parameter: T", head.size()), std::string::npos);
}

TEST_F(SuperblockTest, ParameterCommandOnlyBeepsDuringARun) {
  studies::TSuperblock s(&form, -1, false);
  form.Modified = false;
  form.Running = true;
  // During a run the call beeps and leaves the form unmodified; the second call, outside a run,
  // marks the form modified without another beep, so the count stays 1.
  s.GetParameter();
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_FALSE(form.Modified);
  form.Running = false;
  s.GetParameter();
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_TRUE(form.Modified);
}

}  // namespace velix::superblocks::test
