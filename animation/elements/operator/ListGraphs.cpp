#include "animation/elements/operator/ListGraphs.h"

namespace velix::anx {

namespace {
// The list's places: a list box and a radio group stand taller than a combo box.
void ListGeometryDefaults(std::vector<TGridRow>& rows) {
  rows[1].Default = "120";
  rows[3].Default = "60";
}
}  // namespace

TListboxGraph::TListboxGraph(TPicture& window, TVariableValues& vars)
    : TItemsGraph(window, vars, "LISTBOX", TChoiceContent::kList, TMouseHandOn::Always) {
  Y = "120";
  H = "60";
}

std::vector<TGridRow> TListboxGraph::Rows() {
  std::vector<TGridRow> rows = TItemsGraph::Rows();
  ListGeometryDefaults(rows);
  return rows;
}

TRadioGroupGraph::TRadioGroupGraph(TPicture& window, TVariableValues& vars)
    : TItemsGraph(window, vars, "RADIOGROUP", TChoiceContent::kRadio, TMouseHandOn::Always) {
  Y = "120";
  H = "60";
}

std::vector<TGridRow> TRadioGroupGraph::Rows() {
  using K = TFieldKind;
  std::vector<TGridRow> rows = TItemsGraph::Rows();
  ListGeometryDefaults(rows);
  // Caption and Columns stand between Values and Font
  rows.insert(rows.begin() + 6, {{"Caption", "Caption", {K::Text, &Caption}},
                                 {"Columns", "1", {K::Integer, &Columns}}});
  return rows;
}

std::vector<TField> TRadioGroupGraph::LineFields() {
  using K = TFieldKind;
  std::vector<TField> fields = TItemsGraph::LineFields();
  // after ItemIndex: Caption and Columns, read always
  fields.insert(fields.begin() + 8, {{K::Text, &Caption}, {K::Integer, &Columns}});
  return fields;
}

void TRadioGroupGraph::ApplyFrame() { Choice().SetFrame(Caption, Columns); }

}  // namespace velix::anx
