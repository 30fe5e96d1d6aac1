// Operators of the evolution strategy on small hand-made populations.
#include <gtest/gtest.h>

#include <algorithm>

#include "studies/EvolutionStrategy.h"

namespace velix::studies {
namespace {

// The bench builds one strategy on its own state and counts goal calls; the goal is x1².
struct TBench {
  TOptState State;
  TOptObserver Observer;
  int Evaluations = 0;
  // Es is declared last because members are built in declaration order, and Es needs State and
  // Observer already built.
  TEvolutionStrategy Es;
  explicit TBench(int32_t nInd = 4, int32_t n = 3)
      : Es(State, [this](const TParArray<float>& x) {
          ++Evaluations;
          return x[1] * x[1];
        }, Observer) {
    TEsSettings s;
    s.nInd = nInd;
    // Every parameter starts at 1.0 with step 0.5, inside the range -5 to 5.
    State.Init(s, std::vector<float>(n, 1.0f), std::vector<float>(n, 0.5f), std::vector<float>(n, -5.0f),
               std::vector<float>(n, 5.0f));
  }
};

// Every combination of: challenger strictly better (B), better by the factor (F), opponent
// among the best (W), slot is the best slot (b).
struct TAcceptCase {
  bool B, F, W, b, Accepted;
};

// From the table: a strictly better challenger is accepted when it is also better by the factor or
// sits in the best slot. One that is not better is accepted only when it is better by the factor,
// its opponent is not among the best and the slot is not the best slot.
TEST(EsOperators, AcceptTestAllSixteenCombinations) {
  const TAcceptCase cases[] = {
      {1, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1},
      {1, 0, 0, 0, 0}, {1, 0, 0, 1, 1}, {1, 0, 1, 0, 0}, {1, 0, 1, 1, 1},
      {0, 1, 0, 0, 1}, {0, 1, 0, 1, 0}, {0, 1, 1, 0, 0}, {0, 1, 1, 1, 0},
      {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 1, 0},
  };
  for (const TAcceptCase& c : cases) {
    TBench t;
    // Slot 2 is the slot passed to AcceptTest, so BestIdx 2 makes it the best slot.
    t.State.BestIdx = c.b ? 2 : 3;
    TOptIndividual challenger, opponent;
    float factor = 1;
    // Q pairs that give each (B, F): negative goal values make "better" without "better by
    // the factor" possible.
    if (c.B && c.F) challenger.Q = 1, opponent.Q = 2;
    if (c.B && !c.F) challenger.Q = -1, opponent.Q = -0.9f, factor = 0.5f;
    if (!c.B && c.F) challenger.Q = 2, opponent.Q = 1.5f, factor = 0.5f;
    if (!c.B && !c.F) challenger.Q = 3, opponent.Q = 1;
    opponent.IsBest = c.W;
    t.Es.AcceptTest(2, challenger, opponent, factor);
    EXPECT_EQ(challenger.Better, c.B);
    EXPECT_EQ(challenger.BetterByFactor, c.F);
    EXPECT_EQ(challenger.Pending, c.Accepted) << c.B << c.F << c.W << c.b;
    // The challenger always ends up flagged best, while the opponent loses its flag only when the
    // challenger is strictly better.
    EXPECT_EQ(challenger.IsBest, 1);
    EXPECT_EQ(opponent.IsBest, c.B ? 0 : c.W);
  }
}

TEST(EsOperators, SortWithTagsKeepsEqualValuesInOrder) {
  std::vector<float> v = {0, 3, 1, 3, 0.5f, 1};
  std::vector<int32_t> tags = {0, 1, 2, 3, 4, 5};
  // Equal values keep their original order: the two 1s keep tags 2 then 5, and the two 3s keep
  // tags 1 then 3.
  SortWithTags(v, tags, 5);
  EXPECT_EQ(tags, (std::vector<int32_t>{0, 4, 2, 5, 1, 3}));
  EXPECT_EQ(v, (std::vector<float>{0, 0.5f, 1, 1, 3, 3}));
}

// Q values 2, 1, 1, 5 in slots 1 to 4 rank as 2, 3, 1, 4. Slots 2 and 3 tie, and the lower slot
// comes first, so slot 2 is recorded as best along with its X and the current Gen and nEval.
TEST(EsOperators, RankPutsLowerSlotFirstOnTiesAndRecordsBest) {
  TBench t(4);
  const float q[] = {0, 2, 1, 1, 5};
  for (int i = 1; i <= 4; ++i) t.State.Pop[i].Q = q[i], t.State.Pop[i].X[1] = static_cast<float>(i);
  t.State.Gen = 7, t.State.nEval = 33;
  t.Es.Rank();
  EXPECT_EQ(t.State.Ranking, (std::vector<int32_t>{0, 2, 3, 1, 4}));
  EXPECT_EQ(t.State.BestIdx, 2);
  EXPECT_EQ(t.State.BestQ, 1.0f);
  EXPECT_EQ(t.State.BestX[1], 2.0f);
  EXPECT_EQ(t.State.BestGen, 7);
  EXPECT_EQ(t.State.nEvalAtBest, 33);
  EXPECT_EQ(t.State.GlobalBestQ, 1.0f);
  EXPECT_FALSE(t.State.Converged);
  // With all four goal values equal, Rank reports convergence.
  for (int i = 1; i <= 4; ++i) t.State.Pop[i].Q = 4;
  t.Es.Rank();
  EXPECT_TRUE(t.State.Converged);
}

TEST(EsOperators, MarkBestFlagsEveryUnbeatenSlot) {
  TBench t(4);
  const float q[] = {0, 2, 1, 1, 5};
  for (int i = 1; i <= 4; ++i) t.State.Pop[i].Q = q[i];
  // Slots 2 and 3 share the lowest Q of 1, so both are flagged; no single best is chosen.
  t.Es.MarkBest();
  const uint8_t expected[] = {0, 0, 1, 1, 0};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.State.Pop[i].IsBest, expected[i]) << i;
}

TEST(EsOperators, MutateXTakesLowestThenHighestRate) {
  TBench t(2, 4);
  TOptIndividual& ind = t.State.Pop[1];
  // Rates 0.25, 0.5 (never mutated), 1.0, 0.0.
  ind.Mutations = {0, 4, 0, 2, 5};
  ind.Successes = {0, 1, 0, 2, 0};
  // The tiny steps leave X practically unchanged; only which parameters are marked is checked.
  ind.S = {0, 1e-30f, 1e-30f, 1e-30f, 1e-30f};
  for (int32_t count = 1; count <= 4; ++count) {
    ind.MutCount = count;
    TParArray<uint8_t> mutated{};
    t.Es.MutateX(ind, mutated);
    // Order by rate: 4 (0.0), 1 (0.25), 2 (0.5), 3 (1.0); taken 4, 3, 1, 2.
    const int order[] = {4, 3, 1, 2};
    // With MutCount = count, exactly the first `count` parameters of the order 4, 3, 1, 2 are
    // marked.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(mutated[order[j]], j < count) << count << " " << order[j];
  }
}

TEST(EsOperators, MutatedValueIsClampedToTheSearchRange) {
  TBench t(2, 1);
  TOptIndividual& ind = t.State.Pop[1];
  // A step of 1e6 against the range of ±5 overshoots on any draw of useful size, so each of the 20
  // draws must land exactly on a bound.
  ind.S[1] = 1e6f;
  ind.MutCount = 1;
  for (int j = 0; j < 20; ++j) {
    TParArray<uint8_t> mutated{};
    t.Es.MutateX(ind, mutated);
    EXPECT_TRUE(ind.X[1] == -5.0f || ind.X[1] == 5.0f) << ind.X[1];
  }
}

TEST(EsOperators, StepLimitsJumpToTheSquareRootsOfTheLimits) {
  TBench t(2, 2);
  t.State.SqrtN10 = 14;
  TOptIndividual& ind = t.State.Pop[2];
  ind.S0 = {0, 1, 1};
  ind.Mutations = {0, 1, 1};
  TParArray<uint8_t> mutated{};
  mutated[1] = mutated[2] = 1;
  // d = 1 and not the same direction: factor alpha; one step below 1e-4 x S0, one above 100 x S0.
  ind.LastMutationGen = {0, 3, 3};
  ind.LastSuccessGen = {0, 3, 3};
  ind.S = {0, 0.9e-4f, 200};
  ind.SameDirection = {0, 0, 1};
  t.Es.AdaptSteps(2, mutated);
  EXPECT_NEAR(ind.S[1], 10.0f, 1e-4f);
  EXPECT_NEAR(ind.S[2], 0.01f, 1e-7f);
}

TEST(EsOperators, AdaptStepsBands) {
  // d (generations since the last success) against 10 x sqrt(n) = 14; success history 0.
  struct TBand {
    int32_t d;
    bool same;
    float lastDelta;
    float expectedFactor;  // 0: one of the random factors
  };
  const float a = TEvolutionStrategy::kAlpha;
  // Reading the rows: at d = 1 the direction alone decides between alpha and 1/alpha. At d = 5
  // LastDelta also counts. At d = 20 and 70 the factor is alpha, and at d = 154 the step becomes
  // 0.01.
  const TBand bands[] = {
      {1, false, 0, a},        {1, true, 0, 1 / a},     {5, true, 1.0f, 1 / a},  {5, true, 0.1f, a},
      {5, false, 1.0f, a},     {5, false, 2.0f, 1 / a}, {20, false, 0, a},       {70, false, 0, a},
      {154, false, 0, 0.01f},
  };
  for (const TBand& b : bands) {
    TBench t(2, 1);
    t.State.SqrtN10 = 14;
    t.State.BestIdx = 2;  // the best slot draws nothing and takes the lower factor
    TOptIndividual& ind = t.State.Pop[2];
    ind.S0[1] = 1, ind.S[1] = 1, ind.Mutations[1] = 1;
    ind.LastMutationGen[1] = b.d, ind.LastSuccessGen[1] = 1;
    ind.SameDirection[1] = b.same, ind.LastDelta[1] = b.lastDelta;
    TParArray<uint8_t> mutated{};
    mutated[1] = 1;
    // The random stream must be unchanged afterwards, which shows that the best slot draws no
    // random factor.
    const long double before = t.State.Stream1.State;
    t.Es.AdaptSteps(2, mutated);
    EXPECT_NEAR(ind.S[1], b.expectedFactor, 1e-6f) << "d " << b.d;
    EXPECT_EQ(t.State.Stream1.State, before);
  }
}

TEST(EsOperators, InvertStepsReversesARunOfSteps) {
  TBench t(1, 5);
  TOptIndividual& ind = t.State.Pop[1];
  ind.S = {0, 1, 2, 3, 4, 5};
  const TOptIndividual before = ind;
  // With one individual, the test checks only that the five steps end up as a reordering of the
  // same values, while X and Q are untouched.
  t.Es.InvertSteps();
  std::vector<float> s(ind.S.begin() + 1, ind.S.begin() + 6);
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ind.X, before.X);
  EXPECT_EQ(ind.Q, before.Q);
}

