// The editor's tool windows moved by the window manager with real pointer events: by the title
// bar and by openbox's Alt+drag, slow and fast, across the editor and next to its edges. The
// window must end where the pointer leaves it, or flush to the editor's edge when dropped
// within 10 px of it, and a docked window goes along with the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/MemEditor.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::plc::editor {
namespace {

std::string Text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// The display server as a second client sees it: where a window's client area lies, and
// whether another client (the window manager, while it carries a window) holds the pointer.
class ServerView {
 public:
  ServerView() : C(xcb_connect(nullptr, nullptr)) {}
  ~ServerView() { xcb_disconnect(C); }
  ServerView(const ServerView&) = delete;
  ServerView& operator=(const ServerView&) = delete;

  bool Connected() const { return xcb_connection_has_error(C) == 0; }

  QPoint ClientOrigin(const QWidget& w) const {
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        C, xcb_translate_coordinates(C, static_cast<xcb_window_t>(w.winId()), Root(), 0, 0), nullptr);
    if (r == nullptr) return {-100000, -100000};
    const QPoint p(r->dst_x, r->dst_y);
    std::free(r);
    return p;
  }

  bool PointerGrabbed() const {
    xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
        C,
        xcb_grab_pointer(C, 0, Root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool grabbed = r == nullptr || r->status != XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    if (!grabbed) {
      xcb_ungrab_pointer(C, XCB_CURRENT_TIME);
      xcb_flush(C);
    }
    return grabbed;
  }

 private:
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(C)).data->root; }
  xcb_connection_t* C;
};

bool Pointer(const QStringList& args) { return velix::test::XDoTool(args); }
QString N(int v) { return QString::number(v); }

// Presses at `from` (Alt held for the window manager's move gesture), moves to `to` and lets go.
// A slow drag sends each of its small steps by itself; a fast one sends three big steps at once.
// Returns whether the window manager carried `w` along before the button was let go.
bool DragOnce(const ServerView& server, const QWidget& w, const QPoint& from, const QPoint& to, bool alt, bool fast) {
  const QPoint carried = server.ClientOrigin(w) + (to - from);
  if (!Pointer({"mousemove", N(from.x()), N(from.y())})) return false;
  if (alt && !Pointer({"keydown", "alt"})) return false;
  if (!Pointer({"mousedown", "1"})) return false;
  const int steps = fast ? 3 : 10;
  QStringList moves;
  for (int i = 1; i <= steps; ++i) {
    const QPoint at = from + (to - from) * i / steps;
    moves << "mousemove" << N(at.x()) << N(at.y());
    if (!fast) {
      if (!Pointer(moves)) return false;
      moves.clear();
    }
  }
  if (fast && !Pointer(moves)) return false;
  // openbox now and then passes over a gesture given by the test's pointer: the window then
  // stays where it was, and the drag is given again.
  const bool took = velix::test::WaitUntil([&] { return server.ClientOrigin(w) == carried; }, 3000);
  if (!Pointer({"mouseup", "1"})) return false;
  return (!alt || Pointer({"keyup", "alt"})) && took;
}

// The drag given again while the window manager left the window where it was (a few times at
// most); whether the program then leaves the window in the right place is the caller's to check.
bool Drag(const ServerView& server, const QWidget& w, const QPoint& grab, const QPoint& to, bool alt, bool fast) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const QPoint start = w.frameGeometry().topLeft(), client = server.ClientOrigin(w);
    if (DragOnce(server, w, start + grab, to + grab, alt, fast)) return true;
    if (!velix::test::WaitUntil([&] { return !server.PointerGrabbed() && server.ClientOrigin(w) == w.geometry().topLeft(); }))
      return false;
    if (server.ClientOrigin(w) != client) return true;  // carried after all, only later
  }
  return false;
}

struct DragRow {
  const char* name;
  bool alt;   // openbox's Alt+drag inside the window, else by the title bar
  bool fast;
  bool besideRight;  // `to` counts from the editor's right edge, else from its left edge
  QPoint to;         // where the frame's top-left corner is dragged, from the editor's top
};

