// A picture with one line of every display element kind built here (values off their defaults,
// expressions, Windows-1252 texts) reads and writes back byte for byte, as a picture file and
// as the host record inside a system file; a broken line refuses the file and keeps the picture.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

// One line per display element kind, 25 in all. The function-local static is built on the first
// call and shared by both tests. Long lines are split into two adjacent literals that the compiler
// joins.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      "RECT\t255\t-1\t-2\tI1\t0\t5\tKessel äöü °C\tI1*10\t70\t-5\t30+I2\t3",
      "RRECT\t65280\t12632256\t3\t-1\t0\t0\t\t1\t2\t3\t4\t6",
      "SHADRECT\t0\t12632256\t1\t2\t-1\t1\tSchacht\t10\t100\t80\t40\t0",
      "ELLIPSE\t16711680\tI3*255\t0\t-1\t0\t0\tÖl\t5\t6\t7\t8\tI4",
      "PARALL\t0\t16777215\t1\t-1\t0\t0\tZeiger\t100\t100\t40\t20\tPI/4+I1\tPI/2\t2",
      "TRIANG\t255\t16777215\t1\t-1\t0\t0\t\t-3\t-4\t-5\tI1\t-7\t-8\t5",
      "POLYLINE\t0\t0\t-4\t-1\t0\t0\tLinie\t1\t2\t3\t4\t5\t6\t0",
      "FILLCOLOR\t255\t128\t1\t-1\t0\t0\tTank\t12\tI1*2\t3\t7.5\t-2.25\t1",
      "NUMBER\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t12\tCOURIER\tDruck %5.2f bar\tI2*2\t4\t2\t90",
      "LABEL\t255\t65280\t1\t-1\t0\t0\tÜ\t10\t50\t8\tTIMES\tGröße µm\t2\t2",
      "MESSAGE\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t1\t10\tARIAL\tzu kalt\tok\tzu heiß\t-0.5\t2.5"
      "\t65535\t32768\t255\t3\t1\t0",
      "TIME\t0\t-1\t1\t-1\t0\t0\t\tCW-50\t40\t10\tARIAL\thh:mm",
      "DATE\t0\t-1\t1\t-1\t0\t0\t\t5\t40\t10\tARIAL\tdd/mm/yyyy",
      "INFOTEXT\t16777215\t8388608\t1\t-1\t0\t0\t\t1\t2\t8\tF\t?\tinfo.txt\tÄnderung\t1\t0",
      "LCD\t255\t0\t1\t-1\t0\t0\t\t5\t6\t6\t2\tI3\t2\t2\t0",
      "7SEG\t16776960\t0\t1\t-1\t0\t0\t\t5\t60\t4\t1\tI2/10\t1\t1\t2",
      "SOUND\t0\t16777215\t1\t3\t1\t1\tHupe\t12\tI1\t*.WAV",
      "BMPSEQGENERATOR\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t0.25\tC:\\Film\\Bild.bmp",
      "BITMAP\t0\t16777215\t1\t-1\t0\t0\tLogo\t10\t80\t50\t30\t2\t12",
      "WMF\t0\t16777215\t1\tI1\t1\t2\t\tI1\t60\t40\t20\t0\t*.WMF",
      "LCDTEXT\t255\t0\t1\t-1\t0\t0\t\t5\t6\t%5.1f°C\tI2\t2\t2\t3",
      "TABLE\t0\t65535\t1\t-1\t0\t0\tTabelle\t20\t150+I3\t200\t120\tI1*2\t2\tDruck äö\t70\t16"
      "\t%8.2f\tARIAL\t9\t2\t0.5\t50\t%5.1f",
      "MSGLIST\t0\t16777215\t1\t-1\t0\t0\t\t20\t150\t200\t120\tI1\t4\tCOURIER NEW\t10\t3"
      "\tÜberdruck %5.1f\t2.5\t1\t255\t1\tI2\tonline.txt",
      "YTPLOT\t255\t-1\t-2\tI5\t0\t2\tDrehzahl äöü\tI1*10\t170\t210\t90+I2\tI3\t4\t0\t0\t0\t1"
      "\t-5\tI4\t0.5\t2\t3\tt in s\tn / min\t1\t1\t3",
      "XYPLOT\t65280\t12632256\t3\t-1\t0\t0\tBahn °C\t5\t6\t7\t8\tI1\tSIN(I2)\t4\t0\t0\t-1\t1"
      "\t-2\t2\t0\tx-Achse\ty-Achse\t1\t0.1*I3",
  };
  return lines;
}

