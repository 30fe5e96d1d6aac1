// Painting of a block face on its own canvas (client coordinates) and on other canvases at
// any scale (overview, printer, pictures).
#include <algorithm>

#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "model/FaceMetrics.h"
#include "model/Rounding.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

constexpr TColor kLightYellow = 0x80FFFF;
constexpr TColor kLightGreen = 0x80FF80;
constexpr unsigned kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void CentredText(TCanvas& canvas, std::string_view text, TRect r) {
  canvas.DrawText(text, r, kCentredLine);
}

void Fill(TCanvas& canvas, TColor colour, const TRect& r) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = colour;
  canvas.FillRect(r);
}

// With no library an empty bitmap comes back, so callers test Empty() rather than a pointer, and a
// missing resource simply draws nothing.
TBitmap FindBitmap(const TBitmapLibrary* lib, std::string_view name) {
  return lib != nullptr ? lib->Find(name) : TBitmap();
}

// Size classes 1 and 2 have their own pin pictures, and any other class uses the third set; a
// connected pin takes the DOWN picture, an open one the UP picture.
const char* PinBitmapName(int sizeClass, bool connected) {
  switch (sizeClass) {
    case 1: return connected ? "BOX_DOWN" : "BOX_UP";
    case 2: return connected ? "BOX_DOWN2" : "BOX_UP2";
    default: return connected ? "BOX_DOWN3" : "BOX_UP3";
  }
}

}  // namespace

TBitmap TBlock::GetSymbolBitmap() { return FindBitmap(Owner()->ScreenBitmapLib, TypeName + "_BITMAP"); }

TBitmap TBlock::GetPrintSymbolBitmap() {
  return FindBitmap(Owner()->PrintBitmapLib, TypeName + "_BITMAP");
}

// The fill follows generateCode_: 1 is all light yellow; 3 and 5 put light green on the left or
// right third, and 7 on both thirds; -1 is red; any other value is white. With Width 62 the third
// is 20, so the left part spans x 1 to 21 and the right part 41 to 61.
void TBlock::PaintHeaderBackground(TCanvas& canvas) {
  const int hh = FaceMetrics(SizeClass()).HeaderHeight;
  const int third = (Width - 2) / 3;
  const TRect r{1, 1, Width - 1, hh};
  const TRect left{1, 1, 1 + third, hh};
  const TRect right{(Width - 1) - third, 1, Width - 1, hh};
  switch (generateCode_) {
    case 1: Fill(canvas, kLightYellow, r); break;
    case 3:
      Fill(canvas, kLightGreen, left);
      Fill(canvas, kLightYellow, {left.Right, 1, r.Right, hh});
      break;
    case 5:
      Fill(canvas, kLightGreen, right);
      Fill(canvas, kLightYellow, {r.Left, 1, right.Left, hh});
      break;
    case 7:
      Fill(canvas, kLightGreen, left);
      Fill(canvas, kLightGreen, right);
      Fill(canvas, kLightYellow, {left.Right, 1, right.Left, hh});
      break;
    case -1: Fill(canvas, clRed, r); break;
    default: Fill(canvas, clWhite, r); break;
  }
  // Every mode but 0 leaves the brush clear, so text drawn next keeps the coloured fill behind it.
  if (generateCode_ != 0) canvas.Brush.Style = bsClear;
}

// The header background is repainted first so the previous value is wiped, then the first output
// is centred and the header's bottom line redrawn; blocks that show no value are left untouched.
void TBlock::PaintHeaderValue(TCanvas& canvas) {
  if (!ShowsValueInHeader()) return;
  const TFaceMetrics& m = FaceMetrics(SizeClass());
  canvas.Font.Size = m.PinFontSize;
  canvas.Font.Name = Owner()->BlockFontName;
  PaintHeaderBackground(canvas);
  canvas.Brush.Style = bsClear;
  // %12.4g pads to twelve characters with four significant digits, so 3.14159 becomes "
  // 3.142" before TrimText.
  CentredText(canvas, TrimText(rtl::Format("%12.4g", {Outputs[1]})),
              {1, 1, Width - 1, m.HeaderHeight});
  canvas.Pen.Color = clBlack;
  canvas.MoveTo(0, m.HeaderHeight);
  canvas.LineTo(Width, m.HeaderHeight);
}

