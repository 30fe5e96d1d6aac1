/*
 * Turns analog inputs into logic levels through Level and LowLevel. The comparator tests one of
 * five relations between inputs 1 and 2 on each step and keeps no memory. The window discriminator
 * keeps Elapsed, the summed step sizes during which its input has stayed inside (or outside)
 * xMin..xMax. It clears Elapsed in InitSimulation and whenever the condition fails, and it goes
 * High only once Elapsed exceeds TMin. Both blocks store their mode as a byte after the common
 * block record.
 */
#include "blocks/static_logic/Comparators.h"

#include <string>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/LogicSupport.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

// ---- comparator ----------------------------------------------------------------------------

TComparator::TComparator(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "VERGLEICHER", kTypeId, 2, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TComparator::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TComparator::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The mode takes a line of its own, which ReadByteLine reads back.
  WriteByteLine(file, Mode);
}

void TComparator::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadByteLine(file, Mode);
}

void TComparator::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const relations[] = {"E1\\~<\\~E2", "E1\\~<=\\~E2", "E1\\~=\\~E2",
                                          "E1\\~>=\\~E2", "E1\\~>\\~E2"};
  // A stored Mode above kGreater documents an empty relation. In Simulate the same value reaches
  // the default branch, so r stays false.
  WriteDocText(file, std::string("High-Pegel am Ausgang für ") + (Mode <= kGreater ? relations[Mode] : ""));
}

void TComparator::Simulate(long double, long double) {
  const long double e1 = GetInputValue(1, 0);
  const long double e2 = GetInputValue(2, 0);
  bool r = false;
  switch (Mode) {
    case kLess: r = e1 < e2; break;
    case kLessEqual: r = e1 <= e2; break;
    // The comparison is exact, with no tolerance, so only identical values give High.
    case kEqual: r = e1 == e2; break;
    case kGreaterEqual: r = e1 >= e2; break;
    case kGreater: r = e1 > e2; break;
    default: break;
  }
  Outputs[1] = Level(*this, r);
}

// ---- window discriminator ------------------------------------------------------------------

TDiscriminator::TDiscriminator(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "KOMPARATOR", kTypeId, 1, 1, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TDiscriminator::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TDiscriminator::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // Mode, xMin, xMax and TMin go on one line separated by three spaces. ReadFromFile reads them in
  // the same order.
  file.Write(static_cast<int>(Mode)).Write("   ").Write(xMin).Write("   ").Write(xMax);
  file.Write("   ").WriteLn(TMin);
}

void TDiscriminator::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadByte(file, Mode);
  file.Read(xMin), file.Read(xMax), file.Read(TMin);
  file.ReadLn();
}

void TDiscriminator::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, std::string("High-Pegel falls Eingangswert ") + (Mode == kInside ? "innerhalb" : "außerhalb"));
  WriteDocText(file, " [" + rtl::GeneralRealText(xMin) + ", " + rtl::GeneralRealText(xMax) + "]");
  WriteDocReal(file, " für eine Mindestzeitdauer TMin\\~=\\~", TMin);
}

void TDiscriminator::InitSimulation() {
  // Clearing Elapsed here keeps time held in an earlier run from counting.
  Elapsed = 0;
  TBlock::InitSimulation();
}

void TDiscriminator::Simulate(long double, long double stepSize) {
  const long double x = GetInputValue(1, 0);
  // Inside includes both edges and outside excludes them, so x = xMin counts as inside in either
  // mode.
  const bool holds = Mode == kInside ? (xMin <= x && x <= xMax) : (x < xMin || x > xMax);
  if (holds) {
    Elapsed = Elapsed + stepSize;
    // The test is strictly greater. With TMin = 0 the output goes High on the first step the
    // condition holds. With TMin = 1 and steps of 0.5 it goes High on the third step (Elapsed
    // 1.5), not on the second (Elapsed 1.0).
    Outputs[1] = Level(*this, Elapsed > TMin);
  } else {
    Elapsed = 0;
    Outputs[1] = LowLevel(*this);
  }
}

}  // namespace velix::blocks
