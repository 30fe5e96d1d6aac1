// Real texts against the reference table made with exact rational arithmetic
// (tools/make_realtext_table.py), and the number parser's syntax and rounding.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/ExactDecimal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"

namespace velix::rtl {
namespace {

long double FromBits(uint16_t signExp, uint64_t mant) {
  long double x = 0;
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &mant, 8);
  bytes[8] = static_cast<unsigned char>(signExp);
  bytes[9] = static_cast<unsigned char>(signExp >> 8);
  std::memcpy(&x, bytes, sizeof bytes);
  return x;
}

// The 80 meaningful bits, for exact comparison (NaN payloads included).
std::string Bits(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, 10);
  char text[21];
  uint64_t mant = 0;
  std::memcpy(&mant, bytes, 8);
  std::snprintf(text, sizeof text, "%04X%016llX", bytes[8] | bytes[9] << 8,
                static_cast<unsigned long long>(mant));
  return text;
}

struct TableRow {
  std::string bits;
  long double value;
  std::string text23, general15, general12, e6, f3;
};

std::vector<TableRow> LoadTable() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/realtext_table.txt");
  std::vector<TableRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
    if (cols.size() != 6) continue;
    TableRow r;
    r.bits = cols[0];
    r.value = FromBits(static_cast<uint16_t>(std::stoul(cols[0].substr(0, 4), nullptr, 16)),
                       std::stoull(cols[0].substr(4), nullptr, 16));
    r.text23 = cols[1];
    r.general15 = cols[2];
    r.general12 = cols[3];
    r.e6 = cols[4];
    r.f3 = cols[5];
    rows.push_back(r);
  }
  return rows;
}

TEST(RealText, MatchesExactReferenceTable) {
  const auto rows = LoadTable();
  ASSERT_GT(rows.size(), 400u) << "tests/data/realtext_table.txt missing or short";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bits);
    EXPECT_EQ(RealToText23(r.value), r.text23);
    EXPECT_EQ(GeneralRealText(r.value), r.general15);
    EXPECT_EQ(Format("%.12g", {r.value}), r.general12);
    EXPECT_EQ(Format("%.6e", {r.value}), r.e6);
    EXPECT_EQ(Format("%.3f", {r.value}), r.f3);
  }
}

// Text -> value -> text gives the same text for every table value, in every form that
// carries all of the text's digits; the 23-character item reads back as a record item.
TEST(RealText, TextsReadBackToTheSameText) {
  for (const auto& r : LoadTable()) {
    SCOPED_TRACE(r.bits);
    long double v = 0;
    ASSERT_TRUE(ParseRealItem(r.text23.substr(r.text23.find_first_not_of(' ')), v));
    EXPECT_EQ(RealToText23(v), r.text23);
    if (std::isnan(r.value)) continue;
    ASSERT_TRUE(ParseRealItem(r.general15, v));
    EXPECT_EQ(GeneralRealText(v), r.general15);
    if (!std::isfinite(r.value)) continue;
    ASSERT_TRUE(ParseReal(r.text23, v));  // leading blank allowed
    EXPECT_EQ(RealToText23(v), r.text23);
  }
}

// The exact decimal expansion of a value reads back as exactly that value, also for
// subnormals and the extremes of the range.
TEST(RealParser, ExactExpansionReadsBackBitForBit) {
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 600; ++i) {
    uint16_t se = static_cast<uint16_t>(rng() % 0x7FFF);
    uint64_t mant = rng();
    if (se == 0) mant &= ~(uint64_t{1} << 63); else mant |= uint64_t{1} << 63;
    if (i % 3 != 0) se = static_cast<uint16_t>(16383 - 70 + rng() % 140);  // ordinary sizes
    if (i % 2) se |= 0x8000;
    const long double x = FromBits(se, mant);
    const DecimalDigits d = ExactDigits(x);
    long double back = 0;
    ASSERT_TRUE(DecimalToLongDouble(d.negative, d.digits,
                                    d.exponent - static_cast<long>(d.digits.size()), back));
    ASSERT_EQ(Bits(back), Bits(x));
    // The shortest text the standard library writes must read back too.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    ASSERT_TRUE(ParseReal(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), back)) << buf;
    ASSERT_EQ(Bits(back), Bits(x)) << buf;
  }
}

