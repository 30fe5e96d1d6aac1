// The X server's view of the keyboard. Kept apart from the Qt event code, since the X headers
// define macros (KeyPress, KeyRelease) that clash with Qt's names.
#include "animation/elements/operator/ui/KeyStateTracker.h"
#include "animation/ui/KeyCodes.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace velix::anx {

namespace {

Display* X11Display() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

uint32_t X11KeySymOf(int32_t code) { return KeySymOfKeyCode(code); }

uint32_t X11KeySymOfKey(uint32_t keycode, int group, int level) {
  Display* display = X11Display();
  if (display == nullptr || keycode < 8 || keycode > 255) return 0;
  return static_cast<uint32_t>(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, level));
}

bool X11KeyIsDown(int32_t keyCode) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (keyCode == 0 || x11 == nullptr || x11->display() == nullptr || x11->connection() == nullptr) return false;
  XkbStateRec state{};
  const int group = XkbGetState(x11->display(), XkbUseCoreKbd, &state) == Success ? state.group : 0;
  xcb_connection_t* c = x11->connection();
  xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
  if (reply == nullptr) return false;
  // Every key held now, by the code its key gives (the same table as the key events'): a pad key
  // counts by either of its two symbols, whichever Num Lock makes it give.
  bool down = false;
  for (uint32_t kc = 8; kc < 256 && !down; ++kc) {
    if ((reply->keys[kc / 8] & (1U << (kc % 8))) == 0) continue;
    const uint32_t unshifted = X11KeySymOfKey(kc, group, 0), shifted = X11KeySymOfKey(kc, group, 1);
    down = KeyCodeOfKeySym(unshifted) == keyCode || (IsKeypadKeySym(shifted) && KeyCodeOfKeySym(shifted) == keyCode);
  }
  std::free(reply);
  return down;
}

}  // namespace velix::anx
