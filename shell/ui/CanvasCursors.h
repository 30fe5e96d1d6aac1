#pragma once
// The diagram canvas's own screen cursors, drawn here and registered by number (1 automatic
// and 2 manual wire, 3 and 4 the same over a free input, 5 a route point moved, 7 the paste
// point, 8 the text insertion point); 6 is the program's measuring cursor.
namespace velix::ui {

void RegisterCanvasCursors();

}  // namespace velix::ui
