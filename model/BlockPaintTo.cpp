// A block face drawn onto another canvas at a scale: frame, header, number, name and symbol,
// without pins; and pin letters for faces that draw them.
#include <algorithm>

#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "model/FaceMetrics.h"
#include "model/Rounding.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

constexpr unsigned kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Font size of a face drawn at scale s; with the font name that suits the size.
void SetScaledFont(TCanvas& canvas, long double s, int sizePercent, int sizeClass, int hh,
                   const std::string& smallFontName) {
  canvas.Font.Color = clBlack;
  canvas.Font.Name = "ARIAL";
  if (s != 1) {
    int size = static_cast<int>(int64_t{RoundHalfEven(s * 0.7L * sizePercent * 72 * 0.01L)} * 5 / 40);
    canvas.Font.Size = size;
    while (!(canvas.TextHeight("Fp") < RoundHalfEven(hh * 0.7L)) && size > 4) {
      --size;
      canvas.Font.Size = size;
    }
  } else {
    canvas.Font.Size = FaceMetrics(sizeClass).PinFontSize;
  }
  if (canvas.Font.Size <= 6) canvas.Font.Name = smallFontName;
}

// The screen symbol for a colour print: its top 12 rows (the header) cut off and the face
// silver turned white.
TBitmap ColourPrintSymbol(const TBitmap& screen) {
  if (screen.Height() <= 12) return TBitmap();
  TBitmap out(screen.Width(), screen.Height() - 12);
  for (int y = 12; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      const TColor c = screen.Pixel(x, y);
      out.SetPixel(x, y - 12, c == clSilver ? clWhite : c);
    }
  return out;
}

// A sum or product of canvas values, formed in 64 bits and held at the canvas limit like the
// rounded values themselves: a far or tall face at a large scale keeps its sides instead of
// wrapping round the 32-bit range.
int Held(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kMaxCanvasValue, kMaxCanvasValue)); }

}  // namespace

void TBlock::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                     int offsetX, int offsetY, bool whiteFill) {
  const long double s = scale;
  const int L = Held(int64_t{offsetX} + RoundHalfEven(s * xPos));
  const int R = Held(int64_t{L} + RoundHalfEven(s * Width));
  const int T = Held(int64_t{offsetY} + RoundHalfEven(s * yPos));
  const int B = Held(int64_t{T} + RoundHalfEven(s * Height));
  if (whiteFill) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWhite;
    canvas.FillRect({L, T, R, B});
  }
  const int hh = RoundHalfEven(s * (Owner()->DefaultBlockSize * 52 * 0.01L) * 0.25L);
  const int headerBottom = Held(int64_t{T} + hh);
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = lineWidth;
  canvas.Pen.Style = psSolid;
  canvas.Brush.Style = bsClear;
  canvas.MoveTo(L, headerBottom);
  canvas.LineTo(Held(int64_t{R} - frameWidth / 2 - 1), headerBottom);

  SetScaledFont(canvas, s, SizePercent, SizeClass(), hh, Owner()->BlockFontName);
  int w = 0;
  if (Owner()->ShowBlockIndex || Owner()->PrintOptions.AlwaysBlockIndex) {
    const std::string text = " " + std::to_string(GetIndex()) + " ";
    w = canvas.TextWidth(text);
    canvas.MoveTo(R - w, T);
    canvas.LineTo(R - w, headerBottom);
    TRect r{R - w, T, R - 1, Held(int64_t{headerBottom} + 1)};
    canvas.DrawText(text, r, kCentredLine);
  }
  const TTextWidth width = [&canvas](const std::string& t) { return canvas.TextWidth(t); };
  TRect nameRect{L, T, R - w, Held(int64_t{headerBottom} + 1)};
  canvas.DrawText(FitTextToWidth(BlockName, width, Held(int64_t{R} - L - 2 * int64_t{frameWidth} - w)),
                  nameRect, kCentredLine);

  const int T2 = Held(int64_t{headerBottom} + 1);
  const int B2 = Held(int64_t{offsetY} + RoundHalfEven(s * (static_cast<long double>(yPos) + Height)));
  const bool toPrinter = canvas.IsPrinter();
  const TBitmap symbol = toPrinter && Owner()->PrintOptions.Colour
                             ? ColourPrintSymbol(GetSymbolBitmap())
                             : GetPrintSymbolBitmap();
  if (!symbol.Empty()) {
    const int fw = s == 1 ? 1 : frameWidth;
    const int64_t room = int64_t{B2} - T2;  // the held values differ by at most 2^31
    int w2 = 1, h2 = 1, xShift = 0;
    if (room >= 2) {
      w2 = Held(int64_t{R} - L - 2 * int64_t{fw});
      h2 = RoundHalfEven(static_cast<long double>(symbol.Height()) / symbol.Width() * w2);
      const int64_t freeHeight = room - 2 * int64_t{fw} + 1;
      if (freeHeight < h2 && h2 > 0) {
        const int shrunk = RoundHalfEven(static_cast<long double>(freeHeight) * w2 / h2);
        xShift = static_cast<int>((int64_t{w2} - shrunk) / 2);
        w2 = shrunk;
        h2 = Held(room - 2 * int64_t{fw});
      }
    }
    const int yShift = RoundHalfEven(static_cast<long double>(room - fw - h2) * 0.5L);
    const int x0 = Held(int64_t{L} + fw + xShift), y0 = Held(int64_t{T2} + yShift);
    canvas.StretchDraw({x0, y0, Held(int64_t{x0} + w2), Held(int64_t{y0} + h2)}, symbol);
  }

  canvas.Brush.Style = bsClear;
  canvas.Pen.Width = frameWidth;
  const int fx = Held(int64_t{offsetX} + RoundHalfEven(s * xPos));
  const int fy = Held(int64_t{offsetY} + RoundHalfEven(s * yPos));
  canvas.Rectangle(fx, fy, Held(int64_t{fx} + RoundHalfEven(s * Width)),
                   Held(int64_t{fy} + RoundHalfEven(s * Height)));
}

