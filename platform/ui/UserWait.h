#pragma once
// The program's one wait for a user. Every modal box and dialog, every pause a block holds its
// step in (a PLC's breakpoint, single step or error pause) and every plug-in's wait goes through
// here, so that whatever ends the program's job ends the wait as well: the stop command (menu,
// control panel, tray, an outside program), SIGTERM and SIGINT, a block's fault and the run's end.
//
// Only the program knows its run. It tells the wait what ends it (SetWaitEnds); a copy of this
// library in a plug-in hands every wait to the program's copy, found through the application
// object, so a plug-in's wait ends exactly as the program's own. A copy without a program (a
// test of a window alone) waits until its condition holds, as a plain event loop would.
#include <QColor>
#include <QFont>

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace velix::ui {

// What ends the waits; the program sets it for as long as it lives.
struct TWaitEnds {
  // The program ends (SIGTERM, SIGINT, its quit): every wait ends, also one begun afterwards.
  std::function<bool()> Ending;
  // The run is stopped (the stop command, a block's stop or fault) or over. A wait begun while
  // it was not ends when it comes; one begun afterwards (a box of the run's end pass) does not.
  std::function<bool()> RunStopped;
  // A block that cannot go on ends the run on its fault (status 2 of a job), after its message.
  std::function<void(const std::string& text, const std::string& caption)> EndRunOnFault;
  // Nobody can answer a dialog (the program runs without a display): one that waits for an
  // answer is not shown (ExecModal); a job's own window still runs (ExecJobWindow).
  std::function<bool()> NobodyAnswers;
};
void SetWaitEnds(TWaitEnds ends);
void ClearWaitEnds();

// Shows `dialog` modally and waits for the user's answer: a question, a setting, a picker, a
// view of a file, a print dialog. A stop closes it as Cancel would (QDialog::Rejected); its
// result otherwise. Where nobody can answer it is not shown: the message service writes its title
// with the answer taken (its Cancel, or OK where it has none, as a view), as it writes a box
// there, and it returns QDialog::Rejected, which every caller takes as closed or cancelled.
int ExecModal(QDialog& dialog);

// Runs `dialog` modally as the job's own window: the work runs inside its loop (the optimisation
// a job starts, the batch window's runs, the code generator's run), so it runs also where nobody
// can answer, and ends on a stop as ExecModal does. What it asks on its way goes through
// ExecModal and the message service. Its callers are few and listed with their reasons in the
// test of the one wait; a dialog that waits for an answer never uses it.
int ExecJobWindow(QDialog& dialog);

// Qt's colour and font pickers (as QColorDialog::getColor and QFontDialog::getFont), shown
// through ExecModal: a stop answers them as Cancel (an invalid colour, *ok false). The font
// picker's OK without a change hands back `initial` itself, also where the picker could show
// only a font near it.
QColor ChooseColor(const QColor& initial, QWidget* parent);
QFont ChooseFont(bool* ok, const QFont& initial, QWidget* parent);

// Serves events, sleeping until they come, until `done` holds. False when a stop ended the wait
// first.
bool WaitUntil(const std::function<bool()>& done);

// One round of the wait for a caller whose loop asks its own condition: serves events, sleeping
// until one comes. False when a stop ends the waits (already standing, or served in this round).
bool WaitRound();

// Serves the events that wait now, without waiting for more (a long task's look at its windows).
void ServePendingEvents();

// Whether a stop stands that ends every wait now: the program ends or the run is stopped.
bool WaitsEnded();

// Whether the program has said what ends the waits (it runs, possibly unattended). A window
// tested alone has no program: its waits hold until their condition holds.
bool ProgramWaits();

// Whether a wait for the user is open now (a dialog, box or pause, in the program or a
// plug-in), until it has returned to its caller.
bool UserWaitOpen();

// Ends the run on a block's fault (the text is its message), where the program is there to
// end it. False where there is none: the caller stops the block itself.
bool EndRunOnFault(const std::string& text, const std::string& caption);

}  // namespace velix::ui
