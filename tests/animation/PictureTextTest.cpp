// Picture files and host records: golden texts written by tools/make_anx_golden.py from the
// row tables read and written back byte for byte, every format gate at N and N+1, and damaged
// texts that must be refused (picture kept) or read without harm.
#include "animation/ElementFactory.h"
#include "animation/PictureText.h"
#include "foundation/RunTimeErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

std::string Slurp(const std::string& name) {
  std::ifstream in(std::string((std::string(VELIX_TEST_DATA) + "/animation/")) + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PictureFile, GoldenFileReadsAndWritesBack) {
  const std::string bytes = Slurp("golden.anx");
  ASSERT_FALSE(bytes.empty());
  TPicture p;
  ASSERT_TRUE(ReadPictureFile(p, bytes));
  EXPECT_EQ(PictureFormatNumber(), 439);
  TPictureSettings& s = p.Settings;
  EXPECT_EQ(s.Caption, "Kühlkreislauf Ä");
  ASSERT_EQ(p.Elements.size(), 4u);
  EXPECT_NE(dynamic_cast<TSeparator*>(p.Elements[0].get()), nullptr);
  EXPECT_EQ(p.Elements[1]->Keyword, "LINE");  // a built class, written back by its own writer
  EXPECT_EQ(s.InCount, 3);
  EXPECT_EQ(s.InFactor[1], 3.0L);
  EXPECT_EQ(s.InMax[2], 1e30L);
  EXPECT_EQ(s.BackColor, 12632256);
  EXPECT_EQ(s.CounterIncrement[2], "I1/2");
  EXPECT_EQ(s.OutCount, 2);
  EXPECT_EQ(s.OutNames[1], "Ventil");
  EXPECT_EQ(s.HelpFile, "hilfe.htm#12");
  EXPECT_EQ(p.Values[kFirstConstant + 1], 0.5L);
  // A constant's comment is the rest of its line, the separating blank included.
  EXPECT_EQ(s.ConstComments[0], " Konstante 1");
  EXPECT_EQ(s.ConstComments[2], " ");
  EXPECT_EQ(s.PixelFormatIndex, 5);
  EXPECT_TRUE(s.SaveExternIO);
  EXPECT_EQ(s.BorderStyle, 1);
  // Written back byte for byte: a comment read keeps its separating blank and is written after
  // the number as it is, so saving a picture again and again never moves its comments.
  EXPECT_EQ(WritePictureFile(p), bytes);
  s.ConstComments[1] = "getippt";  // a comment without the blank gets one, and reads back with it
  s.ConstComments[3].clear();
  TPicture again;
  ASSERT_TRUE(ReadPictureFile(again, WritePictureFile(p)));
  EXPECT_EQ(again.Settings.ConstComments[1], " getippt");
  EXPECT_EQ(again.Settings.ConstComments[3], "");
  EXPECT_EQ(again.Values[kFirstConstant + 1], 0.5L);
  EXPECT_EQ(WritePictureFile(again), WritePictureFile(p));
}

TEST(HostRecord, GoldenRecordReadsAndWritesBackByteForByte) {
  const std::string bytes = Slurp("golden.record");
  ASSERT_FALSE(bytes.empty());
  TPicture p;
  const THostRecordRead r = ReadHostRecord(p, bytes + "[Block #2]\r\n");
  EXPECT_EQ(r.Consumed, bytes.size());  // the host resumes exactly after the record
  EXPECT_EQ(r.SkippedElements, 0);
  ASSERT_EQ(p.Elements.size(), 4u);
  std::string line;
  p.Elements[3]->WriteLine(line);
  EXPECT_EQ(line.size(), 1000u);  // the longest line a record holds, kept whole
  EXPECT_EQ(p.Settings.Left, 120);
  EXPECT_EQ(p.Values[1], 0.5L);
  EXPECT_EQ(p.Values[3], 123.25L);
  EXPECT_EQ(p.Values[kFirstExternal + 199], 25.0L);
  EXPECT_EQ(p.Settings.Manager.Right, 310);
  EXPECT_EQ(p.Settings.Manager.State, 2);
  EXPECT_EQ(p.Settings.ConstComments[1], "Konstante 2");
  EXPECT_EQ(WriteHostRecord(p), bytes);
}

struct TGateText {
  std::string Kind;
  int Format;
  std::string Bytes;
};

std::vector<TGateText> GateTexts() {
  const std::string all = Slurp("gates.txt");
  std::vector<TGateText> texts;
  std::size_t start = 0;
  for (std::size_t pos = 0; (pos = all.find("#END ", pos)) != std::string::npos;) {
    const std::size_t eol = all.find("\r\n", pos);
    std::istringstream head(all.substr(pos + 5, eol - pos - 5));
    TGateText t;
    head >> t.Kind >> t.Format;
    t.Bytes = all.substr(start, pos - start);
    texts.push_back(t);
    pos = start = eol + 2;
  }
  return texts;
}

TEST(PictureText, EveryGateAtNAndNPlusOne) {
  const auto texts = GateTexts();
  ASSERT_EQ(texts.size(), 84u);
  for (const TGateText& t : texts) {
    TPicture p;
    if (t.Kind == "record") {
      // Reading one line too many or too few would leave the host elsewhere.
      const THostRecordRead r = ReadHostRecord(p, t.Bytes + "#END\r\n");
      EXPECT_EQ(r.Consumed, t.Bytes.size()) << "record " << t.Format;
      EXPECT_EQ(p.Settings.SaveExternIO, t.Format > 431) << t.Format;
      EXPECT_EQ(p.Settings.AlwaysMaximized, false) << t.Format;
      EXPECT_EQ(p.Settings.KeyActivate, true) << t.Format;
      EXPECT_EQ(p.Settings.InMin[0], t.Format > 351 ? -100.0L : -1e30L) << t.Format;
      EXPECT_EQ(p.Values[1], t.Format > 297 ? 0.5L : 0.0L) << t.Format;
    } else {
      // The reader takes every line the format has, and no more: without its last line the
      // file is refused.
      EXPECT_TRUE(ReadPictureFile(p, t.Bytes)) << "anx " << t.Format;
      const std::string cut = t.Bytes.substr(0, t.Bytes.rfind("\r\n", t.Bytes.size() - 3) + 2);
      TPicture q;
      EXPECT_FALSE(ReadPictureFile(q, cut)) << "anx " << t.Format;
      EXPECT_EQ(p.Settings.Width, t.Format > 93 ? 400 : 273) << t.Format;
      EXPECT_EQ(p.Settings.Enlarged, t.Format > 303) << t.Format;
      EXPECT_EQ(p.Settings.OnTop, t.Format > 344) << t.Format;
    }
  }
}

// The window-control settings, the active-signal output and the colour depth are taken as
// they stand in the file, also numbers that name no variable, output or depth, and are written
// back unchanged.
TEST(PictureFile, ControlNumbersAndColourDepthAreKeptAsRead) {
  const std::string golden = Slurp("golden.anx");
  std::vector<std::string> lines;
  for (size_t at = 0; at < golden.size();) {
    const size_t end = golden.find("\r\n", at);
    lines.push_back(golden.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines[64], "2");  // VisCtrlVar, then ActCtrlVar, RefreshCtrlVar, ActiveSignalOutput
  ASSERT_EQ(lines[77], "5");  // PixelFormatIndex
  struct TCase {
    size_t Line;  // 0-based
    const char* Text;
    int32_t TPictureSettings::*Field;
    int32_t Expected;
  };
  const TCase cases[] = {
      {64, "54", &TPictureSettings::VisCtrlVar, 54},       {64, "326", &TPictureSettings::VisCtrlVar, 326},
      {64, "0", &TPictureSettings::VisCtrlVar, 0},         {64, "327", &TPictureSettings::VisCtrlVar, 327},
      {66, "51", &TPictureSettings::ActCtrlVar, 51},       {66, "400", &TPictureSettings::ActCtrlVar, 400},
      {68, "54", &TPictureSettings::RefreshCtrlVar, 54},   {68, "-1", &TPictureSettings::RefreshCtrlVar, -1},
      {70, "50", &TPictureSettings::ActiveSignalOutput, 50}, {70, "51", &TPictureSettings::ActiveSignalOutput, 51},
      {70, "0", &TPictureSettings::ActiveSignalOutput, 0}, {70, "-3", &TPictureSettings::ActiveSignalOutput, -3},
      {77, "0", &TPictureSettings::PixelFormatIndex, 0},   {77, "7", &TPictureSettings::PixelFormatIndex, 7},
      {77, "9", &TPictureSettings::PixelFormatIndex, 9},   {77, "-1", &TPictureSettings::PixelFormatIndex, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Line) + ": " + c.Text);
    std::vector<std::string> changed = lines;
    changed[c.Line] = c.Text;
    std::string bytes;
    for (const std::string& l : changed) bytes += l + "\r\n";
    TPicture p;
    p.Settings.*c.Field = 3;  // a value the file replaces
    ASSERT_TRUE(ReadPictureFile(p, bytes));
    EXPECT_EQ(p.Settings.*c.Field, c.Expected);
    // the host record keeps it as well
    TPicture q;
    ReadHostRecord(q, WriteHostRecord(p));
    EXPECT_EQ(q.Settings.*c.Field, c.Expected);
  }
}

TEST(PictureFile, DamagedFilesAreRefusedOrReadSafely) {
  const std::string golden = Slurp("golden.anx");
  int refused = 0;
  for (std::size_t n = 0; n < golden.size(); ++n) {
    TPicture fresh;
    if (!ReadPictureFile(fresh, golden.substr(0, n))) ++refused;
    EXPECT_LE(fresh.Elements.size(), 4u);
  }
  EXPECT_GT(refused, static_cast<int>(golden.size()) / 2);
  TPicture p;
  for (std::size_t i = 0; i < golden.size(); ++i) {
    for (char c : {'x', '\n'}) {
      std::string damaged = golden;
      damaged[i] = c;
      ReadPictureFile(p, damaged);
      EXPECT_LE(p.Elements.size(), 4u);
    }
  }
}

// A failing row ends the read; what was read before it stays: the caption, the new elements
// (the old ones are gone once the element rows begin, an element whose line fails stays as far
// as it was read), the settings before the row. The format number read stays set.
TEST(PictureFile, AFailedReadKeepsWhatWasReadBeforeTheFailure) {
  const std::string golden = Slurp("golden.anx");
  auto rows = [](std::initializer_list<const char*> lines) {
    std::string bytes;
    for (const char* l : lines) AppendLine(bytes, l);
    return bytes;
  };
  const struct {
    std::string Bytes;
    const char* Caption;
    std::string Keywords;
    int InCount;
  } cases[] = {
      {rows({"439", "Neu", "1", "LINE\t0\t0\t1\t-1\t0\t0\tc\t10\t20\t30\t0\t0\t0", "1", "0", "abc"}), "Neu", "LINE", 0},
      {rows({"439", "Neu2", "2", "LINE\tx", "LINE\t0\t0\t1\t-1\t0\t0\tc\t10\t20\t30\t0\t0\t0"}), "Neu2", "LINE", 3},
      {rows({"439", "Neu3"}), "Neu3", "", 3},  // the element rows had begun
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    TPicture p;
    ASSERT_TRUE(ReadPictureFile(p, golden));
    EXPECT_FALSE(ReadPictureFile(p, c.Bytes));
    EXPECT_EQ(p.Settings.Caption, c.Caption);
    std::string keywords;
    for (const auto& e : p.Elements) keywords += (keywords.empty() ? "" : " ") + e->Keyword;
    EXPECT_EQ(keywords, c.Keywords);
    EXPECT_EQ(p.Settings.InCount, c.InCount);
    EXPECT_EQ(PictureFormatNumber(), 439);
  }
}

TEST(HostRecord, DamagedRecordsNeverReadPastTheirBytes) {
  const std::string golden = Slurp("golden.record");
  for (std::size_t n = 0; n < golden.size(); n += 3) {
    TPicture p;
    const THostRecordRead r = ReadHostRecord(p, golden.substr(0, n));
    EXPECT_LE(r.Consumed, n);
  }
  for (std::size_t i = 0; i < golden.size(); i += 5) {
    std::string damaged = golden;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    TPicture p;
    const THostRecordRead r = ReadHostRecord(p, damaged);
    EXPECT_LE(r.Consumed, damaged.size());
    EXPECT_LE(p.Settings.InCount, kMaxPorts);
    EXPECT_LE(p.Settings.OutCount, kMaxPorts);
  }
}

TEST(HostRecord, CountsClampWhileTheirLinesAreConsumed) {
  std::string rec;
  for (const char* l : {"439", "T", "0", "0", "0", "10", "10", "0", "2", "60"}) AppendLine(rec, l);
  for (int k = 0; k < 60; ++k)
    for (const char* l : {"n", "1", "0", "-5", "5"}) AppendLine(rec, l);
  AppendLine(rec, "0");  // BackColor
  for (const char* l : {"10", "10", "10", "1", "1", "1", "-3"}) AppendLine(rec, l);
  std::string tail;
  for (const char* l : {"1", "0", "0", "", "0", "0", "0"}) AppendLine(tail, l);  // help rows
  TPicture p;
  const std::string all = rec + tail;
  const THostRecordRead r = ReadHostRecord(p, all);
  EXPECT_EQ(p.Settings.InCount, 50);
  EXPECT_EQ(p.Settings.OutCount, 0);
  EXPECT_EQ(p.Settings.InMin[49], -5);
  EXPECT_EQ(r.Consumed, all.size());  // the file ended early: every line it had was read
}

// The record's lines with line `index` (from 0) replaced.
std::string WithLine(const std::string& record, std::size_t index, const std::string& line) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < index; ++k) start = record.find("\r\n", start) + 2;
  const std::size_t end = record.find("\r\n", start);
  return record.substr(0, start) + line + record.substr(end);
}

