#pragma once
// A silent video clip on the picture, in a child control of its own: free play while Act is
// above 0 (with a number of repetitions), or the frame a signal picks. Painting only places and
// steers the control.
#include "animation/Graph.h"
#include "animation/elements/display/VideoContent.h"

#include <memory>
#include <string>

namespace velix::anx {

class TAVIGraph : public TGraph {
 public:
  TAVIGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  // The clip played during the run, noted with the run's readers.
  bool ClaimRunFiles() override;

  TChildControl& Player() { return *Player_; }
  TVideoContent& Video() { return Player_->ContentAs<TVideoContent>(); }

  std::string X = "50";
  std::string Y = "120";
  std::string Act = "1";
  std::string FrIn = "-1";
  std::string Rep = "0";
  std::string File = "*.AVI";
  bool ErrorShown = false;

 private:
  TRect Box() const;
  std::unique_ptr<TChildControl> Player_;
};

}  // namespace velix::anx
