#pragma once
// The base of every picture element: the shared fields (colours, line type, visibility by an
// input, comment), the 24 operations with their base behaviour, canvas preparation, the
// selection frame and design-mode selection and dragging.
#include "animation/StringGrid.h"
#include "animation/Variables.h"
#include "platform/Canvas.h"

#include <cmath>
#include <compare>
#include <concepts>
#include <optional>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velix::anx {

class TPicture;

// What an element can fail with while it draws; each element's paint guard catches it.
class EElementError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises the EElementError NInt gives for x: not finite, or beyond 32 bits.
[[noreturn]] void RaiseNIntFault(long double x);

// Nearest 32-bit integer, halves to even; raises EElementError for values that are not finite
// or do not fit, as an arithmetic error ends an element's drawing. Inline, as every point of a
// picture goes through it: an 80-bit argument passed to a call goes through memory, and a
// conversion to int switches the FPU's rounding mode twice; the x87 store below rounds in the
// current mode (to nearest, halves to even), as lrint does.
inline int32_t NInt(long double x) {
  if (!(x < 2147483647.5L && x >= -2147483648.5L)) RaiseNIntFault(x);  // NaN fails too
#if defined(__x86_64__) || defined(__i386__)
  int32_t r;
  __asm__("fistpl %0" : "=m"(r) : "t"(x) : "st");
  return r;
#else
  return static_cast<int32_t>(std::lrint(x));
#endif
}
// a + b and a - b of two coordinates, raising EElementError when the result leaves 32 bits.
inline int32_t AddCoordinates(int32_t a, int32_t b) { return NInt(static_cast<long double>(a) + b); }
inline int32_t SubtractCoordinates(int32_t a, int32_t b) { return NInt(static_cast<long double>(a) - b); }

// A coordinate or a size on its way to the canvas. Elements add, subtract and scale a few of
// them; that is done in 64 bits, so no sum of values that each fit 32 bits can overflow, and a
// value is checked only where it is handed on as a 32-bit integer (a point, a rectangle, a
// canvas call): one that does not fit raises EElementError there, which ends the element's
// drawing as any arithmetic error does.
class TCoordinate {
 public:
  constexpr TCoordinate() = default;
  template <std::integral T>
  constexpr TCoordinate(T v) : V(static_cast<int64_t>(v)) {}  // NOLINT: integers widen
  operator int32_t() const {  // NOLINT: checked narrowing; raises beyond 32 bits
    if (V > INT32_MAX || V < INT32_MIN) RaiseRange();
    return static_cast<int32_t>(V);
  }
  constexpr int64_t Wide() const { return V; }

  friend TCoordinate operator+(TCoordinate a, TCoordinate b) {
    int64_t r;
    if (__builtin_add_overflow(a.V, b.V, &r)) RaiseRange();
    return r;
  }
  friend TCoordinate operator-(TCoordinate a, TCoordinate b) {
    int64_t r;
    if (__builtin_sub_overflow(a.V, b.V, &r)) RaiseRange();
    return r;
  }
  friend TCoordinate operator*(TCoordinate a, TCoordinate b) {
    int64_t r;
    if (__builtin_mul_overflow(a.V, b.V, &r)) RaiseRange();
    return r;
  }
  friend TCoordinate operator/(TCoordinate a, TCoordinate b) { return Divided(a.V, b.V); }
  friend TCoordinate operator-(TCoordinate a) { return TCoordinate(0) - a; }
  template <std::integral T> friend TCoordinate operator+(TCoordinate a, T b) { return a + TCoordinate(b); }
  template <std::integral T> friend TCoordinate operator-(TCoordinate a, T b) { return a - TCoordinate(b); }
  template <std::integral T> friend TCoordinate operator*(TCoordinate a, T b) { return a * TCoordinate(b); }
  template <std::integral T> friend TCoordinate operator/(TCoordinate a, T b) { return a / TCoordinate(b); }
  template <std::integral T> friend TCoordinate operator+(T a, TCoordinate b) { return TCoordinate(a) + b; }
  template <std::integral T> friend TCoordinate operator-(T a, TCoordinate b) { return TCoordinate(a) - b; }
  template <std::integral T> friend TCoordinate operator*(T a, TCoordinate b) { return TCoordinate(a) * b; }
  template <std::integral T> friend TCoordinate operator/(T a, TCoordinate b) { return TCoordinate(a) / b; }
  TCoordinate& operator+=(TCoordinate b) { return *this = *this + b; }
  TCoordinate& operator-=(TCoordinate b) { return *this = *this - b; }

