// The dynamic blocks' emitters and their C library against the engine: every member in one
// diagram per integration method and number type, compiled with gcc -O2 -Wall -Werror.
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double Wave(int k) { return std::sin(1.3L * k) + 0.15L * k; }
long double ResetPulse(int k) { return k % 7 == 4 ? 1.0L : 0.0L; }

void BuildDynamics(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* u = c.Source(Wave);
  model::TBlock* reset = c.Source(ResetPulse);
  auto* p = c.Marked(new blocks::TP(f), {u});
  p->KR = 2.5L;
  auto* pt1 = c.Marked(new blocks::TPT1(f), {u});
  pt1->K = 2, pt1->T = 0.5L, pt1->Y0 = 0.25L;
  auto* pt2 = c.Marked(new blocks::TPT2(f), {u});
  pt2->K = 1.5L, pt2->Omega = 3, pt2->Zeta = 0.375L, pt2->Y0 = 0.5L, pt2->Yp0 = -1;
  auto* pt1t2 = c.Marked(new blocks::TPT1T2(f), {u});
  pt1t2->K = 0.75L, pt1t2->T1 = 0.25L, pt1t2->T2 = 0.625L, pt1t2->Y0 = 0.125L, pt1t2->Yp0 = 0.25L;
  auto* ptn = c.Marked(new blocks::TPTN(f), {u});
  ptn->K = 1.25L, ptn->T = 0.375L, ptn->N = 3;
  model::At(ptn->X0, 1) = 0.125L, model::At(ptn->X0, 2) = -0.25L, model::At(ptn->X0, 3) = 0.375L;
  auto* in = c.Marked(new blocks::TInt(f), {u});
  in->TI = 0.5L, in->Y0 = 0.125L, in->YMax = 1.5L, in->YMin = -1;  // reaches the upper limit
  auto* ri = c.Marked(new blocks::TResInt(f), {u, reset});
  ri->TI = 0.75L, ri->Y0 = -0.375L;
  auto* d = c.Marked(new blocks::TD(f), {u});
  d->TV = 0.375L;
  auto* pid = c.Marked(new blocks::TPID(f), {u});
  pid->KR = 1.25L, pid->TN = 0.75L, pid->TV = 0.25L, pid->TVz = 0.0625L, pid->Y0 = 0.125L;
  pid->Limit = true, pid->YMin = -2, pid->YMax = 2, pid->AWMode = 1;
  auto* dt = c.Marked(new blocks::TDeadTime(f), {u});
  dt->K = 1.5L, dt->Tt = 0.5L, dt->Y0 = 0.25L;
  auto* ud = c.Marked(new blocks::TUnitDelay(f), {u});
  ud->SampleIsStep = true, ud->Y0[1] = 0.25L;
}

struct TCase {
  const char* Name;
  int Method, FloatType;
  long double Tolerance;  // relative to each output's peak
};

class DynamicsAgainstEngine : public ::testing::TestWithParam<TCase> {};

// Long double under Euler and Runge-Kutta repeats the engine's operations on the same values
// (every parameter dyadic, so its 10-digit text is exact; 1/h an integer): equal to the last
// bit. The matrix exponential is formed without the engine's balancing.
TEST_P(DynamicsAgainstEngine, EveryMemberFollowsTheEngine) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.1L, tc.Method, tc.FloatType);
  BuildDynamics(c);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 11u);
  c.ExpectClose(tc.Tolerance, tc.Name);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, DynamicsAgainstEngine,
    ::testing::Values(TCase{"EulerLongDouble", 0, 2, 0}, TCase{"RungeKuttaLongDouble", 1, 2, 0},
                      TCase{"MatrixExpLongDouble", 2, 2, 1e-15L}, TCase{"EulerDouble", 0, 1, 1e-12L},
                      TCase{"RungeKuttaDouble", 1, 1, 1e-12L}, TCase{"MatrixExpDouble", 2, 1, 1e-12L},
                      TCase{"RungeKuttaFloat", 1, 0, 1e-5L}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test
