/*
 * Provides the element palette window and the drag and drop that links it to the designer's
 * element grid. Each palette page is a tab of buttons, six to a row, whose titles are shown as
 * wrapped rows of tool buttons over a tab widget with a hidden tab bar. A click passes the
 * button's tag to the designer core, while dragging a button out carries the tag as MIME data onto
 * the element grid. Rows dragged within the grid travel the same way, and while either drag hovers
 * near an edge, ScrollDirection and ScrollTimer scroll the grid. A drop then hands the tag or the
 * start row to the core together with the 1-based target row.
 */
#include "animation/ui/designer/ElementPalette.h"

#include "animation/designer/PaletteTable.h"
#include "animation/ui/PictureWindow.h"
#include "platform/ui/ResourceLibrary.h"
#include "animation/ui/designer/DesignerForm.h"
#include "animation/ui/designer/GridView.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QBitmap>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velix::anx {

namespace {

// Both payloads are decimal numbers: a palette tag, or the 1-based element row the drag started
// from.
const char* const kTagMime = "application/x-anx-palette-tag";
const char* const kRowMime = "application/x-anx-element-row";

class TPaletteButton : public QToolButton {
 public:
  TPaletteButton(int tag, QWidget* parent) : QToolButton(parent), Tag(tag) {}
  int Tag;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    // Dragging starts as soon as the mouse leaves the button with the left button held.
    if ((e->buttons() & Qt::LeftButton) && !rect().contains(e->position().toPoint())) {
      // The button is released so that it does not stay pressed after the drag. exec blocks until
      // the drop or cancel, and then the designer, which is the palette window's parent, gets its
      // scroll timer stopped; if the parent is not a TForm2, this step is skipped.
      setDown(false);
      auto* mime = new QMimeData;
      mime->setData(kTagMime, QByteArray::number(Tag));
      auto* drag = new QDrag(this);
      drag->setMimeData(mime);
      drag->setPixmap(icon().pixmap(24, 24));
      drag->exec(Qt::CopyAction);
      if (auto* form = qobject_cast<TForm2*>(window()->parentWidget())) form->ScrollTimer.stop();
      return;
    }
    QToolButton::mouseMoveEvent(e);
  }
};

// Returns the 1-based grid row under a viewport point, or -1 when no cell is there; for example, a
// point over model row 0 gives 1.
int DropRow(TForm2& d, const QPoint& viewportPos) {
  const QModelIndex at = d.ElStringGrid->indexAt(viewportPos);
  return at.isValid() ? at.row() + 1 : -1;
}

}  // namespace

// The resource library is loaded once, on the first call, and bitmap names are offset by one; for
// example, tag 0 uses BITMAP_1. The colour chosen as the mask key is made transparent. A missing
// library or bitmap falls back to a 24x24 silver face showing up to ten characters of the element
// name, or nothing when the tag has no entry.
QIcon PaletteIcon(int tag) {
  static ui::TResourceLibrary pictures;
  static const bool loaded = pictures.Load(QStringLiteral("ANXPAL"), PlugInFolder());
  // BITMAP_1..83 for the element kinds (silver is transparent), BITMAP_101..121 for the
  // animations (their top left pixel is).
  const QImage image = loaded ? pictures.Bitmap(QStringLiteral("BITMAP_%1").arg(tag + 1)) : QImage();
  if (!image.isNull()) {
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor key = tag >= kFirstAnimationTag ? image.pixelColor(0, 0) : QColor(192, 192, 192);
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    return QIcon(pixmap);
  }
  // Without the pictures: the element's name on a plain button face.
  const TPaletteEntry* e = PaletteEntry(tag);
  QPixmap pixmap(24, 24);
  pixmap.fill(QColor(192, 192, 192));
  QPainter p(&pixmap);
  p.setPen(QColor(0, 0, 128));
  QFont f = p.font();
  f.setPixelSize(7);
  p.setFont(f);
  QString name = e == nullptr ? QString() : QString::fromUtf8(e->Element.data(), static_cast<int>(e->Element.size()));
  p.drawText(QRect(1, 1, 22, 22), Qt::AlignCenter | Qt::TextWrapAnywhere, name.left(10));
  return QIcon(pixmap);
}

