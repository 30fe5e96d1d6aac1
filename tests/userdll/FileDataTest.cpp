// The plug-in's own lines in the system file: each block reads back exactly its own data, a
// second save gives the same bytes (also from an LF-only copy and with umlauts before the
// data), and the data of a missing or damaged library are passed over by their line count.
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "foundation/RunTimeErrors.h"
#include "blocks/coupling/userdll/ParameterLines.h"
#include "foundation/Settings.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "tests/support/DamagedLibrary.h"
#include "tests/userdll/UserDllFixture.h"

namespace velix::coupling::test {
namespace {

// While it lives, the process can open no further file descriptor.
class TNoFreeDescriptors {
 public:
  TNoFreeDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_NOFILE, &none);
  }
  ~TNoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

std::string Cp(const std::string& utf8) { return rtl::Utf8ToCp1252(utf8); }

std::string LfOnly(std::string bytes) {
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return bytes;
}

class FileDataTest : public UserDllTest {
 protected:
  // Two plug-in blocks with two data lines each, wired to a third block, saved.
  std::string SaveTwoBlocks() {
    Configure("inputs 1\noutputs 1\nfloats 2\nswitches 1\ndata 2\n");
    b.Form.ProjectInfo.SetLine(1, "Übersicht: Ölstand, Größe");
    TUser1* first = Add("A");
    TUser1* second = Add("Ölpumpe");
    first->Params.FloatValue[1] = 2.25L;
    TRunBench::Wire(first, second, 1);
    auto* c = new model::TConnection(&b.Form, first, 1, RGB(0, 0, 255));
    c->DestBlock = second;
    c->DestInput = 1;
    b.Form.ConnList.Add(c);
    EXPECT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
    Calls();
    return ReadAll(dir / "one.bsy");
  }

  std::vector<std::string> ReadCalls() {
    std::vector<std::string> reads;
    for (const std::string& c : Calls())
      if (c.rfind("ReadFromFile", 0) == 0) reads.push_back(c);
    return reads;
  }
};

TEST_F(FileDataTest, EachBlockReadsItsOwnDataAndASecondSaveIsTheSame) {
  const std::string saved = SaveTwoBlocks();
  ASSERT_NE(saved.find(Cp("data Ölpumpe 2\r\nend\r\n")), std::string::npos);
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  const TCase cases[] = {{"as written", saved}, {"LF only", LfOnly(saved)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(dir / "in.bsy", c.Bytes);
    ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true))
        << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
    EXPECT_EQ(ReadCalls(), (std::vector<std::string>{"ReadFromFile A data A 1|data A 2",
                                                     Cp("ReadFromFile Ölpumpe data Ölpumpe 1|data Ölpumpe 2")}));
    ASSERT_EQ(b.Form.BlockList.Count(), 2);
    EXPECT_EQ(b.Form.ConnList.Count(), 1);  // the section after the blocks is intact
    auto* first = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Params.FloatValue[1], 2.25L);
    EXPECT_EQ(first->NumInputs, 1);
    EXPECT_FALSE(b.Form.PluginDataSkipped);
    ASSERT_TRUE(b.Form.SaveAs((dir / "two.bsy").string()));
    EXPECT_EQ(ReadAll(dir / "two.bsy"), saved);
  }
}

// A parameter file in a folder and under a name with umlauts: the plug-in opens it by the path
// it is handed and takes its pins from it, the system file holds the path's Windows-1252
// letters, and a record of an earlier build holding the path's UTF-8 bytes reads back to the
// same file.
TEST_F(FileDataTest, AParameterFileNamedWithUmlautsIsOpenedByThePlugIn) {
  const fs::path folder = dir / "Läufe ä";
  fs::create_directories(folder);
  const std::string path = (folder / "Größe.cfg").string();
  WriteAll(path, "log " + (dir / "log.txt").string() + "\ninputs 2\noutputs 3\n");
  Add("A");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  const size_t at = saved.find("\r\n" + Cp(ConfigFile()) + "\r\n");
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* Name;
    std::string Line;
  } cases[] = {{"letters", Cp(path)}, {"earlier build", path}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string changed = saved;
    changed.replace(at + 2, Cp(ConfigFile()).size(), c.Line);
    WriteAll(dir / "in.bsy", changed);
    ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true));
    ASSERT_EQ(b.Form.BlockList.Count(), 1);
    auto* u = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Port.InputCount, 2);
    EXPECT_EQ(u->Port.OutputCount, 3);
    ASSERT_TRUE(b.Form.SaveAs((dir / "two.bsy").string()));
    EXPECT_NE(ReadAll(dir / "two.bsy").find("\r\n" + Cp(path) + "\r\n"), std::string::npos);
  }
}

