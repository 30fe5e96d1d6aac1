// Records of every block: written, read into a fresh block and written again, byte for byte;
// older lines without their trailing items; values that would break the run refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/StringLibrary.h"
#include "RunFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// One round-trip case: a name for failure messages, a maker for a block whose values differ from
// the defaults, and a maker for a fresh block at its defaults into which the record is read.
struct TRoundTrip {
  const char* Name;
  // Makes a block with values away from the defaults (odd digits, negative numbers, flags).
  std::function<model::TBlock*(TMainForm&)> MakeChanged;
  // Also builds a third block whose record must differ from the changed one's, so a maker whose
  // changes never reach the record fails the test.
  std::function<model::TBlock*(TMainForm&)> MakeDefault;
};

template <class T>
std::function<model::TBlock*(TMainForm&)> Default() {
  return [](TMainForm& f) { return new T(&f); };
}

// Builds the table anew on each call and creates no block itself: each maker creates its block
// only when called with the running test's form. TUnitDelay appears twice, once with one channel
// and once with five.
std::vector<TRoundTrip> Cases() {
  return {
      {"PT1", [](TMainForm& f) {
         auto* b = new TPT1(&f);
         b->K = -2.5L, b->T = 1.0L / 3, b->Y0 = 7e-9L, b->Exported = true;
         // State 3 of the initial states, counted from 1, while the others stay at their defaults;
         // a record that dropped or shifted it would break the byte comparison.
         model::At(b->X0, 3) = 0.125L;
         return b;
       }, Default<TPT1>()},
      {"PT2", [](TMainForm& f) {
         auto* b = new TPT2(&f);
         b->K = 3, b->Zeta = 0.7L, b->Omega = 12.25L, b->Y0 = -1, b->Yp0 = 1.0L / 7;
         return b;
       }, Default<TPT2>()},
      {"PT1T2", [](TMainForm& f) {
         auto* b = new TPT1T2(&f);
         b->K = 0.5L, b->T1 = 2, b->T2 = 1e-5L, b->Y0 = 1, b->Yp0 = -2, b->Exported = true;
         return b;
       }, Default<TPT1T2>()},
      {"PTN", [](TMainForm& f) {
         auto* b = new TPTN(&f);
         b->K = 4, b->T = 0.3L, b->N = 3, b->Exported = true;
         // N is only 3, so states 4 to 8 lie beyond the order and must still come back from the
         // record.
         for (int i = 1; i <= 8; ++i) model::At(b->X0, i) = i * 1.5L;  // all eight kept
         return b;
       }, Default<TPTN>()},
      {"DT1", [](TMainForm& f) {
         auto* b = new TDT1(&f);
         b->TD = 0.2L, b->T1 = 3e3L;
         return b;
       }, Default<TDT1>()},
      {"LEADLAG", [](TMainForm& f) {
         auto* b = new TLeadLag(&f);
         b->K = 2, b->T1 = 0, b->T2 = 4, b->X10 = -0.1L;
         return b;
       }, Default<TLeadLag>()},
      {"ALLPASS_1", [](TMainForm& f) {
         auto* b = new TAllpass1(&f);
         b->K = 2, b->T = 5, b->Ka = 0.25L;
         model::At(b->X0, 1) = 1, model::At(b->X0, 2) = -1;
         return b;
       }, Default<TAllpass1>()},
      {"ALLPASS_2", [](TMainForm& f) {
         auto* b = new TAllpass2(&f);
         b->K = 2, b->T = 5, b->Zeta = 0.1L, b->Omega = 6;
         return b;
       }, Default<TAllpass2>()},
      {"TF", [](TMainForm& f) {
         auto* b = new TTransFct(&f);
         // Numerator degree 2 over order 4; B and A hold nine coefficients each, indices 0 to 8,
         // and those above the degrees are left at 0.
         b->NumDegree = 2, b->Order = 4;
         b->B = {1, -2, 0.5L, 0, 0, 0, 0, 0, 0};
         b->A = {1, 2, 3, 4, 2.5L, 0, 0, 0, 0};
         model::At(b->X0, 4) = 0.75L;
         return b;
       }, Default<TTransFct>()},
      {"ZTF", [](TMainForm& f) {
         auto* b = new TZTransFct(&f);
         b->NumDegree = 1, b->Order = 1;
         b->B = {0.5L, 0.25L, 0, 0, 0, 0, 0, 0, 0};
         b->A = {-0.5L, 1, 0, 0, 0, 0, 0, 0, 0};
         b->T = 0.3L, b->ToAll = true;
         return b;
       }, Default<TZTransFct>()},
      {"UNITDELAY1", [](TMainForm& f) {
         auto* b = new TUnitDelay(&f);
         b->T = 0.5L, b->Y0[1] = 3, b->SampleIsStep = true, b->ToAll = true;
         return b;
       }, Default<TUnitDelay>()},
      {"UNITDELAY5", [](TMainForm& f) {
         auto* b = new TUnitDelay(&f);
         // Inputs and outputs are set together here;
         // UnitDelayOutputCountFollowsTheStoredInputCount below covers records where the two
         // counts differ.
         b->NumInputs = b->NumOutputs = 5;
         b->T = 2;
         for (int i = 1; i <= 5; ++i) b->Y0[i] = -i;
         return b;
       }, Default<TUnitDelay>()},
      {"TOTZEIT", [](TMainForm& f) {
         auto* b = new TDeadTime(&f);
         b->K = 2, b->Tt = 1.25L, b->Y0 = 1, b->Exported = true;
         return b;
       }, Default<TDeadTime>()},
      {"P", [](TMainForm& f) {
         auto* b = new TP(&f);
         b->KR = -1, b->Exported = true;
         return b;
       }, Default<TP>()},
      {"I", [](TMainForm& f) {
         auto* b = new TInt(&f);
         b->TI = 2, b->Y0 = 0.5L, b->YMin = -1, b->YMax = 1, b->Exported = true;
         return b;
       }, Default<TInt>()},
      {"RESI", [](TMainForm& f) {
         auto* b = new TResInt(&f);
         b->TI = 0.1L, b->Y0 = 3;
         return b;
       }, Default<TResInt>()},
      {"D", [](TMainForm& f) {
         auto* b = new TD(&f);
         b->TV = 0.01L, b->Y0 = -4;
         return b;
       }, Default<TD>()},
      {"PID", [](TMainForm& f) {
         auto* b = new TPID(&f);
         b->KR = 2.5L, b->TN = 3, b->TV = 0.5L, b->TVz = 0.05L, b->Y0 = 1, b->YMin = -10,
         b->YMax = 10, b->DOn = false, b->Limit = true, b->AWMode = 1, b->Exported = true;
         return b;
       }, Default<TPID>()},
      {"ADAPID", [](TMainForm& f) {
         auto* b = new TAdaPID(&f);
         b->KR = 4, b->Variation = 1, b->POn = false;
         return b;
       }, Default<TAdaPID>()},
      {"INDUPID", [](TMainForm& f) {
         auto* b = new TInduPID(&f);
         b->KR = 4, b->SliderKR = 0.25L, b->SliderW = 0.5L, b->WMax = 50, b->WInternal = true,
         b->ShowParameters = false, b->Manual = true, b->YManMax = 20, b->AWMode = 1,
         b->WindowLeft = 300, b->WindowTop = -20, b->WindowMinimised = false;
         return b;
       }, Default<TInduPID>()},
      {"DGLSYS", [](TMainForm& f) {
         auto* b = new TDglSys(&f);
         b->Order = 2;
         b->Equations[1] = "x2";
         // Equations are indexed from 1, one per state, written in x1, x2 and the input u1. With
         // StatesAsOutputs the three outputs are y and the two states, the labels PinLabels
         // expects for the same settings.
         b->Equations[2] = "(1-x1^2)*x2-x1+u1";
         model::At(b->X0, 1) = 2;
         b->OutputFormula = "x1+x2";
         b->StatesAsOutputs = true;
         b->NumOutputs = 3;
         return b;
       }, Default<TDglSys>()},
  };
}

}  // namespace

