#include "animation/ui/PictureWindow.h"

#include "animation/DesignerLink.h"
#include "animation/PicturePaint.h"
#include "animation/PictureRecorder.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "animation/SearchPaths.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/ui/FramePlacement.h"
#include "animation/ui/SmallDialogs.h"
#include "platform/PathResolver.h"
#include "animation/ui/KeyCodes.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace velix::anx {

namespace {

// Colour depths of PixelFormatIndex 1..7: 1, 4, 8, 15, 16, 24, 32 bits per pixel.
QImage::Format DepthFormat(int index) {
  switch (index) {
    case 1: return QImage::Format_Mono;
    case 3: return QImage::Format_Indexed8;
    case 4: return QImage::Format_RGB555;
    case 5: return QImage::Format_RGB16;
    case 6: return QImage::Format_RGB888;
    default: return QImage::Format_RGB32;
  }
}

// The 16 colours of a 4-bit display.
const QList<QRgb>& SixteenColours() {
  static const QList<QRgb> table = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return table;
}

}  // namespace

QString PlugInFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&PlugInFolder), &info) == 0 || info.dli_fname == nullptr)
    return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

TPictureBitmapLibraries::TPictureBitmapLibraries(const QString& folder) {
  Libraries_[0].Load(QStringLiteral("ANXBMPLIB"), folder);
  Libraries_[1].Load(QStringLiteral("ANXUSERBMPLIB"), folder);
}

bool TPictureBitmapLibraries::HasBitmap(int library, int id) const {
  return !Bitmap(library, id).isNull();
}

QImage TPictureBitmapLibraries::Bitmap(int library, int id) const {
  if (library < 0 || library > 1 || !Libraries_[library].IsLoaded()) return QImage();
  return Libraries_[library].Bitmap(id);
}

bool TPictureBitmapLibraries::LoadBitmap(int library, int id, TBitmap& out) const {
  const QImage image = Bitmap(library, id).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return false;
  out.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      out.SetPixel(x, y, RGB(qRed(c), qGreen(c), qBlue(c)));
    }
  return true;
}