TEST(DisplayPicture, EveryKindReadsAndWritesBackByteForByte) {
  const int saved = PictureFormatNumber();
  // Format 439 makes every reader take its newest fields. The previous format is put back at the
  // end of the test.
  PictureFormatNumber() = 439;
  TPicture p;
  for (const std::string& line : Lines()) {
    // The keyword runs up to the first tab. The rest is handed to ReadLine, which takes fields
    // from the string it is given.
    const std::size_t tab = line.find('\t');
    auto e = CreateElement(p, line.substr(0, tab));
    ASSERT_NE(e, nullptr) << line;
    // A placeholder would mean the factory did not know the keyword.
    ASSERT_EQ(dynamic_cast<TPlaceholderGraph*>(e.get()), nullptr) << line;
    std::string fields = line.substr(tab + 1);
    e->ReadLine(fields);
    std::string out;
    e->WriteLine(out);
    EXPECT_EQ(out, line);
    p.Add(std::move(e));
  }
  const std::string file = WritePictureFile(p);
  TPicture q;
  ASSERT_TRUE(ReadPictureFile(q, file));
  // The constant comments read back with their separating blank (shown by the picture file's
  // own test); the element lines and the other settings come back byte for byte.
  q.Settings.ConstComments = p.Settings.ConstComments;
  EXPECT_EQ(WritePictureFile(q), file);

  const std::string record = WriteHostRecord(p);
  TPicture r;
  // A following block header is appended, so Consumed equal to the record's size shows the read
  // stops at the end of the record.
  const THostRecordRead read = ReadHostRecord(r, record + "[Block #7]\r\n");
  EXPECT_EQ(read.Consumed, record.size());
  EXPECT_EQ(read.SkippedElements, 0);
  EXPECT_EQ(WriteHostRecord(r), record);

  // One broken integer field: the file is refused, its read ending at that line; the record
  // skips the line alone.
  std::string damaged = file;
  const std::size_t at = damaged.find("\t65535\t");
  // "\t65535\t" (7 bytes) becomes "\tgelb\t" at its first occurrence, so one integer field no
  // longer converts.
  damaged.replace(at, 7, "\tgelb\t");
  EXPECT_FALSE(ReadPictureFile(q, damaged));
  // The newlines before the damage count the lines ahead of it. Less two, that count must equal
  // the elements the refused read kept.
  EXPECT_EQ(q.Elements.size(), static_cast<std::size_t>(std::count(file.begin(), file.begin() + at, '\n') - 2));
  std::string badRecord = record;
  badRecord.replace(badRecord.find("\t65535\t"), 7, "\tgelb\t");
  TPicture s;
  const THostRecordRead bad = ReadHostRecord(s, badRecord);
  EXPECT_EQ(bad.SkippedElements, 1);
  // Inside a host record only the damaged element line is dropped, so 24 of the 25 elements
  // remain.
  EXPECT_EQ(s.Elements.size(), Lines().size() - 1);
  PictureFormatNumber() = saved;
}


TEST(DisplayPicture, DamagedLinesReadOrRaiseAndNeverHarmThePaint) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  int raised = 0, read = 0;
  for (const std::string& line : Lines()) {
    const std::size_t tab = line.find('\t');
    const std::string keyword = line.substr(0, tab), fields = line.substr(tab + 1);
    std::vector<std::string> variants;
    // Every proper prefix of the fields, from the empty string up to one character short.
    for (std::size_t n = 0; n < fields.size(); ++n) variants.push_back(fields.substr(0, n));
    // Each single character is also replaced by a letter, a tab, or a number too large for its
    // field.
    for (std::size_t i = 0; i < fields.size(); ++i)
      for (const char* put : {"x", "\t", "999999999", "-2147483648", "1e308"}) {
        std::string v = fields;
        v.replace(i, 1, put);
        variants.push_back(v);
      }
    for (std::string& v : variants) {
      for (bool design : {false, true}) {  // in design mode the selection frame is drawn too
        TPicture p;
        p.DesignMode = design;
        // A huge I1 drives every expression that uses it far out of integer range while painting.
        p.Values[1] = 1e300L;
        auto e = CreateElement(p, keyword);
        e->Selected = design;
        try {
          e->ReadLine(v);
          ++read;
        } catch (const std::exception&) {
          ++raised;
        }
        TRecordingCanvas canvas;
        e->Paint(canvas);
        // A tiny raster, so most shapes fall partly or wholly outside it.
        TBitmap bitmap(32, 24);
        TRasterCanvas raster(bitmap);
        e->Paint(raster);
        e->GetBounds();
      }
    }
  }
  // Some variants must be refused, and more must read than be refused; either way, painting and
  // bounds must still run.
  EXPECT_GT(raised, 0);
  EXPECT_GT(read, raised);
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
