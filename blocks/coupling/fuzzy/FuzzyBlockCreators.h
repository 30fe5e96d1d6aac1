#pragma once
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::fuzzy {
// Puts the fuzzy controller's constructor into the block class table.
bool RegisterFuzzyBlocks(std::vector<shell::TBlockClassInfo>& table);
}  // namespace velix::fuzzy
