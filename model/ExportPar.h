#pragma once
// A parameter a block exposes to superblock interfaces, batch runs, the optimisation and the
// parameter blocks: which block, which parameter, its kind, bounds and value.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ObjectList.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::model {

class TBlock;

class TExportPar : public TObject {
 public:
  std::string BlockName;
  int32_t TypeId = 0;
  std::string ParamName;
  int32_t ParamIndex = 0;  // 1-based
  char Kind = 'F';         // 'F' real, 'I' integer, 'B' switch
  long double FloatMin = 0, FloatMax = 0, FloatValue = 0;
  int32_t IntMin = 0, IntMax = 0, IntValue = 0;
  uint8_t SwitchValue = 0;

  bool BelongsTo(const TBlock& block, int32_t index) const;
  bool SameParameter(const TExportPar& other) const;
  void Assign(const TExportPar& source);
  void WriteToFile(rtl::TTextWriter& file) const;
  // The file stands on the record's first line ("[Export Parameter]").
  void ReadFromFile(rtl::TTextReader& file);
  // One documentation line: block, parameter and value.
  void WriteToDocFile(rtl::TTextWriter& file) const;
};

// The values file of the export-parameter dialog: one value a line, as typed (UTF-8, written as
// Windows-1252; the letters it lacks go to `lacking`). Written whole or not at all; false when
// the file could not be written.
bool WriteExportParValues(const std::string& fileName, const std::vector<std::string>& values, std::string& lacking);

}  // namespace velix::model
