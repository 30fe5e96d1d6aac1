// Records holding values beyond the dialogs' choices, as edited or foreign system files may:
// they read as stored and the blocks work with them; only a digit field whose every step would
// shorten a huge text still refuses the record.
#include <functional>
#include <memory>

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/TabFileOutput.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// Measures a text as 14 units for each character; the digital display's case passes it to
// NumberText as the width of what it draws.
int Width14(std::string_view s) { return static_cast<int>(s.size()) * 14; }

// One row of the table: Make builds a block with the unusual values set, Fresh builds a default
// block of the same type to read the record into, and Check inspects the block that was read back.
struct StoredCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;   // a block holding the values
  std::function<model::TBlock*(TMainForm*)> Fresh;  // a new block of that type
  std::function<void(model::TBlock&)> Check;        // on the block read back; empty: refused
};

// Wraps typed lambdas in the type-erased StoredCase. Fresh always gives a plain new B, so the
// record is the only source of the values the check sees.
template <class B>
StoredCase Case(const char* name, std::function<void(B&)> set, std::function<void(B&)> check = {}) {
  StoredCase c{name,
               [set](TMainForm* f) -> model::TBlock* {
                 auto* b = new B(f);
                 set(*b);
                 return b;
               },
               [](TMainForm* f) -> model::TBlock* { return new B(f); },
               {}};
  // With no check given, Check stays empty and the test expects the record to be refused; "digital
  // display 256 digits" is the only such case. The dynamic_cast to a reference throws
  // std::bad_cast if the block is not a B.
  if (check) c.Check = [check](model::TBlock& b) { check(dynamic_cast<B&>(b)); };
  return c;
}

