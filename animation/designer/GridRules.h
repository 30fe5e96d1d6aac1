#pragma once
// The fixed rules of the designer's two grids: which property value cells may be typed into,
// which get a "..." button (colour, file, video/sound file, font), where a button sits, and the
// colours cells are drawn in.
#include "animation/Variables.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <string_view>

namespace velix::anx {

class TPicture;
class TStringGrid;

// Whether the value cell of `propertyRow` may be typed into for an element of `keyword`.
bool PropertyRowEditable(std::string_view keyword, int propertyRow);

enum class TCellButton { Color, File, AVIFile, Font };
inline constexpr int kCellButtonCount = 4;
// Whether the button is shown on `propertyRow` of an element of `keyword` (the element row
// holds an element).
bool CellButtonShown(TCellButton button, std::string_view keyword, int propertyRow);

// The button's top left: at the right end of the value cell, 3 pixels below its top. `cell` is
// the value cell in the grid's client coordinates, (gridLeft, gridTop) the grid's place.
struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};
TPoint CellButtonPlace(const TRect& cell, int gridLeft, int gridTop, int buttonWidth);

// The text colour of a value cell that is not current: black for a number, green for an
// expression over the picture variables, blue for anything else.
inline constexpr TColor kNumberColor = 0x000000;
inline constexpr TColor kExpressionColor = 0x008000;
inline constexpr TColor kTextColor = 0xFF0000;  // blue as 0x00BBGGRR
inline constexpr TColor kNavy = 0x800000;
inline constexpr TColor kCurrentRowColor = 0xCDA87D;  // RGB(125,168,205)
inline constexpr TColor kWhite = 0xFFFFFF;
TColor ValueTextColor(std::string_view text);

// A colour cell's text evaluated over the picture variables and rounded (halves to even); 0
// when it does not fit 32 bits.
TColor RoundedColourValue(std::string_view text, const TVariableValues& values);

// How one element grid cell is drawn.
struct TCellLook {
  TColor Background = kWhite;
  TColor Text = 0;
  bool operator==(const TCellLook&) const = default;
};
// The cell (col, row) of the element grid; `focused` when it is the selected or focused cell.
// Row 0 and fixed cells are not asked for.
TCellLook ElementCellLook(const TPicture& picture, const TStringGrid& grid, int col, int row,
                          bool focused);

}  // namespace velix::anx
