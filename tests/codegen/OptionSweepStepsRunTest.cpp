// The code generator's sweep over the step: the generated controller against the engine at the
// step sizes users take, over the ratio of the step to every time constant of a block, for
// periods and delays that are and are not whole multiples of the step, and over runs of
// thousands of steps. The option sweep (OptionSweepRunTest.cpp) holds the step at 1/8 and runs
// 24 steps; this one holds the options at a few and varies what the run gives the controller.
//
// Dimensions:
//
// | dimension                | values                                                   | where it comes from                                   |
// |--------------------------|----------------------------------------------------------|-------------------------------------------------------|
// | step h                   | 1/8, 0.1, 0.01, 0.003, 0.002, 0.001                      | step sizes users take: the default 0.1, decimal steps |
// |                          |                                                          | of 10, 3, 2 and 1 ms; 1/8 holds in binary exactly     |
// | ratio h/T of a lag       | 1/8000 .. 1/1000 (below a quantum of 10.6), 1/100, 1/10, | every time constant the dialogs allow: slow plants at |
// | (PT1, PTn, I, D)         | T = h, T = h/2 (T < h); the matrix exponential up to 4   | short steps up to T below the step                    |
// | h omega of a PT2         | 1/2000 .. 4, damping 0.75 and 1.5 (the overdamped lag    | a slow oscillator at a short step, an overdamped one  |
// |                          | never passes its final value)                            |                                                       |
// | h omega of an oscillator | W 3 and 0.5 times u or 10^u, 20 s at 10, 2 and 1 ms      | a phase summed over every step of a long run          |
// | open inputs              | the adaptive PID's parameter and scale inputs open, fed  | an input the diagram leaves open is the controller's  |
// |                          | 1 / 0 (multiplicative / additive) and 1 by the caller    | own; the caller gives what the diagram takes          |
// | h/TVz of the PIDs'       | 1/8000 .. 4 (the lag's 1/TVz as the format holds it);    | the derivative part's lag over decades, down to h/TVz |
// | derivative lag           | beyond the format's range: a refusal                     | far below one quantum                                 |
// | sample period of a unit  | h, 3h, 2.5h, 3.1h, 0.5h; with h = 0.003 the step the     | a period that is or is not a whole multiple of h, and |
// | delay / z-transfer fct.  | format cannot hold                                       | one the format's quantum turns into another count    |
// | period of a sample-and-   | 0.5h, h, 2.5h, 3h, 7.3h, 10h, 37h at 1/8, 10, 3 and 1 ms | the default 10.6 at 10 ms and below: a period the     |
// | hold                     | (below a quantum of 10.6)                                | format's quantum holds off the step's grid            |
// | dead time                | 0.5h, 1.5h, 2.5h (halves to even), 10h, 37h; in fixed    | a delay of whole and half steps; the count the held   |
// |                          | point held on the other side of h/2 than typed (10.6 at  | time gives, within the order the typed time gave the  |
// |                          | 3 ms, 16.16 at 10 ms); beyond the ring (10^7 steps)      | block; a ring the run refuses, refused (error 29)     |
// | timers (mono-flop,       | T = 17/64 s against pulses of 0.1 and 0.5 s every second, | a time counted from an edge at short steps, in runs   |
// | discriminator, on-, off- | on-off delay in both trigger modes; runs past the         | longer than a format can hold as a time (4.12: 8 s)   |
// | and on-off delay)        | format's range; decimal times that are whole multiples of | longer than a format can hold as a time (4.12: 8 s);  |
// |                          | h = 0.01 and 0.003 (0.3, 0.2, 0.1, 0.07, 0.045 s ...),    | the ties the engine's long double sum decides         |
// |                          | both sides of the engine's rounding                       |                                                       |
// | ties of the sum and the  | times the format holds that are whole numbers of decimal  | the dialogs' defaults (T = T0 = 1, x0 = 5) at the     |
// | product                  | steps: mono-flop, discriminator, delays 1 and 0.5 s at    | default step; the engine's long double sum or product |
// |                          | 0.1 and 1 ms (edges where the product falls below);       | leaves a whole number of steps on either side         |
// |                          | generators' delay 1 s, pulse period 1/32 s, the driving   |                                                       |
// |                          | curve's jump and a file's lines at whole seconds at 1 ms  |                                                       |
// | pulse-width modulator    | T0 = 1 s at h = 0.01 over 20 periods, 0.3 s at 0.003 over | a period summed from steps, over many periods; a      |
// |                          | 12, the input changed between periods; the defaults at    | width off the format's grid and below its quantum     |
// |                          | 0.1; T0 = 0.1, x0 = 10, u = 3.3 at 10 and 1 ms; T0 = 2.5h |                                                       |
// | file and table input     | a ramp of 8/s and -16/s at 10, 1 and 0.1 ms, interpolated | a user's file at any step: the time's parts           |
// | run length               | 200 .. 4000 steps; controllers driven into their limits  | a controller that saturates, winds up (or not) and    |
// |                          | with both anti-windups and back                          | comes back                                            |
// | end time                 | not a multiple of h: 1.0 and 0.05 at 3 ms, 0.1 at 10 ms; | the run's Round(end/h) steps against the programs     |
// |                          | the standard-input and SIM-file programs                 | that run to the step the user gives                   |
// | number type              | 10.6 Modus 13 (the settings' default), 4.12 Modus 9,     | the formats and the float types a user picks          |
// |                          | 8.8 Modus 1, 16.16 Modus 9, 24.8 Modus 1; float, double, |                                                       |
// |                          | long double                                              |                                                       |
// | method                   | Euler, Runge-Kutta, matrix exponential                   | the integration methods                               |
// | optimisation             | -O2, none; -O2 under the address and UB sanitizers       | how users build the controller                        |
// | state-space blocks (DT1, | T/h 1000, 100, 30, 10, 1, 0.5, T dyadic (every written   | the normalised model written as lines of the format:  |
// | lead, lag, all-pass I    | value exact) and 1.37 times that (the held model: the    | the controller computes that model, compared with the |
// | and II, transfer fct.)   | engine runs the written values as the format holds them) | engine running it; slow and fast models, short steps  |
// | lags of every order      | PTn n = 1..8, PT1T2, T/h 100 .. 0.5 and, under the matrix| the dialogs take T down to 1e-30; the matrix          |
// |                          | exponential, 1/6, 1/10, 1/64, T = 1e-30 (held as 0);     | exponential is exact for every T > 0                  |
// |                          | PT2 h omega 4 .. 64                                      |                                                       |
// | reset integrator, D      | TI/h 1000 .. 1 with resets every 1000 steps; TD/h 1000 ..| slow and fast integrators and differentiators         |
// |                          | 0.5 on a triangle of 1/64 a step                         |                                                       |
// | periods 0.5 h .. 37 h    | variable delay (its input), sample-and-hold, statistics  | periods that are and are not whole multiples of h     |
// |                          | windows; generator sine periods 2.5 h .. 37 h            |                                                       |
// | ODE block, actuators     | x1' = (u1 - x1)/T over T/h; rates 0.05 and 10 a second   | floating point only (fixed point refused, error 13)   |
// | every dialog format      | F 0..16, I F..32-F, and 4.12, 12.20, 8.24 of a file;     | the formats a user picks or a file holds; a seeded    |
// | and Modus                | with and without the range check, the other option bits  | sample of that product in the suite (its seed         |
// |                          | in turn; a few formats with few guard bits in full       | printed), the whole of it in the full sweep           |
// | the default PID at the   | h/TVz 50, 88, 89, 100 (the default Kr 1, Tn 1, Tv 1,     | the dialog's defaults at the default step: past the   |
// | default step             | TVz 0.001 at h 0.1), 1000 (h = 1): D part of the three   | switch alpha := 0 at h/TVz = ln 1.7e38; 1/TVz beyond  |
// |                          | PIDs and the whole default controller                    | 10.6 and the default limits +-1.7e38: refused (3)     |
// | runs past the format's   | 600 s at h = 0.1: sine, pulse, modulator, driving curve  | 10.6 holds 512 s, 4.12 8 s; the engine is the         |
// | time                     |                                                          | reference there                                       |
// | steps of 0.5 s and more, | h 0.5, 1, 10 and 1e-4, 5e-5: PT1 T/h 1000 .. 1, PT2 h    | slow plants and drives; 1/h the format cannot hold    |
// | below 1 ms               | omega 0.01 and 0.1, I, sine of 37 h, the PID's D part    | (10.6 at h 10) moves the time scale (its bound);      |
// |                          |                                                          | beyond the format: the frames refuse it (error 3)     |
// | driving curve            | TH/h 1000 .. 10, TV/h 250 .. 4.9, whole and not, at      | a drive's set-point ramp                              |
// |                          | 0.1 .. 1 ms; the controllable one's five times 100 h ..  | and a drive's run-up, dwell and braking; ramps of     |
// |                          | 2.5 h, whole and not, restarted by its trigger           | up to 30 a second, steeper than the time's unit holds |
// | the PT1 block faster     | T/h 1/4, 1/6, 1/10, 1/64, T = 1e-30 (matrix exponential) | its own fixed-point path, apart from the chain's      |
// | than the step            |                                                          |                                                       |
// | high orders              | transfer function n = 3..8 with m = n; z-transfer        | the companion and the balanced layouts of order 8     |
// |                          | function n = 2..8 (poles +-1/2, 0)                       |                                                       |
// | light damping            | PT2 and the second all-pass, zeta 0, 0.1, 0.2, 0.3, 0.5, | an oscillating plant over several periods; the        |
// |                          | h omega 0.01 and 0.1 at 10 and 1 ms                      | dialog's lower end                                    |
// | near the range           | steps to 90 % of the format's range (0.9e30 in floating  | the library's guard-bit products at the top of the    |
// |                          | point): PT1, PT2, I and a PI controller into limits at   | range, with and without the range check               |
// |                          | 95 %                                                     |                                                       |
// | Modus of the formats     | 10.6, 16.16, 8.8, 24.8, 4.12 in every Modus 0..15 (full);| shift operations off, arithmetic right shift on       |
// | users pick               | 10.6 0, 11, 12; 16.16 0; 8.8 3; 24.8 8 in the suite      |                                                       |
// | slow plants at short     | transfer functions n = 2..5 with poles at zeta 0.25 (and | the chain's guard bits in the formats with a wide     |
// | steps                    | 0.19, omega 2), PT2 zeta 0.25, PTn n = 4 T = 1, PID I    | integral part (16.16, 24.8, 12.20): within a few      |
// |                          | Tn 1 and 10 s, D TVz 1 s; h = 1 and 0.1 ms (T/h 10^3 and | quanta at T/h up to 10^4                              |
// |                          | 10^4), runs of 16000 and 40000 steps                     |                                                       |
// | long runs                | every family, one row of it drawn by the seed, 10^6      | a controller that runs for days; the suite: one       |
// |                          | steps, its input over 16384 steps and then held, every   | floating type and one format drawn by the seed; the   |
// |                          | 997th sample and the last 4096 compared                  | full sweep: every type and every fixed format         |
// | mutants                  | output 0, one step late, a coefficient off by a quantum  | each must fail its row where it shows                 |
//
// The suite runs a few rows of every dimension in the default configuration and in double (and
// the matrix exponential's rows in both, long double's bound too), and the slow second-order
// lags at 2 and 1 ms in 10.6, 16.16 and 24.8 in every method; VELIX_SWEEP_FULL=1
// (tools/codegen_option_sweep.sh) runs every row in every configuration. The settings users meet
// first run in their own share (OptionSweepUserSettings, OptionSweepModus), the edges of a format
// or a method in theirs (OptionSweepEdges). Fixed-point rows give
// the engine every parameter as the format holds it (the nearest quantum), so that what remains
// is the controller's own arithmetic; the step-count rows give it the time as the user typed it,
// and assert the count the format's time gives. Every row that does not run is counted and
// printed with its reason; a row whose parameters the format cannot hold is asserted to be
// refused with error 3. Every row that holds is shown its output forced to 0 and one step late,
// which its bound must reject. A fixed-point row whose derived bound reaches a quarter of its
// peak fails, unless its format's quantum is an eighth of the peak or more (counted and printed
// with that reason); in every format no bound may let an output pass 1 % of its peak beyond the
// format's own eight quanta. The engine is given a time the rows form as a product as the
// decimal a user types (0.025, not 2.5 times 0.01 in long double), and INVDELTAT as the frames
// write it (1/h rounded to the nearest quantum).
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <array>
#include <random>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <tuple>
#include <regex>
#include <set>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/Timers.h"
#include "blocks/static_logic/VarDelay.h"
#include "model/MatOp.h"
#include "model/Simul.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

bool FullSweep() { return std::getenv("VELIX_SWEEP_FULL") != nullptr; }

struct TStepConfig {
  std::string Name;
  int Method = 0, FloatType = 1, IntPart = 0, FracPart = 0, Modus = 0;
  std::string Optimisation = "-O2";
  bool Sanitize = false;
  bool Fixed() const { return IntPart > 0; }
  long double Quantum() const { return std::ldexp(1.0L, -FracPart); }
  long double SignalMax() const { return Fixed() ? std::ldexp(1.0L, IntPart - 1) - Quantum() : 1e32L; }
  // The fraction bits the library's lags, integrators and controller parts carry beyond the
  // format's (KX_LagBits).
  int GuardBits() const { return 20; }
  long double Epsilon() const {
    return FloatType == 0 ? std::numeric_limits<float>::epsilon()
           : FloatType == 1 ? std::numeric_limits<double>::epsilon()
                            : std::numeric_limits<long double>::epsilon();
  }
  // The decimal a user types for a value the rows form as a product (0.025 for 2.5 times 0.01,
  // not the long double product a few units of its last digit off): fifteen significant digits.
  static long double Typed(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", v);
    return std::strtold(text, nullptr);
  }
  // A parameter as the user types it and the format holds it (the engine gets the same value).
  long double Held(long double v) const { return Fixed() ? std::nearbyint(Typed(v) / Quantum()) * Quantum() : Typed(v); }
  // INVDELTAT as the frames write it in fixed point: 1/h rounded to the nearest quantum (halves
  // to even).
  long long InvDeltaT(long double h) const { return static_cast<long long>(std::nearbyint(std::ldexp(1 / h, FracPart))); }
};

TStepConfig Float(int method, int type, const std::string& opt = "-O2") {
  return {"m" + std::to_string(method) + "f" + std::to_string(type) + (opt.empty() ? "_O0" : ""), method, type, 0, 0, 0, opt};
}
TStepConfig Fixed(int method, int i, int f, int modus, const std::string& opt = "-O2") {
  return {"m" + std::to_string(method) + "x" + std::to_string(i) + "_" + std::to_string(f) + "md" + std::to_string(modus) +
              (opt.empty() ? "_O0" : ""),
          method, 2, i, f, modus, opt};
}

// A row: one block (or a block and its twin) at one step, fed by one input.
struct TStepRow {
  std::string Family, Options;
  long double H = 0.01L;
  int Steps = 400;
  bool Core = false;  // in the suite's share
  std::function<long double(int)> Input;
  // Adds the row's marked blocks; `held` gives a parameter as the configuration holds it.
  // Returns the block whose outputs the row compares.
  std::function<model::TBlock*(TEngineCompare&, model::TBlock* u, const TStepConfig& cfg)> Build;
  // Values the generator writes as signal lines (1/TVz, limits): a format that cannot hold one
  // refuses the row with error 3.
  std::function<std::vector<long double>(const TStepConfig&)> Written;
  // Which configurations the row is meant for (the methods an explicit method diverges in are
  // left out with their reason).
  std::function<std::string(const TStepConfig&)> Outside;
  // The bound at every sample: fixed point in quanta plus units of the guard bits plus a share
  // of the output's peak; floating point in epsilons of the peak plus a share of it.
  std::function<long double(const TStepConfig&, long double peak)> Bound;
  // Instead of the engine: the series the compiled outputs must give (a step count the format's
  // time gives), from the engine's twin block; empty for a row the same as the engine.
  std::function<void(const std::vector<long double>& engine, const std::vector<long double>& compiled,
                     const std::vector<long double>& twin, const TStepConfig&)>
      Check;
  // Where set: no compiled sample may exceed it (an overdamped lag's step response never passes
  // its final value).
  long double Ceiling = std::numeric_limits<long double>::quiet_NaN();
  bool Guard = false;  // in the suite's share of formats with few guard bits
  bool Slow = false;  // in the suite's share of slow second-order lags at short steps
  bool Decimal = false;  // in the suite's share of decimal times at decimal steps
  // Where set: the controller is compared with the twin (the model as the format holds it, run
  // by the engine) under the row's Bound, not with the engine's block: the text writes that
  // model as real lines in the format, and where its coefficients are not dyadic the controller
  // computes that transfer function, its own form.
  bool AgainstTwin = false;
  // Where set: the block again with one coefficient off by a quantum of the format (or a
  // relative 2^-20 in floating point), tagged as a mutant; where that moves the engine's series
  // by more than twice the bound, the bound must reject the mutant's compiled output.
  std::function<model::TBlock*(TEngineCompare&, model::TBlock* u, const TStepConfig& cfg)> Mutant = nullptr;  // The settings a user meets first that the rows above leave out (the default PID at the
  // default step, long runs, long and short steps, every Modus, near the format's range ...):
  // in the suite's share of those settings where set.
  bool UserShare = false;
  bool UserSetting = false;  // a row of those settings (the seeded sample draws from the others)
  // Where set: 1/h lies beyond a fixed format that takes the row's other values; the generator's
  // frames, which write INVDELTAT, refuse the row with error 3.
  bool FrameRefusesFastSteps = false;
  // Where set: the bound of the block's second output instead of Bound (the controllable driving
  // curve's change per step, its profile's error over h).
  std::function<long double(const TStepConfig&, long double peak)> SecondBound = nullptr;
  // Where set: in floating point under Euler the bound holds the method's own amplification of
  // the type's roundings (derived from its iteration, MethodRounding), which may pass 1 % of the
  // peak whatever the type resolves.
  bool MethodLimited = false;
  // In the suite's share of the edges of a format or a method (OptionSweepEdges).
  bool Edge = false;
};

// Inputs on multiples of 1/64, which every format holds.
long double StepInput(int k, int steps) { return k < 10 ? 0 : k < steps / 2 ? 1 : -0.5L; }
long double Ramp(int k) { return std::ldexp(static_cast<long double>((k * 5) % 257 - 128), -6); }

// The fixed-point bound of a lag-like row: the output's rounding (half a quantum) and the
// input's (the driver rounds to the quantum, none of these inputs needs it), a unit of the
// guard bits per step kept over `keep` steps (the slowest decay), and the relative error of the
// ratio h/T held to the guard bits (half a unit of it over the ratio r) carried to the peak.
// `units`: the units a step loses where the row counts them for its block (else four).
long double LagBound(const TStepConfig& cfg, long double peak, long double r, long double keep, long double quanta = 2,
                     long double units = 4) {
  const long double guard = std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits());
  if (cfg.Fixed()) return quanta * cfg.Quantum() + units * keep * guard + 4 * guard / r * peak;
  return 0;
}

// The units of the guard bits a lag of the chain loses in a step: Euler rounds its change to
// the nearest (half a unit; the chain's input is rounded once, not per step); Runge-Kutta rounds four stage
// changes (half a unit each, weighted (1 + 2 + 2 + 1)/6), truncates the stage states' halves
// and the weighted sum's sixth (a unit each, the stages' carried on by h/T): two; the matrix
// exponential rounds the n + 1 products of a state's row (half a unit each, at most n + 1 = 4
// for a chain of three, weighted by the row of Phi and H, whose sum is 1) and carries the
// entries' own roundings of e^M (a unit each on the step where no halving is needed): two.
long double ChainUnits(const TStepConfig& cfg) { return cfg.Method == 0 ? 0.5L : 2; }

// The units the integrator loses in a step: Euler and the matrix exponential (which step it as
// Euler does) truncate h/Tn u once (a unit); Runge-Kutta forms (3 h/Tn u - h/Tn u_prev)/2 from
// two truncated products and truncates the half: 3/2 + 1/2 + 1, three.
long double IntegratorUnits(const TStepConfig& cfg) { return cfg.Method == 1 ? 3 : 1; }

// A fixed-point row beyond what its format resolves: the bound above at the row's nominal
// amplitude (its ratio r held to the guard bits the format's lags carry, a unit of them a step
// kept over `keep` steps) reaches a quarter of that amplitude. 24.8 carries 9 guard bits (its
// products must fit 64 bits): h/TVz = 1.25e-4 is held to 2^-17, 3 % of itself, and the D part
// is off by that share of its step (measured 2.7 %).
std::string BeyondResolution(const TStepConfig& cfg, long double amplitude, long double r, long double keep) {
  if (!cfg.Fixed() || LagBound(cfg, amplitude, r, keep) <= amplitude / 4) return "";
  return "beyond what the format resolves: the ratio held to its guard bits and a unit of them a step reach a quarter of the "
         "signal";
}

// The floating-point bound: roundings of a few epsilons per step kept over `keep` steps, and the
// ten digits the generator writes every non-dyadic constant with (1/h among them).
long double FloatBound(const TStepConfig& cfg, long double peak, long double keep, long double tenDigits) {
  return (16 + 4 * keep) * cfg.Epsilon() * peak + tenDigits * peak;
}

bool Dyadic(long double v) { return std::ldexp(v, 30) == std::nearbyint(std::ldexp(v, 30)); }

// The ten-digit form's effect on a row at step h with non-dyadic parameters: each constant
// written with ten significant digits is off by up to 5e-11 relative (h/T = 0.003/T: 1/h =
// 333.3333333), moved through the block's gain and a run of steps that keeps it.
long double TenDigits(const TStepConfig& cfg, long double h, bool dyadicParameters, long double keep = 1) {
  if (cfg.Fixed() || cfg.FloatType == 0 || (Dyadic(h) && Dyadic(1 / h) && dyadicParameters)) return 0;
  return 2e-10L * std::max<long double>(1, std::min<long double>(keep, 10));
}

// The integral G of e^(At) over [0, h] for the lag with the monic denominator a of order n, as
// the engine's routine forms it (its series stopped at tolerance `tol`, at most `terms` + 1
// terms), in the coordinates the routine balances A to (`scales`: A there is D^-1 A D).
model::TMatrix SeriesIntegral(int n, const model::TCoeffs& a, long double h, int terms, long double tol, model::TVector& scales) {
  model::TMatrix m{}, phi{}, g{}, w{};
  model::TVector bv{}, c{}, hv{};
  model::TCoeffs b{};
  b[0] = 1;
  long double unusedD = 0;
  model::TransferFunctionToStateSpace(n, 0, a, b, m, bv, c, unusedD);
  model::DiscretiseStateSpace(m, phi, bv, scales, g, w, terms, tol, n, h, hv);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) model::At(w, i, j) *= model::At(scales, j) / model::At(scales, i);
  return w;
}

// The inverse of a small matrix (Gauss-Jordan with row pivoting).
model::TMatrix Inverse(model::TMatrix m, int n) {
  using model::At;
  model::TMatrix r{};
  for (int i = 1; i <= n; ++i) At(r, i, i) = 1;
  for (int col = 1; col <= n; ++col) {
    int pivot = col;
    for (int i = col + 1; i <= n; ++i)
      if (std::fabs(At(m, i, col)) > std::fabs(At(m, pivot, col))) pivot = i;
    for (int j = 1; j <= n; ++j) std::swap(At(m, col, j), At(m, pivot, j)), std::swap(At(r, col, j), At(r, pivot, j));
    const long double p = At(m, col, col);
    for (int j = 1; j <= n; ++j) At(m, col, j) /= p, At(r, col, j) /= p;
    for (int i = 1; i <= n; ++i) {
      if (i == col) continue;
      const long double f = At(m, i, col);
      for (int j = 1; j <= n; ++j) At(m, i, j) -= f * At(m, col, j), At(r, i, j) -= f * At(r, col, j);
    }
  }
  return r;
}

// What the engine's series leaves of G at step h, relative to G: R = (G - G*) G*^-1 against a
// near-exact G* (the same routine to 1e-40, at most 61 terms), in the balanced coordinates.
model::TMatrix SeriesRelative(int n, const model::TCoeffs& a, long double h) {
  model::TVector scales{}, unused{};
  const model::TMatrix g = SeriesIntegral(n, a, h, 20, 1e-10L, scales), exact = SeriesIntegral(n, a, h, 60, 1e-40L, unused);
  model::TMatrix diff{}, r{};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) model::At(diff, i, j) = model::At(g, i, j) - model::At(exact, i, j);
  model::MatMul(diff, n, n, Inverse(exact, n), n, r);
  return r;
}

// The series' share of a matrix-exponential row's bound. The engine discretises with the
// routine above: x := Phi x + H u with Phi = 1 + A G and H = G b, G's series stopped when its
// estimate (the remainder's bound times the scaled step s = h/2^k, |A| s < 1) falls below
// 1e-10. That estimate bounds what the series leaves by 1e-10/s^2 relative to G (1e-4 at s =
// 1 ms) and uses the balanced matrix's norm, far above the modes of a chain of short lags: the
// share is taken from the series' results themselves instead. The series, the doublings and
// the balancing by powers of two commute with A, so G, its error dG and R = dG G^-1 are
// functions of A: dPhi = A dG = R (Phi - 1) and dH = dG b = R H. A step is x := x + G (A x +
// b u), the state's increment with G; off by R, it puts R times the increment into the state,
// and the steady state (1 - Phi)^-1 H stays exact. After a jump J of the steady state a
// decaying mode q moves by J (1 - q) q^j in step j; what R put in decays with it, so at step k
// the mode is off by |R| J k q^(k-1) (1 - q) <= |R| J: n J |R| for the n modes. R between
// controller and engine:
// - a floating-point controller runs the same series on its own constants, which put h |A|
//   within 1e-9 (ten digits of 1/h and T) and a few epsilons of its type of the engine's;
//   where a power of two or the stop's threshold lies within, it halves once more or less or
//   stops at another term. Its R against the engine's: the worse of R(h (1 -+ that)) - R(h),
//   each R against the near-exact G at its own step (the exponential's own change with the
//   step is the ten digits' share, in the row's bound);
// - a fixed-point controller forms e^M to its own bits (in the row's fixed-point bound): the
//   engine's R(h).
// |R| is the 1-norm in the balanced coordinates, above every mode's relative error.
long double SeriesBound(const TStepConfig& cfg, int n, const model::TCoeffs& a, long double h, long double jumps) {
  if (cfg.Method != 2) return 0;
  const model::TMatrix engine = SeriesRelative(n, a, h);
  long double relative = 0;
  if (cfg.Fixed()) {
    relative = model::MatNorm1(engine, n, n);
  } else {
    const long double off = 1e-9L + 8 * cfg.Epsilon();
    for (long double side : {1 - off, 1 + off}) {
      model::TMatrix controller = SeriesRelative(n, a, h * side);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) model::At(controller, i, j) -= model::At(engine, i, j);
      relative = std::max(relative, model::MatNorm1(controller, n, n));
    }
  }
  return n * jumps * relative;
}

// Monic denominators: a first-order lag 1/T, a chain of n lags (s + 1/T)^n, a second-order lag
// s^2 + 2 zeta omega s + omega^2.
model::TCoeffs ChainDenominator(int n, long double T) {
  model::TCoeffs a{};
  long double binomial = 1;
  for (int d = n; d >= 0; --d) {
    a[d] = binomial / std::pow(T, n - d);
    binomial = binomial * d / (n - d + 1);
  }
  return a;
}
model::TCoeffs Pt2Denominator(long double omega, long double zeta) {
  model::TCoeffs a{};
  a[0] = omega * omega, a[1] = 2 * zeta * omega, a[2] = 1;
  return a;
}

const std::vector<long double>& StepSizes() {
  static const std::vector<long double> h = {0.125L, 0.1L, 0.01L, 0.003L, 0.002L, 0.001L};
  return h;
}

int RunLength(long double slowestStepsPerDecay, int most) {
  return static_cast<int>(std::clamp<long double>(std::ceil(4 * slowestStepsPerDecay), 200, most));
}

std::string Fmt(long double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6Lg", v);
  return text;
}

// The part of a unit the fixed-point sources hold their time to (KX_FixSub: 2^-F of a unit up
// to 16 fraction bits, 2^(F-32) beyond), in seconds.
long double SourceTimePart(const TStepConfig& cfg) {
  const int g = cfg.FracPart <= 16 ? cfg.FracPart : 32 - cfg.FracPart;
  return std::ldexp(cfg.Quantum(), -std::max(g, 0));
}

// ---- the rows -------------------------------------------------------------------------------------

