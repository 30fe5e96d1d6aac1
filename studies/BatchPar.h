#pragma once
// One row of the batch table: which block parameter a batch run sweeps, the range the block
// allows, the sweep range and step, and whether it takes part. The twin of the optimisation row.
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

class TBatchPar : public TObject {
 public:
  std::string BlockName;
  int32_t BlockTypeId = 0;
  std::string ParName;
  int32_t ParIndex = 0;  // 1-based export-parameter index at the block
  long double Step = 0;
  long double LowerBound = 0, UpperBound = 0;
  long double AllowedMin = 0, AllowedMax = 0;
  uint8_t Active = 0;

  // Names, type id and index from the descriptor; sweep range and allowed range from its
  // limits. Step and Active stay.
  void AssignExportPar(const model::TExportPar& par);
  bool SameAsExportPar(const model::TExportPar& par) const;
};

bool SameBatchParameter(const TBatchPar& a, const TBatchPar& b);
void AssignBatchPar(TBatchPar& dest, const TBatchPar& source);

// The "[Batch Parameter]" record. The reader stands on the header line.
void WriteBatchParameter(const TBatchPar& row, rtl::TTextWriter& file);
void ReadBatchParameter(TBatchPar& row, rtl::TTextReader& file);

class TBatchParList : public TTypedObjectList<TBatchPar> {};

}  // namespace velix::studies
