// Pictures of the parameter-modifier dialog over a diagram with a PID controller, a constant and
// a linear scaling, of the table input with its file view, and of the init-error list, saved
// under the build folder (screenshots/) and checked for what they must show.
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/ui/FileBlockDialogs.h"
#include "blocks/static_logic/ui/InitErrorDialog.h"
#include "blocks/static_logic/ui/ParameterBlockDialogs.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

QImage Picture(QWidget& w, const char* name) {
  w.show();
  QApplication::processEvents();
  const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  img.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/%1.png").arg(QLatin1String(name)));
  return img;
}

TEST_F(DialogTest, ScreenshotOfTheModifierDialogOverADiagram) {
  auto* pid = blocks::test::Add(form_, new blocks::TPID(&form_));
  pid->BlockName = "Regler";
  pid->Exported = true;
  auto* c = blocks::test::Add(form_, new blocks::TConst(&form_, 0, 0, false, -1));
  c->BlockName = "Sollwert";
  c->Exported = true;
  auto* s = blocks::test::Add(form_, new blocks::TLinSkal(&form_));
  s->BlockName = "Skalierer";
  s->a = 2.5L;
  s->Exported = true;
  blocks::TParMod mod(&form_);
  mod.BlockName = "Verstärkung setzen";
  mod.TargetName = "Regler", mod.TargetTypeName = "PID", mod.TargetParName = "TN", mod.TargetTypeId = 321;
  TParModDialog d(nullptr, mod);
  const QImage img = Picture(d, "parameter_modifier_dialog");
  EXPECT_FALSE(img.isNull());
  const int expectedRows = pid->GetExportParCount() + c->GetExportParCount() + 2;
  ASSERT_EQ(d.ParStringGrid->rowCount(), expectedRows);
  EXPECT_EQ(d.ParStringGrid->currentRow(), 1) << "the chosen target's row is selected";
  EXPECT_EQ(d.ParStringGrid->item(expectedRows - 2, 4)->text(), QStringLiteral("2.5"));
}

TEST_F(DialogTest, ScreenshotOfTheTableInputWithItsFileView) {
  const QString dir = QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/data_dialog_test");
  QDir().mkpath(dir);
  QFile f(dir + QStringLiteral("/messreihe.txt"));
  f.open(QIODevice::WriteOnly);
  f.write("Zeit;Druck;Temperatur\r\n0;1,5;20\r\n1;2,25;21,5\r\n2,5;-0,75;19\r\n4;3;18,25\r\n");
  f.close();
  blocks::TTabFileInput block(&form_);
  block.BlockName = "Messreihe";
  block.FileName = (dir + QStringLiteral("/messreihe.txt")).toStdString();
  block.SepMode = blocks::TTabFileInput::kSemicolon;
  block.FirstLine = 2;
  TTabFileInputDialog d(nullptr, block);
  Picture(d, "table_input_dialog");
  EXPECT_EQ(d.Memo1->document()->blockCount(), 6);  // five lines and the end
  EXPECT_TRUE(d.Memo1->toPlainText().contains(QStringLiteral("Z5: 4;3;18,25")));
}

TEST_F(DialogTest, ScreenshotOfTheInitErrorList) {
  TInitErrorDialog d(nullptr, "/home/anwender/Anlage/ende.bsf",
                     {"   1: PT1 (Strecke)", "   4: QUANTIZER (AD-Wandler)", "  12: VARDELAY (Transport)"});
  Picture(d, "init_error_dialog");
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Warnung-Initialisierungsfehler"));
  EXPECT_EQ(d.ListBox1->count(), 3);
}

}  // namespace
}  // namespace velix::ui::test
