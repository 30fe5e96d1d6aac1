// The editor's tool windows snap when the user moves or sizes them, whoever carries the move
// out. Under a window manager a drag by the title bar or the frame reaches the program only as
// a move or a resize of the window, with no mouse button pressed in the program; here such a
// move is made the same way, from outside the tool window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/MemEditor.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::plc::editor {
namespace {

using C = EditorCommand;

TEST(ToolWindowDrag, MovesAndResizesFromOutsideSnapAndTheDockedWindowFollows) {
  velix::test::TestApp();
  QTemporaryDir side;
  AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
  window.setGeometry(100, 100, 739, 561);
  window.show();
  QApplication::processEvents();
  MemEditor& memory = window.MemoryWindow();
  window.Action(C::ViewMemory)->trigger();
  ASSERT_TRUE(memory.isVisible());
  const int frameLeft = memory.geometry().left() - memory.frameGeometry().left();
  const int frameTop = memory.geometry().top() - memory.frameGeometry().top();
  auto moveFrameTo = [&](int x, int y) { memory.move(x + frameLeft, y + frameTop); };

  // Dropped 5 pixels right of the editor's right edge: flush, docked at that edge.
  QRect editor = window.frameGeometry();
  moveFrameTo(editor.right() + 6, editor.top() + 40);
  EXPECT_EQ(memory.frameGeometry().left(), editor.right() + 1);
  EXPECT_EQ(memory.frameGeometry().top(), editor.top() + 40);
  EXPECT_EQ(memory.DockState() & 0x004, 0x004);
  window.move(window.x() + 30, window.y() + 20);
  QApplication::processEvents();
  editor = window.frameGeometry();
  EXPECT_EQ(memory.frameGeometry().left(), editor.right() + 1);
  EXPECT_EQ(memory.frameGeometry().top(), editor.top() + 40);

  // Dropped far from every edge: free, and it stays where it is when the editor moves.
  moveFrameTo(editor.right() + 200, editor.top());
  EXPECT_EQ(memory.DockState(), 0);
  const QPoint free = memory.frameGeometry().topLeft();
  window.move(window.x() + 10, window.y() + 10);
  QApplication::processEvents();
  EXPECT_EQ(memory.frameGeometry().topLeft(), free);

  // Left of the editor, its right edge sized to 6 pixels short of the editor's left edge: the
  // dragged edge snaps to it, the left edge stays.
  editor = window.frameGeometry();
  const int width = memory.frameGeometry().width();
  moveFrameTo(editor.left() - width - 40, editor.top() + 10);
  EXPECT_EQ(memory.DockState(), 0);
  const int left = memory.frameGeometry().left();
  memory.resize(memory.width() + 34, memory.height());
  EXPECT_EQ(memory.frameGeometry().right() + 1, editor.left());
  EXPECT_EQ(memory.frameGeometry().left(), left);
  EXPECT_EQ(memory.DockState() & 0x002, 0x002);
}

}  // namespace
}  // namespace velix::plc::editor
