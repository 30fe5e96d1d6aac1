#include "blocks/coupling/fuzzy/FuzzyInference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velix::fuzzy {

namespace {

TTermShape ShapeOf(const TFuzzySet& t) { return static_cast<TTermShape>(t.Shape); }

// One sample's contribution of a term: clipped at its degree, or scaled by it.
long double Implied(long double membership, long double degree, uint8_t inferenceMode) {
  return inferenceMode == 0 ? std::min(membership, degree) : membership * degree;
}

struct TSums {
  long double xw = 0, w = 0;
};

// Sums the aggregated membership over 61 equidistant samples between the outer feet of the
// fired terms.
TSums CentroidSamples(const TLingVar1& var, const TTermDegrees& d, uint8_t mode, long double& step) {
  long double lo = var.RangeMin, hi = var.RangeMax;
  bool first = true;
  for (int k = 1; k <= var.TermCount; ++k) {
    if (!(d[k] > 0)) continue;
    const TFuzzySet& t = var.Terms[k];
    if (first || t.LeftFoot < lo) lo = t.LeftFoot;
    if (first || t.RightFoot > hi) hi = t.RightFoot;
    first = false;
  }
  step = (hi - lo) / 60;
  std::array<int, kMaxTerms> fired{};
  int count = 0;
  for (int k = 1; k <= var.TermCount; ++k)
    if (d[k] > 0) fired[static_cast<size_t>(count++)] = k;
  TSums s;
  for (int i = 0; i <= 60; ++i) {
    const long double x = lo + i * step;
    long double agg = 0;
    for (int f = 0; f < count; ++f) {
      const int k = fired[static_cast<size_t>(f)];
      const long double m = FuzzyMembership(var.Terms[k], x);
      if (m > 0) agg = std::max(agg, Implied(m, d[k], mode));
    }
    s.xw += x * agg;
    s.w += agg;
  }
  return s;
}

// The outermost terms mirrored outward about their outer foot, so the centroid can reach the
// ends of the range.
void AddMirroredEnd(const TFuzzySet& t, long double degree, uint8_t mode, long double step, bool left,
                    TSums& s) {
  if (!(degree > 0) || ShapeOf(t) == TTermShape::Singleton) return;
  const long double a = t.LeftFoot, d = t.RightFoot;
  const long double e = (d - a) / 30;
  for (int i = 0; i <= 30; ++i) {
    const long double m = FuzzyMembership(t, left ? a + i * e : d - i * e);
    const long double w = Implied(m, degree, mode);
    const long double x = left ? a - i * e : d + i * e;
    s.xw += w * (e / step) * x;
    s.w += w * (e / step);
  }
}

bool Centroid(const TLingVar1& var, const TTermDegrees& d, uint8_t mode, bool mirrored, long double& out) {
  long double step = 0;
  TSums s = CentroidSamples(var, d, mode, step);
  if (mirrored && var.TermCount >= 1) {
    AddMirroredEnd(var.Terms[1], d[1], mode, step, true, s);
    AddMirroredEnd(var.Terms[static_cast<size_t>(var.TermCount)], d[static_cast<size_t>(var.TermCount)],
                   mode, step, false, s);
  }
  // No weight at any sample (fired terms without width between the samples): nothing to
  // average, which counts as no rule fired.
  if (!(s.w > 0)) return false;
  out = s.xw / s.w;
  return std::isfinite(out);
}

bool WeightedMean(const TLingVar1& var, const TTermDegrees& d, uint8_t, long double& out) {
  long double xw = 0, w = 0;
  for (int k = 1; k <= var.TermCount; ++k) {
    xw += RepresentativePoint(var.Terms[k]) * d[k];
    w += d[k];
  }
  if (!(w > 0)) return false;
  out = xw / w;
  return true;
}

// Index of the term with the largest degree: the first of equal maxima, or the last.
int TopTerm(const TLingVar1& var, const TTermDegrees& d, bool last) {
  int best = 0;
  for (int k = 1; k <= var.TermCount; ++k)
    if (best == 0 || d[k] > d[best] || (last && d[k] == d[best])) best = k;
  return best;
}

using TDefuzzifier = bool (*)(const TLingVar1&, const TTermDegrees&, uint8_t, long double&);

const TDefuzzifier kDefuzzifiers[] = {
    // 0 "SP": centroid
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t m, long double& out) {
      return Centroid(v, d, m, false, out);
    },
    // 1 "SPM": centroid with the end terms mirrored
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t m, long double& out) {
      return Centroid(v, d, m, true, out);
    },
    // 2 "SPN": mean of the representative points weighted by the degrees
    WeightedMean,
    // 3 "MH": representative point of the first highest term
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t, long double& out) {
      out = RepresentativePoint(v.Terms[static_cast<size_t>(TopTerm(v, d, false))]);
      return true;
    },
    // 4 "MHR": of the last highest term
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t, long double& out) {
      out = RepresentativePoint(v.Terms[static_cast<size_t>(TopTerm(v, d, true))]);
      return true;
    },
    // 5 "LL": left end of the first highest term's cut at its degree
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t, long double& out) {
      const int k = TopTerm(v, d, false);
      out = FuzzyAlphaCut(v.Terms[static_cast<size_t>(k)], d[static_cast<size_t>(k)]).first;
      return true;
    },
    // 6 "LR": its right end
    [](const TLingVar1& v, const TTermDegrees& d, uint8_t, long double& out) {
      const int k = TopTerm(v, d, false);
      out = FuzzyAlphaCut(v.Terms[static_cast<size_t>(k)], d[static_cast<size_t>(k)]).second;
      return true;
    },
};

}  // namespace

