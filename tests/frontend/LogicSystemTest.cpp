// A whole system of logic and switching blocks, written from the record layouts by
// tools/make_logic_system.py, runs unattended: a pulse generator and two file inputs in hold
// mode feed a gate, an RS flip-flop in a feedback loop, a monoflop, a counter, an on/off-delay,
// a pulse-width modulator and a sample-and-hold, and every signal file they write equals the
// trace of the independent model, time and value text for text.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Cp1252.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

std::string Bytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(ProgramTest, LogicSystemWritesTheModelsTraces) {
  const fs::path data = fs::path(VELIX_TEST_DATA) / "static_logic" / "system";
  for (const char* name : {"LOGIN.SIM", "ANAIN.SIM"})
    fs::copy_file(data / name, dir / "work" / name, fs::copy_options::overwrite_existing);
  // The file inputs find only names with a folder, so the copy of the system names the inputs
  // with their full path; nothing else of the file changes.
  std::string system = Bytes(data / "LOGIC.BSY");
  for (const std::string name : {"LOGIN.SIM", "ANAIN.SIM"}) {
    const std::string line = "\r\n" + name + "\r\n";
    ASSERT_NE(system.find(line), std::string::npos) << name;
    system.replace(system.find(line), line.size(), "\r\n" + rtl::Utf8ToCp1252((dir / "work" / name).string()) + "\r\n");
  }
  std::ofstream(dir / "work" / "LOGIC.BSY", std::ios::binary) << system;
  std::string err;
  ASSERT_EQ(Run("'" + (dir / "work" / "LOGIC.BSY").string() + "' /S /C", err), 0) << err;
  for (const char* name : {"GATE", "RSFF", "MONO", "COUNT", "ONOFF", "PWM", "HOLD"}) {
    const fs::path written = dir / "work" / (std::string(name) + ".SIM");
    ASSERT_TRUE(fs::exists(written)) << name;
    EXPECT_EQ(Bytes(written), Bytes(data / (std::string(name) + ".EXP"))) << name;
  }
}

}  // namespace
}  // namespace velix::frontend::test
