#include "foundation/NumberEditRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/StringLibrary.h"

namespace velix {
namespace {

using F = TNumberField;

struct CheckCase {
  F field;
  const char* text;
  TNumberLimits limits;
  int code;
};

// Typed texts against bounds and the zero rule, for every field class.
TEST(NumberEditRules, CheckValueTextTable) {
  const TNumberLimits none{};
  const TNumberLimits zeroToTen{0, 10, true};
  const TNumberLimits noZero{0, 0, false};
  const TNumberLimits fiveToZero{5, 0, true};  // MinValue 5, MaxValue 0: nothing fits
  const TNumberLimits minusOneToOneNoZero{-1, 1, false};
  const TNumberLimits factorOrZero{1e-10L, 1e10L, true, true};  // 0 admitted below the minimum
  const CheckCase cases[] = {
      {F::RealEdit, "1.5", none, NE_VALID},
      {F::RealEdit, "-1e300", none, NE_VALID},
      {F::RealEdit, "", none, NE_BAD_FORMAT},
      {F::RealEdit, "1,5", none, NE_BAD_FORMAT},
      {F::RealEdit, "1.5 ", none, NE_BAD_FORMAT},
      {F::RealEdit, "e", none, NE_BAD_FORMAT},
      {F::RealEdit, "10", zeroToTen, NE_VALID},  // inclusive
      {F::RealEdit, "0", zeroToTen, NE_VALID},   // 0 is a limit once the other is not 0
      {F::RealEdit, "10.0001", zeroToTen, NE_TOO_LARGE},
      {F::RealEdit, "-0.1", zeroToTen, NE_TOO_SMALL},
      {F::RealEdit, "0", noZero, NE_ZERO},
      {F::RealEdit, "-0.0", noZero, NE_ZERO},
      {F::RealEdit, "1e-30", noZero, NE_VALID},
      {F::RealEdit, "7", fiveToZero, NE_TOO_LARGE},
      {F::RealEdit, "3", fiveToZero, NE_TOO_SMALL},  // above 0 and below 5: 3 wins
      {F::RealEdit, "-3", fiveToZero, NE_TOO_SMALL},
      {F::RealEdit, "0", minusOneToOneNoZero, NE_ZERO},
      {F::RealEdit, "2", minusOneToOneNoZero, NE_TOO_LARGE},  // the range comes before the zero rule
      {F::RealEdit, "0", factorOrZero, NE_VALID},
      {F::RealEdit, "-0.0", factorOrZero, NE_VALID},
      {F::RealEdit, "1e-10", factorOrZero, NE_VALID},
      {F::RealEdit, "1e-11", factorOrZero, NE_TOO_SMALL},  // nothing else below the minimum
      {F::RealEdit, "-1", factorOrZero, NE_TOO_SMALL},
      {F::RealEdit, "2e10", factorOrZero, NE_TOO_LARGE},
      {F::RealSpinEdit, "0", noZero, NE_ZERO},
      {F::RealSpinEdit, "0.25", zeroToTen, NE_VALID},
      // The integer edit's check reads a real; its value is read as an integer (below).
      {F::IntegerEdit, "42", none, NE_VALID},
      {F::IntegerEdit, "-7", zeroToTen, NE_TOO_SMALL},
      {F::IntegerEdit, "2.5", none, NE_VALID},
      {F::IntegerEdit, "1e3", none, NE_VALID},
      {F::IntegerEdit, "1e3", zeroToTen, NE_TOO_LARGE},
      {F::IntegerEdit, "0.5", noZero, NE_VALID},
      {F::IntegerEdit, "2,5", none, NE_BAD_FORMAT},
      {F::IntegerEdit, "3000000000", none, NE_VALID},
      {F::IntegerEdit, "2147483647", none, NE_VALID},
      {F::IntegerEdit, "-2147483648", none, NE_VALID},
      {F::IntegerEdit, "0", noZero, NE_ZERO},
      {F::IntegerEdit, "11", zeroToTen, NE_TOO_LARGE},
      {F::IntegerSpinEdit, "0", noZero, NE_VALID},  // the integer spin field has no zero rule
      {F::IntegerSpinEdit, "2.5", none, NE_BAD_FORMAT},
      {F::IntegerSpinEdit, "11", zeroToTen, NE_TOO_LARGE},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(CheckNumberText(c.field, c.text, c.limits), c.code)
        << "field " << static_cast<int>(c.field) << " text '" << c.text << "' limits " << static_cast<double>(c.limits.MinValue)
        << ".." << static_cast<double>(c.limits.MaxValue) << " zero " << c.limits.IsZeroAllowed;
  }
}

TEST(NumberEditRules, ValueGetterKeepsLastValidValue) {
  long double stored = 3;
  // A text that is no integer leaves an integer field's value alone.
  EXPECT_EQ(ReadFieldValue(F::IntegerEdit, "2.5", {}, stored), 3);
  EXPECT_EQ(ReadFieldValue(F::IntegerEdit, "3000000000", {}, stored), 3);
  EXPECT_EQ(ReadFieldValue(F::IntegerEdit, "8", {}, stored), 8);
  // Out of the limits: kept. The getter does not apply the zero rule.
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "12", {0, 10, true}, stored), 8);
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "0", {0, 10, false}, stored), 0);
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "2.5", {0, 10, true}, stored), 2.5L);
  // Zero admitted below the minimum is taken; any other value below it is not.
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "0", {1e-10L, 1e10L, true, true}, stored), 0);
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "1e-11", {1e-10L, 1e10L, true, true}, stored), 0);
  stored = 5;
  EXPECT_EQ(ReadFieldValue(F::RealEdit, "0", {1e-10L, 1e10L, true, false}, stored), 5);
}

