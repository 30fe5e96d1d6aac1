#pragma once
// The signal generator: sine, periodic pulse with optional ramps (by default a unit step),
// uniform noise from the process-wide random generator, or a formula of the time t. No inputs,
// one output, no states: every step computes the output from the time alone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FormulaCode.h"
#include "model/Block.h"

namespace velix::blocks {

// The one random generator of the process: s := s * 134775813 + 1 (mod 2^32), value s / 2^32.
// The seed is 0 at program start and is never reseeded by the program; every noise generator
// and the preview draw from it in turn, so the sequence goes on from run to run.
long double NextRandom();
uint32_t RandSeed();
// Only for tests and for a host that restarts the program state.
void SetRandSeed(uint32_t seed);

class TGenerator : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 301;
  enum : uint8_t { kSine = 0, kPulse = 1, kNoise = 2, kFormula = 3 };

  TGenerator(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);

  uint8_t SignalType = kPulse;
  std::string Formula = "1.0";  // at most 255 characters
  TFormulaCode FormulaCode;     // compiled from Formula; never stored
  std::vector<std::string> FormulaVariables{"t"};
  long double Amplitude = 1;
  long double Offset = 0;
  long double Omega = 1;  // rad per time unit
  long double Phase = 0;  // degrees
  long double TDelay = 0;
  long double TWidth = 100000;  // from the start of the rise to the end of the fall
  long double TPeriod = 100000;
  long double TRise = 0;
  long double TFall = 0;
  bool JumpAtZero = false;

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  // The dialog, then the base (system changed); the symbol follows the signal type.
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Refuses a pulse whose period is not positive: the phase would never come into one period.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // Compiles Formula into FormulaCode; a failure has shown the parser's message.
  bool CompileSignalFormula();
  // The preview of the dialog: the signal at k * StepSize for k = 0 .. Round(endTime / StepSize),
  // times and values as 32-bit floats (a value beyond their range held at the largest float of
  // its sign, not-a-number as 0); ends early when the user stops at a failing formula.
  // False, with both lists empty, when the memory cannot hold the points of the span.
  bool ComputePreview(long double endTime, std::vector<float>& times, std::vector<float>& values);

 private:
  const char* SymbolName() const;
  long double PulseValue(long double c) const;
  long double FormulaValue(long double t);

  std::array<long double, 1> formulaArgs_{};
};

}  // namespace velix::blocks
