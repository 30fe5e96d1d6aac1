#pragma once
// The operator faceplate of the industrial PID controller: three sliders that scale KR, TN and
// TV, a fourth for the internal set point or the manual output, lamps that are also switches
// (P, I, D, internal set point, manual mode, display mode) and displays of x, w and y or of
// the effective parameters. It works during runs and between them; every change goes straight
// into the block's fields, and the block's next step takes it.
#include <QImage>
#include <QWidget>
#include <optional>

namespace velix::blocks {
class TInduPID;
}

namespace velix::ui {

class TInduPIDWindow : public QWidget {
 public:
  // Fixed client size 120 x 240; the block redraws the values through its faceplate hook while
  // the window lives.
  TInduPIDWindow(blocks::TInduPID& block, const QString& caption, QWidget* parent = nullptr);
  ~TInduPIDWindow() override;

  blocks::TInduPID& Block;
  // 0 none, 1 KR, 2 TN, 3 TV, 4 set point or manual output.
  int DragSlider = 0;

  // The values after a step (full = false: the parameter fields stay as they are).
  void DrawValues(bool full);
  // Where the knob of slider k (1 .. 4) stands: its top-left corner; none for a stored slider
  // whose place does not fit a window coordinate (the knob is then neither drawn nor hit).
  std::optional<QPoint> KnobPos(int k) const;
  // The slider's knob centre, where a drag begins; none where KnobPos has none.
  std::optional<QPoint> KnobCentre(int k) const;
  // The text a display shows for a value: the program's "%<width>.3f" form (width 10, 7 for
  // TNEff), trimmed.
  static QString NumberText(long double v, int width);
  // The picture the window shows, as painted (for screenshots and tests).
  QImage Render();

  // Writes the window's place into the block.
  void KeepPlace();

  static QImage MakeBackground(bool parameters);
  static QImage MakeKnob();
  // The window icon "Z_INDUPID": 32 x 32, a small faceplate with its display and three knobs.
  static QImage MakeIcon();

 protected:
  // Place and state go into the block, which keeps them in its record.
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Closing only minimises the faceplate, as every display window: the operator keeps a way
  // back to it, and the block's record keeps it minimised.
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Paint(QPainter& painter, bool full);
  long double& Slider(int k);

  QImage background1_, background2_, knob_;
};

// The faceplates of the industrial PID blocks: made for a block when it is placed or loaded,
// shown, minimised and freed as the block says through the block-window hook.
void RegisterInduPIDFaceplates();
// The block's faceplate, null while it has none.
TInduPIDWindow* FaceplateOf(const blocks::TInduPID& block);
// A window at topLeft moves 10 pixels at a time to the left (and up) until at least 100 pixels
// of it lie on a screen of that size.
QPoint KeepOnScreen(QPoint topLeft, QSize screen);

}  // namespace velix::ui