// The record's name field holds 255 bytes of the path's UTF-8 form, so a path of fewer than 255
// letters may not fit when it holds umlauts. Such a path goes through opening and saving whole,
// and the run is refused by the block's name instead of handing the plug-in a cut path, which
// names another file.
TEST_F(FileDataTest, AParameterFileLongerThanTheFieldIsKeptWholeAndRefusesTheRun) {
  std::string umlauts;
  for (int k = 0; k < 100; ++k) umlauts += "ä";
  const fs::path folder = dir / umlauts;
  fs::create_directories(folder);
  const std::string path = (folder / "Größe.cfg").string();
  ASSERT_GT(path.size(), size_t{VELIX_PARFILE_SIZE - 1});
  ASSERT_LE(Cp(path).size(), size_t{255});  // letters the system file's line may hold
  WriteAll(path, "inputs 0\noutputs 1\n");
  Add("A");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  std::string saved = ReadAll(dir / "one.bsy");
  const size_t at = saved.find("\r\n" + Cp(ConfigFile()) + "\r\n");
  ASSERT_NE(at, std::string::npos);
  saved.replace(at + 2, Cp(ConfigFile()).size(), Cp(path));
  WriteAll(dir / "in.bsy", saved);
  ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true));
  ASSERT_EQ(b.Form.BlockList.Count(), 1);
  ASSERT_TRUE(b.Form.SaveAs((dir / "two.bsy").string()));
  EXPECT_NE(ReadAll(dir / "two.bsy").find("\r\n" + Cp(path) + "\r\n"), std::string::npos);

  b.Form.EndTime = 0.3L;
  b.Form.StepSize = 0.1L;
  const size_t before = b.Ui.Boxes().size();
  EXPECT_FALSE(b.Run.RunToEnd());
  ASSERT_GT(b.Ui.Boxes().size(), before);
  EXPECT_EQ(b.Ui.Boxes().back().Text, RecordFileNameTooLongText("A"));
}

// A model or parameter file's line is Windows-1252. Letters such as "Ä€" or "ß°" form UTF-8 by
// chance: they keep their Windows-1252 reading where that names the file. A line in UTF-8 (a
// name beyond Windows-1252, or a line of earlier builds) is read so where only that names a file.
// The record's name field holds this program's UTF-8 name, or a plug-in's Windows-1252 letters.
TEST_F(FileDataTest, StoredFileNamesAreReadInTheCodePageThatNamesTheFile) {
  const struct {
    const char* Name;
    bool Utf8Line;  // the line holds the name's UTF-8 bytes (else its Windows-1252 letters)
  } cases[] = {{"Kessel_Ä€.MDL", false}, {"Maß°.mdl", false},   {"Ü²-Modell.mdl", false},
               {"Ö§.mdl", false},        {"Größe Ü.MDL", false}, {"Größe Ü.MDL", true},
               {"Kessel_Ä€.MDL", true},  {"中.mdl", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Utf8Line ? " in UTF-8" : ""));
    const std::string path = (dir / c.Name).string();
    WriteAll(path, "x");
    const std::string bytes = c.Utf8Line ? path : rtl::Utf8ToCp1252(path);
    // The reader hands the line on as the letters of its Windows-1252 bytes.
    EXPECT_EQ(FileNameOfRecordLine(rtl::Cp1252ToUtf8(bytes)), path);
    char field[VELIX_PARFILE_SIZE] = {};
    std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field - 1));
    EXPECT_EQ(RecordFileName(field, sizeof field), path);
    SetRecordFileName(field, sizeof field, path);
    EXPECT_EQ(RecordFileName(field, sizeof field), path);
    fs::remove(path);
  }
  // A name that names no file keeps the line's Windows-1252 letters, the field its UTF-8 form.
  const std::string gone = (dir / "Maß°.mdl").string();
  EXPECT_EQ(FileNameOfRecordLine(rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(gone))), gone);
  char field[VELIX_PARFILE_SIZE] = {};
  SetRecordFileName(field, sizeof field, gone);
  EXPECT_EQ(RecordFileName(field, sizeof field), gone);
}

