// The soft-PLC block's parameter record in the host's system file on arbitrary bytes: read as
// the host reads it (from the file descriptor up to its end marker), the program it names
// opened (a program file beside the plug-in is there to be found), its breakpoints, window
// layout and watch list taken; then a short run that gives up wherever it would wait for the
// user, and the record written again.
//
// Asserted: a record taken leaves the descriptor just behind its end marker; the record written
// is taken again, with the descriptor at its end, and written alike.
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "plc/editor/AwlEditor.h"
#include "plc/engine/RelvoClass.h"
#include "plc/plugin/BlockRuntime.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace {

using namespace velix;
using namespace velix::plc;

// The program the seeds name: inputs, outputs, a timer, a loop and a label to break at.
constexpr const char kProgram[] =
    "[AWL]\r\n"
    "PROGRAM P\r\n"
    "VAR_INPUT\r\n"
    "    A : INT;\r\n"
    "    D : INT;\r\n"
    "END_VAR\r\n"
    "VAR_OUTPUT\r\n"
    "    Y : INT;\r\n"
    "    Z : REAL;\r\n"
    "END_VAR\r\n"
    "VAR\r\n"
    "    T1 : TON;\r\n"
    "    N : DINT;\r\n"
    "END_VAR\r\n"
    "         LD    A\r\n"
    "         ST    T1.IN\r\n"
    "         CAL   T1\r\n"
    "ende:    LD    N\r\n"
    "         ADD   1\r\n"
    "         ST    N\r\n"
    "         LT    10\r\n"
    "         JMPC  ende\r\n"
    "         LD    A\r\n"
    "         ADD   D\r\n"
    "         ST    Y\r\n"
    "[<<<END-OF-AWL>>>]\r\n";

std::unique_ptr<TWatchDog> MovingWatchdog() {
  auto now = std::make_shared<int64_t>(0);
  return std::make_unique<TWatchDog>([now] { return *now += 1'000'000; }, 1'000'000'000);
}

struct TMemoryFile {
  explicit TMemoryFile(std::string_view bytes) : Fd(::memfd_create("block", 0)) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::write(Fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::lseek(Fd, 0, SEEK_SET);
  }
  ~TMemoryFile() { ::close(Fd); }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;
  off_t Position() const { return ::lseek(Fd, 0, SEEK_CUR); }
  int Fd;
};

struct TBlock {
  editor::test::HeadlessView View;
  editor::TAWLEditor Editor;
  plugin::TPlcBlockRuntime Runtime;
  TBlock()
      : Editor(View, (fuzz::FuzzFolder() / "RELVO.so").string(), fuzz::FuzzFolder().string(), MovingWatchdog()),
        Runtime(Editor, View, fuzz::FuzzFolder().string(), fuzz::FuzzFolder().string()) {
    Runtime.AbortRequested = [] { return true; };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool programThere = [] {
    std::ofstream((fuzz::FuzzFolder() / "P.AWL").string(), std::ios::binary) << kProgram;
    return true;
  }();
  (void)programThere;
  const std::string_view bytes = fuzz::AsText(data, size);

  TBlock block;
  TMemoryFile file(bytes);
  if (!block.Runtime.ReadFromFile(file.Fd)) {
    FUZZ_CHECK(file.Position() == 0);
    return 0;
  }
  const std::string record = block.Runtime.ParameterBlockText();

  TBlock again;
  TMemoryFile written(record);
  FUZZ_CHECK(again.Runtime.ReadFromFile(written.Fd));
  FUZZ_CHECK(written.Position() == static_cast<off_t>(record.size()));
  FUZZ_CHECK(again.Runtime.ParameterBlockText() == record);
  FUZZ_CHECK(again.Editor.RunPlc().Breakpoints().Count() == block.Editor.RunPlc().Breakpoints().Count());
  FUZZ_CHECK(again.Editor.Watches().Count() == block.Editor.Watches().Count());

  // A short run as the host drives it, when the program named is there and compiles.
  long double in[plugin::kMaxPorts] = {}, out[plugin::kMaxPorts] = {};
  for (int j = 0; j < plugin::kMaxPorts; ++j) in[j] = j + 1;
  if (block.Editor.RunPlc().IsCompiled() && block.Runtime.CheckCanSimulate(0.01L)) {
    block.Runtime.InitSimulation(in, out, 0.01L);
    for (int step = 1; step <= 3; ++step) block.Runtime.SimulateStep(in, out, 0.01L * step, 0.01L);
    block.Runtime.EndSimulation();
  }
  return 0;
}
