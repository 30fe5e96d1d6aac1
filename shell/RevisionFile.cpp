#include "shell/RevisionFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix::shell {

namespace {

// Index of the first line at or after `from` that is exactly `marker`.
std::optional<size_t> FindMarker(const TRevisionLines& lines, const char* marker, size_t from) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == marker) return i;
  return std::nullopt;
}

// Index of the first line in [from, to) that is exactly `marker`.
std::optional<size_t> FindMarkerBefore(const TRevisionLines& lines, const char* marker, size_t from, size_t to) {
  for (size_t i = from; i < std::min(to, lines.size()); ++i)
    if (lines[i] == marker) return i;
  return std::nullopt;
}

// Lines 0 and 1 are the password's marker and the password: a password that reads as a start
// marker is no revision.
constexpr size_t kFirstRevisionLine = 2;

// The start of the revision after one starting at `start`: the list's scan goes on after the
// start's eighth line.
std::optional<size_t> NextRevisionStart(const TRevisionLines& lines, size_t start) {
  return FindMarker(lines, kRevStart, start + 9);
}

// Revision k's lines [Start, Limit): up to the next revision's start or the end of the file.
// Its end marks are looked for there only, so a revision whose end marks are missing keeps to
// its own lines and the revisions after it stay as they are; and only from the place of its
// comment's start marker on: name, date and editor are taken by their places, as the list
// shows them, also when they read as marks.
struct TRevisionSpan {
  size_t Start = 0, Limit = 0;
  size_t Body() const { return std::min(Start + 7, Limit); }
};

std::optional<TRevisionSpan> RevisionSpan(const TRevisionLines& lines, size_t k) {
  auto start = FindMarker(lines, kRevStart, kFirstRevisionLine);
  for (size_t n = 0; start && n < k; ++n) start = NextRevisionStart(lines, *start);
  if (!start) return std::nullopt;
  return TRevisionSpan{*start, NextRevisionStart(lines, *start).value_or(lines.size())};
}

// Where revision span's comment ends: its end marker, else its revision's end marker, else the
// revision's last line.
size_t CommentEnd(const TRevisionLines& lines, const TRevisionSpan& span) {
  if (const auto end = FindMarkerBefore(lines, kRevCommentEnd, span.Body(), span.Limit)) return *end;
  return FindMarkerBefore(lines, kRevEnd, span.Body(), span.Limit).value_or(span.Limit);
}

// The line of the revision's end marker, looked for after its comment; nothing when it is missing.
std::optional<size_t> RevisionEnd(const TRevisionLines& lines, const TRevisionSpan& span) {
  const size_t from = FindMarkerBefore(lines, kRevCommentEnd, span.Body(), span.Limit).value_or(span.Body());
  return FindMarkerBefore(lines, kRevEnd, from, span.Limit);
}

std::string LineAt(const TRevisionLines& lines, size_t i) { return i < lines.size() ? lines[i] : std::string(); }

}  // namespace

std::string ComplementBytes(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return out;
}

bool RevisionLineStorable(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0xF2 || b == 0xF5 || b == 0xFF) return false;
  }
  return true;
}

bool RevisionPasswordStorable(std::string_view utf8) {
  const std::string bytes = rtl::Utf8ToCp1252(utf8);
  return rtl::Cp1252ToUtf8(bytes) == utf8 && RevisionLineStorable(bytes);
}

bool IsRevisionMarker(std::string_view line) {
  for (const char* marker : {kRevStart, kRevName, kRevDateTime, kRevEditor, kRevCommentStart, kRevCommentEnd, kRevEnd})
    if (line == marker) return true;
  return false;
}

TRevisionLines NewRevisionLines(const std::string& password) { return {kRevPassword, password}; }

std::optional<TRevisionLines> ReadRevisionFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Die Revisionsdatei " + path + " kann nicht gelesen werden.";
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A code 0 (the complement of "ÿ") ends the text: nothing after it is read, so every line read
  // is one the file can store again.
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  TRevisionLines lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(ComplementBytes(std::string_view(bytes).substr(at, end - at)));
    at = end;
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