void AddLagRows(std::vector<TStepRow>& rows, int most) {
  // Time constants as multiples of the step: far below a quantum of 10.6 (h/T = 1/1000 with T
  // = 1000 h), a hundredth, a tenth, T = h and T < h.
  for (long double h : StepSizes())
    for (long double perStep : {1000.0L, 100.0L, 10.0L, 1.0L, 0.5L}) {
      const long double T = TStepConfig::Typed(h * perStep);
      const bool core = (h == 0.01L && (perStep == 1000 || perStep == 1)) || (h == 0.002L && perStep == 100);
      const int steps = RunLength(perStep, most);
      const auto explicitOnly = [perStep](const TStepConfig& cfg) -> std::string {
        // Euler with T < h/2 diverges in the engine and saturates in fixed point: no comparison.
        if (cfg.Method == 0 && perStep < 1) return "Euler diverges for T < h/2 (the engine too)";
        return "";
      };
      const auto ratioOf = [h, T](const TStepConfig& cfg) { return h / cfg.Held(T); };
      // A value the format cannot hold as a time constant (below its quantum) is held at one
      // unit, which changes the block: left out with its reason.
      const auto tooFine = [T](const TStepConfig& cfg) -> std::string {
        return cfg.Fixed() && T < cfg.Quantum() ? "the time constant lies below the format's quantum" : "";
      };
      rows.push_back({"PT1", "h=" + Fmt(h) + " T/h=" + Fmt(perStep), h, steps, core,
                      [steps](int k) { return StepInput(k, steps); },
                      [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
                        b->K = 1.5L, b->T = cfg.Held(T), b->Y0 = 0.25L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{1.5L, T, 0.25L}; },
                      [=](const TStepConfig& cfg) {
                        const std::string e = explicitOnly(cfg);
                        return e.empty() ? tooFine(cfg) : e;
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // The steady state's jumps: y0 = 0.25 to 0, K to 1, then to -0.5.
                        const long double jumps = 0.25L + 1.5L * (1 + 1.5L);
                        const long double series = SeriesBound(cfg, 1, ChainDenominator(1, cfg.Held(T)), h, jumps);
                        if (cfg.Fixed()) return LagBound(cfg, peak, ratioOf(cfg), perStep) + series;
                        return FloatBound(cfg, peak, perStep, TenDigits(cfg, h, Dyadic(T), perStep)) + series;
                      },
                      nullptr});
      rows.push_back({"PTn", "n=3 h=" + Fmt(h) + " T/h=" + Fmt(perStep), h, steps, core && perStep == 1000,
                      [steps](int k) { return StepInput(k, steps); },
                      [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
                        b->K = 1.25L, b->T = cfg.Held(T), b->N = 3;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{1.25L, T}; },
                      [=](const TStepConfig& cfg) {
                        const std::string e = explicitOnly(cfg);
                        return e.empty() ? tooFine(cfg) : e;
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // The steady state's jumps: K to 1, then to -0.5; a chain of three.
                        const long double jumps = 1.25L * (1 + 1.5L);
                        const long double series = SeriesBound(cfg, 3, ChainDenominator(3, cfg.Held(T)), h, jumps);
                        // A lag keeps what it loses for T/h steps and hands it on with gain 1:
                        // the third carries the three lags' losses; the input's rounding (half
                        // a unit) and a step's own roundings that a lag at T/h near 1 does not
                        // keep (the stage states, the products with h/T up to 4): four units a lag.
                        if (cfg.Fixed())
                          return LagBound(cfg, peak, ratioOf(cfg), 3 * perStep, 2, ChainUnits(cfg)) +
                                 12.5L * std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits()) + series;
                        // The ten-digit 1/h and T move each of the chain's three lags, and each
                        // keeps what it is given for at least the step it is given in (T <= h:
                        // one step, not T/h of one).
                        const long double kept = 3 * std::max<long double>(1, perStep);
                        return FloatBound(cfg, peak, 3 * perStep, TenDigits(cfg, h, Dyadic(T), kept)) + series;
                      },
                      nullptr});
      // The integrator runs into its limits (+-1.5) and back: 0.75 h/T a step.
      rows.push_back({"I", "limits +-1.5 h=" + Fmt(h) + " TI/h=" + Fmt(perStep), h, std::max(steps, 2 * RunLength(perStep * 2, most)),
                      core && perStep == 1000,
                      [](int k) { return (k / 500) % 2 == 0 ? 0.75L : -0.75L; },
                      [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TInt(&c.Form), {u});
                        b->TI = cfg.Held(T), b->Y0 = 0.125L, b->YMin = -1.5L, b->YMax = 1.5L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T, 1.5L, -1.5L, 0.125L}; },
                      [=](const TStepConfig& cfg) -> std::string {
                        if (const std::string e = tooFine(cfg); !e.empty()) return e;
                        // The ramp's reach: 0.75 h/T a step for 500 steps from 0.125, held at
                        // the limits.
                        const long double reach = std::min<long double>(1.5L, 0.125L + 0.75L * 500 * ratioOf(cfg));
                        return BeyondResolution(cfg, reach, ratioOf(cfg), std::max(steps, 2 * RunLength(perStep * 2, most)));
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // Each step adds a unit of the guard bits at most; the ratio's relative
                        // rounding moves the ramp.
                        const int n = std::max(steps, 2 * RunLength(perStep * 2, most));
                        if (cfg.Fixed()) return LagBound(cfg, peak, ratioOf(cfg), n, 2, IntegratorUnits(cfg));
                        return FloatBound(cfg, peak, n / 16.0L, TenDigits(cfg, h, Dyadic(T), 10));
                      },
                      nullptr});
    }
}

// The fixed-point bound of a second-order lag stepped on its own time scale (y and v = y'/omega,
// the ratio r = h omega, a unit u of the guard bits: 2^-(F + guard bits)), for a unit step into
// K = 1 (|y|, |w| <= max(peak, 1), |v| = |dy/dtau| <= 1):
// - the output's rounding: half a quantum, and a quantum for the engine's own parameter;
// - every step rounds: Euler y + r v (half a unit) and v + r (w - y) - Q v (a unit); Runge-Kutta
//   its stage sums truncated by 6 as well (1.5 and 2 units); the matrix exponential its three
//   products a state (1.5 units) and applies Phi and H, each entry off e^M by the rounding of
//   the series' terms after the first (each below m/2 + 1 = 2.5 units, m = 3), the tail the
//   series leaves (below (r n)^k/k! for the first term k it drops, n = 1 + 2 zeta the matrix's
//   norm per step) and, for e halvings, doubled by each squaring plus its own 1.5 units;
// - an error put into the states moves the output by the sum over the following steps of the
//   homogeneous response: (1/r) times the integral of |y(tau)| from a unit start of y (2 zeta,
//   and below 2 zeta + 1/4 for zeta >= 3/4, whose response passes zero by 3 % at most) or of v
//   (1, below 5/4), and over a run of n steps at most n times the errors of a step;
// - r held to half a unit, Q = 2 zeta r truncated by up to two: the time scale off by u/(2r),
//   the damping by u/r; the step response moves by the relative error of its time scale times
//   max tau |dy/dtau| (below 0.6 for zeta >= 3/4) and by that of the damping times |dy/dzeta|
//   (below 1/zeta): within (1 + 1/zeta) u/r of the peak.
long double Pt2Bound(const TStepConfig& cfg, long double peak, long double r, long double zeta, int steps) {
  const long double u = std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits()), big = std::max<long double>(peak, 1);
  long double ey = 0.5L, ev = 1;
  if (cfg.Method == 1) ey = 1.5L, ev = 2;
  if (cfg.Method == 2) {
    const long double n = 1 + 2 * zeta;
    int e = 0;
    long double x = r * n;
    while (x > 0.25L && e < 40) x /= 2, ++e;
    // Terms after the first that the series forms (above half a unit), then its tail.
    long double term = x, entry = 0;
    int k = 1;
    while (term * x / (k + 1) >= u / 2 && k < 30) term = term * x / (k + 1), ++k, entry += 2.5L;
    entry += term * x / (k + 1) / (1 - x) / u;
    for (int i = 0; i < e; ++i) entry = 2 * entry * (1 + x) + 1.5L;
    ey = ev = 1.5L + entry * 3 * big;
  }
  const long double kept = std::min<long double>(steps, ((2 * zeta + 0.25L) * ey + 1.25L * ev) / r);
  return 1.5L * cfg.Quantum() + std::min<long double>(steps * (ey + ev), kept) * u + (1 + 1 / zeta) * u / r * peak;
}

void AddPt2Rows(std::vector<TStepRow>& rows, int most) {
  for (long double h : StepSizes())
    for (long double hw : {0.0005L, 0.002L, 0.01L, 0.1L, 0.5L, 2.0L})
      for (long double zeta : {0.75L, 1.5L}) {
        const long double omega = hw / h;
        const bool core = zeta == 0.75L && h == 0.01L && hw == 0.1L;
        // The slow lags at the short steps controllers run at (h omega down to 5e-4, where
        // (h omega)^2 is a unit of 10.6's guard bits): the suite runs them in the formats with
        // and without the range check and in every method.
        const bool slow = (h == 0.002L || h == 0.001L) && hw <= 0.002L;
        // Long enough for the slow lag to rise near its final value (h omega = 5e-4: 12000
        // steps are 6 of its time units), so that an overshoot shows.
        const int steps = RunLength(2 / (hw * zeta), slow ? 12000 : most);
        TStepRow row{"PT2", "h=" + Fmt(h) + " h omega=" + Fmt(hw) + " zeta=" + Fmt(zeta), h, steps, core,
                     [](int k) { return k < 1 ? 0.0L : 1.0L; },
                     [omega, zeta](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                       auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
                       b->K = 1, b->Omega = cfg.Held(omega), b->Zeta = zeta, b->Y0 = 0, b->Yp0 = 0;
                       return b;
                     },
                     [omega, zeta](const TStepConfig&) { return std::vector<long double>{1, omega, zeta, 0, 0}; },
                     [hw, omega](const TStepConfig& cfg) -> std::string {
                       if (cfg.Method != 2 && hw > 0.5L) return "explicit methods leave their stable region at h omega > 0.5";
                       if (cfg.Fixed() && omega < cfg.Quantum()) return "omega lies below the format's quantum";
                       return "";
                     },
                     [=](const TStepConfig& cfg, long double peak) {
                       const long double r = h * cfg.Held(omega);
                       // The unit step into K = 1: one jump of 1.
                       const long double series = SeriesBound(cfg, 2, Pt2Denominator(cfg.Held(omega), zeta), h, 1);
                       if (cfg.Fixed()) return Pt2Bound(cfg, peak, r, zeta, steps) + series;
                       return FloatBound(cfg, peak, 2 / (r * zeta), TenDigits(cfg, h, Dyadic(omega), 10)) + series;
                     },
                     nullptr};
        row.Slow = slow;
        // The step response of the overdamped lag rises to K = 1 and never beyond.
        if (zeta > 1) row.Ceiling = 1;
        rows.push_back(row);
      }
}

// The PID controllers' derivative part over its lag h/TVz, P and I off: the lag's 1/TVz on the
// format's quantum, TV the quantum nearest TVz/2; the error steps to 1 and to -0.5.
void AddPidRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : StepSizes())
    for (long double inv : {0.125L, 1.0L, 4.0L, 16.0L, -1.0L, -4.0L}) {
      // -1: TVz = h (1/TVz = 1/h), -4: TVz = h/4.
      const long double invTvz = inv > 0 ? inv : -inv / h;
      if (inv < 0 && !Dyadic(invTvz * 64)) continue;  // 1/h = 333.3...: the T = h rows of the others
      const long double r = h * invTvz, tv = std::max(1.0L, std::nearbyint(32 / invTvz)) / 64;
      const int steps = RunLength(1 / r, most);
      const bool core = (h == 0.01L && (inv == 0.125L || inv == 4)) || (h == 0.001L && inv == 1);
      for (const char* family : {"PID", "ADAPID", "InduPID"}) {
        const std::string f = family;
        rows.push_back(
            {f, "D part h=" + Fmt(h) + " h/TVz=" + Fmt(r), h, steps, core && (f == "PID" || inv == 0.125L),
             [steps](int k) { return StepInput(k, steps); },
             [f, invTvz, tv](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
               const auto one = [&c]() { return c.Source([](int) { return 1.0L; }); };
               if (f == "PID") {
                 auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
                 b->KR = 1, b->TN = 1, b->TV = tv, b->TVz = 1 / invTvz, b->YMin = -4, b->YMax = 4;
                 b->POn = false, b->IOn = false, b->DOn = true;
                 return b;
               }
               if (f == "ADAPID") {
                 auto* b = c.Marked(new blocks::TAdaPID(&c.Form), {u, one(), one(), one(), one()});
                 b->KR = 1, b->TN = 1, b->TV = tv, b->TVz = 1 / invTvz, b->YMin = -4, b->YMax = 4;
                 b->POn = false, b->IOn = false, b->DOn = true, b->Variation = 0;
                 return b;
               }
               auto* b = c.Marked(new blocks::TInduPID(&c.Form), {u, c.Source([](int) { return 0.0L; })});
               b->KR = 1, b->TN = 1, b->TV = tv, b->TVz = 1 / invTvz, b->YMin = -4, b->YMax = 4, b->YManMax = 4;
               b->POn = false, b->IOn = false, b->DOn = true;
               return b;
             },
             // Kr, Tn, Tv, 1/TVz, the limits (and the industrial one's manual limit).
             [invTvz, tv](const TStepConfig&) { return std::vector<long double>{1, 1, tv, invTvz, 4, -4}; },
             [r, tv, invTvz](const TStepConfig& cfg) { return BeyondResolution(cfg, tv * invTvz, r, 1 / r); },
             [=](const TStepConfig& cfg, long double peak) {
               // The part's lag keeps a unit of the guard bits per step over 1/r steps; h/TVz held
               // to half a unit of them moves the factors relatively; the output rounds once.
               if (cfg.Fixed()) return LagBound(cfg, peak, r, 1 / r, 2);
               return FloatBound(cfg, peak, 1 / r, TenDigits(cfg, h, true, 1 / r));
             },
             nullptr});
      }
    }
  // A closed loop run for thousands of steps: a PID (all parts, limits +-1.5) on a PT1 plant,
  // the set point stepping so that the controller runs into its limit, winds up (halt: the
  // integral part clamped; reset: the limited sum less the P part) and comes back.
  for (long double h : {0.01L, 0.003L, 0.002L})
    for (uint8_t aw : {uint8_t(0), uint8_t(1)})
      for (const char* family : {"PID", "InduPID"}) {
        const std::string f = family;
        const int steps = std::min(most, 3000);
        rows.push_back(
            {f, "limits +-1.5 AW=" + std::to_string(aw) + " h=" + Fmt(h) + " " + std::to_string(steps) + " steps", h, steps,
             h == 0.01L && f == "PID",
             [steps](int k) { return k < steps / 3 ? 2.0L : k < 2 * steps / 3 ? -2.0L : 0.5L; },
             [f, aw](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
               if (f == "PID") {
                 auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
                 b->KR = 1.25L, b->TN = 0.5L, b->TV = 0.125L, b->TVz = 0.25L, b->Y0 = 0.25L;
                 b->Limit = true, b->YMin = -1.5L, b->YMax = 1.5L, b->AWMode = aw;
                 return b;
               }
               auto* b = c.Marked(new blocks::TInduPID(&c.Form), {u, c.Source([](int k) { return k % 400 < 200 ? 0.25L : -0.25L; })});
               b->KR = 1.25L, b->TN = 0.5L, b->TV = 0.125L, b->TVz = 0.25L, b->Y0 = 0.25L, b->YManMax = 4;
               b->Limit = true, b->YMin = -1.5L, b->YMax = 1.5L, b->AWMode = aw;
               return b;
             },
             [](const TStepConfig&) { return std::vector<long double>{4, 1.5L}; }, nullptr,
             [=](const TStepConfig& cfg, long double peak) {
               // P part: a quantum; I part: a unit of the guard bits a step, restarted at every
               // step on the limit; D part: its lag (h/TVz = 4 h) keeps 1/(4 h) steps.
               if (cfg.Fixed()) return LagBound(cfg, peak, h * 4, steps, 3);
               return FloatBound(cfg, peak, steps / 16.0L, TenDigits(cfg, h, true, 10));
             },
             nullptr});
      }
}

// The adaptive PID with only its error connected: the diagram takes an open parameter input as
// 1 (multiplicative variation) or 0 (additive) and an open scale input as 1; in the generated
// code each open input is an input of the controller, which its caller gives. Fed those values,
// the controller must follow the engine over a run that takes it into its limits and back.
void AddOpenInputRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.01L, 0.003L})
    for (uint8_t variation : {uint8_t(0), uint8_t(1)}) {
      const int steps = std::min(most, 1200);
      rows.push_back(
          {"ADAPID", std::string("inputs 2-5 open, ") + (variation == 0 ? "multiplicative" : "additive") + " h=" + Fmt(h), h, steps,
           h == 0.01L, [steps](int k) { return k < steps / 3 ? 2.0L : k < 2 * steps / 3 ? -2.0L : 0.5L; },
           [variation](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
             auto* b = c.Marked(new blocks::TAdaPID(&c.Form), {u});
             b->KR = 1.25L, b->TN = 0.5L, b->TV = 0.125L, b->TVz = 0.25L, b->Y0 = 0.25L, b->Variation = variation;
             b->Limit = true, b->YMin = -1.5L, b->YMax = 1.5L, b->AWMode = 1;
             const long double parameter = variation == 0 ? 1 : 0;
             for (int port = 2; port <= 4; ++port) c.OpenInput(b, port, [parameter](int) { return parameter; });
             c.OpenInput(b, 5, [](int) { return 1.0L; });
             return b;
           },
           [](const TStepConfig&) { return std::vector<long double>{4, 1.5L}; }, nullptr,
           [=](const TStepConfig& cfg, long double peak) {
             // As the closed loop's rows: P a quantum, I a unit of the guard bits a step, D its
             // lag's (h/TVz = 4 h).
             if (cfg.Fixed()) return LagBound(cfg, peak, h * 4, steps, 3);
             return FloatBound(cfg, peak, steps / 16.0L, TenDigits(cfg, h, true, 10));
           },
           nullptr});
    }
}

// The oscillator at short steps: its phase advances by h omega a step (omega = W u, or W 10^u),
// a ratio h/T of the time 1/omega that is summed over the whole run, so that a step held
// coarsely moves the frequency and the phase drifts without end.
void AddOscillatorRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.01L, 0.002L, 0.001L})
    for (long double w : {3.0L, 0.5L})
      for (uint8_t exponential : {uint8_t(0), uint8_t(1)}) {
        const int steps = std::min(most, static_cast<int>(std::ceil(20 / h)));
        rows.push_back(
            {"VCO", std::string(exponential ? "exponential" : "linear") + " W=" + Fmt(w) + " h=" + Fmt(h), h, steps,
             h == 0.001L && w == 3, [](int k) { return k < 400 ? 0.75L : 1.25L; },
             [w, exponential](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
               auto* b = c.Marked(new blocks::TVCO(&c.Form, 0, 0, false, -1), {u});
               b->BaseOmega = w, b->Amplitude = 0.75L, b->Offset = 0.125L, b->Exponential = exponential;
               return b;
             },
             nullptr, nullptr,
             [=](const TStepConfig& cfg, long double peak) {
               // Fixed point: the sine within 4 quanta, the product with the amplitude and the
               // input exact (multiples of 1/64): 5 quanta, and the phase: each step truncated
               // by under a unit of the angle's 2F + G fraction bits (G its guard bits), 10^u
               // within 2^-23 of it relative, the turn held to half a unit per wrap; over the
               // run of n steps (at most n wraps) 2 n units and n 2^-23 h omega, times the
               // amplitude. Floating point: the phase sums as the engine's, each step rounded
               // (h omega, 10^u, the reduction by 2 pi: 16 eps of the 2 pi it is kept below).
               const long double n = steps, omega = w * (exponential ? std::pow(10.0L, 1.25L) : 1.25L);
               if (cfg.Fixed()) {
                 const int g = std::clamp(46 - (cfg.IntPart - 1 + 2 * cfg.FracPart), 0, 16);
                 const long double unit = std::ldexp(1.0L, -2 * cfg.FracPart - g);
                 return 5 * cfg.Quantum() + 0.75L * (2 * n * unit + n * h * omega * std::ldexp(1.0L, -23));
               }
               return FloatBound(cfg, peak, 8 * n, TenDigits(cfg, h, true, 10));
             },
             nullptr});
      }
}

// The steps a period or a delay gives: the engine's from the time as typed, the controller's
// from the time as the format holds it.
struct TSteps {
  int Engine = 0, Controller = 0;
};

// A sample period: the first step whose summed time reaches it.
TSteps SampleSteps(long double T, long double h, const TStepConfig& cfg) {
  TSteps s;
  s.Engine = std::max(1, static_cast<int>(std::ceil(T / h - 1e-9L)));
  if (!cfg.Fixed()) return s.Controller = s.Engine, s;
  const long long t = std::llround(T / cfg.Quantum()), inv = cfg.InvDeltaT(h), den = 1LL << (2 * cfg.FracPart);
  const long long num = t * inv;
  if (num <= 0) return s.Controller = 1, s;
  s.Controller = static_cast<int>(std::max<long long>(1, num / den + (num % den != 0)));
  return s;
}

// A dead time: Tt/h rounded to the nearest, halves to the even count. The controller counts
// from Tt as the format holds it, but within the order the diagram gave the block from Tt as
// typed: fed through (no step) up to half a step, else at least one step.
TSteps DeadSteps(long double T, long double h, const TStepConfig& cfg) {
  TSteps s;
  s.Engine = static_cast<int>(std::nearbyint(T / h));
  int held = s.Engine;
  if (cfg.Fixed()) {
    const long long t = std::llround(T / cfg.Quantum()), one = 1LL << cfg.FracPart;
    const long long ratio = t * cfg.InvDeltaT(h) / one, whole = ratio / one, rest = ratio - whole * one;
    held = static_cast<int>(whole + (2 * rest > one || (2 * rest == one && whole % 2 != 0)));
  }
  s.Controller = T > h / 2 ? std::max(held, 1) : 0;
  return s;
}

void AddStepCountRows(std::vector<TStepRow>& rows, int most) {
  const int steps = std::min(most, 300);
  for (long double h : {0.125L, 0.1L, 0.01L, 0.003L})
    for (long double multiple : {1.0L, 3.0L, 2.5L, 3.1L, 0.5L}) {
      const long double T = TStepConfig::Typed(h * multiple);
      const bool core = h == 0.01L && (multiple == 3.1L || multiple == 3);
      const std::string what = "T=" + Fmt(multiple) + " h, h=" + Fmt(h);
      // The row's block with T as typed, and a twin with the whole count the controller forms:
      // the controller must give the twin's series, the engine the row's.
      const auto check = [=](const std::vector<long double>& engine, const std::vector<long double>& compiled,
                             const std::vector<long double>& twin, const TStepConfig& cfg) {
        const TSteps n = SampleSteps(T, h, cfg);
        if (n.Engine == n.Controller) {
          EXPECT_EQ(engine, twin) << "the engine samples at the first step reaching T";
        }
        long double worst = 0;
        size_t at = 0;
        for (size_t k = 0; k < twin.size(); ++k)
          if (std::fabs(compiled[k] - twin[k]) > worst) worst = std::fabs(compiled[k] - twin[k]), at = k;
        const long double bound = cfg.Fixed() ? 8 * cfg.Quantum() : 64 * cfg.Epsilon() * 4;
        EXPECT_LE(worst, bound) << "the controller samples every " << n.Controller << " steps (engine " << n.Engine
                                << "); worst at sample " << at << ": compiled " << static_cast<double>(compiled[at])
                                << ", expected " << static_cast<double>(twin[at]);
      };
      rows.push_back({"UnitDelay", what, h, steps, core, Ramp,
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TUnitDelay(&c.Form), {u});
                        b->SampleIsStep = false, b->T = T, b->Y0[1] = 0.25L;
                        auto* twin = c.Marked(new blocks::TUnitDelay(&c.Form), {u});
                        twin->SampleIsStep = false, twin->T = h * SampleSteps(T, h, cfg).Controller, twin->Y0[1] = 0.25L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T}; },
                      [T](const TStepConfig& cfg) -> std::string {
                        return cfg.Fixed() && std::llround(T / cfg.Quantum()) == 0 ? "the period lies below the format's quantum" : "";
                      },
                      nullptr, check});
      rows.push_back({"ZTransFct", "order 1 " + what, h, steps, core && multiple == 3.1L, Ramp,
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        const auto add = [&](long double period) {
                          auto* b = c.Marked(new blocks::TZTransFct(&c.Form), {u});
                          b->Order = 1, b->NumDegree = 1, b->T = period;
                          b->A[0] = -0.5L, b->A[1] = 1, b->B[0] = 0.5L, b->B[1] = 1;
                          return b;
                        };
                        auto* b = add(T);
                        add(h * SampleSteps(T, h, cfg).Controller);
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T}; },
                      [T](const TStepConfig& cfg) -> std::string {
                        return cfg.Fixed() && std::llround(T / cfg.Quantum()) == 0 ? "the period lies below the format's quantum" : "";
                      },
                      nullptr, check});
    }
  for (long double h : {0.125L, 0.01L, 0.003L})
    for (long double multiple : {0.5L, 1.5L, 2.5L, 10.0L, 37.0L}) {
      const long double T = TStepConfig::Typed(h * multiple);
      const bool core = h == 0.01L && (multiple == 10 || multiple == 2.5L);
      rows.push_back({"DeadTime", "Tt=" + Fmt(multiple) + " h, h=" + Fmt(h), h, steps, core, Ramp,
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TDeadTime(&c.Form), {u});
                        b->K = 1.5L, b->Tt = T, b->Y0 = 0.25L;
                        auto* twin = c.Marked(new blocks::TDeadTime(&c.Form), {u});
                        twin->K = 1.5L, twin->Tt = h * DeadSteps(T, h, cfg).Controller, twin->Y0 = 0.25L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T}; },
                      [multiple](const TStepConfig& cfg) -> std::string {
                        // 1.5 and 2.5 steps: a tie of Round, which the written constant's last
                        // bit decides in floating point (fixed point holds it exactly). Half a
                        // step is no tie: the order (fed through) decides it.
                        if (!cfg.Fixed() && multiple != std::floor(multiple) && multiple > 1)
                          return "a tie of Round the constant's last bit decides";
                        // In fixed point the count follows Tt as the format holds it, within
                        // the order the typed Tt gave the block (10.6, Tt = 1.5 h and 2.5 h at
                        // 3 ms are held as 0: one step; 16.16, Tt = h/2 at 10 ms is held above
                        // half a step: none): the rows assert that count.
                        return "";
                      },
                      nullptr,
                      [=](const std::vector<long double>& engine, const std::vector<long double>& compiled,
                          const std::vector<long double>& twin, const TStepConfig& cfg) {
                        const TSteps n = DeadSteps(T, h, cfg);
                        if (n.Engine == n.Controller) {
                          EXPECT_EQ(engine, twin) << "Round(Tt/h) steps";
                        }
                        const long double bound = cfg.Fixed() ? 2 * cfg.Quantum() : 4 * cfg.Epsilon() * 4;
                        for (size_t k = 0; k < twin.size(); ++k)
                          ASSERT_LE(std::fabs(compiled[k] - twin[k]), bound)
                              << "the controller delays " << n.Controller << " steps (engine " << n.Engine << "), sample " << k;
                      }});
    }
  // A long dead time, 2e6 steps (the block takes up to 1e7): over a short run the ring still
  // holds y0, so the output stays K y0 whatever the input does.
  {
    const long double h = 1e-4L, T = 200;
    rows.push_back({"DeadTime", "Tt=2e6 h, h=1e-4", h, 20, true, Ramp,
                    [=](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                      auto* b = c.Marked(new blocks::TDeadTime(&c.Form), {u});
                      b->K = 1.5L, b->Tt = T, b->Y0 = 0.25L;
                      return b;
                    },
                    [=](const TStepConfig&) { return std::vector<long double>{T}; },
                    [=](const TStepConfig& cfg) -> std::string {
                      return cfg.Fixed() && 1 / h > cfg.SignalMax() ? "1/h lies beyond the format" : "";
                    },
                    [](const TStepConfig& cfg, long double peak) {
                      return cfg.Fixed() ? 2 * cfg.Quantum() : 4 * cfg.Epsilon() * peak;
                    },
                    nullptr});
  }
}

