/*
 * Implements the limiter, the preload and the dead-zone characteristics. Each reads input 1 with a
 * default of 0 and writes output 1 in Simulate, keeping no state between steps. Parameters are
 * edited in the shared parameter dialog, stored as one line of reals after the common block
 * record, and read back in the same order.
 */
#include "blocks/static_logic/Characteristics.h"

#include <algorithm>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

TLimiter::TLimiter(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBandBlock(owner, "BEGRENZER", kTypeId, x, y, passive, parentIndex) {}

void TLimiter::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TLimiter::Simulate(long double, long double) {
  // Example with yMin = -1 and yMax = 1: input 3 gives max(3, -1) = 3, then min(1, 3) = 1. Input
  // -4 gives -1.
  Outputs[1] = std::min(yMax, std::max(GetInputValue(1, 0), yMin));
}

TPreLoad::TPreLoad(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "VORLAST", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TPreLoad::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TPreLoad::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The order K, NegOffset, PosOffset must match the reads in ReadFromFile.
  WriteRealLine(file, {K, NegOffset, PosOffset});
}

void TPreLoad::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(K);
  file.Read(NegOffset);
  file.Read(PosOffset);
  file.ReadLn();
}

void TPreLoad::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  Offset für neg. Werte\\~=\\~", NegOffset);
  WriteDocReal(file, "  Offset für pos. Werte\\~=\\~", PosOffset);
}

void TPreLoad::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // Example with K = 1 and the offsets -1 and 1: x = 0.5 gives 1.5, x = 0 gives -1, and x = -0.5
  // gives -1.5.
  Outputs[1] = K * x + (x > 0 ? PosOffset : NegOffset);
}

TDeadZone::TDeadZone(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "UNEMPFINDLICH", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TDeadZone::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TDeadZone::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteRealLine(file, {xMin, xMax, KIn, KOut});
}

void TDeadZone::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(xMin);
  file.Read(xMax);
  file.Read(KIn);
  file.Read(KOut);
  file.ReadLn();
}

void TDeadZone::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "xmin\\~=\\~", xMin);
  WriteDocReal(file, "  xmax\\~=\\~", xMax);
  WriteDocReal(file, "  Ki\\~=\\~", KIn);
  WriteDocReal(file, "  Ka\\~=\\~", KOut);
}

void TDeadZone::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // The term (KIn - KOut) * edge makes the outer lines meet the inner one. With xMin = -1, KIn =
  // 0.5 and KOut = 1, x = -2 gives -2 + (-0.5)(-1) = -1.5. At x = -1 both rows give -0.5.
  if (x < xMin)
    Outputs[1] = KOut * x + (KIn - KOut) * xMin;
  else if (x <= xMax)
    Outputs[1] = KIn * x;
  else
    Outputs[1] = KOut * x + (KIn - KOut) * xMax;
}

}  // namespace velix::blocks
