// The designer's grids: refill and growth, row selection with Shift and Ctrl, refused values
// reported once with the refused cell selected, the editable-row and cell-button tables, the
// value spinner, cell colours and placeholders.
#include "DesignerFixture.h"

#include "animation/designer/GridRules.h"
#include "animation/elements/display/FillColorGraph.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/operator/BitmapSequenceGraph.h"

namespace velix::anx::test {
namespace {

TEST_F(DesignerFixture, EmptyPictureShowsTitlesAndFiftyRowsAndDisablesTheListButtons) {
  Core.RefillElementGrid();
  EXPECT_EQ(Core.Elements.RowCount, 50);
  EXPECT_EQ(Core.Elements.Cell(0, 0), "Elementtyp");
  EXPECT_EQ(Core.Elements.Cell(1, 0), "Comment");
  EXPECT_EQ(Core.Properties.Cell(0, 0), "Eigenschaft");
  Core.SelectElementCell(0, 3);
  EXPECT_EQ(Core.Properties.Cell(1, 1), "");
  const TCellButtonState& b = Core.Buttons();
  EXPECT_FALSE(b.DeleteEnabled || b.CopyEnabled || b.UpEnabled || b.DownEnabled);
  EXPECT_FALSE(Core.CommentEditable());
}

// An element added to the grid grows it only by the five rows added before the insert when the
// elements already fill it; the refill's growth comes with the next refill.
TEST_F(DesignerFixture, AddingGrowsTheGridOnlyWhenTheElementsAlreadyFillIt) {
  const struct {
    int Elements;   // inserted one by one, without a refill
    int RowCount;
  } cases[] = {{48, 50}, {49, 50}, {50, 55}, {54, 55}, {55, 60}};
  int inserted = 0;
  for (const auto& c : cases) {
    for (; inserted < c.Elements; ++inserted)
      Core.InsertElement(std::make_unique<TProbeGraph>(Picture, Picture.Values), inserted + 1);
    EXPECT_EQ(Core.Elements.RowCount, c.RowCount) << c.Elements << " elements";
    EXPECT_EQ(Core.Elements.Cell(0, c.Elements), "RECT");
  }
  Core.RefillElementGrid();  // 55 elements: the refill leaves an empty row after the last
  EXPECT_EQ(Core.Elements.RowCount, 60);
  for (int k = 0; k < 4; ++k) Core.InsertElement(std::make_unique<TProbeGraph>(Picture, Picture.Values), 1);
  EXPECT_EQ(Core.Elements.RowCount, 60);  // 59 elements in 60 rows
  Core.InsertElement(std::make_unique<TProbeGraph>(Picture, Picture.Values), 1);
  EXPECT_EQ(Core.Elements.RowCount, 65);
}

TEST_F(DesignerFixture, GridGrowsByFiveSoAnEmptyRowFollowsTheLastElement) {
  AddProbes(48);
  EXPECT_EQ(Core.Elements.RowCount, 50);
  AddProbes(1);  // 49 elements in 50 rows
  EXPECT_EQ(Core.Elements.RowCount, 55);
  EXPECT_EQ(Core.Elements.Cell(0, 49), "RECT");
  EXPECT_EQ(Core.Elements.Cell(0, 50), "");
}

TEST_F(DesignerFixture, SelectionWithShiftAndCtrl) {
  struct Case {
    const char* Name;
    std::vector<int> PlainThenCtrl;  // first a plain click, then Ctrl clicks
    int ShiftRow;                    // then a Shift click (0: none)
    const char* Selected;
  };
  const Case cases[] = {
      {"plain click selects one", {3}, 0, "p3"},
      {"ctrl keeps earlier", {2, 5}, 0, "p2 p5"},
      {"shift below a block from its first", {2, 3}, 6, "p2 p3 p4 p5 p6"},
      {"shift above a block to its last", {4, 5}, 2, "p2 p3 p4 p5"},
      {"shift without a selection selects one", {}, 4, "p4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Picture.Elements.clear();
    Core.CurrentRow = Core.Elements.Row = 1;
    AddProbes(7);
    for (auto& e : Picture.Elements) e->Selected = false;
    for (std::size_t k = 0; k < c.PlainThenCtrl.size(); ++k)
      Core.SelectElementCell(0, c.PlainThenCtrl[k], false, k > 0);
    if (c.ShiftRow > 0) Core.SelectElementCell(0, c.ShiftRow, true, false);
    EXPECT_EQ(SelectedOrder(), c.Selected);
    const int active = c.ShiftRow > 0 ? c.ShiftRow : c.PlainThenCtrl.back();
    EXPECT_TRUE(Picture.Elements[static_cast<std::size_t>(active - 1)]->Active);
  }
}

TEST_F(DesignerFixture, SuppressedSelectionAndThePictureClickLeaveTheFlags) {
  AddProbes(4);
  Core.SelectElementCell(0, 1);
  Core.SelectElementCell(0, 2, false, true);
  Core.SelectElementRow(4);  // a click in the picture selects the row only
  EXPECT_EQ(SelectedOrder(), "p1 p2");
  EXPECT_TRUE(Probe(3).Active);
  EXPECT_EQ(Core.CurrentRow, 4);
}

TEST_F(DesignerFixture, RefusedValuesAreReportedOnceAndTheirCellSelected) {
  struct Case {
    int Row;
    const char* Text;
    const char* Message;
  };
  // After the refusal the cell shows the last accepted value again, whether the element keeps
  // the value in a text field (x, y, CIn) or a number (LType).
  const Case cases[] = {
      {7, "abc", "Element-Zeile 2 (RECT), Eigenschaft x:\n\rAusdruck kann nicht interpretiert werden (abc)"},
      {8, "2+", "Element-Zeile 2 (RECT), Eigenschaft y:\n\rAusdruck kann nicht interpretiert werden (2+)"},
      {3, "1.5", "Element-Zeile 2 (RECT), Eigenschaft LType:\n\rFehlerhafter Integer-Parameter (1.5)"},
      {4, "x y", "Element-Zeile 2 (RECT), Eigenschaft CIn:\n\rAusdruck kann nicht interpretiert werden (x y)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    TPicture picture;
    TScriptedUiServices ui;
    TRecordingView view;
    TDesignerCore core(picture, ui, view);
    for (int k = 0; k < 3; ++k)
      core.InsertElement(std::make_unique<TProbeGraph>(picture, picture.Values), k + 1);
    core.SelectElementCell(0, 2);
    const std::string accepted = core.Properties.Cell(1, c.Row);
    core.SelectPropertyRow(c.Row);
    ASSERT_TRUE(core.ValueEditable());
    core.SetValueText(c.Text);
    core.SelectElementCell(0, 3);  // leaving the row takes the values
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].Text, c.Message);
    EXPECT_EQ(view.Posts, 1);
    core.SelectErrorCell();  // the queued message
    EXPECT_EQ(core.Elements.Row, 2);
    EXPECT_EQ(core.Properties.Row, c.Row);
    EXPECT_EQ(core.Properties.Cell(1, c.Row), accepted);
    EXPECT_EQ(view.PropertyFocus, 1);
    EXPECT_EQ(ui.Boxes().size(), 1u);
  }
}

// Every element kind, every value row: a value the row's check refuses is reported, and the
// refused cell shows the element's last accepted value again, whether the element passes its
// own field to the check or a local of its own; a later look at the row shows the same.
TEST(DesignerGridSweep, EveryRefusedValueShowsTheLastAcceptedOneAgain) {
  int refused = 0, kinds = 0;
  for (std::string_view keyword : ElementKeywords()) {
    TPicture picture;
    TScriptedUiServices ui;
    TRecordingView view;
    TDesignerCore core(picture, ui, view);
    auto element = CreateElement(picture, keyword);
    ASSERT_NE(element, nullptr) << keyword;
    core.InsertElement(std::move(element), 1);
    core.InsertElement(std::make_unique<TProbeGraph>(picture, picture.Values), 2);
    core.SelectElementCell(0, 1);
    bool any = false;
    // Neither a number nor an expression; an expression where only a number is converted.
    for (const char* refusedText : {"1+(", "0.5+0"}) {
      for (int row = 1; row < core.Properties.RowCount; ++row) {
        core.SelectElementCell(0, 1);
        core.SelectPropertyRow(row);
        if (!core.ValueEditable()) continue;
        const std::string accepted = core.Properties.Cell(1, row);
        const std::size_t boxes = ui.Boxes().size();
        core.SetValueText(refusedText);
        core.SelectElementCell(0, 2);
        if (ui.Boxes().size() == boxes) continue;  // a text or expression row: taken as typed
        any = true;
        ++refused;
        const std::string where = std::string(keyword) + " row " + std::to_string(row) + " (" +
                                  core.Properties.Cell(0, row) + ") = " + refusedText;
        core.SelectErrorCell();
        ASSERT_EQ(core.Elements.Row, 1) << where;
        EXPECT_EQ(core.Properties.Row, row) << where;
        EXPECT_EQ(core.Properties.Cell(1, row), accepted) << where;
        core.SelectElementCell(0, 2);
        EXPECT_EQ(ui.Boxes().size(), boxes + 1) << where << ": the last accepted value was refused";
        core.SelectElementCell(0, 1);
        EXPECT_EQ(core.Properties.Cell(1, row), accepted) << where;
      }
    }
    kinds += any;
  }
  // Nearly every kind has a number or expression row (x and y at least).
  EXPECT_GE(kinds, 70);
  EXPECT_GE(refused, 300);
}

TEST_F(DesignerFixture, ARefusedValueKeepsTheFieldsTakenBeforeIt) {
  AddProbes(2);
  Core.SelectElementCell(0, 1);
  Core.SelectPropertyRow(7);
  Core.SetValueText("77");  // accepted on its own
  Core.SelectPropertyRow(8);
  const std::string y = Probe(0).Y;
  Core.SetValueText("y+");  // refused: x keeps its new value, y its last accepted one
  EXPECT_FALSE(Core.Preview());
  EXPECT_EQ(Probe(0).X, "77");
  EXPECT_EQ(Probe(0).Y, y);
  Core.SetValueText("61");
  EXPECT_TRUE(Core.Preview());
  EXPECT_EQ(Probe(0).X, "77");
  EXPECT_EQ(Probe(0).Y, "61");
}

// Answers a box by running the preview again, as a repaint during the modal box would.
class TReentrantUi : public TScriptedUiServices {
 public:
  TDesignerCore* Core = nullptr;
  int MessageBox(const std::string& t, const std::string& c, unsigned f) override {
    if (Core != nullptr) Core->Preview();
    return TScriptedUiServices::MessageBox(t, c, f);
  }
};

TEST(DesignerErrorTest, ASecondErrorWhileTheBoxIsOpenShowsNoSecondBox) {
  PropertyErrors() = {};
  TPicture picture;
  TReentrantUi ui;
  TRecordingView view;
  TDesignerCore core(picture, ui, view);
  core.InsertElement(std::make_unique<TProbeGraph>(picture, picture.Values), 1);
  core.SelectPropertyRow(7);
  core.SetValueText("?");
  ui.Core = &core;
  EXPECT_FALSE(core.Preview());
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_FALSE(core.ShowingError);
}

TEST(GridRulesTest, EditableRowsByKeyword) {
  struct Case {
    const char* Keyword;
    std::vector<int> Editable;
    std::vector<int> Fixed;
  };
  const Case cases[] = {
      {"SOUND", {1, 8, 11}, {9, 10, 12}},
      {"CIRCLE", {1, 10}, {11}},
      {"LED", {10}, {11}},
      {"RECT", {11}, {12}},
      {"LINE", {12}, {13}},
      {"POLYLINE", {13}, {14}},
      {"LCDTEXT", {14}, {15}},
      {"LISTBOX", {15}, {16}},
      {"EDIT", {16}, {17}},
      {"THMETER", {17}, {18}},
      {"SPINEDIT", {18}, {19}},
      {"PHOTOSENSOR", {19}, {20}},
      {"UPDOWN", {20}, {21}},
      {"BMPBUTTON", {24}, {25}},
      {"BMPSEQ", {25}, {26}},
      {"YTPLOT", {26}, {27}},
      {"HSCALE", {29}, {30}},
      {"TABLE", {1, 16, 18, 40}, {17}},
      {"MSGLIST", {12, 14}, {13}},
      {"MESSAGE", {10, 12}, {11}},
      {"LABEL", {9, 11}, {10}},
      {"NUMBER", {9, 11}, {10}},
      {"SEPARATOR", {}, {1, 2, 7}},
      {"BOX", {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keyword);
    for (int r : c.Editable) EXPECT_TRUE(PropertyRowEditable(c.Keyword, r)) << r;
    for (int r : c.Fixed) EXPECT_FALSE(PropertyRowEditable(c.Keyword, r)) << r;
  }
}

TEST(GridRulesTest, CellButtonsByKeywordAndRow) {
  using B = TCellButton;
  struct Case {
    B Button;
    const char* Keyword;
    std::vector<int> Shown;
    std::vector<int> Hidden;
  };
  const Case cases[] = {
      {B::Color, "RECT", {1, 2}, {3, 7}},
      {B::Color, "MESSAGE", {17, 18, 19}, {16, 20}},
      {B::Color, "HPIPE", {17}, {16}},
      {B::Color, "VALVE3", {13, 14}, {15}},
      {B::Color, "MOTOR", {11, 12}, {13}},
      {B::Color, "PUMP", {12, 13}, {11}},
      {B::Color, "TANK", {15}, {14}},
      {B::Color, "HYDCYL", {12, 14}, {13}},
      {B::Color, "MSGLIST", {19}, {18}},
      {B::Color, "VBARGRAPH", {14, 15}, {13}},
      {B::File, "BITMAP", {12}, {11}},
      {B::File, "WMF", {12}, {13}},
      {B::File, "SWITCH", {14}, {13}},
      {B::File, "DLGBUTTON", {13, 15}, {14}},
      {B::File, "STATEBMP", {12, 13}, {14}},
      {B::File, "BMPBUTTON", {13, 22}, {12, 23}},
      {B::File, "BMPSEQ", {12, 21}, {11, 22}},
      {B::File, "BMPSEQGENERATOR", {10}, {11}},
      {B::AVIFile, "AVI", {11}, {12}},
      {B::AVIFile, "SOUND", {9}, {11}},
      {B::Font, "TIME", {10}, {11}},
      {B::Font, "EDIT", {11}, {10}},
      {B::Font, "SPINEDIT", {16}, {15}},
      {B::Font, "COMBOBOX", {13}, {12}},
      {B::Font, "RADIOGROUP", {15}, {13}},
      {B::Font, "TABLE", {17}, {13}},
      {B::Color, "", {}, {1, 2}},  // an empty row: no element
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Keyword) + " " + std::to_string(static_cast<int>(c.Button)));
    for (int r : c.Shown) EXPECT_TRUE(CellButtonShown(c.Button, c.Keyword, r)) << r;
    for (int r : c.Hidden) EXPECT_FALSE(CellButtonShown(c.Button, c.Keyword, r)) << r;
  }
}

TEST(GridRulesTest, ButtonSitsAtTheRightEndOfTheValueCell) {
  const TRect cell{106, 33, 336, 49};
  EXPECT_EQ(CellButtonPlace(cell, 8, 40, 16), (TPoint{336 + 8 - 16 + 1, 33 + 40 + 3}));
}

TEST(GridRulesTest, ValueColoursByContent) {
  EXPECT_EQ(ValueTextColor("12"), kNumberColor);
  EXPECT_EQ(ValueTextColor("-1,5"), kNumberColor);
  EXPECT_EQ(ValueTextColor("I1*2"), kExpressionColor);
  EXPECT_EQ(ValueTextColor("sin(c3)"), kExpressionColor);
  EXPECT_EQ(ValueTextColor("abc"), kTextColor);
  EXPECT_EQ(ValueTextColor("2+"), kTextColor);
}

TEST_F(DesignerFixture, ElementCellsAreDrawnNavySelectedAndSeparatorsInTheirColour) {
  AddProbes(2);
  Core.InsertElement(CreateElement(Picture, "SEPARATOR"), 3);
  Picture.Elements[2]->RGBStroke = "255";
  Core.RefillElementGrid();
  Core.SelectElementCell(0, 1);
  Core.SelectElementCell(0, 2, false, true);  // rows 1 and 2 selected, row 2 current
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 1, 2, true), (TCellLook{kNavy, kWhite}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 1, 2, false), (TCellLook{kCurrentRowColor, 0}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 0, 1, false), (TCellLook{kNavy, kWhite}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 1, 1, false), (TCellLook{kWhite, kNavy}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 1, 3, false), (TCellLook{kWhite, 255}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 1, 9, false), (TCellLook{kWhite, kNavy}));
  EXPECT_EQ(ElementCellLook(Picture, Core.Elements, 0, 3, false), (TCellLook{kWhite, 0}));  // keyword, unselected
}