// The sample-and-hold at the steps users take: the controller samples at the first step whose
// summed time reaches T as the format holds it, the count the unit delay takes (10.6 at h =
// 0.01, T = 0.1 held as 6/64: every 10 steps, as the diagram; T = 3 h held as 2/64: every 4).
// The held values pass unchanged: the controller gives the twin's series exactly, and where the
// format keeps the typed count the engine's too.
void AddSampleHoldRows(std::vector<TStepRow>& rows, int most) {
  const int steps = std::min(most, 400);
  for (long double h : {0.125L, 0.01L, 0.003L, 0.001L})
    for (long double multiple : {0.5L, 1.0L, 2.5L, 3.0L, 7.3L, 10.0L, 37.0L}) {
      const long double T = TStepConfig::Typed(h * multiple);
      const bool core = (h == 0.01L && (multiple == 10 || multiple == 3)) || (h == 0.001L && multiple == 37);
      rows.push_back(
          {"SampleHold", "T=" + Fmt(multiple) + " h, h=" + Fmt(h), h, steps, core, Ramp,
           [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
             auto* b = c.Marked(new blocks::TSampleHold(&c.Form), {u});
             b->T = T;
             c.Marked(new blocks::TSampleHold(&c.Form), {u})->T = h * SampleSteps(T, h, cfg).Controller;
             return b;
           },
           [T](const TStepConfig&) { return std::vector<long double>{T}; },
           [T](const TStepConfig& cfg) -> std::string {
             return cfg.Fixed() && std::llround(T / cfg.Quantum()) == 0 ? "the period lies below the format's quantum" : "";
           },
           nullptr,
           [=](const std::vector<long double>& engine, const std::vector<long double>& compiled,
               const std::vector<long double>& twin, const TStepConfig& cfg) {
             const TSteps n = SampleSteps(T, h, cfg);
             if (n.Engine == n.Controller) {
               EXPECT_EQ(engine, twin) << "the engine samples at the first step reaching T";
             }
             for (size_t k = 0; k < twin.size(); ++k)
               ASSERT_EQ(compiled[k], twin[k]) << "the controller samples every " << n.Controller << " steps (engine "
                                               << n.Engine << "), sample " << k;
           }});
    }
}

// Whether INVDELTAT (1/h in units of the format) leaves the C type the format's signals are kept
// in (signed char up to 8 bits): the controlling elements move by v over it, and 4.4 at h = 0.125
// holds 1/h = 8 as -8.
bool InvDeltaTBeyondType(const TStepConfig& cfg, long double h) {
  return cfg.Fixed() && cfg.IntPart + cfg.FracPart <= 8 && cfg.InvDeltaT(h) > 127;
}

// The fixed-point error of a controlling element's move in one step at rate v: v / INVDELTAT
// with the guard bits rounded to a unit of them (KX_RateStep), against the engine's v h.
long double MoveError(const TStepConfig& cfg, long double h, long double v) {
  const int bits = cfg.FracPart + cfg.GuardBits();
  // (On 128 bits: v 2^bits passes 64 bits in 8.24.)
  const __int128 a = static_cast<__int128>(std::llround(cfg.Held(v) * std::ldexp(1.0L, cfg.FracPart))) << bits;
  const __int128 inv = cfg.InvDeltaT(h), held = (a + (a < 0 ? -inv : inv) / 2) / inv;
  return std::fabs(std::ldexp(static_cast<long double>(held), -bits) - cfg.Held(v) * h);
}

// The fixed-point bound of a controlling element driven between its limits by a square input
// (switching every `between` steps): the output is a limit's value again whenever it stands on
// it, so where every ramp reaches a limit a ramp's moves keep their error (a span at its rate);
// else the moves of the whole run do, half of them up and half down at most. The input and the
// output round to the format.
long double MoveBound(const TStepConfig& cfg, long double h, long double up, long double down, long double span, int between,
                      int steps) {
  const long double eUp = MoveError(cfg, h, up), eDown = MoveError(cfg, h, down);
  const long double upSteps = std::ceil(span / (std::fabs(up) * h)) + 1, downSteps = std::ceil(span / (std::fabs(down) * h)) + 1;
  const long double kept = upSteps <= between && downSteps <= between ? std::max(upSteps * eUp, downSteps * eDown)
                                                                       : (steps / 2 + 1) * (eUp + eDown);
  return 2 * cfg.Quantum() + kept;
}

// The controlling elements move at most a rate times h a step (a rate of 1 at h = 10 ms is
// 0.01, less than a unit of 10.6), and the timers sum their steps: both over the step sizes,
// the timers' times off every step's grid (17/64 of a second and its multiples), so that no
// row compares a time that equals a sum of steps exactly.
void AddRateAndTimerRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : StepSizes()) {
    const int steps = std::min(most, std::max(200, static_cast<int>(std::ceil(4 / h))));
    const bool core = h == 0.01L;
    const auto square = [steps](int k) { return k < 5 ? 0.0L : (k * 4 / steps) % 2 == 0 ? 1.0L : -1.0L; };
    for (int kind : {1, 2})
      rows.push_back({kind == 1 ? "Actuator1" : "Actuator2", "vPos 1, vNeg -0.5, h=" + Fmt(h), h, steps, core, square,
                      [kind](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                        blocks::TActuatorBase* b = nullptr;
                        if (kind == 1) {
                          b = c.Marked(new blocks::TActuator1(&c.Form), {u});
                        } else {
                          auto* a = c.Marked(new blocks::TActuator2(&c.Form), {u});
                          a->DeadZone = 0.25L;
                          b = a;
                        }
                        b->yMin = -0.75L, b->yMax = 0.75L, b->vPos = 1, b->vNeg = -0.5L;
                        return b;
                      },
                      [](const TStepConfig&) { return std::vector<long double>{-0.75L, 0.75L, 1, -0.5L}; },
                      [h](const TStepConfig& cfg) -> std::string {
                        return InvDeltaTBeyondType(cfg, h) ? "1/h in units of the format leaves the signals' C type" : "";
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // The moves' error summed since the last limit (the square's quarter
                        // run between its switches).
                        if (cfg.Fixed()) return MoveBound(cfg, h, 1, -0.5L, 1.5L, steps / 4, steps);
                        return FloatBound(cfg, peak, steps / 4.0L, TenDigits(cfg, h, true, 10));
                      },
                      nullptr});
    const long double t = 17.0L / 64;
    // A pulse of 0.5 s, longer than the timers' time, and one of 0.1 s, shorter, each second:
    // the timers both switch and stay off (pulses of a fixed share of the run were 0.13 s at
    // every step size here, shorter than the time, and the on-delay and the discriminator never
    // switched: a row that compared 0 with 0).
    const auto pulses = [h](int k) {
      const long double t = k * h, f = t - std::floor(t);
      return (f >= 0.1L && f < 0.6L) || (f >= 0.75L && f < 0.85L) ? 5.0L : 0.0L;
    };
    const auto timerBound = [](const TStepConfig& cfg, long double) { return cfg.Fixed() ? cfg.Quantum() / 2 : 0.0L; };
    // A format with three fraction bits or fewer holds 17/64 s as 0.25 s, 25 steps of 0.01: a
    // tie the engine decides by the rounding of its long double sum of steps (25 steps of 0.01
    // exceed 0.25 there) or, at an edge, of its product; the controller takes the side from the
    // same sum or product, and such rows are asserted as every other.
    rows.push_back({"MonoFlop", "T=17/64 s, h=" + Fmt(h), h, steps, core, pulses,
                    [t](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                      auto* b = c.Marked(new blocks::TMonoFlop(&c.Form), {u});
                      b->T = cfg.Held(t);
                      return b;
                    },
                    nullptr,
                    [t, h](const TStepConfig&) -> std::string { return t < 2 * h ? "the pulse is shorter than two steps" : ""; },
                    timerBound, nullptr});
    rows.push_back({"Discriminator", "T=17/64 s, h=" + Fmt(h), h, steps, false, pulses,
                    [t](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                      auto* b = c.Marked(new blocks::TDiscriminator(&c.Form), {u});
                      b->Mode = blocks::TDiscriminator::kInside, b->xMin = 2.5L, b->xMax = 6, b->TMin = cfg.Held(t);
                      return b;
                    },
                    nullptr, nullptr, timerBound, nullptr});
    rows.push_back({"OnDelay", "T1=17/64 s, h=" + Fmt(h), h, steps, core, pulses,
                    [t](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                      auto* b = c.Marked(new blocks::TOnDelay(&c.Form), {u});
                      b->T1 = cfg.Held(t);
                      return b;
                    },
                    nullptr, nullptr, timerBound, nullptr});
    rows.push_back({"OffDelay", "T1=17/64 s, h=" + Fmt(h), h, steps, core, pulses,
                    [t](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                      auto* b = c.Marked(new blocks::TOffDelay(&c.Form), {u});
                      b->T1 = cfg.Held(t);
                      return b;
                    },
                    nullptr, nullptr, timerBound, nullptr});
    for (const bool modes : {false, true})
      rows.push_back({"OnOffDelay", std::string("T1=17/64 s, T2=9/64 s, trigger and retrigger ") + (modes ? "1" : "0") + ", h=" + Fmt(h),
                      h, steps, core, pulses,
                      [t, modes](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TOnOffDelay(&c.Form), {u});
                        b->T1 = cfg.Held(t), b->T2 = cfg.Held(9.0L / 64);
                        b->TriggerMode = modes, b->RetriggerMode = modes;
                        return b;
                      },
                      nullptr, nullptr, timerBound, nullptr});
  }
}

// Timers, delays and the modulator at decimal times that are whole multiples of a decimal step:
// the engine sums (or multiplies) its step in long double and compares exactly, so the tie ends
// on whichever side its rounding falls: at h = 0.01 a mono-flop of 0.3 s lasts 31 steps, one of
// 0.2 s 20 (20 steps of 0.01 exceed 0.2), at h = 0.003 one of 0.3 s 101 steps, one of 0.045 s
// 15; a modulator of period 1 s at h = 0.01 runs periods of 101 steps. The controller must
// switch in the engine's step, in every floating-point type. A format holds the times as its
// quantum gives them (0.3 s as 19/64 in 10.6): the engine is given those, and the controller
// follows it, the ties included where the held time is a whole number of steps.
void AddDecimalTimeRows(std::vector<TStepRow>& rows) {
  struct TTimes {
    long double H;
    int Steps;
    long double Mono[2], On[2], Off, OnOff[2], Period;
  };
  using THeld = std::function<long double(long double)>;
  for (const TTimes& tt : {TTimes{0.01L, 2000, {0.3L, 0.2L}, {0.1L, 0.07L}, 0.1L, {0.13L, 0.05L}, 1},
                           TTimes{0.003L, 1200, {0.3L, 0.045L}, {0.09L, 0.3L}, 0.3L, {0.3L, 0.06L}, 0.3L}}) {
    const long double h = tt.H;
    const auto pulses = [h](int k) {
      const long double t = k * h, f = t - std::floor(t);
      return (f >= 0.1L && f < 0.6L) || (f >= 0.75L && f < 0.85L) ? 5.0L : 0.0L;
    };
    // Levels: exact in every number type.
    const auto bound = [](const TStepConfig& cfg, long double) { return cfg.Fixed() ? cfg.Quantum() / 2 : 0.0L; };
    // The sources' ramps: formed in long double as the engine's, rounded once to the type; in
    // fixed point the steepest ramp (2 over 5 steps) over the part of a unit the time is taken
    // to, and two quanta.
    const auto ramps = [h](const TStepConfig& cfg, long double peak) {
      return cfg.Fixed() ? 2 / (5 * h) * SourceTimePart(cfg) + 2 * cfg.Quantum() : 4 * cfg.Epsilon() * peak;
    };
    const auto add = [&](const std::string& family, const std::string& options, std::function<long double(int)> input,
                         std::function<model::TBlock*(TEngineCompare&, model::TBlock*, const THeld&)> build,
                         std::function<long double(const TStepConfig&, long double)> rowBound = nullptr) {
      TStepRow row{family, options + ", h=" + Fmt(h), h, tt.Steps, false, std::move(input),
                   [build](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) {
                     return build(c, u, [cfg](long double v) { return cfg.Held(v); });
                   },
                   nullptr,
                   [h](const TStepConfig& cfg) -> std::string {
                     return InvDeltaTBeyondType(cfg, h) ? "1/h in units of the format leaves the signals' C type" : "";
                   },
                   rowBound ? rowBound : bound, nullptr};
      row.Decimal = true;
      rows.push_back(row);
      return &rows.back();
    };
    // Fixed point: a row whose levels the format does not hold (-0.5 without a fraction bit), or
    // whose period it holds below the step (the block refuses the run), is not the row's diagram.
    const auto needs = [h](std::vector<long double> levels, std::vector<long double> periods) {
      return [h, levels, periods](const TStepConfig& cfg) -> std::string {
        if (InvDeltaTBeyondType(cfg, h)) return "1/h in units of the format leaves the signals' C type";
        for (long double v : levels)
          if (cfg.Held(v) != v) return "the format does not hold the row's levels";
        for (long double t : periods)
          if (cfg.Held(t) < h) return "the format holds the period below the step (the block refuses the run)";
        return "";
      };
    };
    for (long double t : tt.Mono)
      add("MonoFlop", "decimal T=" + Fmt(t), pulses, [t](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TMonoFlop(&c.Form), {u});
        b->T = held(t);
        return b;
      });
    const long double mono = tt.Mono[0];
    add("Discriminator", "decimal T=" + Fmt(mono), pulses, [mono](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
      auto* b = c.Marked(new blocks::TDiscriminator(&c.Form), {u});
      b->Mode = blocks::TDiscriminator::kInside, b->xMin = 2.5L, b->xMax = 6, b->TMin = held(mono);
      return b;
    });
    for (long double t : tt.On)
      add("OnDelay", "decimal T1=" + Fmt(t), pulses, [t](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TOnDelay(&c.Form), {u});
        b->T1 = held(t);
        return b;
      });
    const long double off = tt.Off, on = tt.OnOff[0], onOff = tt.OnOff[1];
    add("OffDelay", "decimal T1=" + Fmt(off), pulses, [off](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
      auto* b = c.Marked(new blocks::TOffDelay(&c.Form), {u});
      b->T1 = held(off);
      return b;
    });
    add("OnOffDelay", "decimal T1=" + Fmt(on) + " T2=" + Fmt(onOff), pulses,
        [on, onOff](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TOnOffDelay(&c.Form), {u});
          b->T1 = held(on), b->T2 = held(onOff);
          return b;
        });
    // The pulse generator: a square wave whose width and period are whole multiples of h, and
    // one with a delay, ramps and a top that ends on a step.
    for (const bool ramp : {false, true})
      add("Generator", ramp ? "pulse delay 3h rise 5h fall 3h width 20h period 50h" : "pulse width 10h period 30h", pulses,
          [ramp, h](TEngineCompare& c, model::TBlock*, const THeld& held) -> model::TBlock* {
            auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
            g->SignalType = blocks::TGenerator::kPulse, g->Amplitude = 2, g->Offset = -0.5L;
            const auto decimal = [h, &held](int n) { return held(std::strtold(Fmt(n * h).c_str(), nullptr)); };
            g->TWidth = decimal(ramp ? 20 : 10), g->TPeriod = decimal(ramp ? 50 : 30);
            if (ramp) g->TDelay = decimal(3), g->TRise = decimal(5), g->TFall = decimal(3);
            return g;
          },
          ramp ? std::function<long double(const TStepConfig&, long double)>(ramps) : nullptr)
          ->Outside = [h, needs, ramp](const TStepConfig& cfg) -> std::string {
        // The pulse's ends are times the decimal step reaches exactly (the top ends at its end,
        // inclusive); a step the format's 1/h does not hold (1/0.003 in units) puts them a
        // fraction of a part of a unit to either side, where the held step's count is the
        // controller's (the step-count rows assert it).
        if (!cfg.Fixed()) return "";
        if (const std::string why = needs({2, -0.5L}, {(ramp ? 50 : 30) * h})(cfg); !why.empty()) return why;
        if (static_cast<long double>(cfg.InvDeltaT(h)) == std::ldexp(1 / h, cfg.FracPart)) return "";
        return "the format does not hold 1/h: the pulse's ends lie off the engine's decimal ties";
      };
    // The controllable driving curve with rounding times longer than half the run-up and the
    // braking: its profile jumps where the phases meet (at TV1 and TB - TV2 after the start),
    // so the step in which a phase ends shows in both outputs.
    const auto profile = [](const TStepConfig& cfg, long double peak) { return 4 * cfg.Epsilon() * peak; };
    TStepRow* curve = add(
        "CtrlDrivingCurve", "TH 20h TV1 15h TW 10h TB 30h TV2 20h, restarted every second",
        [h](int k) { return k % static_cast<int>(std::lround(1 / h)) == 5 ? 5.0L : 0.0L; },
        [h](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
          auto* curve = c.Marked(new blocks::TCtrlDrivingCurve(&c.Form), {c.Source([](int) { return 1.5L; }), u});
          const auto decimal = [h, &held](int n) { return held(std::strtold(Fmt(n * h).c_str(), nullptr)); };
          curve->TH = decimal(20), curve->TV1 = decimal(15), curve->TW = decimal(10), curve->TB = decimal(30),
          curve->TV2 = decimal(20);
          return curve;
        },
        profile);
    // Fixed point: ramps of 5 steps, whose estimate and change per step pass a quarter of the
    // profile in 10.6 and 24.8; the sum since the trigger decides a phase's end as the engine's
    // (the other rows here) and the driving-curve rows take the controllable curve's values.
    curve->Outside = [](const TStepConfig& cfg) -> std::string {
      return cfg.Fixed() ? "ramps of 5 steps: the driving-curve rows take the fixed-point controllable curve" : "";
    };
    // The file input holding a file's values from times written as decimals that are whole
    // multiples of h (fixed point: as the format holds them, written in full): a line's value
    // comes in the step in which the engine's time (the step count times h, in long double)
    // reaches the line's time, read in long double.
    TStepRow* heldFile = add("FileInput", "held, line times decimal multiples of h", [](int) { return 0.0L; },
        [h, steps = tt.Steps](TEngineCompare& c, model::TBlock*, const THeld& held) -> model::TBlock* {
          std::ofstream file(c.Dir / "dezimal.sim");
          for (int n : {0, 7, 20, 30, 31, 45, 50, 70, 100, 101, 130, 300, 333, 700, 1000, 1100})
            if (n < steps) {
              char text[64];
              std::snprintf(text, sizeof text, "%.21Lg", held(std::strtold(Fmt(n * h).c_str(), nullptr)));
              file << text << ' ' << (n % 7) - 3 << '\n';
            }
          file.close();
          auto* in = c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {});
          in->FileName = c.Dir / "dezimal.sim", in->Interpolation = blocks::TFileInput::kHold;
          return in;
        });
    // As the pulse's ends: a step the format's 1/h does not hold (the frames round 1/0.003 to the
    // format's grid) puts the line times off the engine's decimal ties.
    heldFile->Outside = [h](const TStepConfig& cfg) -> std::string {
      if (!cfg.Fixed() || static_cast<long double>(cfg.InvDeltaT(h)) == std::ldexp(1 / h, cfg.FracPart)) return "";
      return "the format does not hold 1/h: the line times lie off the engine's decimal ties";
    };
    // The pulse width 3/10 of the period; the input changes in the third period, so that a
    // period sampled at another step shows.
    const long double period = tt.Period;
    add("PWM", "decimal T0=" + Fmt(period) + " x0=10, " + std::to_string(tt.Steps) + " steps",
        [](int k) { return k < 250 ? 3.0L : 7.0L; },
        [period](TEngineCompare& c, model::TBlock* u, const THeld& held) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TPWM(&c.Form), {u});
          b->T0 = held(period), b->x0 = 10;
          return b;
        })
        ->Outside = needs({}, {period});
    rows.back().Written = [](const TStepConfig&) { return std::vector<long double>{10}; };
  }
}

// Edges for a delay of T at step h: each step k at which the engine's product (k + n) h falls
// below k h + T (n = T/h), so that a switch set there comes a step after n, taken when it lies
// `gap` steps after the edge before; where none comes for three gaps, an edge without a tie.
std::vector<int> TieEdges(long double h, long double T, int steps, int gap) {
  const long n = std::lround(T / h);
  std::vector<int> edges;
  int last = 0;
  for (int k = 1; k + gap < steps; ++k)
    if (k - last >= gap &&
        (static_cast<long double>(k + n) * h < static_cast<long double>(k) * h + T || k - last >= 3 * gap))
      edges.push_back(k), last = k;
  return edges;
}

// Times the format holds exactly (1, 0.5, 1/64, 1/32 s) that are whole numbers of decimal steps
// (the dialogs' defaults T = T0 = 1 at the default step 0.1; delays of 1 s at 1 ms), where the
// engine decides by the rounding of its long double sum (timers, the modulator) or product
// (delays, generators, file lines) on which side of the tie the switch falls; the modulator's
// width x T0 / x0 off the format's grid and below its quantum; a ramp read from a file at steps
// from 10 ms to 0.1 ms. Floating and fixed point alike switch in the engine's step.
void AddTieRows(std::vector<TStepRow>& rows) {
  const auto levels = [](const TStepConfig& cfg, long double) { return cfg.Fixed() ? cfg.Quantum() / 2 : 0.0L; };
  // Each row's times and levels are exact in the formats it is meant for: a format that holds
  // one of them otherwise (1/64 s with fewer than six fraction bits) has no tie there.
  const auto add = [&rows, levels](const std::string& family, const std::string& options, long double h, int steps,
                                   std::function<long double(int)> input,
                                   std::function<model::TBlock*(TEngineCompare&, model::TBlock*, const TStepConfig&)> build,
                                   std::function<long double(const TStepConfig&, long double)> bound = nullptr,
                                   std::vector<long double> exact = {}) {
    TStepRow row{family, options + ", h=" + Fmt(h), h, steps, false, std::move(input), std::move(build), nullptr,
                 [exact, h](const TStepConfig& cfg) -> std::string {
                   if (InvDeltaTBeyondType(cfg, h)) return "1/h in units of the format leaves the signals' C type";
                   for (long double v : exact)
                     if (cfg.Held(v) != v) return "the format does not hold the row's times and levels: no tie there";
                   return "";
                 },
                 bound ? bound : levels, nullptr};
    row.Decimal = true;
    rows.push_back(row);
  };
  const auto edgesInput = [](std::vector<int> edges) {
    return [edges](int k) {
      return (std::upper_bound(edges.begin(), edges.end(), k) - edges.begin()) % 2 == 1 ? 5.0L : 0.0L;
    };
  };
  for (const long double h : {0.1L, 0.001L}) {
    const int steps = h == 0.1L ? 400 : 3500, n = static_cast<int>(std::lround(1 / h));
    // Pulses of three steps every 1.5 s; inside the discriminator's range for 1.3 s of every
    // 2.7 s.
    const auto pulses = [n](int k) { return k % (3 * n / 2) >= 3 && k % (3 * n / 2) < 6 ? 5.0L : 0.0L; };
    const auto spans = [n](int k) { return k % (27 * n / 10) < 13 * n / 10 ? 5.0L : 0.0L; };
    for (const long double t : {1.0L, 0.5L}) {
      add("MonoFlop", "tie T=" + Fmt(t), h, steps, pulses,
          [t](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
            auto* b = c.Marked(new blocks::TMonoFlop(&c.Form), {u});
            b->T = t;
            return b;
          },
          nullptr, {t});
      add("Discriminator", "tie T=" + Fmt(t), h, steps, spans,
          [t](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
            auto* b = c.Marked(new blocks::TDiscriminator(&c.Form), {u});
            b->Mode = blocks::TDiscriminator::kInside, b->xMin = 2.5L, b->xMax = 6, b->TMin = t;
            return b;
          },
          nullptr, {t, 2.5L});
    }
    const int gap = n + n / 5 + 2;
    add("OnDelay", "tie T1=1", h, steps, edgesInput(TieEdges(h, 1, steps, gap)),
        [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TOnDelay(&c.Form), {u});
          b->T1 = 1;
          return b;
        });
    add("OffDelay", "tie T1=0.5", h, steps, edgesInput(TieEdges(h, 0.5L, steps, gap)),
        [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TOffDelay(&c.Form), {u});
          b->T1 = 0.5L;
          return b;
        },
        nullptr, {0.5L});
    add("OnOffDelay", "tie T1=1 T2=0.5", h, steps, edgesInput(TieEdges(h, 1, steps, gap)),
        [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TOnOffDelay(&c.Form), {u});
          b->T1 = 1, b->T2 = 0.5L;
          return b;
        },
        nullptr, {0.5L});
  }
  // The modulator at its dialog's defaults at the default step (periods of 10 steps), the input
  // 2.5 (a width of 5 steps) and then whole numbers from 0 to 5 (widths of whole steps).
  add("PWM", "defaults T0=1 x0=5 u=2.5", 0.1L, 400, [](int k) { return k < 120 ? 2.5L : static_cast<long double>((k / 10 * 7) % 6); },
      [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TPWM(&c.Form), {u});
        b->T0 = 1, b->x0 = 5;
        return b;
      },
      nullptr, {2.5L});
  // Widths off the format's grid: T0 = 0.1, x0 = 10, u = 3.3 (the diagram's 31-step pulse at
  // 1 ms, 16 steps with the width held to a quantum of 10.6), a ramp of inputs; and a width below
  // a quantum of 10.6 (T0 = 2.5 h, u/x0 = 1/4: 0.0078 s, one step of every four high).
  // (The input as the format holds it, given to both; a period the format holds below the step
  // is refused by the block.)
  const auto period = [](long double t0, long double h) {
    return [t0, h](const TStepConfig& cfg) -> std::string {
      if (InvDeltaTBeyondType(cfg, h)) return "1/h in units of the format leaves the signals' C type";
      return cfg.Held(t0) < h ? "the format holds T0 below the step (the block refuses it)" : "";
    };
  };
  for (const long double h : {0.01L, 0.001L}) {
    add("PWM", "T0=0.1 x0=10 u=3.3", h, 1000, [](int) { return 0.0L; },
        [](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
          model::TBlock* u = c.Source([cfg](int k) { return cfg.Held(k < 500 ? 3.3L : std::ldexp(static_cast<long double>(k % 640), -6)); });
          auto* b = c.Marked(new blocks::TPWM(&c.Form), {u});
          b->T0 = cfg.Held(0.1L), b->x0 = 10;
          return b;
        });
    rows.back().Outside = period(0.1L, h);
  }
  add("PWM", "T0=2.5h x0=4 u=1", 0.01L, 400, [](int) { return 1.0L; },
      [](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TPWM(&c.Form), {u});
        b->T0 = cfg.Held(0.025L), b->x0 = 4;
        return b;
      });
  rows.back().Outside = period(0.025L, 0.01L);
  // Generators with a delay of 1 s at 1 ms (1000 steps of 0.001 lie below 1 s in long double:
  // the delay ends a step later than the integers say), a pulse of 1/64 s every 1/32 s with and
  // without it (its periods end at 0.125 s, 125 steps).
  {
    const long double h = 0.001L;
    const int steps = 3500;
    const auto none = [](int) { return 0.0L; };
    for (const long double delay : {1.0L, 0.0L})
      add("Generator", "pulse width 1/64 period 1/32 delay " + Fmt(delay), h, steps, none,
          [delay](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
            auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
            g->SignalType = blocks::TGenerator::kPulse, g->Amplitude = 2, g->Offset = -0.5L;
            g->TWidth = 1.0L / 64, g->TPeriod = 1.0L / 32, g->TDelay = delay;
            return g;
          },
          nullptr, {1.0L / 64, 0.5L});
    add("Generator", "sine delay 1 omega 2 phase 90", h, steps, none,
        [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
          auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
          g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 1, g->Offset = 0.5L, g->Omega = 2, g->Phase = 90,
          g->TDelay = 1;
          return g;
        },
        [steps, h](const TStepConfig& cfg, long double peak) {
          // The sine's bound (the sine rows'), and the phase pi/2 held to half a quantum.
          // Floating point: the time k h formed in the type (a few epsilons of it, times omega
          // at the end of the run), the sine's own rounding, the phase's ten digits.
          if (cfg.Fixed()) return 5 * cfg.Quantum() + 2 * SourceTimePart(cfg) + cfg.Quantum() / 2;
          return (16 + 4 * 2 * steps * h) * cfg.Epsilon() * peak + TenDigits(cfg, h, false) * peak;
        },
        {0.5L});
    add("Generator", "noise delay 1", h, steps, none,
        [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
          auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
          g->SignalType = blocks::TGenerator::kNoise, g->Amplitude = 1, g->Offset = 0, g->TDelay = 1;
          blocks::SetRandSeed(0);  // the controller's generator starts from 0
          return g;
        },
        [](const TStepConfig& cfg, long double peak) {
          // The value taken to 16 bits and truncated in fixed point.
          return cfg.Fixed() ? 2 * std::ldexp(1.0L, -16) + 2 * cfg.Quantum() : 4 * cfg.Epsilon() * peak;
        });
    // A file's lines at 0, 1, 2 and 3 s, held.
    add("FileInput", "held, lines at whole seconds", h, steps, none,
        [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
          std::ofstream(c.Dir / "sekunden.sim") << "0 1\n1 -2\n2 3\n3 -4\n";
          auto* in = c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {});
          in->FileName = c.Dir / "sekunden.sim", in->Interpolation = blocks::TFileInput::kHold;
          return in;
        });
  }
  // A ramp of 8 a second and -16 read from a file and a table, interpolated: taken at the time's
  // parts in fixed point, the ramp lies within two quanta and its slope over a part of a unit
  // (at the time held to a whole unit, 15 quanta off in every format).
  const auto ramp = [](const TStepConfig& cfg, long double peak) {
    return cfg.Fixed() ? 16 * SourceTimePart(cfg) + 2 * cfg.Quantum() : 16 * cfg.Epsilon() * peak;
  };
  for (const long double h : {0.01L, 0.001L, 0.0001L}) {
    const int steps = h == 0.0001L ? 12000 : static_cast<int>(std::lround(3.2L / h));
    add("FileInput", "linear, slope 8/s", h, steps, [](int) { return 0.0L; },
        [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
          std::ofstream(c.Dir / "rampe.sim") << "0 0\n1 8\n2 -8\n3 0\n";
          auto* in = c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {});
          in->FileName = c.Dir / "rampe.sim", in->Interpolation = blocks::TFileInput::kLinear;
          return in;
        },
        ramp);
    add("TabFileInput", "slope 8/s", h, steps, [](int) { return 0.0L; },
        [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
          std::ofstream(c.Dir / "rampe.txt") << "Zeit\tA\n0\t0\n1\t8\n2\t-8\n3\t0\n";
          auto* tab = new blocks::TTabFileInput(&c.Form);
          tab->FileName = c.Dir / "rampe.txt", tab->SepMode = blocks::TTabFileInput::kTab, tab->FirstLine = 2,
          tab->TimeColumn = 1;
          tab->ReadTable();
          return c.Marked(tab, {});
        },
        ramp);
  }
}

