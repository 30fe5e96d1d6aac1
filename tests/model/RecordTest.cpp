// Records of blocks, dynamic blocks, connections, export parameters, annotations, frames and
// placeholders: byte-exact round trips and the reading rules of older file versions.
#include <gtest/gtest.h>

#include <functional>

#include "ModelFixture.h"
#include "model/RecordBounds.h"
#include "model/DynamicBlock.h"
#include "model/ExportPar.h"
#include "model/Frame.h"
#include "model/PlaceholderBlock.h"
#include "model/TextBlock.h"
#include "platform/RecordingCanvas.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

// Version given to most forms so readers take the newest record layout; the tests set 0, 1, 31,
// 143, 144, 150 and 201 where they check older reading rules.
constexpr int kCurrentVersion = 268;

// Writes a block, reads lines 3.. back into a fresh block of the same class, writes again.
template <class B, class Make>
void ExpectBlockRoundTrip(TMainForm& form, B& original, Make make) {
  // The first writing is the reference text, and the second writing at the end must match it byte
  // for byte.
  const std::string first = Written([&](rtl::TTextWriter& w) { original.WriteToFile(w); });
  rtl::TTextReader r = ReaderOf(first);
  // Skips the "[Block #n]" header and the type-id/type-name line, since a block's ReadFromFile
  // starts at the name line, as the other tests show by feeding "N\r\n..." directly.
  r.ReadLn();
  r.ReadLn();
  // make must return a new heap block of class B; the helper adds it to the form, reads into it
  // and deletes it at the end.
  B* copy = make();
  form.BlockList.Add(copy);
  copy->ReadFromFile(r);
  EXPECT_FALSE(r.Failed());
  // Eof shows the reader took exactly the record's lines and left nothing unread after them.
  EXPECT_TRUE(r.Eof());
  // The copy is the next block; put it at the original's number for the comparison.
  form.BlockList.Remove(copy);
  // The header carries the block's number ("[Block #3]" for the fourth block), so the copy must
  // sit at the original's index or the first line would differ; the original keeps its index
  // because the copy was appended after it.
  form.BlockList.Insert(original.GetIndex(), copy);
  const std::string second = Written([&](rtl::TTextWriter& w) { copy->WriteToFile(w); });
  EXPECT_EQ(second, first);
  // Taken out of the list before delete, so the form holds no pointer to the freed copy.
  form.BlockList.Remove(copy);
  delete copy;
}

}  // namespace

TEST(BlockRecord, WritesTheSevenLines) {
  TMainForm form;
  // Three earlier blocks give the block under test index 3, which shows in its header.
  for (int i = 0; i < 3; ++i) AddBlock(form, 0, 0);
  TBlock* b = AddBlock(form, 200, 100);
  // After the header come type id and type name, the name, the rectangle with size percentage,
  // inputs, outputs and the flags line; the right edge 271 is 200 + 72 - 1 for the 72-wide face.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { b->WriteToFile(w); }),
            "[Block #3]\r\n314   PT1\r\nPT1\r\n200 100 271 151  100\r\n1\r\n1\r\n0 0 0   0\r\n");
}

TEST(BlockRecord, RoundTripKeepsEveryField) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  TBlock* b = AddBlock(form, 120, 340, 3, 2);
  // A non-ASCII name checks that the name line survives the round trip byte for byte.
  b->BlockName = "Regler Ölstand";
  b->SetSizePercent(60, false);
  b->Rotated = true;
  b->Passive = true;
  b->SetGenerateCode(5);
  b->ParamIdent = 17;
  // The lambda builds a bare PT1 block with default geometry, so every field compared comes from
  // the record.
  ExpectBlockRoundTrip(form, *b, [&] { return new TBlock(&form, "PT1", 314, 0, 0, 0, 0, 72, 52, false, -1); });
}

TEST(BlockRecord, OldVersionsAndOptionalFields) {
  struct Case {
    int version;
    const char* lines;
    int width, height, percent, generateCode, paramIdent;
  };
  // Version 1 gives width 81 - 10 + 1 = 72, version 0 gives 81 - 10 = 71. Percentages 1..4 are
  // classes (2 loads as 80, 4 as 50), larger numbers are taken as they are (75). The flags line
  // may stop after two numbers, or carry a generate code and a param ident with trailing spaces;
  // missing fields load as 0.
  const Case cases[] = {
      {1, "N\r\n10 20 81 71  2\r\n1\r\n1\r\n1 0\r\n", 72, 52, 80, 0, 0},
      {0, "N\r\n10 20 81 71  2\r\n1\r\n1\r\n1 0\r\n", 71, 51, 80, 0, 0},
      {1, "N\r\n10 20 81 71  4\r\n1\r\n1\r\n1 0 1\r\n", 72, 52, 50, 1, 0},
      {1, "N\r\n10 20 81 71  75\r\n1\r\n1\r\n1 0 7   3  \r\n", 72, 52, 75, 7, 3},
  };
  // A fresh form for each case keeps the version and the block numbering from leaking between
  // cases.
  for (const Case& c : cases) {
    TMainForm form;
    form.FileVersion = c.version;
    TBlock* b = AddBlock(form, 0, 0);
    rtl::TTextReader r = ReaderOf(c.lines);
    b->ReadFromFile(r);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(b->xPos, 10);
    EXPECT_EQ(b->Width, c.width);
    EXPECT_EQ(b->Height, c.height);
    EXPECT_EQ(b->SizePercent, c.percent);
    EXPECT_TRUE(b->Rotated);
    EXPECT_EQ(b->GenerateCode(), c.generateCode);
    EXPECT_EQ(b->ParamIdent, c.paramIdent);
  }
}

