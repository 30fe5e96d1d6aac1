/*
 * Records every drawing call as one text line in lines_ and, when a target canvas was given, also
 * draws it there. Before each forwarded call, Forward copies the recorder's pen, brush, font, pen
 * position, brush origin and text alignment onto the target, so the target draws with the state
 * the caller set on the recorder. The lines are built by small formatters for points, rectangles,
 * quoted text and pen, brush and font descriptions, and Text joins them. Text is measured from the
 * font size alone, and pixel reads and the clip rectangle fall back to CLR_INVALID and bounds_
 * when there is no target.
 */
#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <charconv>
#include <array>
#include <cstdint>
#include <limits>

namespace velix {
namespace {

// Names looked up by the numeric style or mode value through NameOf, so a value's position in its
// array decides its text.
constexpr std::array<const char*, 7> kPenStyles = {"solid", "dash", "dot", "dashdot",
                                                   "dashdotdot", "clear", "insideframe"};
constexpr std::array<const char*, 16> kPenModes = {
    "black", "white", "nop", "not", "copy", "notcopy", "mergepennot", "maskpennot",
    "mergenotpen", "masknotpen", "merge", "notmerge", "mask", "notmask", "xor", "notxor"};
constexpr std::array<const char*, 8> kBrushStyles = {"solid", "clear", "horizontal", "vertical",
                                                     "fdiagonal", "bdiagonal", "cross", "diagcross"};

template <std::size_t N>
const char* NameOf(const std::array<const char*, N>& names, unsigned v) {
  // A value past the end of the table prints "?" instead of reading outside the array.
  return v < N ? names[v] : "?";
}

// Written straight into the line: a recorded picture may hold millions of calls.
void AppendInt(std::string& out, int v) {
  // Twelve characters hold the longest 32-bit int, "-2147483648"; to_chars writes no terminator,
  // and its end pointer marks how much to append.
  char buf[12];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendPt(std::string& out, int x, int y) {
  AppendInt(out, x);
  out += ',';
  AppendInt(out, y);
}

std::string Pt(int x, int y) {
  std::string out;
  AppendPt(out, x, y);
  return out;
}

std::string RectText(int l, int t, int r, int b) {
  std::string out;
  AppendPt(out, l, t);
  out += ',';
  AppendPt(out, r, b);
  return out;
}

// "<call>(<x>,<y>)" and what follows.
std::string PointCall(std::string_view call, int x, int y, std::string_view rest) {
  std::string out;
  out.reserve(call.size() + 24 + rest.size());
  out.append(call);
  out += '(';
  AppendPt(out, x, y);
  out += ')';
  out.append(rest);
  return out;
}

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    // Quotes and backslashes get a leading backslash, so a"b is logged as "a\"b" and the text's
    // end stays unambiguous.
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

std::string PointsText(std::span<const TPoint> points) {
  std::string out;
  for (const TPoint& p : points) {
    // Commas go only between points: {(1,2),(3,4)} gives "(1,2),(3,4)", and an empty list gives
    // "".
    if (!out.empty()) out += ",";
    out += "(" + Pt(p.X, p.Y) + ")";
  }
  return out;
}

std::string AlignText(unsigned align) {
  // The centre and baseline masks are compared whole and tested before TA_RIGHT and TA_BOTTOM, so
  // a centred or baseline value is not reported as right or bottom when the masks share bits.
  std::string h = (align & TA_CENTER) == TA_CENTER ? "center" : (align & TA_RIGHT) ? "right" : "left";
  std::string v = (align & TA_BASELINE) == TA_BASELINE ? "baseline" : (align & TA_BOTTOM) ? "bottom" : "top";
  return h + "/" + v;
}

std::string BitmapText(const TBitmap& b) {
  std::string out = "bitmap " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
  // The transparent colour is logged only for a transparent bitmap.
  if (b.Transparent) out += " transparent=" + DescribeColor(b.TransparentColor);
  return out;
}

}  // namespace

namespace {
// A measure formed in 64 bits and held within `least` and the largest int: a font of hundreds
// of millions of points, or a long text in a large one, measures as large as a canvas
// coordinate can be instead of wrapping to a negative size.
int HeldMeasure(int64_t v, int least) {
  // Example: a width below `least` is raised to it, and one past the int range is held at the
  // largest int.
  return static_cast<int>(std::clamp<int64_t>(v, least, std::numeric_limits<int>::max()));
}
}  // namespace

// Three quarters of the size, rounded to nearest: size 12 gives (72 + 4) / 8 = 9; size 0 gives 0,
// held at 1.
int FixedCharWidth(const TFont& font) { return HeldMeasure((int64_t{font.Size} * 6 + 4) / 8, 1); }

int FixedTextWidth(const TFont& font, std::string_view text) {
  // Character width times the text's Utf8Length, with least 0 so empty text measures 0; size 12
  // and five characters give 45.
  return HeldMeasure(int64_t{FixedCharWidth(font)} * Utf8Length(text), 0);
}

// One and a half times the size, halves rounded up: 12 gives 18, 7 gives 11; size 0 gives 0, held
// at 1.
int FixedTextHeight(const TFont& font) { return HeldMeasure((int64_t{font.Size} * 3 + 1) / 2, 1); }

std::string DescribeColor(TColor c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "#000000";
  const int parts[] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  for (std::size_t k = 0; k < 3; ++k) {
    // Each channel becomes two uppercase hex digits, high nibble first: red 255, green 0, blue 128
    // give "#FF0080".
    out[1 + 2 * k] = kHex[(parts[k] >> 4) & 15];
    out[2 + 2 * k] = kHex[parts[k] & 15];
  }
  return out;
}

std::string DescribePen(const TPen& pen) {
  // Written as colour/width/style/mode, for example "#000000/1/solid/copy" for style 0 and mode 4.
  std::string out = DescribeColor(pen.Color);
  out.reserve(40);
  out += '/';
  AppendInt(out, pen.Width);
  out += '/';
  out += NameOf(kPenStyles, pen.Style);
  out += '/';
  out += NameOf(kPenModes, pen.Mode);
  return out;
}

std::string DescribeBrush(const TBrush& brush) {
  // A pattern brush is described by its bitmap size only; its colour and style are left out.
  if (brush.Bitmap) {
    return "pattern" + std::to_string(brush.Bitmap->Width()) + "x" + std::to_string(brush.Bitmap->Height());
  }
  return DescribeColor(brush.Color) + "/" + NameOf(kBrushStyles, brush.Style);
}

std::string DescribeFont(const TFont& font) {
  std::string styles;
  if (font.Style & fsBold) styles += 'b';
  if (font.Style & fsItalic) styles += 'i';
  if (font.Style & fsUnderline) styles += 'u';
  if (font.Style & fsStrikeOut) styles += 's';
  // "-" keeps the style field from being empty when no style bit is set.
  if (styles.empty()) styles = "-";
  return font.Name + "/" + std::to_string(font.Size) + "/" + DescribeColor(font.Color) + "/" +
         styles + "/" + std::to_string(font.Orientation);
}

// target may be null: then calls are only recorded.
TRecordingCanvas::TRecordingCanvas(TCanvas* target, TRect bounds) : target_(target), bounds_(bounds) {}

std::string TRecordingCanvas::Text() const {
  std::string out;
  for (const std::string& line : lines_) {
    // Newlines go only between lines, so there is no trailing newline, and no calls give "".
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

void TRecordingCanvas::Log(std::string line) { lines_.push_back(std::move(line)); }

TCanvas* TRecordingCanvas::Forward() {
  // The state is copied on every call because callers change Pen, Brush and the rest on the
  // recorder, not on the target; without this the target would draw with stale settings.
  if (!target_) return nullptr;
  target_->Pen = Pen;
  target_->Brush = Brush;
  target_->Font = Font;
  target_->PenPos = PenPos;
  target_->BrushOrigin = BrushOrigin;
  target_->TextAlign = TextAlign;
  return target_;
}

const std::string& TRecordingCanvas::PenText() const {
  // The description is rebuilt only when there is none yet or Pen differs from the pen it was made
  // for, so a run of LineTo calls with one pen formats it once.
  if (!penText_ || penTextOf_ != Pen) {
    penText_ = " pen=" + DescribePen(Pen);
    penTextOf_ = Pen;
  }
  return *penText_;
}

void TRecordingCanvas::MoveTo(int x, int y) {
  // MoveTo draws nothing, so no pen is logged.
  Log(PointCall("MoveTo", x, y, {}));
  if (TCanvas* t = Forward()) t->MoveTo(x, y);
  // Set after forwarding: Forward gave the target the old position, and the recorder must hold the
  // new one to hand on at the next forwarded call.
  PenPos = {x, y};
}

void TRecordingCanvas::LineTo(int x, int y) {
  Log(PointCall("LineTo", x, y, PenText()));
  if (TCanvas* t = Forward()) t->LineTo(x, y);
  PenPos = {x, y};
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Log("Rectangle(" + RectText(x1, y1, x2, y2) + ")" + FillText());
  if (TCanvas* t = Forward()) t->Rectangle(x1, y1, x2, y2);
}

void TRecordingCanvas::FillRect(const TRect& r) {
  Log("FillRect(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + ")" + BrushText());
  if (TCanvas* t = Forward()) t->FillRect(r);
}

void TRecordingCanvas::FrameRect(const TRect& r) {
  Log("FrameRect(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + ")" + BrushText());
  if (TCanvas* t = Forward()) t->FrameRect(r);
}

void TRecordingCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  Log("RoundRect(" + RectText(x1, y1, x2, y2) + "," + Pt(w, h) + ")" + FillText());
  if (TCanvas* t = Forward()) t->RoundRect(x1, y1, x2, y2, w, h);
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Log("Ellipse(" + RectText(x1, y1, x2, y2) + ")" + FillText());
  if (TCanvas* t = Forward()) t->Ellipse(x1, y1, x2, y2);
}

void TRecordingCanvas::Polygon(std::span<const TPoint> points) {
  Log("Polygon(" + PointsText(points) + ")" + FillText());
  if (TCanvas* t = Forward()) t->Polygon(points);
}

void TRecordingCanvas::Polyline(std::span<const TPoint> points) {
  Log("Polyline(" + PointsText(points) + ")" + PenText());
  if (TCanvas* t = Forward()) t->Polyline(points);
}

void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Log("Arc(" + RectText(x1, y1, x2, y2) + "," + RectText(x3, y3, x4, y4) + ")" + PenText());
  if (TCanvas* t = Forward()) t->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TRecordingCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Log("Chord(" + RectText(x1, y1, x2, y2) + "," + RectText(x3, y3, x4, y4) + ")" + FillText());
  if (TCanvas* t = Forward()) t->Chord(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TRecordingCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Log("Pie(" + RectText(x1, y1, x2, y2) + "," + RectText(x3, y3, x4, y4) + ")" + FillText());
  if (TCanvas* t = Forward()) t->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TRecordingCanvas::TextOut(int x, int y, std::string_view text) {
  Log("TextOut(" + Pt(x, y) + "," + Quoted(text) + ") font=" + DescribeFont(Font) + BrushText() +
      " align=" + AlignText(TextAlign));
  if (TCanvas* t = Forward()) t->TextOut(x, y, text);
}

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  Log("TextRect(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + "," + Pt(x, y) + "," + Quoted(text) +
      ") font=" + DescribeFont(Font) + BrushText());
  if (TCanvas* t = Forward()) t->TextRect(r, x, y, text);
}

// Measured from the font size and not the target, so text lays out the same with or without a
// target.
int TRecordingCanvas::TextWidth(std::string_view text) { return FixedTextWidth(Font, text); }

int TRecordingCanvas::TextHeight(std::string_view) { return FixedTextHeight(Font); }

TColor TRecordingCanvas::GetPixel(int x, int y) {
  // Without a target there are no pixels to read, so CLR_INVALID is returned.
  if (TCanvas* t = Forward()) return t->GetPixel(x, y);
  return CLR_INVALID;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor c) {
  Log("SetPixel(" + Pt(x, y) + "," + DescribeColor(c) + ")");
  if (TCanvas* t = Forward()) t->SetPixel(x, y, c);
}

void TRecordingCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  // Any style other than fsSurface is logged as "border".
  Log("FloodFill(" + Pt(x, y) + "," + DescribeColor(c) + "," + (style == fsSurface ? "surface" : "border") +
      ")" + BrushText());
  if (TCanvas* t = Forward()) t->FloodFill(x, y, c, style);
}

void TRecordingCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  Log("Draw(" + Pt(x, y) + "," + BitmapText(bitmap) + ")");
  if (TCanvas* t = Forward()) t->Draw(x, y, bitmap);
}

void TRecordingCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  Log("StretchDraw(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + "," + BitmapText(bitmap) + ")");
  if (TCanvas* t = Forward()) t->StretchDraw(r, bitmap);
}

void TRecordingCanvas::DrawFocusRect(const TRect& r) {
  Log("DrawFocusRect(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + ")");
  if (TCanvas* t = Forward()) t->DrawFocusRect(r);
}

void TRecordingCanvas::InvertRect(const TRect& r) {
  Log("InvertRect(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + ")");
  if (TCanvas* t = Forward()) t->InvertRect(r);
}

void TRecordingCanvas::PatInvert(const TRect& r) {
  Log("PatInvert(" + RectText(r.Left, r.Top, r.Right, r.Bottom) + ")" + BrushText());
  if (TCanvas* t = Forward()) t->PatInvert(r);
}

// With no target, the clip is the bounds given at construction.
TRect TRecordingCanvas::ClipRect() const { return target_ ? target_->ClipRect() : bounds_; }

}  // namespace velix
