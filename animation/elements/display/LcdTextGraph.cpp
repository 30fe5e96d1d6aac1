/*
 * Shows a formatted value as a row of LCD glyphs. DisplayText formats the input into Windows-1252
 * bytes, one cell each. FrameRect derives the element's rectangle from X, Y, Size and the number
 * of cells. Paint, DrawSelection and GetBounds each recompute the text, so the frame follows the
 * current text length.
 */
#include "animation/elements/display/LcdTextGraph.h"

#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/GlyphSets.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TextBox.h"
#include "animation/elements/display/ValueFormat.h"
#include "platform/rtl/Cp1252.h"

#include <algorithm>

namespace velix::anx {

namespace {
constexpr int kStarCode = 42;

// Halves each channel with integer division, so RGB(255, 200, 1) becomes RGB(127, 100, 0).
TColor Half(TColor c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

const char* const kLabels[7] = {"x", "y", "Format", "Input", "BorderType", "BorderWidth",
                                "Size (0-10)"};
const char* const kDefaults[7] = {"40", "40", "%4.1f", "1", "0", "1", "1"};
}  // namespace

TBitmap RecolouredLcdGlyph(const TBitmap& glyph, TColor c) {
  // Works on a copy, so the glyph passed in keeps its colours.
  TBitmap g = glyph;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      TColor p = g.Pixel(x, y);
      if (p == kGlyphLit) p = c;
      // This test runs after the lit test, on the value already replaced. So when c itself equals
      // kGlyphUnlit, a lit pixel ends up as Half(c).
      if (p == kGlyphUnlit) p = Half(c);
      g.SetPixel(x, y, p);
    }
  return g;
}

TLCDTextGraph::TLCDTextGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "LCDTEXT";
  // This stroke default and the one InitPropertyGrid writes to row 1 must agree.
  RGBStroke = "16776960";
}

void TLCDTextGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 14;
  for (int k = 0; k < 7; ++k) properties.SetCell(0, 7 + k, kLabels[k]);
  if (!withDefaults) return;
  properties.SetCell(1, 1, "16776960");
  for (int k = 0; k < 7; ++k) properties.SetCell(1, 7 + k, kDefaults[k]);
}

void TLCDTextGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string values[7] = {X, Y, Format, Input, std::to_string(BorderType),
                                 std::to_string(BorderWidth), std::to_string(Size)};
  for (int k = 0; k < 7; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TLCDTextGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  Format = properties.Cell(1, 9);
  CheckFloatProperty(properties.Cell(1, 10), elements, properties, Input, 10, elementRow);
  BorderType = TakeIntegerRow(elements, properties, 11, elementRow);
  BorderWidth = TakeIntegerRow(elements, properties, 12, elementRow);
  Size = TakeIntegerRow(elements, properties, 13, elementRow);
}

void TLCDTextGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  line += '\t' + X + '\t' + Y + '\t' + Format + '\t' + Input;
  for (int32_t v : {BorderType, BorderWidth, Size}) line += '\t' + std::to_string(v);
}

void TLCDTextGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  X = NextTabField(line);
  Y = NextTabField(line);
  Format = NextTabField(line);
  Input = NextTabField(line);
  BorderType = ReadIntegerField(line);
  BorderWidth = ReadIntegerField(line);
  // All three integers are always read, and only Size is clamped, to 0 to 10.
  Size = std::clamp(ReadIntegerField(line), 0, 10);
}

std::string TLCDTextGraph::DisplayText() const {
  const auto text = FormatReal(Format, CheckedSignalValue(*this, Input));
  // A format that cannot take the value gives no text, and the cells then show "***".
  std::string bytes = rtl::Utf8ToCp1252(text ? *text : "***");
  PartCount(static_cast<long double>(bytes.size()));  // one cell a character
  return bytes;
}

TPoint TLCDTextGraph::CellSize() {
  // The grid takes Size without limits, so it is clamped here, in place. Size 0 picks the small
  // glyph set with cells of 11 by 15 pixels; Size 3, for example, gives cells of 48 by 66.
  Size = std::clamp(Size, 0, 10);
  return Size == 0 ? TPoint{11, 15} : TPoint{16 * Size, 22 * Size};
}

TRect TLCDTextGraph::FrameRect(int cells) {
  const TPoint cell = CellSize();
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Y is the bottom of the cells. With X 40, Y 40, Size 1 and four characters, the span runs from
  // 40,18 to 104,40 before the border growth.
  const TRect span{NInt(x), NInt(y - cell.Y), NInt(x + static_cast<long double>(cell.X) * cells),
                   NInt(y)};
  return GrowRect(span, CellFrameGrowth(BorderType, BorderWidth));
}

void TLCDTextGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = FrameRect(static_cast<int>(DisplayText().size()));
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TLCDTextGraph::GetBounds() {
  try {
    LastBounds = FrameRect(static_cast<int>(DisplayText().size()));
  } catch (const std::exception&) {
    // Gives the fixed rectangle {-1, -1, 0, 0} when the text or the position cannot be evaluated.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TLCDTextGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TLCDTextGraph::SetBounds(const TRect& r) {
  // The offsets are taken in 64 bits, so a far move cannot overflow an int before ShiftIntegerText
  // applies it.
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TLCDTextGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    const std::string text = DisplayText();
    // Only the low 24 bits of the stroke value count as the colour.
    const TColor c = static_cast<TColor>(NInt(CheckedValue(*this, RGBStroke))) & 0xFFFFFF;
    const int cells = static_cast<int>(text.size());
    const TRect frame = FrameRect(cells);
    canvas.Pen.Width = BorderWidth;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    // Border types 1 and 2 fill the frame black behind the glyphs, and type 2 adds a silver bevel.
    // Any other type draws no frame.
    if (BorderType == 1 || BorderType == 2)
      canvas.Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    if (BorderType == 2) DrawBevel(canvas, frame, clSilver);
    const TPoint cell = CellSize();
    // Glyphs are placed from X and Y themselves, not from the grown frame.
    const TCoordinate left = Coordinate(CheckedValue(*this, X)), bottom = Coordinate(CheckedValue(*this, Y));
    for (int p = 0; p < cells; ++p) {
      const int code = static_cast<unsigned char>(text[static_cast<std::size_t>(p)]);
      const TBitmap* glyph = LcdTextGlyph(code, Size == 0);
      // A character without a glyph falls back to the star glyph of the same set.
      if (glyph == nullptr) glyph = LcdTextGlyph(kStarCode, Size == 0);
      // Recolouring is skipped when the stroke already equals the lit colour.
      const TBitmap g = c == kGlyphLit ? *glyph : RecolouredLcdGlyph(*glyph, c);
      const TRect r = PixelRect(left + TCoordinate(cell.X) * p, bottom - cell.Y, left + TCoordinate(cell.X) * (p + 1), bottom);
      // Sizes 0 and 1 draw each glyph unscaled; larger sizes stretch each glyph over its cell.
      if (Size <= 1)
        canvas.Draw(r.Left, r.Top, g);
      else
        canvas.StretchDraw(r, g);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
