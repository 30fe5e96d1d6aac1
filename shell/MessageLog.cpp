#include "shell/MessageLog.h"

#include <filesystem>

#include "blocks/display/MessageList.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/WorkingDirectory.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"

namespace velix::shell {

namespace {

// The working directory (the program folder, or the folder its "KX6INI.CFG" names) as a folder
// name: entered and left again, so that the current directory is afterwards what it was before;
// empty when it cannot be entered.
std::string WorkingFolder(const TMainForm& form) {
  std::error_code ec;
  const std::filesystem::path before = std::filesystem::current_path(ec);
  if (ec) return {};
  std::string folder;
  try {
    if (form.ProgramDir.empty())
      EnterWorkingDirectory();
    else
      EnterWorkingDirectoryOf(form.ProgramDir);
    folder = std::filesystem::current_path(ec).string();
  } catch (const EInOutError&) {
    folder.clear();
  }
  std::filesystem::current_path(before, ec);
  return ec ? std::string() : folder;
}

}  // namespace

std::string ClaimMessageLog(TMainForm& form) {
  if (!form.MsgOnlineSave || form.MessageLogFileName.empty()) return {};
  const std::string folder = WorkingFolder(form);
  // A folder that cannot be entered is refused where the log is opened.
  if (folder.empty()) return {};
  const std::string path = display::MessagesOf(&form).LogPath(folder);
  const TClaimResult claim = form.FileClaims.Claim(kMessageLogWriter, path);
  if (claim || claim.Result == TClaimResult::Unwritable) return {};
  return ClaimRefusalText("Meldungen", "Meldungsdatei", path, claim);
}

bool OpenMessageLog(TMainForm& form) {
  std::string folder;
  if (form.MsgOnlineSave && !form.MessageLogFileName.empty()) {
    folder = WorkingFolder(form);
    if (folder.empty()) return false;
  }
  return display::MessagesOf(&form).OpenOutputs(HasMessageBlock(form), folder);
}

void CloseMessageLog(TMainForm& form) { display::MessagesOf(&form).CloseOutputs(form.RunLostLetters); }

std::string MessageLogRefusalText(const TMainForm& form) {
  return "Meldungsdatei \"" + form.MessageLogFileName + "\" kann nicht angelegt werden.";
}

}  // namespace velix::shell
