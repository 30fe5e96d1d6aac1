// Binding a plug-in library: what each kind of library leaves in the block, the messages,
// and the export names the header promises.
#include <algorithm>
#include <cstdio>
#include <set>

#include "tests/support/DamagedLibrary.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

std::set<std::string> HeaderExportNames() {
  std::set<std::string> names;
#define VELIX_NAME(n) names.insert(#n);
  VELIX_USERDLL_EXPORTS(VELIX_NAME)
#undef VELIX_NAME
  return names;
}

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  FILE* p = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
  if (p == nullptr) return names;
  char line[512];
  while (fgets(line, sizeof line, p) != nullptr) {
    char address[64], type[8], name[400];
    if (sscanf(line, "%63s %7s %399s", address, type, name) == 3) names.insert(name);
  }
  pclose(p);
  return names;
}

TEST(UserDllExports, TheCPlugInsExportExactlyTheHeaderNames) {
  const std::set<std::string> header = HeaderExportNames();
  EXPECT_EQ(header.size(), 39u);
  EXPECT_EQ(DefinedDynamicSymbols(std::string(VELIX_USERDLL_PLUGINS) + "/RECDEV.so"), header);
  const std::set<std::string> sample =
      DefinedDynamicSymbols(std::string(VELIX_BINARY_DIR) + "/PT1LIM.so");
  ASSERT_FALSE(sample.empty());
  for (const std::string& name : sample) EXPECT_TRUE(header.count(name)) << name;
}

struct TBindCase {
  const char* Library;
  const char* Config;
  bool Bound;
  int Inputs, Outputs;
  const char* Box;  // part of the one message expected, "" for none
  const char* Name;  // the file in `dir` whose path the block keeps ("": not checked)
};

TEST_F(UserDllTest, EachKindOfLibraryIsBoundOrRefusedWithItsMessage) {
  WriteAll(dir / "TEXT.so", "this is no library\r\n");
  // Whole headers, damaged contents: the system loader itself would fail on it.
  WriteAll(dir / "DAMAGED.so",
           velix::test::WithDamagedStringTable(ReadAll(std::string(VELIX_USERDLL_PLUGINS) + "/RECORDER.so")));
  b.Form.SearchPaths.push_back(dir.string());
  const TBindCase cases[] = {
      {"*.DLL", "", false, 0, 0, "", ""},
      {"RECORDER.DLL", "inputs 2\noutputs 3\n", true, 2, 3, "", ""},
      {"recorder", "inputs 1\n", true, 1, 1, "", ""},  // a name without extension finds "recorder.so" too
      {"MISSING.DLL", "", false, 7, 7, "MISSING.DLL", ""},  // ports kept as they were
      // A library found but not loadable: the found path replaces the stored name all the same.
      {"TEXT.DLL", "", false, 7, 7, "kann nicht geladen werden", "TEXT.so"},
      {"DAMAGED.DLL", "", false, 7, 7, "kann nicht geladen werden", "DAMAGED.so"},
      {"NOMARK.DLL", "", false, 0, 0, "keine gültige Benutzer-DLL", ""},
      {"OTHERABI.DLL", "", false, 0, 0, "keine gültige Benutzer-DLL", ""},
      {"RECORDER.DLL", "outputs 51\n", false, 0, 0, "Mehr als 50", ""},
  };
  for (const TBindCase& c : cases) {
    SCOPED_TRACE(std::string(c.Library) + " / " + c.Config);
    Configure(c.Config);
    TUser1 u(&b.Form);
    u.BlockName = "Blk";
    std::strcpy(u.Params.ParameterFile, ConfigFile().c_str());
    u.Port.InputCount = u.Port.OutputCount = 7;
    const size_t before = b.Ui.Boxes().size();
    u.DllFileName = c.Library;
    u.BindPlugInExports();
    EXPECT_EQ(u.Bound(), c.Bound);
    EXPECT_EQ(u.Port.InputCount, c.Inputs);
    EXPECT_EQ(u.Port.OutputCount, c.Outputs);
    if (c.Box[0] == '\0') {
      EXPECT_EQ(b.Ui.Boxes().size(), before);
    } else {
      ASSERT_EQ(b.Ui.Boxes().size(), before + 1);
      EXPECT_NE(b.Ui.Boxes().back().Text.find(c.Box), std::string::npos)
          << b.Ui.Boxes().back().Text;
    }
    if (!c.Bound) {
      EXPECT_EQ(u.Exports().SimulateDLL, nullptr);
    }
    if (c.Name[0] != '\0') {
      EXPECT_EQ(u.DllFileName, (dir / c.Name).string());
      EXPECT_NE(b.Ui.Boxes().back().Text.find(u.DllFileName), std::string::npos);
    }
  }
  // The 51-output plug-in was disposed before it was released.
  const std::vector<std::string> calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "DisposeUserDLL -");
}

