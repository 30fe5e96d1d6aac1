#pragma once
// What a parameter dialog did to its block, for the modified mark. The door that shows a block's
// dialog notes the block's record as the dialog opens and, once it has closed, whether the user
// took it with OK; the base GetParameter (TBlock::ParametersChanged) then leaves the system's
// modified mark and the blocks it feeds alone when the dialog closed without OK (Cancel, Esc, the
// close box) and the record is as it came. One dialog is open at a time: one note is kept.

#include <cstdint>

namespace velix::model {

class TBlock;

// A type whose record a plug-in writes is not written around its dialog (the plug-in sees its
// calls in the order of the block's life): its dialogs note nothing and mark as every dialog did.
void TakeNoRecordAroundDialog(int32_t typeId);

void NoteDialogOpened(TBlock& block);
void NoteDialogClosed(const TBlock& block, bool accepted);
// Takes the note of `block`: true when its dialog closed without OK and left the record as the
// dialog found it. False without a note (no dialog shown, or shown by a door that notes nothing).
bool TakeUnchangedDialogNote(TBlock& block);

}  // namespace velix::model
