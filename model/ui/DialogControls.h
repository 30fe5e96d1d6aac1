#pragma once
// Small controls the diagram dialogs share: an up-down pair bound to an integer field, a
// colour panel, the block dialogs' font and their place in the middle of the screen.
#include <QFrame>
#include <QWidget>

#include "platform/Canvas.h"

class QLineEdit;

namespace velix::ui {

class TIntegerEdit;

// Two arrow buttons that step the associated integer field by one within Min .. Max.
class TUpDown : public QWidget {
 public:
  TUpDown(TIntegerEdit* associate, int min, int max, QWidget* parent);
  int Position() const;
  void SetPosition(int v);
  void Step(int delta);
  // New bounds for the steps and for the associated field, as the constructor sets them.
  void SetRange(int min, int max);
  int Min() const { return min_; }
  // The integer field the steps go to (what the user sees and changes).
  TIntegerEdit* Associate() const { return associate_; }
  int Max() const { return max_; }

 private:
  TIntegerEdit* associate_;
  int min_, max_;
};

// A sunken panel showing a colour.
class TColorPanel : public QFrame {
 public:
  explicit TColorPanel(QWidget* parent);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  // Opens the colour dialog started with the panel's colour; on OK the panel takes the choice.
  void Choose();

 private:
  TColor color_ = clBlack;
};

// Lets the user type at most maxLength characters into an edit that already shows its text. A
// longer text (a record written by another program may hold one) stays whole, so that OK does
// not cut a text the user did not touch; an edit never makes it longer than it was, and once it
// is no longer than maxLength, maxLength holds again.
void LimitTyping(QLineEdit* edit, int maxLength);

// "MS Sans Serif" (or the nearest font this system has) of 11 pixels.
void UseBlockDialogFont(QWidget* dialog);
// Moves a window to the middle of the screen it is on (its owner's screen before it is shown).
void CentreOnScreen(QWidget* window);

}  // namespace velix::ui
