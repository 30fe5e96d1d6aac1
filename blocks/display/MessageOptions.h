#pragma once
// The message options: kept by the main form (it reads their start values from the settings
// store and stores the log name with the system), read by the message list during a run and
// edited by the message window. There is one set per main form; the list and the window refer
// to it rather than keeping copies, so a switch changed in the window holds for the next run.
#include <cstdint>
#include <string>

namespace velix::display {

struct TMessageOptions {
  bool MsgOnlineSave = true;   // write every new entry to the message log during a run
  bool MsgAutoClear = true;    // clear the list at every run start
  bool MsgAutoShow = true;     // show the message window at run start when a message block exists
  bool MsgBeep = true;         // beep with every new entry
  bool MsgOnlinePrint = false; // print every new entry during a run
  uint8_t MsgTimeFormat = 0;   // 0 simulation time, 1 wall clock, 2 date and wall clock
  // The message log's name (the message window calls it MessageFileName); stored in the
  // system file's "[Message Options]" section. Empty: no log is written.
  std::string MessageLogFileName;
};

}  // namespace velix::display
