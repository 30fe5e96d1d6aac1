#pragma once
// The widgets of the display elements' child controls: the table's string grid (a table view
// over the rows the element keeps) and the message list's colour list.
namespace velix::anx {

void RegisterDisplayChildViews();

}  // namespace velix::anx
