/*
 * Builds and installs the block palette. It is a tab widget whose pages are tool bars of block
 * buttons, and each button gets its picture, greyed disabled picture and tool tip from a resource
 * library by block type. A click goes through the page tool bar to
 * shell::InsertBlockFromPaletteButton. Dragging off a held button starts a drag whose payload
 * carries the tag and tool tip, and ReadToolButtonMimeData decodes it on the drop side.
 * InstallPaletteAndIndicators loads the library once, hooks status panel 0 and re-enables buttons
 * on each ControlsUpdated.
 */
#include "shell/ui/BlockPalette.h"

#include <algorithm>

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QBitmap>

#include <array>

#include "foundation/MessageBoxes.h"
#include "foundation/ui/ToolBar.h"
#include "model/ui/DialogServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"
#include "shell/Palette.h"
#include "shell/ui/MainWindow.h"

namespace velix::ui {

namespace {

QImage GreyCopy(const QImage& picture) {
  // Converting to ARGB32 first means pixel() returns the alpha byte for every source format.
  QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb c = grey.pixel(x, y);
      // The alpha byte is kept as it is; only the RGB part goes through shell::GreyPalettePixel.
      grey.setPixel(x, y, (c & 0xFF000000u) | shell::GreyPalettePixel(c & 0xFFFFFFu));
    }
  return grey;
}

QIcon PaletteIcon(const QImage& image) {
  QIcon icon;
  // A type with no picture gets an empty icon, so its button shows no image.
  if (image.isNull()) return icon;
  // A picture larger than the 24 x 24 cell (401 is 26 x 26) is shown at its own size, its
  // top-left part in the cell, never scaled down.
  const QImage picture = image.copy(0, 0, std::min(image.width(), 24), std::min(image.height(), 24));
  icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
  // This Disabled pixmap is what EnableBlockButton(…, false) makes the button show.
  icon.addPixmap(QPixmap::fromImage(GreyCopy(picture)), QIcon::Disabled);
  return icon;
}

}  // namespace

// The payload is "tag\nhint" in UTF-8; for example, tag 12 with hint "Sum" gives "12\nSum".
QMimeData* ToolButtonMimeData(int tag, const QString& hint) {
  auto* data = new QMimeData;
  data->setData(kToolButtonMime, (QString::number(tag) + '\n' + hint).toUtf8());
  return data;
}

bool ReadToolButtonMimeData(const QMimeData* data, int& tag, QString& hint) {
  if (data == nullptr || !data->hasFormat(kToolButtonMime)) return false;
  const QString text = QString::fromUtf8(data->data(kToolButtonMime));
  const qsizetype nl = text.indexOf('\n');
  bool ok = false;
  // Without a newline the whole text is the tag and the hint is empty, so "7" gives tag 7. A text
  // that is not a number writes tag 0 and returns false.
  tag = text.left(nl < 0 ? text.size() : nl).toInt(&ok);
  hint = nl < 0 ? QString() : text.mid(nl + 1);
  return ok;
}

TPaletteButton::TPaletteButton(TMainForm& form, int tag, QWidget* parent)
    : QToolButton(parent), form_(form), tag_(tag) {
  setAutoRaise(true);
  // Matches the 24 x 24 cell that PaletteIcon crops pictures to.
  setFixedSize(24, 24);
  setIconSize(QSize(24, 24));
}

void TPaletteButton::mousePressEvent(QMouseEvent* event) {
  // Each press clears the flag, so a plain click that follows a drag is not reported as a drag.
  dragging_ = false;
  QToolButton::mousePressEvent(event);
}

void TPaletteButton::mouseMoveEvent(QMouseEvent* event) {
  // Leaving the button with the left button held starts the drag at once.
  if (!(event->buttons() & Qt::LeftButton) || rect().contains(event->position().toPoint()) ||
      !shell::PaletteButtonDraggable(form_) || dragging_) {
    QToolButton::mouseMoveEvent(event);
    return;
  }
  // The flag stays true while exec runs its own event loop, so ButtonClick passes true to
  // InsertBlockFromPaletteButton if it runs before exec returns.
  dragging_ = true;
  setDown(false);
  auto* drag = new QDrag(this);
  drag->setMimeData(ToolButtonMimeData(tag_, toolTip()));
  if (!icon().isNull()) drag->setPixmap(icon().pixmap(24, 24));
  // Blocks until the drop or the cancel; the drop target decides what the payload does.
  drag->exec(Qt::CopyAction);
  dragging_ = false;
}

TVeTabSheetToolbar::TVeTabSheetToolbar(TMainForm& form, QWidget* parent) : QToolBar(parent), form_(form) {
  setIconSize(QSize(24, 24));
  setMovable(false);
  setFloatable(false);
}

void TVeTabSheetToolbar::ButtonClick(TPaletteButton* button) {
  // The tag is the block type id the button was created with in AddBlockButton.
  shell::InsertBlockFromPaletteButton(form_, button->Tag(), button->Dragging());
}

