#pragma once
// The logic gates: one input (inverter, constant TRUE, constant FALSE), two inputs (AND, OR,
// NAND, NOR, equivalence, antivalence) and 2 to 50 inputs (AND, OR, NAND, NOR). They keep no
// state; an input is high when it lies strictly above the switching threshold.
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::blocks {

// The mode-dependent symbol and documentation word shared by the three gates.
class TGateBase : public model::TBlock {
 public:
  TGateBase(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs, bool passive,
            int32_t parentIndex);
  uint8_t Mode = 0;

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;

 protected:
  // The symbol resource name and documentation word of a mode; nullptr outside the table.
  virtual const char* SymbolName(uint8_t mode) const = 0;
  virtual const char* FunctionWord(uint8_t mode) const = 0;
  virtual const char* DocLabel() const { return "Verknüpfung: "; }
};

class TLogic1 : public TGateBase {
 public:
  static constexpr int32_t kTypeId = 354;
  enum : uint8_t { kNot = 0, kTrue = 1, kFalse = 2 };
  TLogic1(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* SymbolName(uint8_t mode) const override;
  const char* FunctionWord(uint8_t mode) const override;
  const char* DocLabel() const override { return "Funktion: "; }
};

class TLogic2 : public TGateBase {
 public:
  static constexpr int32_t kTypeId = 355;
  enum : uint8_t { kAnd = 0, kOr, kNand, kNor, kEquivalence, kAntivalence };
  TLogic2(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* SymbolName(uint8_t mode) const override;
  const char* FunctionWord(uint8_t mode) const override;
};

class TLogic : public TGateBase {
 public:
  static constexpr int32_t kTypeId = 396;
  static constexpr int kMinInputs = 2, kMaxInputs = 50;
  enum : uint8_t { kAnd = 0, kOr, kNand, kNor };
  TLogic(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* SymbolName(uint8_t mode) const override;
  const char* FunctionWord(uint8_t mode) const override;
};

}  // namespace velix::blocks
