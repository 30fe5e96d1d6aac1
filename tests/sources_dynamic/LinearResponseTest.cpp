// Step, ramp and sine responses of the linear blocks under each integration method, against
// the tables of tools/make_dynamic_tables.py (scipy: tf2ss realisations, cont2discrete 'zoh',
// the Euler and Runge-Kutta recurrences written there on their own, dlsim for G(z)).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "RunFixture.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/TransFct.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

struct TCase {
  std::string Block, Method, Input;
  long double H = 0;
  int Steps = 0;
  std::map<std::string, long double> P;
  std::vector<long double> Y;
};

std::vector<TCase> LoadCases(const std::string& name) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/sources_dynamic/" + name);
  std::vector<TCase> cases;
  std::string head, values;
  while (std::getline(in, head) && std::getline(in, values)) {
    std::istringstream hs(head), vs(values);
    TCase c;
    std::string word;
    hs >> word >> c.Block >> c.Method >> c.Input;
    double h;
    hs >> h >> c.Steps;
    c.H = h;
    while (hs >> word) {
      const auto eq = word.find('=');
      c.P[word.substr(0, eq)] = std::stold(word.substr(eq + 1));
    }
    double y;
    while (vs >> y) c.Y.push_back(y);
    cases.push_back(std::move(c));
  }
  return cases;
}

long double InputAt(const std::string& input, long double t) {
  if (input == "step") return 1;
  if (input == "ramp") return t;
  return std::sin(2 * t);
}

int MethodOf(const std::string& m) { return m == "euler" ? 0 : m == "rk4" ? 1 : 2; }

void SetTransferFunction(TTransFct& b, std::map<std::string, long double>& p) {
  b.NumDegree = static_cast<int32_t>(p["m"]);
  b.Order = static_cast<int32_t>(p["n"]);
  b.B.fill(0);
  b.A.fill(0);
  for (int i = 0; i <= b.NumDegree; ++i) b.B[i] = p["b" + std::to_string(i)];
  for (int i = 0; i <= b.Order; ++i) b.A[i] = p["a" + std::to_string(i)];
}

model::TBlock* MakeBlock(TMainForm& f, TCase& c) {
  auto& p = c.P;
  if (c.Block == "PT1") {
    auto* b = new TPT1(&f);
    b->K = p["K"], b->T = p["T"];
    return b;
  }
  if (c.Block == "PT2") {
    auto* b = new TPT2(&f);
    b->K = p["K"], b->Zeta = p["Zeta"], b->Omega = p["Omega"];
    return b;
  }
  if (c.Block == "PT1T2") {
    auto* b = new TPT1T2(&f);
    b->K = p["K"], b->T1 = p["T1"], b->T2 = p["T2"];
    return b;
  }
  if (c.Block == "PTN") {
    auto* b = new TPTN(&f);
    b->K = p["K"], b->T = p["T"], b->N = static_cast<int32_t>(p["N"]);
    return b;
  }
  if (c.Block == "DT1") {
    auto* b = new TDT1(&f);
    b->TD = p["TD"], b->T1 = p["T1"];
    return b;
  }
  if (c.Block == "LEADLAG") {
    auto* b = new TLeadLag(&f);
    b->K = p["K"], b->T1 = p["T1"], b->T2 = p["T2"];
    return b;
  }
  if (c.Block == "ALLPASS_1") {
    auto* b = new TAllpass1(&f);
    b->K = p["K"], b->T = p["T"], b->Ka = p["Ka"];
    return b;
  }
  if (c.Block == "ALLPASS_2") {
    auto* b = new TAllpass2(&f);
    b->K = p["K"], b->T = p["T"], b->Zeta = p["Zeta"], b->Omega = p["Omega"];
    return b;
  }
  if (c.Block == "ZTF") {
    auto* b = new TZTransFct(&f);
    SetTransferFunction(*b, p);
    b->T = p["T"];
    return b;
  }
  auto* b = new TTransFct(&f);
  SetTransferFunction(*b, p);
  return b;
}

// Largest deviation in units of the tolerance: `unit` relative, with a floor of 1e-2 of the
// response's peak. The tables are computed in double precision: near zero crossings and in
// the first steps of high-order lags their own rounding (a few 1e-15 of the peak, summed
// over 200 steps) would otherwise exceed a purely relative bound.
long double WorstRatio(const std::vector<long double>& got, const std::vector<long double>& ref,
                       long double unit = 1e-12L) {
  long double peak = 0;
  for (long double r : ref) peak = std::max(peak, std::fabs(r));
  long double worst = 0;
  for (size_t k = 0; k < ref.size(); ++k) {
    const long double scale = std::max(std::fabs(ref[k]), peak * 1e-2L);
    const long double err = std::fabs(got[k] - ref[k]);
    worst = std::max(worst, scale > 0 ? err / (unit * scale) : err);
  }
  return worst;
}

void CheckTable(const std::string& file, size_t expectedCases) {
  auto cases = LoadCases(file);
  ASSERT_EQ(cases.size(), expectedCases) << file;
  for (auto& c : cases) {
    TMainForm form;
    SetRun(form, c.H, c.Steps, c.Method == "none" ? 0 : MethodOf(c.Method));
    const std::string input = c.Input;
    auto* src = Add(form, new TSignal(&form, [input](long double t) { return InputAt(input, t); }));
    model::TBlock* block = Add(form, MakeBlock(form, c));
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, src, 1, block, 1);
    Wire(form, block, 1, probe, 1);
    ASSERT_TRUE(RunSystem(form));
    const auto& y = (*probe)[1];
    ASSERT_EQ(y.size(), c.Y.size()) << c.Block << " " << c.Method << " " << c.Input;
    // The matrix exponential's series stops once its remainder is below 1e-10 / s in the
    // integral over the scaled step s (h = 0.05 itself, h / 8 for the eighth-order lag): H and
    // Phi - I carry up to 2e-10 / s^2 = 5.1e-6 of themselves, which the response keeps (an
    // undamped oscillator adds it up over the steps); 1e-5 allows for that.
    const long double unit = c.Method == "matexp" ? 1e-5L : 1e-12L;
    EXPECT_LE(WorstRatio(y, c.Y, unit), 1.0L) << c.Block << " " << c.Method << " " << c.Input;
  }
}

}  // namespace

TEST(LinearResponses, MatchReferenceTablesForEveryMethodAndInput) {
  CheckTable("linear_responses.txt", 14 * 3 * 3);
}

TEST(LinearResponses, ZTransferFunctionMatchesDlsim) { CheckTable("ztf_responses.txt", 9); }