  friend constexpr bool operator==(TCoordinate a, TCoordinate b) { return a.V == b.V; }
  friend constexpr auto operator<=>(TCoordinate a, TCoordinate b) { return a.V <=> b.V; }
  template <std::integral T> friend constexpr bool operator==(TCoordinate a, T b) { return a.V == b; }
  template <std::integral T> friend constexpr auto operator<=>(TCoordinate a, T b) {
    return a.V <=> static_cast<int64_t>(b);
  }

 private:
  // Sums, differences and products are inline, as every point of a picture is formed of them;
  // the faults are raised out of line.
  [[noreturn]] static void RaiseRange();
  // a / b in 64 bits; raises EElementError on a division by zero or overflow.
  static TCoordinate Divided(int64_t a, int64_t b);
  int64_t V = 0;
};

// NInt of a coordinate or a size: any value that rounds into 32 bits (NInt raises beyond).
inline TCoordinate Coordinate(long double x) { return NInt(x); }

// Cosine and sine of an angle in radians for an element's geometry, which rounds them to pixels,
// with the 80-bit functions' results wherever the pixels could depend on them. The 80-bit
// functions reduce every angle beyond pi/4 by the long multiple-precision route and cost ten
// times the double ones; a double's result differs from theirs by about 1e-16 and rounds to
// another pixel only where the exact value is a tie. A multiple of a cosine or sine is a tie
// only by chance, unless the cosine or sine itself is 0, 1/2 or 1 in size (the only rational
// values they take at the angles pictures are built of: multiples of pi/6, pi/2): there, and
// for angles beyond a million radians, which would lose digits on the way to a double, the
// 80-bit functions are used.
struct TCosSin {
  long double Cos, Sin;
};
inline bool NearRationalCosSin(double v) {
  const double m = std::fabs(v);
  return m < 1e-9 || std::fabs(m - 0.5) < 1e-9 || std::fabs(m - 1) < 1e-9;
}
inline TCosSin CosSin(long double angle) {
  if (std::fabs(angle) <= 1e6L) {
    const double a = static_cast<double>(angle);
    const double c = std::cos(a), s = std::sin(a);
    if (!NearRationalCosSin(c) && !NearRationalCosSin(s)) return {c, s};
  }
  return {std::cos(angle), std::sin(angle)};
}

// A point or a rectangle from coordinates formed in 64 bits; raises where one does not fit.
inline TPoint PixelPoint(TCoordinate x, TCoordinate y) { return {x, y}; }
inline TRect PixelRect(TCoordinate l, TCoordinate t, TCoordinate r, TCoordinate b) { return {l, t, r, b}; }
// A design-mode drag of an element: an integer text moved by delta, the distance between two
// bounds' edges formed in 64 bits (bounds may lie the whole int range apart); a text that is no
// integer is left as it is.
void ShiftIntegerText(std::string& text, int64_t delta);
// Bounds moved by (dx, dy), or nothing when an edge would leave 32 bits: a design-mode move of an
// element that far out leaves it where it is.
std::optional<TRect> MovedBounds(const TRect& r, int64_t dx, int64_t dy);

// How many repeated parts (ticks, divisions, a spring's sections, digit cells ...) one element
// may draw. The drawing runs on the main thread between two simulation steps: a hundred thousand
// parts take about a tenth of a second on the slowest canvas (a spring's sections under a pen
// wider than a pixel: Qt's stroker builds each join in about a microsecond and a half, and the
// raster canvas walks each section's pixels), while a count read from a picture may be near 2^31
// and would hold the picture and the run for minutes. A count beyond ends the element's drawing
// at the place where those parts would be drawn.
inline constexpr int32_t kMaxElementParts = 100000;
// NInt of a count (or of a product of counts); raises EElementError above kMaxElementParts.
// Counts below zero pass: they draw nothing.
int32_t PartCount(long double n);
// How many labelled parts (a scale's numbers, one text formatted, measured and drawn per part)
// one element may draw. A label costs about a hundred times a line: shaping and measuring its
// text takes some ten microseconds on each canvas, so ten thousand labels take about a tenth of
// a second per canvas. A count beyond ends the element's drawing at the
// place where the labels would be drawn; the unlabelled parts keep the bound above.
inline constexpr int32_t kMaxElementLabels = 10000;
// NInt of a count of labelled parts; raises EElementError above kMaxElementLabels.
int32_t LabelCount(long double n);
// How many figures one element may draw, each made of several shapes (a roller conveyor's
// rollers: two polygons, a polyline, two lines and four corner pixels; a belt's wheels: an
// ellipse and three spokes). A figure costs some ten lines on each canvas, filled shapes among
// them, about as much as a label: ten thousand take about a tenth of a second per canvas. A
// count beyond ends the element's drawing where the figures would be drawn.
inline constexpr int32_t kMaxElementFigures = 10000;
// NInt of a count of figures; raises EElementError above kMaxElementFigures.
int32_t FigureCount(long double n);
// The largest font size, either sign, an element writes with: the text measures of the
// platform's font engine wrap to negative heights not far above it (a caption of 20000 points
// measures -10733 pixels high), so larger text is not drawn.
inline constexpr int32_t kMaxElementFontSize = 10000;
// The size unchanged; raises EElementError beyond kMaxElementFontSize either way.
int32_t ElementFontSize(int32_t size);

