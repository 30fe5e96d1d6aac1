// The screen side of the push button and the switch: the picture image on the clipboard, the
// masked password prompt guarding a switch, the information box, and the file views of the
// dialog button.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/SwitchGraph.h"
#include "animation/elements/operator/ui/OperatorScreens.h"
#include "animation/ui/SmallDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace velix::anx {
namespace {

// Reuses a QApplication that already exists, otherwise creates one, once for the process. The
// argument count and array are static because QApplication keeps referring to them for as long as
// it lives.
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
  // A red 3 x 2 bitmap with its bottom right pixel blue. Checking one red and one blue pixel shows
  // that the clipboard image keeps each channel in its place, so red does not come out as blue.
  TBitmap b(3, 2, clRed);
  b.SetPixel(2, 1, clBlue);
  EXPECT_TRUE(ButtonServices()->CopyToClipboard(b));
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
  // Only the answers to the prompt decide the expected states below, and case matters: "geheim"
  // leaves the switch off, while "Geheim" turns it on.
  s.Password = "Geheim#";
  const struct {
    const char* Typed;  // null: cancel
    bool On;
  } answers[] = {{nullptr, false}, {"geheim", false}, {"Geheim", true}};
  for (const auto& a : answers) {
    bool asked = false;
    // Queued before the press because the prompt is modal. The zero timer fires inside the
    // dialog's own event loop, which the press opens. A cancelled prompt must leave the switch
    // unchanged.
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
    // The press and release go through the picture, as a user's click would, so the prompt comes
    // from the switch's own handling.
    p.MousePress(50, 40, false, false);
    p.MouseRelease();
    EXPECT_TRUE(asked);
    EXPECT_EQ(s.On, a.On) << (a.Typed != nullptr ? a.Typed : "cancel");
  }
  p.MousePress(50, 40, false, false);  // no off password: off at once
  EXPECT_FALSE(s.On);
}

TEST(ButtonScreens, FileViewsOpenOnlyWhatTheyCanRead) {
  App();
  InstallOperatorScreens();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(dir.filePath("pic.bmp"), "BMP"));
  QImage wide(200, 30, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(dir.filePath("wide.bmp"), "BMP"));
  // The same text is written twice: once under a text name, once under a bitmap name, so that the
  // bitmap view has to refuse a file that is no picture.
  for (const char* name : {"notes.txt", "text.bmp"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Zeile 1\ngedr\xFC" "ckt \x80\n");  // Windows-1252: ü and the euro sign
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));  // there, but no file to read
  const struct {
    const char* Name;
    bool Bitmap;
    bool Shown;
    QSize Client;  // a bitmap's view: its size and the 41-pixel bottom panel
    QRect Image, Ok;
  } cases[] = {{"pic.bmp", true, true, {7, 46}, {0, 0, 7, 5}, {-34, 8, 75, 25}},
               {"wide.bmp", true, true, {200, 71}, {0, 0, 200, 30}, {62, 8, 75, 25}},
               {"notes.txt", false, true, {}, {}, {}},
               {"text.bmp", true, false, {}, {}, {}},  // a text is no bitmap
               {"folder.txt", false, false, {}, {}, {}}};
  TPicture p;
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.Name);
    QString title, memo;
    QSize picture, client;
    QRect shown, ok;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      // No modal view opened for refused files, so there is nothing to read or close.
      if (w == nullptr) return;
      title = w->windowTitle();
      if (auto* b = dynamic_cast<TBMPShowDialog*>(w)) {
        picture = b->Image1->pixmap().size();
        client = b->size();
        shown = b->Image1->geometry();
        ok = b->OKButton->geometry();
      }
      if (auto* t = dynamic_cast<TTXTShowDialog*>(w)) memo = t->Memo1->toPlainText();
      w->close();
    });
    EXPECT_EQ(ButtonServices()->ShowFile(p, path.toStdString(), c.Bitmap), c.Shown) << c.Name;
    // The timer lambda captures this iteration's locals by reference. When no view opened, it must
    // still fire here, before they go out of scope, rather than during the next case.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();  // the timer of a view that never opened
    EXPECT_EQ(title, c.Shown ? path : QString()) << c.Name;
    if (c.Shown && c.Bitmap) {
      EXPECT_EQ(picture, c.Image.size()) << c.Name;
      EXPECT_EQ(client, c.Client) << c.Name;
      EXPECT_EQ(shown, c.Image) << c.Name;  // 1:1, not stretched
      EXPECT_EQ(ok, c.Ok) << c.Name;
    }
    if (c.Shown && !c.Bitmap) {
      EXPECT_EQ(memo, QString::fromUtf8("Zeile 1\ngedrückt €\n"));
    }
  }
}

}  // namespace
}  // namespace velix::anx