// Decimal text of the exact point halfway between two neighbouring long doubles.
std::string Midpoint(long double a, long double b, long& exp10) {
  DecimalDigits da = ExactDigits(a), db = ExactDigits(b);
  const long last = std::min(da.exponent - static_cast<long>(da.digits.size()),
                             db.exponent - static_cast<long>(db.digits.size()));
  auto scaled = [&](const DecimalDigits& d) {
    return d.digits + std::string(static_cast<size_t>(d.exponent - static_cast<long>(d.digits.size()) - last), '0');
  };
  std::string x = scaled(da), y = scaled(db);
  if (x.size() < y.size()) x.insert(0, y.size() - x.size(), '0');
  if (y.size() < x.size()) y.insert(0, x.size() - y.size(), '0');
  std::string sum(x.size() + 1, '0');
  int carry = 0;
  for (size_t i = x.size(); i-- > 0;) {
    const int s = (x[i] - '0') + (y[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  sum += '0';  // times ten, so that halving is exact
  std::string half;
  int rest = 0;
  for (char c : sum) {
    const int v = rest * 10 + (c - '0');
    half += static_cast<char>('0' + v / 2);
    rest = v % 2;
  }
  exp10 = last - 1;
  return half;
}

TEST(RealParser, HalfwayPointsRoundToEven) {
  std::mt19937_64 rng(777);
  const long double specials[] = {1.0L, 0x1p-16382L, std::numeric_limits<long double>::denorm_min(),
                                  0x1p-16400L, 123456789.0L, 0.1L};
  for (int i = 0; i < 300; ++i) {
    long double a = i < 6 ? specials[i]
                          : FromBits(static_cast<uint16_t>(i % 3 == 0 ? rng() % 0x7FFE
                                                                      : 16383 - 40 + rng() % 80),
                                     rng() | uint64_t{1} << 63);
    const long double b = std::nextafter(a, HUGE_VALL);
    long exp10 = 0;
    const std::string mid = Midpoint(a, b, exp10);
    uint64_t ma = 0;
    std::memcpy(&ma, &a, 8);
    const long double even = (ma & 1) == 0 ? a : b;
    long double got = 0;
    ASSERT_TRUE(DecimalToLongDouble(false, mid, exp10, got));
    EXPECT_EQ(Bits(got), Bits(even)) << i;
    ASSERT_TRUE(DecimalToLongDouble(false, mid + "0001", exp10 - 4, got));  // just above
    EXPECT_EQ(Bits(got), Bits(b)) << i;
    // Just below: the midpoint minus one unit in a far digit.
    std::string below = mid + "0000";
    size_t k = below.size();
    while (below[--k] == '0') below[k] = '9';
    --below[k];
    ASSERT_TRUE(DecimalToLongDouble(false, below, exp10 - 4, got));
    EXPECT_EQ(Bits(got), Bits(a)) << i;
  }
}

TEST(RealParser, SyntaxAndErrorPositions) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
    size_t errorPos;
  };
  const Case cases[] = {
      {"1.5", true, 1.5L, 0},
      {"  -2.5E-0003", true, -2.5e-3L, 0},
      {"+7", true, 7, 0},
      {"1.", true, 1, 0},
      {".5", true, 0.5L, 0},
      {"1e3", true, 1000, 0},
      {"1E+0002", true, 100, 0},
      {" 1.00000000000000E+0000", true, 1, 0},
      {"0.1", true, 0.1L, 0},
      {"-0", true, 0, 0},
      {"", false, 0, 0},
      {"   ", false, 0, 3},
      {"-", false, 0, 1},
      {".", false, 0, 1},
      {"1 ", false, 0, 1},      // trailing blanks fail
      {"1,5", false, 0, 1},     // the decimal separator is always "."
      {"1.5.", false, 0, 3},
      {"1e", false, 0, 2},
      {"1e+", false, 0, 3},
      {"e5", false, 0, 0},
      {"--1", false, 0, 1},
      {"\t1", false, 0, 0},     // only blanks lead
      {"12a", false, 0, 2},
      {"1e4933", false, 0, 0},  // beyond the range
      {"1e-5000", true, 0, 0},  // below it: zero
      {"INF", false, 0, 0},     // the number parser knows no special values
      {"0x10", false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long double v = -99;
    size_t pos = 12345;
    EXPECT_EQ(ParseReal(c.text, v, &pos), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(pos, 12345u);
    } else {
      EXPECT_EQ(v, -99) << "value must stay unchanged";
      EXPECT_EQ(pos, c.errorPos);
    }
  }
  long double v = 0;
  ASSERT_TRUE(ParseReal("-0", v));
  EXPECT_TRUE(std::signbit(v));
  ASSERT_TRUE(ParseReal("1.18973149535723176502e+4932", v));
  EXPECT_EQ(v, std::numeric_limits<long double>::max());
  EXPECT_FALSE(ParseReal("1.18973149535723176509e+4932", v));  // rounds beyond the maximum
  ASSERT_TRUE(ParseReal("1.9e-4951", v));  // above half the smallest subnormal
  EXPECT_EQ(v, std::numeric_limits<long double>::denorm_min());
  ASSERT_TRUE(ParseReal("1.8e-4951", v));  // below it
  EXPECT_EQ(v, 0);
  // A very long mantissa is still rounded correctly (the value is just above 1/3's neighbour).
  ASSERT_TRUE(ParseReal("0." + std::string(5000, '3'), v));
  EXPECT_EQ(v, 1.0L / 3);
}

// Random texts over the parser's alphabet: accepted exactly when they match the syntax, and
// then read as the standard library's correctly rounded conversion reads them.
TEST(RealParser, AgreesWithTheSyntaxAndTheStandardConversion) {
  const std::regex syntax(" *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");
  const char alphabet[] = "0123456789999..eE+- x";
  std::mt19937 rng(4711);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const size_t len = 1 + rng() % 14;
    for (size_t k = 0; k < len; ++k) text += alphabet[rng() % (sizeof alphabet - 1)];
    long double v = 0;
    size_t pos = 999;
    const bool ok = ParseReal(text, v, &pos);
    const bool valid = std::regex_match(text, syntax);
    if (!valid) {
      ASSERT_FALSE(ok) << "[" << text << "]";
      ASSERT_LE(pos, text.size());
      continue;
    }
    std::string body = text.substr(text.find_first_not_of(' '));
    if (body[0] == '+') body.erase(0, 1);
    long double expected = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), expected);
    if (!ok) {  // only a value beyond the range may fail
      ASSERT_EQ(res.ec, std::errc::result_out_of_range) << "[" << text << "]";
      ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(text[pos])) || text[pos] == '.') << text;
      continue;
    }
    ++accepted;
    if (res.ec == std::errc()) {
      ASSERT_EQ(Bits(v), Bits(expected)) << text;
    }
  }
  EXPECT_GT(accepted, 1000);
}

