#include "animation/ModuleStart.h"

#include "animation/Expressions.h"
#include "animation/SearchPaths.h"
#include "animation/Variables.h"
#include "animation/elements/process/FlowPatterns.h"
#include "foundation/Settings.h"

namespace velix::anx {

namespace {
TClock* gClock = nullptr;
}

bool StartAnimationModule(TSettingsStore& store) {
  static bool started = false;
  if (started) return false;
  started = true;
  (void)VariableNames();
  (void)ExpressionFunctions();
  for (int k = 0; k < kFlowPatternCount; ++k) {  // the shared flow patterns, made once here
    (void)FlowPattern(false, k);
    (void)FlowPattern(true, k);
  }
  TKXOptions options = GeneralSettings();
  ReadGeneralSettingsAnimation(store, options);
  SetGeneralSettings(options);
  LoadSearchPaths(store, kLoadKey, kLoadSubkey);
  return true;
}

void SetAnimationClock(TClock* clock) { gClock = clock; }

uint32_t AnimationTickCount() {
  static TSteadyClock steady;
  const TClock& clock = gClock != nullptr ? *gClock : steady;
  const __int128 ms = static_cast<__int128>(clock.Now()) * 1000 / clock.Frequency();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

}  // namespace velix::anx
