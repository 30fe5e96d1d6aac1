// The warning of letters a Windows-1252 file could not hold: its wording (the soft-PLC program
// save's form), one box per save whatever the number of files and writes, nothing without a
// loss, and an unattended run that logs it without waiting.
#include "platform/LostLetters.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"

namespace velix {
namespace {

TEST(LostLetters, WordingNamesTheFileAndEachLetter) {
  EXPECT_EQ(LostLettersText("Datei", "/a/Regler.bsy", "\u0394\u0142\U0001D6FF"),
            "Die Datei /a/Regler.bsy kann diese Zeichen nicht aufnehmen; sie wurden als \"?\" gespeichert: "
            "\u0394 \u0142 \U0001D6FF");
  EXPECT_EQ(LostLettersText("Programmdatei", "p.AWL", "\u2192"),
            "Die Programmdatei p.AWL kann diese Zeichen nicht aufnehmen; sie wurden als \"?\" gespeichert: \u2192");
}

// A save of several files (and a file given twice) is one warning, one line per file in the
// order they were written; the report starts afresh, so a second one of the same save is silent.
TEST(LostLetters, OneWarningPerSave) {
  TScriptedUiServices ui;
  TLostLetters lost;
  lost.Add("a.c", "\u0394");
  lost.Add("a.h", "");
  lost.Add("a.par", "\u2192");
  lost.Add("a.c", "\u0142\u0394");
  ASSERT_FALSE(lost.Empty());
  lost.Report(&ui);
  lost.Report(&ui);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Caption, "Warnung");
  EXPECT_EQ(ui.Boxes()[0].Flags, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(ui.Boxes()[0].Text, LostLettersText("Datei", "a.c", "\u0394\u0142") + "\n" +
                                    LostLettersText("Datei", "a.par", "\u2192"));
  EXPECT_TRUE(lost.Empty());

  rtl::TTextWriter whole;
  whole.WriteLn("\u0152uvre \u20AC M\u00FCller");
  ReportLostLetters(&ui, whole);
  ReportLostLetters(&ui, "b.bsy", "");
  ReportLostLetters(nullptr, "c.bsy", "\u0394");  // no user interface: nobody to tell
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

// Without a user the warning is written where the run's messages go and answered at once.
TEST(LostLetters, UnattendedRunLogsTheWarning) {
  std::ostringstream log;
  TUnattendedUiServices unattended(log);
  ReportLostLetters(&unattended, "x.log", "\u0394");
  EXPECT_EQ(log.str(), "Warnung: " + LostLettersText("Datei", "x.log", "\u0394") + " [-> OK]\n");
}

}  // namespace
}  // namespace velix