TEST(ToolWindowDrag, EndsUnderThePointerOrFlushToTheEditor) {
  velix::test::TestApp();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  ServerView server;
  ASSERT_TRUE(server.Connected());
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  QTemporaryDir side;
  {
    AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
    window.setGeometry(100, 100, 739, 561);
    window.show();
    MemEditor& memory = window.MemoryWindow();
    window.Action(EditorCommand::ViewMemory)->trigger();
    const auto framed = [](const QWidget& w) { return w.frameGeometry().height() > w.geometry().height(); };
    ASSERT_TRUE(velix::test::WaitUntil([&] { return framed(window) && framed(memory); }))
        << "the window manager gave the windows no frames";
    // The window manager is done with a window once it let the pointer go and the window is
    // where the program believes it to be.
    const auto settled = [&](const QWidget& w) {
      return !server.PointerGrabbed() && server.ClientOrigin(w) == w.geometry().topLeft();
    };
    ASSERT_TRUE(velix::test::WaitUntil([&] { return settled(window) && settled(memory); }));

    const DragRow rows[] = {
        {"title bar, slow, across the editor", false, false, false, {150, 120}},
        {"Alt+drag, slow, 5 px right of the right edge", true, false, true, {5, 150}},
        {"Alt+drag, fast, back across the editor", true, true, false, {60, 200}},
        {"title bar, fast, 5 px right of the right edge", false, true, true, {5, 40}},
        {"Alt+drag, fast, free beside the editor", true, true, true, {60, 100}},
        {"title bar, slow, 5 px right of the right edge", false, false, true, {5, 60}},
    };
    for (const DragRow& row : rows) {
      SCOPED_TRACE(row.name);
      const QRect editor = window.frameGeometry();
      const QRect start = memory.frameGeometry();
      const int title = memory.geometry().top() - start.top();
      // Held on the title bar's caption, or 100 px down into the window.
      const QPoint grab = row.alt ? QPoint(100, title + 100) : QPoint(80, title / 2);
      const QPoint edge(row.besideRight ? editor.left() + editor.width() : editor.left(), editor.top());
      const QPoint target = edge + row.to;
      // Within 10 px of the right edge the window snaps flush to it; elsewhere it stays where
      // the pointer left it (no other edge is that near in these rows).
      const bool flush = row.besideRight && row.to.x() < 10;
      ASSERT_TRUE(Drag(server, memory, grab, target, row.alt, row.fast)) << "the window manager took no drag";
      const QPoint expected = flush ? QPoint(edge.x(), target.y()) : target;
      const bool landed = velix::test::WaitUntil(
          [&] { return settled(memory) && memory.frameGeometry().topLeft() == expected; });
      EXPECT_TRUE(landed) << "dropped at " << Text(target) << " (pointer " << Text(target + grab) << "), expected "
                          << Text(expected) << ", landed at " << Text(memory.frameGeometry().topLeft());
      ASSERT_TRUE(landed);
      EXPECT_EQ((memory.DockState() & 0x004) != 0, flush);
    }

    // A window manager that reports the places a window passes while it carries it (openbox
    // reports only where a move ends). `windowmove` plays the reports; the pointer, held down
    // on the desktop beside the window, keeps its distance to the window as in a drag. The
    // window stays where the window manager puts it until the button is let go; the first
    // report after that snaps it.
    {
      const QRect editor = window.frameGeometry();
      const QPoint edge(editor.left() + editor.width(), editor.top());
      const QPoint grab(memory.frameGeometry().width() + 20, 50);
      const auto report = [&](const QPoint& frame, bool letGo) {
        const QPoint client = frame + memory.geometry().topLeft() - memory.frameGeometry().topLeft();
        return Pointer({"mousemove", N(frame.x() + grab.x()), N(frame.y() + grab.y())}) &&
               (!letGo || Pointer({"mouseup", "1"})) &&
               Pointer({"windowmove", N(static_cast<int>(memory.winId())), N(client.x()), N(client.y())});
      };
      const auto at = [&](const QPoint& frame) {
        return velix::test::WaitUntil([&] {
          return server.ClientOrigin(memory) == memory.geometry().topLeft() && memory.frameGeometry().topLeft() == frame;
        });
      };
      const QPoint first = edge + QPoint(40, 200);
      ASSERT_TRUE(Pointer({"mousemove", N(first.x() + grab.x()), N(first.y() + grab.y()), "mousedown", "1"}));
      for (const QPoint& passed : {first, edge + QPoint(5, 210)}) {
        ASSERT_TRUE(report(passed, false));
        EXPECT_TRUE(at(passed)) << "reported at " << Text(passed) << ", placed at " << Text(memory.frameGeometry().topLeft());
      }
      ASSERT_TRUE(report(edge + QPoint(5, 220), true));
      EXPECT_TRUE(at(edge + QPoint(0, 220))) << "the move ended 5 px off the edge, placed at "
                                             << Text(memory.frameGeometry().topLeft());
      EXPECT_NE(memory.DockState() & 0x004, 0);
    }
    // Docked at the right edge: the window goes along when the window manager moves the editor.
    const QRect before = window.frameGeometry();
    const int below = memory.frameGeometry().top() - before.top();
    const QPoint hold = window.geometry().topLeft() - before.topLeft() + QPoint(300, 200);
    ASSERT_TRUE(Drag(server, window, hold, before.topLeft() + QPoint(-50, 40), true, false));
    ASSERT_TRUE(velix::test::WaitUntil([&] {
      return settled(window) && window.frameGeometry().topLeft() == before.topLeft() + QPoint(-50, 40);
    })) << "the editor landed at " << Text(window.frameGeometry().topLeft());
    const QRect after = window.frameGeometry();
    EXPECT_TRUE(velix::test::WaitUntil([&] {
      return settled(memory) && memory.frameGeometry().topLeft() == QPoint(after.left() + after.width(), after.top() + below);
    })) << "the tool window landed at " << Text(memory.frameGeometry().topLeft());
  }
  velix::test::StopWindowManager(manager);
}

TEST(ToolWindowDragOnX11, EndsUnderThePointerOrFlushToTheEditor) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ToolWindowDrag.EndsUnderThePointerOrFlushToTheEditor");
}

}  // namespace
}  // namespace velix::plc::editor
