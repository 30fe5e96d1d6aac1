#include "foundation/RtfPieces.h"

#include <gtest/gtest.h>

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
}

TEST(RtfPieces, TableHeadRoundsHalvesToEven) {
    EXPECT_EQ(RtfTableHead({2.5f, 3.0f}, 0.1f),
              "\r\n\\par \\trowd \\trgaph57\\trleft57\\cellx1418\\cellx3118\\intbl \r\n");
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