TEST_F(UserDllTest, TheMissingLibraryMessageNamesBlockTypeAndPath) {
  TUser1 u(&b.Form);
  u.BlockName = "Regler";
  u.DllFileName = "C:\\Prog\\WEG.DLL";
  u.BindPlugInExports();
  ASSERT_EQ(b.Ui.Boxes().size(), 1u);
  EXPECT_EQ(b.Ui.Boxes()[0].Text,
            "Block Regler (USER1): die Bibliothek \"C:\\Prog\\WEG.DLL\" kann nicht geladen werden.");
  EXPECT_EQ(b.Ui.Boxes()[0].Caption, "Fehler");
}

TEST_F(UserDllTest, ASystemFileNamingALibraryOutsideTheSearchFoldersNeedsConsent) {
  fs::copy_file(std::string(VELIX_USERDLL_PLUGINS) + "/RECORDER.so", dir / "ELSEWHERE.so");
  const std::string path = (dir / "ELSEWHERE.so").string();
  for (int answer : {IDNO, IDYES}) {
    TUser1 u(&b.Form);
    u.BlockName = "Fremd";
    u.DllFileName = path;
    b.Ui.QueueAnswer(answer);
    const size_t before = b.Ui.Boxes().size();
    u.BindPlugInExports(TBindOrigin::SystemFile);
    ASSERT_GT(b.Ui.Boxes().size(), before);
    EXPECT_NE(b.Ui.Boxes()[before].Text.find(path), std::string::npos);
    EXPECT_EQ(u.Bound(), answer == IDYES);
    if (answer == IDNO) {
      EXPECT_NE(b.Ui.Boxes().back().Text.find("kann nicht geladen"), std::string::npos);
    }
  }
  // Unattended (no user): the question's default is No.
  b.Form.Ui = nullptr;
  TUser1 u(&b.Form);
  u.DllFileName = path;
  u.BindPlugInExports(TBindOrigin::SystemFile);
  EXPECT_FALSE(u.Bound());
  // Picked by the user: no question.
  b.Form.Ui = &b.Ui;
  const size_t before = b.Ui.Boxes().size();
  TUser1 v(&b.Form);
  v.DllFileName = path;
  v.BindPlugInExports(TBindOrigin::User);
  EXPECT_TRUE(v.Bound());
  EXPECT_EQ(b.Ui.Boxes().size(), before);
}

TEST_F(UserDllTest, AParameterFileChosenEarlierSurvivesThePlugInsPattern) {
  // The recorder leaves ParameterFile alone; the sample puts "*.*" there.
  TUser1 u(&b.Form);
  std::strcpy(u.Params.ParameterFile, "C:\\Daten\\Lag.par");
  u.DllFileName = "PT1LIM.DLL";
  u.BindPlugInExports();
  ASSERT_TRUE(u.Bound());
  EXPECT_STREQ(u.Params.ParameterFile, "C:\\Daten\\Lag.par");
  EXPECT_EQ(u.Params.FloatCount, 4);
  EXPECT_EQ(u.Params.SwitchCount, 1);
  // Unused entries reset: integers to 0 in [-1, 1], floats beyond the fourth to 0 in [-1, 1].
  EXPECT_EQ(u.Params.IntLow[0], -1);
  EXPECT_EQ(u.Params.IntHigh[0], 1);
  EXPECT_EQ(u.Params.FloatValue[4], 0.0L);
  EXPECT_EQ(u.Params.FloatHigh[4], 1.0L);
  TUser1 w(&b.Form);
  w.DllFileName = "PT1LIM.DLL";
  w.BindPlugInExports();
  EXPECT_STREQ(w.Params.ParameterFile, "*.*");
}

}  // namespace
}  // namespace velix::coupling::test

#include "blocks/coupling/userdll/InsertUserDLL.h"

namespace velix::coupling::test {
namespace {

TEST_F(UserDllTest, AMenuEntryInsertsABoundBlockWithThePlugInsPins) {
  // A new block has no parameter file: the recorder declares one input and one output.
  TUser1* u = InsertUserDLL(b.Form, "Rekorder|RECORDER.DLL");
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->Bound());
  // Placed before binding: the instance is made at binding.
  EXPECT_NE(u->Params.UserData, nullptr);
  EXPECT_NE(u->Params.HostAppHandle, nullptr);
  EXPECT_EQ(u->NumInputs, 1);
  EXPECT_EQ(u->NumOutputs, 1);
  EXPECT_EQ(b.Form.BlockList.Count(), 1);
  b.Form.Running = true;
  EXPECT_EQ(InsertUserDLL(b.Form, "RECORDER.DLL"), nullptr);
  b.Form.Running = false;
  EXPECT_EQ(b.Form.BlockList.Count(), 1);
}

}  // namespace
}  // namespace velix::coupling::test
