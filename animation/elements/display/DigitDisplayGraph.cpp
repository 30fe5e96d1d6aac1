/*
 * Draws a number as a row of glyph cells in LCD or seven-segment style. The constructor fills 32
 * glyph bitmaps, the normal set at 0-15 and a second set at 16-31. Paint formats the value with
 * DisplayText, recolours the glyphs to the stroke colour, draws the frame and then one glyph a
 * cell. CellSize and FrameRect give one geometry to selection, bounds and painting. SetBounds
 * moves X and Y by the offset from LastBounds, so GetBounds must have run before it.
 */
#include "animation/elements/display/DigitDisplayGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TextBox.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace velix::anx {

namespace {
// Each channel is halved by integer division, so (255, 128, 1) becomes (127, 64, 0).
TColor Half(TColor c) {
  return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
}
}  // namespace

TDigitDisplayGraph::TDigitDisplayGraph(TPicture& window, TVariableValues& vars,
                                       const char* keyword, bool sevenSegment)
    : TGraph(window, vars), SevenSegment(sevenSegment) {
  Keyword = keyword;
  const TGlyphSet normal = sevenSegment ? TGlyphSet::Seg7Normal : TGlyphSet::LcdNormal;
  const TGlyphSet second = sevenSegment ? TGlyphSet::Seg7Big : TGlyphSet::LcdSmall;
  for (int i = 0; i < 16; ++i) {
    // Paint picks index 16 + k from the second set for LCD Size 0 and seven-segment Size 2.
    Glyphs[static_cast<std::size_t>(i)] = Glyph(normal, i);
    Glyphs[static_cast<std::size_t>(16 + i)] = Glyph(second, i);
  }
  // The lit colour is read from a fixed pixel of glyph 0, and the stroke text is set to it, so the
  // first Recolour with the default stroke returns at once.
  LitColour = sevenSegment ? Glyphs[0].Pixel(9, 1) : Glyphs[0].Pixel(11, 8);
  RGBStroke = std::to_string(LitColour);
}

namespace {
const char* const kLabels[7] = {"x", "y", "FormatWidth", "FormatPrecision", "Input",
                                "BorderType", "BorderWidth"};
// Eight defaults for rows 7-14 against seven labels: the label of row 14 depends on SevenSegment
// and is set apart.
const char* const kDefaults[8] = {"40", "40", "4", "1", "1", "0", "1", "1"};
}  // namespace

void TDigitDisplayGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                          int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 15;
  for (int k = 0; k < 7; ++k) properties.SetCell(0, 7 + k, kLabels[k]);
  properties.SetCell(0, 14, SevenSegment ? "Size (1-10)" : "Size (0-10)");
  if (!withDefaults) return;
  properties.SetCell(1, 1, "16776960");
  for (int k = 0; k < 8; ++k) properties.SetCell(1, 7 + k, kDefaults[k]);
}

void TDigitDisplayGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                        int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  // Same order as the rows 7 to 14 labelled by InitPropertyGrid.
  const std::string values[8] = {X,
                                 Y,
                                 std::to_string(FormatWidth),
                                 std::to_string(FormatPrecision),
                                 Input,
                                 std::to_string(BorderType),
                                 std::to_string(BorderWidth),
                                 std::to_string(Size)};
  for (int k = 0; k < 8; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TDigitDisplayGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                        int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  FormatWidth = TakeIntegerRow(elements, properties, 9, elementRow);
  FormatPrecision = TakeIntegerRow(elements, properties, 10, elementRow);
  CheckFloatProperty(properties.Cell(1, 11), elements, properties, Input, 11, elementRow);
  BorderType = TakeIntegerRow(elements, properties, 12, elementRow);
  BorderWidth = TakeIntegerRow(elements, properties, 13, elementRow);
  Size = TakeIntegerRow(elements, properties, 14, elementRow);
}

void TDigitDisplayGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  line += '\t' + X + '\t' + Y + '\t' + std::to_string(FormatWidth) + '\t' +
          std::to_string(FormatPrecision) + '\t' + Input;
  // Fields follow the order ReadLine reads them in.
  for (int32_t v : {BorderType, BorderWidth, Size}) line += '\t' + std::to_string(v);
}

void TDigitDisplayGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  X = NextTabField(line);
  Y = NextTabField(line);
  FormatWidth = ReadIntegerField(line);
  FormatPrecision = ReadIntegerField(line);
  Input = NextTabField(line);
  BorderType = ReadIntegerField(line);
  BorderWidth = ReadIntegerField(line);
  // Only picture format numbers above 356 carry Size; older files keep the present Size. A stored
  // value is clamped to 0-10, and CellSize narrows it to 1-10 for seven-segment.
  if (PictureFormatNumber() > 356) Size = std::clamp(ReadIntegerField(line), 0, 10);
}