TEST_F(DesignerFixture, SpinnerFollowsIntegerValuesOnly) {
  AddProbes(1);
  Core.SelectElementCell(0, 1);
  Core.SelectPropertyRow(7);
  Core.SetValueText("12");
  Core.SelectPropertyRow(7);
  EXPECT_TRUE(Core.Buttons().SpinnerEnabled);
  EXPECT_EQ(Core.Buttons().SpinnerPosition, 12);
  Core.SetValueText("2.5");
  Core.SelectPropertyRow(7);
  EXPECT_FALSE(Core.Buttons().SpinnerEnabled);
}

TEST_F(DesignerFixture, ListButtonsFollowTheSelection) {
  AddProbes(3);
  Core.SelectElementCell(0, 1);
  EXPECT_TRUE(Core.Buttons().DeleteEnabled);
  EXPECT_FALSE(Core.Buttons().UpEnabled);
  EXPECT_TRUE(Core.Buttons().DownEnabled);
  Core.SelectElementCell(0, 3);
  EXPECT_TRUE(Core.Buttons().UpEnabled);
  EXPECT_FALSE(Core.Buttons().DownEnabled);
}

TEST_F(DesignerFixture, NewElementsTakeTheirGridDefaults) {
  AddProbes(1);
  EXPECT_EQ(Probe(0).X, "5");  // the grid default, not the constructor's "40"
  EXPECT_EQ(Probe(0).Y, "6");
  EXPECT_EQ(Core.Properties.Cell(1, 7), "5");
}

