#pragma once
// Pieces of the system-file format shared by the reader, the writer and the superblock code.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ProjectInfo.h"
#include "foundation/Utilities.h"

namespace velix {
class TMainForm;
}

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

// The version text this program writes; its last number is the file version.
using velix::kProgramFileVersion;
inline constexpr int32_t kProgramFileBuild = 268;

// Open interface pins a superblock file may have on each side.
inline constexpr int kMaxSuperblockPins = 50;

// A system file that cannot be read to its end: the reason (with the line) for the message.
class EFileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a header check found; the caller takes it over when the body was read.
struct THeaderResult {
  int32_t Mode = 0;
  std::string Password;
  TProjectInfo Info;
};

// Reads lines until one containing marker (case-sensitive) has been read; false at the end of
// the file without it. `passedData`, when given, is set when a line with more than blanks was
// passed over on the way: data that the reader before did not take.
bool SkipToLineContaining(rtl::TTextReader& file, std::string_view marker, bool* passedData = nullptr);
// Whether the rest of the file holds a line with more than blanks; the reader stays where it is.
bool DataLinesFollow(rtl::TTextReader& file);
// The number after the last "." (the whole text without one); throws EFileReadError when it is
// no integer.
int32_t VersionToBuildNumber(std::string_view versionText);
// Each character's Windows-1252 byte complemented; the same operation restores it.
std::string InvertPassword(std::string_view utf8);
// Whether a password survives being stored: every character has a byte in the file's code
// page, and none has a complement that ends a line (ò and õ). Blanks and other control
// characters are kept by the reader.
bool IsStorablePassword(std::string_view utf8);

// The header of the next block record (TMainForm::ReadBlockHeader): its type id whatever the
// value (a stored -1 included; a version-0 keyword that names no type gives an id no class
// has), or nothing when no record header can be read. `passedData` as for SkipToLineContaining:
// the record before left lines unread.
std::optional<int32_t> ReadBlockRecordHeader(TMainForm& form, rtl::TTextReader& file, bool* passedData = nullptr);

// "[Export Parameter Count]", the count and the export-parameter records of the blocks in their
// order. A block may count parameters it offers no descriptor for (a plug-in without the
// descriptor export): only the descriptors that exist are counted and written, so the count
// matches the records a reader finds.
void WriteExportParRecords(rtl::TTextWriter& file, const std::vector<model::TBlock*>& blocks);

// TMainForm.ResetScroll: both scroll positions of the canvas to 0; its view follows.
void ResetScroll(TMainForm& form);

}  // namespace velix::shell
