#pragma once
// The voltage-controlled oscillator: a sine whose angular frequency follows the input, linearly
// or one decade per input unit. It integrates its phase from step to step and, for frequency
// response measurements, can set the step size of the next run to a fixed fraction of the
// period it ended with.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TVCO : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 308;
  TVCO(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double BaseOmega = 1;  // rad per time unit
  long double Amplitude = 1;
  long double Offset = 0;
  long double PhaseAngle = 0;  // radians, kept in [0, 2 pi)
  long double SavedStepSize = 0;
  long double StepFactor = 0.02L;  // the controlled step size is StepFactor / omega
  long double LastOmega = -1;      // of the last step of the latest run; -1 = none; not stored
  uint8_t Exponential = 0;
  uint8_t StepControl = 0;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void PrepareSimulation2() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;

  // Forgets the last frequency, so that the next run keeps the configured step size.
  void ResetLastFrequency() { LastOmega = -1; }
};

}  // namespace velix::blocks
