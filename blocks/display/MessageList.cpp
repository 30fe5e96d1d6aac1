#include "blocks/display/MessageList.h"

#include "foundation/RunTimeErrors.h"
#include "platform/LostLetters.h"
#include "platform/PathResolver.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"

#include <filesystem>

namespace velix::display {

namespace {
std::string PadRight(std::string s, size_t n) {
  // Widths count characters, not bytes of the UTF-8 text.
  size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  if (chars < n) s.append(n - chars, ' ');
  return s;
}
}  // namespace

std::string MessageLine(const TMessageEntry& e) {
  return PadRight(e.Text, 30) + PadRight(e.Time, 25) + e.Block;
}

void TMessageList::Clear() {
  Entries.clear();
  if (OnEntriesChanged) OnEntriesChanged();
}

void TMessageList::Add(const TMessageEntry& e, bool play, const std::string& wavFile) {
  if (play && PlaySound) PlaySound(wavFile);
  Entries.push_back(e);
  if (OnEntriesChanged) OnEntriesChanged();
  const std::string line = MessageLine(e);
  const TMessageOptions& o = Options();
  if (o.MsgOnlineSave && log_.IsOpen() && !log_.WriteLn(line))
    throw EInOutError("Meldungsdatei \"" + o.MessageLogFileName + "\" kann nicht geschrieben werden (" +
                      log_.FailureReason() + ")");
  if (o.MsgOnlinePrint && printing_) printout_.push_back(line);
  if (o.MsgBeep && Ui) Ui->Beep();
}

bool TMessageList::OpenOutputs(bool hasMessageBlock, const std::string& folder) {
  const TMessageOptions& o = Options();
  log_.Close();
  printout_.clear();
  printing_ = o.MsgOnlinePrint && hasMessageBlock;
  // Without a name there is no log to write; the entries still reach the list.
  const std::string path = LogPath(folder);
  return path.empty() || log_.Rewrite(path);
}

std::string TMessageList::LogPath(const std::string& folder) const {
  const TMessageOptions& o = Options();
  if (!o.MsgOnlineSave || o.MessageLogFileName.empty()) return {};
  if (folder.empty()) return HostFileName(o.MessageLogFileName);
  return TPathResolver(folder).ResolveForWrite(o.MessageLogFileName);
}

void TMessageList::CloseOutputs(TLostLetters& runLetters) {
  log_.Close();
  // The run is the log's one save: its lost letters are told with those of the run's other files.
  runLetters.Add(log_.Name(), log_.TakeLacking());
  std::string failure;
  if (printing_ && PrintLines) failure = PrintLines(printout_);
  printing_ = false;
  printout_.clear();
  if (!failure.empty()) throw EInOutError("Meldungen: " + failure);
}

bool TMessageList::SaveToFile(const std::string& name, std::string* reason) const {
  // Written beside and put in place at the end: a save that fails keeps the old list.
  rtl::TTextWriter f{std::filesystem::path(name)};
  for (const TMessageEntry& e : Entries) f.WriteLn(MessageLine(e));
  if (!f.Commit()) {
    if (reason != nullptr) *reason = f.FailureReason();
    return false;
  }
  ReportLostLetters(Ui, name, f.Lacking());
  return true;
}

void TMessageList::LockFileOptions() {
  locked_ = true;
  if (OnFileOptionsLocked) OnFileOptionsLocked();
}

void TMessageList::UnlockFileOptions() {
  locked_ = false;
  if (OnFileOptionsLocked) OnFileOptionsLocked();
}

}  // namespace velix::display
