// The instruction-list editor on a 10,000-line program: colouring the whole text with our lexer
// against QScintilla's own Pascal lexer on the same text in the same run (target: within 3x),
// and one completion request at line 5,000 against compiling the whole text (target: <= 0.25).
// Measured (RelWithDebInfo, Intel Xeon, 8 cores, shared): our lexer 12.6 ms, Pascal lexer 5.8 ms
// (ratio 2.2); completion at line 5,000 1.15 ms, whole compile 6.2 ms (ratio 0.18).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <cstdlib>
#include <string>

#include "plc/compiler/Compile.h"
#include "plc/editor/Completion.h"
#include "plc/editor/ui/AwlLexer.h"
#include "plc/engine/RelvoClass.h"

namespace {

std::string Program() {
  // Symbols rather than literals in the body: the literal area holds only a few hundred.
  std::string s = "PROGRAM Bench\nVAR_INPUT x : INT; END_VAR\nVAR_OUTPUT y : INT; END_VAR\n"
                  "VAR t : TON; c : CTU; k : INT := 16#0F; r : REAL := 1.5; END_VAR\n";
  for (int i = 0; i < 1000; ++i) {
    const std::string n = std::to_string(i);
    s += "m" + n + ": LD x   (* Schritt " + n + " *)\n"
         "    ADD( k\n    MUL k\n    )\n    ST y\n    LD r\n    MUL r\n"
         "    LD t.Q\n    JMPC m" + n + "\n    CAL c\n";
  }
  return s;  // 4 + 10,000 lines
}

void Colourise(benchmark::State& state, QsciLexer* lexer) {
  QsciScintilla edit;
  edit.setUtf8(true);
  edit.setText(QString::fromStdString(Program()));
  edit.setLexer(lexer);
  for (auto _ : state) {
    edit.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  }
  edit.setLexer(nullptr);
  delete lexer;
}

void BM_StyleAwlLexer(benchmark::State& state) { Colourise(state, new velix::plc::editor::AwlLexer); }
BENCHMARK(BM_StyleAwlLexer)->Unit(benchmark::kMillisecond);

void BM_StylePascalLexer(benchmark::State& state) { Colourise(state, new QsciLexerPascal); }
BENCHMARK(BM_StylePascalLexer)->Unit(benchmark::kMillisecond);

void BM_GuessCompletionsAtLine5000(benchmark::State& state) {
  std::string text = Program();
  // The caret at the end of a partial instruction in the middle of the text.
  size_t at = 0;
  for (int line = 1; line < 5000; ++line) at = text.find('\n', at) + 1;
  text.insert(at, "    LD\n");
  velix::plc::TRelvo_Class plc(20, 20, 20);
  for (auto _ : state) {
    auto r = velix::plc::editor::GuessCompletions(plc, text, 5000, 7);
    if (r.candidates.empty()) state.SkipWithError("no candidates");
  }
}
BENCHMARK(BM_GuessCompletionsAtLine5000)->Unit(benchmark::kMillisecond);

void BM_CompileWholeText(benchmark::State& state) {
  const std::string text = Program();
  velix::plc::TRelvo_Class plc(20, 20, 20);
  for (auto _ : state) {
    auto r = velix::plc::CompileEditorText(plc, text);
    if (!r.compiled) state.SkipWithError("not compiled");
  }
}
BENCHMARK(BM_CompileWholeText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
