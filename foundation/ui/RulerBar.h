#pragma once
// The ruler of the RTF viewer: a strip above the editor, scaled in centimetres from the text's
// left edge, that shows the indents and tab stops of the paragraph holding the cursor and lets
// the user drag them.
#include <QTextBlockFormat>
#include <QWidget>

#include <vector>

class QTextEdit;

namespace velix::ui {

inline constexpr double kTwipsPerCm = 567.0;

// Pixels per centimetre at the given dots per inch.
double PixelsPerCm(double dpi);

// Where the centimetres of the ruler lie on the strip: Origin is the strip x of 0 cm.
struct TRulerScale {
  double Origin = 0;
  double PixelsPerCm = 1;
  double ToPixel(double cm) const { return Origin + cm * PixelsPerCm; }
  double ToCm(double x) const { return (x - Origin) / PixelsPerCm; }
};

// A paragraph's indents and tab stops in centimetres as RTF counts them: the left indent and the
// tab stops from the text's left edge, the first-line indent from the left indent, the right
// indent from the text's right edge.
struct TParagraphIndents {
  double Left = 0, FirstLine = 0, Right = 0;
  std::vector<double> Tabs;
  friend bool operator==(const TParagraphIndents&, const TParagraphIndents&) = default;
};

// The editor measures margins in pixels and a tab stop from the start of its line, so a tab stop
// is kept in the block format less the first line's indent: the first line, where a hanging
// indent's label stands before its tab, reaches the stops where the document has them (a
// continuation line of a paragraph with a first-line indent is off by that indent).
TParagraphIndents IndentsOf(const QTextBlockFormat& format, double pixelsPerCm);
void SetIndents(QTextBlockFormat& format, const TParagraphIndents& indents, double pixelsPerCm);

enum class TRulerMarkerKind { FirstLine, Left, Right, Tab };

struct TRulerMarker {
  TRulerMarkerKind Kind;
  double X;  // strip x of the marker's point
  int Tab = -1;  // index into the paragraph's tab stops
};

// The half width of a marker's triangle in pixels.
inline constexpr int kRulerMarkerHalfWidth = 5;

// The markers of a paragraph on a strip whose text runs from scale.Origin to textRight.
std::vector<TRulerMarker> RulerMarkers(const TParagraphIndents& indents, const TRulerScale& scale, double textRight);

// The marker at the strip point (x, y) of a strip `height` high, or -1. The first-line marker
// hangs from the top edge, the others stand on the bottom edge; where markers overlap, the
// indents come before tab stops.
int RulerHitTest(const std::vector<TRulerMarker>& markers, double x, double y, int height);

// The indents after the marker was dragged to `cm` (measured from the left text edge; for the
// right indent the text's width in cm turns it into a distance from the right edge). The left
// indent moves without the first line, as the first line has a marker of its own.
TParagraphIndents DraggedIndents(TParagraphIndents indents, const TRulerMarker& marker, double cm, double textWidthCm);

class TRulerBar : public QWidget {
  Q_OBJECT

 public:
  explicit TRulerBar(QTextEdit* editor, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The scale of the strip and the strip x of the text's right edge for the cursor's paragraph.
  TRulerScale Scale() const;
  double TextRight() const;
  // The cursor paragraph's indents as shown, and its markers on the strip.
  const TParagraphIndents& Indents() const { return indents_; }
  std::vector<TRulerMarker> Markers() const;

  // Reads the cursor paragraph again (after a load or a cursor move).
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double PixelsPerCmOfEditor() const;
  // Sets the dragged marker's value on every paragraph of the selection as one undo step.
  void Apply(const TRulerMarker& marker, double cm);

  QTextEdit* editor_;
  TParagraphIndents indents_;
  double textLeft_ = 0, textRight_ = 0;  // in the editor's viewport, before scrolling
  int dragged_ = -1;
  std::vector<TRulerMarker> dragMarkers_;
  double dragCm_ = 0;
};

}  // namespace velix::ui
