#pragma once
// Wave playback for message entries: the message list asks for a file to be played and goes on;
// the sound runs while the simulation continues.
#include <string>

namespace velix {
class TMainForm;
}
namespace velix::display {
class TMessageList;
}

namespace velix::display::ui {

// Lets `list` play its wave files on the default audio output. A missing or unreadable file,
// a format other than 8/16-bit PCM, or a machine without audio output plays nothing; the entry
// is added all the same. With a form, a stored name is looked for as the form looks for every
// file it reads (the name as written, then the search folders).
void InstallSoundPlayer(TMessageList& list, const TMainForm* form = nullptr);

// The absolute path of the last wave file that was read and accepted for playing; empty before.
std::string CurrentSoundFile();

}  // namespace velix::display::ui
