/*
 * Group frames are saved to the system file, read back from it and painted. WriteToFile writes a
 * header with the frame's number, a line with the rectangle, then a line of attributes.
 * ReadFromFile reads the same record, using one attribute layout from version 200 on and another
 * below it, where colours are small indices mapped through two tables. PaintTo scales the
 * rectangle, widened by Distance, onto a canvas, dropping colour and fill in monochrome output.
 */
#include "model/Frame.h"
#include "model/RecordBounds.h"

#include "model/Block.h"
#include "model/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

// The number in the header is the frame's 0-based position in the owner's FrameList.
int32_t TFrame::GetIndex() const { return owner_->FrameList.IndexOf(this); }

void TFrame::WriteToFile(rtl::TTextWriter& file) const {
  file.Write("[Frame #").Write(GetIndex()).WriteLn("]");
  file.Write(Rect.Left).Write("   ").Write(Rect.Top).Write("   ").Write(Rect.Right).Write("   ");
  file.WriteLn(Rect.Bottom);
  // ReadFromFile reads these seven values back in this order for version 200 and later.
  file.Write(static_cast<int>(LineWidth)).Write(" ").Write(StoredColour(BorderColour));
  file.Write(" ").Write(StoredColour(FillColour)).Write(" ").Write(Distance).Write(" ");
  file.Write(static_cast<int>(LineStyle)).Write(" ").Write(static_cast<int>(NoBorder)).Write(" ");
  file.WriteLn(static_cast<int>(NoFill));
}

namespace {

// Below version 200 the border is an index: 1..3 are fixed colours, 0 and 4 are black, and any
// other number is taken as the colour itself.
TColor OldBorderColour(long long index) {
  switch (index) {
    case 1: return clMaroon;
    case 2: return clNavy;
    case 3: return clGreen;
    case 0:
    case 4: return clBlack;
    default: return static_cast<TColor>(index);
  }
}

// Below version 200 the fill is an index; 0 gives white and also marks a frame without fill.
TColor OldFillColour(long long index) {
  switch (index) {
    case 0: return clWhite;
    case 1: return clTeal;
    case 2: return clGreen;
    case 3: return clYellow;
    case 4: return clGray;
    default: return static_cast<TColor>(index);
  }
}

}  // namespace

void TFrame::ReadFromFile(rtl::TTextReader& file) {
  const int32_t version = owner_->FileVersion;
  // Version 0 has no header line; other versions skip lines up to the one containing "[Frame".
  if (version > 0)
    while (!file.Eof() && file.ReadLn().find("[Frame") == std::string::npos) {
    }
  file.Read(Rect.Left), file.Read(Rect.Top), file.Read(Rect.Right);
  file.ReadLn(Rect.Bottom);
  int width = LineWidth, style = LineStyle;
  long long border = BorderColour, fill = FillColour;
  if (version >= 200) {
    int noBorder = NoBorder, noFill = NoFill;
    file.Read(width), file.Read(border), file.Read(fill), file.Read(Distance), file.Read(style);
    file.Read(noBorder), file.Read(noFill);
    file.ReadLn();
    BorderColour = static_cast<TColor>(border);
    FillColour = static_cast<TColor>(fill);
    NoBorder = noBorder != 0;
    NoFill = noFill != 0;
  } else {
    file.Read(width), file.Read(border), file.Read(fill), file.Read(Distance), file.Read(style);
    file.ReadLn();
    // These tests need the raw indices, so they run before the indices become colours.
    NoBorder = border == 4;
    NoFill = fill == 0;
    BorderColour = OldBorderColour(border);
    FillColour = OldFillColour(fill);
  }
  // Only the low byte is kept, so a width of 258 becomes 2.
  LineWidth = static_cast<uint8_t>(width & 0xFF);
  LineStyle = static_cast<uint8_t>(style & 0xFF);
  if (file.Failed()) return;  // the file reader reports the broken line
  for (int c : {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom}) CheckedRecordCoordinate(c, "Rahmen: Koordinate");
  CheckedRecordCoordinate(Distance, "Rahmen: Abstand");
}

void TFrame::PaintTo(TCanvas& canvas, int xOffset, int yOffset, long double scale) const {
  // Distance widens the rectangle on each side before scaling; Left 100, Distance 10 and scale 1.5
  // give 135.
  const int x1 = RoundHalfEven(scale * (Rect.Left - Distance));
  const int x2 = RoundHalfEven(scale * (Rect.Right + Distance));
  const int y1 = RoundHalfEven(scale * (Rect.Top - Distance));
  const int y2 = RoundHalfEven(scale * (Rect.Bottom + Distance));
  const TMainForm& f = *owner_;
  const bool toPrinter = canvas.IsPrinter();
  const model::TOverviewForm& ov = f.Overview;
  // For the overview paint box, a printer without colour, a fast bitmap export or a metafile
  // without coloured frames, the border is black and there is no fill.
  const bool monochrome = &canvas == ov.PaintBoxCanvas || (toPrinter && !f.PrintOptions.Colour) ||
                          (ov.BitmapExport && !ov.SlowBitmapExport) ||
                          (ov.MetafileExport && !f.WMFExportOptions.ColouredFrames);
  canvas.Pen.Mode = pmCopy;
  if (NoBorder) {
    canvas.Pen.Style = psClear;
  } else {
    canvas.Pen.Width = LineWidth;
    canvas.Pen.Color = monochrome ? clBlack : BorderColour;
    canvas.Pen.Style = LineStyle == 1 ? psDash : LineStyle == 2 ? psDot : psSolid;
  }
  canvas.Brush.Bitmap.reset();
  if (NoFill || monochrome) {
    canvas.Brush.Style = bsClear;
  } else {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FillColour;
  }
  canvas.Rectangle(xOffset + x1, yOffset + y1, xOffset + x2, yOffset + y2);
}

}  // namespace velix::model
