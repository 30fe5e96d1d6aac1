// The dynamic blocks' emitters and their C library against the engine: every member in one
// diagram per integration method and number type, compiled with gcc -O2 -Wall -Werror.
#include <clocale>
#include <cstdio>
#include <limits>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/PID.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double Wave(int k) { return std::sin(1.3L * k) + 0.15L * k; }
long double ResetPulse(int k) { return k % 7 == 4 ? 1.0L : 0.0L; }

void BuildDynamics(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* u = c.Source(Wave);
  model::TBlock* reset = c.Source(ResetPulse);
  auto* p = c.Marked(new blocks::TP(f), {u});
  p->KR = 2.5L;
  auto* pt1 = c.Marked(new blocks::TPT1(f), {u});
  pt1->K = 2, pt1->T = 0.5L, pt1->Y0 = 0.25L;
  auto* pt2 = c.Marked(new blocks::TPT2(f), {u});
  pt2->K = 1.5L, pt2->Omega = 3, pt2->Zeta = 0.375L, pt2->Y0 = 0.5L, pt2->Yp0 = -1;
  auto* pt1t2 = c.Marked(new blocks::TPT1T2(f), {u});
  pt1t2->K = 0.75L, pt1t2->T1 = 0.25L, pt1t2->T2 = 0.625L, pt1t2->Y0 = 0.125L, pt1t2->Yp0 = 0.25L;
  auto* ptn = c.Marked(new blocks::TPTN(f), {u});
  ptn->K = 1.25L, ptn->T = 0.375L, ptn->N = 3;
  model::At(ptn->X0, 1) = 0.125L, model::At(ptn->X0, 2) = -0.25L, model::At(ptn->X0, 3) = 0.375L;
  auto* in = c.Marked(new blocks::TInt(f), {u});
  in->TI = 0.5L, in->Y0 = 0.125L, in->YMax = 1.5L, in->YMin = -1;  // reaches the upper limit
  auto* ri = c.Marked(new blocks::TResInt(f), {u, reset});
  ri->TI = 0.75L, ri->Y0 = -0.375L;
  auto* d = c.Marked(new blocks::TD(f), {u});
  d->TV = 0.375L;
  auto* pid = c.Marked(new blocks::TPID(f), {u});
  pid->KR = 1.25L, pid->TN = 0.75L, pid->TV = 0.25L, pid->TVz = 0.0625L, pid->Y0 = 0.125L;
  pid->Limit = true, pid->YMin = -2, pid->YMax = 2, pid->AWMode = 1;
  // A stored anti-windup mode beyond halt and reset leaves the integral part at the limit.
  auto* pidOther = c.Marked(new blocks::TPID(f), {u});
  pidOther->KR = 1.25L, pidOther->TN = 0.75L, pidOther->TV = 0.25L, pidOther->TVz = 0.0625L;
  pidOther->Limit = true, pidOther->YMin = -2, pidOther->YMax = 2, pidOther->AWMode = 3;
  auto* dt = c.Marked(new blocks::TDeadTime(f), {u});
  dt->K = 1.5L, dt->Tt = 0.5L, dt->Y0 = 0.25L;
  auto* ud = c.Marked(new blocks::TUnitDelay(f), {u});
  ud->SampleIsStep = true, ud->Y0[1] = 0.25L;
  // Written as state-space models.
  auto* ap1 = c.Marked(new blocks::TAllpass1(f), {u});
  ap1->K = 1.5L, ap1->T = 0.5L, ap1->Ka = 2;
  auto* ap2 = c.Marked(new blocks::TAllpass2(f), {u});
  ap2->K = 1, ap2->T = 0.25L, ap2->Zeta = 0.5L, ap2->Omega = 2;
  auto* dt1 = c.Marked(new blocks::TDT1(f), {u});
  dt1->TD = 0.5L, dt1->T1 = 0.25L;
  auto* ll = c.Marked(new blocks::TLeadLag(f), {u});
  ll->K = 2, ll->T1 = 0.5L, ll->T2 = 0.25L, ll->X10 = 0.5L;
  auto* tf = c.Marked(new blocks::TTransFct(f), {u});
  tf->Order = 2, tf->NumDegree = 1;
  tf->A[0] = 2, tf->A[1] = 3, tf->A[2] = 1, tf->B[0] = 1, tf->B[1] = 0.5L;
  model::At(tf->X0, 1) = 0.25L, model::At(tf->X0, 2) = -0.5L;
  auto* tf2 = c.Marked(new blocks::TTransFct(f), {u});
  tf2->Order = 2, tf2->NumDegree = 2;
  tf2->A[0] = 5, tf2->A[1] = 2, tf2->A[2] = 1, tf2->B[0] = 1, tf2->B[1] = 0.5L, tf2->B[2] = 0.25L;
  // Discrete, sampled every second step; one strictly proper, one with feed-through.
  auto* zt = c.Marked(new blocks::TZTransFct(f), {u});
  zt->Order = 2, zt->NumDegree = 1, zt->T = 0.2L;
  zt->A[0] = 0.25L, zt->A[1] = -0.5L, zt->A[2] = 1, zt->B[0] = 0.5L, zt->B[1] = 1;
  model::At(zt->X0, 1) = 0.5L;
  auto* zt2 = c.Marked(new blocks::TZTransFct(f), {u});
  zt2->Order = 1, zt2->NumDegree = 1, zt2->T = 0.1L;
  zt2->A[0] = -0.75L, zt2->A[1] = 1, zt2->B[0] = 0.5L, zt2->B[1] = 2;
  // ODE systems with and without an input.
  auto* ode = c.Marked(new blocks::TDglSys(f), {u});
  ode->Order = 2, ode->Equations[1] = "-x1+u1", ode->Equations[2] = "x1-2*X2", ode->OutputFormula = "x2+0.5*x1";
  model::At(ode->X0, 1) = 0.25L, model::At(ode->X0, 2) = -0.5L;
  auto* free = c.Marked(new blocks::TDglSys(f), {});
  free->NumInputs = 0, free->Order = 2, free->Equations[1] = "x2", free->Equations[2] = "-4*x1-0.5*x2";
  free->OutputFormula = "x1";
  model::At(free->X0, 1) = 1;
}