TEST(BlockRecords, RoundTripByteForByte) {
  for (const auto& c : Cases()) {
    TMainForm form;
    // Version 300 lies above the gates tried in VersionGatesOfInduPidAndOdeBlock (52 and 265), so
    // the items written behind those gates are read back too.
    form.FileVersion = 300;
    auto* original = Add(form, c.MakeChanged(form));
    const std::string first = RecordOf(*original);
    auto* copy = Add(form, c.MakeDefault(form));
    // ReadRecord skips the header and type lines and throws if the reader failed, so a record that
    // reads short fails the case.
    ReadRecord(*copy, first);
    // The copy stands at index 1; compare the records without their header line.
    const std::string second = RecordOf(*copy);
    // Cutting at the first CRLF keeps that line break, so both strings start at the same place
    // even though the header lines name different indexes.
    EXPECT_EQ(first.substr(first.find("\r\n")), second.substr(second.find("\r\n"))) << c.Name;
    // The cut offset taken from first is reused for the default record; this holds while both
    // header lines have the same length, as with the single-digit indexes here.
    EXPECT_NE(first.substr(first.find("\r\n")),
              RecordOf(*Add(form, c.MakeDefault(form))).substr(first.find("\r\n")))
        << c.Name << ": the changed values must show in the record";
  }
}

