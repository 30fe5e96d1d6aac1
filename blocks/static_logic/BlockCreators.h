#pragma once
// Puts the creators of the static characteristic, formula, statistics, actuator, curve and
// map blocks into the block factory's table.
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::blocks {

void AddCharacteristicCreators(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::blocks
