// The viewer's RTF reader: text, escapes, character formats, skipped destinations, tables.
#include <gtest/gtest.h>

#include "foundation/RtfReader.h"
#include "platform/rtl/Cp1252.h"

using namespace velix;

TEST(RtfReader, PlainTextOfSmallDocuments) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {R"({\rtf1\ansi Hallo\par Welt})", "Hallo\nWelt\n"},
      {R"({\rtf1{\fonttbl{\f0\fnil Arial;}}{\colortbl;\red0\green0\blue0;}A\line B\tab C})", "A\nB\tC\n"},
      {R"({\rtf1 Gr\'fc\'dfe \{x\} a\\b})", "Grüße {x} a\\b\n"},
      {R"({\rtf1\uc1 \u8364?uro \u-3913?})", "€uro \xEF\x82\xB7\n"},
      {R"({\rtf1{\*\unbekannt geheim}sichtbar{\info{\title T}}})", "sichtbar\n"},
      {R"({\rtf1 offen)", "offen\n"},  // a missing closing brace still shows the text
      // Bytes of 128 and above standing as they are: a whole UTF-8 character stays, any other
      // byte is Windows-1252, so the text is UTF-8 either way.
      {"{\\rtf1 Gr\xFC\xDF" "e \xE4\xB8\xAD \xF0\x90(\xC3}", "Grüße 中 ð\xC2\x90(Ã\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRtf(c.rtf).PlainText(), c.text) << c.rtf;
}

TEST(RtfReader, CharacterFormatsAndCentring) {
  const TRtfDocument doc = ParseRtf(R"({\rtf1\pard\qc\fs40\b Titel\b0 {\i kursiv}\par\pard normal\par})");
  ASSERT_EQ(doc.Blocks.size(), 2u);
  EXPECT_TRUE(doc.Blocks[0].Centred);
  EXPECT_FALSE(doc.Blocks[1].Centred);
  const TRtfRuns& runs = doc.Blocks[0].Runs;
  ASSERT_EQ(runs.size(), 2u);  // the blank after "\b0" only ends the control word
  EXPECT_EQ(runs[0], (TRtfRun{"Titel", true, false, 40}));
  EXPECT_EQ(runs[1], (TRtfRun{"kursiv", false, true, 40}));
}

TEST(RtfReader, TablesAsTheDocumentationWritesThem) {
  const char* rtf = "{\\rtf1 Kopf\\par \r\n\\par \\trowd \\trgaph0\\trleft0\\cellx425\\cellx2693\\intbl \r\n"
                    "Nr.\\cell Name\\cell \\row \r\n\\intbl    1\\cell A<B\\cell \\row \\pard\\par \r\nEnde}";
  const TRtfDocument doc = ParseRtf(rtf);
  EXPECT_EQ(doc.PlainText(), "Kopf\n\nNr.\tName\n   1\tA<B\n\nEnde\n");
  ASSERT_EQ(doc.Blocks.size(), 5u);
  ASSERT_EQ(doc.Blocks[2].Rows.size(), 2u);
  EXPECT_EQ(doc.Blocks[2].Rows[1][1], (TRtfRuns{{"A<B", false, false, 24}}));
}

// The block documentation without tables still marks the end of a block's number and of its
// parameters as cells: outside a table row such a mark reads as a tab, not as a one-cell table.
TEST(RtfReader, CellMarksOutsideATableRowSeparateLikeTabs) {
  const TRtfDocument doc = ParseRtf("{\\rtf1\\pard\\b    1\\cell PT1\\tab\\tab LAG\\b0\\par K = 1\\cell \\par}");
  EXPECT_EQ(doc.PlainText(), "   1\tPT1\t\tLAG\nK = 1\t\n");
  for (const TRtfBlock& b : doc.Blocks) EXPECT_TRUE(b.Rows.empty());
}

