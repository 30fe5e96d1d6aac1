/*
 * Records drawing calls as Windows metafile records, each one appended to words_ as 16-bit words.
 * Pen, brush and font become object records only when they differ from the last ones written, and
 * each new object is selected before the one it replaces is deleted. Consecutive LineTo segments
 * are gathered in path_ and written as one polyline before any other record. Bytes wraps the
 * records in a placeable header, a standard header and an end record, and SaveToFile writes them
 * out.
 */
#include "platform/WmfWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/FileKind.h"
#include "platform/LostLetters.h"
#include "platform/SystemErrorText.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix {
namespace {

// Record functions.
constexpr uint16_t kSetBkMode = 0x0102, kSetTextAlign = 0x012E, kSetTextColor = 0x0209,
                   kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSelectObject = 0x012D,
                   kDeleteObject = 0x01F0, kCreatePen = 0x02FA, kCreateBrush = 0x02FC,
                   kCreateFont = 0x02FB, kPolyline = 0x0325, kPolygon = 0x0324, kRectangle = 0x041B,
                   kEllipse = 0x0418, kRoundRect = 0x061C, kArc = 0x0817, kPie = 0x081A, kChord = 0x0830,
                   kTextOut = 0x0521,
                   kSetPixel = 0x041F, kStretchDib = 0x0F43;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Clamps to the 16-bit range that records hold, so 40000 becomes 32767; Lo and Hi split a 32-bit
// value into two words, stored low first.
int16_t S(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }
int16_t Lo(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int16_t Hi(uint32_t v) { return static_cast<int16_t>(v >> 16); }

// Formed in 64 bits and held within int: a picture may store a font of billions of points.
int FontPixels(const TFont& f) { return std::max(1, HeldInt((int64_t{f.Size} * 96 + 36) / 72)); }

}  // namespace

// Sets origin 0,0 and an extent of the canvas size, so drawing coordinates are pixels of the
// picture; text backgrounds are made transparent.
TWmfCanvas::TWmfCanvas(int width, int height) : width_(width), height_(height) {
  Record(kSetWindowOrg, {0, 0});              // y, x
  Record(kSetWindowExt, {S(height), S(width)});
  Record(kSetBkMode, {1});                    // transparent
}

void TWmfCanvas::Record(uint16_t function, const std::vector<int16_t>& params) {
  // The size in words includes the 3-word record header, so 2 parameters make a 5-word record. The
  // largest size is kept for the file header.
  const uint32_t size = 3 + static_cast<uint32_t>(params.size());
  words_.push_back(static_cast<uint16_t>(size & 0xFFFF));
  words_.push_back(static_cast<uint16_t>(size >> 16));
  words_.push_back(function);
  for (int16_t p : params) words_.push_back(static_cast<uint16_t>(p));
  maxRecord_ = std::max(maxRecord_, size);
}

int TWmfCanvas::CreateObject(uint16_t function, const std::vector<int16_t>& params) {
  Record(function, params);
  // Reuses the lowest free slot, the same rule TPlayer's CreateSlot applies when reading, so the
  // returned index matches the one a player assigns.
  auto free = std::find(slots_.begin(), slots_.end(), false);
  const int slot = static_cast<int>(free - slots_.begin());
  if (free == slots_.end())
    slots_.push_back(true);
  else
    *free = true;
  return slot;
}

void TWmfCanvas::Select(int& current, int created) {
  // The new object is selected before the old one is deleted, so a selected object is never
  // deleted; a current below 0 means nothing was selected yet.
  Record(kSelectObject, {S(created)});
  if (current >= 0) {
    Record(kDeleteObject, {S(current)});
    slots_[static_cast<size_t>(current)] = false;
  }
  current = created;
}

void TWmfCanvas::UsePen() {
  if (havePen_ && Pen == lastPen_) return;
  // A pending path is written before the new pen's records, so it keeps the pen it was gathered
  // with.
  FlushPath();
  lastPen_ = Pen;
  havePen_ = true;
  static constexpr int16_t kStyles[] = {0, 1, 2, 3, 4, 5, 6};
  const int16_t style = kStyles[std::min<int>(Pen.Style, 6)];
  // The order is style, width (at least 1), a zero vertical width, then the colour's two words,
  // the layout TPlayer reads back.
  Select(pen_, CreateObject(kCreatePen, {style, S(std::max(1, Pen.Width)), 0, Lo(Pen.Color), Hi(Pen.Color)}));
}

void TWmfCanvas::UseBrush() {
  if (haveBrush_ && Brush == lastBrush_) return;
  FlushPath();
  lastBrush_ = Brush;
  haveBrush_ = true;
  int16_t style = 0, hatch = 0;  // BS_SOLID
  if (Brush.Style == bsClear) style = 1;  // BS_NULL
  else if (Brush.Style != bsSolid) style = 2, hatch = static_cast<int16_t>(Brush.Style - bsHorizontal);
  Select(brush_, CreateObject(kCreateBrush, {style, Lo(Brush.Color), Hi(Brush.Color), hatch}));
}

void TWmfCanvas::UseFont() {
  if (!haveFont_ || !(Font == lastFont_)) {
    FlushPath();
    lastFont_ = Font;
    haveFont_ = true;
    // The height is stored as negative pixels, and escapement and orientation both take
    // Orientation. Italic goes in the low byte of word 5 and underline in its high byte.
    std::vector<int16_t> p = {S(-FontPixels(Font)), 0, S(Font.Orientation), S(Font.Orientation),
                              S((Font.Style & fsBold) ? 700 : 400),
                              static_cast<int16_t>(((Font.Style & fsItalic) ? 1 : 0) |
                                                   ((Font.Style & fsUnderline) ? 0x100 : 0)),
                              static_cast<int16_t>((Font.Style & fsStrikeOut) ? 1 : 0), 0, 0};
    // The name is converted to code page 1252, with unmapped letters gathered in lacking_. It is
    // cut to 31 bytes, ended with a zero and padded to whole words, so a five-letter name takes 3
    // words.
    std::string face = rtl::Utf8ToCp1252(Font.Name, lacking_).substr(0, 31);
    face.push_back('\0');
    if (face.size() % 2) face.push_back('\0');
    for (size_t i = 0; i < face.size(); i += 2)
      p.push_back(static_cast<int16_t>(static_cast<uint8_t>(face[i]) | (static_cast<uint8_t>(face[i + 1]) << 8)));
    Select(font_, CreateObject(kCreateFont, p));
  }
  // Text colour is its own record, written only when it changes.
  if (textColour_ != Font.Color) {
    textColour_ = Font.Color;
    Record(kSetTextColor, {Lo(Font.Color), Hi(Font.Color)});
  }
}

void TWmfCanvas::FlushPath() {
  if (path_.size() >= 2) PointRecord(kPolyline, path_);
  path_.clear();
}

void TWmfCanvas::PointRecord(uint16_t function, std::span<const TPoint> points) {
  std::vector<int16_t> p{S(static_cast<int>(points.size()))};
  for (const TPoint& pt : points) p.push_back(S(pt.X)), p.push_back(S(pt.Y));
  Record(function, p);
}

void TWmfCanvas::MoveTo(int x, int y) {
  // Moving to the path's last point keeps the path open: LineTo(10,10), MoveTo(10,10),
  // LineTo(20,20) give one three-point polyline, and any other move ends it.
  if (path_.empty() || !(path_.back() == TPoint{x, y})) FlushPath();
  TCanvas::MoveTo(x, y);
}

void TWmfCanvas::LineTo(int x, int y) {
  if (Pen.Style == psClear || Pen.Mode == pmNop) {
    PenPos = {x, y};
    return;
  }
  // UsePen runs before the point is added, so a pen change writes out the old path first.
  UsePen();
  if (path_.empty()) path_.push_back(PenPos);
  path_.push_back({x, y});
  PenPos = {x, y};
}

void TWmfCanvas::Polyline(std::span<const TPoint> points) {
  UsePen();
  // Flushing here keeps an already gathered path ahead of this record even when the pen did not
  // change.
  FlushPath();
  if (points.size() >= 2) PointRecord(kPolyline, points);
}

void TWmfCanvas::Polygon(std::span<const TPoint> points) {
  UsePen();
  UseBrush();
  FlushPath();
  if (points.size() >= 2) PointRecord(kPolygon, points);
}

void TWmfCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  UsePen();
  UseBrush();
  FlushPath();
  // Parameters are stored last first, bottom-right corner before top-left.
  Record(kRectangle, {S(y2), S(x2), S(y1), S(x1)});
}

