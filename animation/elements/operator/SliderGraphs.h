#pragma once
// Setting a number by moving a control: the track bar (a slider whose position 0..100 maps
// onto Min..Max), the vertical track bar (the same upright, Max at the top) and the up-down
// element (arrow buttons counting a position; the output is the position times Increment).
#include "animation/elements/operator/OperatorContents.h"
#include "animation/elements/operator/WindowedControl.h"

#include <vector>

namespace velix::anx {

class TTrackbarGraph : public TWindowedControlGraph {
 public:
  TTrackbarGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  TTrackbarContent& Slider() { return Content<TTrackbarContent>(); }
  // The output as WriteOutput computes it.
  long double OutputValue() const;

  std::string Min = "0";
  std::string Max = "1";
  int32_t Position = 0;
  int32_t TickMode = 0;

 protected:
  TTrackbarGraph(TPicture& window, TVariableValues& vars, const char* keyword, bool upright);
  std::string DocValue() override;
  bool Upright_ = false;

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

class TVTrackbarGraph : public TTrackbarGraph {
 public:
  TVTrackbarGraph(TPicture& window, TVariableValues& vars);
};

class TUpDownGraph : public TWindowedControlGraph {
 public:
  TUpDownGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  void EndSimulation() override;
  TUpDownContent& Arrows() { return Content<TUpDownContent>(); }
  long double OutputValue() const { return Value(Increment) * Position; }

  std::string Min = "-1";
  std::string Max = "1";
  std::string Increment = "0.1";
  int32_t Position = 0;
  int32_t Orientation = 0;

 protected:
  std::string DocValue() override;

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

}  // namespace velix::anx
