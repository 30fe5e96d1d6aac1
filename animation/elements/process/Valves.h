#pragma once
// Valves whose fill shows whether a value reached a threshold: VALVE, a bow tie for horizontal
// or vertical flow, and VALVE3, three of four arms around the centre; both optionally with an
// actuator stem and, in display mode 1, opened in proportion to the value.
#include "animation/elements/process/ProcessFields.h"

#include <array>
#include <optional>
#include <vector>

namespace velix::anx {

// Stem and cross bar of an actuator for orientations 4..11 (none below).
std::vector<std::array<TPoint, 2>> ValveStems(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t orientation);
// The bow tie's outline for horizontal (even) or vertical (odd) flow.
std::array<TPoint, 4> BowTie(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t orientation);
// The opened part of the bow tie for value v with full opening at onValue.
std::array<TPoint, 4> BowTieOpening(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t orientation,
                                    long double v, long double onValue);

// Arms of the three-way valve: 1 left, 2 top, 3 right, 4 bottom.
std::array<TPoint, 3> ValveArm(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int arm);
std::array<TPoint, 3> ValveArmOpening(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int arm, int depth);
int MissingArm(int32_t orientation);
// Fixed arm and the two switching arms for |fixJunction| 1..3; false otherwise.
bool JunctionArms(int32_t orientation, int32_t fixJunction, int& fixed, int& a, int& b);

class TValveGraph : public TGraph {
 public:
  TValveGraph(TPicture& window, TVariableValues& vars, bool threeWay = false);
  bool ThreeWay;
  std::string x = "40", y = "60", w = "50", h = "25", Input = "-1";
  long double OnValue = 5.0L;
  std::string RGBOpen = "0", RGBClosed = "16777215";
  int32_t Orientation = 0, DisplayMode = 0, FixJunction = 1;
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
  // The picture line's fields (reals in a form that reads back), or with pictureLine false the
  // grid's (reals in the settings' form).
  std::vector<std::string> Fields(bool pictureLine);
  void PaintTwoWay(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TColor stroke);
  void PaintThreeWay(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TColor stroke);
};

class TValve3Graph : public TValveGraph {
 public:
  TValve3Graph(TPicture& window, TVariableValues& vars) : TValveGraph(window, vars, true) {}
};

void RegisterValveElements();

}  // namespace velix::anx
