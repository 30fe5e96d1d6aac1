// Records of the meter, lamp, operator-element, joystick, delay and cancel blocks: lines as
// another writer lays them out read back and write again byte for byte; cut or damaged
// records are refused or read safely; lamp numbers without a picture refuse the record; the spin
// edit's value is the one its control holds.
#include <functional>
#include <memory>
#include <type_traits>

#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// The header and the six lines of the base record.
std::string BaseLines(const std::string& record) {
  size_t at = 0;
  for (int i = 0; i < 7; ++i) at = record.find("\r\n", at) + 2;
  return record.substr(0, at);
}

struct RecordCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  std::string Own;  // the lines after the base record, as stored
};

const RecordCase kCases[] = {
    {"AnalogDisplay", [](TMainForm* f) -> model::TBlock* { return new TAnalogDisplay(f); },
     "-2.50000000000000E+0000    1.00000000000000E+0001    1.00000000000000E+0003\r\n"
     "0   1    2.00000000000000E+0000    6.00000000000000E+0000   1    5.00000000000000E+0000    "
     "1.00000000000000E+0001   1 40 -30 kV ²\r\n"},
    {"AnalogDisplayNoUnit", [](TMainForm* f) -> model::TBlock* { return new TAnalogDisplay(f); },
     "-1.00000000000000E+0000    1.00000000000000E+0000    1.00000000000000E+0000\r\n"
     "1   0    0.00000000000000E+0000    0.00000000000000E+0000   0    0.00000000000000E+0000    "
     "0.00000000000000E+0000   0 350 300 \r\n"},
    {"StatusDisplay", [](TMainForm* f) -> model::TBlock* { return new TStatusDisplay(f); },
     "0\r\n 2.50000000000000E+0000   4   6   Kessel heiß\\Aus\r\n1   0 100 120\r\n"},
    {"Slider", [](TMainForm* f) -> model::TBlock* { return new TSlider(f); },
     "1 50 350\r\n 3.50000000000000E-0001    2.00000000000000E+0000   1\r\n"},
    {"Button", [](TMainForm* f) -> model::TBlock* { return new TVeButton(f); },
     "0 50 300\r\n1 AN\\AUS\r\n"},
    {"RotKnob", [](TMainForm* f) -> model::TBlock* { return new TRotKnob(f); },
     "1 50 350\r\n-1.00000000000000E+0000    3.00000000000000E+0000   -4.50000000000000E+0001\r\n"},
    {"SpinEdit", [](TMainForm* f) -> model::TBlock* { return new TSpinEdit(f); },
     "1 50 350\r\n 1.25000000000000E+0000   -1.00000000000000E+0030    1.00000000000000E+0030    "
     "1.00000000000000E-0001\r\n"},
    {"Joystick", [](TMainForm* f) -> model::TBlock* { return new TJoystick(f); },
     "1 1\r\n32768 32768 0 0 65535 -5 65535 100000 -100000\r\n"},
    {"SimDelay", [](TMainForm* f) -> model::TBlock* { return new TSimDelay(f); }, "32767\r\n"},
    {"SimCancel", [](TMainForm* f) -> model::TBlock* { return new TSimCancel(f); }, "0\r\n"},
};

class MeterRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MeterRecords, StoredLinesReadBackByteForByte) {
  TDisplayForm f;
  const RecordCase& c = GetParam();
  std::unique_ptr<model::TBlock> fresh(c.Make(&f.Form));
  const std::string stored = BaseLines(RecordOf(*fresh)) + rtl::Utf8ToCp1252(c.Own);
  std::unique_ptr<model::TBlock> b(c.Make(&f.Form));
  ReadRecord(*b, stored);
  b->PlaceOnDiagram(false);
  b->AfterLoad();
  EXPECT_EQ(RecordOf(*b), stored);
}

