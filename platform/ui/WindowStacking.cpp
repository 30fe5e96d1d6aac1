// Kept apart from the Qt widget code: the X headers define macros that clash with Qt's names.
#include "platform/ui/WindowStacking.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace velix::ui {

bool RaiseThroughWindowManager(QWidget& window) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return false;
  static constexpr char kName[] = "_NET_RESTACK_WINDOW";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t type = atom->atom;
  std::free(atom);
  if (type == XCB_ATOM_NONE) return false;  // no window manager that knows the request
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = type;
  message.data.data32[0] = 2;                 // on the user's behalf
  message.data.data32[1] = XCB_WINDOW_NONE;   // no sibling: above every window of its layer
  message.data.data32[2] = XCB_STACK_MODE_ABOVE;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return true;
}

}  // namespace velix::ui
