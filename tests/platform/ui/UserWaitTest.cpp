// The one wait's two entries where nobody can answer (the program runs without a display): a
// dialog that waits for an answer is not shown; the message service is told its title with the
// answer taken, and it counts as cancelled. A window a job's work runs in runs all the same.
#include "platform/ui/UserWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

enum class TButtons { OkOnly, OkCancelBox, AbbrechenButton };
enum class TAnswerer { Nobody, User, NoProgram };

struct TCase {
  const char* What;
  TAnswerer Answerer;
  bool JobWindow;
  TButtons Buttons;
  bool Shown;  // the dialog ran its loop (a user there accepts it at once)
  int Told;    // the answer the message service was told, 0: told nothing
};

void AddButtons(QDialog& dialog, TButtons buttons) {
  switch (buttons) {
    case TButtons::OkOnly:
      new QPushButton(QStringLiteral("OK"), &dialog);
      break;
    case TButtons::OkCancelBox:
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
      break;
    case TButtons::AbbrechenButton:
      new QPushButton(QStringLiteral("OK"), &dialog);
      new QPushButton(QStringLiteral("&Abbrechen"), &dialog);
      break;
  }
}

TEST(UserWait, WhereNobodyAnswersADialogIsToldAndCancelledButAJobWindowRuns) {
  test::TestApp();
  const TCase cases[] = {
      {"a view (OK only), nobody answers", TAnswerer::Nobody, false, TButtons::OkOnly, false, IDOK},
      {"a print dialog (button box), nobody answers", TAnswerer::Nobody, false, TButtons::OkCancelBox, false, IDCANCEL},
      {"a dialog with its own Abbrechen, nobody answers", TAnswerer::Nobody, false, TButtons::AbbrechenButton, false,
       IDCANCEL},
      {"a job's window, nobody answers", TAnswerer::Nobody, true, TButtons::OkCancelBox, true, 0},
      {"a view, a user answers", TAnswerer::User, false, TButtons::OkOnly, true, 0},
      {"a job's window, a user answers", TAnswerer::User, true, TButtons::OkOnly, true, 0},
      {"a view tested alone (no program)", TAnswerer::NoProgram, false, TButtons::OkOnly, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TScriptedUiServices boxes;
    SetAppUiServices(&boxes);
    if (c.Answerer != TAnswerer::NoProgram) {
      TWaitEnds ends;
      const bool nobody = c.Answerer == TAnswerer::Nobody;
      ends.NobodyAnswers = [nobody] { return nobody; };
      SetWaitEnds(ends);
    }
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("/tmp/Übung.txt"));
    AddButtons(dialog, c.Buttons);
    bool shown = false;
    // The user at the screen: accepts the dialog as soon as its loop runs.
    QTimer::singleShot(0, &dialog, [&dialog, &shown] {
      shown = dialog.isVisible();
      dialog.accept();
    });
    const int result = c.JobWindow ? ExecJobWindow(dialog) : ExecModal(dialog);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(result, c.Shown ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(boxes.Boxes().size(), c.Told == 0 ? 0u : 1u);
    if (c.Told != 0 && boxes.Boxes().size() == 1) {
      EXPECT_EQ(boxes.Boxes()[0].Caption, "/tmp/Übung.txt");
      EXPECT_EQ(boxes.Boxes()[0].Answer, c.Told);
    }
    ClearWaitEnds();
    SetAppUiServices(nullptr);
  }
}

}  // namespace
}  // namespace velix::ui