namespace {

// The value an element holds in the grid row labelled `label`, as its grid shows it.
std::string ShownValue(TGraph& element, const std::string& label) {
  TStringGrid elements, properties;
  element.InitPropertyGrid(elements, properties, 1, false);
  element.ShowProperties(elements, properties, 1);
  for (int r = 1; r < properties.RowCount; ++r)
    if (properties.Cell(0, r) == label) return properties.Cell(1, r);
  return "(no row " + label + ")";
}

// A taken-over cell as the element shows it again: texts that pass a check are stored
// upper-cased and reals shown in the shortest form, so "Pi/2" comes back as "PI/2" and "0.0" as "0".
bool SameValue(const std::string& shown, const std::string& cell) {
  if (shown.size() == cell.size() &&
      std::equal(shown.begin(), shown.end(), cell.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
    return true;
  char* end1 = nullptr;
  char* end2 = nullptr;
  const double a = std::strtod(shown.c_str(), &end1), b = std::strtod(cell.c_str(), &end2);
  return !shown.empty() && !cell.empty() && *end1 == 0 && *end2 == 0 && a == b;
}

}  // namespace

// Every palette button adds its element with the defaults its grid is filled with, every row of
// them taken over (none refused by the element's own checks, none left at the constructor's
// value): the grid of the added element shows the defaults again.
TEST_F(DesignerFixture, EveryPaletteElementStartsWithItsGridDefaults) {
  int added = 0;
  for (const TPaletteEntry& entry : PaletteEntries()) {
    SCOPED_TRACE(std::to_string(entry.Tag) + " " + std::string(entry.Element));
    Picture.Elements.clear();
    Core.CurrentRow = 0;
    Core.RefillElementGrid();
    auto built = CreatePaletteElement(Picture, entry.Tag);
    if (!built || IsPlaceholderElement(*built)) continue;
    TStringGrid elements, defaults;
    built->InitPropertyGrid(elements, defaults, 1, true);
    Core.PaletteClick(entry.Tag);
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(Ui.Boxes().empty());
    TGraph& element = *Picture.Elements[0];
    for (int r = 1; r < defaults.RowCount; ++r)
      EXPECT_PRED2(SameValue, ShownValue(element, defaults.Cell(0, r)), defaults.Cell(1, r)) << defaults.Cell(0, r);
    ++added;
  }
  EXPECT_GT(added, 80);
}

// The defaults the description of an element gives a newly added one, where they differ from
// what its constructor sets (an element read from a picture starts from the constructor's).
TEST_F(DesignerFixture, AddedElementsShowTheDefaultsTheirDescriptionsGive) {
  struct TRow {
    int Tag;
    const char* Label;
    const char* Value;
  } rows[] = {
      {56, "RGBStroke", "0"},          {56, "RGBFill", "16777215"},     {56, "Font", "ARIAL"},
      {56, "Caption", "Info"},         {57, "RGBOff", "255"},           {57, "Input", "-1"},
      {52, "Input", "-1"},             {26, "y", "100"},                {26, "w", "100"},
      {26, "h", "80"},                 {49, "RGBFill", "32768"},        {48, "RGBFill", "32768"},
      {65, "ScaleAlign (0-3)", "1"},   {66, "w", "100"},                {66, "h", "6"},
      {30, "Format", "%7.3g"},         {50, "ToggleMode (0/1)", "1"},   {79, "RGBFill", "16777215"},
      {37, "RGBStroke", "255"},        {100, "w", "27"},                {100, "h", "92"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.Tag) + " " + row.Label);
    Picture.Elements.clear();
    Core.CurrentRow = 0;
    Core.RefillElementGrid();
    Core.PaletteClick(row.Tag);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(ShownValue(*Picture.Elements[0], row.Label), row.Value);
  }
}

// The info text, the fill colour and a predefined animation field by field: "Info" in Arial,
// black on white; red and bound to no input; the animation with its frames, size and delay.
TEST_F(DesignerFixture, AddedInfoTextFillColourAndAnimationShowTheirDescribedDefaults) {
  Core.PaletteClick(56);
  ASSERT_EQ(Count(), 1);
  const auto* info = dynamic_cast<const TInfoTextGraph*>(Picture.Elements[0].get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->RGBStroke, "0");
  EXPECT_EQ(info->RGBFill, "16777215");
  EXPECT_EQ(info->Font, "ARIAL");
  EXPECT_EQ(info->Caption, "Info");

  Core.PaletteClick(57);
  ASSERT_EQ(Count(), 2);
  const auto* fill = dynamic_cast<const TFillColorGraph*>(Picture.Elements[1].get());
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->RGBFill, "255");  // the off colour
  EXPECT_EQ(fill->Input, "-1");
  EXPECT_EQ(fill->FillColour(), 255);

