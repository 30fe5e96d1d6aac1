/*
 * Shows the time plot block in a main window with a tool bar and a paint box that keeps the plot
 * in an off-screen image. During a run, StepDone draws only the samples added since the last
 * paint, with drawn_ counting those already in the image. It falls back to a full rebuild when the
 * image is stale, resized, or holds more samples than the block now has. Commands change the
 * block's plot data and then mark the image dirty or rebuild it at once. Measuring draws its
 * cursors straight onto the image through DrawOnImage.
 */
#include "blocks/display/ui/TimePlotWindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "blocks/display/ui/DisplayPictures.h"
#include "blocks/display/ui/PlotImageBox.h"
#include <cstring>
#include <filesystem>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/QtDataFileDialogs.h"
#include "foundation/DataFiles.h"
#include "foundation/StringLibrary.h"
#include "model/ui/DialogServices.h"
#include "foundation/ui/PrintJobReport.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/QtCanvas.h"
#include "shell/MainForm.h"

namespace velix::display::ui {

using velix::ui::TQtCanvas;

// ---- paint box -------------------------------------------------------------------------------

TZeitverlaufPaintWindow::TZeitverlaufPaintWindow(QWidget* panel, TZeitverlaufWindow& window, TZeitverlauf& block)
    : QWidget(panel), window_(window), block_(block), painter_(block) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(40, 40);
}

void TZeitverlaufPaintWindow::MarkDirty() {
  dirty_ = true;
  update();
}

void TZeitverlaufPaintWindow::RebuildImage() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  // The button-face background is the colour the Shift clipboard copy turns white.
  image_.fill(TQtCanvas::ToQColor(clBtnFace));
  {
    TQtCanvas canvas(image_);
    painter_.PrintPaint(canvas, {0, 0, size.width(), size.height()}, TPlotTarget::Screen, true);
  }
  // drawn_ records how many samples the image shows, so DrawNewSamples continues from there.
  drawn_ = block_.Plot.TimeValues.Count();
  dirty_ = false;
  update();
}

void TZeitverlaufPaintWindow::DrawNewSamples() {
  const int count = block_.Plot.TimeValues.Count();
  // Any stale state forces a full rebuild: a pending mark, a size change, nothing painted yet, or
  // fewer samples than drawn (e.g. drawn_ 120, count 5).
  if (dirty_ || image_.size() != size() || !painter_.Painted || drawn_ < 1 || count < drawn_) {
    RebuildImage();
    return;
  }
  if (count > drawn_) {
    TQtCanvas canvas(image_);
    // Where the new pieces may touch a cursor, the cursors come off and back on around them,
    // so that they stay on top and erase exactly later.
    const bool cursors = painter_.SegmentsNearCursors(drawn_ - 1, count - 1);
    if (cursors) painter_.DrawAllCursors(canvas, false);
    // With drawn_ 100 and count 103, indices 99 to 102 are drawn, so the first new piece joins the
    // last sample already shown.
    painter_.DrawSegments(canvas, {0, 0, image_.width(), image_.height()}, drawn_ - 1, count - 1);
    if (cursors) painter_.DrawAllCursors(canvas, false);
    drawn_ = count;
  }
  // The repaint is requested even when no sample was added.
  update();
}

void TZeitverlaufPaintWindow::DrawOnImage(const std::function<void(TCanvas&)>& draw) {
  // A stale picture is rebuilt first, so the drawing lands on the current full plot rather than
  // being refused as in TPlotImageBox::DrawOver.
  if (dirty_ || image_.size() != size().expandedTo(QSize(1, 1)) || !painter_.Painted) RebuildImage();
  {
    TQtCanvas canvas(image_);
    draw(canvas);
  }
  update();
}

void TZeitverlaufPaintWindow::paintEvent(QPaintEvent*) {
  if (dirty_ || image_.size() != size()) RebuildImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void TZeitverlaufPaintWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dirty_ = true;
}

void TZeitverlaufPaintWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double click opens the block's parameter dialog.
  if (event->button() == Qt::LeftButton) block_.GetParameter();
}

