#pragma once
// Gives the block factory's rows of the logic and switching blocks their creators.
#include <vector>

#include "shell/BlockFactory.h"

namespace velix::blocks {

void InstallLogicBlockCreators(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::blocks
