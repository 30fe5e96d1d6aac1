#pragma once
// The 1-2-5 sequence of the recorder's and the oscilloscope's up-down buttons.

namespace velix::display {

// Whether a time base or sensitivity can scale an axis: positive and finite.
bool PositiveFinite(long double v);

// The next value of the sequence above v (1 -> 2 -> 5 -> 10, 3 -> 5, 7 -> 10). A value that is
// not a positive finite number gives 1.
long double StepUp(long double v);
// The next value below v (10 -> 5 -> 2 -> 1 -> 0.5, 3 -> 2); likewise 1 for a value not > 0.
long double StepDown(long double v);

}  // namespace velix::display
