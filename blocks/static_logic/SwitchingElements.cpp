/*
 * Maps input 1 to Outputs[1] through switching characteristics: the two-point and three-point
 * elements, which keep no state, and the backlash and three-point hysteresis elements, which
 * remember yPrev. For the last two, InitSimulation sets yPrev to y0 and runs one Simulate, so the
 * output reflects the current input before the first step. Parameters are stored as one line of
 * reals after the base record. ReadReals reads them back, and the list order in each write and
 * read pair must match.
 */
#include "blocks/static_logic/SwitchingElements.h"

#include <algorithm>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

namespace {
// Each real is read from the same line in list order, and then the line is ended.
void ReadReals(rtl::TTextReader& file, std::initializer_list<long double*> items) {
  for (long double* v : items) file.Read(*v);
  file.ReadLn();
}
}  // namespace

TTwoPoint::TTwoPoint(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBandBlock(owner, "ZWEIPUNKT", kTypeId, x, y, passive, parentIndex) {}

void TTwoPoint::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TTwoPoint::Simulate(long double, long double) {
  // An input of exactly 0 counts as positive and gives yMax.
  Outputs[1] = GetInputValue(1, 0) >= 0 ? yMax : yMin;
}

TThreePoint::TThreePoint(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "DREIPUNKT", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TThreePoint::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TThreePoint::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteRealLine(file, {yMin, yMid, yMax, xMin, xMax});
}

void TThreePoint::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadReals(file, {&yMin, &yMid, &yMax, &xMin, &xMax});
}

void TThreePoint::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "unterer AP\\~=\\~", yMin);
  WriteDocReal(file, "  mittlerer AP\\~=\\~", yMid);
  WriteDocReal(file, "  oberer AP\\~=\\~", yMax);
  WriteDocReal(file, "  unterer UP\\~=\\~", xMin);
  WriteDocReal(file, "  oberer UP\\~=\\~", xMax);
}

void TThreePoint::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // With the defaults xMin = -1 and xMax = 1, x = -1 gives yMid and x = 1.01 gives yMax.
  Outputs[1] = x < xMin ? yMin : (x <= xMax ? yMid : yMax);
}

THysteresis::THysteresis(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "HYSTERESE", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void THysteresis::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void THysteresis::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteRealLine(file, {yMin, yMax, K, H, y0});
}

void THysteresis::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadReals(file, {&yMin, &yMax, &K, &H, &y0});
}

void THysteresis::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "ymin\\~=\\~", yMin);
  WriteDocReal(file, "  ymax\\~=\\~", yMax);
  WriteDocReal(file, "  Verstärkung\\~=\\~", K);
  WriteDocReal(file, "  Hysteresebreite\\~=\\~", H);
  WriteDocReal(file, "  y(t=0)\\~=\\~", y0);
}

bool THysteresis::CanSimulate() {
  // K is the divisor of yPrev in Simulate.
  if (K == 0) return RefuseParameter(*this, "Die Verstärkung darf nicht 0 sein.");
  return true;
}

void THysteresis::InitSimulation() {
  yPrev = y0;
  // If the input lies outside the band around y0 / K, the first output is not y0.
  Simulate(0, 0);
}

void THysteresis::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // For example, with K = 1, H = 0.5 and yPrev = 0, the band is -0.25..0.25. An input of 0.5 gives
  // 0.25; the band then moves to 0..0.5, so returning to 0 holds 0.25.
  const long double b = yPrev / K;
  const long double c = H * 0.5L;
  long double y;
  if (x > b + c)
    y = (x - c) * K;
  else if (x >= b - c)
    y = yPrev;
  else
    y = (x + c) * K;
  // yPrev keeps the clamped value, so the band centre stays within yMin / K .. yMax / K for a
  // positive K.
  y = std::max(yMin, std::min(yMax, y));
  Outputs[1] = y;
  yPrev = y;
}

TTPHyst::TTPHyst(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "DPHYST", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TTPHyst::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TTPHyst::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteRealLine(file, {x0, DeltaX, yAP, y0});
}

void TTPHyst::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadReals(file, {&x0, &DeltaX, &yAP, &y0});
}

void TTPHyst::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "x0\\~=\\~", x0);
  WriteDocReal(file, "  Hysteresebreite\\~=\\~", DeltaX);
  WriteDocReal(file, "  y0\\~=\\~", yAP);
  WriteDocReal(file, "  y(t=0)\\~=\\~", y0);
}

void TTPHyst::InitSimulation() {
  yPrev = y0;
  Simulate(0, 0);
}

void TTPHyst::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  // For example, with x0 = 1 and DeltaX = 0.1, d is 0.05. Above 1.05 the output is yAP, and below
  // -1.05 it is -yAP. In the bands -1.05..-0.95 and 0.95..1.05 it holds yPrev, and from -0.95 to
  // 0.95 it is 0.
  const long double d = DeltaX * 0.5L;
  long double y;
  if (x > x0 + d)
    y = yAP;
  else if (x < -x0 - d)
    y = -yAP;
  else if (x < -x0 + d || x > x0 - d)
    y = yPrev;
  else
    y = 0;
  Outputs[1] = y;
  yPrev = y;
}

}  // namespace velix::blocks
