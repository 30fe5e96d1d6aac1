// One faulty source per message and the exact message the editor shows, with line and column
// (columns as the scanners count them: the first character of a line is column 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc/compiler/Compile.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {
namespace {

// One expected compile: editor text goes in, and the whole message log and the success flag come
// out. compiled defaults to false, so only rows whose messages are all warnings set it.
struct Golden {
  const char* source;  // editor text
  const char* messages;  // "line:column text", one per line
  bool compiled = false;
};

std::string Messages(const CompileResult& r) {
  std::string s;
  for (const auto& m : r.messages)
    s += (s.empty() ? "" : "\n") + std::to_string(m.line) + ":" + std::to_string(m.column) + " " + m.text;
  return s;
}

const std::vector<Golden> kDeclarationSyntax = {
    {"VAR a : BOOL; END_VAR\n", "2:2 [Fehler: 801] ident erwarted"},
    {"VAR a : BOOL END_VAR\nLD a\n", "1:15 [Fehler: 819] \";\" erwarted"},
    {"VAR a BOOL; END_VAR\nLD a\n", "1:8 [Fehler: 826] \":\" erwarted"},
    {"VAR a : BOOL := ; END_VAR\nLD a\n", "1:18 [Fehler: 839] ungültig LexConst"},
    {"VAR a : 5; END_VAR\nLD a\n", "1:10 [Fehler: 841] ungültig VARLIST"},
    {"VAR a : BOOL;\nLD a\n", "2:5 [Fehler: 826] \":\" erwarted"},
};

// Parser errors in the instruction part, numbered in the 900s. In "LD 1 )" the stray ")" stands at
// column 7, where a line break is wanted.
const std::vector<Golden> kInstructionSyntax = {
    {"LD 5\n5\n", "2:2 [Fehler: 929] Das Symbol wird nicht innerhalb von \"AWLCmds\" erwartet"},
    {"L1: L2: LD 1\n", "1:6 [Fehler: 928] ungültig AWLCmd"},
    {"LD 1 )\n", "1:7 [Fehler: 901] CR erwarted"},
    {"LD BOOL# x\n", "1:11 [Fehler: 925] ungültig LexConst"},
};

// Errors and warnings found after parsing, numbered from 1000. In "LD x" the x stands at column 5.
// A row may yield more than one line: an out-of-range initial value adds a second line at column 0
// without a number. Unknown jump targets are named upper-cased, while a duplicate label keeps its
// spelling.
const std::vector<Golden> kSemantic = {
    {"LD %MX1.8\n", "1:5 [Fehler: 1000] Ungültige Referenz zu einem Bit des Merkerspeichers!"},
    {"LD TIME#5S\n", "1:10 [Fehler: 1001] Lexikalische Konstante kann nicht interpretiert werden!"},
    {"VAR x : TIME := 5; END_VAR\nLD x\n",
     "1:18 [Fehler: 1001] Lexikalische Konstante kann nicht interpretiert werden!"},
    {"FOO 1\n", "1:2 [Fehler: 1002] Unbekannter Operator \"FOO\"!"},
    {"SHL 1\n",
     "1:6 [Fehler: 1003] Der Operator \"SHL\" mit Operand vom Typ \"INT\" ist unzulässig! Zulässig ist/sind:  BYTE!"},
    {"JMP 5\n", "1:6 [Fehler: 1003] Der Operator \"JMP\" mit Operand vom Typ \"INT\" ist unzulässig! "
                "Zulässig ist/sind:  Sprungziel (Label)!"},
    {"VAR b : BOOL; END_VAR\nCAL b\n",
     "2:6 [Fehler: 1003] Der Operator \"CAL\" mit Operand vom Typ \"BOOL\" ist unzulässig! "
     "Zulässig ist/sind:  Funktionsbaustein (Timer, Zähler, ...)!"},
    {"JMP nirgends\njmp woanders\n",
     "1:6 [Fehler: 1005] Sprungziel \"NIRGENDS\" nicht gefunden!\n"
     "2:6 [Fehler: 1005] Sprungziel \"WOANDERS\" nicht gefunden!"},
    {"LD 40000\n", "1:5 [Fehler: 1007] Konstante außerhalb des gültigen Bereichs!"},
    {"LD TIME#50d\n", "1:10 [Fehler: 1007] Konstante außerhalb des gültigen Bereichs!"},
    {"VAR x : BYTE := 300; END_VAR\nLD x\n",
     "1:18 [Fehler: 1007] Konstante außerhalb des gültigen Bereichs!\n2:0 Fehler bei Bereichsprüfung"},
    {"LD\n", "1:2 [Fehler: 1008] Operand fehlt oder ist syntaktisch falsch!"},
    {"LD ;\n", "1:5 [Fehler: 1008] Operand fehlt oder ist syntaktisch falsch!"},
    {"AND(\n", "1:5 [Fehler: 1008] Operand fehlt oder ist syntaktisch falsch!\n"
                "2:1 [Fehler: 1010] Es fehlen noch 1 schließende Klammern \")\"!"},
    {")\n", "1:2 [Fehler: 1009] \")\" hat keine passende öffnende Klammer!"},
    {"AND( TRUE\nAND( TRUE\n", "3:1 [Fehler: 1010] Es fehlen noch 2 schließende Klammern \")\"!"},
    {"LD x\n", "1:5 [Fehler: 1013] Unbekannter Bezeichner \"x\"!"},
    {"VAR t : FOO; END_VAR\nLD 1\n", "1:10 [Fehler: 1013] Unbekannter Bezeichner \"FOO\"!"},
    {"VAR x : INT := 1.5; END_VAR\nLD x\n",
     "1:17 [Fehler: 1015] Die Typen von Variablendefinition und Konstanten müssen identisch sein!"},
    {"VAR x : INT; x : BOOL; END_VAR\nLD x\n", "1:15 [Fehler: 1016] Der Bezeichner \"x\" ist bereits definiert!"},
    {"VAR a, b, A : INT; END_VAR\nLD a\n", "1:12 [Fehler: 1016] Der Bezeichner \"A\" ist bereits definiert!"},
    {"VAR _PI : REAL; END_VAR\nLD 1\n", "1:6 [Fehler: 1016] Der Bezeichner \"_PI\" ist bereits definiert!"},
    {"ST 5\n", "1:5 [Fehler: 1017] Eine schreibende Operation benötigt eine Variable!"},
    {"VAR_INPUT i : INT := 3; END_VAR\nLD i\n",
     "1:23 [Warnung: 1018] Initialisierung von Eingangsvariablen hat keinen Effekt!", true},
    {"NOT 1\n", "1:6 [Fehler: 1019] Die Instruktion \"NOT\" kann nicht mit einem Operanden aufgerufen werden!"},
    {"LD 1\nJMPL\nLD 2\n",
     "2:2 [Fehler: 1020] Der Instruktion \"JMPL\" muss mindestens eine \"JMP\" Instruktion folgen!"},
    {"L1: LD 1\nl1: LD 2\n", "2:2 [Fehler: 1021] Sprungziel \"l1\" bereits definiert!"},
    {"VAR_INPUT t : TON; END_VAR\nLD 1\n",
     "1:16 [Fehler: 1022] Ein-/Ausgangsvariablen (hier: \"t\") dürfen nicht als Funktionsbausteine deklariert werden!"},
    {"VAR CONSTANT c : INT := 1; END_VAR\nST c\n",
     "2:5 [Fehler: 1023] Eine Konstante (hier: c) kann nicht beschrieben werden!"},
    {"VAR CONSTANT t : TON; END_VAR\nLD 1\n",
     "1:19 [Fehler: 1024] In dem Bereich der Konstantendeklaration kann kein Funktionbaustein (hier: TON)  "
     "deklariert werden!"},
    {"AND( TRUE\nL1: LD 1\n)\n",
     "2:2 [Fehler: 1025] Sprungziele (hier: L1) dürfen nicht innerhalb von Klammerungen stehen!"},
    {"AND( TRUE\nJMP L1\n)\nL1: LD 1\n",
     "2:2 [Fehler: 1026] Sprunganweisungen (hier: JMP) dürfen nicht innerhalb von Klammerungen stehen!"},
    {"VAR CONSTANT a, b : INT; END_VAR\nLD a\n",
     "1:25 [Warnung: 1027] Konstanten ohne Initialisierung (hier: b) wird 0 zugewiesen!", true},
    {"VAR_INPUT i : INT; END_VAR\nST i\n",
     "2:5 [Fehler: 1028] Eine Variable, die innerhalb VAR_INPUT definiert wurde (hier: i), kann nicht "
     "beschrieben werden!"},
    {"LD %MB25\n", "1:5 [Fehler: 1031] Die Adresse %MB25 liegt außerhalb des Merkerspeichers!"},
};

// A warning never holds back the error right after it: the text fails, and the log names the
// error with its own message after the warning (a failed compile always says why).
const std::vector<Golden> kErrorAfterWarning = {
    {"VAR CONSTANT A : INT; A : REAL := 2.5; END_VAR\nVAR X : REAL; END_VAR\nLD A\nST X\n",  // A again
     "1:22 [Warnung: 1027] Konstanten ohne Initialisierung (hier: A) wird 0 zugewiesen!\n"
     "1:24 [Fehler: 1016] Der Bezeichner \"A\" ist bereits definiert!"},
    {"VAR CONSTANT A : INT; END_VR\nVAR X : INT; END_VAR\nLD 1\nST X\n",  // misspelt END_VAR
     "1:22 [Warnung: 1027] Konstanten ohne Initialisierung (hier: A) wird 0 zugewiesen!\n2:2 [Fehler: 826] \":\" erwarted"},
    {"VAR_INPUT X : INT := 5 END_VAR\nLD X\n",  // no ";"
     "1:23 [Warnung: 1018] Initialisierung von Eingangsvariablen hat keinen Effekt!\n1:25 [Fehler: 819] \";\" erwarted"},
    {"VAR CONSTANT A : INT; END_VAR\n",  // no body after the warning
     "1:22 [Warnung: 1027] Konstanten ohne Initialisierung (hier: A) wird 0 zugewiesen!\n2:2 [Fehler: 801] ident erwarted"},
};

// Compiles each row on a fresh machine, so no message or declaration carries over from the row
// before. It checks the exact text, the success flag, and that the machine's own log holds exactly
// as many entries as the messages returned.
void CheckTable(const std::vector<Golden>& table) {
  for (const Golden& g : table) {
    TRelvo_Class plc(20, 20, 20);
    const CompileResult r = CompileEditorText(plc, g.source);
    EXPECT_EQ(Messages(r), g.messages) << g.source;
    EXPECT_EQ(r.compiled, g.compiled) << g.source;
    EXPECT_EQ(plc.Log().Count(), static_cast<int>(r.messages.size())) << g.source;
  }
}

TEST(CompileMessages, DeclarationSyntax) { CheckTable(kDeclarationSyntax); }
TEST(CompileMessages, InstructionSyntax) { CheckTable(kInstructionSyntax); }
TEST(CompileMessages, Semantic) { CheckTable(kSemantic); }
TEST(CompileMessages, AnErrorRightAfterAWarningFailsTheTextAndIsNamedAfterIt) { CheckTable(kErrorAfterWarning); }

// CompileCompilerText takes the text unchanged, so the final "ST %MX0.0" ends without a line break
// and the error points just past its last character, at column 11.
TEST(CompileMessages, TheLastStatementNeedsItsLineBreakButEditorTextGetsOne) {
  TRelvo_Class plc(20, 20, 20);
  EXPECT_EQ(Messages(CompileCompilerText(plc, "LD 1\r\nST %MX0.0")), "2:11 [Fehler: 901] CR erwarted");
  // CompileEditorText converts the text first, which appends the closing CRLF, so the same machine
  // then compiles it.
  EXPECT_TRUE(CompileEditorText(plc, "LD 1\nST %MX0.0").compiled);
}

TEST(CompileMessages, EditorTextAndWindows1252FileTextGiveTheSamePositions) {
  // "ä" is two bytes in UTF-8 and one in Windows-1252: the column after it counts one.
  const std::string utf8 = "VAR a : INT; END_VAR\n(* ä *) LD b\n";
  // The same text in the compiler's own form, with CRLF line ends and one byte for ä.
  const std::string cp1252 = "VAR a : INT; END_VAR\r\n(* \xE4 *) LD b\r\n";
  TRelvo_Class p1(20, 20, 20), p2(20, 20, 20);
  const std::string a = Messages(CompileEditorText(p1, utf8));
  // Two fresh machines, so both compiles start from the same state.
  EXPECT_EQ(a, Messages(CompileCompilerText(p2, cp1252)));
  // Columns count from 2: "(* ä *) " takes columns 2 to 9 and LD takes 10 to 11, so b lands on 13.
  // Counting ä as two bytes would give 14.
  EXPECT_EQ(a, "2:13 [Fehler: 1013] Unbekannter Bezeichner \"b\"!");
}

}  // namespace
}  // namespace velix::plc