TEST(BlockRecord, PinCountsOutsideTheArraysRefuseTheFile) {
  // 51 inputs and 255 outputs lie beyond the pin slots; -1 has the low byte 255 and is refused the
  // same way.
  for (const char* lines : {"N\r\n0 0 71 51  100\r\n51\r\n1\r\n0 0\r\n",
                            "N\r\n0 0 71 51  100\r\n1\r\n255\r\n0 0\r\n",
                            "N\r\n0 0 71 51  100\r\n-1\r\n1\r\n0 0\r\n"}) {
    TMainForm form;
    form.FileVersion = kCurrentVersion;
    TBlock* b = AddBlock(form, 0, 0);
    rtl::TTextReader r = ReaderOf(lines);
    EXPECT_THROW(b->ReadFromFile(r), ERecordError) << lines;
  }
}

// The rectangle and any size percentage are taken as read (classes 1..4 mapped), as far as the
// face's sums stay inside int32.
TEST(BlockRecord, RectangleAndSizeLoadUpToTheRecordRange) {
  // Width stays 72 in every loading case. A right edge of 536870911 loads and one of 536870912
  // refuses the file, as does a left edge of -536870912. The percentage boundary lies between
  // 58802900 and 58803000, on both signs.
  const struct {
    const char* line;
    bool loads;
    int x, percent;
  } cases[] = {
      {"40000 100 40071 151  100", true, 40000, 100},
      {"-40000 100 -39929 151  100", true, -40000, 100},
      {"10 20 81 71  2000", true, 10, 2000},
      {"10 20 81 71  100000", true, 10, 100000},
      {"10 20 81 71  0", true, 10, 0},
      {"10 20 81 71  -50", true, 10, -50},
      {"10 20 81 71  3", true, 10, 60},
      {"10 20 81 71  58802900", true, 10, 58802900},
      {"10 20 81 71  58803000", false, 0, 0},
      {"10 20 81 71  -58803000", false, 0, 0},
      {"536870840 0 536870911 51  100", true, 536870840, 100},
      {"536870841 0 536870912 51  100", false, 0, 0},
      {"-536870912 0 -536870841 51  100", false, 0, 0},
  };
  for (const auto& c : cases) {
    TMainForm form;
    form.FileVersion = kCurrentVersion;
    TBlock* b = AddBlock(form, 0, 0);
    // Wraps the rectangle line in a minimal record: name "N", one input, one output and a
    // two-number flags line.
    rtl::TTextReader r = ReaderOf(std::string("N\r\n") + c.line + "\r\n1\r\n1\r\n0 0\r\n");
    if (!c.loads) {
      EXPECT_THROW(b->ReadFromFile(r), ERecordError) << c.line;
      continue;
    }
    // ASSERT stops the case on a throw, so the field checks never run on a half-read block.
    ASSERT_NO_THROW(b->ReadFromFile(r)) << c.line;
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(b->xPos, c.x) << c.line;
    EXPECT_EQ(b->Width, 72) << c.line;
    EXPECT_EQ(b->SizePercent, c.percent) << c.line;
  }
}

TEST(BlockRecord, StateSection) {
  TMainForm form;
  TBlock* b = AddBlock(form, 0, 0, 1, 2);
  b->Outputs[1] = 1e-5L;
  b->Outputs[2] = 0.1L;
  std::vector<std::string> list;
  // Without the flag only the header, Name and Type lines are written; with it the output values
  // follow as Out1, Out2.
  b->StateToFile(list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"[Block #0]", "Name= PT1", "Type= PT1"}));
  list.clear();
  b->StateToFile(list, true);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3], "Out1= 1E-5");  // never a display format that would write 0.000
  EXPECT_EQ(list[4], "Out2= 0.1");
  // Builds a lookup that answers only key "Type" in section "Block #0" and gives an empty string
  // for everything else.
  auto ini = [](std::string type) {
    return [type](std::string_view section, std::string_view key) {
      return section == "Block #0" && key == "Type" ? type : std::string();
    };
  };
  // FileToState accepts only a stored type that equals the block's type exactly: "pt1" differs in
  // case and the empty string is refused.
  EXPECT_TRUE(b->FileToState(ini("PT1")));
  EXPECT_FALSE(b->FileToState(ini("pt1")));
  EXPECT_FALSE(b->FileToState(ini("")));
}

namespace {
// Gives the dynamic block a concrete constructor: type id 315, type name "PT2", one input, one
// output.
struct TestDynamic : TDynamicBlock {
  explicit TestDynamic(TMainForm* f)
      : TDynamicBlock(f, "PT2", 315, 1, 1, 0, 0, 72, 52, false, -1) {}
};
}  // namespace

TEST(DynamicRecord, InitialStateLineRoundTripAndOldVersions) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  auto* d = new TestDynamic(&form);
  form.BlockList.Add(d);
  // The eight values are i - 1/(3i): i = 1 gives 0.666..., i = 2 gives 1.8333..., the two numbers
  // the text check expects at fifteen significant digits and a four-digit exponent.
  for (int i = 1; i <= 8; ++i) At(d->X, i) = -1.0L / (3 * i) + i;
  d->StateToInitialValues();
  const std::string text = Written([&](rtl::TTextWriter& w) { d->WriteToFile(w); });
  EXPECT_NE(text.find("\r\n 6.66666666666667E-0001   1.83333333333333E+0000  "), std::string::npos);
  ExpectBlockRoundTrip(form, *d, [&] { return new TestDynamic(&form); });

  // Version 31: the base record is followed directly by the next record.
  form.FileVersion = 31;
  auto* old = new TestDynamic(&form);
  form.BlockList.Add(old);
  // At version 31 the record ends with the flags line, so the reader must leave "[Block #1]" for
  // the next record.
  rtl::TTextReader r = ReaderOf("N\r\n0 0 71 51  100\r\n1\r\n1\r\n0 0 0   0\r\n[Block #1]\r\n");
  old->ReadFromFile(r);
  EXPECT_EQ(r.ReadLn(), "[Block #1]");
  // With no initial-state line read, every value checked stays zero.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(At(old->X0, i), 0.0L);
}

