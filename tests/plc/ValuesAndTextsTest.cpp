// Value views, symbol tables and the number, time and path texts.
#include <gtest/gtest.h>

#include <bit>

#include "foundation/Settings.h"
#include "plc/engine/PlcTexts.h"
#include "platform/SettingsStore.h"
#include "tests/platform/PlatformTempDir.h"
#include "plc/engine/SymbolTable.h"
#include "PlcTestSupport.h"

namespace velix::plc {
namespace {

// Every Set call fires the event, even when it writes the same value again. SetType fires only
// when the type actually changes.
TEST(PlcValues, ChangeEventFiresOnEveryWriteButNotOnSameType) {
  auto v = TSPSVar::CreateOwned(spsInt);
  int fired = 0;
  v->SetChangeEvent([&](TSPSVar&) { ++fired; });
  v->SetInt(0);
  v->SetInt(0);
  v->SetType(spsInt);
  EXPECT_EQ(fired, 2);
  v->SetType(spsWord);
  EXPECT_EQ(fired, 3);
}

// The bool view at bit 2 of byte 0 changes only that bit: 0xF0 becomes 0xF4 and returns to 0xF0.
// Bit 7 is already set in 0xF0, so the high view reads true.
TEST(PlcValues, BoolViewTouchesOnlyItsBit) {
  uint8_t bytes[4] = {0xF0, 0, 0, 0};
  TSPSVar bit(spsBool, bytes, 0, 2);
  bit.SetBool(true);
  EXPECT_EQ(bytes[0], 0xF4);
  bit.SetBool(false);
  EXPECT_EQ(bytes[0], 0xF0);
  TSPSVar high(spsBool, bytes, 0, 7);
  EXPECT_TRUE(high.GetBool());
}

// INT and DINT differ in type, so the assignment is refused even though both hold 5.
TEST(PlcValues, AssignRequiresEqualTypes) {
  auto a = test::MakeValue(spsInt, 5);
  auto b = test::MakeValue(spsDInt, 5);
  EXPECT_THROW(a->Assign(*b), ESPSAssignError);
  try {
    a->Assign(*b);
  } catch (const ESPSAssignError& e) {
    EXPECT_STREQ(e.what(), "Typen sind nicht verträglich!");
  }
}

TEST(PlcValues, RefusedConversionNamesBothTypes) {
  auto v = test::MakeValue(spsBool, 1);
  try {
    v->ConvertTo(false, spsTime);
    FAIL();
  } catch (const ESPSConvertError& e) {
    EXPECT_STREQ(e.what(), "Der Typ BOOL kann nicht in den Typen TIME konvertiert werden!");
  }
  // A checked conversion of DINT -1 to WORD is out of range. The value and its type stay as they
  // were.
  auto d = test::MakeValue(spsDInt, 0xFFFFFFFF);
  try {
    d->ConvertTo(true, spsWord);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
  }
  EXPECT_EQ(d->GetDInt(), -1);
  EXPECT_EQ(d->Type(), spsDInt);
}

// Binary text groups eight bits with "_". INT 0xFFFF is -1 in base 10 and shows as 32 bits in base
// 16. TIME ignores the radix: 90061001 ms is 86400000 + 3600000 + 60000 + 1000 + 1, which gives
// one of each unit.
TEST(PlcValues, TextForms) {
  struct Case {
    uint8_t type;
    uint32_t raw;
    int radix;
    const char* text;
  } cases[] = {
      {spsWord, 256, 2, "2#00000001_00000000"}, {spsByte, 5, 2, "2#00000101"},
      {spsByte, 255, 8, "8#377"},               {spsDWord, 255, 16, "16#000000FF"},
      {spsInt, 0xFFFF, 16, "16#FFFFFFFF"},      {spsInt, 0xFFFF, 10, "-1"},
      {spsInt, 0xFFFF, 8, "8#777777"},          {spsDWord, 4294967295u, 10, "4294967295"},
      {spsTime, 0, 10, "0s"},                   {spsTime, 90061001, 16, "1d_1h_1m_1s_1ms"},
      {spsBool, 1, 2, "true"},                  {spsWord, 0x1234, 16, "16#1234"},
  };
  for (const Case& c : cases) EXPECT_EQ(test::MakeValue(c.type, c.raw)->ValueToText(c.radix), c.text) << c.text;
  EXPECT_EQ(test::MakeValue(spsInt, 42)->TypeAndValueText(10), "INT := 42");
}

// Symbol names are trimmed, and names are compared without regard to case, for lookups and for
// AddShared. A shared symbol is one object, so resetting through inputs restores the 9 stored
// through all and fires the change event once. An alias differing only in case is not added, so
// the count is Motor plus M1.
TEST(PlcSymbols, SharedTablesAndInitialValues) {
  TSPSNamedVars all, inputs;
  auto x = all.AddSymbol("  Motor ", spsInt, false);
  EXPECT_EQ(all.GetName(0), "Motor");
  inputs.AddShared("MOTOR", x);
  inputs.AddShared("motor", x);
  EXPECT_EQ(inputs.Count(), 1) << "a name already present is not added again";
  all.FindVar("motor")->SetInt(9);
  all.StoreInitialValues();
  x->Value().SetInt(1);
  int fired = 0;
  x->Value().SetChangeEvent([&](TSPSVar&) { ++fired; });
  inputs.ResetToInitialValues();
  EXPECT_EQ(x->Value().GetInt(), 9);
  EXPECT_EQ(fired, 1);

  uint8_t area[4] = {};
  auto view = std::make_shared<TSPSVar>(spsByte, area, 1, 0);
  all.AddAlias("M1", view);
  all.AddAlias("m1", view);
  EXPECT_EQ(all.Count(), 2);
  area[1] = 5;
  all.StoreInitialValues();
  area[1] = 6;
  all.ResetToInitialValues();
  EXPECT_EQ(area[1], 6) << "aliases are never reset by their symbol";
  // The view is held once by the local and once by the table.
  EXPECT_EQ(view.use_count(), 2);
  all.ClearAll();
  EXPECT_EQ(view.use_count(), 1) << "the view is released by its last holder";
}

// Hex text may be bare, start with "0x" or "$", or end with "H". Binary text may contain "_". An
// empty octal text is 0, while a digit outside the base throws EConvertError.
TEST(PlcTexts, BasedNumbers) {
  EXPECT_EQ(HexToInt("ff"), 255);
  EXPECT_EQ(HexToInt("0x1F"), 31);
  EXPECT_EQ(HexToInt("$1F"), 31);
  EXPECT_EQ(HexToInt("1FH"), 31);
  EXPECT_EQ(BinToInt("1010_0101"), 165);
  EXPECT_EQ(OctToInt("377"), 255);
  EXPECT_EQ(OctToInt(""), 0);
  try {
    HexToInt("1G");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "KXUtils.HexToInt: \"1G\" ist keine gültige Hexzahl!");
  }
  EXPECT_THROW(BinToInt("102"), EConvertError);
  EXPECT_THROW(OctToInt("8"), EConvertError);
  EXPECT_EQ(IntToBinStr(256, 16), "00000001_00000000");
  EXPECT_EQ(IntToBinStr(5, 8), "00000101");
  EXPECT_EQ(IntToOctStr(255, 8), "377");
  // The 32 bits of IntToOctStr(1, 32) take eleven octal digits, since ten digits hold only 30
  // bits, so the text is padded to that length.
  EXPECT_EQ(IntToOctStr(1, 32).size(), 11u);
}

// 1s_500ms is 1000 + 500. 49d_17h_2m_47s_295ms adds up to exactly 4294967295, the largest TIME, so
// one more millisecond is refused.
TEST(PlcTexts, TimeTexts) {
  EXPECT_EQ(StringToSPSTime("1s_500ms"), 1500u);
  EXPECT_EQ(StringToSPSTime("2h"), 7200000u);
  EXPECT_EQ(StringToSPSTime("90s"), 90000u);
  EXPECT_EQ(StringToSPSTime("5"), 0u) << "digits after the last unit are ignored";
  EXPECT_EQ(StringToSPSTime("49d_17h_2m_47s_295ms"), 4294967295u);
  try {
    // A unit with no number before it gets the message with the format example. A text that is not
    // a valid time format gets the shorter message.
    StringToSPSTime("ms");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "KXUtils.StringToSPSTime \"ms\" ist kein gültiges SPS-Zeitformat (4h_3m_2s_1ms)!");
  }
  try {
    StringToSPSTime("3x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "KXUtils.StringToSPSTime ungültiges SPS-Zeitformat!");
  }
  // Beyond the 32-bit range: refused instead of the silent wrap (50d would give 25032704 ms).
  EXPECT_THROW(StringToSPSTime("50d"), EConvertError);
  EXPECT_THROW(StringToSPSTime("49d_17h_2m_47s_296ms"), EConvertError);
  EXPECT_THROW(StringToSPSTime("99999999999999999999999s"), EConvertError);
  // Each number is a 32-bit integer: one beyond it is no valid time text, even where the sum
  // would still fit the TIME range.
  for (const char* text : {"2147483648ms", "3000000000ms", "4294967295ms"}) {
    try {
      StringToSPSTime(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("KXUtils.StringToSPSTime \"") + text +
                                           "\" ist kein gültiges SPS-Zeitformat (4h_3m_2s_1ms)!");
    }
  }
  // 2147483647 is the largest single number. Adding 1s to it gives 2147484647, which still fits
  // the 32-bit TIME range.
  EXPECT_EQ(StringToSPSTime("2147483647ms"), 2147483647u);
  EXPECT_EQ(StringToSPSTime("2147483647ms_1s"), 2147484647u);
  // Units that are zero are left out. Zero itself is written as "0s".
  EXPECT_EQ(SPSTimeToString(86400000), "1d");
  EXPECT_EQ(SPSTimeToString(1500), "1s_500ms");
  EXPECT_EQ(SPSTimeToString(60000), "1m");
  EXPECT_EQ(SPSTimeToString(0), "0s");
}

TEST(PlcTexts, Paths) {
  // Relative results always use backslashes. A path on another drive comes back absolute, and the
  // folder itself gives "".
  EXPECT_EQ(MakeRelativePath("C:\\A\\B", "C:\\A\\C\\x.awl"), "..\\C\\x.awl");
  EXPECT_EQ(MakeRelativePath("C:\\A\\B", "C:\\A\\B\\x.awl"), "x.awl");
  EXPECT_EQ(MakeRelativePath("C:\\A\\B", "D:\\x.awl"), "D:\\x.awl");
  EXPECT_EQ(MakeRelativePath("C:\\A\\B", "C:\\A\\B"), "");
  EXPECT_EQ(MakeAbsolutePath("C:\\A\\B", "..\\C\\x.awl"), "C:\\A\\C\\x.awl");
  EXPECT_EQ(MakeAbsolutePath("C:\\A\\B", "x.awl"), "C:\\A\\B\\x.awl");
  // Linux folders keep their root; names differing only in case are different folders.
  EXPECT_EQ(MakeRelativePath("/home/u/plc", "/home/u/lib/x.awl"), "..\\lib\\x.awl");
  EXPECT_EQ(MakeAbsolutePath("/home/u/plc", "..\\lib\\x.awl"), "/home/u/lib/x.awl");
  EXPECT_EQ(MakeRelativePath("/home/u/Plc", "/home/u/plc/x.awl"), "..\\plc\\x.awl");
  // A path that is already absolute is returned unchanged.
  EXPECT_EQ(MakeAbsolutePath("/home/u", "/etc/x.awl"), "/etc/x.awl");
}

// REAL values are written in the family's number form (watch window, hints, memory views, log
// texts), with the width, precision and notation of the general settings; of those settings the
// plug-in takes only these three, from the animation plug-in's key.
TEST(PlcValues, RealTextsFollowTheGeneralNumberSettings) {
  // The global settings are saved here and restored after the loop. Each case writes the three
  // keys into a fresh store, resets the general settings to defaults, and then reads only the PLC
  // float settings. A foreign Default User is written so the test can check it is not taken over.
  // The expected texts show the float's binary value at the given precision, for example 0.1f as
  // 0.10000000149.
  const TKXOptions saved = GeneralSettings();
  struct Case {
    const char* notation;
    const char* precision;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {"0", "12", 0.1f, "0.10000000149"},       {"0", "12", 1e-5f, "9.99999974738E-6"},
      {"0", "12", 1e20f, "1.00000002004E20"},   {"0", "12", 3.1415927f, "3.14159274101"},
      {"1", "4", 0.0f, "0.000E+000"},           {"2", "3", 0.0f, "0.000"},
      {"0", "4", 3.1415927f, "3.142"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.notation) + " " + c.precision + " " + c.text);
    velix::test::TempDir dir;
    TSettingsStore store(dir.Path());
    const std::string section = std::string(kAnimationSettingsKey) + "\\" + kGeneralSettingsSection;
    ASSERT_TRUE(store.WriteString(section, "Default Float Notation", c.notation));
    ASSERT_TRUE(store.WriteString(section, "Default Float Precision", c.precision));
    ASSERT_TRUE(store.WriteString(section, "Default User", "Fremd"));
    SetGeneralSettings(DefaultKXOptions("/tmp"));
    ReadPlcFloatSettings(store);
    EXPECT_EQ(test::MakeValue(spsReal, std::bit_cast<uint32_t>(c.value))->ValueToText(10), c.text);
    EXPECT_EQ(GeneralSettings().DefaultUser, "");  // nothing else is taken over
  }
  SetGeneralSettings(saved);
}

TEST(PlcTexts, StringHelpers) {
  std::vector<std::string> parts;
  // SplitStringTrimmed keeps the empty part after the last ";", giving 3 parts. SplitStringNoEmpty
  // drops empty parts and leaves 2. With true, JoinStrings here gives the parts in reverse order.
  EXPECT_EQ(SplitStringTrimmed(" a ;b;", parts, ";"), 3);
  EXPECT_EQ(parts[2], "");
  parts.clear();
  EXPECT_EQ(SplitStringNoEmpty(" a ;;b;", parts, ";"), 2);
  EXPECT_EQ(JoinStrings(parts, true, "-"), "b-a");
  // The first opening bracket is matched with its own closing bracket, so inner pairs stay in the
  // result. Text without brackets gives "".
  EXPECT_EQ(ExtractBracketContent("  f(a(b)c) d"), "a(b)c");
  EXPECT_EQ(ExtractBracketContent("none"), "");
  EXPECT_EQ(FormatG(0.011), "0.011");
}

}  // namespace
}  // namespace velix::plc
