/*
 * Links the optimisation to the diagram. The constructor takes a snapshot of the active
 * optimisation rows in list order. EachMatch then walks, for each row, every block's export
 * parameters, and the set, get, save and restore methods are all built on it. Save and restore
 * pair values only by their visiting order, so the rows and the block list must not change between
 * the two calls. EvaluateIndividual writes a vector into the blocks, starts one whole run and
 * reads Q from the goal-index block; it gives kFailedRunQ when it cannot read a value, and it
 * counts every run.
 */
#include "studies/Evaluation.h"

#include <memory>

#include "model/ExportPar.h"
#include "shell/MainForm.h"
#include "studies/OptPar.h"

namespace velix::studies {

// Only rows with Active == 1 are taken, at construction time; a row activated later is not part of
// this evaluation.
TStudyEvaluation::TStudyEvaluation(TMainForm& form, std::function<bool()> start)
    : form_(form), start_(std::move(start)) {
  for (int32_t i = 0; i < form.OptParList.Count(); ++i)
    if (form.OptParList.Get(i)->Active == 1) rows_.push_back(form.OptParList.Get(i));
}

// Each export parameter is fetched anew and only kind 'F' counts. The break stops at the first
// match within one block, but every block is still visited, so one row can drive several blocks.
template <class F>
void TStudyEvaluation::EachMatch(F visit) const {
  auto& blocks = form_.BlockList;
  for (size_t k = 0; k < rows_.size(); ++k) {
    for (int32_t b = 0; b < blocks.Count(); ++b) {
      model::TBlock* block = blocks.Get(b);
      const int32_t count = block->GetExportParCount();
      for (int32_t j = 1; j <= count; ++j) {
        std::unique_ptr<model::TExportPar> par = block->GetExportPar(j);
        if (!par || par->Kind != 'F' || !rows_[k]->SameAsExportPar(*par)) continue;
        visit(static_cast<int32_t>(k) + 1, *block, j, *par);
        break;
      }
    }
  }
}

// x is 1-based like the row index k; each changed value is written back through SetExportPar.
void TStudyEvaluation::SetParameterValues(const TParArray<float>& x) {
  EachMatch([&](int32_t k, model::TBlock& block, int32_t j, model::TExportPar& par) {
    par.FloatValue = x[k];
    block.SetExportPar(j, par);
  });
}

// `seen` keeps the first matching block's value per row; a row with no match leaves its x entry as
// it was.
void TStudyEvaluation::GetParameterValues(TParArray<float>& x) const {
  TParArray<uint8_t> seen{};
  EachMatch([&](int32_t k, model::TBlock&, int32_t, model::TExportPar& par) {
    if (seen[k]) return;
    seen[k] = 1;
    x[k] = static_cast<float>(par.FloatValue);
  });
}

// One value for each match, not for each row, so a row that matches three blocks saves three
// values.
std::vector<long double> TStudyEvaluation::SaveOriginalValues() const {
  std::vector<long double> values;
  EachMatch([&](int32_t, model::TBlock&, int32_t, model::TExportPar& par) { values.push_back(par.FloatValue); });
  return values;
}

// Values are consumed in the visiting order of SaveOriginalValues; extra matches beyond the saved
// count are left untouched.
void TStudyEvaluation::RestoreOriginalValues(const std::vector<long double>& values) {
  size_t next = 0;
  EachMatch([&](int32_t, model::TBlock& block, int32_t j, model::TExportPar& par) {
    if (next >= values.size()) return;
    par.FloatValue = values[next++];
    block.SetExportPar(j, par);
  });
}

// The end check comes before the parameters are written, so a study that must end does not change
// the blocks.
float TStudyEvaluation::EvaluateIndividual(const TParArray<float>& x) {
  if (form_.StudyMustEnd()) throw TStudyEnded{};
  SetParameterValues(x);
  // Cleared before every run: a run refused before its first step must not hand on the Q of
  // the run before it.
  form_.StudyRunFailed = false;
  const bool started = start_();
  ++runs_;
  // A run that did not start (refused, or the start found a run going on) leaves the goal-index
  // block's value of an earlier run: it is no value of x.
  if (!started && !form_.AbortRequested) ++refusedRuns_;
  // Any of a refused start, a failed run, an abort or a range stop yields kFailedRunQ; only the
  // remaining runs reach the goal-index block.
  if (!started || form_.StudyRunFailed || form_.AbortRequested || form_.RangeExceeded) return kFailedRunQ;
  model::TBlock* quality = form_.FindQualityBlock();
  if (quality == nullptr) return kFailedRunQ;
  ++valuedRuns_;
  return static_cast<float>(quality->Outputs[1]);
}

// k counts the active rows in list order from 1, matching the vector numbering used during the
// optimisation.
void AcceptOptimum(TMainForm& form, const TParArray<float>& optX, const TParArray<float>& optS) {
  int32_t k = 0;
  for (int32_t i = 0; i < form.OptParList.Count(); ++i) {
    TOptPar& row = *form.OptParList.Get(i);
    if (row.Active != 1) continue;
    ++k;
    row.StartValue = optX[k];
    row.StartStep = optS[k];
  }
  form.Modified = true;
}

}  // namespace velix::studies
