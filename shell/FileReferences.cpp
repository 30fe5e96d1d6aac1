/*
 * Finds the file each block of the diagram refers to and lists each such file once. FileOfBlock
 * tries four block classes by dynamic_cast, then the C-code I/O type id, whose file comes from the
 * form's C-code settings. Last it tries rules keyed by type id, which RegisterFileOfBlock adds.
 * CollectFileReferences asks FileOfBlock for every block in BlockList order and keeps the first
 * block named for each file.
 */
#include "shell/FileReferences.h"

#include <algorithm>
#include <map>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "codegen/CCodeConfig.h"
#include "model/Block.h"
#include "model/ModelLists.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"
#include "studies/Superblock.h"

namespace velix::shell {

namespace {

// A function-local static is built on first use, so registration is possible even during other
// files' static initialisation.
std::map<int32_t, std::function<std::string(const model::TBlock&)>>& Rules() {
  static std::map<int32_t, std::function<std::string(const model::TBlock&)>> rules;
  return rules;
}

constexpr int32_t kCCodeIOBlock = 402;

}  // namespace

void RegisterFileOfBlock(int32_t typeId, std::function<std::string(const model::TBlock&)> rule) {
  Rules()[typeId] = std::move(rule);
}

std::string FileOfBlock(const TMainForm& form, const model::TBlock& block) {
  if (auto* f = dynamic_cast<const blocks::TFileInput*>(&block)) return f->FileName;
  if (auto* s = dynamic_cast<const studies::TSuperblock*>(&block)) return s->FileName;
  if (auto* c = dynamic_cast<const fuzzy::TFC*>(&block)) return c->FuzzyFileName;
  if (auto* u = dynamic_cast<const coupling::TUser1*>(&block)) return u->DllFileName;
  // Before CCodeConfig is made, this block type reports no file.
  if (block.TypeId == kCCodeIOBlock) return form.CCodeConfig ? form.CCodeConfig->IOFileName : std::string();
  // Registered rules come after the built-in cases, so a rule for a class or type id matched above
  // never runs.
  const auto it = Rules().find(block.TypeId);
  return it == Rules().end() ? std::string() : it->second(block);
}

std::vector<TFileReference> CollectFileReferences(const TMainForm& form) {
  std::vector<TFileReference> refs;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    const std::string file = FileOfBlock(form, *b);
    if (file.empty()) continue;
    const std::string upper = rtl::AnsiUpperCase(file);
    // Names are compared upper-cased, so "tank.sbl" and "TANK.SBL" give one entry, and the earlier
    // block wins.
    if (std::any_of(refs.begin(), refs.end(), [&](const TFileReference& r) { return r.FileName == upper; })) continue;
    refs.push_back({upper, b->BlockName, b->TypeName});
  }
  return refs;
}

}  // namespace velix::shell
