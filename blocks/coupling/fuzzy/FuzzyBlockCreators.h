#pragma once
#include <vector>

namespace velix::shell {
struct TBlockClassInfo;
}

namespace velix::fuzzy {
// Puts the constructors of the fuzzy controller and the online fuzzy coupling into the block
// class table.
bool RegisterFuzzyBlocks(std::vector<shell::TBlockClassInfo>& table);
}  // namespace velix::fuzzy
