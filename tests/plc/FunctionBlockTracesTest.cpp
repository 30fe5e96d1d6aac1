// Timer, counter and edge-detector traces against the reference model's IEC bodies with the
// listed deviations; then the behaviours the traces do not show (preset checks, warnings).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "plc/engine/FunctionBlocks.h"
#include "plc/engine/PlcTexts.h"

namespace velix::plc {
namespace {

// Maps a trace's kind word to a fresh block. Any word not listed, F_TRIG among them, gives a
// falling-edge trigger named F1.
std::unique_ptr<TFunction> Create(const std::string& kind) {
  if (kind == "TP") return std::make_unique<TSPSTimer>("T1", TSPSTimer::kPulse);
  if (kind == "TON") return std::make_unique<TSPSTimer>("T1", TSPSTimer::kOnDelay);
  if (kind == "TOF") return std::make_unique<TSPSTimer>("T1", TSPSTimer::kOffDelay);
  if (kind == "CTU") return std::make_unique<TSPSCounter>("C1", TSPSCounter::kUp);
  if (kind == "CTD") return std::make_unique<TSPSCounter>("C1", TSPSCounter::kDown);
  if (kind == "CTUD") return std::make_unique<TSPSCounter>("C1", TSPSCounter::kUpDown);
  if (kind == "R_TRIG") return std::make_unique<TSPSTrigger>("R1", TSPSTrigger::kRising);
  return std::make_unique<TSPSTrigger>("F1", TSPSTrigger::kFalling);
}

// Parses the integer that follows key. For example, in "TON PT=300 D=10" with key "PT=", parsing
// starts at "300 D=10", and stoi stops at the space, giving 300.
int ParamAfter(const std::string& s, const char* key) { return std::stoi(s.substr(s.find(key) + std::strlen(key))); }

TEST(PlcFunctionBlockTraces, MatchReferenceModel) {
  // Each data line reads "head | call call ...". The head holds the kind and its parameters; empty
  // lines and lines starting with # are skipped.
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/plc_fb_traces.txt");
  ASSERT_TRUE(in);
  std::string line;
  int traces = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string head = line.substr(0, line.find(" | "));
    const std::string kind = head.substr(0, head.find(' '));
    auto fb = Create(kind);
    const bool timer = kind == "TP" || kind == "TON" || kind == "TOF";
    const bool counter = kind.rfind("CT", 0) == 0;
    // A timer takes its step from D= in milliseconds, so D=10 becomes Init(0.01). Counters and
    // triggers run at a 0.01 s step.
    fb->Init(timer ? ParamAfter(head, "D=") / 1000.0 : 0.01);
    if (timer) fb->Param("PT").SetTime(static_cast<uint32_t>(ParamAfter(head, "PT=")));
    if (counter) fb->Param("PV").SetInt(static_cast<int16_t>(ParamAfter(head, "PV=")));
    // The calls after " | " are separated by spaces, each written as inputs=>expected outputs.
    std::istringstream calls(line.substr(line.find(" | ") + 3));
    std::string call;
    int n = 0;
    while (calls >> call) {
      ++n;
      const std::string ins = call.substr(0, call.find("=>"));
      const std::string outs = call.substr(call.find("=>") + 2);
      std::string got;
      if (timer) {
        fb->Param("IN").SetBool(ins == "1");
        fb->Execute();
        // Timer output is written as "Q,ET", for example "1,20" for Q set and 20 ms elapsed.
        got = std::string(fb->Param("Q").GetBool() ? "1" : "0") + "," + std::to_string(fb->Param("ET").GetTime());
      } else if (counter) {
        // Counter inputs are four characters in CU, CD, R, LD order. A character whose variable
        // the block does not have (FindVar gives null) is skipped.
        const char* names[4] = {"CU", "CD", "R", "LD"};
        for (int i = 0; i < 4; ++i)
          if (auto v = fb->Parameters().FindVar(names[i])) v->SetBool(ins[static_cast<size_t>(i)] == '1');
        fb->Execute();
        auto flag = [&](const char* p, bool fallback) {
          auto v = fb->Parameters().FindVar(p);
          return (v ? v->GetBool() : fallback) ? "1" : "0";
        };
        const int cv = fb->Param("CV").GetInt();
        // A counter without the output reports what the reference computes for it.
        got = std::to_string(cv) + "," + flag("QU", cv >= ParamAfter(head, "PV=")) + "," + flag("QD", cv <= 0);
      } else {
        fb->Param("CLK").SetBool(ins == "1");
        fb->Execute();
        got = fb->Param("Q").GetBool() ? "1" : "0";
      }
      EXPECT_EQ(got, outs) << head << " call " << n;
      // No call of any trace may raise an error. Clearing the state after each call keeps a
      // warning from one call out of the next.
      EXPECT_FALSE(fb->HasError()) << head;
      fb->ClearErrorState();
    }
    ++traces;
  }
  // Requiring at least 25 traces means an empty or cut-short data file fails instead of passing
  // silently.
  EXPECT_GE(traces, 25);
}

TEST(PlcFunctionBlocks, PresetBelowStepIsAnErrorUntilPtChanges) {
  TSPSTimer t("T1", TSPSTimer::kOnDelay);
  t.Init(0.01);
  t.Execute();  // PT still 0 after Init: not checked
  EXPECT_FALSE(t.HasError());
  // PT of 5 ms is below the 10 ms step, so the next Execute raises the error.
  t.Param("PT").SetTime(5);
  t.Execute();
  ASSERT_TRUE(t.HasError());
  EXPECT_EQ(t.MessageText(), "Der Funktionsbaustein \"T1\" kann mit der eingestellten Abtastschrittweite nicht arbeiten!");
  t.Execute();
  EXPECT_TRUE(t.HasError()) << "the error persists while PT stays";
  // 20 ms is not below the 10 ms step, so the next Execute clears the error.
  t.Param("PT").SetTime(20);
  t.Execute();
  EXPECT_FALSE(t.HasError());
}

// The step width is written with the 15 significant digits of the general real text.
TEST(PlcFunctionBlocks, DeviationWarningWritesTheStepWidthInFull) {
  struct Case {
    double step;
    uint32_t pt;
    const char* text;
  };
  // In the last row, 15 ms lies 5 ms from both nearest multiples of the 10 ms step, 10 and 20.
  const Case cases[] = {
      {1.0 / 300, 16, "Abtastschrittweite 0.00333333333333333s und T1.PT=16ms eine Abweichung von 1ms!"},
      {0.0123456789, 13, "Abtastschrittweite 0.0123456789s und T1.PT=13ms eine Abweichung von 1ms!"},
      {0.01, 15, "Abtastschrittweite 0.01s und T1.PT=15ms eine Abweichung von 5ms!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TSPSTimer t("T1", TSPSTimer::kOnDelay);
    t.Init(c.step);
    t.Param("PT").SetTime(c.pt);
    t.Execute();
    ASSERT_TRUE(t.HasWarning());
    EXPECT_EQ(t.MessageText(), std::string("Funktionsbaustein \"T1\" hat bei der ") + c.text);
  }
}

TEST(PlcFunctionBlocks, DeviationWarningOncePerPresetChange) {
  TSPSTimer t("T1", TSPSTimer::kOnDelay);
  t.Init(0.01);
  t.Param("PT").SetTime(15);
  t.Execute();
  ASSERT_TRUE(t.HasWarning());
  EXPECT_EQ(t.MessageText(),
            "Funktionsbaustein \"T1\" hat bei der Abtastschrittweite 0.01s und T1.PT=15ms eine Abweichung von 5ms!");
  // Once cleared, the warning does not come back while PT stays at 15.
  t.ClearErrorState();
  t.Execute();
  EXPECT_FALSE(t.HasWarning());
  TSPSTimer quiet("T2", TSPSTimer::kOnDelay);
  quiet.Init(0.01);
  // Turning the deviation warning off silences the 15 ms case that warned above.
  quiet.SetDeviationWarning(false);
  quiet.Param("PT").SetTime(15);
  quiet.Execute();
  EXPECT_FALSE(quiet.HasWarning());
}

TEST(PlcFunctionBlocks, StepBelowHalfAMillisecondIsRefused) {
  TSPSTimer t("T1", TSPSTimer::kPulse);
  // A 0.4 ms step is below half a millisecond, so even a PT of 100 ms gets an error.
  t.Init(0.0004);
  t.Param("PT").SetTime(100);
  t.Execute();
  EXPECT_TRUE(t.HasError());
}

TEST(PlcFunctionBlocks, ParametersRegisterAsSharedSymbols) {
  TSPSCounter c("Zaehler", TSPSCounter::kUpDown);
  TSPSNamedVars table;
  c.RegisterParameters(table);
  // The up/down counter registers eight parameters, named block.parameter, with PV first.
  ASSERT_EQ(table.Count(), 8);
  EXPECT_EQ(table.GetName(0), "Zaehler.PV");
  // The lookup finds "Zaehler.CV" from a lower-case name. Writing through the table changes the
  // block's own CV, so both share one variable.
  table.FindVar("zaehler.cv")->SetInt(7);
  EXPECT_EQ(c.Param("CV").GetInt(), 7);
  // Init restores the values stored after the compile.
  c.Parameters().StoreInitialValues();
  c.Param("CV").SetInt(3);
  // Init brings CV back to the stored 7, undoing the 3 set after the store.
  c.Init(0.01);
  EXPECT_EQ(c.Param("CV").GetInt(), 7);
}

}  // namespace
}  // namespace velix::plc
