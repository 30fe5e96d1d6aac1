#pragma once
// The Windows key codes the elements and the picture's key settings use, taken from the key the
// user pressed, not from the character it gives: a key keeps its code under Shift, AltGr and
// Caps Lock, on every keyboard layout (a German layout's Ä Ö Ü ß # < have codes of their own),
// and the numeric pad's keys have theirs, apart from the main keys.
#include <cstdint>

class QKeyEvent;

namespace velix::anx {

// The Windows key code of an X key symbol: letters and umlauts in either case, the digits, the
// numeric pad (with Num Lock its digits, without its cursor keys), the function and the
// punctuation keys; 0 for keys without one.
int32_t KeyCodeOfKeySym(uint32_t keySym);
// The first key symbol that gives `keyCode` (0 for none): the unshifted symbol of a main key.
uint32_t KeySymOfKeyCode(int32_t keyCode);
// A key symbol of the numeric pad (whose meaning follows Num Lock, so it is taken as produced).
bool IsKeypadKeySym(uint32_t keySym);

// The key code of a key event: on X11 from the key's unshifted symbol in the keyboard's layout
// (the numeric pad's from the symbol it produced); elsewhere from Qt's key, with the pad told by
// the keypad modifier.
int32_t WindowsKeyCode(const QKeyEvent& event);
// The key code of a Qt key (Qt::Key) as its unshifted key gives it, 0 for keys without one.
int32_t WindowsKeyCode(int qtKey, bool keypad = false);

// The X server's symbol of a key (X keycode) at a level (0 unshifted, 1 shifted) of a layout
// group; 0 when not on X11.
uint32_t X11KeySymOfKey(uint32_t keycode, int group, int level);

}  // namespace velix::anx
