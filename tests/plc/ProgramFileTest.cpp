// The section text stream and the program file: line ends, section search, round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "plc/engine/ProgramFile.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {
namespace {

// CR LF, a lone LF and a lone CR each end exactly one line. In "x\r\n\n" the CR LF ends "x" and
// the LF ends an empty line. A last line without an ending is still returned.
TEST(PlcSectionStream, EachLineEndCountsOnce) {
  TExtStringStream s;
  s.SetDataString("\r\n\r\nab\ncd\rx\r\n\nlast");
  std::vector<std::string> lines;
  while (!s.Eof()) lines.push_back(s.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "ab", "cd", "x", "", "last"}));
}

// Each ReadInteger consumes one line and ignores blanks around the number, as in "  12 ". "1"
// reads as true, and a line that is not a number throws EConvertError.
TEST(PlcSectionStream, IntegersAndBooleans) {
  TExtStringStream s;
  s.SetDataString("  12 \r\n-3\n1\r\nx");
  EXPECT_EQ(s.ReadInteger(), 12);
  EXPECT_EQ(s.ReadInteger(), -3);
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_THROW(s.ReadInteger(), EConvertError);
}

// With line mode off, each WriteText appends the text plus a blank. "abcd efgh " already fills the
// width of 10, so "ij" starts a new CR LF line. WriteLine appends to the open line, ends it and
// turns line mode back on, so "Y" then gets its own line.
TEST(PlcSectionStream, WriteModes) {
  TExtStringStream s;
  s.SetLineMode(false);
  s.WrapWidth = 10;
  s.WriteText("abcd");
  s.WriteText("efgh");
  s.WriteText("ij");
  EXPECT_EQ(s.DataString(), "abcd efgh \r\nij ");
  s.WriteLine("Z");
  s.WriteText("Y");
  EXPECT_TRUE(s.IsLineMode());
  EXPECT_EQ(s.DataString(), "abcd efgh \r\nij Z\r\nY\r\n");
}

// A save whose bytes the device refuses (a full disk) is an error, not a saved file: the bytes of
// a small text only leave the file buffer when the file is closed.
TEST(PlcSectionStream, SaveRaisesWhenTheBytesCannotBeWritten) {
  // /dev/full only exists on some systems, so the test is skipped where it is absent.
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no device that is always full";
  }
  TExtStringStream s;
  s.WriteLine("[AWL]");
  s.WriteLine("LD x");
  EXPECT_THROW(s.SaveToFile("/dev/full"), std::runtime_error);
  // After the failed save the stream position is still 0.
  EXPECT_EQ(s.Position(), 0);
}

TEST(PlcSectionStream, SectionsAreTheFirstBracketedTokenOfTheirName) {
  const struct {
    const char* Text;
    const char* Name;
    bool Found;
    const char* Next;  // the line read after the search
  } cases[] = {
      {"  [WATCHDOG]  \r\n\r\n  42\r\n", "[WATCHDOG]", true, "42"},  // blanks and empty lines skipped
      {"\xEF\xBB\xBF[AWL]\r\nLD A\r\n", "[AWL]", true, "LD A"},        // behind a byte-order mark
      {"(* x *) [AWL]\r\nLD A\r\n", "[AWL]", true, "LD A"},
      {"[AWL] LD A\r\nST B\r\n", "[AWL]", true, "LD A"},                // the rest of its line
      {"x [A] [B]\r\n7\r\n", "[B]", true, "7"},
      {"[watchdog]\r\n1\r\n", "[WATCHDOG]", false, ""},                // case counts
      {"[WATCH DOG]\r\n1\r\n", "[WATCHDOG]", false, ""},
      {"", "[AWL]", false, ""},
  };
  // When a section is found, ReadLine returns the rest of the section's own line if it has one.
  // Otherwise blanks and empty lines are skipped and the next line is returned. A name must match
  // exactly, including case and inner blanks.
  for (const auto& c : cases) {
    TExtStringStream s;
    s.SetDataString(c.Text);
    EXPECT_EQ(s.FindSection(c.Name, true), c.Found) << c.Text;
    if (c.Found) {
      EXPECT_EQ(s.ReadLine(), c.Next) << c.Text;
    }
  }
  // Here the section token sits mid-line, so its value 7 is read from the same line. A search for
  // a section that is not present returns false.
  TExtStringStream s;
  s.SetDataString("x [WATCHDOG] 7\r\n[BRK-LIST]\r\n");
  ASSERT_TRUE(s.FindSection("[WATCHDOG]", true));
  EXPECT_EQ(s.ReadInteger(), 7);
  EXPECT_FALSE(s.FindSection("[SPS CLASS]", true));
}

// Only the lines between tag B and the next listed tag go to dest. An unknown tag returns 0.
TEST(PlcSectionStream, TaggedBlocks) {
  TExtStringStream s, dest;
  s.SetDataString("<A>\r\none\r\n<B>\r\ntwo\r\n<C>\r\n");
  EXPECT_EQ(s.ExtractTaggedBlock("<A><B><C>", "B", dest), 5);
  EXPECT_EQ(dest.DataString(), "two\r\n");
  EXPECT_EQ(s.ExtractTaggedBlock("<A><B><C>", "Q", dest), 0);
}