TPictureWindow::TPictureWindow(TPicture& picture, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      Picture_(picture),
      Libraries_(PlugInFolder()) {
  Picture_.Libraries = &Libraries_;
  {
    TSettingsStore store;
    LoadSearchPaths(store, kWindowKey, kWindowSubkey);
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(QStringLiteral("ANX"));
  Menu_ = new QMenuBar(this);
  Help_ = Menu_->addAction(QStringLiteral("Hilfe"), this, [this] { ShowHelp(); });
  Menu_->setVisible(false);
  ChildHost_.ClientTop = [this] { return ClientTop(); };
  Popup_ = new QMenu(this);
  auto designer = [this](auto call) {
    return [this, call] {
      if (Picture_.Designer != nullptr) call(*Picture_.Designer);
    };
  };
  Popup_->addAction(QStringLiteral("Konfigurierungsdialog"), this,
                    designer([](TDesignerLink& d) { d.ShowDesigner(); }));
  Popup_->addAction(QStringLiteral("Elementfenster"), this,
                    designer([](TDesignerLink& d) { d.ShowElementPalette(); }));
  Popup_->addAction(QStringLiteral("I/O-Kontrollfenster"), this,
                    designer([](TDesignerLink& d) { d.ShowIOWindow(); }));
  Popup_->addSeparator();
  Popup_->addAction(QStringLiteral("Alle anzeigen"), this, designer([](TDesignerLink& d) {
                      d.ShowDesigner();
                      d.ShowElementPalette();
                      d.ShowIOWindow();
                    }));
  PauseTimer_.setInterval(500);
  PauseTimer_.setSingleShot(true);
  connect(&PauseTimer_, &QTimer::timeout, this, &TPictureWindow::PauseTimerTimer);
  // "DISABLE_BITMAP", the pattern the operator elements draw over themselves
  const TBitmap& pattern = *DisableBitmap();
  Disabled_ = QImage(pattern.Width(), pattern.Height(), QImage::Format_RGB32);
  for (int y = 0; y < pattern.Height(); ++y)
    for (int x = 0; x < pattern.Width(); ++x) {
      const TColor c = pattern.Pixel(x, y);
      Disabled_.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  // The form's first size, 273 x 238, is its outer size, at the whole screen's right edge
  // (panels or not); placed again once the window manager's frame is known, unless a picture
  // file, the stored settings or a caller have placed or sized the window by then.
  resize(273, 238);
  PlaceByOuterSize(*this, [this] {
    if (FirstPlace_ && size() == QSize(273, 238)) PlaceFirst();
  });
  Picture_.Effects = this;
  // A control's mouse events reach the elements through their owner; the window then does
  // what it does after its own (design menu on a right press, repaint in design mode).
  ChildHost_.AfterMouse = [this](const TChildMouse& e) {
    if (!Picture_.DesignMode) return;
    if (e.Kind == TChildMouseKind::Move && !Picture_.ElementHoldsMouse) return;
    if (e.Kind == TChildMouseKind::Down && e.Button == TChildMouseButton::Right)
      Popup_->popup(QCursor::pos());
    Repaint();
  };
  Picture_.ChildControls.SetHost(&ChildHost_);
  qApp->installEventFilter(this);
}

TPictureWindow::~TPictureWindow() {
  if (Picture_.ChildControls.Host() == &ChildHost_) Picture_.ChildControls.SetHost(nullptr);
  if (Picture_.Effects == this) Picture_.Effects = nullptr;
  if (Picture_.Libraries == &Libraries_) Picture_.Libraries = nullptr;
}

namespace {
// An image of one pixel holding the canvas that measures: the same kind of image the picture
// is rendered into, so texts measure as they are drawn.
struct TMeasureImage {
  QImage Image{1, 1, QImage::Format_RGB32};
};
class TMeasureCanvas : private TMeasureImage, public ui::TQtCanvas {
 public:
  TMeasureCanvas() : ui::TQtCanvas(Image) {}
};
}  // namespace

bool TPictureWindow::ExecutePlainSave(std::string& fileName, const std::string& filter) {
  return anx::ExecutePlainSave(this, fileName, filter);
}

std::unique_ptr<TCanvas> TPictureWindow::TextMeasureCanvas() { return std::make_unique<TMeasureCanvas>(); }

QImage TPictureWindow::Rendered(int w, int h) {
  if (w <= 0 || h <= 0) return QImage();  // no client area: nothing to draw on
  QImage image(w, h, QImage::Format_RGB32);
  {
    ui::TQtCanvas canvas(image);
    PaintPicture(Picture_, canvas, w, h);
  }
  const int depth = Picture_.Settings.PixelFormatIndex;
  // The colour depth is that of the rendered image converted, as the painter draws in 32 bits.
  // Qt has no 4-bit format: 4 bits per pixel are 8-bit pixels holding the 16 standard colours.
  if (depth == 2) return image.convertToFormat(QImage::Format_Indexed8, SixteenColours());
  return depth > 0 && depth < 7 ? image.convertToFormat(DepthFormat(depth)) : image;
}

bool TPictureWindow::RenderClientImage(TBitmap& image) {
  const QSize size(image.Width(), image.Height());
  // Shown at that size: the client area as the screen shows it, the buffer with the child
  // controls over it; else the picture drawn afresh (without the controls).
  const QRect client = ClientRect();
  QImage drawn = isVisible() && !isMinimized() && client.size() == size ? grab(client).toImage()
                                                                        : Rendered(size.width(), size.height());
  if (drawn.size() != size) drawn = drawn.scaled(size);  // a screen with more device pixels per point
  drawn = drawn.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
  }
  return true;
}

void TPictureWindow::ReportError(const std::string& text) {
  // Shown from the event loop, not inside the paint that met the failure.
  QMetaObject::invokeMethod(
      this, [text] { velix::ui::AppUiServices().MessageBox(text, "ANX", MB_OK | MB_ICONERROR); },
      Qt::QueuedConnection);
}

void TPictureWindow::Repaint() {
  if (!isVisible() || isMinimized()) return;
  Buffer_ = Rendered(width(), ClientRect().height());
  update();
  if (Picture_.DesignMode && Picture_.Designer != nullptr) Picture_.Designer->PictureRepainted();
  // Each picture goes through the program's writer: whole, never over a file another writer
  // holds, and a failed one keeps the file before it.
  ServeRecorders(Picture_, [this](const std::string& file) {
    QByteArray bytes;
    QBuffer memory(&bytes);
    if (!memory.open(QBuffer::WriteOnly) || !Buffer_.save(&memory, "BMP")) return false;
    // A picture that cannot be written is told (naming the file) and counts as the run's error.
    return coupling::WritePlugInFile(Picture_.Files, file,
                                     std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  });
}

void TPictureWindow::PauseTimerTimer() {
  Picture_.PauseAllowed = true;
  PauseTimer_.stop();
}

void TPictureWindow::StartPauseTimer() {
  Picture_.PauseAllowed = false;
  PauseTimer_.start();
}

void TPictureWindow::ShowWindow() { show(); }

void TPictureWindow::ApplyPictureFileSettings(bool withCaption) {
  const TPictureSettings& s = Picture_.Settings;
  const bool visible = isVisible();
  if (withCaption) setWindowTitle(QString::fromStdString(s.Caption));
  ApplyBorderStyle();  // hides the window
  SetWindowSize(s.Width, s.Height);
  QPalette pal = palette();
  pal.setColor(QPalette::Window,
               QColor(s.BackColor & 0xFF, (s.BackColor >> 8) & 0xFF, (s.BackColor >> 16) & 0xFF));
  setPalette(pal);
  setVisible(visible);
}

void TPictureWindow::SetHelpMenuVisible(bool visible) { ShowMenu(visible); }

int TPictureWindow::ClientTop() const { return Menu_->isHidden() ? 0 : Menu_->sizeHint().height(); }

QRect TPictureWindow::ClientRect() const {
  const int top = ClientTop();
  return QRect(0, top, width(), std::max(0, height() - top));
}

void TPictureWindow::ShowMenu(bool visible) {
  if (Menu_->isHidden() == !visible) return;
  Menu_->setVisible(visible);
  Menu_->setGeometry(0, 0, width(), ClientTop());
  for (TChildControl* c : Picture_.ChildControls.Controls())
    if (TChildView* view = c->View()) view->Update(*c, ccBounds);
  QResizeEvent e(size(), size());
  resizeEvent(&e);  // the client's height changed
}

void TPictureWindow::ApplySettings() {
  const TPictureSettings& s = Picture_.Settings;
  setWindowTitle(QString::fromStdString(s.Caption));
  ShowMenu(s.HelpMenu);
  ApplyBorderStyle();
  ReleaseSize();
  FirstPlace_ = false;
  setGeometry(s.Left, s.Top, s.Width, s.Height);
  KeepSizeByBorderStyle();
  if (s.CenterWindow)
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move((screen->size().width() - s.Width) / 2, (screen->size().height() - s.Height) / 2);
  QPalette pal = palette();
  pal.setColor(QPalette::Window,
               QColor(s.BackColor & 0xFF, (s.BackColor >> 8) & 0xFF, (s.BackColor >> 16) & 0xFF));
  setPalette(pal);
  if (s.AlwaysMaximized || s.WindowState == 2) {
    ReleaseSize();  // a window of fixed size could not grow to the screen
    showMaximized();
  }
  else if (s.WindowState == 1)
    showMinimized();
  setVisible(s.PreSimVisible);
}

void TPictureWindow::ApplyBorderStyle() {
  const int style = Picture_.Settings.BorderStyle;
  Qt::WindowFlags flags = windowFlags() & ~Qt::WindowType_Mask;
  // Styles 4 and 5 are tool windows (a utility window to the window manager: small title bar,
  // no task-bar entry); every other style an ordinary window.
  flags |= style == 4 || style == 5 ? Qt::Tool : Qt::Window;
  flags.setFlag(Qt::WindowMaximizeButtonHint, style != 1);
  flags.setFlag(Qt::FramelessWindowHint, style == 0);
  setWindowFlags(flags);  // hides the window
  KeepSizeByBorderStyle();
}

void TPictureWindow::ReleaseSize() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TPictureWindow::KeepSizeByBorderStyle() {
  const int style = Picture_.Settings.BorderStyle;
  if (style == 2 || style == 5)
    ReleaseSize();
  else
    setFixedSize(size());
}

void TPictureWindow::PlaceFirst() {
  const QSize frame = frameGeometry().size() - size();
  const bool fixed = minimumSize() == maximumSize();
  if (fixed) ReleaseSize();
  resize(QSize(273, 238) - frame);
  if (fixed) setFixedSize(size());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().right() - frameGeometry().width() + 1, 0);
}

void TPictureWindow::SetWindowSize(int w, int h) {
  FirstPlace_ = false;
  ReleaseSize();
  resize(w, h);
  KeepSizeByBorderStyle();
}

void TPictureWindow::QueueSizeToggle(int code, TGraph* sender) {
  QMetaObject::invokeMethod(this, [this, code, sender] { ToggleSize(code, sender); },
                            Qt::QueuedConnection);
}

void TPictureWindow::ToggleSize(int code, TGraph* sender) {
  const TWindowSize size = ToggledWindowSize({width(), height()}, code, Picture_.Settings.Enlarged);
  SetWindowSize(size.Width, size.Height);
  Picture_.Settings.Enlarged = !Picture_.Settings.Enlarged;
  if (sender != nullptr && Picture_.IndexOf(*sender) >= 0) sender->WriteOutput(0);
}

void TPictureWindow::ShowHelp() {
  std::string file = PictureHelpFileName(Picture_);
  int32_t topic = -1;
  const std::size_t hash = file.find('#');
  if (hash != std::string::npos) {
    const std::string text = file.substr(hash + 1, 100);
    if (!TryParseInt32(text, topic)) {  // the conversion error, and nothing opens
      velix::ui::AppUiServices().MessageBox("'" + text + "' ist kein gültiger Integerwert", "ANX", MB_OK | MB_ICONERROR);
      return;
    }
    file.erase(hash);
  }
  if (!FindFileInSearchPaths(file)) file = (PlugInFolder() + "/").toStdString() + BareFileName(file);
  const auto resolved = TPathResolver().Resolve(file);
  const QString path = QString::fromStdString(resolved ? *resolved : file);
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("htm"))
    OpenHtmlFile(this, path);
  else if (extension == QLatin1String("chm"))
    OpenChmFile(this, path, topic);
  else if (extension == QLatin1String("hlp"))  // a folder of pages: its main index topic
    velix::ui::OpenInViewer(path + QStringLiteral("/index.html"));
  else  // any other: its viewer started with the name, existing or not; no error box
    velix::ui::OpenInViewer(path);
}

void TPictureWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Buffer_.size() != ClientRect().size()) {
    p.fillRect(rect(), palette().color(QPalette::Window));
  }
  p.drawImage(0, ClientTop(), Buffer_);
  p.translate(0, ClientTop());
  // The rubber band is drawn on the window only, inverted, never into the picture.
  const TRect& band = Picture_.RubberRect;
  if (Picture_.RubberBand && band.Right != 99999) {
    const TRect r = NormalizedRect(band);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }
}

