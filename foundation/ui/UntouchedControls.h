#pragma once
// What a dialog's controls showed once the dialog was filled from its record, so that its OK
// changes only what the user changed. A radio group, combo box, check box, spin box or slider
// shows a stored choice, flag or count only as far as its items and bounds reach: a mode beyond
// the radio buttons, a byte 7 behind a check box, a count beyond a combo box's list. OK copies a
// control into its record field only when the control shows something else than after the
// fill (or than when the dialog last wrote the record while staying open); an untouched control
// leaves the field as it came, also a value the control cannot show.
// Where such a value cannot run, the run refuses it with its message, never the dialog.
// (Number fields keep their stored values themselves: TNumberEdit::ShowsStoredValue.)
//
// The note is taken where the dialog's constructor has filled it (NoteFilled at its end), not
// when it is shown: a dialog closed with OK without having been shown changes nothing either.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace velix::ui {

class TUntouchedControls {
 public:
  // Notes what every control below `dialog` shows now; called once the dialog is filled, before
  // the user can act. A later call notes anew (a derived dialog's fill after its base's).
  void Note(const QWidget& dialog);
  bool Noted() const { return noted_; }
  // Whether one of the controls shows another state than when noted (a control not noted, and
  // every control before Note, counts as changed).
  bool Changed(std::initializer_list<const QWidget*> controls) const;
  // Whether any control noted shows another state now (a fill that ran after the note).
  bool AnyChanged() const;
  // Sets `field` to `chosen` when one of the controls shows another state than the one `field`
  // stands for (the note, or what `Taking` saw it take last); otherwise `field` keeps what it
  // holds, the value the record came with or was given.
  template <class TField, class TChosen>
  void Take(TField& field, TChosen chosen, std::initializer_list<const QWidget*> controls) const {
    if (ChangedFromRecord(controls)) field = static_cast<TField>(chosen);
    if (taking_) taken_.insert(taken_.end(), controls.begin(), controls.end());
  }
  // Runs `take`, which writes the record while the dialog stays open (an OK whose check may
  // still refuse, a preview button). Every control a Take inside it looked at stands from then
  // on for what the record holds now: a later Take copies it when it shows another state than
  // now, so a control set back to its state at the fill is copied again. `Changed` keeps
  // comparing with the note (what the user changed since the fill).
  void Taking(const std::function<void()>& take);

 private:
  bool Changed(const QWidget& control) const;
  bool ChangedFromRecord(std::initializer_list<const QWidget*> controls) const;
  using TShown = std::map<const QWidget*, std::pair<QPointer<const QWidget>, QString>>;
  static bool Differs(const TShown& shown, const QWidget& control);
  // Notes that the record holds what these controls show now: a later Take compares with it.
  void NoteWritten(const std::vector<const QWidget*>& controls);
  TShown shown_;
  // The states of the controls the record was written from while the dialog stayed open.
  TShown written_;
  bool noted_ = false;
  mutable bool taking_ = false;
  mutable std::vector<const QWidget*> taken_;
};

// A dialog that edits a record. Each such dialog calls NoteFilled at the end of its constructor,
// once its controls show the record.
class TRecordDialog : public QDialog {
 public:
  using QDialog::QDialog;
  TUntouchedControls Untouched;

 protected:
  void NoteFilled() { Untouched.Note(*this); }
};

// The state of a control as the user sees it (check state, chosen item and its text, spin
// text, slider position, edit text, the checked buttons of a group box); empty for a widget
// that is no control.
QString ControlState(const QWidget& control);

// A memo's text as the user sees it, lines ended by LF: no-break spaces, tabs and every other
// letter as they stand (QPlainTextEdit::toPlainText would turn a no-break space into a blank).
QString MemoText(const QPlainTextEdit& memo);

}  // namespace velix::ui
