// The file input, the table-file input and the controllable driving curve against the engine:
// a data file with a head, info lines, comma decimals, separators, a line without a number
// pair, equal times and an end before the run's; a file with the five-line head; tables of
// numbers and of moments; the driving curve run up, dwelling, braking and started again by its
// trigger; the clock on an injected time of day.
#include <fstream>

#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/TabFileInput.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

constexpr int kSteps = 24;

void BuildDataSources(TEngineCompare& c) {
  c.Steps = kSteps;
  blocks::test::SetRun(c.Form, 0.125L, kSteps, 0);
  TMainForm* f = &c.Form;
  const std::string data = c.Dir / "daten.sim", head5 = c.Dir / "kopf.sim";
  std::ofstream(data) << "[Version]\n2.0\n! Projekt\n!\n0 1\n0,25;2\n 0.5\t-1.5 \nkein Wert\n0.5 3\n"
                         "1.0 0.5\n\n1.625 -2\n2.5 4\n";
  // The group's two lines read like numbers: only the head rule passes them over.
  std::ofstream(head5) << "[Version]\n2.0\n[File Access]\n7 7\n8 8\n0.125 1\n1 -1\n";
  for (const auto& [name, interpolation] : {std::pair{data, 0}, std::pair{data, 1}, std::pair{head5, 1}}) {
    auto* in = c.Marked(new blocks::TFileInput(f, 0, 0, false, -1), {});
    in->FileName = name, in->Interpolation = static_cast<uint8_t>(interpolation);
  }
  // Tables: numbers with comma decimals, a "#13" left in a field, a header, a text field that
  // reads as 0; moments with dates; a table ended by a falling time; one by a short row.
  // A single row before the run's start: its time has passed, and the outputs stay as they began.
  const std::string numbers = c.Dir / "zahlen.txt", moments = c.Dir / "zeiten.txt", single = c.Dir / "eine.txt";
  std::ofstream(single, std::ios::binary) << "-1\t7\r\n";
  std::ofstream(numbers, std::ios::binary) << "Zeit\tA\tB\r\n0\t1,5\t-2\r\n0.5\t\t2#13\tx\r\n0.5\t3\tq\r\n"
                                              "1.25\t-1\t4\r\n2\t0.25\t1\r\n1.5\t9\t9\r\n";
  // Over the leap day, lines ended by CR, LF and CR LF, fractions of one to three digits.
  std::ofstream(moments, std::ios::binary) << "a;29.02.2024 23:59:59.5;2\rb;2024-03-01 00:00:00.25;-2\n"
                                              "c;01.03.2024 00:00:01.125;6\r\nd;01.03.2024 00:00:01.5;x\ne;1\n";
  struct TTable {
    std::string File;
    int32_t SepMode, FirstLine, TimeColumn;
  };
  for (const TTable& t : {TTable{numbers, blocks::TTabFileInput::kTab, 2, 1}, TTable{moments, blocks::TTabFileInput::kSemicolon, 1, 2},
                        TTable{single, blocks::TTabFileInput::kTab, 1, 1}}) {
    auto* tab = new blocks::TTabFileInput(f);
    tab->FileName = t.File, tab->SepMode = t.SepMode, tab->FirstLine = t.FirstLine, tab->TimeColumn = t.TimeColumn;
    tab->ReadTable();
    c.Marked(tab, {});
  }
  model::TBlock* x = c.Source([](int k) { return k < 10 ? 2.0L : -1.5L; });
  model::TBlock* trigger = c.Source([](int k) { return k == 14 || k == 15 ? 5.0L : 0.0L; });
  auto* curve = c.Marked(new blocks::TCtrlDrivingCurve(f), {x, trigger});
  curve->TH = 1, curve->TB = 0.75L, curve->TW = 0.5L, curve->TV1 = 0.25L, curve->TV2 = 0.125L;
}