void TPictureWindow::resizeEvent(QResizeEvent*) {
  const QRect client = ClientRect();
  if (!Menu_->isHidden()) Menu_->setGeometry(0, 0, width(), client.top());
  Picture_.Values[kClientWidthVariable] = client.width();
  Picture_.Values[kClientHeightVariable] = client.height();
  if (Picture_.DesignMode && Picture_.Designer != nullptr)
    Picture_.Designer->PictureResized(client.width(), client.height());
  Picture_.UpdateOutputs();
  Repaint();
}

void TPictureWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (Picture_.DesignMode) {
    QApplication::beep();
    return;
  }
  showMinimized();
}

void TPictureWindow::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint() - QPoint(0, ClientTop());
  const auto mods = e->modifiers();
  if (e->button() == Qt::LeftButton)
    Picture_.MousePress(p.x(), p.y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
  else if (e->button() == Qt::RightButton && Picture_.DesignMode)
    Popup_->popup(e->globalPosition().toPoint());
  if (Picture_.DesignMode) Repaint();
}

void TPictureWindow::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint() - QPoint(0, ClientTop());
  Picture_.MouseMove(p.x(), p.y());
  if (Picture_.DesignMode && e->buttons() != Qt::NoButton) {
    if (Picture_.ElementHoldsMouse)
      Repaint();  // elements moved
    else
      update();  // only the rubber band
  }
}