void TWmfCanvas::FillRect(const TRect& r) {
  // A rectangle in the brush colour without outline: a pen of the brush colour around it.
  const TPen saved = Pen;
  // An outline in the brush colour hides the border; a clear brush draws nothing, and the pen is
  // restored in either case.
  Pen = TPen{Brush.Color, 1, Brush.Style == bsClear ? psClear : psSolid, pmCopy};
  if (Brush.Style != bsClear) {
    Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  Pen = saved;
}

void TWmfCanvas::FrameRect(const TRect& r) {
  const TPen savedPen = Pen;
  const TBrush savedBrush = Brush;
  // The outline takes the brush colour and the inside stays hollow; both tools are put back
  // afterwards.
  Pen = TPen{Brush.Color, 1, psSolid, pmCopy};
  Brush.Style = bsClear;
  Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  Pen = savedPen;
  Brush = savedBrush;
}

void TWmfCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  UsePen();
  UseBrush();
  FlushPath();
  Record(kRoundRect, {S(h), S(w), S(y2), S(x2), S(y1), S(x1)});
}

void TWmfCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  UsePen();
  UseBrush();
  FlushPath();
  Record(kEllipse, {S(y2), S(x2), S(y1), S(x1)});
}

void TWmfCanvas::EightPoint(uint16_t function, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  UsePen();
  UseBrush();
  FlushPath();
  Record(function, {S(y4), S(x4), S(y3), S(x3), S(y2), S(x2), S(y1), S(x1)});
}

void TWmfCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  EightPoint(kArc, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TWmfCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  EightPoint(kChord, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TWmfCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  EightPoint(kPie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TWmfCanvas::TextOut(int x, int y, std::string_view text) {
  FlushPath();
  UseFont();
  Record(kSetTextAlign, {static_cast<int16_t>(TextAlign)});
  std::string bytes = rtl::Utf8ToCp1252(text, lacking_);
  // The length is the byte count before padding; the bytes are packed two per word, low first, and
  // y and x follow them.
  std::vector<int16_t> p{S(static_cast<int>(bytes.size()))};
  if (bytes.size() % 2) bytes.push_back('\0');
  for (size_t i = 0; i < bytes.size(); i += 2)
    p.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  p.push_back(S(y));
  p.push_back(S(x));
  Record(kTextOut, p);
  PenPos.X = HeldInt(int64_t{x} + TextWidth(text));
}

void TWmfCanvas::TextRect(const TRect&, int x, int y, std::string_view text) { TextOut(x, y, text); }

int TWmfCanvas::TextWidth(std::string_view text) {
  size_t chars = 0;
  // Each byte that is not a UTF-8 continuation byte counts as one character.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  // Exact in a long double up to far beyond any text; a wider one measures the largest int.
  const long double width = (static_cast<long double>(chars) * FontPixels(Font) * 55 + 50) / 100;
  return width >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(width);
}

// Line height is 115 percent of the pixel height plus 1, so 13 pixels give 15.
int TWmfCanvas::TextHeight(std::string_view) { return HeldInt(int64_t{FontPixels(Font)} * 115 / 100 + 1); }

void TWmfCanvas::SetPixel(int x, int y, TColor c) {
  FlushPath();
  Record(kSetPixel, {Lo(c), Hi(c), S(y), S(x)});
}

void TWmfCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (TRect place; BitmapPlace(x, y, bitmap, place)) StretchDraw(place, bitmap);
}

void TWmfCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  FlushPath();
  const int w = bitmap.Width(), h = bitmap.Height();
  // 24-bit rows are padded to 4 bytes, so a width of 5 needs 15 bytes and takes 16.
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(40 + static_cast<size_t>(rowBytes) * h, 0);
  auto put32 = [&dib](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(w));
  put32(8, static_cast<uint32_t>(h));  // bottom-up rows
  dib[12] = 1;                         // planes
  dib[14] = 24;                        // bits per pixel
  put32(20, static_cast<uint32_t>(rowBytes * h));
  for (int y = 0; y < h; ++y) {
    // The height is stored as a positive number, so rows run bottom-up and picture row 0 is the
    // last row in the data.
    uint8_t* row = dib.data() + 40 + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      const TColor c = bitmap.Pixel(x, y);
      row[3 * x] = static_cast<uint8_t>(GetBValue(c));
      row[3 * x + 1] = static_cast<uint8_t>(GetGValue(c));
      row[3 * x + 2] = static_cast<uint8_t>(GetRValue(c));
    }
  }
  // Order: raster operation, colour usage, source height and width with the source origin at 0,0,
  // then destination height, width, top and left, then the bitmap. Its size is a multiple of 4, so
  // pairing bytes into words never runs past the end.
  std::vector<int16_t> p = {Lo(kSrcCopy), Hi(kSrcCopy), 0 /* RGB colours */, S(h), S(w), 0, 0,
                            S(int64_t{r.Bottom} - r.Top), S(int64_t{r.Right} - r.Left), S(r.Top), S(r.Left)};
  for (size_t i = 0; i < dib.size(); i += 2) p.push_back(static_cast<int16_t>(dib[i] | (dib[i + 1] << 8)));
  Record(kStretchDib, p);
}

