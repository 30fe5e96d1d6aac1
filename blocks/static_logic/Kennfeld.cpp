/*
 * Implements the characteristic map: record I/O, documentation, pin labels and per-step
 * evaluation. CanSimulate rejects an empty range before InitSimulation divides by the point counts
 * to get the grid pitches dx and dy. Each step, Simulate reads x and y, sets output 2 to the logic
 * high level when the point lies outside the range, and takes output 1 from Value. Value uses
 * MapIndex to pick either a grid point or a cell for interpolation.
 */
#include "blocks/static_logic/Kennfeld.h"

#include <cmath>

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/StaticSupport.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

// For example, quotient 2.7 with last 5 gives 3, -3.2 gives 1, and 7.9 gives 5. The 2e9 limit
// keeps the cast well inside the range of long long.
int MapIndex(long double quotient, int last) {
  if (!(quotient < 2.0e9L)) return last;  // NaN and huge quotients: beyond the last point
  if (quotient < 0) return 1;             // truncation toward zero, then at least 1
  const long long i = static_cast<long long>(quotient) + 1;
  return i > last ? last : static_cast<int>(i);
}

TKennfeld::TKennfeld(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "KENNFELD", kTypeId, 2, 2, x, y, 72, 52, passive, parentIndex) {}

void TKennfeld::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TKennfeld::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (headerOnly) return;
  DrawInputPinLabels(canvas, "xy", 0);
  DrawOutputPinLabels(canvas, "zE&x", 0);
}

void TKennfeld::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                        int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  PaintInputPinLabelsTo(canvas, "xy", offsetX, offsetY, scale);
  PaintOutputPinLabelsTo(canvas, "zE&x", offsetX, offsetY, scale);
}

void TKennfeld::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // After the range line and the count line, the z values follow one per line, with the x index
  // running fastest within each y row, and the interpolation flag comes last.
  file.Write(xMin).Write(" ").Write(xMax).Write(" ").Write(yMin).Write(" ").WriteLn(yMax);
  file.Write(nx).Write(" ").WriteLn(ny);
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) file.WriteLn(Z(i, j));
  file.WriteLn(static_cast<int>(interpolate));
}

void TKennfeld::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  file.Read(xMin);
  file.Read(xMax);
  file.Read(yMin);
  file.Read(yMax);
  file.ReadLn();
  long long cx = 0, cy = 0;
  file.Read(cx);
  file.ReadLn(cy);
  // The counts are read as 64-bit values and checked against kMinPoints..kMaxPoints before they
  // are narrowed and used as loop bounds over z.
  CheckRecordCount(*this, "nx", cx, kMinPoints, kMaxPoints);
  CheckRecordCount(*this, "ny", cy, kMinPoints, kMaxPoints);
  nx = static_cast<int32_t>(cx);
  ny = static_cast<int32_t>(cy);
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) file.ReadLn(Z(i, j));
  // A missing flag keeps the default of 1 (linear); only the low byte is stored.
  int flag = 1;
  file.ReadLn(flag);
  interpolate = static_cast<uint8_t>(flag & 0xFF);
}

void TKennfeld::WriteParToDocFile(rtl::TTextWriter& file) {
  std::string text = "nx = " + std::to_string(nx) + ", ny = " + std::to_string(ny);
  // The documentation lists the points with the x index outermost, unlike the record order.
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      text += "   z[" + std::to_string(i) + ", " + std::to_string(j) +
              "]= " + rtl::GeneralRealText(Z(i, j)) + " ";
  text += std::string("  Interpolation: ") + (interpolate == 1 ? "linear" : "ohne");
  WriteDocText(file, text);
}

bool TKennfeld::CanSimulate() {
  // An empty range would divide by zero; a reversed one (only a record holds it) clamps every
  // index and runs with a defined output.
  if (xMin != xMax && yMin != yMax) return true;
  return RefuseParameter(*this, "Der x- und der y-Wertebereich dürfen nicht leer sein.");
}

void TKennfeld::InitSimulation() {
  // Both counts are at least 2, so nothing divides by zero here. For example, a range of -1..1
  // with nx = 3 gives dx = 1.
  dx = (xMax - xMin) / (nx - 1);
  dy = (yMax - yMin) / (ny - 1);
  TBlock::InitSimulation();
}

bool TKennfeld::Outside(long double x, long double y) const {
  return x < xMin || x > xMax || y < yMin || y > yMax;
}

long double TKennfeld::Value(long double x, long double y) const {
  // In staircase mode, each point takes the value of the grid point at the lower edge of its cell.
  // With -1..1, nx = 3 and x = 0.4, the quotient is 1.4, so i = 2, the grid point at x = 0.
  if (interpolate != 1) {
    return Z(MapIndex((x - xMin) / dx, nx), MapIndex((y - yMin) / dy, ny));
  }
  // The limit nx - 1 keeps i + 1 on the grid; outside the range, the first or last cell is
  // extended linearly.
  const int i = MapIndex((x - xMin) / dx, nx - 1);
  const int j = MapIndex((y - yMin) / dy, ny - 1);
  const long double x1 = xMin + (i - 1) * dx;
  const long double y1 = yMin + (j - 1) * dy;
  // Continuing the example, x1 = 0, so za = Z(2, j) + 0.4·(Z(3, j) − Z(2, j)).
  const long double za = Z(i, j) + (x - x1) * (Z(i + 1, j) - Z(i, j)) / dx;
  const long double zb = Z(i, j + 1) + (x - x1) * (Z(i + 1, j + 1) - Z(i, j + 1)) / dx;
  return za + (y - y1) * (zb - za) / dy;
}

void TKennfeld::Simulate(long double, long double) {
  const long double x = GetInputValue(1, 0);
  const long double y = GetInputValue(2, 0);
  // Output 1 is still computed for an outside point, by extrapolation or by the clamped staircase.
  Outputs[2] = Outside(x, y) ? Owner()->LogicHigh : Owner()->LogicLow;
  Outputs[1] = Value(x, y);
}

}  // namespace velix::blocks
