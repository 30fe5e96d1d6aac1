// Records of the display and file-output blocks: written, read back and written again they
// give the same bytes; the exact layout of the lines that other programs' files hold.
#include <functional>

#include "blocks/display/Bargraph.h"
#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// The lines after the base record (six lines once the header line is gone).
std::string OwnLines(const std::string& record) {
  // The base record takes six lines, so after six passes `at` stands at the start of the seventh
  // line. Each pass jumps two bytes past the next CRLF.
  size_t at = 0;
  for (int i = 0; i < 6; ++i) at = record.find("\r\n", at) + 2;
  return record.substr(at);
}

TEST(DisplayRecords, TimePlotRoundTripAndLayout) {
  TDisplayForm f;
  auto* a = Add(f.Form, new TZeitverlauf(&f.Form));
  auto* b = Add(f.Form, new TZeitverlauf(&f.Form));
  a->BlockName = "Plot";
  a->Plot.ManualScaling = 0;
  a->Plot.TMin = 0.5f, a->Plot.TMax = 20;
  a->Plot.YMin[2] = 0.01L, a->Plot.YMax[2] = 100, a->Plot.LogScale[2] = 1;
  a->Plot.LineWidth = 2, a->Plot.Grid = 1, a->Plot.OneDiagram = 0;
  a->Window = {"Plot", 600, 300, 400, 250, false, false};
  a->Plot.ToleranceRef[1] = -5, a->Plot.TolerancePercent[1] = 20, a->Plot.ToleranceOn[1] = 1;
  // RoundTrip gives the record written from a and the one written again from b after reading it.
  // Equal strings show that reading loses no item.
  const auto [first, second] = RoundTrip(*a, *b);
  EXPECT_EQ(first, second);
  const std::string own = OwnLines(first);
  // The first own line holds the single item 0 and nothing else.
  EXPECT_EQ(own.substr(0, own.find("\r\n")), "0");
  // Line 6: three-blank items, the one-blank window group, then the tolerance triples; the
  // negative reference stands after a single blank.
  const size_t l6 = own.find("2   1   0   ");
  ASSERT_NE(l6, std::string::npos);
  EXPECT_EQ(own.substr(l6, own.size() - l6),
            "2   1   0   0 600 300 400 250 -5.00000000000000E+0000 20 1  1.00000000000000E+0000 10 0"
            "  1.00000000000000E+0000 10 0\r\n");
  // Both the stored flag and the window data read back as not minimised, as a's Window was set.
  EXPECT_EQ(b->WindowMinimized, 0);
  EXPECT_EQ(b->Window.Left, 600);
  EXPECT_FALSE(b->Window.Minimized);
  EXPECT_EQ(b->Plot.LogScale[2], 1);
}

TEST(DisplayRecords, TimePlotRecordWithMissingItemIsRefused) {
  TDisplayForm f;
  auto* a = Add(f.Form, new TZeitverlauf(&f.Form));
  auto* b = Add(f.Form, new TZeitverlauf(&f.Form));
  std::string rec = RecordOf(*a);
  // rfind hits the third triple, so the cut leaves only its reference. The record then lacks two
  // items.
  rec = rec.substr(0, rec.rfind(" 10 0"));  // the last tolerance triple cut short
  // The line end is put back, so only the missing items can make the read fail.
  EXPECT_THROW(ReadRecord(*b, rec + "\r\n"), model::ERecordError);
}

// The unit runs from after its blank to the line end. An empty unit therefore still leaves the
// separating blank before CRLF, and a unit with inner blanks is kept whole.
TEST(DisplayRecords, DigitalDisplayUnitToLineEnd) {
  struct Case {
    std::string Unit;
    std::string Tail;
  } cases[] = {{"kW", " 2 0 1 7 2 kW\r\n"}, {"", " 2 0 1 7 2 \r\n"}, {"m / s ²", " 2 0 1 7 2 m / s ²\r\n"}};
  for (const Case& c : cases) {
    TDisplayForm f;
    auto* a = Add(f.Form, new TDigitalDisplay(&f.Form));
    auto* b = Add(f.Form, new TDigitalDisplay(&f.Form));
    a->ScaleFactor = 1000, a->ColorIndex = 2, a->TrendOn = 0, a->UnitText = c.Unit;
    a->Window.Left = 10, a->Window.Top = 20, a->Window.Minimized = true;
    const auto [first, second] = RoundTrip(*a, *b);
    EXPECT_EQ(first, second) << c.Unit;
    // The expected text goes through Utf8ToCp1252 because the record stores single-byte text. The
    // superscript two in the third case becomes one byte there.
    EXPECT_EQ(OwnLines(first), rtl::Utf8ToCp1252(" 1.00000000000000E+0003   1 10 20" + c.Tail)) << c.Unit;
    // Reading converts back, so the UTF-8 unit compares equal, inner blanks included.
    EXPECT_EQ(b->UnitText, c.Unit);
  }
}

