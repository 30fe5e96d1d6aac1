// The display-picture example: a sine and a ramp drive one animation block whose picture holds
// the display elements that need no file of their own (shapes, fill colour, texts, clock,
// number, LCD and seven-segment digits, LCD text, grouped tables, message lists and plots; a
// picture stores the full path it found a bitmap, metafile, sound or clip under, which no
// example can carry from one checkout to another). The committed file is what the program's writer makes of
// it; a real run through the shell's run, the plug-in host and ANX.so (offscreen) fills the
// table and the message list as the sine says.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR  // the animation plug-in sits beside the program
#include "blocks/sources_dynamic/Generator.h"
#include "tests/anx_plugin/ui/AnxExampleSupport.h"

#include <QImage>
#include <QListWidget>
#include <QTableView>

#include <unistd.h>

#include <cstdlib>

namespace velix::coupling::test {
namespace {

const fs::path kDisplayExample = fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_DISPLAY.BSY";

TPrivateAnxSettings gDisplaySettings;

// i1 sine, i2 ramp t; i54 the time, o-less. Element lines of format 439.
const std::vector<std::string> kDisplayElements = {
    "RECT\t0\t65535\t2\t-1\t0\t0\tRahmen\t20\t70\t40+I2*4\t50\t0",
    "RRECT\t255\t16777088\t2\t-1\t0\t0\t\t110\t70\t80\t50\t3",
    "SHADRECT\t0\t12632256\t1\t-1\t0\t0\t\t200\t70\t80\t50\t0",
    "ELLIPSE\t16711680\t8454143\t2\t-1\t0\t0\t\t290\t70\t80\t20+I1*25\t5",
    "PARALL\t0\t65280\t1\t-1\t0\t0\tZeiger\t390\t65\t60\t30\tI2*0.6\tPI/2\t0",
    "TRIANG\t255\t16744576\t1\t-1\t0\t0\t\t500\t70\t580\t70\t540\t20\t6",
    "POLYLINE\t8388608\t16777215\t3\t-1\t0\t0\t\t600\t70\t650\t45-I1*25\t700\t70\t0",
    "RECT\t0\t16777215\t1\t-1\t0\t0\tTank\t730\t70\t80\t50\t0",
    "FILLCOLOR\t255\t65280\t1\t-1\t0\t0\tFüllung\t760\t40\tI1\t0\t0\t0",
    "NUMBER\t0\t16777215\t1\t-1\t0\t0\tDruck\t20\t140\t12\tARIAL\t%6.2f bar\tI1*10\t2\t1\t0",
    "LABEL\t16711680\t12632256\t1\t-1\t0\t0\t\t200\t140\t12\tARIAL\tKessel äöü\t4\t1",
    "MESSAGE\t0\t16777215\t1\t-1\t0\t0\tStand\t360\t140\tI1\t12\tARIAL\tzu tief\tok\tzu hoch\t-0.5"
    "\t0.5\t16711680\t32768\t255\t3\t1\t0",
    "TIME\t0\t-1\t1\t-1\t0\t0\t\t520\t140\t12\tARIAL\thh:nn:ss",
    "DATE\t0\t-1\t1\t-1\t0\t0\t\t640\t140\t12\tARIAL\tdd.mm.yyyy",
    "INFOTEXT\t0\t8454143\t1\t-1\t0\t0\t\t780\t140\t10\tARIAL\tInfo\t*.*\tSinus und Rampe\t0\t1",
    "LCD\t16776960\t0\t1\t-1\t0\t0\t\t20\t220\t6\t2\tI1*10\t2\t1\t1",
    "7SEG\t255\t0\t1\t-1\t0\t0\t\t150\t220\t4\t1\tI2\t1\t1\t1",
    "LCDTEXT\t65280\t0\t1\t-1\t0\t0\t\t260\t220\t%5.1f°C\t20+I1*5\t2\t1\t1",
    "BMPSEQGENERATOR\t0\t16777215\t1\t-1\t0\t0\t\t640\t220\t0\t*.bmp",
    "TABLE\t0\t16777215\t1\t-1\t0\t0\tTabelle\t20\t490\t250\t150\tI1\t1\tSinus\t80\t15\t%8.3f"
    "\tCOURIER NEW\t8\t1\t0.5\t60\t%6.2f",
    "TABLE\t0\t16777215\t1\t-1\t0\t0\t\t0\t0\t0\t0\tI2\t1\tRampe\t80\t15\t%8.3f\tCOURIER NEW\t8\t1"
    "\t0\t60\t%6.2f",
    "MSGLIST\t0\t15794175\t1\t-1\t0\t0\tMeldungen\t290\t490\t250\t150\tI1\t5\tCOURIER NEW\t8\t1"
    "\tSinus steigt %4.2f\t0.5\t0\t32768\t0\t0\t",
    "MSGLIST\t0\t16777215\t1\t-1\t0\t0\t\t0\t0\t0\t0\tI1\t5\tCOURIER NEW\t8\t1\tSinus fällt %4.2f"
    "\t-0.5\t1\t255\t0\t0\t",
    "YTPLOT\t255\t16777215\t1\t-1\t0\t0\tVerlauf\t20\t650\t420\t140\tI1\t2\t1\t1\t1\t0\t0\t10\t0\t1"
    "\t1\tt in s\ty\t1\t0\t0",
    "YTPLOT\t16711680\t16777215\t1\t-1\t0\t0\t\t0\t0\t0\t0\tI2/10\t2\t1\t1\t1\t0\t0\t10\t0\t1\t1\tt"
    "\ty\t1\t0\t0",
    "XYPLOT\t32768\t16777215\t1\t-1\t0\t0\tBahn\t560\t650\t200\t140\tI1\tSIN(2*I54)\t-1\t1\t1\t0\t1"
    "\t0\t1\t1\tx\ty\t1\t0",
};

std::string DisplayPicture() {
  anx::TPictureSettings s;
  s.Caption = "Anzeigen";
  s.Width = 830;
  s.Height = 700;
  s.InCount = 2;
  s.InNames[0] = "Sinus";
  s.InNames[1] = "Rampe";
  return PictureFileOf(s, kDisplayElements);
}

bool WriteDisplayExample(const std::string& path, const fs::path& scratch) {
  return WriteSineRampExample(path, scratch, "ANX_DISPLAY.BSY", "Anzeigebild", DisplayPicture());
}

class DisplayExampleTest : public AnxExampleTest {};

TEST_F(DisplayExampleTest, TheCommittedExampleIsTheWritersOutput) {
  ExpectCommittedExample(WriteDisplayExample, kDisplayExample);
}

TEST_F(DisplayExampleTest, ARealRunFillsTableAndMessagesAsTheSineSays) {
  QImage last;
  RunExample(kDisplayExample, [&](const QImage& frame, long double) { last = frame; });
  if (HasFatalFailure()) return;
  QWidget* w = PictureWindow();
  ASSERT_NE(w, nullptr);
  // One row every 0.5 s from t = 0.5 to 10 (the master's interval), and the empty last row.
  const auto tables = w->findChildren<QTableView*>();
  ASSERT_EQ(tables.size(), 2);
  const QTableView* shown = tables[0]->isVisible() ? tables[0] : tables[1];
  EXPECT_EQ(shown->model()->rowCount(), 21);
  EXPECT_EQ(shown->model()->columnCount(), 3);
  EXPECT_EQ(shown->model()->data(shown->model()->index(19, 0)).toString(), QStringLiteral(" 10.00"));
  // The sine rises through 0.5 at 0.52 and 6.81 and falls through -0.5 at 3.67 and 9.95.
  const auto lists = w->findChildren<QListWidget*>();
  ASSERT_EQ(lists.size(), 2);
  const QListWidget* list = lists[0]->isVisible() ? lists[0] : lists[1];
  ASSERT_EQ(list->count(), 4);
  EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("Sinus steigt 0.5")));
  EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral("Sinus fällt -0.5")));
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("T = 0.55")));
  ASSERT_FALSE(last.isNull());
  if (const char* shots = std::getenv("VELIX_SCREENSHOT_DIR"))
    last.save(QString::fromLocal8Bit(shots) + "/anx_display_t10.png");
}

}  // namespace
}  // namespace velix::coupling::test
