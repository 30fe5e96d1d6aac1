#pragma once
// The y(t) analysis dialog "Auswertung": the plot and its group large, manual time and amplitude
// axes, two markers dragged over the curves with their read-outs, print and save.
#include "animation/elements/operator/AnalysisMarkers.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace velix::ui {
class TRealEdit;
}

namespace velix::anx {

class TGraph;
class TPicture;

class TYTAnalyzeDialog;

// PaintBox1: shows the view's image and hands the mouse to the dialog.
class TAnalysisPaintBox : public QWidget {
 public:
  explicit TAnalysisPaintBox(TYTAnalyzeDialog& dialog, QWidget* parent);
  const QImage& Image() const { return Image_; }
  QImage& Image() { return Image_; }
  bool Painting() const { return Painting_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TYTAnalyzeDialog& Dialog_;
  QImage Image_;
  bool Painting_ = false;  // the view is being drawn for this paint; no further paint is asked for
};

class TYTAnalyzeDialog : public QDialog {
 public:
  TYTAnalyzeDialog(TPicture& window, TGraph& plot, QWidget* owner = nullptr);

  TGraph* Plot;
  TPicture* Elements;
  TAnalysisMarkers Markers;

  // Draws the view: onto PaintBox1's image, or onto a printer page (its document begun and
  // ended by the caller).
  void DrawView(TCanvas* printer = nullptr);
  void UpdateMarkerFields();
  void InitCursors();

  // ---- handlers
  void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseUp();
  void PrintButtonClick();
  void SaveButtonClick();
  void ManualAxisClick();
  void TimeEditChange();
  void ValueEditChange();

  QPushButton* PrintButton() const { return PrintButton_; }
  QPushButton* SaveButton() const { return SaveButton_; }
  QPushButton* OKBtn() const { return OKBtn_; }
  QCheckBox* tManCB() const { return tManCB_; }
  QCheckBox* yManCB() const { return yManCB_; }
  ui::TRealEdit* tMinEdit() const { return Range_[0]; }
  ui::TRealEdit* tMaxEdit() const { return Range_[1]; }
  ui::TRealEdit* yMinEdit() const { return Range_[2]; }
  ui::TRealEdit* yMaxEdit() const { return Range_[3]; }
  // The nine read-outs: t1, y1, t2, y2, dt, dy, dy/dt, dt/dy, y2/y1.
  ui::TRealEdit* Field(int k) const { return Fields_[k]; }
  TAnalysisPaintBox* PaintBox1() const { return PaintBox1_; }
  TManualAxes Axes() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceOnScreen();
  void SetUpEngine(TKXGraphic& g, TCanvas& canvas, const TRect& client) const;
  void InitCursorsOn(TCanvas& canvas, const TRect& client);
  void BuildControls();

  TAnalysisPaintBox* PaintBox1_ = nullptr;
  QPushButton* OKBtn_ = nullptr;
  QPushButton* PrintButton_ = nullptr;
  QPushButton* SaveButton_ = nullptr;
  QCheckBox* tManCB_ = nullptr;
  QCheckBox* yManCB_ = nullptr;
  ui::TRealEdit* Range_[4]{};
  ui::TRealEdit* Fields_[9]{};
  bool FramePlaced_ = false;  // placed again once the window manager's frame was known
};

}  // namespace velix::anx
