/*
 * Builds one emitter closure per logic block type from a TLogicForm, which holds what differs
 * between blocks, while Emitter supplies the shared pass pattern. That pattern is a name
 * registration in pass 0 for tagged forms, the digitals.h include, the state structure, the
 * library block, the field lines and the call lines of passes 6 and 7. Same makes forms whose
 * initialising and step calls are one function. Split makes a <stem>_init( call for pass 6 and a
 * <stem>_fct( call for pass 7. The Register functions fill a form, attach its field writer and
 * register the result under the block's type id.
 */
#include "codegen/emitters/Logicals.h"

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Timers.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// What one logic block writes besides the shared pattern: its structure, library block, the
// calls of the initialising and the step function, its registry tag (timers only) and its
// field lines.
struct TLogicForm {
  // Both calls start with "=" and end with "(" because they follow the output name directly, e.g.
  // "=Logic1_fct(".
  std::string Structure, Library, InitCall, StepCall, Tag;
  // Writes the pass 5 lines. Same and Split leave it null, so each registration sets it before
  // Emitter, whose closure calls it in pass 5.
  std::function<void(TCodeGenerator&, TBlock&, int32_t)> Fields;
  // Set only for Logic N.
  bool OneInputALine = false;
  // Inputs the call needs; missing trailing ones read as the low level, as the block reads an
  // unwired input (0 when no minimum).
  size_t Arity = 0;
};

void RawLine(TCodeGenerator& g, const TBlock& b, int32_t i, const std::string& member, const std::string& text) {
  // The text goes in unconverted as the field's value, for symbolic values such as LOWLEVEL.
  g.EmitParameter(6, &b, TCValue(text), member, member, i);
}

// Include, state structure, library block, the fields; passes 6 and 7 the call with the inputs
// after "&" + name.
TEmitter Emitter(const TLogicForm& form) {
  // Captures the form by value, so the registration code can overwrite one TLogicForm for the next
  // block without changing closures already registered.
  return [=](TCodeGenerator& g, TBlock& b, int32_t i, int pass) -> int32_t {
    const std::string v = TCodeGenerator::StructName(b, i);
    switch (pass) {
      case 0:
        // Only forms with a Tag register a name, which here means the three delay timers.
        if (!form.Tag.empty()) g.RegisterName(b, i, form.Tag);
        break;
      case 1: g.AddInclude("Include", "\"digitals.h\""); break;
      case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + form.Structure + " " + v + ";"); break;
      case 4: g.InsertBlock(form.Library); break;
      case 5: form.Fields(g, b, i); break;
      case 6:
      case 7: {
        // Inputs are padded after the signals are read. The JK flip-flop has arity 3, so with one
        // wired input the call gets that input followed by LOWLEVEL twice.
        TBlockSignals s(g, b, i, false, false);
        while (s.In.size() < form.Arity) s.In.push_back("LOWLEVEL");
        const std::string head = s.FirstOut() + (pass == 6 ? form.InitCall : form.StepCall);
        if (!form.OneInputALine) {
          // With no inputs, the structure argument ends the list without a trailing comma.
          g.CBody().AddLine(CallText(head + "&" + v + (s.In.empty() ? "" : ","), s.In));
          break;
        }
        // One input a line, lined up under the text after the call's "(".
        g.CBody().AddLine(head + "&" + v + ",");
        const std::string pad = BlanksAsWideAs(head);
        // The last input closes the call with ");", and every other input line ends in a comma.
        for (size_t k = 0; k < s.In.size(); ++k) g.CBody().AddLine(pad + s.In[k] + (k + 1 < s.In.size() ? "," : ");"));
        break;
      }
      default: break;
    }
    return g.ErrorCode;
  };
}

TLogicForm Same(const std::string& structure, const std::string& library, const std::string& call, size_t arity) {
  // InitCall and StepCall are the same text, so passes 6 and 7 write identical call lines; Tag
  // stays empty and OneInputALine false.
  TLogicForm f{structure, library, call, call, "", nullptr};
  f.Arity = arity;
  return f;
}