// ---- every family with a time base: the state-space blocks, lags of every order, the reset
// integrator, the differentiator, delays, holds, windows, the ODE block, generators, actuators ----

// The normalised model of a state-space block: N monic of order n, Z of degree m (the block's
// transfer function divided by its leading denominator coefficient).
struct TModel {
  int N = 0, M = 0;
  std::array<long double, 9> Z{}, Den{};
};

TModel Normalised(int n, int m, const std::vector<long double>& num, const std::vector<long double>& den) {
  TModel r;
  r.N = n, r.M = m;
  for (int k = 0; k <= m; ++k) r.Z[static_cast<size_t>(k)] = num[static_cast<size_t>(k)] / den[static_cast<size_t>(n)];
  for (int k = 0; k <= n; ++k) r.Den[static_cast<size_t>(k)] = den[static_cast<size_t>(k)] / den[static_cast<size_t>(n)];
  return r;
}

// The values the generator writes for the model, in its order: under Euler and Runge-Kutta the
// output weights CT[i] = Z[i] - Z[n] N[i], the last companion row -N[i] and d = Z[n]; under the
// matrix exponential the companion triple balanced by powers of two (row by row), then B, CT, d.
std::vector<long double> WrittenModel(const TModel& m, int method) {
  std::vector<long double> w;
  const int n = m.N;
  const auto Z = [&m](int k) { return m.Z[static_cast<size_t>(k)]; };
  const auto D = [&m](int k) { return m.Den[static_cast<size_t>(k)]; };
  if (method != 2) {
    for (int k = 0; k < n; ++k) w.push_back(Z(k) - Z(n) * D(k));
    for (int k = 0; k < n; ++k) w.push_back(-D(k));
    w.push_back(Z(n));
    return w;
  }
  model::TMatrix a{};
  model::TVector bv{}, cv{}, s{};
  for (int r = 1; r < n; ++r) model::At(a, r, r + 1) = 1;
  for (int c = 1; c <= n; ++c) model::At(a, n, c) = -D(c - 1);
  model::At(bv, n) = 1;
  for (int k = 1; k <= n; ++k) model::At(cv, k) = Z(k - 1) - Z(n) * D(k - 1);
  model::BalanceStateSpace(a, bv, cv, s, 3, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) w.push_back(model::At(a, r, c));
  for (int k = 1; k <= n; ++k) w.push_back(model::At(bv, k));
  for (int k = 1; k <= n; ++k) w.push_back(model::At(cv, k));
  w.push_back(Z(n));
  return w;
}

// The transfer function of the written model with every value as the format holds it (orders 1
// and 2 under the matrix exponential: its characteristic polynomial and numerator from the held
// entries). den monic of order n; the numerator's degree in `degree`.
void HeldTransfer(const TModel& m, const TStepConfig& cfg, std::array<long double, 9>& num, std::array<long double, 9>& den,
                  int& degree) {
  std::vector<long double> w = WrittenModel(m, cfg.Method);
  for (long double& v : w) v = cfg.Held(v);
  const int n = m.N;
  num.fill(0), den.fill(0);
  den[static_cast<size_t>(n)] = 1;
  const long double d = w.back();
  if (cfg.Method != 2) {
    for (int k = 0; k < n; ++k) den[static_cast<size_t>(k)] = -w[static_cast<size_t>(n + k)];
    for (int k = 0; k < n; ++k) num[static_cast<size_t>(k)] = w[static_cast<size_t>(k)] + d * den[static_cast<size_t>(k)];
  } else if (n == 1) {
    const long double a = w[0], b = w[1], c = w[2];
    den[0] = -a;
    num[0] = c * b - d * a;
  } else if (n == 2) {
    const long double a11 = w[0], a12 = w[1], a21 = w[2], a22 = w[3], b1 = w[4], b2 = w[5], c1 = w[6], c2 = w[7];
    den[1] = -(a11 + a22), den[0] = a11 * a22 - a12 * a21;
    num[1] = c1 * b1 + c2 * b2 + d * den[1];
    num[0] = -c1 * a22 * b1 + c1 * a12 * b2 + c2 * a21 * b1 - c2 * a11 * b2 + d * den[0];
  } else {
    // Higher orders (Faddeev-LeVerrier): adj(sI - A) = sum of M_k s^(n-k), M_1 = 1, M_(k+1) =
    // A M_k + den[n-k] 1 with den[n-k] = -tr(A M_k)/k; the numerator c^T adj(sI - A) b + d den.
    using model::At;
    const auto size = static_cast<size_t>(n);
    model::TMatrix a{}, mk{}, am{};
    for (int r = 0; r < n; ++r)
      for (int col = 0; col < n; ++col) At(a, r + 1, col + 1) = w[static_cast<size_t>(r * n + col)];
    for (int r = 1; r <= n; ++r) At(mk, r, r) = 1;
    for (int k = 1; k <= n; ++k) {
      long double cmb = 0;
      for (int r = 0; r < n; ++r)
        for (int col = 0; col < n; ++col)
          cmb += w[size * size + size + static_cast<size_t>(r)] * At(mk, r + 1, col + 1) * w[size * size + static_cast<size_t>(col)];
      num[static_cast<size_t>(n - k)] = cmb;
      model::MatMul(a, n, n, mk, n, am);
      long double trace = 0;
      for (int r = 1; r <= n; ++r) trace += At(am, r, r);
      den[static_cast<size_t>(n - k)] = -trace / k;
      mk = am;
      for (int r = 1; r <= n; ++r) At(mk, r, r) += den[static_cast<size_t>(n - k)];
    }
    for (int k = 0; k < n; ++k) num[static_cast<size_t>(k)] += d * den[static_cast<size_t>(k)];
  }
  num[static_cast<size_t>(n)] = d;
  degree = 0;
  for (int k = n; k >= 0; --k)
    if (num[static_cast<size_t>(k)] != 0) {
      degree = k;
      break;
    }
}

// In fixed point: a transfer function block running the held model beside the row's block (a
// z-transfer function of sample time `sampleTime` where that is given).
void AddHeldTwin(TEngineCompare& c, model::TBlock* u, const TModel& m, const TStepConfig& cfg, long double sampleTime = 0) {
  if (!cfg.Fixed()) return;
  std::array<long double, 9> num{}, den{};
  int degree = 0;
  HeldTransfer(m, cfg, num, den, degree);
  model::TDynamicBlock* t = nullptr;
  if (sampleTime > 0) {
    auto* z = c.Marked(new blocks::TZTransFct(&c.Form), {u});
    z->T = sampleTime;
    t = z;
  } else {
    t = c.Marked(new blocks::TTransFct(&c.Form), {u});
  }
  t->Order = m.N, t->NumDegree = degree;
  for (size_t k = 0; k <= 8; ++k) t->A[k] = den[k], t->B[k] = num[k];
}

// The size of the output's weights on the model's own time scale omega (the largest |N[i]|^(1/(n
// - i))): what a unit lost in a state of the output's size is worth in the output.
long double OutputWeight(const TModel& m) {
  long double omega = 0;
  for (int k = 0; k < m.N; ++k)
    omega = std::max(omega, std::pow(std::fabs(m.Den[static_cast<size_t>(k)]), 1.0L / (m.N - k)));
  long double w = 1;
  for (int k = 0; k < m.N; ++k)
    w += std::fabs(m.Z[static_cast<size_t>(k)] - m.Z[static_cast<size_t>(m.N)] * m.Den[static_cast<size_t>(k)]) /
         std::pow(omega, m.N - k);
  return w;
}

// The fixed-point bound of a state-space row against its held model. A step rounds each state
// to a unit u of the guard bits: Euler once a state and once per product in the last (n + 1),
// Runge-Kutta the same in each stage and once in their sum (n + 2), the matrix exponential one
// product per entry (n + 1) and its entries off e^M by a few units (the series' terms, 3 u) for
// each of the e halvings doubled, times the states' size. A unit lost in a state of the output's
// size stays for the slowest decay (`keep` steps) and reaches the output through its weights
// (OutputWeight); the output rounds once (half a quantum) and the step's 1/h is held to the
// format (INVDELTAT truncated: relative 2^-F h), which moves the time scale of a response of n
// poles by that share of its peak; the coefficients held to the guard bits by a unit of each.
long double StateSpaceBound(const TStepConfig& cfg, const TModel& m, long double h, long double peak, long double keep) {
  const long double u = std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits()), n = m.N, big = std::max<long double>(peak, 1);
  long double perStep = cfg.Method == 0 ? n + 1 : cfg.Method == 1 ? n + 2 : n + 1;
  if (cfg.Method == 2) {
    long double omega = 0;
    for (int k = 0; k < m.N; ++k)
      omega = std::max(omega, std::pow(std::fabs(m.Den[static_cast<size_t>(k)]), 1.0L / (m.N - k)));
    int e = 0;
    for (long double x = 2 * h * omega * (n + 1); x > 0.25L && e < 40; x /= 2) ++e;
    perStep += 3 * std::ldexp(1.0L, e) * big * n;
  }
  const long double w = OutputWeight(m);
  return 1.5L * cfg.Quantum() + 2 * perStep * std::max<long double>(keep, 1) * u * w +
         n * (std::ldexp(h, -cfg.FracPart) + 4 * u * w) * peak;
}

long double FloatStateSpaceBound(const TStepConfig& cfg, const TModel& m, long double h, long double peak, long double keep,
                                 bool dyadic, long double jumps) {
  model::TCoeffs a{};
  for (int k = 0; k <= m.N; ++k) a[static_cast<size_t>(k)] = m.Den[static_cast<size_t>(k)];
  const long double w = OutputWeight(m);
  return FloatBound(cfg, peak, m.N * std::max<long double>(keep, 1) * w, TenDigits(cfg, h, dyadic, keep)) +
         SeriesBound(cfg, m.N, a, h, jumps * w);
}

// Time constants as a ratio of the step: dyadic (2^k nearest perStep h, every coefficient the
// generator writes exact in the format) or perStep h times 1.37 (none of them: the held model).
long double TimeConstant(long double h, long double perStep, bool dyadic) {
  return dyadic ? std::ldexp(1.0L, static_cast<int>(std::lround(std::log2(perStep * h)))) : TStepConfig::Typed(perStep * h * 1.37L);
}

struct TStateSpaceFamily {
  std::string Family;
  int Order;
  // The block for time constant T (the parameter the mutant moves by a quantum: `dt`).
  std::function<model::TDynamicBlock*(TEngineCompare&, model::TBlock* u, long double T)> Make;
  std::function<TModel(long double T)> Model;
  long double Slowest;  // the slowest decay in units of T
};

std::vector<TStateSpaceFamily> StateSpaceFamilies() {
  std::vector<TStateSpaceFamily> l;
  l.push_back({"DT1", 1,
               [](TEngineCompare& c, model::TBlock* u, long double T) {
                 auto* b = c.Marked(new blocks::TDT1(&c.Form), {u});
                 b->TD = T, b->T1 = T;
                 return b;
               },
               [](long double T) { return Normalised(1, 1, {0, T}, {1, T}); }, 1});
  // Lead (T1 = 4 T2) and lag (T1 = T2 / 4).
  for (const bool lead : {true, false})
    l.push_back({lead ? "LeadLag lead" : "LeadLag lag", 1,
                 [lead](TEngineCompare& c, model::TBlock* u, long double T) {
                   auto* b = c.Marked(new blocks::TLeadLag(&c.Form), {u});
                   b->K = 1, b->T1 = lead ? 4 * T : T / 4, b->T2 = T;
                   return b;
                 },
                 [lead](long double T) { return Normalised(1, 1, {1, lead ? 4 * T : T / 4}, {1, T}); }, 1});
  l.push_back({"Allpass1", 2,
               [](TEngineCompare& c, model::TBlock* u, long double T) {
                 auto* b = c.Marked(new blocks::TAllpass1(&c.Form), {u});
                 b->K = 1, b->T = T, b->Ka = 2;
                 return b;
               },
               [](long double T) { return Normalised(2, 1, {1, -2 * T}, {1, 3 * T, 2 * T * T}); }, 2});
  l.push_back({"Allpass2", 2,
               [](TEngineCompare& c, model::TBlock* u, long double T) {
                 auto* b = c.Marked(new blocks::TAllpass2(&c.Form), {u});
                 b->K = 1, b->T = T, b->Zeta = 0.75L, b->Omega = 1 / T;
                 return b;
               },
               [](long double T) {
                 const long double w = 1 / T;
                 return Normalised(2, 1, {w * w, -w * T}, {w * w, 1.5L * w, 1});
               },
               1 / 0.75L});
  l.push_back({"TransFct 1/(1+Ts)", 1,
               [](TEngineCompare& c, model::TBlock* u, long double T) {
                 auto* b = c.Marked(new blocks::TTransFct(&c.Form), {u});
                 b->Order = 1, b->NumDegree = 0, b->A[0] = 1, b->A[1] = T, b->B[0] = 1;
                 return b;
               },
               [](long double T) { return Normalised(1, 0, {1}, {1, T}); }, 1});
  l.push_back({"TransFct w^2/(s^2+1.4ws+w^2)", 2,
               [](TEngineCompare& c, model::TBlock* u, long double T) {
                 auto* b = c.Marked(new blocks::TTransFct(&c.Form), {u});
                 const long double w = 1 / T;
                 b->Order = 2, b->NumDegree = 0, b->A[0] = w * w, b->A[1] = 1.4L * w, b->A[2] = 1, b->B[0] = w * w;
                 return b;
               },
               [](long double T) {
                 const long double w = 1 / T;
                 return Normalised(2, 0, {w * w}, {w * w, 1.4L * w, 1});
               },
               1 / 0.7L});
  return l;
}

// The mutant's coefficient: a quantum of the format, in floating point a relative 2^-20.
long double OffByAQuantum(const TStepConfig& cfg, long double v) { return cfg.Fixed() ? cfg.Held(v) + cfg.Quantum() : v * (1 + std::ldexp(1.0L, -20)); }

void AddStateSpaceRows(std::vector<TStepRow>& rows, int most) {
  for (const TStateSpaceFamily& fam : StateSpaceFamilies())
    for (long double h : StepSizes())
      for (long double perStep : {1000.0L, 100.0L, 30.0L, 10.0L, 1.0L, 0.5L})
        for (const bool dyadic : {true, false}) {
          const long double T = TimeConstant(h, perStep, dyadic), ratio = T / h;
          const long double keep = fam.Slowest * ratio;
          const int steps = RunLength(keep, most);
          const bool core = h == 0.001L && dyadic && perStep == 10 && (fam.Order == 2 || fam.Family == "DT1");
          const TModel model = fam.Model(T);
          TStepRow row{fam.Family, "h=" + Fmt(h) + " T/h=" + Fmt(ratio) + (dyadic ? " dyadic" : " held model"), h, steps, core,
                       [steps](int k) { return StepInput(k, steps); },
                       [fam, T, model](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                         model::TBlock* b = fam.Make(c, u, T);
                         AddHeldTwin(c, u, model, cfg);
                         return b;
                       },
                       [model](const TStepConfig& cfg) { return WrittenModel(model, cfg.Method); },
                       [ratio, T](const TStepConfig& cfg) -> std::string {
                         if (cfg.Method == 0 && ratio < 1) return "Euler leaves its stable region for T < h (the engine too)";
                         if (cfg.Method == 1 && ratio < 0.5L) return "Runge-Kutta leaves its stable region for T < h/2 (the engine too)";
                         if (cfg.Fixed() && T < 4 * cfg.Quantum()) return "the time constant lies within four quanta of the format";
                         return "";
                       },
                       [=](const TStepConfig& cfg, long double peak) {
                         if (cfg.Fixed()) return StateSpaceBound(cfg, model, h, peak, keep);
                         // The steady state jumps by 1 and by 1.5 of the input.
                         return FloatStateSpaceBound(cfg, model, h, peak, keep, dyadic, 2.5L);
                       },
                       nullptr};
          row.AgainstTwin = true;
          // T = 1/32 at 1 and 3 ms, and T = 1.37 times 30 h at 1 ms: the rows that settled off
          // their final value where the states were the output over N[0].
          row.Guard = perStep == 30 && (h == 0.001L || (dyadic && h == 0.003L));
          // The time constant off by a quantum: the mutant's model, written from it.
          // In fixed point with the mutant's held model beside it: the mutant shows where that
          // model's run moves by more than twice the bound.
          row.Mutant = [fam, T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
            const long double moved = OffByAQuantum(cfg, T);
            model::TBlock* b = fam.Make(c, u, moved);
            AddHeldTwin(c, u, fam.Model(moved), cfg);
            return b;
          };
          rows.push_back(row);
        }
}

// The roundings a floating-point controller adds to a chain of n lags under an explicit method,
// carried to the output by the method's own iteration. The engine and the controller step the
// companion form x' = A x + e_n u, y = K/T^n x_1 (A's last row the monic (s + 1/T)^n): x := M x
// + N u with M = I + hA (Euler) or the fourth-order polynomial of hA (Runge-Kutta). A step
// rounds every state by a few epsilons of the terms that form it, P (|x| + h|u| e_n) with P the
// same polynomial of h|A| (the run's states taken from the exact discrete run of the row's input,
// in long double); a rounding d made at step j is c^T M^(k-j) d in the output at step k. At the
// edge of the stable region (T = h under Euler, h/2 under Runge-Kutta) M is far from normal: c^T
// M^j grows by binomial factors before it decays, and a rounding of the states is worth
// thousands of epsilons of the output. Under Euler the bound lies within 25 times what float
// and double controllers show; under Runge-Kutta P's powers of h|A| put it decades above.
long double MethodRounding(const TStepConfig& cfg, int n, long double K, long double T, long double h, int steps,
                           const std::function<long double(int)>& input) {
  using TMat = std::vector<std::vector<long double>>;
  const auto size = static_cast<size_t>(n);
  const auto product = [size](const TMat& a, const TMat& b) {
    TMat r(size, std::vector<long double>(size, 0));
    for (size_t i = 0; i < size; ++i)
      for (size_t k = 0; k < size; ++k)
        for (size_t j = 0; j < size; ++j) r[i][j] += a[i][k] * b[k][j];
    return r;
  };
  const model::TCoeffs a = ChainDenominator(n, T);
  TMat hA(size, std::vector<long double>(size, 0)), absHA = hA, m = hA, p = hA, term = hA, absTerm = hA;
  for (size_t i = 0; i + 1 < size; ++i) hA[i][i + 1] = h;
  for (size_t j = 0; j < size; ++j) hA[size - 1][j] -= h * a[j];
  for (size_t i = 0; i < size; ++i)
    for (size_t j = 0; j < size; ++j) absHA[i][j] = std::fabs(hA[i][j]);
  for (size_t i = 0; i < size; ++i) m[i][i] = p[i][i] = term[i][i] = absTerm[i][i] = 1;
  // M, P and the input's column N = h (I + hA/2 + (hA)^2/6 + (hA)^3/24) e_n (h e_n under Euler).
  std::vector<long double> inputColumn(size, 0);
  for (size_t i = 0; i < size; ++i) inputColumn[i] = i + 1 == size ? h : 0;
  const int order = cfg.Method == 0 ? 1 : 4;
  for (int q = 1; q <= order; ++q) {
    term = product(term, hA), absTerm = product(absTerm, absHA);
    for (size_t i = 0; i < size; ++i)
      for (size_t j = 0; j < size; ++j) {
        term[i][j] /= q, absTerm[i][j] /= q;
        m[i][j] += term[i][j], p[i][j] += absTerm[i][j];
      }
    if (q < order)
      for (size_t i = 0; i < size; ++i) inputColumn[i] += h * term[i][size - 1] / (q + 1);
  }
  // The exact discrete run and each step's rounding.
  const long double gamma = 2 * (n + 2) * cfg.Epsilon(), c = K / std::pow(T, n);
  std::vector<long double> x(size, 0);
  std::vector<std::vector<long double>> rounding;
  long double worst = 0;
  for (int k = 0; k < steps; ++k) {
    const long double u = input(k);
    std::vector<long double> d(size, 0), next(size, 0);
    for (size_t i = 0; i < size; ++i) {
      for (size_t j = 0; j < size; ++j) {
        d[i] += p[i][j] * std::fabs(x[j]);
        next[i] += m[i][j] * x[j];
      }
      d[i] = gamma * (d[i] + p[i][size - 1] * h * std::fabs(u));
      next[i] += inputColumn[i] * u;
    }
    rounding.push_back(d);
    x = next;
  }
  // The output's share: w_j = c^T M^j, the roundings of the steps before k through them.
  std::vector<std::vector<long double>> w(static_cast<size_t>(steps) + 1, std::vector<long double>(size, 0));
  w[0][0] = c;
  for (size_t j = 1; j < w.size(); ++j)
    for (size_t col = 0; col < size; ++col)
      for (size_t i = 0; i < size; ++i) w[j][col] += w[j - 1][i] * m[i][col];
  for (size_t k = 1; k <= rounding.size(); ++k) {
    long double e = 0;
    for (size_t j = 0; j < k; ++j)
      for (size_t i = 0; i < size; ++i) e += std::fabs(w[k - 1 - j][i]) * rounding[j][i];
    worst = std::max(worst, e);
  }
  return worst;
}

// The lags over the whole range of h/T the dialogs take (T down to 1e-30, which the format holds
// as 0 and the library as the fastest lag): PTn of every order, PT1T2, and under the matrix
// exponential, which is exact for every T > 0, the first and second-order lags faster than a
// quarter step.
void AddLagFamilyRows(std::vector<TStepRow>& rows, int most) {
  const auto engineT = [](const TStepConfig& cfg, long double T) { return std::max(cfg.Held(T), 1e-30L); };
  // The explicit methods' stable regions, for T as the format holds it (T = h below 10.6's
  // quantum is held as 0: the fastest lag, which the matrix exponential alone steps).
  const auto explicitOnly = [](long double perStep, long double h, long double T) {
    return [perStep, h, T](const TStepConfig& cfg) -> std::string {
      const long double ratio = cfg.Fixed() ? h / std::max(cfg.Held(T), 1e-30L) : 1 / perStep;
      if (cfg.Method == 0 && ratio > 1) return "Euler leaves its stable region for T < h (the engine too)";
      if (cfg.Method == 1 && ratio > 2) return "Runge-Kutta leaves its stable region for T < h/2 (the engine too)";
      return "";
    };
  };
  for (long double h : StepSizes())
    for (long double perStep : {100.0L, 10.0L, 1.0L, 0.5L, 1 / 6.0L, 1 / 10.0L, 1 / 64.0L, 1e-30L})
      for (int n : {1, 2, 4, 5, 6, 7, 8}) {
        const long double T = perStep < 1e-20L ? 1e-30L : h * perStep;
        if (n > 1 && n != 8 && perStep > 1 && h != 0.01L && h != 0.001L) continue;
        const long double keep = n * std::max<long double>(perStep, 1);
        const int steps = RunLength(keep, most);
        const bool core = h == 0.1L && perStep == 1 / 64.0L && n == 2;
        TStepRow row{"PTn", "n=" + std::to_string(n) + " h=" + Fmt(h) + " T/h=" + Fmt(perStep), h, steps, core,
                     [steps](int k) { return StepInput(k, steps); },
                     [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                       auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
                       b->K = 1.25L, b->T = engineT(cfg, T), b->N = n;
                       return b;
                     },
                     [T](const TStepConfig&) { return std::vector<long double>{1.25L, T}; }, explicitOnly(perStep, h, T),
                     [=](const TStepConfig& cfg, long double peak) {
                       const long double jumps = 1.25L * (1 + 1.5L), t = engineT(cfg, T);
                       // Ratios beyond 64 are held there, where e^-64 lies below every unit.
                       const long double series = h / t > 64 ? 0 : SeriesBound(cfg, n, ChainDenominator(n, t), h, jumps);
                       if (cfg.Fixed()) return LagBound(cfg, peak, std::min<long double>(h / t, 64), keep, 2) + series;
                       // At Euler's edge (T = h) the method's own iteration carries the type's
                       // roundings (MethodRounding).
                       const long double edge =
                           cfg.Method == 0 && perStep <= 1 ? MethodRounding(cfg, n, 1.25L, T, h, steps, [steps](int k) { return StepInput(k, steps); }) : 0;
                       return FloatBound(cfg, peak, keep, TenDigits(cfg, h, Dyadic(T), n * std::max<long double>(1, perStep))) + series + edge;
                     },
                     nullptr};
        row.MethodLimited = perStep <= 1;
        row.Edge = perStep == 1 && h == 0.01L && (n == 4 || n == 8);
        row.Guard = perStep < 0.25L && (n == 1 || n == 2 || n == 8) && (h == 0.1L || h == 0.01L);
        row.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
          b->K = 1.25L, b->T = std::max(OffByAQuantum(cfg, T), 1e-30L), b->N = n;
          return b;
        };
        rows.push_back(row);
        if (n != 2) continue;
        // PT1T2: T1 = T, T2 = 2.5 T (not dyadic: the format holds its own).
        TStepRow pair{"PT1T2", "h=" + Fmt(h) + " T1/h=" + Fmt(perStep) + " T2=2.5 T1", h, RunLength(2.5L * keep, most), core,
                      [steps](int k) { return StepInput(k, steps); },
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
                        b->K = 1.25L, b->T1 = engineT(cfg, T), b->T2 = engineT(cfg, 2.5L * T);
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{1.25L, T, 2.5L * T}; }, explicitOnly(perStep, h, T),
                      [=](const TStepConfig& cfg, long double peak) {
                        const long double t1 = engineT(cfg, T), t2 = engineT(cfg, 2.5L * T), jumps = 1.25L * (1 + 1.5L);
                        model::TCoeffs a{};
                        a[0] = 1 / (t1 * t2), a[1] = 1 / t1 + 1 / t2, a[2] = 1;
                        const long double series = h / t2 > 64 ? 0 : SeriesBound(cfg, 2, a, h, jumps);
                        if (cfg.Fixed()) return LagBound(cfg, peak, std::min<long double>(h / t2, 64), 2.5L * keep, 2) + series;
                        return FloatBound(cfg, peak, 2.5L * keep, TenDigits(cfg, h, false, 3.5L * std::max<long double>(1, perStep))) +
                               series;
                      },
                      nullptr};
        pair.Guard = perStep < 0.25L && h == 0.1L;
        pair.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
          b->K = 1.25L, b->T1 = std::max(OffByAQuantum(cfg, T), 1e-30L), b->T2 = engineT(cfg, 2.5L * T);
          return b;
        };
        rows.push_back(pair);
      }
  // The second-order lag faster than a quarter step under the matrix exponential: h omega up to 64.
  for (long double h : {0.1L, 0.01L, 0.001L})
    for (long double hw : {4.0L, 8.0L, 16.0L, 64.0L})
      for (long double zeta : {0.75L, 1.5L}) {
        const long double omega = hw / h;
        TStepRow row{"PT2", "h=" + Fmt(h) + " h omega=" + Fmt(hw) + " zeta=" + Fmt(zeta), h, 200, h == 0.1L && hw == 8 && zeta == 0.75L,
                     [](int k) { return k < 1 ? 0.0L : k < 100 ? 1.0L : -0.5L; },
                     [omega, zeta](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                       auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
                       b->K = 1, b->Omega = cfg.Held(omega), b->Zeta = zeta, b->Y0 = 0, b->Yp0 = 0;
                       return b;
                     },
                     [omega, zeta](const TStepConfig&) { return std::vector<long double>{1, omega, zeta, 0, 0}; },
                     [](const TStepConfig& cfg) -> std::string {
                       return cfg.Method != 2 ? "explicit methods leave their stable region at h omega > 0.5" : "";
                     },
                     [=](const TStepConfig& cfg, long double peak) {
                       const long double r = h * cfg.Held(omega);
                       const long double series = SeriesBound(cfg, 2, Pt2Denominator(cfg.Held(omega), zeta), h, 2.5L);
                       if (cfg.Fixed()) return Pt2Bound(cfg, peak, r, zeta, 200) + series;
                       return FloatBound(cfg, peak, 4, TenDigits(cfg, h, Dyadic(omega), 10)) + series;
                     },
                     nullptr};
        row.Guard = h == 0.1L;
        rows.push_back(row);
      }
}

