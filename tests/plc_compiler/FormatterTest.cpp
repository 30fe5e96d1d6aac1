#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc/compiler/Formatter.h"
#include "plc/compiler/SourceText.h"
#include "plc/compiler/Compile.h"
#include "tests/plc_compiler/ProgramDump.h"
#include "tests/plc_compiler/Programs.h"

namespace velix::plc {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(Formatter, LaysOutAWholeProgram) {
  const std::string source = Lines({
      "(* Ampel *) program Ampel (* name *) ; (* header *)",
      "var_input",
      "  Start, StopTaste : bool; (* Taster *)",
      "end_var",
      "var constant (* konst *)",
      "  Gruen : time := time#5s;",
      "  Max : int;",
      "end_var",
      "VAR",
      "  t1 : ton;",
      "  zaehler : INT := 16#ff; (* counter *)",
      "  r : real := real#1.5;",
      "END_VAR",
      "(* body starts *)",
      "     ld start",
      " and( stoptaste",
      " )",
      "  jmpc weiter",
      "  (* own line *)",
      "",
      "Weiter:",
      "     cal T1",
      "",
      "  LD t1.q",
      "loop: st ZAEHLER (* st *)",
      "  jmp LOOP",
      "END_PROGRAM",
  });
  const std::string expected = Lines({
      "(* Ampel *)(* name *)",
      "PROGRAM Ampel(* header *)",
      "VAR_INPUT",
      "    Start, StopTaste  : BOOL;  (* Taster *)",
      "END_VAR",
      "",
      "VAR  CONSTANT(* konst *)",
      "    Gruen  : TIME   := TIME#5s;",
      "    Max    : INT;",
      "END_VAR",
      "",
      "VAR",
      "    t1       : ton;",
      "    zaehler  : INT    := 16#ff;(* counter *)",
      "    r        : REAL   := REAL#1.5;",
      "END_VAR",
      "",
      "(* body starts *)",
      "",
      "         LD    Start",
      "         AND(  StopTaste",
      "         )     ",
      "         JMPC  Weiter     (* own line *)",
      "               ",
      "               ",
      "Weiter:  CAL   t1",
      "               ",
      "         LD    t1.Q",
      "loop:    ST    zaehler    (* st *)",
      "         JMP   loop",
      "END_PROGRAM",
      "               ",  // the END_PROGRAM record's own line
  });
  EXPECT_EQ(FormatEditorText(source).value_or("<failed>"), expected);
}

TEST(Formatter, SmallLayoutRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // no declarations: one empty first line
      {"ld a\nst b\n", "\n     LD  a\n     ST  b\n"},
      // a label alone directly above its instruction joins it
      {"L1:\nNOT\n", "\nL1:  NOT  \n"},
      // with empty lines between them the label keeps its line; the instruction takes the last
      // empty line
      {"L1:\n\nNOT\n", "\nL1:       \n     NOT  \n"},
      {"L1:\n\n\nLD a\n", "\nL1:      \n         \n     LD  a\n"},
      // a comment behind VAR CONSTANT on the same line stays on the section line
      {"VAR CONSTANT (*c*)\nEND_VAR\nNOT\n", "VAR  CONSTANT(*c*)\nEND_VAR\n\n\n     NOT  \n"},
      {"VAR (*c*)\nEND_VAR\nNOT\n", "VAR(*c*)\nEND_VAR\n\n\n     NOT  \n"},
      // a comment before the header's ";" goes before the header line, one behind it onto it
      {"PROGRAM Main (* x *);\nNOT\n", "(* x *)\nPROGRAM Main\n\n     NOT  \n"},
      {"PROGRAM Main; (* y *)\nNOT\n", "PROGRAM Main(* y *)\n\n     NOT  \n"},
      // PROGRAM without ";" and without sections
      {"PROGRAM p\nNOT\n", "PROGRAM p\n\n     NOT  \n"},
      // END_PROGRAM has a line of its own, followed by its record's line: blanks up to the
      // operand column, and the comment in the comment column
      {"NOT\nEND_PROGRAM\nNOT\n", "\n     NOT  \nEND_PROGRAM\n          \n     NOT  \n"},
      {"NOT\nEND_PROGRAM (*e*)\n", "\n     NOT  \nEND_PROGRAM\n            (*e*)\n"},
      {"LD 1\nEND_PROGRAM (*e*)\n", "\n     LD  1\nEND_PROGRAM\n            (*e*)\n"},
      // with a label or an operand it stays one line: on lines of their own the label would
      // mark the next instruction and the operand would be no statement
      {"L1: END_PROGRAM\nNOT\n", "\nL1:  END_PROGRAM\n     NOT  \n"},
      {"NOT\nEND_PROGRAM 5 (*e*)\n", "\n     NOT  \nEND_PROGRAM 5 (*e*)\n"},
  };
  for (const auto& [source, expected] : cases)
    EXPECT_EQ(FormatEditorText(source).value_or("<failed>"), expected) << source;
}