// A blank first line, indentation, a section name inside a comment, a tab and a non-ASCII
// character: each must survive the write and the read unchanged.
const std::vector<std::string> kSource = {
    "",
    "   (* leading blank line and indentation are part of the program *)",
    "PROGRAM Pumpe",
    "(* [WATCHDOG] in a comment is no section *)",
    "VAR x : INT; END_VAR",
    "\tLD x  (* Kommentar mit Umlaut: Füllstand *)",
    "END_PROGRAM",
};

// The watchdog values set here differ from the defaults seen in
// SectionNameInSourceIsNotTheSection, which are 1000 and active. That lets ExpectConfigured tell a
// real read-back from untouched defaults.
void Configure(TRelvo_Class& plc) {
  plc.SetTimerWarning(false);
  plc.SetRuntimeErrorMode(2);
  plc.SetErrorJumpLabel("FEHLER");
  plc.Watchdog().SetCycleTime(250);
  plc.Watchdog().SetEqualToStepWidth(false);
  plc.Watchdog().SetEnabled(false);
  plc.Alu().SetOverflowCheck(false);
}

void ExpectConfigured(TRelvo_Class& plc) {
  EXPECT_FALSE(plc.TimerWarning());
  EXPECT_EQ(plc.RuntimeErrorMode(), 2);
  EXPECT_EQ(plc.ErrorJumpLabel(), "FEHLER");
  EXPECT_EQ(plc.Watchdog().CycleTime(), 250);
  EXPECT_FALSE(plc.Watchdog().EqualToStepWidth());
  EXPECT_FALSE(plc.Watchdog().IsActive());
  EXPECT_FALSE(plc.Alu().OverflowCheck());
  EXPECT_FALSE(plc.IsModified());
}

// The file starts with the [AWL] section and stores the UTF-8 source in Windows-1252. The CR LF
// text and an LF-only copy are each saved, loaded back byte for byte, and parsed into a fresh
// machine.
TEST(PlcProgramFile, RoundTripWithCrLfAndLf) {
  TRelvo_Class plc(20, 20, 20);
  Configure(plc);
  TSPSAWLSourceCode source;
  source.Lines = kSource;
  TExtStringStream out;
  WriteProgramFile(out, source, plc);
  EXPECT_FALSE(plc.IsModified());
  const std::string crlf = out.DataString();
  EXPECT_NE(crlf.find("F\xFCllstand"), std::string::npos) << "stored in Windows-1252";
  EXPECT_EQ(crlf.substr(0, 7), "[AWL]\r\n");

  std::string lf;
  // The LF variant drops every CR, so each line end is a bare LF.
  for (char c : crlf)
    if (c != '\r') lf += c;
  for (const std::string& text : {crlf, lf}) {
    const std::string path = std::string(VELIX_BINARY_DIR) + "/plc_roundtrip.awl";
    {
      TExtStringStream f;
      f.SetDataString(text);
      f.SaveToFile(path);
    }
    TExtStringStream in;
    in.LoadFromFile(path);
    EXPECT_EQ(in.DataString(), text);
    TRelvo_Class back(20, 20, 20);
    TSPSAWLSourceCode read;
    ReadProgramFile(in, read, back);
    EXPECT_EQ(read.Lines, kSource) << (text == lf ? "LF" : "CR LF");
    ExpectConfigured(back);
    // The file is removed after each variant so the next one starts from a fresh save.
    std::filesystem::remove(path);
  }
}

TEST(PlcProgramFile, SectionNameInSourceIsNotTheSection) {
  TExtStringStream in;
  // The [WATCHDOG] lines lie between [AWL] and the end marker, so all six lines are read as
  // source. The watchdog keeps its defaults.
  in.SetDataString("[AWL]\r\n(*\r\n[WATCHDOG]\r\n7\r\n0\r\n0\r\n*)\r\n[<<<END-OF-AWL>>>]\r\n");
  TRelvo_Class plc(20, 20, 20);
  TSPSAWLSourceCode src;
  ReadProgramFile(in, src, plc);
  EXPECT_EQ(src.Lines.size(), 6u);
  EXPECT_EQ(plc.Watchdog().CycleTime(), 1000) << "settings untouched without a real section";
  EXPECT_TRUE(plc.Watchdog().IsActive());
}

// A comment holding a line like the end marker: the program reads back whole, and the settings
// behind the real marker are still found.
TEST(PlcProgramFile, SourceLineLikeTheEndMarkerReadsBack) {
  TRelvo_Class plc(20, 20, 20);
  Configure(plc);
  TSPSAWLSourceCode source;
  source.Lines = {"PROGRAM P", "(*", "[<<<END-OF-AWL>>>]", "[WATCHDOG]", "*)", "         LD    1"};
  TExtStringStream out;
  // The written file must set the source's marker-like line apart from the real end marker. Only
  // then can the reader return all six lines and still find the settings behind the real marker.
  WriteProgramFile(out, source, plc);
  TExtStringStream in;
  in.SetDataString(out.DataString());
  TRelvo_Class back(20, 20, 20);
  TSPSAWLSourceCode read;
  ReadProgramFile(in, read, back);
  EXPECT_EQ(read.Lines, source.Lines);
  ExpectConfigured(back);
}