inline constexpr const char* kWhiteText = "16777215";

class TGraph {
 public:
  TGraph(TPicture& window, TVariableValues& vars);
  virtual ~TGraph() = default;
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  // ---- the operations, in slot order after the constructor
  virtual void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                bool withDefaults);
  virtual void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow);
  virtual void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow);
  virtual void WriteLine(std::string& line);
  virtual void ReadLine(std::string& line);
  virtual void DrawSelection(TCanvas& canvas);
  virtual void Paint(TCanvas& canvas);
  virtual void WriteOutput(int32_t code);
  virtual void MouseDown(int x, int y, bool shift, bool ctrl);
  virtual void MouseMove(int x, int y);
  virtual void MouseMoveRun(int x, int y);
  virtual void MouseUp();
  virtual bool PositionIsConstant();
  virtual void SetBounds(const TRect& r);
  virtual TRect GetBounds();
  virtual void Reset();
  virtual void Step(long double time);
  virtual bool IsDynamic();
  virtual void KeyDown(int32_t key);
  virtual void KeyUp(int32_t key);
  virtual std::string DocText();
  // The files the element writes in the coming run, claimed with the run's files; false when
  // one is refused (told already): the run does not start.
  virtual bool ClaimRunFiles() { return true; }
  virtual void InitSimulation();
  virtual void EndSimulation();

  // ---- shared helpers
  void PrepareCanvas(TCanvas& canvas);
  // "-1" always; else CInMin <= value of CIn <= CInMax, the bounds converted by ParseFloat as
  // plain numbers. A bound that is no number hides the element and its conversion error goes
  // to the window's error report, once for the element and that bound's text: a repaint with
  // the same text says nothing more; another text, or the same one after the bounds were
  // valid again, is reported anew.
  bool IsShownByInput();
  void DrawSelectionFrame(TCanvas& canvas);
  long double SignalOrExpressionValue(const std::string& text) const;
  long double SignalValue(int32_t signal) const;
  // A name that is no existing file is cut to its bare name; true when that is the number of
  // a bitmap of the window's first, else second bitmap library.
  bool IsLibraryBitmapId(std::string& name) const;
  long double Value(const std::string& text) const { return EvaluateExpression(text, *Vars); }

  std::string Keyword;
  std::string Comment;
  std::string CIn = "-1";
  std::string CInMin = "0";
  std::string CInMax = "0";
  std::string RGBStroke = "0";
  std::string RGBFill = kWhiteText;
  int16_t LType = 1;
  TVariableValues* Vars;
  TPicture* Window;
  bool Active = false;
  bool Selected = false;
  bool HoldsMouse = false;
  TRect SelRect{};
  TRect LastBounds{};
  int LastMouseX = 0;
  int LastMouseY = 0;

 private:
  // The bound ("CInMin" or "CInMax" and its text) whose conversion error was last reported;
  // empty while the bounds convert.
  std::string ReportedBound_;
};

// Base of the operator elements: they need per-step repaints only when an input hides them.
class TControlGraph : public TGraph {
 public:
  using TGraph::TGraph;
  bool IsDynamic() override { return CIn != "-1"; }
};

// A divider row in the element list; draws nothing.
class TSeparator : public TGraph {
 public:
  TSeparator(TPicture& window, TVariableValues& vars);
  // Its grid default colour is its red, the colour of its row in the designer's element list.
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  bool IsDynamic() override { return false; }
};

// An element of a kind this build does not draw: it keeps its line and writes it back
// unchanged, draws nothing and is hit by no point.
class TPlaceholderGraph : public TGraph {
 public:
  TPlaceholderGraph(TPicture& window, TVariableValues& vars, std::string keyword);
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void Paint(TCanvas&) override {}
  bool IsDynamic() override { return false; }
  std::string Fields;
};

}  // namespace velix::anx