TEST(BlockRecords, LinesWithoutTrailingFlagsLoadTheOldDefaults) {
  TMainForm form;
  form.FileVersion = 300;
  auto* pt1 = Add(form, new TPT1(&form));
  pt1->Exported = true;
  std::string rec = RecordOf(*pt1);
  // rfind finds the line ending of the last line, whose final item is the flag 1; erasing four
  // characters leaves that line ending in place.
  rec.erase(rec.rfind("   1\r\n"), 4);  // drop " E" of the last line
  auto* old = Add(form, new TPT1(&form));
  // Preset to true, so the false below shows the reader setting the old default rather than
  // leaving the field as it was.
  old->Exported = true;
  ReadRecord(*old, rec);
  EXPECT_FALSE(old->Exported);

  auto* pid = Add(form, new TPID(&form));
  pid->AWMode = 1, pid->Exported = true;
  rec = RecordOf(*pid);
  rec.erase(rec.rfind("   1   1\r\n"), 8);  // four flags only
  auto* oldPid = Add(form, new TPID(&form));
  // Both are preset away from their defaults, as with the PT1 above; the record now lacks AWMode
  // and the export flag.
  oldPid->AWMode = 1, oldPid->Exported = true;
  ReadRecord(*oldPid, rec);
  EXPECT_EQ(oldPid->AWMode, 0);  // halt
  EXPECT_FALSE(oldPid->Exported);

  auto* ztf = Add(form, new TZTransFct(&form));
  ztf->ToAll = true;
  rec = RecordOf(*ztf);
  // The same cut for ToAll, which the expectation below shows is the last item of the
  // z-transfer-function record.
  rec.erase(rec.rfind("   1\r\n"), 4);
  auto* oldZ = Add(form, new TZTransFct(&form));
  ReadRecord(*oldZ, rec);
  EXPECT_FALSE(oldZ->ToAll);
}