  Core.PaletteClick(100);  // the agitator with its motor: eight frames, 27 x 92
  ASSERT_EQ(Count(), 3);
  const auto* agitator = dynamic_cast<const TBMPSequenceGraph*>(Picture.Elements[2].get());
  ASSERT_NE(agitator, nullptr);
  EXPECT_EQ(agitator->BMPCount, 8);
  EXPECT_EQ(agitator->BMP[0], "100");
  EXPECT_EQ(agitator->BMP[7], "107");
  EXPECT_EQ(agitator->W, "27");
  EXPECT_EQ(agitator->H, "92");
  EXPECT_EQ(agitator->Delay, "10");

  Core.PaletteClick(kSeparatorTag);  // red, the colour of its row, with its line of equals signs
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(Picture.Elements[3]->RGBStroke, "255");
  EXPECT_EQ(Picture.Elements[3]->Comment, std::string(35, '='));
}

TEST_F(DesignerFixture, TypedTabsAndLineEndsBecomeBlanks) {
  AddProbes(1);
  Core.SelectElementCell(1, 1);
  ASSERT_TRUE(Core.CommentEditable());
  Core.SetCommentText("a\tb\r\nc");
  ASSERT_TRUE(Core.Preview());
  EXPECT_EQ(Probe(0).Comment, "a b  c");
}

TEST_F(DesignerFixture, PlaceholdersAreListedButNotEditable) {
  const std::string keyword = PlaceholderKeyword();
  if (keyword.empty()) GTEST_SKIP() << "every element class is built";
  auto element = CreateElement(Picture, keyword);
  std::string rest = "1\t2\t3\t-1\t0\t0\tkept comment\t9\t8";
  element->ReadLine(rest);
  Picture.Elements.push_back(std::move(element));
  Core.RefillElementGrid();
  Core.SelectElementCell(1, 1);
  EXPECT_EQ(Core.Elements.Cell(0, 1), keyword);
  EXPECT_EQ(Core.Elements.Cell(1, 1), "kept comment");
  EXPECT_FALSE(Core.CommentEditable());
  Core.SelectPropertyRow(1);
  EXPECT_FALSE(Core.ValueEditable());
  EXPECT_TRUE(Core.Preview());
  std::string line;
  Picture.Elements[0]->WriteLine(line);
  EXPECT_EQ(line, keyword + "\t1\t2\t3\t-1\t0\t0\tkept comment\t9\t8");
}

}  // namespace
}  // namespace velix::anx::test
