#pragma once
// The scale of one plot axis and the helpers that turn a scaled axis into tick marks and label
// texts. The fields are 32-bit on purpose: display windows keep them per axis, and the tick
// arithmetic below is written for single precision values computed in extended precision.
#include <cstdint>
#include <vector>

namespace velix {

struct TAxisScale {
  float Start = 0;      // axis start in axis units (logarithmic axis: decades)
  float End = 0;        // axis end
  float Step = 0;       // major tick distance (logarithmic axis: decades from FirstTick to LastTick)
  float FirstTick = 0;  // first major tick
  float LastTick = 0;   // last major tick
  float Min = 0;        // data range in value units, also on a logarithmic axis
  float Max = 0;
  float Scale = 0;      // logical units per axis unit
  // Linear axis: low byte = every m-th minor tick is a medium one (0 none), second byte =
  // minor intervals per major interval. Logarithmic axis: low byte = tick subdivision of a
  // decade (1, 3 or 10), second byte = label subdivision with the same values.
  int32_t TickCode = 0;
};

// Tick kinds in a tick list.
enum : uint8_t { tkMinor = 0, tkMedium = 1, tkMajor = 2, tkDecade = 3 };

struct TTick {
  float Position = 0;  // logical coordinate along the axis
  uint8_t Kind = tkMinor;
};

// The ticks of one axis and, in order, the values of its labelled ticks (kinds 2 and 3).
// Both lists stop growing at MaxEntries; real axes stay far below.
struct TTickList {
  static constexpr int MaxEntries = 201;
  std::vector<TTick> Ticks;
  std::vector<float> Labels;
  void Add(float position, uint8_t kind);
  void AddLabelled(float position, uint8_t kind, float label);
};

// Step tables of linear auto-scaling: four mantissas and per mantissa four candidate
// subdivisions (minor intervals o, medium every m-th).
struct TStepTable {
  float Mantissa[4];
  uint8_t Minor[4][4];
  uint8_t Medium[4][4];
};

// The table for an axis step mode (0 decimal, 1 time-like, 2 angle-like) and a data range:
// the time-like steps need a range of 60 and the angle-like steps one of 90, below that the
// decimal steps serve.
const TStepTable& StepTableFor(int axisStepMode, long double range);

// x rounded to `digits` decimals (outside 0..5 taken as 5), halves away from zero.
float RoundTo(int digits, long double x);

// The decimals (0..5 minus the integer digits) that show x without a visible rounding error.
int DecimalsNeeded(long double x);

// Width and decimals of the labels first, first + step, ... up to last, n labels in all:
// low byte = decimals D, second byte = total width of the widest label.
int32_t LabelFormat(int n, long double first, long double last);

// The power of ten, a multiple of 3, factored out of the labels of an axis from a to b so that
// they stay within 0.001 .. 10000; 0 when they already do. Two zeros give 0 (nothing to scale).
int EngineeringExponent(long double a, long double b);

// Number of integer digits of a non-negative value: the smallest k >= 1 with 10^k > x.
int IntegerDigits(long double x);

}  // namespace velix
