// The signal model of generated code: routing blocks resolved, every input and output of the
// marked blocks found internal or external, slots of X_VEC and I_VEC assigned, and the text
// that moves values between the functions' parameters and the arrays.
#include <algorithm>

#include "blocks/sources_dynamic/NamedLinks.h"
#include "codegen/CodeGenerator.h"
#include "foundation/CNames.h"
#include "model/Block.h"
#include "model/ModelLists.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::codegen {

namespace {

constexpr int32_t kQuelle = 310, kSenke = 376, kLabel = 384, kMux = 386, kDemux = 387, kSuper = 383,
                  kDiff = 320;

// A block counts only when it exists, is not passive and generates code.
bool Usable(const model::TBlock* b) { return b != nullptr && !b->Passive && b->GenerateCode() != 0; }

// Only the two link types carry a Global flag; any other block counts as not global.
bool LinkGlobal(const model::TBlock* b) {
  if (auto* s = dynamic_cast<const blocks::TSenke*>(b)) return s->Global;
  if (auto* q = dynamic_cast<const blocks::TQuelle*>(b)) return q->Global;
  return false;
}

// Names are compared case-insensitively, so "speed" pairs with "SPEED". The two must have the same
// parent, unless both are global.
bool LinksMatch(const model::TBlock* a, const model::TBlock* b) {
  return rtl::AnsiUpperCase(a->BlockName) == rtl::AnsiUpperCase(b->BlockName) &&
         (a->ParentIndex == b->ParentIndex || (LinkGlobal(a) && LinkGlobal(b)));
}

}  // namespace

std::string TCodeGenerator::CName(const model::TBlock& b) { return MakeCIdentifier(b.BlockName); }

std::string TCodeGenerator::StructName(const model::TBlock& b, int32_t index) {
  return CName(b) + "_V" + std::to_string(index);
}

std::pair<model::TBlock*, int> TCodeGenerator::FindSignalSource(model::TBlock* b, int a) const {
  std::vector<const model::TBlock*> path;
  return FindSignalSource(b, a, path);
}

// `path` holds the blocks the walk is passing through. A block met again there closes a loop of
// routing blocks (a source feeding a passive sink of its own name takes no part in the run's
// order, so the run's checks let it through): its source stays unset, as an unusable one does.
std::pair<model::TBlock*, int> TCodeGenerator::FindSignalSource(model::TBlock* b, int a,
                                                                std::vector<const model::TBlock*>& path) const {
  using R = std::pair<model::TBlock*, int>;
  // A block already on the path returns no source, which ends a loop of routing blocks.
  if (std::find(path.begin(), path.end(), b) != path.end()) return {nullptr, 0};
  path.push_back(b);
  const R result = SourceThrough(b, a, path);
  path.pop_back();
  return result;
}

std::pair<model::TBlock*, int> TCodeGenerator::SourceThrough(model::TBlock* b, int a,
                                                             std::vector<const model::TBlock*>& path) const {
  using R = std::pair<model::TBlock*, int>;
  const auto& list = Form.BlockList;
  if (b->TypeId == kQuelle) {
    // Only a usable drain passes its signal on: a passive one gives its sources 0 in the run, as
    // an unusable source does here.
    R result{nullptr, 0};
    // Every matching usable kSenke is followed, and the last one in list order decides the result.
    // With none, the source stays unset.
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* s = list.Get(i);
      if (s->TypeId == kSenke && Usable(s) && LinksMatch(b, s)) result = FindSignalSource(s, 1, path);
    }
    return result;
  }
  if (b->TypeId == kDemux) {
    // Output a of a kDemux is input a of the kMux feeding its pin 1, so the walk goes on at the
    // kMux with the same pin.
    model::TBlock* m = b->Inputs[1].Source;
    return Usable(m) ? FindSignalSource(m, a, path) : R{nullptr, 0};
  }
  // A pin outside 1..kMaxPins resolves to the block itself with output 0.
  if (a < 1 || a > model::kMaxPins) return {b, 0};
  model::TBlock* s = b->Inputs[a].Source;
  const int k = b->Inputs[a].Output;
  const bool routing = b->TypeId == kSenke || b->TypeId == kMux;
  // An unconnected or unusable input gives no source for a kSenke or kMux. Any other block gets
  // itself with output 0, which the callers read as an input from outside.
  if (!Usable(s)) return routing ? R{nullptr, 0} : R{b, 0};
  R result;
  // The walk passes through kQuelle and kLabel at their pin 1 and through kDemux at the output
  // read. Any other usable block is the source, with the output number its input reads.
  if (s->TypeId == kQuelle || s->TypeId == kLabel) result = FindSignalSource(s, 1, path);
  else if (s->TypeId == kDemux) result = FindSignalSource(s, k, path);
  else result = {s, k};
  // A label whose path ends at nothing or at an unmarked block stands as its own source, with
  // output 0.
  if (b->TypeId == kLabel && (result.first == nullptr || result.first->GenerateCode() == 0)) return {b, 0};
  return result;
}

