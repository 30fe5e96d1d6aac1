// A picture with one line of every operator keyword (values other than the defaults,
// expressions, Windows-1252 letters): each line, the picture file and the host record read and
// write back byte for byte; a broken line refuses the file (the picture kept) and is skipped
// alone in the record; cut-short or damaged lines read or raise, and never harm the writes and
// paints that follow.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace velix::anx {
namespace {

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      "YTANALYZE\t255\t-2147483633\t1\tI3\t1\t2\tAnalyse\tPlot#Auswertung Ü\tI1+10\t60\t90\t30\t0"
      "\t12\t1\t10\t0\t1\t0",
      "KEY\t0\t16777215\t7\t-1\t0\t0\tTaste\t10\t30\t20\t20\tI2*2\t7\t1\t65\t1",
      "KEYSTATE\t0\t16777215\t8\t-1\t0\t0\t\t40\t30\t20\t20\t2.5\t8\t0\t32\t0",
      "EDIT\t255\t65535\t3\tI2\t1\t2\tBox\t1,5\tI1+5\t60\t70\t21\t3\tCourier New\t12\t-5\t5\t101\t0",
      "SPINEDIT\t0\t16777215\t4\t-1\t0\t0\t\t2.5\t40\t40\t60\t27\t4\t0.5\t%5.1f °C\t-10\t10\t0\tArial"
      "\t9\t0",
      "CHECKBOX\t0\t15790320\t5\t-1\t0\t0\t\tHeizung än\t40\t40\t80\t21\tI1*2\t5\t1\tArial\t9\t0",
      "COMBOBOX\t0\t15790320\t6\t-1\t0\t0\t\t40\t40\t80\t21\tAus#Ein#Störung\t0#1#2,5\t6\t1\tArial\t9\t0",
      "LISTBOX\t0\t16777215\t7\t-1\t0\t0\t\t40\t120\t80\t60\tklein#groß\t1#2\t7\t-1\tArial\t9\t1",
      "RADIOGROUP\t0\t15790320\t8\t-1\t0\t0\t\t40\t120\t80\t60\tA#B#C\t1#2#3\t8\t2\tWahl\t2\tArial\t9\t0",
      "TRACKBAR\t0\t16777215\t9\t-1\t0\t0\t\t50\t50\t100\t30\tI1\t10*C1\t9\t25\t2\t0",
      "VTRACKBAR\t0\t16777215\t10\t-1\t0\t0\t\t50\t120\t40\t100\t0\t1\t10\t25\t1\t0",
      "UPDOWN\t0\t16777215\t11\t-1\t0\t0\t\t50\t60\t20\t40\t-1\t2\t11\t3\t0.25\t1\t0",
  };
  return lines;
}

struct TFormatScope {
  int Saved = PictureFormatNumber();
  TFormatScope() { PictureFormatNumber() = 439; }
  ~TFormatScope() { PictureFormatNumber() = Saved; }
};

TEST(OperatorPicture, EveryKindReadsAndWritesBackByteForByte) {
  TFormatScope format;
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
  EXPECT_NE(file.find("gro\xDF"), std::string::npos);  // stored in Windows-1252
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

  // the up-down's position field broken: the file is refused, the record skips that line alone
  const std::string good = "\t11\t3\t0.25\t", broken = "\t11\tdrei\t0.25\t";
  std::string damaged = file;
  const std::size_t at = damaged.find(good);
  damaged.replace(at, good.size(), broken);
  EXPECT_FALSE(ReadPictureFile(q, damaged));
  // the read ends at the broken line: the elements before it and the broken one, as far as read
  EXPECT_EQ(q.Elements.size(), static_cast<std::size_t>(std::count(file.begin(), file.begin() + at, '\n') - 2));
  std::string badRecord = record;
  badRecord.replace(badRecord.find(good), good.size(), broken);
  TPicture s;
  const THostRecordRead bad = ReadHostRecord(s, badRecord);
  EXPECT_EQ(bad.SkippedElements, 1);
  ASSERT_EQ(s.Elements.size(), Lines().size() - 1);
  EXPECT_EQ(s.Elements.back()->Keyword, "VTRACKBAR");
}

TEST(OperatorPicture, DamagedLinesReadOrRaiseAndNeverHarmWritesOrPaints) {
  TFormatScope format;
  int raised = 0, read = 0;
  for (const std::string& line : Lines()) {
    const std::size_t tab = line.find('\t');
    const std::string keyword = line.substr(0, tab), fields = line.substr(tab + 1);
    std::vector<std::string> variants;
    for (std::size_t n = 0; n < fields.size(); n += 3) variants.push_back(fields.substr(0, n));
    for (std::size_t i = 0; i < fields.size(); i += 2)
      for (const char* put : {"x", "\t", "999999999", "-2147483648", "1e308", "#"}) {
        std::string v = fields;
        v.insert(i, put);
        variants.push_back(v);
      }
    for (std::string v : variants) {
      TPicture p;
      p.DesignMode = (v.size() % 2) == 0;
      auto e = CreateElement(p, keyword);
      try {
        e->ReadLine(v);
        ++read;
      } catch (const std::exception&) {
        ++raised;
      }
      TGraph& g = p.Add(std::move(e));
      p.UpdateOutputs();
      p.Running = true;
      g.InitSimulation();
      p.UpdateOutputs();
      TRecordingCanvas canvas;
      g.Paint(canvas);
      g.DrawSelection(canvas);
      g.GetBounds();
      g.DocText();
      p.Running = false;
      g.EndSimulation();
    }
  }
  EXPECT_GT(raised, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace velix::anx