TEST(DisplayRecords, MessageBlockAndVersionZero) {
  TDisplayForm f;
  f.Form.FileVersion = 300;
  auto* a = Add(f.Form, new TVeMessage(&f.Form));
  auto* b = Add(f.Form, new TVeMessage(&f.Form));
  a->OnMessage = "Kessel heiß", a->OffActive = false, a->OnPriority = 2, a->OffPlay = true;
  a->OffWavFile = "C:\\Töne\\aus.wav";
  const auto [first, second] = RoundTrip(*a, *b);
  EXPECT_EQ(first, second);
  // The lines come in this order: on text, off text, activation flags, priorities, play flags,
  // then the two sound file names. The unset one is written as an empty line.
  EXPECT_EQ(OwnLines(first), rtl::Utf8ToCp1252("Kessel heiß\r\nOFF\r\n1   0\r\n2   0\r\n0   1\r\n\r\nC:\\Töne\\aus.wav\r\n"));

  // A record of file version 0 ends after the activation line.
  TDisplayForm old;
  old.Form.FileVersion = 0;
  auto* c = Add(old.Form, new TVeMessage(&old.Form));
  const std::string full = RecordOf(*a);
  // The cut stops before the priority line, which leaves exactly what a version-0 record holds.
  const std::string rec = full.substr(0, full.find("2   0\r\n"));
  ReadRecord(*c, rec);
  // The items after the activation line keep their defaults: priority 0, no sound, no file. The
  // message text itself is still read.
  EXPECT_EQ(c->OnPriority, 0);
  EXPECT_FALSE(c->OffPlay);
  EXPECT_TRUE(c->OffWavFile.empty());
  EXPECT_EQ(c->OnMessage, "Kessel heiß");
}

TEST(DisplayRecords, FileOutputsRoundTrip) {
  TDisplayForm f;
  auto* a = Add(f.Form, new TFileOutput(&f.Form));
  auto* b = Add(f.Form, new TFileOutput(&f.Form));
  a->FileName = "D:\\Daten\\lauf{#B}.sim", a->OutputInterval = 0.25L, a->Offline = 1;
  auto [first, second] = RoundTrip(*a, *b);
  EXPECT_EQ(first, second);
  // The file name is stored as typed, case and placeholder included, on its own line. The interval
  // and the offline flag follow on the next line.
  EXPECT_EQ(OwnLines(first), "D:\\Daten\\lauf{#B}.sim\r\n 2.50000000000000E-0001   1\r\n");

  auto* t = Add(f.Form, new TTabFileOutput(&f.Form));
  auto* u = Add(f.Form, new TTabFileOutput(&f.Form));
  t->FileName = "tab{#DATE}.xls", t->TimeColumn = 3, t->SemicolonSeparator = true, t->EdgeTrigger = true;
  t->AutoFormat = false, t->FixedWidth = 8, t->FixedDecimals = 3, t->AppendToFile = true;
  std::tie(first, second) = RoundTrip(*t, *u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(OwnLines(first), "tab{#DATE}.xls\r\n 0.00000000000000E+0000   1   3   1   1   1   1 0 8 3 1\r\n");

  // An older record without the append flag keeps it off.
  const std::string full = RecordOf(*t);
  // Dropping the last four bytes removes " 1\r\n", that is, the append flag with its blank and the
  // line end. The line end is then added back.
  const std::string older = full.substr(0, full.size() - 4) + "\r\n";
  auto* v = Add(f.Form, new TTabFileOutput(&f.Form));
  // Setting the flag before reading shows that a missing item resets it to off rather than leaving
  // the old value.
  v->AppendToFile = true;
  ReadRecord(*v, older);
  EXPECT_FALSE(v->AppendToFile);
  // The item just before the dropped one is still read.
  EXPECT_EQ(v->FixedDecimals, 3);
}

// Writes only the block's documentation text into a fresh writer and returns its bytes.
std::string DocOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.WriteParToDocFile(w);
  return w.Bytes();
}

