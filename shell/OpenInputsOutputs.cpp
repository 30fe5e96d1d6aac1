/*
 * Counts unwired pins per block and either sums them over the form's block list or collects one
 * row per block whose count is above zero. The two per-block counters are passed as function
 * values to the shared Sum and Rows walkers, so the input and output views go through the same
 * traversal in list order.
 */
#include "shell/OpenInputsOutputs.h"

#include "model/Block.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// Pins are numbered from 1, and the loop stops at the smaller of NumInputs and kMaxPins, so a
// block with NumInputs 0 counts 0. An input is open when its Source is null.
int32_t OpenInputs(const model::TBlock& b) {
  int32_t n = 0;
  for (int i = 1; i <= b.NumInputs && i <= model::kMaxPins; ++i)
    if (b.Inputs[static_cast<size_t>(i)].Source == nullptr) ++n;
  return n;
}

int32_t OpenOutputs(const model::TBlock& b) {
  int32_t n = 0;
  // For outputs, whether a pin is open is asked of the block through IsOutputConnected rather than
  // read from a field.
  for (int k = 1; k <= b.NumOutputs && k <= model::kMaxPins; ++k)
    if (!b.IsOutputConnected(k)) ++n;
  return n;
}

template <class F>
int32_t Sum(const TMainForm& form, F count) {
  int32_t n = 0;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) n += count(*form.BlockList.Get(i));
  return n;
}

template <class F>
std::vector<TOpenPinRow> Rows(const TMainForm& form, F count) {
  std::vector<TOpenPinRow> rows;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock& b = *form.BlockList.Get(i);
    // Blocks with a count of 0 are skipped, so a fully wired diagram yields an empty vector.
    if (const int32_t n = count(b); n > 0) rows.push_back({b.BlockName, b.TypeName, n});
  }
  return rows;
}

}  // namespace

int32_t OpenInputCount(const TMainForm& form) { return Sum(form, OpenInputs); }
int32_t OpenOutputCount(const TMainForm& form) { return Sum(form, OpenOutputs); }
std::vector<TOpenPinRow> OpenInputRows(const TMainForm& form) { return Rows(form, OpenInputs); }
std::vector<TOpenPinRow> OpenOutputRows(const TMainForm& form) { return Rows(form, OpenOutputs); }

}  // namespace velix::shell
