// The optimisation and batch records of the system file on arbitrary bytes; the first byte
// chooses: 0 the optimisation control parameters, 1 an optimisation table row, 2 a batch table
// row, 3 the table checks on cell texts (one line per cell). A record taken is written again and
// read back to the same values (reals as their written text: a second writing gives the same
// bytes); control parameters the optimisation accepts run a few generations of the evolution
// strategy on a small goal, a row is checked as the table's OK button does and documented.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/RtfReader.h"
#include "platform/rtl/TextFile.h"
#include "studies/BatchPar.h"
#include "studies/EvolutionStrategy.h"
#include "studies/OptControlPars.h"
#include "studies/OptPar.h"
#include "studies/ParTableCheck.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;
using namespace velix::studies;


void ControlPars(std::string_view text) {
  rtl::TTextReader reader;
  reader.SetBytes(text);
  TParOptControlPars pars;
  ReadOptControlPars(pars, reader);
  if (reader.Failed()) return;
  rtl::TTextWriter first;
  WriteOptControlPars(pars, first);
  rtl::TTextReader again;
  again.SetBytes(first.Bytes());
  TParOptControlPars back;
  ReadOptControlPars(back, again);
  FUZZ_CHECK(!again.Failed());
  FUZZ_CHECK(back.nInd == pars.nInd && back.nMut == pars.nMut && back.nGen == pars.nGen &&
             back.nNisch == pars.nNisch && back.nOut == pars.nOut && back.nOutOpt == pars.nOutOpt &&
             back.nOutGraph == pars.nOutGraph && back.InitMode == pars.InitMode && back.Seed == pars.Seed &&
             back.ProtFilename == pars.ProtFilename && (back.ProtActive != 0) == (pars.ProtActive != 0) &&
             (back.AutoAccept != 0) == (pars.AutoAccept != 0));
  rtl::TTextWriter second;
  WriteOptControlPars(back, second);
  FUZZ_CHECK(first.Bytes() == second.Bytes());

  // A population the optimisation starts with (its start check): a few generations on a bowl, or
  // (odd seeds) on a goal where every run fails, which converges the population at once and
  // sends the file's mutation count through its converged form. Each evaluation is a whole
  // simulation run in the program: a fault after a few evaluations of a generation ends that
  // phase, as any fault ends one. The selections of an unconverged population evaluate nothing,
  // so there the count stays small.
  if (pars.nInd < 1 || pars.nInd > kMaxIndividuals) return;
  const bool failing = (pars.Seed & 1) != 0;
  TEsSettings settings = TEsSettings::From(pars);
  settings.nGen = std::min(settings.nGen, 2);
  if (!failing) settings.nMut = std::min(settings.nMut, 10);
  settings.nNisch = std::min(settings.nNisch, 10);
  TOptState state;
  state.Init(settings, {1.0f, -2.0f}, {0.5f, 0.25f}, {-10.0f, -10.0f}, {10.0f, 10.0f});
  struct TCapped : TOptObserver {
    int Generations = 0;
    int Evaluations = 0;  // in the present generation
    void GenerationStart(const TOptState&) override { Evaluations = 0; }
    void GenerationEnd(const TOptState&) override { ++Generations; }
    bool StopRequested() override { return Generations >= 2; }
  } observer;
  TEvolutionStrategy es(state, [&](const TParArray<float>& x) {
    if (state.Gen > 0 && ++observer.Evaluations > 30) throw std::runtime_error("cut");
    return failing ? kFailedRunQ : x[1] * x[1] + (x[2] - 1) * (x[2] - 1);
  }, observer);
  es.Run();
  FUZZ_CHECK(state.BestIdx >= 0 && state.BestIdx <= settings.nInd);
}

template <class Row>
void CheckRow(const Row& row, const Row& back) {
  FUZZ_CHECK(back.BlockName == row.BlockName && back.BlockTypeId == row.BlockTypeId &&
             back.ParName == row.ParName && back.ParIndex == row.ParIndex && back.Active == row.Active);
}

