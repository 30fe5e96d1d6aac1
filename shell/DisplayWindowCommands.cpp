/*
 * Lets one command show or hide the display window of every block in the form's block list, in
 * list order.
 */
#include "shell/DisplayWindowCommands.h"

#include "model/Block.h"
#include "shell/MainForm.h"

namespace velix::shell {

void AlleAnzeigefensteranzeigen1Click(TMainForm& form) {
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) form.BlockList.Get(b)->ShowDisplayWindow();
}

void AlleAnzeigefensterverbergen1Click(TMainForm& form) {
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) form.BlockList.Get(b)->HideDisplayWindow();
}

}  // namespace velix::shell
