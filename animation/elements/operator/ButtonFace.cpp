#include "animation/elements/operator/ButtonFace.h"

namespace velix::anx {

namespace {

// Positions are formed in 64 bits: an edge of the rectangle may lie at the 32-bit limit, and a
// point one pixel beyond it (the bevel's L - 1) or a difference of two far edges must not wrap.
// A point that does not fit 32 bits raises where it is handed to the canvas, which ends the
// drawing as any arithmetic error does.
using C = TCoordinate;

void DrawBevel(TCanvas& canvas, const TRect& r, bool pressed) {
  const C L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
  const TPoint start1 = PixelPoint(L, B - 2), start2 = PixelPoint(L + 1, B - 3);
  const TPoint outer[4] = {PixelPoint(L, T), PixelPoint(Rt - 1, T), PixelPoint(Rt - 1, B - 1),
                           PixelPoint(L - 1, B - 1)};
  const TPoint inner[4] = {PixelPoint(L + 1, T + 1), PixelPoint(Rt - 2, T + 1),
                           PixelPoint(Rt - 2, B - 2), PixelPoint(L, B - 2)};
  auto stroke = [&](TColor colour, const TPoint& a, const TPoint& b) {
    canvas.Pen.Color = colour;
    canvas.LineTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
  };
  canvas.MoveTo(start1.X, start1.Y);
  stroke(pressed ? kBevelDark : clWhite, outer[0], outer[1]);
  stroke(pressed ? clWhite : kBevelDark, outer[2], outer[3]);
  canvas.MoveTo(start2.X, start2.Y);
  stroke(pressed ? kBevelMid : kBevelLight, inner[0], inner[1]);
  stroke(pressed ? kBevelLight : kBevelMid, inner[2], inner[3]);
}

C Div(C a, int b) { return a / b; }  // truncates toward zero, as the placement rules ask

}  // namespace

bool PaintButtonFace(TCanvas& canvas, const TButtonFace& face, const TGraph& g, TBitmapSlot& slot,
                     const std::string& bmp) {
  const TRect& R = face.R;
  // Every point of the bevel is checked before anything is drawn.
  const C L = R.Left, T = R.Top;
  C Rt = R.Right, B = R.Bottom;
  PixelRect(L - 1, T + 1, Rt - 2, B - 3);
  PixelRect(L + 1, T, Rt - 1, B - 1);
  canvas.Pen.Style = psSolid;
  canvas.Pen.Width = 1;
  canvas.Pen.Mode = pmCopy;
  canvas.Brush.Bitmap.reset();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = face.Fill;
  canvas.FillRect(R);
  DrawBevel(canvas, R, face.Pressed);

  if (face.Pressed) {
    Rt -= 2;
    B -= 2;
  }
  const int d = face.Pressed && face.ShiftContents ? 2 : 0;
  canvas.Font.Name = "Arial";
  canvas.Font.Size = ElementFontSize(face.FontSize);
  canvas.Font.Color = face.Stroke;
  canvas.Font.Style = 0;
  canvas.Font.Orientation = 0;

  std::string name;
  bool drawn = false;
  int bw = 0, bh = 0;
  if (slot.Lookup(g, bmp, name)) {
    TBitmap& b = slot.Bitmap;
    bw = b.Width();
    bh = b.Height();
    b.Transparent = true;
    b.TransparentColor = b.Pixel(0, bh - 1);
    C bx, by;
    if (face.Caption.empty()) {
      bx = L + Div(Rt - L - bw, 2) + d;
      by = T + Div(B - T - bh, 2) + d;
    } else if (face.BMPPosition == 0) {
      bx = L + 4 + d;
      by = T + Div(B - T - bh, 2) + d;
    } else {
      const int th = canvas.TextHeight(face.WholeCaption);
      bx = L + Div(Rt - L - bw, 2) + d;
      by = T + Div(B - T - bh - th - 2, 2) + d;
    }
    const TPoint at = PixelPoint(bx, by);
    canvas.Draw(at.X, at.Y, b);
    slot.Drawn(name);
    drawn = true;
  }

  canvas.Brush.Style = bsClear;
  C left = L + d, top = T + d, right = Rt + d, bottom = B + d;
  if (drawn) {
    if (face.BMPPosition == 0) {
      left += bw + 4;
    } else {
      const int th = canvas.TextHeight(face.Caption);
      top = top + Div(bottom - top - bh - th - 2, 2) + bh;
      bottom = top + th;
    }
  }
  if (!face.Caption.empty()) {
    TRect text = PixelRect(left, top, right, bottom);
    canvas.DrawText(face.Caption, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  }
  canvas.Brush.Style = bsSolid;
  if (face.Disabled) DrawDisabledLook(canvas, R);
  return drawn;
}

}  // namespace velix::anx
