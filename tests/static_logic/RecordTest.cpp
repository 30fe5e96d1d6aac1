// Records of the logic and switching blocks: a system file written from the record layouts
// (tools/make_logic_bsy.py) reads into the model it describes and is saved back byte for byte;
// an RS record of a file older than the rule line keeps the toggle rule; every prefix and
// one-character corruption of every record is refused or read into a block that still writes
// and runs. The documentation rows of all blocks read back through an independent RTF reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"
#include "foundation/RtfWriter.h"
#include "tests/shell/ShellFixture.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::shell::test {
namespace {

using namespace velix::blocks;

std::string LogicPath(const char* name) { return std::string(VELIX_TEST_DATA) + "/static_logic/" + name; }

template <class T>
T& At(TMainForm& f, int i) {
  auto* b = dynamic_cast<T*>(f.BlockList.Get(i));
  if (b == nullptr) throw std::runtime_error("block " + std::to_string(i) + " has another class");
  return *b;
}

class LogicRecords : public ShellTest {};

TEST_F(LogicRecords, TheFileReadsIntoTheModelItDescribes) {
  ASSERT_TRUE(form.OpenSystemFile(LogicPath("logic.bsy"), false, true)) << ::testing::PrintToString(BoxTexts());
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_EQ(form.BlockList.Count(), 22);
  EXPECT_EQ(At<TLogic1>(form, 0).Mode, TLogic1::kFalse);
  EXPECT_EQ(At<TLogic2>(form, 1).Mode, TLogic2::kEquivalence);
  EXPECT_EQ(At<TLogic2>(form, 1).BlockName, "Äquivalenz");
  EXPECT_EQ(At<TLogic>(form, 2).Mode, TLogic::kOr);
  EXPECT_EQ(At<TLogic>(form, 2).NumInputs, 5);
  auto& rs = At<TRSFlipFlop>(form, 3);
  EXPECT_EQ(rs.InitialLevel, 1);
  EXPECT_EQ(rs.Triggering, 1);
  EXPECT_FALSE(rs.RunTimeEmulation);
  EXPECT_EQ(rs.BothActiveRule, TRSFlipFlop::kResetDominates);
  EXPECT_FALSE(rs.HasDelay());
  EXPECT_EQ(At<TDFlipFlop>(form, 4).InitialLevel, 1);
  EXPECT_TRUE(At<TJKFlipFlop>(form, 5).RunTimeEmulation);
  EXPECT_EQ(At<TZeroDetect>(form, 6).Mode, TZeroDetect::kNegToPos);
  EXPECT_EQ(At<TLogChange>(form, 7).Mode, TLogChange::kFalling);
  EXPECT_TRUE(At<TLogChange>(form, 7).InitialLevel);
  EXPECT_EQ(At<TMonoFlop>(form, 8).T, 0.3L);
  EXPECT_EQ(At<TCounter>(form, 9).InitialValue, -7);
  EXPECT_EQ(At<TCounter>(form, 9).Direction, TCounter::kByInput);
  EXPECT_EQ(At<TComparator>(form, 10).Mode, TComparator::kGreaterEqual);
  auto& disc = At<TDiscriminator>(form, 11);
  EXPECT_EQ(disc.Mode, TDiscriminator::kOutside);
  EXPECT_EQ(disc.xMin, -0.25L);
  EXPECT_EQ(disc.xMax, 1.5L);
  EXPECT_EQ(disc.TMin, 0.5L);
  EXPECT_EQ(At<TOnDelay>(form, 12).T1, 2.0L);
  EXPECT_FALSE(At<TOnDelay>(form, 12).Exported) << "a line ending after T1 has no flag";
  EXPECT_EQ(At<TOnDelay>(form, 13).T1, 1.25L);
  EXPECT_TRUE(At<TOnDelay>(form, 13).Exported);
  EXPECT_FALSE(At<TOffDelay>(form, 14).Exported);
  auto& onoff = At<TOnOffDelay>(form, 15);
  EXPECT_EQ(onoff.T2, 2.0L);
  EXPECT_TRUE(onoff.TriggerMode) << "the trigger flag comes before the retrigger flag";
  EXPECT_FALSE(onoff.RetriggerMode);
  EXPECT_TRUE(onoff.Exported);
  EXPECT_EQ(At<TPWM>(form, 16).x0, 10.0L);
  EXPECT_FALSE(At<TAnaSwitch>(form, 17).SwitchOnHigh);
  EXPECT_TRUE(At<TAnaSwitch2>(form, 18).SwitchOnHigh);
  EXPECT_EQ(At<TAnaSwitch2>(form, 18).TypeId, 353);
  EXPECT_EQ(At<TMultiSwitch>(form, 19).DataInputs(), 12);
  EXPECT_EQ(At<TMultiSwitch>(form, 19).PinLabels(), "S1234567891&01&11&2");
  EXPECT_EQ(At<TSampleHold>(form, 20).T, 1000.0L);
  EXPECT_NE(dynamic_cast<TTrigSampleHold*>(form.BlockList.Get(21)), nullptr);
}

TEST_F(LogicRecords, SavedBackByteIdentical) {
  ASSERT_TRUE(form.OpenSystemFile(LogicPath("logic.bsy"), false, true));
  form.CurrentDayNumber = [] { return 36586; };
  ASSERT_TRUE(form.SaveAs(Path("copy.bsy")));
  // The one record written before the export flag existed gets the flag; nothing else changes.
  std::string expected = ReadBytes(LogicPath("logic.bsy"));
  const std::string old = "\r\n 2.00000000000000E+0000\r\n";
  ASSERT_NE(expected.find(old), std::string::npos);
  expected.replace(expected.find(old), old.size(), "\r\n 2.00000000000000E+0000  0\r\n");
  EXPECT_EQ(ReadBytes(Path("copy.bsy")), expected);
}

TEST_F(LogicRecords, AnRsRecordBeforeTheRuleLineKeepsTheToggleRule) {
  ASSERT_TRUE(form.OpenSystemFile(LogicPath("rs228.bsy"), false, true));
  EXPECT_EQ(form.FileVersion, 228);
  ASSERT_EQ(form.BlockList.Count(), 1);
  auto& rs = At<TRSFlipFlop>(form, 0);
  EXPECT_EQ(rs.BothActiveRule, TRSFlipFlop::kToggle);
  EXPECT_EQ(rs.Triggering, 1);
  EXPECT_TRUE(rs.RunTimeEmulation);
  EXPECT_EQ(form.LogicHigh, 5.0L);
  // Saved again, it gets the rule line of the present version.
  form.CurrentDayNumber = [] { return 36586; };
  ASSERT_TRUE(form.SaveAs(Path("neu.bsy")));
  EXPECT_NE(ReadBytes(Path("neu.bsy")).find("\r\n0   1   1\r\n0\r\n[Connection Count]"), std::string::npos);
}

// Each record cut short at every byte and with every byte replaced: the reader either fails or
// leaves a block that writes a record and runs a few steps without fault.
TEST_F(LogicRecords, CorruptRecordsAreRefusedOrReadSafely) {
  ASSERT_TRUE(form.OpenSystemFile(LogicPath("logic.bsy"), false, true));
  form.FileVersion = 268;
  const char replacements[] = {'x', '-', '9', ' ', '\n', '.', 'E'};
  for (int i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* original = form.BlockList.Get(i);
    const std::string record = blocks::test::RecordOf(*original);
    auto tryRead = [&](const std::string& bytes) {
      TMainForm other;
      other.FileVersion = 268;
      model::TBlock* b = other.CreateBlock(original->TypeId, false, true, false, -1, false);
      rtl::TTextReader r;
      r.SetBytes(bytes);
      r.ReadLn();
      r.ReadLn();
      try {
        b->ReadFromFile(r);
      } catch (const model::ERecordError&) {
        return;  // refused
      }
      if (r.Failed()) return;
      rtl::TTextWriter w;
      b->WriteToFile(w);
      other.StepSize = 0.1L;
      b->InitSimulation();
      for (int k = 1; k <= 3; ++k) b->Simulate(k * 0.1L, 0.1L);
    };
    for (size_t n = 0; n < record.size(); ++n) tryRead(record.substr(0, n));
    for (size_t n = 0; n < record.size(); ++n)
      for (char c : replacements) {
        std::string bad = record;
        bad[n] = c;
        tryRead(bad);
      }
  }
}

TEST_F(LogicRecords, DocumentationRowsReadBackThroughAnIndependentReader) {
  ASSERT_TRUE(form.OpenSystemFile(LogicPath("logic.bsy"), false, true));
  const std::string file = Path("doc.rtf");
  {
    rtl::TTextWriter f{std::filesystem::path(file)};
    f.Write("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    WriteRtfFontTable(f, "Arial");
    for (int i = 0; i < form.BlockList.Count(); ++i) {
      form.BlockList.Get(i)->WriteParToDocFile(f);
      WriteRtfPar(f);
    }
    f.Write("}");
    ASSERT_TRUE(f.Commit());
  }
  if (!std::filesystem::exists("/usr/bin/unrtf")) GTEST_SKIP() << "unrtf is not installed";
  FILE* pipe = popen(("/usr/bin/unrtf --text '" + file + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ASSERT_EQ(pclose(pipe), 0);
  // unrtf writes the document's code page, drops hard blanks and joins runs of blanks.
  for (const char* expected :
       {"Funktion: FALSE\n", "Verkn\xFCpfung: \xC4QUIVALENZ\n", "Verkn\xFCpfung: OR\n",
        "Anfangspegel: High Laufzeit nachbilden: AUS Triggerung: dynamisch\n",
        "Anfangspegel: High Laufzeit nachbilden: AUS\n", "Anfangspegel: Low Laufzeit nachbilden: EIN\n",
        "Ausgangsimpuls f\xFCr Vorzeichenwechsel von negativ -> positiv\n",
        "Betriebsart: H --> L Anfangspegel: HIGH\n", "T=0.3\n",
        "Anfangswert=-7 Z\xE4hlrichtung: extern gesteuert\n", "High-Pegel am Ausgang f\xFCr E1>=E2\n",
        "High-Pegel falls Eingangswert au\xDF" "erhalb [-0.25, 1.5] f\xFCr eine Mindestzeitdauer TMin=0.5\n",
        "T1=2\nT1=1.25\nT1=0.75\nT1=1 T2=2 Retrigger-Mode=0 Trigger-Mode=1\nT0=1 x0=10\n",
        "Einschaltbedingung: LOW-Pegel\nEinschaltbedingung: HIGH-Pegel\n ---\nT=1000\n ---\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace velix::shell::test
