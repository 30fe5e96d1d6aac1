#pragma once
// The oscilloscope: two channels on a screen of DivCount x DivCount divisions; the beam sweeps
// DivCount x TimePerDiv seconds, then the screen is cleared and the next sweep starts at the
// last point of the previous one. The block keeps the sweep's samples and the settings.
#include <array>
#include <cstdint>
#include <vector>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

class TScope : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 366;
  TScope(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double TimePerDiv = 1;
  int32_t DivCount = 6;
  std::array<long double, 3> AmplPerDiv{0.5L, 0.5L, 0.5L};  // [1..2]
  std::array<long double, 3> OffsetDiv{};
  uint8_t Grid = 1, LineWidth = 1, Colored = 0, Compressed = 0;
  // The current sweep, oldest first.
  std::vector<float> TimeList;
  std::array<std::vector<float>, 3> Channels;
  long double SweepStart = 0, SweepEnd = 6, SweepClock = 0;
  // Set by a step that began a new sweep (the screen is cleared).
  bool NewSweep = false;

  void ConnectionChanged() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // After a change of the settings: during a run a new sweep starts at the last stored time.
  void Freshup();
  long double SweepLength() const { return DivCount * TimePerDiv; }
  bool ChannelWired(int k) const { return Inputs[k].Source != nullptr; }
  // A channel whose sensitivity is not a positive finite number draws no trace.
  bool ChannelDrawable(int k) const;
  // Yellow traces, or red and blue with coloured channels.
  static TColor ChannelColour(int k, bool coloured) {
    return !coloured ? RGB(255, 255, 0) : k == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255);
  }
};

}  // namespace velix::display