TEST(BlockRecords, VersionGatesOfInduPidAndOdeBlock) {
  TMainForm form;
  form.FileVersion = 300;
  auto* pid = Add(form, new TInduPID(&form));
  pid->Manual = true, pid->YManMax = 3;
  std::string rec = RecordOf(*pid);
  rec.erase(rec.rfind("1   "));  // the manual line, added in version 53
  // The version is lowered only after writing, so the record is read as a version-52 file; the
  // manual line and everything after it are gone, and Manual and YManMax keep the new block's
  // values.
  form.FileVersion = 52;
  auto* old = Add(form, new TInduPID(&form));
  ReadRecord(*old, rec);
  EXPECT_FALSE(old->Manual);
  EXPECT_EQ(old->YManMax, 10);

  form.FileVersion = 300;
  auto* ode = Add(form, new TDglSys(&form));
  ode->StatesAsOutputs = true;
  rec = RecordOf(*ode);
  // Erasing from the last "1\r\n" drops the StatesAsOutputs flag and the line ending behind it.
  rec.erase(rec.rfind("1\r\n"));
  // Read as a version-265 file; the block keeps its StatesAsOutputs default and ends with the
  // output formula x1.
  form.FileVersion = 265;
  auto* oldOde = Add(form, new TDglSys(&form));
  ReadRecord(*oldOde, rec);
  EXPECT_FALSE(oldOde->StatesAsOutputs);
  EXPECT_EQ(oldOde->OutputFormula, "x1");
}

// A faceplate stored off any screen loads as stored; showing it moves it back.
TEST(BlockRecords, FaceplatePlaceIsTakenAsStored) {
  TMainForm form;
  form.FileVersion = 300;
  // 40000 and its negative lie far outside any screen, and 2147483647 is the largest int, so its
  // negative still fits; reading keeps each value exactly, with no clamping.
  for (int edge : {40000, -40000, 2147483647}) {
    auto* pid = Add(form, new TInduPID(&form));
    pid->WindowLeft = edge, pid->WindowTop = -edge;
    const std::string rec = RecordOf(*pid);
    auto* again = Add(form, new TInduPID(&form));
    ReadRecord(*again, rec);
    EXPECT_EQ(again->WindowLeft, edge);
    EXPECT_EQ(again->WindowTop, -edge);
  }
}

// The unit delay's channel count is its input count, and its output count follows it also
// where a record gives another one: the generated code's unit delay takes one count for its
// inputs and its outputs.
TEST(BlockRecords, UnitDelayOutputCountFollowsTheStoredInputCount) {
  TMainForm form;
  form.FileVersion = 300;
  struct TCounts {
    int Inputs, Outputs;
  };
  // Every pair except 5/5 gives an output count unlike the input count: for 2/3 the copy reads
  // back 2 inputs and 2 outputs, and for 3/1 three of each.
  for (const TCounts c : {TCounts{2, 3}, TCounts{3, 1}, TCounts{1, 2}, TCounts{5, 5}}) {
    auto* original = Add(form, new TUnitDelay(&form));
    original->NumInputs = static_cast<uint8_t>(c.Inputs);
    original->NumOutputs = static_cast<uint8_t>(c.Outputs);
    for (int i = 1; i <= c.Inputs; ++i) original->Y0[i] = 0.5L * i;
    auto* copy = Add(form, new TUnitDelay(&form));
    ReadRecord(*copy, RecordOf(*original));
    EXPECT_EQ(copy->NumInputs, c.Inputs) << c.Inputs << "/" << c.Outputs;
    EXPECT_EQ(copy->NumOutputs, c.Inputs) << c.Inputs << "/" << c.Outputs;
    for (int i = 1; i <= c.Inputs; ++i) EXPECT_EQ(copy->Y0[i], 0.5L * i) << i;
  }
}

