// Initial values, state files and documentation texts of the linear blocks.
#include <gtest/gtest.h>

#include <map>

#include "platform/RecordingCanvas.h"

#include "RunFixture.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;
using model::At;

namespace {

// The state-file lines of a block as a key lookup for FileToState.
model::TIniLookup LookupOf(model::TBlock& b) {
  // Writes the block's state lines with true and keeps those that hold "= ", keyed by the text
  // before it; the Type key is added by hand because FileToState checks it (see otherType below).
  std::vector<std::string> lines;
  b.StateToFile(lines, true);
  auto keys = std::make_shared<std::map<std::string, std::string>>();
  for (const auto& l : lines) {
    const auto eq = l.find("= ");
    if (eq != std::string::npos) (*keys)[l.substr(0, eq)] = l.substr(eq + 2);
  }
  (*keys)["Type"] = b.TypeName;
  // Answers only for the block's own section, "Block #" plus its index, and gives an empty string
  // for any other section or unknown key, which FileToState treats as a missing key.
  const std::string section = "Block #" + std::to_string(b.GetIndex());
  return [keys, section](std::string_view s, std::string_view key) {
    if (s != section) return std::string();
    auto it = keys->find(std::string(key));
    return it == keys->end() ? std::string() : it->second;
  };
}

std::string DocOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.WriteParToDocFile(w);
  return w.Bytes();
}

}  // namespace

TEST(InitialValues, OutputsStartAtTheUsersValues) {
  TMainForm form;
  SetRun(form, 0.1L, 1, 0);
  auto* src = Add(form, new TSignal(&form, [](long double) { return 3.0L; }));
  auto* pt1 = Add(form, new TPT1(&form));
  // PT1 with Y0 = 2 and K = 4: the state starts at Y0/K times T, 0.5 * 0.8 = 0.4, as checked
  // below.
  pt1->Y0 = 2, pt1->K = 4, pt1->T = 0.8L;
  auto* pt2 = Add(form, new TPT2(&form));
  pt2->Y0 = 1.5L, pt2->Yp0 = -0.5L, pt2->K = 2, pt2->Omega = 3;
  auto* ptn = Add(form, new TPTN(&form));
  ptn->N = 3, ptn->K = 2, ptn->T = 0.5L;
  At(ptn->X0, 1) = 0.25L;
  auto* ap1 = Add(form, new TAllpass1(&form));
  ap1->K = 2, ap1->T = 0.5L, ap1->Ka = 4;
  At(ap1->X0, 1) = 1;
  auto* ll = Add(form, new TLeadLag(&form));
  ll->K = 3, ll->T1 = 0.5L, ll->T2 = 0.5L;
  auto* tf = Add(form, new TTransFct(&form));
  tf->NumDegree = tf->Order = 2;
  tf->B = {1, 0, 6, 0, 0, 0, 0, 0, 0};
  tf->A = {1, 1, 2, 0, 0, 0, 0, 0, 0};
  for (auto* b : std::vector<model::TBlock*>{pt1, pt2, ptn, ap1, ll, tf}) Wire(form, src, 1, b, 1);
  InitAll(form);
  EXPECT_EQ(pt1->Outputs[1], 2);
  EXPECT_EQ(At(pt1->X, 1), 0.5L * 0.8L);
  EXPECT_EQ(pt2->Outputs[1], 1.5L);
  // The slope: y' = b0 x2.
  EXPECT_NEAR(pt2->B[0] * At(pt2->X, 2), -0.5L, 1e-18L);
  // The PTn output is K/T^n times x1: 2 / 0.5^3 * 0.25 = 4.
  EXPECT_NEAR(ptn->Outputs[1], 2 / 0.125L * 0.25L, 1e-16L);
  // With x1 = 1, b0 = 2/4/0.25 = 2 is the output.
  EXPECT_NEAR(ap1->Outputs[1], 2 / 4.0L / 0.25L, 1e-16L) << "b0 = K/Ka/T/T";
  EXPECT_EQ(ll->Outputs[1], 9) << "T1 = T2 passes K times the input";
  // b2/a2 = 6/2 = 3 times the input 3 gives 9, so a transfer function whose degree equals its
  // order has feed-through and no delay.
  EXPECT_EQ(tf->Outputs[1], 9) << "feed-through b2/a2 of the input at run start";
  EXPECT_FALSE(tf->HasDelay());
  EXPECT_FALSE(ll->HasDelay());
  // With T1 = 0 the lead-lag reports a delay; the following step still gives 9 within 1e-17, the
  // steady value for a constant input.
  ll->T1 = 0;
  EXPECT_TRUE(ll->HasDelay());
  StepAll(form, 1);
  EXPECT_NEAR(ll->Outputs[1], 9, 1e-17L);
}