TEST(EsOperators, DiversityCountsExactDuplicates) {
  TBench t(5, 2);
  t.State.Set.Sollvielfalt = 0.6f;
  t.State.Set.nNisch = 0;
  const float x[] = {0, 1, 2, 1, 1, 3};
  for (int i = 1; i <= 5; ++i) t.State.Pop[i].X[1] = x[i];
  // The X pairs are (1,0), (2,0), (1,0), (1,0) and (3,0): 3 distinct out of 5 is 0.6, which does
  // not exceed Sollvielfalt, so diversity counts as low and Variant becomes 1.
  t.Es.DiversityControl();  // 3 distinct of 5 = 0.6 <= 0.6
  EXPECT_TRUE(t.State.LowDiversity);
  EXPECT_EQ(t.State.Variant, 1);
  // Changing slot 4's second parameter makes (1,7) distinct: 4 of 5 is 0.8 > 0.6, which clears the
  // flag and sets Variant back to 0.
  t.State.Pop[4].X[2] = 7;  // 4 distinct
  t.Es.DiversityControl();
  EXPECT_FALSE(t.State.LowDiversity);
  EXPECT_EQ(t.State.Variant, 0);
}

TEST(EsOperators, MarkNichesPrefersLowRatioAndLaterSlotsOnTies) {
  TBench t(4, 1);
  t.State.Set.nNisch = 2;
  t.State.BestQ = 0;
  t.State.BestX[1] = 0;
  // Ratios Q / d^2: 1, 0.25, 0.25, 4.
  const float x[] = {0, 1, 2, 2, 1}, q[] = {0, 1, 1, 1, 4};
  for (int i = 1; i <= 4; ++i) t.State.Pop[i].X[1] = x[i], t.State.Pop[i].Q = q[i];
  // With nNisch 2, the two lowest ratios, slots 2 and 3 at 0.25, become the niche centres.
  t.Es.MarkNiches();
  EXPECT_EQ(t.State.Pop[3].NicheCentre, 1);
  EXPECT_EQ(t.State.Pop[2].NicheCentre, 1);
  EXPECT_EQ(t.State.Pop[1].NicheCentre + t.State.Pop[4].NicheCentre, 0);
  EXPECT_NEAR(t.State.Pop[3].NicheRatio, 0.25f, 1e-6f);
}

// A distance that overflows the float keeps the distance of the slot before it: the far slot
// then has a high ratio and does not become the niche centre.
TEST(EsOperators, MarkNichesKeepsTheLastDistanceWhenOneOverflows) {
  // The ratio here is (Q − BestQ) / d². Slot 2 gives (5 − 1) / 1² = 4. Slot 3's squared distance
  // overflows the float, so slot 2's d² of 1 is reused, giving slot 3 a ratio of (100 − 1) / 1 =
  // 99.
  TBench t(3, 1);
  t.State.Set.nNisch = 1;
  t.State.BestQ = 1;
  t.State.BestX[1] = 2;
  const float x[] = {0, 2, 1, 1e20f}, q[] = {0, 1, 5, 100};
  for (int i = 1; i <= 3; ++i) t.State.Pop[i].X[1] = x[i], t.State.Pop[i].Q = q[i];
  t.Es.MarkNiches();
  EXPECT_EQ(t.State.Pop[2].NicheCentre, 1);
  EXPECT_EQ(t.State.Pop[3].NicheCentre, 0);
  EXPECT_NEAR(t.State.Pop[2].NicheRatio, 4.0f, 1e-5f);
}

}  // namespace
}  // namespace velix::studies