TEST(NumberEditRules, KeyFilter) {
  struct Key {
    F field;
    char32_t key;
    bool editor;
    bool ok;
  };
  const Key keys[] = {
      {F::IntegerEdit, '5', true, true},   {F::IntegerEdit, '-', true, true},  {F::IntegerEdit, 0x08, true, true},
      {F::IntegerEdit, '.', true, false},  {F::IntegerEdit, 'e', true, false}, {F::IntegerEdit, 0x0D, true, false},
      {F::RealEdit, '.', true, true},      {F::RealEdit, 'E', true, true},     {F::RealEdit, ',', true, false},
      {F::RealEdit, 'x', true, false},     {F::IntegerSpinEdit, 0x03, true, true},
      {F::IntegerSpinEdit, 0x0D, true, false}, {F::IntegerSpinEdit, '.', true, false},
      {F::RealSpinEdit, 'e', true, true},  {F::RealSpinEdit, 0x0D, true, false},
      // With the editor off only control keys other than backspace and return pass.
      {F::RealSpinEdit, '5', false, false}, {F::RealSpinEdit, 0x08, false, false},
      {F::RealSpinEdit, 0x03, false, true}, {F::IntegerSpinEdit, 0x16, false, true},
  };
  for (const Key& k : keys) {
    EXPECT_EQ(IsValidNumberKey(k.field, k.key, k.editor), k.ok)
        << "field " << static_cast<int>(k.field) << " key " << static_cast<unsigned>(k.key);
  }
}

TEST(NumberEditRules, ShownText) {
  EXPECT_EQ(FieldValueText(F::IntegerEdit, "%3d", 5, true), "5");
  EXPECT_EQ(FieldValueText(F::IntegerEdit, "%3d", 5, false), "  5");
  EXPECT_EQ(FieldValueText(F::RealEdit, "%16.10g", 0.1L, true), "0.1");
  EXPECT_EQ(FieldValueText(F::RealEdit, "%16.10g", 1.5e20L, true), "1.5E20");
  EXPECT_EQ(FieldValueText(F::IntegerSpinEdit, "L6", 3, true), "L6");  // no conversion: literal
  EXPECT_EQ(FieldValueText(F::RealSpinEdit, "ET13.6", 3, true), "ET13.6");
  // "DEFAULT" in any case: the settings' real form.
  NumberEditTexts().FloatToStrCfg = [](long double v) { return "cfg:" + std::to_string(static_cast<int>(v)); };
  EXPECT_EQ(FieldValueText(F::RealEdit, "default", 7, true), "cfg:7");
  NumberEditTexts() = DefaultNumberEditTexts();
}

