/*
 * Browses the numbered bitmaps that a supplied function returns for the standard library (0) or
 * the user library (1). FillList asks the function for each id from kLibraryFirstId to
 * kLibraryLastId and skips null images. It turns each bitmap into a white square thumbnail,
 * optionally made transparent by the colour of its bottom-left pixel, and stores the id in the
 * list item. The list is built on the first show and rebuilt when the library, thumbnail size or
 * transparency changes. A double click fetches the bitmap again by its stored id and shows it at
 * full size in a modal TViewBMPDialog.
 */
#include "animation/ui/designer/BitmapLibrary.h"

#include "animation/designer/Thumbnail.h"
#include "animation/ui/FramePlacement.h"
#include "platform/ui/UserWait.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velix::anx {

// ThumbnailPlace gives the bitmap's rectangle inside the size x size square. The bitmap is scaled
// into it over white, and the RGB32 format keeps no alpha, so the thumbnail itself is opaque.
QImage ThumbnailImage(const QImage& bitmap, int size) {
  QImage thumb(size, size, QImage::Format_RGB32);
  thumb.fill(Qt::white);
  QPainter p(&thumb);
  const TRect r = ThumbnailPlace(size, bitmap.width(), bitmap.height());
  p.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), bitmap);
  return thumb;
}

TANXBMPLibDialog::TANXBMPLibDialog(TLibraryBitmaps libraries, QWidget* owner)
    : QDialog(owner, Qt::Window), Libraries(std::move(libraries)) {
  setWindowTitle(QStringLiteral("Bitmap Library"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(new QLabel(QStringLiteral("Library:")));
  ComboBox1 = new QComboBox(this);
  ComboBox1->addItems({QStringLiteral("Standard (ANXBMPLIB.DLL)"), QStringLiteral("User (ANXUSERBMPLIB.DLL)")});
  top->addWidget(ComboBox1);
  top->addWidget(new QLabel(QStringLiteral("Vorschau-Größe:")));
  ComboBox2 = new QComboBox(this);
  ComboBox2->addItems({QStringLiteral("25x25"), QStringLiteral("50x50"), QStringLiteral("100x100")});
  top->addWidget(ComboBox2);
  CheckBox1 = new QCheckBox(QStringLiteral("Bitmaps transparent darstellen"), this);
  CheckBox1->setChecked(true);
  top->addWidget(CheckBox1);
  top->addStretch(1);
  layout->addLayout(top);
  ListView1 = new QListWidget(this);
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setMovement(QListView::Static);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(ListView1, 1);
  auto* bottom = new QHBoxLayout();
  auto* hint = new QLabel(QStringLiteral("Doppelklick auf Icon zeigt Bitmap in Originalgröße!"));
  hint->setStyleSheet(QStringLiteral("color: navy"));
  bottom->addWidget(hint, 1);
  auto* close = new QPushButton(QStringLiteral("Schließen"), this);
  close->setDefault(true);
  // Closing only hides the dialog; it keeps its list and place, and Filled stops the next show
  // from rebuilding.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  bottom->addWidget(close);
  layout->addLayout(bottom);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
  // The size combo refills on `activated`, so only a user's choice rebuilds the list, while the
  // library combo refills on any index change.
  connect(ComboBox2, &QComboBox::activated, this, [this] { FillList(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { FillList(); });
  connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
  resize(560, 420);
}

void TANXBMPLibDialog::FillList() {
  // The wait cursor stays on for the whole rebuild; no path leaves before restoreOverrideCursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ListView1->clear();
  const int size = ThumbnailSize(ComboBox2->currentIndex());
  ListView1->setIconSize(QSize(size, size));
  const int library = ComboBox1->currentIndex();
  // Testing the function in the loop condition ends the loop at once when none was given.
  for (int id = kLibraryFirstId; Libraries && id <= kLibraryLastId; ++id) {
    const QImage bitmap = Libraries(library, id);
    if (bitmap.isNull()) continue;
    QPixmap thumb = QPixmap::fromImage(ThumbnailImage(bitmap, size));
    if (CheckBox1->isChecked()) {
      // Every thumbnail pixel with the colour of the bitmap's bottom-left pixel becomes
      // transparent. When that colour is white, this includes the thumbnail's white margin.
      const QColor key = bitmap.pixelColor(0, bitmap.height() - 1);
      thumb.setMask(thumb.createMaskFromColor(key, Qt::MaskInColor));
    }
    auto* item = new QListWidgetItem(QIcon(thumb), QString::fromStdString(ThumbnailCaption(id, bitmap.width(), bitmap.height())));
    // The id is kept so that the double click can fetch the full bitmap rather than the scaled
    // thumbnail.
    item->setData(Qt::UserRole, id);
    ListView1->addItem(item);
  }
  QApplication::restoreOverrideCursor();
}

void TANXBMPLibDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only the first show fills the list and moves the window; later shows keep both.
  if (Filled) return;
  FillList();
  // The title bar at the screen's top edge, once the frame around it is known.
  PlaceByOuterSize(*this, [this] { move(x(), 0); });
  Filled = true;
}

void TANXBMPLibDialog::ListView1DblClick() {
  QListWidgetItem* item = ListView1->currentItem();
  // Without a current item, with a current item that is not selected, or without a function,
  // nothing opens.
  if (item == nullptr || !item->isSelected() || !Libraries) return;
  TViewBMPDialog viewer(this);
  viewer.setWindowTitle(QStringLiteral("Bitmap ") + item->text());
  // The bitmap comes from the library the combo shows now, and the transparency follows the check
  // box at the time of the double click.
  viewer.SetBitmap(Libraries(ComboBox1->currentIndex(), item->data(Qt::UserRole).toInt()),
                   CheckBox1->isChecked());
  ::velix::ui::ExecModal(viewer);
}

TViewBMPDialog::TViewBMPDialog(QWidget* owner) : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setBackgroundRole(QPalette::Base);
  scroll->setStyleSheet(QStringLiteral("background: white"));
  auto* paint = new QLabel(scroll);
  paint->setObjectName(QStringLiteral("PaintBox1"));
  paint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll->setWidget(paint);
  layout->addWidget(scroll, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  resize(534, 353);
  // Centred on the screen by its outer size, not over the browser.
  PlaceByOuterSize(*this, [this] {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->geometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  });
}

void TViewBMPDialog::SetBitmap(const QImage& bitmap, bool transparent) {
  Bitmap = bitmap;
  QPixmap pixmap = QPixmap::fromImage(bitmap);
  // A null bitmap has no bottom-left pixel to take the key colour from, so it is shown without a
  // mask.
  if (transparent && !bitmap.isNull())
    pixmap.setMask(pixmap.createMaskFromColor(bitmap.pixelColor(0, bitmap.height() - 1), Qt::MaskInColor));
  // The label is found by the object name the constructor gave it.
  auto* paint = findChild<QLabel*>(QStringLiteral("PaintBox1"));
  paint->setPixmap(pixmap);
  // The label takes the bitmap's size, so the scroll area scrolls over the whole image at 1:1.
  paint->resize(bitmap.size());
}

}  // namespace velix::anx