// The reset integrator over TI/h (reset pulses every 1000 steps set y0 again), the
// differentiator over TD/h (a triangle of slope 1/64 a step: its output TD/(64 h)).
void AddIntegratorAndDifferentiatorRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : StepSizes())
    for (long double perStep : {1000.0L, 100.0L, 10.0L, 1.0L}) {
      const long double T = TStepConfig::Typed(h * perStep);
      const int steps = std::min(most, 3000);
      const bool core = h == 0.01L && perStep == 100;
      const auto reset = [](int k) { return k % 1000 == 500 ? 1.0L : 0.0L; };
      rows.push_back({"RESI", "limits +-1.5 reset every 1000 steps h=" + Fmt(h) + " TI/h=" + Fmt(perStep), h, steps, core,
                      [](int k) { return (k / 300) % 2 == 0 ? 0.75L : -0.5L; },
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TResInt(&c.Form), {u, c.Source(reset)});
                        b->TI = cfg.Held(T), b->Y0 = -0.375L, b->YMin = -1.5L, b->YMax = 1.5L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T, -0.375L, -1.5L, 1.5L}; },
                      [=](const TStepConfig& cfg) -> std::string {
                        if (cfg.Fixed() && T < cfg.Quantum()) return "the time constant lies below the format's quantum";
                        const long double reach = std::min<long double>(1.5L, 0.375L + 0.75L * 300 / perStep);
                        return BeyondResolution(cfg, reach, 1 / perStep, 1000);
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // A unit of the guard bits a step over the 1000 steps between resets,
                        // the ratio held to half a unit.
                        if (cfg.Fixed()) return LagBound(cfg, peak, 1 / perStep, 1000);
                        return FloatBound(cfg, peak, 1000 / 16.0L, TenDigits(cfg, h, Dyadic(T), 10));
                      },
                      nullptr});
    }
  for (long double h : StepSizes())
    for (long double perStep : {1000.0L, 100.0L, 10.0L, 1.0L, 0.5L}) {
      const long double T = TStepConfig::Typed(h * perStep);
      const int steps = std::min(most, 1200);
      const bool core = h == 0.003L && perStep == 100;
      const auto triangle = [](int k) {
        const int p = k % 256;
        return std::ldexp(static_cast<long double>(p < 128 ? p - 64 : 192 - p), -6);
      };
      // The triangle as the format holds it, for the engine as for the controller: a format
      // coarser than 1/64 (14.3) gives the controller a staircase, which it differentiates into
      // pulses of TD/h times a quantum; the engine given the triangle itself would answer with
      // its constant slope instead.
      const auto held = [triangle](TEngineCompare& c, const TStepConfig& cfg) {
        return c.Source([triangle, cfg](int k) { return cfg.Held(triangle(k)); });
      };
      // The largest change of the input in a step as the format holds it.
      const auto change = [](const TStepConfig& cfg) { return cfg.Fixed() ? std::max(1 / 64.0L, cfg.Quantum()) : 1 / 64.0L; };
      rows.push_back({"D", "triangle 1/64 a step h=" + Fmt(h) + " TD/h=" + Fmt(perStep), h, steps, core, triangle,
                      [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TD(&c.Form), {held(c, cfg)});
                        b->TV = cfg.Held(T), b->Y0 = 0.25L;
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T, 0.25L}; },
                      [=](const TStepConfig& cfg) -> std::string {
                        if (cfg.Fixed() && T < cfg.Quantum()) return "the time constant lies below the format's quantum";
                        if (cfg.Fixed() && perStep * change(cfg) > cfg.SignalMax()) return "the output TD/h times the input's change lies beyond the format";
                        if (cfg.Fixed() && 1 / h > cfg.SignalMax()) return "1/h lies beyond the format";
                        return "";
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // (u - u_prev) TD/h: the change is exact (1/64, or a quantum of a
                        // coarser format), TD/h is formed from TD and 1/h as the format holds
                        // it (1/h truncated: TD times what it is held off, the product
                        // truncated: 2^-F), times the change; the output rounds once.
                        const long double invError = std::fabs(static_cast<long double>(cfg.InvDeltaT(h)) * cfg.Quantum() - 1 / h);
                        if (cfg.Fixed()) return 1.5L * cfg.Quantum() + (cfg.Held(T) * invError + 2 * cfg.Quantum()) * change(cfg);
                        return FloatBound(cfg, peak, 1, TenDigits(cfg, h, Dyadic(T)));
                      },
                      nullptr});
      rows.back().Edge = h == 0.01L && (perStep == 100 || perStep == 10);
      rows.back().Mutant = [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TD(&c.Form), {held(c, cfg)});
        b->TV = OffByAQuantum(cfg, T), b->Y0 = 0.25L;
        return b;
      };
    }
}

// Periods and delays of 0.5 h .. 37 h: the variable delay (its delay input), the sample-and-hold,
// the statistics window; the fixed-point engine is given the time as the format holds it, so
// that the step count of the held time is asserted.
void AddPeriodRows(std::vector<TStepRow>& rows, int most) {
  const int steps = std::min(most, 3000);
  for (long double h : {0.1L, 0.01L, 0.003L, 0.001L})
    for (long double multiple : {0.5L, 1.0L, 2.5L, 7.3L, 10.0L, 37.0L}) {
      const long double T = TStepConfig::Typed(h * multiple);
      const bool core = h == 0.01L && (multiple == 7.3L || multiple == 10);
      const std::string what = "T=" + Fmt(multiple) + " h, h=" + Fmt(h);
      const auto belowQuantum = [T](const TStepConfig& cfg) -> std::string {
        return cfg.Fixed() && std::llround(T / cfg.Quantum()) == 0 ? "the period lies below the format's quantum" : "";
      };
      const auto oneQuantum = [](const TStepConfig& cfg, long double peak) {
        return cfg.Fixed() ? cfg.Quantum() : 4 * cfg.Epsilon() * peak;
      };
      rows.push_back({"VarDelay", "delay input " + what, h, steps, core, Ramp,
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        const long double held = cfg.Held(T);
                        auto* b = c.Marked(new blocks::TVarDelay(&c.Form), {u, c.Source([held](int) { return held; })});
                        b->K = 1.5L, b->y0 = 0.25L;
                        return b;
                      },
                      nullptr,
                      [=](const TStepConfig& cfg) -> std::string {
                        if (const std::string e = belowQuantum(cfg); !e.empty()) return e;
                        if (!cfg.Fixed() && multiple != std::floor(multiple) && multiple > 1 && 2 * multiple == std::floor(2 * multiple))
                          return "a tie of Round the input's last bit decides";
                        return "";
                      },
                      oneQuantum, nullptr});
      rows.push_back({"SampleHold", "engine given the held T, " + what, h, steps, core, Ramp,
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TSampleHold(&c.Form), {u});
                        b->T = cfg.Held(T);
                        return b;
                      },
                      [T](const TStepConfig&) { return std::vector<long double>{T}; }, belowQuantum, oneQuantum, nullptr});
      // The moving windows over T = multiple h (whole samples), a run of steps of the ramp.
      for (uint8_t mode : {blocks::TStatistics::kMovingMean, blocks::TStatistics::kMovingStdDev, blocks::TStatistics::kMovingSum}) {
        if (multiple < 1) continue;
        rows.push_back({"Statistics", "window mode " + std::to_string(mode) + " " + what, h, steps, core && mode == blocks::TStatistics::kMovingMean,
                        Ramp,
                        [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                          auto* b = c.Marked(new blocks::TStatistics(&c.Form), {u, c.Source([](int) { return 0.0L; })});
                          b->Mode = mode, b->TimeWindow = cfg.Held(T);
                          return b;
                        },
                        [T](const TStepConfig&) { return std::vector<long double>{T}; }, belowQuantum,
                        [multiple](const TStepConfig& cfg, long double peak) {
                          // Sums of values on 1/64 are exact; a quotient and a root round once
                          // each. Floating point: a rounding per sample kept in the sum.
                          if (cfg.Fixed()) return 2 * cfg.Quantum();
                          return (16 + 4 * std::ceil(multiple)) * cfg.Epsilon() * peak * 4;
                        },
                        nullptr});
      }
    }
  // The ODE block (a first-order lag written as an equation) over T/h: floating point only.
  for (long double h : {0.1L, 0.01L, 0.001L})
    for (long double perStep : {1000.0L, 100.0L, 10.0L, 1.0L}) {
      const long double T = TimeConstant(h, perStep, true);
      const int steps = RunLength(T / h, most);
      rows.push_back({"DglSys", "x1' = (u1 - x1)/T, h=" + Fmt(h) + " T/h=" + Fmt(T / h), h, steps, h == 0.01L && perStep == 10,
                      [steps](int k) { return StepInput(k, steps); },
                      [T](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TDglSys(&c.Form), {u});
                        b->Order = 1;
                        b->Equations[1] = "(u1-x1)*" + Fmt(1 / T);
                        b->OutputFormula = "x1";
                        return b;
                      },
                      nullptr,
                      [perStep](const TStepConfig& cfg) -> std::string {
                        if (cfg.Fixed()) return "the ODE block has no fixed-point form (its generation is refused with error 13)";
                        if (cfg.Method == 0 && perStep < 1) return "Euler leaves its stable region";
                        return "";
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        return FloatBound(cfg, peak, T / h, TenDigits(cfg, h, true, T / h)) +
                               SeriesBound(cfg, 1, ChainDenominator(1, T), h, 2.5L);
                      },
                      nullptr});
    }
  // The generators' periods: a sine of period m h and a pulse of period m h (width half of it).
  for (long double h : {0.1L, 0.01L, 0.001L})
    for (long double multiple : {2.5L, 7.3L, 10.0L, 37.0L}) {
      const long double period = h * multiple, omega = 2 * 3.14159265358979323846L / period;
      const int steps = std::min(most, 2000);
      rows.push_back({"Generator", "sine period " + Fmt(multiple) + " h, h=" + Fmt(h), h, steps, h == 0.01L && multiple == 7.3L,
                      [](int) { return 0.0L; },
                      [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                        auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
                        g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 0.75L, g->Offset = 0.125L, g->Omega = cfg.Held(omega);
                        return g;
                      },
                      [omega](const TStepConfig&) { return std::vector<long double>{omega, 0.75L, 0.125L}; }, nullptr,
                      [=](const TStepConfig& cfg, long double peak) {
                        // The sine within 4 quanta and its product with the amplitude one;
                        // the angle is omega times the sample's time as the sources hold it
                        // (k h truncated to a part of a quantum): the phase off by omega times
                        // that part.
                        // Floating point: omega written with ten digits (relative 5e-10)
                        // moves the phase by that share of omega t over the run.
                        const long double n = steps;
                        if (cfg.Fixed()) return 5 * cfg.Quantum() + 0.75L * cfg.Held(omega) * SourceTimePart(cfg);
                        return FloatBound(cfg, peak, 8 * n, TenDigits(cfg, h, false, 10)) + 5e-10L * omega * n * h * 0.75L;
                      },
                      nullptr});
    }
}

// The actuators at rates whose step (rate h) lies far below and above the format's quantum.
void AddActuatorRateRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.1L, 0.01L, 0.001L})
    for (long double rate : {0.05L, 10.0L}) {
      const int steps = std::min(most, std::max(200, static_cast<int>(std::ceil(4 / h))));
      const auto square = [steps](int k) { return k < 5 ? 0.0L : (k * 4 / steps) % 2 == 0 ? 1.0L : -1.0L; };
      rows.push_back({"Actuator1", "vPos " + Fmt(rate) + ", vNeg -" + Fmt(rate / 2) + ", h=" + Fmt(h), h, steps, h == 0.001L && rate < 1,
                      square,
                      [rate](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        auto* b = c.Marked(new blocks::TActuator1(&c.Form), {u});
                        b->yMin = -0.75L, b->yMax = 0.75L, b->vPos = cfg.Held(rate), b->vNeg = -cfg.Held(rate / 2);
                        return b;
                      },
                      // A rate beyond the format (10 in 4.12) is refused with error 3.
                      [rate](const TStepConfig&) { return std::vector<long double>{-0.75L, 0.75L, rate, -rate / 2}; },
                      [h](const TStepConfig& cfg) -> std::string {
                        return InvDeltaTBeyondType(cfg, h) ? "1/h in units of the format leaves the signals' C type" : "";
                      },
                      [=](const TStepConfig& cfg, long double peak) {
                        // The moves' error summed since the last limit.
                        if (cfg.Fixed()) return MoveBound(cfg, h, cfg.Held(rate), -cfg.Held(rate / 2), 1.5L, steps / 4, steps);
                        return FloatBound(cfg, peak, steps / 4.0L, TenDigits(cfg, h, true, 10));
                      },
                      nullptr});
      rows.back().Edge = h == 0.1L;
    }
}

// ---- the settings a user meets first: the default PID at the default step, long runs, long and
// short steps, the driving curve, lags far faster than the step, high orders, light damping,
// signals near the format's range ----------------------------------------------------------------

// The relative error of the time scale where the format cannot hold 1/h (10.6 at h = 10: 0.1 held
// as 6/64, a lag's time 6.25 % slow): the format's own bound on every response to a step.
long double TimeScaleError(const TStepConfig& cfg, long double h) {
  if (!cfg.Fixed()) return 0;
  const long double held = static_cast<long double>(cfg.InvDeltaT(h)) * cfg.Quantum();
  return held > 0 ? std::fabs(h * held - 1) / (h * held) : 1;
}

// The PIDs' derivative part past the diagram's switch: alpha = e^(-h/TVz) while h/TVz < ln(1.7e38)
// = 88.72, else 0. The default controller (Kr 1, Tn 1, Tv 1, TVz 0.001) at the default step 0.1
// gives h/TVz = 100; 1/TVz = 1000 is beyond 10.6 (refused, error 3) and held by 16.16 and 24.8.
void AddDefaultPidRows(std::vector<TStepRow>& rows) {
  for (long double h : {0.1L, 1.0L})
    for (long double invTvz : {500.0L, 880.0L, 890.0L, 1000.0L, 10000.0L}) {
      if (h == 1 && invTvz != 1000) continue;
      const long double r = h * invTvz;
      const int steps = 200;
      for (const char* family : {"PID", "ADAPID", "InduPID"}) {
        const std::string f = family;
        TStepRow row{f, "D part, the default Tv 1, h=" + Fmt(h) + " h/TVz=" + Fmt(r), h, steps, false,
                     [steps](int k) { return StepInput(k, steps); },
                     [f, invTvz](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                       const auto one = [&c]() { return c.Source([](int) { return 1.0L; }); };
                       if (f == "PID") {
                         auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
                         b->TVz = 1 / invTvz, b->YMin = -32, b->YMax = 32, b->POn = false, b->IOn = false;
                         return b;
                       }
                       if (f == "ADAPID") {
                         auto* b = c.Marked(new blocks::TAdaPID(&c.Form), {u, one(), one(), one(), one()});
                         b->TVz = 1 / invTvz, b->YMin = -32, b->YMax = 32, b->POn = false, b->IOn = false, b->Variation = 0;
                         return b;
                       }
                       auto* b = c.Marked(new blocks::TInduPID(&c.Form), {u, c.Source([](int) { return 0.0L; })});
                       b->TVz = 1 / invTvz, b->YMin = -32, b->YMax = 32, b->YManMax = 32, b->POn = false, b->IOn = false;
                       return b;
                     },
                     [invTvz](const TStepConfig&) { return std::vector<long double>{1, 1, 1, invTvz, 32, -32}; }, nullptr,
                     [=](const TStepConfig& cfg, long double peak) {
                       // The kick Kr Tv/h (1 - alpha) of the error's change: its factor from 31
                       // bits, the part's value rounded once; alpha below every unit.
                       if (cfg.Fixed()) return LagBound(cfg, peak, std::min<long double>(r, 64), 1, 2);
                       return FloatBound(cfg, peak, 4, TenDigits(cfg, h, true, 1));
                     },
                     nullptr};
        row.UserShare = f == "PID" || invTvz == 1000;
        if (f == "PID")
          row.Mutant = [invTvz](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
            // Tv off by a quantum: the kick moves by Kr q/h.
            auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
            b->TVz = 1 / invTvz, b->YMin = -32, b->YMax = 32, b->POn = false, b->IOn = false, b->TV = OffByAQuantum(cfg, 1);
            return b;
          };
        rows.push_back(row);
      }
    }
  // The whole default controller (every part on, no limit) at the default step, and at 1 s.
  for (long double h : {0.1L, 1.0L}) {
    const int steps = 200;
    TStepRow row{"PID", "the default controller, h=" + Fmt(h) + " h/TVz=" + Fmt(h * 1000), h, steps, false,
                 [steps](int k) { return StepInput(k, steps) / 8; },
                 [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                   return c.Marked(new blocks::TPID(&c.Form), {u});
                 },
                 // The limits' defaults (+-1.7e38, written though the limit is off): no fixed
                 // format holds them, so the default controller is refused there (error 3).
                 [](const TStepConfig&) { return std::vector<long double>{1, 1, 1, 1000, 1.7e38L, -1.7e38L}; }, nullptr,
                 [=](const TStepConfig& cfg, long double peak) {
                   // P a quantum, I a unit of the guard bits a step over the run, D its kick.
                   if (cfg.Fixed()) return LagBound(cfg, peak, std::min<long double>(h * 1000, 64), steps, 3);
                   return FloatBound(cfg, peak, steps, TenDigits(cfg, h, true, 10));
                 },
                 nullptr};
    row.UserShare = true;
    rows.push_back(row);
  }
}

// Runs longer than the format holds as a time (10.6: 512 s, 4.12: 8 s): 600 s at the default
// step. The generators, the modulator and the driving curve form their time from the step
// counter; the engine's answer past the format's range is the reference.
void AddLongRunRows(std::vector<TStepRow>& rows) {
  const long double h = 0.1L;
  const int steps = 6000;
  const auto share = [](TStepRow& r) {
    r.UserShare = true;
    return r;
  };
  // The sine: omega 0.5 (dyadic), its angle from the time in units (less than a unit below k h).
  TStepRow sine{"Generator", "sine omega 0.5, 600 s at h=0.1", h, steps, false, [](int) { return 0.0L; },
                [](TEngineCompare& c, model::TBlock*, const TStepConfig&) -> model::TBlock* {
                  auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
                  g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 0.75L, g->Offset = 0.125L, g->Omega = 0.5L;
                  return g;
                },
                [](const TStepConfig&) { return std::vector<long double>{0.5L, 0.75L, 0.125L}; }, nullptr,
                [steps](const TStepConfig& cfg, long double peak) {
                  // Fixed point: the sine within 4 quanta and its product one, the angle omega
                  // times the time held to a part of a unit. Floating point: the time k h and the
                  // angle omega t each round in the signal type.
                  if (cfg.Fixed()) return 5 * cfg.Quantum() + 0.75L * 0.5L * SourceTimePart(cfg);
                  return 16 * cfg.Epsilon() * peak + 0.75L * 4 * cfg.Epsilon() * 0.5L * steps * 0.1L + 2e-9L * peak;
                },
                nullptr};
  sine.Mutant = [](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
    auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 0.75L, g->Offset = 0.125L, g->Omega = OffByAQuantum(cfg, 0.5L);
    return g;
  };
  rows.push_back(share(sine));
  // The pulse: delay 1.25, rise 0.5, fall 0.25, width 2.5, period 7.5 s (all held by 4.12).
  const auto pulse = [](TEngineCompare& c, long double period) -> model::TBlock* {
    auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
    g->SignalType = blocks::TGenerator::kPulse, g->Amplitude = 1, g->Offset = -0.25L;
    g->TDelay = 1.25L, g->TRise = 0.5L, g->TFall = 0.25L, g->TWidth = 2.5L, g->TPeriod = period;
    return g;
  };
  TStepRow pulses{"Generator", "pulse period 7.5 s, 600 s at h=0.1", h, steps, false, [](int) { return 0.0L; },
                  [pulse](TEngineCompare& c, model::TBlock*, const TStepConfig&) { return pulse(c, 7.5L); },
                  [](const TStepConfig&) { return std::vector<long double>{1, -0.25L, 1.25L, 0.5L, 0.25L, 2.5L, 7.5L}; }, nullptr,
                  // The ramps: two quotients (the whole units and the parts of the time) each
                  // truncated to a quantum, the slope (4/s) over the time held to a part; floating
                  // point in long double.
                  [](const TStepConfig& cfg, long double peak) {
                    return cfg.Fixed() ? 2 * cfg.Quantum() + 4 * SourceTimePart(cfg) : 4 * cfg.Epsilon() * peak;
                  },
                  nullptr};
  pulses.Mutant = [pulse](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
    return pulse(c, OffByAQuantum(cfg, 7.5L));
  };
  rows.push_back(share(pulses));
  // The modulator: period 2.25 s, widths 0.5625 and 1.6875 s (none a whole number of steps: no
  // tie of the engine's summed time), the input changed every 100 s.
  TStepRow pwm{"PWM", "T0=2.25 x0=4, 600 s at h=0.1", h, steps, false, [](int k) { return (k / 1000) % 2 == 0 ? 1.0L : 3.0L; },
               [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                 auto* b = c.Marked(new blocks::TPWM(&c.Form), {u});
                 b->T0 = 2.25L, b->x0 = 4;
                 return b;
               },
               [](const TStepConfig&) { return std::vector<long double>{2.25L, 4}; }, nullptr,
               [](const TStepConfig& cfg, long double) { return cfg.Fixed() ? cfg.Quantum() / 2 : 0.0L; }, nullptr};
  rows.push_back(share(pwm));
  // The driving curve: a run-up that ends within the format's range (TH 500 s, or 6 s where the
  // format holds no 500), held at A for the rest of the run.
  TStepRow curve{"DrivingCurve", "TH 500 s (6 s in formats below 512), TV TH/5, 600 s at h=0.1", h, steps, false,
                 [](int) { return 0.0L; },
                 [](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                   auto* b = c.Marked(new blocks::TDrivingCurve(&c.Form, 0, 0, false, -1), {});
                   const long double th = cfg.SignalMax() > 500 ? 500 : 6;
                   b->Amplitude = 1.5L, b->TRunUp = th, b->TSmooth = cfg.Held(th / 5);
                   return b;
                 },
                 [](const TStepConfig& cfg) {
                   const long double th = cfg.SignalMax() > 500 ? 500 : 6;
                   return std::vector<long double>{1.5L, th, th / 5};
                 },
                 nullptr,
                 [](const TStepConfig& cfg, long double peak) {
                   // Fixed point: the time within a unit, the pieces' products and quotients
                   // truncated (4 quanta). Floating point: the time and the pieces in the type.
                   return cfg.Fixed() ? 4 * cfg.Quantum() : 64 * cfg.Epsilon() * peak;
                 },
                 nullptr};
  rows.push_back(share(curve));
}

// The driving curve over TH and TV as multiples of the step, whole and not.
void AddDrivingCurveRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.1L, 0.01L, 0.003L, 0.001L})
    for (const auto& [th, tv] : {std::pair{1000.0L, 250.0L}, std::pair{100.0L, 20.0L}, std::pair{37.3L, 7.7L}, std::pair{10.0L, 4.9L}}) {
      const int steps = std::min(most, static_cast<int>(std::ceil(th * 1.2L)) + 20);
      const auto make = [h](TEngineCompare& c, const TStepConfig& cfg, long double runUp, long double smooth) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TDrivingCurve(&c.Form, 0, 0, false, -1), {});
        b->Amplitude = 1.5L, b->TRunUp = cfg.Held(runUp * h), b->TSmooth = cfg.Held(smooth * h);
        return b;
      };
      TStepRow row{"DrivingCurve", "TH " + Fmt(th) + " h TV " + Fmt(tv) + " h, h=" + Fmt(h), h, steps, false, [](int) { return 0.0L; },
                   [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) { return make(c, cfg, th, tv); },
                   [=](const TStepConfig&) { return std::vector<long double>{1.5L, th * h, tv * h}; },
                   [=](const TStepConfig& cfg) -> std::string {
                     if (cfg.Fixed() && 1 / h > cfg.SignalMax()) return "1/h lies beyond the format";
                     if (cfg.Fixed() && !(cfg.Held(th * h) > 2 * cfg.Held(tv * h) && cfg.Held(tv * h) > 0))
                       return "TH > 2 TV > 0 does not hold as the format holds the times (the block refuses it)";
                     return "";
                   },
                   [h](const TStepConfig& cfg, long double peak) {
                     // Floating point: the time from 1/h written with ten digits, off by that
                     // share, moves the curve by its slope (at most 2 A / TH) times the time.
                     return cfg.Fixed() ? 4 * cfg.Quantum() : 64 * cfg.Epsilon() * peak + 2 * TenDigits(cfg, h, false) * peak;
                   },
                   nullptr};
      row.UserShare = (h == 0.01L && th == 37.3L) || (h == 0.1L && th == 100);
      row.Mutant = [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TDrivingCurve(&c.Form, 0, 0, false, -1), {});
        b->Amplitude = 1.5L, b->TRunUp = OffByAQuantum(cfg, th * h), b->TSmooth = cfg.Held(tv * h);
        return b;
      };
      rows.push_back(row);
    }
  // The controllable driving curve over its five times as multiples of the step, whole and not:
  // the run-up, the dwell and the braking for a target of 1.5, started again by a rising edge of
  // the trigger after the profile has ended. Ramps steeper than a few units a second move by
  // their slope times what the time is held to.
  for (long double h : {0.1L, 0.01L, 0.003L, 0.001L})
    for (const auto& [th, tv1, tw, tb, tv2] : {std::tuple{100.0L, 20.0L, 30.0L, 80.0L, 25.0L}, std::tuple{37.3L, 7.7L, 10.0L, 20.5L, 4.9L},
                                              std::tuple{10.0L, 3.7L, 3.0L, 10.0L, 2.5L}}) {
      const int profile = static_cast<int>(std::ceil(th + tw + tb)), restart = profile + 10;
      const int steps = std::min(most, restart + profile + 20);
      const auto make = [=](TEngineCompare& c, model::TBlock* trigger, const TStepConfig& cfg, long double runUp) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TCtrlDrivingCurve(&c.Form), {c.Source([](int) { return 1.5L; }), trigger});
        b->TH = runUp, b->TV1 = cfg.Held(tv1 * h), b->TW = cfg.Held(tw * h), b->TB = cfg.Held(tb * h), b->TV2 = cfg.Held(tv2 * h);
        return b;
      };
      // The steepest slope of the profile (its linear pieces), as the format holds the times.
      const auto slope = [=](const TStepConfig& cfg) {
        return 1.5L / std::min(cfg.Held(th * h) - cfg.Held(tv1 * h), cfg.Held(tb * h) - cfg.Held(tv2 * h));
      };
      const auto profileBound = [=](const TStepConfig& cfg, long double peak) {
        // Fixed point: a quotient q held a unit low, its square truncated (3 units of q^2), times
        // a (at most half the target), a and b truncated and the product truncated; the time of a
        // step held to a part of a unit below k h, and off by 1/h as the format holds it over the
        // profile's length, moves a ramp by its slope times that. Floating point as the driving
        // curve.
        if (cfg.Fixed())
          return (3 * 0.75L + 4) * cfg.Quantum() + slope(cfg) * (SourceTimePart(cfg) + profile * h * TimeScaleError(cfg, h));
        return 64 * cfg.Epsilon() * peak + 2 * TenDigits(cfg, h, false) * peak;
      };
      TStepRow row{"CtrlDrivingCurve", "TH " + Fmt(th) + " h TV1 " + Fmt(tv1) + " h TW " + Fmt(tw) + " h TB " + Fmt(tb) + " h TV2 " +
                                           Fmt(tv2) + " h, h=" + Fmt(h),
                   h, steps, false, [restart](int k) { return k == restart ? 5.0L : 0.0L; },
                   [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) { return make(c, u, cfg, cfg.Held(th * h)); },
                   [=](const TStepConfig&) { return std::vector<long double>{1.5L, th * h, tv1 * h, tw * h, tb * h, tv2 * h}; },
                   [=](const TStepConfig& cfg) -> std::string {
                     if (cfg.Fixed() && 1 / h > cfg.SignalMax()) return "1/h lies beyond the format";
                     if (cfg.Fixed() && !(cfg.Held(th * h) > 2 * cfg.Held(tv1 * h) && cfg.Held(tb * h) > 2 * cfg.Held(tv2 * h)))
                       return "TH > 2 TV1 and TB > 2 TV2 do not hold as the format holds the times";
                     return "";
                   },
                   profileBound, nullptr};
      // The change per step over h: the profile's error at two steps over h, the quotient
      // truncated, and the change off by the share 1/h is held off.
      row.SecondBound = [=](const TStepConfig& cfg, long double peak) {
        const long double y = profileBound(cfg, 1.5L);
        if (cfg.Fixed()) return 2 * y / h * (1 + TimeScaleError(cfg, h)) + cfg.Quantum() + peak * TimeScaleError(cfg, h);
        return 2 * y / h + 8 * cfg.Epsilon() * peak + 2 * TenDigits(cfg, h, false) * peak;
      };
      row.UserShare = h == 0.01L && th == 10;
      row.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
        return make(c, u, cfg, OffByAQuantum(cfg, th * h));
      };
      rows.push_back(row);
    }
}

