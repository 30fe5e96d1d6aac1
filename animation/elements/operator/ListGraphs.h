#pragma once
// More choices built like the combo box: the list-box element (an always-open list) and the
// radio-group element (one button per item in a framed group with columns).
#include "animation/elements/operator/ChoiceGraphs.h"

namespace velix::anx {

class TListboxGraph : public TItemsGraph {
 public:
  TListboxGraph(TPicture& window, TVariableValues& vars);

 protected:
  std::vector<TGridRow> Rows() override;
};

class TRadioGroupGraph : public TItemsGraph {
 public:
  TRadioGroupGraph(TPicture& window, TVariableValues& vars);

  std::string Caption = "Caption";
  int32_t Columns = 1;

 protected:
  void ApplyFrame() override;
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
};

}  // namespace velix::anx