TLogicForm Split(const std::string& structure, const std::string& library, const std::string& stem, size_t arity) {
  // The stem "PWM" gives "=PWM_init(" for pass 6 and "=PWM_fct(" for pass 7.
  TLogicForm f{structure, library, "=" + stem + "_init(", "=" + stem + "_fct(", "", nullptr};
  f.Arity = arity;
  return f;
}

template <class T>
T& As(TBlock& b) {
  // Unchecked cast: it holds only because each field writer runs under the type id of the block it
  // casts to.
  return static_cast<T&>(b);
}

void RegisterGates(TEmitterTable& t) {
  const auto mode = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    // The comparator keeps its own Mode, while the three gates read the one of TGateBase.
    const int m = b.TypeId == blocks::TComparator::kTypeId ? As<blocks::TComparator>(b).Mode : As<blocks::TGateBase>(b).Mode;
    PlainLine(g, b, i, "mode", m);
    // Only Logic N writes n, one less than its input count, so a 4-input gate writes n=3.
    if (b.TypeId == blocks::TLogic::kTypeId) PlainLine(g, b, i, "n", b.NumInputs - 1);
  };
  TLogicForm f = Same("LOGIC1Struct", "/*Logic 1*/", "=Logic1_fct(", 0);
  f.Fields = mode;
  t.Register(blocks::TLogic1::kTypeId, Emitter(f));
  // Reassigning f from Same resets Fields, Tag and OneInputALine, so each block sets its field
  // writer again and only Logic N turns on one input a line.
  f = Same("LOGIC2Struct", "/*Logic 2*/", "=Logic2_fct(", 0);
  f.Fields = mode;
  t.Register(blocks::TLogic2::kTypeId, Emitter(f));
  f = Same("LOGICNStruct", "/*Logic N*/", "=LogicN_fct(", 0);
  f.Fields = mode;
  f.OneInputALine = true;
  t.Register(blocks::TLogic::kTypeId, Emitter(f));
  f = Same("COMPARATORStruct", "/*Comparator*/", "=Comparator_fct(", 0);
  f.Fields = mode;
  t.Register(blocks::TComparator::kTypeId, Emitter(f));
}

void RegisterFlipFlops(TEmitterTable& t) {
  TLogicForm f = Split("RS_FLIP_FLOPStruct", "/*RS-flip-flop*/", "RSFlipFlop", 2);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& ff = As<blocks::TRSFlipFlop>(b);
    RawLine(g, b, i, "X0", "LOWLEVEL");
    RawLine(g, b, i, "X1", "LOWLEVEL");
    // Only an InitialLevel of exactly 1 starts high; any other value writes 0 to both Y0 and Y.
    PlainLine(g, b, i, "Y0", ff.InitialLevel == 1 ? 1 : 0);
    PlainLine(g, b, i, "Y", ff.InitialLevel == 1 ? 1 : 0);
    // No field for what S and R high together do: the library's flip-flop toggles then,
    // whatever the block's dialog chose.
    PlainLine(g, b, i, "dynamic", ff.Triggering == 1 ? 1 : 0);
  };
  t.Register(blocks::TRSFlipFlop::kTypeId, Emitter(f));
  // Shared by the D and JK flip-flops, which differ only in structure, call stem and arity, 2
  // against 3.
  const auto clocked = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    RawLine(g, b, i, "X1", "LOWLEVEL");
    PlainLine(g, b, i, "Y", As<blocks::TFlipFlop>(b).InitialLevel == 1 ? 1 : 0);
  };
  f = Split("D_FLIP_FLOPStruct", "/*D-flip-flop*/", "DFlipFlop", 2);
  f.Fields = clocked;
  t.Register(blocks::TDFlipFlop::kTypeId, Emitter(f));
  f = Split("JK_FLIP_FLOPStruct", "/*JK-flip-flop*/", "JKFlipFlop", 3);
  f.Fields = clocked;
  t.Register(blocks::TJKFlipFlop::kTypeId, Emitter(f));
}