// A path longer than the record's name field is cut at a whole letter: the plug-in never sees
// half of a letter with an umlaut.
TEST(RecordFileName, ALongPathIsCutAtAWholeLetter) {
  const struct {
    std::string Path, Field;
  } cases[] = {{"abc", "abc"}, {"äääää", "äää"}, {"abcdefgä", "abcdefg"}, {"abcdeäx", "abcdeä"}};
  for (const auto& c : cases) {
    char field[8];
    std::memset(field, 'z', sizeof field);
    SetRecordFileName(field, sizeof field, c.Path);
    EXPECT_EQ(std::string(field), c.Field) << c.Path;
    EXPECT_EQ(RecordFileName(field, sizeof field), c.Field) << c.Path;
  }
}

TEST_F(FileDataTest, DataOfAMissingLibraryArePassedOverByTheirLineCount) {
  Configure("inputs 1\noutputs 1\nswitches 2\nfloats 1\ndata 11\n");
  TUser1* first = Add("A");
  Add("B");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  // Two switch lines, no integer line, one float line, then 12 lines of the plug-in's own.
  ASSERT_NE(saved.find("2 0 1   12\r\n0\r\n1\r\n0.5\r\ndata A 1\r\n"), std::string::npos);
  // The first block's library is gone; the second's is still there.
  const std::string path = first->DllFileName;
  fs::copy_file(path, dir / "GONE.so");
  b.Form.SearchPaths.push_back(dir.string());
  const size_t at = saved.find(Cp(path));
  std::string changed = saved;
  changed.replace(at, Cp(path).size(), Cp((dir / "GONE.so").string()));
  WriteAll(dir / "in.bsy", changed);
  // The library gone, or there but damaged so that the loader fails on it: the note says both.
  const std::string damaged = velix::test::WithDamagedStringTable(ReadAll(path));
  ASSERT_FALSE(damaged.empty());
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "damaged" : "gone");
    b.Form.ClearModel();
    fs::remove(dir / "GONE.so");
    if (present) WriteAll(dir / "GONE.so", damaged);
    Calls();
    const size_t before = b.Ui.Boxes().size();
    ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true));
    EXPECT_EQ(ReadCalls(), (std::vector<std::string>{
                               "ReadFromFile B data B 1|data B 2|data B 3|data B 4|data B 5|data B 6|"
                               "data B 7|data B 8|data B 9|data B 10|data B 11"}));
    ASSERT_EQ(b.Ui.Boxes().size(), before + 2);
    EXPECT_NE(b.Ui.Boxes()[before].Text.find("GONE.so"), std::string::npos);
    const std::string note = b.Ui.Boxes()[before + 1].Text;
    EXPECT_NE(note.find("übersprungen"), std::string::npos);
    EXPECT_NE(note.find(present ? "kann nicht geladen werden" : "fehlt"), std::string::npos) << note;
    EXPECT_TRUE(b.Form.PluginDataSkipped);
    ASSERT_EQ(b.Form.BlockList.Count(), 2);
    EXPECT_FALSE(dynamic_cast<TUser1*>(b.Form.BlockList.Get(0))->Bound());
    EXPECT_EQ(b.Form.BlockList.Get(0)->NumInputs, 1);  // the pins as the file had them
    const TPlugInParams& kept = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0))->Params;
    EXPECT_EQ(kept.SwitchValue[1], 1);
    EXPECT_EQ(kept.FloatValue[0], 0.5L);
    // Saving is refused: the skipped data would be lost.
    EXPECT_FALSE(b.Form.SaveAs((dir / "two.bsy").string()));
    EXPECT_FALSE(fs::exists(dir / "two.bsy"));
  }
}

