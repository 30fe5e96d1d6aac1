#pragma once
// Pipe sections whose content flows with a value: HPIPE (horizontal) and VPIPE (vertical), a
// plain colour or a moving flow pattern, each end open, closed or cut back to join a pipe at a
// right angle.
#include "animation/elements/process/FlowPatterns.h"
#include "animation/elements/process/ProcessFields.h"

#include <array>
#include <vector>

namespace velix::anx {

// Content rectangle, walls and end lines of a pipe from its rounded box and end codes.
struct TPipeLayout {
  TRect Content;
  std::vector<std::array<TPoint, 2>> Lines;  // walls, then end lines
};
TPipeLayout PipeLayout(bool vertical, TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t firstEnd,
                       int32_t secondEnd);

// The flow value after the special codes of a patterned pipe (`code` is the integer value of
// Input, 99999 when it is none); reversed by `direction`. Draws from the shared generator for
// the codes -2 and -4.
long double PipeFlowValue(long double v, int32_t code, int32_t direction);

class TPipeGraph : public TGraph {
 public:
  TPipeGraph(TPicture& window, TVariableValues& vars, bool vertical);
  bool Vertical;
  std::string x, y, w, h, Input = "1";
  int32_t Direction = 0, FillPattern = 0;
  int32_t FirstEnd = 0, SecondEnd = 0;  // LeftEnd/RightEnd or TopEnd/BottomEnd
  std::string Delay = "50";
  std::string RGBFillMinus = "16760445";
  int32_t Phase = 0;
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
  TPatternBrushes Patterns;
};

class THPipeGraph : public TPipeGraph {
 public:
  THPipeGraph(TPicture& window, TVariableValues& vars) : TPipeGraph(window, vars, false) {}
};

class TVPipeGraph : public TPipeGraph {
 public:
  TVPipeGraph(TPicture& window, TVariableValues& vars) : TPipeGraph(window, vars, true) {}
};

void RegisterPipeElements();

}  // namespace velix::anx
