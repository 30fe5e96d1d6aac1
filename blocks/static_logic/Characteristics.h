#pragma once
// Memoryless piecewise-linear characteristics with one input and one output: the limiter, the
// preload characteristic and the dead zone.
#include "blocks/static_logic/StaticSupport.h"

namespace velix::blocks {

// Clips its input to yMin..yMax; the maximum is taken first, so yMin > yMax gives yMax.
class TLimiter : public TBandBlock {
 public:
  static constexpr int32_t kTypeId = 332;
  explicit TLimiter(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                    int32_t parentIndex = -1);
  void GetParameter() override;
  void Simulate(long double time, long double stepSize) override;
};

// K * x plus PosOffset for positive inputs, NegOffset for the others (x = 0 included).
class TPreLoad : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 333;
  explicit TPreLoad(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                    int32_t parentIndex = -1);
  long double K = 1, NegOffset = -1, PosOffset = 1;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

// Slope KIn inside xMin..xMax (edges included), KOut outside, continuous at both edges.
class TDeadZone : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 334;
  explicit TDeadZone(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                     int32_t parentIndex = -1);
  long double xMin = -1, xMax = 1, KIn = 0.5L, KOut = 1;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
