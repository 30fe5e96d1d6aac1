#pragma once
// Choosing a value: the check-box element (OnValue while ticked, else 0) and the combo-box
// element (the number of the chosen item). TItemsGraph is the item handling the combo box,
// the list box and the radio group share.
#include "animation/elements/operator/OperatorContents.h"
#include "animation/elements/operator/WindowedControl.h"

#include <vector>

namespace velix::anx {

class TCheckboxGraph : public TWindowedControlGraph {
 public:
  TCheckboxGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  TCheckContent& Check() { return Content<TCheckContent>(); }

  std::string OnValue = "5.0";
  std::string Caption = "Caption";
  std::string Font = "MS Sans Serif";
  bool Ticked = false;
  int32_t FontSize = 8;

 protected:
  std::string DocValue() override { return Ticked ? "1" : "0"; }

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

// Items and Values split at "#"; the chosen item's number is written.
class TItemsGraph : public TWindowedControlGraph {
 public:
  TItemsGraph(TPicture& window, TVariableValues& vars, const char* keyword,
              std::string_view kind, TMouseHandOn mouse);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  TChoiceContent& Choice() { return Content<TChoiceContent>(); }

  std::string Items = "Item1#Item2#Item3";
  std::string Values = "0.0#5.0#10.0";
  std::string LastItems;
  std::string Font = "MS Sans Serif";
  int32_t ItemIndex = 0;
  int32_t LastIndex = -1;
  int32_t FontSize = 8;
  long double LastValue = 0;

 protected:
  std::string DocValue() override;
  // The radio group's caption and columns; nothing for the others.
  virtual void ApplyFrame() {}
  // Grid rows from row 7 and the picture line's fields, in the kind's order.
  virtual std::vector<TGridRow> Rows();
  virtual std::vector<TField> LineFields();
};

class TComboboxGraph : public TItemsGraph {
 public:
  TComboboxGraph(TPicture& window, TVariableValues& vars);
};

}  // namespace velix::anx
