// The time-discrete blocks' generated sampling against the engine: a period a little above a
// whole number of steps waits for the first step after it, in the generated program as in the
// engine, while a whole multiple of the step samples on time.
#include <string>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/static_logic/Switches.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double Ramp(int k) { return 0.5L * k - 0.125L * (k % 3); }

// The period as the three blocks share it. The generated program takes parameters as ten-digit
// texts, so an uneven period differs from the even one in the ninth digit.
void BuildSampled(TEngineCompare& c, long double period) {
  TMainForm* f = &c.Form;
  model::TBlock* u = c.Source(Ramp);
  c.Marked(new blocks::TSampleHold(f), {u})->T = period;
  auto* delay = c.Marked(new blocks::TUnitDelay(f), {u});
  delay->SampleIsStep = false, delay->T = period, delay->Y0[1] = 0.25L;
  auto* z = c.Marked(new blocks::TZTransFct(f), {u});
  z->Order = 1, z->NumDegree = 1, z->T = period;
  z->A[0] = -0.5L, z->A[1] = 1, z->B[0] = 0.25L, z->B[1] = 1;
}

TEST(SampledBlocksAgainstEngine, UnevenPeriodsWaitForTheNextStep) {
  struct Case {
    const char* Name;
    long double Period;
  };
  const Case periods[] = {{"two steps and 5e-9", 0.2L + 5e-9L},
                          {"three steps", 0.3L},
                          {"two and a half steps", 0.25L}};
  // The first period lies 5e-9 above two steps: less than a millionth of a step, yet far more
  // than the rounding of two summed steps in double or long double, so it samples at the third
  // step. Three steps sum to a little off 0.3 and still sample at the third.
  for (const Case& p : periods) {
    for (const auto& [floatType, tolerance] : {std::pair{2, 1e-15L}, std::pair{1, 1e-12L}}) {
      SCOPED_TRACE(std::string(p.Name) + ", float type " + std::to_string(floatType));
      TEngineCompare c(0.1L, 0, floatType);
      BuildSampled(c, p.Period);
      const std::string error = c.Run();
      ASSERT_EQ(error, "") << error;
      ASSERT_EQ(c.Engine.size(), 3u);
      c.ExpectClose(tolerance, p.Name);
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test
