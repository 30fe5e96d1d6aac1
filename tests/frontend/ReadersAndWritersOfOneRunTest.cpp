// A file that a block reads while the run goes (a recording played step by step, a table or a
// start state read at the run's start) and that a writer of the same run names too: the job is
// refused before any file is touched, with a message naming both blocks and the file, whichever
// of the two comes first in the block list and under whatever name the two reach the file (the
// same name, another case, a symbolic or a hard link). A reader and a writer on two files run;
// so does a state input and a state output on one file (the end state replaces the start state
// once the run has ended).
//
// Each row is its own batch job (no display, /C) in its own folder; the rows run four at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "blocks/coupling/fuzzy/FuzzyTypes.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "studies/Superblock.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

enum class R { FileInput, TableInput, StateInput };
enum class W { FileOutput, TableOutput, MessageLog, StateOutput };

// How the messages name them.
const char* Says(R r) {
  switch (r) {
    case R::FileInput: return "Aufnahme";
    case R::TableInput: return "Tafel";
    case R::StateInput: return "Start";
  }
  return "";
}
const char* Says(W w) {
  switch (w) {
    case W::FileOutput: return "Antwort";
    case W::TableOutput: return "Tabelle";
    case W::MessageLog: return "Meldungsdatei";
    case W::StateOutput: return "Ende";
  }
  return "";
}
// The noun of the reader's file in its refusal.
const char* Noun(R r) { return r == R::StateInput ? "Zustandsdatei" : "Eingabedatei"; }

// The recording every reader finds: a time and a value by TAB, which each reader takes.
constexpr const char* kRecording = "0\t1\r\n1\t2\r\n2\t3\r\n";

struct TRow {
  std::string Name;
  R Reader;
  W Writer;
  std::string ReaderName;  // "{W}" stands for the job's start folder
  std::string WriterName;
  bool ReaderFirst;  // in the block list (the message log is claimed before every block)
  int Status;        // 1 refused, 0 ran
};

std::string Upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return text;
}

std::string InWork(std::string name, const fs::path& work) {
  const size_t at = name.find("{W}");
  if (at != std::string::npos) name.replace(at, 3, work.string());
  return name;
}

class ReadersAndWriters : public ProgramTest {
 protected:
  fs::path Folder(size_t i) const { return dir / ("r" + std::to_string(i)); }

