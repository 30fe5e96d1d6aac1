#pragma once
// The conventions of the platform's controls that Qt's own controls decide otherwise, kept for
// every window of the program and its plug-ins at one place: the application's event dispatch.
//
// - Radio buttons: a radio button's set is the radio buttons beside it (the same parent widget);
//   a group box or a panel starts a set of its own. Qt takes as the set every radio button below
//   the parent, nested group boxes included, so a click on the checked button of one set may
//   uncheck it when another set below holds a checked one. Each radio button that the program
//   put in no button group of its own is put in the set of its siblings, once it is polished
//   (and again when it is moved to another parent).
// - A single-line field that receives the focus by the keyboard or from the program (a dialog
//   that opens, a check that hands the focus back) opens with its text selected, so typing
//   replaces the proposed text; a click into the field places the caret.
// - Alt with a letter (not AltGr, not Ctrl+Alt) types nothing: the key is handed on without its
//   text, so a widget's own Alt keys still see it, and access keys and menu shortcuts, which Qt
//   takes before the key reaches a widget, keep working.
#include <QList>

class QEvent;
class QObject;
class QRadioButton;

namespace velix::ui {

class TControlConventions {
 public:
  // Applies the conventions to an event before it is delivered. Returns true when the event was
  // taken here (then `result` is what its delivery returned).
  static bool Apply(QObject* receiver, QEvent* event, bool& result);
  // Unchecks every button of the radio sets given (a stored choice none of them shows): an
  // exclusive set keeps its checked button otherwise.
  static void UncheckRadios(const QList<QRadioButton*>& radios);
};

}  // namespace velix::ui