TEST(NumberEditRules, RealSpinSteps) {
  struct Step {
    long double from;
    long double up;
    long double down;
  };
  const Step steps[] = {{0.25L, 0.3L, 0.2L}, {0.2L, 0.3L, 0.1L}, {-0.25L, -0.1L, -0.4L}, {0, 0.1L, -0.1L}};
  for (const Step& s : steps) {
    EXPECT_NEAR(static_cast<double>(RealSpinUp(s.from, 0.1L)), static_cast<double>(s.up), 1e-12)
        << static_cast<double>(s.from);
    EXPECT_NEAR(static_cast<double>(RealSpinDown(s.from, 0.1L)), static_cast<double>(s.down), 1e-12)
        << static_cast<double>(s.from);
  }
  EXPECT_EQ(IntegerSpinStep("4", 0, 5, 2, true), 5);   // limited
  EXPECT_EQ(IntegerSpinStep("x", 1, 9, 1, true), 2);   // no integer: from MinValue
  EXPECT_EQ(IntegerSpinStep("0", 0, 0, 1, false), -1);  // equal limits: no limit
}

// The integer spin field's number is its 32-bit Value: a typed text beyond that range holds no
// integer and the step starts from MinValue, and no text overflows the step itself.
TEST(NumberEditRules, IntegerSpinStepTakesOnlyA32BitText) {
  struct Case { const char* text; long long min, max, increment; bool up; long long expected; };
  const Case cases[] = {
      {"2147483647", 0, 0, 1, false, 2147483646},          // the largest integer still counts
      {"-2147483648", 0, 0, 1, true, -2147483647},
      {"2147483648", 0, 0, 1, true, 1},                    // one beyond: from MinValue 0
      {"3000000000", 5, 9, 2, true, 7},
      {"9223372036854775807", 0, 0, 1, true, 1},          // 64-bit maximum: no overflow
      {"-9223372036854775808", -3, -3, 1, false, -4},
      {"2147483647", -2147483647 - 1, 2147483647, 2147483647, true, 2147483647},  // limited
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntegerSpinStep(c.text, c.min, c.max, c.increment, c.up), c.expected) << c.text;
}

TEST(NumberEditRules, MessagesWithAndWithoutStringLibrary) {
  NumberEditTexts().LoadText = nullptr;  // no string library
  NumberEditTexts().FloatToStrCfg = nullptr;
  TNumberEditBox box;
  ASSERT_TRUE(NumberEditErrorBox(F::RealEdit, 1, box));
  EXPECT_EQ(box.Text, "Falsches Zahlenformat");
  EXPECT_EQ(box.Caption, "Fehler");
  ASSERT_TRUE(NumberEditErrorBox(F::IntegerEdit, 4, box));
  EXPECT_EQ(box.Text, "Zahlenwert 0 nicht erlaubt");
  ASSERT_TRUE(NumberEditErrorBox(F::IntegerEdit, 2, box));
  EXPECT_EQ(box.Text, "Zahlenwert zu groß");
  EXPECT_FALSE(NumberEditErrorBox(F::IntegerSpinEdit, 4, box));
  EXPECT_FALSE(NumberEditErrorBox(F::RealEdit, 5, box));

  TNumberEditBox range = ValueRangeBox(F::IntegerEdit, {1, 9, false});
  EXPECT_EQ(range.Caption, "Zulässiger Wertebereich");
  EXPECT_EQ(range.Text, "Zulässiger Wertebereich:\n\rvon: 1\n\rbis: 9\r\n(Wert 0 nicht erlaubt)");
  EXPECT_EQ(ValueRangeBox(F::RealEdit, {}).Text, "Zulässiger Wertebereich:\n\rkeine Einschränkungen");
  EXPECT_EQ(ValueRangeBox(F::RealEdit, {0.5L, 2, true}).Text, "Zulässiger Wertebereich:\n\rvon: 0.5\n\rbis: 2");
  EXPECT_EQ(ValueRangeBox(F::IntegerSpinEdit, {0, 0, false}).Text,
            "Zulässiger Wertebereich:\n\rkeine Einschränkungen");

  // With the string library the texts come by number.
  NumberEditTexts().LoadText = [](int id, std::string& t) {
    t = "#" + std::to_string(id);
    return true;
  };
  ASSERT_TRUE(NumberEditErrorBox(F::RealEdit, 3, box));
  EXPECT_EQ(box.TextId, 1555);
  EXPECT_EQ(box.CaptionId, 1002);
  EXPECT_EQ(box.Text, "#1555");
  range = ValueRangeBox(F::RealEdit, {-1, 1, false});
  EXPECT_EQ(range.Caption, "#1011");
  EXPECT_EQ(range.Text, "#1011:\n\r#1316-1\n\r#13171\r\n#1552");
  NumberEditTexts() = DefaultNumberEditTexts();
}

