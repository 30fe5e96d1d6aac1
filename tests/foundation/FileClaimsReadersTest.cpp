// The readers a run notes beside its writers' claims: a writer and a reader of one run on one
// file (by identity, in either order, across a study's runs) refuse each other; readers among
// themselves, a writer that writes only after the run, and two files do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/FileClaims.h"

namespace velix {
namespace {

namespace fs = std::filesystem;

class ClaimsWithReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velix_claims_readers_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "a.sim") << "0 1\n";
    std::ofstream(dir_ / "b.sim") << "0 2\n";
    std::ofstream(dir_ / "c.sim") << "0 3\n";
    fs::create_hard_link(dir_ / "a.sim", dir_ / "hard.sim");
    fs::create_symlink("a.sim", dir_ / "link.sim");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// One step of a run: a writer's claim (after the run or not) or a reader's note, and its result.
struct TStep {
  bool Reader;
  std::string Who, File;
  TClaimResult::Kind Expected;
  std::string Other = {};
  bool AfterRun = false;
};

TEST_F(ClaimsWithReaders, AWriterAndAReaderOfOneRunOnOneFileRefuseEachOther) {
  using K = TClaimResult;
  const struct {
    const char* Name;
    std::vector<TStep> Steps;
  } cases[] = {
      {"reader first", {{true, "R", "a.sim", K::Granted}, {false, "W", "a.sim", K::ReadInRun, "R"}}},
      {"writer first", {{false, "W", "a.sim", K::Granted}, {true, "R", "a.sim", K::SharedInRun, "W"}}},
      {"reader through a hard link", {{true, "R", "hard.sim", K::Granted}, {false, "W", "a.sim", K::ReadInRun, "R"}}},
      {"writer through a symbolic link",
       {{true, "R", "a.sim", K::Granted}, {false, "W", "link.sim", K::ReadInRun, "R"}}},
      {"writer first, reader through a symbolic link",
       {{false, "W", "a.sim", K::Granted}, {true, "R", "link.sim", K::SharedInRun, "W"}}},
      {"two readers, then a writer",
       {{true, "R", "a.sim", K::Granted}, {true, "R2", "hard.sim", K::Granted}, {false, "W", "a.sim", K::ReadInRun, "R"}}},
      {"two files", {{true, "R", "a.sim", K::Granted}, {false, "W", "b.sim", K::Granted}, {true, "R2", "b.sim", K::SharedInRun, "W"}}},
      {"a writer after the run, reader first",
       {{true, "R", "a.sim", K::Granted}, {false, "E", "a.sim", K::Granted, "", true}}},
      {"a writer after the run, writer first",
       {{false, "E", "a.sim", K::Granted, "", true}, {true, "R", "a.sim", K::Granted}}},
      {"a writer after the run and one during it",
       {{false, "E", "a.sim", K::Granted, "", true}, {true, "R", "a.sim", K::Granted},
        {false, "W", "hard.sim", K::ReadInRun, "R"}}},
      {"a file that is not there is the reader's own check",
       {{true, "R", "fehlt.sim", K::Granted}, {false, "W", "fehlt.sim", K::Granted}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFileClaims claims;
    claims.BeginRun();
    for (const TStep& s : c.Steps) {
      const TClaimResult r = s.Reader ? claims.NoteReader(s.Who, At(s.File)) : claims.Claim(s.Who, At(s.File), s.AfterRun);
      EXPECT_EQ(r.Result, s.Expected) << s.Who << " " << s.File;
      EXPECT_EQ(r.Other, s.Other) << s.Who << " " << s.File;
    }
    claims.EndRun();
    EXPECT_EQ(claims.Count(), 0u);
  }
}

// A study holds its writers' files across its runs; each run notes its readers anew.
TEST_F(ClaimsWithReaders, AStudysWritersMeetTheReadersOfEveryRun) {
  TFileClaims claims;
  claims.BeginStudy();
  claims.BeginRun();
  ASSERT_TRUE(claims.Claim("W", At("a.sim")));
  ASSERT_TRUE(claims.NoteReader("R", At("b.sim")));
  claims.EndRun();
  claims.BeginRun();
  // The study's writer still holds its file for this run's reader.
  const TClaimResult note = claims.NoteReader("R", At("hard.sim"));
  EXPECT_EQ(note.Result, TClaimResult::SharedInRun);
  EXPECT_EQ(note.Other, "W");
  // The first run's reader is gone: a writer takes its file, and the study's writer its own.
  EXPECT_TRUE(claims.Claim("W2", At("b.sim")));
  EXPECT_TRUE(claims.Claim("W", At("a.sim")));
  claims.EndRun();
  claims.BeginRun();
  // The study's writer moves to a file (a name that changes with the batch) this run reads.
  ASSERT_TRUE(claims.NoteReader("R", At("c.sim")));
  const TClaimResult moved = claims.Claim("W", At("c.sim"));
  EXPECT_EQ(moved.Result, TClaimResult::ReadInRun);
  EXPECT_EQ(moved.Other, "R");
  EXPECT_FALSE(claims.Holds("R"));
  claims.EndRun();
  claims.EndStudy();
  EXPECT_EQ(claims.Count(), 0u);
}

TEST_F(ClaimsWithReaders, TheRefusalOfAWriterNamesTheReader) {
  TClaimResult read;
  read.Result = TClaimResult::ReadInRun;
  read.Other = "der Block \"Aufnahme\"";
  EXPECT_EQ(ClaimRefusalText("Antwort", "Ausgabedatei", "/w/rec.sim", read),
            "Antwort: Die Ausgabedatei \"/w/rec.sim\" liest schon der Block \"Aufnahme\".");
}

}  // namespace
}  // namespace velix
