#pragma once
// The video element's control on the screen: a widget showing the clip's frames, played at the
// clip's rate (looped as often as asked) or the frame picked.
#include "animation/ui/ChildWidgets.h"

#include <QImage>
#include <QWidget>

namespace velix::anx {

class TVideoFrameWidget : public QWidget {
 public:
  using QWidget::QWidget;
  void ShowFrame(const QImage& frame);
  const QImage& Frame() const { return Frame_; }
  int FramesShown() const { return Shown_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage Frame_;
  int Shown_ = 0;
};

std::unique_ptr<TQtChildView> MakeVideoView(TChildControl& control, QWidget* parent);

}  // namespace velix::anx
