#pragma once
// The FFT block: the amplitude spectrum of its input over consecutive time windows, one
// spectrum per completed window (Fourier.h), shown by its window.
#include <array>
#include <cstdint>
#include <string>

#include "blocks/display/OutputBlock.h"
#include "blocks/display/Fourier.h"

namespace velix::display {

class TFFT : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 375;
  TFFT(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double Period = 10;  // length of one time window in seconds
  int32_t PointCount = 256;
  TSpectrumSampler Sampler;
  std::array<float, kMaxSpectrumPoints> Frequencies{};
  std::array<float, kMaxSpectrumPoints> Amplitudes{};
  int32_t ShownPointCount = 256;
  std::string SourceName;
  // Display settings of the window, kept in the record.
  uint8_t AutoFreq = 1;
  float FreqMax = 1000;
  uint8_t Grid = 0;
  uint8_t LineWidth = 1;
  bool NamesDirty = true;

  void ConnectionChanged() override;
  model::TBlock* SourceChanged() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // A window length of 0 or below (only an edited file holds a negative one) runs: every step
  // then completes a window (at most PointCount samples a step), and the spectrum has no
  // meaningful frequency scale.
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  void UpdateSourceNames();
  // The lines shown and saved: the first ShownPointCount / 2.
  int32_t ShownLines() const { return ShownPointCount / 2; }
};

}  // namespace velix::display
