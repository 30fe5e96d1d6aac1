/*
 * Checks what the protection dialogs hold and writes accepted values into the form. A refusal
 * returns a TPasswordCheck naming the message and the field to focus, and leaves the form
 * untouched. The stored access mode is the radio choice plus 100 when the runtime check box is
 * set.
 */
#include "shell/FileProtection.h"

#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

TPasswordCheck Refused(const char* message, TPasswordField focus) { return {false, message, focus}; }

// What trimming would leave empty: blanks and control characters only.
bool OnlyBlanks(const std::string& text) {
  // Cast to unsigned so bytes above 127, such as umlauts, count as visible characters instead of
  // comparing as negative.
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

TFileAccessEntry FileAccessEntryOf(const TMainForm& form) {
  TFileAccessEntry e;
  const int32_t mode = form.FileAccessMode;
  // Mode 101 gives radio 1 with the runtime box; a remainder outside 0..2, a negative one
  // included, falls back to radio 0.
  e.Radio = mode % 100 >= 0 && mode % 100 <= 2 ? mode % 100 : 0;
  e.RuntimeAlways = mode >= 100;
  // Both edits start with the stored password, so confirming without typing passes the match
  // check.
  e.Password = e.Confirmation = form.FilePassword;
  return e;
}

TPasswordCheck ApplyFileAccess(TMainForm& form, const TFileAccessEntry& entry) {
  const bool protectedMode = entry.Radio != 0;
  if (protectedMode) {
    if (OnlyBlanks(entry.Password)) return Refused("Unzulässiges Paßwort!", TPasswordField::Password);
    if (entry.Password != entry.Confirmation) return Refused("Bestätigung fehlerhaft", TPasswordField::Confirmation);
    // The file keeps the password complemented on one line: characters whose complement ends
    // the line could never be entered again.
    if (!IsStorablePassword(entry.Password))
      return Refused("Das Paßwort enthält Zeichen, die in der Datei nicht gespeichert werden können.",
                     TPasswordField::Password);
  }
  // Radio 2 with the box checked stores 102.
  form.FileAccessMode = entry.Radio + (entry.RuntimeAlways ? 100 : 0);
  // With "keiner" the earlier password stays in the form.
  if (protectedMode) form.FilePassword = entry.Password;
  return {};
}

TPasswordCheck ApplyLockPassword(TMainForm& form, const std::string& password, const std::string& confirmation) {
  // No blank check here: an empty lock password is accepted when both entries are empty.
  if (password != confirmation) return Refused("Bestätigung fehlerhaft", TPasswordField::Confirmation);
  form.LockPassword = password;
  return {};
}

TPasswordCheck CheckEnteredPassword(const std::string& expected, const std::string& entered) {
  if (entered != expected) return Refused("Paßwort fehlerhaft!", TPasswordField::Password);
  return {};
}

}  // namespace velix::shell
