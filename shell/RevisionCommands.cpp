/*
 * Saves the open system as a revision and loads one back. SaveRevision renders the system into
 * CRLF-split Windows-1252 lines and adds name, date, editor and comment. It refuses any line that
 * reads as a marker and writes from a copy. LoadRevision writes a revision's text to a private
 * temporary file, opens it and removes the files.
 */
#include "shell/RevisionCommands.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/rtl/TextCase.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/RemoteControl.h"

namespace velix::shell {

namespace {

bool IsSuperblockName(const std::string& name) { return rtl::UpperCase(name).find(".SBL") != std::string::npos; }

// Splits at CRLF only: "A\r\nB\r\n" gives {"A","B"} with no empty last line, and a lone LF stays
// inside its line.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned.
std::string FilePart(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// A fresh private file "KX6XXXXXX" in the user's own folder; empty when none can be made.
std::string PrivateTempFile() {
  const std::string folder = RemoteControlFolder();
  if (folder.empty()) return {};
  std::string pattern = folder + "/KX6XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// A line that reads as a marker would cut the revision when it is loaded or deleted: such a
// revision is refused with the line and where it stands, and nothing is written.
bool RefuseMarkerLine(TMainForm& form, const std::vector<std::string>& lines, const char* where) {
  for (const std::string& line : lines)
    if (IsRevisionMarker(line)) {
      form.MessageBox("Die Zeile \"" + line + "\" " + where +
                          " gleicht einer Marke der Revisionsdatei; die Revision wird nicht gespeichert.",
                      "RT-VELIX", MB_ICONERROR);
      return true;
    }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> SystemTextForRevision(TMainForm& form, std::string* lacking) {
  if (form.PluginDataSkipped) {
    form.MsgBox(1547, 1002, MB_ICONERROR);
    return std::nullopt;
  }
  rtl::TTextWriter text;
  if (IsSuperblockName(form.SystemFileName)) {
    // A superblock whose interface check fails yields nothing; otherwise its interface follows the
    // header.
    if (!form.CheckSuperblockInterface()) return std::nullopt;
    form.WriteFileHeader(text, form.ProjectInfo);
    form.WriteSuperblockInterface(text);
  } else {
    form.WriteFileHeader(text, form.ProjectInfo);
  }
  form.WriteSystemBody(text);
  if (lacking != nullptr) rtl::AddLetters(*lacking, text.Lacking());
  return SplitLines(text.Bytes());
}

bool SaveRevision(TMainForm& form, TRevisionLines& lines, const TRevisionCommentQuery& askComment,
                  const std::string& dateTime) {
  std::string lacking;
  // The system text is taken before the comment is asked for, so a system that cannot be saved
  // never prompts the user.
  const auto system = SystemTextForRevision(form, &lacking);
  if (!system || RefuseMarkerLine(form, *system, "im Systemtext")) return false;
  std::string editor;
  std::vector<std::string> comment;
  if (askComment) askComment(editor, comment);
  std::vector<std::string> commentBytes;
  // Converting to Windows-1252 gathers the letters the code page lacks into `lacking`; they are
  // reported only after the file is written.
  for (const std::string& line : comment) commentBytes.push_back(rtl::Utf8ToCp1252(line, lacking));
  const std::string name = rtl::Utf8ToCp1252(FilePart(form.SystemFileName), lacking);
  const std::string when = rtl::Utf8ToCp1252(dateTime, lacking);
  const std::string by = rtl::Utf8ToCp1252(editor, lacking);
  if (RefuseMarkerLine(form, {name, when}, "im Namen oder Datum") || RefuseMarkerLine(form, {by}, "als Bearbeiter") ||
      RefuseMarkerLine(form, commentBytes, "im Kommentar"))
    return false;
  // The revision is appended to a copy, so `lines` stays as it was when writing fails.
  TRevisionLines updated = lines;
  AppendRevision(updated, name, when, by, commentBytes, *system);
  std::string error;
  if (!WriteRevisionFile(form.RevisionFileName, updated, error)) {
    form.MessageBox(error, "RT-VELIX", MB_ICONERROR);
    return false;
  }
  lines = std::move(updated);
  ReportLostLetters(form.Ui, form.RevisionFileName, lacking);
  return true;
}

bool LoadRevision(TMainForm& form, const TRevisionLines& lines, size_t k) {
  const auto text = RevisionSystemText(lines, k);
  const auto rows = RevisionRows(lines);
  // Both an out-of-range k and a revision without a comment-end marker give false, with no
  // message.
  if (!text || k >= rows.size()) return false;
  const std::string name = rtl::Cp1252ToUtf8(rows[k].Name);
  const std::string temp = PrivateTempFile();
  if (temp.empty()) {
    form.MessageBox("Für die Revision kann keine temporäre Datei angelegt werden.", "RT-VELIX", MB_ICONERROR);
    return false;
  }
  const std::string target = temp + (IsSuperblockName(name) ? ".SBL" : ".BSY");
  bool opened = false;
  {
    rtl::TTextWriter file{std::filesystem::path(target)};
    for (const std::string& line : *text) file.WriteBytes(line).WriteBytes("\r\n");
    // The writer's scope closes the file before it is removed below; OpenSystemFile runs only once
    // the text is committed.
    if (file.IsOpen() && !file.Failed() && file.Commit()) opened = form.OpenSystemFile(target, false, true);
    else form.MessageBox("Die Revision kann nicht zwischengespeichert werden: " + target, "RT-VELIX", MB_ICONERROR);
  }
  // The open system takes the revision's name followed by "*" instead of the temporary path.
  if (opened) form.SystemFileName = name + "*";
  std::error_code ec;
  // Removal errors go into ec and are ignored; the reserved name is removed as well as the
  // suffixed copy.
  std::filesystem::remove(target, ec);
  std::filesystem::remove(temp, ec);
  return opened;
}

}  // namespace velix::shell