void TPictureWindow::mouseReleaseEvent(QMouseEvent*) {
  Picture_.MouseRelease();
  if (Picture_.DesignMode) Repaint();
}

bool TPictureWindow::ControlHasFocus() const {
  const QWidget* f = QApplication::focusWidget();
  return f != nullptr && f != this && isAncestorOf(f);
}

bool TPictureWindow::event(QEvent* e) {
  // Qt moves the focus on Tab and Shift+Tab before the key reaches keyPressEvent; the elements
  // see those keys too, and the focus moves on after them.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
      keyPressEvent(k);
      const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
      focusNextPrevChild(!back);
      return true;
    }
  }
  return QWidget::event(e);
}

void TPictureWindow::keyPressEvent(QKeyEvent* e) {
  // A key a focused control passes on was previewed by the window's event filter already.
  if (ControlHasFocus()) return;
  const int32_t key = WindowsKeyCode(*e);
  if (Picture_.DesignMode && (key == kKeyDelete || key == kKeyF1)) {
    if (Picture_.Designer != nullptr) Picture_.Designer->ElementGridKey(key);
  } else if (Picture_.DesignMode) {
    setWindowTitle(QStringLiteral("Tastencode: %1").arg(key));
  }
  Picture_.KeyDown(key);
}

void TPictureWindow::keyReleaseEvent(QKeyEvent* e) {
  if (ControlHasFocus()) return;
  // A held key repeats as press and release pairs here; the elements expect repeated
  // key-downs and one key-up, so the releases of the repeat are dropped.
  if (e->isAutoRepeat()) return;
  if (Picture_.DesignMode) setWindowTitle(QString::fromStdString(PictureDesignTitle(Picture_)));
  Picture_.KeyUp(WindowsKeyCode(*e));
}

bool TPictureWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // only a child control's own key events: the window's reach keyPressEvent, and the event
  // travels up through the control's inner widgets once (only the focus widget counts)
  if (w == nullptr || w == this || !isAncestorOf(w) || w != QApplication::focusWidget()) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  if (t == QEvent::KeyPress)
    Picture_.KeyDown(WindowsKeyCode(*k));
  else if (!k->isAutoRepeat())
    Picture_.KeyUp(WindowsKeyCode(*k));
  return false;
}

void TPictureWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && Picture_.DesignMode && isMinimized()) {
    // While designing the window stays in view: a minimise only beeps.
    QApplication::beep();
    QMetaObject::invokeMethod(this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); },
                              Qt::QueuedConnection);
  }
  const TPictureSettings& s = Picture_.Settings;
  if (e->type() == QEvent::ActivationChange && s.ActiveSignal && s.ActiveSignalOutput >= 1 &&
      s.ActiveSignalOutput <= kMaxPorts)
    Picture_.Values[kFirstOutput + s.ActiveSignalOutput - 1] = isActiveWindow() ? 5 : 0;
  QWidget::changeEvent(e);
}

}  // namespace velix::anx
