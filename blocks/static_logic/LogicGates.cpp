/*
 * Implements the logic gates on a shared base. The base draws the mode's symbol, writes the
 * documentation word and stores the mode as one byte line after the common block record. Each gate
 * supplies bounds-checked mode tables for its symbol and word. Each gate's Simulate compares its
 * inputs with the owner's switching threshold and writes the owner's high or low level to output
 * 1.
 */
#include "blocks/static_logic/LogicGates.h"

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {
namespace {

// Without an owner the grid pitch passed to the block is 0.
int GridX(TMainForm* owner) { return owner ? owner->GridPitchX : 0; }
int GridY(TMainForm* owner) { return owner ? owner->GridPitchY : 0; }

// A mode read from a file can lie outside a table. For example, mode 7 on TLogic1's three entries
// gives nullptr instead of an out-of-range access.
template <size_t N>
const char* Pick(const char* const (&names)[N], uint8_t mode) {
  return mode < N ? names[mode] : nullptr;
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------

TGateBase::TGateBase(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
                     bool passive, int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, numInputs, 1, GridX(owner), GridY(owner), 72, 52,
             passive, parentIndex) {}

// An unknown mode gives an empty bitmap rather than a lookup with a null resource name.
TBitmap TGateBase::GetSymbolBitmap() {
  const char* name = SymbolName(Mode);
  return name ? SymbolBitmap(*this, false, name) : TBitmap();
}

TBitmap TGateBase::GetPrintSymbolBitmap() {
  const char* name = SymbolName(Mode);
  return name ? SymbolBitmap(*this, true, name) : TBitmap();
}

void TGateBase::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TGateBase::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteByteLine(file, Mode);
}

// The mode line follows the base record, the same order WriteToFile uses, so files round-trip.
void TGateBase::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadByteLine(file, Mode);
}

// An unknown mode prints the label with no word after it.
void TGateBase::WriteParToDocFile(rtl::TTextWriter& file) {
  const char* word = FunctionWord(Mode);
  WriteDocText(file, std::string(DocLabel()) + (word ? word : ""));
}

// ---- one input ---------------------------------------------------------------------------

TLogic1::TLogic1(TMainForm* owner, bool passive, int32_t parentIndex)
    : TGateBase(owner, "LOGIK1", kTypeId, 1, passive, parentIndex) {}

const char* TLogic1::SymbolName(uint8_t mode) const {
  static const char* const names[] = {"INVERTER_BITMAP", "HIGH_BITMAP", "LOW_BITMAP"};
  return Pick(names, mode);
}

const char* TLogic1::FunctionWord(uint8_t mode) const {
  static const char* const words[] = {"NOT", "TRUE", "FALSE"};
  return Pick(words, mode);
}

void TLogic1::Simulate(long double, long double) {
  // An unwired input reads 0 here, not the low level.
  const long double x = GetInputValue(1, 0);
  bool high = false;  // a mode outside the table gives L, as the n-input gate does
  // The inverter is high when x is at or below the threshold, the exact complement of the
  // strictly-above rule. With threshold 2.5, an input of 2.5 gives high.
  if (Mode == kNot) high = x <= SwitchingThreshold(*this);
  else if (Mode == kTrue) high = true;
  Outputs[1] = Level(*this, high);
}

// ---- two inputs --------------------------------------------------------------------------

TLogic2::TLogic2(TMainForm* owner, bool passive, int32_t parentIndex)
    : TGateBase(owner, "LOGIK2", kTypeId, 2, passive, parentIndex) {}

const char* TLogic2::SymbolName(uint8_t mode) const {
  static const char* const names[] = {"AND_BITMAP",  "OR_BITMAP",          "NAND_BITMAP",
                                      "NOR_BITMAP", "EQUIVALENCE_BITMAP", "ANTIVALENCE_BITMAP"};
  return Pick(names, mode);
}

const char* TLogic2::FunctionWord(uint8_t mode) const {
  static const char* const words[] = {"AND", "OR", "NAND", "NOR", "ÄQUIVALENZ", "ANTIVALENZ"};
  return Pick(words, mode);
}

// Both inputs are reduced to booleans before the mode picks the function. Any mode outside the six
// cases falls to default and gives low.
void TLogic2::Simulate(long double, long double) {
  const long double t = SwitchingThreshold(*this);
  const long double h = HighLevel(*this);
  // Unwired inputs read as High.
  const bool a = GetInputValue(1, h) > t;
  const bool b = GetInputValue(2, h) > t;
  bool r = false;
  switch (Mode) {
    case kAnd: r = a && b; break;
    case kOr: r = a || b; break;
    case kNand: r = !(a && b); break;
    case kNor: r = !(a || b); break;
    case kEquivalence: r = a == b; break;
    case kAntivalence: r = a != b; break;
    default: break;
  }
  Outputs[1] = Level(*this, r);
}

// ---- n inputs ----------------------------------------------------------------------------

TLogic::TLogic(TMainForm* owner, bool passive, int32_t parentIndex)
    : TGateBase(owner, "LOGIK", kTypeId, 2, passive, parentIndex) {}

const char* TLogic::SymbolName(uint8_t mode) const {
  static const char* const names[] = {"AND_BITMAP", "OR_BITMAP", "NAND_BITMAP", "NOR_BITMAP"};
  return Pick(names, mode);
}

const char* TLogic::FunctionWord(uint8_t mode) const {
  static const char* const words[] = {"AND", "OR", "NAND", "NOR"};
  return Pick(words, mode);
}

void TLogic::Simulate(long double, long double) {
  // Modes above kNor give low without reading any input.
  if (Mode > kNor) {
    Outputs[1] = LowLevel(*this);
    return;
  }
  const long double t = SwitchingThreshold(*this);
  const long double h = HighLevel(*this);
  // AND and NAND start true and stop at the first low input, while OR and NOR start false and stop
  // at the first high input. The NAND and NOR inversion comes after the loop, so the early stop
  // sees the plain AND or OR value.
  const bool conjunction = Mode == kAnd || Mode == kNand;
  // Reading stops at the first input that decides the result.
  bool r = conjunction;
  // For example, OR over three inputs where only input 2 is high reads inputs 1 and 2, sets r to
  // true, and stops before input 3.
  for (int i = 1; i <= NumInputs && r == conjunction; ++i) r = GetInputValue(i, h) > t;
  if (Mode == kNand || Mode == kNor) r = !r;
  Outputs[1] = Level(*this, r);
}

}  // namespace velix::blocks
