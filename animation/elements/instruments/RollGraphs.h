#pragma once
// Conveyor rollers that turn while a run repaints the picture: one turned roller (ROLL) and rows
// (HROLLBELT) or columns (VROLLBELT) of upright rollers. A grey stripe steps across each roller
// at most once per Delay milliseconds of the animation clock; the sign of the input gives the
// sense of turning.
#include "animation/elements/instruments/InstrumentFields.h"

#include <array>
#include <cstdint>
#include <string>

namespace velix::anx {

// The corners P0 .. P3 of a roller of width W and length H at (X, Y), turned by alpha radians.
std::array<TPoint, 4> RollCorners(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, long double alpha);

// What the rollers share: the turning.
class TRollBase : public TGraph {
 public:
  TRollBase(TPicture& window, TVariableValues& vars, const char* keyword);
  std::string Input = "1", Delay = "50", x = "40", y = "60", w = "10", h = "40";
  int32_t Phase = 0;      // stripe position 0 .. 10, not stored
  int32_t Direction = 0;  // not 0: the other sense of turning
  uint32_t LastTick;      // time of the last stripe step, not stored
  int32_t AxisWidth = 0;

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

  // The input's value with the sense of turning applied (0 for the text "0").
  long double TurnValue() const;

 protected:
  // Row 11 and the fifth field: Alpha of the single roller, Rolls of the belts.
  virtual const char* FifthLabel() const = 0;
  virtual const char* FifthDefault() const = 0;
  virtual std::string FifthText() const = 0;
  virtual void TakeFifth(TStringGrid& el, TStringGrid& pr, int row) = 0;
  virtual void SetFifth(std::string text) = 0;
  virtual void DrawRollers(TCanvas& canvas, long double v) = 0;
  virtual TRect Box() const = 0;
};

class TRollGraph : public TRollBase {
 public:
  TRollGraph(TPicture& window, TVariableValues& vars) : TRollBase(window, vars, "ROLL") {}
  std::string Alpha = "0.0";

 protected:
  const char* FifthLabel() const override { return "Alpha"; }
  const char* FifthDefault() const override { return "0.0"; }
  std::string FifthText() const override { return Alpha; }
  void TakeFifth(TStringGrid& el, TStringGrid& pr, int row) override;
  void SetFifth(std::string text) override { Alpha = std::move(text); }
  void DrawRollers(TCanvas& canvas, long double v) override;
  TRect Box() const override;
};

class TRollBeltGraph : public TRollBase {
 public:
  TRollBeltGraph(TPicture& window, TVariableValues& vars, bool vertical);
  const bool Vertical;
  int32_t Rolls = 5;

 protected:
  const char* FifthLabel() const override { return "Rolls"; }
  const char* FifthDefault() const override { return "5"; }
  std::string FifthText() const override { return std::to_string(Rolls); }
  void TakeFifth(TStringGrid& el, TStringGrid& pr, int row) override;
  void SetFifth(std::string text) override;
  void DrawRollers(TCanvas& canvas, long double v) override;
  TRect Box() const override;
};

class THRollBeltGraph : public TRollBeltGraph {
 public:
  THRollBeltGraph(TPicture& window, TVariableValues& vars) : TRollBeltGraph(window, vars, false) {}
};

class TVRollBeltGraph : public TRollBeltGraph {
 public:
  TVRollBeltGraph(TPicture& window, TVariableValues& vars) : TRollBeltGraph(window, vars, true) {}
};

}  // namespace velix::anx
