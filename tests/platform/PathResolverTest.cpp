#include "platform/PathResolver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/PlatformTempDir.h"

namespace velix {
namespace {

class PathResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"Sim/Data/Sample.SIM", "Sim/data/other.sim", "Sim/Sub/B.sbl", "Sim/Work/X.BSY",
                          "Lib/Shared.BSY", "Lib/Sample.SIM"}) {
      dir.Write(f, "x");
    }
  }
  std::optional<std::string> Rel(const std::optional<std::string>& p) const {
    if (!p) return std::nullopt;
    return std::filesystem::path(*p).lexically_relative(dir.Path()).string();
  }
  test::TempDir dir;
};

TEST_F(PathResolverTest, MapsStoredWindowsNamesToExistingFiles) {
  const TPathResolver resolver(dir / "Sim/Work", {dir / "Lib"});
  std::string windowsAbsolute = "Z:" + dir.Path() + "/SIM/sub/b.SBL";
  for (char& c : windowsAbsolute) c = c == '/' ? '\\' : c;
  struct Case {
    std::string stored;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"..\\Data\\Sample.SIM", "Sim/Data/Sample.SIM"},  // exact, backslashes
      {"../DATA/sample.sim", "Sim/Data/Sample.SIM"},    // no exact "DATA": first match, "Data" < "data"
      {"..\\data\\OTHER.SIM", "Sim/data/other.sim"},    // the exact folder wins over a case variant
      {".\\..\\Sub\\..\\Sub/b.sbl", "Sim/Sub/B.sbl"},   // mixed separators, dot components
      {"x.bsy", "Sim/Work/X.BSY"},                      // base folder first
      {"shared.bsy", "Lib/Shared.BSY"},                 // then the search folders
      {"C:\\Sim\\x.bsy", "Sim/Work/X.BSY"},             // a Windows path that does not exist here: its name
      {"C:\\Elsewhere\\Sample.sim", "Lib/Sample.SIM"},
      {windowsAbsolute, "Sim/Sub/B.sbl"},               // drive dropped, the path exists here
      {"..\\Data\\missing.sim", std::nullopt},
      {"", std::nullopt},
      {"C:\\", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Rel(resolver.Resolve(c.stored)), c.expected) << c.stored;
}

// Without a base folder a relative name is read where it would be written: in the current
// folder, before the search folders.
TEST_F(PathResolverTest, WithoutABaseFolderRelativeNamesLieInTheCurrentFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir / "Sim/Data");
  const TPathResolver bare;
  const TPathResolver withSearch({}, {dir / "Lib"});
  struct Case {
    const TPathResolver* resolver;
    std::string stored;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {&bare, "sample.sim", "Sim/Data/Sample.SIM"},
      {&bare, "..\\work\\x.bsy", "Sim/Work/X.BSY"},
      {&bare, "Shared.bsy", std::nullopt},
      {&withSearch, "Sample.SIM", "Sim/Data/Sample.SIM"},  // the current folder before the search folders
      {&withSearch, "shared.bsy", "Lib/Shared.BSY"},
      {&bare, "C:\\Elsewhere\\Sample.sim", std::nullopt},  // an absolute name keeps its folder
  };
  for (const Case& c : cases) {
    const std::optional<std::string> found = c.resolver->Resolve(c.stored);
    EXPECT_EQ(Rel(found ? std::optional<std::string>(std::filesystem::absolute(*found).lexically_normal().string())
                        : std::nullopt),
              c.expected)
        << c.stored;
  }
  std::filesystem::current_path(previous);
}

TEST_F(PathResolverTest, NamesForWritingReuseExistingFoldersOfAnyCase) {
  const TPathResolver resolver(dir / "Sim/Work");
  EXPECT_EQ(Rel(resolver.ResolveForWrite("..\\SUB\\New.SBL")), "Sim/Sub/New.SBL");
  EXPECT_EQ(Rel(resolver.ResolveForWrite("Neu\\Datei.sim")), "Sim/Work/Neu/Datei.sim");
  EXPECT_EQ(Rel(resolver.ResolveForWrite("x.BSY")), "Sim/Work/X.BSY");  // an existing file is reused
}

// What reading finds elsewhere (a search folder, an absolute name's file name in the base
// folder) is another file: a write goes where the name says, and an existing file there is
// never the one written.
TEST_F(PathResolverTest, NamesForWritingNeverLeadToAFileFoundElsewhere) {
  const TPathResolver resolver(dir / "Sim/Work", {dir / "Lib"});
  EXPECT_EQ(Rel(resolver.ResolveForWrite("shared.bsy")), "Sim/Work/shared.bsy");
  EXPECT_EQ(resolver.ResolveForWrite("C:\\VelixNirgends\\x.bsy"), "/VelixNirgends/x.bsy");
  EXPECT_EQ(resolver.ResolveForWrite(dir.Path() + "/Fehlt/X.BSY"), dir.Path() + "/Fehlt/X.BSY");
  EXPECT_EQ(Rel(resolver.ResolveForWrite(dir.Path() + "/SIM/work/x.bsy")), "Sim/Work/X.BSY");
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  EXPECT_TRUE(std::filesystem::path(folder).is_absolute());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "test_platform")) << folder;
}

}  // namespace
}  // namespace velix
