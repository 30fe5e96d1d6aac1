#pragma once
// Images in the rectangle of a rectangle element: a bitmap file or a bitmap of the window's
// libraries (optionally transparent by its bottom-left pixel), and a metafile read anew at
// every repaint. What cannot be shown is drawn as a black cross-hatched placeholder.
#include "animation/elements/display/RectGraph.h"

namespace velix::anx {

class TImageGraphBase : public TRectGraph {
 public:
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  // The image file a repaint of the run may read, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string File;

 protected:
  TImageGraphBase(TPicture& window, TVariableValues& vars, const char* keyword,
                  const char* fileLabel, const char* defaultFile);
  // The image rectangle drawn with a black pen of the prepared style and width over a black
  // cross hatch; the brush is solid again afterwards.
  void DrawPlaceholder(TCanvas& canvas, const TRect& r);

 private:
  const char* FileLabel;
  const char* DefaultFile;
};

class TBitmapGraph : public TImageGraphBase {
 public:
  TBitmapGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ReadLine(std::string& line) override;
  void Paint(TCanvas& canvas) override;

  std::string LoadedName;
  TBitmap Image;

 private:
  // Loads the image by file name, else by library number; false when neither holds one.
  bool Load(std::string& name);
};

class TWMFGraph : public TImageGraphBase {
 public:
  TWMFGraph(TPicture& window, TVariableValues& vars);
  void ReadLine(std::string& line) override;
  void Paint(TCanvas& canvas) override;
};

}  // namespace velix::anx
