#pragma once
// Round drives: PUMP, a circle with the triangle pointing in the flow direction, coloured by
// running or stopped; MOTOR, a circle with the letter M or a rotor of three diameters turning
// with the sign of its value.
#include "animation/elements/process/ProcessFields.h"

#include <array>

namespace velix::anx {

// First chord end, tip and last chord end of the pump's triangle; false for an orientation
// other than 0..3.
bool PumpTriangle(TCoordinate x, TCoordinate y, TCoordinate w, int32_t orientation, std::array<TPoint, 3>& points);
// The rotor's diameter at angle a (clockwise from straight up) in a circle of diameter w.
std::array<TPoint, 2> RotorDiameter(TCoordinate x, TCoordinate y, TCoordinate w, long double a);

// What both drives share: a square of diameter w with its lower-left corner at (x, y).
class TDriveGraph : public TGraph {
 public:
  using TGraph::TGraph;
  std::string x = "40", y = "60", w = "50", Input = "-1";
  std::string RGBRunning = "12632256", RGBStopped = "12632256";
  void DrawSelection(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
};

class TPumpGraph : public TDriveGraph {
 public:
  TPumpGraph(TPicture& window, TVariableValues& vars);
  long double OnValue = 5.0L;
  int32_t Orientation = 0;
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void Paint(TCanvas& canvas) override;

 private:
  // The picture line's fields (reals in a form that reads back), or with pictureLine false the
  // grid's (reals in the settings' form).
  std::vector<std::string> Fields(bool pictureLine);
};

class TMotorGraph : public TDriveGraph {
 public:
  TMotorGraph(TPicture& window, TVariableValues& vars);
  int32_t Animated = 0;
  std::string Delay = "50";
  uint32_t LastStepTime;
  long double Phase = 0;
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void Paint(TCanvas& canvas) override;

 private:
  std::vector<std::string> Fields();
  void StepRotor(long double v, bool running);
};

void RegisterDriveElements();

}  // namespace velix::anx
