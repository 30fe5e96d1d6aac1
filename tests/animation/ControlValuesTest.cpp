// The numbers of the windowed operator controls: edit texts with limits and warning colours,
// spin-edit display texts, chosen items, slider positions and the up-down range.
#include "animation/elements/operator/ControlValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

namespace velix::anx {
namespace {

TEST(ControlValues, EditTextsWithLimitsAndColours) {
  const std::optional<TColor> none;
  const struct {
    const char* Text;
    long double Min, Max, Value;
    std::optional<TColor> Colour;
  } cases[] = {
      {"1,5", 0, 0, 1.5L, none},       {"1.5", 0, 0, 1.5L, none},
      {"abc", 0, 0, 0, clRed},         {"", 0, 10, 0, clRed},
      {"12", 0, 10, 10, clFuchsia},    {"-3", 0, 0, -3, none},  // 0 and 0: no limits
      {"-3", 0, 10, 0, clFuchsia},     {" 7", 0, 10, 7, none},
      {" 7 ", 0, 10, 0, clRed},        // the number conversion takes no trailing blank
      {"1e2", -5, 50, 50, clFuchsia},
  };
  for (const auto& c : cases) {
    const TEditValue v = EditTextValue(c.Text, c.Min, c.Max);
    EXPECT_EQ(v.Value, c.Value) << c.Text;
    EXPECT_EQ(v.Colour, c.Colour) << c.Text;
  }
}

TEST(ControlValues, SpinTextsByFormat) {
  const std::optional<std::string> none;
  const struct {
    const char* Format;
    long double Value;
    bool NoBlanks;
    std::optional<std::string> Text;
  } cases[] = {
      {"%7.3f", 0.3L, true, "0.300"},  {"%7.3f", 0.3L, false, "  0.300"},
      {"%5d", 2.5L, true, "2"},        {"%5d", 3.5L, false, "    4"},  // halves to even
      {"%s", 1, true, none},           {"%5d", 1e12L, true, none},
      {"Wert %4.1f V", 2.25L, true, "Wert  2.3 V"},  // halves away from zero, as the formatter rounds
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSpinText(c.Format, c.Value, c.NoBlanks), c.Text) << c.Format;
}

TEST(ControlValues, ItemValuesFromTheValuesText) {
  const struct {
    const char* Values;
    int32_t Index;
    long double Value;
  } cases[] = {
      {"0#1", 1, 1},           {"0,5#1,5", 0, 0.5L}, {"0,5#1,5", 1, 1.5L},
      {"0.0#5.0", 2, 0},       {"0.0#5.0", -1, 0},   {"a#b", 0, 0},
      {" 1 ## 2 ", 1, 2},      {"", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemValue(c.Values, c.Index), c.Value) << c.Values << " " << c.Index;
  EXPECT_EQ(SplitItems("A##B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SplitItems(" Aus # Ein"), (std::vector<std::string>{"Aus", "Ein"}));
}

TEST(ControlValues, SlidersAndUpDownRange) {
  EXPECT_EQ(TrackbarValue(25, 0, 1, false), 0.25L);
  EXPECT_EQ(TrackbarValue(25, 0, 1, true), 0.75L);
  EXPECT_EQ(TrackbarValue(0, 10, 0, false), 10);
  EXPECT_EQ(TrackbarValue(100, 10, 0, false), 0);
  EXPECT_EQ(TrackbarValue(100, 0, 1, true), 0);
  // A position read from a picture line may be any 32-bit number: the value is the formula's.
  const struct {
    int32_t Position;
    bool Upright;
    long double Value;
  } stored[] = {
      {INT32_MIN, true, (100.0L + 2147483648.0L) * 0.01L},
      {INT32_MIN + 99, true, (100.0L + 2147483549.0L) * 0.01L},
      {INT32_MAX, true, (100.0L - 2147483647.0L) * 0.01L},
      {INT32_MIN, false, -2147483648.0L * 0.01L},
      {INT32_MAX, false, 2147483647.0L * 0.01L},
  };
  for (const auto& c : stored)
    EXPECT_EQ(TrackbarValue(c.Position, 0, 1, c.Upright), c.Value) << c.Position << " " << c.Upright;
  const struct {
    long double Limit, Increment;
    int16_t Position;
  } cases[] = {
      {-1, 0.25L, -4}, {2, 0.25L, 8},  {-1, 0.1L, -10}, {1, 0.1L, 10},
      {1, 0, 1},       {-1, 0, 1},     {0.5L, 1, 0},    {1.5L, 1, 2},  // halves to even
      {1e9L, 1, 32767}, {-40000, 1, -32768}, {-2147483648.4L, 1, -32768},  // rounded, beyond 16 bits
      {1e4000L, 1e-4000L, 1},  // no quotient
      {-1e30L, 1, 1}, {-1e31L, 0.1L, 1}, {1e12L, 1, 1}, {2147483647.5L, 1, 1},  // too large to round
  };
  for (const auto& c : cases)
    EXPECT_EQ(UpDownLimit(c.Limit, c.Increment), c.Position)
        << static_cast<double>(c.Limit) << " / " << static_cast<double>(c.Increment);
}

TEST(ControlValues, RadioGroupRows) {
  // Buttons fill the columns from the top; more columns than items put one button in each.
  const struct {
    int Items;
    int32_t Columns;
    int Rows;
  } cases[] = {
      {4, 2, 2},         {5, 2, 3},          {3, 1, 3},          {3, 3, 1},
      {3, 0, 3},         {3, -7, 3},         {0, 2, 1},          {1, INT32_MIN, 1},
      {3, INT32_MAX, 1}, {3, INT32_MAX - 1, 1}, {2, INT32_MAX, 1}, {1000, INT32_MAX, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(RadioGroupRows(c.Items, c.Columns), c.Rows) << c.Items << " " << c.Columns;
}

}  // namespace
}  // namespace velix::anx