TEST(DataSourcesAgainstEngine, FileInputAndControllableDrivingCurveFollowTheEngine) {
  for (const auto& [floatType, tolerance] : {std::pair{2, 0.0L}, std::pair{1, 1e-13L}}) {
    TEngineCompare c(0.125L, 0, floatType);
    BuildDataSources(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 10u);
    c.ExpectClose(tolerance, "float type " + std::to_string(floatType));
  }
  TEngineCompare c(0.125L, 0, 1);
  BuildDataSources(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-13L, "sanitized");
}

TEST(DataSourcesText, FileNameBackslashesDoubledAndCallsByAddress) {
  TEngineCompare c(0.125L, 0, 1);
  auto* in = c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {});
  in->BlockName = "D", in->FileName = "C:\\daten\\test.sim";
  model::TBlock* u = c.Source([](int) { return 0.0L; });
  c.Marked(new blocks::TCtrlDrivingCurve(&c.Form), {u, u})->BlockName = "K";
  auto* tab = new blocks::TTabFileInput(&c.Form);
  tab->BlockName = "T", tab->NumOutputs = 3, tab->SepMode = blocks::TTabFileInput::kOwnChar, tab->SepChar = '\'';
  c.Marked(tab, {});
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  for (const char* piece : {"D_V0.filename[0]=0;", "strncat(D_V0.filename,\"C:\\\\daten\\\\test.sim\",sizeof(D_V0.filename)-1);",
                            "D_V0.interpolate=1;\r\n  D_V0.Counter=0;", "=FileInput_init(&D_V0);", "FileInput_free(&D_V0);",
                            "FKGen_fct(&K_V3, I_VEC[0][0],I_VEC[1][0], &X_VEC[1][0],&X_VEC[2][0]);",
                            // a quote as separator is an escaped character literal
                            "T_V5.SepMode=2;\r\n  T_V5.FirstLine=1;\r\n  T_V5.TimeCol=1;\r\n  T_V5.SepChar='\\'';\r\n  T_V5.n=3;",
                            "  {\r\n    SVartyp a[3];\r\n    \r\n    TabFileInput_fct(&T_V5, a);\r\n    X_VEC[3][0]=a[0];\r\n"
                            "    X_VEC[4][0]=a[1];\r\n    X_VEC[5][0]=a[2];\r\n  }",
                            "TabFileInput_free(&T_V5);"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/sources_dynamic/ConstTimeClock.h"

namespace velix::codegen::test {
namespace {

// The clock on both sides reads a time of day that moves 7 s per reading from 11:59:20, so the
// alarm at 12:00:00 fires once; the C side's source is pointed at the same sequence.
TEST(ClockAgainstEngine, OutputsAndAlarmFollowTheEngineOnAnInjectedTimeOfDay) {
  for (const auto& [intPart, fracPart] : {std::pair{0, 0}, std::pair{20, 12}}) {
    TEngineCompare c(0.125L, 0, 2);
    if (intPart > 0) c.SetFixedPoint(intPart, fracPart);
    auto* clock = c.Marked(new blocks::TClock(&c.Form, 0, 0, false, -1), {});
    clock->AlarmHour = 12, clock->AlarmMinute = 0, clock->AlarmSecond = 0;
    clock->TimeOfDay = [calls = 0]() mutable { return 43160 + 7 * calls++; };
    c.DriverPrelude = "static long FakeClock(void) { static long calls = 0; return 43160 + 7 * calls++; }";
    c.DriverHooks[0] = "      KX_ClockSource = FakeClock;";
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 4u);
    c.ExpectClose(0, intPart > 0 ? "fixed point" : "floating point");
    EXPECT_EQ(std::count(c.Engine[3].begin(), c.Engine[3].end(), 5.0L), 1);
  }
}

TEST(ClockText, FixedPointFormatMustHold59) {
  for (const auto& [intPart, error] : {std::pair{6, 20}, std::pair{7, 0}}) {
    TEngineCompare c(0.125L, 0, 1);
    c.SetFixedPoint(intPart, 4);
    c.Marked(new blocks::TClock(&c.Form, 0, 0, false, -1), {});
    std::string text;
    EXPECT_EQ(c.Generate(text), error) << intPart << " " << text;
  }
}

}  // namespace
}  // namespace velix::codegen::test