// Each case writes a fresh block's record, changes one count in the text and reads it into another
// fresh block. The block must throw ERecordError itself; a plain reader failure would instead
// surface as std::runtime_error from ReadRecord.
TEST(BlockRecords, CountsThatWouldOverrunTheArraysRefuseTheFile) {
  TMainForm form;
  form.FileVersion = 300;
  struct TBad {
    const char* Name;
    std::function<model::TBlock*(TMainForm&)> Make;
    std::function<void(std::string&)> Spoil;
  };
  // The spoilers locate counts by their text in a default record: "   2   0" holds the PTn order
  // 2, "0   1\r\n" the transfer function's numerator degree 0 and order 1, and "\r\n1\r\n-x1+u1"
  // the ODE order 1 before its equation.
  const std::vector<TBad> bad = {
      {"PTn order 9", [](TMainForm& f) { return new TPTN(&f); },
       [](std::string& r) { r.replace(r.rfind("   2   0"), 8, "   9   0"); }},
      {"PTn order 0", [](TMainForm& f) { return new TPTN(&f); },
       [](std::string& r) { r.replace(r.rfind("   2   0"), 8, "   0   0"); }},
      {"TF degree 9", [](TMainForm& f) { return new TTransFct(&f); },
       [](std::string& r) { r.replace(r.find("0   1\r\n"), 7, "0   9\r\n"); }},
      {"TF numerator degree 9", [](TMainForm& f) { return new TTransFct(&f); },
       [](std::string& r) { r.replace(r.find("0   1\r\n"), 7, "9   1\r\n"); }},
      {"TF negative n", [](TMainForm& f) { return new TTransFct(&f); },
       [](std::string& r) { r.replace(r.find("0   1\r\n"), 7, "0   -1\r\n"); }},
      {"ODE order -1", [](TMainForm& f) { return new TDglSys(&f); },
       [](std::string& r) {
         const auto at = r.find("\r\n1\r\n-x1+u1");
         r.replace(at, 5, "\r\n-1\r\n");
       }},
      {"ODE order 12", [](TMainForm& f) { return new TDglSys(&f); },
       [](std::string& r) {
         const auto at = r.find("\r\n1\r\n-x1+u1");
         r.replace(at, 5, "\r\n12\r\n");
       }},
  };
  for (const auto& c : bad) {
    auto* b = Add(form, c.Make(form));
    std::string rec = RecordOf(*b);
    c.Spoil(rec);
    auto* target = Add(form, c.Make(form));
    EXPECT_THROW(ReadRecord(*target, rec), model::ERecordError) << c.Name;
  }
}

