// A dialog in the block-dialog layout with two number fields, drawn and saved as
// number-edit-dialog.png in the build folder (under Xvfb: QT_QPA_PLATFORM=xcb xvfb-run -a ...).
// The test checks what the picture must show: the glyph, both fields with their texts.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/ui/NumberEdits.h"
#include "platform/ui/ResourceLibrary.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

TEST(NumberEditScreenshot, DialogWithTwoNumberFields) {
  test::TestApp();
  QDialog dlg;
  dlg.setWindowTitle(QStringLiteral("PT1-Glied"));
  dlg.setFixedSize(313, 214);
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(11);
  dlg.setFont(font);

  TResourceLibrary lib;
  auto* image = new QLabel(&dlg);
  image->setGeometry(12, 13, 26, 26);
  if (lib.Load("KXTOOL6.DLL", VELIX_BINARY_DIR)) image->setPixmap(QPixmap::fromImage(lib.Bitmap(314)));
  auto* nameEdit = new QLineEdit(QStringLiteral("PT1"), &dlg);
  nameEdit->setGeometry(108, 16, 177, 21);
  auto* nameLabel = new QLabel(QStringLiteral("Blo&ckname:"), &dlg);
  nameLabel->setBuddy(nameEdit);
  nameLabel->move(48, 20);

  auto* gainLabel = new QLabel(QStringLiteral("&Verstärkung K:"), &dlg);
  gainLabel->move(48, 64);
  auto* gain = new TRealEdit(&dlg);
  gain->setGeometry(160, 60, 125, 21);
  gain->SetMinValue(-1e6L);
  gain->SetMaxValue(1e6L);
  gain->SetValue(2.5L);
  gainLabel->setBuddy(gain);
  auto* orderLabel = new QLabel(QStringLiteral("&Ordnung n:"), &dlg);
  orderLabel->move(48, 100);
  auto* order = new TIntegerEdit(&dlg);
  order->setGeometry(160, 96, 125, 21);
  order->SetMinValue(1);
  order->SetMaxValue(10);
  order->SetIsZeroAllowed(false);
  order->SetValue(3);
  orderLabel->setBuddy(order);

  auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
  ok->setGeometry(70, 180, 75, 23);
  ok->setDefault(true);
  (new QPushButton(QStringLiteral("Abbrechen"), &dlg))->setGeometry(150, 180, 75, 23);
  (new QPushButton(QStringLiteral("&Hilfe"), &dlg))->setGeometry(230, 182, 75, 23);

  dlg.show();
  QCoreApplication::processEvents();
  const QImage shot = dlg.grab().toImage();
  ASSERT_EQ(shot.size() / shot.devicePixelRatio(), QSize(313, 214));
  EXPECT_TRUE(shot.save(QString(VELIX_BINARY_DIR) + "/number-edit-dialog.png"));
  EXPECT_EQ(gain->text(), "2.5");
  EXPECT_EQ(order->text(), "3");
  EXPECT_EQ(order->Value(), 3);
  EXPECT_FALSE(image->pixmap().isNull());
  // The glyph is drawn: its area is not all one colour.
  const QImage glyph = shot.copy(QRect(12, 13, 26, 26) );
  bool varied = false;
  for (int y = 0; y < glyph.height() && !varied; ++y) {
    for (int x = 0; x < glyph.width() && !varied; ++x) varied = glyph.pixel(x, y) != glyph.pixel(0, 0);
  }
  EXPECT_TRUE(varied);
}

}  // namespace
}  // namespace velix::ui
