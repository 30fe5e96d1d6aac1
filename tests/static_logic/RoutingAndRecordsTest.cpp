// Label, multiplexer and demultiplexer runs and checks; the records of every block of this
// family against a system file made outside the program; documentation rows read by unrtf.
#include <cstdio>
#include <filesystem>
#include <random>

#include "DataBlockFixture.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/VarDelay.h"
#include "model/PlaceholderBlock.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Adds a multiplexer named "M" to the form with `width` inputs. The width is narrowed to uint8_t,
// so only values up to 255 keep their value.
TMux* Mux(TMainForm& form, int width) {
  auto* m = Add(form, new TMux(&form));
  m->BlockName = "M";
  m->NumInputs = static_cast<uint8_t>(width);
  return m;
}

// Adds a demultiplexer named "D" with `width` outputs. When `m` is given, it wires the
// multiplexer's only output to input 1. Passing nullptr leaves the input unwired, which is one of
// the faults checked below.
TDemux* Demux(TMainForm& form, TMux* m, int width) {
  auto* d = Add(form, new TDemux(&form));
  d->BlockName = "D";
  d->NumOutputs = static_cast<uint8_t>(width);
  if (m) Wire(form, m, 1, d, 1);
  return d;
}

// Returns the whole file content as raw bytes, so that files can be compared byte for byte.
std::string Bytes(const std::string& path) { return velix::test::TempDir::Read(path); }