void RegisterEdgeBlocks(TEmitterTable& t) {
  TLogicForm f = Split("MONO_FLOPStruct", "/*Mono-flop*/", "MonoFlop", 1);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    RawLine(g, b, i, "X1", "LOWLEVEL");
    RealLine(g, b, i, "Y", 0);
    RealLine(g, b, i, "ET", 0);
    // Y and ET start at 0; only T comes from the block.
    RealLine(g, b, i, "T", As<blocks::TMonoFlop>(b).T);
  };
  t.Register(blocks::TMonoFlop::kTypeId, Emitter(f));
  f = Split("COUNTERStruct", "/*Counter*/", "Counter", 3);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& c = As<blocks::TCounter>(b);
    PlainLine(g, b, i, "MODE", c.Direction);
    RealLine(g, b, i, "INITCOUNTER", c.InitialValue);
  };
  t.Register(blocks::TCounter::kTypeId, Emitter(f));
  f = Same("DISCRIMINATORStruct", "/*Discriminator*/", "=Discriminator_fct(", 1);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& d = As<blocks::TDiscriminator>(b);
    PlainLine(g, b, i, "mode", d.Mode);
    RealLine(g, b, i, "XMIN", d.xMin);
    RealLine(g, b, i, "XMAX", d.xMax);
    RealLine(g, b, i, "ET", 0);
    RealLine(g, b, i, "T", d.TMin);
  };
  t.Register(blocks::TDiscriminator::kTypeId, Emitter(f));
  f = Same("ZERODETECTORStruct", "/*zero-axis crossing detector*/", "=Zerodetector(", 1);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    PlainLine(g, b, i, "MODE", As<blocks::TZeroDetect>(b).Mode);
    RealLine(g, b, i, "X1", 0);
  };
  t.Register(blocks::TZeroDetect::kTypeId, Emitter(f));
  // Arity 0 means no LOWLEVEL padding: the call takes only the inputs TBlockSignals reports.
  f = Split("LOGCHANGEStruct", "/*LogChange*/", "LogChange", 0);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& c = As<blocks::TLogChange>(b);
    PlainLine(g, b, i, "MODE", c.Mode);
    PlainLine(g, b, i, "Y", c.InitialLevel == 1 ? 1 : 0);
  };
  t.Register(blocks::TLogChange::kTypeId, Emitter(f));
}

void RegisterTimers(TEmitterTable& t) {
  TLogicForm f = Split("PWMStruct", "/*PWM*/", "PWM", 1);
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& p = As<blocks::TPWM>(b);
    RealLine(g, b, i, "x0", p.x0);
    RealLine(g, b, i, "T0", p.T0);
  };
  t.Register(blocks::TPWM::kTypeId, Emitter(f));
  const auto single = [](TCodeGenerator& g, TBlock& b, int32_t i) { RealLine(g, b, i, "T1", As<blocks::TSingleDelay>(b).T1); };
  f = Split("ONDELAYStruct", "/*OnDelay*/", "OnDelay", 1);
  // The comma operator sets the tag and then the field writer. OnDelay and OffDelay share one
  // writer that reads T1 through TSingleDelay.
  f.Tag = "OnDelay", f.Fields = single;
  t.Register(blocks::TOnDelay::kTypeId, Emitter(f));
  f = Split("OFFDELAYStruct", "/*OffDelay*/", "OffDelay", 1);
  f.Tag = "OffDelay", f.Fields = single;
  t.Register(blocks::TOffDelay::kTypeId, Emitter(f));
  f = Split("ONOFFDELAYStruct", "/*OnOffDelay*/", "OnOffDelay", 1);
  f.Tag = "OnOffDelay";
  f.Fields = [](TCodeGenerator& g, TBlock& b, int32_t i) {
    auto& d = As<blocks::TOnOffDelay>(b);
    RealLine(g, b, i, "T1", d.T1);
    RealLine(g, b, i, "T2", d.T2);
    // Both mode flags are written as 1 when the block's flag is set and 0 otherwise.
    PlainLine(g, b, i, "ReTrFlag", d.RetriggerMode ? 1 : 0);
    PlainLine(g, b, i, "TrFlag", d.TriggerMode ? 1 : 0);
  };
  t.Register(blocks::TOnOffDelay::kTypeId, Emitter(f));
}

}  // namespace

void RegisterLogicals(TEmitterTable& t) {
  // Gates, flip-flops, edge blocks and timers are registered in turn into the one table.
  RegisterGates(t);
  RegisterFlipFlops(t);
  RegisterEdgeBlocks(t);
  RegisterTimers(t);
}

}  // namespace velix::codegen::emitters
