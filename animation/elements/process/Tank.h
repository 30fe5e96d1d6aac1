#pragma once
// A vessel in one of six shapes filled up to a percentage of its height, in a plain colour or a
// moving flow pattern, optionally with an agitator.
#include "animation/elements/process/FlowPatterns.h"
#include "animation/elements/process/ProcessFields.h"

#include <vector>

namespace velix::anx {

// One drawing call of the tank, in order; the paint routine sends them to the canvas.
struct TTankCall {
  enum TKind { Rect, Chord, Polygon, Arc, Line } Kind;
  enum TBrushUse { Back, Liquid, BackPlain, None } Brush = None;
  std::vector<TPoint> Points;  // Rect: 2 corners; Chord/Arc: box corners, start, end; Line/Polygon
};
// Empty vessel, liquid up to level `level` (pixels, already limited to 0..h) and outline
// (`e` = 1 for a one-pixel pen).
std::vector<TTankCall> TankVessel(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t shape);
std::vector<TTankCall> TankLiquid(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t shape, TCoordinate level);
std::vector<TTankCall> TankOutline(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t shape, TCoordinate e);

class TTankGraph : public TGraph {
 public:
  TTankGraph(TPicture& window, TVariableValues& vars);
  std::string x = "100", y = "150", w = "50", h = "80", FillHeight = "50";
  int32_t FillPattern = 0;
  std::string Delay = "50";
  int32_t Shape = 0;
  std::string RGBBack = "16777215";
  int32_t Move = 0, Agitator = 0;
  int32_t PhaseX = 0, PhaseY = 0;
  uint32_t LastStepTime;
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

 private:
  std::vector<std::string> Fields();
  void StepPattern();
  TPatternBrushes Patterns{false};
};

void RegisterTankElement();

}  // namespace velix::anx
