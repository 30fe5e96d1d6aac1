/*
 * Draws the memory grid model in a fixed-pitch font inside a scroll area. The model holds the
 * caret, each line's text and each cell's colour; keys, typed characters and clicks are passed to
 * it. The grid widget signals caret moves and width changes. MemEditor answers them by scrolling
 * the caret into view, and by asking the model to fit as many cells per line as the width allows,
 * after which it refreshes the headings label above the grid. The model's change callback repaints
 * the grid. Detach removes that callback before the model lets go of its area.
 */
#include "plc/editor/ui/MemEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velix::plc::editor {

namespace {
QFont GridFont() {
  // The cells line up only in a fixed-pitch font: where Courier New is missing, the
  // typewriter hint picks another fixed-pitch family.
  QFont f(QStringLiteral("Courier New"), 10);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}
}  // namespace

BinaryGridWidget::BinaryGridWidget(TMemoryView& view, QWidget* parent) : QWidget(parent), View(view) {
  setFont(GridFont());
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

// The cell width is the advance of "M"; in a fixed-pitch font every character has the same
// advance.
int BinaryGridWidget::CharWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('M')); }

QSize BinaryGridWidget::sizeHint() const {
  // LineLength characters wide and LineCount lines tall.
  return QSize(CharWidth() * View.Grid().LineLength(), fontMetrics().height() * View.Grid().LineCount());
}

// The width follows the window (it decides the bytes per line); the height holds every line.
QSize BinaryGridWidget::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

QRect BinaryGridWidget::CaretRect() const {
  const int w = CharWidth(), h = fontMetrics().height();
  return QRect(View.Grid().CaretColumn() * w, View.Grid().CaretLine() * h, w, h);
}

void BinaryGridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TBinaryEdit& grid = View.Grid();
  const int w = CharWidth(), h = fontMetrics().height(), ascent = fontMetrics().ascent();
  for (int l = 0; l < grid.LineCount(); ++l) {
    const std::string& text = grid.LineText(l);
    for (int c = 0; c < static_cast<int>(text.size()); ++c) {
      const QRect cell(c * w, l * h, w, h);
      // The caret's cell is filled yellow only while the grid has the focus.
      if (l == grid.CaretLine() && c == grid.CaretColumn() && hasFocus()) p.fillRect(cell, QColor(255, 255, 0));
      p.setPen(grid.ColourAt(l, c) == TBinaryEdit::kRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
      // Text is drawn on the baseline, at the cell's top plus the ascent.
      p.drawText(cell.left(), cell.top() + ascent, QString(QLatin1Char(text[static_cast<size_t>(c)])));
    }
  }
}

void BinaryGridWidget::keyPressEvent(QKeyEvent* e) {
  static const std::pair<int, GridKey> keys[] = {
      {Qt::Key_Left, GridKey::Left}, {Qt::Key_Right, GridKey::Right}, {Qt::Key_Up, GridKey::Up},
      {Qt::Key_Down, GridKey::Down}, {Qt::Key_Home, GridKey::Home},   {Qt::Key_End, GridKey::End},
      {Qt::Key_PageUp, GridKey::PageUp}, {Qt::Key_PageDown, GridKey::PageDown}, {Qt::Key_Insert, GridKey::Insert}};
  for (const auto& [qt, key] : keys) {
    if (e->key() == qt) {
      // A page is what the scroll area's viewport (the grid's parent) shows.
      const QWidget* shown = parentWidget() != nullptr ? parentWidget() : this;
      // Example: a 320-pixel-high viewport with 16-pixel lines makes a page of 20 lines.
      View.Grid().SetPageLines(shown->height() / fontMetrics().height());
      View.Grid().Key(key);
      update();
      emit caretMoved();
      return;
    }
  }
  const QString t = e->text();
  // Only a single ASCII character is typed into the grid.
  if (t.size() == 1 && t[0].unicode() < 128) {
    View.Grid().Type(static_cast<char>(t[0].unicode()));
    update();
    emit caretMoved();
  }
  // Every other key (Delete, Backspace, Enter, Tab) is dropped.
}