// Sinks document themselves only with the documentation option for sinks; the message block
// always does.
TEST(DisplayRecords, DocumentationTexts) {
  TDisplayForm f;
  auto* out = Add(f.Form, new TFileOutput(&f.Form));
  auto* tab = Add(f.Form, new TTabFileOutput(&f.Form));
  auto* disp = Add(f.Form, new TDigitalDisplay(&f.Form));
  auto* plot = Add(f.Form, new TZeitverlauf(&f.Form));
  auto* msg = Add(f.Form, new TVeMessage(&f.Form));
  out->FileName = "c:\\tmp\\a.sim", out->Offline = 1;
  tab->TimeColumn = 3, tab->EdgeTrigger = true;
  disp->AutoFormat = 0;
  msg->OnPriority = 2, msg->OffActive = false;
  // With DocSinks off, all four sinks give an empty string.
  for (model::TBlock* b : std::initializer_list<model::TBlock*>{out, tab, disp, plot}) EXPECT_EQ(DocOf(*b), "") << b->TypeName;
  // Only the Low->High part appears because OffActive is false. The non-ASCII letter of the label
  // is written as an RTF hex escape.
  EXPECT_EQ(DocOf(*msg), "Meldung Low->High: ON  Priorit\\'E4t: 2   ");
  f.Env.DocSinks = true;
  const std::string o = DocOf(*out), t = DocOf(*tab), d = DocOf(*disp), p = DocOf(*plot);
  // The documentation upper-cases the file name and doubles each backslash.
  EXPECT_NE(o.find("Ausgabedatei: C:\\\\TMP\\\\A.SIM"), std::string::npos) << o;
  EXPECT_NE(o.find("  Datenspeicherung: offline"), std::string::npos) << o;
  // TimeColumn 3 is documented as clock time and date. The flag defaults give tab as the separator
  // and a comma in the first column.
  EXPECT_NE(t.find("  Zeitwerte: Uhrzeit/Datum  Spaltentrennzeichen: Tabulator  Erste Spalte: Komma"), std::string::npos) << t;
  EXPECT_NE(t.find("  Triggerung: positive Flanke  Zahlen-Darstellung: autom."), std::string::npos) << t;
  EXPECT_NE(d.find("  Zahlen-Darstellung: 7.2"), std::string::npos) << d;
  // An untouched plot documents manual scaling over 0 to 10 s.
  EXPECT_EQ(p.substr(0, 46), "Skalierung: manuell  tmin\\~=\\~0  tmax\\~=\\~10  ");
  // The untouched third input documents the range -1 to 1 on a linear scale.
  EXPECT_NE(p.find("  Eingang:\\~3  ymin\\~=\\~-1  ymax\\~=\\~1  Skalierung:\\~linear"), std::string::npos) << p;
}

// The recorder and the FFT block document their reals in the general 15-digit text, whatever
// number format the user set for the program's other reals.
TEST(DisplayRecords, RecorderAndFftDocumentTheirRealsWhole) {
  TDisplayForm f;
  f.Env.DocSinks = true;
  auto* rec = Add(f.Form, new TRecorder(&f.Form));
  auto* fft = Add(f.Form, new TFFT(&f.Form));
  rec->TimePerDiv = 0.1234567890123L;
  rec->AmplPerDiv[2] = 98765.4321012345L;
  rec->OffsetDiv[3] = -1.5L;
  fft->Period = 0.1234567890123L;
  fft->AutoFreq = 0;
  fft->FreqMax = 0.1f;  // held in single precision: 15 digits show its error
  const std::string r = DocOf(*rec), t = DocOf(*fft);
  // Position 0 means the documentation opens with the time base, before the first channel.
  EXPECT_EQ(r.find("Zeitablenkung:\\~0.1234567890123\\~s/DIV  Kanal:\\~1"), 0u) << r;
  EXPECT_NE(r.find("  Kanal:\\~2  Empfindlichkeit:\\~98765.4321012345\\~/DIV"), std::string::npos) << r;
  EXPECT_NE(r.find("  Offset:\\~-1.5\\~DIV"), std::string::npos) << r;
  // The FFT documentation likewise starts with the period in 15-digit text.
  EXPECT_EQ(t.find("T\\~=\\~0.1234567890123  St"), 0u) << t;
  EXPECT_NE(t.find("  Frequenzachse bis w\\~=\\~0.100000001490116"), std::string::npos) << t;
}