struct TCase {
  const char* Name;
  int Method, FloatType;
  long double Tolerance;  // relative to each output's peak
};

class DynamicsAgainstEngine : public ::testing::TestWithParam<TCase> {};

// Long double under Euler and Runge-Kutta repeats the engine's operations on the same values
// (every parameter dyadic, so its 10-digit text is exact; 1/h an integer): equal to the last
// bit. The matrix exponential balances and stops its series as the engine does.
TEST_P(DynamicsAgainstEngine, EveryMemberFollowsTheEngine) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.1L, tc.Method, tc.FloatType);
  BuildDynamics(c);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 22u);
  c.ExpectClose(tc.Tolerance, tc.Name);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, DynamicsAgainstEngine,
    ::testing::Values(TCase{"EulerLongDouble", 0, 2, 0}, TCase{"RungeKuttaLongDouble", 1, 2, 0},
                      TCase{"MatrixExpLongDouble", 2, 2, 1e-15L}, TCase{"EulerDouble", 0, 1, 1e-12L},
                      TCase{"RungeKuttaDouble", 1, 1, 1e-12L}, TCase{"MatrixExpDouble", 2, 1, 1e-12L},
                      TCase{"RungeKuttaFloat", 1, 0, 1e-5L}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

TEST(DynamicsAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.1L, 0, 1);
  BuildDynamics(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "sanitized");
}

// The text the emitters write, diagram beside the expected lines.
struct TTextCase {
  const char* Name;
  int Method;
  std::function<void(TEngineCompare&)> Build;
  std::vector<std::string> Expected;  // pieces of the C file, in this order
};

class DynamicsText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(DynamicsText, WritesThePartsLines) {
  const TTextCase& tc = GetParam();
  TEngineCompare c(0.1L, tc.Method, 1);
  tc.Build(c);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  ASSERT_EQ(g.Generate(), 0) << g.ErrorText();
  const std::string text = ReadAll(c.Dir / "ctrl.c");
  size_t at = 0;
  for (const std::string& piece : tc.Expected) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << tc.Name << ": " << piece << "\n" << text;
    at = found + piece.size();
  }
  if (std::string(tc.Name) == "TwoPT1") {
    // Include, integration method and library block once.
    for (const char* once : {"#include \"dynamic.h\"", "MEM_ATTRIBUTE void Euler(", "MEM_ATTRIBUTE SVartyp PT1_init("})
      EXPECT_EQ(text.find(once), text.rfind(once)) << once;
  }
}

