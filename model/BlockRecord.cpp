// The base block record of system files, the base state-file section and the pin value text.
#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "model/RecordBounds.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

void TBlock::WriteToFile(rtl::TTextWriter& file) {
  file.Write("[Block #").Write(GetIndex()).WriteLn("]");
  file.Write(TypeId).Write("   ").WriteLn(TypeName);
  file.WriteLn(BlockName);
  file.Write(xPos).Write(" ").Write(yPos).Write(" ").Write(Right()).Write(" ").Write(Bottom());
  file.Write("  ").WriteLn(SizePercent);
  file.WriteLn(static_cast<int>(NumInputs));
  file.WriteLn(static_cast<int>(NumOutputs));
  file.Write(static_cast<int>(Rotated)).Write(" ").Write(static_cast<int>(Passive)).Write(" ");
  file.Write(generateCode_).Write("   ").WriteLn(ParamIdent);
}

namespace {

int SizePercentOfClass(int value) {
  switch (value) {
    case 1: return 100;
    case 2: return 80;
    case 3: return 60;
    case 4: return 50;
    default: return value;
  }
}

// A pin count is a byte: the low byte of the number read is kept; only a byte beyond the 50 pin
// slots is refused (it would index past them).
uint8_t CheckedPinCount(int count, const char* what, const std::string& name) {
  const int lowByte = static_cast<int>(static_cast<unsigned>(count) & 0xFFu);
  return static_cast<uint8_t>(CheckedRecordValue(lowByte, 0, kMaxPins, what, name));
}

}  // namespace

int CheckedRecordValue(int value, int low, int high, const std::string& what) {
  if (value < low || value > high)
    throw ERecordError(what + " " + std::to_string(value) + " außerhalb von " + std::to_string(low) + ".." +
                       std::to_string(high));
  return value;
}

int CheckedRecordValue(int value, int low, int high, const char* what, const std::string& blockName) {
  return CheckedRecordValue(value, low, high, "Block \"" + blockName + "\": " + what);
}

void TBlock::ReadFromFile(rtl::TTextReader& file) {
  const bool version0 = Owner()->FileVersion == 0;
  std::string name = file.ReadLn();
  int l = 0, t = 0, r = 0, b = 0, size = SizePercent;
  file.Read(l), file.Read(t), file.Read(r), file.Read(b);
  file.ReadLn(size);
  // A read that failed is reported by the reader's caller with its line; no number of it is used.
  if (file.Failed()) {
    BlockName = std::move(name);
    return;
  }
  for (int c : {l, t, r, b}) CheckedRecordValue(c, kMinRecordCoordinate, kMaxRecordCoordinate, "Koordinate", name);
  // Right and bottom are inclusive (version 0: exclusive), so an empty face has right = left - 1.
  // A face of negative size is taken as well (a framed annotation with a negative font size is
  // written so); width and height stay within the record range in either sign, so that a sum of
  // a place and a size stays inside int32.
  const int extra = version0 ? 0 : 1;
  CheckedRecordValue(r - l + extra, -kMaxRecordCoordinate, kMaxRecordCoordinate, "Breite", name);
  CheckedRecordValue(b - t + extra, -kMaxRecordCoordinate, kMaxRecordCoordinate, "Höhe", name);
  // Any other value than a size class is a percentage, also 0 or a negative one (the face is
  // then empty or of negative size, which nothing faults on); only a face too large for the
  // coordinate range is refused.
  size = CheckedRecordValue(SizePercentOfClass(size), -kMaxRecordSizePercent, kMaxRecordSizePercent,
                            "Größe in Prozent", name);
  BlockName = std::move(name);
  xPos = l;
  yPos = t;
  Width = r - l + extra;
  Height = b - t + extra;
  SizePercent = size;
  ReadBaseRecordBody(file);
}

void TBlock::ReadBaseRecordBody(rtl::TTextReader& file) {
  int inputs = NumInputs, outputs = NumOutputs;
  file.ReadLn(inputs);
  file.ReadLn(outputs);
  NumInputs = CheckedPinCount(inputs, "Anzahl der Eingänge", BlockName);
  NumOutputs = CheckedPinCount(outputs, "Anzahl der Ausgänge", BlockName);
  int rotated = Rotated, passive = Passive;
  file.Read(rotated), file.Read(passive);
  Rotated = rotated != 0;
  Passive = passive != 0;
  if (Owner()->FileVersion != 0 && !file.SeekEoln()) {
    int code = generateCode_;
    file.Read(code);
    SetGenerateCode(code);
    int ident = 0;
    if (!file.SeekEoln()) file.Read(ident);
    ParamIdent = ident;
  }
  file.ReadLn();
}

void TBlock::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  list.push_back("[Block #" + std::to_string(GetIndex()) + "]");
  list.push_back("Name= " + BlockName);
  list.push_back("Type= " + TypeName);
  if (!withOutputs) return;
  // The general real text keeps 15 digits whatever the display settings are, so the state
  // read back is the state written.
  for (int k = 1; k <= NumOutputs && k <= kMaxPins; ++k)
    list.push_back("Out" + std::to_string(k) + "= " + rtl::GeneralRealText(Outputs[k]));
}

bool TBlock::FileToState(const TIniLookup& ini) {
  return ini("Block #" + std::to_string(GetIndex()), "Type") == TypeName;
}

void TBlock::PinValueText(bool isOutput, int pin, std::string& text, bool fixed) {
  text.clear();
  if (pin < 1 || pin > kMaxPins) return;
  long double value;
  if (isOutput) {
    value = Outputs[pin];
  } else {
    const TInputSlot& in = Inputs[pin];
    if (in.Source == nullptr || in.Output < 1 || in.Output > kMaxPins) return;
    value = in.Source->Outputs[in.Output];
  }
  text = fixed ? rtl::Format("%14.6f", {value}) : TrimText(rtl::Format("%14.6g", {value}));
}

}  // namespace velix::model
