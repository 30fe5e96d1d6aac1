// Generated code against the program's own unattended run: one system, run by the program as a
// batch job (its file outputs write .SIM files) and turned into C with the SIM-writing frame.
// Both kinds of file, read by the independent numpy reader, hold the same samples to the six
// digits the generated program prints.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "model/Connection.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

using Rows = std::vector<std::vector<double>>;

// The rows of a data file as tools/read_datafile.py reads them; nothing when python or numpy
// is missing.
std::optional<Rows> ReadWithNumpy(const std::string& file) {
  const std::string command =
      "/usr/bin/python3 " + std::string(VELIX_SOURCE_DIR) + "/tools/read_datafile.py '" + file + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (::pclose(pipe) != 0) return std::nullopt;
  Rows rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<double> row;
    for (double v = 0; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}


// Set point -> gain -> unit delay; gain and delay marked for generation, each written to a
// signal file.
void BuildSystem(TMainForm& f) {
  f.EndTime = 1;
  f.StepSize = 0.1L;
  auto* c = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Sollwert", 50);
  c->C = 1.7L;
  auto* p = AddBlock<blocks::TP>(f, blocks::TP::kTypeId, "Verstärker", 150);
  p->KR = 0.3L;
  auto* d = AddBlock<blocks::TUnitDelay>(f, blocks::TUnitDelay::kTypeId, "Speicher", 250);
  d->SampleIsStep = true;
  d->Y0[1] = 0.1L;
  Wire(f, c, p);
  Wire(f, p, d);
  auto* outP = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei P", 350);
  outP->FileName = "GAIN.SIM";
  Wire(f, p, outP);
  auto* outD = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei D", 350);
  outD->FileName = "DELAY.SIM";
  Wire(f, d, outD);
  p->SetGenerateCode(1);
  d->SetGenerateCode(1);
}

TEST_F(ProgramTest, SimFrameFilesEqualTheUnattendedRunsSignalFiles) {
  const TExampleSystem system{"CODEGEN.BSY", "GAIN.SIM", BuildSystem};
  fs::create_directories(dir / "systems");
  fs::create_directories(dir / "gen");
  ASSERT_TRUE(WriteExample(system, (dir / "systems" / system.FileName).string()));
  std::string err;
  ASSERT_EQ(Run("systems/CODEGEN.BSY /S /C", err), 0) << err;

  // The same system, generated in double with the SIM-writing frame.
  TMainForm form;
  form.SetDefaults();
  BuildSystem(form);
  form.SearchPaths = {codegen::test::FixtureDir(), codegen::test::RuntimeDir()};
  codegen::TCCodeConfigObject config;
  config.SetDefaults((dir / "gen").string());
  config.Params.ReferenceFileName = "fixture.ref";
  config.Params.CFileName = (dir / "gen" / "ctrl.c").string();
  config.Params.ConstFileName = (dir / "gen" / "ctrl.h").string();
  config.Params.ParameterFileName = (dir / "gen" / "ctrl.par").string();
  config.Params.SignalBitSize = 33;
  config.Params.FloatType = 1;
  config.Params.AsExample = 2;
  config.Params.Modus = 0;
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(form, ui, env));
  const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
  codegen::TCodeGenerator generator(form, config, form.EvalOrder, emitters, codegen::test::FixedStamp());
  ASSERT_EQ(generator.Generate(), 0) << generator.ErrorText();
  std::string log, out;
  const std::string gen = (dir / "gen").string(), exe = gen + "/ctrl";
  ASSERT_TRUE(codegen::test::Compile(gen + "/ctrl.c", exe, log, gen)) << log;
  ASSERT_EQ(codegen::test::RunProgram({exe}, "1.7\n10\n", out, gen), 0) << out;

  // Each generated file names its block in its head line.
  std::map<std::string, std::string> byBlock;
  for (const char* name : {"ctrl0.SIM", "ctrl1.SIM"}) {
    std::ifstream in(dir / "gen" / name, std::ios::binary);
    std::string head;
    std::getline(in, head);
    byBlock[head] = (dir / "gen" / name).string();
  }
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"GAIN.SIM", "! Verst\xE4rker"}, {"DELAY.SIM", "! Speicher"}};
  for (const auto& [engineFile, head] : pairs) {
    ASSERT_EQ(byBlock.count(head), 1u) << head;
    const auto engine = ReadWithNumpy((dir / "work" / engineFile).string());
    const auto generated = ReadWithNumpy(byBlock[head]);
    if (!engine || !generated) GTEST_SKIP() << "python3 with numpy is not available";
    ASSERT_EQ(generated->size(), engine->size()) << engineFile;
    ASSERT_EQ(engine->size(), 11u);
    for (size_t k = 0; k < engine->size(); ++k) {
      const auto& e = (*engine)[k];
      const auto& g = (*generated)[k];
      ASSERT_EQ(g.size(), 2u);
      // "%g": six significant digits, so half a unit of the sixth digit.
      EXPECT_NEAR(g[0], e[0], 5e-6 * std::fabs(e[0]) + 1e-300) << engineFile << " time, row " << k;
      EXPECT_NEAR(g[1], e[1], 5e-6 * std::fabs(e[1]) + 1e-300) << engineFile << " value, row " << k;
    }
  }
}

}  // namespace
}  // namespace velix::frontend::test
