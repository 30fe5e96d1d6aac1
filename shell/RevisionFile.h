#pragma once
// Revision files (*.brf): earlier states of a system, each the complete text of its system file
// with name, date and time, editor and comment. On disk every character of every line is
// replaced by its complement (255 - c); line ends stay. Lines are kept as Windows-1252 bytes,
// as the system text is written.
#include <optional>
#include <string>
#include <vector>

namespace velix::shell {

using TRevisionLines = std::vector<std::string>;

inline constexpr const char* kRevPassword = "[PASSWORD]";
inline constexpr const char* kRevStart = "[REVISION START]";
inline constexpr const char* kRevName = "[REV NAME]";
inline constexpr const char* kRevDateTime = "[REV DATETIME]";
inline constexpr const char* kRevEditor = "[REV EDITOR]";
inline constexpr const char* kRevCommentStart = "[REV COMMENT START]";
inline constexpr const char* kRevCommentEnd = "[REV COMMENT END]";
inline constexpr const char* kRevEnd = "[REVISION END]";

// 255 - c for every byte.
std::string ComplementBytes(std::string_view bytes);
// Whether a line can be stored: the complements of 0xF2, 0xF5 and 0xFF are CR, LF and NUL,
// which would break the file's line structure.
bool RevisionLineStorable(std::string_view bytes);

// Whether a password (UTF-8) survives the revision file: every character has a Windows-1252
// byte, and none of those is one of the three a line cannot hold.
bool RevisionPasswordStorable(std::string_view utf8);

// Whether a line would be read as one of a revision's markers (whole lines only). The format has
// no escape: such a line inside a revision's texts would cut the revision where it stands.
bool IsRevisionMarker(std::string_view line);

// A new file's lines: the marker and the password.
TRevisionLines NewRevisionLines(const std::string& password);

// Reads a file, up to a code 0 (which ends the text); nothing (with `error`) when it cannot be
// read.
std::optional<TRevisionLines> ReadRevisionFile(const std::string& path, std::string& error);
// Writes the lines complemented, under a temporary name put in place at the end. False with
// `error` when a line holds a byte that cannot be stored (nothing is written then) or the file
// cannot be written.
bool WriteRevisionFile(const std::string& path, const TRevisionLines& lines, std::string& error);

// One row of the revision list.
struct TRevisionRow {
  size_t StartLine = 0;  // index of its "[REVISION START]"
  std::string Name, DateTime, Editor, Comment;  // Comment: first line, " ..." when more follow
};
// The rows in file order. Markers count only as whole lines, so system text that merely holds
// a marker's text cannot cut a revision.
std::vector<TRevisionRow> RevisionRows(const TRevisionLines& lines);

// The stored password (line 2), empty when the file has none.
std::string RevisionPassword(const TRevisionLines& lines);
void SetRevisionPassword(TRevisionLines& lines, const std::string& password);

// Appends a revision. All texts in Windows-1252 bytes.
void AppendRevision(TRevisionLines& lines, const std::string& name, const std::string& dateTime,
                    const std::string& editor, const std::vector<std::string>& comment,
                    const std::vector<std::string>& systemText);
// The system text of revision k (0-based); nothing when there is no such revision.
std::optional<std::vector<std::string>> RevisionSystemText(const TRevisionLines& lines, size_t k);
// Editor and comment lines of revision k.
std::optional<std::pair<std::string, std::vector<std::string>>> RevisionComment(const TRevisionLines& lines,
                                                                                size_t k);
// Removes revision k from its start marker through its end marker; false when there is none.
bool DeleteRevision(TRevisionLines& lines, size_t k);

}  // namespace velix::shell