// Every prefix and every one-character change either reads or is refused, never more.
TEST_P(MeterRecords, CutAndDamagedRecordsAreRefusedOrReadSafely) {
  TDisplayForm f;
  const RecordCase& c = GetParam();
  std::unique_ptr<model::TBlock> fresh(c.Make(&f.Form));
  const std::string stored = BaseLines(RecordOf(*fresh)) + rtl::Utf8ToCp1252(c.Own);
  auto tryRead = [&](const std::string& text) {
    std::unique_ptr<model::TBlock> b(c.Make(&f.Form));
    rtl::TTextReader r;
    r.SetBytes(text);
    r.ReadLn();
    r.ReadLn();
    try {
      b->ReadFromFile(r);
    } catch (const model::ERecordError&) {
      return;
    }
    // Whatever lamp bytes were read, the record written from them reads back to the same lamps.
    if (auto* s = dynamic_cast<TStatusDisplay*>(b.get())) {
      TStatusDisplay again(&f.Form);
      ASSERT_NO_THROW(ReadRecord(again, RecordOf(*s)));
      ASSERT_EQ(again.OnLamp, s->OnLamp);
      ASSERT_EQ(again.OffLamp, s->OffLamp);
    }
    RecordOf(*b);
  };
  for (size_t n = 0; n < stored.size(); ++n) tryRead(stored.substr(0, n));
  for (size_t i = 0; i < stored.size(); ++i)
    for (char ch : {'9', '-', 'x', '\n'}) {
      std::string s = stored;
      s[i] = ch;
      tryRead(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Display, MeterRecords, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MeterRecordFields, ReadValuesLandInTheirFields) {
  TDisplayForm f;
  auto read = [&](model::TBlock& b, const RecordCase& c) {
    std::unique_ptr<model::TBlock> fresh(c.Make(&f.Form));
    ReadRecord(b, BaseLines(RecordOf(*fresh)) + rtl::Utf8ToCp1252(c.Own));
  };
  TAnalogDisplay a(&f.Form);
  read(a, kCases[0]);
  EXPECT_EQ(a.YMin, -2.5L);
  EXPECT_FALSE(a.ShowDigital);
  EXPECT_TRUE(a.GreenRange && a.RedRange);
  EXPECT_EQ(a.RedMax, 10);
  EXPECT_EQ(a.UnitText, "kV ²");
  EXPECT_EQ(a.Window.Left, 40);
  EXPECT_EQ(a.Window.Top, -30);
  TAnalogDisplay empty(&f.Form);
  read(empty, kCases[1]);
  EXPECT_EQ(empty.UnitText, "");
  TStatusDisplay s(&f.Form);
  read(s, kCases[2]);
  EXPECT_EQ(s.OnAbove, 0);
  EXPECT_EQ(s.OnLamp, 4);
  EXPECT_EQ(s.OffLamp, 6);
  EXPECT_EQ(s.OnText, "Kessel heiß");
  EXPECT_EQ(s.OffText, "Aus");
  EXPECT_TRUE(s.Acoustic);
  EXPECT_EQ(s.WindowMinimized, 0);
  TVeButton b(&f.Form);
  read(b, kCases[4]);
  EXPECT_TRUE(b.SwitchedOn);
  EXPECT_EQ(b.OnCaption, "AN");
  EXPECT_EQ(b.OffCaption, "AUS");
  TJoystick j(&f.Form);
  read(j, kCases[7]);
  EXPECT_EQ(j.CentreX, 32768);
  EXPECT_EQ(j.MinY, -5);
  EXPECT_EQ(j.MaxZ, -100000);
}

TEST(MeterRecordFields, TextPairsSplitAtTheFirstBackslash) {
  struct Case {
    const char* Text;
    const char* On;
    const char* Off;
  } cases[] = {{"EIN\\AUS", "EIN", "AUS"}, {"nur", "", "nur"}, {"a\\b\\c", "a", "b\\c"}, {"\\", "", ""}};
  for (const Case& c : cases) {
    const auto [on, off] = SplitTextPair(c.Text);
    EXPECT_EQ(on, c.On) << c.Text;
    EXPECT_EQ(off, c.Off) << c.Text;
  }
  EXPECT_EQ(SplitTextPair("x\\" + std::string(150, 'y')).second.size(), 100u);
}

// A line without a backslash gives its whole text as the second text, however long; written
// back, the pair must come back the same (a backslash before it would cut it to 100 characters).
TEST(MeterRecordFields, LongSecondTextsWithoutABackslashComeBackWhole) {
  TDisplayForm f;
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "Kühler " + std::to_string(i) + " ";
  longText += "aus";
  // The block's record read into a fresh block of its class must give the pair and the record back.
  auto roundTrip = [&f](auto& block, auto onOf, auto offOf, const std::string& off) {
    onOf(block) = "";
    offOf(block) = off;
    std::remove_reference_t<decltype(block)> back(&f.Form);
    ReadRecord(back, RecordOf(block));
    EXPECT_EQ(offOf(back), off);
    EXPECT_EQ(onOf(back), "");
    EXPECT_EQ(RecordOf(back), RecordOf(block));
  };
  for (const std::string& off : {longText, std::string("kurz"), std::string(100, 'y'), std::string(101, 'y')}) {
    TVeButton b(&f.Form);
    roundTrip(b, [](TVeButton& x) -> std::string& { return x.OnCaption; },
              [](TVeButton& x) -> std::string& { return x.OffCaption; }, off);
    TStatusDisplay s(&f.Form);
    roundTrip(s, [](TStatusDisplay& x) -> std::string& { return x.OnText; },
              [](TStatusDisplay& x) -> std::string& { return x.OffText; }, off);
  }
  // With a first text, or a backslash in the second, the pair keeps its usual form.
  EXPECT_EQ(JoinTextPair("EIN", std::string(150, 'y')), "EIN\\" + std::string(150, 'y'));
  EXPECT_EQ(JoinTextPair("", "kurz"), "\\kurz");
}

TEST(MeterRecordFields, CancelRecordsOfOlderFilesHaveNoModeLine) {
  TDisplayForm f;
  TSimCancel writer(&f.Form);
  writer.CancelMode = 0;
  const std::string record = RecordOf(writer);
  const std::string older = record.substr(0, record.size() - 3);  // without "0\r\n"
  f.Form.FileVersion = 225;
  TSimCancel b(&f.Form);
  b.CancelMode = 0;
  ReadRecord(b, older);
  EXPECT_EQ(b.CancelMode, 1);
  f.Form.FileVersion = 226;
  TSimCancel c(&f.Form);
  ReadRecord(c, record);
  EXPECT_EQ(c.CancelMode, 0);
}

// The spin edit's value is its control's: taken only inside the limits of the moment (any value
// when both are 0), and kept as the control's ten-digit text gives it back.
TEST(MeterRecordFields, SpinValueIsWhatItsControlHolds) {
  TDisplayForm f;
  struct Case {
    long double Min, Max, Set, Held;
  } cases[] = {
      {0, 0, 5, 5},                                 // both limits 0: no limits
      {0, 0, -1e35L, -1e35L},
      {-1, 1, 5, 0},                                // outside: not taken
      {-1, 1, 1, 1},                                // the limits themselves are inside
      {-1e30L, 1e30L, 0.12345678901234567L, 0.123456789L},
      {-1e30L, 1e30L, 2.0L / 3, 0.6666666667L},
  };
  for (const Case& c : cases) {
    TSpinEdit s(&f.Form);
    s.SpinMin = c.Min, s.SpinMax = c.Max;
    s.SetValue(c.Set);
    EXPECT_EQ(s.Value, c.Held) << static_cast<double>(c.Set) << " in " << static_cast<double>(c.Min) << ".."
                               << static_cast<double>(c.Max);
  }
}

// A stored value reaches the control before the stored limits do, and reads back with every
// digit its record holds (the control shows ten of them, the block runs with all fifteen).
TEST(MeterRecordFields, SpinValueReadsBackWithEveryDigitOfItsRecord) {
  TDisplayForm f;
  struct Case {
    long double Stored, StoredMin, StoredMax;  // in the record
    long double OldMin, OldMax;                // the block's limits before reading
    long double Held;
  } cases[] = {
      {0.12345678901234567L, -1e30L, 1e30L, -1e30L, 1e30L, 0.123456789012346L},
      {3.14159265358979L, -1e30L, 1e30L, -1e30L, 1e30L, 3.14159265358979L},
      {5, 0, 1, -1e30L, 1e30L, 5},                  // stored outside its own limits: kept
      {5e30L, -1e31L, 1e31L, -1e30L, 1e30L, 5e30L}, // outside the limits of the moment, inside its own
      {5e30L, 0, 1, -1e30L, 1e30L, 0},             // outside both: the value there was
      {5e30L, -1e31L, 1e31L, 0, 0, 5e30L},
  };
  for (const Case& c : cases) {
    TSpinEdit written(&f.Form);
    written.Value = c.Stored, written.SpinMin = c.StoredMin, written.SpinMax = c.StoredMax;
    TSpinEdit read(&f.Form);
    read.SpinMin = c.OldMin, read.SpinMax = c.OldMax;
    ReadRecord(read, RecordOf(written));
    EXPECT_EQ(read.Value, c.Held) << static_cast<double>(c.Stored);
    EXPECT_EQ(read.SpinMin, c.StoredMin);
    EXPECT_EQ(read.SpinMax, c.StoredMax);
    read.NumInputs = 0;
    read.Simulate(0, 0);
    EXPECT_EQ(read.Outputs[1], c.Held);
  }
}

}  // namespace
}  // namespace velix::display::test
