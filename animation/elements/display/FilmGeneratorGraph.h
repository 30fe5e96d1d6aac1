#pragma once
// Makes the picture save itself as a numbered series of bitmap files during a run, one file per
// output interval (the window's repaint serves it as a picture recorder); in design mode a
// marker shows where the element lies.
#include "animation/Graph.h"
#include "animation/PictureRecorder.h"

namespace velix::anx {

class TBMPSeqGeneratorGraph : public TGraph, public TPictureRecorder {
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

  long double RecordInterval() override { return OutputInterval; }
  std::string RecordFileName() override { return FilenameBase; }

  std::string FilenameBase = "*.bmp";
  std::string X = "40";
  std::string Y = "40";
  long double OutputInterval = 0.1L;

 private:
  TRect MarkerRect() const;
};

// The design-mode marker: 24 x 24 pixels, transparent by its silver background.
const TBitmap& FilmGeneratorMarker();

}  // namespace velix::anx
