#include "shell/MessageLog.h"

#include "blocks/display/MessageList.h"
#include "blocks/display/SinkEnvironment.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"

namespace velix::shell {

// A relative log name is taken in the current folder, the start folder, like every other
// relative output name of a run (the file outputs' files, the state files).
bool OpenMessageLog(TMainForm& form) { return display::MessagesOf(&form).OpenOutputs(HasMessageBlock(form)); }

void CloseMessageLog(TMainForm& form) { display::MessagesOf(&form).CloseOutputs(); }

std::string MessageLogRefusalText(const TMainForm& form) {
  return "Meldungsdatei \"" + form.MessageLogFileName + "\" kann nicht angelegt werden.";
}

}  // namespace velix::shell
