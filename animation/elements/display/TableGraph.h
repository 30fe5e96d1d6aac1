#pragma once
// A table on the picture: at every step (or at a least interval) one row with the time and the
// value of a signal or expression. Tables of one group share the master's table, one column
// each, in element-list order.
#include "animation/elements/display/GridContent.h"
#include "animation/elements/display/GroupControlGraph.h"

#include <cstdint>
#include <string>

namespace velix::anx {

class TTableGraph : public TGroupControlGraph {
 public:
  TTableGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  void Reset() override;
  void Step(long double time) override;

  TStringGridContent& Grid() { return Control().ContentAs<TStringGridContent>(); }
  const TStringGridContent& Grid() const {
    return static_cast<const TStringGridContent&>(Control().Content());
  }

  std::string Input = "1";
  std::string Caption = "Caption";
  std::string Format = "%8.3f";
  std::string TimeFormat = "%6.2f";
  std::string Font = "COURIER NEW";
  int32_t ColumnWidth = 60;
  int32_t TimeColumnWidth = 60;
  int32_t RowHeight = 15;
  int32_t FontSize = 8;
  int32_t TimeMode = 1;
  long double OutputInterval = 0;
  long double LastSampleTime = 0;

 private:
  // The column of this element in the master's table.
  int ValueColumn();
};

}  // namespace velix::anx
