#pragma once
// What every logic block shares: the global levels of the main form, read afresh in every
// step (the level dialog may change them between runs), a level from a boolean, and the one
// record line of a single integer.
#include <cstdint>

#include "model/Block.h"
#include "shell/MainForm.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::blocks {

inline long double LowLevel(const model::TBlock& b) { return b.Owner()->LogicLow; }
inline long double HighLevel(const model::TBlock& b) { return b.Owner()->LogicHigh; }
inline long double SwitchingThreshold(const model::TBlock& b) { return b.Owner()->LogicThreshold; }
inline long double Level(const model::TBlock& b, bool high) { return high ? HighLevel(b) : LowLevel(b); }
// Whether input i has a source block, passive or not.
inline bool IsWired(const model::TBlock& b, int i) { return b.Inputs[i].Source != nullptr; }

// A byte parameter stored as a decimal integer on a line of its own; the rest of the line
// is skipped. Only the low byte of a larger number is kept, as a byte field would.
void WriteByteLine(rtl::TTextWriter& file, uint8_t value);
void ReadByteLine(rtl::TTextReader& file, uint8_t& value);
// Reads an integer item into a byte (low byte kept); false when no integer could be read.
bool ReadByte(rtl::TTextReader& file, uint8_t& value);

}  // namespace velix::blocks
