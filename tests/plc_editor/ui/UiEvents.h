/*
 * Delivers each press and then its release through QApplication::sendEvent, so the widget handles
 * both before the helper returns; Type builds on Key, one character at a time.
 */
#pragma once
// Key and mouse events sent straight to a widget, as the user's typing and clicking arrive.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace velix::plc::editor::test {

inline void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

inline void Type(QWidget* w, const QString& text) {
  // Qt's key codes use the uppercase letter, so typing "a" sends key 'A' with the text "a".
  for (QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}

inline void Click(QWidget* w, QPoint at) {
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  // After the release no button is held any longer, hence Qt::NoButton as the buttons state.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

}  // namespace velix::plc::editor::test
