#pragma once
// The picture window on the screen: it renders the picture into its buffer when a step, a
// resize or an element asks for it, and paint events only copy the buffer. Closing minimises;
// it stays on top of ordinary windows.
#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/ui/ChildWidgets.h"
#include "animation/ui/PicturePrinter.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/ui/ResourceLibrary.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class QMenu;
class QMenuBar;

namespace velix::anx {

// The window's bitmap libraries: ANXBMPLIB.rcc and ANXUSERBMPLIB.rcc beside the plug-in
// (absent files: no library bitmaps).
class TPictureBitmapLibraries : public TBitmapLibraries {
 public:
  explicit TPictureBitmapLibraries(const QString& folder);
  bool HasBitmap(int library, int id) const override;
  QImage Bitmap(int library, int id) const;
  bool LoadBitmap(int library, int id, TBitmap& out) const override;

 private:
  ui::TResourceLibrary Libraries_[2];
};

// The folder of the plug-in's own file.
QString PlugInFolder();

class TPictureWindow : public QWidget, public TWindowEffects {
  Q_OBJECT
 public:
  explicit TPictureWindow(TPicture& picture, QWidget* owner = nullptr);
  ~TPictureWindow() override;

  // ---- TWindowEffects
  void Repaint() override;
  bool IsVisible() const override { return isVisible(); }
  bool IsMinimized() const override { return isMinimized(); }
  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void RestoreWindow() override { showNormal(); }
  void BringToTopWithoutActivating() override { raise(); }
  // Raised and activated: the window is brought forward to take the keyboard.
  void BringToFront() override {
    raise();
    activateWindow();
  }
  void StartPauseTimer() override;
  void RequestSizeToggle(int code, TGraph* sender) override { QueueSizeToggle(code, sender); }
  TDataFileDialogs* DataFileDialogs() override { return &FileDialogs_; }
  bool ExecutePlainSave(std::string& fileName, const std::string& filter) override;
  TPicturePrinter* Printer() override { return &Printer_; }
  std::unique_ptr<TCanvas> TextMeasureCanvas() override;
  bool RenderClientImage(TBitmap& image) override;
  void ReportError(const std::string& text) override;
  TQtPicturePrinter& PicturePrinter() { return Printer_; }
  // The pause timer's tick: the pause may be sent again; the timer stops.
  void PauseTimerTimer();
  const QTimer& PauseTimer() const { return PauseTimer_; }
  // The pattern operator elements draw over themselves while disabled.
  const QImage& DisabledBitmap() const { return Disabled_; }

  // Applies the settings the host record and the picture file carry for the window itself
  // (caption, placement, border, colour, help menu, visibility before a run).
  void ApplySettings();
  // What a picture file carries for the window: caption (unless `withCaption` is false: the
  // designer keeps a title read from a file in its edit until OK), border, size and colour.
  void ApplyPictureFileSettings(bool withCaption = true);
  const QImage& Buffer() const { return Buffer_; }
  // The designer's OK shows or hides the "Hilfe" menu item.
  void SetHelpMenuVisible(bool visible);
  // The client area: the window below its menu bar (the whole window while the menu is hidden).
  int ClientTop() const;
  QRect ClientRect() const;
  // Sizes the window so that its client area is w x h.
  void ResizeClient(int w, int h) { SetWindowSize(w, h + ClientTop()); }
  // Sizes the window, also one whose border style keeps the user from sizing it.
  void SetWindowSize(int w, int h);
  const TPictureBitmapLibraries& Libraries() const { return Libraries_; }
  // The size toggle an element asks for (code above 1000), carried out from the event loop.
  void QueueSizeToggle(int code, TGraph* sender);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void changeEvent(QEvent*) override;
  // Key preview: keys typed into a child control reach the elements first.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToggleSize(int code, TGraph* sender);
  // The settings' border style: 0 without title and frame, 2 and 5 sizeable by the user, the
  // others of fixed size; every style but the single border has the maximise button.
  void ApplyBorderStyle();
  // Lets the user size the window or not, by the border style, at its present size.
  void KeepSizeByBorderStyle();
  void ReleaseSize();
  // The form's first place: 273 x 238 outside, the frame at the screen's right edge.
  void PlaceFirst();
  // The picture drawn at w x h in the picture's colour depth (without the child controls).
  QImage Rendered(int w, int h);
  // True while a child control (not the window) has the keyboard focus.
  bool ControlHasFocus() const;
  void ShowHelp();
  // Shows or hides the menu bar; the client area and the controls on it move with it.
  void ShowMenu(bool visible);
  TPicture& Picture_;
  TPictureBitmapLibraries Libraries_;
  QImage Buffer_;
  QMenuBar* Menu_ = nullptr;
  QAction* Help_ = nullptr;
  QMenu* Popup_ = nullptr;
  QTimer PauseTimer_;
  QImage Disabled_;
  TQtChildHost ChildHost_{*this};
  ui::TQtDataFileDialogs FileDialogs_{this};
  TQtPicturePrinter Printer_{this};
  bool FirstPlace_ = true;  // until a picture file or the stored settings place the window
};

}  // namespace velix::anx