void OptRow(std::string_view text) {
  rtl::TTextReader reader;
  reader.SetBytes(text);
  TOptPar row;
  ReadOptParameter(row, reader);
  if (reader.Failed()) return;
  rtl::TTextWriter first;
  WriteOptParameter(row, first);
  rtl::TTextReader again;
  again.SetBytes(first.Bytes());
  TOptPar back;
  ReadOptParameter(back, again);
  FUZZ_CHECK(!again.Failed());
  CheckRow(row, back);
  rtl::TTextWriter second;
  WriteOptParameter(back, second);
  FUZZ_CHECK(first.Bytes() == second.Bytes());
  // The row as the documentation shows it, and that text read as the viewer reads it.
  rtl::TTextWriter doc;
  WriteOptParameterToDoc(back, doc);
  (void)ParseRtf("{\\rtf1 " + doc.Bytes() + "}").PlainText();
  // The row as its table shows it, checked by the OK button.
  std::vector<TOptPar*> rows{&back};
  const std::vector<std::string> cells = {"", "", "", std::to_string(static_cast<double>(back.LowerBound)),
                                          std::to_string(static_cast<double>(back.StartValue)),
                                          std::to_string(static_cast<double>(back.UpperBound)),
                                          std::to_string(static_cast<double>(back.StartStep)), "1"};
  (void)CheckOptTable(rows, [&](int, int column) { return cells[static_cast<std::size_t>(column)]; });
}

void BatchRow(std::string_view text) {
  rtl::TTextReader reader;
  reader.SetBytes(text);
  TBatchPar row;
  ReadBatchParameter(row, reader);
  if (reader.Failed()) return;
  rtl::TTextWriter first;
  WriteBatchParameter(row, first);
  rtl::TTextReader again;
  again.SetBytes(first.Bytes());
  TBatchPar back;
  ReadBatchParameter(back, again);
  FUZZ_CHECK(!again.Failed());
  CheckRow(row, back);
  rtl::TTextWriter second;
  WriteBatchParameter(back, second);
  FUZZ_CHECK(first.Bytes() == second.Bytes());
}

// Cell texts, one per line, row after row (8 columns for the optimisation table, 7 for the batch
// table): what a user types into the grids.
void TableChecks(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size() && lines.size() < 64;) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  auto cell = [&](int width) {
    return [&lines, width](int row, int column) {
      const std::size_t k = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
      return k < lines.size() ? lines[k] : std::string();
    };
  };
  // A table taken holds what the run relies on: values in the allowed range, positive steps
  // and a batch step no wider than its sweep.
  constexpr long double kAllowed = 1e6L, kSlack = 1e-40L;
  auto inRange = [&](long double v) { return v >= -kAllowed - kSlack && v <= kAllowed + kSlack; };
  std::vector<TOptPar> opt(2);
  std::vector<TOptPar*> optRows{&opt[0], &opt[1]};
  for (TOptPar& r : opt) r.AllowedMin = -kAllowed, r.AllowedMax = kAllowed;
  if (const auto fault = CheckOptTable(optRows, cell(8))) {
    FUZZ_CHECK(fault->Row >= 0 && fault->Row < 2 && fault->Column >= 3 && fault->Column <= 7);
  } else {
    for (const TOptPar& r : opt) {
      FUZZ_CHECK(inRange(r.StartValue) && inRange(r.LowerBound) && inRange(r.UpperBound) && r.StartStep > 0);
    }
  }
  std::vector<TBatchPar> batch(2);
  std::vector<TBatchPar*> batchRows{&batch[0], &batch[1]};
  for (TBatchPar& r : batch) r.AllowedMin = -kAllowed, r.AllowedMax = kAllowed;
  if (const auto fault = CheckBatchTable(batchRows, cell(7))) {
    FUZZ_CHECK(fault->Row >= 0 && fault->Row < 2 && fault->Column >= 3 && fault->Column <= 6);
  } else {
    for (const TBatchPar& r : batch) {
      FUZZ_CHECK(inRange(r.LowerBound) && inRange(r.UpperBound) && r.Step > 0 && r.Step <= r.UpperBound - r.LowerBound);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t kind = data[0] % 4;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (kind) {
    case 0: ControlPars(text); break;
    case 1: OptRow(text); break;
    case 2: BatchRow(text); break;
    default: TableChecks(text); break;
  }
  return 0;
}