TEST(ConnectionRecord, WritesAndReadsBack) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  TBlock* a = AddBlock(form, 0, 0);
  AddBlock(form, 100, 0);
  TBlock* c = AddBlock(form, 200, 0, 2, 1);
  // The unused block at index 1 makes source 0 and destination 2 distinguishable in the written
  // indexes.
  TConnection* conn = Connect(form, a, 1, c, 1, 16711680);
  // Fields: source block, output pin, destination block, input pin, colour, routing mode -1 and
  // sixteen route numbers, with a trailing space.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { conn->WriteToFile(w); }),
            "[Connection #0]\r\n0   1   2   1   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n");

  TConnection* manual = Connect(form, a, 1, c, 2, RGB(255, 0, 0));
  manual->RoutingMode = 3;
  for (int k = 1; k <= 8; ++k) manual->Points[k] = {10 * k, 7 * k + 1};
  // Eight points give the sixteen route numbers, each pair distinct so order errors would show.
  const std::string first = Written([&](rtl::TTextWriter& w) { manual->WriteToFile(w); });
  // Clearing the input makes the read itself restore c's input 2 from a.
  c->Inputs[2] = {};
  auto* back = new TConnection(&form, nullptr, 0, 0);
  // Inserted at index 1 so the written header number matches manual's; manual moves to index 2. At
  // the current version the connection reader takes its own header line, so the text is read from
  // its first line.
  form.ConnList.Insert(1, back);
  rtl::TTextReader r = ReaderOf(first);
  back->ReadFromFile(r);
  EXPECT_EQ(c->Inputs[2].Source, a);
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { back->WriteToFile(w); }), first);
}

TEST(ConnectionRecord, ShortLinesTakeDefaults) {
  struct Case {
    const char* line;
    TColor colour;
    int mode;
  };
  // Four numbers load the default colour RGB(0, 0, 255) and mode -1; a colour alone keeps mode -1;
  // full lines keep their mode.
  const Case cases[] = {{"0   1   1   1\r\n", RGB(0, 0, 255), -1},
                        {"0   1   1   1   255\r\n", 255, -1},
                        {"0   1   1   1   255   -1   1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 \r\n", 255, -1},
                        {"0   1   1   1   255   2   1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 \r\n", 255, 2}};
  for (const Case& c : cases) {
    TMainForm form;
    form.FileVersion = 0;  // numbers follow at once
    TBlock* a = AddBlock(form, 0, 0);
    TBlock* b = AddBlock(form, 200, 0);
    auto* conn = new TConnection(&form, nullptr, 0, 0);
    form.ConnList.Add(conn);
    rtl::TTextReader r = ReaderOf(c.line);
    conn->ReadFromFile(r);
    EXPECT_EQ(conn->Colour, c.colour) << c.line;
    EXPECT_EQ(conn->RoutingMode, c.mode) << c.line;
    EXPECT_EQ(b->Inputs[1].Source, a);
  }
}

TEST(ConnectionRecord, BreachesRefuseTheFile) {
  // Input pin 51, output pin 0, destination block 5 of two, and routing modes 9 and 127 each
  // refuse the line.
  for (const char* line : {"0   1   1   51   255\r\n", "0   0   1   1   255\r\n", "0   1   5   1\r\n",
                           "0   1   1   1   255   9   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n",
                           "0   1   1   1   255   127   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"}) {
    TMainForm form;
    AddBlock(form, 0, 0);
    TBlock* b = AddBlock(form, 200, 0);
    auto* conn = new TConnection(&form, nullptr, 0, 0);
    form.ConnList.Add(conn);
    rtl::TTextReader r = ReaderOf(line);
    EXPECT_THROW(conn->ReadFromFile(r), ERecordError) << line;
    // A refused line leaves every input slot of the destination unfed.
    for (int i = 1; i <= kMaxPins; ++i) EXPECT_EQ(b->Inputs[i].Source, nullptr);
  }
  // A second record for an input already fed is read too: the later one is the value path.
  TMainForm form;
  TBlock* a = AddBlock(form, 0, 0);
  TBlock* b = AddBlock(form, 200, 0);
  TBlock* c = AddBlock(form, 400, 0);
  for (int k = 0; k < 2; ++k) form.ConnList.Add(new TConnection(&form, nullptr, 0, 0));
  // Both records feed input 1 of block 2, first from block 0, then from block 1.
  rtl::TTextReader r = ReaderOf("0   1   2   1\r\n1   1   2   1\r\n");
  form.ConnList.Get(0)->ReadFromFile(r);
  ASSERT_NO_THROW(form.ConnList.Get(1)->ReadFromFile(r));
  // The later record wins the input, while each connection keeps the blocks its own record named.
  EXPECT_EQ(c->Inputs[1].Source, b);
  EXPECT_EQ(form.ConnList.Get(0)->SourceBlock, a);
  EXPECT_EQ(form.ConnList.Get(1)->DestBlock, c);
}

