// Pictures of the logic-level dialog, the RS flip-flop dialog and the face of a multiple switch
// with 12 data inputs, saved under the build folder (screenshots/) and checked for what they
// must show.
#include <QDir>
#include <algorithm>
#include <QImage>
#include <QRadioButton>

#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/ui/FlipFlopDialogs.h"
#include "blocks/static_logic/ui/LevelDialog.h"
#include "platform/ui/QtCanvas.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

void Save(const QImage& img, const char* name) {
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  img.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/%1.png").arg(QLatin1String(name)));
}

QImage Shot(QWidget& w, const char* name) {
  w.show();
  QApplication::processEvents();
  const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  Save(img, name);
  return img;
}

TEST_F(DialogTest, ScreenshotsOfTheLevelAndFlipFlopDialogs) {
  form_.LogicHigh = 24;
  form_.LogicThreshold = 12;
  TVeLevelDialog levels(nullptr, form_);
  const QImage a = Shot(levels, "logic_levels_dialog");
  EXPECT_EQ(a.size(), levels.size() * levels.devicePixelRatio());
  EXPECT_EQ(levels.HighEdit->text(), QStringLiteral("24"));
  blocks::TRSFlipFlop rs(&form_);
  rs.BlockName = "Speicher";
  rs.Triggering = 1;
  rs.BothActiveRule = blocks::TRSFlipFlop::kSetDominates;
  TRSFlipFlopDialog d(nullptr, rs);
  Shot(d, "rs_flipflop_dialog");
  EXPECT_TRUE(d.RB4->isChecked());
  EXPECT_TRUE(d.RadioButton2->isChecked());
}

TEST_F(DialogTest, ScreenshotOfAMultipleSwitchWithTwelveDataInputs) {
  blocks::TMultiSwitch block(&form_);
  block.NumInputs = 13;
  block.UpdateSize();
  block.BlockName = "Wahl";
  ASSERT_EQ(block.PinLabels(), "S1234567891&01&11&2");
  QImage image(block.Width, block.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TQtCanvas canvas(image);
    block.Paint(canvas, false);
  }
  Save(image.scaled(image.size() * 3), "multiswitch_12_inputs");
  // Every pin carries a dark label left of the face's middle, the two-digit ones included.
  auto darkNear = [&](int y) {
    int n = 0;
    for (int yy = std::max(0, y - 6); yy <= std::min(image.height() - 1, y + 6); ++yy)
      for (int x = 0; x < image.width() / 2; ++x) n += qGray(image.pixel(x, yy)) < 80;
    return n;
  };
  for (int pin = 1; pin <= 13; ++pin) EXPECT_GT(darkNear(block.InputPinY(pin)), 4) << pin;
}

}  // namespace
}  // namespace velix::ui::test