// Texts the user typed (units, messages, captions, file names) reach the documentation as
// literal text: a brace or a backslash in them is escaped, so the document's groups stay whole.
TEST(DisplayRecords, UserTextsAreEscapedInTheDocumentation) {
  struct Case {
    const char* Name;
    std::function<model::TBlock*(TMainForm*)> Make;
    const char* Expected;  // the RTF the text gives
  } cases[] = {
      {"analog meter unit",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TAnalogDisplay(f);
         // A closing brace, a backslash and an opening brace together: each must come out escaped.
         b->UnitText = "}\\x{";
         return b;
       },
       R"(  Einheit: \}\\x\{)"},
      {"digital display unit",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TDigitalDisplay(f);
         b->UnitText = "{m}";
         return b;
       },
       R"(  Einheit: \{m\})"},
      {"bar graph unit",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TBargraph(f);
         b->UnitText = "m\\s}";
         return b;
       },
       R"(  Einheit: m\\s\})"},
      {"message texts",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TVeMessage(f);
         // The off message is set as well, but only the Low->High text is checked here. The next
         // case checks the off text alone.
         b->OnMessage = "Druck {hoch}", b->OffActive = true, b->OffMessage = "\\par";
         return b;
       },
       R"(Meldung Low->High: Druck \{hoch\})"},
      {"message text with a control word",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TVeMessage(f);
         // "\par" would be an RTF control word if copied raw. The expected text shows the
         // backslash doubled, so it stays literal.
         b->OffActive = true, b->OffMessage = "\\par";
         return b;
       },
       R"(Meldung High->Low: \\par)"},
      {"lamp texts",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TStatusDisplay(f);
         b->OnText = "{EIN", b->OffText = "AUS}";
         return b;
       },
       R"(  Text EIN-Zustand: \{EIN  Text AUS-Zustand: AUS\})"},
      {"button captions",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TVeButton(f);
         b->OnCaption = "{", b->OffCaption = "}";
         return b;
       },
       R"(  Text EIN-Zustand: \{  Text AUS-Zustand: \})"},
      {"signal file with a batch placeholder",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TFileOutput(f);
         b->FileName = "c:\\daten\\lauf{#b}.sim";
         // The lower-case name comes out upper-cased, with backslashes doubled and the
         // placeholder's braces escaped.
         return b;
       },
       R"(Ausgabedatei: C:\\DATEN\\LAUF\{#B\}.SIM)"},
      {"table file with a date placeholder",
       [](TMainForm* f) -> model::TBlock* {
         auto* b = new TTabFileOutput(f);
         b->FileName = "d:\\t{#DATE}.xls";
         return b;
       },
       R"(Ausgabedatei: D:\\T\{#DATE\}.XLS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    f.Env.DocSinks = true;
    std::unique_ptr<model::TBlock> b(c.Make(&f.Form));
    // DocSinks is on, so each sink writes its parameters and the user text reaches the document.
    const std::string doc = DocOf(*b);
    EXPECT_NE(doc.find(c.Expected), std::string::npos) << doc;
    // No brace opens or closes a group.
    for (size_t i = 0; i < doc.size(); ++i) {
      if (doc[i] == '\\') {
        ++i;
        continue;
      }
      // A brace reached here was not escaped and would open or close an RTF group.
      EXPECT_TRUE(doc[i] != '{' && doc[i] != '}') << doc;
    }
  }
}

}  // namespace
}  // namespace velix::display::test
