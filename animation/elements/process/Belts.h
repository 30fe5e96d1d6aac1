#pragma once
// Conveyors that move with a value: BELT, two tangent lines over a row of wheels whose spokes
// turn, with an optional state bar; BELT2, a band of hatch stripes moving sideways or up and
// down.
#include "animation/elements/process/ProcessFields.h"

#include <array>

namespace velix::anx {

// The belt's axis from (x, y) of length w at angle a.
struct TBeltAxis {
  long double X, Y, W, H, A;  // X, Y, W, H rounded values, A unrounded
  // The centres of `wheels` wheels spread evenly along the axis (wheels >= 2), the angle's
  // cosine and sine taken once for all of them.
  struct TWheels {
    long double X, Y, Dx, Dy;
    TPoint Centre(int i) const;  // i = 1..wheels
  };
  TWheels Wheels(int wheels) const;
  std::array<TPoint, 4> StateBar() const;
  std::array<TPoint, 2> Tangent(int side) const;      // side +1 upper, -1 lower
};
// The colour of the state bar by ColorMode.
TColor BeltBarColour(int32_t colorMode, long double v);
// The spoke step of a running belt: +1, -1 or 0 tenths of a radian.
int BeltStep(int32_t direction, long double v);

class TBeltGraph : public TGraph {
 public:
  TBeltGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "60", w = "200", h = "20", Input = "-1";
  int32_t Animated = 0;
  std::string Angle = "0";
  int32_t Direction = 0, Wheels = 2;
  std::string Delay = "50";
  int32_t ColorRect = 0, ColorMode = 0;
  uint32_t LastStepTime;
  long double Phase = 0;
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
  TRect Frame();
};

class TBelt2Graph : public TGraph {
 public:
  TBelt2Graph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "60", w = "50", h = "30", Input = "1";
  int32_t Direction = 0;
  std::string Delay = "50";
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
};

void RegisterBeltElements();

}  // namespace velix::anx