// A plug-in that writes no line count, or a count of 0 (as the animation plug-in does), leaves
// its data lines to the system file's reader when its library is missing: they are passed over on
// the way to the next record or section, so the system is marked (1547) and a save is refused
// rather than written without them, whichever of the blocks lost its library.
TEST_F(FileDataTest, DataOfAMissingLibraryWithoutALineCountRefuseTheSave) {
  Configure("inputs 1\noutputs 1\nswitches 2\nfloats 1\ndata 3\n");
  Add("A");
  Add("B");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  const std::string path = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0))->DllFileName;
  fs::copy_file(path, dir / "GONE.so");
  b.Form.SearchPaths.push_back(dir.string());
  for (const int gone : {0, 1}) {
    for (const char* count : {"", "   0"}) {
      SCOPED_TRACE(std::string(gone == 0 ? "first" : "last") + " block, count line tail '" + count + "'");
      // The gone block's library line names a file that is not there, and its count line says
      // nothing of its data.
      std::string changed = saved;
      size_t at = 0;
      for (int k = 0; k <= gone; ++k) at = changed.find(Cp(path), k == 0 ? 0 : at + 1);
      ASSERT_NE(at, std::string::npos);
      changed.replace(at, Cp(path).size(), Cp((dir / "WEG.so").string()));
      const size_t line = changed.find("2 0 1   4\r\n", at);
      ASSERT_NE(line, std::string::npos);
      changed.replace(line, 11, std::string("2 0 1") + count + "\r\n");
      WriteAll(dir / "in.bsy", changed);
      b.Form.ClearModel();
      b.Form.PluginDataSkipped = false;
      const size_t before = b.Ui.Boxes().size();
      ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true))
          << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
      ASSERT_EQ(b.Form.BlockList.Count(), 2);
      EXPECT_FALSE(dynamic_cast<TUser1*>(b.Form.BlockList.Get(gone))->Bound());
      EXPECT_TRUE(dynamic_cast<TUser1*>(b.Form.BlockList.Get(1 - gone))->Bound());
      EXPECT_TRUE(b.Form.PluginDataSkipped);
      ASSERT_GE(b.Ui.Boxes().size(), before + 2);
      EXPECT_NE(b.Ui.Boxes().back().Text.find("übersprungen"), std::string::npos) << b.Ui.Boxes().back().Text;
      fs::remove(dir / "two.bsy");
      EXPECT_FALSE(b.Form.SaveAs((dir / "two.bsy").string()));
      EXPECT_FALSE(fs::exists(dir / "two.bsy"));
    }
  }
}

TEST_F(FileDataTest, ValuesOfAMissingLibraryAreSavedBack) {
  Configure("inputs 1\noutputs 1\nfloats 2\nints 1\nswitches 1\n");
  TUser1* u = Add("A");
  u->Params.FloatValue[1] = 7.75L;
  u->Params.IntValue[0] = -4;
  u->DllFileName = "C:\\Prog\\WEG.DLL";  // not bound any more, as after a failed binding
  u->ReleaseLibrary();
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  ASSERT_TRUE(b.Form.OpenSystemFile((dir / "one.bsy").string(), false, true));
  EXPECT_FALSE(b.Form.PluginDataSkipped);
  ASSERT_TRUE(b.Form.SaveAs((dir / "two.bsy").string()));
  EXPECT_EQ(ReadAll(dir / "two.bsy"), saved);
  EXPECT_NE(saved.find("1 1 2\r\n0\r\n-4\r\n0.5\r\n7.75\r\n"), std::string::npos) << saved;
}