  // A constant feeding the writer's block, the reader's block before or after it, h = 1, end 2.
  static bool WriteSystem(const fs::path& path, const TRow& row, const fs::path& work) {
    TMainForm f;
    f.SetDefaults();
    // Fixed day and no access check: the file opens anywhere.
    f.CurrentDayNumber = [] { return 46000; };
    f.FileAccessMode = 100;
    f.EndTime = 2;
    f.StepSize = 1;
    auto* source = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Quelle", 40);
    const std::string readerName = InWork(row.ReaderName, work), writerName = InWork(row.WriterName, work);
    auto addReader = [&] {
      switch (row.Reader) {
        case R::FileInput: {
          auto* b = AddBlock<blocks::TFileInput>(f, blocks::TFileInput::kTypeId, Says(row.Reader), 200);
          b->FileName = readerName;
          b->Interpolation = blocks::TFileInput::kHold;
          break;
        }
        case R::TableInput:
          AddBlock<blocks::TTabFileInput>(f, blocks::TTabFileInput::kTypeId, Says(row.Reader), 200)->FileName =
              readerName;
          break;
        case R::StateInput:
          AddBlock<blocks::TFile2State>(f, blocks::TFile2State::kTypeId, Says(row.Reader), 200)->FileName = readerName;
          break;
      }
    };
    auto addWriter = [&] {
      switch (row.Writer) {
        case W::FileOutput: {
          auto* b = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, Says(row.Writer), 400);
          b->FileName = writerName;
          Wire(f, source, b);
          break;
        }
        case W::TableOutput: {
          auto* b = AddBlock<display::TTabFileOutput>(f, display::TTabFileOutput::kTypeId, Says(row.Writer), 400);
          b->FileName = writerName;
          Wire(f, source, b);
          break;
        }
        case W::MessageLog:
          f.MessageLogFileName = writerName;
          break;
        case W::StateOutput:
          AddBlock<blocks::TState2File>(f, blocks::TState2File::kTypeId, Says(row.Writer), 400)->FileName = writerName;
          break;
      }
    };
    if (row.ReaderFirst) {
      addReader();
      addWriter();
    } else {
      addWriter();
      addReader();
    }
    return f.SaveAs(path.string());
  }

  // Per row: settings with the message log on, a start folder holding the recording AUFN.SIM and
  // a symbolic and a hard link to it, the system, a script; the scripts run four at a time.
  void RunRows(const std::vector<TRow>& rows) {
    RunJobs(rows.size(), [&](size_t i, const fs::path& folder, const fs::path& work) {
      std::ofstream(work / "AUFN.SIM", std::ios::binary) << kRecording;
      fs::create_symlink("AUFN.SIM", work / "LINK.SIM");
      fs::create_hard_link(work / "AUFN.SIM", work / "HARD.SIM");
      EXPECT_TRUE(WriteSystem(folder / "sys.bsy", rows[i], work)) << rows[i].Name;
    });
  }

  // `count` jobs, each in its own folder: `prepare` puts the job's files into its start folder
  // and its system beside; the scripts run four at a time.
  void RunJobs(size_t count, const std::function<void(size_t i, const fs::path& folder, const fs::path& work)>& prepare) {
    std::string list;
    for (size_t i = 0; i < count; ++i) {
      const fs::path folder = Folder(i), run = fs::path(RuntimeFolder()) / ("c" + std::to_string(i));
      const fs::path work = PrepareJobFolders(folder, run);
      prepare(i, folder, work);
      std::ofstream(folder / "job.sh") << "cd '" << folder.string() << "' && ( "
                                       << "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='"
                                       << (folder / "config").string() << "' XDG_RUNTIME_DIR='" << run.string()
                                       << "' VELIX_CONTROL_SOCKET='" << (run / "control.sock").string()
                                       << "' timeout 60 '" << VELIX_BINARY_DIR
                                       << "/RTVelix' sys.bsy /S /C 2>&1 >/dev/null; echo \"STATUS $?\" ) > err.txt; "
                                       << "sed -n 's/^STATUS //p' err.txt > status.txt\n";
      list += (folder / "job.sh").string() + "\n";
    }
    std::ofstream(dir / "jobs.txt") << list;
    const std::string command = "xargs -d '\\n' -P 4 -n 1 sh < '" + (dir / "jobs.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
};

TEST_F(ReadersAndWriters, AFileReadInTheRunIsNoFileItsWritersWrite) {
  const R readers[] = {R::FileInput, R::TableInput, R::StateInput};
  const W writers[] = {W::FileOutput, W::TableOutput, W::MessageLog};
  const std::string same = "{W}/AUFN.SIM";
  std::vector<TRow> rows;
  // Every reader against every writer on one name: the file input in both orders of the list,
  // the others in one (the message log is claimed before every block).
  bool alternate = false;
  for (const R r : readers)
    for (const W w : writers) {
      const bool both = r == R::FileInput && w != W::MessageLog;
      alternate = !alternate;
      for (const bool first : {true, false}) {
        if (!both && first != (w == W::MessageLog || alternate)) continue;
        rows.push_back({std::string(Says(r)) + " + " + Says(w) + (first ? ", reader first" : ", writer first"), r,
                        w, same, same, first, 1});
      }
    }
  // Other names that lead to the same file.
  rows.push_back({"file input + file output in another case", R::FileInput, W::FileOutput, same, "{W}/aufn.sim",
                  false, 1});
  rows.push_back({"file input in another case + table output", R::FileInput, W::TableOutput, "{W}/Aufn.Sim", same,
                  true, 1});
  rows.push_back({"table input + file output through a symbolic link", R::TableInput, W::FileOutput, same,
                  "{W}/LINK.SIM", true, 1});
  rows.push_back({"state input + table output through a hard link", R::StateInput, W::TableOutput, same,
                  "{W}/HARD.SIM", false, 1});
  // Two files: the run goes as before.
  rows.push_back({"file input + file output on two files", R::FileInput, W::FileOutput, same, "{W}/ANDERS.TXT", true, 0});
  rows.push_back({"table output + table input on two files", R::TableInput, W::TableOutput, same, "{W}/ANDERS.TXT",
                  false, 0});
  rows.push_back({"state input + message log on two files", R::StateInput, W::MessageLog, same, "{W}/ANDERS.TXT",
                  true, 0});
  // The end state replaces the start state after the run.
  rows.push_back({"state input + state output on one file", R::StateInput, W::StateOutput, same, same, true, 0});
  rows.push_back({"state output + state input on one file", R::StateInput, W::StateOutput, same, same, false, 0});
  RunRows(rows);

  for (size_t i = 0; i < rows.size(); ++i) {
    const TRow& row = rows[i];
    SCOPED_TRACE(row.Name);
    const fs::path work = Folder(i) / "work";
    const std::string err = ReadAll(Folder(i) / "err.txt");
    EXPECT_EQ(std::atoi(ReadAll(Folder(i) / "status.txt").c_str()), row.Status) << err;
    EXPECT_TRUE(fs::is_symlink(work / "LINK.SIM"));
    if (row.Writer == W::StateOutput) {
      // The state written at the end is the file now; the run had read the recording before.
      EXPECT_EQ(ReadAll(work / "AUFN.SIM").rfind("[System File]", 0), 0u) << ReadAll(work / "AUFN.SIM");
      continue;
    }
    // The recording is as it was, refused or run.
    EXPECT_EQ(ReadAll(work / "AUFN.SIM"), kRecording);
    if (row.Status == 0) {
      EXPECT_TRUE(fs::exists(work / "ANDERS.TXT"));
      continue;
    }
    // Nothing new in the folder.
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(work)) after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"AUFN.SIM", "HARD.SIM", "LINK.SIM"}));
    // The refusal names the file as the refused block names it, that block and the other one.
    const bool readerRefused = !row.ReaderFirst || row.Writer == W::MessageLog;
    const std::string file = fs::path(readerRefused ? row.ReaderName : row.WriterName).filename().string();
    EXPECT_NE(Upper(err).find(Upper(file) + "\" "), std::string::npos) << file << "\n" << err;
    std::string says;
    if (readerRefused)
      says = std::string(Says(row.Reader)) + ": Die " + Noun(row.Reader) + " \"";
    else
      says = std::string(Says(row.Writer)) + ": Die Ausgabedatei \"";
    EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
    const std::string other = readerRefused ? (row.Writer == W::MessageLog
                                                   ? std::string("schreibt schon die Meldungsdatei.")
                                                   : "schreibt schon der Block \"" + std::string(Says(row.Writer)) + "\".")
                                            : "liest schon der Block \"" + std::string(Says(row.Reader)) + "\".";
    EXPECT_NE(err.find(other), std::string::npos) << other << "\n" << err;
  }
}


