#pragma once
// What the plug-in does once when it is loaded, and the tick count its animated elements pace
// themselves by.
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <cstdint>

namespace velix::anx {

// The variable name table and the expression functions, the general settings of the
// animation plug-in (number texts of FloatToStrCfg) and the older search paths. Runs once;
// later calls do nothing and return false.
bool StartAnimationModule(TSettingsStore& store);

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count; from the
// injected clock (the steady clock when none is set).
void SetAnimationClock(TClock* clock);
uint32_t AnimationTickCount();
// Milliseconds from `start` to now, correct across the wrap.
inline uint32_t TicksSince(uint32_t start) { return AnimationTickCount() - start; }

}  // namespace velix::anx
