#pragma once
// The creators of the table, parameter, state-file, routing, driving-curve, variable dead-time,
// quantizer and linear-scaling blocks, put into the block factory's table.
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::blocks {

// Sets the creators of these types in the table; returns true (so that the factory can call it
// once while it builds its table).
bool RegisterDataBlocks(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::blocks
