#pragma once
// What the block info dialog lists for a block: the blocks feeding its inputs and the blocks
// its outputs feed, one line per wire.
#include <string>
#include <vector>

namespace velix::model {

class TBlock;

struct TBlockInfoLines {
  std::vector<std::string> Inputs;   // "%2d: name[%2d]" per wired input, input order
  std::vector<std::string> Outputs;  // "%2d: name[%2d]" per wire from an output, output then list order
};

TBlockInfoLines BlockInfoLines(const TBlock& block);

}  // namespace velix::model