// All three button events go to the window's measuring handlers.
void TZeitverlaufPaintWindow::mousePressEvent(QMouseEvent* event) { window_.MeasureMouseDown(event); }
void TZeitverlaufPaintWindow::mouseMoveEvent(QMouseEvent* event) { window_.MeasureMouseMove(event); }
void TZeitverlaufPaintWindow::mouseReleaseEvent(QMouseEvent* event) { window_.MeasureMouseUp(event); }

bool TZeitverlaufPaintWindow::PrintOn(QPrinter& printer) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  {
    TQtCanvas canvas(p);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // A separate painter keeps the screen painter's state untouched. Grayscale printers get the
    // one-bit style.
    TTimePlotPainter painter(block_);
    painter.OneBitPrinter = printer.colorMode() == QPrinter::GrayScale;
    painter.PrintPaint(canvas, {0, 0, page.width(), page.height()}, TPlotTarget::Printer, true);
  }
  // Returns false when begin fails; otherwise the result of end.
  return p.end();
}

bool TZeitverlaufPaintWindow::PrintToPdf(const QString& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  return PrintOn(printer);
}

bool TZeitverlaufPaintWindow::ExportMetafile(const std::string& fileName, std::string* reason) {
  return ExportTimePlotMetafile(block_, fileName, reason);
}

QImage TZeitverlaufPaintWindow::ClipboardImage(bool whiten) const {
  // Same rule as TPlotImageBox, but applied to this window's image.
  return whiten ? WhitenedCopy(image_) : image_.convertToFormat(QImage::Format_RGB32);
}

bool TZeitverlaufPaintWindow::ToClipboard() {
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  return CopyPlotToClipboard(ClipboardImage(shift));
}

// ---- tool bar --------------------------------------------------------------------------------

TZeitverlaufToolbar::TZeitverlaufToolbar(TZeitverlaufWindow& window)
    : TKXHToolBar(&window), window_(window) {
  setFixedHeight(29);
  // Buttons are identified by numeric tags, which ButtonClick and UpdateButtons switch on; 1002 is
  // the drop-down for saving a curve.
  AddButton(1010);
  AddSeparator();
  AddButton(1016);
  AddSeparator();
  AddButton(1019);
  AddButton(1020);
  AddSeparator();
  AddButton(1021);
  AddButton(1022);
  AddSeparator();
  AddButton(1036);
  AddSeparator();
  AddDropDownButton(1002);
  AddSeparator();
  AddButton(1004);
  AddSeparator();
  AddButton(1138);
  AddButton(1037);
  AddSeparator();
  AddButton(1043);
}

void TZeitverlaufToolbar::UpdateButtons() {
  const TTimePlotData& p = window_.Plot().Plot;
  SetDownByTag(1016, p.Grid == 1);
  // When LineWidth is neither 1 nor 2, both width buttons stay up.
  SetDownByTag(1019, p.LineWidth == 1);
  SetDownByTag(1020, p.LineWidth == 2);
  SetDownByTag(1021, p.OneDiagram == 0);
  SetDownByTag(1022, p.OneDiagram == 1);
  SetDownByTag(1043, p.FreezeCurves == 1);
  SetDownByTag(1036, window_.Plot().Measure.Measuring == 1);
}

