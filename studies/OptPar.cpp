/*
 * Links the optimisation rows to block export parameters, the system file and the documentation. A
 * row is matched by block name, type id and parameter index, never by parameter name.
 * WriteOptParameter and ReadOptParameter keep one line order, so a written record reads back field
 * for field.
 */
#include "studies/OptPar.h"

#include "foundation/FloatText.h"
#include "foundation/RtfWriter.h"
#include "model/ExportPar.h"
#include "platform/rtl/TextFile.h"

namespace velix::studies {

void TOptPar::AssignExportPar(const model::TExportPar& par) {
  BlockName = par.BlockName;
  BlockTypeId = par.TypeId;
  ParName = par.ParamName;
  ParIndex = par.ParamIndex;
  StartValue = par.FloatValue;
  LowerBound = AllowedMin = par.FloatMin;
  UpperBound = AllowedMax = par.FloatMax;
}

// ParName takes no part in the match; the keys are the same three as in SameOptParameter.
bool TOptPar::SameAsExportPar(const model::TExportPar& par) const {
  return BlockName == par.BlockName && ParIndex == par.ParamIndex && BlockTypeId == par.TypeId;
}

bool SameOptParameter(const TOptPar& a, const TOptPar& b) {
  return a.BlockName == b.BlockName && a.ParIndex == b.ParIndex && a.BlockTypeId == b.BlockTypeId;
}

void AssignOptPar(TOptPar& dest, const TOptPar& source) { dest = source; }

// Only the block name changes, so the row still matches under SameOptParameter's keys.
void RenameOptRows(TOptParList& list, const std::string& oldName, int32_t typeId, const std::string& newName) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    TOptPar& row = *list.Get(i);
    if (row.BlockName == oldName && row.BlockTypeId == typeId) row.BlockName = newName;
  }
}

// The allowed limits share one line, and the start value, search bounds and start step share the
// next, as the reader expects.
void WriteOptParameter(const TOptPar& row, rtl::TTextWriter& file) {
  file.WriteLn("[Optimization Parameter]");
  file.WriteLn(row.BlockName);
  file.WriteLn(row.BlockTypeId);
  file.WriteLn(row.ParName);
  file.WriteLn(row.ParIndex);
  file.Write(row.AllowedMin).Write("   ").WriteLn(row.AllowedMax);
  file.Write(row.StartValue).Write("   ").Write(row.LowerBound).Write("    ");
  file.Write(row.UpperBound).Write("   ").WriteLn(row.StartStep);
  file.WriteLn(static_cast<int>(row.Active));  // as stored: only 1 counts as active
}

void ReadOptParameter(TOptPar& row, rtl::TTextReader& file) {
  // Skips the header line the reader stands on.
  file.ReadLn();
  row.BlockName = file.ReadLn();
  file.ReadLn(row.BlockTypeId);
  row.ParName = file.ReadLn();
  file.ReadLn(row.ParIndex);
  file.Read(row.AllowedMin);
  file.ReadLn(row.AllowedMax);
  file.Read(row.StartValue), file.Read(row.LowerBound), file.Read(row.UpperBound);
  file.ReadLn(row.StartStep);
  int active = row.Active;
  file.ReadLn(active);
  // Only the low byte is kept: 257 is stored as 1 and so counts as active.
  row.Active = static_cast<uint8_t>(active & 0xFF);
}

void WriteOptParameterToDoc(const TOptPar& row, rtl::TTextWriter& file) {
  // Only the value 1 counts as active; a stored 2 writes nothing.
  if (row.Active != 1) return;
  WriteRtfText(file, "Block: " + RtfEscape(row.BlockName) + "\t");
  WriteRtfText(file, "Parameter: " + RtfEscape(row.ParName) + "\t");
  WriteRtfText(file, "Suchbereich: [" + FloatToStrCfg(row.LowerBound) + ", " + FloatToStrCfg(row.UpperBound) + "]\t");
  WriteRtfText(file, "Startwert: " + FloatToStrCfg(row.StartValue) + "\t");
  WriteRtfTextLine(file, "Startschrittweite: " + FloatToStrCfg(row.StartStep));
}

}  // namespace velix::studies
