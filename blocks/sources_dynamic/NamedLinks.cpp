/*
 * Implements the drain and source blocks of named links. Each block writes its Global flag after
 * the base record, and reads it back only from files of version 60 or later. Before a run, the
 * drain's check refuses a clashing drain, and the source's check rebinds its input 1 to a drain's
 * output 1. During the run, the drain copies its input into output 1 and the source copies input 1
 * to its output.
 */
#include "blocks/sources_dynamic/NamedLinks.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

namespace {

// Files older than this version have no flag line; their blocks keep the Global value they had
// before reading, which is true as constructed.
constexpr int32_t kGlobalFlagVersion = 60;

void WriteGlobal(rtl::TTextWriter& file, bool global) { file.WriteLn(global ? 1 : 0); }

// Reads one integer line, and any nonzero value means global. The flag starts from the current
// value, so a read that stores nothing leaves global as it was.
void ReadGlobal(const model::TBlock& block, rtl::TTextReader& file, bool& global) {
  if (block.Owner()->FileVersion < kGlobalFlagVersion) return;
  int flag = global ? 1 : 0;
  file.ReadLn(flag);
  global = flag != 0;
}

}  // namespace

// Example: a global source and a local drain in superblock 3 match only if the source also sits in
// superblock 3. If the source sits in 5, only a global drain would match.
bool LinkScopesMatch(bool sourceGlobal, int32_t sourceParent, bool drainGlobal, int32_t drainParent) {
  return (sourceGlobal && drainGlobal) || sourceParent == drainParent;
}

// ---- drain ------------------------------------------------------------------------------------

TSenke::TSenke(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "SENKE", kTypeId, 1, 0, x, y, 34, 34, passive, parentIndex) {}

void TSenke::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteGlobal(file, Global);
}

void TSenke::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadGlobal(*this, file, Global);
}

// Every drain runs this check against all blocks and stops at the first clash, so of two clashing
// drains both fail their own check.
bool TSenke::CanSimulate() {
  const auto& list = Owner()->BlockList;
  for (int b = 0; b < list.Count(); ++b) {
    const auto* other = dynamic_cast<const TSenke*>(list.Get(b));
    // Drain names are compared exactly: "A" and "a" are two drains (a source "a" matches both
    // and binds the later one).
    if (other == nullptr || other == this || other->BlockName != BlockName) continue;
    // Two local drains in different superblocks never meet the same source.
    if (!Global && !other->Global && other->ParentIndex != ParentIndex) continue;
    Owner()->MessageBox(SourceText(*this, 1591) + ": " + BlockName, SourceText(*this, 1116),
                     MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void TSenke::Simulate(long double, long double) { Outputs[1] = GetInputValue(1, 0); }

// ---- source -----------------------------------------------------------------------------------

TQuelle::TQuelle(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "QUELLE", kTypeId, 0, 1, x, y, 34, 34, passive, parentIndex) {}

void TQuelle::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteGlobal(file, Global);
}

void TQuelle::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadGlobal(*this, file, Global);
}

// The loop does not stop at the first match. Each later matching drain overwrites Inputs[1], so
// the binding ends on the last one in BlockList.
bool TQuelle::BindDrain() {
  // A binding of an earlier run may point at a drain that is gone.
  Inputs[1] = {};
  bool found = false;
  const auto& list = Owner()->BlockList;
  for (int b = 0; b < list.Count(); ++b) {
    auto* drain = dynamic_cast<TSenke*>(list.Get(b));
    if (drain == nullptr || !SameTextNoCase(drain->BlockName, BlockName)) continue;
    if (!LinkScopesMatch(Global, ParentIndex, drain->Global, drain->ParentIndex)) continue;
    // Output 1 of the drain is where its Simulate keeps its input value.
    Inputs[1] = {drain, 1};
    found = true;
  }
  return found;
}

bool TQuelle::CanSimulate() {
  // A source with no drain in scope fails the run check and names its block in the message.
  if (BindDrain()) return true;
  Owner()->MessageBox(SourceText(*this, 1227) + BlockName + ": " + SourceText(*this, 1117),
                   SourceText(*this, 1116), MB_OK | MB_ICONERROR);
  return false;
}

void TQuelle::Simulate(long double, long double) { Outputs[1] = GetInputValue(1, 0); }

// The dialog's result is ignored; the base GetParameter runs after OK and after Cancel alike.
void TSenke::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TQuelle::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