void TZeitverlaufToolbar::SaveCurveMenu() {
  // Nothing opens when no curve can be saved.
  if (!window_.CanSaveCurve()) return;
  // The member keeps the menu alive after this returns; each call replaces the previous one.
  popup_ = std::make_unique<QMenu>();
  window_.FillSaveMenu(*popup_);
  // The menu is placed just below the button.
  if (QToolButton* b = FindByTag(1002)) popup_->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void TZeitverlaufToolbar::ButtonClick(QToolButton* sender) {
  TTimePlotData& p = window_.Plot().Plot;
  switch (Tag(sender)) {
    case 1010: window_.AutoScaleNow(); return;
    // Toggles between 0 and 1.
    case 1016: p.Grid = 1 - p.Grid; break;
    case 1019: p.LineWidth = 1; break;
    case 1020: p.LineWidth = 2; break;
    case 1021:
    case 1022:
      // The measuring mode ends before the diagram layout changes.
      if (window_.Plot().Measure.Measuring == 1) window_.ToggleMeasuring();
      p.OneDiagram = Tag(sender) == 1022 ? 1 : 0;
      break;
    case 1036: window_.ToggleMeasuring(); return;
    case 1002: SaveCurveMenu(); return;
    case 1004: window_.Print(); return;
    case 1138: window_.ExportWMF(); return;
    case 1037: window_.PaintBox().ToClipboard(); return;
    case 1043:
      p.FreezeCurves = 1 - p.FreezeCurves;
      UpdateButtons();
      // Rebuilt at once rather than marked, so the measuring values that follow are read from the
      // new picture.
      window_.PaintBox().RebuildImage();
      window_.UpdateMeasureValues();
      return;
    default: return;
  }
  // Only the cases that break reach here: the buttons follow the data, and the next paint redraws.
  UpdateButtons();
  window_.PaintBox().MarkDirty();
}

// ---- window ----------------------------------------------------------------------------------

TZeitverlaufWindow::TZeitverlaufWindow(TZeitverlauf& block) : TOutputBlockWindow(block), plot_(block) {
  BuildMenus();
  toolbar_ = new TZeitverlaufToolbar(*this);
  addToolBar(toolbar_);
  auto* panel = new TOutputBlockPanel(this);
  paint_ = new TZeitverlaufPaintWindow(panel, *this, block);
  // Measuring shares the paint box's painter, so it has to be created after paint_.
  measuring_ = std::make_unique<TTimePlotMeasuring>(block, paint_->Painter());
  panel->layout()->addWidget(paint_);
  setCentralWidget(panel);
  toolbar_->UpdateButtons();
  setWindowIcon(DisplayIcon("Z_ZEITVERLAUF"));
  ownDialogs_ = std::make_unique<TQtDataFileDialogs>(this);
  // dialogs_ is the pointer the save commands use; here it points to the window's own dialogs.
  dialogs_ = ownDialogs_.get();
}

TZeitverlaufWindow::~TZeitverlaufWindow() {
  measureDlg_ = nullptr;  // a child: Qt deletes it with the window
  // The block is left out of measuring mode once its window is gone.
  plot_.Measure.Measuring = 0;
}

void TZeitverlaufWindow::BuildMenus() {
  QMenu* settings = menuBar()->addMenu("&Einstellungen");
  settings->addAction("&Einstellungen...", [this] { Settings(); });
  QMenu* measure = menuBar()->addMenu("&Messung");
  activate_ = measure->addAction("&Aktivieren", [this] { StartMeasure(); });
  end_ = measure->addAction("&Beenden", [this] { EndMeasure(); });
  end_->setEnabled(false);
  measure->addSeparator();
  tangent_ = measure->addAction("&Tangente einzeichnen", [this] { TangentOnOff(); });
  tangent_->setCheckable(true);
  measure->addSeparator();
  measure->addAction("T&oleranzband...", [this] { Tolerance(); });
  menuBar()->addMenu("&PID")->addAction("&PID-Entwurf...", [this] { PidDesign(); });
  QMenu* output = menuBar()->addMenu("&Ausgabe");
  output->addAction("&Drucken", [this] { Print(); });
  saveMenu_ = output->addMenu("&Speichern...");
  output->addAction("&WMF-Export...", [this] { ExportWMF(); });
  output->addAction("&Zwischenablage", [this] { paint_->ToClipboard(); });
  // The save submenu is refilled each time the output menu opens; it is disabled when no curve can
  // be saved, and gets items only while the window is enabled.
  connect(output, &QMenu::aboutToShow, this, [this] {
    saveMenu_->clear();
    saveMenu_->setEnabled(CanSaveCurve());
    if (isEnabled()) FillSaveMenu(*saveMenu_);
  });
  QAction* help = menuBar()->addAction("&?");
  connect(help, &QAction::triggered, this, [] { velix::ui::ShowHelpTopic("SystemblockZeitverlauf"); });
}

bool TZeitverlaufWindow::CanSaveCurve() const {
  // A curve needs a connected input and at least two time values.
  return plot_.ConnectedCount() > 0 && plot_.Plot.TimeValues.Count() > 1;
}

void TZeitverlaufWindow::FillSaveMenu(QMenu& menu) {
  for (int i = 1; i <= 3; ++i) {
    // One item per input 1 to 3, each enabled only when that input is connected.
    QAction* a = menu.addAction(QString("&%1").arg(i), [this, i] { SaveCurve(i); });
    a->setEnabled(plot_.InputConnected(i));
  }
}

bool TZeitverlaufWindow::SaveCurve(int i) {
  std::string name = "*.SIM";
  TProjectInfo info;
  // Exceptions from the save become an error box and a false result.
  try {
    return SaveSimFile(*dialogs_, plot_.Plot.TimeValues, plot_.Plot.SignalValues[i], name, info, true);
  } catch (const std::exception& e) {
    velix::ui::AppUiServices().MessageBox(e.what(), "RT-VELIX", MB_OK | MB_ICONERROR);
    return false;
  }
}

void TZeitverlaufWindow::Settings() { plot_.GetParameter(); }

void TZeitverlaufWindow::Print() {
  // One page on the current printer, without a printer dialog.
  QPrinter printer(QPrinter::HighResolution);
  // Uses the default printer, or a PDF named plot1.pdf when none exists.
  velix::ui::UseDefaultPrinterOrPdf(printer, QStringLiteral("plot1.pdf"));
  velix::ui::ReportPrintJob(velix::ui::AppUiServices(), printer, paint_->PrintOn(printer));
}

void TZeitverlaufWindow::PidDesign() {
  // With no input connected, the command does nothing.
  if (!(plot_.InputConnected(1) || plot_.InputConnected(2) || plot_.InputConnected(3))) return;
  // Owned by the window the block dialogs belong to, not by this plot window.
  if (const auto& show = SinkEnvironment(plot_.Owner()).ShowPidDesign) show(plot_);
  else OpenPidDesign(this, plot_);
}

void TZeitverlaufWindow::ExportWMF() {
  velix::ui::TKXSaveDialog dlg(paint_);
  dlg.FileName = QStringLiteral("*.wmf");
  dlg.Filter = QStringLiteral("WMF-Dateien (*.wmf)|*.wmf|");
  // The export runs only when the dialog is confirmed.
  if (dlg.Execute()) ExportWMFTo(dlg.FileName.toStdString());
}

bool TZeitverlaufWindow::ExportWMFTo(std::string fileName) {
  return WriteMetafile(std::move(fileName), [this](const std::string& name, std::string* reason) { return paint_->ExportMetafile(name, reason); });
}

void TZeitverlaufWindow::AutoScaleNow() {
  // Manual scaling stays off, while RescaleOnce is set only for this rebuild and cleared
  // afterwards.
  plot_.Plot.ManualScaling = 0;
  plot_.Plot.RescaleOnce = 1;
  paint_->RebuildImage();
  UpdateMeasureValues();
  plot_.Plot.RescaleOnce = 0;
}

void TZeitverlaufWindow::WindowDataChanged() {
  TOutputBlockWindow::WindowDataChanged();
  // The measuring menu items and dialog are brought in line with the block's state.
  FollowMeasuringState();
  toolbar_->UpdateButtons();
}

void TZeitverlaufWindow::Invalidate() {
  FollowMeasuringState();
  paint_->MarkDirty();
}

void TZeitverlaufWindow::RepaintNow() {
  paint_->RebuildImage();
  UpdateMeasureValues();
}

void TZeitverlaufWindow::StepDone() {
  // Draws the newest samples, or does a full rebuild when the image is stale, then refreshes the
  // measuring dialog.
  paint_->DrawNewSamples();
  UpdateMeasureValues();
}

}  // namespace velix::display::ui
