// The readers a run notes beside its writers' claims: a writer and a reader of one run on one
// file (by identity, in either order, across a study's runs) refuse each other; readers among
// themselves, a writer that writes only after the run, and two files do not. A note holds its
// file against another program's writers until the run ends, and a file another program writes
// now is refused to the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/FileClaims.h"
#include "platform/rtl/TextFile.h"
#include "tests/support/OtherProgram.h"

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
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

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

// What a second program started now meets on a file: its run's writer claims it, its writer
// outside a run (the system save and the like) starts on it, its run's reader notes it.
enum class TOther { Claim, Writer, Reader };
TClaimResult::Kind OtherProgram(TOther what, const std::string& path) {
  return static_cast<TClaimResult::Kind>(test::InAnotherProgram([&] {
    if (what == TOther::Writer) {
      rtl::TTextWriter out{fs::path(path)};
      return static_cast<int>(out.HeldElsewhere() ? TClaimResult::HeldElsewhere : TClaimResult::Granted);
    }
    TFileClaims claims;
    claims.BeginRun();
    return static_cast<int>(what == TOther::Claim ? claims.Claim("der Block \"Fremd\"", path).Result
                                                  : claims.NoteReader("der Block \"Fremd\"", path).Result);
  }));
}

// While a run reads a file (alone, beside the end state that replaces it after the run, in
// either order), a second program's writers are refused and its readers are not; when the run
// ends, the file is free for them again.
TEST_F(ClaimsWithReaders, AReadFileIsHeldAgainstAnotherProgramsWritersUntilTheRunEnds) {
  using K = TClaimResult;
  const struct {
    const char* Name;
    std::vector<TStep> Steps;
  } cases[] = {
      {"a reader", {{true, "R", "a.sim", K::Granted}}},
      {"a reader through a symbolic link", {{true, "R", "link.sim", K::Granted}}},
      {"two readers", {{true, "R", "a.sim", K::Granted}, {true, "R2", "hard.sim", K::Granted}}},
      {"a reader, then the end state",
       {{true, "R", "a.sim", K::Granted}, {false, "E", "a.sim", K::Granted, "", true}}},
      {"the end state, then a reader",
       {{false, "E", "a.sim", K::Granted, "", true}, {true, "R", "hard.sim", K::Granted}}},
  };
  const std::string file = At("a.sim");
  for (const auto& c : cases) {
    // A file of its own for each case (the end state of one before replaced it).
    fs::remove(At("hard.sim"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "0 1\n";
    fs::create_hard_link(file, At("hard.sim"));
    SCOPED_TRACE(c.Name);
    TFileClaims claims;
    claims.BeginRun();
    for (const TStep& s : c.Steps) {
      const TClaimResult r = s.Reader ? claims.NoteReader(s.Who, At(s.File)) : claims.Claim(s.Who, At(s.File), s.AfterRun);
      ASSERT_EQ(r.Result, s.Expected) << s.Who << " " << s.File;
    }
    claims.RunStarted();
    EXPECT_EQ(OtherProgram(TOther::Claim, file), K::HeldElsewhere);
    EXPECT_EQ(OtherProgram(TOther::Writer, file), K::HeldElsewhere);
    const bool endState = c.Steps.size() > 1 && c.Steps.front().AfterRun != c.Steps.back().AfterRun;
    // Readers share the file with another program's readers; the end state alone would not.
    if (!endState || !c.Steps.front().AfterRun) {
      EXPECT_EQ(OtherProgram(TOther::Reader, file), K::Granted);
    }
    if (endState) {
      // The end state is put in place at the run's end as the state output does it, under its
      // claim, while the readers' notes still hold the file they read.
      rtl::TWriteOptions claimed;
      claimed.Claimed = true;
      rtl::TTextWriter out{fs::path(file), claimed};
      out.WriteLn("[Zustand]");
      EXPECT_TRUE(out.Commit()) << out.FailureReason();
    }
    claims.EndRun();
    EXPECT_EQ(claims.Count(), 0u);
    if (endState) {
      EXPECT_EQ(ReadText(file), "[Zustand]\r\n");
    }
    EXPECT_EQ(OtherProgram(TOther::Claim, file), K::Granted);
    EXPECT_EQ(OtherProgram(TOther::Writer, file), K::Granted);
  }
}

// A study's end state beside the first run's reader: once that reader's note ends with its run,
// the end state holds the file with its own lock, against another program's readers as well.
TEST_F(ClaimsWithReaders, TheEndStateTakesItsOwnLockWhenTheReadersAreGone) {
  TFileClaims claims;
  claims.BeginStudy();
  claims.BeginRun();
  ASSERT_TRUE(claims.NoteReader("R", At("a.sim")));
  ASSERT_TRUE(claims.Claim("E", At("a.sim"), true));
  claims.RunStarted();
  EXPECT_EQ(OtherProgram(TOther::Claim, At("a.sim")), TClaimResult::HeldElsewhere);
  EXPECT_EQ(OtherProgram(TOther::Reader, At("a.sim")), TClaimResult::Granted);
  claims.EndRun();
  // The study holds its end state's file; the reader of the run is gone.
  EXPECT_EQ(claims.Count(), 1u);
  EXPECT_EQ(OtherProgram(TOther::Reader, At("a.sim")), TClaimResult::HeldElsewhere);
  EXPECT_EQ(OtherProgram(TOther::Claim, At("a.sim")), TClaimResult::HeldElsewhere);
  claims.EndStudy();
  EXPECT_EQ(OtherProgram(TOther::Reader, At("a.sim")), TClaimResult::Granted);
}

// A file another program writes now (its run's claim, its writer outside a run) is refused to a
// reader, named as a writer's refusal of such a file is; another program's reader is no writer.
TEST_F(ClaimsWithReaders, AReaderIsRefusedAFileAnotherProgramWritesNow) {
  const struct {
    const char* Name;
    bool Shared;
    TClaimResult::Kind Expected;
  } cases[] = {
      {"another program's writer", false, TClaimResult::HeldElsewhere},
      {"another program's reader", true, TClaimResult::Granted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TSecondProgramHolds other(At("hard.sim"), c.Shared);
    ASSERT_TRUE(other.Held);
    TFileClaims claims;
    claims.BeginRun();
    const TClaimResult note = claims.NoteReader("der Block \"Aufnahme\"", At("link.sim"));
    EXPECT_EQ(note.Result, c.Expected);
    if (!note) {
      EXPECT_EQ(ClaimRefusalText("Aufnahme", "Eingabedatei", At("link.sim"), note),
                "Aufnahme: Die Eingabedatei \"" + At("link.sim") + "\" wird gerade von einem anderen Lauf geschrieben.");
    }
    claims.EndRun();
    EXPECT_EQ(claims.Count(), 0u);
  }
}

}  // namespace
}  // namespace velix
