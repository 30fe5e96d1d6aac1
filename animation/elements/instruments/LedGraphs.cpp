/*
 * Draws the two-state lamps and ties them to the designer grid and the picture file. Each element
 * keeps its place and threshold as expression texts that are evaluated at every paint, so
 * painting, selection and bounds queries all see the current variable values. The grid, the
 * written line and the read line carry the same fields in different orders, so each pair of
 * methods must change together. The LEDs also follow the run: InitSimulation clears the end state,
 * and EndSimulation may switch a lamp to grey until the next run.
 */
#include "animation/elements/instruments/LedGraphs.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/instruments/ElementUnit.h"
#include "foundation/RunTimeErrors.h"

namespace velix::anx {

namespace {
// Picture files up to and including this format number end the LED line after Input; ReadLine then
// sets OffAtSimEnd to 0 without reading a field.
constexpr int kLedFormatGate = 421;  // lines after this format carry OffAtSimEnd

// OffAtSimEnd and Direction are plain integers converted without a property check: a text that
// is none raises the conversion error and leaves no refused row, so the designer shows the
// message the last check left.
int32_t ConvertedRow(const TStringGrid& properties, int row) {
  // Column 1 holds the row's value.
  const std::string& text = properties.Cell(1, row);
  int32_t value = 0;
  if (!TryParseInt32(text, value)) throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  return value;
}
}  // namespace

TColor LampColor(const TGraph& lamp, bool on) {
  return on ? static_cast<TColor>(NInt(CheckedValue(lamp, lamp.RGBFill))) : kLampOffColor;
}

// ---- LEDs ---------------------------------------------------------------------------------

TLEDGraph::TLEDGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "LED";
  // The fill is kept as text; the LED grid offers the same text as the row 2 default.
  RGBFill = "65280";
}

TRectLEDGraph::TRectLEDGraph(TPicture& window, TVariableValues& vars) : TLEDGraph(window, vars) {
  // Only the keyword differs. Paint chooses the square face and the fill seed by it, and every
  // other method is the LED's.
  Keyword = "RECTLED";
}

void TLEDGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  // Rows 7 to 10 in this order; TakeProperties reads them back from the same rows.
  InitInstrumentRows(*this, el, pr, row, withDefaults,
                     {{"x", "40"}, {"y", "40"}, {"OnValue", "5.0"}, {"OffAtSimEnd (0/1)", "0"}},
                     "65280");
}

void TLEDGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  // OffAtSimEnd appears as its decimal text, whatever integer was stored.
  ShowInstrumentRows(*this, el, pr, row, Input, {x, y, OnValue, std::to_string(OffAtSimEnd)});
}

void TLEDGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  // The base rows come first; a refused cell there raises before any of rows 7 to 10 is taken.
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeRealRow(*this, el, pr, 9, row, OnValue);
  // Taken last and without a property check, so any integer passes, though EndSimulation reacts
  // only to 1.
  OffAtSimEnd = ConvertedRow(pr, 10);
}

void TLEDGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // Input is written after OnValue, unlike the grid where it sits in row 3; ReadLine must keep
  // this order.
  AppendFields(line, {x, y, OnValue, Input, std::to_string(OffAtSimEnd)});
}

void TLEDGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  OnValue = NextTabField(line);
  Input = NextTabField(line);
  // Only newer formats carry the field; for older lines OffAtSimEnd is 0, so EndSimulation leaves
  // the lamp as it is.
  OffAtSimEnd = PictureFormatNumber() > kLedFormatGate ? ReadIntField(line) : 0;
}

bool TLEDGraph::IsOn() const {
  // EndedOff forces grey after a run that ended with OffAtSimEnd 1. Otherwise the lamp is lit at
  // the threshold itself: an input of 5 with OnValue 5.0 gives on, 4.9 gives grey. Either
  // evaluation may raise.
  return !EndedOff && CheckedSignalValue(*this, Input) >= CheckedValue(*this, OnValue);
}

void TLEDGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // A lamp hidden by its input draws nothing beyond the base.
  if (!IsShownByInput()) return;
  try {
    // The brush is set first so that the flood fill below paints with the lamp colour.
    canvas.Brush.Color = LampColor(*this, IsOn());
    const TCoordinate X = Coordinate(CheckedValue(*this, x)), Y = Coordinate(CheckedValue(*this, y));
    const bool round = Keyword == "LED";
    const TBitmap& face = round ? LEDBitmap() : RectLEDBitmap();
    // The face is placed with its bottom edge on y, so y is the lower edge, as in ValueBox.
    canvas.Draw(X, NInt(CheckedValue(*this, y) - face.Height()), face);
    // The body is filled on the picture, so the shared face keeps its red.
    const TPoint seed = round ? TPoint{X + 5, Y - 5} : TPoint{X + 3, Y - 7};
    // The fill replaces the colour found at the seed and spreads only over pixels of that colour.
    // The round face is seeded at (X + 5, Y - 5), the square one at (X + 3, Y - 7).
    canvas.FloodFill(seed.X, seed.Y, canvas.GetPixel(seed.X, seed.Y), fsSurface);
  } catch (const std::exception&) {
    // a value that cannot be evaluated or rounded ends the drawing
  }
}

// Each run starts with the lamp following its input again.
void TLEDGraph::InitSimulation() { EndedOff = false; }

void TLEDGraph::EndSimulation() {
  // Only the value 1 switches the lamp off; 0 or any other integer leaves it as the last paint
  // showed it.
  if (OffAtSimEnd != 1) return;
  EndedOff = true;
  // The repaint shows the grey at once, since Paint now sees EndedOff.
  Window->Repaint();
}

// Always 16 by 16 pixels with y as the lower edge: x 40 and y 40 give (40, 24) to (56, 40).
TRect TLEDGraph::Box() const { return ValueBox(CheckedValue(*this, x), CheckedValue(*this, y), 16, 16); }

void TLEDGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect TLEDGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

bool TLEDGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TLEDGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

// ---- light barrier ------------------------------------------------------------------------

TPhotoSensorLayout PhotoSensorLayout(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t direction) {
  // The sender is a half disc whose radius is half the height. With X 40, Y 40, W 100, H 16 and
  // direction 0: r is 8, the chord box spans 32 to 48 at the left end, the receiver spans 132 to
  // 140, and the beam runs along y 32 from 50 to 129.
  const TCoordinate r = H / 2;
  TPhotoSensorLayout l;
  // Directions 0 and 1 lie flat: W runs along x and H along y, and the beam runs level at the
  // middle height Y - r.
  if (direction == 0 || direction == 1) {
    if (direction == 0) {
      l.ChordBox = {X - r, Y, X + r, Y - H};
      l.ChordStart = {X, Y};
      l.ChordEnd = {X, Y - H};
      l.Receiver = {X + W - r, Y, X + W, Y - H};
    } else {
      l.ChordBox = {X + W - r, Y, X + W + r, Y - H};
      l.ChordStart = {X + W, Y - H};
      l.ChordEnd = {X + W, Y};
      l.Receiver = {X, Y, X + r, Y - H};
    }
    // The beam leaves a gap of 2 pixels after the sender and 3 before the receiver.
    l.BeamFrom = {X + r + 2, Y - r};
    l.BeamTo = {X + W - r - 3, Y - r};
  } else {
    // The other directions stand upright: H becomes the width and W the height above Y, and the
    // beam runs vertically at X + r.
    if (direction == 2) {
      l.ChordBox = {X, Y + r, X + H, Y - r};
      l.ChordStart = {X + H, Y};
      l.ChordEnd = {X, Y};
      l.Receiver = {X, Y - W, X + H, Y - W + r};
    } else {
      l.ChordBox = {X, Y - W + r, X + H, Y - W - r};
      l.ChordStart = {X, Y - W};
      l.ChordEnd = {X + H, Y - W};
      l.Receiver = {X, Y, X + H, Y - r};
    }
    l.BeamFrom = {X + r, Y - r - 3};
    l.BeamTo = {X + r, Y - W + r + 2};
  }
  return l;
}

