#pragma once
// The two ways a user closes a dialog with OK while a field holds a typed text: Enter in the
// field (the dialog's default button takes it) and a click on the OK button as the mouse gives
// it (the button takes the focus first, so the field is left and checked, then the click runs).
// Both as events sent to the widgets, followed by the events they post.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace velix::test {

// Shows the dialog (not modally) and puts the focus into `field`, as a user who clicked into it.
inline void FocusField(QDialog& dialog, QWidget& field) {
  dialog.show();
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  field.setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
}

inline void PressEnterIn(QWidget& field) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&field, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&field, &release);
  QCoreApplication::processEvents();
}

inline void ClickAsMouse(QAbstractButton& button) {
  button.setFocus(Qt::MouseFocusReason);  // what the press does before the press itself
  const QPointF at(button.width() / 2.0, button.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&button, &release);
  QCoreApplication::processEvents();
}

}  // namespace velix::test
