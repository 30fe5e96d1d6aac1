// Format texts, the run-time library's rounding and letter case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"

namespace velix::rtl {
namespace {

TEST(Format, ConversionTable) {
  struct Case {
    const char* fmt;
    std::initializer_list<FormatArg> args;
    const char* expected;
  };
  const Case cases[] = {
      // general form, precision 12 (the settings' default)
      {"%.12g", {0.5L}, "0.5"},
      {"%.12g", {0.0001L}, "0.0001"},
      {"%.12g", {0.00001L}, "1E-5"},
      {"%.12g", {1e11L}, "100000000000"},
      {"%.12g", {1e12L}, "1E12"},
      {"%.12g", {0.1L}, "0.1"},
      {"%.12g", {-1.5e-7L}, "-1.5E-7"},
      {"%.12g", {123456789012.5L}, "123456789013"},  // tie: away from zero
      {"%.12g", {-123456789012.5L}, "-123456789013"},
      {"%.2g", {0.125L}, "0.13"},
      {"%.2g", {-0.125L}, "-0.13"},
      {"%.2g", {9.96L}, "10"},
      {"%.2g", {99.5L}, "1E2"},        // rounding raises the exponent past the precision
      {"%.1g", {0.125L}, "0.13"},      // precision below 2 counts as 2
      {"%.30g", {1.0L / 3}, "0.333333333333333"},  // above 18 counts as 15
      {"%g", {0.0L}, "0"},
      {"%g", {1e30L}, "1E30"},
      {"%g", {1e-300L}, "1E-300"},
      {"%g", {123456789012345.0L}, "123456789012345"},
      {"%g", {1234567890123456.0L}, "1.23456789012346E15"},
      {"%g", {7}, "7"},                // integers are accepted as reals
      // scientific form
      {"%.6e", {1.5L}, "1.50000E+000"},
      {"%.4e", {0.0L}, "0.000E+000"},
      {"%e", {-1e-300L}, "-1.00000000000000E-300"},
      {"%.3e", {1e4000L}, "1.00E+4000"},
      {"%.2e", {0.125L}, "1.3E-001"},
      {"%.2e", {9.96L}, "1.0E+001"},
      {"%.0e", {2.5L}, "2.5E+000"},    // at least 2 digits
      // fixed form
      {"%f", {2.0L / 3}, "0.67"},
      {"%.3f", {0.0L}, "0.000"},
      {"%.0f", {2.5L}, "3"},
      {"%.0f", {-2.5L}, "-3"},
      {"%.0f", {0.4L}, "0"},
      {"%.1f", {0.25L}, "0.3"},
      {"%.1f", {-0.25L}, "-0.3"},
      {"%.2f", {-0.001L}, "0.00"},     // no sign without a nonzero digit
      {"%.2f", {0.005L}, "0.00"},      // the long double nearest 0.005 lies just below it
      {"%.2f", {0.375L}, "0.38"},      // an exact tie goes away from zero
      {"%.2f", {-0.625L}, "-0.63"},
      {"%.2f", {123456789012345678.0L}, "123456789012345678.00"},
      {"%.2f", {1e18L}, "1E18"},       // 19 digits before the point: general form, precision 18
      {"%.2f", {-1234567890123456789.0L}, "-1.23456789012345679E18"},
      {"%.19f", {0.5L}, "0.50"},       // above 18 counts as 2
      // integers
      {"%d", {-42}, "-42"},
      {"%5d", {42}, "   42"},
      {"%.3d", {7}, "007"},
      {"%.3d", {-7}, "-007"},
      {"%x", {200}, "C8"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {-1LL}, "FFFFFFFFFFFFFFFF"},
      {"%4x", {255}, "  FF"},
      // strings, width, "*", specials, texts without specifications
      {"%s", {"abc"}, "abc"},
      {"[%6s]", {"äöü"}, "[   äöü]"},  // width counts characters
      {"%.2s", {"äöü"}, "äö"},
      {"%*.*g", {16, 12, 0.1L}, "             0.1"},
      {"%*.*e", {16, 4, 0.0L}, "      0.000E+000"},
      {"%*.*f", {16, 3, 0.0L}, "           0.000"},
      {"%*d", {-3, 5}, "5"},           // negative width counts as absent
      {"%g|%g|%g", {std::numeric_limits<long double>::quiet_NaN(), HUGE_VALL, -HUGE_VALL}, "NAN|INF|-INF"},
      {"%6f", {-HUGE_VALL}, "  -INF"},
      {"L6", {}, "L6"},
      {"", {}, ""},
      {"100%% %s", {"x"}, "100% x"},
      {"Block %s (%s): %d", {"PT1", "PT1", 3}, "Block PT1 (PT1): 3"},
      {"%D %G", {1, 0.5L}, "1 0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_EQ(Format(c.fmt, c.args), c.expected);
  }
}

// The "-" flag against C's printf as the outside reference: where the two write the same
// digits (d, f without a rounding tie, X, s) the whole text must match, padding included; for
// e and g, whose digits are this library's own, the padding is checked by letting printf pad
// the library's unpadded text.
TEST(Format, LeftJustifyFlagPadsOnTheRightAsPrintfDoes) {
  auto c = [](const char* fmt, auto... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf);
  };
  const char* const flags[] = {"", "-"};
  const char* const widths[] = {"", "1", "8", "20"};
  int rows = 0;
  for (const char* flag : flags) {
    for (const char* width : widths) {
      const std::string head = std::string("[%") + flag + width;
      for (const char* prec : {"", ".3"})
        for (int v : {42, -7, 0, 123456789}) {
          const std::string f = head + prec + "d]";
          EXPECT_EQ(Format(f, {v}), c(f.c_str(), v)) << f << " " << v;
          ++rows;
        }
      for (int v : {200, 255, 0, -1}) {
        const std::string f = head + "x]";
        EXPECT_EQ(Format(f, {v}), c((head + "X]").c_str(), v)) << f << " " << v;
        ++rows;
      }
      for (const char* prec : {".0", ".2", ".3"})
        for (double v : {1.25, -2.75, 0.0, 123456.789, 3.0, -0.001}) {
          const std::string f = head + prec + "f]";
          if (v == -0.001 && std::string(prec) != ".3") continue;  // C keeps the sign of a rounded-away value
          EXPECT_EQ(Format(f, {static_cast<long double>(v)}), c(f.c_str(), v)) << f << " " << v;
          ++rows;
        }
      for (const char* conv : {".4e", "e", ".6g", "g"})
        for (double v : {1.5, -1234.5, 1e-7, 0.0}) {
          const std::string bare = std::string("%") + conv;
          const std::string f = head + conv + "]";
          const std::string text = Format(bare, {static_cast<long double>(v)});
          const std::string padded = c((std::string("[%") + flag + width + "s]").c_str(), text.c_str());
          EXPECT_EQ(Format(f, {static_cast<long double>(v)}), padded) << f << " " << v;
          ++rows;
        }
      for (const char* text : {"abc", ""}) {
        const std::string f = head + "s]";
        EXPECT_EQ(Format(f, {text}), c(f.c_str(), text)) << f;
        ++rows;
      }
    }
  }
  EXPECT_EQ(rows, 2 * 4 * (8 + 4 + 16 + 16 + 2));
  // A width from the argument list, and characters (not bytes) counted as without the flag.
  EXPECT_EQ(Format("[%-*d]", {6, 42}), c("[%-*d]", 6, 42));
  EXPECT_EQ(Format("[%-*.*f]", {9, 1, 2.25L}), "[2.3      ]");
  EXPECT_EQ(Format("[%-6s]", {"äöü"}), "[äöü   ]");
  // The program's own forms: the run time's text and a picture element's value.
  EXPECT_EQ(Format("%-20.3f", {1.5L}), "1.500               ");
  EXPECT_EQ(Format("%-g", {2e-5L}), "2E-5");
  EXPECT_EQ(Format("Stand: %-6.2f m", {2.25L}), "Stand: 2.25   m");
  // One flag only; a flag without its conversion is no format.
  EXPECT_THROW(Format("%--5d", {1}), FormatError);
  EXPECT_THROW(Format("%-", {1}), FormatError);
  EXPECT_THROW(Format("%+5d", {1}), FormatError);
}

TEST(Format, InvalidSpecificationsThrow) {
  EXPECT_THROW(Format("%d", {}), FormatError);
  EXPECT_THROW(Format("%d", {1.5L}), FormatError);
  EXPECT_THROW(Format("%s", {1}), FormatError);
  EXPECT_THROW(Format("%g", {"x"}), FormatError);
  EXPECT_THROW(Format("%q", {1}), FormatError);
  EXPECT_THROW(Format("abc %", {1}), FormatError);
  EXPECT_THROW(Format("%*d", {"x", 1}), FormatError);
}

TEST(Format, SettingsRealFormExamples) {
  // The three notations with the settings' default width and precision and the examples of
  // the real form (trimmed).
  auto trimmed = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  EXPECT_EQ(trimmed(Format("%*.*g", {16, 12, 0.1L})), "0.1");
  EXPECT_EQ(trimmed(Format("%*.*g", {16, 12, 1e-5L})), "1E-5");
  EXPECT_EQ(trimmed(Format("%*.*e", {16, 4, 0.0L})), "0.000E+000");
  EXPECT_EQ(trimmed(Format("%*.*f", {16, 3, 0.0L})), "0.000");
  EXPECT_EQ(Format("%*.*g", {16, 12, 1e-5L}).size(), 16u);
}

TEST(Rounding, HalvesToEvenAndLimits) {
  struct Case {
    long double x;
    int64_t round, trunc;
  };
  const Case cases[] = {
      {0.5L, 0, 0},     {1.5L, 2, 1},     {2.5L, 2, 2},       {3.5L, 4, 3},
      {-0.5L, 0, 0},    {-1.5L, -2, -1},  {-2.5L, -2, -2},    {-3.5L, -4, -3},
      {0.49999999999999999995L, 0, 0},    {std::nextafter(2.5L, 3.0L), 3, 2},
      {-2.7L, -3, -2},  {1e15L + 0.5L, 1000000000000000, 1000000000000000},
      {4611686018427387903.5L, 4611686018427387904, 4611686018427387903},
      {9223372036854775807.0L, INT64_MAX, INT64_MAX},
      {-9223372036854775808.0L, INT64_MIN, INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(Round(c.x), c.round);
    EXPECT_EQ(Trunc(c.x), c.trunc);
  }
  int64_t r = 7;
  EXPECT_FALSE(TryRound(9223372036854775808.0L, r));
  EXPECT_FALSE(TryRound(std::numeric_limits<long double>::quiet_NaN(), r));
  EXPECT_FALSE(TryRound(-HUGE_VALL, r));
  EXPECT_EQ(r, 7);
  EXPECT_EQ(Round(1e30L), INT64_MAX);
  EXPECT_EQ(Round(-1e30L), INT64_MIN);
  EXPECT_EQ(Round(std::numeric_limits<long double>::quiet_NaN()), 0);
  EXPECT_EQ(Trunc(-1e30L), INT64_MIN);
  EXPECT_EQ(Frac(2.75L), 0.75L);
  EXPECT_EQ(Frac(-2.75L), -0.75L);
  EXPECT_TRUE(std::isnan(Frac(HUGE_VALL)));
}

TEST(TextCase, AsciiOnlyAndWindows1252Letters) {
  EXPECT_EQ(UpperCase("abc xyz äöü ß"), "ABC XYZ äöü ß");
  EXPECT_EQ(LowerCase("ABC ÄÖÜ"), "abc ÄÖÜ");
  EXPECT_EQ(AnsiUpperCase("straße äöü éñ šœžÿ µ ÷ €"), "STRAßE ÄÖÜ ÉÑ ŠŒŽŸ µ ÷ €");
  EXPECT_EQ(AnsiLowerCase("STRASSE ÄÖÜ ÉÑ ŠŒŽŸ × Ω"), "strasse äöü éñ šœžÿ × Ω");
  EXPECT_EQ(AnsiUpperCase(std::string("a\xC3") + "b\xFF"), std::string("A\xC3") + "B\xFF");  // malformed kept
  EXPECT_EQ(UpperCase("*.sbl"), "*.SBL");
}

}  // namespace
}  // namespace velix::rtl
