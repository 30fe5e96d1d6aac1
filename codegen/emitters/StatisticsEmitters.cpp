/*
 * Emits C code for the extreme value and statistics blocks, each through one pass-driven function
 * registered under its block type id. Both pick their library block and call from the block's
 * Mode. Both contribute nothing when Mode is beyond the last known entry. The extreme value block
 * writes one call in passes 6 and 7 alike. Statistics calls the _init form in pass 6 and the _fct
 * form in pass 7, checks the window length in pass 1 and frees storage in pass 8.
 */
#include "blocks/static_logic/Statistics.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/Functions.h"

namespace velix::codegen::emitters {

namespace {

// The extreme value: the start value by kind, then the same call in both functions (comparisons
// only, so fixed point too).
int32_t EmitExtremeValue(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  // Mode indexes both tables below: 0 minimum, 1 maximum, 2 absolute minimum, 3 absolute maximum.
  const int kind = static_cast<blocks::TExtrValue&>(b).Mode;
  static const char* const kLibraries[] = {"/*Minimum function*/", "/*Maximum function*/", "/*Absolute minimum function*/",
                                           "/*Absolute maximum function*/"};
  static const char* const kCalls[] = {"=Minimum(", "=Maximum(", "=AbsMinimum(", "=AbsMaximum("};
  // An unknown kind returns 0 in every pass, so the block adds no code and no error.
  if (kind > 3) return 0;
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"function.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR EXTREMWERTStruct " + v + ";"); break;
    case 4: g.InsertBlock(kLibraries[kind]); break;
    case 5:
      // The start value is the one every input passes. A maximum starts at SignalMin, an absolute
      // maximum at zero in the output format, and both minima at SignalMax.
      g.CBody().AddLine(v + (kind == 1 ? ".X0=SignalMin;" : kind == 3 ? ".X0=0" + g.Format.Suffix + ";" : ".X0=SignalMax;"));
      break;
    case 6:
    case 7: {
      TBlockSignals s(g, b, i, false, false);
      while (s.In.size() < 2) s.In.push_back("0");
      // Missing inputs were padded with "0" above, so the call always gets at least two arguments.
      g.CBody().AddLine(CallText(s.FirstOut() + kCalls[kind] + "&" + v + ",", s.In));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// One row per statistics mode: the library block marker for fixed point, the one for floating
// point, and the stem of the C function names.
struct TStatisticForm {
  const char* Fixed;
  const char* Floating;
  const char* Stem;
};

// Library blocks (fixed and floating point) and function stems of the statistics functions 0 to 9.
constexpr TStatisticForm kStatistics[] = {
    {"/*Meanvalue function*/", "/*Meanvalue function (floatingpoint)*/", "Mean"},
    {"/*Absolute meanvalue function*/", "/*Absolute meanvalue function (floatingpoint)*/", "AbsMean"},
    {"/*Standarddeviation*/", "/*Standarddeviation (floatingpoint)*/", "Standdev"},
    {"/*Mean value (window)*/", "/*Mean value (window,floatingpoint)*/", "MeanWindow"},
    {"/*Standarddeviation (window)*/", "/*Standarddeviation (window,floatingpoint)*/", "StanddevWindow"},
    {"/*sum (window)*/", "/*sum (window,floatingpoint)*/", "SumWindow"},
    {"/*square sum (window)*/", "/*square sum (window,floatingpoint)*/", "SquareSumWindow"},
    {"/*Counter (from statistics)*/", "/*Counter (from statistics,floatingpoint)*/", "CountingStat"},
    {"/*Effective Value*/", "/*Effective Value (floatingpoint)*/", "EffectiveValue"},
    {"/*Effective Value (window)*/", "/*Effective Value (window,floatingpoint)*/", "EffectiveValueWindow"},
};

int32_t EmitStatistics(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& st = static_cast<blocks::TStatistics&>(b);
  // A mode outside kStatistics adds nothing in any pass.
  if (st.Mode > 9) return 0;
  const TStatisticForm& form = kStatistics[st.Mode];
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1:
      // The controller runs without end and so fills any window: one longer than a run may keep
      // is refused here, as a run that would fill it refuses it.
      if (blocks::TStatistics::IsWindowMode(st.Mode) && st.WindowLength() > blocks::TStatistics::kMaxWindowSamples) {
        // A window that is too long sets error 29 and skips the include; the error is returned at
        // the end of the pass.
        g.ErrorCode = 29, g.ErrorDetail = blocks::TStatistics::WindowTooLongText();
        break;
      }
      g.AddInclude("Include", "\"function.h\"");
      break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR STATISTICStruct " + v + ";"); break;
    case 4:
      // Only the floating-point form needs <math.h>.
      if (!g.Format.Floating) {
        g.InsertBlock(form.Fixed);
        break;
      }
      g.InsertBlock(form.Floating);
      g.AddInclude("Include", "<math.h>");
      break;
    case 5: RealLine(g, b, i, "T", st.TimeWindow); break;
    case 6:
    case 7: {
      TBlockSignals s(g, b, i, false, false);
      // An open reset input reads high, as the block reads it.
      while (s.In.size() < 2) s.In.push_back(s.In.empty() ? "0" : "HIGHLEVEL");
      // Passes 6 and 7 differ only in the suffix. For example mode 0 gives "Mean_init" in pass 6
      // and "Mean_fct" in pass 7.
      g.CBody().AddLine(CallText(s.FirstOut() + "=" + form.Stem + (pass == 6 ? "_init" : "_fct") + "((STATISTICStruct *)&" + v + ",",
                                 s.In));
      break;
    }
    case 8:
      // Only modes 3 to 6 (MeanWindow to SquareSumWindow) release storage here.
      if (st.Mode >= 3 && st.Mode <= 6) g.CBody().AddLine("Statistic_free(&" + v + ");");
      break;
    default: break;
  }
  // A pass 1 window error reaches the caller through this value.
  return g.ErrorCode;
}

}  // namespace

void RegisterStatistics(TEmitterTable& t) {
  t.Register(blocks::TExtrValue::kTypeId, EmitExtremeValue);
  t.Register(blocks::TStatistics::kTypeId, EmitStatistics);
}

}  // namespace velix::codegen::emitters
