#pragma once
// The message outputs of a run: the message log file (MsgOnlineSave) and the printout
// (MsgOnlinePrint), opened at run start and closed at run end.
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Creates the message log anew under MessageLogFileName (a relative name in the working
// directory: the program folder, or the folder "KX6INI.CFG" there names; the current directory is
// left as it was) and starts the printout when the diagram holds a message block. False when the
// working directory cannot be entered or the named log cannot be created.
bool OpenMessageLog(TMainForm& form);
// Claims the run's message log file before anything of the run is written; the refusal's text
// (naming the other writer), or empty when the log is the run's or will be refused on opening.
std::string ClaimMessageLog(TMainForm& form);
// How the log names itself as a writer of a run's files.
inline constexpr const char* kMessageLogWriter = "die Meldungsdatei";
// Closes the log and hands the printout over; errors are ignored.
void CloseMessageLog(TMainForm& form);

// The text of the refusal when the log cannot be created.
std::string MessageLogRefusalText(const TMainForm& form);

}  // namespace velix::shell