void TBlock::PaintPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX, int offsetY,
                              long double scale, bool inputs) {
  const long double s = scale;
  const int L = Held(int64_t{offsetX} + RoundHalfEven(s * xPos));
  const int R = Held(int64_t{L} + RoundHalfEven(s * (static_cast<long double>(Right()) - xPos)));
  const int T = Held(int64_t{offsetY} + RoundHalfEven(s * yPos));
  const int B = Held(int64_t{T} + RoundHalfEven(s * (static_cast<long double>(Bottom()) - yPos)));
  const int hh = RoundHalfEven(s * (SizePercent * 52 * 0.01L) * 0.25L);
  SetScaledFont(canvas, s, SizePercent, SizeClass(), hh, Owner()->BlockFontName);
  canvas.Brush.Style = bsClear;
  const int count = inputs ? NumInputs : NumOutputs;
  size_t pos = 0;
  for (int p = 1; p <= count && p <= kMaxPins; ++p) {
    std::string text;
    if (pos < labels.size()) text += labels[pos++];
    if (pos < labels.size() && labels[pos] == '&') {
      ++pos;
      if (pos < labels.size()) text += labels[pos++];
    }
    // The pin's share of the face height, in 64 bits: a face hundreds of millions of pixels tall
    // times a pin number does not fit 32 bits.
    const int top = Held(std::max((int64_t{B} - T) * p / (count + 1) + T - canvas.TextHeight("M") / 2,
                                  int64_t{T} + hh));
    const int bottom = Held(int64_t{top} + canvas.TextHeight("x"));
    const int tw = canvas.TextWidth(text.size() == 1 ? std::string("M") : text);
    int left, right;
    if (inputs) {
      left = Held(Rotated ? int64_t{R} - tw - 2 : int64_t{L} + 1);
      right = Held(int64_t{left} + tw + 1);
    } else {
      right = Held(Rotated ? int64_t{L} + tw + 2 : int64_t{R} - 1);
      left = Held(int64_t{right} - tw - 1);
    }
    TRect r{left, top, right, bottom};
    canvas.DrawText(text, r, kCentredLine);
  }
}

void TBlock::PaintInputPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX,
                                   int offsetY, long double scale) {
  PaintPinLabelsTo(canvas, labels, offsetX, offsetY, scale, true);
}

void TBlock::PaintOutputPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX,
                                    int offsetY, long double scale) {
  PaintPinLabelsTo(canvas, labels, offsetX, offsetY, scale, false);
}

}  // namespace velix::model