// Route points are taken as far as sums of two of them stay inside int32.
TEST(ConnectionRecord, RoutePointsLoadUpToTheRecordRange) {
  const struct {
    const char* point;
    bool loads;
  } cases[] = {{"40000", true}, {"-40000", true}, {"536870911", true}, {"-536870911", true},
               {"536870912", false}, {"-536870912", false}};
  for (const auto& c : cases) {
    TMainForm form;
    AddBlock(form, 0, 0);
    TBlock* b = AddBlock(form, 200, 0);
    auto* conn = new TConnection(&form, nullptr, 0, 0);
    form.ConnList.Add(conn);
    rtl::TTextReader r =
        ReaderOf(std::string("0   1   1   1   255   1   ") + c.point + " 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
    if (!c.loads) {
      EXPECT_THROW(conn->ReadFromFile(r), ERecordError) << c.point;
      continue;
    }
    ASSERT_NO_THROW(conn->ReadFromFile(r)) << c.point;
    // A point that loads is kept as the exact number read.
    EXPECT_EQ(std::to_string(conn->Points[1].X), c.point);
    EXPECT_EQ(b->Inputs[1].Source, form.BlockList.Get(0));
  }
}

TEST(ExportParRecord, AllKindsRoundTrip) {
  TExportPar f, i, b;
  f.BlockName = "Strecke";
  f.TypeId = 314;
  f.ParamName = "Zeitkonstante T";
  f.ParamIndex = 2;
  f.Kind = 'F';
  f.FloatMin = 0;
  f.FloatMax = 10;
  f.FloatValue = 0.25L;
  i = TExportPar();
  // Assign copies f's fields; only kind, index and the integer range and value are changed
  // afterwards.
  i.Assign(f);
  i.Kind = 'I';
  i.ParamIndex = 3;
  i.IntMin = -5;
  i.IntMax = 5;
  i.IntValue = -2;
  // b is assigned from f as well, then switched to kind 'B' with a switch value of 1.
  b.Assign(f);
  b.Kind = 'B';
  b.ParamIndex = 4;
  b.SwitchValue = 1;
  // Six lines follow the header: block name, type id, parameter name, index, kind letter and, for
  // 'F', minimum, maximum and value in E notation.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { f.WriteToFile(w); }),
            "[Export Parameter]\r\nStrecke\r\n314\r\nZeitkonstante T\r\n2\r\nF\r\n"
            " 0.00000000000000E+0000    1.00000000000000E+0001    2.50000000000000E-0001\r\n");
  for (const TExportPar* p : {&f, &i, &b}) {
    const std::string text = Written([&](rtl::TTextWriter& w) { p->WriteToFile(w); });
    TExportPar back;
    rtl::TTextReader r = ReaderOf(text);
    back.ReadFromFile(r);
    EXPECT_TRUE(r.Eof());
    EXPECT_TRUE(back.SameParameter(*p));
    EXPECT_EQ(Written([&](rtl::TTextWriter& w) { back.WriteToFile(w); }), text);
  }
  // The documentation line shows the value briefly (0.25, not E notation) and ends with an RTF
  // line break.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { f.WriteToDocFile(w); }),
            "Block: Strecke   Parameter: Zeitkonstante T   Wert: 0.25\\line ");
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { i.WriteToDocFile(w); }),
            "Block: Strecke   Parameter: Zeitkonstante T   Wert: -2\\line ");
  TExportPar wide;
  // A switch value of 256 keeps only its low byte.
  rtl::TTextReader r = ReaderOf("[Export Parameter]\r\nX\r\n1\r\nS\r\n1\r\nB\r\n256\r\n");
  wide.ReadFromFile(r);
  EXPECT_EQ(wide.SwitchValue, 0);  // the low byte
}

// A kind without values (another letter, a letter outside ASCII, an empty line) has no value
// line: what is written reads back as it was, and the record after it is read in its place.
TEST(ExportParRecord, KindsWithoutValuesRoundTripBeforeTheNextRecord) {
  // next is written after the odd record; reading it back intact shows the odd record took no line
  // of its own beyond the kind line.
  const TExportPar next = [] {
    TExportPar p;
    p.BlockName = "Regler", p.TypeId = 313, p.ParamName = "K", p.ParamIndex = 1, p.Kind = 'I';
    p.IntMin = 0, p.IntMax = 9, p.IntValue = 7;
    return p;
  }();
  // The last line looks like a value line but stands where the kind letter is read.
  for (const char* kindLine : {"X", "\xC3\xA4", "", " 5.0E-0001    1.0E-0001"}) {
    SCOPED_TRACE(kindLine);
    rtl::TTextReader in = ReaderOf(std::string("[Export Parameter]\r\nStrecke\r\n314\r\nT\r\n2\r\n") + kindLine + "\r\n");
    TExportPar odd;
    odd.ReadFromFile(in);
    const std::string text = Written([&](rtl::TTextWriter& w) {
      odd.WriteToFile(w);
      next.WriteToFile(w);
    });
    rtl::TTextReader r = ReaderOf(text);
    TExportPar back, after;
    back.ReadFromFile(r);
    after.ReadFromFile(r);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(back.Kind, odd.Kind);
    EXPECT_TRUE(back.SameParameter(odd));
    EXPECT_TRUE(after.SameParameter(next));
    EXPECT_EQ(after.IntValue, 7);
    EXPECT_EQ(Written([&](rtl::TTextWriter& w) {
                back.WriteToFile(w);
                after.WriteToFile(w);
              }),
              text);
  }
}

