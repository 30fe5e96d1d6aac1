/*
 * Implements the text block. It lays out its text, or the hint text from the string table in
 * display mode, and sizes its face to fit. It paints the face on screen and scaled for printing or
 * export, and it reads and writes its record. PrepareCanvas sets the font, colours and DrawFlags
 * at the start of every layout and paint path. The parameter dialog is a function installed from
 * outside.
 */
#include "model/TextBlock.h"

#include <algorithm>

#include "foundation/StringLibrary.h"
#include "foundation/TextUtils.h"
#include "model/RecordBounds.h"
#include "model/Rounding.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

namespace {

constexpr int kHintTextId = 1579;

// Line breaks as the canvas lays them out.
std::string CanvasLines(std::string_view text) { return ReplaceAll(text, "\r\n", "\n"); }

// Files before version 144 stored the text colour as an index. Indices 0..5 map to fixed colours,
// and any other value is kept unchanged.
TColor OldColourIndex(TColor c) {
  switch (c) {
    case 0: return clBlack;
    case 1: return clMaroon;
    case 2: return clGreen;
    case 3: return clNavy;
    case 4: return clYellow;
    case 5: return clGray;
    default: return c;
  }
}

// The extent of a face starting at `place`, held where a record holds the face: a huge font or a
// long text would otherwise carry its far edge beyond the record range, and the system saved
// with it would never open again.
int32_t FaceExtentInRecordRange(int32_t place, int64_t extent) {
  // The extent is clamped, in 64 bits, to kMinRecordCoordinate − place + 1 .. kMaxRecordCoordinate
  // − place + 1 and to ±kMaxRecordCoordinate. For example, place = kMaxRecordCoordinate − 9 allows
  // at most 10.
  const int64_t highest = std::min<int64_t>(kMaxRecordCoordinate, int64_t{kMaxRecordCoordinate} - place + 1);
  const int64_t lowest = std::max<int64_t>(-kMaxRecordCoordinate, int64_t{kMinRecordCoordinate} - place + 1);
  return static_cast<int32_t>(std::max(lowest, std::min(extent, highest)));
}

}  // namespace

namespace {

TTextBlockDialogFn& TextBlockDialog() {
  static TTextBlockDialogFn dialog;
  return dialog;
}

}  // namespace

void SetTextBlockDialog(TTextBlockDialogFn dialog) { TextBlockDialog() = std::move(dialog); }

void TTextBlock::GetParameter() {
  if (!TextBlockDialog() || !TextBlockDialog()(*this)) return;
  if (Owner()->Canvas != nullptr) AutoSize(*Owner()->Canvas);
  ParametersChanged();
}

TTextBlock::TTextBlock(TMainForm* owner, int32_t parentIndex, bool passive)
    : TBlock(owner, "Text", kTextBlockTypeId, 0, 0, owner->GridPitchX, owner->GridPitchY, 40, 20,
             passive, parentIndex) {
  FontSize = owner->DefaultTextFontSize;
  // Only top-level blocks, and only when a canvas exists, are sized to their text here. Otherwise
  // the face keeps the size from the base constructor.
  if (parentIndex < 0 && owner->Canvas != nullptr) AutoSize(*owner->Canvas);
}

std::string TTextBlock::HintText() const {
  const TStringTable* table = StringLibrary();
  return table != nullptr ? table->Find(kHintTextId).value_or(std::string()) : std::string();
}

std::string TTextBlock::ShownText() const { return DisplayMode != 0 ? HintText() : Text; }

void TTextBlock::PrepareCanvas(TCanvas& canvas) {
  canvas.Font.Name = FontName;
  canvas.Font.Size = FontSize;
  canvas.Font.Color = TextColour;
  canvas.Brush.Color = BackColour;
  canvas.Brush.Style = bsClear;  // transparent text background
  unsigned flags = DT_EXPANDTABS | DT_VCENTER;
  if (Alignment == 1) flags |= DT_RIGHT;
  if (Alignment == 2) flags |= DT_CENTER;
  // Text without CR LF, and the hint in display mode, are drawn as one line.
  if (Text.find("\r\n") == std::string::npos || DisplayMode != 0) flags |= DT_SINGLELINE;
  DrawFlags = static_cast<uint16_t>(flags);
}

void TTextBlock::AutoSize(TCanvas& canvas) {
  PrepareCanvas(canvas);
  TRect r{0, 0, 0, 0};
  // Measuring drops DT_SINGLELINE and adds DT_CALCRECT. DrawText then only grows r from 0,0 to the
  // size the text needs.
  const unsigned flags = (DrawFlags & ~DT_SINGLELINE) | DT_CALCRECT;
  if (DisplayMode != 0) {
    canvas.DrawText(HintText(), r, flags);
    r.Right += 6;
    r.Bottom += 6;
  } else {
    canvas.DrawText(CanvasLines(Text), r, flags);
  }
  int64_t width = r.Right, height = r.Bottom;
  // A frame adds one font size of margin on each side, the same inset that Paint uses. The sum is
  // taken in 64 bits.
  if (Framed) {
    width += 2 * int64_t{FontSize};
    height += 2 * int64_t{FontSize};
  }
  Width = FaceExtentInRecordRange(xPos, width);
  Height = FaceExtentInRecordRange(yPos, height);
}

