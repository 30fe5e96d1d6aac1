#pragma once
// The picture as text: the picture file (*.anx) and the host record inside the system file.
// Both are lines in Windows-1252 ended by CR LF, beginning with the picture format number;
// later fields are read only when that number is above the build that added them.
#include "animation/Picture.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velix::anx {

// The version of the plug-in; its last component is the picture format number it writes.
inline constexpr const char* kPlugInFileVersion = "6.0.0.439";
int PlugInBuildNumber();

// The number in the first line of the picture last read (0 before any); element readers ask
// it for fields added in later builds.
int& PictureFormatNumber();

// Lines of Windows-1252 bytes, CR LF after each; `line` texts are UTF-8. A character the code
// page lacks is written as "?" and added to `lacking` when it is given.
void AppendLine(std::string& bytes, std::string_view line, std::string* lacking = nullptr);

// ---- picture file
// The characters written as "?" go to `lacking` when it is given, for the save to tell.
std::string WritePictureFile(const TPicture& picture, std::string* lacking = nullptr);
// Replaces the picture from a picture file (LoadANXFile, the designer's open). A file that
// cannot be read (a line missing, a number that is no number, an element line that fails) ends
// the read with what was read before the failure in place (the element list is cleared when
// its rows begin; an element whose line fails stays as far as it was read) and returns false;
// the caller shows "Fehler beim Öffnen der Datei!".
bool ReadPictureFile(TPicture& picture, std::string_view bytes);

// The elements of element lines ("KEYWORD\t..."); a line whose keyword is unknown is skipped.
// With `skipBad` a line whose reading fails is left out and counted in `skipped`, otherwise the
// failure propagates. Reads in the current PictureFormatNumber().
std::vector<std::unique_ptr<TGraph>> MakeElements(TPicture& picture, const std::vector<std::string>& lines,
                                                  bool skipBad, int& skipped);

// ---- host record
// Records above this format hold the window manager's row (presence, window edges, state).
inline constexpr int kManagerRowFormat = 345;
// A host record line holds at most this many characters before its CR LF; longer texts are cut.
inline constexpr std::size_t kHostRecordLineLength = 1000;
std::string WriteHostRecord(const TPicture& picture);
struct THostRecordRead {
  std::size_t Consumed = 0;    // bytes of the record, up to and with its last line end
  int SkippedElements = 0;     // element lines that failed to read and were left out
};
// Reads the record at the start of `bytes` into a new picture. Only CR LF ends a line (a lone
// CR or LF stays in it), and a line keeps its first kHostRecordLineLength characters; numbers
// are read leniently (a malformed one reads as 0); every row is read before the
// elements are made, so a bad element line is skipped and the record still ends where it does.
THostRecordRead ReadHostRecord(TPicture& picture, std::string_view bytes);

}  // namespace velix::anx
