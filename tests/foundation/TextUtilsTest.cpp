/*
 * Checks the text helpers: replacement, trimming, joining, identifier stripping, bracket
 * extraction and width fitting, then the Split family, which appends items to a list and returns a
 * count, and CNames, which turns names into C identifiers and formulas into C expressions. Most
 * tests are table-driven, comparing each input with its expected output and printing the input on
 * failure.
 */
#include "foundation/CNames.h"
#include "foundation/Split.h"
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

namespace velix {
namespace {

TEST(TextUtils, Replace) {
    // Matches are taken left to right without overlap: "aa" is replaced once and the last "a"
    // stays, giving "ba".
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // An empty search text leaves the text unchanged rather than inserting at every position.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("a\\b\\c", "\\", "\\\\"), "a\\\\b\\\\c");
    EXPECT_EQ(ReplaceAll("xx", "x", "xx"), "xxxx");  // replacements are not searched again
    // Matching ignores case, but the replacement is inserted exactly as given.
    EXPECT_EQ(ReplaceAllNoCase("Sin(X)", "x", "t"), "Sin(t)");
    EXPECT_EQ(ReplaceAllNoCase("aXbxC", "X", "-"), "a-b-C");
}

TEST(TextUtils, TrimJoinStripBrackets) {
    // Blanks, tabs and line ends are trimmed, but a control character such as \x01 is kept.
    EXPECT_EQ(TrimLeftText(" \t\r\nab \x01"), "ab \x01");
    EXPECT_EQ(TrimRightText(" ab \r\n"), " ab");
    EXPECT_EQ(JoinStrings({"a", "b", "c"}, false, ", "), "a, b, c");
    EXPECT_EQ(JoinStrings({"a", "b", "c"}, true, ", "), "c, b, a");
    EXPECT_EQ(JoinStrings({}, false, ", "), "");
    // Leading digits and every character outside letters, digits and underscore are dropped,
    // including non-ASCII letters: "Größe_1" keeps "Gre_1".
    EXPECT_EQ(StripToIdentifier("3x-y"), "xy");
    EXPECT_EQ(StripToIdentifier("12"), "");
    EXPECT_EQ(StripToIdentifier("Größe_1"), "Gre_1");
    // The content of the first bracket pair, with nesting counted: in "{a{b}c}d" the inner braces
    // stay; an unclosed bracket or none at all gives "".
    EXPECT_EQ(ExtractBracketContent("  x[1+(2)]"), "1+(2)");
    EXPECT_EQ(ExtractBracketContent("f(a"), "");
    EXPECT_EQ(ExtractBracketContent("{a{b}c}d"), "a{b}c");
    EXPECT_EQ(ExtractBracketContent("none"), "");
}

TEST(TextUtils, FitTextToWidth) {
    const TTextWidth tenPerChar = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(FitTextToWidth("abc", tenPerChar, 30), "abc");
    // At ten units per character and a limit of 40, three letters plus the dot fit exactly; with a
    // limit of 5 one letter and the dot are still kept.
    EXPECT_EQ(FitTextToWidth("abcdef", tenPerChar, 40), "abc.");
    EXPECT_EQ(FitTextToWidth("abcdef", tenPerChar, 5), "a.");
}

TEST(Split, SplitStringKeepsItemsAndCountsTrailingEmptyNot) {
    TStringList list{"old"};
    // "old" stays in the list and four items are appended, but the empty one after the closing
    // comma goes uncounted, giving 3.
    EXPECT_EQ(SplitString("a,,b,", list, ","), 3);
    EXPECT_EQ(list, (TStringList{"old", "a", "", "b", ""}));
    list.clear();
    EXPECT_EQ(SplitString("a;b", list, ";"), 2);
    list.clear();
    // A plain separator text of several characters splits at any one of them.
    EXPECT_EQ(SplitString("a,b;c", list, ",;"), 3);
    list.clear();
    // ",,2": only two commas in a row split
    EXPECT_EQ(SplitString("a,b,,c", list, ",,2"), 2);
    EXPECT_EQ(list, (TStringList{"a,b", "c"}));
}

// Only the empty item after a split that ends the text goes uncounted; every other item counts,
// empty or not (an empty text is one empty item).
TEST(Split, OnlyTheItemAfterAClosingSplitIsNotCounted) {
    struct Case { const char* text; bool brackets; int count; TStringList items; };
    const Case cases[] = {
        {"", false, 1, {""}},
        {"a,", false, 1, {"a", ""}},
        {",", false, 1, {"", ""}},
        {"a, ", false, 2, {"a", " "}},
        {"", true, 1, {""}},
        {"a, ", true, 2, {"a", ""}},       // a blank, not a split, ends the text
        {"a,\t", true, 2, {"a", ""}},
        {"f(a,b),", true, 1, {"f(a,b)", ""}},
        {" ", true, 1, {""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        // With brackets the call is SplitOutsideBrackets, which also trims its items: " " becomes
        // one empty item.
        const int count = c.brackets ? SplitOutsideBrackets(c.text, "(", &list, ",") : SplitString(c.text, list, ",");
        EXPECT_EQ(count, c.count) << "[" << c.text << "] brackets " << c.brackets;
        EXPECT_EQ(list, c.items) << "[" << c.text << "] brackets " << c.brackets;
    }
}

TEST(Split, TrimmedNoEmptyAndBrackets) {
    TStringList list;
    EXPECT_EQ(SplitStringNoEmpty(" a , ,b ", list, ","), 2);
    EXPECT_EQ(list, (TStringList{"a", "b"}));
    list.clear();
    // Unlike SplitString, the trimmed variant counts the empty item after the closing comma: four
    // items, count 4.
    EXPECT_EQ(SplitStringTrimmed(" a , ,b ,", list, ","), 4);
    EXPECT_EQ(list, (TStringList{"a", "", "b", ""}));
    list.clear();
    EXPECT_EQ(SplitOutsideBrackets("f(a,b), c", "(", &list, ","), 2);
    EXPECT_EQ(list, (TStringList{"f(a,b)", "c"}));
    // With nullptr only the count is returned. "[" and "{" are the opening brackets, so their
    // commas stay inside, while "(5,6)" splits because "(" is not listed: four items.
    EXPECT_EQ(SplitOutsideBrackets("x[1,2],{3,4}, (5,6)", "[{", nullptr, ","), 4);
}

TEST(Split, PlugInBuilds) {
    TStringList list;
    // Here each ";" splits on its own, giving "a", "", "b" and a trailing empty item, all four
    // counted.
    EXPECT_EQ(SplitStringTrimmedPlc("a ;; b;", list, ";;"), 4);
    EXPECT_EQ(list, (TStringList{"a", "", "b", ""}));
    list.clear();
    EXPECT_EQ(SplitStringNoEmptyPlc("a ;; b;", list, ";"), 2);
    list.clear();
    EXPECT_EQ(SplitStringNoEmptyAnimation("#a# #\r\n b", list, "#"), 2);
    EXPECT_EQ(list, (TStringList{"a", "b"}));
    list.clear();
    // The empty item between "##" is dropped, while the one after the closing "#" is kept and
    // counted, giving 3.
    EXPECT_EQ(SplitStringNoEmptyAnimation("a##b#", list, "#"), 3);
    EXPECT_EQ(list, (TStringList{"a", "b", ""}));
}

// Umlauts are spelled out, a leading digit gets "_", symbols become word pieces, and characters
// outside Windows-1252 or without a spelling become "_".
TEST(CNames, MakeCIdentifier) {
    const std::pair<const char*, const char*> cases[] = {
        {"Größe 1/2", "Groesse_1_div_2"},
        {"2x", "_2x"},
        {"PID-Regler", "PID_mi_Regler"},
        {"a@b", "aatb"},
        {"T°C", "T_deg_C"},
        {"x²", "x_pt2_"},
        {"Ölstand€", "Oelstand_"},
        {"a.b(c)", "a_pkt_b_b_c_e_"},
        // A letter Windows-1252 lacks is a non-ASCII letter like any other, not a question mark.
        {"Kraft\u0142", "Kraft_"},
        {"a\u2192b", "a_b"},
        {"x?", "x_quest_"},
        {"\u00e9", "_"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(MakeCIdentifier(name), expected) << name;
}

// "^" becomes __Pow, grouped to the left for chains, with whole numbers, calls and brackets as
// operands; names of known functions and constants are mapped, while other names such as "spin"
// and "pix" stay as they are.
TEST(CNames, FormulaToCExpression) {
    const std::pair<const char*, const char*> cases[] = {
        {"X^2+1", "__Pow(x,2)+1"},
        {"sin(t)^2", "__Pow(sin(t),2)"},
        {"(a+b)^-0.5", "__Pow((a+b),-0.5)"},
        {"ln(x)+abs(y)", "log(x)+fabs(y)"},
        {"LOG(x)*INT(y)", "log10(x)*_int(y)"},
        {"2^x1+3", "__Pow(2,x1)+3"},
        {"a^b^c", "__Pow(__Pow(a,b),c)"},
        {"x^(y^2)", "__Pow(x,(__Pow(y,2)))"},
        {"x^sqrt(y)", "__Pow(x,sqrt(y))"},
        {"1.5e3^2", "__Pow(1.5e3,2)"},
        {"2.5e-3^2", "__Pow(2.5e-3,2)"},
        {"y-x^2e1", "y-__Pow(x,2e1)"},
        {"PI/2 + x ^ 2", "KX_PI/2. + __Pow(x,2)"},
        {"spin(pi)^ pix", "__Pow(spin(KX_PI),pix)"},
        // A minus the evaluator reads as a number's sign is the power's base; else it negates the power.
        {"-2^2", "__Pow(-2,2)"},
        {"sin( - 2.5e-3^x)", "sin( __Pow(- 2.5e-3,x))"},
        {"+-2^2", "__Pow(-2,2)"},
        {"(+ +-.5^2)", "( __Pow(-.5,2))"},
        {"2*sin(++x)+ +x", "2*sin(x)+ +x"},  // C would read "++" as an increment
        {"-x^2", "-__Pow(x,2)"},
        {"-(2)^2", "-__Pow((2),2)"},
        {"x-2^2", "x-__Pow(2,2)"},
    };
    for (const auto& [formula, expected] : cases) EXPECT_EQ(FormulaToCExpression(formula), expected) << formula;
    // Whole numbers beside a division divide as reals; long double: every number a long double real, names untouched.
    EXPECT_EQ(FormulaToCExpression("1/2*x12+(3)/ (4)-5*6"), "1./2.*x12+(3.)/ (4.)-5*6");
    // With the suffix "L" every number gets it, whole ones after a dot ("4.L"), and an exponent
    // letter is written in lower case; names such as x1 stay as they are.
    EXPECT_EQ(FormulaToCExpression("sin(4)+x1*2.5e-3-.5^2E1", "L"), "sin(4.L)+x1*2.5e-3L-__Pow(.5L,2e1L)");
}

}  // namespace
}  // namespace velix