TEST(TextBlockRecord, RoundTripAndVersions) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  auto* t = new TTextBlock(&form, -1, false);
  form.BlockList.Add(t);
  EXPECT_EQ(t->TypeName, "Text");
  EXPECT_EQ(t->xPos, 25);
  // The CRLF inside the text is written as \a so the text stays on one record line.
  t->Text = "Erste Zeile\r\nzweite Zeile";
  t->Framed = true;
  t->TextColour = clNavy;
  t->BackColour = clYellow;
  t->Alignment = 2;
  t->FontName = "Courier New";
  const std::string text = Written([&](rtl::TTextWriter& w) { t->WriteToFile(w); });
  // The line holds font size 10, text colour clNavy (8388608), alignment 2, a 0, back colour
  // clYellow (65535) and framed 1, then the font name on its own line.
  EXPECT_NE(text.find("\r\nErste Zeile\azweite Zeile\r\n10   8388608   2   0   65535   1\r\nCourier New\r\n"),
            std::string::npos);
  ExpectBlockRoundTrip(form, *t, [&] { return new TTextBlock(&form, -1, false); });

  struct Case {
    int version;
    const char* lines;
    int fontSize;
    TColor colour;
    bool framed;
    const char* font;
  };
  // Base record of a text block: type line "T", rectangle 0 0 39 19, no inputs, no outputs, flags.
  const char* base = "T\r\n0 0 39 19  100\r\n0\r\n0\r\n0 0\r\n";
  // At version 0 the size read as 10 loads as 6; colour 3 loads as clNavy up to version 143 and as
  // 3 from 144; only version 201 reads back colour, framed flag and a font line, the earlier ones
  // keep "ARIAL".
  const Case cases[] = {{0, "Hallo\r\n10   3\r\n", 6, clNavy, false, "ARIAL"},
                        {143, "Hallo\r\n10   3   1   0\r\n", 10, clNavy, false, "ARIAL"},
                        {144, "Hallo\r\n10   3   1   0\r\n", 10, 3, false, "ARIAL"},
                        {201, "Hallo\r\n10   3   1   0   255   1\r\nTimes\r\n", 10, 3, true, "Times"}};
  for (const Case& c : cases) {
    TMainForm f;
    f.FileVersion = c.version;
    auto* tb = new TTextBlock(&f, -1, false);
    f.BlockList.Add(tb);
    rtl::TTextReader r = ReaderOf(std::string(base) + c.lines);
    tb->ReadFromFile(r);
    EXPECT_FALSE(r.Failed()) << c.version;
    EXPECT_EQ(tb->Text, "Hallo");
    EXPECT_EQ(tb->FontSize, c.fontSize) << c.version;
    EXPECT_EQ(tb->TextColour, c.colour) << c.version;
    EXPECT_EQ(tb->Framed, c.framed) << c.version;
    EXPECT_EQ(tb->FontName, c.font) << c.version;
  }
}

// A pin count is a byte: the low byte of the number read is kept, and only a byte beyond the
// 50 pin slots refuses the file.
TEST(BlockRecord, PinCountsKeepTheirLowByte) {
  const struct {
    const char* inputs;
    const char* outputs;
    int expectInputs, expectOutputs;
  } cases[] = {{"300", "1", 44, 1}, {"256", "306", 0, 50}, {"-256", "2", 0, 2}, {"50", "0", 50, 0}};
  for (const auto& c : cases) {
    TMainForm form;
    form.FileVersion = kCurrentVersion;
    TBlock* b = AddBlock(form, 0, 0);
    rtl::TTextReader r =
        ReaderOf(std::string("N\r\n0 0 71 51  100\r\n") + c.inputs + "\r\n" + c.outputs + "\r\n0 0\r\n");
    ASSERT_NO_THROW(b->ReadFromFile(r)) << c.inputs << " " << c.outputs;
    EXPECT_EQ(b->NumInputs, c.expectInputs) << c.inputs;
    EXPECT_EQ(b->NumOutputs, c.expectOutputs) << c.outputs;
  }
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  TBlock* b = AddBlock(form, 0, 0);
  rtl::TTextReader r = ReaderOf("N\r\n0 0 71 51  100\r\n307\r\n1\r\n0 0\r\n");  // low byte 51
  EXPECT_THROW(b->ReadFromFile(r), ERecordError);
}

// A face may be empty or of negative size (a framed annotation with a negative font size, a
// negative percentage); the reader takes what the writer writes, within the record range.
TEST(BlockRecord, FacesOfNegativeSizeLoad) {
  const struct {
    int version;
    const char* rect;
    bool loads;
    int width, height;
  } cases[] = {
      {kCurrentVersion, "10 20 -9 71", true, -18, 52},
      {kCurrentVersion, "10 20 81 0", true, 72, -19},
      {kCurrentVersion, "10 20 9 19", true, 0, 0},
      {0, "10 20 -9 0", true, -19, -20},
      {kCurrentVersion, "536870911 0 1 51", true, -536870909, 52},
      {kCurrentVersion, "536870911 0 -3 51", false, 0, 0},
      {kCurrentVersion, "-536870911 0 536870911 51", false, 0, 0},
  };
  for (const auto& c : cases) {
    TMainForm form;
    form.FileVersion = c.version;
    TBlock* b = AddBlock(form, 0, 0);
    rtl::TTextReader r = ReaderOf(std::string("N\r\n") + c.rect + "  100\r\n1\r\n1\r\n0 0\r\n");
    if (!c.loads) {
      EXPECT_THROW(b->ReadFromFile(r), ERecordError) << c.rect;
      continue;
    }
    ASSERT_NO_THROW(b->ReadFromFile(r)) << c.rect;
    EXPECT_EQ(b->Width, c.width) << c.rect;
    EXPECT_EQ(b->Height, c.height) << c.rect;
    // Written again, the record holds the rectangle it was read from.
    rtl::TTextReader again = ReaderOf(Written([&](rtl::TTextWriter& w) { b->WriteToFile(w); }));
    again.ReadLn();
    again.ReadLn();
    // The writer always writes the current layout, so the re-read must use the current version
    // even for the version 0 case.
    form.FileVersion = kCurrentVersion;
    TBlock* copy = AddBlock(form, 0, 0);
    ASSERT_NO_THROW(copy->ReadFromFile(again)) << c.rect;
    EXPECT_EQ(copy->GetDiagramRect(), b->GetDiagramRect()) << c.rect;
  }
}

