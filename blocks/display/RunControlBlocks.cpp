/*
 * Implements the run-control blocks: a delay that busy-waits each step, a cancel block that stops
 * or pauses the run from a logic input, and a joystick block that turns device axes and buttons
 * into outputs. Time and devices are reached only through RunClock and Joysticks, which take the
 * form environment's objects when set and otherwise shared defaults created on first use. Each
 * block's ReadFromFile reads its fields in the order WriteToFile writes them.
 */
#include "blocks/display/RunControlBlocks.h"

#include "blocks/display/OutputBlock.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/FloatText.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "foundation/Utilities.h"
#include "platform/Clock.h"
#include "platform/Joystick.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

namespace {

// A missing or non-numeric field throws a record error naming the block and the field, so a bad
// file stops the load instead of leaving a default.
int32_t ReadInt(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  int v = 0;
  if (!file.Read(v))
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " fehlt oder ist keine Zahl");
  return v;
}

// The qualified call reaches the base version directly; a virtual call would come back into the
// block's own GetParameter, which calls Edit again.
void Edit(model::TBlock& block) {
  ShowParameterDialog(block);
  block.model::TBlock::GetParameter();
}

constexpr const char* kJoystickPinLabels = "xyzB&1B&2B&3B&4";

}  // namespace

// The fallback clock is one static shared by every form that has none of its own.
TClock& RunClock(const TMainForm* form) {
  static TSteadyClock steady;
  TClock* clock = SinkEnvironment(form).Clock;
  return clock != nullptr ? *clock : steady;
}

TJoystickDevices& Joysticks(const TMainForm* form) {
  static TLinuxJoysticks devices;
  TJoystickDevices* own = SinkEnvironment(form).Joysticks;
  return own != nullptr ? *own : devices;
}

// ---- simulation delay ---------------------------------------------------------------------------

TSimDelay::TSimDelay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "SIMDELAY", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TSimDelay::GetParameter() { Edit(*this); }

void TSimDelay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(DelayMs);
}

void TSimDelay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // Taken as stored, beyond the dialog's range too: a delay of 0 or less does not wait, and
  // the wait's end is counted in 64-bit clock ticks.
  DelayMs = ReadInt(file, *this, "Verzögerungszeit");
  file.ReadLn();
}

void TSimDelay::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, "Verzögerungszeit: " + FloatToStrCfg(DelayMs) + " msec");
}

void TSimDelay::Simulate(long double, long double) {
  // A busy wait on the run's clock, as short delays need; the program is looked at every 10 ms,
  // so a stop or a termination signal ends a long one (a stored delay is taken beyond the
  // dialog's range) instead of holding the run until its end.
  if (DelayMs > 0) WaitMilliseconds(DelayMs, RunClock(Owner()), Owner()->ServeWhileHolding);
}

// ---- simulation cancel --------------------------------------------------------------------------

TSimCancel::TSimCancel(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "SIMCANCEL", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TSimCancel::GetParameter() { Edit(*this); }

void TSimCancel::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(static_cast<int>(CancelMode));
}

void TSimCancel::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // Files before version 226 hold no mode, so the block stops the run and nothing more is read.
  CancelMode = 1;
  if (Owner()->FileVersion < 226) return;
  // The mode is taken as stored; one other than 0 and 1 does nothing at a HIGH input.
  CancelMode = ReadRecordLowByte(file, *this, "Betriebsart");
  file.ReadLn();
}

void TSimCancel::InitSimulation() {
  TBlock::InitSimulation();
  // Seeding with the input at start means a HIGH already present then is not taken as a rising
  // edge in mode 0.
  LastInput = GetInputValue(1, 0);
}

// Mode 1 acts on the level, at every HIGH step; mode 0 acts only on a rising edge. Example:
// threshold 0.5 and inputs 0, 1, 1 pause the run once, at the second step.
void TSimCancel::Simulate(long double, long double) {
  TMainForm& form = *Owner();
  const long double v = GetInputValue(1, 0);
  if (v >= form.LogicThreshold) {
    if (CancelMode == 1) {
      form.StopRequested = true;
    } else if (CancelMode == 0 && LastInput < form.LogicThreshold) {
      form.Paused = true;
      form.SingleStepRequested = false;
      form.UpdateControls();
    }
  }
  LastInput = v;
}