TVePageControl::TVePageControl(TMainWindow& main) : QTabWidget(&main), main_(main) {
  setTabPosition(QTabWidget::South);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // A dismissed menu returns null, which matches neither action, so nothing runs. A chosen item
  // runs the command with that caption only when the main window has a handler for it.
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    TMainForm& f = main_.Form();
    QMenu menu(this);
    QAction* configure = menu.addAction(QString::fromStdString(f.MessageText(1585)));
    QAction* visible = menu.addAction(QString::fromStdString(f.MessageText(1586)));
    QAction* chosen = menu.exec(mapToGlobal(p));
    const char* caption = chosen == configure ? "&Systemblocktoolbar konfigurieren..."
                          : chosen == visible ? "Sys&temblocktoolbar anzeigen"
                                              : nullptr;
    if (caption == nullptr) return;
    if (main_.HasHandler(caption)) main_.RunCommand(caption);
    else ShowNotImplemented(main_.Ui());
  });
}

void TVePageControl::BuildPalette(const TResourceLibrary& library) {
  // Stored before any button is made so AddBlockButton can give pictures. The library must outlive
  // this control.
  library_ = &library;
  TMainForm& f = main_.Form();
  for (int page = 0; page < shell::kPalettePages; ++page) {
    auto* bar = new TVeTabSheetToolbar(f, this);
    addTab(bar, QString::fromStdString(f.MessageText(shell::PalettePageCaptionId(page))));
    for (int32_t typeId : shell::PaletteButtons(page)) AddBlockButton(typeId, page);
  }
}

TPaletteButton* TVePageControl::AddBlockButton(int typeId, int page) {
  // The page must already exist as a tab, so buttons can be added only after BuildPalette created
  // it.
  if (page < 0 || page >= count()) return nullptr;
  TVeTabSheetToolbar* bar = PageToolbar(page);
  auto* button = new TPaletteButton(main_.Form(), typeId, bar);
  if (library_ != nullptr) {
    button->setIcon(PaletteIcon(library_->Bitmap(typeId)));
    // The tool tip is cut to 99 characters; it is also the hint a drag carries.
    button->setToolTip(library_->String(typeId).left(99));
  }
  connect(button, &QToolButton::clicked, bar, [bar, button] { bar->ButtonClick(button); });
  bar->addWidget(button);
  return button;
}

// Every button with this type on any page changes, because all descendants are searched.
void TVePageControl::EnableBlockButton(int typeId, bool enabled) {
  for (TPaletteButton* b : findChildren<TPaletteButton*>())
    if (b->Tag() == typeId) b->setEnabled(enabled);
}

TVeTabSheetToolbar* TVePageControl::PageToolbar(int page) const {
  return qobject_cast<TVeTabSheetToolbar*>(widget(page));
}

}  // namespace velix::ui

namespace velix::ui {

namespace {

// Status panel 0: the five indicators at (left + 3 + 17 k, top + 1), drawn transparent.
bool DrawIndicators(const TMainForm& form, QPainter& p, int panel, const QRect& r) {
  // Only panel 0 is drawn here; the function returns false for every other panel.
  if (panel != 0) return false;
  static TResourceLibrary pictures;
  // When the picture library cannot be loaded, nothing is drawn, yet the panel still counts as
  // handled.
  if (!pictures.IsLoaded() && !pictures.Load(QStringLiteral("KXPICT"), BlockDialogServices().ToolLibraryFolder))
    return true;
  const std::array<bool, 5> on = shell::StatusIndicatorStates(form);
  for (int k = 0; k < 5; ++k) {
    QImage img = pictures.Bitmap(QString::fromStdString(shell::StatusIndicatorResource(k, on[static_cast<size_t>(k)])));
    if (img.isNull()) continue;
    // The picture's ground (its bottom-left pixel) is the transparent colour.
    QPixmap pm = QPixmap::fromImage(img);
    pm.setMask(pm.createMaskFromColor(img.pixelColor(0, img.height() - 1)));
    // Pictures step 17 pixels apart, so indicator k = 2 starts at left + 37.
    p.drawPixmap(r.left() + 3 + 17 * k, r.top() + 1, pm);
  }
  return true;
}

}  // namespace

TVePageControl* InstallPaletteAndIndicators(TMainWindow& main) {
  static TResourceLibrary tools;
  // The function-static library outlives the palette, which keeps a pointer to it. The result of
  // Load is not checked before BuildPalette.
  if (!tools.IsLoaded()) tools.Load(QStringLiteral("KXTOOL6.DLL"), BlockDialogServices().ToolLibraryFolder);
  auto* palette = new TVePageControl(main);
  palette->BuildPalette(tools);
  auto* band = new QToolBar(&main);
  band->setObjectName("PaletteBand");
  band->setMovable(false);
  band->addWidget(palette);
  // The break makes the palette band start a new row below the tool bars already present.
  main.addToolBarBreak();
  main.addToolBar(band);
  TMainForm& f = main.Form();
  if (TKXStatusBar* bar = main.StatusBar())
    bar->OnDrawPanel = [&f](QPainter& p, int panel, const QRect& r) { return DrawIndicators(f, p, panel, r); };
  // The palette is the context object, so the connection ends when the palette is destroyed.
  QObject::connect(&main, &TMainWindow::ControlsUpdated, palette, [&main, palette] {
    for (const auto& [key, state] : main.States().Items)
      if (key.rfind("palette:", 0) == 0) palette->EnableBlockButton(std::stoi(key.substr(8)), state.Enabled);
    if (TKXStatusBar* bar = main.StatusBar()) bar->RepaintPanel(0);
  });
  return palette;
}

}  // namespace velix::ui
