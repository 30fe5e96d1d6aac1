/*
 * Copies, compares, saves and loads one exported block parameter, and writes it into an RTF
 * document. A parameter is identified by block name, type id and index; its kind byte ('B', 'F' or
 * 'I') decides which value fields Assign copies and which value line the file holds. WriteToFile
 * and ReadFromFile must mirror each other: the reader consumes the section header, the kind line
 * and, only for those three kinds, one value line.
 */
#include "model/ExportPar.h"

#include <string_view>

#include "foundation/FloatText.h"
#include "foundation/RtfPieces.h"
#include "model/Block.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/LinesFile.h"
#include "platform/rtl/TextFile.h"

namespace velix::model {

// Unlike SameParameter, this matches against a live block, with the index given separately.
bool TExportPar::BelongsTo(const TBlock& block, int32_t index) const {
  return BlockName == block.BlockName && TypeId == block.TypeId && ParamIndex == index;
}

bool TExportPar::SameParameter(const TExportPar& other) const {
  return BlockName == other.BlockName && ParamIndex == other.ParamIndex && TypeId == other.TypeId;
}

// Value fields of kinds other than the source's keep what this object held before.
void TExportPar::Assign(const TExportPar& source) {
  BlockName = source.BlockName;
  TypeId = source.TypeId;
  ParamName = source.ParamName;
  ParamIndex = source.ParamIndex;
  Kind = source.Kind;
  switch (Kind) {
    case 'B': SwitchValue = source.SwitchValue; break;
    case 'F':
      FloatMin = source.FloatMin;
      FloatMax = source.FloatMax;
      FloatValue = source.FloatValue;
      break;
    case 'I':
      IntMin = source.IntMin;
      IntMax = source.IntMax;
      IntValue = source.IntValue;
      break;
    default: break;
  }
}

void TExportPar::WriteToFile(rtl::TTextWriter& file) const {
  file.WriteLn("[Export Parameter]");
  file.WriteLn(BlockName);
  file.WriteLn(TypeId);
  file.WriteLn(ParamName);
  file.WriteLn(ParamIndex);
  // The kind as the file held it: its byte (none for an empty kind line).
  if (Kind != '\0') file.WriteBytes(std::string_view(&Kind, 1));
  file.WriteLn();
  // Only the kinds with values have a value line: the reader reads none for another kind.
  switch (Kind) {
    case 'B': file.WriteLn(static_cast<int>(SwitchValue)); break;
    case 'F': file.Write(FloatMin).Write("   ").Write(FloatMax).Write("   ").Write(FloatValue).WriteLn(); break;
    case 'I': file.Write(IntMin).Write("   ").Write(IntMax).Write("   ").Write(IntValue).WriteLn(); break;
    default: break;
  }
}

// The first line, the section header that WriteToFile puts out, is read and discarded.
void TExportPar::ReadFromFile(rtl::TTextReader& file) {
  file.ReadLn();
  BlockName = file.ReadLn();
  file.ReadLn(TypeId);
  ParamName = file.ReadLn();
  file.ReadLn(ParamIndex);
  // The first character of the line, kept as the file's byte so that it is written back as read.
  const std::string kindLine = rtl::Utf8ToCp1252(file.ReadLn());
  Kind = kindLine.empty() ? '\0' : kindLine[0];
  switch (Kind) {
    case 'B': {
      int v = 0;
      file.Read(v);
      // Only the low byte is kept: a file value of 257 becomes 1.
      SwitchValue = static_cast<uint8_t>(v & 0xFF);
      break;
    }
    case 'F': file.Read(FloatMin), file.Read(FloatMax), file.Read(FloatValue); break;
    case 'I': file.Read(IntMin), file.Read(IntMax), file.Read(IntValue); break;
    // An unknown kind has no value line, so the closing ReadLn is skipped and the next line stays
    // unread.
    default: return;
  }
  file.ReadLn();
}

void TExportPar::WriteToDocFile(rtl::TTextWriter& file) const {
  file.Write(RtfText("Block: " + RtfEscape(BlockName) + "   "));
  file.Write(RtfText("Parameter: " + RtfEscape(ParamName) + "   "));
  std::string value;
  switch (Kind) {
    case 'B': value = std::to_string(SwitchValue); break;
    case 'F': value = FloatToStrCfg(FloatValue); break;
    case 'I': value = std::to_string(IntValue); break;
    default: break;
  }
  // An unknown kind still writes the label, with an empty value.
  file.Write(RtfText("Wert: " + value)).Write(RtfLineBreak());
}

bool WriteExportParValues(const std::string& fileName, const std::vector<std::string>& values, std::string& lacking) {
  return rtl::WriteLinesFile(fileName, values, lacking);
}

}  // namespace velix::model
