#pragma once
// The drawing surface every block face, connection, plot and animation element draws on.
// It keeps the names and the coordinate rules of the classic GDI canvas, so geometry written
// for it reads the same: rectangles exclude their right and bottom edge, a line does not set
// its end pixel, colours are 0x00BBGGRR. Implementations: TQtCanvas (platform/ui, screen,
// images, printer), TRecordingCanvas (text log for tests), TRasterCanvas (pixels, headless).
//
// State lives in the public Pen, Brush and Font members; each primitive reads the state it
// needs at the moment it is called. The tool structs compare by value, so an implementation
// that translates them into another API can keep the last translated copy and convert only
// when a tool really changed.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// ---- colours -----------------------------------------------------------------------------

using TColor = std::uint32_t;  // 0x00BBGGRR

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// A colour as files hold it: its 32 bits as a signed decimal integer, as the peers' readers
// take it (a system colour 0xFF00000F is -16777201).
constexpr int32_t StoredColour(TColor c) { return static_cast<int32_t>(c); }
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);
// The classic 3-D face colour; a fixed value here, not a lookup in a desktop theme.
inline constexpr TColor clBtnFace = RGB(192, 192, 192);

// ---- geometry ----------------------------------------------------------------------------

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive: TRect{0, 0, 10, 5} covers 10 x 5 pixels.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

TRect IntersectRect(const TRect& a, const TRect& b);

// ---- drawing tools -----------------------------------------------------------------------

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The sixteen raster operations of a pen, in the classic order (pmBlack = R2_BLACK - 1 ...).
enum TPenMode : std::uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TFillStyle : std::uint8_t { fsSurface, fsBorder };

class TBitmap;

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  // A pattern bitmap replaces Color and Style when set (8 x 8 tiles, as the classic pattern brush).
  std::shared_ptr<const TBitmap> Bitmap;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
  std::string Name = "Arial";
  int Size = 8;  // points; the pixel height follows from PixelsPerInch
  TColor Color = clBlack;
  TFontStyles Style = 0;
  int Orientation = 0;  // text angle in tenths of degrees, counter-clockwise
  int PixelsPerInch = 96;
  // Classic Height: negative = character height in pixels without internal leading.
  int Height() const;
  void SetHeight(int height);
  friend bool operator==(const TFont&, const TFont&) = default;
};

// What reading a pixel outside a canvas or bitmap gives.
inline constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// A plain pixel buffer, row by row from the top. Pixels outside read as CLR_INVALID and
// ignore writes.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill = clWhite);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height, TColor fill = clWhite);
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // The pixels of row y, left to right (empty outside): loops along a row without a bounds
  // check per pixel.
  std::span<TColor> Row(int y);
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // When Transparent is set, Draw and StretchDraw skip pixels of TransparentColor.
  bool Transparent = false;
  TColor TransparentColor = clSilver;
  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// A position or a size formed in 64 bits, held within int.
int HeldInt(int64_t v);

// Where a bitmap drawn with its top-left corner at (x, y) lies. False when its far edge lies
// beyond the int range: then it lies beyond every device and nothing of it can show.
bool BitmapPlace(int x, int y, const TBitmap& bitmap, TRect& place);

// The bitmap column (or row) of `size` that a stretch onto the span starting at `from`, `length`
// pixels long, shows at device pixel p (from <= p < from + length): the nearest below, formed
// in 64 bits, as a span may be longer than an int holds.
int StretchSource(int p, int from, int64_t length, int size);

// ---- text placement flags (the classic values) -------------------------------------------

// TextOut reference point.
inline constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;

// DrawText format flags.
inline constexpr unsigned DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                          DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                          DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;

// ---- the canvas --------------------------------------------------------------------------

