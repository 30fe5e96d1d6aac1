// The hardware example: a system with the simulated I/O card, written by the program's own
// writer (examples/HARDWARE.BSY is its committed output; VELIX_WRITE_EXAMPLES=1 rewrites it),
// run unattended by the program, which loads HWLoader.so and drv/SIMIO.so from its folder:
// every output equals the previous step's input times the gain, exactly.
#include <cstdlib>
#include <sstream>

#include "blocks/coupling/hardware/HWBlock.h"
#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "model/Connection.h"
#include "platform/rtl/RealText.h"
#include "tests/coupling/CouplingFixture.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::coupling::test {
namespace {

// Reads the whole file in binary, so CR LF and every other byte take part in the comparison; a
// missing file gives an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Creates the block through the form's own CreateBlock by type id and throws when the result is
// not a T, so a wrong id stops the writer.
template <class T>
T* Put(TMainForm& f, int32_t typeId, const std::string& name, int x, int y) {
  auto* t = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (t == nullptr) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  t->xPos = x;
  t->yPos = y;
  return t;
}

// Records the link twice: as a TConnection in the form's list and in the destination's input slot.
// It then notifies the destination.
void Connect(TMainForm& f, model::TBlock* src, int out, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

// The values of a signal file's "time value" lines.
std::vector<long double> SignalValues(const fs::path& p) {
  std::vector<long double> values;
  std::istringstream in(Bytes(p));
  // Lines whose time or value does not parse as a number, such as a header, are skipped; only the
  // value is kept.
  for (std::string time, value; in >> time >> value;) {
    long double t = 0, v = 0;
    if (rtl::ParseRealItem(time, t) && rtl::ParseRealItem(value, v)) values.push_back(v);
  }
  return values;
}

bool WriteHardwareExample(const std::string& path) {
  TMainForm f;
  f.SetDefaults();
  // Pins the day number the form reports, so the saved bytes do not depend on the day of the run.
  f.CurrentDayNumber = [] { return 46000; };
  f.FileAccessMode = 100;
  f.ProjectInfo.SetLine(1, "Beispiel HARDWARE.BSY");
  f.ProgramDir = VELIX_HW_PROGRAM_DIR;
  f.BindHardwareLoader();
  // End time 2 at step 0.1 gives the times 0, 0.1, …, 2: the 21 values checked below.
  f.EndTime = 2;
  f.StepSize = 0.1L;
  auto* step = Put<blocks::TGenerator>(f, 301, "Sprung", 50, 100);
  step->SignalType = blocks::TGenerator::kPulse;
  step->Amplitude = 1.5L;
  step->TDelay = 0.5L;
  auto* hw = Put<THWBlock>(f, THWBlock::kTypeId, "Karte", 200, 100);
  void* instance = nullptr;
  THWDriverTable table{};
  f.HWLoaderFunctions.LD_GetHWPtr(1, &instance);  // SIMIO.so, after HWREC.so
  f.HWLoaderFunctions.LD_GetDRFunctions(1, &table);
  char line[VELIX_HW_TEXT_SIZE] = "SIMIO.so";
  table.DrvReadParamLine(instance, hw, 0, line, sizeof line);
  std::snprintf(line, sizeof line, "GAIN 2");
  table.DrvReadParamLine(instance, hw, 1, line, sizeof line);
  if (!hw->ApplyDriverSelection(1, instance, table)) return false;
  auto* in = Put<display::TFileOutput>(f, 373, "Eingang", 200, 250);
  in->FileName = "HWIN.SIM";
  auto* out = Put<display::TFileOutput>(f, 373, "Ausgang", 350, 100);
  out->FileName = "HWOUT.SIM";
  Connect(f, step, 1, hw, 1);
  Connect(f, step, 1, in, 1);
  Connect(f, hw, 1, out, 1);
  // The result of the save is kept before the model is cleared.
  const bool saved = f.SaveAs(path);
  f.ClearModel();
  return saved;
}

class HardwareExample : public frontend::test::ProgramTest {};

TEST_F(HardwareExample, TheProgramRunsTheCardThroughItsLoader) {
  const fs::path written = dir / "HARDWARE.BSY";
  ASSERT_TRUE(WriteHardwareExample(written.string()));
  const fs::path committed = fs::path(VELIX_SOURCE_DIR) / "examples" / "HARDWARE.BSY";
  // With the variable set, the committed file is replaced first, so the comparison below matches
  // by construction.
  if (std::getenv("VELIX_WRITE_EXAMPLES") != nullptr)
    fs::copy_file(written, committed, fs::copy_options::overwrite_existing);
  EXPECT_EQ(Bytes(written), Bytes(committed)) << "examples/HARDWARE.BSY differs from the writer's output";

  // The run uses the committed file, copied into the program's work folder, not the one just
  // written.
  fs::copy_file(committed, dir / "work" / "HARDWARE.BSY");
  std::string err;
  ASSERT_EQ(Run("'" + (dir / "work" / "HARDWARE.BSY").string() + "' /S /C", err), 0) << err;
  const auto in = SignalValues(dir / "work" / "HWIN.SIM");
  const auto out = SignalValues(dir / "work" / "HWOUT.SIM");
  ASSERT_EQ(in.size(), 21u);
  ASSERT_EQ(out.size(), in.size());
  // At the first step the card has no previous input, so its output is 0.
  EXPECT_EQ(out[0], 0);
  int nonzero = 0;
  for (size_t k = 1; k < out.size(); ++k) {
    // One step late and doubled: an input of 1.5 gives 3 at the next step.
    EXPECT_EQ(out[k], in[k - 1] * 2) << k;
    nonzero += out[k] != 0;
  }
  // At least one nonzero output keeps all-zero signals from passing the equalities above.
  EXPECT_GT(nonzero, 0);
}

}  // namespace
}  // namespace velix::coupling::test
