/*
 * Emits the C code of both controlling element block types with a single function. The block's
 * TypeId selects the suffix "1" or "2", which is used in the structure type, the library block
 * name and the ctrlele call names. The suffix also decides whether the DX dead-zone line is
 * written. Pass 1 adds the include, pass 2 declares the structure, pass 4 inserts the library
 * block, pass 5 writes the parameters, and passes 6 and 7 write the init and step calls.
 */
#include "codegen/emitters/Actuators.h"

#include "blocks/static_logic/Actuators.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

int32_t EmitActuator(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& a = static_cast<blocks::TActuatorBase&>(b);
  const bool second = b.TypeId == blocks::TActuator2::kTypeId;
  const std::string v = TCodeGenerator::StructName(b, i), n = second ? "2" : "1";
  switch (pass) {
    case 1: g.AddInclude("Include", "\"Actuator.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR CTRLELE" + n + "Struct " + v + ";"); break;
    case 4: g.InsertBlock(second ? "/*controlling element II*/" : "/*controlling element I*/"); break;
    case 5:
      // InitValue is 0 when y0 comes from the input, and 1 when the stored y0 is used.
      PlainLine(g, b, i, "InitValue", a.y0FromInput ? 0 : 1);
      RealLine(g, b, i, "YMIN", a.yMin);
      RealLine(g, b, i, "YMAX", a.yMax);
      RealLine(g, b, i, "VNEG", a.vNeg);
      RealLine(g, b, i, "VPOS", a.vPos);
      if (second) RealLine(g, b, i, "DX", static_cast<blocks::TActuator2&>(b).DeadZone);
      RealLine(g, b, i, "Y1", a.y0);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      g.CBody().AddLine(s.FirstOut() + "=ctrlele" + n + (pass == 6 ? "_init(" : "_fct(") + "&" + v + ", &" +
                        s.InputOr(0, "One") + ");");
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterActuators(TEmitterTable& t) {
  t.Register(blocks::TActuator1::kTypeId, EmitActuator);
  t.Register(blocks::TActuator2::kTypeId, EmitActuator);
}

}  // namespace velix::codegen::emitters