bool WriteRevisionFile(const std::string& path, const TRevisionLines& lines, std::string& error) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (!RevisionLineStorable(lines[i])) {
      error = "Zeile " + std::to_string(i + 1) +
              " enthält eines der Zeichen ò, õ oder ÿ, die eine Revisionsdatei nicht speichern kann; "
              "die Datei bleibt unverändert.";
      return false;
    }
  rtl::TTextWriter file{std::filesystem::path(path)};
  if (!file.IsOpen()) {
    error = "Die Revisionsdatei " + path + " kann nicht angelegt werden.";
    return false;
  }
  for (const std::string& line : lines) file.WriteBytes(ComplementBytes(line)).WriteBytes("\r\n");
  if (file.Failed() || !file.Commit()) {
    error = "Die Revisionsdatei " + path + " kann nicht geschrieben werden.";
    return false;
  }
  return true;
}

std::vector<TRevisionRow> RevisionRows(const TRevisionLines& lines) {
  std::vector<TRevisionRow> rows;
  for (auto start = FindMarker(lines, kRevStart, kFirstRevisionLine); start; start = NextRevisionStart(lines, *start)) {
    const size_t i = *start;
    TRevisionRow row;
    row.StartLine = i;
    row.Name = LineAt(lines, i + 2);
    row.DateTime = LineAt(lines, i + 4);
    row.Editor = LineAt(lines, i + 6);
    // The comment lines as RevisionComment takes them: up to the comment's end marker, so that a
    // revision whose start-of-comment marker is missing shows no system text as its comment.
    const size_t commentEnd = CommentEnd(lines, {i, NextRevisionStart(lines, i).value_or(lines.size())});
    if (i + 8 < commentEnd) row.Comment = lines[i + 8];
    if (i + 9 < commentEnd) row.Comment += " ...";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string RevisionPassword(const TRevisionLines& lines) { return LineAt(lines, 1); }

void SetRevisionPassword(TRevisionLines& lines, const std::string& password) {
  if (lines.size() < 2) lines.resize(2);
  lines[0] = kRevPassword;
  lines[1] = password;
}

void AppendRevision(TRevisionLines& lines, const std::string& name, const std::string& dateTime,
                    const std::string& editor, const std::vector<std::string>& comment,
                    const std::vector<std::string>& systemText) {
  // A file of fewer than two lines (empty, or cut short by another program) holds no password
  // yet: it gets the marker and an empty password first, so that the revision stands where the
  // list looks for revisions, and the file opens without asking for a password. A single line
  // other than the marker is kept after them.
  if (lines.size() < kFirstRevisionLine) {
    TRevisionLines head = NewRevisionLines("");
    if (!lines.empty() && lines[0] != kRevPassword) head.push_back(lines[0]);
    lines = std::move(head);
  }
  lines.insert(lines.end(), {kRevStart, kRevName, name, kRevDateTime, dateTime, kRevEditor, editor, kRevCommentStart});
  lines.insert(lines.end(), comment.begin(), comment.end());
  lines.push_back(kRevCommentEnd);
  lines.insert(lines.end(), systemText.begin(), systemText.end());
  lines.push_back(kRevEnd);
}

std::optional<std::vector<std::string>> RevisionSystemText(const TRevisionLines& lines, size_t k) {
  const auto span = RevisionSpan(lines, k);
  if (!span) return std::nullopt;
  // Without its comment's end marker a revision has no system text that can be told apart.
  const auto commentEnd = FindMarkerBefore(lines, kRevCommentEnd, span->Body(), span->Limit);
  if (!commentEnd) return std::nullopt;
  const size_t end = RevisionEnd(lines, *span).value_or(span->Limit);
  return std::vector<std::string>(lines.begin() + static_cast<long>(*commentEnd + 1), lines.begin() + static_cast<long>(end));
}

std::optional<std::pair<std::string, std::vector<std::string>>> RevisionComment(const TRevisionLines& lines, size_t k) {
  const auto span = RevisionSpan(lines, k);
  if (!span) return std::nullopt;
  const size_t end = CommentEnd(lines, *span);
  std::vector<std::string> comment;
  for (size_t i = span->Start + 8; i < end; ++i) comment.push_back(lines[i]);
  return std::make_pair(LineAt(lines, span->Start + 6), comment);
}

bool DeleteRevision(TRevisionLines& lines, size_t k) {
  const auto span = RevisionSpan(lines, k);
  if (!span) return false;
  const size_t end = RevisionEnd(lines, *span).value_or(span->Limit - 1);
  lines.erase(lines.begin() + static_cast<long>(span->Start), lines.begin() + static_cast<long>(end + 1));
  return true;
}

}  // namespace velix::shell
