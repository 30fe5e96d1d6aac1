#pragma once
// Blocks that act on the run itself: the simulation delay slows every step down by a fixed
// time; the simulation cancel block stops the run, or switches it to single steps, when its
// logic input goes HIGH. The joystick gives a game controller's axes and buttons as outputs.
#include <cstdint>

#include "model/Block.h"

namespace velix {
class TClock;
class TJoystickDevices;
}  // namespace velix

namespace velix::display {

class TSimDelay : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 379;
  static constexpr int32_t kMaxDelayMs = 32767;
  TSimDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t DelayMs = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Waits DelayMs on the form's clock (busy, on the main thread).
  void Simulate(long double time, long double stepSize) override;
};

class TSimCancel : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 378;
  TSimCancel(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t CancelMode = 1;     // 1 stop the run, 0 switch to single steps
  long double LastInput = 0;  // input of the step before (not stored)

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TJoystick : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 418;
  TJoystick(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t JoystickId = 0;
  int32_t Normalized = 1;
  int32_t CentreX = 1, CentreY = 1, CentreZ = 1;
  int32_t MinX = 100000, MaxX = -100000;
  int32_t MinY = 100000, MaxY = -100000;
  int32_t MinZ = 100000, MaxZ = -100000;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX, int offsetY,
               bool whiteFill) override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // A missing joystick is reported and never stops the run.
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;
};

// Normalised axis: (p - c) / (hi - c) at or above the centre, (p - c) / (c - lo) below it; a
// span of 0 gives 0.
long double NormalizedAxis(long double p, long double c, long double lo, long double hi);

// The clock and the joysticks a form's blocks use (the environment's, else the real ones).
TClock& RunClock(const TMainForm* form);
TJoystickDevices& Joysticks(const TMainForm* form);

}  // namespace velix::display