// The brush is saved and restored, so callers keep their own. DrawPinLabels calls this both before
// and after its boxes, so what the first inverting pass takes off, the second puts back.
void TBlock::PaintPassiveHatch(TCanvas& canvas) {
  const TBrush saved = canvas.Brush;
  const TBitmap pattern = FindBitmap(Owner()->ScreenBitmapLib, "PASSIVEBLOCK_BITMAP");
  if (!pattern.Empty()) {
    canvas.Brush.Bitmap = std::make_shared<const TBitmap>(pattern);
  } else {
    // Without the pattern resource a plain hatch keeps passive blocks recognisable.
    canvas.Brush.Bitmap.reset();
    canvas.Brush.Style = bsBDiagonal;
    canvas.Brush.Color = clGray;
  }
  canvas.PatInvert({1, 1, Width - 1, Height - 1});
  canvas.Brush = saved;
}

// While a drag is under way only a focus rectangle is drawn. Otherwise the order is silver face,
// symbol, frame, header, selection marks, pins and then the passive hatch, so the hatch lies over
// everything; headerOnly skips the face fill and the symbol, and stops after the selection marks.
void TBlock::Paint(TCanvas& canvas, bool headerOnly) {
  if (Owner()->MovingActive && Dragging) {
    canvas.DrawFocusRect({0, 0, Width, Height});
    return;
  }
  const TFaceMetrics& m = FaceMetrics(SizeClass());
  const TBitmap symbol = GetSymbolBitmap();
  canvas.Font.Size = m.PinFontSize;
  canvas.Font.Name = Owner()->BlockFontName;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clSilver;
  if (!headerOnly) canvas.FillRect({0, 0, Width, Height});

  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clBlack;
  if (!headerOnly && !symbol.Empty()) {
    int a = 0;
    // Rotated faces with pins on one side only shift the symbol by one pin-box width: left when
    // there are inputs but no outputs, right when there are no inputs.
    if (Rotated && NumInputs > 0 && NumOutputs == 0) a = m.PinBoxWidth;
    if (Rotated && NumInputs == 0) a = -m.PinBoxWidth;
    if (Width == BaseWidth) {
      canvas.Draw(-a, (Height - symbol.Height()) / 2, symbol);
    } else {
      // Other widths stretch the symbol to the face width and keep its proportions: a 40x30 symbol
      // on a face 60 wide is drawn 45 high, centred vertically.
      const int d = RoundHalfEven(static_cast<long double>(symbol.Height()) * Width / symbol.Width());
      canvas.StretchDraw({-a, (Height - d) / 2, Width - a, (Height + d) / 2}, symbol);
    }
  }
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBlack;
  canvas.FrameRect({0, 0, Width, Height});

  const int hh = m.HeaderHeight;
  if (Owner()->ShowValueInTitle && ShowsValueInHeader()) {
    PaintHeaderValue(canvas);
  } else {
    PaintHeaderBackground(canvas);
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(0, hh);
    canvas.LineTo(Width, hh);
    int w = 0;
    // The index box at the right of the header holds the index, plus X when exported and P when
    // ParamIdent is set (e.g. 12XP). Its width w, the text width plus 4, is taken from the room
    // left for the name.
    if (Owner()->ShowBlockIndex) {
      std::string text = std::to_string(GetIndex());
      if (Exported) text += "X";
      if (ParamIdent != 0) text += "P";
      w = canvas.TextWidth(text) + 4;
      canvas.MoveTo(Width - w, 0);
      canvas.LineTo(Width - w, hh);
      canvas.Brush.Style = bsClear;
      CentredText(canvas, text, {Width - w, 1, Width - 2, hh});
    }
    canvas.Brush.Style = bsClear;
    const TTextWidth width = [&canvas](const std::string& s) { return canvas.TextWidth(s); };
    CentredText(canvas, FitTextToWidth(BlockName, width, Width - w - 2), {1, 1, Width - w, hh});
  }

  // Selection inverts the header and adds a bevel: grey left and top edges, white right and bottom
  // edges.
  if (Selected) {
    canvas.InvertRect({1, 1, Width - 1, hh});
    canvas.Pen.Color = RGB(80, 80, 80);
    canvas.MoveTo(1, hh);
    canvas.LineTo(1, 1);
    canvas.LineTo(Width - 2, 1);
    canvas.Pen.Color = clWhite;
    canvas.LineTo(Width - 2, hh);
    canvas.LineTo(1, hh);
    canvas.Pen.Color = clBlack;
  }

  if (headerOnly) return;
  const int cls = SizeClass();
  const TBitmap up = FindBitmap(Owner()->ScreenBitmapLib, PinBitmapName(cls, false));
  const TBitmap down = FindBitmap(Owner()->ScreenBitmapLib, PinBitmapName(cls, true));
  canvas.Brush.Style = bsClear;
  const int bw = m.PinBoxWidth, bh = m.PinBoxHeight;
  auto pinBox = [&](int x, int y, bool connected, const std::string& label) {
    const TBitmap& bmp = connected ? down : up;
    if (!bmp.Empty()) canvas.Draw(x, y - bh / 2, bmp);
    CentredText(canvas, label, {x, y - bh / 2 + 1, x + bw - 1, y + bh / 2 - 1});
  };
  const int inX = Rotated ? Width - bw - 1 : 1;
  const int outX = Rotated ? 1 : Width - bw - 1;
  for (int i = 1; i <= NumInputs && i <= kMaxPins; ++i)
    pinBox(inX, InputPinY(i), Inputs[i].Source != nullptr, NumInputs == 1 ? "E" : std::to_string(i));
  for (int k = 1; k <= NumOutputs && k <= kMaxPins; ++k)
    pinBox(outX, OutputPinY(k), IsOutputConnected(k), NumOutputs == 1 ? "A" : std::to_string(k));
  if (Passive) PaintPassiveHatch(canvas);
}

