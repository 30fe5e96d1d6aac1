// Fuzzy rule-base files on arbitrary bytes: the whole rule base read (refused with a reason or
// taken) and the names alone, as the online coupling reads them. A file taken is used as the
// parameter dialogs use it: the controller and the online coupling are set to it (pins from its
// variables), their records written and read back to the same values; the controller's inference
// runs for values inside, at the ends of and beyond each input's range (infinities and NaN too),
// a system of constants feeding the controller runs a few steps with each method, and its C code
// is generated in floating and in fixed point.
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyFile.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/SystemUse.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace {

using namespace velix;

// Input values a signal can bring: the range's ends and middle, beyond both ends, the extremes.
std::vector<long double> ProbeValues(const fuzzy::TLingVar1& var) {
  const long double lo = var.RangeMin, hi = var.RangeMax, span = hi - lo;
  return {lo, hi, lo / 2 + hi / 2, lo - span - 1, hi + span + 1, 0, -1e30L, 1e30L,
          std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
          std::numeric_limits<long double>::quiet_NaN()};
}

void Infer(fuzzy::TFC& fc) {
  fuzzy::TLingVar& table = fc.VariableTable;
  const int inputs = fuzzy::CountFuzzyInputVariables(table);
  const int outputs = fuzzy::CountFuzzyOutputVariables(table);
  for (std::size_t k = 0; k < 11; ++k) {
    for (int i = 1; i <= inputs; ++i) {
      fuzzy::TLingVar1& var = table[table.VariableOrder[static_cast<std::size_t>(i)]];
      // Each input its own column of the probe values, so that the inputs differ.
      const std::vector<long double> values = ProbeValues(var);
      var.Value = values[(k + static_cast<std::size_t>(i)) % values.size()];
    }
    for (int j = 1; j <= outputs; ++j) {
      const int v = table.VariableOrder[static_cast<std::size_t>(inputs + j)];
      (void)fc.InferOutput(v, 0.5L);
    }
  }
}

void Online(TMainForm& form) {
  auto* online = fuzz::NewBlock<fuzzy::TFCOnline>(form);
  std::string edit = "rules.FUZ";
  if (online->ApplyFuzzyFileName(edit)) {
    online->ConfirmFuzzyDialog();
    FUZZ_CHECK(online->NumInputs == static_cast<int>(online->InputNames.size()) &&
               online->NumOutputs == static_cast<int>(online->OutputNames.size()));
    (void)online->NameListLines(true), (void)online->NameListLines(false);
    fuzz::CheckRecordRoundTrip(form, *online, [](const fuzzy::TFCOnline& b) {
      return std::make_tuple(b.FuzzyFileName, b.NumInputs, b.NumOutputs);
    });
  }
  // The coupling talks to an outside program during runs: it is not run here.
  form.BlockList.DeleteAndFree(form.BlockList.IndexOf(online));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  {
    rtl::TTextReader reader;
    reader.SetBytes(fuzz::AsText(data, size));
    std::vector<std::string> inputs, outputs;
    fuzzy::TFuzzyReadError error;
    fuzzy::ReadFuzzyVariableNames(reader, inputs, outputs, error);
  }
  {
    rtl::TTextReader reader;
    reader.SetBytes(fuzz::AsText(data, size));
    auto file = std::make_unique<fuzzy::TFuzzyFileData>();
    fuzzy::TFuzzyReadError error;
    fuzzy::ReadFuzzyRuleBase(reader, *file, error);
  }

  fuzz::WriteInput("rules.FUZ", data, size);
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  Online(form);

  auto* fc = fuzz::NewBlock<fuzzy::TFC>(form);
  std::string edit = "rules.FUZ";
  if (!fc->ApplyFuzzyFileName(edit)) return 0;
  fc->NewFileChosen();
  fc->ConfirmFuzzyDialog(size % 2 == 0);
  FUZZ_CHECK(fc->NumInputs == fuzzy::CountFuzzyInputVariables(fc->VariableTable) &&
             fc->NumOutputs == fuzzy::CountFuzzyOutputVariables(fc->VariableTable));
  (void)fc->VariableListLines(true), (void)fc->VariableListLines(false);
  fuzz::CheckRecordRoundTrip(form, *fc, [](const fuzzy::TFC& b) {
    return std::make_tuple(b.FuzzyFileName, b.DebuggerActive, b.NumInputs, b.NumOutputs);
  });
  Infer(*fc);

  // Constants at a probe value of each input feed the controller through a run.
  for (int i = 1; i <= fc->NumInputs; ++i) {
    auto* c = fuzz::NewBlock<blocks::TConst>(form);
    const fuzzy::TLingVar1& var = fc->VariableTable[fc->VariableTable.VariableOrder[static_cast<std::size_t>(i)]];
    const std::vector<long double> values = ProbeValues(var);
    c->C = values[static_cast<std::size_t>(i) % values.size()];
    blocks::test::Wire(form, c, 1, fc, i);
  }
  blocks::test::SetRun(form, 0.1L, 5, 0);
  fuzz::RunEachMethod(form);
  fuzz::GenerateCode(form);
  return 0;
}