// Any font size whose face arithmetic stays within the integers loads; only one beyond a
// quarter of the integer range refuses the file.
TEST(TextRecord, FontSizesLoadUpToWhereTheFaceWouldOverflow) {
  const char* base = "T\r\n0 0 39 19  100\r\n0\r\n0\r\n0 0\r\n";
  const struct {
    const char* Size;
    bool Loads;
  } cases[] = {{"1001", true}, {"-12", true}, {"536870911", true}, {"536870912", false}, {"-536870912", false}};
  for (const auto& c : cases) {
    TMainForm f;
    f.FileVersion = 201;
    auto* tb = new TTextBlock(&f, -1, false);
    f.BlockList.Add(tb);
    rtl::TTextReader r = ReaderOf(std::string(base) + "Hallo\r\n" + c.Size + "   3   1   0   255   1\r\nArial\r\n");
    if (c.Loads) {
      tb->ReadFromFile(r);
      // A loading size is kept as the exact number read.
      EXPECT_EQ(std::to_string(tb->FontSize), c.Size);
    } else {
      EXPECT_THROW(tb->ReadFromFile(r), ERecordError) << c.Size;
    }
  }
}

// An annotation sizes itself to its text after reading; whatever face that gives (negative for a
// framed text with a negative size, far out for a huge one) is written so that it opens again.
TEST(TextRecord, ASizedAnnotationOpensAgain) {
  const struct {
    const char* Size;
    int Framed;
  } cases[] = {{"10", 1}, {"-12", 1}, {"-1000", 1}, {"100000000", 1}, {"536870911", 0}, {"536870911", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Size) + (c.Framed ? " framed" : ""));
    TRecordingCanvas canvas;
    TMainForm f;
    f.FileVersion = kCurrentVersion;
    // The annotation measures its text through the form's canvas when it sizes itself; both forms
    // share one canvas so both size alike.
    f.Canvas = &canvas;
    auto* tb = new TTextBlock(&f, -1, false);
    f.BlockList.Add(tb);
    rtl::TTextReader r = ReaderOf(std::string("T\r\n100 100 139 119  100\r\n0\r\n0\r\n0 0\r\nHallo\r\n") + c.Size +
                                  "   3   1   0   255   " + std::to_string(c.Framed) + "\r\nArial\r\n");
    ASSERT_NO_THROW(tb->ReadFromFile(r));
    const TRect face = tb->GetDiagramRect();
    // Whatever face sizing gives must stay within the record range, or the written record would
    // not open again.
    for (int edge : {face.Left, face.Top, face.Right, face.Bottom}) EXPECT_TRUE(InRecordRange(edge)) << edge;

    TMainForm g;
    g.FileVersion = kCurrentVersion;
    g.Canvas = &canvas;
    auto* back = new TTextBlock(&g, -1, false);
    g.BlockList.Add(back);
    rtl::TTextReader again = ReaderOf(Written([&](rtl::TTextWriter& w) { tb->WriteToFile(w); }));
    // Skips header and type line, as for any block record.
    again.ReadLn();
    again.ReadLn();
    ASSERT_NO_THROW(back->ReadFromFile(again));
    EXPECT_EQ(back->GetDiagramRect(), face);
    EXPECT_EQ(back->FontSize, tb->FontSize);
  }
}

