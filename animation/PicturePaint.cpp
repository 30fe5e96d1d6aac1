/*
 * Paints a picture onto a canvas: the background first, then each element in list order so that
 * later ones lie on top. In design mode, rulers follow along the top and left edges, with a dot at
 * each 25-pixel grid crossing.
 */
#include "animation/PicturePaint.h"

#include <algorithm>
#include <string>

namespace velix::anx {

void PaintRulers(TCanvas& canvas, int width, int height) {
  canvas.Font.Name = "Small Fonts";
  canvas.Font.Size = 6;
  canvas.Font.Color = clBlack;
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Brush.Color = clSilver;
  canvas.Brush.Style = bsSolid;
  // The ruler's thickness d is the largest of a digit's height and the widths of the width and
  // height numbers, so the longest label fits.
  const int d = std::max({canvas.TextHeight("9"), canvas.TextWidth(std::to_string(width)),
                          canvas.TextWidth(std::to_string(height))});
  canvas.Rectangle(d + 2, -1, width, d + 2);
  canvas.Rectangle(-1, d + 1, d + 3, height);
  canvas.Rectangle(-1, -1, d + 3, d + 2);
  canvas.Brush.Style = bsClear;  // transparent text background
  // A tick every 25 pixels, with every fourth (each 100 pixels) longer and labelled. For a width
  // of 260, ticks stand at 25..250 and labels at 100 and 200.
  for (int i = 1; i <= width / 25; ++i) {
    const int x = 25 * i;
    canvas.MoveTo(x, 0);
    if (i % 4 == 0) {
      canvas.LineTo(x, 10);
      const unsigned align = canvas.TextAlign;
      canvas.TextAlign = TA_LEFT | TA_BASELINE;  // the number stands on y 10
      canvas.TextOut(x + 1, 10, std::to_string(x));
      canvas.TextAlign = align;
    } else {
      canvas.LineTo(x, 3);
    }
  }
  for (int j = 1; j <= height / 25; ++j) {
    const int y = 25 * j;
    canvas.MoveTo(0, y);
    if (j % 4 == 0) {
      canvas.LineTo(10, y);
      // Each label ends a digit's height above its tick line.
      canvas.TextOut(1, y - canvas.TextHeight("9"), std::to_string(y));
    } else {
      canvas.LineTo(3, y);
    }
  }
  for (int i = 1; i <= width / 25; ++i)
    for (int j = 1; j <= height / 25; ++j) canvas.SetPixel(25 * i, 25 * j, clBlack);
}

void PaintPicture(TPicture& picture, TCanvas& canvas, int width, int height) {
  canvas.Brush.Color = static_cast<TColor>(picture.Settings.BackColor);
  canvas.Brush.Style = bsSolid;
  canvas.FillRect({0, 0, width, height});
  // Stored before the elements paint, so their expressions see the current client size.
  picture.Values[kClientWidthVariable] = width;
  picture.Values[kClientHeightVariable] = height;
  for (auto& element : picture.Elements) {
    try {
      element->Paint(canvas);
    } catch (const std::exception&) {
      // an element that fails ends only its own drawing
    }
  }
  if (picture.DesignMode && picture.ShowGrid) PaintRulers(canvas, width, height);
}

}  // namespace velix::anx