// Real values keep their value through a save when the general settings write few digits; an
// ordinary one keeps the settings' form.
TEST_F(FileDataTest, RealValuesReadBackWithFewConfiguredDigits) {
  const TKXOptions saved = GeneralSettings();
  TKXOptions options = saved;
  options.DefaultFloatPrecision = 4;
  SetGeneralSettings(options);
  Configure("inputs 1\noutputs 1\nfloats 3\n");
  TUser1* u = Add("A");
  u->Params.FloatValue[0] = 1234.5678L;
  u->Params.FloatValue[1] = 0.00025L;
  u->Params.FloatValue[2] = 1.5L;
  const bool written = b.Form.SaveAs((dir / "one.bsy").string());
  const std::string text = ReadAll(dir / "one.bsy");
  b.Form.ClearModel();
  const bool read = b.Form.OpenSystemFile((dir / "one.bsy").string(), false, true);
  SetGeneralSettings(saved);
  ASSERT_TRUE(written);
  ASSERT_TRUE(read);
  EXPECT_NE(text.find("\r\n1234.5678\r\n0.00025\r\n1.5\r\n"), std::string::npos) << text;
  auto* back = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Params.FloatValue[0], 1234.5678L);
  EXPECT_EQ(back->Params.FloatValue[1], 0.00025L);
  EXPECT_EQ(back->Params.FloatValue[2], 1.5L);
}

// A negative count on the count line reads no value line of its kind, and the file is read on:
// a bound plug-in keeps the counts it declares, a block whose library is gone takes 0.
TEST_F(FileDataTest, NegativeCountsReadNoValueLines) {
  Configure("inputs 1\noutputs 1\nswitches 2\nfloats 1\n");
  TUser1* a = Add("A");
  a->Params.FloatValue[0] = 0.75L;
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  const std::string values = "2 0 1   1\r\n0\r\n1\r\n0.75\r\n";
  const size_t at = saved.find(values);
  ASSERT_NE(at, std::string::npos) << saved;
  const std::string path = a->DllFileName;
  const struct {
    const char* What;
    const char* Lines;
    bool Bound;
    int Switches, Floats;
  } cases[] = {
      {"no switch lines, bound", "-1 0 1   1\r\n0.75\r\n", true, 2, 1},
      {"no switch lines, library gone", "-1 0 1   1\r\n0.75\r\n", false, 0, 1},
      {"no value lines, library gone", "-5 -1 -2147483648   1\r\n", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    b.Form.ClearModel();
    std::string changed = saved;
    changed.replace(at, values.size(), c.Lines);
    if (!c.Bound) changed.replace(changed.find(Cp(path)), Cp(path).size(), Cp((dir / "GONE.DLL").string()));
    WriteAll(dir / "in.bsy", changed);
    ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true))
        << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
    ASSERT_EQ(b.Form.BlockList.Count(), 1);
    auto* read = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Bound(), c.Bound);
    EXPECT_EQ(read->Params.SwitchCount, c.Switches);
    EXPECT_EQ(read->Params.FloatCount, c.Floats);
    if (c.Floats > 0) {
      EXPECT_EQ(read->Params.FloatValue[0], 0.75L);
    }
  }
}

// The plug-in's lines go through a memory file. When none can be made (here: no descriptor
// left), writing the record fails instead of leaving out the lines its count line announces,
// and reading them fails instead of leaving the plug-in without its data.
TEST_F(FileDataTest, PlugInDataThatCannotBeHandedOverFailTheWriteAndTheRead) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks of an object's type open a pipe; with no descriptor left they
  // report every object as invalid. The ordinary build runs this test.
  GTEST_SKIP() << "the sanitizer run-time needs file descriptors of its own";
