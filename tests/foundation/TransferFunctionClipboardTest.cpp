#include "foundation/RunTimeErrors.h"
#include "foundation/StringLibrary.h"
#include "foundation/TransferFunctionClipboard.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velix {
namespace {

TTransFctData FirstOrderLag() {
    TTransFctData data;
    data.m = 0;
    data.n = 1;
    data.b[0] = 1;
    data.a[0] = 1;
    data.a[1] = 2;
    return data;
}

TEST(TransferFunctionClipboard, TextOfAFirstOrderLag) {
    EXPECT_EQ(TransferFunctionToClipboardText(FirstOrderLag()), "KONTRIX-UFK\n\r0\n\r1\n\r1\n\r1\n\r2\n\r0\n\r");
}

TEST(TransferFunctionClipboard, CopyThenPasteGivesTheSameRecord) {
    TTransFctData data;
    data.m = 3;
    data.n = 4;
    data.b = {0.1L, -2.5e-12L, 3, 1.0L / 7};
    data.a = {1, 2, 3, 4, 5e30L};
    data.Extra = -0.125L;
    TTransFctData read;
    ASSERT_EQ(ParseTransferFunctionClipboardText(TransferFunctionToClipboardText(data), read), TClipboardParse::Ok);
    EXPECT_EQ(read.m, 3);
    EXPECT_EQ(read.n, 4);
    for (int i = 0; i <= 3; ++i)
        EXPECT_NEAR(static_cast<double>(read.b[i]), static_cast<double>(data.b[i]), 1e-14 * std::abs(static_cast<double>(data.b[i])));
    for (int i = 0; i <= 4; ++i)
        EXPECT_NEAR(static_cast<double>(read.a[i]), static_cast<double>(data.a[i]), 1e-14 * static_cast<double>(data.a[i]));
    EXPECT_EQ(read.Extra, -0.125L);
}

// Whatever the copy writes pastes back, also the long texts of high degrees with every digit in
// use: the paste reads the lines it needs, however far into the text they lie, and never takes
// part of a line for a whole number.
TEST(TransferFunctionClipboard, EveryCopyPastesBackWhateverItsLength) {
    size_t longest = 0;
    for (int degree : {8, 12, 13, 20}) {
        TTransFctData data;
        data.m = degree;
        data.n = degree;
        for (int i = 0; i <= degree; ++i) {
            data.b[static_cast<size_t>(i)] = -1.0L / (3 + i) * 1e-7L;
            data.a[static_cast<size_t>(i)] = 1.0L / (7 + i);
        }
        data.Extra = -0.123456789012345L;
        const std::string text = TransferFunctionToClipboardText(data);
        longest = std::max(longest, text.size());
        TTransFctData read;
        ASSERT_EQ(ParseTransferFunctionClipboardText(text, read), TClipboardParse::Ok) << degree;
        EXPECT_EQ(read.m, degree);
        EXPECT_EQ(read.n, degree);
        // Read back, the record gives the very text it was read from.
        EXPECT_EQ(TransferFunctionToClipboardText(read), text) << degree;
        EXPECT_EQ(read.Extra, -0.123456789012345L) << degree;
    }
    EXPECT_GT(longest, 700u);  // far beyond 499 characters
}

// The copy builds the text for every degree the paste takes: a negative one with no
// coefficient line; only a degree beyond the arrays gives no text.
TEST(TransferFunctionClipboard, CopyTakesEveryDegreeThePasteTakes) {
    const struct {
        int m, n;
        const char* text;  // nullptr: no text
    } cases[] = {
        {-1, 0, "KONTRIX-UFK\n\r-1\n\r0\n\r3\n\r0.5\n\r"},
        {0, -2, "KONTRIX-UFK\n\r0\n\r-2\n\r1\n\r0.5\n\r"},
        {-1, -1, "KONTRIX-UFK\n\r-1\n\r-1\n\r0.5\n\r"},
        {21, 0, nullptr},
        {0, 21, nullptr},
    };
    for (const auto& c : cases) {
        TTransFctData data;
        data.m = c.m;
        data.n = c.n;
        data.b[0] = 1;
        data.a[0] = 3;
        data.Extra = 0.5L;
        const std::string text = TransferFunctionToClipboardText(data);
        if (!c.text) {
            EXPECT_TRUE(text.empty()) << c.m << " " << c.n;
            continue;
        }
        EXPECT_EQ(text, c.text);
        TTransFctData read;
        ASSERT_EQ(ParseTransferFunctionClipboardText(text, read), TClipboardParse::Ok);
        EXPECT_EQ(read.m, c.m);
        EXPECT_EQ(read.n, c.n);
        EXPECT_EQ(read.Extra, 0.5L);
    }
}

// The one character after each line feed is passed over whatever it is, also one that takes
// several bytes in UTF-8.
TEST(TransferFunctionClipboard, OneCharacterAfterTheLineFeedIsPassedOver) {
    for (const char* after : {"\r", "x", "ä", "€", "😀"}) {
        const std::string lf = std::string("\n") + after;
        const std::string text = "KONTRIX-UFK" + lf + "0" + lf + "1" + lf + "1" + lf + "1" + lf + "2" + lf + "0" + lf;
        TTransFctData read;
        ASSERT_EQ(ParseTransferFunctionClipboardText(text, read), TClipboardParse::Ok) << after;
        EXPECT_EQ(read.n, 1) << after;
        EXPECT_EQ(read.a[1], 2.0L) << after;
    }
}

TEST(TransferFunctionClipboard, RefusalsShowMessage1190AndLeaveTheRecord) {
    LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    const std::string good = TransferFunctionToClipboardText(FirstOrderLag());
    const std::optional<std::string> refused[] = {
        std::nullopt,
        std::string(),
        std::string("KONTRIX-UFK"),
        std::string("KONTRIX-UFK\r\n0\r\n1\r\n1\r\n1\r\n2\r\n0\r\n"),  // typed in an editor: CR LF
        "\n\r" + good,
        " " + good,
        std::string("KONTRIX-UFK\n\r21\n\r0\n\r"),
        std::string("KONTRIX-UFK\n\r-1\n\r0\n\r"),
        std::string("KONTRIX-UFK\n\r1\n\r1\n\r1\n\r2\n\r"),  // ends before all values
        "KONTRIX-UFK\n\r0\n\r1\n\r" + std::string(600, '1'),  // one long number, then nothing
    };
    for (const auto& text : refused) {
        TTransFctData data;
        data.m = 5;
        TScriptedUiServices ui;
        EXPECT_FALSE(PasteTransferFunctionFromClipboard(ui, text, data)) << (text ? *text : "<none>");
        EXPECT_EQ(data.m, 5);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].Text, LoadResString(1190));
        EXPECT_EQ(ui.Boxes()[0].Caption, LoadResString(1007));
        EXPECT_EQ(ui.Boxes()[0].Flags, MB_ICONERROR);
    }
    TTransFctData data;
    TScriptedUiServices ui;
    EXPECT_TRUE(PasteTransferFunctionFromClipboard(ui, good, data));
    EXPECT_EQ(data.n, 1);
    EXPECT_EQ(data.a[1], 2.0L);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST(TransferFunctionClipboard, BadNumberRaisesConversionError) {
    TTransFctData data;
    data.m = 5;
    EXPECT_THROW(ParseTransferFunctionClipboardText("KONTRIX-UFK\n\r0\n\r1\n\r1\n\rx\n\r2\n\r0\n\r", data), EConvertError);
    EXPECT_THROW(ParseTransferFunctionClipboardText("KONTRIX-UFK\n\rone\n\r1\n\r", data), EConvertError);
    EXPECT_EQ(data.m, 5);
    EXPECT_TRUE(TransferFunctionToClipboardText(TTransFctData{.m = 21}).empty());
    // The program's number parser takes leading blanks but nothing after the number.
    for (const char* text : {"KONTRIX-UFK\n\r0 \n\r1\n\r1\n\r1\n\r2\n\r0\n\r",
                             "KONTRIX-UFK\n\r0\n\r1\t\n\r1\n\r1\n\r2\n\r0\n\r",
                             "KONTRIX-UFK\n\r0\n\r1\n\r1 \n\r1\n\r2\n\r0\n\r"})
        EXPECT_THROW(ParseTransferFunctionClipboardText(text, data), EConvertError) << text;
    EXPECT_EQ(ParseTransferFunctionClipboardText("KONTRIX-UFK\n\r 0\n\r  1\n\r 1\n\r1\n\r2\n\r0\n\r", data),
              TClipboardParse::Ok);
    EXPECT_EQ(data.n, 1);
    // A negative degree reads no coefficient; the next line is the extra value.
    EXPECT_EQ(ParseTransferFunctionClipboardText("KONTRIX-UFK\n\r-1\n\r0\n\r4\n\r7\n\r", data), TClipboardParse::Ok);
    EXPECT_EQ(data.m, -1);
    EXPECT_EQ(data.a[0], 4.0L);
    EXPECT_EQ(data.Extra, 7.0L);
}

