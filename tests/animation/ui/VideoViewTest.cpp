// The video element on the screen: a picked frame is shown pixel for pixel as ffmpeg's own
// picture of that frame, in a widget of the clip's size with its bottom at y.
#include "animation/Picture.h"
#include "animation/elements/display/VideoGraph.h"
#include "animation/elements/display/ui/DisplayScreens.h"
#include "animation/elements/display/ui/VideoView.h"
#include "animation/ui/PictureWindow.h"
#include "platform/BmpFile.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace velix::anx {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

bool SameAs(const QImage& shown, const TBitmap& reference) {
  if (shown.width() != reference.Width() || shown.height() != reference.Height()) return false;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      if (RGB(qRed(c), qGreen(c), qBlue(c)) != reference.Pixel(x, y)) return false;
    }
  return true;
}

TEST(VideoView, PickedFrameIsTheFrameFfmpegShows) {
  App();
  InstallDisplayScreens();
  TBitmap reference;
  ASSERT_TRUE(ReadBmp(std::string(VELIX_TEST_DATA) + "/animation/clip_frame12.bmp", reference));
  TPicture p;
  TPictureWindow w(p);
  w.resize(200, 160);
  w.show();
  auto& v = static_cast<TAVIGraph&>(p.Add(std::make_unique<TAVIGraph>(p, p.Values)));
  v.File = std::string(VELIX_TEST_DATA) + "/animation/clip_silent.avi";
  v.FrIn = "101";
  p.Values[kFirstOutput] = 12.5L;
  w.Repaint();
  auto* view = dynamic_cast<TQtChildView*>(v.Player().View());
  ASSERT_NE(view, nullptr);
  auto* frame = dynamic_cast<TVideoFrameWidget*>(view->Widget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->geometry(), QRect(50, 96, 32, 24));
  EXPECT_TRUE(SameAs(frame->Frame(), reference))
      << "frames shown: " << frame->FramesShown() << ", last " << frame->Frame().width() << "x"
      << frame->Frame().height();
  // Free play from there: the frames follow one another on the window's event loop.
  v.FrIn = "-1";
  w.Repaint();
  EXPECT_TRUE(v.Video().Active());
}

}  // namespace
}  // namespace velix::anx
