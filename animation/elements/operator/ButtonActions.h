#pragma once
// The actions of a push button's negative output codes: the host's run commands, quitting the
// host through its own close path, printing and copying the picture, another picture window,
// the plot and message-list actions on the nearest such element before the button, starting a
// program, the help and taking over the typed values of edit elements.
#include "platform/Canvas.h"

#include <cstdint>
#include <string>

namespace velix::anx {

class TButtonGraph;
class TPicture;

// Runs the action of code n (< 0) for a press of `button`.
void RunButtonAction(TButtonGraph& button, int32_t n);

// The picture as its window shows it, client width (CW) x client height (CH).
TBitmap PictureImage(TPicture& picture);

// Prints the picture image on the window's printer, stretched by the ratio of the printer's
// resolution to the screen's. False when there is no printer or its dialog was cancelled.
bool PrintPictureImage(TPicture& picture);

}  // namespace velix::anx