TEST(StateFiles, StatesComeBackThroughTheirKeys) {
  TMainForm form;
  // Integration method 1 over seven steps, with the rising input 1 + t feeding every block.
  SetRun(form, 0.1L, 7, 1);
  auto* src = Add(form, new TSignal(&form, [](long double t) { return 1 + t; }));
  std::vector<model::TDynamicBlock*> blocks = {
      new TPT1(&form), new TPT2(&form), new TPT1T2(&form), new TPTN(&form),
      new TLeadLag(&form), new TAllpass1(&form), new TAllpass2(&form), new TTransFct(&form)};
  // Order 6 for the PTn and a non-zero T2 for the PT1T2, so the loop below compares six PTn
  // states.
  static_cast<TPTN*>(blocks[3])->N = 6;
  static_cast<TPT1T2*>(blocks[2])->T2 = 0.3L;
  for (auto* b : blocks) {
    Add(form, b);
    Wire(form, src, 1, b, 1);
  }
  ASSERT_TRUE(RunSystem(form));
  for (auto* b : blocks) {
    // The state and output are copied before InitSimulation resets them.
    const model::TVector x = b->X;
    const long double y = b->Outputs[1];
    const auto lookup = LookupOf(*b);
    b->InitSimulation();  // states back at the initial values
    ASSERT_TRUE(b->FileToState(lookup)) << b->TypeName;
    // 15 digits of the general real text; the transfer function writes its states in the
    // settings' real form, 12 digits by default.
    const long double rel = b->TypeId == TTransFct::kTypeId ? 1e-11L : 1e-14L;
    // The tolerance is relative to each value plus one, so states near zero are compared
    // absolutely.
    for (int i = 1; i <= b->Order; ++i)
      EXPECT_NEAR(At(b->X, i), At(x, i), rel * (1 + std::fabs(At(x, i))))
          << b->TypeName << " x" << i;
    if (b->TypeName != "LEADLAG") {  // its own initial-output formula differs by design
      EXPECT_NEAR(b->Outputs[1], y, 10 * rel * (1 + std::fabs(y))) << b->TypeName;
    }
  }
  // A missing key takes the stored initial value.
  auto* pt1 = static_cast<TPT1*>(blocks[0]);
  pt1->Y0 = 0.75L;
  // typeOnly answers only the Type key, so every state key reads as missing and the output comes
  // back as Y0 = 0.75.
  const model::TIniLookup typeOnly = [pt1](std::string_view, std::string_view key) {
    return key == "Type" ? pt1->TypeName : std::string();
  };
  ASSERT_TRUE(pt1->FileToState(typeOnly));
  EXPECT_EQ(pt1->Outputs[1], 0.75L);
  // Answers "PT2" to every key, Type included, so the PT1 refuses the state.
  const model::TIniLookup otherType = [](std::string_view, std::string_view) {
    return std::string("PT2");
  };
  EXPECT_FALSE(pt1->FileToState(otherType));
}

// Each parameter text is a name, "\~=\~" and a value, with items joined by two spaces in the
// block's fixed order; part switches use "\~:\~" with EIN or AUS.
TEST(Documentation, ParameterTextsInOrder) {
  TMainForm form;
  auto* pt2 = Add(form, new TPT2(&form));
  pt2->Zeta = 0.5L;
  EXPECT_EQ(DocOf(*pt2),
            "K\\~=\\~1  Zeta\\~=\\~0.5  w\\~=\\~1  y(t=0)\\~=\\~0  yp(t=0)\\~=\\~0");
  auto* ptn = Add(form, new TPTN(&form));
  EXPECT_EQ(DocOf(*ptn), "K\\~=\\~1  T\\~=\\~1  n\\~=\\~2");
  auto* ud = Add(form, new TUnitDelay(&form));
  // SampleIsStep replaces the sample time with a text naming the step size.
  ud->SampleIsStep = true;
  ud->Y0[1] = 2.5L;
  EXPECT_EQ(DocOf(*ud), "Abtastzeit\\~=\\~Simulationsschrittweite  y(t=0)\\~=\\~2.5");
  auto* pid = Add(form, new TPID(&form));
  // D off, AWMode 1 and Limit on show as D-Anteil AUS and Begrenzung (AWR) EIN; ymin and ymax keep
  // their defaults of ±1.7E38.
  pid->DOn = false, pid->AWMode = 1, pid->Limit = true;
  EXPECT_EQ(DocOf(*pid),
            "KR\\~=\\~1  TN\\~=\\~1  TV\\~=\\~1  TVz\\~=\\~0.001  Anfangswert\\~=\\~0"
            "  ymin\\~=\\~-1.7E38  ymax\\~=\\~1.7E38  P-Anteil\\~:\\~EIN  I-Anteil\\~:\\~EIN"
            "  D-Anteil\\~:\\~AUS  Begrenzung (AWR)\\~:\\~EIN");
  auto* ztf = Add(form, new TZTransFct(&form));
  ztf->T = 0.25L;
  EXPECT_EQ(DocOf(*ztf), "Z\\'E4hlergrad\\~=\\~0  Nennergrad\\~=\\~1  b(0)\\~=\\~1  a(0)\\~=\\~1"
                         "  a(1)\\~=\\~1  Abtastzeit\\~=\\~0.25");
}