std::string TWmfCanvas::Bytes() {
  FlushPath();
  std::vector<uint16_t> all;
  // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
  std::vector<uint16_t> ph = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(width_),
                              static_cast<uint16_t>(height_), 96, 0, 0};
  // The checksum is the XOR of the ten words before it.
  uint16_t sum = 0;
  for (uint16_t w : ph) sum ^= w;
  ph.push_back(sum);
  all.insert(all.end(), ph.begin(), ph.end());
  // The total in words covers the 9-word header, the records and the 3-word end record, but not
  // the placeable header.
  const uint32_t total = 9 + static_cast<uint32_t>(words_.size()) + 3;
  // At least 3 words (the end record) and at least 1 object slot are announced.
  const uint32_t maxRecord = std::max<uint32_t>(maxRecord_, 3);
  const uint16_t objects = static_cast<uint16_t>(std::max<size_t>(slots_.size(), 1));
  std::vector<uint16_t> header = {1, 9, 0x0300, static_cast<uint16_t>(total & 0xFFFF),
                                  static_cast<uint16_t>(total >> 16), objects,
                                  static_cast<uint16_t>(maxRecord & 0xFFFF),
                                  static_cast<uint16_t>(maxRecord >> 16), 0};
  all.insert(all.end(), header.begin(), header.end());
  all.insert(all.end(), words_.begin(), words_.end());
  all.insert(all.end(), {3, 0, 0});  // end of file
  std::string bytes;
  bytes.reserve(all.size() * 2);
  for (uint16_t w : all) bytes.push_back(static_cast<char>(w & 0xFF)), bytes.push_back(static_cast<char>(w >> 8));
  return bytes;
}

bool TWmfCanvas::SaveToFile(const std::string& fileName, TUiServices* messages, std::string* reason) {
  if (IsNonRegularFile(fileName)) {  // never renamed over a device or a FIFO
    if (reason) *reason = SystemErrorText(EEXIST);
    return false;
  }
  // Written beside the file and put in its place whole (through a symbolic link, the file it
  // leads to), as every save of the program.
  rtl::TTextWriter out{std::filesystem::path(fileName)};
  out.WriteBytes(Bytes());
  const bool ok = out.Commit();
  // The writer's own reason: a file another run holds is named as such, not by its lock's errno.
  if (reason) *reason = ok ? std::string() : out.FailureReason();
  if (ok) ReportLostLetters(messages, fileName, lacking_);
  return ok;
}

}  // namespace velix
