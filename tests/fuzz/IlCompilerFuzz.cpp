// The soft PLC's programs on arbitrary editor text, as a user handles them: compiled in the
// editor, saved as a program file and opened again (the same compile), and when it compiled,
// run as the host runs the block (start, a few steps with input values, end) under the
// engine's own cycle-time supervision on a clock that moves with every reading, then watched:
// every declared symbol's watch texts in each base and the memory areas as the memory window
// shows them in both bases.
//
// Asserted: the program file holds the text as the editor wrote it, reopening it compiles with
// the same messages and the same program, and saving the reopened program gives the same bytes.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Cp1252.h"
#include "plc/editor/AwlEditor.h"
#include "plc/editor/MemoryView.h"
#include "plc/editor/WatchList.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/plc_compiler/ProgramDump.h"
#include "tests/plc_editor/HeadlessView.h"

namespace {

using namespace velix;
using namespace velix::plc;

// The clock stands still while the engine measures what a reading of it costs (its first 200
// readings), then every reading moves it by a millisecond: a program that loops is stopped by
// the watchdog after as many jumps as the cycle time holds milliseconds. (A clock that moved
// alike from the start would be all overhead, and no cycle would ever take time.)
std::unique_ptr<TWatchDog> MovingWatchdog() {
  auto readings = std::make_shared<int64_t>(0);
  return std::make_unique<TWatchDog>(
      [readings] { return ++*readings <= 200 ? 0 : (*readings - 200) * 1'000'000; }, 1'000'000'000);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The editor's lines of a text (CR LF, LF or a CR alone end one) as the Windows-1252 program
// file holds them, joined as the editor shows a program it opened.
std::string AsSaved(const std::string& text) {
  const std::string held = rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(text));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i] != '\r' && held[i] != '\n') {
      line += held[i];
      continue;
    }
    if (held[i] == '\r' && i + 1 < held.size() && held[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!held.empty()) lines.push_back(std::move(line));  // the line after the last line end, also empty
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  return joined;
}

struct TEditor {
  editor::test::HeadlessView View;
  editor::TAWLEditor Editor;
  explicit TEditor(const std::string& side)
      : Editor(View, (fuzz::FuzzFolder() / "RELVO.so").string(), side, MovingWatchdog()) {}
  std::string Messages() const {
    std::string s;
    for (const editor::EditorMessage& m : Editor.Messages()) s += m.text + "\n";
    return s;
  }
};

void WatchAndView(TRelvo_Class& plc, editor::TWatchEntryList& watches) {
  const TSPSNamedVars& symbols = plc.AllSymbols();
  static const int kRadixes[] = {2, 8, 10, 16};
  for (int i = 0; i < symbols.Count() && i < 64; ++i) {
    for (int radix : kRadixes) {
      const int k = watches.AddEntry(symbols.GetName(i), symbols, radix);
      if (k < 0) continue;
      const editor::TWatchEntry& e = watches.Get(k);
      (void)e.TypeText();
      (void)e.ValueText();
      (void)e.InfoTip();
    }
  }
  TSPS_Memory_Class* areas[] = {&plc.Memories().GetInputArea(), &plc.Memories().GetOutputArea(),
                                &plc.Memories().GetMarkerArea()};
  for (TSPS_Memory_Class* area : areas) {
    editor::TMemoryView view(*area, editor::MemoryLabelFormat(20));
    for (int mode : {0, 1}) {
      view.SetDisplayMode(mode);
      view.FitCells(8);
      (void)view.Headings();
      for (int line = 0; line < view.Grid().LineCount(); ++line) (void)view.Grid().LineText(line);
    }
    view.Detach();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const std::string side = fuzz::FuzzFolder().string();
  const std::string file = (fuzz::FuzzFolder() / "PROGRAM.AWL").string();

  TEditor first(side);
  first.View.text = text;
  first.Editor.TextChanged();
  first.Editor.Compile();
  const bool compiled = first.Editor.RunPlc().IsCompiled();
  const std::string program = DumpProgram(first.Editor.RunPlc());
  const std::string messages = first.Messages();

  // Saved and opened again: the text as the editor wrote it, compiled alike, saved alike.
  first.Editor.SetFileName(file);
  FUZZ_CHECK(first.Editor.Save());
  const std::string saved = FileBytes(file);
  TEditor second(side);
  FUZZ_CHECK(second.Editor.OpenAWLFile(file));
  FUZZ_CHECK(second.View.text == AsSaved(text));
  FUZZ_CHECK(second.Editor.RunPlc().IsCompiled() == compiled);
  FUZZ_CHECK(second.Messages() == messages);
  FUZZ_CHECK(DumpProgram(second.Editor.RunPlc()) == program);
  FUZZ_CHECK(second.Editor.Save());
  FUZZ_CHECK(FileBytes(file) == saved);

  if (!compiled) return 0;
  // A run as the host drives the block: a few steps with changing inputs, the block paused at
  // nothing (no breakpoints) and stopped when it would wait.
  TRelvo_Class& plc = first.Editor.RunPlc();
  plugin::TPlcBlockRuntime runtime(first.Editor, first.View, side, side);
  runtime.AbortRequested = [] { return true; };
  long double in[plugin::kMaxPorts] = {}, out[plugin::kMaxPorts] = {};
  for (int j = 0; j < plugin::kMaxPorts; ++j) in[j] = j % 3 == 0 ? 1 : j % 3 == 1 ? -7 : 300;
  if (runtime.CheckCanSimulate(0.01L)) {
    runtime.InitSimulation(in, out, 0.01L);
    for (int step = 1; step <= 3; ++step) {
      for (long double& v : in) v = step - v;
      runtime.SimulateStep(in, out, 0.01L * step, 0.01L);
    }
    runtime.EndSimulation();
  }
  WatchAndView(plc, first.Editor.Watches());
  return 0;
}