// Colours are the signed 32-bit integers a record holds: one of 2^31 and above (a system
// colour) is written negative, and reads back the same.
TEST(Records, ColoursAreWrittenAsSignedIntegers) {
  // 0xFF00000F is 4278190095, and 4278190095 - 4294967296 = -16777201; 0x80000000 gives
  // -2147483648; 0x00FF0000 stays positive.
  const struct {
    TColor Colour;
    const char* Text;
  } cases[] = {{0xFF00000Fu, "-16777201"}, {0x80000000u, "-2147483648"}, {0x00FF0000u, "16711680"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string t = c.Text;
    TMainForm form;
    form.FileVersion = kCurrentVersion;
    TBlock* a = AddBlock(form, 0, 0);
    TBlock* b = AddBlock(form, 200, 0);
    TConnection* w = Connect(form, a, 1, b, 1, c.Colour);
    const std::string wire = Written([&](rtl::TTextWriter& out) { w->WriteToFile(out); });
    // In a connection the colour sits between the input pin 1 and routing mode -1.
    EXPECT_NE(wire.find("   1   " + t + "   -1   "), std::string::npos) << wire;
    auto* readWire = new TConnection(&form, nullptr, 0, 0);
    form.ConnList.Add(readWire);
    rtl::TTextReader rw = ReaderOf(wire);
    readWire->ReadFromFile(rw);
    EXPECT_EQ(readWire->Colour, c.Colour);

    auto* text = new TTextBlock(&form, -1, false);
    form.BlockList.Add(text);
    text->TextColour = c.Colour;
    text->BackColour = c.Colour;
    const std::string note = Written([&](rtl::TTextWriter& out) { text->WriteToFile(out); });
    // In the text block's style line the text colour follows the font size and the back colour
    // stands two fields after it.
    EXPECT_NE(note.find("   " + t + "   0   0   " + t + "   0\r\n"), std::string::npos) << note;
    auto* readNote = new TTextBlock(&form, -1, false);
    form.BlockList.Add(readNote);
    rtl::TTextReader rn = ReaderOf(note);
    rn.ReadLn();
    rn.ReadLn();
    readNote->ReadFromFile(rn);
    EXPECT_EQ(readNote->TextColour, c.Colour);
    EXPECT_EQ(readNote->BackColour, c.Colour);

    auto* frame = new TFrame(&form);
    form.FrameList.Add(frame);
    frame->BorderColour = c.Colour;
    frame->FillColour = c.Colour;
    const std::string box = Written([&](rtl::TTextWriter& out) { frame->WriteToFile(out); });
    // On the frame's style line border and fill colour stand side by side.
    EXPECT_NE(box.find(" " + t + " " + t + " "), std::string::npos) << box;
    TFrame readFrame(&form);
    rtl::TTextReader rf = ReaderOf(box);
    readFrame.ReadFromFile(rf);
    EXPECT_EQ(readFrame.BorderColour, c.Colour);
    EXPECT_EQ(readFrame.FillColour, c.Colour);
  }
}

// Frame coordinates and distances are taken as far as the rectangle grown by its distance
// stays inside int32.
TEST(FrameRecord, CoordinatesAndDistanceLoadUpToTheRecordRange) {
  const struct {
    const char* rect;
    const char* distance;
    bool loads;
  } cases[] = {
      {"40000   100   40200   200", "10", true},
      {"-40000   100   300   200", "40000", true},
      {"0   0   536870911   200", "536870911", true},
      {"-536870911   0   300   200", "10", true},
      {"0   0   536870912   200", "10", false},
      {"0   0   300   200", "-536870912", false},
  };
  for (const auto& c : cases) {
    TMainForm form;
    form.FileVersion = kCurrentVersion;
    TFrame fr(&form);
    rtl::TTextReader r =
        ReaderOf(std::string("[Frame #0]\r\n") + c.rect + "\r\n2 0 16776960 " + c.distance + " 2 0 0\r\n");
    if (!c.loads) {
      EXPECT_THROW(fr.ReadFromFile(r), ERecordError) << c.rect << " / " << c.distance;
      continue;
    }
    ASSERT_NO_THROW(fr.ReadFromFile(r)) << c.rect << " / " << c.distance;
    EXPECT_EQ(std::to_string(fr.Distance), c.distance);
  }
}

TEST(FrameRecord, RoundTripAndOldColourIndexes) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  auto* fr = new TFrame(&form);
  form.FrameList.Add(fr);
  fr->Rect = {100, 100, 300, 200};
  fr->LineStyle = 2;
  fr->NoFill = false;
  fr->FillColour = clAqua;
  const std::string text = Written([&](rtl::TTextWriter& w) { fr->WriteToFile(w); });
  EXPECT_EQ(text, "[Frame #0]\r\n100   100   300   200\r\n2 0 16776960 10 2 0 0\r\n");
  form.FrameList.DeleteAndFree(0);
  auto* back = new TFrame(&form);
  form.FrameList.Add(back);
  rtl::TTextReader r = ReaderOf(text);
  back->ReadFromFile(r);
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { back->WriteToFile(w); }), text);

  form.FileVersion = 150;
  TFrame old(&form);
  rtl::TTextReader r2 = ReaderOf("[Frame #0]\r\n1   2   3   4\r\n3 4 0 12 1\r\n");
  old.ReadFromFile(r2);
  EXPECT_TRUE(old.NoBorder);
  EXPECT_TRUE(old.NoFill);
  EXPECT_EQ(old.BorderColour, clBlack);
  EXPECT_EQ(old.FillColour, clWhite);
  EXPECT_EQ(old.Distance, 12);
  EXPECT_EQ(old.LineStyle, 1);
  EXPECT_EQ(old.Rect, (TRect{1, 2, 3, 4}));
}

// Colours are signed 32-bit integers in the files: one read as a negative number (a system colour
// from a peer's file, or an old frame's colour index kept as a colour) is written back unchanged.
TEST(ColourText, NegativeColoursAreWrittenBackAsRead) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  TBlock* a = AddBlock(form, 0, 0);
  TBlock* b = AddBlock(form, 200, 0);
  (void)a, (void)b;
  auto* frame = new TFrame(&form);
  form.FrameList.Add(frame);
  auto* conn = new TConnection(&form, nullptr, 0, 0);
  form.ConnList.Add(conn);
  auto* text = new TTextBlock(&form, -1, false);
  form.BlockList.Add(text);
  struct Case {
    const char* name;
    std::string record;
    std::function<void(rtl::TTextReader&)> read;
    std::function<void(rtl::TTextWriter&)> write;
  } cases[] = {
      {"frame", "[Frame #0]\r\n1   2   3   4\r\n2 -16777201 -2147483648 10 0 0 0\r\n",
       [&](rtl::TTextReader& r) { frame->ReadFromFile(r); }, [&](rtl::TTextWriter& w) { frame->WriteToFile(w); }},
      {"old frame index kept", "",
       [&](rtl::TTextReader& r) {
         // Only this read uses the version 150 rules; the version goes back before the write so
         // the current layout is written.
         form.FileVersion = 150;
         frame->ReadFromFile(r);
         form.FileVersion = kCurrentVersion;
       },
       [&](rtl::TTextWriter& w) { frame->WriteToFile(w); }},
      {"connection", "[Connection #0]\r\n0   1   1   1   -16777201   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n",
       [&](rtl::TTextReader& r) { conn->ReadFromFile(r); }, [&](rtl::TTextWriter& w) { conn->WriteToFile(w); }},
  };
  // An old five-number frame line with colours -16777201 and -1.
  cases[1].record = "[Frame #0]\r\n1   2   3   4\r\n2 -16777201 -1 10 0\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtl::TTextReader r = ReaderOf(c.record);
    c.read(r);
    const std::string written = Written(c.write);
    EXPECT_NE(written.find(" -16777201 "), std::string::npos) << written;
    // 4278190095 is the unsigned form of -16777201 and must never appear in the written text.
    EXPECT_EQ(written.find("4278190095"), std::string::npos) << written;
  }
  EXPECT_EQ(frame->FillColour, 0xFFFFFFFFu);  // the old index -1 is kept as a colour
  text->TextColour = 0xFF00000F;
  text->BackColour = 0x80000000;
  const std::string written = Written([&](rtl::TTextWriter& w) { text->WriteToFile(w); });
  EXPECT_NE(written.find("   -16777201   "), std::string::npos) << written;
  EXPECT_NE(written.find("   -2147483648   "), std::string::npos) << written;
}

