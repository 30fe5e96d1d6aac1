#pragma once
// The records of the evolution strategy: one individual of the population and the strategy
// state of one optimisation run. All strategy numbers are 32-bit floats; parameters are
// numbered 1..n (slot 0 of every array is unused), population slots 1..nInd.
#include <array>
#include <cstdint>
#include <vector>

#include "studies/EsRandom.h"
#include "studies/OptControlPars.h"

namespace velix::studies {

inline constexpr int kMaxOptParameters = 50;
inline constexpr int kMaxIndividuals = 500;
// The goal value of a run that failed: the largest float below 3.4e38 (bits 7F7FC99E).
inline constexpr float kFailedRunQ = 3.4e38f;

template <class T>
using TParArray = std::array<T, kMaxOptParameters + 1>;

// The best parameters and step sizes of the last optimisation that ran to its end. The main
// window keeps them, so that they outlive the progress window: its "&Optimierungsparameter
// anpassen" takes them over, also after a later run that was stopped early.
struct TOptimum {
  bool Found = false;
  TParArray<float> X{}, S{};
};

struct TOptIndividual {
  uint8_t Pending = 0;
  uint8_t NicheCentre = 0;
  uint8_t FromBestMutant = 0;
  uint8_t IsBest = 0;
  TParArray<float> X0{}, X{}, LastDelta{};
  uint8_t Better = 0;
  uint8_t BetterByFactor = 0;
  TParArray<float> S0{}, S{};
  TParArray<uint8_t> SameDirection{};
  float Q = 0;
  int32_t MutCount = 0;
  TParArray<int32_t> Mutations{}, Successes{};
  TParArray<int32_t> LastMutationGen{}, LastSuccessGen{};
  TParArray<uint8_t> SuccessHistory{};
  float NicheRatio = 0;
};

// The control parameters as the strategy uses them (reals as floats).
struct TEsSettings {
  int32_t nInd = 20, nMut = 5, nGen = 100, nNisch = 3;
  float Letalfaktor = 1, Sollvielfalt = 0, QMin = 0;
  uint8_t InitMode = 1;
  int32_t Seed = 12345;
  static TEsSettings From(const TParOptControlPars& pars);
};

struct TOptState {
  TEsSettings Set;
  int32_t n = 0;        // active parameters
  int32_t SqrtN10 = 0;  // round(10 x sqrt(n))

  std::vector<TOptIndividual> Pop;                   // 1..nInd
  std::array<std::vector<TOptIndividual>, 5> Offspring;  // sets 1..4, slots 1..nInd
  std::vector<TOptIndividual> PopAtGenStart;

  int32_t BestIdx = 0;
  float BestQ = 0;
  int32_t BestGen = 0;
  TParArray<float> BestX{}, BestS{};
  std::vector<int32_t> Ranking;  // 1..nInd
  TParArray<float> LastBestX{};
  int32_t BestUnchanged = 0;
  bool NicheBestFlag = false;

  int32_t Gen = 0;
  int32_t nEval = 0;
  int32_t nEvalAtBest = 0;
  float GlobalBestQ = 1e35f;

  TParArray<float> XStart{}, SStart{}, XLow{}, XUp{}, SMin{}, SMax{};

  bool Converged = false;
  int32_t Variant = 0;
  int32_t DiversityVariant = 0;
  bool LowDiversity = true;  // at the start of a run diversity counts as low
  bool NichingNow = false;

  TEsStream Stream1, Stream2;

  // Zeroed state for `rows` parameters with the given start values, steps and search range.
  void Init(const TEsSettings& settings, const std::vector<float>& xStart, const std::vector<float>& sStart,
            const std::vector<float>& xLow, const std::vector<float>& xUp);
};

}  // namespace velix::studies
