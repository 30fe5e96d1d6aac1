// Byte items of the display records (flags, widths, states, indexes) hold any integer a file
// gives them the way a byte field does: the low byte is kept and the record reads; only a
// missing or malformed number refuses it.
#include <functional>
#include <memory>
#include <sstream>

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/Meters.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/Scope.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/XYPlot.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// The header and the six lines of the base record.
size_t OwnLinesStart(const std::string& record) {
  size_t at = 0;
  // Each pass moves `at` just past the next "\r\n", so after seven passes it points at the first
  // character of the eighth line, where the block's own items begin.
  for (int i = 0; i < 7; ++i) at = record.find("\r\n", at) + 2;
  return at;
}

// The record with the item-th blank-separated item of the block's own lines replaced.
std::string WithItem(const std::string& record, int item, const std::string& text) {
  // Items are runs of characters other than blank, CR and LF, counted from 0 at the start of the
  // block's own lines. The returned text joins the record before the item, `text` and the record
  // after it, so the separators around the item stay as they were.
  size_t at = OwnLinesStart(record);
  for (int i = 0;; ++i) {
    at = record.find_first_not_of(" \r\n", at);
    // Running out of items returns an empty string, which the tests assert against, so an `item`
    // beyond the record's items fails the case instead of testing nothing.
    if (at == std::string::npos) return {};
    const size_t end = record.find_first_of(" \r\n", at);
    if (i == item) return record.substr(0, at) + text + record.substr(end);
    at = end;
  }
}

// One case: how to make the block, which of its own items to replace, the text to put there, how
// to read the field back, and the byte that field must then hold.
struct ByteCase {
  const char* Name;
  // The block is created with `new`; each test hands it straight to a `std::unique_ptr`.
  std::function<model::TBlock*(TMainForm*)> Make;
  int Item;            // index of the item among the block's own items
  const char* Stored;  // as an edited file holds it
  std::function<int(model::TBlock&)> Field;
  int Read;            // the byte the field holds afterwards
  bool Saved = true;   // a save writes the field (the window state writes the window's own)
};

// The factory creates a `B`, and the field reader casts the base block to `B&` with
// `dynamic_cast`, which throws `std::bad_cast` on a block of another type. `Saved` keeps its
// default of true.
template <class B>
ByteCase Byte(const char* name, int item, const char* stored, std::function<int(B&)> field, int read) {
  return {name, [](TMainForm* f) -> model::TBlock* { return new B(f); }, item, stored,
          [field](model::TBlock& b) { return field(dynamic_cast<B&>(b)); }, read};
}

// Each `Read` is the stored number modulo 256 taken into 0..255: "257" gives 1, "300" gives 44,
// "-1" gives 255, "-255" gives 1, "-250" gives -250 + 256 = 6.
const ByteCase kCases[] = {
    Byte<TZeitverlauf>("time plot scaling", 0, "257", [](TZeitverlauf& b) { return b.Plot.ManualScaling; }, 1),
    Byte<TZeitverlauf>("time plot log axis 2", 8, "-255", [](TZeitverlauf& b) { return b.Plot.LogScale[2]; }, 1),
    Byte<TZeitverlauf>("time plot line width", 12, "258", [](TZeitverlauf& b) { return b.Plot.LineWidth; }, 2),
    Byte<TZeitverlauf>("time plot grid", 13, "256", [](TZeitverlauf& b) { return b.Plot.Grid; }, 0),
    Byte<TZeitverlauf>("time plot one diagram", 14, "-1", [](TZeitverlauf& b) { return b.Plot.OneDiagram; }, 255),
    Byte<TZeitverlauf>("time plot band 3", 28, "513", [](TZeitverlauf& b) { return b.Plot.ToleranceOn[3]; }, 1),
    {"window state", [](TMainForm* f) -> model::TBlock* { return new TZeitverlauf(f); }, 15, "256",
     [](model::TBlock& b) { return dynamic_cast<TZeitverlauf&>(b).WindowMinimized; }, 0, false},
    Byte<TDigitalDisplay>("digital colour", 4, "257", [](TDigitalDisplay& b) { return b.ColorIndex; }, 1),
    Byte<TDigitalDisplay>("digital trend", 5, "256", [](TDigitalDisplay& b) { return b.TrendOn; }, 0),
    Byte<TDigitalDisplay>("digital format", 6, "-255", [](TDigitalDisplay& b) { return b.AutoFormat; }, 1),
    Byte<TBodePlot>("Bode Nyquist", 5, "257", [](TBodePlot& b) { return b.NyquistDown; }, 1),
    Byte<TBodePlot>("Bode grid", 6, "300", [](TBodePlot& b) { return b.GridDown; }, 44),
    Byte<TBodePlot>("Bode measuring", 7, "-1", [](TBodePlot& b) { return b.MeasureDown; }, 255),
    Byte<TBodePlot>("Bode pen", 8, "258", [](TBodePlot& b) { return b.PenWidthDown; }, 2),
    Byte<TBodePlot>("Bode auto stop", 10, "257", [](TBodePlot& b) { return b.AutoStop; }, 1),
    Byte<TRecorder>("recorder line width", 7, "258", [](TRecorder& b) { return b.LineWidth; }, 2),
    Byte<TRecorder>("recorder grid", 8, "300", [](TRecorder& b) { return b.Grid; }, 44),
    Byte<TXYPlot>("x-y scaling", 0, "300", [](TXYPlot& b) { return b.ManualScale; }, 44),
    Byte<TXYPlot>("x-y line width", 5, "256", [](TXYPlot& b) { return b.LineWidth; }, 0),
    Byte<TXYPlot>("x-y grid", 6, "-255", [](TXYPlot& b) { return b.Grid; }, 1),
    Byte<TScope>("scope line width", 5, "258", [](TScope& b) { return b.LineWidth; }, 2),
    Byte<TScope>("scope grid", 6, "256", [](TScope& b) { return b.Grid; }, 0),
    Byte<TScope>("scope colours", 7, "257", [](TScope& b) { return b.Colored; }, 1),
    Byte<TFFT>("FFT axis", 2, "256", [](TFFT& b) { return b.AutoFreq; }, 0),
    Byte<TFFT>("FFT line width", 4, "258", [](TFFT& b) { return b.LineWidth; }, 2),
    Byte<TFFT>("FFT grid", 5, "-1", [](TFFT& b) { return b.Grid; }, 255),
    Byte<TMultiPlot>("multi-plot grid", 5, "257", [](TMultiPlot& b) { return b.GridDown; }, 1),
    Byte<TMultiPlot>("multi-plot colour", 9, "256", [](TMultiPlot& b) { return b.ColorDown; }, 0),
    Byte<TBargraph>("bar marker 1", 5, "257", [](TBargraph& b) { return b.Mark1On; }, 1),
    Byte<TBargraph>("bar digital", 7, "256", [](TBargraph& b) { return b.ShowDigital; }, 0),
    Byte<TBargraph>("bar maximum", 9, "-255", [](TBargraph& b) { return b.MaxMarkerOn; }, 1),
    Byte<TVeMessage>("message priority", 4, "258", [](TVeMessage& b) { return b.OnPriority; }, 2),
    Byte<TVeMessage>("message priority off", 5, "-1", [](TVeMessage& b) { return b.OffPriority; }, 255),
    Byte<TStatusDisplay>("lamp mode", 0, "257", [](TStatusDisplay& b) { return b.OnAbove; }, 1),
    Byte<TStatusDisplay>("ON lamp", 2, "259", [](TStatusDisplay& b) { return b.OnLamp; }, 3),
    Byte<TStatusDisplay>("OFF lamp", 3, "-250", [](TStatusDisplay& b) { return b.OffLamp; }, 6),
    Byte<TSimCancel>("cancel mode", 0, "256", [](TSimCancel& b) { return b.CancelMode; }, 0),
    Byte<TTabFileOutput>("table time column", 3, "257", [](TTabFileOutput& b) { return b.TimeColumn; }, 1),
};