// The files a run reads at its start as a part of its own definition: a superblock's file, the
// rule file of a fuzzy controller and of an online fuzzy block, and a soft-PLC block's program.
// An output of the same run naming that file is refused, whichever of the two asks first, and
// the file stays byte for byte (it would otherwise be emptied once the run starts); another
// program writing it now refuses the run naming the block and the file; without a conflict the
// run goes as before.
enum class D { Superblock, FuzzyController, FuzzyOnline, Plc };
enum class C { OutputNamesIt, AnotherProgramWrites, NoConflict };

struct TDefinition {
  D Kind;
  const char* Block;   // how the messages name the reading block
  const char* Noun;    // the noun of its file in its refusal
  const char* File;    // in the start folder
  std::string Bytes;   // the file's contents
};

struct TDefinitionRow {
  std::string Name;
  const TDefinition* Kind;
  C Case;
};

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

TEST_F(ReadersAndWriters, AFileTheRunReadsAsItsDefinitionIsHeldWithItsReaders) {
  const std::string data = VELIX_TEST_DATA;
  const std::string fuzzy = ReadAll(data + "/fuzzy/loop.FUZ");
  const std::vector<TDefinition> kinds = {
      {D::Superblock, "Teil", "Superblockdatei", "TEIL.SBL", ReadAll(data + "/superblocks/inner.sbl")},
      {D::FuzzyController, "Regler", "Fuzzy-Datei", "REGEL.FUZ", fuzzy},
      {D::FuzzyOnline, "Online", "Fuzzy-Datei", "REGEL.FUZ", fuzzy},
      {D::Plc, "PLC1", "Datei", "PROG.AWL", ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.awl")},
  };
  for (const TDefinition& k : kinds) ASSERT_FALSE(k.Bytes.empty()) << k.File;
  std::vector<TDefinitionRow> rows;
  for (const TDefinition& k : kinds)
    for (const C c : {C::OutputNamesIt, C::AnotherProgramWrites, C::NoConflict}) {
      // The online block's run needs its design program, which a job of the built program has not
      // beside it: its run without a conflict is the coupling's own test.
      if (k.Kind == D::FuzzyOnline && c == C::NoConflict) continue;
      const char* what = c == C::OutputNamesIt ? "an output of the run names it"
                         : c == C::AnotherProgramWrites ? "another program writes it" : "no conflict";
      rows.push_back({std::string(k.Block) + ", " + what, &k, c});
    }

  // The output that names the reader's file comes first in the list where the reader reads in
  // its block check (the old order of claims let the reader read and the output empty the file
  // afterwards); the superblock is read before any block's check, the program's block comes
  // before its outputs.
  auto writeSystem = [](const fs::path& path, const TDefinitionRow& row, const fs::path& work) {
    const std::string file = (work / row.Kind->File).string();
    const std::string output = row.Case == C::OutputNamesIt ? file : (work / "ANDERS.TXT").string();
    if (row.Kind->Kind == D::Plc) {
      std::string system = ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.bsy");
      system = Replaced(system, "relvo_block.awl\r\n", file + "\r\n");
      system = Replaced(system, "RELVO_START.SIM\r\n", output + "\r\n");
      std::ofstream(path, std::ios::binary) << system;
      return fs::file_size(path) > 0;
    }
    TMainForm f;
    f.SetDefaults();
    f.CurrentDayNumber = [] { return 46000; };
    f.FileAccessMode = 100;
    f.EndTime = 2;
    f.StepSize = 1;
    auto* source = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Quelle", 40);
    auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Antwort", 400);
    out->FileName = output;
    Wire(f, source, out);
    switch (row.Kind->Kind) {
      case D::Superblock: {
        auto* s = new studies::TSuperblock(&f, -1, false);
        f.BlockList.Add(s);
        s->BlockName = row.Kind->Block;
        s->FileName = file;
        s->NumInputs = s->NumOutputs = 1;
        Wire(f, source, s);
        break;
      }
      case D::FuzzyController: {
        auto* b = new fuzzy::TFC(&f);
        f.BlockList.Add(b);
        b->BlockName = row.Kind->Block;
        b->FuzzyFileName = file;
        if (!b->ReadFuzzyFile()) return false;
        b->NumInputs = static_cast<uint8_t>(fuzzy::CountFuzzyInputVariables(b->VariableTable));
        b->NumOutputs = static_cast<uint8_t>(fuzzy::CountFuzzyOutputVariables(b->VariableTable));
        break;
      }
      case D::FuzzyOnline: {
        auto* b = new fuzzy::TFCOnline(&f);
        f.BlockList.Add(b);
        b->BlockName = row.Kind->Block;
        b->FuzzyFileName = file;
        if (!b->ReadFuzzyNames()) return false;
        b->NumInputs = static_cast<uint8_t>(b->InputNames.size());
        b->NumOutputs = static_cast<uint8_t>(b->OutputNames.size());
        break;
      }
      case D::Plc:
        break;
    }
    return f.SaveAs(path.string());
  };

  std::vector<int> held;
  RunJobs(rows.size(), [&](size_t i, const fs::path& folder, const fs::path& work) {
    const TDefinitionRow& row = rows[i];
    std::ofstream(work / row.Kind->File, std::ios::binary) << row.Kind->Bytes;
    EXPECT_TRUE(writeSystem(folder / "sys.bsy", row, work)) << row.Name;
    if (row.Case == C::AnotherProgramWrites) {
      // Another run holds the file the way this program's runs hold theirs.
      const int fd = ::open((work / row.Kind->File).c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << row.Name;
      held.push_back(fd);
    }
  });
  for (const int fd : held) ::close(fd);

  for (size_t i = 0; i < rows.size(); ++i) {
    const TDefinitionRow& row = rows[i];
    SCOPED_TRACE(row.Name);
    const fs::path work = Folder(i) / "work";
    const std::string file = (work / row.Kind->File).string();
    const std::string err = ReadAll(Folder(i) / "err.txt");
    EXPECT_EQ(std::atoi(ReadAll(Folder(i) / "status.txt").c_str()), row.Case == C::NoConflict ? 0 : 1) << err;
    // The user's superblock, rule base or program is as it was, refused or run.
    EXPECT_EQ(ReadAll(file), row.Kind->Bytes);
    std::string says;
    switch (row.Case) {
      case C::OutputNamesIt:
        if (row.Kind->Kind == D::Superblock || row.Kind->Kind == D::Plc)
          says = std::string(row.Kind->Kind == D::Plc ? "Start" : "Antwort") + ": Die Ausgabedatei \"" + file +
                 "\" liest schon der Block \"" + row.Kind->Block + "\".";
        else
          says = std::string(row.Kind->Block) + ": Die " + row.Kind->Noun + " \"" + file +
                 "\" schreibt schon der Block \"Antwort\".";
        break;
      case C::AnotherProgramWrites:
        says = std::string(row.Kind->Block) + ": Die " + row.Kind->Noun + " \"" + file +
               "\" wird gerade von einem anderen Lauf geschrieben.";
        break;
      case C::NoConflict:
        EXPECT_TRUE(fs::exists(work / "ANDERS.TXT")) << err;
        EXPECT_EQ(err.find("Die " + std::string(row.Kind->Noun) + " \""), std::string::npos) << err;
        continue;
    }
    EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
    EXPECT_FALSE(fs::exists(work / "ANDERS.TXT"));
  }
}

}  // namespace
}  // namespace velix::frontend::test
