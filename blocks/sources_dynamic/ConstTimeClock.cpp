/*
 * Three sources without inputs. A constant whose value the export interface can change for one run
 * only. A simulation-time block that puts out the time, the step size or the end time, depending
 * on its mode. A wall clock that puts out hours, minutes and seconds, plus a pulse on output 4 at
 * the step in which the clock crosses the alarm time. Each block writes its parameters after the
 * base record, reads them back in the same order, and describes them for the documentation file.
 */
#include "blocks/sources_dynamic/ConstTimeClock.h"

#include <ctime>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/TextUtils.h"
#include "model/ExportPar.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// ---- constant ---------------------------------------------------------------------------------

TConst::TConst(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "CONST", kTypeId, 0, 1, x, y, 72, 52, passive, parentIndex) {}

void TConst::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(C).Write("  ").WriteLn(static_cast<int>(Exported));
}

void TConst::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(C);
  int exported = 0;
  // The exported flag is optional at the end of the line; when it is absent or zero, the constant
  // is not exported.
  Exported = ReadOptionalInt(file, exported) && exported != 0;
  file.ReadLn();
}

void TConst::WriteParToDocFile(rtl::TTextWriter& file) { WriteDocReal(file, "Ausgangswert\\~=\\~", C); }

void TConst::InitSimulation() {
  // CRun keeps the value at run start, so that a change made through SetExportPar during the run
  // can be undone afterwards.
  CRun = C;
  TBlock::InitSimulation();
}

void TConst::Simulate(long double, long double) { Outputs[1] = C; }

void TConst::AfterSimulation() {
  TBlock::AfterSimulation();
  // Only an exported constant can have been changed by SetExportPar, so only then is C put back to
  // its value at run start.
  if (Exported) C = CRun;
}

std::unique_ptr<model::TExportPar> TConst::GetExportPar(int) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = BlockName;
  par->TypeId = TypeId;
  par->ParamIndex = 1;
  par->Kind = 'F';
  par->ParamName = "c";
  par->FloatMin = -1e30L;
  par->FloatMax = 1e30L;
  par->FloatValue = C;
  return par;
}

void TConst::SetExportPar(int, const model::TExportPar& par) { C = par.FloatValue; }

// ---- simulation time --------------------------------------------------------------------------

TSimTime::TSimTime(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "SIMTIME", kTypeId, 0, 1, x, y, 72, 52, passive, parentIndex) {}

void TSimTime::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(Mode);
}

void TSimTime::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // Records older than version 214 end before the mode, and the block keeps the mode it already
  // holds.
  if (Owner()->FileVersion < 214) return;
  int mode = Mode;
  file.ReadLn(mode);
  Mode = mode;  // as stored: a mode of no kind leaves the output alone
}

void TSimTime::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocText(file, "Mode\\~=\\~" + std::to_string(Mode));
}

void TSimTime::Simulate(long double time, long double) {
  switch (Mode) {
    case kStepSize: Outputs[1] = Owner()->StepSize; break;
    case kEndTime: Outputs[1] = Owner()->EndTime; break;
    case kTime: Outputs[1] = time; break;
    // Any other mode leaves the output at whatever value it already holds.
    default: break;
  }
}

// ---- clock ------------------------------------------------------------------------------------

int32_t LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Example: 13:05:09 gives 13·3600 + 5·60 + 9 = 47109.
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

TClock::TClock(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "CLOCK", kTypeId, 0, 4, x, y, 72, 102, passive, parentIndex) {}

void TClock::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawOutputPinLabels(canvas, "HMSA", 0);
}

void TClock::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                     int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintOutputPinLabelsTo(canvas, "HMSA", offsetX, offsetY, scale);
}

void TClock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(static_cast<int>(AlarmHour)).Write("   ").Write(static_cast<int>(AlarmMinute));
  file.Write("   ").Write(static_cast<int>(AlarmSecond));
  file.Write("  ").WriteLn(static_cast<int>(Acoustic));
}

void TClock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  int h = AlarmHour, m = AlarmMinute, s = AlarmSecond, beep = 0;
  file.Read(h), file.Read(m), file.Read(s);
  file.ReadLn(beep);
  AlarmHour = static_cast<int16_t>(h);
  AlarmMinute = static_cast<int16_t>(m);
  AlarmSecond = static_cast<int16_t>(s);
  Acoustic = beep != 0;
}

void TClock::WriteParToDocFile(rtl::TTextWriter& file) {
  // Each field is padded to two places with blanks, and every blank then becomes a zero: 9, 5, 0
  // gives "09:05:00".
  const std::string t = ReplaceAll(
      rtl::Format("%2d:%2d:%2d", {static_cast<int>(AlarmHour), static_cast<int>(AlarmMinute),
                                  static_cast<int>(AlarmSecond)}),
      " ", "0");
  WriteDocText(file, "Alarmzeit: " + t);
  WriteDocText(file, Acoustic ? "  akustisches\\~Signal: EIN" : "  akustisches\\~Signal: AUS");
}

// Splits the seconds of the day back into parts: 47109 gives 13, 5, 9.
void TClock::RememberTime(int32_t secondsOfDay) {
  LastHour = static_cast<int16_t>(secondsOfDay / 3600);
  LastMinute = static_cast<int16_t>(secondsOfDay / 60 % 60);
  LastSecond = static_cast<int16_t>(secondsOfDay % 60);
}

void TClock::InitSimulation() {
  // The start time is stored as the last time, so an alarm that has already passed when the run
  // starts gives no pulse.
  RememberTime(TimeOfDay());
  TBlock::InitSimulation();
}

void TClock::Simulate(long double, long double) {
  const int32_t now = TimeOfDay();
  Outputs[1] = now / 3600;
  Outputs[2] = now / 60 % 60;
  Outputs[3] = now % 60;
  const int32_t alarm = 3600 * AlarmHour + 60 * AlarmMinute + AlarmSecond;
  const int32_t last = 3600 * LastHour + 60 * LastMinute + LastSecond;
  // The pulse comes only in the step where the alarm is crossed. With the alarm at 43200
  // (12:00:00), last 43199 and now 43200 give high; in the next step last is 43200, which is not
  // below the alarm, so the output goes low.
  if (last < alarm && now >= alarm) {
    Outputs[4] = Owner()->LogicHigh;
    if (Acoustic) Owner()->Beep();
  } else {
    Outputs[4] = Owner()->LogicLow;
  }
  // Storing now is what ends the pulse after one step.
  RememberTime(now);
}

// Each block's GetParameter first shows its dialog and then calls the base, which marks the system
// as changed.
void TConst::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TSimTime::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

void TClock::GetParameter() {
  ShowParameterDialog(*this);
  model::TBlock::GetParameter();
}

}  // namespace velix::blocks
