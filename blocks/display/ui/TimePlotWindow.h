#pragma once
// The time-plot window: menu, tool bar, and a paint box that draws the plot into a backing
// image. Runs update the image from the block's steps (new segments onto the last full
// picture); the window shows it when Qt paints, so a paint event only copies the image.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "blocks/display/TimePlotMeasure.h"
#include "blocks/display/TimePlotPaint.h"
#include "blocks/display/ui/OutputBlockWindow.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/ui/ToolBar.h"

class QAction;
class QPrinter;
class QMenu;
class QToolButton;

namespace velix::display::ui {

class TZeitverlaufWindow;
class TVeMeasureDlg;

class TZeitverlaufPaintWindow : public QWidget {
 public:
  TZeitverlaufPaintWindow(QWidget* panel, TZeitverlaufWindow& window, TZeitverlauf& block);
  TZeitverlauf& Block() const { return block_; }
  TTimePlotPainter& Painter() { return painter_; }

  // The whole picture into the backing image now.
  void RebuildImage();
  // New samples of the running recording onto the backing image.
  void DrawNewSamples();
  void MarkDirty();
  const QImage& Image() const { return image_; }
  // Draws onto the current picture (rebuilt first when it is out of date) and shows it: the
  // measuring cursors go on in XOR this way.
  void DrawOnImage(const std::function<void(TCanvas&)>& draw);

  // One page on the printer as the print dialog set it up (a printer or a PDF file).
  bool PrintOn(QPrinter& printer);
  // One page into a PDF file.
  bool PrintToPdf(const QString& fileName);
  bool ExportMetafile(const std::string& fileName, std::string* reason = nullptr);
  // The picture as shown; with whiten, silver and button-face pixels become white.
  QImage ClipboardImage(bool whiten) const;
  // The picture onto the clipboard; a failure is reported.
  bool ToClipboard();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TZeitverlaufWindow& window_;
  TZeitverlauf& block_;
  TTimePlotPainter painter_;
  QImage image_;
  bool dirty_ = true;
  int drawn_ = 0;  // samples in the image
};

class TZeitverlaufToolbar : public velix::ui::TKXHToolBar {
 public:
  TZeitverlaufToolbar(TZeitverlaufWindow& window);
  void UpdateButtons();
  void SaveCurveMenu();

 protected:
  void ButtonClick(QToolButton* sender) override;

 private:
  TZeitverlaufWindow& window_;
  std::unique_ptr<QMenu> popup_;
};

class TZeitverlaufWindow : public TOutputBlockWindow {
 public:
  explicit TZeitverlaufWindow(TZeitverlauf& block);
  ~TZeitverlaufWindow() override;

  TZeitverlauf& Plot() const { return plot_; }
  TZeitverlaufPaintWindow& PaintBox() const { return *paint_; }
  TZeitverlaufToolbar& Toolbar() const { return *toolbar_; }
  // The dialogs of "Speichern"; a Qt one unless a test sets its own.
  void SetDataFileDialogs(TDataFileDialogs* dialogs) { dialogs_ = dialogs; }

  void WindowDataChanged() override;
  void Invalidate() override;
  void RepaintNow() override;
  void StepDone() override;

  // Menu and tool commands. Each one that writes a file reports a failure with the file's name
  // and the reason, and loses nothing.
  void Settings();
  void Print();
  void ExportWMF();
  // "&PID-Entwurf...": the design dialog on the recorded curves; nothing without a wired input.
  void PidDesign();
  // The metafile export into `fileName` (".wmf" appended when it has no extension).
  bool ExportWMFTo(std::string fileName);
  void AutoScaleNow();
  bool CanSaveCurve() const;
  // Writes TimeValues and SignalValues[i] as a *.SIM data file (asking for the name).
  bool SaveCurve(int i);
  void FillSaveMenu(QMenu& menu);

  // Measuring (menu "&Messung", tool 1036). StartMeasure and EndMeasure refuse during a run
  // with message 1125; the tool and the dialog's close box toggle directly.
  TTimePlotMeasuring& Measuring() { return *measuring_; }
  TVeMeasureDlg* MeasureDialog() const { return measureDlg_; }
  void ToggleMeasuring();
  void StartMeasure();
  void EndMeasure();
  void TangentOnOff();
  // The tolerance-band dialog (modal); the plot is drawn again at once.
  void Tolerance();
  // The dialog's read-outs of inputs 1 to 3, in measuring mode.
  void UpdateMeasureValues();
  void MeasureMouseDown(QMouseEvent* event);
  void MeasureMouseMove(QMouseEvent* event);
  void MeasureMouseUp(QMouseEvent* event);
  QAction* ActivateItem() const { return activate_; }
  QAction* EndItem() const { return end_; }
  QAction* TangentItem() const { return tangent_; }

 private:
  void BuildMenus();
  // Menu items, tool buttons and dialog after the block ended measuring mode by itself.
  void FollowMeasuringState();
  TZeitverlauf& plot_;
  TZeitverlaufToolbar* toolbar_;
  TZeitverlaufPaintWindow* paint_;
  std::unique_ptr<TTimePlotMeasuring> measuring_;
  TVeMeasureDlg* measureDlg_ = nullptr;
  QAction *activate_ = nullptr, *end_ = nullptr, *tangent_ = nullptr;
  QMenu* saveMenu_ = nullptr;
  std::unique_ptr<TDataFileDialogs> ownDialogs_;
  TDataFileDialogs* dialogs_ = nullptr;
};

}  // namespace velix::display::ui
