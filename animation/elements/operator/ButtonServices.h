#pragma once
// What the push button and the switch ask of the screen and the system beyond the picture
// window: the clipboard, the window manager's "show the picture named ...", the picture's help,
// the mouse-up posted after a modal dialog, the password prompt, starting a program and telling
// the user it could not start, and the clock their short waits and the pause lock run on. The
// Qt side installs its implementation; without one (headless) nothing is shown, no password is
// given, programs start through the platform layer and the clock is the steady one.
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/ProcessStart.h"

#include <optional>
#include <string>
#include <vector>

namespace velix::anx {

class TPicture;

class TButtonServices {
 public:
  virtual ~TButtonServices() = default;
  // False when the clipboard did not take the picture.
  virtual bool CopyToClipboard(const TBitmap& image) = 0;
  // Brings the picture window registered under `name` to the front (window manager).
  virtual void ShowPictureForm(const std::string& name) = 0;
  // The picture window's help command.
  virtual void ShowHelp(TPicture& picture) = 0;
  // A left-button-up for the whole picture, delivered after the current event.
  virtual void PostMouseUp(TPicture& picture) = 0;
  // The modal password prompt (masked input); nothing when it was cancelled.
  virtual std::optional<std::string> AskPassword(TPicture& picture) = 0;
  virtual TStartResult StartProgram(const std::vector<std::string>& args) {
    return velix::StartProgram(args, {});
  }
  // An information box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The modal text view (a text file) or picture view (a bitmap file) of an existing file;
  // false, with nothing shown, when the file cannot be read or holds no bitmap.
  virtual bool ShowFile(TPicture& picture, const std::string& path, bool bitmap) = 0;
};

TButtonServices* ButtonServices();
void SetButtonServices(TButtonServices* services);

// The clock of the buttons' waits and of the pause lock; tests put a fake one in.
TClock& ButtonClock();
void SetButtonClock(TClock* clock);  // null: the steady clock again

}  // namespace velix::anx