TEST(HostRecord, CountsFarBeyondTheDataEndWithTheData) {
  TPicture full;
  ASSERT_TRUE(ReadPictureFile(full, Slurp("golden.anx")));
  const std::string reference = WriteHostRecord(full);
  const std::size_t n = full.Elements.size();
  // Rows of the record: the element count (2), the input count (3 + n + 6), the output count
  // (after the five rows of each of the three inputs, the colour and the six counter rows).
  const std::size_t inCount = 3 + n + 6, outCount = inCount + 1 + 3 * 5 + 1 + 6;
  ASSERT_EQ(WithLine(reference, inCount, "3"), reference);
  ASSERT_EQ(WithLine(reference, outCount, "2"), reference);
  struct TCase {
    std::size_t Row;
    const char* Count;
    int InCount, OutCount;
  };
  for (const TCase& c : {TCase{2, "2147483647", 0, 0}, TCase{inCount, "2147483647", 50, 0},
                         TCase{inCount, "51", 50, 0}, TCase{outCount, "2147483647", 3, 50}}) {
    const std::string bytes = WithLine(reference, c.Row, c.Count);
    TPicture p;
    const THostRecordRead r = ReadHostRecord(p, bytes);
    EXPECT_EQ(r.Consumed, bytes.size()) << c.Row << " " << c.Count;
    EXPECT_EQ(p.Settings.InCount, c.InCount) << c.Row << " " << c.Count;
    EXPECT_EQ(p.Settings.OutCount, c.OutCount) << c.Row << " " << c.Count;
  }
}

