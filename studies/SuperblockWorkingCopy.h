#pragma once
// What the superblock dialog edits: a copy of the block's interface (both counts, both port
// tables) and of its export parameters. The block changes only when the copy is applied, so a
// dialog closed with Cancel leaves it exactly as it was.
#include <string>
#include <vector>

#include "studies/Superblock.h"

namespace velix::studies {

class TSuperblockWorkingCopy {
 public:
  explicit TSuperblockWorkingCopy(const TSuperblock& block);

  int32_t InputCount = 0, OutputCount = 0;
  TSuperblockPorts InputPorts{}, OutputPorts{};
  TExportParList ExportPars;

  // Reads the interface of `fileName` into the copy: a name the user gave with its extension
  // replaced by ".SBL", the block's own name (`asItStands`) as the run reads it. Once it was read,
  // `fileName` becomes the name the search folders resolved. The file is refused when it would
  // drop a connected input of the block (message 1105) or, failing that, a connected output
  // (1420). True when the file was read and not refused.
  bool ValidateFile(TSuperblock& block, std::string& fileName, bool keepValues, bool showMessages,
                    bool asItStands = false);
  // One line a port: "%2d: name(%2d)" with the port number and the inner block's pin number.
  std::vector<std::string> InputLines() const;
  std::vector<std::string> OutputLines() const;
  // The block takes the file name, the interface (and its pins and size from it) and copies of
  // the export parameters.
  void ApplyTo(TSuperblock& block, const std::string& fileName) const;
};

// Copies of every descriptor of `from`, in order, replace the contents of `to`.
void CopyExportPars(const TExportParList& from, TExportParList& to);

}  // namespace velix::studies
