#pragma once
// The creators of the meter, lamp, operator-element, joystick, delay and cancel blocks, put
// into the block factory's table.
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::display {

// Sets the creators of these types in the table; returns true (so that the factory can call it
// once while it builds its table).
bool RegisterMeterBlocks(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::display
