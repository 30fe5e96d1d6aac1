#pragma once
// Controller design from a recorded unit step response: the plant type, the inflection
// tangent (gain, delay time Tu, balance time Tg) and the tuning table that turns them into
// KR, TN and TV of a P, PI or PID controller.
#include <cstdint>
#include <functional>
#include <vector>

namespace velix::model {
class TBlock;
}

namespace velix::display {

enum class TPlantType { SelfRegulating, Integrating, Undecided };

// The type rule on the last ten samples (at least ten are needed).
TPlantType PlantTypeOf(const std::vector<long double>& y);

// Steepest point found by the five-point slope, scanning to the first maximum.
struct TInflection {
  long double Slope = 0;  // 1e-10 instead of a slope of exactly 0
  long double Time = 0;   // (k - 1) h
  int Index = 0;          // the sample w
};
TInflection FindInflection(const std::vector<long double>& y, long double h);

struct TPlantAnalysis {
  bool Done = false;     // false: too few samples, a negative end value, or no type chosen
  int MessageId = 0;     // 1460 for a negative end value
  TPlantType Type = TPlantType::Undecided;
  long double K = 0;     // KS with compensation, KIS without
  long double Tu = 0;
  long double Tg = 0;    // only with compensation
};

// The analysis of a recorded curve (t, y). `askType` is asked when the rule cannot decide;
// it answers SelfRegulating, Integrating or Undecided (the user gave up).
TPlantAnalysis AnalyzeStepResponse(const std::vector<long double>& t, const std::vector<long double>& y,
                                   const std::function<TPlantType()>& askType);

enum class TControllerKind { P = 0, PI = 1, PID = 2 };

struct TTuningChoice {
  bool WithCompensation = true;
  bool Overshoot = false;
  bool Disturbance = false;  // false: good set-point behaviour
  TControllerKind Kind = TControllerKind::PID;
};

struct TTuning {
  long double KR = 0, TN = 0, TV = 0;
  bool HasTN = false, HasTV = false;  // which edits take a new value
};

// KR, TN and TV from plant values; K and Tu below 1e-10 count as 1e-10.
TTuning EvaluateParameters(const TTuningChoice& choice, long double k, long double tu, long double tg);

// Writes KR/TN/TV and the P/I/D switches into a PID, adaptive PID or industrial PID; the
// block prepares its run values again, so a running controller uses them from the next step.
// During a run the P part is not switched on where the controller, so made direct, would close
// an algebraic loop (a beep; the gains are written all the same). False for a block of another
// type.
bool WriteIntoPID(model::TBlock& block, const TTuning& values, TControllerKind kind);

// The PID controller blocks of a list (types 321, 322, 382) in list order.
bool IsPidController(const model::TBlock& block);

}  // namespace velix::display
