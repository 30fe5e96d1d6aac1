#pragma once
// The junction: 2 to 50 inputs combined into one output as the sum of the signed inputs, their
// product, or the quotient of the first input by the others; each input has a sign switch.
#include <array>
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TJunction : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 343;
  static constexpr int kMinInputs = 2;
  enum : uint8_t { kSum = 0, kProduct = 1, kQuotient = 2 };

  TJunction(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  uint8_t Operation = kSum;
  std::array<uint8_t, model::kMaxPins + 1> Negate{};  // [1..50]; 1 = minus sign

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

 private:
  const char* SymbolName() const;
  std::string SignLabels() const;
};

}  // namespace velix::blocks