void BinaryGridWidget::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const int w = CharWidth(), h = fontMetrics().height();
  View.Grid().SetCaret(static_cast<int>(e->position().y()) / h, static_cast<int>(e->position().x()) / w);
  update();
}

void BinaryGridWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A width change lets MemEditor refit the bytes per line.
  emit widthChanged();
}

MemEditor::MemEditor(QWidget* editor, const std::string& labelFormat, const QString& caption, TSPS_Memory_Class& area)
    : DockForm(editor, QStringLiteral("Speicher")), Model(std::make_unique<TMemoryView>(area, labelFormat)) {
  // The designed caption stays the base of a block's caption; the window itself starts with
  // the one it is given.
  setWindowTitle(caption);
  resize(347, 303);
  Headings = new QLabel;
  Headings->setFont(GridFont());
  Headings->setEnabled(false);
  Headings->setAutoFillBackground(true);
  GridWidget = new BinaryGridWidget(*Model);
  // The grid scrolls like a text control: lines below the window's height stay reachable.
  Scroll = new QScrollArea;
  Scroll->setWidget(GridWidget);
  // Resizable with no horizontal bar, so the grid always takes the viewport's width, and that
  // width decides the bytes per line.
  Scroll->setWidgetResizable(true);
  Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Scroll->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Headings);
  layout->addWidget(Scroll, 1);
  // Any change in the model repaints the grid.
  Model->OnChanged = [this] { GridWidget->update(); };
  connect(GridWidget, &BinaryGridWidget::caretMoved, this, &MemEditor::ShowCaret);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  // The action group makes the two modes exclusive.
  auto* group = new QActionGroup(this);
  Binary = new QAction(QStringLiteral("&binär"), group);
  Hex = new QAction(QStringLiteral("&hexadezimal"), group);
  for (QAction* a : {Binary, Hex}) {
    a->setCheckable(true);
    addAction(a);
  }
  Binary->setChecked(true);
  connect(Binary, &QAction::triggered, this, [this] { SetDisplayMode(0); });
  connect(Hex, &QAction::triggered, this, [this] { SetDisplayMode(1); });
  connect(GridWidget, &BinaryGridWidget::widthChanged, this, &MemEditor::FitToWidth);
  UpdateHeadings();
}

MemEditor::~MemEditor() { Detach(); }

void MemEditor::Detach() {
  Model->OnChanged = nullptr;
  Model->Detach();
}

QString MemEditor::HeadingText() const { return Headings->text(); }

void MemEditor::UpdateHeadings() {
  QStringList lines;
  for (const std::string& l : Model->Headings()) lines << QString::fromStdString(l);
  Headings->setText(lines.join(QLatin1Char('\n')));
}

// Mode 0 is binary and 1 is hex. The grid is refitted first, because the cell width changes with
// the mode. Then the headings, size hint, caret scroll and paint follow.
void MemEditor::SetDisplayMode(int mode) {
  Model->SetDisplayMode(mode);
  (mode == 0 ? Binary : Hex)->setChecked(true);
  FitToWidth();
  UpdateHeadings();
  GridWidget->updateGeometry();
  ShowCaret();
  GridWidget->update();
}

void MemEditor::FitToWidth() {
  const int w = GridWidget->CharWidth();
  const TBinaryEdit& grid = Model->Grid();
  // Example: a width of 400, an 8-pixel character, a 6-character label and 9-character cells give
  // (400 - 48) / 72 = 4 cells.
  const int cells = (GridWidget->width() - w * grid.LabelLength()) / (w * grid.CellWidth());
  // Only when FitCells reports a new layout are the headings, size hint and caret position
  // renewed.
  if (Model->FitCells(cells)) {
    UpdateHeadings();
    GridWidget->updateGeometry();  // the number of lines changed
    ShowCaret();
  }
  GridWidget->update();
}

void MemEditor::ShowCaret() {
  const QRect cell = GridWidget->CaretRect();
  // The margins of half a cell around the centre keep the whole cell in view.
  Scroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width(), cell.height());
}

}  // namespace velix::plc::editor
