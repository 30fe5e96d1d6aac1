#include "animation/elements/operator/BitmapSequenceGraph.h"

#include "animation/Picture.h"
#include "animation/Variables.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/DynBitmapGraphs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velix::anx {

namespace {
const char* const kFrameLabels[TBMPSequenceGraph::kMaxFrames] = {
    "BMPFile[1] or Id", "BMPFile[2] or Id", "BMPFile[3] or Id", "BMPFile[4] or Id",
    "BMPFile[5] or Id", "BMPFile[6] or Id", "BMPFile[7] or Id", "BMPFile[8] or Id",
    "BMPFile[9] or Id", "BMPFile[10] or Id"};

bool IsSignalNumber(int32_t s) { return (s >= 1 && s <= 56) || (s >= 100 && s <= 150); }
}  // namespace

uint32_t TickCount() {
  TClock& clock = ButtonClock();
  const int64_t ms = clock.Now() / (clock.Frequency() / 1000 > 0 ? clock.Frequency() / 1000 : 1);
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

TBMPSequenceGraph::TBMPSequenceGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "BMPSEQ") {
  BMP.fill("*.BMP");
  Reset();
}

std::vector<TGridRow> TBMPSequenceGraph::Rows() {
  using K = TFieldKind;
  std::vector<TGridRow> rows = {{"x", "40", {K::IntOrExpr, &X}},
                                {"y", "50", {K::IntOrExpr, &Y}},
                                {"w", "80", {K::IntOrExpr, &W}},
                                {"h", "25", {K::IntOrExpr, &H}},
                                {"BMPCount", "2", {K::Integer, &BMPCount}}};
  for (int i = 0; i < kMaxFrames; ++i)
    rows.push_back({kFrameLabels[i], "*.BMP", {K::Text, &BMP[static_cast<std::size_t>(i)]}});
  rows.push_back({"Transparent (0/1)", "1", {K::Integer, &Transparent}});
  rows.push_back({"RangeMin", "0.0", {K::Real, &RangeMin}});
  rows.push_back({"RangeMax", "1.0", {K::Real, &RangeMax}});
  rows.push_back({"Delay", "0", {K::IntOrExpr, &Delay}});
  return rows;
}

std::vector<TField> TBMPSequenceGraph::LineFields() {
  using K = TFieldKind;
  std::vector<TField> fields = {{K::IntOrExpr, &X}, {K::IntOrExpr, &Y}, {K::IntOrExpr, &W},
                                {K::IntOrExpr, &H}, {K::Integer, &Input}, {K::Integer, &BMPCount}};
  for (std::string& b : BMP) fields.push_back({K::Text, &b});
  fields.push_back({K::Integer, &Transparent});
  fields.push_back({K::Real, &RangeMin});
  fields.push_back({K::Real, &RangeMax});
  fields.push_back({K::IntOrExpr, &Delay});
  return fields;
}

void TBMPSequenceGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                         int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), false);
  properties.SetCell(0, 3, "Input");
  if (!withDefaults) return;
  properties.SetCell(1, 2, "12632256");
  properties.SetCell(1, 3, "0");
}

void TBMPSequenceGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), nullptr);
  properties.SetCell(1, 3, std::to_string(Input));
}

void TBMPSequenceGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow) {
  // The base take-over reads row 3 as the line type, kept in 16 bits; the input is the same
  // cell as a full 32-bit integer, as the picture line holds it.
  TGraph::TakeProperties(elements, properties, elementRow);
  int32_t input = 0;
  TryParseInt32(UpperCaseText(properties.Cell(1, 3)), input);
  Input = input;
  TakeFieldRows(elements, properties, elementRow, Rows());
}

void TBMPSequenceGraph::Reset() {
  CurrentFrame = 1;
  LastFrameTick = TickCount();
}

bool TBMPSequenceGraph::SignalOf(int32_t s, long double& value) const {
  if (s >= 1 && s <= 56) {
    value = (*Vars)[s];
    return true;
  }
  if (s >= 100 && s <= 150) {
    value = (*Vars)[s - 44];
    return true;
  }
  return false;
}

int32_t TBMPSequenceGraph::SelectFrame() {
  long double v = 0;
  if (SignalOf(Input, v)) {  // range mode
    if (BMPCount < 2) return 1;
    const long double step = (RangeMax - RangeMin) / BMPCount;
    // The largest e in 2..BMPCount with v above the lower end of e's band. The ends grow with e
    // for a positive step (rounding keeps that order), fall for a negative one and stay for 0,
    // so the answer is found by looking at the top and then halving, not by walking every e of
    // a count that may be in the billions.
    const auto above = [&](int32_t e) { return v > RangeMin + step * (e - 1); };
    if (above(BMPCount)) return BMPCount;
    if (!(step > 0) || !above(2)) return 1;
    int32_t low = 2, high = BMPCount;  // above(low), !above(high)
    while (high - low > 1) {
      const int32_t mid = low + (high - low) / 2;
      (above(mid) ? low : high) = mid;
    }
    return low;
  }
  const int64_t c = -static_cast<int64_t>(Input);  // the lowest Input has no 32-bit negation
  bool advance = c == 0;
  if (!advance && c <= 150 && IsSignalNumber(static_cast<int32_t>(c)) &&
      SignalOf(static_cast<int32_t>(c), v))
    advance = v > 2.5L;
  if (advance) {
    const long double delay = CheckedValue(*this, Delay);  // raises: the drawing ends
    const uint32_t now = TickCount();
    if (Window->Running && static_cast<long double>(static_cast<uint32_t>(now - LastFrameTick)) > delay) {
      LastFrameTick = now;
      if (++CurrentFrame > BMPCount) CurrentFrame = 1;
    }
  }
  return CurrentFrame;
}

bool TBMPSequenceGraph::ClaimRunFiles() {
  // The run starts at the first frame and shows the frames 1 .. BMPCount (the first one at
  // least; a frame beyond the ten bitmaps shows the first).
  const int32_t frames = std::clamp<int32_t>(BMPCount, 1, kMaxFrames);
  return NoteOperatorRunFiles(*this, std::vector<std::string>(BMP.begin(), BMP.begin() + frames));
}

void TBMPSequenceGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    int32_t k = SelectFrame();
    if (k > kMaxFrames || k < 1) k = 1;
    const auto i = static_cast<std::size_t>(k - 1);
    // the sequence does not fill its background
    DrawCentredBitmap(*this, canvas, Rect(), Slots[i], BMP[i],
                      Transparent != 0, false);
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

}  // namespace velix::anx
