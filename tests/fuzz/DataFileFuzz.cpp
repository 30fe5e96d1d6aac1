// The small data text files: time series as the file input reads them, transfer functions,
// characteristic curves and the project-information head. The first byte chooses the reader.
// What a reader takes is used as the blocks use it (a curve evaluated between and beyond its
// points), written again and read back: the same records, and a second writing gives the same
// bytes as the first (reals are written in a rounding text form).
#include <fstream>
#include <iterator>

#include "blocks/display/Measuring.h"
#include "blocks/sources_dynamic/DataFileStream.h"
#include "blocks/static_logic/UserCurve.h"
#include "foundation/DataFiles.h"
#include "foundation/ProjectInfo.h"
#include "foundation/RunTimeErrors.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameInfo(const TProjectInfo& a, const TProjectInfo& b) {
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) {
    if (a.Line(i) != b.Line(i)) return false;
  }
  return true;
}

bool SameList(const TSingleList& a, const TSingleList& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    const long double x = a.GetValue(i), y = b.GetValue(i);
    if (!(x == y || (x != x && y != y))) return false;
  }
  return true;
}

void TimeSeries(const std::uint8_t* data, std::size_t size) {
  blocks::TDataFileStream stream;
  stream.SetBytes(std::string(fuzz::AsText(data, size)));
  TSingleList times, values;
  int n = 0;
  for (blocks::TDataSample sample; stream.Next(sample) && n < 2000; ++n) {
    times.AddValue(static_cast<float>(sample.Time));
    values.AddValue(static_cast<float>(sample.Value));
  }
  for (long double t : {-1.0L, 0.0L, 0.5L, 1e3L}) (void)display::InterpolateAt(times, values, t);
  // The samples as the time-series writer keeps them, read back by the file input.
  TProjectInfo info;
  const std::string first = (fuzz::FuzzFolder() / "series1.sim").string();
  const std::string second = (fuzz::FuzzFolder() / "series2.sim").string();
  WriteSimFile(first, times, values, info);
  blocks::TDataFileStream back;
  back.SetBytes(Bytes(first));
  TSingleList times2, values2;
  for (blocks::TDataSample sample; back.Next(sample);) {
    times2.AddValue(static_cast<float>(sample.Time));
    values2.AddValue(static_cast<float>(sample.Value));
  }
  FUZZ_CHECK(times2.Count() == times.Count());
  WriteSimFile(second, times2, values2, info);
  FUZZ_CHECK(Bytes(first) == Bytes(second));
}

void TransferFunction(const std::uint8_t* data, std::size_t size) {
  TTransFctData tf;
  TProjectInfo info;
  if (ReadTransferFunctionFile(fuzz::WriteInput("input.ufk", data, size), tf, info) != TTransferFunctionRead::Ok) return;
  const std::string first = (fuzz::FuzzFolder() / "tf1.ufk").string();
  const std::string second = (fuzz::FuzzFolder() / "tf2.ufk").string();
  WriteTransferFunctionFile(first, tf, info);
  TTransFctData back;
  TProjectInfo backInfo;
  FUZZ_CHECK(ReadTransferFunctionFile(first, back, backInfo) == TTransferFunctionRead::Ok);
  FUZZ_CHECK(back.m == tf.m && back.n == tf.n);
  FUZZ_CHECK(SameInfo(info, backInfo));
  WriteTransferFunctionFile(second, back, backInfo);
  FUZZ_CHECK(Bytes(first) == Bytes(second));
}

void Curve(const std::uint8_t* data, std::size_t size) {
  TSingleList xs, ys;
  TProjectInfo info;
  ReadXYFile(fuzz::WriteInput("input.xy", data, size), xs, ys, info);
  FUZZ_CHECK(xs.Count() == ys.Count());
  // The user curve takes up to its most points from such a file and evaluates them.
  static fuzz::TQuietForm quiet;
  blocks::TUserCurve curve(&quiet.Form);
  curve.PointCount = std::min<int32_t>(xs.Count(), blocks::TUserCurve::kMaxPoints);
  for (int32_t i = 0; i < curve.PointCount; ++i) {
    curve.XValues[i + 1] = xs.GetValue(i);
    curve.YValues[i + 1] = ys.GetValue(i);
  }
  if (curve.PointCount >= blocks::TUserCurve::kMinPoints &&
      blocks::StrictlyAscending(&curve.XValues[1], curve.PointCount)) {
    for (std::uint8_t interpolation : {0, 1}) {
      for (std::uint8_t kind : {0, 1}) {
        curve.Interpolation = interpolation;
        curve.OutputKind = kind;
        long double y = 0;
        for (long double x : {-1e30L, -1.0L, 0.0L, 0.25L, 3.0L, 1e30L}) curve.Evaluate(x, y);
        for (int32_t i = 1; i <= curve.PointCount && i < 50; ++i) curve.Evaluate(curve.XValues[i], y);
      }
    }
  }
  const std::string first = (fuzz::FuzzFolder() / "curve1.xy").string();
  const std::string second = (fuzz::FuzzFolder() / "curve2.xy").string();
  WriteXYFile(first, xs, ys, info);
  TSingleList xs2, ys2;
  TProjectInfo backInfo;
  ReadXYFile(first, xs2, ys2, backInfo);
  FUZZ_CHECK(xs2.Count() == xs.Count() && ys2.Count() == ys.Count());
  FUZZ_CHECK(SameInfo(info, backInfo));
  WriteXYFile(second, xs2, ys2, backInfo);
  FUZZ_CHECK(Bytes(first) == Bytes(second));
  TSingleList xs3, ys3;
  ReadXYFile(second, xs3, ys3, backInfo);
  FUZZ_CHECK(SameList(xs2, xs3) && SameList(ys2, ys3));
}

void Head(const std::uint8_t* data, std::size_t size) {
  rtl::TTextReader reader;
  reader.SetBytes(fuzz::AsText(data, size));
  TProjectInfo info;
  ReadProjectInfo(reader, &info, true);
  // Written as every data file starts and read again: the same eight lines.
  rtl::TTextWriter writer;
  WriteProjectInfoHead(writer, info);
  rtl::TTextReader again;
  again.SetBytes(writer.Bytes());
  TProjectInfo back;
  ReadProjectInfo(again, &back, true);
  FUZZ_CHECK(SameInfo(info, back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t kind = data[0] % 4;
  ++data, --size;
  try {
    switch (kind) {
      case 0: TimeSeries(data, size); break;
      case 1: TransferFunction(data, size); break;
      case 2: Curve(data, size); break;
      default: Head(data, size); break;
    }
  } catch (const EInOutError&) {
    // A file the reader refuses: the documented outcome.
  }
  return 0;
}
