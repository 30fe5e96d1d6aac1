#pragma once
// The file a block refers to (its data file, superblock file, rule file, plug-in or the I/O
// description of the C-code settings), and the list of all files of a diagram as the file
// references list shows it. Block families without a class of their own here add their rule.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

struct TFileReference {
  std::string FileName;  // upper-cased, as listed
  std::string BlockName, TypeName;
};

// The file of a block; empty for types that have none.
std::string FileOfBlock(const TMainForm& form, const model::TBlock& block);

// Adds the rule of a block type whose class lives elsewhere (user DLL, fuzzy controller, ...).
void RegisterFileOfBlock(int32_t typeId, std::function<std::string(const model::TBlock&)> rule);

// One entry per file in block-list order, each file once (compared upper-cased).
std::vector<TFileReference> CollectFileReferences(const TMainForm& form);

}  // namespace velix::shell
