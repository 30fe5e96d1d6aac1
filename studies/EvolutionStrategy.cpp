// The run frame of the evolution strategy: initial population, its evaluation, the stop test
// and the generation loop.
#include "studies/EvolutionStrategy.h"

#include <cmath>

namespace velix::studies {

TEsSettings TEsSettings::From(const TParOptControlPars& p) {
  TEsSettings s;
  s.nInd = p.nInd, s.nMut = p.nMut, s.nGen = p.nGen, s.nNisch = p.nNisch;
  s.Letalfaktor = static_cast<float>(p.Letalfaktor);
  s.Sollvielfalt = static_cast<float>(p.Sollvielfalt);
  s.QMin = static_cast<float>(p.QMin);
  s.InitMode = p.InitMode;
  s.Seed = p.Seed;
  return s;
}

void TOptState::Init(const TEsSettings& settings, const std::vector<float>& xStart, const std::vector<float>& sStart,
                     const std::vector<float>& xLow, const std::vector<float>& xUp) {
  *this = TOptState();
  Set = settings;
  n = static_cast<int32_t>(xStart.size());
  SqrtN10 = static_cast<int32_t>(std::nearbyintl(10 * std::sqrt(static_cast<long double>(n))));
  const size_t slots = static_cast<size_t>(Set.nInd) + 1;
  Pop.assign(slots, TOptIndividual());
  for (int s = 1; s <= 4; ++s) Offspring[s].assign(slots, TOptIndividual());
  PopAtGenStart.assign(slots, TOptIndividual());
  Ranking.assign(slots, 0);
  for (int32_t k = 1; k <= n; ++k) {
    XStart[k] = xStart[k - 1];
    SStart[k] = sStart[k - 1];
    XLow[k] = xLow[k - 1];
    XUp[k] = xUp[k - 1];
    SMin[k] = 1e-4f;
    SMax[k] = 100;
  }
  for (size_t i = 1; i < slots; ++i) {
    TOptIndividual& ind = Pop[i];
    ind.X0 = ind.X = XStart;
    ind.S0 = ind.S = SStart;
    ind.MutCount = n;
  }
}

void TEvolutionStrategy::InitialPopulation() {
  st_.Stream1.State = st_.Set.Seed;
  st_.Stream2.State = static_cast<long double>(st_.Set.Seed) * 0.1L;
  for (int32_t i = 1; i <= st_.Set.nInd; ++i) {
    TOptIndividual& ind = st_.Pop[i];
    for (int32_t k = 1; k <= st_.n; ++k) {
      if (st_.Set.InitMode == 1) {
        if (i > 1) ind.X0[k] = st_.Stream1.Gauss(st_.XStart[k], st_.SStart[k]);
      } else {
        ind.X0[k] = st_.Stream1.Uniform(st_.XLow[k], st_.XUp[k]);
      }
    }
    ind.X = ind.X0;
  }
}

bool TEvolutionStrategy::EvaluateInitialPopulation() {
  for (int32_t i = 1; i <= st_.Set.nInd; ++i) {
    obs_.Status("Berechne Gütewert für Individuum " + std::to_string(i));
    if (obs_.StopRequested()) return false;
    TOptIndividual& ind = st_.Pop[i];
    bool same = i > 1;
    for (int32_t k = 1; same && k <= st_.n; ++k) same = ind.X[k] == st_.Pop[i - 1].X[k];
    // A slot equal to the one before takes its Q without a run, but counts as evaluated: the
    // count stands at nInd once the initial population is done.
    ind.Q = same ? st_.Pop[i - 1].Q : evaluate_(ind.X);
    ++st_.nEval;
    RecordChange(i);
  }
  return true;
}

bool TEvolutionStrategy::StopTest() const {
  return st_.BestQ <= st_.Set.QMin || st_.Gen == st_.Set.nGen || obs_.StopRequested();
}

namespace {
// A fault inside one phase ends that phase only; the generation goes on.
template <class F>
void Phase(F body) {
  try {
    body();
  } catch (const std::exception&) {
  }
}
}  // namespace

void TEvolutionStrategy::Generation() {
  ++st_.Gen;
  obs_.GenerationStart(st_);
  st_.PopAtGenStart = st_.Pop;
  UpdateBestUnchanged();
  const int32_t m = st_.Set.nInd;
  // A system file may carry any nMut: the converged count reaches about 2 x nMut, beyond 32 bits
  // from nMut = 2^30 on, so the counts and their loop index are 64-bit.
  const int64_t selections = int64_t{st_.Set.nMut} / 2 + 1;
  Phase([&] {
    for (int32_t i = 1; i <= m; ++i) st_.Offspring[4][i].Pending = 0, st_.Pop[i].FromBestMutant = 0;
    const int64_t count = st_.Converged ? st_.Set.nMut + 2 * selections : st_.Set.nMut;
    for (int64_t j = 0; j < count; ++j) {
      MutationSeries();
      InvertSteps();
    }
  });
  Phase([&] {
    const bool selectionOn = !(st_.Set.Sollvielfalt > 0 && st_.LowDiversity);
    for (int s = 1; s <= 3; ++s)
      for (int32_t i = 1; i <= m; ++i) st_.Offspring[s][i].Pending = 0;
    if (st_.Converged) return;
    for (int64_t j = 0; j < selections; ++j)
      if (selectionOn) SelectCopy();
  });
  Phase([&] {
    DiversityControl();
    if (st_.NichingNow) MarkNiches();
    if (st_.Variant == 0)
      ReplaceWorst();
    else
      ReplaceParent();
  });
  MarkBest();
  obs_.GenerationEnd(st_);
}

bool TEvolutionStrategy::Run() {
  InitialPopulation();
  if (!EvaluateInitialPopulation()) return false;
  Rank();
  UpdateBestUnchanged();
  MarkBest();
  while (!StopTest() && st_.Gen < st_.Set.nGen) Generation();
  return true;
}

}  // namespace velix::studies
