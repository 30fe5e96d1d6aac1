// The password rules of file protection and the lock.
#include "shell/FileProtection.h"
#include "shell/ProgramLock.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

// Short names for the three values of TPasswordField that a check result reports as the field to
// take focus.
constexpr auto kNone = TPasswordField::None, kPassword = TPasswordField::Password,
               kConfirmation = TPasswordField::Confirmation;

// The dialog's entry is read from the form's mode. A mode of 100 or more ticks the runtime box and
// gives the radio the mode less 100 (102 gives radio 2, ticked). Both password fields show the
// stored password.
TEST_F(ShellTest, AccessDialogShowsTheModeOfTheOpenSystem) {
  const struct {
    int32_t Mode;
    int Radio;
    bool RuntimeAlways;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {100, 0, true}, {101, 1, true}, {102, 2, true}};
  for (const auto& c : cases) {
    form.FileAccessMode = c.Mode;
    // Both expected fields below compare with this stored password, so every mode shows it,
    // whatever the mode.
    form.FilePassword = "alt";
    const TFileAccessEntry e = FileAccessEntryOf(form);
    EXPECT_EQ(e.Radio, c.Radio) << c.Mode;
    EXPECT_EQ(e.RuntimeAlways, c.RuntimeAlways) << c.Mode;
    EXPECT_EQ(e.Password, "alt");
    EXPECT_EQ(e.Confirmation, "alt");
  }
}

// OK of the access dialog, starting from mode 2 with password "alt".
TEST_F(ShellTest, AccessDialogOkChecksBeforeItChangesAnything) {
  const struct {
    const char* Name;
    TFileAccessEntry Entry;
    bool Ok;
    const char* Message;
    TPasswordField Focus;
    // Mode and Password are what the form holds after OK. A refused entry leaves mode 2 and "alt"
    // untouched. A ticked runtime box adds 100, so radio 2 gives 102 and radio 0 gives 100.
    int32_t Mode;
    const char* Password;
  } cases[] = {
      {"read-only with a password", {1, false, "geheim", "geheim"}, true, "", kNone, 1, "geheim"},
      {"locked, runtime always", {2, true, "geheim", "geheim"}, true, "", kNone, 102, "geheim"},
      {"blanks around are kept", {1, false, " a b ", " a b "}, true, "", kNone, 1, " a b "},
      {"letter case counts", {1, false, "Geheim", "geheim"}, false, "Bestätigung fehlerhaft", kConfirmation, 2, "alt"},
      {"blanks only", {2, false, "   ", "   "}, false, "Unzulässiges Paßwort!", kPassword, 2, "alt"},
      {"empty", {1, false, "", ""}, false, "Unzulässiges Paßwort!", kPassword, 2, "alt"},
      {"confirmation differs", {2, false, "geheim", "geheim "}, false, "Bestätigung fehlerhaft", kConfirmation, 2, "alt"},
      {"a character the file cannot hold", {2, false, "Sõhne", "Sõhne"}, false,
       "Das Paßwort enthält Zeichen, die in der Datei nicht gespeichert werden können.", kPassword, 2, "alt"},
      {"a character outside the file's code page", {2, false, "Łódź", "Łódź"}, false,
       "Das Paßwort enthält Zeichen, die in der Datei nicht gespeichert werden können.", kPassword, 2, "alt"},
      {"umlauts and ß are fine", {2, false, "Maß ä", "Maß ä"}, true, "", kNone, 2, "Maß ä"},
      {"none needs no password and keeps the old one", {0, false, "", "x"}, true, "", kNone, 0, "alt"},
      {"none with the check box", {0, true, " ", ""}, true, "", kNone, 100, "alt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts again from mode 2 and "alt", because an accepted case changes both.
    form.FileAccessMode = 2;
    form.FilePassword = "alt";
    // The result carries the message and the field to focus. The expectations on the form check
    // that a refused entry changed nothing.
    const TPasswordCheck r = ApplyFileAccess(form, c.Entry);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_EQ(r.Message, c.Message);
    EXPECT_EQ(r.Focus, c.Focus);
    EXPECT_EQ(form.FileAccessMode, c.Mode);
    EXPECT_EQ(form.FilePassword, c.Password);
  }
}

// The lock password is taken only when the confirmation matches exactly: letter case and trailing
// blanks count, and two empty strings are accepted.
TEST_F(ShellTest, LockAndPromptPasswordsCompareExactly) {
  const struct {
    const char* Name;
    const char* Password;
    const char* Confirmation;
    bool Ok;
  } locks[] = {{"equal", "Ab 1", "Ab 1", true}, {"empty is accepted", "", "", true},
               {"case differs", "ab", "AB", false}, {"a trailing blank differs", "ab", "ab ", false}};
  for (const auto& c : locks) {
    SCOPED_TRACE(c.Name);
    // Reset each round, so a failed case can be told apart: the form must still hold "vorher".
    form.LockPassword = "vorher";
    const TPasswordCheck r = ApplyLockPassword(form, c.Password, c.Confirmation);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_EQ(form.LockPassword, c.Ok ? c.Password : "vorher");
    if (!c.Ok) {
      EXPECT_EQ(r.Message, "Bestätigung fehlerhaft");
      EXPECT_EQ(r.Focus, kConfirmation);
    }
  }
  // The prompt check trims nothing: a leading blank fails, and an empty expected password matches
  // only an empty entry.
  const struct {
    const char* Expected;
    const char* Entered;
    bool Ok;
  } prompts[] = {{"geheim", "geheim", true}, {"geheim", "Geheim", false}, {"geheim", " geheim", false},
                 {"", "", true}, {"", " ", false}};
  for (const auto& p : prompts) {
    const TPasswordCheck r = CheckEnteredPassword(p.Expected, p.Entered);
    EXPECT_EQ(r.Ok, p.Ok) << "'" << p.Entered << "'";
    EXPECT_EQ(r.Message, p.Ok ? "" : "Paßwort fehlerhaft!");
    EXPECT_EQ(r.Focus, p.Ok ? kNone : kPassword);
  }
}

TEST_F(ShellTest, RestoringALockedProgramAsksForThePassword) {
  const struct {
    const char* Name;
    bool Locked, HasPrompt, Answer;
    bool Restored, StillLocked;
    int Asked, Beeps;
  } cases[] = {
      {"not locked: no question", false, true, false, true, false, 0, 0},
      {"right password: unlocked", true, true, true, true, false, 1, 0},
      {"cancelled: stays minimised and locked", true, true, false, false, true, 1, 0},
      {"no prompt (unattended): refused with a beep", true, false, false, false, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh scripted UI for each case, so the beep count starts at zero.
    TScriptedUiServices caseUi;
    form.Ui = &caseUi;
    // Cleared first, so a lock left by the previous case does not carry over; LockProgram then
    // sets it only where the case asks.
    form.Locked = false;
    if (c.Locked) LockProgram(form);
    int asked = 0;
    // A null prompt stands for an unattended restore: the test expects a beep, no question, and
    // the program staying locked.
    form.AskLockPassword = nullptr;
    // The prompt counts its calls and returns the case's scripted answer.
    if (c.HasPrompt) form.AskLockPassword = [&] { return ++asked, c.Answer; };
    EXPECT_EQ(CheckLockOnRestore(form), c.Restored);
    EXPECT_EQ(form.Locked, c.StillLocked);
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(caseUi.Beeps(), c.Beeps);
  }
  // caseUi died at the end of its loop round, so the form is pointed back at the fixture's UI
  // rather than left holding a dangling pointer.
  form.Ui = &ui;
}

}  // namespace
}  // namespace velix::shell::test
