/*
 * Shows a video clip's frames in a Qt widget. TVideoFrameWidget keeps the last image handed to it
 * and paints it stretched over its whole rectangle. TVideoView, built by MakeVideoView, reacts to
 * content changes in one of two ways: it shows one picked frame, or it runs a QTimer whose Tick
 * steps through the frames. Each frame is decoded by TVideoContent into a TBitmap and converted to
 * a QImage pixel by pixel. Index_ and Loops_ are shared by ContentChanged and Tick: a clip change
 * resets both, and Tick advances Index_ and counts wraps against Repetitions.
 */
#include "animation/elements/display/ui/VideoView.h"

#include "animation/elements/display/VideoContent.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velix::anx {

void TVideoFrameWidget::ShowFrame(const QImage& frame) {
  Frame_ = frame;
  // Counts every frame handed in, even a repeated one; update() only schedules the repaint.
  ++Shown_;
  update();
}

void TVideoFrameWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Frame_.isNull()) {
    p.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  // Scales the frame to the widget's size without keeping its aspect ratio.
  p.drawImage(rect(), Frame_);
}

namespace {

QImage ToImage(const TBitmap& b) {
  // Format_RGB32 has no alpha, so only the three colour channels of each TColor are copied.
  QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.Pixel(x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  return image;
}

// Plays the clip's frames at its rate on a timer (free play, looped as often as asked) or
// shows the frame picked; frames are decoded by the content.
class TVideoView : public TQtChildView {
 public:
  TVideoView(TChildControl& c, QWidget* parent) : TQtChildView(c, new TVideoFrameWidget(parent)) {
    QObject::connect(&Timer_, &QTimer::timeout, this, [this] { Tick(); });
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    TVideoContent& v = Control().ContentAs<TVideoContent>();
    // Aspect 0 or a new clip restarts at frame 0 with no loops counted, before the picked-frame or
    // play checks below run.
    if (aspect == 0 || aspect == TVideoContent::aClip) {
      Timer_.stop();
      Index_ = 0;
      Loops_ = 0;
      if (v.IsOpen()) Show(0);
    }
    if (!v.IsOpen()) {
      Timer_.stop();
      return;
    }
    // Frame() is 1-based and 0 means free play; with 50 frames, 80 shows index 49.
    if (v.Frame() > 0) {
      Timer_.stop();
      // Below the first frame the first, beyond the last the last.
      Show(std::clamp(v.Frame(), 1, v.FrameCount()) - 1);
      return;
    }
    // Starting only an inactive timer keeps repeated notifications from restarting playback; 25
    // fps gives lround(40) = 40 ms, and rates above 2000 fps round to 0, which max lifts to 1 ms.
    if (v.Active() && !Timer_.isActive()) {
      Loops_ = 0;
      Timer_.start(std::max(1, static_cast<int>(std::lround(1000.0 / v.Info().FramesPerSecond))));
    } else if (!v.Active()) {
      Timer_.stop();
    }
  }

 private:
  void Show(int index) {
    TBitmap frame;
    // On a failed decode Index_ stays and the widget keeps its old frame.
    if (!Control().ContentAs<TVideoContent>().DecodeFrame(index, frame)) return;
    Index_ = index;
    if (auto* w = static_cast<TVideoFrameWidget*>(Widget())) w->ShowFrame(ToImage(frame));
  }
  void Tick() {
    const TVideoContent& v = Control().ContentAs<TVideoContent>();
    int next = Index_ + 1;
    if (next >= v.FrameCount()) {
      ++Loops_;
      // Repetitions of 0 or less loops forever; with 2, the first wrap makes Loops_ 1 and
      // continues, and the second stops on the last frame.
      if (v.Repetitions() > 0 && Loops_ >= v.Repetitions()) {
        Timer_.stop();
        return;
      }
      next = 0;
    }
    Show(next);
  }

  QTimer Timer_;
  int Index_ = 0;
  int Loops_ = 0;
};

}  // namespace

std::unique_ptr<TQtChildView> MakeVideoView(TChildControl& control, QWidget* parent) {
  return std::make_unique<TVideoView>(control, parent);
}

}  // namespace velix::anx