TEST(Formatter, RefusesSyntaxErrorsButNotSemanticOnes) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"VAR a : BOOL END_VAR\nLD a\n", false},          // missing ";"
      {"VAR a : BOOL;\nLD a\n", false},                 // missing END_VAR
      {"VAR a : BOOL; END_VAR\n", false},               // empty body
      {"LD a\nST b (* commented out:\nST c\n", false},  // a comment open at the end would vanish
      {"LD a B\n", false},                              // junk after the operand
      {"LD undeclared\nFOO 1\n", true},                 // only semantic errors
  };
  for (const auto& [source, ok] : cases) EXPECT_EQ(FormatEditorText(source).has_value(), ok) << source;
  std::string out;
  EXPECT_FALSE(FormatSource("LD a", out)) << "the last statement needs its line break";
}

TEST(Formatter, IsIdempotentOnEveryTestProgram) {
  for (const auto& program : TestPrograms()) {
    const auto once = FormatEditorText(program.source);
    ASSERT_TRUE(once.has_value()) << program.name;
    EXPECT_EQ(FormatEditorText(*once).value_or("<failed>"), *once) << program.name;
  }
}

// Layouts where careless record rules would move a label to another instruction, add an
// empty line at every run, or shift a comment at every run. A label above empty lines and a
// comment before the header's ";" move by the layout rules at the first runs (each run takes
// one empty line from between label and instruction, and the comment goes before the header):
// every run compiles the same, and the layout settles by the fourth. A plain END_PROGRAM is the
// exception: its record's own line follows it at every run, as one more empty line.
TEST(Formatter, KeepsWhatTheProgramCompilesToAndSettlesOnAwkwardLayouts) {
  const std::vector<std::string> sources = {
      "VAR a, b : BOOL; END_VAR\nL1:\n\n\nLD a\n(*x*)\n\n(*y*)\nST b\nJMP l1\n",
      "L1: END_PROGRAM\nLD TRUE\nEND_PROGRAM\nST %MX0.0\nEND_PROGRAM\n",
      "(*a*) PROGRAM p (*b*) ; (*c*)\nVAR CONSTANT (*d*) k : INT := 3; (*e*) END_VAR (*f*)\n(*g*) LD k (*h*)\n",
      "VAR t : TON; END_VAR\nlabel1: ld TIME#1s\nst T.pt\ncal t (* (* not nested *)\n AND( true\n )\n",
      "ld 1\nl2:\n(*between*)\nadd 2\n",
  };
  for (const std::string& source : sources) {
    TRelvo_Class before(20, 20, 20);
    const CompileResult a = CompileEditorText(before, source);
    std::string text = source;
    for (int run = 1; run <= 3; ++run) {
      const auto formatted = FormatEditorText(text);
      ASSERT_TRUE(formatted.has_value()) << source << "\nrun " << run;
      text = *formatted;
      TRelvo_Class after(20, 20, 20);
      const CompileResult b = CompileEditorText(after, text);
      EXPECT_EQ(a.compiled, b.compiled) << source;
      EXPECT_EQ(a.messages.size(), b.messages.size()) << source;
      EXPECT_EQ(DumpProgram(before), DumpProgram(after)) << source << "\n" << text;
    }
    const bool plainEnd = source.find("\nEND_PROGRAM\n") != std::string::npos;
    if (!plainEnd) {
      EXPECT_EQ(FormatEditorText(text).value_or("<failed>"), text) << source;
    }
  }
}

TEST(Formatter, KeepsCommentCharactersWindows1252Lacks) {
  EXPECT_EQ(FormatEditorText("ld a (* a → b, Zähler *)\n").value_or("<failed>"),
            "\n     LD  a  (* a → b, Zähler *)\n");
}

TEST(SourceText, EditorTextBecomesWindows1252WithCrLf) {
  EXPECT_EQ(ToCompilerText("a\nb"), "a\r\nb\r\n");
  EXPECT_EQ(ToCompilerText("a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(ToCompilerText("(* Zähler *)\n"), "(* Z\xE4hler *)\r\n");
  EXPECT_EQ(ToCompilerText(""), "");
  EXPECT_EQ(ToEditorText("(* Z\xE4hler *)\r\n"), "(* Zähler *)\n");
}

}  // namespace
}  // namespace velix::plc