// A host record line holds at most 1000 characters: longer texts are cut when written, and a
// longer line read keeps its first 1000 characters with the rest skipped up to its CR LF. Only
// CR LF ends a line: a lone LF or CR stays in the text, and the record ends where it does.
TEST(HostRecord, LinesAreCutAt1000CharactersAndEndOnlyAtCrLf) {
  TPicture full;
  ASSERT_TRUE(ReadPictureFile(full, Slurp("golden.anx")));
  full.Settings.Caption = std::string(1200, 'A');
  full.Elements[0]->Comment = std::string(1200, 'c');
  const std::string written = WriteHostRecord(full);
  std::size_t longest = 0;
  for (std::size_t pos = 0; pos < written.size();) {
    const std::size_t end = written.find("\r\n", pos);
    longest = std::max(longest, end - pos);
    pos = end + 2;
  }
  EXPECT_EQ(longest, 1000u);
  EXPECT_EQ(WithLine(written, 1, std::string(1000, 'A')), written);
  std::string separator;
  full.Elements[0]->WriteLine(separator);
  EXPECT_EQ(WithLine(written, 3, separator.substr(0, 1000)), written);

  const std::string golden = Slurp("golden.record");
  const struct {
    std::string Caption;  // as stored in line 2
    std::string Read;     // as read back
  } cases[] = {
      {std::string(1200, 'B'), std::string(1000, 'B')},
      {"K\xfc\nhl\rkreis", "Kü\nhl\rkreis"},
  };
  for (const auto& c : cases) {
    const std::string bytes = WithLine(golden, 1, c.Caption);
    TPicture p;
    const THostRecordRead r = ReadHostRecord(p, bytes + "[next]\r\n");
    EXPECT_EQ(r.Consumed, bytes.size());
    EXPECT_EQ(p.Settings.Caption, c.Read);
    EXPECT_EQ(p.Elements.size(), 4u);
  }
}

