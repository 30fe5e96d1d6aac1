#pragma once
// How the picture window and its elements reach the designer while it is open. The designer
// window implements it; tests use a small fake.
#include "animation/StringGrid.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velix::anx {

class TPicture;

class TDesignerLink {
 public:
  virtual ~TDesignerLink() = default;
  virtual TStringGrid& ElementGrid() = 0;
  virtual TStringGrid& PropertyGrid() = 0;
  // Selects the element row without the designer reacting to it as a user selection.
  virtual void SelectElementRow(int row) = 0;
  virtual bool LockButtonDown() const = 0;
  virtual void RepaintPropertyGrid() = 0;
  // The picture window's popup menu in design mode.
  virtual void ShowDesigner() {}
  virtual void ShowElementPalette() {}
  virtual void ShowIOWindow() {}
  // The picture was drawn again: the designer's I/O window shows the outputs anew.
  virtual void PictureRepainted() {}
  // A mouse move over the picture in design mode: "x, y" for the designer's status bar.
  virtual void ShowMousePosition(const std::string&) {}
  // The picture window's client area took a new size in design mode.
  virtual void PictureResized(int /*width*/, int /*height*/) {}
  // F1 and Delete pressed in the picture go to the designer's element grid.
  virtual void ElementGridKey(int32_t) {}
  // The text of the designer's help-file edit, as typed so far; none without that edit.
  virtual std::optional<std::string> HelpFileText() const { return std::nullopt; }
  // The text of the designer's title edit, as typed so far; none without that edit.
  virtual std::optional<std::string> TitleText() const { return std::nullopt; }
};

// The help file the picture window's "Hilfe" opens: in design mode the designer's help-file
// edit (not yet taken over by OK), else the setting.
std::string PictureHelpFileName(const TPicture& picture);

// The caption the picture window shows again after a key code in design mode: the designer's
// title edit (not yet taken over by OK), else the setting.
std::string PictureDesignTitle(const TPicture& picture);

}  // namespace velix::anx
