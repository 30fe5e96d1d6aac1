#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/PlatformTempDir.h"
#include "tests/support/DamagedLibrary.h"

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
// A library cut short is refused before the loader maps it: mapped, a segment reaching past the
// end of the file kills the process with SIGBUS when it is touched. Whole files still load,
// also without their section headers at the end, which the loader does not read.
TEST(DynamicLibraryTest, LibrariesCutShortOrDamagedAreRefusedBeforeLoading) {
  test::TempDir dir;
  const std::string whole = test::TempDir::Read(kPluginDir + "/testlib.so");
  ASSERT_GT(whole.size(), 12000u);
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  std::string farHeaders = whole;
  farHeaders[0x20 + 5] = '\x7f';  // program header offset (64-bit header, byte 32) far outside
  std::string smallEntries = whole;
  smallEntries[0x36] = 8;  // program header entry size
  const std::vector<TCase> refused = {
      {"empty", ""},           {"in the ident", whole.substr(0, 10)},  {"in the header", whole.substr(0, 40)},
      {"header only", whole.substr(0, 64)}, {"in the program headers", whole.substr(0, 64 + 56 + 20)},
      {"first page", whole.substr(0, 4000)}, {"8000 bytes", whole.substr(0, 8000)},
      {"program headers far outside", farHeaders}, {"wrong entry size", smallEntries},
      {"no ELF file", "#!/bin/sh\n" + whole.substr(10)}};
  int n = 0;
  for (const TCase& c : refused) {
    const std::string file = dir.Write("cut" + std::to_string(++n) + ".so", c.Bytes);
    std::string error;
    EXPECT_FALSE(CheckLibraryFile(file, error)) << c.What;
    EXPECT_NE(error.find(file), std::string::npos) << c.What << ": " << error;
    TDynamicLibrary lib;
    EXPECT_FALSE(lib.LoadFile(file)) << c.What;
    EXPECT_FALSE(lib.Loaded());
    EXPECT_EQ(lib.ErrorText(), error) << c.What;
  }
  std::string error;
  EXPECT_FALSE(CheckLibraryFile(dir / "missing.so", error));
  EXPECT_TRUE(CheckLibraryFile(kPluginDir + "/testlib.so", error)) << error;
  // Without the section headers at its end the library still loads.
  const std::string shortened = dir.Write("shortened.so", whole.substr(0, whole.size() - 64));
  TDynamicLibrary lib;
  EXPECT_TRUE(lib.LoadFile(shortened)) << lib.ErrorText();
}

// A library whose headers are whole but whose contents make the system loader fault is tried in
// a child first: the load fails with the reason, and the process goes on.
TEST(DynamicLibraryTest, ALibraryTheLoaderFailsOnIsRefusedWithoutTakingTheProcessDown) {
  test::TempDir dir;
  const std::string damaged = test::WithDamagedStringTable(test::TempDir::Read(kPluginDir + "/testlib.so"));
  ASSERT_FALSE(damaged.empty());
  const std::string file = dir.Write("damaged.so", damaged);
  std::string error;
  ASSERT_TRUE(CheckLibraryFile(file, error)) << "the headers are whole: " << error;
  TDynamicLibrary lib;
  EXPECT_FALSE(lib.LoadFile(file));
  EXPECT_FALSE(lib.Loaded());
  EXPECT_NE(lib.ErrorText().find(file), std::string::npos) << lib.ErrorText();
  EXPECT_FALSE(TDynamicLibrary::StillLoaded(file));
  // A whole copy still loads after the trial.
  const std::string whole = dir / "whole.so";
  std::filesystem::copy_file(kPluginDir + "/testlib.so", whole);
  ASSERT_TRUE(lib.LoadFile(whole)) << lib.ErrorText();
  EXPECT_NE(lib.GetProcAddress("TestLibAnswer"), nullptr);
}

TEST(DynamicLibraryTest, LibraryKeptLoadedOutlivesFree) {
  test::TempDir dir;
  for (const bool keep : {false, true}) {
    const std::string copy = dir / (keep ? "kept.so" : "freed.so");
    std::filesystem::copy_file(kPluginDir + "/testlib.so", copy);
    TDynamicLibrary lib;
    ASSERT_TRUE(lib.LoadFile(copy)) << lib.ErrorText();
    void* code = lib.GetProcAddress("TestLibAnswer");
    ASSERT_NE(code, nullptr);
    if (keep) {
      EXPECT_TRUE(TDynamicLibrary::KeepLoadedLibraryOf(code));
    }
    lib.Free();
    EXPECT_EQ(TDynamicLibrary::StillLoaded(copy), keep) << copy;
  }
  const int onTheStack = 0;
  EXPECT_FALSE(TDynamicLibrary::KeepLoadedLibraryOf(&onTheStack)) << "no library holds it";
}

}  // namespace
}  // namespace velix
