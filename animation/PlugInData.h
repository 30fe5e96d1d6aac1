#pragma once
// What the plug-in's exports do with a picture, without any window: the port record, the
// documentation text and the host record through the host's file descriptor.
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "velix/userdll.h"

#include <functional>
#include <string>

namespace velix::anx {

// Input and output counts and names (at most 40 characters and the NUL each, used slots only).
void FillPortRecord(const TPicture& picture, TPlugInPortRecord& port);

// The DocText of element `index` (0-based) into the host's buffer of VELIX_DOC_TEXT_SIZE bytes,
// cut to fit; 1, or 0 and an empty text when there is no such element.
int32_t WriteDocText(TPicture& picture, int32_t index, char* buffer);

// Appends the host record at the descriptor's position. Every write is checked and short
// writes continued; false when the record could not be written whole.
bool WriteRecordToFile(const TPicture& picture, int fd);

// Reads the host record from the descriptor's position (everything up to the end is read
// ahead) and leaves the position exactly after the record's last line end.
THostRecordRead ReadRecordFromFile(TPicture& picture, int fd);

// The host window's run commands (VELIX_MSG_START ... VELIX_MSG_SINGLE_STEP) go to the host
// that placed this picture's block, never to some other window found by its title. 1 when the
// host carried the command out.
int32_t SendToHost(const TPicture& picture, uint32_t message);

// Where the plug-in's error boxes go (the Qt part shows them); without a sink nothing is shown.
void SetPlugInMessageSink(std::function<void(const std::string&)> sink);
void ShowPlugInMessage(const std::string& text);

}  // namespace velix::anx
