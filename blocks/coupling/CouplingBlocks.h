#pragma once
// Puts the creators of the outside-coupling blocks (DDE, TCP, hardware, model libraries) into
// the block class table.
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::coupling {

bool RegisterCouplingBlocks(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::coupling
