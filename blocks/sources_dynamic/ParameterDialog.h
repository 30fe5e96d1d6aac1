#pragma once
// The door from a block's GetParameter to its parameter dialog. The block classes live in the
// core and cannot build a window; the user interface registers one dialog per type id at start
// and GetParameter asks for it here. Without a registration (tests of the core, batch runs)
// nothing is shown and GetParameter goes on as after Cancel.
#include <cstdint>
#include <functional>

namespace velix::model {
class TBlock;
}

namespace velix::blocks {

// Shows the dialog modally on the block; true when the user closed it with OK.
using TParameterDialogFn = std::function<bool(model::TBlock&)>;

// An empty function removes the registration.
void RegisterParameterDialog(int32_t typeId, TParameterDialogFn dialog);
bool HasParameterDialog(int32_t typeId);
// False when no dialog is registered for the block's type or the user cancelled.
bool ShowParameterDialog(model::TBlock& block);

// Blocks with a window of their own (the industrial PID controller's faceplate) tell the user
// interface what happens to them; without a registration nothing is shown.
enum class TBlockWindowEvent {
  Placed,     // the block stands on the diagram: the window takes the block name as caption
  Loaded,     // read from a system file: the window goes to its stored place and state and shows
  Show,       // the display windows are shown: the window becomes normal
  Hide,       // the display windows are hidden: the window is minimised
  Destroyed,  // the block goes away, and its window with it
};
using TBlockWindowFn = std::function<void(model::TBlock&, TBlockWindowEvent)>;
void RegisterBlockWindow(int32_t typeId, TBlockWindowFn window);
void BlockWindowEvent(model::TBlock& block, TBlockWindowEvent event);

}  // namespace velix::blocks
