#pragma once
// Two-state lamps: the round LED, the rectangular LED and the light barrier (sender, beam and
// receiver). Each is on while its input is at least OnValue and grey otherwise.
#include "animation/elements/instruments/InstrumentFields.h"

#include <array>

namespace velix::anx {

inline constexpr TColor kLampOffColor = 8421504;  // grey

// The lamp's colour: the element's fill colour when on, grey when off. The fill is evaluated
// only for a lit lamp, so an off lamp is grey whatever its fill holds; a fill that cannot be
// evaluated raises.
TColor LampColor(const TGraph& lamp, bool on);

class TLEDGraph : public TGraph {
 public:
  TLEDGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "40", OnValue = "5.0", Input = "1";
  int32_t OffAtSimEnd = 0;
  bool EndedOff = false;  // not stored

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
  void InitSimulation() override;
  void EndSimulation() override;
  bool IsOn() const;

 private:
  TRect Box() const;
};

class TRectLEDGraph : public TLEDGraph {
 public:
  TRectLEDGraph(TPicture& window, TVariableValues& vars);
};

// Where the parts of a light barrier lie, from the rounded values.
struct TPhotoSensorLayout {
  TRect ChordBox;
  TPoint ChordStart, ChordEnd;
  TRect Receiver;
  TPoint BeamFrom, BeamTo;
};
// Direction 0 sender left, 1 right, 2 bottom, anything else top.
TPhotoSensorLayout PhotoSensorLayout(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t direction);

class TPhotoSensorGraph : public TGraph {
 public:
  TPhotoSensorGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "40", w = "100", h = "16", OnValue = "5.0", Input = "1";
  int32_t Direction = 0;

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
  TRect Box() const;
};

}  // namespace velix::anx
