/*
 * Holds the behaviour every picture element shares. Six base properties are kept as text, moved
 * between the designer's grids and tab-separated file lines, and evaluated to set the canvas pen
 * and brush. Design-mode mouse handling selects and drags elements. Range and count helpers throw
 * EElementError rather than return out-of-range values. Virtuals that elements override have empty
 * or default bodies here; TPlaceholderGraph keeps the rest of an unsupported line verbatim so it
 * can be written back.
 */
#include "animation/Graph.h"

#include "animation/DesignerLink.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/SearchPaths.h"
#include "animation/WindowEffects.h"
#include "foundation/RunTimeErrors.h"
#include "platform/PathResolver.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace velix::anx {

void ShiftIntegerText(std::string& text, int64_t delta) {
  int32_t v = 0;
  // Text that is not a 32-bit integer stays as it is; the sum is taken in 64 bits, so "2147483647"
  // shifted by 1 becomes "2147483648".
  if (TryParseInt32(text, v)) text = std::to_string(static_cast<int64_t>(v) + delta);
}

void RaiseNIntFault(long double x) {
  // Always throws: non-finite input gets one message, and finite out-of-range input gets the range
  // message.
  if (!std::isfinite(x)) throw EElementError("Ungültige Gleitkommaoperation");
  throw EElementError("Bereichsüberschreitung");
}

void TCoordinate::RaiseRange() { throw EElementError("Bereichsüberschreitung"); }

TCoordinate TCoordinate::Divided(int64_t a, int64_t b) {
  if (b == 0) throw EElementError("Division durch Null");
  // This is the only int64 quotient that overflows: its magnitude would be 2^63.
  if (a == INT64_MIN && b == -1) RaiseRange();
  return a / b;
}


namespace {
int32_t BoundedCount(long double n, int32_t most) {
  const int32_t v = NInt(n);
  // Only the upper bound is checked; a negative count is returned as it is.
  if (v > most) throw EElementError("Bereichsüberschreitung");
  return v;
}
}  // namespace

int32_t PartCount(long double n) { return BoundedCount(n, kMaxElementParts); }

int32_t LabelCount(long double n) { return BoundedCount(n, kMaxElementLabels); }

int32_t FigureCount(long double n) { return BoundedCount(n, kMaxElementFigures); }

int32_t ElementFontSize(int32_t size) {
  if (size > kMaxElementFontSize || size < -kMaxElementFontSize) throw EElementError("Bereichsüberschreitung");
  return size;
}

TGraph::TGraph(TPicture& window, TVariableValues& vars) : Vars(&vars), Window(&window) {}

namespace {
const char* const kBaseLabels[6] = {"RGBStroke", "RGBFill", "LType", "CIn", "CInMin", "CInMax"};
const char* const kBaseDefaults[6] = {"0", kWhiteText, "1", "-1", "0", "0"};
}  // namespace

void TGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                              bool withDefaults) {
  // Row 0 is left untouched and rows 1 to 6 take the labels, so without defaults the values
  // already in column 1 are kept.
  properties.RowCount = 7;
  for (int r = 1; r <= 6; ++r) properties.SetCell(0, r, kBaseLabels[r - 1]);
  if (!withDefaults) return;
  for (int r = 1; r <= 6; ++r) properties.SetCell(1, r, kBaseDefaults[r - 1]);
  elements.SetCell(0, elementRow, Keyword);
}

void TGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  elements.SetCell(0, elementRow, Keyword);
  elements.SetCell(1, elementRow, Comment);
  // Same row order as kBaseLabels, so each value lands next to its label.
  const std::string values[6] = {RGBStroke, RGBFill, std::to_string(LType), CIn, CInMin, CInMax};
  for (int r = 1; r <= 6; ++r) properties.SetCell(1, r, values[r - 1]);
}

void TGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  Comment = elements.Cell(1, elementRow);
  std::string text;
  // Rows 1 to 6 are checked in label order; the line type goes into a temporary text first.
  CheckIntegerProperty(properties.Cell(1, 1), elements, properties, RGBStroke, true, 1, elementRow);
  CheckIntegerProperty(properties.Cell(1, 2), elements, properties, RGBFill, true, 2, elementRow);
  CheckIntegerProperty(properties.Cell(1, 3), elements, properties, text, false, 3, elementRow);
  int32_t lineType = 0;
  // A failed parse leaves 0; the cast below wraps values beyond 16 bits, so 70000 becomes 4464.
  TryParseInt32(text, lineType);
  LType = static_cast<int16_t>(lineType);  // kept in 16 bits
  CheckFloatProperty(properties.Cell(1, 4), elements, properties, CIn, 4, elementRow);
  CheckFloatProperty(properties.Cell(1, 5), elements, properties, CInMin, 5, elementRow);
  CheckFloatProperty(properties.Cell(1, 6), elements, properties, CInMax, 6, elementRow);
}

void TGraph::WriteLine(std::string& line) {
  // The keyword leads here, while ReadLine starts at the stroke field, so a line read back must
  // reach it without its keyword.
  line = Keyword + '\t' + RGBStroke + '\t' + RGBFill + '\t' + std::to_string(LType) + '\t' +
         CIn + '\t' + CInMin + '\t' + CInMax + '\t' + Comment;
}

void TGraph::ReadLine(std::string& line) {
  RGBStroke = NextTabField(line);
  RGBFill = NextTabField(line);
  int32_t lineType = 0;
  const std::string lt = NextTabField(line);
  // Only the line type is parsed while reading; the other fields are kept as text.
  if (!TryParseInt32(lt, lineType))
    throw EConvertError("'" + lt + "' ist kein gültiger Integerwert");
  LType = static_cast<int16_t>(lineType);
  CIn = NextTabField(line);
  CInMin = NextTabField(line);
  CInMax = NextTabField(line);
  Comment = NextTabField(line);
}

void TGraph::DrawSelection(TCanvas&) {}

void TGraph::Paint(TCanvas& canvas) { PrepareCanvas(canvas); }

void TGraph::PrepareCanvas(TCanvas& canvas) {
  try {
    if (Window->DesignMode && Selected) DrawSelection(canvas);
    // Known defaults come first, so a property that throws below leaves a black, solid, 1-pixel
    // pen rather than earlier values.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    const int32_t stroke = NInt(Value(RGBStroke));
    canvas.Pen.Color = static_cast<TColor>(stroke);
    canvas.Font.Color = static_cast<TColor>(stroke);
    const int32_t fill = NInt(Value(RGBFill));
    canvas.Brush.Color = static_cast<TColor>(fill);
    // A negative fill, such as -1, gives an unfilled brush.
    canvas.Brush.Style = fill < 0 ? bsClear : bsSolid;
    // 0 hides the line and -1 to -4 pick dash styles; any other value is taken as the pen width
    // with the solid style.
    switch (LType) {
      case 0: canvas.Pen.Style = psClear; break;
      case -1: canvas.Pen.Style = psDash; break;
      case -2: canvas.Pen.Style = psDot; break;
      case -3: canvas.Pen.Style = psDashDot; break;
      case -4: canvas.Pen.Style = psDashDotDot; break;
      default: canvas.Pen.Width = LType; break;
    }
  } catch (const std::exception&) {
    // a property that cannot be evaluated leaves the canvas as far as it got
  }
}

