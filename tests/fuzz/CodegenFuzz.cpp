// The code generator's files on arbitrary bytes; the first byte chooses: even the settings
// file (*.CCG, keyed or positional), odd the I/O description file (its functions then looked up
// and marked as the blocks use them). A settings file taken is written again and read back to
// the same settings, a second writing gives the same text, and the settings then generate the C
// code of a small fixed system (a gain feeding a unit delay), in their own number kind and in
// the other (fixed point for floating point and back), into files of the fuzzer's folder.
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "codegen/CCodeConfig.h"
#include "codegen/CodeGenerator.h"
#include "shell/RunChecks.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace {

using namespace velix;

void Generate(const codegen::TCCodeParameterstruct& settings) {
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.SearchPaths = {std::string(VELIX_SOURCE_DIR) + "/codegen/runtime"};
  auto* source = blocks::test::Add(form, new blocks::test::TSignal(&form, [](long double t) { return t; }));
  auto* p = blocks::test::Add(form, new blocks::TP(&form));
  p->BlockName = "Verstärker 1";
  p->KR = 2.5L;
  auto* delay = blocks::test::Add(form, new blocks::TUnitDelay(&form));
  delay->BlockName = "Speicher";
  delay->SampleIsStep = true;
  delay->Y0[1] = 0.25L;
  auto* probe = blocks::test::Add(form, new blocks::test::TProbe(&form));
  blocks::test::Wire(form, source, 1, p, 1);
  blocks::test::Wire(form, p, 1, delay, 1);
  blocks::test::Wire(form, delay, 1, probe, 1);
  p->SetGenerateCode(1);
  delay->SetGenerateCode(1);
  blocks::test::SetRun(form, 0.1L, 5, 0);
  shell::TRunEnvironment env;
  if (!shell::ComputeEvalOrder(form, quiet.Ui, env)) return;

  codegen::TCCodeConfigObject config;
  config.SetDefaults(fuzz::FuzzFolder().string());
  config.Params = settings;
  // The names come from the file; the files go to the fuzzer's folder, the library is the program's.
  config.Params.ReferenceFileName = "wo_was.ref";
  config.Params.CFileName = (fuzz::FuzzFolder() / "ctrl.c").string();
  config.Params.ConstFileName = (fuzz::FuzzFolder() / "ctrl.h").string();
  config.Params.ParameterFileName = (fuzz::FuzzFolder() / "ctrl.par").string();
  codegen::TGeneratorStamp stamp;
  stamp.Timestamp = "01.01.2026 00:00:00";
  codegen::TCodeGenerator generator(form, config, form.EvalOrder, codegen::ProgramEmitters(), stamp);
  const int error = generator.Generate();
  FUZZ_CHECK(error >= 0);
  (void)generator.ErrorText();
}

void Settings(const std::uint8_t* data, std::size_t size) {
  // As the program holds it: the defaults first, which a positional file partly keeps.
  codegen::TCCodeConfigObject config;
  const std::string folder = fuzz::FuzzFolder().string();
  config.SetDefaults(folder);
  const std::string file = fuzz::WriteInput("input.CCG", data, size);
  if (!config.LoadFromFile(file, folder).empty()) return;
  const std::string again = (fuzz::FuzzFolder() / "again.CCG").string();
  bool written = false;
  const std::string text = config.WriteSettings(again, &written);
  FUZZ_CHECK(written);
  codegen::TCCodeConfigObject back;
  back.SetDefaults(folder);
  FUZZ_CHECK(back.LoadFromFile(again, folder).empty());
  FUZZ_CHECK(back.Params == config.Params);
  FUZZ_CHECK(back.CommandLines == config.CommandLines);
  FUZZ_CHECK(back.QueryCommandLine == config.QueryCommandLine);
  FUZZ_CHECK(back.WriteSettings("") == text);

  codegen::TCCodeParameterstruct settings = config.Params;
  Generate(settings);
  // The other number kind: fixed point of the file's parts, or floating point.
  settings.SignalBitSize = settings.FloatingPoint() ? settings.IntegerPart + settings.FractionPart : 33;
  Generate(settings);
}

void IODescription(const std::uint8_t* data, std::size_t size) {
  codegen::TCCodeConfigObject config;
  if (!config.LoadIODescription(fuzz::WriteInput("input_io.c", data, size))) return;
  for (codegen::TCCodeIOObject& io : config.IODescription) {
    (void)config.FindIOFunction(io.SectionName);
    io.AddUse();
  }
  config.MarkAvailableIOFunctions();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool settings = data[0] % 2 == 0;
  ++data, --size;
  if (settings) {
    Settings(data, size);
  } else {
    IODescription(data, size);
  }
  return 0;
}