template <class T>
std::function<void(TEngineCompare&)> One(std::function<void(T&)> set, int inputs = 1) {
  return [set, inputs](TEngineCompare& c) {
    std::vector<model::TBlock*> in;
    for (int k = 0; k < inputs; ++k) in.push_back(c.Source([](int) { return 0.0L; }));
    auto* b = c.Marked(new T(&c.Form), in);
    b->BlockName = "Int";
    set(*b);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Members, DynamicsText,
    ::testing::Values(
        TTextCase{"RungeKuttaIntegrator", 1, One<blocks::TInt>([](auto&) {}),
                  {"MEM_ATTRIBUTE_VAR RKIStruct Int_V1;", "Int_V1.Tn=1;", "Int_V1.y0=0;",
                   "X_VEC[0][0]=RKI_init(&Int_V1,&I_VEC[0][1]);", "X_VEC[0][0]=RKI_fct(&Int_V1,&I_VEC[0][1]);"}},
        TTextCase{"MatrixExpIntegrator", 2, One<blocks::TInt>([](auto&) {}),
                  {"MEM_ATTRIBUTE_VAR IStruct Int_V1;", "X_VEC[0][0]=I_init(&Int_V1,"}},
        TTextCase{"PidPresetAntiWindup", 0, One<blocks::TPID>([](auto& p) { p.AWMode = 1, p.TVz = 0.001L; }),
                  {"X_VEC[0][0]=0;\r\n  Int_V1.POn=1;", "Int_V1.AW=2;", "Int_V1.INVTvz=1000;",
                   "X_VEC[0][0]=PIDT1_init(&Int_V1,&I_VEC[0][0]);"}},
        // Without P and D part the controller has a delay: its input names the previous value.
        TTextCase{"PidIntegralOnlyReadsThePreviousValue", 0,
                  One<blocks::TPID>([](auto& p) { p.POn = false, p.DOn = false; }),
                  {"X_VEC[0][0]=PIDT1_init(&Int_V1,&I_VEC[0][1]);", "X_VEC[0][0]=PIDT1_fct(&Int_V1,&I_VEC[0][1]);"}},
        TTextCase{"PTnMatrixExp", 2, One<blocks::TPTN>([](auto& p) { p.N = 3; }),
                  {"Int_V1.n=3;", "Int_V1.A=(SVartyp *)malloc(sizeof(SVartyp)*Int_V1.n*Int_V1.n);",
                   "Int_V1.CT=(SVartyp *)malloc(sizeof(SVartyp)*Int_V1.n);", "Int_V1.X0[0]=0;", "Int_V1.X0[2]=0;",
                   "PTn_free(&Int_V1);"}},
        TTextCase{"DifferentiatorInitAmongParameters", 0, One<blocks::TD>([](auto&) {}),
                  {"Int_V1.y0=0;\r\n  X_VEC[0][0]=D_init(&Int_V1,&I_VEC[0][1]);", "X_VEC[0][0]=D_fct(&Int_V1,"}},
        TTextCase{"UnitDelayOneChannel", 0,
                  One<blocks::TUnitDelay>([](auto& d) { d.SampleIsStep = true; }, 1),
                  {"static SVartyp UnitDelay_XVec_1[1];", "Int_V1.EqualsDT=1;",
                   "UnitDelay_fct(&Int_V1, UnitDelay_XVec_1, &I_VEC[0][1], &X_VEC[0][0] );"}},
        TTextCase{"ProportionalBlankAndPlainInput", 0, One<blocks::TP>([](auto&) {}),
                  {"X_VEC[0][0]= P_fct(&Int_V1,I_VEC[0][0]);"}},
        TTextCase{"TransferFunctionDefaultEuler", 0, One<blocks::TTransFct>([](auto& t) {
                    t.Order = 1, t.NumDegree = 0, t.A[0] = 1, t.A[1] = 1, t.B[0] = 1;
                    model::At(t.X0, 1) = 0.5L;
                  }),
                  {"Int_V1.n=1;", "Int_V1.A=(SVartyp *)malloc(sizeof(SVartyp)*Int_V1.n);",
                   "Int_V1.X=(SVartyp *)malloc(sizeof(SVartyp)*Int_V1.n);", "Int_V1.CT[0]=1;", "Int_V1.A[0]=-1;",
                   "Int_V1.d=0;", "Int_V1.X[0]=0.5;", "Int_V1.y0=0;", "Transferfct_free(&Int_V1);"}},
        TTextCase{"TransferFunctionLeadingTwoIsNormalised", 0, One<blocks::TTransFct>([](auto& t) {
                    t.Order = 1, t.NumDegree = 0, t.A[0] = 2, t.A[1] = 2, t.B[0] = 2;
                  }),
                  {"Int_V1.CT[0]=1;", "Int_V1.A[0]=-1;", "Int_V1.d=0;"}},
        TTextCase{"TransferFunctionOrder2Balanced", 2, One<blocks::TTransFct>([](auto& t) {
                    t.Order = 2, t.NumDegree = 0, t.A[0] = 400, t.A[1] = 4, t.A[2] = 1, t.B[0] = 400;
                    model::At(t.X0, 2) = 1;
                  }),
                  {"Int_V1.A=(SVartyp *)malloc(sizeof(SVartyp)*Int_V1.n*Int_V1.n);", "Int_V1.A[0*Int_V1.n+0]=",
                   "Int_V1.A[0*Int_V1.n+1]=", "Int_V1.A[1*Int_V1.n+0]=", "Int_V1.A[1*Int_V1.n+1]=", "Int_V1.B[0]=",
                   "Int_V1.B[1]=", "Int_V1.CT[0]=", "Int_V1.CT[1]=", "Int_V1.d=0;", "Int_V1.X[0]=0;", "Int_V1.X[1]="}},
        TTextCase{"LeadLagInitialState", 0, One<blocks::TLeadLag>([](auto& l) { l.X10 = 2, l.K = 4, l.T2 = 3; }),
                  {"Int_V1.n=1;\r\n  Int_V1.CT[0]=", "Int_V1.X[0]=1.5;", "Int_V1.x1=2;"}},
        TTextCase{"OdeExample", 0, One<blocks::TDglSys>([](auto& d) {
                    d.Order = 2, d.Equations[1] = "-x1+u1", d.Equations[2] = "x1-2*x2", d.OutputFormula = "x2";
                    model::At(d.X0, 1) = 0.1L, model::At(d.X0, 2) = 1e-12L;
                  }),
                  {"MEM_ATTRIBUTE_VAR DGLSYSStruct Int_V1;",
                   "MEM_ATTRIBUTE SVartyp Int_fct1(DGLSYSStruct *p,\r\n                               SVartyp *u1)\r\n{\r\n  int i;\r\n"
                   "  p->U[0]=*u1;\r\n  p->XD[0]=-p->X[0]+p->U[0];\r\n  p->XD[1]=p->X[0]-2*p->X[1];\r\n"
                   "  DGLIntMethod(p);\r\n  p->Y=p->XD[1];\r\n  for(i=0; i<2; p->X[i]=p->XD[i], i++);\r\n"
                   "  return p->Y;\r\n}\r\n",
                   "MEM_ATTRIBUTE void Int_free1(DGLSYSStruct *p)", "Int_V1.X[0]=0.1;\r\n  Int_V1.X[1]=1e-12;",
                   "X_VEC[0][0]= Int_fct1(&Int_V1,\r\n                        &I_VEC[0][1]);", "Int_free1(&Int_V1);"}},
        // Without inputs the head and the call close at once (the open forms would not compile);
        // the input array is still allocated, with 0 entries.
        TTextCase{"OdeWithoutInputs", 0, One<blocks::TDglSys>([](auto& d) {
                    d.NumInputs = 0, d.Order = 1, d.Equations[1] = "-x1", d.OutputFormula = "x1";
                  }, 0),
                  {"MEM_ATTRIBUTE SVartyp Int_fct0(DGLSYSStruct *p)\r\n{", "Int_V0.U=(SVartyp *)malloc(sizeof(SVartyp)*0);",
                   "X_VEC[0][0]= Int_fct0(&Int_V0);"}},
        // "x<s>" is replaced from the highest state down with no look at the digits after it.
        TTextCase{"OdeNamesReplacedFromTheHighestNumberDown", 0, One<blocks::TDglSys>([](auto& d) {
                    d.Order = 2, d.Equations[1] = "x1-2*x2+x3+x12", d.Equations[2] = "u1+u12";
                  }),
                  {"p->XD[0]=p->X[0]-2*p->X[1]+x3+p->X[0]2;", "p->XD[1]=p->U[0]+p->U[0]2;"}},
        TTextCase{"TwoPT1", 0,
                  [](TEngineCompare& c) {
                    auto* s = c.Source([](int) { return 0.0L; });
                    c.Marked(new blocks::TPT1(&c.Form), {s})->BlockName = "A";
                    c.Marked(new blocks::TPT1(&c.Form), {s})->BlockName = "B";
                  },
                  {"PT1Struct A_V1;", "PT1Struct B_V3;", "A_V1.K=1;", "A_V1.T=1;", "A_V1.y0=0;", "B_V3.K=1;"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// A parameter that is not finite (the reciprocal of a derivative delay of 0) has no C literal:
// the generation stops with the range error in every floating-point type instead of writing "INF".
TEST(DynamicsText, NonFiniteParameterStopsTheGeneration) {
  for (const int floatType : {0, 1, 2}) {
    TEngineCompare c(0.1L, 0, floatType);
    One<blocks::TPID>([](auto& p) { p.TVz = 0; })(c);
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
    TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
    EXPECT_EQ(g.Generate(), 3) << floatType;
    EXPECT_EQ(g.ErrorDetail.rfind("1/Tvz=", 0), 0u) << g.ErrorDetail;
  }
}

// One PID controller alone, so gcc inlines its library function into the step: every choice
// of parts compiles under -O2 -Wall -Werror and runs clean under the sanitizers (the pure I
// controller has a delay and reads its input's previous value), with the engine's numbers.
TEST(PidAgainstEngine, EveryChoiceOfPartsCompilesCleanAndFollowsTheEngine) {
  for (const int parts : {7, 2, 1, 4, 6}) {
    TEngineCompare c(0.1L, 0, 1);
    auto* pid = c.Marked(new blocks::TPID(&c.Form), {c.Source(Wave)});
    pid->POn = parts & 1, pid->IOn = (parts & 2) != 0, pid->DOn = (parts & 4) != 0;
    pid->KR = 1.25L, pid->TN = 0.75L, pid->TV = 0.25L, pid->TVz = 0.001L, pid->Y0 = 0.125L;
    const std::string error = c.RunSanitized();
    ASSERT_EQ(error, "") << "parts " << parts << ": " << error;
    c.ExpectClose(1e-12L, "parts " + std::to_string(parts));
  }
}

// A fixed-point format wider than a 32-bit signal (stored by hand, kept through the options
// dialog) stops the generation with its message before anything is written; the widest that
// fits generates, and so does floating point whatever bits are stored beside it.
TEST(DynamicsText, FixedPointFormatBeyondThirtyTwoBitsStopsTheGeneration) {
  struct Case {
    int Integer, Fraction, SignalBits;
    int Result;
  } cases[] = {
      {24, 8, 32, 0},   // the widest that fits
      {25, 10, 16, 28}, // 35 bits stored beside a 16-bit signal size
      {33, 0, 32, 28},
      {10, -1, 9, 28},
      {25, 10, 33, 0},  // floating point: the bits are not used
  };
  for (const Case& k : cases) {
    TEngineCompare c(0.1L, 0, 1);
    One<blocks::TPT1>([](auto&) {})(c);
    c.SetFixedPoint(k.Integer, k.Fraction);
    c.Config.Params.SignalBitSize = k.SignalBits;
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
    TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
    const std::string what = std::to_string(k.Integer) + "." + std::to_string(k.Fraction);
    EXPECT_EQ(g.Generate(), k.Result) << what << ": " << g.ErrorText();
    if (k.Result == 0) continue;
    EXPECT_EQ(g.ErrorText(), "Das Festkommaformat mit " + std::to_string(k.Integer) + " Vorkomma- und " +
                                 std::to_string(k.Fraction) +
                                 " Nachkommabits kann nicht erzeugt werden (höchstens 32 Bit).");
    EXPECT_FALSE(std::filesystem::exists(c.Dir / "ctrl.c")) << what;
  }
}

// A method number outside the three the blocks know stops the generation before anything is
// written, with the run's refusal text; the three known ones generate.
TEST(DynamicsText, UnknownIntegrationMethodStopsTheGeneration) {
  for (const int method : {0, 1, 2, 3, 255}) {
    TEngineCompare c(0.1L, method, 0);
    One<blocks::TPT1>([](auto&) {})(c);
    c.Form.IntegrationMethod = static_cast<uint8_t>(method);
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
    TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
    const int result = g.Generate();
    if (method <= 2) {
      EXPECT_EQ(result, 0) << method << ": " << g.ErrorText();
      continue;
    }
    EXPECT_EQ(result, 27) << method;
    EXPECT_EQ(g.ErrorText(), "Das Integrationsverfahren " + std::to_string(method) +
                                 " ist unbekannt. Dieses Programm rechnet mit Euler (0), Runge-Kutta (1) oder "
                                 "Matrixexponential (2): Tragen Sie eine dieser Zahlen als siebten Wert unter "
                                 "[Simulation Parameters] in die Systemdatei ein oder wählen Sie das Verfahren in "
                                 "der Entwicklungsumgebung und speichern Sie das System neu.");
    EXPECT_FALSE(std::filesystem::exists(c.Dir / "ctrl.c")) << method;
  }
}

// The frame's own values have no C literal either when they are not finite (a step size of 0,
// a logic level read as infinite): the range error in floating point as in fixed point.
TEST(DynamicsText, NonFiniteFrameValuesStopTheGeneration) {
  struct TCase {
    const char* Name;
    long double Step, High;
  };
  const long double inf = std::numeric_limits<long double>::infinity();
  const TCase cases[] = {{"step 0", 0, 1}, {"HIGH infinite", 0.1L, inf}, {"HIGH not a number", 0.1L, NAN}};
  for (const TCase& k : cases) {
    for (const int floatType : {0, 2}) {
      TEngineCompare c(0.1L, 0, floatType);
      One<blocks::TP>([](auto&) {})(c);
      c.Config.Params.AsExample = 1;  // the frame's own main function sets INVDELTAT
      c.Form.StepSize = k.Step;
      c.Form.LogicHigh = k.High;
      TScriptedUiServices ui;
      shell::TRunEnvironment env;
      ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
      TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
      EXPECT_EQ(g.Generate(), 3) << k.Name << " " << floatType;
    }
  }
}

// The balanced model of a third-order transfer function whose poles span two decades,
// checked by scipy (tools/check_codegen_statespace.py): ss2tf gives the normalised b/a, the
// eigenvalues are kept, and A is the companion matrix under a diagonal similarity by powers of
// two. The engine comparison above runs such models from initial states.
TEST(StateSpaceWriter, BalancedModelHasTheTransferFunctionScipyComputes) {
  TEngineCompare c(0.01L, 2, 1);
  auto* s = c.Source([](int) { return 0.0L; });
  auto* tf = c.Marked(new blocks::TTransFct(&c.Form), {s});
  tf->BlockName = "G";
  tf->Order = 3, tf->NumDegree = 1;
  tf->A[0] = 2000, tf->A[1] = 2220, tf->A[2] = 222, tf->A[3] = 2, tf->B[0] = 1000, tf->B[1] = 50;  // 2 (s+1)(s+10)(s+100)
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  ASSERT_EQ(g.Generate(), 0) << g.ErrorText();
  std::string out;
  const int status = RunProgram({"/usr/bin/python3", std::string(VELIX_SOURCE_DIR) + "/tools/check_codegen_statespace.py",
                                 c.Dir / "ctrl.c", "G_V1", "3", "1000,50", "2000,2220,222,2"},
                                "", out, c.Dir.Path.string());
  if (out.find("No module named") != std::string::npos) GTEST_SKIP() << out;
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "ok\n");
}

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/static_logic/VarDelay.h"

namespace velix::codegen::test {
namespace {

// The adaptive PID controller in both variation modes, one without P and D part (it then has a
// delay), and the variable delay with a delay time that grows and shrinks.
void BuildAdaptive(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  model::TBlock* u = c.Source(Wave);
  model::TBlock* kr = c.Source([](int k) { return 1 + 0.5L * std::sin(0.4L * k); });
  model::TBlock* tn = c.Source([](int k) { return 0.75L + 0.25L * std::cos(0.3L * k); });
  model::TBlock* tv = c.Source([](int k) { return k < 10 ? 0.5L : 0.25L; });
  model::TBlock* s = c.Source([](int k) { return k < 12 ? 1.5L : 0.75L; });
  for (const auto& [variation, parts] : {std::pair{0, 7}, std::pair{1, 7}, std::pair{0, 2}}) {
    auto* a = c.Marked(new blocks::TAdaPID(f), {u, kr, tn, tv, s});
    a->Variation = static_cast<uint8_t>(variation);
    a->POn = parts & 1, a->IOn = (parts & 2) != 0, a->DOn = (parts & 4) != 0;
    a->KR = 1.25L, a->TN = 0.75L, a->TV = 0.25L, a->TVz = 0.0625L, a->Y0 = 0.125L;
    a->Limit = true, a->YMin = -1.5L, a->YMax = 2, a->AWMode = variation == 0 ? 0 : 1;
  }
  model::TBlock* tt = c.Source([](int k) { return k < 6 ? 0.3L : k < 13 ? 0.7L : 0.2L; });
  auto* vd = c.Marked(new blocks::TVarDelay(f), {u, tt});
  vd->K = 1.5L, vd->y0 = -0.25L;
}

TEST(AdaptiveAgainstEngine, AdaptivePidAndVariableDelayFollowTheEngine) {
  for (const auto& [floatType, tolerance] : {std::pair{2, 0.0L}, std::pair{1, 1e-12L}}) {
    TEngineCompare c(0.1L, 0, floatType);
    BuildAdaptive(c);
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 4u);
    c.ExpectClose(tolerance, "float type " + std::to_string(floatType));
  }
  TEngineCompare c(0.1L, 0, 1);
  BuildAdaptive(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(1e-12L, "sanitized");
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The C library's number formatting under a locale with a decimal comma, for the duration of a
// test; Qt takes the locale from the environment, so a German user's program runs like this.
struct TCommaLocale {
  std::string before;
  bool active = false;
  TCommaLocale() {
    before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_ALL, name) != nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        active = std::string(text) == "0,5";
        if (active) return;
      }
  }
  ~TCommaLocale() { std::setlocale(LC_ALL, before.c_str()); }
};

std::string GenerateOde(long double x1, long double x2, int& error) {
  TEngineCompare c(0.1L, 0, 1);
  One<blocks::TDglSys>([&](auto& d) {
    d.Order = 2, d.Equations[1] = "-x1+u1", d.Equations[2] = "x1", d.OutputFormula = "x2";
    model::At(d.X0, 1) = x1, model::At(d.X0, 2) = x2;
  })(c);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  if (!shell::ComputeEvalOrder(c.Form, ui, env)) return "no order";
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  error = g.Generate();
  return error == 0 ? ReadAll(c.Dir / "ctrl.c") : g.ErrorDetail;
}

// The initial states of an ODE system are written with a decimal point whatever the locale
// ("0,1" would be a comma expression that compiles to 0); a state that is not finite has no C
// literal and stops the generation with the range error.
TEST(DynamicsText, OdeInitialStatesIgnoreTheLocaleAndMustBeFinite) {
  const TCommaLocale comma;
  if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma installed";
  int error = -1;
  const std::string text = GenerateOde(0.1L, -2.5e-12L, error);
  ASSERT_EQ(error, 0) << text;
  EXPECT_NE(text.find("Int_V1.X[0]=0.1;\r\n  Int_V1.X[1]=-2.5e-12;"), std::string::npos) << text;
  struct Case { long double x1, x2; const char* detail; };
  const Case cases[] = {{std::numeric_limits<long double>::infinity(), 0, "X[0]="},
                        {0, std::numeric_limits<long double>::quiet_NaN(), "X[1]="}};
  for (const Case& k : cases) {
    const std::string detail = GenerateOde(k.x1, k.x2, error);
    EXPECT_EQ(error, 3) << detail;
    EXPECT_EQ(detail.rfind(k.detail, 0), 0u) << detail;
  }
}

}  // namespace
}  // namespace velix::codegen::test
