/*
 * Interprets Windows metafile records onto a TCanvas in two passes driven by PlayWmf. A TPlayer
 * without a canvas walks every record, applying state and object changes and checking sizes,
 * counts and indexes, so damaged data throws EDamaged before anything is drawn; a second TPlayer
 * then replays the same bytes onto the canvas. Each TPlayer holds the current drawing state, a
 * stack of saved states and an object table sized by the header, and records create, select and
 * delete objects in it by index. PlayWmfFile reads only the bytes the header claims, then calls
 * PlayWmf.
 */
#include "platform/WmfPlayer.h"

#include "platform/BmpFile.h"
#include "platform/rtl/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

namespace velix {

namespace {

// A placeable header opens with this key and is 22 bytes long; the standard header after it is 18
// bytes (9 words).
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;

enum : uint16_t {
  kEof = 0x0000, kSaveDc = 0x001E, kSetBkColor = 0x0201, kSetBkMode = 0x0102,
  kSetTextColor = 0x0209, kSetTextAlign = 0x012E, kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C, kRestoreDc = 0x0127, kMoveTo = 0x0214, kLineTo = 0x0213,
  kRectangle = 0x041B, kEllipse = 0x0418, kRoundRect = 0x061C, kPolygon = 0x0324,
  kPolyline = 0x0325, kPolyPolygon = 0x0538, kArc = 0x0817, kChord = 0x0830, kPie = 0x081A,
  kSetPixel = 0x041F, kTextOut = 0x0521, kExtTextOut = 0x0A32, kCreatePen = 0x02FA,
  kCreateBrush = 0x02FC, kCreateFont = 0x02FB, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
  kCreatePalette = 0x00F7, kCreatePatternBrush = 0x01F9, kDibCreatePatternBrush = 0x0142,
  kCreateRegion = 0x06FF, kStretchDib = 0x0F43, kDibStretchBlt = 0x0B41, kDibBitBlt = 0x0940,
};

// Thrown by any check on damaged data; PlayWmf turns it into false plus the reason text.
class EDamaged {
 public:
  explicit EDamaged(std::string why) : Why(std::move(why)) {}
  std::string Why;
};

[[noreturn]] void Damaged(std::string why) { throw EDamaged(std::move(why)); }

uint16_t U16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> b, std::size_t at) {
  return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

// The parameter words of one record, every access checked against the record's size.
class TParams {
 public:
  explicit TParams(std::span<const uint8_t> bytes) : Bytes_(bytes) {}
  std::size_t Count() const { return Bytes_.size() / 2; }
  // Every reader goes through Need, so a record shorter than the field asked for throws instead of
  // reading into the next record.
  void Need(std::size_t words) const {
    if (words > Count()) Damaged("record too short");
  }
  int16_t S(std::size_t i) const {
    Need(i + 1);
    return static_cast<int16_t>(U16(Bytes_, 2 * i));
  }
  uint16_t U(std::size_t i) const { return static_cast<uint16_t>(S(i)); }
  uint32_t L(std::size_t i) const { return U(i) | (static_cast<uint32_t>(U(i + 1)) << 16); }
  // n counts bytes, not words: text and bitmap data are byte runs that start at a word boundary.
  std::span<const uint8_t> BytesFrom(std::size_t word, std::size_t n) const {
    Need(word);
    if (n > Bytes_.size() - 2 * word) Damaged("record too short for its data");
    return Bytes_.subspan(2 * word, n);
  }
  std::span<const uint8_t> RestFrom(std::size_t word) const {
    Need(word);
    return Bytes_.subspan(2 * word);
  }

 private:
  std::span<const uint8_t> Bytes_;
};

// Free marks an empty slot; Other holds palettes, pattern brushes and regions, which take an index
// but are never applied.
enum class TObjectKind { Free, Pen, Brush, Font, Other };
struct TObject {
  TObjectKind Kind = TObjectKind::Free;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  int FontHeight = 0;  // logical units, the sign as stored
};

struct TState {
  TPen Pen;
  TBrush Brush;
  TFont Font;
  int FontHeight = -12;
  TColor TextColor = clBlack;
  TColor BkColor = clWhite;
  bool Transparent = false;
  unsigned Align = 0;
  int OrgX = 0, OrgY = 0, ExtX = 1, ExtY = 1;
  TPoint Pos;
};

class TPlayer {
 public:
  TPlayer(std::span<const uint8_t> file, TCanvas* canvas, const TRect& target)
      : File_(file), Canvas_(canvas), Target_(target) {}

  // Each record starts with its size in words (32 bits, the 6-byte record header included) and its
  // function; a 5-word record has 4 parameter bytes, and the next record starts 10 bytes further
  // on.
  void Run() {
    std::size_t at = Header();
    while (true) {
      // The size checks come before the record is sliced, so the parameter span never reaches past
      // the file's end.
      if (File_.size() - at < 6) Damaged("records end without end record");
      const uint32_t words = U32(File_, at);
      const uint16_t function = U16(File_, at + 4);
      if (words < 3) Damaged("record size below 3 words");
      if (words > (File_.size() - at) / 2) Damaged("record beyond the end of the file");
      const TParams p(File_.subspan(at + 6, static_cast<std::size_t>(words) * 2 - 6));
      if (function == kEof) return;
      Record(function, p);
      at += static_cast<std::size_t>(words) * 2;
    }
  }

 private:
  // The headers; returns where the records start.
  std::size_t Header() {
    std::size_t at = 0;
    // With a placeable header, its bounding box (words 3 to 6) becomes the window origin and
    // extent; without one, the extent equals the target size, so logical units map one to one onto
    // pixels until a SetWindowExt record changes that.
    if (File_.size() >= 4 && U32(File_, 0) == kPlaceableKey) {
      if (File_.size() < kPlaceableSize) Damaged("placeable header cut short");
      const int left = static_cast<int16_t>(U16(File_, 6)), top = static_cast<int16_t>(U16(File_, 8));
      const int right = static_cast<int16_t>(U16(File_, 10)), bottom = static_cast<int16_t>(U16(File_, 12));
      S_.OrgX = left;
      S_.OrgY = top;
      S_.ExtX = right - left;
      S_.ExtY = bottom - top;
      at = kPlaceableSize;
    } else {
      S_.ExtX = std::max(1, Target_.Width());
      S_.ExtY = std::max(1, Target_.Height());
    }
    if (File_.size() - at < kHeaderSize) Damaged("metafile header cut short");
    const uint16_t type = U16(File_, at), headerWords = U16(File_, at + 2);
    if ((type != 1 && type != 2) || headerWords != 9) Damaged("no metafile header");
    // Word 5 of the standard header is the number of object slots, and each create record needs a
    // free one.
    Objects_.resize(U16(File_, at + 10));
    return at + kHeaderSize;
  }

  int MapX(int x) const { return Map(x, S_.OrgX, S_.ExtX, Target_.Left, Target_.Width()); }
  int MapY(int y) const { return Map(y, S_.OrgY, S_.ExtY, Target_.Top, Target_.Height()); }
  // Scales linearly: with origin 0, extent 1000, target left 10 and width 200, v = 500 gives 10 +
  // 500·200/1000 = 110. The result is clamped to the int range before rounding, so a distant
  // coordinate cannot overflow.
  static int Map(int v, int org, int ext, int start, int size) {
    if (ext == 0) Damaged("window extent 0");
    const double d = start + static_cast<double>(v - org) * size / ext;
    return static_cast<int>(std::lround(std::clamp(d, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX))));
  }
  // For sizes rather than positions: they are scaled by the same ratio with no origin and made
  // positive, so a negative extent does not flip them.
  int ScaleX(int v) const { return static_cast<int>(std::lround(std::abs(static_cast<double>(v) * Target_.Width() / S_.ExtX))); }
  int ScaleY(int v) const { return static_cast<int>(std::lround(std::abs(static_cast<double>(v) * Target_.Height() / S_.ExtY))); }

  static TColor Colour(uint32_t ref) { return ref & 0x00FFFFFF; }

  // Reads `count` points from word `first` on.
  std::vector<TPoint> Points(const TParams& p, std::size_t first, std::size_t count) const {
    // All 2·count words are checked at once before any point is read.
    p.Need(first + 2 * count);
    std::vector<TPoint> pts(count);
    for (std::size_t i = 0; i < count; ++i) pts[i] = {MapX(p.S(first + 2 * i)), MapY(p.S(first + 2 * i + 1))};
    return pts;
  }

  void UseTools() {
    if (!Canvas_) return;
    Canvas_->Pen = S_.Pen;
    // The stored pen width is in logical units and is scaled by the horizontal ratio.
    Canvas_->Pen.Width = std::max(1, ScaleX(S_.Pen.Width));  // width 0: one pixel
    Canvas_->Brush = S_.Brush;
    Canvas_->BrushOrigin = {Target_.Left, Target_.Top};
  }

  // Takes the lowest free index, the same rule TWmfCanvas::CreateObject uses when it writes
  // objects.
  int CreateSlot() {
    for (std::size_t i = 0; i < Objects_.size(); ++i)
      if (Objects_[i].Kind == TObjectKind::Free) return static_cast<int>(i);
    Damaged("more objects than the header announces");
  }
  TObject& Slot(uint16_t index) {
    if (index >= Objects_.size() || Objects_[index].Kind == TObjectKind::Free)
      Damaged("object index " + std::to_string(index) + " not in use");
    return Objects_[index];
  }

  void CreatePen(const TParams& p) {
    TObject o;
    o.Kind = TObjectKind::Pen;
    // Only the low four bits of the style are read; values 7 to 15 fall back to a solid pen.
    const uint16_t style = p.U(0) & 0x0F;
    static constexpr TPenStyle kStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
    o.Pen.Style = style < 7 ? kStyles[style] : psSolid;
    // Word 2, the vertical width, is skipped, and the colour follows in words 3 and 4; a negative
    // width becomes 0.
    o.Pen.Width = std::max<int>(0, p.S(1));
    o.Pen.Color = Colour(p.L(3));
    Objects_[static_cast<std::size_t>(CreateSlot())] = o;
  }
  void CreateBrush(const TParams& p) {
    TObject o;
    o.Kind = TObjectKind::Brush;
    const uint16_t style = p.U(0);
    o.Brush.Color = Colour(p.L(1));
    const uint16_t hatch = p.U(3);
    // Style 1 is a hollow brush, and style 2 with a hatch of 0 to 5 picks the hatch style counted
    // from bsHorizontal; every other style, pattern brushes included, is drawn solid in the stored
    // colour.
    if (style == 1)
      o.Brush.Style = bsClear;
    else if (style == 2 && hatch <= 5)
      o.Brush.Style = static_cast<TBrushStyle>(bsHorizontal + hatch);
    else
      o.Brush.Style = bsSolid;
    Objects_[static_cast<std::size_t>(CreateSlot())] = o;
  }
  void CreateFont(const TParams& p) {
    TObject o;
    o.Kind = TObjectKind::Font;
    // Height is in word 0 and word 2 is taken as the orientation. A weight in word 4 of 600 or
    // more means bold, the two bytes of word 5 hold italic and underline, and the low byte of word
    // 6 holds strike-out.
    o.FontHeight = p.S(0);
    o.Font.Orientation = p.S(2);
    o.Font.Style = static_cast<TFontStyles>((p.S(4) >= 600 ? fsBold : 0) |
                                            ((p.U(5) & 0xFF) ? fsItalic : 0) |
                                            ((p.U(5) >> 8) ? fsUnderline : 0) |
                                            ((p.U(6) & 0xFF) ? fsStrikeOut : 0));
    // The face name starts at word 9 and ends at the first zero byte or after 32 bytes; an empty
    // name leaves the default font name.
    const auto face = p.RestFrom(9);
    std::string name;
    for (std::size_t i = 0; i < face.size() && i < 32 && face[i] != 0; ++i) name.push_back(static_cast<char>(face[i]));
    if (!name.empty()) o.Font.Name = rtl::Cp1252ToUtf8(name);
    Objects_[static_cast<std::size_t>(CreateSlot())] = o;
  }
  // Records this player cannot use still take a slot, so the indexes of later objects stay
  // aligned.
  void CreateOther() {
    TObject o;
    o.Kind = TObjectKind::Other;
    Objects_[static_cast<std::size_t>(CreateSlot())] = o;
  }
  void Select(uint16_t index) {
    const TObject& o = Slot(index);
    if (o.Kind == TObjectKind::Pen) S_.Pen = o.Pen;
    if (o.Kind == TObjectKind::Brush) S_.Brush = o.Brush;
    if (o.Kind == TObjectKind::Font) {
      S_.Font = o.Font;
      S_.FontHeight = o.FontHeight;
    }
  }

  void Text(int x, int y, std::span<const uint8_t> bytes) {
    if (!Canvas_) return;
    std::string text(bytes.begin(), bytes.end());
    Canvas_->Font = S_.Font;
    Canvas_->Font.Color = S_.TextColor;
    // A height of 0 falls back to 12 logical units. The size is scaled vertically, kept at 1 or
    // more, and keeps its stored sign: -12 in an extent of 1000 drawn 500 pixels high gives -6.
    const int h = std::max(1, ScaleY(S_.FontHeight == 0 ? 12 : S_.FontHeight));
    Canvas_->Font.SetHeight(S_.FontHeight < 0 ? -h : h);
    Canvas_->Brush.Style = S_.Transparent ? bsClear : bsSolid;
    Canvas_->Brush.Color = S_.BkColor;
    Canvas_->Brush.Bitmap = nullptr;
    // Only the centring and baseline bits are passed on. The canvas alignment is put back
    // afterwards because PlayWmf restores only the pen, brush and font.
    const unsigned saved = Canvas_->TextAlign;
    Canvas_->TextAlign = S_.Align & (TA_CENTER | TA_BASELINE);
    Canvas_->TextOut(MapX(x), MapY(y), rtl::Cp1252ToUtf8(text));
    Canvas_->TextAlign = saved;
  }

  void Dib(std::span<const uint8_t> dib, int srcX, int srcY, int srcW, int srcH, int x, int y,
           int w, int h, bool srcFromBottom) {
    // A file header in front of the packed bitmap lets the bitmap reader check the rest.
    if (dib.size() < 40) Damaged("bitmap header cut short");
    // From the 40-byte info header: its size, the bit count at byte 14, the compression at 16 and
    // the colour count at 32. A count of 0 with up to 8 bits means the full table, for example 256
    // entries for 8 bits.
    const uint32_t headerSize = U32(dib, 0);
    const uint16_t bits = U16(dib, 14);
    const uint32_t compression = U32(dib, 16);
    uint32_t colours = U32(dib, 32);
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    if (headerSize < 40 || headerSize > dib.size() || colours > 256) Damaged("bitmap header damaged");
    // Pixel data starts at 14 + header + 4·colours, plus 12 bytes of bit masks for compression 3
    // with a 40-byte header; an 8-bit bitmap with a full table gives 14 + 40 + 1024 = 1078.
    const uint64_t offset = 14ull + headerSize + 4ull * colours + (compression == 3 && headerSize == 40 ? 12 : 0);
    if (offset > 14ull + dib.size()) Damaged("bitmap colour table cut short");
    std::vector<uint8_t> file(14 + dib.size());
    const uint32_t total = static_cast<uint32_t>(file.size());
    file[0] = 'B';
    file[1] = 'M';
    for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<uint8_t>(total >> (8 * i));
    for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    TBitmap bitmap;
    std::string why;
    // Decoding also runs in the checking pass, so a damaged bitmap makes the whole file be
    // refused.
    if (!DecodeBmp(file, bitmap, &why)) Damaged("bitmap: " + why);
    if (!Canvas_) return;
    // The source part of the bitmap, clipped to it.
    const int top = srcFromBottom ? bitmap.Height() - srcY - srcH : srcY;
    const TRect src = IntersectRect({srcX, top, srcX + srcW, top + srcH}, {0, 0, bitmap.Width(), bitmap.Height()});
    if (src.IsEmpty()) return;
    TBitmap part(src.Width(), src.Height());
    for (int yy = 0; yy < src.Height(); ++yy)
      for (int xx = 0; xx < src.Width(); ++xx) part.SetPixel(xx, yy, bitmap.Pixel(src.Left + xx, src.Top + yy));
    int x1 = MapX(x), y1 = MapY(y), x2 = MapX(x + w), y2 = MapY(y + h);
    // A negative width or height, or a flipped extent, gives reversed corners; they are put in
    // order, and an empty area draws nothing.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 > x1 && y2 > y1) Canvas_->StretchDraw({x1, y1, x2, y2}, part);
  }

  void EightPoint(uint16_t function, const TParams& p) {
    // The word count is checked before the canvas test, so the checking pass also refuses a short
    // record. Points are stored last first: words 6 and 7 hold the first corner's y and x.
    p.Need(8);
    if (!Canvas_) return;
    UseTools();
    const int x4 = MapX(p.S(1)), y4 = MapY(p.S(0)), x3 = MapX(p.S(3)), y3 = MapY(p.S(2));
    const int x2 = MapX(p.S(5)), y2 = MapY(p.S(4)), x1 = MapX(p.S(7)), y1 = MapY(p.S(6));
    if (function == kArc) Canvas_->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    if (function == kChord) Canvas_->Chord(x1, y1, x2, y2, x3, y3, x4, y4);
    if (function == kPie) Canvas_->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
  }

  void Record(uint16_t function, const TParams& p) {
    switch (function) {
      case kSetWindowOrg: S_.OrgY = p.S(0), S_.OrgX = p.S(1); break;
      case kSetWindowExt:
        S_.ExtY = p.S(0), S_.ExtX = p.S(1);
        if (S_.ExtX == 0 || S_.ExtY == 0) Damaged("window extent 0");
        break;
      case kSetBkMode: S_.Transparent = p.U(0) == 1; break;
      case kSetBkColor: S_.BkColor = Colour(p.L(0)); break;
      case kSetTextColor: S_.TextColor = Colour(p.L(0)); break;
      case kSetTextAlign: S_.Align = p.U(0); break;
      case kSaveDc: Saved_.push_back(S_); break;
      case kRestoreDc: {
        // 0 does nothing; a negative n counts back from the newest saved state and a positive n
        // counts from the oldest. With three saved states, -1 restores the third and keeps two, 2
        // restores the second and keeps one, and -4 or 4 changes nothing.
        const int n = p.S(0);
        if (n == 0) break;
        std::size_t keep = n < 0 ? (Saved_.size() >= static_cast<std::size_t>(-n) ? Saved_.size() + n : Saved_.size())
                                 : static_cast<std::size_t>(std::max(n - 1, 0));
        if (keep < Saved_.size()) {
          S_ = Saved_[keep];
          Saved_.resize(keep);
        }
        break;
      }
      // Word counts are checked before a slot is taken, so a short record never leaves an object
      // half filled.
      case kCreatePen: p.Need(5); CreatePen(p); break;
      case kCreateBrush: p.Need(4); CreateBrush(p); break;
      case kCreateFont: p.Need(9); CreateFont(p); break;
      case kCreatePalette: case kCreatePatternBrush: case kDibCreatePatternBrush: case kCreateRegion:
        CreateOther();
        break;
      case kSelectObject: Select(p.U(0)); break;
      case kDeleteObject: Slot(p.U(0)) = TObject{}; break;
      // The position is kept in logical units and mapped only when a line is drawn, so later
      // window changes still apply to it.
      case kMoveTo: S_.Pos = {p.S(1), p.S(0)}; break;
      case kLineTo: {
        const TPoint to{p.S(1), p.S(0)};
        if (Canvas_) {
          UseTools();
          Canvas_->MoveTo(MapX(S_.Pos.X), MapY(S_.Pos.Y));
          Canvas_->LineTo(MapX(to.X), MapY(to.Y));
        }
        S_.Pos = to;
        break;
      }
      case kRectangle: case kEllipse: {
        // Points are read and mapped before the canvas test, so short records and zero extents
        // fail in the checking pass.
        const int x1 = MapX(p.S(3)), y1 = MapY(p.S(2)), x2 = MapX(p.S(1)), y2 = MapY(p.S(0));
        if (!Canvas_) break;
        UseTools();
        if (function == kRectangle) Canvas_->Rectangle(x1, y1, x2, y2);
        else Canvas_->Ellipse(x1, y1, x2, y2);
        break;
      }
      case kRoundRect: {
        const int x1 = MapX(p.S(5)), y1 = MapY(p.S(4)), x2 = MapX(p.S(3)), y2 = MapY(p.S(2));
        // Words 0 and 1 are the height and width of the corner ellipse, scaled as sizes.
        const int w = ScaleX(p.S(1)), h = ScaleY(p.S(0));
        if (!Canvas_) break;
        UseTools();
        Canvas_->RoundRect(x1, y1, x2, y2, w, h);
        break;
      }
      case kPolygon: case kPolyline: {
        const int count = p.S(0);
        if (count < 0) Damaged("negative point count");
        const auto pts = Points(p, 1, static_cast<std::size_t>(count));
        if (!Canvas_ || pts.size() < 2) break;
        UseTools();
        if (function == kPolygon) Canvas_->Polygon(pts);
        else Canvas_->Polyline(pts);
        break;
      }
      case kPolyPolygon: {
        const int polys = p.S(0);
        if (polys < 0) Damaged("negative polygon count");
        p.Need(1 + static_cast<std::size_t>(polys));
        // Word 0 counts the polygons, the next words hold their point counts, and all points
        // follow in order. With two polygons of 3 and 4 points, the counts are in words 1 and 2,
        // the first polygon's points in words 3 to 8 and the second's in words 9 to 16.
        std::size_t at = 1 + static_cast<std::size_t>(polys);
        for (int k = 0; k < polys; ++k) {
          const int count = p.S(1 + static_cast<std::size_t>(k));
          if (count < 0) Damaged("negative point count");
          const auto pts = Points(p, at, static_cast<std::size_t>(count));
          at += 2 * static_cast<std::size_t>(count);
          if (Canvas_ && pts.size() >= 2) {
            UseTools();
            Canvas_->Polygon(pts);
          }
        }
        break;
      }
      case kArc: case kChord: case kPie: EightPoint(function, p); break;
      case kSetPixel: {
        const TColor c = Colour(p.L(0));
        const int x = MapX(p.S(3)), y = MapY(p.S(2));
        if (Canvas_) Canvas_->SetPixel(x, y, c);
        break;
      }
      case kTextOut: {
        const int len = p.S(0);
        if (len < 0) Damaged("negative text length");
        // The text is padded to whole words: a length of 5 takes 3 words, so y is at word 4 and x
        // at word 5.
        const std::size_t words = (static_cast<std::size_t>(len) + 1) / 2;
        const auto bytes = p.BytesFrom(1, static_cast<std::size_t>(len));
        Text(p.S(2 + words), p.S(1 + words), bytes);
        break;
      }
      case kExtTextOut: {
        const int y = p.S(0), x = p.S(1), len = p.S(2);
        const uint16_t options = p.U(3);
        if (len < 0) Damaged("negative text length");
        // After y, x, length and options, either flag inserts a 4-word rectangle before the text;
        // any width array after the text is not read.
        const std::size_t first = (options & 0x0006) ? 8 : 4;  // a clip or opaque rectangle
        Text(x, y, p.BytesFrom(first, static_cast<std::size_t>(len)));
        break;
      }
      // The source rectangle is in words 3 to 6 (height, width, y, x), the destination in words 7
      // to 10, and the packed bitmap starts at word 11.
      case kStretchDib:
        p.Need(11);
        Dib(p.RestFrom(11), p.S(6), p.S(5), p.S(4), p.S(3), p.S(10), p.S(9), p.S(8), p.S(7), true);
        break;
      // Same layout one word shorter, with no usage word; here the source y counts from the top.
      case kDibStretchBlt:
        if (p.Count() <= 10) break;  // a pattern blt without bitmap
        Dib(p.RestFrom(10), p.S(5), p.S(4), p.S(3), p.S(2), p.S(9), p.S(8), p.S(7), p.S(6), false);
        break;
      case kDibBitBlt:
        // Without stretching, the destination size is also the source size (words 4 and 5), and
        // the bitmap starts at word 8.
        if (p.Count() <= 8) break;
        Dib(p.RestFrom(8), p.S(3), p.S(2), p.S(5), p.S(4), p.S(7), p.S(6), p.S(5), p.S(4), false);
        break;
      default: break;  // a record this player does not draw
    }
  }

  std::span<const uint8_t> File_;
  TCanvas* Canvas_;
  TRect Target_;
  TState S_;
  std::vector<TState> Saved_;
  std::vector<TObject> Objects_;
};

}  // namespace

