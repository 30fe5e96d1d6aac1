// The head of system and superblock files: version, file access, project information.
#include <cmath>

#include "foundation/TextUtils.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {
// Only blanks and tabs count as empty; any other character, a control character included, makes
// the line data.
bool HoldsData(const std::string& line) { return line.find_first_not_of(" \t") != std::string::npos; }
}  // namespace

// The marker line itself is consumed, so reading continues after it. `passedData` is only ever set
// to true, never cleared, so the caller resets it.
bool SkipToLineContaining(rtl::TTextReader& file, std::string_view marker, bool* passedData) {
  while (!file.Eof()) {
    const std::string line = file.ReadLn();
    if (line.find(marker) != std::string::npos) return true;
    if (passedData != nullptr && HoldsData(line)) *passedData = true;
  }
  return false;
}

// Scans ahead from a marked position and always restores it, so the reader's place is unchanged
// whatever the result.
bool DataLinesFollow(rtl::TTextReader& file) {
  const rtl::TTextReader::TPosition at = file.Mark();
  bool found = false;
  while (!found && !file.Eof()) found = HoldsData(file.ReadLn());
  file.Restore(at);
  return found;
}

// Example: " 3.1.268 " is trimmed and gives 268. A text without a dot is parsed whole. A value
// outside the 32-bit range is refused like any non-integer.
int32_t VersionToBuildNumber(std::string_view versionText) {
  const std::string text = TrimText(versionText);
  const size_t dot = text.rfind('.');
  const std::string last = dot == std::string::npos ? text : text.substr(dot + 1);
  long long n = 0;
  if (!rtl::ParseInteger(last, n) || n < INT32_MIN || n > INT32_MAX)
    throw EFileReadError("'" + last + "' ist kein gültiger Integerwert");
  return static_cast<int32_t>(n);
}

// The complement is taken on the Windows-1252 bytes, not on the UTF-8 text. For a storable
// password, applying it twice gives the input back.
std::string InvertPassword(std::string_view utf8) {
  std::string bytes = rtl::Utf8ToCp1252(utf8);
  for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
  return rtl::Cp1252ToUtf8(bytes);
}

bool IsStorablePassword(std::string_view utf8) {
  // A character the file's code page lacks would come back as "?".
  if (rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(utf8)) != utf8) return false;
  for (char c : rtl::Utf8ToCp1252(utf8)) {
    const auto complement = static_cast<unsigned char>(~static_cast<unsigned char>(c));
    if (complement == '\r' || complement == '\n') return false;
  }
  return true;
}

}  // namespace velix::shell

namespace velix {

// Returns 0 when the file opens normally, 1 for a wrong password on mode 1 (opened read-only) and
// 2 for a refusal. `header` and ReadOnly change only when the result is not 2.
int TMainForm::ReadFileHeader(rtl::TTextReader& file, const std::string& fileName,
                              shell::THeaderResult& header) {
  const rtl::TTextReader::TPosition start = file.Mark();
  shell::THeaderResult h;
  // A file without a "[Version]" first line counts as version 0 and has no access section.
  FileVersion = 0;
  if (file.ReadLn().find("[Version]") != std::string::npos)
    FileVersion = shell::VersionToBuildNumber(file.ReadLn());

  int result = 0;
  if (FileVersion > 48) {
    file.ReadLn();  // "[File Access]"
    int mode = 0;
    if (!file.Read(mode)) throw shell::EFileReadError("Zugriffsart fehlt");
    std::string rest = file.ReadLn();
    if (mode != 0 && mode != 100) {
      // Only the separator goes: a complemented character may itself be a blank.
      size_t blanks = 0;
      while (blanks < 3 && blanks < rest.size() && rest[blanks] == ' ') ++blanks;
      h.Password = shell::InvertPassword(std::string_view(rest).substr(blanks));
    }
    int stored = 0;
    if (!file.ReadLn(stored)) throw shell::EFileReadError("Datumskennung fehlt");
    // Modes from 100 on skip both the password and the date check.
    if (mode >= 100) stored = -1;
    h.Mode = mode;
    if (stored == -1) {
      result = 0;
    } else if (mode == 1 || mode == 2) {
      std::string entered;
      const bool ok = AskFilePassword && AskFilePassword(fileName, mode, h.Password, entered) &&
                      entered == h.Password;
      result = ok ? 0 : mode;
    } else {
      rtl::TDateTime age = 0;
      const bool known = rtl::FileAge(fileName, age);
      // Example: a file last changed on day 45000 with mode 5 passes only when the stored number
      // is 45005; anything else refuses it.
      result = known && static_cast<long long>(std::floor(age)) + mode == stored ? 0 : 2;
    }
  }
  // The project information is read again from the file's start.
  file.Restore(start);
  ReadProjectInfo(file, &h.Info, false, EditProjectInfo, General);
  if (result != 2) {
    ReadOnly = result == 1;
    header = std::move(h);
  }
  return result;
}

void TMainForm::WriteFileHeader(rtl::TTextWriter& file, const TProjectInfo& info) {
  file.WriteLn("[Version]");
  file.WriteLn(shell::kProgramFileVersion);
  file.WriteLn("[File Access]");
  file.Write(FileAccessMode).Write("   ");
  // Matches the reader, which expects a password only for modes other than 0 and 100.
  if (FileAccessMode != 0 && FileAccessMode != 100) file.Write(shell::InvertPassword(FilePassword));
  file.WriteLn();
  const int32_t today =
      CurrentDayNumber ? CurrentDayNumber() : static_cast<int32_t>(std::floor(rtl::Date()));
  // The stored number is the 32-bit sum, wrapping as the integers of the file do: a mode taken
  // from a file may lie near the limits (any mode from 100 on opens without looking at the sum).
  file.WriteLn(static_cast<int32_t>(static_cast<uint32_t>(today) + static_cast<uint32_t>(FileAccessMode)));
  WriteProjectInfoHead(file, info);
}

}  // namespace velix