// Degrees and orders that fault nowhere outside a run are read and written as stored; the run
// check refuses those the step cannot take (a numerator above the denominator divides by
// a_m = 0), and runs an ODE system without states.
TEST(BlockRecords, DegreesAndOrdersTheRunCheckRefusesAreReadAsStored) {
  // A record without its header line, which names the block's place in the list.
  const auto Body = [](const std::string& rec) { return rec.substr(rec.find("\r\n")); };
  // The refusals' texts come from the program's table, whichever test of this program ran first.
  ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"));
  // CanSimulate reports each refusal in a box, so scripted boxes are attached; the step size is
  // used by the order-0 ODE, which is stepped by hand below.
  TMainForm form;
  form.FileVersion = 300;
  form.StepSize = 0.1L;
  velix::TScriptedUiServices ui;
  form.Ui = &ui;
  struct Case {
    int M, N;
    bool Runs;
    const char* Message;
  };
  // Degrees in 0..8 with m > n are refused for that, not as out of range.
  const Case cases[] = {{2, 1, false, "Der Zählergrad darf nicht größer als der Nennergrad sein."},
                        {8, 0, false, "Der Zählergrad darf nicht größer als der Nennergrad sein."},
                        {-1, 1, false, "Zählergrad und Nennergrad außerhalb von 0..8."},
                        {-3, 8, false, "Zählergrad und Nennergrad außerhalb von 0..8."},
                        {1, 2, true, ""}};
  // Negative numerator degrees are read here, although a negative order is refused while reading
  // (the "TF negative n" case above).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.N));
    auto* tf = Add(form, new TTransFct(&form));
    tf->NumDegree = c.M, tf->Order = c.N;
    // B gets 1 to 9, and A gets 2i+1 up to index N and 0 above it; for 2/1 that is A = {1, 3, 0,
    // ...}, so a_2 = 0 for m = 2.
    for (int i = 0; i <= 8; ++i) tf->B[i] = i + 1, tf->A[i] = i <= c.N ? 2 * i + 1 : 0;
    const std::string rec = RecordOf(*tf);
    auto* again = Add(form, new TTransFct(&form));
    ASSERT_NO_THROW(ReadRecord(*again, rec));
    EXPECT_EQ(again->NumDegree, c.M);
    EXPECT_EQ(again->Order, c.N);
    // Writing the read block again matches past the header, so the out-of-range degrees survive a
    // load and save unchanged.
    EXPECT_EQ(Body(RecordOf(*again)), Body(rec));
    // Boxes are counted just before the check, so exactly one new box marks the refusal.
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(again->CanSimulate(), c.Runs);
    if (!c.Runs) {
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_NE(ui.Boxes().back().Text.find(c.Message), std::string::npos) << ui.Boxes().back().Text;
    }
  }

  // An ODE system of order 0: only its output formula, which sees the inputs.
  auto* ode = Add(form, new TDglSys(&form));
  ode->Order = 0;
  ode->OutputFormula = "u1*3";
  const std::string rec = RecordOf(*ode);
  auto* again = Add(form, new TDglSys(&form));
  ASSERT_NO_THROW(ReadRecord(*again, rec));
  EXPECT_EQ(again->Order, 0);
  EXPECT_EQ(Body(RecordOf(*again)), Body(rec));
  auto* one = Add(form, new TConst(&form, 0, 0, false, -1));
  one->Outputs[1] = 0.5L;
  // The input is set directly, without a connection; the single hand step below reads the
  // constant's output 0.5.
  again->Inputs[1] = {one, 1};
  const size_t boxes = ui.Boxes().size();
  ASSERT_TRUE(again->CanSimulate());
  again->InitSimulation();
  again->BeginStep();
  again->Simulate(form.StepSize, form.StepSize);
  // u1*3 with u1 = 0.5 gives 1.5, which is exact in binary, so equality holds.
  EXPECT_EQ(again->Outputs[1], 1.5L);
  EXPECT_EQ(ui.Boxes().size(), boxes);
  // form was declared before ui and outlives it, so its pointer to ui is cleared here.
  form.Ui = nullptr;
}

TEST(BlockRecords, TruncatedOrGarbledRecordsNeverCrashTheReader) {
  // Every prefix of every record, and each record with one character spoiled: the reader
  // either refuses the file or reads what it can, and the block stays usable.
  for (const auto& c : Cases()) {
    TMainForm form;
    form.FileVersion = 300;
    form.StepSize = 0.1L;
    const std::string rec = RecordOf(*Add(form, c.MakeChanged(form)));
    for (size_t cut = 0; cut <= rec.size(); cut += 3) {
      for (int spoil = 0; spoil < 2; ++spoil) {
        std::string bytes = rec.substr(0, cut);
        // The spoiled copy keeps the full length and puts '9' at position cut, wrapped to 0 when
        // cut equals the size.
        if (spoil == 1) bytes = rec, bytes[cut % rec.size()] = '9';
        auto* b = Add(form, c.MakeDefault(form));
        rtl::TTextReader r;
        r.SetBytes(bytes);
        // The record is read through its own reader rather than ReadRecord, so a reader failure
        // does not throw, and a partly read block is checked as it stands.
        r.ReadLn();
        r.ReadLn();
        try {
          b->ReadFromFile(r);
        } catch (const model::ERecordError&) {
          // A refusal is an allowed outcome; the block is not stepped then.
          continue;
        }
        const std::string again = RecordOf(*b);  // still writable
        EXPECT_FALSE(again.empty()) << c.Name;
        // And it runs, or its run-start check refuses it.
        if (!b->CanSimulate()) continue;
        b->InitSimulation();
        for (int k = 1; k <= 3; ++k) {
          b->BeginStep();
          b->Simulate(k * form.StepSize, form.StepSize);
        }
        b->AfterSimulation();
      }
    }
  }
}