// "\uN" names a UTF-16 unit by a signed 16-bit number; whatever N a file holds, the text
// stays well-formed UTF-8.
TEST(RtfReader, UnicodeWordsNameSixteenBitUnitsAndGiveWellFormedText) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {R"({\rtf1\uc1 \u605058?x})", "\xE3\xAE\x82x\n"},         // 605058 mod 65536 = U+3B82
      {R"({\rtf1\uc1 \u-65471?\u131137?})", "AA\n"},            // both 65 ("A")
      {R"({\rtf1\uc1 \u-10179?\u-8704?!})", "\xF0\x9F\x98\x80!\n"},  // a pair: U+1F600
      {R"({\rtf1\uc1 \u55357?\u56832 ?!})", "\xF0\x9F\x98\x80!\n"},  // the same, positive
      {R"({\rtf1\uc1 \u55357?x})", "\xEF\xBF\xBDx\n"},           // a lone high unit
      {R"({\rtf1\uc1 \u55357?\u65?})", "\xEF\xBF\xBD" "A\n"},    // followed by no low unit
      {R"({\rtf1\uc1 \u56832?x\u55357?})", "\xEF\xBF\xBDx\xEF\xBF\xBD\n"},  // a lone low unit; one at the end
  };
  for (const Case& c : cases) {
    const std::string text = ParseRtf(c.rtf).PlainText();
    EXPECT_EQ(text, c.text) << c.rtf;
    EXPECT_TRUE(rtl::IsUtf8(text)) << c.rtf;
  }
}

// A row mark stands only in a table; elsewhere it makes no table of its own, so the document
// reads and writes the same paragraphs again.
TEST(RtfReader, RowMarksOutsideATableMakeNoRow) {
  const TRtfDocument doc = ParseRtf("{\\row1\\rtf1 A\\par\\row B\\par\\pard\\row}");
  EXPECT_EQ(doc.PlainText(), "A\nB\n");
  for (const TRtfBlock& b : doc.Blocks) EXPECT_TRUE(b.Rows.empty());
  // A row whose cells were marked before "\pard" still ends as a row.
  const TRtfDocument cells = ParseRtf("{\\rtf1\\trowd\\cellx500\\intbl a\\cell\\pard\\row b\\par}");
  EXPECT_EQ(cells.PlainText(), "a\nb\n");
  ASSERT_EQ(cells.Blocks.size(), 2u);
  EXPECT_EQ(cells.Blocks[0].Rows.size(), 1u);
}

// A file that stops inside a table (no closing paragraph) keeps its rows as they are.
TEST(RtfReader, DocumentEndingInsideATableAddsNoRow) {
  const TRtfDocument doc = ParseRtf("{\\rtf1 A\\par \\trowd\\cellx500\\intbl B\\cell\\row}");
  EXPECT_EQ(doc.PlainText(), "A\nB\n");
  ASSERT_EQ(doc.Blocks.size(), 2u);
  EXPECT_EQ(doc.Blocks[1].Rows.size(), 1u);
  const TRtfDocument open = ParseRtf("{\\rtf1\\trowd\\cellx500\\intbl a\\cell b");
  EXPECT_EQ(open.PlainText(), "a\tb\n");
}

TEST(RtfReader, ParagraphIndentsSpaceAndTabStopsHoldUntilPard) {
  const TRtfDocument doc = ParseRtf("{\\rtf1\\pard\\sb120\\li1134\\fi-567\\ri850\\tx5670\\tx7938 A\\tab B\\par "
                                    "zweiter\\par \\pard\\li567 C\\par \\pard D\\par}");
  struct Expected {
    int left, first, right, spaceBefore;
    std::vector<int> tabs;
  } const expected[] = {
      {1134, -567, 850, 120, {5670, 7938}},
      {1134, -567, 850, 120, {5670, 7938}},  // no "\pard": the format goes on
      {567, 0, 0, 0, {}},
      {0, 0, 0, 0, {}},
  };
  ASSERT_EQ(doc.Blocks.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    const TRtfBlock& b = doc.Blocks[k];
    EXPECT_EQ((std::vector<int>{b.LeftIndent, b.FirstIndent, b.RightIndent, b.SpaceBefore}),
              (std::vector<int>{expected[k].left, expected[k].first, expected[k].right, expected[k].spaceBefore}));
    EXPECT_EQ(b.TabStops, expected[k].tabs);
  }
}
