#pragma once
// Makes the picture save itself as a numbered series of bitmap files during a run, one file per
// output interval; in design mode a marker shows where the element lies.
#include "animation/Graph.h"

namespace velix::anx {

class TBMPSeqGeneratorGraph : public TGraph {
 public:
  TBMPSeqGeneratorGraph(TPicture& window, TVariableValues& vars);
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
  void Reset() override { Elapsed = 0; }

  // One repaint's save step: the interval grows by the run's step width; when it is reached
  // the picture goes to the first free name stem_NNNN.ext. Returns the name written, or empty.
  std::string SaveStep(const TBitmap& picture);

  std::string FilenameBase = "*.bmp";
  std::string X = "40";
  std::string Y = "40";
  long double OutputInterval = 0.1L;
  long double Elapsed = 0;

 private:
  TRect MarkerRect() const;
};

// What the picture window's repaint runs while a simulation runs, after the picture has been
// drawn: the save step of every generator element in list order.
void SaveGeneratorFrames(TPicture& picture, const TBitmap& image);

// The design-mode marker: 24 x 24 pixels, transparent by its silver background.
const TBitmap& FilmGeneratorMarker();

}  // namespace velix::anx
