#pragma once
// A small framed caption ("?" by default) that gives the operator more information outside
// design mode: a hint with the info text while the mouse rests on it, or on a click the info
// text or a text file in a dialog, or the file opened in the program registered for it.
#include "animation/Graph.h"
#include "animation/elements/display/TextBox.h"

#include <cstdint>

namespace velix::anx {

class TInfoTextGraph : public TGraph {
 public:
  TInfoTextGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseMoveRun(int x, int y) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  // The text file a click shows during the run, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string X = "40";
  std::string Y = "40";
  std::string Size = "10";
  std::string Font = "Times New Roman";
  std::string Caption = "?";
  std::string TextFile = "*.*";
  std::string Text = "Place your info here!";
  int32_t OutputMode = 0;
  int32_t SimEnabled = 1;
  bool HintShown = false;

 private:
  TFramedText Placement() const { return {X, Y, Size, Font, 0, 1, 0}; }
  bool InActiveArea(int x, int y) const;  // the drawn frame
  std::string ResolvedFile() const;
};

}  // namespace velix::anx
