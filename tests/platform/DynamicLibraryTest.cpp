#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/PlatformTempDir.h"

namespace velix {
namespace {

const std::string kPluginDir = VELIX_TEST_PLUGIN_DIR;

TEST(DynamicLibraryTest, StoredWindowsNamesResolveToSharedObjects) {
  test::TempDir empty;
  const std::vector<std::string> folders = {empty.Path(), "/nonexistent-folder", kPluginDir};
  for (const char* stored : {"TESTLIB.DLL", "testlib.dll", "C:\\Prog\\Plugins\\TestLib.Dll", "TESTLIB",
                             "testlib.so"}) {
    EXPECT_EQ(ResolveLibraryPath(stored, folders), kPluginDir + "/testlib.so") << stored;
  }
  for (const char* stored : {"OTHER.DLL", "TESTLIB.EXE", "", "C:\\"}) {
    EXPECT_EQ(ResolveLibraryPath(stored, folders), std::nullopt) << stored;
  }
}

TEST(DynamicLibraryTest, EarlierFoldersWin) {
  test::TempDir first;
  const std::string decoy = first.Write("TESTLIB.so", "not a library");
  EXPECT_EQ(ResolveLibraryPath("TestLib.DLL", {first.Path(), kPluginDir}), decoy);

  TDynamicLibrary lib;  // the decoy is found and refused by the loader, with its reason
  EXPECT_FALSE(lib.Load("TestLib.DLL", {first.Path(), kPluginDir}));
  EXPECT_FALSE(lib.Loaded());
  EXPECT_NE(lib.ErrorText().find("TESTLIB.so"), std::string::npos) << lib.ErrorText();
}

TEST(DynamicLibraryTest, LoadsBindsExportsAndFrees) {
  TDynamicLibrary lib;
  ASSERT_TRUE(lib.Load("TESTLIB.DLL", {kPluginDir})) << lib.ErrorText();
  EXPECT_EQ(lib.Path(), kPluginDir + "/testlib.so");
  auto answer = lib.GetProc<int (*)()>("TestLibAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(lib.GetProcAddress("testlibanswer"), nullptr);  // export names keep their case
  EXPECT_FALSE(lib.ErrorText().empty());

  auto count = lib.GetProc<int (*)()>("TestLibCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  TDynamicLibrary moved = std::move(lib);  // the handle moves, the library stays loaded
  EXPECT_FALSE(lib.Loaded());
  EXPECT_EQ(count(), 2);
  moved.Free();
  EXPECT_FALSE(moved.Loaded());
  EXPECT_EQ(moved.GetProcAddress("TestLibAnswer"), nullptr);

  EXPECT_FALSE(moved.Load("MISSING.DLL", {kPluginDir}));
  EXPECT_EQ(moved.ErrorText(), "library MISSING.DLL not found");
}

// A library marked to stay is still in the process after its last holder frees it; an unmarked
// one goes. Each case loads its own copy, so no other test meets a library kept loaded.
TEST(DynamicLibraryTest, LibraryKeptLoadedOutlivesFree) {
  test::TempDir dir;
  for (const bool keep : {false, true}) {
    const std::string copy = dir / (keep ? "kept.so" : "freed.so");
    std::filesystem::copy_file(kPluginDir + "/testlib.so", copy);
    TDynamicLibrary lib;
    ASSERT_TRUE(lib.LoadFile(copy)) << lib.ErrorText();
    void* code = lib.GetProcAddress("TestLibAnswer");
    ASSERT_NE(code, nullptr);
    if (keep) EXPECT_TRUE(TDynamicLibrary::KeepLoadedLibraryOf(code));
    lib.Free();
    EXPECT_EQ(TDynamicLibrary::StillLoaded(copy), keep) << copy;
  }
  const int onTheStack = 0;
  EXPECT_FALSE(TDynamicLibrary::KeepLoadedLibraryOf(&onTheStack)) << "no library holds it";
}

}  // namespace
}  // namespace velix
