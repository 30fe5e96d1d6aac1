#pragma once
// The colour tool bar without a screen: its 23 colours, the mouse-button bookkeeping that makes
// a right click act as a click, and what a click on a colour does to the selection.
#include <functional>

#include "platform/Canvas.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

inline constexpr int kColourButtons = 23;

// The colour of button 1..23; black outside that range.
TColor ColourButtonColour(int button);

// Mouse buttons as the tool bar reports them.
inline constexpr int kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2;

// A mouse button goes down on a colour button. True when a left-button press at the same point
// is to be sent to the tool bar (for the right button, so that the click happens on release).
bool ColorButtonDown(TMainForm& form, int mouseButton);
// A mouse button goes up: true when the matching left-button release is to be sent.
bool ColorButtonUp(TMainForm& form, int mouseButton);

// What a click changes besides the model.
struct TColourClickResult {
  bool ConnectionColourChanged = false;  // the paint box shows the new colour
  bool CanvasRepaint = false;            // the connections changed colour
};

// A click on colour button 1..23: no selection sets the colour of new connections; one
// selected text annotation takes it as background (right or middle button) or text colour
// (left); otherwise the selected blocks' output (right or middle) or input (left) connections
// take it. The modified flag is left as it is.
TColourClickResult ColorButtonClick(TMainForm& form, int button);

}  // namespace velix::shell
