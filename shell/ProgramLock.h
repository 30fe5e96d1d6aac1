#pragma once
// The lock of the program ("&Verriegeln..."): while locked the program stays minimised, and
// every way of bringing it back asks for the lock password first.
#include <functional>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// The program is locked (the caller has set the password and minimises the windows).
void LockProgram(TMainForm& form);

// Whether the program may be restored: yes when not locked; else the lock password is asked
// for (form.AskLockPassword), and given, the lock ends. Without a prompt the restore is refused
// with a beep. False: the program stays minimised.
bool CheckLockOnRestore(TMainForm& form);

}  // namespace velix::shell