// A text holding a CR or LF is written so that it reads back as it was wherever its reader can
// take it back: a lone CR ends no line of either text, a lone LF none of the host record. Only
// what would end the line becomes a blank, so a second save writes the same bytes.
TEST(PictureText, LoneCrAndLfInTextsReadBackAsWritten) {
  const struct {
    std::string Text;
    std::string PictureRead;  // as the picture file reads it back
    std::string RecordRead;   // as the host record reads it back
  } cases[] = {
      {"Sinus\r439", "Sinus\r439", "Sinus\r439"},
      {"0\r", "0\r", "0\r"},
      {"\rx", "\rx", "\rx"},
      {"10\nSEQ", "10 SEQ", "10\nSEQ"},
      {"\nx\n", " x ", "\nx\n"},
      {"a\r\nb", "a  b", "a  b"},
      {"a\r\r\nb", "a\r  b", "a\r  b"},
  };
  for (const auto& c : cases) {
    for (const bool record : {false, true}) {
      TPicture p;
      ASSERT_TRUE(ReadPictureFile(p, Slurp("golden.anx")));
      p.Settings.Caption = c.Text;
      p.Elements[0]->Comment = c.Text;
      const std::string written = record ? WriteHostRecord(p) : WritePictureFile(p);
      TPicture again;
      if (record) {
        const THostRecordRead r = ReadHostRecord(again, written + "[next]\r\n");
        EXPECT_EQ(r.Consumed, written.size());
        EXPECT_EQ(r.SkippedElements, 0);
      } else {
        ASSERT_TRUE(ReadPictureFile(again, written));
      }
      const std::string& expected = record ? c.RecordRead : c.PictureRead;
      EXPECT_EQ(again.Settings.Caption, expected) << record << " " << c.Text;
      ASSERT_EQ(again.Elements.size(), p.Elements.size());
      EXPECT_EQ(again.Elements[0]->Comment, expected) << record << " " << c.Text;
      EXPECT_EQ(record ? WriteHostRecord(again) : WritePictureFile(again), written) << record << " " << c.Text;
    }
  }
}

