// The operators of the evolution strategy: mutation series with acceptance test and success
// statistics, step-size and mutation-count adaptation, ranking, change recording, step
// inversion, selection, diversity and niching control, the two replacement variants and the
// best-individual flags.
#include <cmath>

#include "studies/EvolutionStrategy.h"

namespace velix::studies {

namespace {
using LD = long double;
// Every intermediate value is computed in 80 bits and rounded to a float only here, once per step.
float F(LD x) { return static_cast<float>(x); }

// Exact float comparison of parameters 1..n; slot 0 is ignored, and n = 0 counts as equal.
bool SameX(const TOptIndividual& a, const TOptIndividual& b, int32_t n) {
  for (int32_t k = 1; k <= n; ++k)
    if (a.X[k] != b.X[k]) return false;
  return true;
}
}  // namespace

// The clamp makes zero or negative inputs give log10(1e-35), about -35, instead of an infinite or
// undefined result; the constant is 1/ln 10.
float EsLog10(float x) { return F(std::log(static_cast<LD>(std::max(x, 1e-35f))) * 0.4342944819L); }
float EsPow10(float x) { return F(std::exp(static_cast<LD>(x) * 2.3025850930112863L)); }

// The sign of the base is carried onto |base|^e, so SignedPower(-2, 2) is -4. A zero base gives 1
// for exponent 0 and 0 otherwise.
float SignedPower(float base, float e) {
  if (base > 0) return F(std::pow(static_cast<LD>(base), static_cast<LD>(e)));
  if (base < 0) return F(-std::pow(static_cast<LD>(-base), static_cast<LD>(e)));
  return e == 0 ? 1.0f : 0.0f;
}

// A bubble sort over slots 1..count, ascending, with tags moved in step. Only a strict > swaps, so
// equal values keep their slot order. A pass without a swap ends the sort, and a count of 1 or
// less does nothing.
void SortWithTags(std::vector<float>& values, std::vector<int32_t>& tags, int32_t count) {
  for (int32_t pass = count; pass > 1; --pass) {
    bool swapped = false;
    for (int32_t j = 1; j < pass; ++j) {
      if (values[j] > values[j + 1]) {
        std::swap(values[j], values[j + 1]);
        std::swap(tags[j], tags[j + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// A parameter never mutated counts as a 0.5 success rate.
float TEvolutionStrategy::Rate(const TOptIndividual& ind, int32_t k) const {
  if (ind.Mutations[k] < 1) return 0.5f;
  return F(static_cast<LD>(ind.Successes[k]) / ind.Mutations[k]);
}

// The squared distance to BestX is accumulated in a float term by term; the root followed by a
// power of 2 gives back that sum up to float rounding.
float TEvolutionStrategy::NicheDistance(const TOptIndividual& ind) const {
  float d2 = 0;
  for (int32_t k = 1; k <= st_.n; ++k) {
    const LD d = static_cast<LD>(ind.X[k]) - st_.BestX[k];
    d2 = F(d2 + d * d);
  }
  return SignedPower(F(std::sqrt(static_cast<LD>(d2))), 2.0f);
}

// ---- mutation ---------------------------------------------------------------------------------

void TEvolutionStrategy::MutateSteps(TOptIndividual& ind) {
  // Each of the MutCount draws picks a parameter from Stream2, possibly the same one twice. Its
  // step gets normal noise with a sigma of a tenth of that step.
  for (int32_t j = 0; j < ind.MutCount; ++j) {
    const int32_t k = st_.Stream2.RandomIndex(st_.n);
    const float spread = F(0.1L * ind.S[k]);
    ind.S[k] = F(static_cast<LD>(ind.S[k]) + st_.Stream2.Gauss(0, spread));
  }
}

// Parameters are ordered by success rate, then taken alternately from the lowest and the highest
// end, each at most once. With order 2,4,1,3 and MutCount 3, parameters 2, 3 and 4 are mutated.
// New values are clamped to [XLow, XUp].
void TEvolutionStrategy::MutateX(TOptIndividual& ind, TParArray<uint8_t>& mutated) {
  const int32_t n = st_.n;
  std::vector<float> rate(n + 1);
  std::vector<int32_t> order(n + 1);
  for (int32_t k = 1; k <= n; ++k) rate[k] = Rate(ind, k), order[k] = k;
  SortWithTags(rate, order, n);
  int32_t low = 1, high = n;
  for (int32_t j = 0; j < ind.MutCount && low <= high; ++j) {
    const int32_t k = (j % 2 == 0) ? order[low++] : order[high--];
    mutated[k] = 1;
    float x = F(static_cast<LD>(ind.X[k]) + st_.Stream1.Gauss(0, ind.S[k]));
    if (x < st_.XLow[k]) x = st_.XLow[k];
    if (x > st_.XUp[k]) x = st_.XUp[k];
    ind.X[k] = x;
  }
}

// Lower Q is better. wasBest is read before the parent can lose IsBest. Example with factor 2 and
// parent Q 10: a child with Q 4 is accepted. A child with Q 6 is accepted only in the best slot. A
// factor below 1 lets a worse child in, but only outside the best slot and only when the parent
// was not best.
void TEvolutionStrategy::AcceptTest(int32_t slot, TOptIndividual& c, TOptIndividual& p, float factor) {
  const bool wasBest = p.IsBest != 0;
  c.IsBest = 1;
  c.Better = c.Q < p.Q;
  c.BetterByFactor = static_cast<LD>(c.Q) * factor < p.Q;
  if (c.Better) p.IsBest = 0;
  const bool B = c.Better, Fb = c.BetterByFactor, b = slot == st_.BestIdx;
  c.Pending = (B && (Fb || b)) || (!B && Fb && !wasBest && !b);
}

// With D = 0 the ratio is 0. A ratio above the recorded one rejects the candidate; otherwise the
// ratio is stored and the individual is copied into offspring set 4.
void TEvolutionStrategy::NicheCheck(int32_t i) {
  TOptIndividual& ind = st_.Pop[i];
  const float D = NicheDistance(ind);
  const float r = D == 0 ? 0.0f : F((static_cast<LD>(ind.Q) - st_.BestQ) / D);
  if (ind.NicheRatio < r) {
    ind.Pending = 0;
  } else {
    ind.NicheRatio = r;
    st_.Offspring[4][i] = ind;
  }
}

// One random slot is mutated up to three times, and the series goes on only while each mutant is
// accepted.
void TEvolutionStrategy::MutationSeries() {
  const int32_t i = st_.Stream1.RandomIndex(st_.Set.nInd);
  TOptIndividual& ind = st_.Pop[i];
  ind.Pending = 1;
  for (int attempts = 0; attempts < 3 && ind.Pending; ++attempts) {
    // This draw is discarded; it only advances Stream1, so every later draw depends on it.
    st_.Stream1.RandomIndex(1);
    ind.Better = 0;
    ind.BetterByFactor = 1;
    TOptIndividual parent = ind;
    parent.Pending = 0;
    TParArray<uint8_t> mutated{};
    MutateSteps(ind);
    MutateX(ind, mutated);
    ind.Q = evaluate_(ind.X);
    ++st_.nEval;
    AcceptTest(i, ind, parent, st_.Set.Letalfaktor);
    // A rejected mutant of the best slot is still kept in set 4, forced pending, so that the
    // replacement phase can try it.
    if (i == st_.BestIdx && !ind.Pending) {
      st_.Offspring[4][i] = ind;
      st_.Offspring[4][i].Pending = 1;
    }
    if (ind.NicheCentre) NicheCheck(i);
    // The statistics below are written after the restore, so a rejected attempt still counts as a
    // mutation of the kept parent, whose Better is 0.
    if (!ind.Pending) ind = parent;
    for (int32_t k = 1; k <= st_.n; ++k) {
      if (!mutated[k]) continue;
      ind.Mutations[k] += 1;
      ind.LastMutationGen[k] = st_.Gen;
      if (ind.Better) {
        ind.SuccessHistory[k] = 1;
        ind.Successes[k] += 1;
        ind.LastSuccessGen[k] = st_.Gen;
      } else {
        ind.SuccessHistory[k] = 0;
      }
    }
    // Step adaptation uses the counts just written and mutation count uses the rates; Rank must
    // update BestIdx before the next attempt.
    AdaptSteps(i, mutated);
    AdaptMutCount(i);
    Rank();
    RecordChange(i);
  }
}

// ---- adaptation -------------------------------------------------------------------------------

void TEvolutionStrategy::AdaptSteps(int32_t i, const TParArray<uint8_t>& mutated) {
  TOptIndividual& ind = st_.Pop[i];
  const LD alpha = kAlpha, s10 = st_.SqrtN10;
  for (int32_t k = 1; k <= st_.n; ++k) {
    if (!mutated[k] || ind.Mutations[k] <= 0) continue;
    // d is 1 when the last mutation generation is the last success generation.
    const int32_t d = ind.LastMutationGen[k] - ind.LastSuccessGen[k] + 1;
    const float rate = ind.SuccessHistory[k];
    const float q = F(std::fabs(static_cast<LD>(ind.LastDelta[k]) / (1e-10L + ind.S[k])));
    const bool same = ind.SameDirection[k] != 0;
    // The best slot always gets `down` and draws nothing; any other slot consumes one Stream1 draw
    // and takes `up` with about even odds.
    auto coin = [&](LD up, LD down) {
      return (i != st_.BestIdx && st_.Stream1.Uniform(0.01f, 0.99f) < 0.5f) ? up : down;
    };
    LD g;
    // d bands scale with SqrtN10: for n = 4 it is 20, giving the cut points 20, 100, 140, 180 and
    // exactly 220. Values of d between these bands fall to the final branch.
    if (d == 1 || rate > 0.2f) {
      g = same ? 1 / alpha : alpha;
    } else if (d <= s10) {
      g = q >= (same ? alpha : 2 * alpha) ? 1 / alpha : alpha;
    } else if (d <= 5 * s10) {
      g = alpha;
    } else if (d <= 7 * s10) {
      g = coin(1 / alpha, alpha);
    } else if (d <= 9 * s10) {
      g = coin(std::sqrt(1 / alpha), std::sqrt(alpha));
    } else if (d == 11 * s10) {
      // The new step becomes about S0 x 0.01 or S0 x 10; with S0 = 1 and S = 4 it is 0.01.
      const LD ratio = static_cast<LD>(ind.S0[k]) / (1e-10L + ind.S[k]);
      g = ind.S0[k] <= ind.S[k] ? ratio * 0.01L : ratio * 10;
    } else {
      g = coin(1 / alpha, alpha);
    }
    ind.S[k] = F(ind.S[k] * g);
    // The bounds are relative to S0. With SMin 0.01 and SMax 100, a step below 0.01 x S0 becomes
    // 10 x S0, and one above 100 x S0 becomes 0.1 x S0.
    if (ind.S[k] < static_cast<LD>(st_.SMin[k]) * ind.S0[k])
      ind.S[k] = F(static_cast<LD>(EsPow10(F(0.5L * EsLog10(st_.SMax[k])))) * ind.S0[k]);
    else if (ind.S[k] > static_cast<LD>(st_.SMax[k]) * ind.S0[k])
      ind.S[k] = F(static_cast<LD>(EsPow10(F(0.5L * EsLog10(st_.SMin[k])))) * ind.S0[k]);
  }
}

void TEvolutionStrategy::AdaptMutCount(int32_t i) {
  TOptIndividual& ind = st_.Pop[i];
  const int32_t n = st_.n;
  float sum = 0;
  for (int32_t k = 1; k <= n; ++k) sum = F(static_cast<LD>(sum) + Rate(ind, k));
  const float mean = F(static_cast<LD>(sum) / n);
  // nearbyintl rounds half to even. n = 10 with a mean rate of 0.05 gives 2; an untried individual
  // (mean 0.5) gives 15, above n, so 10; a mean of 0.03 gives 1, below 2, so also 10.
  const int32_t count = static_cast<int32_t>(std::nearbyintl(3 * static_cast<LD>(mean) * n));
  ind.MutCount = (count > n || count < 2) ? n : count;
}

// ---- ranking and change records ---------------------------------------------------------------

void TEvolutionStrategy::Rank() {
  const int32_t m = st_.Set.nInd;
  std::vector<float> q(m + 1);
  std::vector<int32_t> tags(m + 1);
  for (int32_t i = 1; i <= m; ++i) q[i] = st_.Pop[i].Q, tags[i] = i;
  // Ranking[1] is the best slot and Ranking[m] the worst; equal Q keeps the lower slot first.
  // Converged means every Q is equal.
  SortWithTags(q, tags, m);
  st_.Ranking = tags;
  st_.Converged = q[1] == q[m];
  const int32_t t = tags[1];
  const float best = q[1];
  const int32_t previous = st_.BestIdx;
  // The best record follows slot t whenever its Q differs from GlobalBestQ or the slot changed,
  // and also stores the generation and evaluation count.
  if (best != st_.GlobalBestQ || t != st_.BestIdx) {
    st_.BestIdx = t;
    st_.BestQ = best;
    st_.BestX = st_.Pop[t].X;
    st_.BestS = st_.Pop[t].S;
    st_.BestGen = st_.Gen;
    st_.nEvalAtBest = st_.nEval;
  }
  if (best < st_.GlobalBestQ || (best == st_.GlobalBestQ && t != previous)) st_.GlobalBestQ = best;
}

// Differences are taken against the generation's starting copy. An unchanged X keeps the old
// deltas.
void TEvolutionStrategy::RecordChange(int32_t i) {
  TOptIndividual& ind = st_.Pop[i];
  const TOptIndividual& start = st_.PopAtGenStart[i];
  if (SameX(ind, start, st_.n)) return;
  for (int32_t k = 1; k <= st_.n; ++k) {
    const float delta = F(static_cast<LD>(ind.X[k]) - start.X[k]);
    // SameDirection changes only on a nonzero delta and is true when it has the sign of the
    // previous delta; a previous delta of 0 makes it false.
    if (delta != 0) ind.SameDirection[k] = static_cast<LD>(ind.LastDelta[k]) / delta > 0;
    ind.LastDelta[k] = delta;
  }
}

// Up to three times, the steps between two random parameters are reversed, for example S[2..5]
// becomes the old S[5], S[4], S[3], S[2]. Equal picks skip that turn.
void TEvolutionStrategy::InvertSteps() {
  TOptIndividual& ind = st_.Pop[st_.Stream1.RandomIndex(st_.Set.nInd)];
  for (int j = 0; j < 3; ++j) {
    const TOptIndividual copy = ind;
    st_.Stream1.RandomIndex(1);
    int32_t a = st_.Stream1.RandomIndex(st_.n);
    int32_t b = st_.Stream1.RandomIndex(st_.n);
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    for (int32_t k = 0; k <= b - a; ++k) ind.S[a + k] = copy.S[b - k];
  }
}

// ---- selection, diversity, niching --------------------------------------------------------------

void TEvolutionStrategy::SelectCopy() {
  st_.Stream1.RandomIndex(1);
  const LD span = std::fabs(static_cast<LD>(st_.BestQ));
  // The tolerance is 0.6 x |BestQ|. With BestQ 10, a Q of 15 qualifies and 17 does not; BestQ 0
  // selects nothing.
  const LD tolerance = (1.1L - 0.5L) * span;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int32_t c = st_.Stream1.RandomIndex(st_.Set.nInd);
    TOptIndividual& ind = st_.Pop[c];
    const bool selected = !ind.IsBest && ind.Q <= st_.BestQ + tolerance && tolerance > 0;
    // A slot already pending in set 1 is not overwritten; two random slots are tried before giving
    // up.
    if (selected && !st_.Offspring[1][c].Pending) {
      ind.Pending = 1;
      st_.Offspring[1][c] = ind;
      return;
    }
  }
}

void TEvolutionStrategy::DiversityControl() {
  const int32_t m = st_.Set.nInd;
  if (st_.Set.Sollvielfalt > 0) {
    int32_t duplicates = 0;
    // Each individual equal to an earlier one counts once. With m = 20 and 5 duplicates the share
    // is 0.75, which is low diversity (variant 1) against a target of 0.8. Without a positive
    // target, DiversityVariant keeps its last value.
    for (int32_t i = 2; i <= m; ++i) {
      for (int32_t j = 1; j < i; ++j) {
        if (SameX(st_.Pop[i], st_.Pop[j], st_.n)) {
          ++duplicates;
          break;
        }
      }
    }
    const LD share = static_cast<LD>(m - duplicates) / m;
    st_.LowDiversity = share <= st_.Set.Sollvielfalt;
    st_.Variant = st_.LowDiversity ? 1 : 0;
    st_.DiversityVariant = st_.Variant;
  }
  if (st_.Set.nNisch <= 0) return;
  st_.NichingNow = true;
  st_.Variant = st_.DiversityVariant;
  // Niching stays off while the flag holds and the best moved within the last 10 generations.
  // Otherwise, from generation 2 on, the flag is recomputed.
  if (!st_.NicheBestFlag || st_.BestUnchanged >= 10) {
    if (st_.Gen > 1) {
      st_.NicheBestFlag = !st_.Converged && st_.Pop[st_.BestIdx].NicheCentre;
      if (st_.NicheBestFlag) st_.NichingNow = false, st_.Variant = 0;
    }
  } else {
    st_.NichingNow = false;
    st_.Variant = 0;
  }
  // Switching niching off clears every niche-centre mark.
  if (!st_.NichingNow)
    for (int32_t i = 1; i <= m; ++i) st_.Pop[i].NicheCentre = 0;
}

void TEvolutionStrategy::MarkNiches() {
  const int32_t m = st_.Set.nInd;
  for (int32_t i = 1; i <= m; ++i) st_.Pop[i].NicheCentre = 0;
  // A distance that overflows the float is a fault of that slot: it keeps the distance of the
  // slot before it, so a far-away slot does not look like the closest niche.
  float D = 0;
  // Each pass marks the unmarked individual with the lowest ratio, and ties go to the later slot.
  // An individual at distance 0 is chosen without setting `best`, so a later one can still take
  // over. Slot 1 is the default with a ratio of 1e35.
  for (int32_t c = 0; c < st_.Set.nNisch; ++c) {
    float best = 1e35f;
    int32_t chosen = 1;
    for (int32_t i = 1; i <= m; ++i) {
      const TOptIndividual& ind = st_.Pop[i];
      if (ind.NicheCentre) continue;
      if (const float d = NicheDistance(ind); std::isfinite(d)) D = d;
      if (D == 0) {
        chosen = i;
        continue;
      }
      const float r = F((static_cast<LD>(ind.Q) - st_.BestQ) / (1e-10L + D));
      if (r <= best) chosen = i, best = r;
    }
    st_.Pop[chosen].NicheCentre = 1;
    st_.Pop[chosen].NicheRatio = best;
  }
}

// ---- replacement --------------------------------------------------------------------------------

void TEvolutionStrategy::ReplaceWorst() {
  const int32_t m = st_.Set.nInd;
  // Offspring sets are taken in order 1..4, with slots ascending. Each pending offspring is tried
  // against the population from the worst rank upward and replaces the first slot that accepts it
  // and is no niche centre. Re-ranking lets later offspring meet the new order.
  for (int set = 1; set <= 4; ++set) {
    for (int32_t i = 1; i <= m; ++i) {
      TOptIndividual& off = st_.Offspring[set][i];
      if (!off.Pending) continue;
      off.NicheCentre = 0;
      st_.Stream1.RandomIndex(1);
      for (int32_t r = m; r >= 1; --r) {
        const int32_t t = st_.Ranking[r];
        AcceptTest(t, off, st_.Pop[t], 1.0f);
        if (off.Pending && !st_.Pop[t].NicheCentre) {
          st_.Pop[t] = off;
          st_.Pop[t].Pending = 0;
          if (set == 4) st_.Pop[t].FromBestMutant = 1;
          Rank();
          break;
        }
      }
    }
  }
}

// Each offspring competes only with its own slot, set 1 first, so a later set meets the individual
// an earlier set may already have placed there.
void TEvolutionStrategy::ReplaceParent() {
  const int32_t m = st_.Set.nInd;
  for (int32_t i = 1; i <= m; ++i) {
    for (int set = 1; set <= 4; ++set) {
      TOptIndividual& off = st_.Offspring[set][i];
      if (!off.Pending) continue;
      off.NicheCentre = 0;
      AcceptTest(i, off, st_.Pop[i], 1.0f);
      if (!off.Pending) continue;
      st_.Pop[i] = off;
      st_.Pop[i].Pending = 0;
      if (set == 4) st_.Pop[i].FromBestMutant = 1;
      Rank();
    }
  }
}

// BestUnchanged counts consecutive calls in which the best slot's X equals the X stored at the
// previous call; generation 1 resets it.
void TEvolutionStrategy::UpdateBestUnchanged() {
  const TOptIndividual& best = st_.Pop[st_.BestIdx];
  if (st_.Gen == 1) {
    st_.BestUnchanged = 0;
  } else {
    bool same = true;
    for (int32_t k = 1; k <= st_.n; ++k) same = same && best.X[k] == st_.LastBestX[k];
    st_.BestUnchanged = same ? st_.BestUnchanged + 1 : 0;
  }
  st_.LastBestX = best.X;
}

// IsBest stays set only when no individual has a strictly lower Q, so equal best values are all
// marked. As a side effect, Better and BetterByFactor of the others are overwritten by these
// comparisons.
void TEvolutionStrategy::MarkBest() {
  const int32_t m = st_.Set.nInd;
  for (int32_t i = 1; i <= m; ++i) {
    TOptIndividual& ind = st_.Pop[i];
    ind.IsBest = 1;
    for (int32_t k = 1; k <= m && ind.IsBest; ++k) {
      TOptIndividual& other = st_.Pop[k];
      other.Better = other.Q < ind.Q;
      other.BetterByFactor = other.Better;
      if (other.Better) ind.IsBest = 0;
    }
  }
}

}  // namespace velix::studies
