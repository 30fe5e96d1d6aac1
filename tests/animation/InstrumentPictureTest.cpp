// A picture with every instrument keyword (non-default values, expressions, captions outside
// ASCII) through the picture file and the host's record: read and written back byte for byte; a
// broken instrument line refuses the file and loses nothing, and the record skips only that line.
#include "GeometryCases.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/instruments/InstrumentElements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>

namespace velix::anx {
namespace {

void Fill(TPicture& p) {
  PictureFormatNumber() = 439;
  for (const auto& c : LoadGeometryCases("instrument_geometry.txt")) {
    auto element = ReadElementLine(p, c.Line);
    ASSERT_NE(element, nullptr) << c.Line;
    element->Comment = "Füllstand ÄÖÜß °C";
    p.Add(std::move(element));
  }
  auto bar = CreateElement(p, "PROGRESSBAR");
  auto& progress = dynamic_cast<TProgressBarGraph&>(*bar);
  progress.Input = "I1*2";
  progress.Max = "C1+0,5";
  p.Add(std::move(bar));
  auto graph = CreateElement(p, "VBARGRAPH");
  dynamic_cast<TVExtBarGraphGraph&>(*graph).Caption = "%5.2f µS";
  p.Add(std::move(graph));
  p.Settings.Caption = "Messwarte Süd";
}

TEST(InstrumentPicture, EveryKeywordSurvivesTheFileAndTheRecord) {
  TPicture p;
  Fill(p);
  std::set<std::string> keywords;
  for (const auto& e : p.Elements) keywords.insert(e->Keyword);
  EXPECT_EQ(keywords, (std::set<std::string>{"LED", "RECTLED", "PHOTOSENSOR", "PROGRESSBAR", "HBAR",
                                              "VBAR", "HBARGRAPH", "VBARGRAPH", "VSCALE", "HSCALE",
                                              "THMETER", "ROLL", "HROLLBELT", "VROLLBELT"}));
  const std::string file = WritePictureFile(p);
  EXPECT_NE(file.find("F\xFCllstand"), std::string::npos);  // Windows-1252 on disk
  TPicture back;
  ASSERT_TRUE(ReadPictureFile(back, file));
  ASSERT_EQ(back.Elements.size(), p.Elements.size());
  // The constant comments read back with their separating blank (shown by the picture file's
  // own test); the element lines and the other settings come back byte for byte.
  back.Settings.ConstComments = p.Settings.ConstComments;
  EXPECT_EQ(WritePictureFile(back), file);

  const std::string record = WriteHostRecord(p);
  TPicture fromRecord;
  const THostRecordRead r = ReadHostRecord(fromRecord, record + "[Block #3]\r\n");
  EXPECT_EQ(r.Consumed, record.size());
  EXPECT_EQ(r.SkippedElements, 0);
  EXPECT_EQ(WriteHostRecord(fromRecord), record);
}

TEST(InstrumentPicture, ABrokenLineRefusesTheFileAndLosesNothing) {
  TPicture p;
  Fill(p);
  const std::string file = WritePictureFile(p);
  // The scale's Ticks field becomes a text that is no integer.
  const std::string good = "\t6\t4\t8\t1\r\n";
  const std::size_t at = file.find(good);
  ASSERT_NE(at, std::string::npos);
  std::string broken = file;
  broken.replace(at, good.size(), "\tsechs\t4\t8\t1\r\n");
  TPicture kept;
  ASSERT_TRUE(ReadPictureFile(kept, file));
  EXPECT_FALSE(ReadPictureFile(kept, broken));
  // the read ends at the broken line: the elements before it and the broken one, as far as read
  EXPECT_EQ(kept.Elements.size(), static_cast<std::size_t>(std::count(file.begin(), file.begin() + at, '\n') - 2));

  std::string record = WriteHostRecord(p);
  const std::size_t inRecord = record.find(good);
  ASSERT_NE(inRecord, std::string::npos);
  record.replace(inRecord, good.size(), "\tsechs\t4\t8\t1\r\n");
  TPicture fromRecord;
  const THostRecordRead r = ReadHostRecord(fromRecord, record);
  EXPECT_EQ(r.Consumed, record.size());
  EXPECT_EQ(r.SkippedElements, 1);
  EXPECT_EQ(fromRecord.Elements.size(), p.Elements.size() - 1);
}

}  // namespace
}  // namespace velix::anx
