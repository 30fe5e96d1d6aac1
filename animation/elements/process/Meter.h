#pragma once
// A pointer instrument: a needle over a semicircular scale with five ticks, an optional red zone,
// a caption above the face and a unit inside it.
#include "animation/elements/process/ProcessFields.h"

namespace velix::anx {

// The scale of a meter: angles count from the left (0) over the top (pi/2) to the right (pi).
struct TMeterScale {
  TCoordinate X = 0, Y = 0, W = 0, H = 0;
  TCoordinate Cx = 0;      // the needle's pivot is (Cx, Y)
  TCoordinate Radius = 0;  // scale radius
  TCoordinate Needle = 0;  // needle length
  TCoordinate D = 0;       // height of the scale ends above the pivot
  long double A0 = 0;      // angle of the scale's start
  TCoordinate K = 0;       // half distance of the two scale arcs
  TPoint At(long double angle, long double r) const;
  // Angle of value u on a scale from lo to hi; EElementError when lo equals hi.
  long double AngleOf(long double u, long double lo, long double hi) const;
};
TMeterScale MeterScale(TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, int32_t scaleHeight, bool showScale);

class TAnaDispGraph : public TGraph {
 public:
  TAnaDispGraph(TPicture& window, TVariableValues& vars);
  std::string x = "100", y = "150", w = "100", h = "60", Input = "1";
  long double MinValue = -1.0L, MaxValue = 1.0L, RedValue = -10000.0L;
  std::string Caption = "Caption", Unit = "U";
  int32_t BorderType = 2, BorderWidth = 1, ScaleHeight = 60, ShowScale = 1;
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
  TRect Box();
  // The picture line's fields (reals in a form that reads back), or with pictureLine false the
  // grid's (reals in the settings' form).
  std::vector<std::string> Fields(bool pictureLine);
  void PaintFace(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H);
  void PaintScale(TCanvas& c, const TMeterScale& s, TColor stroke);
};

void RegisterMeterElement();

}  // namespace velix::anx
