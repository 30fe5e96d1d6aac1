#pragma once
// The block-size window without a screen: what it shows for the selection, and "&Zuweisen".
#include <cstdint>

namespace velix {
class TMainForm;
}

namespace velix::shell {

inline constexpr int32_t kMinBlockSizePercent = 50, kMaxBlockSizePercent = 100;

struct TBlockSizeState {
  bool Enabled = false;   // at least one block selected
  bool HasValue = false;  // Value is the first selected block's size
  int32_t Value = 100;
  bool Black = false;     // exactly one block selected (else the value shows silver)
};

TBlockSizeState BlockSizeWindowState(const TMainForm& form);

// Every selected block (text annotations size themselves to their text and are left out) gets
// the size in percent, kept within 50..100, and recomputes its face; the system is then
// modified. The number of blocks changed.
int32_t AssignBlockSize(TMainForm& form, int32_t percent);

}  // namespace velix::shell
