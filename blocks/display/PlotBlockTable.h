#pragma once
// Gives the block factory's rows of the plot and bar-graph display blocks their creators.
#include <vector>

#include "shell/BlockFactory.h"

namespace velix::display {

void InstallPlotBlockCreators(std::vector<shell::TBlockClassInfo>& table);

}  // namespace velix::display