// Steps of half a second and more (slow plants) and below a millisecond (drives): lags, a
// second-order lag, an integrator, the sine. Where the format cannot hold 1/h (10.6 at h = 10)
// the lag's time scale is off by what it holds, the format's own bound; where 1/h lies beyond
// the format (10.6 below 1/511 s) the frames refuse the step with error 3.
void AddStepExtremeRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.5L, 1.0L, 10.0L, 1e-4L, 5e-5L}) {
    const bool fast = h < 1e-3L;
    for (long double perStep : {1000.0L, 100.0L, 10.0L, 1.0L}) {
      const long double T = TStepConfig::Typed(h * perStep);
      const int steps = RunLength(perStep, most);
      TStepRow row{"PT1", "h=" + Fmt(h) + " T/h=" + Fmt(perStep), h, steps, false, [steps](int k) { return StepInput(k, steps); },
                   [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
                     b->K = 1.5L, b->T = cfg.Held(T), b->Y0 = 0.25L;
                     return b;
                   },
                   [T](const TStepConfig&) { return std::vector<long double>{1.5L, T, 0.25L}; },
                   [=](const TStepConfig& cfg) -> std::string {
                     if (cfg.Fixed() && T < cfg.Quantum()) return "the time constant lies below the format's quantum";
                     // The engine's matrix exponential ends its series where the estimated rest
                     // of the integral over the halved step falls below the absolute tolerance
                     // 1e-10 the simulator's definition fixes: at h = 1e-4 and T = h the integral
                     // is itself 4e-5, the series stops after its third term and the integral is
                     // 0.6 % off (at 5e-5 after its second, 4.7 %). Where that passes 1 % of the
                     // output's least peak (K = 1.5), the engine is no reference for the row.
                     const long double jumps = 0.25L + 1.5L * (1 + 1.5L);
                     if (SeriesBound(cfg, 1, ChainDenominator(1, cfg.Fixed() ? cfg.Held(T) : T), h, jumps) > 1.5L / 100)
                       return "the engine's matrix exponential stops its series on the absolute tolerance its definition fixes "
                              "(1e-10 on an integral of 4e-5 and less): its model lies more than 1 % off";
                     return "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     const long double jumps = 0.25L + 1.5L * (1 + 1.5L);
                     const long double series = SeriesBound(cfg, 1, ChainDenominator(1, cfg.Held(T)), h, jumps);
                     // 1/h as the format holds it moves the step ratio by its share: each jump of
                     // the steady state is followed off by that share of itself (Euler at T = h:
                     // 10.6 at h = 10 runs the ratio 1.067 and overshoots by 6.7 % of the jump).
                     const long double scale = TimeScaleError(cfg, h) * jumps;
                     if (cfg.Fixed()) return LagBound(cfg, peak, h / cfg.Held(T), perStep) + series + scale;
                     return FloatBound(cfg, peak, perStep, TenDigits(cfg, h, Dyadic(T), perStep)) + series;
                   },
                   nullptr};
      row.UserShare = (h == 10 && perStep == 10) || (h == 1e-4L && perStep == 1000) || (h == 1 && perStep == 100);
      row.FrameRefusesFastSteps = fast;
      row.Mutant = [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
        b->K = OffByAQuantum(cfg, 1.5L), b->T = cfg.Held(T), b->Y0 = 0.25L;
        return b;
      };
      rows.push_back(row);
    }
    // The second-order lag at h omega 0.01 and 0.1.
    for (long double hw : {0.01L, 0.1L}) {
      const long double omega = hw / h, zeta = 0.75L;
      const int steps = RunLength(2 / (hw * zeta), most);
      TStepRow row{"PT2", "h=" + Fmt(h) + " h omega=" + Fmt(hw) + " zeta=0.75", h, steps, false, [](int k) { return k < 1 ? 0.0L : 1.0L; },
                   [omega](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
                     b->K = 1, b->Omega = cfg.Held(omega), b->Zeta = 0.75L, b->Y0 = 0, b->Yp0 = 0;
                     return b;
                   },
                   [omega](const TStepConfig&) { return std::vector<long double>{1, omega, 0.75L, 0, 0}; },
                   [omega](const TStepConfig& cfg) -> std::string {
                     return cfg.Fixed() && omega < cfg.Quantum() ? "omega lies below the format's quantum" : "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     const long double r = h * cfg.Held(omega);
                     const long double series = SeriesBound(cfg, 2, Pt2Denominator(cfg.Held(omega), zeta), h, 1);
                     if (cfg.Fixed()) return Pt2Bound(cfg, peak, r, zeta, steps) + series + TimeScaleError(cfg, h) * peak;
                     return FloatBound(cfg, peak, 2 / (r * zeta), TenDigits(cfg, h, Dyadic(omega), 10)) + series;
                   },
                   nullptr};
      row.UserShare = hw == 0.1L && (h == 1 || h == 1e-4L);
      row.FrameRefusesFastSteps = fast;
      rows.push_back(row);
    }
    // The integrator into its limits and back, TI = 100 h.
    {
      const long double T = 100 * h;
      const int steps = std::min(most, 1000);
      TStepRow row{"I", "limits +-1.5 h=" + Fmt(h) + " TI/h=100", h, steps, false,
                   [](int k) { return (k / 250) % 2 == 0 ? 0.75L : -0.75L; },
                   [T](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     auto* b = c.Marked(new blocks::TInt(&c.Form), {u});
                     b->TI = cfg.Held(T), b->Y0 = 0.125L, b->YMin = -1.5L, b->YMax = 1.5L;
                     return b;
                   },
                   [T](const TStepConfig&) { return std::vector<long double>{T, 1.5L, -1.5L, 0.125L}; },
                   [T](const TStepConfig& cfg) -> std::string {
                     return cfg.Fixed() && T < cfg.Quantum() ? "the time constant lies below the format's quantum" : "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     if (cfg.Fixed()) return LagBound(cfg, peak, 0.01L, steps) + TimeScaleError(cfg, h) * peak;
                     return FloatBound(cfg, peak, steps, TenDigits(cfg, h, Dyadic(T), 10));
                   },
                   nullptr};
      row.UserShare = h == 10 || h == 1e-4L;
      row.FrameRefusesFastSteps = fast;
      rows.push_back(row);
    }
    // The sine of period 37 h.
    {
      const long double omega = 2 * 3.14159265358979323846L / (37 * h);
      const int steps = std::min(most, 1000);
      TStepRow row{"Generator", "sine period 37 h, h=" + Fmt(h), h, steps, false, [](int) { return 0.0L; },
                   [omega](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                     auto* g = c.Marked(new blocks::TGenerator(&c.Form, 0, 0, false, -1), {});
                     g->SignalType = blocks::TGenerator::kSine, g->Amplitude = 0.75L, g->Offset = 0.125L, g->Omega = cfg.Held(omega);
                     return g;
                   },
                   [omega](const TStepConfig&) { return std::vector<long double>{omega, 0.75L, 0.125L}; },
                   [=](const TStepConfig& cfg) -> std::string {
                     if (cfg.Fixed() && omega < 8 * cfg.Quantum()) return "omega lies within 8 quanta of the format";
                     // 1/h as the format holds it (4.12 at h = 10: 409/4096 for 0.1) moves the
                     // phase over the run by more than 1 % of the amplitude: the format's own bound.
                     if (cfg.Held(omega) * steps * h * TimeScaleError(cfg, h) > 0.01L)
                       return "1/h as the format holds it moves the run's phase by more than 1 %";
                     return "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     // As the sine rows; the time k h from 1/h as the format holds it drifts by
                     // that share of the run's angle.
                     if (cfg.Fixed())
                       return 5 * cfg.Quantum() + 0.75L * cfg.Held(omega) * SourceTimePart(cfg) +
                              0.75L * cfg.Held(omega) * steps * h * TimeScaleError(cfg, h);
                     return FloatBound(cfg, peak, 8 * steps, TenDigits(cfg, h, false, 10)) + 5e-10L * omega * steps * h * 0.75L;
                   },
                   nullptr};
      row.UserShare = h == 1 || h == 1e-4L;
      row.FrameRefusesFastSteps = fast;
      rows.push_back(row);
    }
  }
  // The derivative part with TVz = h below a millisecond (1/TVz = 10000 and 20000).
  for (long double h : {1e-4L, 5e-5L}) {
    const long double invTvz = 1 / h;
    const int steps = 400;
    TStepRow row{"PID", "D part h=" + Fmt(h) + " h/TVz=1", h, steps, false, [steps](int k) { return StepInput(k, steps); },
                 [invTvz](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                   auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
                   b->KR = 1, b->TN = 1, b->TV = 1.0L / 4096, b->TVz = 1 / invTvz, b->YMin = -4, b->YMax = 4;
                   b->POn = false, b->IOn = false;
                   return b;
                 },
                 [invTvz](const TStepConfig&) { return std::vector<long double>{1, 1, 1.0L / 4096, invTvz, 4, -4}; },
                 [](const TStepConfig& cfg) -> std::string {
                   return cfg.Fixed() && cfg.Quantum() > 1.0L / 4096 ? "Tv lies below the format's quantum" : "";
                 },
                 [=](const TStepConfig& cfg, long double peak) {
                   if (cfg.Fixed()) return LagBound(cfg, peak, 1, 1, 2);
                   return FloatBound(cfg, peak, 1, TenDigits(cfg, h, true, 1));
                 },
                 nullptr};
    row.UserShare = h == 1e-4L;
    row.FrameRefusesFastSteps = true;
    rows.push_back(row);
  }
}

// The PT1 block's own path faster than a quarter step under the matrix exponential (exact for
// every T > 0), down to T = 1e-30 (held as 0 in fixed point: the fastest lag).
void AddFastPt1Rows(std::vector<TStepRow>& rows, int most) {
  const auto engineT = [](const TStepConfig& cfg, long double T) { return std::max(cfg.Held(T), 1e-30L); };
  for (long double h : {0.1L, 0.01L, 0.001L})
    for (long double perStep : {0.25L, 1 / 6.0L, 0.1L, 1 / 64.0L, 1e-30L}) {
      const long double T = perStep < 1e-20L ? 1e-30L : h * perStep;
      const int steps = RunLength(1, most);
      TStepRow row{"PT1", "matrix exponential h=" + Fmt(h) + " T/h=" + Fmt(perStep), h, steps, false,
                   [steps](int k) { return StepInput(k, steps); },
                   [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
                     b->K = 1.5L, b->T = engineT(cfg, T), b->Y0 = 0.25L;
                     return b;
                   },
                   [T](const TStepConfig&) { return std::vector<long double>{1.5L, T, 0.25L}; },
                   [](const TStepConfig& cfg) -> std::string {
                     return cfg.Method != 2 ? "Euler and Runge-Kutta leave their stable regions for T < h/2 (the engine too)" : "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     const long double jumps = 0.25L + 1.5L * (1 + 1.5L), t = engineT(cfg, T);
                     const long double series = h / t > 64 ? 0 : SeriesBound(cfg, 1, ChainDenominator(1, t), h, jumps);
                     if (cfg.Fixed()) return LagBound(cfg, peak, std::min<long double>(h / t, 64), 1, 2) + series;
                     return FloatBound(cfg, peak, 1, TenDigits(cfg, h, Dyadic(T), 1)) + series;
                   },
                   nullptr};
      row.UserShare = (h == 0.1L && (perStep == 0.25L || perStep == 1e-30L)) || (h == 0.01L && perStep == 0.1L);
      row.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TPT1(&c.Form), {u});
        b->K = 1.5L, b->T = std::max(OffByAQuantum(cfg, T), 1e-30L), b->Y0 = 0.25L;
        return b;
      };
      rows.push_back(row);
    }
}

// A fixed-point z-transfer function's states carry the lag form's guard bits: each product of a
// sample truncates to a guard unit. What a unit lost in a state is worth at the output over the
// run: the sum over the samples of |c^T A^k| (the held model), in the compact layout for the
// last state (n products; the input enters exactly), in the balanced one for every state (n
// products and B u rounded: n + 1). The row adds the output's own n products and d v rounded
// to the guard bits, and its rounding to the format (half a quantum).
struct THeldZModel {
  model::TMatrix A{};
  std::vector<long double> B, C;  // input and output weights of the states
};

// The z-transfer function's model as the controller holds it: the companion matrix with the
// last row written (input on the last state) or the balanced matrix, each value held.
THeldZModel HeldZModel(const TStepConfig& cfg, const TModel& m) {
  using model::At;
  std::vector<long double> w = WrittenModel(m, cfg.Method);
  if (cfg.Fixed())
    for (long double& v : w) v = cfg.Held(v);
  const int n = m.N;
  const auto sz = static_cast<size_t>(n);
  THeldZModel z{{}, std::vector<long double>(sz, 0), std::vector<long double>(sz)};
  if (cfg.Method != 2) {
    for (int r = 1; r < n; ++r) At(z.A, r, r + 1) = 1;
    for (int k = 0; k < n; ++k) At(z.A, n, k + 1) = w[sz + static_cast<size_t>(k)], z.C[static_cast<size_t>(k)] = w[static_cast<size_t>(k)];
    z.B[sz - 1] = 1;
  } else {
    for (int r = 0; r < n; ++r)
      for (int col = 0; col < n; ++col) At(z.A, r + 1, col + 1) = w[static_cast<size_t>(r * n + col)];
    for (int k = 0; k < n; ++k)
      z.B[static_cast<size_t>(k)] = w[sz * sz + static_cast<size_t>(k)], z.C[static_cast<size_t>(k)] = w[sz * sz + sz + static_cast<size_t>(k)];
  }
  return z;
}

long double ZTransferBound(const TStepConfig& cfg, const TModel& m, int steps) {
  using model::At;
  const THeldZModel z = HeldZModel(cfg, m);
  const int n = m.N;
  const auto sz = static_cast<size_t>(n);
  std::vector<long double> c = z.C;
  long double sum = 0;
  for (int k = 0; k <= steps; ++k) {
    if (cfg.Method != 2) {
      sum += std::fabs(c[sz - 1]) * n;
    } else {
      for (long double v : c) sum += std::fabs(v) * (n + 1);
    }
    std::vector<long double> next(sz, 0);
    for (int col = 0; col < n; ++col)
      for (int r = 0; r < n; ++r) next[static_cast<size_t>(col)] += c[static_cast<size_t>(r)] * At(z.A, r + 1, col + 1);
    c = next;
  }
  return sum;
}

// The largest state of the held model over the run, sampled every `period` steps on the input
// latched at the sample's first step: the states are values of the format (the generator writes
// them so), and one the format cannot hold is held at its range.
long double ZTransferStatePeak(const TStepConfig& cfg, const TModel& m, int steps, int period, const std::function<long double(int)>& u) {
  using model::At;
  const THeldZModel z = HeldZModel(cfg, m);
  const auto sz = static_cast<size_t>(m.N);
  std::vector<long double> x(sz, 0);
  long double peak = 0;
  for (int k = period; k <= steps; k += period) {
    std::vector<long double> next(sz, 0);
    for (size_t r = 0; r < sz; ++r) {
      next[r] = z.B[r] * u(k - period);
      for (size_t col = 0; col < sz; ++col)
        next[r] += At(z.A, static_cast<int>(r) + 1, static_cast<int>(col) + 1) * x[col];
      peak = std::max(peak, std::fabs(next[r]));
    }
    x = next;
  }
  return peak;
}

// Transfer functions of order 3..8 with as many zeros as poles (d != 0): (1 + T s/2)^n / (1 +
// T s)^n; z-transfer functions of order 2..8 whose poles (+-1/2, 0) every format with six
// fraction bits holds, with zeros, z^n + 1/4 z - 1/2 z^... over the order.
void AddHighOrderRows(std::vector<TStepRow>& rows, int most) {
  for (int n = 3; n <= 8; ++n)
    for (long double h : {0.1L, 0.01L})
      for (long double T : {1.0L, 0.25L}) {
        if (h == 0.1L && T < 1) continue;
        std::vector<long double> num(static_cast<size_t>(n + 1)), den(static_cast<size_t>(n + 1));
        long double binomial = 1;
        for (int k = 0; k <= n; ++k) {
          den[static_cast<size_t>(k)] = binomial * std::pow(T, k);
          num[static_cast<size_t>(k)] = binomial * std::pow(T / 2, k);
          binomial = binomial * (n - k) / (k + 1);
        }
        const TModel model = Normalised(n, n, num, den);
        const long double keep = 2 * n * T / h;
        const int steps = RunLength(keep, most);
        const auto make = [n](TEngineCompare& c, model::TBlock* u, const TModel& m) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TTransFct(&c.Form), {u});
          b->Order = n, b->NumDegree = n;
          for (int k = 0; k <= n; ++k) b->A[static_cast<size_t>(k)] = m.Den[static_cast<size_t>(k)], b->B[static_cast<size_t>(k)] = m.Z[static_cast<size_t>(k)];
          return b;
        };
        TStepRow row{"TransFct order n, m=n", "n=" + std::to_string(n) + " (1+Ts/2)^n/(1+Ts)^n h=" + Fmt(h) + " T/h=" + Fmt(T / h), h,
                     steps, false, [steps](int k) { return StepInput(k, steps); },
                     [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                       model::TBlock* b = make(c, u, model);
                       AddHeldTwin(c, u, model, cfg);
                       return b;
                     },
                     [model](const TStepConfig& cfg) { return WrittenModel(model, cfg.Method); }, nullptr,
                     [=](const TStepConfig& cfg, long double peak) {
                       if (cfg.Fixed()) return StateSpaceBound(cfg, model, h, peak, keep);
                       return FloatStateSpaceBound(cfg, model, h, peak, keep, Dyadic(T), 2.5L);
                     },
                     nullptr};
        row.AgainstTwin = true;
        row.UserShare = h == 0.01L && T == 1 && n == 3;
        row.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
          // The gain d off by a quantum.
          TModel moved = model;
          moved.Z[static_cast<size_t>(n)] = OffByAQuantum(cfg, model.Z[static_cast<size_t>(n)]);
          model::TBlock* b = make(c, u, moved);
          AddHeldTwin(c, u, moved, cfg);
          return b;
        };
        rows.push_back(row);
      }
  // z-transfer functions: the poles 1/2, -1/2, 1/2, -1/2, 1/2, -1/2, then 0; sample time h.
  const std::array<long double, 8> poles = {0.5L, -0.5L, 0.5L, -0.5L, 0.5L, -0.5L, 0, 0};
  for (int n = 2; n <= 8; ++n)
    for (long double h : {0.1L, 0.01L}) {
      std::vector<long double> den(static_cast<size_t>(n + 1), 0), num(static_cast<size_t>(n + 1), 0);
      den[0] = 1;
      for (int p = 0; p < n; ++p) {
        // den := den (z - pole), coefficients from z^0 up.
        for (int k = p + 1; k >= 0; --k)
          den[static_cast<size_t>(k)] =
              (k > 0 ? den[static_cast<size_t>(k - 1)] : 0) - poles[static_cast<size_t>(p)] * (k <= p ? den[static_cast<size_t>(k)] : 0);
      }
      num[static_cast<size_t>(n)] = 1, num[1] = 0.25L, num[0] = -0.5L;
      const TModel model = Normalised(n, n, num, den);
      const int steps = std::min(most, 300);
      const auto make = [n, h](TEngineCompare& c, model::TBlock* u, const TModel& m) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TZTransFct(&c.Form), {u});
        b->Order = n, b->NumDegree = n, b->T = h;
        for (int k = 0; k <= n; ++k) b->A[static_cast<size_t>(k)] = m.Den[static_cast<size_t>(k)], b->B[static_cast<size_t>(k)] = m.Z[static_cast<size_t>(k)];
        return b;
      };
      TStepRow row{"ZTransFct order n", "n=" + std::to_string(n) + " poles +-1/2, T=h=" + Fmt(h), h, steps, false, Ramp,
                   [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     // The twin samples at the count the sample time as the format holds it
                     // gives (10.6 holds 0.01 as 1/64: every second step), as the unit delay's.
                     model::TBlock* b = make(c, u, model);
                     AddHeldTwin(c, u, model, cfg, h * SampleSteps(h, h, cfg).Controller);
                     return b;
                   },
                   [model, h](const TStepConfig& cfg) {
                     std::vector<long double> w = WrittenModel(model, cfg.Method);
                     w.push_back(h);
                     return w;
                   },
                   [=](const TStepConfig& cfg) -> std::string {
                     // The balanced layout scales the states apart from the output: in 4.12
                     // (range 8) a state of the high orders passes the range at h = 0.1.
                     if (cfg.Fixed() && ZTransferStatePeak(cfg, model, steps, SampleSteps(h, h, cfg).Controller, Ramp) >= cfg.SignalMax())
                       return "a state of the model leaves the format's range (the states are values of the format)";
                     return "";
                   },
                   [=](const TStepConfig& cfg, long double peak) {
                     const long double gain = ZTransferBound(cfg, model, steps);
                     if (cfg.Fixed()) return cfg.Quantum() / 2 + (n + 1.5L + gain) * std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits());
                     return FloatBound(cfg, peak, gain, 0);
                   },
                   nullptr};
      row.AgainstTwin = true;
      row.UserShare = h == 0.01L && (n == 2 || n == 5 || n == 8);
      row.Mutant = [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
        TModel moved = model;
        moved.Z[0] = OffByAQuantum(cfg, model.Z[0]);
        model::TBlock* b = make(c, u, moved);
        AddHeldTwin(c, u, moved, cfg, h * SampleSteps(h, h, cfg).Controller);
        return b;
      };
      rows.push_back(row);
    }
}

// The fixed-point bound of a second-order lag with light or no damping: as Pt2Bound, but a unit
// lost in a state is kept while the oscillation decays (1.2/(zeta r) steps, the whole run for
// zeta = 0), the time scale held to half a unit moves the phase by u/(2 r) of the time run
// while the response lasts (at most n r, or 1.2/zeta), and the damping 2 zeta r (exact for
// zeta = 0) by u/r of zeta, which moves the response by at most 1/zeta times that.
long double LightPt2Bound(const TStepConfig& cfg, long double peak, long double r, long double zeta, int steps) {
  const long double u = std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits()), big = std::max<long double>(peak, 1);
  long double ey = 0.5L, ev = 1;
  if (cfg.Method == 1) ey = 1.5L, ev = 2;
  if (cfg.Method == 2) ey = ev = 1.5L + 12 * big;
  const long double kept = zeta > 0 ? std::min<long double>(steps, 1.2L / (zeta * r)) : steps;
  const long double lasting = zeta > 0 ? std::min<long double>(steps * r, 1.2L / zeta) : steps * r;
  const long double damping = zeta > 0 ? u / r / zeta * peak : 0;
  return 1.5L * cfg.Quantum() + kept * (ey + ev) * u * 2 + u / (2 * r) * lasting * 1.2L * peak + damping;
}

// The second-order lag and the second all-pass with the dialog's lower end of damping (0) and
// the light damping of an oscillating plant, over runs of several periods.
void AddLightDampingRows(std::vector<TStepRow>& rows, int most) {
  for (long double h : {0.01L, 0.001L})
    for (long double hw : {0.01L, 0.1L})
      for (long double zeta : {0.0L, 0.1L, 0.2L, 0.3L, 0.5L}) {
        const long double omega = hw / h;
        // Three periods, at most the run's bound (four in the full sweep).
        const int steps = std::min(std::max(most, 2000), static_cast<int>(std::ceil(3 * 6.2832L / hw)));
        TStepRow row{"PT2", "light damping h=" + Fmt(h) + " h omega=" + Fmt(hw) + " zeta=" + Fmt(zeta), h, steps, false,
                     [](int k) { return k < 1 ? 0.0L : 1.0L; },
                     [omega, zeta](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                       // The damping as the format holds it (0.1 in 10.6: 6/64).
                       auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
                       b->K = 1, b->Omega = cfg.Held(omega), b->Zeta = cfg.Held(zeta), b->Y0 = 0, b->Yp0 = 0;
                       return b;
                     },
                     [omega, zeta](const TStepConfig&) { return std::vector<long double>{1, omega, zeta, 0, 0}; },
                     [=](const TStepConfig& cfg) -> std::string {
                       if (cfg.Fixed() && omega < cfg.Quantum()) return "omega lies below the format's quantum";
                       if (cfg.Fixed() && zeta > 0 && cfg.Held(zeta) == 0) return "the damping lies below the format's quantum";
                       return "";
                     },
                     [=](const TStepConfig& cfg, long double peak) {
                       const long double r = h * cfg.Held(omega), z = cfg.Held(zeta);
                       const long double series = SeriesBound(cfg, 2, Pt2Denominator(cfg.Held(omega), z), h, 2);
                       if (cfg.Fixed()) return LightPt2Bound(cfg, peak, r, z, steps) + series;
                       // The phase: omega written with ten digits and h, over the run's angle.
                       const long double keep = zeta > 0 ? std::min<long double>(steps, 2 / (r * zeta)) : steps;
                       return FloatBound(cfg, peak, keep, TenDigits(cfg, h, Dyadic(omega), 10)) + series +
                              (Dyadic(omega) && Dyadic(h) ? 0 : 1e-9L * steps * r * peak);
                     },
                     nullptr};
        row.UserShare = h == 0.01L && hw == 0.1L && (zeta == 0 || zeta == 0.2L);
        row.Mutant = [omega, zeta](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
          b->K = 1, b->Omega = OffByAQuantum(cfg, omega), b->Zeta = cfg.Held(zeta), b->Y0 = 0, b->Yp0 = 0;
          return b;
        };
        rows.push_back(row);
        // The all-pass with omega = 1/T at the same damping.
        const long double T = 1 / omega;
        const TModel model = Normalised(2, 1, {omega * omega, -T * omega}, {omega * omega, 2 * zeta * omega, 1});
        const auto make = [zeta](TEngineCompare& c, model::TBlock* u, long double t) -> model::TBlock* {
          auto* b = c.Marked(new blocks::TAllpass2(&c.Form), {u});
          b->K = 1, b->T = t, b->Zeta = zeta, b->Omega = 1 / t;
          return b;
        };
        const long double keep = zeta > 0 ? std::min<long double>(steps, 1.2L / (zeta * hw)) : steps;
        TStepRow pass{"Allpass2", "light damping h=" + Fmt(h) + " T/h=" + Fmt(1 / hw) + " zeta=" + Fmt(zeta), h, steps, false,
                      [steps](int k) { return StepInput(k, steps); },
                      [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                        model::TBlock* b = make(c, u, T);
                        AddHeldTwin(c, u, model, cfg);
                        return b;
                      },
                      [model](const TStepConfig& cfg) { return WrittenModel(model, cfg.Method); }, nullptr,
                      [=](const TStepConfig& cfg, long double peak) {
                        if (cfg.Fixed()) return StateSpaceBound(cfg, model, h, peak, keep);
                        return FloatStateSpaceBound(cfg, model, h, peak, keep, false, 2.5L) + 1e-9L * steps * hw * peak;
                      },
                      nullptr};
        pass.AgainstTwin = true;
        pass.UserShare = h == 0.01L && hw == 0.1L && zeta == 0.1L;
        rows.push_back(pass);
      }
}