std::pair<long double, long double> FuzzyAlphaCut(const TFuzzySet& t, long double y) {
  const long double a = t.LeftFoot, d = t.RightFoot, h = t.Height, b = t.LeftShoulder, c = t.RightShoulder;
  switch (ShapeOf(t)) {
    case TTermShape::Triangle:
      return {y * (b - a) / h + a, d - y * (d - b) / h};
    case TTermShape::Trapezoid:
      return {y * (b - a) / h + a, d - y * (d - c) / h};
    case TTermShape::Singleton:
      break;
  }
  return {a, a};
}

long double RepresentativePoint(const TFuzzySet& t) {
  switch (ShapeOf(t)) {
    case TTermShape::Trapezoid:
      return (t.LeftShoulder + t.RightShoulder) / 2;
    case TTermShape::Triangle:
      return t.LeftShoulder;
    case TTermShape::Singleton:
      break;
  }
  return t.LeftFoot;
}

long double FuzzyRuleFiring(const TFuzzyRuleBase& rules, const TLingVar& table, int r) {
  long double f = 1;
  for (int v = 1; v <= table.Count; ++v) {
    const int t = rules.Entry(r, v);
    if (t == 0 || table[v].Kind != kInputVariable) continue;
    const long double m = FuzzyMembership(table[v].Terms[static_cast<size_t>(std::abs(t))], table[v].Value);
    f = std::min(f, t < 0 ? 1 - m : m);
  }
  return f * rules.Weights[static_cast<size_t>(r)] * 0.01L;
}

bool ComputeTermDegrees(const TFuzzyRuleBase& rules, const TLingVar& table, int v, TTermDegrees& degrees) {
  degrees.fill(0);
  for (int r = 1; r <= kMaxRules; ++r) {
    const int t = std::abs(static_cast<int>(rules.Entry(r, v)));
    if (t == 0) continue;
    degrees[static_cast<size_t>(t)] = std::max(degrees[static_cast<size_t>(t)], FuzzyRuleFiring(rules, table, r));
  }
  for (int k = 1; k <= kMaxTerms; ++k)
    if (degrees[static_cast<size_t>(k)] > 0) return true;
  return false;
}

uint8_t EffectiveMethod(const TLingVar1& var, uint8_t method) {
  if (method > 1) return method;
  for (int k = 1; k <= var.TermCount; ++k)
    if (ShapeOf(var.Terms[static_cast<size_t>(k)]) == TTermShape::Singleton) return 2;
  return method;
}

bool Defuzzify(const TLingVar1& var, const TTermDegrees& degrees, uint8_t inferenceMode, uint8_t method,
               long double& result) {
  method = EffectiveMethod(var, method);
  if (method >= std::size(kDefuzzifiers)) return false;
  return kDefuzzifiers[method](var, degrees, inferenceMode, result);
}

}  // namespace velix::fuzzy
