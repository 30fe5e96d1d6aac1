#pragma once
// The evolution strategy that minimises the goal index over the active optimisation
// parameters: self-adapting step sizes per parameter, success statistics, a lethal factor,
// target-diversity control and niching. It sees the diagram only through an evaluator (vector
// -> Q) and reports through an observer, so it runs headless; every evaluation is one whole
// simulation run in the shell's adapter (OptimisationRun.h).
//
// Expressions are evaluated in 80 bits from float operands and rounded to a float where they
// are stored into the state, as the x87 unit does; the reference model follows the same rule.
#include <functional>
#include <string>
#include <vector>

#include "studies/EsState.h"

namespace velix::studies {

class TOptObserver {
 public:
  virtual ~TOptObserver() = default;
  virtual void Status(const std::string& text) { (void)text; }
  // At the beginning of every generation, after the counter was increased.
  virtual void GenerationStart(const TOptState& state) { (void)state; }
  // At the end of every generation (the protocol entry).
  virtual void GenerationEnd(const TOptState& state) { (void)state; }
  // The optimisation stop flag.
  virtual bool StopRequested() { return false; }
};

// Q of one parameter vector x[1..n] (entry 0 unused).
using TOptEvaluator = std::function<float(const TParArray<float>& x)>;

class TEvolutionStrategy {
 public:
  static constexpr float kAlpha = 0.85f;

  TEvolutionStrategy(TOptState& state, TOptEvaluator evaluate, TOptObserver& observer)
      : st_(state), evaluate_(std::move(evaluate)), obs_(observer) {}

  // The initial population and the generation loop. False when stopped during the initial
  // population (the state then holds no valid best individual).
  bool Run();

  // ---- the run's steps, public for the tests -------------------------------------------------
  void InitialPopulation();
  bool EvaluateInitialPopulation();  // false when stopped
  bool StopTest() const;
  void Generation();

  // ---- operators -------------------------------------------------------------------------------
  void MutationSeries();
  void MutateSteps(TOptIndividual& ind);
  void MutateX(TOptIndividual& ind, TParArray<uint8_t>& mutated);
  void AcceptTest(int32_t slot, TOptIndividual& challenger, TOptIndividual& opponent, float factor);
  void NicheCheck(int32_t i);
  void AdaptSteps(int32_t i, const TParArray<uint8_t>& mutated);
  void AdaptMutCount(int32_t i);
  void Rank();
  void RecordChange(int32_t i);
  void InvertSteps();
  void SelectCopy();
  void DiversityControl();
  void MarkNiches();
  void ReplaceWorst();
  void ReplaceParent();
  void UpdateBestUnchanged();
  void MarkBest();

  // The success rate of each parameter (0.5 before its first mutation).
  float Rate(const TOptIndividual& ind, int32_t k) const;
  // Squared distance to the best individual raised to the distance exponent.
  float NicheDistance(const TOptIndividual& ind) const;

 private:
  TOptState& st_;
  TOptEvaluator evaluate_;
  TOptObserver& obs_;
};

// Numeric helpers on floats, as the strategy defines them.
float EsLog10(float x);
float EsPow10(float x);
float SignedPower(float base, float e);
// Bubble sort ascending that swaps only strictly greater neighbours; `tags` move along.
// Both arrays are 1-based with `count` entries.
void SortWithTags(std::vector<float>& values, std::vector<int32_t>& tags, int32_t count);

}  // namespace velix::studies