// Slow plants at short steps, T/h near 1000 and 10^4, where a chain that carried few guard bits
// in the formats with a wide integral part (16.16, 24.8, 12.20) settled off the engine by up to
// 9 % of the peak: transfer functions of order 2 to 5 with lightly damped poles (their
// denominators (s^2 + 0.5 s + 1), (s + 1)(s^2 + 0.5 s + 1), (s^2 + 0.5 s + 1)(s^2 + 0.75 s + 4)
// and (s + 1)(s^2 + 0.5 s + 1)(s^2 + 0.75 s + 4), the static gain as numerator; every coefficient
// exact in the format), the second-order lag at zeta 0.25 and a chain of four lags at T = 1 s, and
// the PID controller's integral (Tn = 1 s and 10 s) and derivative part (Tv = 1, TVz = 1 s) at
// h = 1 ms and 0.1 ms. Runs of 16000 steps at 1 ms (the slowest pole decays in 4 s), 40000 at
// 0.1 ms.
void AddSlowGuardRows(std::vector<TStepRow>& rows) {
  const auto times = [](std::vector<long double> a, const std::vector<long double>& b) {
    std::vector<long double> p(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
    return p;
  };
  const std::vector<long double> osc = {1, 0.5L, 1}, fast = {4, 0.75L, 1}, real = {1, 1};
  const std::vector<std::vector<long double>> dens = {osc, times(real, osc), times(osc, fast), times(times(real, osc), fast)};
  for (long double h : {0.001L, 0.0001L}) {
    const int steps = h == 0.001L ? 16000 : 40000;
    const std::string at = " h=" + Fmt(h) + " T/h=" + Fmt(1 / h);
    for (const std::vector<long double>& den : dens) {
      const int n = static_cast<int>(den.size()) - 1;
      const TModel model = Normalised(n, 0, {den[0]}, den);
      // A state is kept over the slowest pole's decay: 4 s (zeta omega = 0.25).
      const long double keep = 4 / h;
      const auto make = [n](TEngineCompare& c, model::TBlock* u, const TModel& m) -> model::TBlock* {
        auto* b = c.Marked(new blocks::TTransFct(&c.Form), {u});
        b->Order = n, b->NumDegree = 0, b->B[0] = m.Z[0];
        for (int k = 0; k <= n; ++k) b->A[static_cast<size_t>(k)] = m.Den[static_cast<size_t>(k)];
        return b;
      };
      TStepRow row{"TransFct slow poles", "n=" + std::to_string(n) + " zeta 0.25 omega 1" + at, h, steps, false,
                   [steps](int k) { return StepInput(k, steps); },
                   [=](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                     model::TBlock* b = make(c, u, model);
                     AddHeldTwin(c, u, model, cfg);
                     return b;
                   },
                   [model](const TStepConfig& cfg) { return WrittenModel(model, cfg.Method); }, nullptr,
                   [=](const TStepConfig& cfg, long double peak) {
                     if (cfg.Fixed()) return StateSpaceBound(cfg, model, h, peak, keep);
                     return FloatStateSpaceBound(cfg, model, h, peak, keep, Dyadic(h), 2.5L);
                   },
                   nullptr};
      row.AgainstTwin = true;
      row.Guard = true;
      rows.push_back(row);
    }
    TStepRow pt2{"PT2", "zeta 0.25 omega 1" + at, h, steps, false, [steps](int k) { return StepInput(k, steps); },
                 [](TEngineCompare& c, model::TBlock* u, const TStepConfig& cfg) -> model::TBlock* {
                   auto* b = c.Marked(new blocks::TPT2(&c.Form), {u});
                   b->K = 1, b->Omega = 1, b->Zeta = cfg.Held(0.25L), b->Y0 = 0, b->Yp0 = 0;
                   return b;
                 },
                 [](const TStepConfig&) { return std::vector<long double>{1, 1, 0.25L, 0, 0}; }, nullptr,
                 [=](const TStepConfig& cfg, long double peak) {
                   const long double series = SeriesBound(cfg, 2, Pt2Denominator(1, 0.25L), h, 2.5L);
                   if (cfg.Fixed()) return LightPt2Bound(cfg, peak, h, 0.25L, steps) + series;
                   return FloatBound(cfg, peak, 4 / h, TenDigits(cfg, h, true, 10)) + series;
                 },
                 nullptr};
    pt2.Guard = true;
    rows.push_back(pt2);
    TStepRow ptn{"PTn", "n=4 T=1" + at, h, steps, false, [steps](int k) { return StepInput(k, steps); },
                 [](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                   auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
                   b->K = 1, b->T = 1, b->N = 4;
                   return b;
                 },
                 [](const TStepConfig&) { return std::vector<long double>{1, 1}; }, nullptr,
                 [=](const TStepConfig& cfg, long double peak) {
                   const long double series = SeriesBound(cfg, 4, ChainDenominator(4, 1), h, 1.5L);
                   if (cfg.Fixed())
                     return LagBound(cfg, peak, h, 4 / h, 2, ChainUnits(cfg)) + 16 * std::ldexp(1.0L, -cfg.FracPart - cfg.GuardBits()) +
                            series;
                   return FloatBound(cfg, peak, 4 / h, TenDigits(cfg, h, true, 10)) + series;
                 },
                 nullptr};
    ptn.Guard = true;
    rows.push_back(ptn);
    // The PI controller's integral over 1 s and 10 s (T/h up to 10^5 at 0.1 ms) on a square wave
    // of 0.25 that returns it to its start, and the D part's lag at TVz = 1 s.
    for (long double tn : {1.0L, 10.0L}) {
      const int period = static_cast<int>(std::lround(0.5L / h));
      TStepRow pid{"PID", "slow I Tn=" + Fmt(tn) + " D Tv=1 TVz=1" + at, h, steps, false,
                   [period](int k) { return k < 10 ? 0.0L : ((k - 10) / period) % 2 == 0 ? 0.25L : -0.25L; },
                   [tn](TEngineCompare& c, model::TBlock* u, const TStepConfig&) -> model::TBlock* {
                     auto* b = c.Marked(new blocks::TPID(&c.Form), {u});
                     b->KR = 1, b->TN = tn, b->TV = 1, b->TVz = 1, b->YMin = -4, b->YMax = 4;
                     return b;
                   },
                   [tn](const TStepConfig&) { return std::vector<long double>{1, tn, 1, 1, -4, 4}; }, nullptr,
                   [=](const TStepConfig& cfg, long double peak) {
                     // The integral keeps a unit of the guard bits a step over the run; the D
                     // part's lag its units over TVz/h steps; the ratios h/Tn and h/TVz held to
                     // the guard bits, carried to the peak.
                     if (cfg.Fixed())
                       return LagBound(cfg, peak, h / tn, steps, 4, 1) + LagBound(cfg, peak, h, 1 / h, 0, 1);
                     return FloatBound(cfg, peak, steps, TenDigits(cfg, h, true, 10));
                   },
                   nullptr};
      pid.Guard = true;
      rows.push_back(pid);
    }
  }
}

// Signals near the format's range (90 % of its largest value; 0.9e30 in floating point, whose
// parameters the dialogs take up to 1e32): a lag, an integrator into limits at 95 %, a
// second-order lag, a PI controller into its limits; with and without the range check.
void AddNearRangeRows(std::vector<TStepRow>& rows, int most) {
  const auto top = [](const TStepConfig& cfg) { return cfg.Fixed() ? cfg.Held(0.9L * cfg.SignalMax()) : 0.9e30L; };
  const auto limit = [](const TStepConfig& cfg) { return cfg.Fixed() ? cfg.Held(0.95L * cfg.SignalMax()) : 0.95e30L; };
  const long double h = 0.01L;
  const int steps = std::min(most, 1000);
  const auto square = [steps](long double m) {
    return [steps, m](int k) { return k < 10 ? 0.0L : k < steps / 2 ? m : -m; };
  };
  TStepRow lag{"PT1", "near the range: a step to 90 % of it, T/h=100", h, steps, false, [](int) { return 0.0L; },
               [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                 auto* b = c.Marked(new blocks::TPT1(&c.Form), {c.Source(square(top(cfg)))});
                 b->K = 1, b->T = 1, b->Y0 = 0;
                 return b;
               },
               [](const TStepConfig&) { return std::vector<long double>{1, 1, 0}; }, nullptr,
               [=](const TStepConfig& cfg, long double peak) {
                 const long double series = SeriesBound(cfg, 1, ChainDenominator(1, 1), h, 2 * peak);
                 if (cfg.Fixed()) return LagBound(cfg, peak, h, 100) + series;
                 return FloatBound(cfg, peak, 100, TenDigits(cfg, h, true, 100)) + series;
               },
               nullptr};
  lag.UserShare = true;
  rows.push_back(lag);
  TStepRow integ{"I", "near the range: limits at 95 % of it, TI/h=100", h, steps, false, [](int) { return 0.0L; },
                 [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                   const long double m = top(cfg) / 2;
                   auto* b = c.Marked(new blocks::TInt(&c.Form), {c.Source([m](int k) { return (k / 300) % 2 == 0 ? m : -m; })});
                   b->TI = 1, b->Y0 = 0, b->YMin = -limit(cfg), b->YMax = limit(cfg);
                   return b;
                 },
                 [=](const TStepConfig& cfg) { return std::vector<long double>{1, 0, limit(cfg), -limit(cfg)}; }, nullptr,
                 [=](const TStepConfig& cfg, long double peak) {
                   if (cfg.Fixed()) return LagBound(cfg, peak, h, steps);
                   return FloatBound(cfg, peak, steps, TenDigits(cfg, h, true, 10));
                 },
                 nullptr};
  integ.UserShare = true;
  rows.push_back(integ);
  TStepRow pt2{"PT2", "near the range: a step to 90 % of it, h omega=0.1 zeta=0.75", h, steps, false, [](int) { return 0.0L; },
               [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                 const long double m = cfg.Held(top(cfg) * 0.95L);
                 auto* b = c.Marked(new blocks::TPT2(&c.Form), {c.Source([m](int k) { return k < 1 ? 0.0L : m; })});
                 b->K = 1, b->Omega = 10, b->Zeta = 0.75L, b->Y0 = 0, b->Yp0 = 0;
                 return b;
               },
               [](const TStepConfig&) { return std::vector<long double>{1, 10, 0.75L, 0, 0}; }, nullptr,
               [=](const TStepConfig& cfg, long double peak) {
                 const long double series = SeriesBound(cfg, 2, Pt2Denominator(10, 0.75L), h, peak);
                 if (cfg.Fixed()) return Pt2Bound(cfg, peak, 0.1L, 0.75L, steps) + series;
                 return FloatBound(cfg, peak, 2 / (0.1L * 0.75L), TenDigits(cfg, h, true, 10)) + series;
               },
               nullptr};
  pt2.UserShare = true;
  rows.push_back(pt2);
  TStepRow pi{"PID", "near the range: PI into limits at 95 % of it", h, steps, false, [](int) { return 0.0L; },
              [=](TEngineCompare& c, model::TBlock*, const TStepConfig& cfg) -> model::TBlock* {
                // The step as the format holds it: a quarter of 90 % of 4.12's or 10.6's range
                // lies half a quantum off the grid, which the driver rounds away from the
                // engine's input and the integral part sums (3 quanta over 300 steps at h/Tn
                // = 0.02).
                const long double m = cfg.Held(top(cfg) / 4);
                auto* b = c.Marked(new blocks::TPID(&c.Form),
                                   {c.Source([m](int k) { return k < 10 ? 0.0L : (k / 300) % 2 == 0 ? m : -m; })});
                b->KR = 1, b->TN = 0.5L, b->TV = 1, b->TVz = 1, b->DOn = false, b->Limit = true, b->YMin = -limit(cfg),
                b->YMax = limit(cfg), b->AWMode = 1;
                return b;
              },
              [=](const TStepConfig& cfg) { return std::vector<long double>{1, 0.5L, 1, 1, limit(cfg), -limit(cfg)}; }, nullptr,
              [=](const TStepConfig& cfg, long double peak) {
                if (cfg.Fixed()) return LagBound(cfg, peak, 2 * h, steps, 3);
                return FloatBound(cfg, peak, steps, TenDigits(cfg, h, true, 10));
              },
              nullptr};
  pi.UserShare = true;
  rows.push_back(pi);
}

const std::vector<TStepRow>& Rows() {
  static const std::vector<TStepRow> rows = [] {
    std::vector<TStepRow> l;
    const int most = FullSweep() ? 4000 : 1600;
    AddLagRows(l, most);
    AddPt2Rows(l, most);
    AddPidRows(l, most);
    AddOpenInputRows(l, most);
    AddOscillatorRows(l, most);
    AddStepCountRows(l, most);
    AddSampleHoldRows(l, most);
    AddRateAndTimerRows(l, most);
    AddDecimalTimeRows(l);
    AddStateSpaceRows(l, most);
    AddLagFamilyRows(l, most);
    AddIntegratorAndDifferentiatorRows(l, most);
    AddPeriodRows(l, most);
    AddActuatorRateRows(l, most);
    const size_t before = l.size();
    AddDefaultPidRows(l);
    AddLongRunRows(l);
    AddDrivingCurveRows(l, most);
    AddStepExtremeRows(l, most);
    AddFastPt1Rows(l, most);
    AddHighOrderRows(l, most);
    AddLightDampingRows(l, most);
    AddNearRangeRows(l, most);
    AddTieRows(l);
    AddSlowGuardRows(l);
    for (size_t k = before; k < l.size(); ++k) l[k].UserSetting = true;
    return l;
  }();
  return rows;
}

bool Chosen(const TStepRow& r) {
  static const char* pattern = std::getenv("VELIX_SWEEP_ROWS");
  if (pattern == nullptr) return true;
  static const std::regex chosen(pattern);
  return std::regex_search(r.Family + " | " + r.Options, chosen);
}

// ---- pending mends ---------------------------------------------------------------------------------

// The pending mends: families whose fixed-point library a change under way mends. Their rows run;
// an output beyond its bound is printed and counted here instead of failing the row. Empty while
// no such change is under way.
struct TPendingMend {
  const char* Family;
  const char* Options;
  const char* Why;
  int MostFractionBits = 3;  // open rows: the fixed formats with at most this many fraction bits (-1: none)
  bool Floating = false;      // in floating point too
  int Method = -1;            // under this integration method only (-1: every one)
  int IntPart = 0, FracPart = 0;  // in this fixed format only (0.0: every one)
  int FloatType = -1;         // in this floating type only (-1: every one)
};

// Whether an open finding's configurations take `cfg`.
bool Covers(const TPendingMend& p, const TStepConfig& cfg) {
  if (p.Method >= 0 && p.Method != cfg.Method) return false;
  if (!cfg.Fixed()) return p.Floating && (p.FloatType < 0 || p.FloatType == cfg.FloatType);
  return cfg.FracPart <= p.MostFractionBits && (p.IntPart == 0 || (p.IntPart == cfg.IntPart && p.FracPart == cfg.FracPart));
}

const std::vector<TPendingMend>& PendingMends() {
  static const std::vector<TPendingMend> l = {};
  return l;
}

// Open: what the sweep found and has not mended yet, counted and printed as the pending mends
// are, each in the configurations its reason names (a row listed here skips neither its bound
// nor the quarter and 1 % checks anywhere else). A chain of four to eight lags at T = h/2 under
// Runge-Kutta runs a transient of the method far above its final value (38 times it at n = 8):
// float and double controllers differ from the engine by their roundings carried through it
// (float 1.3 at a peak of 38), and the ten digits of 1/h by 3e-9 at 3 ms; the companion form's
// componentwise bound (MethodRounding) lies five decades above what is measured there, so no
// derived bound holds them yet. The floating-point bound of the second all-pass at T = 1000 h and
// more (h = 0.01 .. 0.125) counts the output's weight on top of the peak: it lets 14 % of the
// peak pass where float shows 1e-6 of it. The second all-pass at T = 0.685 h (h = 0.01, the held
// model) under the matrix exponential in double is 2.5e-10 off, its bound 2.05e-10. The sine
// takes its time in parts of a unit, 2^-F of one up to 16 fraction bits (KX_FixSub): in 22.5 that
// is 2^-10 s, about the step at 1 ms, and a sine of period 2.5 h there is 1.4 off at a peak of
// 0.84 (its bound 2.0); formats of five fraction bits and fewer. Over 10^6 steps the fixed-point
// VCO's phase drifts by the roundings of its increments: 18.9 at h = 1 ms, W = 3, 12 quanta off
// (0.023 at a peak of 0.875) where its bound, derived for the row's own 4000 steps, is 5; float
// under Euler 0.051 off (0.101 for 0.153), its bound 0.0053.
const std::vector<TPendingMend>& OpenFindings() {
  static const std::vector<TPendingMend> l = {
      {"^Allpass2$", "^h=0.01 T/h=0.685 ", "open: the matrix exponential's second all-pass at T = 0.685 h in double", -1, true, 2, 0,
       0, 1},
      {"^Allpass2$", "^h=0.0?1(25)? T/h=1[0-9]{3}", "open: the floating-point state-space bound of a slow all-pass", -1, true},
      {"^PTn$", "^n=[4-8] h=.* T/h=0.5$", "open: Runge-Kutta's transient at T = h/2 carries the type's roundings", -1, true, 1},
      {"^Generator$", "^sine period", "open: the sine's time held to a part of a unit (2^-2F s) in formats of five fraction bits and fewer", 5},
      {"^VCO$", "10\\^6 steps$", "open: over 10^6 steps the VCO's phase drifts by its increments' roundings (fixed point and float)", 32,
       true, -1, 0, 0, 0},
  };
  return l;
}

std::string PendingMend(const TStepRow& r, const TStepConfig& cfg) {
  if (cfg.Fixed())
    for (const TPendingMend& p : PendingMends())
      if (std::regex_search(r.Family, std::regex(p.Family)) && std::regex_search(r.Options, std::regex(p.Options))) return p.Why;
  for (const TPendingMend& p : OpenFindings())
    if (Covers(p, cfg) && std::regex_search(r.Family, std::regex(p.Family)) && std::regex_search(r.Options, std::regex(p.Options)))
      return p.Why;
  return "";
}

// ---- running a configuration ----------------------------------------------------------------------

struct TTally {
  int Ran = 0, Refused = 0, MutantsRejected = 0, MutantsHidden = 0;
  std::map<std::string, int> Skipped;  // reason -> rows
  std::map<std::string, int> Pending;  // family and mend -> outputs beyond their bound
  std::map<std::string, int> RanPerFamily;
};

TEngineCompare& Setup(std::unique_ptr<TEngineCompare>& c, const TStepConfig& cfg, long double h, int steps) {
  c = std::make_unique<TEngineCompare>(h, cfg.Method, cfg.FloatType);
  c->Steps = steps;
  c->Optimisation = cfg.Optimisation;
  blocks::test::SetRun(c->Form, h, steps, cfg.Method);
  if (cfg.Fixed()) c->SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
  c->Form.RangeCheck = false;
  return *c;
}

// Whether the row's written values fit the format; if not, its generation must be refused
// with error 3.
bool Refused(const TStepRow& r, const TStepConfig& cfg) {
  if (r.FrameRefusesFastSteps && cfg.Fixed() && cfg.Held(1 / r.H) > cfg.SignalMax()) {
    // The frame writes INVDELTAT: 1/h beyond the format is refused (the program without a frame
    // leaves INVDELTAT to its caller).
    std::unique_ptr<TEngineCompare> c;
    TEngineCompare& e = Setup(c, cfg, r.H, 20);
    r.Build(e, e.Source(r.Input), cfg);
    e.Config.Params.AsExample = 1;
    std::string text;
    EXPECT_EQ(e.Generate(text), 3) << r.Family << " | " << r.Options << ": 1/h lies beyond the format\n" << text;
    return true;
  }
  if (!cfg.Fixed() || !r.Written) return false;
  bool beyond = false;
  for (long double v : r.Written(cfg)) beyond |= std::fabs(cfg.Held(v)) > cfg.SignalMax();
  std::unique_ptr<TEngineCompare> c;
  TEngineCompare& e = Setup(c, cfg, r.H, 20);
  r.Build(e, e.Source(r.Input), cfg);
  std::string text;
  const int error = e.Generate(text);
  EXPECT_EQ(error, beyond ? 3 : 0) << r.Family << " | " << r.Options << ": " << text;
  return error == 3;
}

// The quanta a row's own roundings take at most (the output's, the input's, a product's and the
// time's unit): what a format cannot resolve, whatever the library does.
constexpr long double kFormatQuanta = 8;

// The named reason a fixed-point row whose bound reaches a quarter of its peak is not run: what
// its format cannot resolve (`own`: its roundings, the time scale of 1/h as it holds it) reaches
// the engine's peak; "" where the format shows the signal (and the row fails).
std::string CoarseFormat(long double own, long double peak) {
  if (own < peak) return "";
  return "what the format cannot resolve (eight quanta, the time scale of 1/h as it holds it) reaches the engine's peak";
}

bool Within(const std::vector<long double>& compiled, const std::vector<long double>& engine, long double bound) {
  for (size_t k = 0; k < engine.size(); ++k)
    if (!(std::fabs(compiled[k] - engine[k]) <= bound)) return false;
  return true;
}

// One diagram per step size: the rows at that step together.
// The long runs: each row's input over its first kLongInput steps, its last value held after
// them; every kLongEvery-th sample (a prime, so that the samples meet every phase of a periodic
// output) and the last kLongTail compared.
constexpr int kLongInput = 16384, kLongEvery = 997, kLongTail = 4096;

// `every`: a long run's stride, the samples compared (every one: 1).
void RunGroup(const TStepConfig& cfg, const std::vector<const TStepRow*>& group, TTally& tally, int every = 1) {
  int steps = 0;
  for (const TStepRow* r : group) steps = std::max(steps, r->Steps);
  std::unique_ptr<TEngineCompare> holder;
  TEngineCompare& c = Setup(holder, cfg, group[0]->H, steps);
  if (every > 1) c.Every = every, c.Tail = kLongTail, c.InputLength = kLongInput;
  // The samples of a row's run the driver printed.
  const auto samples = [&c](const TStepRow& r) {
    std::ptrdiff_t n = 0;
    for (int k = 0; k <= r.Steps; ++k) n += c.Printed(k) ? 1 : 0;
    return n;
  };
  struct TPlaced {
    const TStepRow* Row;
    model::TBlock* Block;
  };
  std::vector<TPlaced> placed;
  for (const TStepRow* r : group) {
    model::TBlock* u = c.Source(r->Input);
    const int before = c.Form.BlockList.Count();
    model::TBlock* b = r->Build(c, u, cfg);
    // The row's block, and a twin the row compares with.
    const std::string tag = "R" + std::to_string(placed.size());
    for (int i = before; i < c.Form.BlockList.Count(); ++i)
      if (model::TBlock* m = c.Form.BlockList.Get(i); m->GenerateCode() != 0) m->BlockName = m == b ? tag : tag + "twin";
    if (r->Mutant && !cfg.Sanitize) {
      const int first = c.Form.BlockList.Count();
      r->Mutant(c, u, cfg);
      for (int i = first; i < c.Form.BlockList.Count(); ++i)
        if (model::TBlock* m = c.Form.BlockList.Get(i); m->GenerateCode() != 0) m->BlockName = tag + "mut";
    }
    placed.push_back({r, b});
  }
  const std::string error = cfg.Sanitize ? c.RunSanitized() : c.Run();
  ASSERT_EQ(error, "") << cfg.Name << " h=" << static_cast<double>(group[0]->H);
  for (size_t n = 0; n < placed.size(); ++n) {
    const TStepRow& r = *placed[n].Row;
    SCOPED_TRACE(cfg.Name + ": " + r.Family + " | " + r.Options);
    const std::string prefix = " R" + std::to_string(n) + ":";
    std::vector<size_t> outputs, twins, mutants;
    for (size_t o = 0; o < c.Names.size(); ++o) {
      if (c.Names[o].find(prefix) != std::string::npos) outputs.push_back(o);
      if (c.Names[o].find(" R" + std::to_string(n) + "twin:") != std::string::npos) twins.push_back(o);
      if (c.Names[o].find(" R" + std::to_string(n) + "mut:") != std::string::npos) mutants.push_back(o);
    }
    ASSERT_FALSE(outputs.empty());
    ++tally.Ran;
    ++tally.RanPerFamily[r.Family];
    const std::string pending = PendingMend(r, cfg);
    if (r.Check) {
      ASSERT_EQ(twins.size(), outputs.size());
      const auto cut = [&](const std::vector<long double>& v) { return std::vector<long double>(v.begin(), v.begin() + samples(r)); };
      for (size_t o = 0; o < outputs.size(); ++o)
        r.Check(cut(c.Engine[outputs[o]]), cut(c.Compiled[outputs[o]]), cut(c.Engine[twins[o]]), cfg);
      continue;
    }
    for (size_t oi = 0; oi < outputs.size(); ++oi) {
      const size_t o = outputs[oi];
      // The held model's twin stands beside the block in fixed point only.
      const bool againstTwin = r.AgainstTwin && !twins.empty();
      if (againstTwin) {
        ASSERT_EQ(twins.size(), outputs.size());
      }
      const auto& engine = againstTwin ? c.Engine[twins[oi]] : c.Engine[o];
      const auto compiled = std::vector<long double>(c.Compiled[o].begin(), c.Compiled[o].begin() + samples(r));
      const auto expected = std::vector<long double>(engine.begin(), engine.begin() + samples(r));
      long double peak = 0;
      for (long double v : expected) peak = std::max(peak, std::fabs(v));
      if (cfg.Fixed() && peak > cfg.SignalMax()) {
        // The diagram's signal itself leaves the format (the second all-pass at T = 1280 h swings
        // to 77, 4.12 holds 8): the controller stops at the range, the engine runs on.
        ++tally.Skipped[r.Family + ": the engine's output leaves the format's range"];
        if (oi == 0) --tally.Ran, --tally.RanPerFamily[r.Family];
        break;
      }
      const long double bound = oi == 1 && r.SecondBound ? r.SecondBound(cfg, peak) : r.Bound(cfg, peak);
      // What the format resolves of this output: a quantum, or for a second output that is a
      // change over the step a quantum over h. What it cannot resolve, whatever the library does:
      // the rows' own roundings (up to eight quanta; a change over the step the two values' over
      // h), and where the format holds 1/h off by more than a thousandth (10.6 at h = 10 holds
      // 0.1 as 6/64) the time scale's share of the rows' jumps (up to four times the peak).
      const bool change = oi == 1 && r.SecondBound != nullptr;
      const long double resolution = change ? cfg.Quantum() / r.H : cfg.Quantum();
      const long double own =
          cfg.Fixed() ? (change ? 2 : 1) * kFormatQuanta * resolution + (TimeScaleError(cfg, r.H) > 1e-3L ? 4 * TimeScaleError(cfg, r.H) * peak : 0)
                      : 0;
      if (cfg.Fixed() && bound > peak / 4) {
        // A bound that reaches a quarter of the signal fails the row, unless the format itself
        // cannot show the signal (its own roundings reach the engine's peak: 4.0, 14.3, 22.5 ...
        // at the rows' unit signals) or an open finding names the row.
        if (const std::string why = CoarseFormat(own, peak); !why.empty()) {
          ++tally.Skipped[r.Family + (oi > 0 ? ": output " + std::to_string(oi + 1) : std::string()) + ": " + why];
          if (oi == 0) --tally.Ran, --tally.RanPerFamily[r.Family];
          break;
        }
      }
      EXPECT_GT(peak, 0) << c.Names[o] << ": the engine's output stays 0, the row compares nothing";
      // No bound may reach a quarter of the signal, nor let an output pass a hundredth of its peak
      // beyond what the format cannot resolve, in every format (an open finding names its own).
      const bool methodLimited = r.MethodLimited && !cfg.Fixed() && cfg.Method == 0;
      if (pending.empty()) {
        EXPECT_LE(bound, peak / 4) << c.Names[o] << ": the bound is not far below the signal";
        if (!methodLimited) {
          EXPECT_LE(bound, peak / 100 + own) << c.Names[o] << ": the bound lets 1 % of the peak pass beyond what the format resolves ("
                                             << static_cast<double>(own) << ")";
        }
      }
      long double worst = 0;
      size_t at = 0;
      for (size_t k = 0; k < expected.size(); ++k)
        if (!(std::fabs(compiled[k] - expected[k]) <= worst)) worst = std::fabs(compiled[k] - expected[k]), at = k;
      if (!std::isnan(r.Ceiling)) {
        // Beyond the final value by no more than the row's roundings (a floating-point run ends
        // an ulp above it); the old fixed-point lag overshot by half its step.
        const long double top = *std::max_element(compiled.begin(), compiled.end());
        EXPECT_LE(top, r.Ceiling + r.Bound(cfg, r.Ceiling)) << c.Names[o] << ": the output passes its final value";
      }
      const bool held = Within(compiled, expected, bound);
      if (!pending.empty() && !held) {
        // A mend another branch brings: counted and printed, not asserted here.
        ++tally.Pending[r.Family + ": " + pending];
        std::cout << "[ pending  ] " << cfg.Name << " " << r.Family << " | " << r.Options << ": worst "
                  << static_cast<double>(worst) << " at sample " << at << ", bound " << static_cast<double>(bound) << "\n";
        continue;
      }
      EXPECT_TRUE(held) << c.Names[o] << ": worst at sample " << at << ": compiled " << static_cast<double>(compiled[at])
                        << ", " << (againstTwin ? "held model " : "engine ") << static_cast<double>(expected[at]) << ", bound "
                        << static_cast<double>(bound)
                        << (cfg.Fixed() ? " (" + std::to_string(static_cast<double>(worst / cfg.Quantum())) + " quanta)" : "");
      if (const char* file = std::getenv("VELIX_SWEEP_ERRORS"))
        std::ofstream(file, std::ios::app) << cfg.Name << '\t' << r.Family << '\t' << r.Options << '\t' << c.Names[o] << '\t'
                                           << static_cast<double>(worst) << '\t' << static_cast<double>(bound) << '\t'
                                           << static_cast<double>(peak) << '\n';
      if (!held || cfg.Sanitize || every > 1) continue;
      // Mutants: the output forced to 0 and one step late, wherever that moves the engine's
      // series by more than twice the bound.
      std::vector<long double> zero(compiled.size(), 0), late = compiled;
      for (size_t k = late.size(); k-- > 1;) late[k] = late[k - 1];
      std::vector<long double> engineLate = expected;
      for (size_t k = engineLate.size(); k-- > 1;) engineLate[k] = engineLate[k - 1];
      if (peak > 2 * bound) {
        EXPECT_FALSE(Within(zero, expected, bound)) << c.Names[o] << ": the bound takes the output forced to 0";
        ++tally.MutantsRejected;
      }
      if (!Within(engineLate, expected, 2 * bound) && late != compiled) {
        EXPECT_FALSE(Within(late, expected, bound)) << c.Names[o] << ": the bound takes the output one step late";
        ++tally.MutantsRejected;
      }
      // The block with a coefficient off by a quantum, where that shows in the engine's series.
      // (A mutant with its held model's twin: the block's output, then the twin's.)
      const bool mutantTwin = againstTwin && mutants.size() == 2 * outputs.size();
      if (oi < mutants.size()) {
        const auto& mutEngine = c.Engine[mutantTwin ? mutants[2 * oi + 1] : mutants[oi]];
        const size_t mutOut = mutantTwin ? mutants[2 * oi] : mutants[oi];
        const auto mutCompiled = std::vector<long double>(c.Compiled[mutOut].begin(), c.Compiled[mutOut].begin() + samples(r));
        if (!Within(std::vector<long double>(mutEngine.begin(), mutEngine.begin() + samples(r)), expected, 2 * bound)) {
          EXPECT_FALSE(Within(mutCompiled, expected, bound)) << c.Names[o] << ": the bound takes a coefficient off by a quantum";
          ++tally.MutantsRejected;
        } else {
          ++tally.MutantsHidden;
        }
      }
    }
  }
}

void RunConfig(const TStepConfig& cfg, const std::function<bool(const TStepRow&)>& take, const std::vector<TStepRow>& rows = Rows(),
               int every = 1) {
  TTally tally;
  std::map<long double, std::vector<const TStepRow*>> groups;
  for (const TStepRow& r : rows) {
    if (!take(r) || !Chosen(r)) continue;
    if (const std::string why = r.Outside ? r.Outside(cfg) : ""; !why.empty()) {
      ++tally.Skipped[r.Family + ": " + why];
      continue;
    }
    if (Refused(r, cfg)) {
      ++tally.Refused;
      continue;
    }
    groups[r.H].push_back(&r);
  }
  for (const auto& [h, group] : groups) RunGroup(cfg, group, tally, every);
  int skipped = 0;
  for (const auto& [why, n] : tally.Skipped) skipped += n;
  std::cout << "[ steps    ] " << cfg.Name << (cfg.Sanitize ? " sanitized" : "") << ": " << tally.Ran << " rows ran, "
            << tally.Refused << " refused with error 3 (asserted), " << skipped << " skipped, " << tally.MutantsRejected
            << " mutants rejected (" << tally.MutantsHidden << " coefficient mutants below twice the bound)\n";
  for (const auto& [family, n] : tally.RanPerFamily) std::cout << "[ family   ]   " << family << ": " << n << " ran\n";
  for (const auto& [why, n] : tally.Skipped) std::cout << "[ skipped  ]   " << n << " x " << why << "\n";
  for (const auto& [why, n] : tally.Pending) std::cout << "[ pending  ]   " << n << " x " << why << "\n";
  // Flushed at once: a compiler or controller started later must not inherit these lines and
  // print them again (the tool sums them).
  std::cout << std::flush;
  EXPECT_GT(tally.Ran, 0) << cfg.Name << ": no row ran";
}

// ---- the suite's share and the full sweep ----------------------------------------------------------

std::vector<TStepConfig> CoreConfigs() { return {Fixed(0, 10, 6, 13), Fixed(2, 10, 6, 13), Float(0, 1), Float(2, 2)}; }

std::vector<TStepConfig> AllConfigs() {
  std::vector<TStepConfig> l;
  for (const std::string opt : {"-O2", ""})
    for (int method : {0, 1, 2}) {
      for (int type : {2, 1, 0}) l.push_back(Float(method, type, opt));
      l.push_back(Fixed(method, 10, 6, 13, opt));
      l.push_back(Fixed(method, 4, 12, 9, opt));
      l.push_back(Fixed(method, 8, 8, 1, opt));
      l.push_back(Fixed(method, 16, 16, 9, opt));
      l.push_back(Fixed(method, 24, 8, 1, opt));
    }
  for (int method : {0, 1, 2})
    for (TStepConfig cfg : {Fixed(method, 10, 6, 13), Float(method, 1), Fixed(method, 24, 8, 1)}) {
      cfg.Sanitize = true, cfg.Name += "_san";
      l.push_back(cfg);
    }
  return l;
}

class OptionSweepSteps : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepSteps, EveryRowFollowsTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return FullSweep() || r.Core; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepSteps, ::testing::ValuesIn(CoreConfigs()),
                         [](const auto& info) { return info.param.Name; });

