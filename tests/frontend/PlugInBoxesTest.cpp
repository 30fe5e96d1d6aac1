// An unattended run (/S /C without a display) ends when a plug-in has something to say: the
// soft-PLC's and the animation's boxes go to stderr and take their default answer, as the
// program's own do. A refused run ends the program with status 1; a picture that lost one
// damaged element line still runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The example's text with its first `from` replaced by `to`.
std::string Changed(const std::string& example, const std::string& from, const std::string& to) {
  std::string text = ReadBytes(fs::path(VELIX_SOURCE_DIR) / "examples" / example);
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

using PlugInBoxes = ProgramTest;

TEST_F(PlugInBoxes, UnattendedRunsEndWithTheMessageOnStderr) {
  const std::string work = (dir / "work").string();
  const std::string faulty = work + "/kaputt.awl";
  std::ofstream(faulty, std::ios::binary) << "[AWL]\r\nPROGRAM P\r\n  LD UNBEKANNT\r\n[<<<END-OF-AWL>>>]\r\n";
  const std::string plc = ReadBytes(fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.bsy");
  const std::string cutAt = "[BRK-LIST]\r\n";
  const struct {
    const char* Name;
    std::string System;
    std::string Message;  // a part of what stderr must say
    int Status;
  } cases[] = {
      {"PLC program missing beside the plug-in",
       Changed("relvo_block.bsy", "relvo_block.awl\r\n", "fehlt_hier.awl\r\n"), "fehlt_hier.awl\" wurde nicht gefunden!", 1},
      {"PLC program with compile errors", Changed("relvo_block.bsy", "relvo_block.awl\r\n", faulty + "\r\n"),
       "Die AWL enthält Fehler!", 1},
      {"system file cut inside the PLC block's data", plc.substr(0, plc.find(cutAt) + cutAt.size()), "beschädigt", 1},
      {"animation element line with non-numeric fields",
       Changed("ANX_DISPLAY.BSY", "RRECT\t255\t16777088\t2\t", "RRECT\t255\t16777088\tzwei\t"),
       "ANX: Fehler beim Lesen der Bilddaten: 1 Element-Zeile(n) übersprungen.", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = work + "/system.bsy";
    std::ofstream(file, std::ios::binary) << c.System;
    std::string err;
    // The run never waits for a click; `timeout` in Run only guards against a hang.
    EXPECT_EQ(Run("'" + file + "' /S /C", err), c.Status) << err;
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace velix::frontend::test
