#include "blocks/sources_dynamic/Junction.h"

#include <cmath>
#include <string>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

namespace {

constexpr long double kTinyDivisor = 1e-20L;
constexpr long double kHugeFactor = 1e20L;

}  // namespace

TJunction::TJunction(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "VERKNUEPFER", kTypeId, kMinInputs, 1, x, y, 72, 52, passive, parentIndex) {}

const char* TJunction::SymbolName() const {
  switch (Operation) {
    case kProduct: return "MULT_BITMAP";
    case kQuotient: return "DIVI_BITMAP";
    default: return "SUMM_BITMAP";
  }
}

TBitmap TJunction::GetSymbolBitmap() { return SymbolBitmap(*this, false, SymbolName()); }

TBitmap TJunction::GetPrintSymbolBitmap() { return SymbolBitmap(*this, true, SymbolName()); }

std::string TJunction::SignLabels() const {
  std::string labels;
  for (int i = 1; i <= NumInputs && i <= model::kMaxPins; ++i) labels += Negate[i] == 1 ? '-' : '+';
  return labels;
}

void TJunction::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly && Operation == kSum) DrawInputPinLabels(canvas, SignLabels(), 3);
}

void TJunction::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                        int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  if (Operation == kSum) PaintInputPinLabelsTo(canvas, SignLabels(), offsetX, offsetY, scale);
}

void TJunction::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(static_cast<int>(Operation));
  for (int i = 1; i <= NumInputs && i <= model::kMaxPins; ++i)
    file.Write(static_cast<int>(Negate[i])).Write("   ");
  file.WriteLn();
}

void TJunction::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  int op = Operation;
  file.ReadLn(op);
  // Operation and flags as stored: an operation of no kind only passes input 1 on, and only a
  // flag of 1 is a minus sign.
  Operation = static_cast<uint8_t>(op);
  Negate.fill(0);
  for (int i = 1; i <= NumInputs && i <= model::kMaxPins; ++i) {
    int flag = 0;
    file.Read(flag);
    Negate[i] = static_cast<uint8_t>(flag);
  }
  file.ReadLn();
}

void TJunction::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const kOperators[] = {"+", "*", "/"};
  WriteDocText(file, "Eingänge: " + std::to_string(NumInputs));
  std::string signs = "  (";
  for (int i = 1; i <= NumInputs && i <= model::kMaxPins; ++i) signs += Negate[i] == 1 ? '-' : '+';
  WriteDocText(file, signs + ")");
  WriteDocText(file, std::string("  Operation: ") + kOperators[Operation <= kQuotient ? Operation : 0]);
}

void TJunction::Simulate(long double, long double) {
  const long double neutral = Operation == kSum ? 0.0L : 1.0L;
  // All fifty signs act: inputs beyond the count are unconnected and give their neutral value,
  // but a sign set on them still turns a product or quotient (until the system is read again,
  // as only the flags of the existing inputs are stored).
  long double y = 0;
  for (int i = 1; i <= model::kMaxPins; ++i) {
    const long double v = i <= NumInputs ? GetInputValue(i, neutral) : neutral;
    const long double s = Negate[i] == 1 ? -1.0L : 1.0L;
    if (i == 1) {
      y = s * v;
    } else if (Operation == kSum) {
      y = s * v + y;
    } else if (Operation == kProduct) {
      y = s * y * v;
    } else if (Operation != kQuotient) {
      continue;
    } else if (std::fabs(v) > kTinyDivisor) {
      y = s * y / v;
    } else {
      y = s * y * kHugeFactor;
    }
  }
  Outputs[1] = y;
}

void TJunction::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
