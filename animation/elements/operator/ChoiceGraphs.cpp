/*
 * Implements the check box and the item-list elements on top of windowed controls. Each
 * constructor hooks the control's click or select callback, copying the control's state into a
 * member and calling WriteOutput. WriteOutput pushes geometry, caption or items, font and
 * visibility into the control, then writes the resulting number. The grid and picture-line methods
 * forward to the shared operator helpers with this element's Rows and LineFields. TComboboxGraph
 * is TItemsGraph with the combo kind and no mouse hand.
 */
#include "animation/elements/operator/ChoiceGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/operator/ControlValues.h"
#include "foundation/FloatText.h"

namespace velix::anx {

// ---- check box -------------------------------------------------------------------------------

TCheckboxGraph::TCheckboxGraph(TPicture& window, TVariableValues& vars)
    : TWindowedControlGraph(window, vars, "CHECKBOX", std::make_unique<TCheckContent>(),
                            TMouseHandOn::DesignOnly) {
  W = "80";
  // InitPropertyGrid with defaults copies this text into the grid's colour cell.
  RGBFill = WindowColourText();
  // The control's own state is taken as the truth. Ticked follows it, then WriteOutput writes
  // OnValue or 0.
  Check().OnClick = [this] {
    Ticked = Check().Checked();
    WriteOutput(0);
  };
}

std::vector<TGridRow> TCheckboxGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},        {"y", "40", {K::IntOrExpr, &Y}},
          {"w", "60", {K::IntOrExpr, &W}},        {"h", "21", {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}}, {"Caption", "Caption", {K::Text, &Caption}},
          {"Font", "MS Sans Serif", {K::Text, &Font}}, {"FontSize", "8", {K::Integer, &FontSize}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

// Ticked is stored as a flag, so a loaded picture restores the tick. Caption leads the line.
std::vector<TField> TCheckboxGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Caption},     {K::IntOrExpr, &X},        {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},      {K::IntOrExpr, &H},        {K::RealOrExpr, &OnValue},
          {K::IntOrExpr, &Output}, {K::Flag, &Ticked},        {K::Text, &Font, 348},
          {K::Integer, &FontSize, 348}, {K::Integer, &SimEnabled, 389}};
}

// The fill colour is written into cell (1, 2) after the default rows are filled, and only when
// defaults are requested.
void TCheckboxGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                      int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
  if (withDefaults) properties.SetCell(1, 2, RGBFill);
}
void TCheckboxGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  // Output is passed separately so the shared helpers show and take the output field along with
  // the rows.
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TCheckboxGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TCheckboxGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TCheckboxGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

// The written value is read back from the control after SetChecked, so it matches what the control
// shows. Example: OnValue "5.0" writes 5.0 while ticked and 0 otherwise.
void TCheckboxGraph::WriteOutput(int32_t) {
  ApplyGeometry();
  Check().SetCaption(Caption);
  Check().SetChecked(Ticked);
  ApplyLook(Font, FontSize);
  ApplyVisibility();
  WriteValue(Check().Checked() ? Value(OnValue) : 0.0L);
}

// ---- item lists ------------------------------------------------------------------------------

TItemsGraph::TItemsGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                         std::string_view kind, TMouseHandOn mouse)
    : TWindowedControlGraph(window, vars, keyword, std::make_unique<TChoiceContent>(kind), mouse) {
  W = "80";
  RGBFill = WindowColourText();
  // A selection copies the control's index into ItemIndex before writing, so the picture line
  // saves the chosen item.
  Choice().OnSelect = [this] {
    ItemIndex = Choice().Index();
    WriteOutput(0);
  };
}

std::vector<TGridRow> TItemsGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "40", {K::IntOrExpr, &Y}},
          {"w", "60", {K::IntOrExpr, &W}},
          {"h", "21", {K::IntOrExpr, &H}},
          {"Items", "Item1#Item2#Item3", {K::Text, &Items}},
          {"Values", "0.0#5.0#10.0", {K::Text, &Values}},
          {"Font", "MS Sans Serif", {K::Text, &Font}},
          {"FontSize", "8", {K::Integer, &FontSize}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TItemsGraph::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},      {K::IntOrExpr, &Y},          {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},      {K::Text, &Items},           {K::Text, &Values},
          {K::IntOrExpr, &Output}, {K::Integer, &ItemIndex},    {K::Text, &Font, 348},
          {K::Integer, &FontSize, 348}, {K::Integer, &SimEnabled, 389}};
}

void TItemsGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                   bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
  if (withDefaults) properties.SetCell(1, 2, RGBFill);
}
void TItemsGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TItemsGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TItemsGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TItemsGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

// Reports the value last written, not the item index.
std::string TItemsGraph::DocValue() { return FloatToStrCfg(LastValue); }

// Items are replaced only when their text changed, and the selection only when the index changed.
// Because LastIndex starts at -1, the first write always selects. Example: Values "0.0#5.0#10.0"
// with index 1 writes 5.0, and index 3 writes 0, since ItemValue has no fourth item.
void TItemsGraph::WriteOutput(int32_t) {
  ApplyGeometry();
  TChoiceContent& box = Choice();
  if (Items != LastItems) box.SetItems(SplitItems(Items));
  if (ItemIndex != LastIndex) box.Select(ItemIndex);
  ApplyLook(Font, FontSize);
  ApplyFrame();
  ApplyVisibility();
  // Recorded after applying, so the next call compares against what the control now holds.
  LastItems = Items;
  LastIndex = ItemIndex;
  const long double v = ItemValue(Values, ItemIndex);
  LastValue = v;
  WriteValue(v);
}

// The list items, values and output writing all come from TItemsGraph.
TComboboxGraph::TComboboxGraph(TPicture& window, TVariableValues& vars)
    : TItemsGraph(window, vars, "COMBOBOX", TChoiceContent::kCombo, TMouseHandOn::Never) {}

}  // namespace velix::anx