// unrtf shows the hard blank "\~" as nothing and runs of blanks as one: compare without blanks.
std::string WithoutBlanks(const std::string& s) {
  // Drops ASCII spaces and the two-byte UTF-8 no-break space, keeping all other bytes. For
  // example, "a\xC2\xA0=\xC2\xA0b c" becomes "a=bc".
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    // At the last byte, compare sees only one character and cannot match. On a match, the ++i here
    // plus the loop's ++i step past both bytes.
    if (s.compare(i, 2, "\xC2\xA0") == 0) {
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

// Signal t passes through a label into multiplexer input 1, signal -2t goes into input 3, and
// input 2 stays unwired. Two demultiplexers read the same bundle, so each value must reach both
// probe groups, 1..3 and 4..6.
TEST(Routing, MultiplexedSignalsComeOutOfEveryDemultiplexer) {
  TMainForm form;
  // Step 0.1 and 5 steps give 6 probe samples, at steps 0 through 5, which the loop below reads.
  SetRun(form, 0.1L, 5, 0);
  auto* a = Add(form, new TSignal(&form, [](long double t) { return t; }));
  auto* c = Add(form, new TSignal(&form, [](long double t) { return -2 * t; }));
  auto* label = Add(form, new TVeLabel(&form));
  Wire(form, a, 1, label, 1);
  auto* m = Mux(form, 3);
  Wire(form, label, 1, m, 1);
  Wire(form, c, 1, m, 3);
  auto* d1 = Demux(form, m, 3);
  auto* d2 = Demux(form, m, 3);
  auto* probe = Add(form, new TProbe(&form, 6));
  for (int k = 1; k <= 3; ++k) {
    Wire(form, d1, k, probe, k);
    Wire(form, d2, k, probe, k + 3);
  }
  ASSERT_TRUE(RunSystem(form));
  for (int step = 0; step <= 5; ++step) {
    const long double t = step * 0.1L;
    // Base 0 holds the first demultiplexer's outputs and base 3 the second's. Both are checked
    // against the same values.
    for (int base : {0, 3}) {
      EXPECT_EQ((*probe)[base + 1][step], t);
      EXPECT_EQ((*probe)[base + 2][step], 0) << "an unwired multiplexer input gives 0";
      EXPECT_EQ((*probe)[base + 3][step], -2 * t);
    }
  }
  EXPECT_EQ(m->Outputs[1], 0) << "the bundle is never a value";
}

// Each case builds one miswiring. The run must be refused with exactly one box, whose text is
// "<block name>: <text number>" and whose caption is #1116.
TEST(Routing, WrongWiringRefusesTheRun) {
  UseNumberedDataTexts();
  struct Case {
    const char* What;
    std::function<void(TMainForm&)> Build;
    const char* Box;
  };
  // Faults met at the multiplexer's output are reported on M with #1480. Faults met at the
  // demultiplexer's input are reported on D with #1481.
  const Case cases[] = {
      {"multiplexer into a display", [](TMainForm& f) { Wire(f, Mux(f, 2), 1, Add(f, new TProbe(&f)), 1); }, "M: #1480"},
      {"multiplexer into a passive block",
       [](TMainForm& f) {
         auto* p = Add(f, new TProbe(&f));
         p->Passive = true;
         Wire(f, Mux(f, 2), 1, p, 1);
       },
       "M: #1480"},
      {"narrower demultiplexer", [](TMainForm& f) { Demux(f, Mux(f, 3), 2); }, "D: #1481"},
      {"unwired demultiplexer", [](TMainForm& f) { Demux(f, nullptr, 2); }, "D: #1481"},
      {"passive multiplexer",
       [](TMainForm& f) {
         auto* m = Mux(f, 2);
         m->Passive = true;
         Demux(f, m, 2);
       },
       "D: #1481"},
      {"demultiplexer behind a label",
       [](TMainForm& f) {
         auto* l = Add(f, new TVeLabel(&f));
         // Sets the demultiplexer's input straight to the label's output 1 without calling Wire,
         // so the label is its source.
         Demux(f, nullptr, 2)->Inputs[1] = {l, 1};
       },
       "D: #1481"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case gets a fresh form and a scripted UI, so boxes from one case cannot leak into the
    // next.
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    SetRun(form, 0.1L, 2, 0);
    c.Build(form);
    EXPECT_FALSE(RunSystem(form, ui));
    ASSERT_EQ(BoxTexts(ui), std::vector<std::string>{c.Box});
    EXPECT_EQ(ui.Boxes()[0].Caption, "#1116");
  }
  // The minimum width is raised to 2 for 0 and kept for 7.
  EXPECT_EQ(MinimumMuxWidth(0), 2);
  EXPECT_EQ(MinimumMuxWidth(7), 7);
}

// Opens a system file made outside the program and checks that all 12 records became real blocks.
// It spot-checks their fields, saves a copy and requires the copy to equal the original byte for
// byte.
TEST(DataBlockRecords, SystemFileMadeOutsideReadsAndWritesBackByteIdentical) {
  velix::test::TempDir dir;
  const std::string golden = DataPath("data_blocks/data_blocks.bsy");
  TMainForm form;
  ASSERT_TRUE(form.OpenSystemFile(golden, false, false));
  ASSERT_EQ(form.BlockList.Count(), 12);
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    EXPECT_EQ(dynamic_cast<model::TPlaceholderBlock*>(form.BlockList.Get(i)), nullptr) << i;
  auto& tab = dynamic_cast<TTabFileInput&>(*form.BlockList.Get(0));
  // The semicolon inside the file name must survive reading.
  EXPECT_EQ(tab.FileName, "C:\\Daten\\Tabelle;1.txt");
  EXPECT_EQ(tab.SepMode, 2);
  EXPECT_EQ(tab.SepChar, '|');
  EXPECT_EQ(tab.NumOutputs, 2);
  auto& mod = dynamic_cast<TParMod&>(*form.BlockList.Get(2));
  EXPECT_EQ(mod.TargetName, "Skalierer");
  EXPECT_EQ(mod.TargetTypeId, 403);
  EXPECT_TRUE(mod.RunWithInvalid);
  EXPECT_FALSE(dynamic_cast<TParVal&>(*form.BlockList.Get(1)).RunWithInvalid);
  EXPECT_TRUE(dynamic_cast<TState2File&>(*form.BlockList.Get(3)).SaveOutputs);
  EXPECT_EQ(dynamic_cast<TFile2State&>(*form.BlockList.Get(4)).FileName, "Anfang.bsf");
  EXPECT_EQ(form.BlockList.Get(6)->NumInputs, 3);
  auto& fk = dynamic_cast<TCtrlDrivingCurve&>(*form.BlockList.Get(8));
  EXPECT_EQ(fk.TH, 4);
  EXPECT_EQ(fk.TV2, 0.25L);
  auto& vd = dynamic_cast<TVarDelay&>(*form.BlockList.Get(9));
  EXPECT_EQ(vd.K, 2.5L);
  EXPECT_EQ(vd.y0, -1.25L);
  auto& q = dynamic_cast<TQuantizer&>(*form.BlockList.Get(10));
  EXPECT_EQ(q.Mode, 1);
  EXPECT_EQ(q.Bits, 10);
  EXPECT_EQ(q.Min, -5);
  auto& s = dynamic_cast<TLinSkal&>(*form.BlockList.Get(11));
  EXPECT_EQ(s.a, 1.5L);
  EXPECT_TRUE(s.Exported);
  // Fixes the day number the save uses, so the written bytes do not depend on the day the test
  // runs.
  form.CurrentDayNumber = [] { return 36586; };
  form.SystemFileName = dir / "kopie.bsy";
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(Bytes(dir / "kopie.bsy"), Bytes(golden));
}

TEST(DataBlockRecords, ScalingRecordWithoutExportFlagKeepsTheFlag) {
  for (bool before : {false, true}) {
    TMainForm form;
    TLinSkal s(&form);
    s.Exported = before;
    std::string record = RecordOf(s);
    // The last run of three blanks comes before the export flag. Replacing everything from there
    // with CRLF leaves a record that ends after the fields before the flag.
    record.replace(record.rfind("   "), std::string::npos, "\r\n");  // the flag cut off
    // Setting a to 7 before the read lets the check for 1 show that the record's value was read
    // in.
    s.a = 7;
    ReadRecord(s, record);
    EXPECT_EQ(s.Exported, before);
    EXPECT_EQ(s.a, 1);
  }
}

// Makes 60 damaged copies of the golden file, all from the fixed seed 4711. Every third copy is
// cut short. The others get 1 + n % 7 random bytes overwritten; n = 1 changes 2 bytes and n = 6
// changes 7. Damage only falls at or after "[Block #0]". Opening may fail, but any block it does
// load must keep its pin counts within kMaxPins.
TEST(DataBlockRecords, DamagedFilesAreRefusedOrReadWithoutHarm) {
  const std::string golden = Bytes(DataPath("data_blocks/data_blocks.bsy"));
  velix::test::TempDir dir;
  std::mt19937 random(4711);
  for (int n = 0; n < 60; ++n) {
    std::string bytes = golden;
    const size_t body = bytes.find("[Block #0]");
    if (n % 3 == 0) {
      // The remainder lies in [0, size - body), so the cut never removes the header before the
      // first block.
      bytes.resize(body + random() % (bytes.size() - body));
    } else {
      for (int k = 0; k < 1 + n % 7; ++k)
        bytes[body + random() % (bytes.size() - body)] = static_cast<char>(random() % 256);
    }
    const std::string file = dir.Write("kaputt.bsy", bytes);
    TMainForm form;
    form.OpenSystemFile(file, false, false);
    for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
      model::TBlock* b = form.BlockList.Get(i);
      EXPECT_LE(b->NumInputs, model::kMaxPins);
      EXPECT_LE(b->NumOutputs, model::kMaxPins);
    }
  }
}

// Writes each block's documentation row into a minimal code-page-1252 RTF file and reads it back
// through unrtf. It then checks that the expected row appears, with blanks ignored. The inputs
// cover non-ASCII letters, braces, backslashes and a large value.
TEST(DataBlockDocumentation, RowsReadBackThroughUnrtf) {
  TMainForm form;
  auto* tab = Add(form, new TTabFileInput(&form));
  tab->FileName = "C:\\Daten\\Maße.txt";
  auto* val = Add(form, new TParVal(&form));
  val->TargetName = "Ölpumpe", val->TargetTypeName = "PID", val->TargetParName = "KR";
  // A target name with a brace and a backslash reads back as typed, not as RTF syntax.
  auto* mod = Add(form, new TParMod(&form));
  mod->TargetName = "Kessel {1}\\Zulauf";
  auto* out = Add(form, new TState2File(&form));
  out->FileName = "c:\\sim\\ende.bsf";
  auto* in = Add(form, new TFile2State(&form));
  in->FileName = "anfang.bsf";
  auto* fk = Add(form, new TCtrlDrivingCurve(&form));
  auto* vd = Add(form, new TVarDelay(&form));
  vd->K = 0.5L;
  auto* q = Add(form, new TQuantizer(&form));
  auto* s = Add(form, new TLinSkal(&form));
  s->b = 1e30L;
  // State-file names appear in upper case, but the table-file name keeps its case. A modifying
  // target's unset type and parameter show as ***. 1e30 prints as "1E30", and the driving curve
  // shows its default times 1, 10, 1, 1 and 5.
  const std::vector<std::pair<model::TBlock*, std::string>> expected = {
      {tab, "Dateiname: C:\\Daten\\Maße.txt"},
      {val, "Blockname\xC2\xA0=\xC2\xA0Ölpumpe   Blocktyp\xC2\xA0=\xC2\xA0PID   Parameter\xC2\xA0=\xC2\xA0KR"},
      {mod, "Blockname\xC2\xA0=\xC2\xA0Kessel {1}\\Zulauf   Blocktyp\xC2\xA0=\xC2\xA0***   Parameter\xC2\xA0=\xC2\xA0***"},
      {out, "Ausgabedatei: C:\\SIM\\ENDE.BSF"},
      {in, "Eingabedatei: ANFANG.BSF"},
      {fk, "Verschliffzeit1\xC2\xA0=\xC2\xA0" "1  Hochlaufzeit\xC2\xA0=\xC2\xA0" "10  Verweilzeit\xC2\xA0=\xC2\xA0" "1  "
           "Verschliffzeit2\xC2\xA0=\xC2\xA0" "1  Abbremszeit\xC2\xA0=\xC2\xA0" "5"},
      {vd, "K\xC2\xA0=\xC2\xA0" "0.5  y(t=0)\xC2\xA0=\xC2\xA0" "0"},
      {q, "  Mode\xC2\xA0=\xC2\xA0" "0  Quant.-Mode\xC2\xA0=\xC2\xA0" "0  Bits\xC2\xA0=\xC2\xA0" "12  Res.\xC2\xA0=\xC2\xA0"
          "0.1  Min\xC2\xA0=\xC2\xA0" "0  Max\xC2\xA0=\xC2\xA0" "10"},
      {s, "a\xC2\xA0=\xC2\xA0" "1  b\xC2\xA0=\xC2\xA0" "1E30"},
  };
  // The expected rows are built before this check, so a missing unrtf skips only the comparison.
  if (!std::filesystem::exists("/usr/bin/unrtf")) GTEST_SKIP() << "unrtf is not installed";
  velix::test::TempDir dir;
  for (const auto& [block, text] : expected) {
    rtl::TTextWriter w;
    w.Write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ");
    block->WriteParToDocFile(w);
    w.Write("\\par }");
    const std::string file = dir.Write("zeile.rtf", w.Bytes());
    // The path is quoted for the shell, and unrtf's diagnostics are discarded.
    FILE* pipe = popen(("/usr/bin/unrtf --text '" + file + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // A nonzero status from pclose means unrtf failed, and that stops the test.
    ASSERT_EQ(pclose(pipe), 0);
    // unrtf writes the document's code page; compare in UTF-8.
    std::string utf8;
    // Each byte of 0x80 or above is written as the UTF-8 form of the code point with the same
    // number. For example, 0xDF (ß) gives 0xC3 0x9F.
    for (unsigned char c : out) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    // Blanks are removed from both sides, so blank spacing differences between the row and unrtf's
    // output cannot fail the match.
    EXPECT_NE(WithoutBlanks(utf8).find(WithoutBlanks(text)), std::string::npos) << block->TypeName << ":\n" << utf8;
  }
}