// Texts of up to 19 digits with exponents around the 10^27 limit of the short conversion path,
// and just beyond it: bit for bit the standard library's correctly rounded value.
TEST(RealParser, LongMantissasNearTheExactPowersOfTenReadCorrectlyRounded) {
  std::mt19937_64 rng(2718);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 15 + static_cast<int>(rng() % 6);  // 15..20
    std::string text = std::to_string(1 + rng() % 9);
    for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
    if (i % 3 == 0) text.insert(1 + rng() % (text.size() - 1), ".");
    text += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
    if (i % 2 == 0) text = "-" + text;
    long double v = 0, expected = 0;
    ASSERT_TRUE(ParseReal(text, v)) << text;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(res.ec, std::errc()) << text;
    ASSERT_EQ(Bits(v), Bits(expected)) << text;
  }
}

// Significant digits of a decimal text ("-1.25E-7" has 3, "0.00025" has 2).
size_t SignificantDigits(std::string_view text) {
  text = text.substr(0, text.find_first_of("eE"));
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : digits.find_last_not_of('0') + 1 - first;
}

// The exact text reads back bit for bit with no more digits than the standard library's
// shortest text, across the whole range and for the double form as well.
TEST(RealText, ExactTextIsTheShortestThatReadsBack) {
  std::mt19937_64 rng(4711);
  for (int i = 0; i < 600; ++i) {
    uint16_t se = static_cast<uint16_t>(rng() % 0x7FFF);
    uint64_t mant = rng() >> (rng() % 60);  // also values of few digits
    if (se == 0) mant &= ~(uint64_t{1} << 63); else mant |= uint64_t{1} << 63;
    if (i % 3 != 0) se = static_cast<uint16_t>(16383 - 70 + rng() % 140);
    if (i % 2) se |= 0x8000;
    const long double x = FromBits(se, mant);
    const std::string text = ExactRealText(x);
    long double back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    ASSERT_EQ(Bits(back), Bits(x)) << text;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    EXPECT_LE(SignificantDigits(text), SignificantDigits(std::string_view(buf, static_cast<size_t>(res.ptr - buf))))
        << text << " " << buf;

    const double d = static_cast<double>(x);
    if (!std::isfinite(d)) continue;
    const std::string dtext = ExactRealText(d);
    ASSERT_TRUE(ParseReal(dtext, back)) << dtext;
    ASSERT_EQ(static_cast<double>(back), d) << dtext;
    EXPECT_LE(SignificantDigits(dtext), 17u) << dtext;
  }
  const long double limits[] = {std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::min(), std::numeric_limits<long double>::denorm_min()};
  for (long double x : limits) {
    const std::string text = ExactRealText(x);
    long double back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    EXPECT_EQ(Bits(back), Bits(x)) << text;
  }
}

