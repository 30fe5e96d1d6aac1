// The development reload: a library marked as under development is released by every block
// that uses it and loaded anew from disk, so all of them run the rebuilt code.
#include <algorithm>

#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

// The file is replaced by renaming over it, as a build does: the old code stays mapped.
void Replace(const fs::path& with, const fs::path& target) {
  fs::copy_file(with, target.string() + ".new", fs::copy_options::overwrite_existing);
  fs::rename(target.string() + ".new", target);
}

TEST_F(UserDllTest, AfterYesEveryBlockRunsTheRebuiltLibrary) {
  const std::string plugins = VELIX_USERDLL_PLUGINS;
  fs::copy_file(plugins + "/RECDEV.so", dir / "DEV.so");
  b.Form.SearchPaths = {dir.string()};
  Configure("inputs 1\noutputs 1\n");
  b.Ui.QueueAnswer(IDNO);
  b.Ui.QueueAnswer(IDNO);
  TUser1* first = Add("A", "DEV.DLL");
  TUser1* second = Add("B", "DEV.DLL");
  ASSERT_TRUE(first->Bound() && second->Bound());
  ASSERT_EQ(b.Ui.Boxes().size(), 2u);
  EXPECT_NE(b.Ui.Boxes()[0].Text.find("Entwicklungsphase"), std::string::npos);
  Calls();

  Replace(plugins + "/RECDEV2.so", dir / "DEV.so");
  b.Ui.QueueAnswer(IDYES);
  first->DllFileName = "DEV.DLL";
  first->BindPlugInExports();
  ASSERT_TRUE(first->Bound());
  ASSERT_TRUE(second->Bound());
  const std::vector<std::string> calls = Calls();
  // Both instances of the old code were disposed, both new ones come from version 2.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DisposeUserDLL A"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DisposeUserDLL B"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "InitUserDLL A v2"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "InitUserDLL B v2"), 1);
  // Both run the new code.
  b.Form.EndTime = 0.1L;
  b.Form.StepSize = 0.1L;
  ASSERT_TRUE(b.Run.RunToEnd());
  const std::vector<std::string> run = Calls();
  EXPECT_NE(std::find(run.begin(), run.end(), "SimulateDLL2 A t=0.1 h=0.1"), run.end());
  EXPECT_NE(std::find(run.begin(), run.end(), "SimulateDLL2 B t=0.1 h=0.1"), run.end());
}

TEST_F(UserDllTest, ALibraryStillHeldElsewhereLeavesTheBlocksUnbound) {
  const std::string plugins = VELIX_USERDLL_PLUGINS;
  fs::copy_file(plugins + "/RECDEV.so", dir / "DEV.so");
  b.Form.SearchPaths = {dir.string()};
  b.Ui.QueueAnswer(IDNO);
  b.Ui.QueueAnswer(IDNO);
  TUser1* first = Add("A", "DEV.DLL");
  TUser1* second = Add("B", "DEV.DLL");
  // Someone else in the process holds the library too.
  TDynamicLibrary other;
  ASSERT_TRUE(other.LoadFile(first->Dll.Library.Path()));
  b.Ui.QueueAnswer(IDYES);
  first->BindPlugInExports();
  EXPECT_FALSE(first->Bound());
  EXPECT_FALSE(second->Bound());
  EXPECT_EQ(second->Exports().SimulateDLL, nullptr);
  EXPECT_NE(b.Ui.Boxes().back().Text.find("noch geladen"), std::string::npos);
}

}  // namespace
}  // namespace velix::coupling::test
