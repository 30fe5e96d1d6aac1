/*
 * Copies, compares and writes or reads batch rows. A row is matched to a block parameter by block
 * name, type id and parameter index, never by parameter name. A row is stored as an eight-line
 * record in a fixed order, and the reader takes the lines back in the order the writer puts them
 * out.
 */
#include "studies/BatchPar.h"

#include "model/ExportPar.h"
#include "platform/rtl/TextFile.h"

namespace velix::studies {

void TBatchPar::AssignExportPar(const model::TExportPar& par) {
  BlockName = par.BlockName;
  BlockTypeId = par.TypeId;
  ParName = par.ParamName;
  ParIndex = par.ParamIndex;
  // The sweep range starts out as the whole allowed range.
  LowerBound = AllowedMin = par.FloatMin;
  UpperBound = AllowedMax = par.FloatMax;
}

bool TBatchPar::SameAsExportPar(const model::TExportPar& par) const {
  // The parameter name is left out of the match: a renamed parameter with the same index still
  // matches.
  return BlockName == par.BlockName && ParIndex == par.ParamIndex && BlockTypeId == par.TypeId;
}

bool SameBatchParameter(const TBatchPar& a, const TBatchPar& b) {
  return a.BlockName == b.BlockName && a.ParIndex == b.ParIndex && a.BlockTypeId == b.BlockTypeId;
}

void AssignBatchPar(TBatchPar& dest, const TBatchPar& source) { dest = source; }

void WriteBatchParameter(const TBatchPar& row, rtl::TTextWriter& file) {
  file.WriteLn("[Batch Parameter]");
  file.WriteLn(row.BlockName);
  file.WriteLn(row.BlockTypeId);
  file.WriteLn(row.ParName);
  file.WriteLn(row.ParIndex);
  // Both limits go on one line, so the reader takes the first with Read and the second with
  // ReadLn.
  file.Write(row.AllowedMin).Write("   ").WriteLn(row.AllowedMax);
  file.Write(row.LowerBound).Write("    ").Write(row.UpperBound).Write("   ").WriteLn(row.Step);
  file.WriteLn(static_cast<int>(row.Active));  // as stored: only 1 counts as active
}

void ReadBatchParameter(TBatchPar& row, rtl::TTextReader& file) {
  // The header line is read and thrown away.
  file.ReadLn();
  row.BlockName = file.ReadLn();
  file.ReadLn(row.BlockTypeId);
  row.ParName = file.ReadLn();
  file.ReadLn(row.ParIndex);
  file.Read(row.AllowedMin);
  file.ReadLn(row.AllowedMax);
  // Lower bound, upper bound and step come from one line, matching the writer's line.
  file.Read(row.LowerBound), file.Read(row.UpperBound);
  file.ReadLn(row.Step);
  // The int starts out as the row's current flag.
  int active = row.Active;
  file.ReadLn(active);
  // Only the low byte is kept: 257 becomes 1 and counts as active.
  row.Active = static_cast<uint8_t>(active & 0xFF);
}

}  // namespace velix::studies