TElementForm::TElementForm(TForm2& designer)
    // On top like the windows it works with: the picture window, and the host's block dialog the
    // designer is opened from, stay on top, and would cover the palette otherwise. It takes only
    // the mouse: the keyboard stays with the designer, where a click's new element waits for its
    // comment.
    : QWidget(&designer, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTitleHint |
                             Qt::CustomizeWindowHint),
      Designer(designer) {
  setWindowTitle(QStringLiteral("Grafik- und Bedienelemente"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  PageControl1 = new QTabWidget(this);
  // Qt's tab bar keeps its tabs on one line, which would make the palette as wide as all six
  // titles: the titles are shown by PageTabRows, wrapped into rows.
  PageControl1->tabBar()->hide();
  std::array<QGridLayout*, kPalettePageCount> pages{};
  std::array<int, kPalettePageCount> counts{};
  for (int k = 0; k < kPalettePageCount; ++k) {
    auto* page = new QWidget(PageControl1);
    pages[static_cast<std::size_t>(k)] = new QGridLayout(page);
    pages[static_cast<std::size_t>(k)]->setSpacing(0);
    pages[static_cast<std::size_t>(k)]->setContentsMargins(1, 1, 1, 1);
    pages[static_cast<std::size_t>(k)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const std::string_view name = PalettePageNames()[static_cast<std::size_t>(k)];
    PageControl1->addTab(page, QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
  for (const TPaletteEntry& e : PaletteEntries()) {
    auto* b = new TPaletteButton(e.Tag, this);
    b->setObjectName(QStringLiteral("Tag%1").arg(e.Tag));
    b->setFixedSize(31, 30);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setIcon(PaletteIcon(e.Tag));
    b->setToolTip(QString::fromUtf8(e.Hint.data(), static_cast<int>(e.Hint.size())));
    b->setEnabled(PaletteEntryBuilt(e.Tag));
    // Buttons fill their page six to a row; for example, the eighth button on a page (n = 7) goes
    // to row 1, column 1. Entries that PaletteEntryBuilt rejects stay visible but disabled.
    const int n = counts[static_cast<std::size_t>(e.Page)]++;
    pages[static_cast<std::size_t>(e.Page)]->addWidget(b, n / 6, n % 6);
    connect(b, &QToolButton::clicked, this, [this, tag = e.Tag] { Designer.Core.PaletteClick(tag); });
  }
  layout->addWidget(PageTabRows(), 0);
  layout->addWidget(PageControl1);
  auto* show = new QPushButton(QStringLiteral("Konfigurierungsdialog anzeigen"), this);
  // The designer is restored if minimized, raised and activated, because the palette itself never
  // takes focus.
  connect(show, &QPushButton::clicked, this, [this] {
    Designer.showNormal();
    Designer.raise();
    Designer.activateWindow();
  });
  layout->addWidget(show);
  adjustSize();
}

// A tab's width is its size hint, and the first tab always opens a row. For example, titles 80, 90
// and 70 px wide give 80 + 90 = 170, which fits within 186 on one row, while adding 70 would make
// 240, so the third title starts a second row. The button group is exclusive, and the two
// connections keep the checked title and the shown page in step in both directions.
QWidget* TElementForm::PageTabRows() {
  // As many tabs to a row as fit the width of six buttons; the last row fills what is left.
  constexpr int kRowWidth = 6 * 31;
  auto* rows = new QWidget(this);
  auto* grid = new QVBoxLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* tabs = new QButtonGroup(rows);
  QHBoxLayout* row = nullptr;
  int used = 0;
  for (int k = 0; k < PageControl1->count(); ++k) {
    auto* tab = new QToolButton(rows);
    tab->setObjectName(QStringLiteral("PageTab%1").arg(k));
    tab->setText(PageControl1->tabText(k));
    tab->setCheckable(true);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabs->addButton(tab, k);
    const int width = tab->sizeHint().width();
    if (row == nullptr || used + width > kRowWidth) {
      row = new QHBoxLayout;
      row->setSpacing(0);
      grid->addLayout(row);
      used = 0;
    }
    row->addWidget(tab);
    used += width;
  }
  if (QAbstractButton* current = tabs->button(PageControl1->currentIndex())) current->setChecked(true);
  connect(tabs, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
  connect(PageControl1, &QTabWidget::currentChanged, tabs, [tabs](int page) {
    if (QAbstractButton* tab = tabs->button(page)) tab->setChecked(true);
  });
  return rows;
}

int TElementForm::ActivePage() const { return PageControl1->currentIndex(); }

// Page numbers outside the existing tabs are ignored.
void TElementForm::SetActivePage(int page) {
  if (page >= 0 && page < PageControl1->count()) PageControl1->setCurrentIndex(page);
}

// Finds the button by its "Tag<n>" object name and returns null when no entry has that tag.
QToolButton* TElementForm::Button(int tag) const {
  return findChild<QToolButton*>(QStringLiteral("Tag%1").arg(tag));
}

// The payload is the core's DragStartRow. exec blocks until the drag ends, and the auto-scroll is
// stopped afterwards.
void StartRowDrag(TForm2& d) {
  auto* mime = new QMimeData;
  mime->setData(kRowMime, QByteArray::number(d.Core.DragStartRow));
  auto* drag = new QDrag(d.ElStringGrid);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  d.ScrollTimer.stop();  // the drag ended
}

// The scroll direction is taken from the pointer's height within the viewport. The timer is
// started only if it is not already running, so a steady hover does not keep restarting it. The
// drop is accepted only for the two payloads and for target rows 1..count+1. The function always
// returns true, meaning the event was handled.
bool ElementDragOver(TForm2& d, QDragMoveEvent* e) {
  const QPoint pos = e->position().toPoint();
  d.ScrollDirection = ScrollDirectionAt(pos.y(), d.ElStringGrid->viewport()->height());
  if (d.ScrollDirection == 0)
    d.ScrollTimer.stop();
  else if (!d.ScrollTimer.isActive())
    d.ScrollTimer.start();
  const int row = DropRow(d, pos);
  const bool known = e->mimeData()->hasFormat(kTagMime) || e->mimeData()->hasFormat(kRowMime);
  const int count = static_cast<int>(d.Picture.Elements.size());
  if (known && row >= 1 && row <= count + 1)
    e->acceptProposedAction();
  else
    e->ignore();
  return true;
}

// Turns the 0-based top row into a 1-based row and lets ScrollTopRow pick the next top row within
// RowCount. The grid scrolls only when that row differs from the current one.
void ScrollTimerTimer(TForm2& d) {
  TGridView& grid = *d.ElStringGrid;
  const int top = grid.rowAt(0) + 1;
  const int next = ScrollTopRow(d.ScrollDirection, top, d.Core.Elements.RowCount);
  if (next != top) grid.scrollTo(grid.model()->index(next - 1, 0), QAbstractItemView::PositionAtTop);
}

// A tag drop hands the tag and the row to the core, and the row may be -1. A row drop first
// restores DragStartRow from the payload before moving it. The drop is accepted in either case.
bool ElementDrop(TForm2& d, QDropEvent* e) {
  d.ScrollTimer.stop();
  const int row = DropRow(d, e->position().toPoint());
  if (e->mimeData()->hasFormat(kTagMime)) {
    d.Core.DropPaletteButton(e->mimeData()->data(kTagMime).toInt(), row);
  } else if (e->mimeData()->hasFormat(kRowMime)) {
    d.Core.DragStartRow = e->mimeData()->data(kRowMime).toInt();
    d.Core.DropElementRow(row);
  }
  e->acceptProposedAction();
  return true;
}

}  // namespace velix::anx