void TTextBlock::Paint(TCanvas& canvas, bool headerOnly) {
  (void)headerOnly;
  PrepareCanvas(canvas);
  const TRect client{0, 0, Width, Height};
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(client);
  canvas.Brush.Style = bsClear;
  if (DisplayMode != 0) {
    canvas.Pen.Color = clNavy;
    canvas.Brush.Color = clAqua;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(client);
    canvas.Brush.Style = bsClear;
    TRect r{3, 0, Width, Height};
    canvas.DrawText(HintText(), r, DrawFlags);
  } else if (Framed) {
    TRect r{FontSize, FontSize, Width - FontSize, Height - FontSize};
    canvas.DrawText(CanvasLines(Text), r, DrawFlags);
    canvas.Pen = TPen{TextColour, 2, psSolid, pmCopy};
    canvas.Rectangle(1, 1, Width, Height);
    canvas.Brush.Style = bsSolid;
  } else {
    TRect r = client;
    canvas.DrawText(CanvasLines(Text), r, DrawFlags);
  }
  if (Selected) canvas.InvertRect(client);
}

void TTextBlock::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                         int offsetX, int offsetY, bool whiteFill) {
  (void)frameWidth, (void)lineWidth, (void)whiteFill;
  PrepareCanvas(canvas);
  const std::string text = CanvasLines(ShownText());
  // The edges are scaled from the place, and the far edges from width and height, so the scaled
  // size does not depend on how the place rounds. For example, scale 0.5, xPos 101 and Right 141
  // give left = offset + 50 (half to even) and right = left + 20.
  const int left = offsetX + RoundHalfEven(scale * xPos);
  const int right = left + RoundHalfEven(scale * (Right() - xPos));
  const int top = offsetY + RoundHalfEven(scale * yPos);
  const int bottom = top + RoundHalfEven(scale * (Bottom() - yPos));
  const int margin = static_cast<int>(rtl::Trunc(scale * FontSize));
  int size = std::max(margin, 4);
  canvas.Font.Name = FontName;
  canvas.Font.Size = size;
  // The text keeps its colour only for colour printing or a metafile export with coloured texts.
  // Otherwise it is drawn black.
  const bool coloured = (canvas.IsPrinter() && Owner()->PrintOptions.Colour) ||
                        (Owner()->Overview.MetafileExport && Owner()->WMFExportOptions.ColouredTexts);
  canvas.Font.Color = coloured ? TextColour : clBlack;
  const bool framedText = Framed && DisplayMode == 0;
  const int targetWidth = (right - left) - (framedText ? 2 * margin : 0);
  const unsigned measure = (DrawFlags & (DT_EXPANDTABS | DT_VCENTER | DT_RIGHT | DT_CENTER)) | DT_CALCRECT;
  // The font shrinks one step at a time until the text, measured without DT_SINGLELINE, fits the
  // target width or the size reaches 1.
  for (;;) {
    TRect r{0, 0, 0, 0};
    canvas.DrawText(text, r, measure);
    if (!(size > 1 && r.Width() > targetWidth)) break;
    canvas.Font.Size = --size;
  }
  canvas.Brush.Style = bsClear;
  if (framedText) {
    TRect r{left + margin, top + margin, right - margin, bottom - margin};
    canvas.DrawText(text, r, DrawFlags);
    canvas.Pen = TPen{canvas.Font.Color, 2, psSolid, pmCopy};
    canvas.Rectangle(left + 1, top + 1, right, bottom);
  } else {
    TRect r{left, top, right, bottom};
    canvas.DrawText(text, r, DrawFlags);
  }
  if (DisplayMode != 0) {
    canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
    canvas.Rectangle(left, top, right, bottom);
  }
}

void TTextBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // CR LF pairs are stored as BEL characters so the text stays on one record line. ReadFromFile
  // turns them back.
  file.WriteLn(ReplaceAll(Text, "\r\n", "\a"));
  file.Write(FontSize).Write("   ").Write(StoredColour(TextColour)).Write("   ");
  file.Write(Alignment).Write("   ").Write(static_cast<int>(DisplayMode)).Write("   ");
  file.Write(StoredColour(BackColour)).Write("   ").WriteLn(static_cast<int>(Framed));
  file.WriteLn(FontName);
}

void TTextBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  const int32_t version = Owner()->FileVersion;
  Text = ReplaceAll(file.ReadLn(), "\a", "\r\n");
  long long colour = TextColour;
  int fontSize = FontSize;
  // After a failed read FontSize stays as it was. Otherwise the value is checked against
  // ±kMaxTextFontSize.
  file.Read(fontSize);
  // The size widens the face and its margins; a file may not make that arithmetic overflow.
  if (!file.Failed())
    FontSize = CheckedRecordValue(fontSize, -kMaxTextFontSize, kMaxTextFontSize, "Schriftgröße", BlockName);
  file.Read(colour);
  TextColour = static_cast<TColor>(colour);
  if (!file.SeekEoln()) file.Read(Alignment);
  if (version <= 0) {
    // Version 0 sizes are taken at 6/10 in 64 bits, so 20 becomes 12.
    FontSize = static_cast<int32_t>(int64_t{FontSize} * 6 / 10);
  } else {
    int mode = DisplayMode;
    file.Read(mode);
    DisplayMode = static_cast<uint8_t>(mode);
  }
  if (version < 144) TextColour = OldColourIndex(TextColour);
  if (version > 200) {
    long long back = BackColour;
    int framed = Framed;
    file.Read(back);
    file.Read(framed);
    BackColour = static_cast<TColor>(back);
    Framed = framed != 0;
  }
  file.ReadLn();
  if (version > 200) FontName = file.ReadLn();
  // Reading ends by resizing the face to its text, as the constructor does, for top-level blocks
  // when a canvas exists.
  if (ParentIndex < 0 && Owner()->Canvas != nullptr) AutoSize(*Owner()->Canvas);
}

}  // namespace velix::model
