#pragma once
// The one message list of a program: the entries of every message block, the options the
// message window edits, the message log written during a run, the printout of a run and the
// *.msg file. The message window (ui) shows it and edits its options; the shell opens and
// closes its outputs around each run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blocks/display/LineFile.h"
#include "blocks/display/MessageOptions.h"

namespace velix {
class TLostLetters;
class TUiServices;
}

namespace velix::display {

struct TMessageEntry {
  std::string Text;
  int32_t Priority = 0;  // icon index: 0 low, 1 medium, 2 high
  std::string Time;
  std::string Block;
};

// "text" padded to 30, "time" padded to 25, then the block name; nothing is cut.
std::string MessageLine(const TMessageEntry& e);

class TMessageList {
 public:
  TMessageList() = default;
  TMessageList(const TMessageList&) = delete;
  TMessageList& operator=(const TMessageList&) = delete;

  // The options in force: those of the main form the list belongs to (bound by MessagesOf),
  // or the list's own while it belongs to none.
  TMessageOptions& Options() { return *options_; }
  const TMessageOptions& Options() const { return *options_; }
  // Null: the list's own options again.
  void BindOptions(TMessageOptions* options) { options_ = options ? options : &own_; }
  std::vector<TMessageEntry> Entries;
  TUiServices* Ui = nullptr;  // the beep, and the warning of letters the *.msg file lost
  // Plays a wave file without waiting; a file that cannot be played is skipped.
  std::function<void(const std::string& file)> PlaySound;
  // Prints the lines of a run's printout (Courier New 10) when the run ends; the text of the
  // failure when the printout did not go out, else empty.
  std::function<std::string(const std::vector<std::string>& lines)> PrintLines;
  // The window redraws its list / its option controls.
  std::function<void()> OnEntriesChanged;
  std::function<void()> OnFileOptionsLocked;

  void Clear();
  // Appends an entry, writes it to the log and printout of the run, beeps. A failed write to
  // the open log raises EInOutError (the run ends like at any block fault).
  void Add(const TMessageEntry& e, bool play, const std::string& wavFile);

  // Run start: the log is created anew when MsgOnlineSave and a log name is set (a relative
  // name in `folder`, or in the current folder when none is given); a printout is started when
  // MsgOnlinePrint and the diagram has a message block. False when the named log cannot be
  // created.
  bool OpenOutputs(bool hasMessageBlock, const std::string& folder = {});
  // The file the log of a run is written to (as OpenOutputs opens it); empty when the run
  // writes no log.
  std::string LogPath(const std::string& folder = {}) const;
  // Run end: closes the log and adds the letters it lost to `runLetters` (the run's files tell
  // theirs together, once), hands the printout over. A printout that failed raises EInOutError
  // with the printer's failure (the run ends on an error).
  void CloseOutputs(TLostLetters& runLetters);
  bool LogOpen() const { return log_.IsOpen(); }

  // The *.msg file: every entry as a message line; false when the file cannot be written, with
  // the file writer's reason in `reason`.
  bool SaveToFile(const std::string& name, std::string* reason = nullptr) const;

  void LockFileOptions();
  void UnlockFileOptions();
  bool FileOptionsLocked() const { return locked_; }

 private:
  TMessageOptions own_;
  TMessageOptions* options_ = &own_;
  TLineFile log_;
  bool printing_ = false;
  std::vector<std::string> printout_;
  bool locked_ = false;
};

}  // namespace velix::display