bool TGraph::IsShownByInput() {
  // A CIn of "-1" means always shown, and the bounds are then not parsed at all.
  if (CIn == "-1") return true;
  // The bounds are plain numbers. One that is not is a failure outside the element's drawing
  // guard: the user hears of it, but only once for the same text, as every repaint meets it
  // again (a box per repaint would come back as soon as it was closed).
  const std::string* bound = &CInMin;
  long double low = 0, high = 0;
  try {
    low = ParseFloat(CInMin);
    bound = &CInMax;
    high = ParseFloat(CInMax);
  } catch (const EConvertError& e) {
    // The key holds the bound's name and text, so editing the text reports again.
    const std::string key = (bound == &CInMin ? "CInMin\n" : "CInMax\n") + *bound;
    if (key != ReportedBound_) {
      ReportedBound_ = key;
      if (Window != nullptr && Window->Effects != nullptr) Window->Effects->ReportError(e.what());
    }
    return false;
  }
  // Cleared after a good parse, so a text that is fixed and then broken the same way is reported
  // again.
  ReportedBound_.clear();
  const long double v = SignalOrExpressionValue(CIn);
  // Both bounds are inclusive: with bounds 0 and 10, a value of 10 shows the element.
  return low <= v && v <= high;
}

void TGraph::DrawSelectionFrame(TCanvas& canvas) {
  // In long long: a damaged coordinate near the end of the int range must not overflow.
  long long left = SelRect.Left, top = SelRect.Top, right = SelRect.Right, bottom = SelRect.Bottom;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left -= 6;
  top -= 6;
  right += 6;
  bottom += 6;
  // Three colours tell apart elements whose position is not constant, the active element, and
  // other selected elements.
  const TColor colour = !PositionIsConstant() ? 0x808080 : Active ? 0xFFFF00 : 0x00FF00;
  const TColor dot = colour ^ static_cast<TColor>(Window->Settings.BackColor);
  // Only the dots that can show are set: a damaged frame a billion pixels wide would otherwise
  // take that many steps. The dots keep their places (every second pixel from the corner).
  const TRect clip = canvas.ClipRect();
  // firstDot moves a start below the clip up to the next dot of the same parity: from -5 with lo 0
  // gives 1.
  auto firstDot = [](long long from, long long lo) { return from >= lo ? from : from + (lo - from + 1) / 2 * 2; };
  auto within = [](long long v, int lo, int hi) { return v >= lo && v < hi; };
  const bool topShows = within(top, clip.Top, clip.Bottom), bottomShows = within(bottom, clip.Top, clip.Bottom);
  for (long long x = firstDot(left, clip.Left), end = std::min<long long>(right, clip.Right - 1LL); x <= end; x += 2) {
    if (topShows) canvas.SetPixel(static_cast<int>(x), static_cast<int>(top), dot);
    if (bottomShows) canvas.SetPixel(static_cast<int>(x), static_cast<int>(bottom), dot);
  }
  const bool leftShows = within(left, clip.Left, clip.Right), rightShows = within(right, clip.Left, clip.Right);
  for (long long y = firstDot(top, clip.Top), end = std::min<long long>(bottom, clip.Bottom - 1LL); y <= end; y += 2) {
    if (leftShows) canvas.SetPixel(static_cast<int>(left), static_cast<int>(y), dot);
    if (rightShows) canvas.SetPixel(static_cast<int>(right), static_cast<int>(y), dot);
  }
}

long double TGraph::SignalOrExpressionValue(const std::string& text) const {
  return anx::SignalOrExpressionValue(text, *Vars);
}

long double TGraph::SignalValue(int32_t signal) const { return anx::SignalValue(signal, *Vars); }

bool TGraph::IsLibraryBitmapId(std::string& name) const {
  // A path that resolves is not a library id; otherwise name is cut to its bare file name, even
  // when false is returned.
  if (TPathResolver().Resolve(name)) return false;
  name = BareFileName(name);
  int32_t id = 0;
  if (!TryParseInt32(name, id) || Window->Libraries == nullptr) return false;
  return Window->Libraries->HasBitmap(0, id) || Window->Libraries->HasBitmap(1, id);
}

void TGraph::WriteOutput(int32_t) {}

void TGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TPicture& w = *Window;
  const TRect b = GetBounds();
  // Bounds are half-open, and no element takes the mouse while PropertyErrors() marks an element
  // row.
  HoldsMouse = w.DesignMode && x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom &&
               PropertyErrors().ErrorElementRow == -1;
  // The window flag lets only the first element that claims the press take it, so stacked elements
  // are not all activated.
  if (HoldsMouse && !w.ElementHoldsMouse) {
    w.ElementHoldsMouse = true;
    Active = true;
    // A plain press on an unselected element clears the others; with Shift or Ctrl held the
    // selection grows.
    if (!shift && !ctrl && !Selected)
      for (auto& e : w.Elements) e->Selected = false;
    Selected = true;
    // Element rows in the designer grid are the element's index plus 1.
    if (w.Designer != nullptr) w.Designer->SelectElementRow(w.IndexOf(*this) + 1);
  }
  // Recorded on every press, as the base of the first drag step.
  LastMouseX = x;
  LastMouseY = y;
}

std::optional<TRect> MovedBounds(const TRect& r, int64_t dx, int64_t dy) {
  // The edges in 64 bits; they are 32-bit integers wherever else they are used.
  const int64_t edges[4] = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  // Example: Left 2147483000 moved by 1000 gives 2147484000, which is above the int32 maximum, so
  // nullopt is returned.
  for (int64_t v : edges)
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return TRect{static_cast<int32_t>(edges[0]), static_cast<int32_t>(edges[1]), static_cast<int32_t>(edges[2]),
               static_cast<int32_t>(edges[3])};
}

void TGraph::MouseMove(int x, int y) {
  TPicture& w = *Window;
  const bool locked = w.Designer != nullptr && w.Designer->LockButtonDown();
  // Only a held, selected, movable element follows the mouse, and not while the designer's lock
  // button is down.
  if (!w.ElementHoldsMouse || !Selected || !PositionIsConstant() || locked) return;
  // An element that the mouse's way would carry out of the coordinate range stays where it is
  // and keeps the last position, so it follows again once the way fits.
  const std::optional<TRect> moved =
      MovedBounds(GetBounds(), static_cast<int64_t>(x) - LastMouseX, static_cast<int64_t>(y) - LastMouseY);
  if (!moved) return;
  SetBounds(*moved);
  LastMouseX = x;
  LastMouseY = y;
  if (Active && w.Designer != nullptr) {
    // The active element's grids are refreshed on each step so the designer shows the new
    // position.
    ShowProperties(w.Designer->ElementGrid(), w.Designer->PropertyGrid(), w.IndexOf(*this) + 1);
    w.Designer->RepaintPropertyGrid();
  }
}

void TGraph::MouseMoveRun(int, int) {}

void TGraph::MouseUp() {
  HoldsMouse = false;
  Window->ElementHoldsMouse = false;
}

// Base defaults: an element is not movable, has bounds at -1, is dynamic, and has no-op handlers
// unless it overrides them.
bool TGraph::PositionIsConstant() { return false; }
void TGraph::SetBounds(const TRect&) {}
TRect TGraph::GetBounds() { return {-1, -1, 0, 0}; }
void TGraph::Reset() {}
void TGraph::Step(long double) {}
bool TGraph::IsDynamic() { return true; }
void TGraph::KeyDown(int32_t) {}
void TGraph::KeyUp(int32_t) {}
std::string TGraph::DocText() { return {}; }
void TGraph::InitSimulation() {}
void TGraph::EndSimulation() {}

TSeparator::TSeparator(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "SEPARATOR";
  Comment = std::string(35, '=');
  RGBStroke = "255";
}

void TSeparator::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                  bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Only the stroke row gets its own default, after the base defaults.
  if (withDefaults) properties.SetCell(1, 1, "255");
}

TPlaceholderGraph::TPlaceholderGraph(TPicture& window, TVariableValues& vars,
                                     std::string keyword)
    : TGraph(window, vars) {
  Keyword = std::move(keyword);
}

void TPlaceholderGraph::WriteLine(std::string& line) { line = Keyword + '\t' + Fields; }

void TPlaceholderGraph::ReadLine(std::string& line) {
  Fields = line;
  // The line is emptied because every field has been taken.
  line.clear();
}

}  // namespace velix::anx
