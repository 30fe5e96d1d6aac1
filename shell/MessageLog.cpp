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

// The working directory as a folder name, entered and left again so that the process's current
// directory is the one it was before; empty when it cannot be entered.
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
  return folder;
}

}  // namespace

bool OpenMessageLog(TMainForm& form) {
  display::TMessageList& list = display::MessagesOf(&form);
  const bool relative = !form.MessageLogFileName.empty() && form.MessageLogFileName.front() != '/' &&
                        form.MessageLogFileName.front() != '\\' &&
                        !(form.MessageLogFileName.size() > 1 && form.MessageLogFileName[1] == ':');
  std::string folder;
  if (form.MsgOnlineSave && relative) {
    folder = WorkingFolder(form);
    if (folder.empty()) return false;
  }
  return list.OpenOutputs(HasMessageBlock(form), folder);
}

void CloseMessageLog(TMainForm& form) { display::MessagesOf(&form).CloseOutputs(); }

std::string MessageLogRefusalText(const TMainForm& form) {
  return "Meldungsdatei \"" + form.MessageLogFileName + "\" kann nicht angelegt werden.";
}

}  // namespace velix::shell