TEST(HostRecord, ABadElementLineIsSkippedAndTheRecordStillEndsWhereItDoes) {
  std::string rec;
  for (const char* l : {"439", "T", "3", "SEPARATOR\t0\t0\tx\t-1\t0\t0\tc", "SEPARATOR\t1\t2\t3\t-1\t0\t0\tok",
                        "line\t1"})
    AppendLine(rec, l);
  TPicture full;
  ASSERT_TRUE(ReadPictureFile(full, Slurp("golden.anx")));
  std::string reference = WriteHostRecord(full);
  // Replace the reference's element block by the three lines above.
  const std::size_t afterElements = [&] {
    std::size_t pos = 0;
    for (int k = 0; k < 3 + 4; ++k) pos = reference.find("\r\n", pos) + 2;
    return pos;
  }();
  const std::string bytes = rec + reference.substr(afterElements);
  TPicture p;
  const THostRecordRead r = ReadHostRecord(p, bytes + "[Block #9]\r\n");
  EXPECT_EQ(r.Consumed, bytes.size());
  EXPECT_EQ(r.SkippedElements, 1);  // LType "x"; the lower-case keyword creates nothing
  ASSERT_EQ(p.Elements.size(), 1u);
  EXPECT_EQ(p.Elements[0]->Comment, "ok");
}

TEST(ElementFactory, KeywordsAreExactAndUnbuiltClassesKeepTheirLine) {
  std::set<std::string_view> unique(ElementKeywords().begin(), ElementKeywords().end());
  EXPECT_EQ(unique.size(), 83u);
  TPicture p;
  EXPECT_EQ(CreateElement(p, "line"), nullptr);
  EXPECT_EQ(CreateElement(p, ""), nullptr);
  auto sep = CreateElement(p, "SEPARATOR");
  std::string line;
  sep->WriteLine(line);
  EXPECT_EQ(line, "SEPARATOR\t255\t16777215\t1\t-1\t0\t0\t" + std::string(35, '='));
  for (std::string_view k : ElementKeywords()) {
    auto e = CreateElement(p, k);
    ASSERT_NE(e, nullptr) << k;
    EXPECT_EQ(e->Keyword, k);
    std::string rest = "1\t2\t3\t-1\t0\t0\tcomment\tmore\t\tfields";
    const bool placeholder = dynamic_cast<TPlaceholderGraph*>(e.get()) != nullptr;
    // A built class may refuse this line with the reader's message; a placeholder never does.
    try {
      e->ReadLine(rest);
    } catch (const EConvertError&) {
      EXPECT_FALSE(placeholder) << k;
      continue;
    }
    if (placeholder) {
      std::string out;
      e->WriteLine(out);
      EXPECT_EQ(out, std::string(k) + "\t1\t2\t3\t-1\t0\t0\tcomment\tmore\t\tfields");
    }
  }
}

}  // namespace
}  // namespace velix::anx