// Builds two caches: each block's list index, and for each source block the (consumer, pin) pairs
// of its readers. Passive readers are left out, and pairs are kept in list order with pins
// ascending. AnalyseIO rebuilds both at its start, and the other readers build them on first use.
void TCodeGenerator::IndexSinks() const {
  sinks_.clear();
  indexOf_.clear();
  const auto& list = Form.BlockList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    model::TBlock* c = list.Get(i);
    indexOf_[c] = i;
    if (c->Passive) continue;
    for (int j = 1; j <= c->NumInputs && j <= model::kMaxPins; ++j)
      if (c->Inputs[j].Source != nullptr) sinks_[c->Inputs[j].Source].emplace_back(c, j);
  }
  sinksIndexed_ = true;
}

int32_t TCodeGenerator::IndexOf(const model::TBlock* b) const {
  if (!sinksIndexed_) IndexSinks();
  const auto it = indexOf_.find(b);
  // A block missing from the cache falls back to its own GetIndex.
  return it != indexOf_.end() ? it->second : b->GetIndex();
}

// Appends to `l` the final readers of output n of b, walking through routing blocks. An unmarked
// routing block is itself appended as an end point, and that end point is what makes the output
// external.
void TCodeGenerator::CollectSignalSinks(model::TBlock* b, int n, std::vector<model::TBlock*>& l) const {
  const auto& list = Form.BlockList;
  if (!sinksIndexed_) IndexSinks();
  auto consumers = [&](model::TBlock* src, int out) {
    const auto it = sinks_.find(src);
    if (it == sinks_.end()) return;
    for (const auto& [c, j] : it->second) {  // in list order, inputs ascending
      // Only pairs whose input reads this very output count. A kSenke or kLabel is followed at its
      // pin 1, and a kMux at the reading pin, since kDemux output j carries kMux input j.
      if (c->Inputs[j].Output != out) continue;
      if (c->TypeId == kSenke || c->TypeId == kLabel) CollectSignalSinks(c, 1, l);
      else if (c->TypeId == kMux) CollectSignalSinks(c, j, l);
      else l.push_back(c);
    }
  };
  if (b->TypeId == kSenke) {
    if (b->GenerateCode() == 0) {
      l.push_back(b);
      return;
    }
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* q = list.Get(i);
      // A marked kSenke passes on to the readers of every marked kQuelle that matches it by name.
      if (q->TypeId == kQuelle && q->GenerateCode() != 0 && LinksMatch(q, b)) CollectSignalSinks(q, 1, l);
    }
    return;
  }
  if (b->TypeId == kLabel) {
    if (b->GenerateCode() == 0) {
      l.push_back(b);
      return;
    }
    // If the label has no readers, or any of them is unmarked, the readers found are replaced by
    // the label itself. A label feeding a marked A and an unmarked B thus gives {label}.
    const size_t before = l.size();
    consumers(b, 1);
    const bool unmarked =
        std::any_of(l.begin() + static_cast<long>(before), l.end(), [](auto* x) { return x->GenerateCode() == 0; });
    if (l.size() == before || unmarked) {
      l.resize(before);
      l.push_back(b);
    }
    return;
  }
  if (b->TypeId == kMux) {
    if (b->GenerateCode() == 0) {
      l.push_back(b);
      return;
    }
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* d = list.Get(i);
      // The readers of a marked kMux are found through each marked kDemux fed by it, at the same
      // pin n.
      if (d->TypeId == kDemux && d->GenerateCode() != 0 && d->Inputs[1].Source == b) CollectSignalSinks(d, n, l);
    }
    return;
  }
  consumers(b, n);
}

