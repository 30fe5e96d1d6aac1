#pragma once
// The characteristic map: z(x, y) from a table of at most 100 x 100 grid points over a
// rectangular range, bilinear or as a staircase, with a second output that reports an input
// point outside the range. The code generator reads the public fields directly.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TKennfeld : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 416;
  static constexpr int kMinPoints = 2, kMaxPoints = 100;
  explicit TKennfeld(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                     int32_t parentIndex = -1);

  int32_t nx = 2, ny = 2;
  long double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
  long double dx = 0, dy = 0;  // computed at run start
  // z[i][j]: i the x index, j the y index, both from 0 here (grid point (i + 1, j + 1)).
  long double z[kMaxPoints][kMaxPoints] = {};
  uint8_t interpolate = 1;

  // Grid value with the 1-based indexes of the record and the documentation.
  long double& Z(int i, int j) { return z[i - 1][j - 1]; }
  long double Z(int i, int j) const { return z[i - 1][j - 1]; }

  // Output 1 of a step at (x, y) with the current dx and dy.
  long double Value(long double x, long double y) const;
  bool Outside(long double x, long double y) const;

  void GetParameter() override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // An empty range (only a record can hold one) would divide by a zero pitch in every step.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

// The 1-based cell index of the quotient (x - xMin) / dx: truncated toward zero, plus 1, at
// least 1 and at most `last`; NaN and quotients beyond the integer range give `last`.
int MapIndex(long double quotient, int last);

}  // namespace velix::blocks