TEST(Documentation, AdaptivePidNamesTheVariationItsStepUses) {
  // Input 2 at 3 and KR = 2: multiplied KR 6, added KR 5. With the D part off and KR alone
  // scheduled, the output at run start is KREff * e for e = 1.
  struct TCase {
    uint8_t Variation;
    long double KREff;
    const char* Text;
  } cases[] = {
      {0, 6, "  Parametervariation: multiplikativ"},
      {1, 5, "  Parametervariation: additiv"},
      {2, 5, "  Parametervariation: additiv"},
      {255, 5, "  Parametervariation: additiv"},
  };
  // Variation 0 multiplies, 2 * 3 = 6; each other value tried (1, 2 and 255) adds, 2 + 3 = 5.
  for (const auto& c : cases) {
    TMainForm form;
    SetRun(form, 0.1L, 1, 0);
    auto* e = Add(form, new TSignal(&form, [](long double) { return 1.0L; }));
    auto* k = Add(form, new TSignal(&form, [](long double) { return 3.0L; }));
    auto* ada = Add(form, new TAdaPID(&form));
    ada->Variation = c.Variation;
    ada->KR = 2, ada->DOn = false, ada->IOn = false;
    auto* probe = Add(form, new TProbe(&form));
    Wire(form, e, 1, ada, 1);
    Wire(form, k, 1, ada, 2);
    Wire(form, ada, 1, probe, 1);
    ASSERT_TRUE(RunSystem(form));
    // front() is the value the probe recorded at run start, before any step.
    EXPECT_EQ((*probe)[1].front(), c.KREff) << int(c.Variation);
    const std::string doc = DocOf(*ada);
    // Keeps the substr below in range.
    ASSERT_GE(doc.size(), std::string(c.Text).size());
    EXPECT_EQ(doc.substr(doc.size() - std::string(c.Text).size()), c.Text) << int(c.Variation);
  }
}

TEST(PinLabels, FacesLabelTheirPinsOnScreenAndOnOtherCanvases) {
  TMainForm form;
  auto* resi = Add(form, new TResInt(&form));
  auto* ada = Add(form, new TAdaPID(&form));
  auto* indu = Add(form, new TInduPID(&form));
  auto* ode = Add(form, new TDglSys(&form));
  // Order 2 with states as outputs gives three outputs, labelled y, x1 and x2.
  ode->Order = 2, ode->StatesAsOutputs = true, ode->NumOutputs = 3;
  const std::vector<std::pair<model::TBlock*, std::vector<std::string>>> cases = {
      {resi, {"\"E\"", "\"R\""}},
      {ada, {"\"E\"", "\"P\"", "\"I\"", "\"D\"", "\"S\""}},
      {indu, {"\"w\"", "\"x\"", "\"y\""}},
      {ode, {"\"y\"", "\"x1\"", "\"x2\""}},
  };
  for (const auto& [block, labels] : cases) {
    TRecordingCanvas screen, other;
    // Each block is painted once on the screen path and once through PaintTo, and both canvases
    // must show every label.
    block->Paint(screen, false);
    block->PaintTo(other, 1, 1.0L, 1, 0, 0, true);
    for (const auto& label : labels) {
      EXPECT_NE(screen.Text().find(label), std::string::npos) << block->TypeName << " " << label;
      EXPECT_NE(other.Text().find(label), std::string::npos) << block->TypeName << " " << label;
    }
  }
}