const StoredCase kCases[] = {
    Case<TDigitalDisplay>(
        "digital display 12 digits, 11 decimals",
        [](TDigitalDisplay& d) { d.AutoFormat = 0, d.TotalDigits = 12, d.Decimals = 11; },
        [](TDigitalDisplay& d) {
       EXPECT_EQ(d.TotalDigits, 12);
       EXPECT_EQ(d.Decimals, 11);
       d.DisplayValue = 3.14159L;
       EXPECT_EQ(d.NumberText(Width14), "3.141590");  // "3.14159000000" cut to the field
        }),
    Case<TDigitalDisplay>("digital display 256 digits", [](TDigitalDisplay& d) { d.TotalDigits = 256; }),
    Case<TTabFileOutput>(
        "table output time column 4, 12 digits, 11 decimals",
        [](TTabFileOutput& t) { t.TimeColumn = 4, t.AutoFormat = false, t.FixedWidth = 12, t.FixedDecimals = 11; },
        [](TTabFileOutput& t) {
       EXPECT_EQ(t.TimeColumn, 4);
       EXPECT_EQ(t.FixedWidth, 12);
       EXPECT_EQ(t.FixedDecimals, 11);
       // Eleven decimals of 1.5 make "1,50000000000", 13 characters, padded with 3 spaces to the
       // 16 asked for; with true the separator is a comma, and with false, as in the next case, a
       // point.
       EXPECT_EQ(t.NumberText(1.5L, 16, true), "1,50000000000   ");
        }),
    Case<TTabFileOutput>(
        "table output 1000 digits",
        [](TTabFileOutput& t) { t.AutoFormat = false, t.FixedWidth = 1000, t.FixedDecimals = 2; },
        [](TTabFileOutput& t) {
       EXPECT_EQ(t.FixedWidth, 1000);
       // The fixed width of 1000 wins over the 16 passed: "1.50" is right-aligned behind 996
       // spaces, 1000 characters in all.
       EXPECT_EQ(t.NumberText(1.5L, 16, false), std::string(996, ' ') + "1.50");
        }),
    Case<TStatusDisplay>(
        "lamp mode 2", [](TStatusDisplay& s) { s.OnAbove = 2, s.Threshold = 1; },
        [](TStatusDisplay& s) {
       EXPECT_EQ(s.OnAbove, 2);
       EXPECT_FALSE(s.IsOn(5));  // OFF in every state
       EXPECT_FALSE(s.IsOn(-5));
        }),
    Case<TStatusDisplay>(
        "grey ON lamp", [](TStatusDisplay& s) { s.OnLamp = 6, s.OffLamp = 6, s.OnAbove = 1; },
        [](TStatusDisplay& s) {
       EXPECT_EQ(s.OnLamp, 6);
       s.CurrentValue = 1;
       EXPECT_EQ(s.ShownLamp(), 6);
       EXPECT_EQ(s.TextColour(), clBlack);  // no colour of its own: the text stays black
       s.CurrentValue = -1;
       EXPECT_EQ(s.TextColour(), clBlack);
        }),
    // A lamp index beyond the seven pictures is kept; the window draws the grey lamp for it.
    Case<TStatusDisplay>(
        "ON lamp 7", [](TStatusDisplay& s) { s.OnLamp = 7, s.OnAbove = 1; },
        [](TStatusDisplay& s) {
          EXPECT_EQ(s.OnLamp, 7);
          s.CurrentValue = 1;
          EXPECT_EQ(s.ShownLamp(), 7);
          EXPECT_EQ(s.TextColour(), clBlack);
        }),
    Case<TStatusDisplay>("OFF lamp 255", [](TStatusDisplay& s) { s.OffLamp = 255, s.OnAbove = 1; },
                         [](TStatusDisplay& s) {
                           EXPECT_EQ(s.OffLamp, 255);
                           s.CurrentValue = -1;
                           EXPECT_EQ(s.ShownLamp(), 255);
                         }),
    Case<TVeMessage>(
        "message priorities 3 and 255", [](TVeMessage& m) { m.OnPriority = 3, m.OffPriority = 255; },
        [](TVeMessage& m) {
          EXPECT_EQ(m.OnPriority, 3);
          EXPECT_EQ(m.OffPriority, 255);
        }),
    Case<TSlider>("slider display mode 3", [](TSlider& s) { s.DisplayMode = 3, s.Position = 0.5L; },
                  [](TSlider& s) {
                    EXPECT_EQ(s.DisplayMode, 3);
                    EXPECT_EQ(s.ValueText(), std::string(20, ' '));  // no value text
                  }),
    Case<TSimCancel>("cancel mode 2", [](TSimCancel& c) { c.CancelMode = 2; },
                     [](TSimCancel& c) { EXPECT_EQ(c.CancelMode, 2); }),
    Case<TSimDelay>("delay 40000 ms", [](TSimDelay& d) { d.DelayMs = 40000; },
                    [](TSimDelay& d) { EXPECT_EQ(d.DelayMs, 40000); }),
    Case<TSimDelay>("delay -5 ms", [](TSimDelay& d) { d.DelayMs = -5; },
                    [](TSimDelay& d) {
                      EXPECT_EQ(d.DelayMs, -5);
                      // The documentation text prints the negative delay as stored, not clamped or
                      // refused.
                      rtl::TTextWriter doc;
                      d.WriteParToDocFile(doc);
                      EXPECT_NE(doc.Bytes().find(" -5 msec"), std::string::npos) << doc.Bytes();
                    }),
};

TEST(StoredValues, BeyondTheDialogsChoicesReadAsStored) {
  for (const StoredCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    // Both blocks are created with the form as their owner argument and held by unique_ptr.
    // Declared after f, they are destroyed before the form they point at.
    std::unique_ptr<model::TBlock> written(c.Make(&f.Form));
    // The block is written to a record and read into a fresh block, so only what survives the
    // record reaches the check.
    const std::string record = RecordOf(*written);
    std::unique_ptr<model::TBlock> read(c.Fresh(&f.Form));
    if (!c.Check) {
      // A refused record must fail with ERecordError; continue skips the check, which is empty for
      // this case anyway.
      EXPECT_THROW(ReadRecord(*read, record), model::ERecordError);
      continue;
    }
    // ASSERT_NO_THROW returns from the whole test body, so a record that throws here also stops
    // the cases after it.
    ASSERT_NO_THROW(ReadRecord(*read, record));
    c.Check(*read);
  }
}

}  // namespace
}  // namespace velix::display::test