// Each case writes a default block, swaps one item for a larger number, reads that into a fresh
// block, and checks the field. Where `Saved` is set, it also checks that a save writes back the
// byte.
TEST(ByteItems, LargerNumbersKeepTheirLowByte) {
  for (const ByteCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    std::unique_ptr<model::TBlock> written(c.Make(&f.Form));
    const std::string stored = WithItem(RecordOf(*written), c.Item, c.Stored);
    // An empty result means `c.Item` lies beyond the block's own items.
    ASSERT_FALSE(stored.empty());
    // A second, untouched block, so the field it ends up with can only come from the edited
    // record.
    std::unique_ptr<model::TBlock> read(c.Make(&f.Form));
    ASSERT_NO_THROW(ReadRecord(*read, stored));
    EXPECT_EQ(c.Field(*read), c.Read);
    // The byte is what a save writes back.
    if (c.Saved) {
      // Header lines are dropped because they hold the block's place in the list. The expected
      // save is the edited record with the large number replaced by its byte, for example "300"
      // written back as "44".
      EXPECT_EQ(WithoutHeader(RecordOf(*read)), WithoutHeader(WithItem(stored, c.Item, std::to_string(c.Read))));
    }
  }
}

// The same items, each replaced by "x", must make the read throw `ERecordError`.
TEST(ByteItems, MissingOrMalformedNumbersStillRefuseTheRecord) {
  for (const ByteCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    std::unique_ptr<model::TBlock> written(c.Make(&f.Form));
    const std::string stored = WithItem(RecordOf(*written), c.Item, "x");
    std::unique_ptr<model::TBlock> read(c.Make(&f.Form));
    EXPECT_THROW(ReadRecord(*read, stored), model::ERecordError);
  }
}

// A lamp index is a byte too, also one that names no lamp picture (the window draws the grey
// lamp for it): its low byte is read and written back.
TEST(ByteItems, LampWithoutAPictureReadsAsItsByte) {
  struct Case {
    const char* Stored;
    uint8_t Lamp;
  } cases[] = {{"7", 7}, {"263", 7}, {"-1", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    TDisplayForm f;
    TStatusDisplay written(&f.Form);
    TStatusDisplay read(&f.Form);
    const std::string stored = WithItem(RecordOf(written), 2, c.Stored);
    ASSERT_NO_THROW(ReadRecord(read, stored));
    EXPECT_EQ(read.OnLamp, c.Lamp);
    // The saved record must hold the byte itself, so "263" is written back as "7".
    EXPECT_EQ(WithoutHeader(RecordOf(read)), WithoutHeader(WithItem(stored, 2, std::to_string(c.Lamp))));
  }
}

}  // namespace
}  // namespace velix::display::test