// Lines are taken in their order: a line that is no number raises the conversion error even when
// the text also ends before all values; only a line that is missing when it is needed is refused.
TEST(TransferFunctionClipboard, ABadLineRaisesBeforeMissingLinesAreRefused) {
    LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    struct Case {
        const char* text;
        bool raises;  // else refused with message 1190
    };
    const Case cases[] = {
        {"KONTRIX-UFK\n\rx\n\r", true},                      // m is no integer, n missing
        {"KONTRIX-UFK\n\r1\n\ry\n\r", true},               // n is no integer, coefficients missing
        {"KONTRIX-UFK\n\r1\n\r1\n\rabc\n\r", true},       // b[0] is no real, the rest missing
        {"KONTRIX-UFK\n\r0\n\r0\n\r1\n\rz", true},        // a[0] is no real, Extra missing
        {"KONTRIX-UFK\n\r", false},                           // m missing
        {"KONTRIX-UFK\n\r1\n\r", false},                    // n missing
        {"KONTRIX-UFK\n\r0\n\r0\n\r1\n\r2\n\r", false}, // Extra missing
    };
    for (const Case& c : cases) {
        TTransFctData data;
        data.m = 5;
        TScriptedUiServices ui;
        if (c.raises) {
            EXPECT_THROW(PasteTransferFunctionFromClipboard(ui, std::string(c.text), data), EConvertError) << c.text;
            EXPECT_TRUE(ui.Boxes().empty()) << c.text;
        } else {
            EXPECT_FALSE(PasteTransferFunctionFromClipboard(ui, std::string(c.text), data)) << c.text;
            ASSERT_EQ(ui.Boxes().size(), 1u) << c.text;
            EXPECT_EQ(ui.Boxes()[0].Text, LoadResString(1190)) << c.text;
        }
        EXPECT_EQ(data.m, 5) << c.text;  // the record is taken only whole
    }
}

}  // namespace
}  // namespace velix
