// Words at a position, help topics, and the hover hint of a paused run.
#include <gtest/gtest.h>

#include <tuple>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/EditorWords.h"
#include "plc/engine/RelvoClass.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::plc::editor {
namespace {

// Columns are 1-based and end is one past the word's last character. "LD" occupies 3 and 4, so end
// is 5, and column 5, just past it, still returns "LD". On a space (1) or beyond the 20-character
// line (22) the span is empty at that column. Column 0 also gives an empty span. "%IX0.1" and the
// dotted "Timer1.Q" each come back whole.
TEST(Words, WordAtColumn) {
  const std::string line = "  LD %IX0.1 Timer1.Q";
  const std::tuple<int, int, int, const char*> cases[] = {
      {3, 3, 5, "LD"},  {5, 3, 5, "LD"},      {4, 3, 5, "LD"}, {1, 1, 1, ""},
      {8, 6, 12, "%IX0.1"}, {21, 13, 21, "Timer1.Q"}, {22, 22, 22, ""}, {0, 0, 0, ""},
  };
  // The column is streamed into every failure message so a broken case can be found in the table.
  for (const auto& [column, start, end, text] : cases) {
    const WordSpan w = WordAt(line, column);
    EXPECT_EQ(w.start, start) << column;
    EXPECT_EQ(w.end, end) << column;
    EXPECT_EQ(w.text, text) << column;
  }
}

// Lowercase conversion names map to one shared "XXXX_TO_YYYY" topic, while a keyword is its own
// topic. For a compiler message, MessageHelpKeyword reduces the text to the bracketed code "1005",
// and that code is used as the topic.
TEST(Words, HelpTopics) {
  EXPECT_EQ(HelpTopicOf(""), "");
  EXPECT_EQ(HelpTopicOf("int_to_real"), "XXXX_TO_YYYY");
  EXPECT_EQ(HelpTopicOf("LD"), "LD");
  EXPECT_EQ(HelpTopicOf(TAWLEditor::MessageHelpKeyword("[Fehler: 1005] Sprungziel")), "1005");
}

TEST(Words, HoverHintOnlyForDeclaredSymbolsWhilePaused) {
  test::HeadlessView view;
  TAWLEditor editor(view, "/opt/velix/RELVO.so", ::testing::TempDir(), plc::test::StandingWatchdog());
  view.text = "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n         LD    7\n         ST    Y\n         LD    Y";
  editor.Compile();
  ASSERT_TRUE(editor.IsCompiled());
  editor.ToggleBreakpoint(7);
  editor.RunPlc().InitSimulation(0.01);
  // Simulation is initialised but BeginRun has not been called yet, so the editor is still in
  // editing mode here.
  EXPECT_FALSE(editor.HintFor("Y").has_value());  // editing: no hints
  editor.BeginRun();
  editor.RunPlc().StartCycle();
  editor.ContinueCycle(0, 0.01);
  ASSERT_EQ(editor.Mode(), kModePaused);
  EXPECT_EQ(editor.HintFor("y").value_or(""), "y : 7");
  EXPECT_FALSE(editor.HintFor("LD").has_value());
  EXPECT_FALSE(editor.HintFor("Q").has_value());
}

}  // namespace
}  // namespace velix::plc::editor
