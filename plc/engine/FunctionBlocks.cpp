/*
 * Each block keeps its parameters in a symbol table of its own. RegisterParameters also enters
 * them in a shared table as "instance.param", using the same variables. Init resets the parameters
 * and the error state. Each Execute call is one scan step, and timers advance their elapsed time
 * by the step width in milliseconds. Counters and edge detectors keep the previous input to find
 * edges between calls.
 */
#include "plc/engine/FunctionBlocks.h"

#include "plc/engine/PlcTexts.h"

namespace velix::plc {

// A step width of 0.01 s gives 10 ms.
int64_t StepMilliseconds(double stepWidth) { return RoundToInt64(static_cast<long double>(stepWidth) * 1000); }

void TFunction::Init(double) {
  Params.ResetToInitialValues();
  ClearErrorState();
}

void TFunction::SetSourceRef(TSourceRefPtr position) {
  Decl = std::move(position);
  for (int i = 0; i < Params.Count(); ++i) Params.GetNamedVar(i)->SetSourceRef(Decl);
}

void TFunction::RegisterParameters(TSPSNamedVars& table) const {
  for (int i = 0; i < Params.Count(); ++i) table.AddShared(Name + "." + Params.GetName(i), Params.GetNamedVar(i));
}

void TFunction::ClearErrorState() {
  Message.clear();
  ErrorFlag = false;
  WarningFlag = false;
}

TSPSVar& TFunction::AddParameter(const char* name, uint8_t type) {
  return Params.AddSymbol(name, type, false)->Value();
}

int TFunctionList::Add(std::unique_ptr<TFunction> instance) {
  Items.push_back(std::move(instance));
  return Count() - 1;
}

int TFunctionList::IndexOfName(const std::string& name) const {
  const std::string key = UpperCase(name);
  for (int i = 0; i < Count(); ++i)
    if (UpperCase(Items[static_cast<size_t>(i)]->InstanceName()) == key) return i;
  return -1;
}

void TFunctionBlockList::InitAll(double stepWidth) {
  for (auto& f : Items) f->Init(stepWidth);
}

// ---- timers --------------------------------------------------------------------------------
TSPSTimer::TSPSTimer(std::string instanceName, uint8_t kind)
    : TFunctionBlock(std::move(instanceName)),
      In(AddParameter("IN", spsBool)),
      Pt(AddParameter("PT", spsTime)),
      Et(AddParameter("ET", spsTime)),
      Q(AddParameter("Q", spsBool)),
      KindCode(kind) {}

void TSPSTimer::Init(double stepWidth) {
  TFunction::Init(stepWidth);
  PrevIn = false;
  StepWidth = stepWidth;
  // With LastPT at 0, the first Execute that sees a non-zero PT checks the preset.
  LastPT = 0;
  // Only the off-delay timer starts with State set, so its first Execute moves ET to PT and no
  // leftover output time remains.
  State = KindCode == kOffDelay;
}

void TSPSTimer::CheckPreset(uint32_t pt, int64_t d) {
  LastPT = pt;
  // A step below half a millisecond leaves no whole step: such a timer cannot work at all.
  ErrorFlag = d <= 0 || pt < d;
  if (ErrorFlag) {
    Message = "Der Funktionsbaustein \"" + Name + "\" kann mit der eingestellten Abtastschrittweite nicht arbeiten!";
    return;
  }
  if (!DeviationWarning) return;
  // With a step of 0.03 s (d=30) and PT of 100 ms, r=10, so a 10 ms deviation is reported. PT of
  // 90 ms gives r=0 and no warning.
  const auto r = static_cast<uint32_t>(pt % static_cast<uint64_t>(d));
  WarningFlag = r != 0;
  if (WarningFlag)
    Message = "Funktionsbaustein \"" + Name + "\" hat bei der Abtastschrittweite " + FormatG(StepWidth) + "s und " +
              Name + ".PT=" + Pt.ValueToText(10) + " eine Abweichung von " + SPSTimeToString(r) + "!";
}

void TSPSTimer::Execute() {
  const int64_t d64 = StepMilliseconds(StepWidth);
  const auto d = static_cast<uint32_t>(d64);
  const bool in = In.GetBool();
  const uint32_t pt = Pt.GetTime();
  // The preset is checked again only when PT differs from the last value checked, not on every
  // call.
  if (pt != LastPT) CheckPreset(pt, d64);
  const bool p = PrevIn;
  switch (KindCode) {
    case kPulse: {
      const bool rise = !p && in;
      // State records that IN has fallen since the pulse began; ET returns to 0 only once the
      // pulse has ended and this is set.
      State = State || (p && !in);
      // With d=10 and PT=30, a rising edge keeps Q TRUE for three calls while ET climbs 10, 20,
      // 30; on the fourth call ET<PT fails and Q drops.
      const bool q = (rise || Q.GetBool()) && Et.GetTime() < pt;
      Q.SetBool(q);
      if (q)
        Et.SetTime(Et.GetTime() + d);
      else if (State) {
        Et.SetTime(0);
        State = false;
      }
      break;
    }
    case kOnDelay:
      // Q is judged before ET grows. With d=10 and PT=30, a held IN sees ET go 0, 10, 20, 30, and
      // Q rises on the fourth call.
      Q.SetBool(in && Et.GetTime() >= pt);
      if (in && Et.GetTime() < pt)
        Et.SetTime(Et.GetTime() + d);
      else if (!in)
        Et.SetTime(0);
      break;
    default:  // off delay
      if (State) {
        Et.SetTime(pt);
        State = false;
      }
      // Q holds after IN falls until ET reaches PT. Once Q is FALSE with IN low, ET is parked at
      // PT so the output cannot restart without IN.
      Q.SetBool(in || (Q.GetBool() && Et.GetTime() < pt));
      if (!in && Et.GetTime() < pt)
        Et.SetTime(Et.GetTime() + d);
      else if (in)
        Et.SetTime(0);
      else if (!Q.GetBool())
        Et.SetTime(pt);
      break;
  }
  PrevIn = in;
}

// ---- counters ------------------------------------------------------------------------------
TSPSCounter::TSPSCounter(std::string instanceName, uint8_t kind)
    : TFunctionBlock(std::move(instanceName)), KindCode(kind) {
  AddParameter("PV", spsInt);
  AddParameter("CV", spsInt);
  if (kind != kDown) {
    AddParameter("CU", spsBool);
    AddParameter("R", spsBool);
    AddParameter("QU", spsBool);
  }
  if (kind != kUp) {
    AddParameter("CD", spsBool);
    AddParameter("LD", spsBool);
    AddParameter("QD", spsBool);
  }
}

void TSPSCounter::Init(double stepWidth) {
  TFunction::Init(stepWidth);
  PrevCU = PrevCD = false;
}

void TSPSCounter::CountUp() {
  // Counting up needs a rising edge on CU and stops once CV reaches PV, so CV never climbs past PV
  // by counting.
  TSPSVar& cv = Param("CV");
  if (!PrevCU && Param("CU").GetBool() && cv.GetInt() < Param("PV").GetInt())
    cv.SetInt(static_cast<int16_t>(cv.GetInt() + 1));
}

void TSPSCounter::CountDown() {
  TSPSVar& cv = Param("CV");
  if (!PrevCD && Param("CD").GetBool() && cv.GetInt() > 0) cv.SetInt(static_cast<int16_t>(cv.GetInt() - 1));
}

void TSPSCounter::Execute() {
  TSPSVar& cv = Param("CV");
  const int16_t pv = Param("PV").GetInt();
  // Reset R wins over load LD, and both win over counting. A CTUD may count up and down on the
  // same call, which cancels out.
  if (KindCode != kDown && Param("R").GetBool())
    cv.SetInt(0);
  else if (KindCode != kUp && Param("LD").GetBool())
    cv.SetInt(pv);
  else {
    if (KindCode != kDown) CountUp();
    if (KindCode != kUp) CountDown();
  }
  // The previous inputs are stored only after counting, so an edge is seen on exactly one call.
  if (KindCode != kUp) {
    PrevCD = Param("CD").GetBool();
    Param("QD").SetBool(cv.GetInt() <= 0);
  }
  if (KindCode != kDown) {
    PrevCU = Param("CU").GetBool();
    Param("QU").SetBool(cv.GetInt() >= pv);
  }
}

// ---- edge detectors ------------------------------------------------------------------------
TSPSTrigger::TSPSTrigger(std::string instanceName, uint8_t kind)
    : TFunctionBlock(std::move(instanceName)), KindCode(kind), PrevClk(kind == kFalling) {
  AddParameter("CLK", spsBool);
  AddParameter("Q", spsBool);
}

void TSPSTrigger::Init(double stepWidth) {
  TFunction::Init(stepWidth);
  PrevClk = false;
}

void TSPSTrigger::Execute() {
  const bool clk = Param("CLK").GetBool();
  // Q is TRUE for a single call after the edge and FALSE again on the next call unless CLK changes
  // back.
  Param("Q").SetBool(KindCode == kRising ? clk && !PrevClk : PrevClk && !clk);
  PrevClk = clk;
}

}  // namespace velix::plc
