// The screen side of the push button and the switch: the picture image on the clipboard, the
// masked password prompt guarding a switch, and the information box.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/SwitchGraph.h"
#include "animation/elements/operator/ui/OperatorScreens.h"
#include "animation/ui/SmallDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTimer>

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

TEST(ButtonScreens, ClipboardGetsThePictureImage) {
  App();
  InstallOperatorScreens();
  ASSERT_NE(ButtonServices(), nullptr);
  TBitmap b(3, 2, clRed);
  b.SetPixel(2, 1, clBlue);
  ButtonServices()->CopyToClipboard(b);
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255));
}

TEST(ButtonScreens, SwitchAsksItsPasswordMasked) {
  App();
  InstallOperatorScreens();
  TPicture p;
  auto& s = static_cast<TSwitchGraph&>(p.Add(CreateElement(p, "SWITCH")));
  s.Password = "Geheim#";
  const struct {
    const char* Typed;  // null: cancel
    bool On;
  } answers[] = {{nullptr, false}, {"geheim", false}, {"Geheim", true}};
  for (const auto& a : answers) {
    bool asked = false;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<TANXPasswordDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      asked = true;
      EXPECT_EQ(d->Edit1->echoMode(), QLineEdit::Password);
      if (a.Typed == nullptr) {
        d->reject();
        return;
      }
      d->Edit1->setText(QString::fromUtf8(a.Typed));
      d->accept();
    });
    p.MousePress(50, 40, false, false);
    p.MouseRelease();
    EXPECT_TRUE(asked);
    EXPECT_EQ(s.On, a.On) << (a.Typed != nullptr ? a.Typed : "cancel");
  }
  p.MousePress(50, 40, false, false);  // no off password: off at once
  EXPECT_FALSE(s.On);
}

}  // namespace
}  // namespace velix::anx
