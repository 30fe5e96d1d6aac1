#pragma once
// The widget of the progress bar's child control.
namespace velix::anx {

void RegisterInstrumentChildViews();

}  // namespace velix::anx
