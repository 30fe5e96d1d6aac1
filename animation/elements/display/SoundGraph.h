#pragma once
// Plays a wave file while it is shown: at every repaint the sound starts unless it still
// plays, and stops when the element is hidden or the picture is muted. In design mode a
// loudspeaker marker shows its place.
#include "animation/Graph.h"

namespace velix::anx {

class TSoundGraph : public TGraph {
 public:
  TSoundGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override { return true; }
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  // The sound played during the run, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string X = "40";
  std::string Y = "40";
  std::string File = "*.WAV";

 private:
  TRect MarkerRect() const;
  // The file as found in the search paths, else in the plug-in's folder; false when neither.
  // `file` receives the path on this disk, the one that is played.
  bool Resolve(std::string& name, std::string* file = nullptr) const;
};

// The design-mode marker: 17 x 16 pixels, transparent by its silver background.
const TBitmap& SoundMarker();

}  // namespace velix::anx
