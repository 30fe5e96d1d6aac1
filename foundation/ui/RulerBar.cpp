// The RTF viewer's ruler.
#include "foundation/ui/RulerBar.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace velix::ui {

namespace {

constexpr double kSnapCm = 0.25;        // a dragged marker falls on the ruler's ticks
constexpr double kMinTextWidthCm = 0.5;  // what the indents leave of a line at least
constexpr int kMarkerHeight = 7;
constexpr int kTabHeight = 5;  // the tab stops stand below the numbers

// Every kind except Tab is an indent marker.
bool IsIndent(TRulerMarkerKind kind) { return kind != TRulerMarkerKind::Tab; }

}  // namespace

// For example 96 dpi gives about 37.8 pixels per centimetre.
double PixelsPerCm(double dpi) { return dpi / 2.54; }

TParagraphIndents IndentsOf(const QTextBlockFormat& format, double pixelsPerCm) {
  TParagraphIndents indents;
  indents.Left = format.leftMargin() / pixelsPerCm;
  indents.FirstLine = format.textIndent() / pixelsPerCm;
  indents.Right = format.rightMargin() / pixelsPerCm;
  for (const QTextOption::Tab& tab : format.tabPositions())
    indents.Tabs.push_back(indents.Left + indents.FirstLine + tab.position / pixelsPerCm);
  return indents;
}

void SetIndents(QTextBlockFormat& format, const TParagraphIndents& indents, double pixelsPerCm) {
  format.setLeftMargin(indents.Left * pixelsPerCm);
  format.setTextIndent(indents.FirstLine * pixelsPerCm);
  format.setRightMargin(indents.Right * pixelsPerCm);
  // A sorted copy, so the stops go left to right whatever order a drag left them in; duplicates
  // stay.
  std::vector<double> stops = indents.Tabs;
  std::sort(stops.begin(), stops.end());
  QList<QTextOption::Tab> tabs;
  for (double cm : stops) tabs.append(QTextOption::Tab((cm - indents.Left - indents.FirstLine) * pixelsPerCm, QTextOption::LeftTab));
  // With no stops, the property is removed instead of being set to an empty list.
  if (tabs.isEmpty()) format.clearProperty(QTextFormat::TabPositions);
  else format.setTabPositions(tabs);
}

std::vector<TRulerMarker> RulerMarkers(const TParagraphIndents& indents, const TRulerScale& scale, double textRight) {
  // The order is FirstLine, Left, Right, then each tab with its index. The right marker is
  // measured leftward from the text's right edge, not through the scale.
  std::vector<TRulerMarker> markers = {
      {TRulerMarkerKind::FirstLine, scale.ToPixel(indents.Left + indents.FirstLine)},
      {TRulerMarkerKind::Left, scale.ToPixel(indents.Left)},
      {TRulerMarkerKind::Right, textRight - indents.Right * scale.PixelsPerCm},
  };
  for (size_t k = 0; k < indents.Tabs.size(); ++k)
    markers.push_back({TRulerMarkerKind::Tab, scale.ToPixel(indents.Tabs[k]), static_cast<int>(k)});
  return markers;
}

int RulerHitTest(const std::vector<TRulerMarker>& markers, double x, double y, int height) {
  int best = -1;
  double bestDistance = 0;
  for (size_t k = 0; k < markers.size(); ++k) {
    const TRulerMarker& m = markers[k];
    const double distance = std::abs(x - m.X);
    // A marker counts only within its half width plus one pixel of x.
    if (distance > kRulerMarkerHalfWidth + 1) continue;
    const bool upper = y < height / 2.0;
    // The first-line marker is hit only in the upper half, Left and Right only in the lower half,
    // and tabs in either half.
    if (m.Kind == TRulerMarkerKind::FirstLine ? !upper : IsIndent(m.Kind) && upper) continue;
    // An indent marker beats a tab; within the same class the nearer one wins, and on a tie the
    // earlier one stays. Without any hit the result is -1.
    const bool better = best < 0 || (IsIndent(m.Kind) && !IsIndent(markers[best].Kind)) ||
                        (IsIndent(m.Kind) == IsIndent(markers[best].Kind) && distance < bestDistance);
    if (better) best = static_cast<int>(k), bestDistance = distance;
  }
  return best;
}