std::string TDigitDisplayGraph::DisplayText() const {
  // A failing value is not caught here; when called from Paint, its catch ends the drawing.
  const long double v = CheckedSignalValue(*this, Input);
  // One cell a character: a width beyond the parts an element may draw ends the drawing.
  const int32_t width = PartCount(FormatWidth);
  try {
    const int32_t precision = std::min(FormatPrecision, 64);
    std::string text = rtl::Format("%.*f", {precision, v});
    // With FormatWidth 4 and precision 1, 3.14159 gives "3.1", padded to " 3.1". A longer text is
    // not cut; Paint draws only as many characters as there are cells.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
      text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');  // right-aligned in the field
    return text;
  } catch (const std::exception&) {
    return "*";
  }
}

void TDigitDisplayGraph::Recolour(int32_t c) {
  // Only the low 24 bits count; the off colour is half the lit one.
  const TColor f = static_cast<TColor>(c) & 0xFFFFFF, e = Half(f);
  // Paint calls this on every repaint, so an unchanged colour skips the pixel pass over all 32
  // glyphs.
  if (f == LitColour) return;
  // The owned glyphs as they stand: the present lit colour and the present off colour (the
  // delivered one while the delivered lit colour stands, else half the lit one) take the new
  // pair. A colour that made off dots or the background equal to one of them carries those
  // pixels along from then on.
  const TColor oldUnlit = LitColour == kGlyphLit ? kGlyphUnlit : Half(LitColour);
  for (TBitmap& g : Glyphs)
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x) {
        const TColor p = g.Pixel(x, y);
        if (p == LitColour)
          g.SetPixel(x, y, f);
        else if (p == oldUnlit)
          g.SetPixel(x, y, e);
      }
  LitColour = f;
}

TPoint TDigitDisplayGraph::CellSize() {
  // Clamps Size in place: seven-segment 1-10, LCD 0-10. LCD Size 0 is 11 x 15 and seven-segment
  // Size 2 is 32 x 44, both drawn unscaled from the second set; otherwise Size 3 gives 48 x 66.
  Size = std::clamp(Size, SevenSegment ? 1 : 0, 10);
  if (!SevenSegment && Size == 0) return {11, 15};
  if (SevenSegment && Size == 2) return {32, 44};
  return {16 * Size, 22 * Size};
}

TRect TDigitDisplayGraph::FrameRect(int cells) {
  const TPoint cell = CellSize();
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Y is the bottom edge: X 40, Y 40, Size 1 and 4 cells span {40, 18, 104, 40} before the border
  // growth.
  const TRect span{NInt(x), NInt(y - cell.Y), NInt(x + static_cast<long double>(cell.X) * cells),
                   NInt(y)};
  return GrowRect(span, CellFrameGrowth(BorderType, BorderWidth));
}

void TDigitDisplayGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = FrameRect(FormatWidth);
  } catch (const std::exception&) {
    // With X or Y unusable, SelRect stays as it was and no frame is drawn.
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TDigitDisplayGraph::GetBounds() {
  try {
    LastBounds = FrameRect(FormatWidth);
  } catch (const std::exception&) {
    // A failing position reports {-1, -1, 0, 0}, which SetBounds then measures from.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TDigitDisplayGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TDigitDisplayGraph::SetBounds(const TRect& r) {
  // Moves the X and Y text by the offset between the new and the last reported bounds.
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TDigitDisplayGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    const std::string text = DisplayText();
    Recolour(NInt(CheckedValue(*this, RGBStroke)));
    const TRect frame = FrameRect(FormatWidth);
    canvas.Pen.Width = BorderWidth;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    // Types 1 and 2 paint a black filled box and type 2 adds a silver bevel; other types draw no
    // frame, while FrameRect still grows by CellFrameGrowth.
    if (BorderType == 1 || BorderType == 2)
      canvas.Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    if (BorderType == 2) DrawBevel(canvas, frame, clSilver);
    const TPoint cell = CellSize();
    const TCoordinate left = Coordinate(CheckedValue(*this, X)), bottom = Coordinate(CheckedValue(*this, Y));
    // Cells past the end of the text, and an unknown first character, show glyph 15.
    int index = 15;
    const int cells = PartCount(FormatWidth);
    for (int p = 0; p < cells; ++p) {
      if (p >= static_cast<int>(text.size())) {
        index = 15;
      } else if (const std::size_t k = kGlyphTable.find(text[static_cast<std::size_t>(p)]);
                 k != std::string_view::npos) {
        index = static_cast<int>(k);
      }  // a character outside the table repeats the previous cell's glyph
      const TRect r = PixelRect(left + TCoordinate(cell.X) * p, bottom - cell.Y, left + TCoordinate(cell.X) * (p + 1), bottom);
      const bool second = (!SevenSegment && Size == 0) || (SevenSegment && Size == 2);
      const TBitmap& g = Glyphs[static_cast<std::size_t>(second ? 16 + index : index)];
      // Second-set glyphs and Size 1 are drawn at their own size; all other sizes are stretched to
      // the cell.
      if (second || Size == 1)
        canvas.Draw(r.Left, r.Top, g);
      else
        canvas.StretchDraw(r, g);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
