/*
 * Registers one code emitter for each static nonlinear block type. Every emitter is built by
 * StaticEmitter from a TStatic that gives the block's C structure, library block, call text and
 * parameter lines. The generator calls an emitter once per pass with the block and its index. Pass
 * 0 may register a name and the floating-point helpers, 1 adds the include, 2 declares the state
 * variable, 4 inserts the library function, 5 writes the parameters, and 6 and 7 write the same
 * call. Any other pass does nothing, and every pass returns the generator's error code.
 */
#include "codegen/emitters/Statics.h"

#include <functional>

#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

// Tag (pass 0, may be empty), structure, library block, call piece and the pass 5 lines; the
// call "out=<call>&V,in1);" goes into the init and the step function alike.
struct TStatic {
  // Struct is the C type of the block's state variable, Library the marker of the library block
  // inserted in pass 4, and Call the text between the output and the "&" of the call.
  std::string Tag, Struct, Library, Call;
  // Writes the pass 5 parameter lines for block b at index i; it is called only in pass 5.
  std::function<void(TCodeGenerator&, TBlock&, int32_t)> Params;
  bool FloatDefinitions = false;  // pass 0 brings the floating-point helpers
};

// The description is captured by value, so the emitter stays valid after the TStatic passed in is
// gone.
TEmitter StaticEmitter(TStatic m) {
  return [m](TCodeGenerator& g, TBlock& b, int32_t i, int pass) -> int32_t {
    // The C variable of this block instance; passes 2, 6 and 7 all use this one name so the
    // declaration and the calls match.
    const std::string v = TCodeGenerator::StructName(b, i);
    switch (pass) {
      case 0:
        // An empty Tag registers no name, which is how the preload, dead zone and other untagged
        // blocks are built.
        if (!m.Tag.empty()) g.RegisterName(b, i, m.Tag);
        // A non-floating output format gets no helpers even when FloatDefinitions is set.
        if (m.FloatDefinitions && g.Format.Floating) g.InsertBlock("/*definitions for floatingpoint*/");
        break;
      case 1: g.AddInclude("Include", "\"statics.h\""); break;
      case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR " + m.Struct + " " + v + ";"); break;
      case 4: g.InsertBlock(m.Library); break;
      // Params runs here alone, so its lines land in pass 5's output.
      case 5: m.Params(g, b, i); break;
      case 6:
      case 7: {
        const TBlockSignals s(g, b, i, false, false);
        // With output y, variable v and input x this gives "y=Limiter(&v,x);"; InputOr supplies
        // "0" in place of the first input.
        g.CBody().AddLine(s.FirstOut() + m.Call + "&" + v + "," + s.InputOr(0, "0") + ");");
        break;
      }
      default: break;
    }
    // A failure inside any call of this pass surfaces through ErrorCode, not through a separate
    // result.
    return g.ErrorCode;
  };
}

// An unchecked downcast: it relies on each emitter being registered under the type id of the block
// class it casts to.
template <class T>
T& As(TBlock& b) {
  return static_cast<T&>(b);
}

}  // namespace

