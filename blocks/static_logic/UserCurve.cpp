/*
 * Keeps the user curve as 1-based support points and refuses a run unless their x values ascend
 * strictly. At each step it evaluates the curve at input 1 through Evaluate, which picks a segment
 * and turns it into a held, interpolated or slope value.
 */
#include "blocks/static_logic/UserCurve.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "blocks/static_logic/StaticSupport.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

// Fewer than two points pass unchecked.
bool StrictlyAscending(const long double* x, int n) {
  for (int k = 2; k <= n; ++k)
    if (!(x[k - 1] < x[k])) return false;
  return true;
}

// The default curve is the points (0, 1) and (1, 1), a constant 1.
TUserCurve::TUserCurve(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, "KENNLINIE", kTypeId, 1, 1, x, y, 72, 52, passive, parentIndex) {
  XValues[1] = 0;
  XValues[2] = 1;
  YValues[1] = 1;
  YValues[2] = 1;
}

void TUserCurve::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TUserCurve::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(PointCount);
  for (int i = 1; i <= PointCount; ++i) {
    WriteRealItem(file, XValues[i]);
    file.WriteLn(YValues[i]);
  }
  file.Write(static_cast<int>(Interpolation)).Write("   ");
  file.WriteLn(static_cast<int>(OutputKind));
}

// Only the low byte of each mode is kept: a stored 257 reads as 1.
void TUserCurve::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  long long n = 0;
  file.ReadLn(n);
  CheckRecordCount(*this, "Anzahl Stützpunkte", n, kMinPoints, kMaxPoints);
  PointCount = static_cast<int32_t>(n);
  for (int i = 1; i <= PointCount; ++i) {
    file.Read(XValues[i]);
    file.Read(YValues[i]);
    file.ReadLn();
  }
  int interpolation = 1, kind = 1;
  file.Read(interpolation);
  file.Read(kind);
  file.ReadLn();
  Interpolation = static_cast<uint8_t>(interpolation & 0xFF);
  OutputKind = static_cast<uint8_t>(kind & 0xFF);
}

void TUserCurve::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "Anzahl Stützpunkte: ", PointCount);
  for (int i = 1; i <= PointCount; ++i)
    WriteDocText(file, "  (" + rtl::GeneralRealText(XValues[i]) + ", " +
                           rtl::GeneralRealText(YValues[i]) + ")");
  WriteDocText(file, std::string("  Interpolation: ") + (Interpolation != 0 ? "linear" : "ohne"));
  WriteDocText(file, std::string("  Ausgangsgröße: ") +
                         (OutputKind != 0 ? "Kennlinienwert" : "Steigung"));
}

bool TUserCurve::CanSimulate() {
  if (StrictlyAscending(XValues.data(), PointCount)) return true;
  return RefuseParameter(*this, "Die x-Werte der Kennlinie steigen nicht streng monoton.");
}

// Below the first point the first segment is taken, above the last point the last one. Otherwise k
// is the first index with x below XValues[k]; strict ascent makes the loop stop by n. Example with
// points (0, 0), (1, 2), (3, 2): x = 0.5 gives k = 2 and linear 1, x = -1 gives -2, and x = 2
// gives k = 3 and slope 0.
bool TUserCurve::Evaluate(long double x, long double& y) const {
  const int n = PointCount;
  int k;
  if (x <= XValues[1])
    k = 2;
  else if (x >= XValues[n])
    k = n;
  else
    for (k = 2; x >= XValues[k]; ++k) {
    }
  const long double a = XValues[k - 1], ya = YValues[k - 1];
  const long double b = XValues[k], yb = YValues[k];
  // The slope output ignores the interpolation setting.
  if (OutputKind == 0) {
    y = (yb - ya) / (b - a);
  } else if (Interpolation == 1) {
    y = (x - a) / (b - a) * (yb - ya) + ya;
  } else if (Interpolation == 0) {
    y = x <= XValues[1] ? YValues[1] : (x >= XValues[n] ? YValues[n] : ya);
  } else {
    return false;
  }
  return true;
}

void TUserCurve::Simulate(long double, long double) {
  long double y = 0;
  if (Evaluate(GetInputValue(1, 0), y)) Outputs[1] = y;
}

}  // namespace velix::blocks