// Resets the tables and slot counters, rebuilds the caches, then records the inputs and then the
// outputs of each usable non-routing block, in list order. The scan stops once ErrorCode is set,
// and 22 is set when no block qualified.
void TCodeGenerator::AnalyseIO() {
  ExternalInputs.clear(), ExternalOutputs.clear(), ConsumedOutputs.clear();
  NextIVecSlot = NextXVecSlot = 0;
  consumedByBlock_.clear(), externalInByBlock_.clear(), externalOutByBlock_.clear();
  IndexSinks();
  bool visited = false;
  const auto& list = Form.BlockList;
  for (int32_t idx = 0; idx < list.Count() && ErrorCode == 0; ++idx) {
    model::TBlock* b = list.Get(idx);
    const int32_t t = b->TypeId;
    // A passive block takes no part in the run: a block it feeds reads 0 there (its input is the
    // controller's own, see FindSignalSource), and what it would compute or write is no output
    // of the controller.
    if (!Usable(b) || t == kQuelle || t == kSenke || t == kMux || t == kDemux || t == kSuper || t == 0) continue;
    visited = true;
    const std::string id = "_" + std::to_string(idx);
    bool hasExternalInput = false;
    for (int i = 1; i <= b->NumInputs; ++i) {
      auto [s, k] = FindSignalSource(b, i);
      (void)k;
      // An input is internal only when its source is another block that generates code. Otherwise
      // it takes the next I_VEC slot under the name "_<idx>I<pin>", so block 7 pin 2 becomes
      // "_7I2" in slot NextIVecSlot.
      if (s != nullptr && s != b && s->GenerateCode() != 0) continue;
      hasExternalInput = true;
      externalInByBlock_[idx].push_back(static_cast<int>(ExternalInputs.size()));
      ExternalInputs.push_back({idx, id + "I" + std::to_string(i), i, NextIVecSlot++});
      if (callbacks_.Progress) callbacks_.Progress(static_cast<int>(ExternalInputs.size()),
                                                   static_cast<int>(ExternalOutputs.size()), 0, "MAIN");
      Pump();
    }
    for (int o = 1; o <= b->NumOutputs; ++o) {
      std::vector<model::TBlock*> l;
      CollectSignalSinks(b, o, l);
      // A label without an outside input whose output reaches exactly one other block gets no
      // slot. Its reader finds the real source through it in FindSignalSource.
      if (t == kLabel && !hasExternalInput && std::count_if(l.begin(), l.end(), [b](auto* x) { return x != b; }) == 1 &&
          l.size() == 1)
        continue;
      // A list led by the block itself, which a label returns as its own end point, counts as no
      // readers, so the output becomes external.
      if (!l.empty() && l.front() == b) l.clear();
      // With marked readers only, the output takes an X_VEC slot of its own named "_<idx>X<o>".
      // When it also has unmarked readers, the consumed entry takes NextXVecSlot without
      // advancing, and the external entry then takes that same slot. So block 3 output 1 feeding a
      // marked A and an unmarked B, with the counter at 5, puts "_3O1" in slot 5 in both tables
      // and leaves the counter at 6.
      const bool consumed = std::any_of(l.begin(), l.end(), [](auto* x) { return x->GenerateCode() != 0; });
      const bool external = l.empty() || std::any_of(l.begin(), l.end(), [](auto* x) { return x->GenerateCode() == 0; });
      const std::string on = std::to_string(o);
      if (consumed) {
        consumedByBlock_[idx].push_back(static_cast<int>(ConsumedOutputs.size()));
        ConsumedOutputs.push_back({idx, id + (external ? "O" : "X") + on, o, NextXVecSlot});
        if (!external) ++NextXVecSlot;
      }
      if (external) {
        externalOutByBlock_[idx].push_back(static_cast<int>(ExternalOutputs.size()));
        ExternalOutputs.push_back({idx, id + "O" + on, o, NextXVecSlot++});
        if (callbacks_.Progress) callbacks_.Progress(static_cast<int>(ExternalInputs.size()),
                                                     static_cast<int>(ExternalOutputs.size()), 0, "MAIN");
        Pump();
      }
    }
  }
  if (!visited && ErrorCode == 0) ErrorCode = 22;
}

