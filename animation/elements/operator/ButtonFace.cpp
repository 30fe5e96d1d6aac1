#include "animation/elements/operator/ButtonFace.h"

namespace velix::anx {

namespace {

void DrawBevel(TCanvas& canvas, const TRect& r, bool pressed) {
  const int L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
  auto stroke = [&](TColor colour, std::initializer_list<TPoint> points) {
    canvas.Pen.Color = colour;
    for (const TPoint& p : points) canvas.LineTo(p.X, p.Y);
  };
  canvas.MoveTo(L, B - 2);
  stroke(pressed ? kBevelDark : clWhite, {{L, T}, {Rt - 1, T}});
  stroke(pressed ? clWhite : kBevelDark, {{Rt - 1, B - 1}, {L - 1, B - 1}});
  canvas.MoveTo(L + 1, B - 3);
  stroke(pressed ? kBevelMid : kBevelLight, {{L + 1, T + 1}, {Rt - 2, T + 1}});
  stroke(pressed ? kBevelLight : kBevelMid, {{Rt - 2, B - 2}, {L, B - 2}});
}

int Div(int a, int b) { return a / b; }  // truncates toward zero, as the placement rules ask

}  // namespace

bool PaintButtonFace(TCanvas& canvas, const TButtonFace& face, const TGraph& g, TBitmapSlot& slot,
                     const std::string& bmp) {
  const TRect& R = face.R;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Width = 1;
  canvas.Pen.Mode = pmCopy;
  canvas.Brush.Bitmap.reset();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = face.Fill;
  canvas.FillRect(R);
  DrawBevel(canvas, R, face.Pressed);

  int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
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
    int bx = 0, by = 0;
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
    canvas.Draw(bx, by, b);
    slot.Drawn(name);
    drawn = true;
  }

  canvas.Brush.Style = bsClear;
  TRect text{L + d, T + d, Rt + d, B + d};
  if (drawn) {
    if (face.BMPPosition == 0) {
      text.Left += bw + 4;
    } else {
      const int th = canvas.TextHeight(face.Caption);
      text.Top = text.Top + Div(text.Bottom - text.Top - bh - th - 2, 2) + bh;
      text.Bottom = text.Top + th;
    }
  }
  if (!face.Caption.empty())
    canvas.DrawText(face.Caption, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
  if (face.Disabled) DrawDisabledLook(canvas, R);
  return drawn;
}

}  // namespace velix::anx
