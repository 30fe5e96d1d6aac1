#pragma once
// Blocks that reduce signals to characteristic values: statistics over all samples since the
// last reset or over a moving window, the running extreme value, and the maximum or minimum of
// n simultaneous inputs.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Block.h"

namespace velix::blocks {

// A block with a signal input "E" and a reset input "R", whose letters it writes on its face.
class TSignalResetBlock : public model::TBlock {
 public:
  TSignalResetBlock(TMainForm* owner, const char* typeName, int32_t typeId, int x, int y, bool passive,
                    int32_t parentIndex);
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
};

class TStatistics : public TSignalResetBlock {
 public:
  static constexpr int32_t kTypeId = 349;
  enum : uint8_t {
    kMean, kMeanAbs, kStdDev, kMovingMean, kMovingStdDev, kMovingSum, kMovingSumSq, kCounter,
    kRms, kMovingRms
  };
  explicit TStatistics(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                       int32_t parentIndex = -1);

  // The most samples a moving window may keep in a run.
  static constexpr int64_t kMaxWindowSamples = int64_t{1} << 25;

  uint8_t Mode = kMean;
  long double TimeWindow = 1;
  // Run state.
  long double Sum = 0, SumSq = 0, PrevReset = 0;
  // Samples taken: counted in 64 bits, so that an endless run of one sample per step cannot
  // overflow it (32 bits would run out after 2^31 steps).
  int64_t Count = 0;
  int32_t RingIndex = 0;
  // The raw samples of the moving window: filled once up to N, then overwritten in place.
  std::vector<long double> Samples;

  static bool IsWindowMode(uint8_t mode);
  // The window length in samples: TimeWindow / StepSize, halves to even.
  int64_t WindowLength() const;
  // The samples a run keeps at most: the window, or the run's step count when that is smaller
  // (an endless run may fill any window).
  int64_t HeldSamples() const;
  // Why a window of more than kMaxWindowSamples samples is refused (by a run that would fill it
  // and by the code generator, whose controller runs without end).
  static std::string WindowTooLongText();

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 private:
  void Reset();
  void WindowStep(long double x);
  void OutputRoot(long double radicand);
  int64_t window_ = 0;
};

class TExtrValue : public TSignalResetBlock {
 public:
  static constexpr int32_t kTypeId = 347;
  enum : uint8_t { kMin, kMax, kMinAbs, kMaxAbs };
  explicit TExtrValue(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                      int32_t parentIndex = -1);

  uint8_t Mode = kMax;
  bool ResetHigh = false;

  long double StartValue() const;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TMaxMin : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 348;
  static constexpr int kMinInputs = 2, kMaxInputs = 50;
  explicit TMaxMin(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                   int32_t parentIndex = -1);

  uint8_t Mode = 0;  // 0 maximum, 1 minimum

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
