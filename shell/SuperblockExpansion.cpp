#include "shell/SuperblockExpansion.h"

#include <filesystem>
#include <unordered_set>

#include "foundation/FileClaims.h"
#include "model/ExportPar.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SuperblockFile.h"
#include "shell/SuperblockWiring.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

// The file a superblock's name stands for, as the search finds it; the name as it stands when none.
std::string FoundFile(const TMainForm& form, const std::string& name) {
  std::string file = name;
  form.FindFileInSearchPaths(file);
  return file;
}

// The superblocks whose expansion led to the block at `index`, innermost first. The chain is
// bounded by the list's length, so a broken ParentIndex cannot loop.
std::vector<studies::TSuperblock*> EnclosingSuperblocks(const TMainForm& form, int32_t index) {
  std::vector<studies::TSuperblock*> chain;
  int32_t parent = form.BlockList.Get(index)->ParentIndex;
  while (parent >= 0 && parent < form.BlockList.Count() &&
         static_cast<int32_t>(chain.size()) <= form.BlockList.Count()) {
    auto* enclosing = dynamic_cast<studies::TSuperblock*>(form.BlockList.Get(parent));
    if (enclosing == nullptr) break;
    chain.push_back(enclosing);
    parent = enclosing->ParentIndex;
  }
  return chain;
}

// Whether expanding `s` would read a file that is already open further up its chain: such a
// file contains itself and would expand without end. (The system's own file on disk is not
// compared: when it does hold this superblock, the repetition shows one level further down.)
bool ContainsItself(const TMainForm& form, int32_t index, const studies::TSuperblock& s) {
  for (const studies::TSuperblock* enclosing : EnclosingSuperblocks(form, index))
    if (SameFile(FoundFile(form, enclosing->FileName), FoundFile(form, s.FileName))) return true;
  return false;
}

}  // namespace

bool ExpandSuperblocks(TMainForm& form) {
  TBusyScope busy(form.Ui);
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const model::TBlock* b = form.BlockList.Get(i);
    if (b->TypeId == studies::kSuperblockTypeId && !b->Passive && !ExpandSuperblock(form, i))
      return false;
  }
  return true;
}

bool ExpandSuperblock(TMainForm& form, int32_t index) {
  auto* s = dynamic_cast<studies::TSuperblock*>(form.BlockList.Get(index));
  if (s == nullptr) return false;
  s->FirstExpandedIndex = form.BlockList.Count();
  // The name keeps the letters it was given; the file is read where the search found it.
  std::string found = s->FileName;
  form.FindFileInSearchPaths(s->FileName, found);
  if (ContainsItself(form, index, *s)) {
    form.MsgBoxText(
        "Superblock " + s->BlockName + ": Die Datei " + s->FileName + " enthält sich selbst!", 0,
        MB_ICONERROR);
    return false;
  }
  rtl::TTextReader file;
  if (s->FileName.find('*') != std::string::npos || !file.Open(found)) {
    form.MsgBoxText(form.Numbered(1224) + s->BlockName + "!", 0, MB_ICONERROR);
    return false;
  }
  TSuperblockFileContents contents;
  try {
    ReadSuperblockHead(form, file, contents);
    s->InputCount = contents.InputCount;
    s->OutputCount = contents.OutputCount;
    s->InputPorts = contents.InputMap;
    s->OutputPorts = contents.OutputMap;
    // A file of version 0 has no export parameters: values set on the superblock are dropped.
    // Otherwise the values the user set on the superblock win; a superblock without any takes
    // the file's.
    if (form.FileVersion == 0) {
      s->ExportPars.Clear();
    } else if (s->ExportPars.Count() == 0) {
      while (contents.ExportPars.Count() > 0) {
        s->ExportPars.Add(contents.ExportPars.Get(0));
        contents.ExportPars.Delete(0);
      }
      s->ReloadSuperblockHeader(false);
    }
    ReadSuperblockBody(
        form, file, index, false,
        [&](model::TBlock& block) {
          block.AfterLoad();
          block.SetGenerateCode(s->GenerateCode());
          ApplyExportValues(*s, block);
        },
        contents);
  } catch (const EFileReadError& e) {
    if (e.what()[0] != '\0') form.MsgBoxText(s->FileName + ":\n" + e.what(), 1002, MB_ICONERROR);
    return false;
  } catch (const model::ERecordError& e) {
    form.MsgBoxText(s->FileName + ":\n" + e.what(), 1002, MB_ICONERROR);
    return false;
  }
  WireInnerConnections(form, contents);
  WireInterface(form, *s, contents);
  for (int32_t m = 1; m <= contents.OutputCount; ++m) {
    const studies::TSuperblockPort& p = contents.OutputMap[m];
    s->OutputSources[m] = {form.BlockList.Get(contents.FirstIndex + p.BlockIndex), p.PortNumber};
  }
  return true;
}

bool NoteSuperblockFiles(TMainForm& form) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    const auto* s = dynamic_cast<const studies::TSuperblock*>(form.BlockList.Get(i));
    if (s == nullptr || s->Passive) continue;
    const TClaimResult note = form.FileClaims.NoteReader(BlockWriterName(s->BlockName), FoundFile(form, s->FileName));
    if (note) continue;
    form.MsgBoxText(ClaimRefusalText(s->BlockName, "Superblockdatei", s->FileName, note), 0, MB_ICONERROR);
    return false;
  }
  return true;
}

void RemoveExpandedBlocks(TMainForm& form) {
  TBusyScope busy(form.Ui);
  auto& list = form.BlockList;
  if (list.Count() == 0) return;
  std::unordered_set<const model::TBlock*> expanded;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Get(i)->ParentIndex >= 0) expanded.insert(list.Get(i));
  if (!expanded.empty()) {
    // Links that no connection stands for (a named link bound by the run check, an input a
    // superblock output was re-linked to) would otherwise point at freed blocks.
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* b = list.Get(i);
      if (expanded.count(b) != 0) continue;
      ClearLinksInto(*b, expanded);
      if (auto* s = dynamic_cast<studies::TSuperblock*>(b)) s->OutputSources = {};
    }
    // A connection drawn to or from a block the expansion brought in goes with the block.
    for (int32_t c = form.ConnList.Count() - 1; c >= 0; --c) {
      const model::TConnection* conn = form.ConnList.Get(c);
      if (expanded.count(conn->SourceBlock) != 0 || expanded.count(conn->DestBlock) != 0)
        form.ConnList.DeleteAndFree(c);
    }
    for (int32_t i = list.Count() - 1; i >= 0; --i)
      if (list.Get(i)->ParentIndex >= 0) list.DeleteAndFree(i);
  }
  for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    if (conn->DestBlock != nullptr && conn->DestInput >= 1 && conn->DestInput <= model::kMaxPins)
      conn->DestBlock->Inputs[conn->DestInput] = {conn->SourceBlock, conn->SourceOutput};
  }
}

studies::TSuperblock* SelectedSuperblock(const TMainForm& form) {
  if (form.SelectedBlockCount() != 1) return nullptr;
  studies::TSuperblock* found = nullptr;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    if (b->Selected && b->TypeId == studies::kSuperblockTypeId)
      found = dynamic_cast<studies::TSuperblock*>(b);
  }
  return found;
}

}  // namespace velix::shell
