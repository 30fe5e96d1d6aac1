#pragma once
// One row of the optimisation table: which block parameter the optimisation varies, the range
// the block allows, the search range, start value and start step, and whether it takes part.
// Rows are derived from the blocks' real-valued export parameters and stored in the system file.
#include <cstdint>
#include <string>

#include "foundation/ObjectList.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix::model {
class TExportPar;
}

namespace velix::studies {

class TOptPar : public TObject {
 public:
  std::string BlockName;
  int32_t BlockTypeId = 0;
  std::string ParName;
  int32_t ParIndex = 0;  // 1-based export-parameter index at the block
  long double StartValue = 0;
  long double StartStep = 0;
  long double LowerBound = 0, UpperBound = 0;
  long double AllowedMin = 0, AllowedMax = 0;
  uint8_t Active = 1;

  // Names, type id and index from the descriptor; start value, search range and allowed range
  // from its value and limits. StartStep and Active stay.
  void AssignExportPar(const model::TExportPar& par);
  bool SameAsExportPar(const model::TExportPar& par) const;
};

bool SameOptParameter(const TOptPar& a, const TOptPar& b);
void AssignOptPar(TOptPar& dest, const TOptPar& source);

// The "[Optimization Parameter]" record. The reader stands on the header line.
void WriteOptParameter(const TOptPar& row, rtl::TTextWriter& file);
void ReadOptParameter(TOptPar& row, rtl::TTextReader& file);

// The documentation lines of an active row (an inactive row writes nothing): block,
// parameter, search range and start value separated by tabs, then the start step ending the
// line; reals in the configured real form, trimmed.
void WriteOptParameterToDoc(const TOptPar& row, rtl::TTextWriter& file);

class TOptParList : public TTypedObjectList<TOptPar> {};

// A block renamed in its dialog: every row naming (oldName, typeId) names newName, so the next
// rebuild keeps the row's settings.
void RenameOptRows(TOptParList& list, const std::string& oldName, int32_t typeId, const std::string& newName);

}  // namespace velix::studies
