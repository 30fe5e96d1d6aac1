#pragma once
// Small services of the table, state-file and parameter blocks: file names found through the
// main form's search folders, the test for names that stand for no single file, and the
// descriptor of an export index a block does not have.
#include <memory>
#include <string>
#include <string_view>

#include "model/Block.h"
#include "model/ExportPar.h"

namespace velix::blocks {

// True when the name holds a wildcard ("*" or "?"): it names no single file (the defaults
// "*.txt" and "*.bsf" mean that none was chosen).
bool HasWildcard(std::string_view fileName);

// The file a stored name stands for, through TMainForm::FindFileInSearchPaths; the stored name
// itself is never changed. Empty when no such file exists.
std::string ResolveDataFile(const model::TBlock& block, const std::string& fileName);

// The descriptor of an index outside a block's parameters: block name, type id, index and
// kind 'F' only.
std::unique_ptr<model::TExportPar> BareExportPar(const model::TBlock& block, int index);

// An error box "<text id> <block name>" (no separator, as the file blocks write it) with the
// caption `captionId`; false.
bool RefuseWithNameAfter(const model::TBlock& block, int textId, int captionId);
// An error box "<block name>: <text id>" with the caption `captionId`; false.
bool RefuseWithNameBefore(const model::TBlock& block, int textId, int captionId);

}  // namespace velix::blocks
