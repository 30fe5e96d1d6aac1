#pragma once
// The user characteristic curve: up to 1000 support points, evaluated at the input as the held
// value of the left point, linearly interpolated (extrapolated beyond both ends) or as the
// slope of the segment that holds the input.
#include <array>
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TUserCurve : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 340;
  static constexpr int kMinPoints = 2, kMaxPoints = 1000;
  explicit TUserCurve(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                      int32_t parentIndex = -1);

  int32_t PointCount = 2;
  // [1..1000]; [0] unused.
  std::array<long double, kMaxPoints + 1> XValues{}, YValues{};
  uint8_t Interpolation = 1;  // 0 hold, 1 linear
  uint8_t OutputKind = 1;     // 1 curve value, 0 slope

  // The curve at x by the block's settings; false when the settings name no output (an
  // interpolation value other than 0 and 1): the output then keeps its value.
  bool Evaluate(long double x, long double& y) const;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // The segment search needs strictly ascending x; only a record can break that.
  bool CanSimulate() override;
  void Simulate(long double time, long double stepSize) override;
};

// Whether x[1..n] ascend strictly.
bool StrictlyAscending(const long double* x, int n);

}  // namespace velix::blocks
