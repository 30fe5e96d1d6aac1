#pragma once
// The computer's time of day or date as text, built afresh at every repaint.
#include "animation/Graph.h"
#include "animation/elements/display/TextBox.h"

namespace velix::anx {

class TClockTextGraph : public TGraph {
 public:
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

  // The clock text by the element's format (the format passed as it is; no process-wide
  // setting is touched).
  std::string ClockText() const;

  std::string X = "40";
  std::string Y = "40";
  std::string Size = "10";
  std::string Font = "ARIAL";
  std::string Format;

 protected:
  TClockTextGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                  const char* formatLabel, const char* format, bool date);

 private:
  TFramedText Placement() const { return {X, Y, Size, Font, 0, 1, 0}; }
  const char* FormatLabel;
  const char* FormatDefault;
  bool ShowsDate;
};

class TTimeGraph : public TClockTextGraph {
 public:
  TTimeGraph(TPicture& window, TVariableValues& vars)
      : TClockTextGraph(window, vars, "TIME", "TimeFormat", "hh:mm:ss", false) {}
};

class TDateGraph : public TClockTextGraph {
 public:
  TDateGraph(TPicture& window, TVariableValues& vars)
      : TClockTextGraph(window, vars, "DATE", "DateFormat", "dd.mm.yyyy", true) {}
};

}  // namespace velix::anx
