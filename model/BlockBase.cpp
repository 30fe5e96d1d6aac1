#include <cmath>
#include <stdexcept>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/DialogNote.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"

namespace velix::model {

TBlock::TBlock(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
               int numOutputs, int x, int y, int width, int height, bool passive,
               int32_t parentIndex)
    : TypeId(typeId),
      ParentIndex(parentIndex),
      TypeName(std::move(typeName)),
      owner_(owner) {
  BlockName = TypeName;
  // A block on the diagram starts in its visible part: x and y count from the view's corner.
  const TPaintWindow* view = parentIndex < 0 ? owner_->PaintWindow : nullptr;
  xPos = x + (view != nullptr ? view->ScrollX : 0);
  yPos = y + (view != nullptr ? view->ScrollY : 0);
  BaseWidth = width;
  BaseHeight = height;
  SetSizePercent(owner_->DefaultBlockSize, false);
  Passive = passive;
  NumInputs = static_cast<uint8_t>(numInputs);
  NumOutputs = static_cast<uint8_t>(numOutputs);
  owner_->Modified = owner_->Modified || parentIndex < 0;
}

void TBlock::SetGenerateCode(int32_t value) {
  if (value == generateCode_) return;
  generateCode_ = value;
  RepaintFace();  // the header shows the mark
}

void TBlock::PlaceOnDiagram(bool findFreePlace) {
  // A block is shown by being in the block list; placing it only moves it off the others.
  if (findFreePlace) FindFreePlace();
}

void TBlock::InitSimulation() {
  for (int k = 1; k <= kMaxPins; ++k) Outputs[k] = 0;
  Simulate(0, owner_->StepSize);
}

std::unique_ptr<TExportPar> TBlock::GetExportPar(int i) {
  throw std::logic_error("GetExportPar(" + std::to_string(i) + ") not provided by " + TypeName);
}

void TBlock::SetExportPar(int i, const TExportPar&) {
  throw std::logic_error("SetExportPar(" + std::to_string(i) + ") not provided by " + TypeName);
}

int32_t TBlock::GetIndex() const { return owner_->BlockList.IndexOf(this); }

int32_t TBlock::GetNestingLevel() const {
  int32_t level = 0;
  int32_t parent = ParentIndex;
  const auto& list = owner_->BlockList;
  // A malformed chain (an index outside the list, or a cycle) ends the count.
  while (parent >= 0 && parent < list.Count() && level <= list.Count()) {
    ++level;
    parent = list.Get(parent)->ParentIndex;
  }
  return level;
}

std::string TBlock::GetInputSourceName(int i, const std::string& deflt) const {
  if (i < 1 || i > kMaxPins || Inputs[i].Source == nullptr) return deflt;
  return Inputs[i].Source->BlockName;
}

bool TBlock::ReadyForOrdering() const {
  constexpr int32_t kNamedSignalSource = 310;
  // Passive blocks and blocks with a delay read nothing within a step; this comes before the
  // rule of the named source, which a passive source never meets (it is never bound).
  if (Passive || const_cast<TBlock*>(this)->HasDelay()) return true;
  // A source waits for the drain it is bound to; one that no drain serves reads nothing.
  if (TypeId == kNamedSignalSource) return Inputs[1].Source == nullptr || Inputs[1].Source->Placed;
  for (int i = 1; i <= NumInputs && i <= kMaxPins; ++i)
    if (Inputs[i].Source != nullptr && !Inputs[i].Source->Placed) return false;
  return true;
}

void TBlock::SetDiagramRect(const TRect& r) {
  xPos = r.Left;
  yPos = r.Top;
  Width = r.Right - r.Left + 1;
  Height = r.Bottom - r.Top + 1;
}

bool TBlock::IsOutputConnected(int k) const {
  const auto& conns = owner_->ConnList;
  for (int c = 0; c < conns.Count(); ++c) {
    const TConnection* conn = conns.Get(c);
    if (conn->SourceBlock == this && conn->SourceOutput == k) return true;
  }
  return false;
}

bool TBlock::IsInputFedBy(int i, int sourceIndex, int sourceOutput) const {
  const auto& list = owner_->BlockList;
  if (i < 1 || i > kMaxPins || sourceIndex < 0 || sourceIndex >= list.Count()) return false;
  return Inputs[i].Source == list.Get(sourceIndex) && Inputs[i].Output == sourceOutput;
}

bool TBlock::HasConnectedInputs() const { return NumInputs > 0 && LastConnectedInput() > 0; }

int32_t TBlock::LastConnectedInput() const {
  for (int i = kMaxPins; i >= 1; --i)
    if (Inputs[i].Source != nullptr) return i;
  return 0;
}

int32_t TBlock::LastConnectedOutput() const {
  for (int k = kMaxPins; k >= 1; --k)
    if (IsOutputConnected(k)) return k;
  return 0;
}

int32_t TBlock::ConnectedInputCount() const {
  int32_t n = 0;
  for (int i = 1; i <= NumInputs && i <= kMaxPins; ++i)
    if (Inputs[i].Source != nullptr) ++n;
  return n;
}

int32_t TBlock::ConnectedOutputCount() const {
  int32_t n = 0;
  for (int k = 1; k <= NumOutputs && k <= kMaxPins; ++k)
    if (IsOutputConnected(k)) ++n;
  return n;
}

bool TBlock::HasConnectedOutputs() const {
  const auto& conns = owner_->ConnList;
  for (int c = 0; c < conns.Count(); ++c)
    if (conns.Get(c)->SourceBlock == this) return true;
  return false;
}

bool TBlock::IsOuterInput(int i) const {
  if (!Selected || i < 1 || i > kMaxPins) return false;
  return Inputs[i].Source == nullptr || !Inputs[i].Source->Selected;
}

bool TBlock::IsOuterOutput(int k) const {
  if (!Selected) return false;
  bool feedsAny = false;
  const auto& conns = owner_->ConnList;
  for (int c = 0; c < conns.Count(); ++c) {
    const TConnection* conn = conns.Get(c);
    if (conn->SourceBlock != this || conn->SourceOutput != k) continue;
    feedsAny = true;
    if (conn->DestBlock != nullptr && !conn->DestBlock->Selected) return true;
  }
  return !feedsAny;
}

int32_t TBlock::CountOuterInputs() const {
  int32_t n = 0;
  for (int i = 1; i <= NumInputs && i <= kMaxPins; ++i)
    if (IsOuterInput(i)) ++n;
  return n;
}

int32_t TBlock::CountOuterOutputs() const {
  int32_t n = 0;
  for (int k = 1; k <= NumOutputs && k <= kMaxPins; ++k)
    if (IsOuterOutput(k)) ++n;
  return n;
}

void TBlock::ParametersChanged() {
  RepaintFace();  // name and face values as the dialog left them
  // A dialog closed without OK that left the block as it came changed nothing.
  if (TakeUnchangedDialogNote(*this)) return;
  // A setting taken during a run can give the block direct feed-through (a lead-lag's numerator
  // time constant, a dead time below half a step, a flip-flop without emulation, a transfer
  // function's numerator degree): the run goes on in the order a run started now would take, so
  // that the block follows the blocks it now reads within the step. Where they would form a loop
  // the run keeps its order (the block reads what they gave a step earlier) and the next run
  // refuses the loop.
  if (owner_->Running) shell::OrderWithBlockMadeDirect(*owner_);
  auto& list = owner_->BlockList;
  for (int b = 0; b < list.Count(); ++b) {
    TBlock* other = list.Get(b);
    for (int j = 1; j <= other->NumInputs && j <= kMaxPins; ++j)
      for (int c = 1; c <= NumOutputs && c <= kMaxPins; ++c)
        if (other->Inputs[j].Source == this && other->Inputs[j].Output == c)
          other->SourceChanged();
  }
  owner_->Modified = true;
}

void TBlockList::GetBlocksWithParam(int32_t ident, std::vector<TBlock*>& target) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->ParamIdent == ident) target.push_back(Get(i));
}

}  // namespace velix::model
