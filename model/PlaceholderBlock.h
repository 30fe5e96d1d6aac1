#pragma once
// Stands in for a block whose type id has no class yet: keeps the record's raw lines and
// writes them back unchanged, so the file opens and saves losslessly. It takes no part in
// runs: it counts as passive, so blocks it feeds read their input defaults. A run is refused
// while one that the file holds as active is in the diagram, since its outputs would be
// missing from the results without a word.
#include <string>
#include <vector>

#include "model/Block.h"

namespace velix::model {

class TPlaceholderBlock : public TBlock {
 public:
  TPlaceholderBlock(TMainForm* owner, int32_t typeId, std::string typeName, int32_t parentIndex);

  // Every line after the type line, up to the next block header or the end of the block
  // section, as read.
  std::vector<std::string> RawLines;
  // The passive flag of the record as read; a new block and an unreadable record count as
  // active.
  bool PassiveInFile = false;

  void WriteToFile(rtl::TTextWriter& file) override;
  // Needs a file with section headers (version > 0).
  void ReadFromFile(rtl::TTextReader& file) override;
};

}  // namespace velix::model