namespace {

// The pin letters of one pin: one character, or two when the one after it is "&".
std::string NextPinLabel(std::string_view labels, size_t& pos) {
  // With labels "a&bc" the first pin gets "ab" and the second gets "c"; once the string runs out,
  // the remaining pins get empty text.
  std::string text;
  if (pos < labels.size()) text += labels[pos++];
  if (pos < labels.size() && labels[pos] == '&') {
    ++pos;
    if (pos < labels.size()) text += labels[pos++];
  }
  return text;
}

}  // namespace

// Covers each pin box with a silver fill and a label taken in order from labels. Nothing is drawn
// while the block is being dragged.
void TBlock::DrawPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta, bool inputs) {
  if (Dragging) return;
  if (Passive) PaintPassiveHatch(canvas);
  const TFaceMetrics& m = FaceMetrics(SizeClass());
  canvas.Font.Size = m.PinFontSize + fontDelta;
  canvas.Font.Name = canvas.Font.Size < 8 ? Owner()->BlockFontName : std::string("ARIAL");
  const int bw = m.PinBoxWidth, bh = m.PinBoxHeight;
  int x;
  if (inputs)
    x = Rotated ? Width - bw : 1;
  else
    x = Rotated ? 1 : Width - bw;
  size_t pos = 0;
  const int count = inputs ? NumInputs : NumOutputs;
  for (int p = 1; p <= count && p <= kMaxPins; ++p) {
    const int y = inputs ? InputPinY(p) : OutputPinY(p);
    const TRect box{x, y - bh / 2 + 1, x + bw - 1, y + bh / 2 - 1};
    Fill(canvas, clSilver, box);
    canvas.Brush.Style = bsClear;
    CentredText(canvas, NextPinLabel(labels, pos), box);
  }
  if (Passive) PaintPassiveHatch(canvas);
}

void TBlock::DrawInputPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta) {
  DrawPinLabels(canvas, labels, fontDelta, true);
}

void TBlock::DrawOutputPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta) {
  DrawPinLabels(canvas, labels, fontDelta, false);
}

}  // namespace velix::model
