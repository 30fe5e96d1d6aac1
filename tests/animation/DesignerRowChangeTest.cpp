// Leaving an element row whose typed value its conversion refuses: the refused element stays the
// current row with its own grid, so neither OK nor a later take writes its rows into the element
// that was clicked; the property grid never keeps rows of an element shown before.
#include "DesignerFixture.h"

#include "animation/ElementFactory.h"
#include "animation/designer/DesignerSession.h"

namespace velix::anx::test {
namespace {

std::string LineOf(TGraph& element) {
  std::string line;
  element.WriteLine(line);
  return line;
}

// Values that pass the property check (or have none) and fail the conversion after it, so no
// refused row is recorded and the designer cannot select the refused cell again.
struct TUncheckedCase {
  const char* Keyword;  // the element whose value is refused (row 1)
  int Row;              // its property row
  const char* Refused;
  const char* Mended;
  const char* Other;  // the element clicked next (row 2)
};

const TUncheckedCase kUncheckedCases[] = {
    {"LED", 10, "1.5", "1", "PHOTOSENSOR"},
    {"PHOTOSENSOR", 12, "1.5", "2", "LED"},
    {"VBARGRAPH", 16, "0.5+0", "0.25", "VSCALE"},
    {"HBARGRAPH", 17, "0.75*1", "0.8", "HSCALE"},
    {"VALVE", 12, "1+1", "2", "PUMP"},
    {"PUMP", 11, "2*3", "6", "VALVE3"},
    {"HMEASURE", 13, "8+2", "10", "HEATING"},
    {"HEATING", 12, "3*2", "6", "ANADISP"},
    {"ANADISP", 12, "0-1", "-1", "VMEASURE"},
};

TEST_F(DesignerFixture, UnconvertibleValueKeepsItsRowAndLeavesTheClickedElementAlone) {
  for (const TUncheckedCase& c : kUncheckedCases) {
    SCOPED_TRACE(std::string(c.Keyword) + " row " + std::to_string(c.Row) + " then " + c.Other);
    TPicture picture;
    TScriptedUiServices ui;
    TRecordingView view;
    TDesignerCore core(picture, ui, view);
    TDesignerSession session(core);
    auto first = CreateElement(picture, c.Keyword);
    auto other = CreateElement(picture, c.Other);
    ASSERT_TRUE(first && other);
    ASSERT_FALSE(IsPlaceholderElement(*first) || IsPlaceholderElement(*other));
    core.InsertElement(std::move(first), 1);
    core.InsertElement(std::move(other), 2);
    session.Open(0, 0, 400, 300);
    const std::string otherLine = LineOf(*picture.Elements[1]);

    core.SelectElementCell(0, 1);
    core.SelectPropertyRow(c.Row);
    ASSERT_TRUE(core.ValueEditable());
    const std::string accepted = core.Properties.Cell(1, c.Row);
    core.SetValueText(c.Refused);
    core.SelectElementCell(0, 2);  // leaving the row takes the values: refused
    ASSERT_EQ(ui.Boxes().size(), 1u);
    core.SelectErrorCell();  // the queued message: no refused row recorded
    EXPECT_EQ(core.Elements.Row, 1);
    EXPECT_EQ(core.CurrentRow, 1);
    EXPECT_EQ(core.Properties.Row, c.Row);
    EXPECT_EQ(core.Properties.Cell(1, c.Row), accepted);  // the last accepted value again

    TTabTransferSink sink;
    core.SetValueText(c.Refused);
    EXPECT_FALSE(session.Ok(sink));  // refused again, and nothing taken into the other element
    EXPECT_EQ(LineOf(*picture.Elements[1]), otherLine);

    core.SelectPropertyRow(c.Row);
    core.SetValueText(c.Mended);
    EXPECT_TRUE(session.Ok(sink));
    EXPECT_EQ(LineOf(*picture.Elements[1]), otherLine);

    // Now the row change goes through and the other element shows its own values.
    core.SelectElementCell(0, 2);
    EXPECT_EQ(core.Elements.Row, 2);
    EXPECT_TRUE(session.Ok(sink));
    EXPECT_EQ(LineOf(*picture.Elements[1]), otherLine);
    EXPECT_EQ(ui.Boxes().size(), 2u);
  }
}

TEST_F(DesignerFixture, ShorterGridKeepsNoRowsOfTheElementShownBefore) {
  struct Case {
    const char* Longer;
    const char* Shorter;
  };
  const Case cases[] = {{"VBARGRAPH", "LED"}, {"PHOTOSENSOR", "LED"}, {"VALVE3", "PUMP"}, {"HMEASURE", "RECT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Longer) + " then " + c.Shorter);
    TPicture picture;
    TScriptedUiServices ui;
    TRecordingView view;
    TDesignerCore core(picture, ui, view);
    core.InsertElement(CreateElement(picture, c.Longer), 1);
    core.InsertElement(CreateElement(picture, c.Shorter), 2);
    core.RefillElementGrid();
    core.SelectElementCell(0, 1);
    const int longRows = core.Properties.RowCount;
    core.SelectElementCell(0, 2);
    const int shortRows = core.Properties.RowCount;
    ASSERT_LT(shortRows, longRows);
    for (int r = shortRows; r < longRows; ++r) {
      EXPECT_EQ(core.Properties.Cell(0, r), "") << "row " << r;
      EXPECT_EQ(core.Properties.Cell(1, r), "") << "row " << r;
    }
  }
}

}  // namespace
}  // namespace velix::anx::test
