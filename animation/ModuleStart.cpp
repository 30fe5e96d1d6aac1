/*
 * Runs the plug-in's one-time start behind a static flag: element tables, expression functions,
 * general settings and search paths, in that order. It also derives a 32-bit millisecond tick from
 * the injected clock, or from a steady clock when none is set.
 */
#include "animation/ModuleStart.h"

#include "animation/Expressions.h"
#include "animation/SearchPaths.h"
#include "animation/Variables.h"
#include "animation/elements/instruments/ElementUnit.h"
#include "foundation/Settings.h"

namespace velix::anx {

namespace {
TClock* gClock = nullptr;
}

bool StartAnimationModule(TSettingsStore& store) {
  static bool started = false;
  if (started) return false;
  started = true;
  InitElementUnit();  // names, flow patterns and LED faces, before any picture exists
  (void)ExpressionFunctions();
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
  // Widened to 128 bits before multiplying by 1000, so a large raw count cannot overflow. The
  // casts then keep only the low 32 bits, which gives the wrap at 2^32.
  const __int128 ms = static_cast<__int128>(clock.Now()) * 1000 / clock.Frequency();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

}  // namespace velix::anx
