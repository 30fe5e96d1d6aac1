#pragma once
// The optimisation's view of the diagram: a parameter vector (one float per active
// optimisation row, in list order) written into and read from the blocks' export parameters,
// and one whole simulation run that turns a vector into the goal index Q.
#include <functional>
#include <vector>

#include "studies/EsState.h"

namespace velix {
class TMainForm;
}

namespace velix::studies {

class TOptPar;

// Thrown by an evaluation that must not run: the study was stopped or a run of it met a fault
// (TMainForm::StudyMustEnd). It is no fault of an individual, so it passes the strategy's phases
// and ends the optimisation before its next run.
struct TStudyEnded {};

class TStudyEvaluation {
 public:
  // `start` is the shell's start operation: one whole run, returning when it has ended.
  TStudyEvaluation(TMainForm& form, std::function<bool()> start);

  // The active rows in list order (row k of the vector is ActiveRows()[k - 1]).
  const std::vector<TOptPar*>& ActiveRows() const { return rows_; }
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }

  void SetParameterValues(const TParArray<float>& x);
  void GetParameterValues(TParArray<float>& x) const;
  // The block values of the active rows with all their bits, one per matched parameter, and
  // their restoration (a run the user did not accept leaves the parameters untouched).
  std::vector<long double> SaveOriginalValues() const;
  void RestoreOriginalValues(const std::vector<long double>& values);
  // One run with the parameters x; a failed, aborted or range-stopped run gives kFailedRunQ.
  // Throws TStudyEnded instead of starting a run once the study must end.
  float EvaluateIndividual(const TParArray<float>& x);
  // The runs so far, those that gave a goal index, and those refused before their start.
  int32_t Runs() const { return runs_; }
  int32_t ValuedRuns() const { return valuedRuns_; }
  int32_t RefusedRuns() const { return refusedRuns_; }

 private:
  // Calls `visit(row k, block, export index, value)` for the first matching export parameter
  // of every block, per active row.
  template <class F>
  void EachMatch(F visit) const;

  TMainForm& form_;
  std::function<bool()> start_;
  std::vector<TOptPar*> rows_;
  int32_t runs_ = 0, valuedRuns_ = 0, refusedRuns_ = 0;
};

// Copies the best parameters and steps of the last optimisation into the active rows' start
// values and steps; marks the system modified.
void AcceptOptimum(TMainForm& form, const TParArray<float>& optX, const TParArray<float>& optS);

}  // namespace velix::studies