// count is the number of consumed entries of the block, whether one matches or not. Output 0
// matches the block's first entry.
bool TCodeGenerator::FindConsumedOutput(int32_t index, int output, int& first, int& count) const {
  first = -1, count = 0;
  const auto it = consumedByBlock_.find(index);
  if (it == consumedByBlock_.end()) return false;
  count = static_cast<int>(it->second.size());
  for (int i : it->second)
    if (output == 0 || ConsumedOutputs[i].Port == output) {
      first = i;
      return true;
    }
  return false;
}

// kind 1 gives both groups of inputs, kind 2 only the I_VEC ones and kind 3 only the X_VEC ones.
// Empty places are removed at the end, so the positions follow pin order but no longer match pin
// numbers when an input is missing.
void TCodeGenerator::GetInputExpressions(model::TBlock& b, int32_t index, std::vector<std::string>& l, int kind,
                                         bool address) const {
  l.assign(b.NumInputs, {});
  const std::string p = address ? "&" : "";
  // Blocks with a delay and kDiff blocks read column 1, the value copied there from column 0 by
  // the copy loops below, while all others read column 0.
  const std::string d = b.HasDelay() || b.TypeId == kDiff ? "1" : "0";
  if (kind == 1 || kind == 2)
    if (const auto it = externalInByBlock_.find(index); it != externalInByBlock_.end())
      for (int k : it->second) {
        const TNumIO& e = ExternalInputs[k];
        if (e.Port >= 1 && e.Port <= b.NumInputs) l[e.Port - 1] = p + "I_VEC[" + std::to_string(e.Slot) + "][" + d + "]";
      }
  if (kind == 1 || kind == 3)
    for (int i = 1; i <= b.NumInputs; ++i) {
      auto [s, k] = FindSignalSource(&b, i);
      if (s == nullptr || s == &b || s->GenerateCode() == 0) continue;
      int first = 0, count = 0;
      const int32_t source = IndexOf(s);
      // FindConsumedOutput looks the source up by its list index from the cache, and k picks the
      // output entry.
      if (FindConsumedOutput(source, k, first, count)) {
        l[i - 1] = p + "X_VEC[" + std::to_string(ConsumedOutputs[first].Slot) + "][" + d + "]";
      } else if (k == 0) {
        // A label fed from outside stands in for its source. When it also feeds an unmarked
        // block its output is external only, and the label's value lies in that slot.
        if (const auto it = externalOutByBlock_.find(source); it != externalOutByBlock_.end() && !it->second.empty())
          l[i - 1] = p + "X_VEC[" + std::to_string(ExternalOutputs[it->second.front()].Slot) + "][" + d + "]";
      }
    }
  l.erase(std::remove(l.begin(), l.end(), std::string()), l.end());
}

// kind selects the tables as in GetInputExpressions. Outputs are always column 0, and a
// consumed-and-external output gets the same text from both tables. With keepGaps the empty places
// stay, so position p is pin p+1.
void TCodeGenerator::GetOutputExpressions(model::TBlock& b, int32_t index, std::vector<std::string>& l, int kind,
                                          bool address, bool keepGaps) const {
  l.assign(b.NumOutputs, {});
  const std::string p = address ? "&" : "";
  auto put = [&](const std::vector<TNumIO>& table, const std::unordered_map<int32_t, std::vector<int>>& byBlock) {
    const auto it = byBlock.find(index);
    if (it == byBlock.end()) return;
    for (int k : it->second) {
      const TNumIO& e = table[k];
      if (e.Port >= 1 && e.Port <= b.NumOutputs) l[e.Port - 1] = p + "X_VEC[" + std::to_string(e.Slot) + "][0]";
    }
  };
  if (kind == 1 || kind == 3) put(ConsumedOutputs, consumedByBlock_);
  if (kind == 1 || kind == 2) put(ExternalOutputs, externalOutByBlock_);
  if (keepGaps) return;
  while (!l.empty() && l.back().empty()) l.pop_back();
  l.erase(std::remove(l.begin(), l.end(), std::string()), l.end());
}

