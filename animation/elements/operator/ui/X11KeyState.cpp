// The X server's view of the keyboard. Kept apart from the Qt event code, since the X headers
// define macros (KeyPress, KeyRelease) that clash with Qt's names.
#include "animation/elements/operator/ui/KeyStateTracker.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace velix::anx {

uint32_t X11KeySymOf(int32_t code) {
  if (code >= 'A' && code <= 'Z') return XK_a + static_cast<uint32_t>(code - 'A');
  if (code >= '0' && code <= '9') return XK_0 + static_cast<uint32_t>(code - '0');
  if (code >= 112 && code <= 135) return XK_F1 + static_cast<uint32_t>(code - 112);
  if (code >= 96 && code <= 105) return XK_KP_0 + static_cast<uint32_t>(code - 96);
  struct TPair {
    int32_t Vk;
    uint32_t Sym;
  };
  static constexpr TPair kTable[] = {
      {8, XK_BackSpace}, {9, XK_Tab},       {13, XK_Return},   {16, XK_Shift_L},
      {17, XK_Control_L}, {18, XK_Alt_L},   {19, XK_Pause},    {20, XK_Caps_Lock},
      {27, XK_Escape},   {32, XK_space},    {33, XK_Prior},    {34, XK_Next},
      {35, XK_End},      {36, XK_Home},     {37, XK_Left},     {38, XK_Up},
      {39, XK_Right},    {40, XK_Down},     {45, XK_Insert},   {46, XK_Delete},
      {106, XK_KP_Multiply}, {107, XK_KP_Add}, {109, XK_KP_Subtract}, {110, XK_KP_Decimal},
      {111, XK_KP_Divide}, {144, XK_Num_Lock}, {145, XK_Scroll_Lock},
      {187, XK_plus},    {188, XK_comma},   {189, XK_minus},   {190, XK_period},
  };
  for (const TPair& p : kTable)
    if (p.Vk == code) return p.Sym;
  return 0;
}

bool X11KeyIsDown(int32_t keyCode) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->display() == nullptr || x11->connection() == nullptr) return false;
  const uint32_t sym = X11KeySymOf(keyCode);
  if (sym == 0) return false;
  const KeyCode kc = XKeysymToKeycode(x11->display(), sym);
  if (kc == 0) return false;
  xcb_connection_t* c = x11->connection();
  xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
  if (reply == nullptr) return false;
  const bool down = (reply->keys[kc / 8] & (1U << (kc % 8))) != 0;
  std::free(reply);
  return down;
}

}  // namespace velix::anx
