#pragma once
// What the display and file-output blocks of one main form read besides the block model and
// the main form's fields: the documentation option for sinks, the screen size the window
// pull-back works against, the clock of file names and time texts, the message list, and the
// factory that gives an output block its window. The main form does not carry these yet;
// until it does they are registered here per main form, so several systems in one process keep
// their own. Without a registration a form gets defaults: no batch run, no windows, today's
// clock, a message list of its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"

namespace velix::model {
class TBlock;
}

namespace velix {
class TMainForm;
class TClock;
class TJoystickDevices;
}

namespace velix::display {

class TOutputBlock;
class TMessageList;

struct TSinkEnvironment {
  bool DocSinks = false;          // documentation option "Sen&ken"
  int ScreenWidth = 1024, ScreenHeight = 768;
  // The wall clock of file names, time columns and message time texts.
  std::function<rtl::TDateTime()> Now = [] { return rtl::Now(); };
  // Gives an output block its window; unset in headless runs (the block then keeps only
  // its window data).
  std::function<void(TOutputBlock&)> CreateView;
  // Shows the block's parameter dialog modally and says how it closed: true for OK, false for
  // Cancel, Esc or the close box; nothing when this block has no dialog here. Unset without a
  // user interface.
  std::function<std::optional<bool>(model::TBlock&)> ShowDialog;
  // Opens the PID design dialog of a time plot, modal to the window the block dialogs are modal
  // to (the main window); unset without a user interface.
  std::function<void(TOutputBlock&)> ShowPidDesign;
  TMessageList* Messages = nullptr;  // null: the form's own list
  // The clock the simulation delay waits on; null: the steady clock.
  TClock* Clock = nullptr;
  // The game controllers; null: the devices under /dev/input.
  TJoystickDevices* Joysticks = nullptr;
};

// The environment of a form; a default one (kept per form) when none was registered.
TSinkEnvironment& SinkEnvironment(const TMainForm* form);
void SetSinkEnvironment(const TMainForm* form, TSinkEnvironment* env);
// The message list of a form (the registered one, else one kept per form), reading the form's
// message options.
TMessageList& MessagesOf(TMainForm* form);
// The block's parameter dialog through the environment (nothing without a user interface); true
// when it closed with OK. How it closed is noted for the block's ParametersChanged, so that an
// OK marks the system modified and a cancel that changed nothing does not.
bool ShowParameterDialog(model::TBlock& block);

}  // namespace velix::display