TEST(PlcProgramFile, SourceSectionFoundAsATokenAndReadAsWritten) {
  const struct {
    const char* Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"\xEF\xBB\xBF[AWL]\r\nLD A\r\n[<<<END-OF-AWL>>>]\r\n", {"LD A"}},
      {"(* Programm *) [AWL]\r\nLD A\r\nST B\r\n[<<<END-OF-AWL>>>]\r\n", {"LD A", "ST B"}},
      {"[AWL] LD A\r\nST B\r\n[<<<END-OF-AWL>>>]\r\n", {"LD A", "ST B"}},
      // empty lines and the first line's indentation stay
      {"[AWL]   \r\n\r\n   LD A\r\n[<<<END-OF-AWL>>>]\r\n", {"", "   LD A"}},
      {"[AWL]\n\tLD A\n[<<<END-OF-AWL>>>]\n", {"\tLD A"}},
  };
  // In each case the [AWL] token is found behind a byte-order mark, after a comment, or with code
  // on its own line. The lines after it come back unchanged, with no blank trimming and no loss of
  // CR-less endings.
  for (const auto& c : cases) {
    TExtStringStream in;
    in.SetDataString(c.Text);
    TRelvo_Class plc(20, 20, 20);
    TSPSAWLSourceCode src;
    ASSERT_NO_THROW(ReadProgramFile(in, src, plc)) << c.Text;
    EXPECT_EQ(src.Lines, c.Lines) << c.Text;
  }
}

// The error-jump label is text of the settings section like the source lines: Windows-1252 in the
// file, so a file moves between this program and its Windows peers with the same label.
TEST(PlcProgramFile, ErrorJumpLabelIsWindows1252InTheFile) {
  TRelvo_Class plc(20, 20, 20);
  plc.SetRuntimeErrorMode(2);
  plc.SetErrorJumpLabel("St\xC3\xB6rung");  // "Störung"
  TSPSAWLSourceCode source;
  TExtStringStream out;
  WriteProgramFile(out, source, plc);
  // The UTF-8 bytes C3 B6 appear as the single byte F6 in the section, and reading the file turns
  // them back into UTF-8.
  EXPECT_NE(out.DataString().find("[SPS CLASS]\r\n1\r\n2\r\nSt\xF6rung\r\n"), std::string::npos);
  TRelvo_Class back(20, 20, 20);
  TExtStringStream in;
  in.SetDataString(out.DataString());
  ReadProgramFile(in, source, back);
  EXPECT_EQ(back.ErrorJumpLabel(), "St\xC3\xB6rung");
}

// A text without [AWL] throws ESPSReadSessionInfo with this message. A file without an end marker
// reads source to its end. A [SPS CLASS] section with one value and a [WATCHDOG] section with two
// still load, and the settings they lack keep their values. Each read replaces src.Lines instead
// of appending to it.
TEST(PlcProgramFile, MissingPartsAndOldFiles) {
  TRelvo_Class plc(20, 20, 20);
  TSPSAWLSourceCode src;
  TExtStringStream none;
  none.SetDataString("LD x\r\n");
  try {
    ReadProgramFile(none, src, plc);
    FAIL();
  } catch (const ESPSReadSessionInfo& e) {
    EXPECT_STREQ(e.what(), "Sitzungseintrag [AWL] nicht gefunden!");
  }
  plc.SetRuntimeErrorMode(1);
  plc.SetErrorJumpLabel("ALT");
  TExtStringStream old;
  old.SetDataString("[AWL]\r\nLD x\r\nST y\r\n");  // no end marker: read to the end
  ReadProgramFile(old, src, plc);
  EXPECT_EQ(src.Lines, (std::vector<std::string>{"LD x", "ST y"}));
  TExtStringStream onlyFlag;
  onlyFlag.SetDataString("[AWL]\r\n[<<<END-OF-AWL>>>]\r\n[SPS CLASS]\r\n0\r\n[WATCHDOG]\r\n300\r\n1\r\n");
  ReadProgramFile(onlyFlag, src, plc);
  EXPECT_TRUE(src.Lines.empty());
  EXPECT_FALSE(plc.TimerWarning());
  EXPECT_EQ(plc.RuntimeErrorMode(), 1) << "an old file keeps the mode";
  EXPECT_EQ(plc.ErrorJumpLabel(), "ALT");
  EXPECT_EQ(plc.Watchdog().CycleTime(), 300);
  EXPECT_TRUE(plc.Watchdog().IsActive()) << "a missing last value keeps the flag";
}

}  // namespace
}  // namespace velix::plc