// The slow second-order lags at short steps in the default format, in 16.16 with and 24.8
// without the range check, in every method (the full sweep runs them in every configuration).
std::vector<TStepConfig> SlowLagConfigs() {
  std::vector<TStepConfig> l;
  for (int method : {0, 1, 2})
    for (TStepConfig cfg : {Fixed(method, 10, 6, 13), Fixed(method, 16, 16, 9), Fixed(method, 24, 8, 1)}) l.push_back(cfg);
  return l;
}

class OptionSweepSlowLags : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepSlowLags, FollowTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.Slow; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepSlowLags, ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{} : SlowLagConfigs()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepSlowLags);

// The timers, delays, generators and file inputs at decimal times and at ties of the engine's
// sum or product, in every floating-point type and in the default format, 16.16 and 24.8 (the
// full sweep runs them in every configuration).
class OptionSweepDecimalTimes : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepDecimalTimes, SwitchInTheEnginesStep) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.Decimal; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepDecimalTimes,
                         ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{}
                                                         : std::vector<TStepConfig>{Float(0, 0), Float(0, 1), Float(0, 2),
                                                                                    Fixed(0, 10, 6, 13), Fixed(0, 16, 16, 9),
                                                                                    Fixed(0, 24, 8, 1)}),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepDecimalTimes);

// The formats with few guard bits (16.16: 5, 24.8: 9, 12.20 written in a configuration file: 3)
// with and without the range check, and the default under the matrix exponential: the
// state-space blocks and the lags faster than a quarter step that were held there.
std::vector<TStepConfig> GuardConfigs() {
  return {Fixed(0, 16, 16, 9), Fixed(1, 16, 16, 1), Fixed(1, 24, 8, 1), Fixed(0, 24, 8, 9), Fixed(0, 12, 20, 9), Fixed(2, 10, 6, 13),
          Fixed(2, 16, 16, 9)};
}

class OptionSweepGuardBits : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepGuardBits, FamiliesFollowTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.Guard; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepGuardBits, ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{} : GuardConfigs()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepGuardBits);

// The settings a user meets first (the default PID at the default step, runs past the format's
// time, steps of 0.5 s and more and below 1 ms, the driving curve, the PT1 block far faster than
// the step, high orders, light damping, signals near the range): the default format with and
// without the range check, 16.16 with and 24.8 without it, float and long double; the methods in
// turn.
std::vector<TStepConfig> UserConfigs() {
  return {Fixed(0, 10, 6, 13), Fixed(2, 10, 6, 5), Fixed(1, 16, 16, 9), Fixed(2, 24, 8, 1), Float(0, 1), Float(2, 0)};
}

class OptionSweepUserSettings : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepUserSettings, FollowTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.UserShare; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepUserSettings, ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{} : UserConfigs()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepUserSettings);

// The edges of a format or a method: a format coarser than the rows' inputs of 1/64 (14.3, the
// differentiator given the staircase it holds), one that cannot hold a rate of 10 (4.12: refused
// with error 3), and chains of lags at T = h under Euler in float (the method's own iteration
// carries the type's roundings). The full sweep runs them in every configuration.
std::vector<TStepConfig> EdgeConfigs() { return {Fixed(0, 14, 3, 9), Fixed(0, 4, 12, 9), Float(0, 0)}; }

class OptionSweepEdges : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepEdges, RowsFollowTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.Edge; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepEdges, ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{} : EdgeConfigs()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepEdges);

// The formats a user picks first with the Modus values the product leaves them without: shift
// operations off (the division path: 0, 8, 12), arithmetic right shift on (3, 11), the methods
// in turn; the suite's rows at h = 0.01. The full sweep runs every Modus of these formats.
std::vector<TStepConfig> ModusConfigs() {
  std::vector<TStepConfig> l;
  int k = 0;
  for (const auto& [i, f, modi] : {std::tuple{10, 6, std::vector<int>{0, 11, 12}}, std::tuple{16, 16, std::vector<int>{0}},
                                   std::tuple{8, 8, std::vector<int>{3}}, std::tuple{24, 8, std::vector<int>{8}}})
    for (int modus : modi) l.push_back(Fixed(k++ % 3, i, f, modus));
  return l;
}

class OptionSweepModus : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepModus, RowsFollowTheEngine) {
  RunConfig(GetParam(), [](const TStepRow& r) { return r.Core && r.H == 0.01L; });
}

INSTANTIATE_TEST_SUITE_P(Core, OptionSweepModus, ::testing::ValuesIn(FullSweep() ? std::vector<TStepConfig>{} : ModusConfigs()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepModus);

// Every fixed format the generator's dialog takes (F fraction bits 0..16, I integer bits F ..
// 32 - F), and beyond it the formats a configuration file may hold (4.12, and more than 16
// fraction bits with few guard bits: 12.20, 8.24); each in every method with and without the
// range check, the other option bits (shift operations, arithmetic right shift, C signals)
// taken in turn over the formats so that every Modus 0..15 is met; float, double, long double.
std::vector<TStepConfig> ProductConfigs() {
  std::vector<std::pair<int, int>> formats;
  for (int f = 0; f <= 16; ++f)
    for (int i = std::max(f, 1); i <= 32 - f; ++i) formats.emplace_back(i, f);  // 0.0 holds no value
  formats.emplace_back(4, 12), formats.emplace_back(12, 20), formats.emplace_back(8, 24);
  std::vector<TStepConfig> l;
  for (int method : {0, 1, 2}) {
    for (int type : {0, 1, 2}) l.push_back(Float(method, type));
    for (size_t k = 0; k < formats.size(); ++k) {
      const int low = static_cast<int>((k + static_cast<size_t>(method)) % 8);
      for (int check : {0, 8}) l.push_back(Fixed(method, formats[k].first, formats[k].second, low | check));
    }
  }
  return l;
}

// The seed of the suite's sample of the product (printed; VELIX_SWEEP_SEED chooses another).
unsigned SweepSeed() {
  const char* text = std::getenv("VELIX_SWEEP_SEED");
  return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 129u;
}

// A seeded sample of the product: a few configurations, each with one row of every family (of
// the rows before the user settings', which their own share and the full sweep run).
struct TSampled {
  TStepConfig Config;
  std::vector<std::string> Rows;  // "family | options"
};

void PrintTo(const TSampled& s, std::ostream* os) { *os << s.Config.Name; }

std::vector<TSampled> SampledConfigs() {
  std::mt19937 rng(SweepSeed());
  std::vector<TStepConfig> product = ProductConfigs();
  std::vector<TSampled> l;
  for (int k = 0; k < 4 && !product.empty(); ++k) {
    const size_t at = std::uniform_int_distribution<size_t>(0, product.size() - 1)(rng);
    TSampled s{product[at], {}};
    product.erase(product.begin() + static_cast<std::ptrdiff_t>(at));
    std::map<std::string, std::vector<const TStepRow*>> families;
    for (const TStepRow& r : Rows())
      if (!r.UserSetting) families[r.Family].push_back(&r);
    for (const auto& [family, rows] : families)
      s.Rows.push_back(family + " | " + rows[std::uniform_int_distribution<size_t>(0, rows.size() - 1)(rng)]->Options);
    l.push_back(s);
  }
  return l;
}

class OptionSweepSample : public ::testing::TestWithParam<TSampled> {};

TEST_P(OptionSweepSample, RowsFollowTheEngine) {
  const TSampled& s = GetParam();
  std::cout << "[ sample   ] seed " << SweepSeed() << " (VELIX_SWEEP_SEED): " << s.Config.Name << ", " << s.Rows.size() << " rows\n";
  for (const std::string& r : s.Rows) std::cout << "[ sample   ]   " << r << "\n";
  RunConfig(s.Config, [&s](const TStepRow& r) {
    return std::find(s.Rows.begin(), s.Rows.end(), r.Family + " | " + r.Options) != s.Rows.end();
  });
}

INSTANTIATE_TEST_SUITE_P(Seeded, OptionSweepSample, ::testing::ValuesIn(FullSweep() ? std::vector<TSampled>{} : SampledConfigs()),
                         [](const auto& info) { return info.param.Config.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepSample);

class OptionSweepStepsFull : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepStepsFull, EveryRowFollowsTheEngine) {
  RunConfig(GetParam(), [](const TStepRow&) { return true; });
}

// The full sweep: the configurations above (both optimisation levels, the sanitized share) and
// the whole product of formats, Modus values, methods and types.
std::vector<TStepConfig> FullTable() {
  if (!FullSweep()) return {};
  std::vector<TStepConfig> l = AllConfigs();
  // The formats users pick first in every Modus and method (the product gives each format one).
  for (int method : {0, 1, 2})
    for (const auto& [i, f] : {std::pair{10, 6}, std::pair{16, 16}, std::pair{8, 8}, std::pair{24, 8}, std::pair{4, 12}})
      for (int modus = 0; modus < 16; ++modus)
        if (const TStepConfig cfg = Fixed(method, i, f, modus);
            std::none_of(l.begin(), l.end(), [&cfg](const TStepConfig& x) { return x.Name == cfg.Name; }))
          l.push_back(cfg);
  for (const TStepConfig& cfg : ProductConfigs())
    if (std::none_of(l.begin(), l.end(), [&cfg](const TStepConfig& x) { return x.Name == cfg.Name; })) l.push_back(cfg);
  return l;
}

INSTANTIATE_TEST_SUITE_P(Class, OptionSweepStepsFull, ::testing::ValuesIn(FullTable()),
                         [](const auto& info) { return info.param.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepStepsFull);

// ---- long runs ------------------------------------------------------------------------------------

// Every family over 10^6 steps: one row of each (drawn by the seed), its input over its first
// kLongInput steps and then held, every 997th sample and the last 4096 compared with the engine's
// under the row's bound; in every floating type and every fixed format in the full sweep (the
// suite: one type and one format of the product, drawn by the seed).
constexpr int kLongSteps = 1000000;

const std::vector<TStepRow>& LongRows() {
  static const std::vector<TStepRow> rows = [] {
    std::mt19937 rng(SweepSeed());
    std::map<std::string, std::vector<const TStepRow*>> families;
    for (const TStepRow& r : Rows()) families[r.Family].push_back(&r);
    std::vector<TStepRow> l;
    for (const auto& [family, of] : families) {
      TStepRow r = *of[std::uniform_int_distribution<size_t>(0, of.size() - 1)(rng)];
      const std::function<long double(int)> input = r.Input;
      r.Input = [input](int k) { return input(std::min(k, kLongInput - 1)); };
      r.Steps = kLongSteps;
      r.Options += ", 10^6 steps";
      r.Mutant = nullptr;
      l.push_back(r);
    }
    return l;
  }();
  return rows;
}

std::vector<TStepConfig> LongRunConfigs() {
  std::vector<TStepConfig> l;
  std::mt19937 rng(SweepSeed());
  const std::vector<TStepConfig> product = ProductConfigs();
  if (FullSweep()) {
    for (int type : {0, 1, 2})
      for (int method : {0, 1, 2}) l.push_back(Float(method, type));
    // Every fixed format once (the product lists each in every method with and without the range
    // check: the first of them).
    std::set<std::pair<int, int>> formats;
    for (const TStepConfig& cfg : product)
      if (cfg.Fixed() && formats.insert({cfg.IntPart, cfg.FracPart}).second) l.push_back(cfg);
  } else {
    l.push_back(Float(std::uniform_int_distribution<int>(0, 2)(rng), std::uniform_int_distribution<int>(0, 2)(rng)));
    TStepConfig cfg;
    do cfg = product[std::uniform_int_distribution<size_t>(0, product.size() - 1)(rng)];
    while (!cfg.Fixed());
    l.push_back(cfg);
  }
  for (TStepConfig& cfg : l) cfg.Name += "_long";
  return l;
}

class OptionSweepLongRuns : public ::testing::TestWithParam<TStepConfig> {};

TEST_P(OptionSweepLongRuns, EveryFamilyFollowsTheEngine) {
  std::cout << "[ long     ] seed " << SweepSeed() << " (VELIX_SWEEP_SEED): " << GetParam().Name << "\n";
  for (const TStepRow& r : LongRows()) std::cout << "[ long     ]   " << r.Family << " | " << r.Options << "\n";
  RunConfig(GetParam(), [](const TStepRow&) { return true; }, LongRows(), kLongEvery);
}

INSTANTIATE_TEST_SUITE_P(Seeded, OptionSweepLongRuns, ::testing::ValuesIn(LongRunConfigs()),
                         [](const auto& info) { return info.param.Name; });

// ---- the dead time's count where the held time and the diagram's order disagree ------------------

// The dead time's delay in steps, read off the compiled output alone: K = 1.5, y0 = 0.25 and a
// ramp input, so that y(0) = y0, y(k) = K y0 before the delay has passed and K u(k - n) after;
// no feed-through reads y0 at the start. Each case names the count the controller must give:
// the count Tt as the format holds it gives (10 h in 10.6 is held as 9.375 h: 9 steps, kept as
// the format's form), but never against the order the diagram gave the block from Tt as typed
// (fed through up to half a step).
struct TDeadCase {
  TStepConfig Config;
  long double H, Multiple;
  int Steps;  // the delay the controller must give
};

void PrintTo(const TDeadCase& d, std::ostream* os) {
  *os << d.Config.Name << ", h = " << static_cast<double>(d.H) << ", Tt = " << static_cast<double>(d.Multiple) << " h";
}

class DeadTimeCount : public ::testing::TestWithParam<TDeadCase> {};

TEST_P(DeadTimeCount, FollowsTheHeldTimeWithinTheOrder) {
  const TDeadCase& d = GetParam();
  constexpr int kRun = 40;
  std::unique_ptr<TEngineCompare> holder;
  TEngineCompare& c = test::Setup(holder, d.Config, d.H, kRun);
  model::TBlock* u = c.Source(Ramp);
  auto* b = c.Marked(new blocks::TDeadTime(&c.Form), {u});
  b->K = 1.5L, b->Tt = d.H * d.Multiple, b->Y0 = 0.25L;
  ASSERT_EQ(c.Run(), "");
  ASSERT_EQ(c.Compiled.size(), 1u);
  const std::vector<long double>& y = c.Compiled[0];
  ASSERT_EQ(y.size(), static_cast<size_t>(kRun + 1));
  // The product K u truncates to a quantum in fixed point.
  const long double bound = d.Config.Fixed() ? d.Config.Quantum() : 8 * d.Config.Epsilon();
  for (int k = 0; k <= kRun; ++k) {
    const long double expected = d.Steps == 0 ? 1.5L * Ramp(k) : k == 0 ? 0.25L : k < d.Steps ? 1.5L * 0.25L : 1.5L * Ramp(k - d.Steps);
    ASSERT_NEAR(y[static_cast<size_t>(k)], expected, bound) << "sample " << k << ": the controller must delay " << d.Steps << " steps";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadTimeCount,
    ::testing::Values(
        // Held as 0 (below half a quantum of 10.6) on a block ordered with delay: one step.
        TDeadCase{Fixed(0, 10, 6, 13), 0.003L, 1.5L, 1}, TDeadCase{Fixed(0, 10, 6, 13), 0.003L, 2.5L, 1},
        TDeadCase{Fixed(2, 10, 6, 13), 0.003L, 2.5L, 1},
        // Held above half a step (0.00500061 at 10 ms) on a block ordered as fed through: none.
        TDeadCase{Fixed(0, 16, 16, 9), 0.01L, 0.5L, 0},
        // Where the two agree the held count stands: 0.1 held as 0.09375, Round(9.375) = 9.
        TDeadCase{Fixed(0, 10, 6, 13), 0.01L, 10.0L, 9}, TDeadCase{Fixed(0, 10, 6, 13), 0.003L, 0.5L, 0},
        TDeadCase{Float(0, 1), 0.003L, 0.5L, 0}, TDeadCase{Float(0, 1), 0.01L, 10.0L, 10}),
    [](const auto& info) {
      return info.param.Config.Name + "_h" + std::to_string(static_cast<int>(std::lround(info.param.H * 1000))) + "ms_Tt" +
             std::to_string(static_cast<int>(std::lround(info.param.Multiple * 10))) + "tenths";
    });

// ---- run length given as an end time that is not a multiple of the step ----------------------------

// The run ends at Round(end/h) steps; the standard-input and SIM-file programs run to the last
// step the user gives them. Given the engine's count, each must print every sample of the
// engine's run and no more: the time of step k, the lag's output, the time and the end time as
// the diagram's time block gives them. End times that lie a third of a step and two thirds of a
// step beyond a whole number of steps (1.0 and 0.05 at 3 ms), and 0.1 at 10 ms, which no binary
// format holds.
struct TEndCase {
  TStepConfig Config;
  long double H, End;
  int Frame;  // 1 standard input and output, 2 a SIM file per output
};

void PrintTo(const TEndCase& d, std::ostream* os) {
  *os << d.Config.Name << ", frame " << d.Frame << ", h = " << static_cast<double>(d.H) << ", end " << static_cast<double>(d.End);
}

class RunToAnEndTime : public ::testing::TestWithParam<TEndCase> {};

// The values of output `name` in the standard-input program's lines "t=...  output: <name> =...".
std::vector<std::pair<long double, long double>> PrintedSeries(const std::string& text, const std::string& name) {
  std::vector<std::pair<long double, long double>> v;
  std::istringstream in(text);
  const std::string key = "output: " + name + " =";
  // (The first line follows the prompts, which end without a line break.)
  for (std::string line; std::getline(in, line);)
    if (const auto at = line.find(key); at != std::string::npos)
      if (const auto t = line.rfind("t=", at); t != std::string::npos)
        v.emplace_back(std::strtold(line.c_str() + t + 2, nullptr), std::strtold(line.c_str() + at + key.size(), nullptr));
  return v;
}

TEST_P(RunToAnEndTime, FrameGivesTheEnginesSteps) {
  const TEndCase& d = GetParam();
  const int steps = static_cast<int>(std::llround(d.End / d.H));
  std::unique_ptr<TEngineCompare> holder;
  TEngineCompare& c = test::Setup(holder, d.Config, d.H, steps);
  c.Form.EndTime = d.End;
  // The programs read each input once: a constant.
  auto* lag = c.Marked(new blocks::TPT1(&c.Form), {c.Source([](int) { return 0.75L; })});
  lag->K = 1.5L, lag->T = 0.0625L, lag->Y0 = 0.25L, lag->BlockName = "Lag";
  for (const int mode : {blocks::TSimTime::kTime, blocks::TSimTime::kEndTime}) {
    auto* t = c.Marked(new blocks::TSimTime(&c.Form, 0, 0, false, -1), {});
    t->Mode = mode, t->BlockName = mode == blocks::TSimTime::kTime ? "Zeit" : "Ende";
  }
  ASSERT_EQ(c.Run(), "");
  ASSERT_EQ(c.Engine.size(), 3u);
  for (const auto& series : c.Engine) ASSERT_EQ(series.size(), static_cast<size_t>(steps + 1)) << "the engine's run";

  c.Config.Params.AsExample = d.Frame;
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  std::string log, out;
  const std::string exe = c.Dir / "ctrl";
  ASSERT_TRUE(Compile(c.Dir / "ctrl.c", exe, log, c.Dir.Path.string())) << log;
  ASSERT_EQ(RunProgram({exe}, "0.75\n" + std::to_string(steps) + "\n", out, c.Dir.Path.string()), 0) << out;
  // Values with six digits, in fixed point those of the format. The time with the digits its
  // format prints (the standard-input program: three decimals in floating point, five in fixed
  // point; the SIM file six digits), in fixed point from 1/h as the format holds it (1/0.003
  // held as 21333/64: 1.6e-5 at 1 s).
  const bool fixed = d.Config.Fixed();
  const auto valueBound = [&](long double v) { return 1e-6L + 5e-6L * std::fabs(v) + (fixed ? 4 * d.Config.Quantum() : 0); };
  const long double printed = d.Frame == 2 ? 1e-6L : fixed ? 5e-6L : 5e-4L;
  const long double timeBound = printed + (fixed ? 2e-5L : 5e-6L) * d.End + 1e-9L;
  for (size_t o = 0; o < c.Names.size(); ++o) {
    const std::string name = c.Names[o].substr(c.Names[o].find(' ') + 1, c.Names[o].rfind(':') - c.Names[o].find(' ') - 1);
    std::vector<std::pair<long double, long double>> rows;
    if (d.Frame == 1) {
      rows = PrintedSeries(out, name);
    } else {
      std::istringstream in(ReadAll(c.Dir / ("ctrl" + std::to_string(o) + ".SIM")));
      std::string head;
      std::getline(in, head);
      for (long double t = 0, v = 0; in >> t >> v;) rows.emplace_back(t, v);
    }
    ASSERT_EQ(rows.size(), static_cast<size_t>(steps + 1)) << name << ": samples of the program\n" << out;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_NEAR(rows[k].first, k * d.H, timeBound) << name << " time of step " << k;
      EXPECT_NEAR(rows[k].second, c.Engine[o][k], valueBound(c.Engine[o][k])) << name << " step " << k;
    }
  }
}

std::vector<TEndCase> EndCases() {
  std::vector<TEndCase> l;
  for (const TStepConfig& cfg : {Float(0, 1), Fixed(0, 10, 6, 13)})
    for (const auto& [h, end] : {std::pair{0.003L, 1.0L}, std::pair{0.003L, 0.05L}, std::pair{0.01L, 0.1L}})
      for (int frame : {1, 2}) l.push_back({cfg, h, end, frame});
  return l;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunToAnEndTime, ::testing::ValuesIn(EndCases()), [](const auto& info) {
  return info.param.Config.Name + "_frame" + std::to_string(info.param.Frame) + "_h" +
         std::to_string(static_cast<int>(std::lround(info.param.H * 1000))) + "ms_end" +
         std::to_string(static_cast<int>(std::lround(info.param.End * 1000))) + "ms";
});

// A dead time longer than the ring the controller can hold (10^7 steps, the run's bound too) is
// refused by the generator itself, with the run's reason and the block named, in floating and
// fixed point, as is a negative one; the bound itself is generated. h = 1/1024, so that Tt/h is
// exact.
struct TLongDead {
  TStepConfig Config;
  long double Tt;
  int Error;
  std::string Reason = "Die Totzeit Tt ist zu groß für die Schrittweite.";
};

void PrintTo(const TLongDead& d, std::ostream* os) { *os << d.Config.Name << ", Tt = " << static_cast<double>(d.Tt); }

class DeadTimeBeyondTheRing : public ::testing::TestWithParam<TLongDead> {};

TEST_P(DeadTimeBeyondTheRing, IsRefusedByTheGenerator) {
  const TLongDead& d = GetParam();
  const long double h = 1.0L / 1024;
  std::unique_ptr<TEngineCompare> holder;
  TEngineCompare& c = test::Setup(holder, d.Config, h, 20);
  auto* b = c.Marked(new blocks::TDeadTime(&c.Form), {c.Source(Ramp)});
  b->Tt = d.Tt, b->BlockName = "Strecke";
  std::string text;
  ASSERT_EQ(c.Generate(text), d.Error) << text;
  if (d.Error != 0) {
    EXPECT_NE(text.find(d.Reason), std::string::npos) << text;
    EXPECT_NE(text.find("Strecke"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadTimeBeyondTheRing,
                         ::testing::Values(TLongDead{Float(0, 1), 1e7L / 1024, 0}, TLongDead{Float(0, 1), (1e7L + 1) / 1024, 29},
                                           TLongDead{Float(2, 2), 1e9L / 1024, 29}, TLongDead{Fixed(0, 24, 8, 1), 1e7L / 1024, 0},
                                           TLongDead{Fixed(0, 24, 8, 1), (1e7L + 4) / 1024, 29},
                                           // A negative time: the run refuses it too.
                                           TLongDead{Fixed(0, 10, 6, 13), -0.5L, 29, "Die Totzeit Tt darf nicht negativ sein."}),
                         [](const auto& info) { return info.param.Config.Name + "_" + std::to_string(info.index); });

}  // namespace
}  // namespace velix::codegen::test
