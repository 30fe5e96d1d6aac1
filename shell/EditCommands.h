#pragma once
// The editing commands of the main window that act on the selection and on the whole diagram:
// the copy file and pasting, text insertion, block and connection commands on the selected
// blocks, group frames, the editing switches and shifting the whole system. They change the
// model and the canvas state; the view repaints from them.
#include <filesystem>
#include <string>

#include "shell/MainForm.h"

namespace velix::model {
class TFrame;
}

namespace velix::shell {

// Where the copy file "VECOPY.TMP" lies: in the configured temporary folder, or, when that is
// the shared system folder, in the user's private folder (mode 0700, owned by the user).
// Empty when no safe folder exists.
std::filesystem::path CopyFilePath(const TMainForm& form);
bool CopyFileReadable(const TMainForm& form);

// Writes the selected blocks and the wires among them, positions relative to the selection.
// False (with a message) when the file or a block's record cannot be written; the blocks keep
// their places and the earlier copy file stays.
bool CopySelection(TMainForm& form, const std::filesystem::path& file);
// Pastes the copy file at (x, y): the whole file is read and checked first; a damaged, foreign
// or short file gives a message and leaves the system as it was. A point outside the canvas or
// a paste during a run only beeps. False when nothing was pasted.
bool PasteBlocksAt(TMainForm& form, const std::filesystem::path& file, int x, int y);
// The paste command: refused with 1125 during a run, else the canvas waits for the point.
void StartPaste(TMainForm& form);
void StartTextInsert(TMainForm& form);
bool InsertTextBlockAt(TMainForm& form, int x, int y);

// Commands on the selected blocks.
void DeleteSelectedBlocks(TMainForm& form);
void RotateSelectedBlocks(TMainForm& form);
void SelectAllBlocks(TMainForm& form);
void SetSelectedBlocksPassive(TMainForm& form, bool passive);
void ActivateAllBlocks(TMainForm& form);
void DeleteSelectedConnections(TMainForm& form, bool inputs);
void ColourSelectedConnections(TMainForm& form, bool inputs, TColor colour);
void SetSelectedRoutingMode(TMainForm& form, bool inputs, bool automatic);
void SetSelectedGenerateCode(TMainForm& form, int32_t value);

// Group frames.
model::TFrame* FindFrameOfSelection(TMainForm& form);
void InsertFrame(TMainForm& form);
void DeleteFrameOfSelection(TMainForm& form);
void DeleteAllFrames(TMainForm& form);

// The whole system by one grid pitch (dx, dy each -1, 0 or 1); refused with 1133 when a block
// would leave the canvas. False when refused.
bool ShiftSystem(TMainForm& form, int dx, int dy);

}  // namespace velix::shell
