// A picture with one line of every push-button, switch and bitmap operator element: the picture
// file and the host record read and write back byte for byte, and a broken line loses nothing
// else.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      "BUTTON\t0\t-2147483633\t-16\t-1\t0\t0\tStart\tProgramm#editor \"a b.txt\"\tI1+5\t60\t90\t30"
      "\tC1*2\t-16\t0\tpic.bmp\t1\t10\t0",
      "SWITCH\t255\t-2147483633\t2\tI3\t1\t2\tPumpe\tAus#Ein ä\t40\t100\t80\t25\t1.5\t2\t1\t657\t0\t8"
      "\t3\tan#aus\t1",
      "DLGBUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHilfe#Anzeige ü\t40\t140\t80\t25\t0\t*.BMP\t0\t8"
      "\thilfe.txt\t0",
      "BMPBUTTON\t0\t-1\t3\t-1\t0\t0\t\t40\t200\t80\t25\t0#2.5#5\t3\t3\ta.bmp\tb.bmp\t12\t*.BMP"
      "\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t1\t1",
      "DYNBMP\t0\t16777215\t4\t-1\t0\t0\t\t40\t250\t40\t40\tI2\t4\t0\ton.bmp\toff.bmp\t1\t1\t0",
      "ROTKNOB\t16711680\t16777215\t5\t-1\t0\t0\tKnopf\t40\t350\t100\t80\t5\t-10\t10\t135\t1",
      "STATEBMP\t0\t16777215\t1\t-1\t0\t0\t\t200\t50\t80\t25\tC2\tI4*2\ton.bmp\t17\t1",
      "3/2-VALVE\t0\t16777215\t1\t-1\t0\t0\t\t200\t100\t120\t27\t5.0\t3\t1",
      "5/2-VALVE\t0\t16777215\t1\t-1\t0\t0\t\t200\t150\t120\t27\t2.5\tI1\t0",
      "BMPSEQ\t0\t16777215\t-3\t-1\t0\t0\tFlamme\t200\t250\t53\t22\t-3\t5\t140\t141\t142\t143"
      "\t144\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t*.BMP\t1\t0\t1\t30",
  };
  return lines;
}

TEST(ButtonPicture, EveryKindReadsAndWritesBackByteForByte) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  TPicture p;
  for (const std::string& line : Lines()) {
    const std::size_t tab = line.find('\t');
    auto e = CreateElement(p, line.substr(0, tab));
    ASSERT_NE(e, nullptr) << line;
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
  const THostRecordRead read = ReadHostRecord(r, record + "[Block #7]\r\n");
  EXPECT_EQ(read.Consumed, record.size());
  EXPECT_EQ(read.SkippedElements, 0);
  EXPECT_EQ(WriteHostRecord(r), record);

  // A knob angle that is no number breaks its line alone in the record.
  std::string badRecord = record;
  badRecord.replace(badRecord.find("\t135\t"), 5, "\tquer\t");
  TPicture s;
  const THostRecordRead bad = ReadHostRecord(s, badRecord);
  EXPECT_EQ(bad.SkippedElements, 1);
  EXPECT_EQ(s.Elements.size(), Lines().size() - 1);
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
