/*
 * Sets the form's lock flag, and on restore lets a locked program back only once the lock-password
 * prompt succeeds.
 */
#include "shell/ProgramLock.h"

#include "shell/MainForm.h"

namespace velix::shell {

void LockProgram(TMainForm& form) { form.Locked = true; }

bool CheckLockOnRestore(TMainForm& form) {
  if (!form.Locked) return true;
  if (!form.AskLockPassword) {
    form.Beep();
    return false;
  }
  if (!form.AskLockPassword()) return false;
  form.Locked = false;
  return true;
}

}  // namespace velix::shell