// Implementations add `using TCanvas::Rectangle; using TCanvas::Ellipse;` so that the TRect
// forms stay callable on the derived type.
class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;           // the current point; MoveTo and LineTo move it
  TPoint BrushOrigin;      // where hatch and pattern tiles start
  unsigned TextAlign = TA_LEFT | TA_TOP;  // reference point of TextOut

  virtual ~TCanvas() = default;

  // Makes (x, y) the current point without drawing.
  virtual void MoveTo(int x, int y);
  // Draws with Pen from PenPos to (x, y), end pixel excluded; (x, y) becomes PenPos.
  virtual void LineTo(int x, int y) = 0;
  // Outline with Pen, inside with Brush; the rectangle excludes x2 and y2.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills r with Brush, no outline.
  virtual void FillRect(const TRect& r) = 0;
  // One-pixel frame of r in the Brush colour.
  virtual void FrameRect(const TRect& r) = 0;
  // Rectangle with corners rounded by an ellipse of w x h.
  virtual void RoundRect(int x1, int y1, int x2, int y2, int w, int h) = 0;
  // Ellipse inscribed in the bounding rectangle, outline Pen, inside Brush.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Closed outline through the points with Pen, inside (alternate fill) with Brush.
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // Open line through the points with Pen; PenPos is not used nor changed.
  virtual void Polyline(std::span<const TPoint> points) = 0;
  // Several polylines in one call: counts[i] points each, taken from `points` in turn.
  virtual void PolyPolyline(std::span<const TPoint> points, std::span<const int> counts);
  // Counter-clockwise elliptic arc in the bounding box from the radial through (x3, y3) to the
  // radial through (x4, y4); Arc outlines, Chord closes with a chord, Pie with two radii.
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  virtual void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;

  // Text in Font at (x, y) placed by TextAlign; the cell is filled with Brush unless bsClear.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // Text at (x, y) clipped to r; r is filled with Brush first unless bsClear.
  virtual void TextRect(const TRect& r, int x, int y, std::string_view text) = 0;
  // Advance width in pixels of the text in Font (UTF-8 in, orientation ignored).
  virtual int TextWidth(std::string_view text) = 0;
  // Cell height in pixels of Font.
  virtual int TextHeight(std::string_view text) = 0;
  TPoint TextExtent(std::string_view text) { return {TextWidth(text), TextHeight(text)}; }
  // Average character width of Font: the width of the 52 Latin letters divided by 52, rounded.
  virtual int AverageCharWidth();
  // Lays out the text in r by the DT_ flags (single line or broken at words) through TextRect;
  // with DT_CALCRECT it only sets r to the needed size. Returns the height of the text drawn.
  // DT_EXPANDTABS moves each tab on to the next multiple of eight average character widths from
  // the line's start; without it a tab is measured and drawn as the canvas's own text does.
  virtual int DrawText(std::string_view text, TRect& r, unsigned flags);

  // Pixels[x, y]: the colour at (x, y); CLR_INVALID outside or where the canvas keeps no pixels.
  virtual TColor GetPixel(int x, int y) = 0;
  // GetPixel of every pixel of r, row by row, into out (r's width times its height entries): one
  // call where a canvas can read its rows instead of a call per pixel.
  virtual void GetPixels(const TRect& r, std::span<TColor> out);
  // Pixels[x, y] := c.
  virtual void SetPixel(int x, int y, TColor c) = 0;
  // fsSurface fills the region of colour c around (x, y); fsBorder fills up to border colour c.
  virtual void FloodFill(int x, int y, TColor c, TFillStyle style) = 0;

  // Copies the bitmap with its top-left corner at (x, y), honouring its transparency.
  virtual void Draw(int x, int y, const TBitmap& bitmap) = 0;
  // Scales the bitmap into r (nearest pixel), honouring its transparency.
  virtual void StretchDraw(const TRect& r, const TBitmap& bitmap) = 0;

  // Dotted XOR frame; drawing it twice removes it.
  virtual void DrawFocusRect(const TRect& r) = 0;
  // Inverts every pixel of r.
  virtual void InvertRect(const TRect& r) = 0;
  // XORs the Brush (its colour or pattern bitmap) over r; a second call restores r.
  virtual void PatInvert(const TRect& r) = 0;

  // The area drawing can reach, in canvas coordinates.
  virtual TRect ClipRect() const = 0;
  // True when the drawing goes onto a printer page (faces and plots draw differently there).
  virtual bool IsPrinter() const { return false; }
  // Whether runs of solid 1-pixel segments may come as polylines (PolyPolyline) instead of one
  // MoveTo and LineTo each: the same pixels, far fewer calls on canvases with a cost per call.
  virtual bool JoinsSolidRuns() const { return false; }
  // Device pixels per inch, X horizontally and Y vertically (LOGPIXELSX/Y).
  virtual TPoint PixelsPerInch() const { return {96, 96}; }
};

// Number of characters of a UTF-8 text (code points; malformed bytes count one each).
int Utf8Length(std::string_view text);

}  // namespace velix