TPhotoSensorGraph::TPhotoSensorGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars) {
  Keyword = "PHOTOSENSOR";
  RGBFill = "52479";
}

void TPhotoSensorGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row,
                                         bool withDefaults) {
  // Row 2 keeps the base default: the grid offers white, not the constructor's amber.
  InitInstrumentRows(*this, el, pr, row, withDefaults,
                     {{"x", "40"}, {"y", "40"}, {"w", "100"}, {"h", "16"}, {"OnValue", "5.0"},
                      {"Direction (0-3)", "0"}});
}

void TPhotoSensorGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  ShowInstrumentRows(*this, el, pr, row, Input, {x, y, w, h, OnValue, std::to_string(Direction)});
}

void TPhotoSensorGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TakeInstrumentBaseRows(*this, el, pr, row, Input);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, OnValue);
  // As for the LED, any integer passes; PhotoSensorLayout treats every value other than 0 to 2 as
  // 3, and Box treats every value other than 0 and 1 as upright.
  Direction = ConvertedRow(pr, 12);
}

void TPhotoSensorGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // Same order as ReadLine: Input after OnValue, and Direction last.
  AppendFields(line, {x, y, w, h, OnValue, Input, std::to_string(Direction)});
}

void TPhotoSensorGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  OnValue = NextTabField(line);
  Input = NextTabField(line);
  // Direction is read in every format, with no format gate like the LED's.
  Direction = ReadIntField(line);
}

void TPhotoSensorGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  // The brush colour found on entry fills the sender; the state colour is used only for the
  // receiver and the beam.
  const TColor fill = canvas.Brush.Color;
  TColor state = fill;
  TPhotoSensorLayout l;
  try {
    // All evaluation happens before any drawing, so a failure leaves nothing of the barrier on the
    // canvas.
    state = LampColor(*this, CheckedSignalValue(*this, Input) >= CheckedValue(*this, OnValue));
    l = PhotoSensorLayout(Coordinate(CheckedValue(*this, x)), Coordinate(CheckedValue(*this, y)), Coordinate(CheckedValue(*this, w)), Coordinate(CheckedValue(*this, h)),
                          Direction);
  } catch (const std::exception&) {
    return;  // a value that cannot be evaluated or rounded: not drawn
  }
  // Solid style, so the chord and the receiver are filled.
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = fill;
  canvas.Chord(l.ChordBox.Left, l.ChordBox.Top, l.ChordBox.Right, l.ChordBox.Bottom,
               l.ChordStart.X, l.ChordStart.Y, l.ChordEnd.X, l.ChordEnd.Y);
  canvas.Brush.Color = state;
  canvas.Rectangle(l.Receiver.Left, l.Receiver.Top, l.Receiver.Right, l.Receiver.Bottom);
  // The beam takes the state colour at a width of 2 pixels.
  canvas.Pen.Color = state;
  canvas.Pen.Width = 2;
  canvas.MoveTo(l.BeamFrom.X, l.BeamFrom.Y);
  canvas.LineTo(l.BeamTo.X, l.BeamTo.Y);
}

TRect TPhotoSensorGraph::Box() const {
  // Flat directions use w as the width and h as the height.
  if (Direction == 0 || Direction == 1) return ElementBox(*this, x, y, w, h);
  return ElementBox(*this, x, y, h, w);  // standing upright
}

void TPhotoSensorGraph::DrawSelection(TCanvas& canvas) {
  DrawBoxSelection(*this, canvas, [this] { return Box(); });
}

TRect TPhotoSensorGraph::GetBounds() { return KeepBounds(*this, [this] { return Box(); }); }

bool TPhotoSensorGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TPhotoSensorGraph::SetBounds(const TRect& r) { MoveByBounds(*this, x, y, r); }

}  // namespace velix::anx