namespace {

// One call or head over several lines: the first item on the head line, the others below it.
void WriteArgumentList(TFileStringList& body, const std::string& head, const std::vector<std::string>& items) {
  body.AddLine(head);
  const std::string pad = BlanksAsWideAs(head);
  // The first item goes on the head line and the others are padded to the head's width, with a
  // comma after every item but the last. "void control(" with a and b gives "void control(a,"
  // followed by b under the a. The caller then appends ")".
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
    if (i == 0) body.AppendToLastLine(item);
    else body.AddLine(pad + item);
  }
}

}  // namespace

// Declares the external inputs by value and then the external outputs by pointer, in table order,
// or "void" when there are none. The body is left indented one level and the block opened.
void TCodeGenerator::WriteControlHead(bool init) {
  std::vector<std::string> items;
  for (const TNumIO& e : ExternalInputs) items.push_back("SVartyp " + CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name);
  for (const TNumIO& e : ExternalOutputs)
    items.push_back("SVartyp *" + CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name);
  if (items.empty()) items.push_back("void");
  TFileStringList& body = CBody();
  WriteArgumentList(body, "void " + FunctionPrefix + (init ? "initcontrol(" : "control("), items);
  body.AppendToLastLine(")");
  body.AddLine("{");
  body.Indent();
}

// The arguments keep the head's order: inputs by value, then outputs by address.
void TCodeGenerator::WriteControlCall(const std::string& before, bool init, const std::string& after) {
  std::vector<std::string> items;
  for (const TNumIO& e : ExternalInputs) items.push_back(CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name);
  for (const TNumIO& e : ExternalOutputs) items.push_back("&" + CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name);
  TFileStringList& body = CBody();
  WriteArgumentList(body, before + FunctionPrefix + (init ? "initcontrol(" : "control("), items);
  body.AppendToLastLine(")" + after);
}

void TCodeGenerator::WriteInputCopy(bool step) {
  // Nothing is written when no I_VEC slot was assigned.
  if (NextIVecSlot == 0) return;
  TFileStringList& body = CBody();
  body.AddLine("{");
  body.Indent();
  body.AddLine("/* set state of the system from the external inputs */");
  // With `step`, column 0 of every slot is first copied into column 1, before the new input values
  // are written into column 0.
  if (step) {
    body.AddLine("unsigned int i;");
    body.AddLine("for(i=0; i<MAX_I_VEC; i++) I_VEC[i][1]=I_VEC[i][0];");
  }
  for (const TNumIO& e : ExternalInputs)
    body.AddLine("I_VEC[" + std::to_string(e.Slot) + "][0]=" + CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name + ";");
  body.Unindent();
  body.AddLine("}");
}

void TCodeGenerator::WriteOutputCopy() {
  // Nothing is written when no X_VEC slot was assigned.
  if (NextXVecSlot == 0) return;
  TFileStringList& body = CBody();
  body.AddLine("{");
  body.Indent();
  body.AddLine("/* set all external outputs from the state of the system */");
  body.AddLine("unsigned int i;");
  // Column 0 of every slot is copied into column 1, and then each external output is written from
  // column 0 of its slot.
  body.AddLine("for(i=0; i<MAX_X_VEC; i++) X_VEC[i][1]=X_VEC[i][0];");
  for (const TNumIO& e : ExternalOutputs)
    body.AddLine("*" + CName(*Form.BlockList.Get(e.BlockIndex)) + e.Name + "=X_VEC[" + std::to_string(e.Slot) + "][0];");
  body.Unindent();
  body.AddLine("}");
}

}  // namespace velix::codegen
