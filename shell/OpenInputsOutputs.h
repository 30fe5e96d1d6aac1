#pragma once
// The unwired inputs and outputs of the diagram: counts and one row per block that has any.
#include <cstdint>
#include <string>
#include <vector>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Inputs without a source block, over all blocks.
int32_t OpenInputCount(const TMainForm& form);
// Outputs from which no connection starts, over all blocks.
int32_t OpenOutputCount(const TMainForm& form);

struct TOpenPinRow {
  std::string Name, Type;
  int32_t Count = 0;
};
// Blocks with at least one open input (or output), in list order.
std::vector<TOpenPinRow> OpenInputRows(const TMainForm& form);
std::vector<TOpenPinRow> OpenOutputRows(const TMainForm& form);

}  // namespace velix::shell
