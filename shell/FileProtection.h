#pragma once
// The password rules of the protection dialogs: the file's access mode and password, the lock
// password, and the checks of an entered password. Passwords are compared exactly (blanks and
// letter case count). The protection is advisory: it guards against slips, not against anyone
// who can read the file.
#include <cstdint>
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// The edit a refused entry puts the focus on (its text selected).
enum class TPasswordField { None, Password, Confirmation };

struct TPasswordCheck {
  bool Ok = true;
  std::string Message;  // the error box's text; its caption is "Fehler"
  TPasswordField Focus = TPasswordField::None;
};

// The access dialog's controls: radio 0 none, 1 read-only, 2 locked; "Im Runtime-Modul immer
// lauffähig"; the two edits.
struct TFileAccessEntry {
  int Radio = 0;
  bool RuntimeAlways = false;
  std::string Password, Confirmation;
};

// The controls for the open system's mode and password.
TFileAccessEntry FileAccessEntryOf(const TMainForm& form);
// OK of the access dialog: with a protection chosen the password must hold more than blanks,
// match its confirmation and be storable; then mode (radio + 100 with the check box) and, with
// a protection, the password (untrimmed) go to the form. "keiner" keeps the old password. A
// refused entry changes nothing.
TPasswordCheck ApplyFileAccess(TMainForm& form, const TFileAccessEntry& entry);

// OK of the lock password dialog: both entries equal (an empty password too) -> the form's
// lock password.
TPasswordCheck ApplyLockPassword(TMainForm& form, const std::string& password, const std::string& confirmation);

// OK of a password prompt: the entry must equal the expected password exactly.
TPasswordCheck CheckEnteredPassword(const std::string& expected, const std::string& entered);

}  // namespace velix::shell
