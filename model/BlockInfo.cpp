/*
 * Builds the lines the block info dialog shows. Inputs come from the block's own input slots,
 * numbered from 1 up to kMaxPins. Outputs come from scanning the owner's whole connection list for
 * wires that leave this block, so an output with three wires yields three lines.
 */
#include "model/BlockInfo.h"

#include "model/Block.h"
#include "model/Connection.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

// Pin 3 wired to pin 12 of a block named Sum gives " 3: Sum[12]".
std::string Line(int pin, const TBlock& other, int otherPin) {
  return rtl::Format("%2d", {pin}) + ": " + other.BlockName + "[" + rtl::Format("%2d", {otherPin}) + "]";
}

}  // namespace

TBlockInfoLines BlockInfoLines(const TBlock& block) {
  TBlockInfoLines lines;
  for (int i = 1; i <= std::min<int>(block.NumInputs, kMaxPins); ++i) {
    const TInputSlot& in = block.Inputs[i];
    if (in.Source != nullptr) lines.Inputs.push_back(Line(i, *in.Source, in.Output));
  }
  const TConnList& conns = block.Owner()->ConnList;
  for (int j = 1; j <= std::min<int>(block.NumOutputs, kMaxPins); ++j)
    for (int c = 0; c < conns.Count(); ++c) {
      const TConnection* conn = conns.Get(c);
      if (conn->SourceBlock == &block && conn->SourceOutput == j && conn->DestBlock != nullptr)
        lines.Outputs.push_back(Line(j, *conn->DestBlock, conn->DestInput));
    }
  return lines;
}

}  // namespace velix::model