bool PlayWmf(std::span<const uint8_t> file, TCanvas& canvas, const TRect& target, std::string* error) {
  try {
    TPlayer(file, nullptr, target).Run();  // the whole file checked before anything is drawn
    // Pen, brush and font are saved before drawing and put back afterwards, because the records
    // change them on the canvas.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    const TFont font = canvas.Font;
    TPlayer(file, &canvas, target).Run();
    canvas.Pen = pen;
    canvas.Brush = brush;
    canvas.Font = font;
    return true;
  } catch (const EDamaged& e) {
    if (error) *error = e.Why;
    return false;
  }
}

bool PlayWmfFile(const std::string& path, TCanvas& canvas, const TRect& target, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) {
    if (error) *error = "read failed";
    return false;
  }
  const auto length = static_cast<uint64_t>(end);
  // Only what the metafile header names (its size in words) is read: a file that is no
  // metafile is refused from its first bytes, and a large one costs no more than its records.
  uint64_t wanted = std::min<uint64_t>(length, kPlaceableSize + kHeaderSize);
  std::vector<uint8_t> head(static_cast<std::size_t>(wanted));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  const std::size_t at = head.size() >= 4 && U32(head, 0) == kPlaceableKey ? kPlaceableSize : 0;
  if (head.size() >= at + kHeaderSize) {
    const uint16_t type = U16(head, at), headerWords = U16(head, at + 2);
    if ((type == 1 || type == 2) && headerWords == 9)
      wanted = std::min<uint64_t>(length, std::max<uint64_t>(wanted, at + 2ull * U32(head, at + 6)));
  }
  std::vector<uint8_t> bytes;
  try {
    // A size field far larger than memory allows fails here and is reported rather than thrown.
    bytes.resize(static_cast<std::size_t>(wanted));
  } catch (const std::bad_alloc&) {
    if (error) *error = "file too large";
    return false;
  }
  // The first read may have hit end of file on a file shorter than 40 bytes, so the flags are
  // cleared before seeking back.
  in.clear();
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<uint64_t>(in.gcount()) != wanted) {
    if (error) *error = "read failed";
    return false;
  }
  return PlayWmf(bytes, canvas, target, error);
}

}  // namespace velix
