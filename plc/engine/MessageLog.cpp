/*
 * Keeps the log lines with their source positions and calls OnChange for each added line, for each
 * line before it is deleted, and before clearing. Line-prefixed messages take the line number from
 * the position, or 0 when it is null. SendLogToMailslot forwards only the newest line, prefixed
 * with block and file name when it has a position.
 */
#include "plc/engine/MessageLog.h"

namespace velix::plc {

namespace {
std::string LineText(int line) { return "Zeile " + std::to_string(line); }

std::string FileNameOnly(const std::string& path) {
  const size_t p = path.find_last_of("\\/");
  return p == std::string::npos ? path : path.substr(p + 1);
}
}  // namespace

TLogMsgClass::~TLogMsgClass() {
  OnChange = nullptr;
  Lines.clear();
}

void TLogMsgClass::AddMessage(const void*, const std::string& text, TSourceRefPtr position) {
  Lines.push_back({text, std::move(position)});
  // The index passed is that of the line just appended.
  if (OnChange) OnChange(*this, kLineAdded, Count() - 1);
}

void TLogMsgClass::AddLineMessage(const void* sender, const std::string& text, TSourceRefPtr position) {
  const int line = position ? position->Line : 0;
  AddMessage(sender, LineText(line) + " " + text, std::move(position));
}

void TLogMsgClass::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Notified before erasing, so the handler can still read the line at index.
  if (OnChange) OnChange(*this, kLineDeleting, index);
  Lines.erase(Lines.begin() + index);
}

void TLogMsgClass::Clear() {
  if (OnChange) OnChange(*this, kClearing, 0);
  while (!Lines.empty()) Lines.pop_back();
}

bool TLogMsgClass::SendLogToMailslot(IPlcMailslot* mailslot) const {
  if (Lines.empty() || !mailslot || !mailslot->IsOpen()) return false;
  const Line& last = Lines.back();
  std::string text = last.Text;
  if (last.Position)
    text = "Block: " + BlockName + " Datei: " + FileNameOnly(FileName) + " " + LineText(last.Position->Line) +
           " : " + last.Text;
  // An empty text is not written but still counts as sent.
  if (!text.empty()) mailslot->Write(text);
  return true;
}

}  // namespace velix::plc