void RegisterStatics(TEmitterTable& t) {
  // Each registration pairs a block class's kTypeId with the emitter for that class, so As below
  // always sees the matching type.
  t.Register(blocks::TLimiter::kTypeId,
             StaticEmitter({"Limiter", "LIMITERStruct", "/*Limiter*/", "=Limiter(", [](auto& g, auto& b, int32_t i) {
               RealLine(g, b, i, "YMIN", As<blocks::TLimiter>(b).yMin);
               RealLine(g, b, i, "YMAX", As<blocks::TLimiter>(b).yMax);
             }}));
  t.Register(blocks::TPreLoad::kTypeId,
             StaticEmitter({"", "PRELOADStruct", "/*Preload*/", "=Preload(", [](auto& g, auto& b, int32_t i) {
               auto& p = As<blocks::TPreLoad>(b);
               // The last argument is a second label for the line, kept apart from the C member
               // name.
               RealLine(g, b, i, "YN", p.NegOffset, "y_Off-");
               RealLine(g, b, i, "YP", p.PosOffset, "y_Off+");
               RealLine(g, b, i, "K", p.K);
             }}));
  t.Register(blocks::TDeadZone::kTypeId,
             StaticEmitter({"", "DEADZONEStruct", "/*Dead zone*/", "=DeadZone(", [](auto& g, auto& b, int32_t i) {
               auto& d = As<blocks::TDeadZone>(b);
               RealLine(g, b, i, "XMIN", d.xMin);
               RealLine(g, b, i, "XMAX", d.xMax);
               // The output offsets are derived from the gains. For example KIn=1, KOut=0.5 and
               // xMin=-2 give YN=(1-0.5)*(-2)=-1.
               RealLine(g, b, i, "YN", (d.KIn - d.KOut) * d.xMin, "x_min*(K_i-K_a)");
               RealLine(g, b, i, "YP", (d.KIn - d.KOut) * d.xMax, "x_max*(K_i-K_a)");
               RealLine(g, b, i, "KI", d.KIn);
               RealLine(g, b, i, "KA", d.KOut);
             }}));
  t.Register(blocks::TTwoPoint::kTypeId,
             StaticEmitter({"TwoPosElement", "TWOPOSELEMENTStruct", "/*Two-position-element*/", "=TwoPosElement(",
                            [](auto& g, auto& b, int32_t i) {
                              RealLine(g, b, i, "YMIN", As<blocks::TTwoPoint>(b).yMin);
                              RealLine(g, b, i, "YMAX", As<blocks::TTwoPoint>(b).yMax);
                            }}));
  t.Register(blocks::TThreePoint::kTypeId,
             StaticEmitter({"", "THREEPOSELEMENTStruct", "/*Three-position-element*/", "=ThreePosElement(",
                            [](auto& g, auto& b, int32_t i) {
                              auto& p = As<blocks::TThreePoint>(b);
                              RealLine(g, b, i, "XMIN", p.xMin);
                              RealLine(g, b, i, "XMAX", p.xMax);
                              RealLine(g, b, i, "YMIN", p.yMin);
                              RealLine(g, b, i, "YMAX", p.yMax);
                              RealLine(g, b, i, "YMID", p.yMid);
                            }}));
  t.Register(blocks::THysteresis::kTypeId,
             StaticEmitter({"", "HYSTERESISStruct", "/*Hysteresis*/", "=Hysteresis(", [](auto& g, auto& b, int32_t i) {
               auto& h = As<blocks::THysteresis>(b);
               // Half the hysteresis width is written. For example H=0.4 gives H_DIV_2=0.2.
               RealLine(g, b, i, "H_DIV_2", h.H * 0.5L);
               RealLine(g, b, i, "K", h.K);
               RealLine(g, b, i, "YMIN", h.yMin);
               RealLine(g, b, i, "YMAX", h.yMax);
               // The start value divided by the gain is written next to the start value itself.
               RealLine(g, b, i, "Y0_DIV_K", h.y0 / h.K);
               RealLine(g, b, i, "Y0", h.y0);
             }}));
  t.Register(blocks::TTPHyst::kTypeId,
             StaticEmitter({"", "THREEPOSHYSTStruct", "/*Three-position-hysteresis-element*/", "=ThreePosHyst(",
                            [](auto& g, auto& b, int32_t i) {
                              auto& h = As<blocks::TTPHyst>(b);
                              // The four switching thresholds lie half the width around -x0 and
                              // +x0. For example x0=2 and DeltaX=1 give d=0.5, XNMIN=-2.5,
                              // XNMAX=-1.5, XPMIN=1.5 and XPMAX=2.5.
                              const long double d = h.DeltaX * 0.5L;
                              RealLine(g, b, i, "XNMIN", -h.x0 - d);
                              RealLine(g, b, i, "XNMAX", d - h.x0);
                              RealLine(g, b, i, "XPMIN", h.x0 - d);
                              RealLine(g, b, i, "XPMAX", d + h.x0);
                              RealLine(g, b, i, "YA", h.yAP);
                              RealLine(g, b, i, "Y0", h.y0);
                            }}));
  t.Register(blocks::TLinSkal::kTypeId,
             StaticEmitter({"linear_scale", "LINEARSCALEStruct", "/*Linear scale*/", "=linear_scale_fct(",
                            [](auto& g, auto& b, int32_t i) {
                              RealLine(g, b, i, "slope", As<blocks::TLinSkal>(b).a);
                              RealLine(g, b, i, "offset", As<blocks::TLinSkal>(b).b);
                            }}));
  // Built as a named value so that FloatDefinitions can be set afterwards, since the brace list
  // leaves it false.
  TStatic quantizer{"", "QUANTIZERStruct", "/*Quantizer*/", "=Quantizer_fct(", [](auto& g, auto& b, int32_t i) {
                      auto& q = As<blocks::TQuantizer>(b);
                      // The mode, quantization type and bit count go through PlainLine; the
                      // resolution and range go through RealLine.
                      PlainLine(g, b, i, "Mode", q.Mode);
                      PlainLine(g, b, i, "TypOfQuantization", q.QuantMode);
                      PlainLine(g, b, i, "Bits", q.Bits);
                      RealLine(g, b, i, "Res", q.Res);
                      RealLine(g, b, i, "Min", q.Min);
                      RealLine(g, b, i, "Max", q.Max);
                    }};
  // The quantizer is the only block here that brings the floating-point helpers in pass 0.
  quantizer.FloatDefinitions = true;
  t.Register(blocks::TQuantizer::kTypeId, StaticEmitter(quantizer));
  // The characteristic curve and map are registered into the same table.
  RegisterStaticTables(t);
}

}  // namespace velix::codegen::emitters
