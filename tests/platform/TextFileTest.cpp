// Pascal text-file semantics of TTextReader and the safe saving of TTextWriter.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "platform/rtl/WriteFailures.h"

namespace velix::rtl {
namespace {

namespace fs = std::filesystem;

// A block-like record: two reals and an integer on one line, an optional export flag behind
// them, then the block name on a line of its own.
struct Record {
  long double a = 0, b = 0;
  int n = 0;
  int flag = -1;  // -1: absent
  std::string name;
};

bool ReadRecord(TTextReader& r, Record& rec) {
  r.Read(rec.a);
  r.Read(rec.b);
  r.Read(rec.n);
  if (!r.Eoln()) r.Read(rec.flag);
  r.ReadLn();
  rec.name = r.ReadLn();
  return !r.Failed();
}

TEST(TextReader, OptionalTrailingItemsAndStrings) {
  struct Case {
    const char* text;
    int flag;
    const char* name;
  };
  const Case cases[] = {
      {" 1.50000000000000E+0000   -2.00000000000000E-0003   7   1\r\nMein Block  \r\n", 1, "Mein Block  "},
      {" 1.50000000000000E+0000   -2.00000000000000E-0003   7\r\nMein Block\r\n", -1, "Mein Block"},
      {"1.5 -0.002 7\nMein Block\n", -1, "Mein Block"},
      {"1.5 -0.002 7 0\rMein Block\r", 0, "Mein Block"},
      {"1.5\t-0.002  7   1\r\nMein Block", 1, "Mein Block"},   // no line end at the end
      {"1.5\r\n-0.002\r\n7\r\n\r\n", -1, ""},                  // numbers skip line ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TTextReader r;
    r.SetText(c.text);
    Record rec;
    ASSERT_TRUE(ReadRecord(r, rec));
    EXPECT_EQ(rec.a, 1.5L);
    EXPECT_EQ(rec.b, -0.002L);
    EXPECT_EQ(rec.n, 7);
    EXPECT_EQ(rec.flag, c.flag);
    EXPECT_EQ(rec.name, c.name);
    EXPECT_TRUE(r.SeekEof());
  }
}

TEST(TextReader, OptionalItemAtTheEndOfTheText) {
  TTextReader r;
  r.SetText("1 2 3");
  Record rec;
  r.Read(rec.a);
  r.Read(rec.b);
  r.Read(rec.n);
  EXPECT_TRUE(r.Eoln());
  EXPECT_TRUE(r.Eof());
  EXPECT_FALSE(r.Failed());
  int more = 99;
  EXPECT_FALSE(r.Read(more));
  EXPECT_EQ(r.LastError(), TTextReader::Error::EndOfFile);
  EXPECT_EQ(more, 99);
}

TEST(TextReader, TrailingBlanksHideTheLineEndFromEolnButNotFromSeekEoln) {
  TTextReader r;
  r.SetText("1 2   \r\n3\r\n");
  int a = 0, b = 0;
  ASSERT_TRUE(r.Read(a) && r.Read(b));
  EXPECT_FALSE(r.Eoln());
  EXPECT_TRUE(r.SeekEoln());
  EXPECT_EQ(r.Line(), 1);
  r.ReadLn();
  EXPECT_EQ(r.Line(), 2);
  ASSERT_TRUE(r.ReadLn(a));
  EXPECT_EQ(a, 3);
  EXPECT_TRUE(r.Eof());
}

TEST(TextReader, LineEndsAndLineNumbers) {
  for (const char* text : {"a\r\nb\r\n\r\nc", "a\nb\n\nc", "a\rb\r\rc"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    TTextReader r;
    r.SetText(text);
    EXPECT_EQ(r.ReadLn(), "a");
    EXPECT_EQ(r.Line(), 2);
    EXPECT_EQ(r.ReadString(), "b");
    EXPECT_TRUE(r.Eoln());
    EXPECT_EQ(r.ReadString(), "");  // a string read does not pass the line end
    r.ReadLn();
    EXPECT_EQ(r.ReadLn(), "");
    EXPECT_EQ(r.Line(), 4);
    EXPECT_FALSE(r.Eof());
    EXPECT_EQ(r.ReadLn(), "c");
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(r.ReadLn(), "");  // reading past the end stays harmless
  }
}

TEST(TextReader, BadNumbersSetAStickyErrorWithItsLine) {
  TTextReader r;
  r.SetText("1.5\r\n2.5 abc 3\r\n4\r\n");
  long double x = 0;
  ASSERT_TRUE(r.Read(x));
  ASSERT_TRUE(r.Read(x));
  long double before = x;
  EXPECT_FALSE(r.Read(x));
  EXPECT_EQ(x, before);
  EXPECT_EQ(r.LastError(), TTextReader::Error::BadNumber);
  EXPECT_EQ(r.ErrorLine(), 2);
  EXPECT_FALSE(r.Read(x)) << "the error sticks";
  EXPECT_EQ(r.ReadString(), "abc 3") << "the position stays at the offending item";
  r.ClearError();
  r.ReadLn();
  ASSERT_TRUE(r.Read(x));
  EXPECT_EQ(x, 4);

  const struct {
    const char* text;
    TTextReader::Error error;
  } bad[] = {{"1,5", TTextReader::Error::BadNumber},
             {"2147483648", TTextReader::Error::BadNumber},  // beyond int
             {"1.0", TTextReader::Error::BadNumber},         // not an integer
             {"  \r\n ", TTextReader::Error::EndOfFile},
             {"", TTextReader::Error::EndOfFile}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    TTextReader t;
    t.SetText(c.text);
    int v = 5;
    EXPECT_FALSE(t.Read(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(t.LastError(), c.error);
  }
  TTextReader t;
  t.SetText("$1F -2147483648 NAN -INF");
  int v = 0;
  ASSERT_TRUE(t.Read(v));
  EXPECT_EQ(v, 31);
  ASSERT_TRUE(t.Read(v));
  EXPECT_EQ(v, INT32_MIN);
  ASSERT_TRUE(t.Read(x));
  EXPECT_TRUE(std::isnan(x));
  ASSERT_TRUE(t.Read(x));
  EXPECT_EQ(x, -HUGE_VALL);
}

// Whatever the text, reading items and skipping bad lines comes to its end.
// Looking ahead and going back restores position, line number and error state exactly, also
// across a failed read, a lone CR and the end of the text.
// A number item ends after at most 64 characters; the next read starts with the 65th.
TEST(TextReader, NumberItemsEndAfter64Characters) {
  const std::string d64 = std::string(62, '0') + "12";
  const struct {
    std::string text;
    long double first, second;
  } cases[] = {
      {d64 + " 5", 12, 5},
      {d64 + "000000 5", 12, 0},  // the six zeros are the second item
      {d64 + "7", 12, 7},
      {"0." + std::string(62, '0') + "25", 0, 25},
  };
  for (const auto& c : cases) {
    TTextReader r;
    r.SetText(c.text);
    long double a = -1, b = -1;
    ASSERT_TRUE(r.Read(a)) << c.text;
    ASSERT_TRUE(r.Read(b)) << c.text;
    EXPECT_EQ(a, c.first) << c.text;
    EXPECT_EQ(b, c.second) << c.text;
  }
  TTextReader r;
  r.SetText(std::string(63, '0') + "42 7");
  long long i = -1;
  ASSERT_TRUE(r.Read(i));
  EXPECT_EQ(i, 4);
  ASSERT_TRUE(r.Read(i));
  EXPECT_EQ(i, 2);
}

TEST(TextReader, MarkAndRestoreGoBackExactly) {
  TTextReader r;
  r.SetText("1 2\r\nabc\rx y\n7");
  int n = 0;
  ASSERT_TRUE(r.Read(n));
  const TTextReader::TPosition mark = r.Mark();
  r.ReadLn();
  EXPECT_EQ(r.ReadLn(), "abc");
  EXPECT_FALSE(r.Read(n));  // "x" is no number
  EXPECT_TRUE(r.Failed());
  const TTextReader::TPosition failed = r.Mark();
  r.Restore(mark);
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.Line(), 1);
  ASSERT_TRUE(r.Read(n));
  EXPECT_EQ(n, 2);
  r.Restore(failed);
  EXPECT_EQ(r.LastError(), TTextReader::Error::BadNumber);
  EXPECT_EQ(r.ErrorLine(), 3);
  EXPECT_EQ(r.Line(), 3);
  r.ClearError();
  EXPECT_EQ(r.ReadLn(), "x y");
  const TTextReader::TPosition last = r.Mark();
  EXPECT_EQ(r.ReadLn(), "7");
  EXPECT_TRUE(r.Eof());
  r.Restore(last);
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLn(), "7");
  // A mark from a longer text stops at the end of a shorter one.
  r.SetText("kurz");
  r.Restore(last);
  EXPECT_TRUE(r.Eof());
}

TEST(TextReader, ArbitraryTextIsReadToTheEnd) {
  const char alphabet[] = "0123456789.eE+-$ \t\r\n\xE4" "a";
  std::mt19937 rng(99);
  for (int i = 0; i < 300; ++i) {
    std::string text;
    for (int k = 0; k < 200; ++k) text += alphabet[rng() % (sizeof alphabet - 1)];
    TTextReader r;
    r.SetBytes(text);
    int steps = 0;
    while (!r.SeekEof() && steps++ < 1000) {
      long double x = 0;
      int n = 0;
      const bool ok = rng() % 2 ? r.Read(x) : r.Read(n);
      if (!ok) {
        EXPECT_EQ(r.LastError(), TTextReader::Error::BadNumber);
        r.ClearError();
        r.ReadLn();
      } else if (!r.Eoln() && rng() % 4 == 0) {
        r.ReadString();
      }
    }
    EXPECT_TRUE(r.Eof());
  }
}

class TextFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = velix::test::TestFolder("velix_textfile");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
};

TEST_F(TextFileTest, WindowsBytesRoundTrip) {
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  const fs::path file = dir_ / "chars.txt";
  {
    TTextWriter w(file);
    ASSERT_TRUE(w.IsOpen());
    w.WriteLn(utf8).Write("Größe: ").Write(3).Write("   ").WriteLn(1.0L);
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(Slurp(file), all + "\r\nGr\xF6\xDF" "e: 3    1.00000000000000E+0000\r\n");
  TTextReader r;
  ASSERT_TRUE(r.Open(file));
  EXPECT_EQ(r.ReadLn(), utf8);
  EXPECT_EQ(r.ReadLn(), "Größe: 3    1.00000000000000E+0000");
  EXPECT_TRUE(r.Eof());
}

TEST_F(TextFileTest, NothingReachesTheTargetBeforeCommit) {
  const fs::path file = dir_ / "system.bsy";
  Put(file, "old\r\n");
  ::chmod(file.c_str(), 0640);
  {
    TTextWriter w(file);
    ASSERT_TRUE(w.IsOpen());
    w.WriteLn("new");
    EXPECT_EQ(EntryCount(), 2u) << "the text goes to a temporary file beside the target";
    EXPECT_EQ(Slurp(file), "old\r\n");
  }  // no Commit: abandoned
  EXPECT_EQ(Slurp(file), "old\r\n");
  EXPECT_EQ(EntryCount(), 1u) << "the temporary file is removed";

  {
    TTextWriter w(file);
    w.WriteLn("new");
    w.Abort();
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_EQ(Slurp(file), "old\r\n");
  EXPECT_EQ(EntryCount(), 1u);

  {
    TTextWriter w(file);
    w.Write("new").WriteLn();
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(Slurp(file), "new\r\n");
  EXPECT_EQ(EntryCount(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the saved file keeps the old one's permissions";
}

TEST_F(TextFileTest, SavingThroughALinkKeepsTheLink) {
  const fs::path real = dir_ / "real.bsy", link = dir_ / "link.bsy";
  Put(real, "old");
  fs::create_symlink(real, link);
  TTextWriter w(link);
  w.Write("new");
  ASSERT_TRUE(w.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(real), "new");
}

// A target that is no regular file is written where it is, never replaced by a renamed file
// (as root that would turn a device into a regular file): a FIFO with a reader gets the text,
// one without a reader and a folder fail with the system's reason; each stays what it was.
TEST_F(TextFileTest, TargetsThatAreNoRegularFileAreWrittenInPlaceNeverReplaced) {
  const fs::path fifo = dir_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    TTextWriter w(fifo);  // nobody reads: no wait, the open fails
    EXPECT_FALSE(w.IsOpen());
    w.WriteLn("text");
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(w.ErrorNumber(), ENXIO);
  }
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    TTextWriter w(fifo);
    ASSERT_TRUE(w.IsOpen());
    w.WriteLn("Grüße");
    ASSERT_TRUE(w.Commit());
  }
  char bytes[32] = {};
  const ssize_t n = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<size_t>(n) : 0), "Gr\xFC\xDF" "e\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path folder = dir_ / "folder.txt";
  fs::create_directory(folder);
  TTextWriter w(folder);
  w.WriteLn("text");
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(w.ErrorNumber(), EISDIR);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(EntryCount(), 2u) << "no temporary file is left";
}

TEST_F(TextFileTest, UnwritableFolderAndMissingFileFail) {
  TTextWriter w(dir_ / "missing" / "x.bsy");
  EXPECT_FALSE(w.IsOpen());
  w.WriteLn("text");
  EXPECT_FALSE(w.Commit());
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  TTextReader r;
  EXPECT_FALSE(r.Open(dir_));  // a folder is no text file
  EXPECT_FALSE(r.Open(dir_ / "nothing.bsy"));
  EXPECT_EQ(r.LastError(), TTextReader::Error::OpenFailed);
  long double x = 0;
  EXPECT_FALSE(r.Read(x));
}

// The writer goes by the file's own permission, as rewriting it in place would: a write-protected
// file is refused and stays; a writable file in a folder that takes no new file is rewritten.
TEST_F(TextFileTest, WriteProtectionOfTheFileNotTheFolderDecides) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const struct {
    const char* name;
    mode_t fileMode, folderMode;
    bool written;
  } cases[] = {
      {"read-only file, writable folder", 0444, 0755, false},
      {"writable file, read-only folder", 0644, 0555, true},
      {"writable file, writable folder", 0644, 0755, true},
  };
  for (const auto& c : cases) {
    const fs::path folder = dir_ / "f";
    const fs::path file = folder / "x.sim";
    fs::create_directory(folder);
    Put(file, "old\r\n");
    ::chmod(file.c_str(), c.fileMode);
    ::chmod(folder.c_str(), c.folderMode);
    bool committed = false;
    {
      TTextWriter w(file);
      EXPECT_EQ(w.IsOpen(), c.written) << c.name;
      w.WriteLn("new");
      EXPECT_EQ(Slurp(file), "old\r\n") << c.name << ": nothing reaches the file before Commit";
      committed = w.Commit();
    }
    EXPECT_EQ(committed, c.written) << c.name;
    EXPECT_EQ(Slurp(file), c.written ? "new\r\n" : "old\r\n") << c.name;
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.name;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.fileMode) << c.name;
    fs::remove_all(folder);
  }
}

TEST_F(TextFileTest, LargeFileIsWrittenCompletely) {
  const fs::path file = dir_ / "big.sim";
  TTextWriter w(file);
  for (int i = 0; i < 20000; ++i) w.Write(static_cast<long double>(i) / 8).Write("   ").WriteLn(i);
  ASSERT_TRUE(w.Commit());
  TTextReader r;
  ASSERT_TRUE(r.Open(file));
  for (int i = 0; i < 20000; ++i) {
    long double x = 0;
    int n = 0;
    ASSERT_TRUE(r.Read(x) && r.ReadLn(n)) << i;
    ASSERT_EQ(x, static_cast<long double>(i) / 8);
    ASSERT_EQ(n, i);
  }
  EXPECT_TRUE(r.Eof());
}

TEST(TextWriter, InMemoryForms) {
  TTextWriter w;
  w.Write(-2.5e-3L).Write("   ").Write(42).Write(' ').Write(-7LL).WriteLn().WriteLn("€");
  EXPECT_EQ(w.Bytes(), "-2.50000000000000E-0003   42 -7\r\n\x80\r\n");
  EXPECT_TRUE(w.Commit());
}

// Every text the writer turns into "?" leaves its letters behind, each once over all the writes of
// the file, for the save to tell; letters the code page has, and bytes taken as they are, none.
TEST_F(TextFileTest, WriterKeepsTheLettersItWroteAsQuestionMarks) {
  TTextWriter w(dir_ / "lost.txt");
  w.WriteLn("\u0394p Regler \u0142").Write("\u0152uvre \u20AC M\u00FCller ").WriteLn(3);
  w.WriteBytes("\x9C\xE4").WriteLn("Regler \u2192 \u0394 Ventil");
  EXPECT_EQ(w.Lacking(), "\u0394\u0142\u2192");
  EXPECT_EQ(w.Target(), dir_ / "lost.txt");
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(Slurp(dir_ / "lost.txt"), "?p Regler ?\r\n\x8Cuvre \x80 M\xFCller 3\r\n\x9C\xE4Regler ? ? Ventil\r\n");
  TTextWriter whole;
  whole.WriteLn("\u0152uvre \u20AC \u00C4\u00D6\u00DC\u00DF");
  EXPECT_EQ(whole.Lacking(), "");
}

// The program counts every file a writer did not put in place (for its job's status): a failed
// write, a missing folder, a folder in the file's place, a file another run holds, also when the
// writer is dropped without Commit; a written file, one given up without a failure and an
// in-memory text are not counted.
std::vector<fs::path> gFailedWrites;
void RecordFailedWrite(const fs::path& file) { gFailedWrites.push_back(file); }

TEST_F(TextFileTest, EveryFileNotWrittenIsCountedOnce) {
  gFailedWrites.clear();
  SetWriteFailureObserver(&RecordFailedWrite);
  fs::create_directories(dir_ / "ordner.txt");
  {
    std::ofstream(dir_ / "held.txt") << "FREMD";
  }
  const int held = ::open((dir_ / "held.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  struct TCase {
    fs::path File;
    bool Written;
  };
  const TCase cases[] = {
      {dir_ / "neu.txt", true},
      {dir_ / "fehlt" / "neu.txt", false},
      {dir_ / "ordner.txt", false},
      {dir_ / "held.txt", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.string());
    gFailedWrites.clear();
    TTextWriter w(c.File);
    w.WriteLn("Zeile");
    EXPECT_EQ(w.Commit(), c.Written);
    EXPECT_EQ(gFailedWrites, c.Written ? std::vector<fs::path>{} : std::vector<fs::path>{c.File});
  }
  // A writer that failed and is dropped without Commit (its caller gave up at the failure) is
  // counted too, once; one dropped without a failure (a save given up) is not.
  for (const fs::path& file : {dir_ / "fehlt" / "neu.txt", dir_ / "held.txt"}) {
    SCOPED_TRACE("dropped: " + file.string());
    gFailedWrites.clear();
    {
      TTextWriter w(file);
      EXPECT_TRUE(w.Failed());
    }
    EXPECT_EQ(gFailedWrites, std::vector<fs::path>{file});
  }
  gFailedWrites.clear();
  {
    TTextWriter w(dir_ / "aufgegeben.txt");
    w.WriteLn("Zeile");
  }
  EXPECT_TRUE(gFailedWrites.empty());
  EXPECT_FALSE(fs::exists(dir_ / "aufgegeben.txt"));
  gFailedWrites.clear();
  TTextWriter memory;
  memory.WriteLn("Zeile");
  EXPECT_TRUE(memory.Commit());
  EXPECT_TRUE(gFailedWrites.empty());
  ::close(held);
  SetWriteFailureObserver(nullptr);
}

}  // namespace
}  // namespace velix::rtl
