// Kept apart from the Qt widget code: the X headers define macros that clash with Qt's names.
#include "platform/ui/PointerButtons.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace velix::ui {

std::optional<bool> PointerButtonHeld() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return std::nullopt;
  // The server answers with the buttons held whoever grabbed the pointer.
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
  if (reply == nullptr) return std::nullopt;
  constexpr uint16_t kAnyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 |
                                  XCB_BUTTON_MASK_5;
  const bool held = (reply->mask & kAnyButton) != 0;
  std::free(reply);
  return held;
}

}  // namespace velix::ui