TEST(RealText, ExactTextForms) {
  struct Row {
    long double value;
    const char* text;
  } const rows[] = {
      {0.1L, "0.1"},          {1234.5678L, "1234.5678"}, {-0.00025L, "-0.00025"},
      {1e30L, "1E30"},        {1e-5L, "1E-5"},            {0.0L, "0"},
      {-0.0L, "-0"},          {std::numeric_limits<long double>::denorm_min(), "4E-4951"},
      {HUGE_VALL, "INF"},     {-HUGE_VALL, "-INF"},        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
      // 1/3 needs 20 digits to read back: the fixed range widens with them
      {1.0L / 3, "0.33333333333333333334"},
      {123456789012345678.0L, "123456789012345678"},
  };
  for (const Row& r : rows) EXPECT_EQ(ExactRealText(r.value), r.text) << r.text;
  // The double 0.1 is not the long double 0.1, yet "0.1" reads back as it.
  EXPECT_EQ(ExactRealText(0.1), "0.1");
  EXPECT_NE(ExactRealText(static_cast<long double>(0.1)), "0.1");
}

TEST(RealParser, SpecialItemsReadBack) {
  long double v = 0;
  ASSERT_TRUE(ParseRealItem("NAN", v));
  EXPECT_TRUE(std::isnan(v));
  ASSERT_TRUE(ParseRealItem("-inf", v));
  EXPECT_EQ(v, -HUGE_VALL);
  ASSERT_TRUE(ParseRealItem("+INF", v));
  EXPECT_EQ(v, HUGE_VALL);
  size_t pos = 0;
  EXPECT_FALSE(ParseRealItem("INFX", v, &pos));
  EXPECT_EQ(pos, 0u);
}

TEST(IntegerParser, DecimalHexAndErrors) {
  struct Case {
    const char* text;
    bool ok;
    long long value;
    size_t errorPos;
  };
  const Case cases[] = {
      {"42", true, 42, 0},
      {"  -17", true, -17, 0},
      {"+5", true, 5, 0},
      {"$FF", true, 255, 0},
      {"$ff", true, 255, 0},
      {"-$10", true, -16, 0},
      {"$FFFFFFFFFFFFFFFF", true, -1, 0},
      {"9223372036854775807", true, INT64_MAX, 0},
      {"-9223372036854775808", true, INT64_MIN, 0},
      {"9223372036854775808", false, 0, 0},
      {"$10000000000000000", false, 0, 17},
      {"$", false, 0, 1},
      {"$G", false, 0, 1},
      {"1.0", false, 0, 1},
      {"1e3", false, 0, 1},
      {"12 ", false, 0, 2},
      {"", false, 0, 0},
      {"0x1F", false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long long v = -99;
    size_t pos = 12345;
    EXPECT_EQ(ParseInteger(c.text, v, &pos), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_EQ(v, -99);
      EXPECT_EQ(pos, c.errorPos);
    }
  }
}

// A German desktop must not turn the decimal point into a comma, neither in writing nor in
// reading.
TEST(RealText, IndependentOfTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const bool commaLocale = std::string(probe) == "0,5";
  long double v = 0;
  const bool parsedPoint = ParseReal("2.5", v);
  const long double point = v;
  const bool parsedComma = ParseReal("2,5", v);
  const std::string t23 = RealToText23(0.5L), g = GeneralRealText(1234.5L);
  const std::string f = Format("%.2f|%.3e|%g", {0.25L, 1.5L, 0.125L});
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(commaLocale) << "the locale did not switch to a decimal comma";
  EXPECT_TRUE(parsedPoint);
  EXPECT_EQ(point, 2.5L);
  EXPECT_FALSE(parsedComma);
  EXPECT_EQ(t23, " 5.00000000000000E-0001");
  EXPECT_EQ(g, "1234.5");
  EXPECT_EQ(f, "0.25|1.50E+000|0.125");
}

TEST(RealText, FieldWidthFormGivesWidthMinusEightDigits) {
  const struct {
    long double x;
    int width;
    const char* text;
  } cases[] = {
      {1.5L, 12, " 1.500E+0000"},      {-1.5L, 12, "-1.500E+0000"},   {0, 12, " 0.000E+0000"},
      {0.000123456L, 12, " 1.235E-0004"}, {9.99951L, 12, " 1.000E+0001"}, {1.5L, 23, " 1.50000000000000E+0000"},
      {1.5L, 8, " 1.5E+0000"},          {1.5L, 16, " 1.5000000E+0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrReal(c.x, c.width), c.text) << c.width;
  EXPECT_EQ(StrReal(1.5L, 23), RealToText23(1.5L));
}

}  // namespace
}  // namespace velix::rtl
