#include "foundation/RtfPieces.h"
#include "foundation/RtfReader.h"

#include <gtest/gtest.h>

#include <string>

namespace velix {
namespace {

TEST(RtfPieces, TextEscapesOnlyHighBytes) {
    EXPECT_EQ(RtfText("Größe"), "Gr\\'F6\\'DFe");
    EXPECT_EQ(RtfText("a\\~b{c}"), "a\\~b{c}");
    EXPECT_EQ(RtfText("€"), "\\'80");
}

TEST(RtfPieces, EscapeMakesTextLiteral) {
    EXPECT_EQ(RtfEscape("C:\\x"), "C:\\\\x");
    EXPECT_EQ(RtfEscape("ä"), "\\'E4");
    EXPECT_EQ(RtfEscape("a{b}"), "a\\{b\\}");
    EXPECT_EQ(RtfEscape("a\r\nb\tc\x01"), "a\\'0D\\'0Ab\tc\\'01");
}

// What the escape writes, the reader takes back as the same text: also line ends and other
// control characters inside a text, which a reader skips when they stand in the file as they are.
TEST(RtfPieces, EscapedTextReadsBackUnchanged) {
    for (const std::string text : {"C:\\x {y}", "Grüße", "eins\rzwei", "a\nb\x01" "c", "tab\there"}) {
        EXPECT_EQ(ParseRtf("{\\rtf1 " + RtfEscape(text) + "}").PlainText(), text + "\n") << text;
    }
}

// A letter Windows-1252 lacks goes in as its UTF-16 unit, a signed 16-bit number, followed by the
// "?" a reader without Unicode shows (two units beyond 16 bits); the reader takes the letter back.
TEST(RtfPieces, LettersBeyondTheCodePageAreKeptAsUnicode) {
    const struct {
        const char* text;
        const char* rtf;
    } cases[] = {
        {"\u0394p Regler \u0142", "\\u916?p Regler \\u322?"},
        {"Regler \u2192 Ventil", "Regler \\u8594? Ventil"},
        {"\uAC00", "\\u-21504?"},
        {"\U0001D6FF", "\\u-10187?\\u-8449?"},
        {"\u0152uvre \u20AC \u00FC", "\\'8Cuvre \\'80 \\'FC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RtfText(c.text), c.rtf);
        EXPECT_EQ(RtfEscape(c.text), c.rtf);
        EXPECT_EQ(ParseRtf("{\\rtf1 " + RtfEscape(c.text) + "}").PlainText(), std::string(c.text) + "\n");
        EXPECT_EQ(ParseRtf("{\\rtf1 " + RtfEscape(std::string(c.text) + "{1}") + "}").PlainText(),
                  std::string(c.text) + "{1}\n");
    }
}

TEST(RtfPieces, TableHeadRoundsHalvesToEven) {
    EXPECT_EQ(RtfTableHead({2.5f, 3.0f}, 0.1f),
              "\r\n\\par \\trowd \\trgaph57\\trleft57\\cellx1418\\cellx3118\\intbl \r\n");
}

// Lengths are the nearest integer of the float's true product with 567 (240 for lines), also
// where cutting that product to a 32-bit float first would cross or reach a half.
TEST(RtfPieces, LengthsAreTheNearestOfTheTrueProduct) {
    struct Case {
        float value;  // cm, or lines for the spacing
        long cmTwips;
        long lineTwips;
    };
    const Case cases[] = {
        {1.14902997f, 651, 276},     // 651.49999... (as a float 651.5, which went to 652)
        {1.39417994f, 791, 335},     // 790.50003... (as a float 790.5, which went to 790)
        {136.62709f, 77468, 32791},  // lines: 32790.5017 (as a float 32790.5, which went to 32790)
        {2.5f, 1418, 600},           // an exact half goes to the even neighbour
        {-0.5f, -284, -120},
    };
    for (const Case& c : cases) {
        const std::string cm = std::to_string(c.cmTwips) + " ";
        EXPECT_EQ(RtfTabStop(c.value), "\\tx" + cm) << c.value;
        EXPECT_EQ(RtfFirstIndent(c.value), "\\fi" + cm) << c.value;
        EXPECT_EQ(RtfLeftIndent(c.value), "\\li" + cm) << c.value;
        EXPECT_EQ(RtfSpaceBefore(c.value), "\\sb" + std::to_string(c.lineTwips) + " ") << c.value;
        const std::string head = RtfTableHead({}, c.value);
        EXPECT_EQ(head, "\r\n\\par \\trowd \\trgaph" + std::to_string(c.cmTwips) + "\\trleft" +
                            std::to_string(c.cmTwips) + "\\intbl \r\n") << c.value;
    }
}

// A font name is a text like any other: braces and backslashes escaped, letters beyond ASCII as
// their Windows-1252 byte, and no ";" that would end the entry early. The document after the
// table stays inside its group.
TEST(RtfPieces, FontTableEscapesTheName) {
    struct Case {
        const char* name;
        const char* table;
    } cases[] = {
        {"Foo;}Bar", "{\\fonttbl{\\f0\\fnil Foo\\}Bar;}}\\f0"},
        {"Schrift \xC3\x84{\\}", "{\\fonttbl{\\f0\\fnil Schrift \\'C4\\{\\\\\\};}}\\f0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RtfFontTable(c.name), c.table) << c.name;
        const std::string doc = "{\\rtf1\\ansi " + RtfFontTable(c.name) + " Text danach}";
        EXPECT_EQ(ParseRtf(doc).PlainText(), "Text danach\n") << c.name;
    }
}

TEST(RtfPieces, CellsAndFixedPieces) {
    EXPECT_EQ(RtfTableCells("a\t\tb"), "a\\cell \\cell b\\cell ");
    EXPECT_EQ(RtfTableCells(""), "\\cell ");
    EXPECT_EQ(RtfTableCells("a\t"), "a\\cell \\cell ");
    EXPECT_EQ(RtfFontSize(10), "\\fs20 ");
    EXPECT_EQ(RtfFontTable("Arial"), "{\\fonttbl{\\f0\\fnil Arial;}}\\f0");
    EXPECT_EQ(RtfSpaceBefore(0.5f), "\\sb120 ");
    EXPECT_EQ(RtfTabStop(1.0f), "\\tx567 ");
    EXPECT_EQ(RtfLeftIndent(-0.5f), "\\li-284 ");  // -283.5 goes to the even -284
    EXPECT_EQ(RtfRow(), "\\row \r\n\\intbl  ");
    EXPECT_EQ(RtfTableEnd(), "\\row \\pard\\par \r\n");
    EXPECT_EQ(RtfPar(), "\\par \r\n");
}

}  // namespace
}  // namespace velix
