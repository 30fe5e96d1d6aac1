// Property texts as values: the number reader, signal numbers, field splitting and the
// designer's checks with their messages and error state.
#include "animation/PropertyChecks.h"
#include "animation/Variables.h"
#include "foundation/RunTimeErrors.h"

#include <gtest/gtest.h>

#include <clocale>

namespace velix::anx {
namespace {

TEST(ParseFloat, PointCommaAndLocale) {
  struct {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {
      {"2,5", true, 2.5L},  {"1,5,3", false, 0}, {"3.25", true, 3.25L}, {" 7", true, 7},
      {"-1e3", true, -1000}, {"", false, 0},     {"abc", false, 0},     {"1.5,", false, 0},
      // leading blanks only, as the program's number conversion takes them
      {" 7 ", false, 0},    {"7 ", false, 0},    {"1\t", false, 0},     {"\t1", false, 0},
      {" 2,5", true, 2.5L}, {"2,5 ", false, 0},
  };
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    std::setlocale(LC_NUMERIC, locale);  // a German locale must change nothing
    for (const auto& c : cases) {
      long double v = -7;
      EXPECT_EQ(TryParseFloat(c.text, v), c.ok) << c.text << " " << locale;
      if (c.ok) {
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
      } else {
        EXPECT_THROW(ParseFloat(c.text), EConvertError) << c.text;
      }
    }
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TryParseInt32, LeadingBlanksOnly) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"12", true, 12}, {"  12", true, 12}, {"-5", true, -5}, {"$1F", true, 31},
               {"12 ", false, 0}, {"\t12", false, 0}, {"12\t", false, 0}, {" ", false, 0},
               {"2147483648", false, 0}};
  for (const auto& c : cases) {
    int32_t v = -7;
    EXPECT_EQ(TryParseInt32(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  TVariableValues values;
  values[1] = 3;
  // "1 " is no signal number: it is an expression, the constant 1, not input i1
  EXPECT_EQ(SignalOrExpressionValue("1", values), 3);
  EXPECT_EQ(SignalOrExpressionValue("1 ", values), 1);
}

TEST(SignalOrExpressionValue, SignalTexts) {
  TVariableValues v;
  for (int k = 1; k <= kVariableCount; ++k) v[k] = k * 10;
  struct {
    const char* text;
    long double value;
  } cases[] = {
      {"1", 10},            {"56", 560},    {"100", 560},      {"101", 570},  {"150", 1060},
      {"99", kNoSignal},    {"151", kNoSignal}, {"-1", kNoSignal}, {"0", kNoSignal},
      {"57", kNoSignal},    {"1.0", 1},     {"1+0", 1},        {"I1*2", 20},  {"i1*2", 20},
      {"foo", 0},           {"", 0},        {"CW+CH", 1110},   {"e200", 3260},
  };
  for (const auto& c : cases) EXPECT_EQ(SignalOrExpressionValue(c.text, v), c.value) << c.text;
  EXPECT_EQ(SignalValue(57, v), 0);
  EXPECT_EQ(SignalValue(100, v), v[kClientHeightVariable]);
}

TEST(NextTabField, CutsFieldsAndKeepsTheLastOne) {
  std::string line = "a\tb\t\tc";
  EXPECT_EQ(NextTabField(line), "a");
  EXPECT_EQ(NextTabField(line), "b");
  EXPECT_EQ(NextTabField(line), "");
  EXPECT_EQ(NextTabField(line), "c");
  EXPECT_EQ(line, "c");  // without a TAB the line stays as it is
  EXPECT_EQ(NextTabField(line), "c");
}

TEST(PropertyChecks, MessagesAndErrorState) {
  TStringGrid elements, properties;
  elements.SetCell(0, 3, "LINE");
  properties.SetCell(0, 7, "X1");
  const std::string prefix = "Element-Zeile 3 (LINE), Eigenschaft X1:\n\r";
  struct {
    const char* text;
    int kind;  // 0 integer, 1 integer or expression, 2 real or expression
    bool accepted;
    const char* message;
    const char* stored;
  } cases[] = {
      {"abc", 0, false, "Fehlerhafter Integer-Parameter (abc)", "VORHER"},
      {"abc", 1, false, "Ausdruck kann nicht interpretiert werden (abc)", "VORHER"},
      {"c1+5", 1, true, nullptr, "C1+5"},
      {"12", 0, true, nullptr, "12"},
      {"1.5", 0, false, "Fehlerhafter Integer-Parameter (1.5)", "VORHER"},
      {"1,5", 2, true, nullptr, "1,5"},
      {"x", 2, false, "Ausdruck kann nicht interpretiert werden (x)", "VORHER"},
      {"sqrt(-1)", 2, true, nullptr, "SQRT(-1)"},  // compiles; its value is not checked
  };
  for (const auto& c : cases) {
    std::string result = "VORHER";  // the field's last accepted value: a refusal keeps it
    auto check = [&] {
      if (c.kind == 2)
        CheckFloatProperty(c.text, elements, properties, result, 7, 3);
      else
        CheckIntegerProperty(c.text, elements, properties, result, c.kind == 1, 7, 3);
    };
    if (c.accepted) {
      EXPECT_NO_THROW(check()) << c.text;
      EXPECT_EQ(PropertyErrors().ErrorElementRow, -1) << c.text;
    } else {
      EXPECT_THROW(check(), EConvertError) << c.text;
      EXPECT_EQ(PropertyErrors().ErrorElementRow, 3);
      EXPECT_EQ(PropertyErrors().ErrorPropertyRow, 7);
      EXPECT_EQ(PropertyErrors().PropertyErrorText, prefix + c.message);
    }
    EXPECT_EQ(result, c.stored) << c.text;
  }
  std::string result;
  EXPECT_THROW(CheckFloatProperty("?", elements, properties, result, 7, 3), EConvertError);
  // The float message has a blank after the parenthesis; an expression check replaced it.
  EXPECT_EQ(PropertyErrors().PropertyErrorText,
            prefix + "Ausdruck kann nicht interpretiert werden (?)");
  int focused = 0;
  EXPECT_THROW(CheckExpressionEdit("1+", result, [](void* n) { ++*static_cast<int*>(n); }, &focused),
               EConvertError);
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(PropertyErrors().PropertyErrorText, "Ausdruck kann nicht interpretiert werden!");
  EXPECT_NO_THROW(CheckExpressionEdit("i1/2", result, nullptr, nullptr));
  EXPECT_EQ(result, "I1/2");
}

// Every validation first clears the pending element row, the edit check included, accepted or
// refused: a refused grid value is no longer pending after it.
TEST(PropertyChecks, EditCheckClearsThePendingElementRow) {
  TStringGrid elements, properties;
  for (const char* text : {"1", "I1+", "c2*2"}) {
    std::string result;
    EXPECT_THROW(CheckIntegerProperty("abc", elements, properties, result, false, 7, 3), EConvertError);
    ASSERT_EQ(PropertyErrors().ErrorElementRow, 3);
    try {
      CheckExpressionEdit(text, result, nullptr, nullptr);
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(PropertyErrors().ErrorElementRow, -1) << text;
  }
}

}  // namespace
}  // namespace velix::anx
