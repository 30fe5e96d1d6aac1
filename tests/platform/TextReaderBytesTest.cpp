// Byte offsets of the text reader in the file it reads: every character stands for one
// Windows-1252 byte, whatever the line ends are, so a reader can hand the rest of its file to
// someone else and go on where that one stopped.
#include <gtest/gtest.h>

#include "platform/rtl/TextFile.h"

namespace velix::rtl {
namespace {

struct TCase {
  const char* Name;
  std::string Bytes;  // Windows-1252
  int LinesRead;      // lines read with ReadLn before looking
  size_t Offset;      // byte offset then
  size_t Skip;        // bytes skipped next
  int LineAfter;      // the reader's line after the skip
  std::string Next;   // the line read after the skip
};

TEST(TextReaderBytes, OffsetsAndSkipsCountFileBytes) {
  const TCase cases[] = {
      {"CR LF", "ab\r\ncd\r\nef\r\ngh\r\n", 1, 4, 8, 4, "gh"},
      {"LF only", "ab\ncd\nef\ngh\n", 1, 3, 6, 4, "gh"},
      {"mixed", "ab\r\ncd\nef\rgh\r\n", 1, 4, 6, 4, "gh"},
      {"umlauts", "\xC4\xD6\xDC\r\n\xE4x\r\ny\r\n", 1, 5, 4, 3, "y"},
      {"past the end", "ab\r\ncd", 1, 4, 99, 2, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTextReader r;
    r.SetBytes(c.Bytes);
    for (int k = 0; k < c.LinesRead; ++k) r.ReadLn();
    EXPECT_EQ(r.ByteOffset(), c.Offset);
    EXPECT_EQ(r.RemainingBytes(), c.Bytes.substr(c.Offset));
    r.SkipBytes(c.Skip);
    EXPECT_EQ(r.Line(), c.LineAfter);
    EXPECT_EQ(r.ReadLn(), c.Next);
  }
}

TEST(TextReaderBytes, ACrLfSplitBySkippingCountsOneLine) {
  TTextReader r;
  r.SetBytes("a\r\nb\r\n");
  r.SkipBytes(2);  // stops between CR and LF
  EXPECT_EQ(r.Line(), 1);
  r.SkipBytes(1);
  EXPECT_EQ(r.Line(), 2);
  EXPECT_EQ(r.ByteOffset(), 3u);
}

TEST(TextWriterBytes, ForeignBytesAreWrittenUnchanged) {
  TTextWriter w;
  w.Write("Ä").WriteBytes("\xC4\x81\r\n").WriteLn("x");
  EXPECT_EQ(w.Bytes(), "\xC4\xC4\x81\r\nx\r\n");
}

}  // namespace
}  // namespace velix::rtl