TParagraphIndents DraggedIndents(TParagraphIndents indents, const TRulerMarker& marker, double cm, double textWidthCm) {
  // The position is kept within the text width. lineEnd leaves kMinTextWidthCm before the right
  // indent: width 15 and right indent 1 give 13.5.
  cm = std::clamp(cm, 0.0, std::max(0.0, textWidthCm));
  const double lineEnd = textWidthCm - indents.Right - kMinTextWidthCm;
  switch (marker.Kind) {
    case TRulerMarkerKind::FirstLine:
      // FirstLine is stored relative to Left, so the marker's absolute position cm becomes cm
      // minus Left.
      indents.FirstLine = std::min(cm, lineEnd) - indents.Left;
      break;
    case TRulerMarkerKind::Left: {
      const double firstLine = indents.Left + indents.FirstLine;
      indents.Left = std::min(cm, lineEnd);
      // Dragging Left keeps the first line where it was by recomputing its offset from the new
      // Left.
      indents.FirstLine = firstLine - indents.Left;
      break;
    }
    case TRulerMarkerKind::Right: {
      // The right marker stays at least kMinTextWidthCm right of the later of the left and
      // first-line starts.
      const double lineStart = std::max(indents.Left, indents.Left + indents.FirstLine) + kMinTextWidthCm;
      indents.Right = textWidthCm - std::max(cm, lineStart);
      break;
    }
    case TRulerMarkerKind::Tab:
      // An out-of-range tab index changes nothing. The moved stop is not re-sorted here;
      // SetIndents sorts the stops.
      if (marker.Tab >= 0 && marker.Tab < static_cast<int>(indents.Tabs.size())) indents.Tabs[marker.Tab] = cm;
      break;
  }
  return indents;
}

TRulerBar::TRulerBar(QTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  setFont(small);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Moving the cursor or editing may bring another paragraph's format, so the indents are read
  // again.
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &TRulerBar::Refresh);
  connect(editor_->document(), &QTextDocument::contentsChanged, this, &TRulerBar::Refresh);
  // Scrolling moves only the scale; a repaint is enough.
  connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  Refresh();
}

// The height holds a line of numbers, the two marker rows and the tab row.
QSize TRulerBar::sizeHint() const { return {200, fontMetrics().height() + 2 * kMarkerHeight + kTabHeight}; }

double TRulerBar::PixelsPerCmOfEditor() const { return PixelsPerCm(editor_->logicalDpiX()); }

TRulerScale TRulerBar::Scale() const {
  const QTextBlock block = editor_->textCursor().block();
  // The block's layout starts at the left text edge of its frame or table cell.
  const double left = editor_->document()->documentLayout()->blockBoundingRect(block).left();
  // The shift maps the editor viewport's x into the ruler's coordinates through their common
  // window, less the horizontal scroll.
  const double shift = editor_->viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x() -
                       editor_->horizontalScrollBar()->value();
  return {left + shift, PixelsPerCmOfEditor()};
}

double TRulerBar::TextRight() const {
  const TRulerScale scale = Scale();
  const QTextBlock block = editor_->textCursor().block();
  const QTextLayout* layout = block.layout();
  // Without a laid-out line the right edge falls on the origin.
  if (layout == nullptr || layout->lineCount() == 0) return scale.Origin;
  // A line's width is what the margins leave of the frame.
  const QTextLine first = layout->lineAt(0);
  return scale.Origin + first.x() + first.width() + block.blockFormat().rightMargin();
}

std::vector<TRulerMarker> TRulerBar::Markers() const { return RulerMarkers(indents_, Scale(), TextRight()); }

void TRulerBar::Refresh() {
  // The indents shown are always those of the block holding the cursor.
  indents_ = IndentsOf(editor_->textCursor().blockFormat(), PixelsPerCmOfEditor());
  update();
}

void TRulerBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TRulerScale scale = Scale();
  const double right = TextRight();
  const int h = height();
  const QRectF band(0, kMarkerHeight / 2.0, width(), h - kMarkerHeight);
  p.fillRect(rect(), palette().window());
  p.fillRect(band, palette().mid());
  p.fillRect(QRectF(QPointF(scale.Origin, band.top()), QPointF(right, band.bottom())), palette().base());

  // Ticks every quarter centimetre from the text edge, a number at each centimetre.
  p.setPen(palette().text().color());
  // k counts quarter centimetres from the text edge, covering the visible width. Every fourth k is
  // a whole centimetre and gets a number, 0 excepted; the even ones in between get the longer
  // tick. Left of the edge the numbers show their absolute value.
  const int from = static_cast<int>(std::floor(scale.ToCm(0) / kSnapCm));
  const int to = static_cast<int>(std::ceil(scale.ToCm(width()) / kSnapCm));
  const QRectF numbers = band.adjusted(0, 0, 0, -kTabHeight);
  const double middle = numbers.center().y();
  for (int k = from; k <= to; ++k) {
    const double x = scale.ToPixel(k * kSnapCm);
    if (k % 4 == 0) {
      if (k == 0) continue;
      const QString number = QString::number(std::abs(k / 4));
      p.drawText(QRectF(x - 20, numbers.top(), 40, numbers.height()), Qt::AlignCenter, number);
    } else {
      const double half = k % 2 == 0 ? 3 : 1.5;
      p.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
    }
  }

  // Markers, the dragged one where the mouse holds it.
  const TParagraphIndents shown =
      dragged_ < 0 ? indents_ : DraggedIndents(indents_, dragMarkers_[dragged_], dragCm_, scale.ToCm(right));
  p.setRenderHint(QPainter::Antialiasing);
  const double w = kRulerMarkerHalfWidth;
  for (const TRulerMarker& m : RulerMarkers(shown, scale, right)) {
    // Rounding and adding half a pixel puts one-pixel lines on whole pixels.
    const double x = std::round(m.X) + 0.5;
    if (m.Kind == TRulerMarkerKind::Tab) {
      // A left tab stop: an L standing on the band's lower edge.
      p.setPen(QPen(palette().text().color(), 1.5));
      p.drawLine(QPointF(x, band.bottom() - kTabHeight - 1), QPointF(x, band.bottom() - 1.5));
      p.drawLine(QPointF(x, band.bottom() - 1.5), QPointF(x + kTabHeight, band.bottom() - 1.5));
      continue;
    }
    QPainterPath triangle;
    // The first-line triangle hangs from the top and points down; Left and Right stand on the
    // bottom and point up.
    if (m.Kind == TRulerMarkerKind::FirstLine) {
      triangle.moveTo(x - w, 0.5);
      triangle.lineTo(x + w, 0.5);
      triangle.lineTo(x, kMarkerHeight + 0.5);
    } else {
      triangle.moveTo(x - w, h - 0.5);
      triangle.lineTo(x + w, h - 0.5);
      triangle.lineTo(x, h - kMarkerHeight - 0.5);
    }
    triangle.closeSubpath();
    p.setPen(QPen(palette().windowText().color(), 1));
    p.setBrush(palette().button());
    p.drawPath(triangle);
  }
}

void TRulerBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The markers are fixed at the press, and the whole drag works against them.
  dragMarkers_ = Markers();
  dragged_ = RulerHitTest(dragMarkers_, event->position().x(), event->position().y(), height());
  // The drag starts at the marker's own position, so a click without moving changes nothing.
  if (dragged_ >= 0) dragCm_ = Scale().ToCm(dragMarkers_[dragged_].X);
}

void TRulerBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_ < 0) return;
  // The position snaps to the nearest quarter: 1.13 cm gives 1.25.
  dragCm_ = std::round(Scale().ToCm(event->position().x()) / kSnapCm) * kSnapCm;
  update();
}

void TRulerBar::mouseReleaseEvent(QMouseEvent* event) {
  if (dragged_ < 0 || event->button() != Qt::LeftButton) return;
  const TRulerMarker marker = dragMarkers_[dragged_];
  const double cm = dragCm_;
  // The drag ends before Apply, so later repaints show the paragraph's real indents.
  dragged_ = -1;
  if (std::abs(cm - Scale().ToCm(marker.X)) > 1e-9) Apply(marker, cm);
  Refresh();
}

void TRulerBar::Apply(const TRulerMarker& marker, double cm) {
  const double pixelsPerCm = PixelsPerCmOfEditor();
  const TRulerScale scale = Scale();
  // The text width of the cursor's block is used for every selected paragraph.
  const double textWidthCm = scale.ToCm(TextRight());
  const QTextCursor selection = editor_->textCursor();
  QTextDocument* document = editor_->document();
  const QTextBlock last = document->findBlock(selection.selectionEnd());
  // The edit block begins at the editor's cursor, where an undo puts the cursor back.
  QTextCursor edit = selection;
  edit.beginEditBlock();
  // Walks every block from the one at the selection's start to the one holding its end.
  for (QTextBlock block = document->findBlock(selection.selectionStart()); block.isValid(); block = block.next()) {
    const TParagraphIndents indents = IndentsOf(block.blockFormat(), pixelsPerCm);
    TRulerMarker own = marker;
    if (marker.Kind == TRulerMarkerKind::Tab) {
      // A tab index outside the cursor paragraph's stops ends the whole walk.
      if (marker.Tab < 0 || marker.Tab >= static_cast<int>(indents_.Tabs.size())) break;
      // Another paragraph moves its tab stop at the same place, if it has one.
      const double at = indents_.Tabs[marker.Tab];
      const auto found = std::find_if(indents.Tabs.begin(), indents.Tabs.end(),
                                      [at](double cmOf) { return std::abs(cmOf - at) < 0.005; });
      own.Tab = found == indents.Tabs.end() ? -1 : static_cast<int>(found - indents.Tabs.begin());
    }
    if (own.Kind != TRulerMarkerKind::Tab || own.Tab >= 0) {
      QTextBlockFormat format = block.blockFormat();
      SetIndents(format, DraggedIndents(indents, own, cm, textWidthCm), pixelsPerCm);
      // Formats set inside the edit block undo in one step.
      QTextCursor(block).setBlockFormat(format);
    }
    if (block == last) break;
  }
  edit.endEditBlock();
}

}  // namespace velix::ui