#endif
  Configure("inputs 1\noutputs 1\nfloats 1\ndata 2\n");
  TUser1* a = Add("A");
  rtl::TTextWriter good;
  a->WriteToFile(good);
  ASSERT_NE(good.Bytes().find("data A 2\r\nend\r\n"), std::string::npos) << good.Bytes();
  {
    TNoFreeDescriptors none;
    rtl::TTextWriter w;
    EXPECT_THROW(a->WriteToFile(w), EInOutError);
  }
  auto* copy = new TUser1(&b.Form);
  b.Form.BlockList.Add(copy);
  rtl::TTextReader r;
  r.SetBytes(good.Bytes() + "[Connection Count]\r\n0\r\n");
  r.ReadLn();
  r.ReadLn();
  copy->ReadFromFile(r);
  ASSERT_FALSE(r.Failed());
  {
    TNoFreeDescriptors none;
    EXPECT_THROW(copy->PlaceOnDiagram(false), EInOutError);
  }
}

// A switch line holds an integer of which its byte keeps the low eight bits, an integer line a
// 32-bit integer: a line that is no such number refuses the file.
TEST_F(FileDataTest, ValueLinesMustFitTheirKind) {
  Configure("inputs 0\noutputs 0\nswitches 1\nints 1\nfloats 1\n");
  Add("A");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  const std::string saved = ReadAll(dir / "one.bsy");
  const size_t count = saved.find("1 1 1");
  ASSERT_NE(count, std::string::npos);
  const size_t values = saved.find("\r\n", count) + 2;
  size_t rest = values;
  for (int k = 0; k < 3; ++k) rest = saved.find("\r\n", rest) + 2;
  struct TCase {
    const char *Switch, *Int, *Float;
    bool Read;
  } cases[] = {
      {"255", "-2147483648", "1e300", true},   {"314", "-2147483648", "1e300", true},
      {"-1", "-2147483648", "1e300", true},    {"99999999999", "0", "0", false},
      {"1.0", "0", "0", false},                {"0", "99999999999", "0", false},
      {"0", "1e300", "0", false},              {"0", "2.9", "0", false},
      {"0", "0", "abc", false},
  };
  for (const TCase& c : cases) {
    WriteAll(dir / "in.bsy", saved.substr(0, values) + c.Switch + "\r\n" + c.Int + "\r\n" + c.Float + "\r\n" +
                                 saved.substr(rest));
    EXPECT_EQ(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true), c.Read)
        << c.Switch << " " << c.Int << " " << c.Float;
    if (!c.Read) continue;
    const TPlugInParams& p = dynamic_cast<TUser1*>(b.Form.BlockList.Get(0))->Params;
    EXPECT_EQ(p.SwitchValue[0], static_cast<uint8_t>(std::stoi(c.Switch) & 0xFF));  // the low byte
    EXPECT_EQ(p.IntValue[0], INT32_MIN);
    EXPECT_EQ(p.FloatValue[0], 1e300L);
  }
}

TEST_F(FileDataTest, MoreThan32ValuesOfAKindAreReadAndDropped) {
  Configure("inputs 0\noutputs 0\nswitches 2\n");
  Add("A");
  ASSERT_TRUE(b.Form.SaveAs((dir / "one.bsy").string()));
  std::string saved = ReadAll(dir / "one.bsy");
  // 40 integer values in place of none.
  std::string ints;
  for (int k = 0; k < 40; ++k) ints += std::to_string(k) + "\r\n";
  const size_t at = saved.find("2 0 0   1\r\n");
  ASSERT_NE(at, std::string::npos);
  saved.replace(at, 11, "2 40 0   1\r\n");
  // The integer lines follow the two switch lines.
  const size_t values = at + 12 + 6;
  saved.insert(values, ints);
  WriteAll(dir / "in.bsy", saved);
  ASSERT_TRUE(b.Form.OpenSystemFile((dir / "in.bsy").string(), false, true))
      << (b.Ui.Boxes().empty() ? "" : b.Ui.Boxes().back().Text);
  EXPECT_TRUE(b.Form.PluginDataSkipped);
  EXPECT_EQ(ReadCalls(), (std::vector<std::string>{"ReadFromFile A "}));
}

}  // namespace
}  // namespace velix::coupling::test
