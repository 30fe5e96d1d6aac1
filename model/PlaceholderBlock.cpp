#include "model/PlaceholderBlock.h"

#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

bool EndsBlockRecord(const std::string& line) {
  return line.rfind("[Block #", 0) == 0 || line.rfind("[Connection Count]", 0) == 0;
}

}  // namespace

TPlaceholderBlock::TPlaceholderBlock(TMainForm* owner, int32_t typeId, std::string typeName,
                                     int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, 0, 0, owner->GridPitchX, owner->GridPitchY, 72,
             52, true, parentIndex) {}

void TPlaceholderBlock::WriteToFile(rtl::TTextWriter& file) {
  file.Write("[Block #").Write(GetIndex()).WriteLn("]");
  file.Write(TypeId).Write("   ").WriteLn(TypeName);
  for (const std::string& line : RawLines) file.WriteLn(line);
}

void TPlaceholderBlock::ReadFromFile(rtl::TTextReader& file) {
  if (Owner()->FileVersion == 0)
    throw ERecordError("Unbekannter Blocktyp " + std::to_string(TypeId) + " (" + TypeName + ")");
  // Take lines up to the one that ends the record, and leave the reader before that one.
  RawLines.clear();
  while (!file.Eof()) {
    const rtl::TTextReader::TPosition lineStart = file.Mark();
    std::string line = file.ReadLn();
    if (EndsBlockRecord(line)) {
      file.Restore(lineStart);
      break;
    }
    RawLines.push_back(std::move(line));
  }

  // The base lines give the face its place, name and pins on the diagram.
  std::string base;
  for (const std::string& line : RawLines) base += line + "\n";
  rtl::TTextReader baseReader;
  baseReader.SetText(base);
  PassiveInFile = false;
  try {
    TBlock::ReadFromFile(baseReader);
    PassiveInFile = Passive && !baseReader.Failed();
  } catch (const ERecordError&) {
    NumInputs = NumOutputs = 0;
  }
  Passive = true;
}

}  // namespace velix::model