TEST(NumberEditRules, DefaultTextsComeFromTheProgramsStringLibrary) {
  TStringTable table;
  table.Add(1002, "Eingabefehler");
  table.Add(1556, "Der Wert 0 ist hier nicht erlaubt.");
  SetStringLibrary(table);
  TNumberEditBox box;
  ASSERT_TRUE(NumberEditErrorBox(F::RealEdit, NE_ZERO, box));
  EXPECT_EQ(box.Text, "Der Wert 0 ist hier nicht erlaubt.");
  EXPECT_EQ(box.Caption, "Eingabefehler");
  ASSERT_TRUE(NumberEditErrorBox(F::RealEdit, NE_BAD_FORMAT, box));
  EXPECT_EQ(box.Text, "String-Resource nicht gefunden!");  // 1553 is missing from this table
  FreeStringLibrary();
  ASSERT_TRUE(NumberEditErrorBox(F::RealEdit, NE_ZERO, box));
  EXPECT_EQ(box.Text, "Zahlenwert 0 nicht erlaubt");
}

// A loaded library that lacks some of the texts: the error box is the numbered message box (a
// missing text or caption gives the not-found message under "Fehler"), and the range box's
// numbered texts read as empty where the library lacks them.
TEST(NumberEditRules, BoxesOfAnIncompleteStringLibrary) {
  struct Case {
    std::vector<std::pair<int, const char*>> texts;
    const char* errorText;
    const char* errorCaption;
    const char* rangeText;  // integer field 1 .. 9, zero not allowed
  };
  const Case cases[] = {
      {{{1002, "Eingabefehler"}, {1553, "Falsch"}, {1011, "Bereich"}, {1316, "ab "}, {1317, "bis "}, {1552, "ohne 0"}},
       "Falsch", "Eingabefehler", "Bereich:\n\rab 1\n\rbis 9\r\nohne 0"},
      {{{1002, "Eingabefehler"}, {1011, "Bereich"}},
       "String-Resource nicht gefunden!", "Fehler", "Bereich:\n\r1\n\r9\r\n"},
      {{{1553, "Falsch"}, {1002, ""}, {1316, "ab "}},
       "String-Resource nicht gefunden!", "Fehler", ":\n\rab 1\n\r9\r\n"},
  };
  for (const Case& c : cases) {
    TStringTable table;
    for (const auto& [id, text] : c.texts) table.Add(id, text);
    SetStringLibrary(table);
    TNumberEditBox box;
    ASSERT_TRUE(NumberEditErrorBox(F::IntegerEdit, NE_BAD_FORMAT, box));
    EXPECT_EQ(box.Text, c.errorText) << c.rangeText;
    EXPECT_EQ(box.Caption, c.errorCaption) << c.rangeText;
    EXPECT_EQ(ValueRangeBox(F::IntegerEdit, {1, 9, false}).Text, c.rangeText);
  }
  FreeStringLibrary();
}

TEST(NumberEditRules, UnitConversion) {
  ConversionTable().Clear();
  ConversionTable().Add("mm", 1000);
  long double v = 1.5L;
  EXPECT_TRUE(ApplyConversion(1, v));
  EXPECT_EQ(v, 1500);
  EXPECT_TRUE(ApplyConversion(-1, v));
  EXPECT_EQ(v, 1.5L);
  EXPECT_FALSE(ApplyConversion(2, v));
  ConversionTable().Clear();
}

}  // namespace
}  // namespace velix
