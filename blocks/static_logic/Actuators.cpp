/*
 * Implements two rate-limited actuator blocks on a common base with one input, one output and an
 * output range yMin .. yMax. The base holds the clamp, the start value (y0 or the input at start)
 * and the tail shared by their file records. Each derived type writes its own parameters before
 * that tail. TActuator1 follows its input at rates limited to vNeg .. vPos. TActuator2 moves at a
 * fixed rate whose direction the input chooses outside a dead zone. Every step ends in MoveTo,
 * which clamps the output and keeps it for the next step.
 */
#include "blocks/static_logic/Actuators.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

TActuatorBase::TActuatorBase(TMainForm* owner, const char* typeName, int32_t typeId, int x,
                             int y, bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, 1, 1, x, y, 72, 52, passive, parentIndex) {}

void TActuatorBase::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

long double TActuatorBase::Limit(long double y) const {
  // The lower bound is applied first, so if yMin > yMax the result is yMax.
  if (y < yMin) y = yMin;
  if (y > yMax) y = yMax;
  return y;
}

void TActuatorBase::MoveTo(long double y) {
  y = Limit(y);
  Outputs[1] = y;
  // yPrev holds the clamped value, so the next step measures its rate from what was actually
  // output.
  yPrev = y;
}

long double TActuatorBase::StartValue() const { return y0FromInput ? GetInputValue(1, 0) : y0; }

void TActuatorBase::InitSimulation() {
  const long double v = StartValue();
  Outputs[1] = v < yMin ? yMin : (v > yMax ? yMax : v);
  yPrev = Outputs[1];
}

void TActuatorBase::WriteTail(rtl::TTextWriter& file) {
  WriteRealItem(file, y0);
  file.WriteLn(static_cast<int>(y0FromInput));
}

void TActuatorBase::ReadTail(rtl::TTextReader& file) {
  // Files older than kInitialValueVersion carry no y0 or flag, so both keep their current values;
  // ReadLn ends the line in either case.
  if (Owner()->FileVersion >= kInitialValueVersion) {
    file.Read(y0);
    int flag = y0FromInput;
    file.Read(flag);
    // Only the low byte of the integer read is kept.
    y0FromInput = static_cast<uint8_t>(flag & 0xFF);
  }
  file.ReadLn();
}

void TActuatorBase::WriteInitialDoc(rtl::TTextWriter& file) {
  if (y0FromInput)
    WriteDocText(file, "  Anfangswert y0\\~=\\~x0");
  else
    WriteDocReal(file, "  Anfangswert y0\\~=\\~", y0);
}

TActuator1::TActuator1(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TActuatorBase(owner, "STELLGLIED_1", kTypeId, x, y, passive, parentIndex) {}

void TActuator1::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  for (long double v : {yMin, yMax, vNeg, vPos}) WriteRealItem(file, v);
  WriteTail(file);
}

void TActuator1::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  for (long double* v : {&yMin, &yMax, &vNeg, &vPos}) file.Read(*v);
  ReadTail(file);
}

void TActuator1::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "ymin\\~=\\~", yMin);
  WriteDocReal(file, "  ymax\\~=\\~", yMax);
  WriteDocReal(file, "  max. Anstiegsgeschw. positiv\\~=\\~", vPos);
  WriteDocReal(file, "  max. Anstiegsgeschw. negativ\\~=\\~", vNeg);
  WriteInitialDoc(file);
}

void TActuator1::Simulate(long double, long double h) {
  const long double x = GetInputValue(1, 0);
  // Example: yPrev 0, x 10, h 0.1, vPos 20 gives a rate of 100, which exceeds vPos, so y = 0 + 20
  // * 0.1 = 2. vNeg is compared with the signed rate, so it bounds falling rates.
  const long double rate = (x - yPrev) / h;
  long double y;
  if (rate > vPos)
    y = yPrev + vPos * h;
  else if (rate < vNeg)
    y = yPrev + vNeg * h;
  else
    y = x;
  MoveTo(y);
}

TActuator2::TActuator2(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TActuatorBase(owner, "STELLGLIED_2", kTypeId, x, y, passive, parentIndex) {}

long double TActuator2::StartValue() const {
  const long double v = TActuatorBase::StartValue();
  // Only a start value taken from the input is set to 0 inside the open interval (-DeadZone,
  // DeadZone); a typed y0 stays as given.
  return y0FromInput && -DeadZone < v && v < DeadZone ? 0 : v;
}

void TActuator2::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  for (long double v : {yMin, yMax, vNeg, vPos, DeadZone}) WriteRealItem(file, v);
  WriteTail(file);
}

void TActuator2::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  for (long double* v : {&yMin, &yMax, &vNeg, &vPos, &DeadZone}) file.Read(*v);
  ReadTail(file);
}

void TActuator2::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "ymin\\~=\\~", yMin);
  WriteDocReal(file, "  ymax\\~=\\~", yMax);
  WriteDocReal(file, "  Anstiegsgeschw. positiv\\~=\\~", vPos);
  WriteDocReal(file, "  Anstiegsgeschw. negativ\\~=\\~", vNeg);
  WriteDocReal(file, "  halbe Breite der toten Zone\\~=\\~", DeadZone);
  WriteInitialDoc(file);
}

void TActuator2::Simulate(long double, long double h) {
  const long double x = GetInputValue(1, 0);
  // Inside the dead zone, edges included, the output holds its last value.
  long double y = yPrev;
  if (x < -DeadZone)
    y = yPrev + vNeg * h;
  else if (x > DeadZone)
    y = yPrev + vPos * h;
  MoveTo(y);
}

}  // namespace velix::blocks