TEST(PlaceholderRecord, KeepsUnknownRecordsUnchanged) {
  TMainForm form;
  form.FileVersion = kCurrentVersion;
  const std::string record =
      "[Block #0]\r\n999   FUTURE\r\nZukunft\r\n50 60 121 111  100\r\n2\r\n1\r\n0 0 0   0\r\n"
      "eigene Zeile   1.5\r\n\r\n  noch eine\r\n";
  rtl::TTextReader r = ReaderOf(record + "[Block #1]\r\n");
  r.ReadLn();
  r.ReadLn();
  auto* p = new TPlaceholderBlock(&form, 999, "FUTURE", -1);
  form.BlockList.Add(p);
  p->ReadFromFile(r);
  // The placeholder takes every line up to the next "[Block #" header and leaves that header
  // unread.
  EXPECT_EQ(r.ReadLn(), "[Block #1]");
  // Written back, the placeholder gives the record exactly as read, extra lines included.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { p->WriteToFile(w); }), record);
  EXPECT_EQ(p->BlockName, "Zukunft");
  EXPECT_EQ(p->NumInputs, 2);
  EXPECT_EQ(p->xPos, 50);
  // In memory the placeholder is passive while the file's own flag is kept apart.
  EXPECT_TRUE(p->Passive);
  EXPECT_FALSE(p->PassiveInFile);  // active in the file: a run must not go on without it

  // The second number of the flags line is the passive flag, so "0 1 0   0" gives PassiveInFile
  // true.
  rtl::TTextReader passive = ReaderOf("Ruhend\r\n50 60 121 111  100\r\n0\r\n1\r\n0 1 0   0\r\n");
  p->ReadFromFile(passive);
  EXPECT_TRUE(p->PassiveInFile);
  rtl::TTextReader broken = ReaderOf("Kaputt\r\n50 x\r\n0 1 0   0\r\n");
  // A rectangle line that does not parse reads without throwing and counts as active in the file.
  p->ReadFromFile(broken);
  EXPECT_FALSE(p->PassiveInFile);
}

TEST(BlockDoc, RowWithConnectionsInPlainAndExtendedRtf) {
  TMainForm form;
  AddBlock(form, 0, 0);
  AddBlock(form, 0, 0);
  TBlock* src = AddBlock(form, 0, 0);
  TBlock* b = AddBlock(form, 0, 0, 1, 1);
  for (int i = 0; i < 5; ++i) AddBlock(form, 0, 0);
  // Five more blocks put dst at index 9, so b is block 3 between src 2 and dst 9.
  TBlock* dst = AddBlock(form, 0, 0, 2, 1);
  Connect(form, src, 1, b, 1);
  Connect(form, b, 1, dst, 2);
  b->BlockName = "Größe {a}";
  b->Exported = true;
  form.DocOptions.WriteConnections = true;
  form.DocOptions.FontSize = 10;
  form.DocOptions.FontBold = true;
  // Font size 10 is written as \fs20 (RTF half-points); the name's non-ASCII letters become \' hex
  // escapes and braces are escaped. E: lists the input as 1:2(1) and A: the output as 1:9(2);
  // Exported adds "(Ex)".
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { b->WriteToDocFile(w); }),
            "\\par \r\n\\line \\fi0 \\li0 \\b \\fs20    3\\cell Gr\\'F6\\'DFe \\{a\\}\t\tPT1 (Ex)\\b0 \\par \r\n"
            "\\fi-567 \\li1134 E:\t1:2(1)  \\par \r\nA:\t1:9(2)  \\par \r\n"
            "\\fi-567 \\li1134 Par.:\t   ---\\cell ");
  form.DocOptions.ExtendedRtf = true;
  form.DocOptions.FontBold = false;
  // Extended RTF writes the same fields as table cells instead of labelled paragraphs.
  EXPECT_EQ(Written([&](rtl::TTextWriter& w) { b->WriteToDocFile(w); }),
            "\\row \r\n\\intbl  \\b0 \\fs20    3\\cell Gr\\'F6\\'DFe \\{a\\}\\cell PT1 (Ex)\\b0 \\cell "
            "1:2(1)  \\cell 1:9(2)  \\cell    ---\\cell ");
  // Without connections the plain row has neither label.
  form.DocOptions.ExtendedRtf = false;
  // Block 0 has no connections, so its row carries neither E: nor A:.
  TBlock* lone = form.BlockList.Get(0);
  const std::string row = Written([&](rtl::TTextWriter& w) { lone->WriteToDocFile(w); });
  EXPECT_EQ(row.find("E:"), std::string::npos);
  EXPECT_EQ(row.find("A:"), std::string::npos);
}