// ---- joystick -----------------------------------------------------------------------------------

TJoystick::TJoystick(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "JOYSTICK", kTypeId, 0, 7, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 130, passive, parentIndex) {}

// Pin labels are drawn only on a full paint, while PaintTo always draws them.
void TJoystick::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawOutputPinLabels(canvas, kJoystickPinLabels, 0);
}

void TJoystick::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                        int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintOutputPinLabelsTo(canvas, kJoystickPinLabels, offsetX, offsetY, scale);
}

void TJoystick::GetParameter() { Edit(*this); }

void TJoystick::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(JoystickId).Write(' ').WriteLn(Normalized);
  const int32_t values[9] = {CentreX, CentreY, CentreZ, MinX, MaxX, MinY, MaxY, MinZ, MaxZ};
  for (int i = 0; i < 9; ++i) {
    if (i > 0) file.Write(' ');
    file.Write(values[i]);
  }
  file.WriteLn();
}

void TJoystick::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  JoystickId = ReadInt(file, *this, "Joystick-ID");
  Normalized = ReadInt(file, *this, "Betriebsart");
  int32_t* fields[9] = {&CentreX, &CentreY, &CentreZ, &MinX, &MaxX, &MinY, &MaxY, &MinZ, &MaxZ};
  // All nine values are read before any is stored, so a read error leaves the calibration as it
  // was, though the id and mode are already set by then.
  int32_t values[9];
  for (int32_t& v : values) v = ReadInt(file, *this, "Kalibrierung");
  for (int i = 0; i < 9; ++i) *fields[i] = values[i];
  file.ReadLn();
}

void TJoystick::WriteParToDocFile(rtl::TTextWriter& file) {
  const std::pair<const char*, int32_t> items[] = {
      {"  Joystick Id", JoystickId}, {"  Operation Mode", Normalized}, {"  xM", CentreX}, {"  yM", CentreY},
      {"  zM", CentreZ},   {"  xMin", MinX}, {"  xMax", MaxX}, {"  yMin", MinY}, {"  yMax", MaxY},
      {"  zMin", MinZ},    {"  zMax", MaxZ}};
  // The RTF non-breaking spaces keep each label, the equals sign and the value together.
  for (const auto& [label, value] : items) WriteRtfText(file, std::string(label) + "\\~=\\~" + std::to_string(value));
}

// Always true: a joystick missing at the start only brings the message, and Simulate then outputs
// zeros.
bool TJoystick::CanSimulate() {
  if (!Joysticks(Owner()).Capabilities(JoystickId))
    Owner()->MessageBox(NumberedText(1618), NumberedText(1001), MB_ICONINFORMATION);
  return true;
}

// Example: centre 100, lo 0, hi 300: p = 250 gives 150 / 200 = 0.75, and p = 50 gives -50 / 100 =
// -0.5.
long double NormalizedAxis(long double p, long double c, long double lo, long double hi) {
  const long double span = p >= c ? hi - c : c - lo;
  if (span == 0) return 0;
  return (p - c) / span;
}

void TJoystick::Simulate(long double, long double) {
  TJoystickDevices& devices = Joysticks(Owner());
  TJoyPosition pos;
  if (!devices.Capabilities(JoystickId) || !devices.Position(JoystickId, pos)) {
    // All seven outputs go to 0, the buttons included, not to the form's logic LOW level.
    for (int k = 1; k <= 7; ++k) Outputs[k] = 0;
    return;
  }
  // Mode 0 passes the raw positions; any other value normalises them.
  if (Normalized == 0) {
    Outputs[1] = pos.X, Outputs[2] = pos.Y, Outputs[3] = pos.Z;
  } else {
    Outputs[1] = NormalizedAxis(pos.X, CentreX, MinX, MaxX);
    Outputs[2] = NormalizedAxis(pos.Y, CentreY, MinY, MaxY);
    Outputs[3] = NormalizedAxis(pos.Z, CentreZ, MinZ, MaxZ);
  }
  const TMainForm& form = *Owner();
  // Bits 0 to 3 of the button mask drive outputs 4 to 7 as the form's HIGH and LOW levels.
  for (int b = 0; b < 4; ++b) Outputs[4 + b] = (pos.Buttons >> b) & 1u ? form.LogicHigh : form.LogicLow;
}

}  // namespace velix::display
