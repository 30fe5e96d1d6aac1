/*
 * Emits the characteristic curve and characteristic map blocks. When Settings.ParameterAsConstant
 * is set, the values go into a const table named after the structure with _C appended (the curve's
 * in pass 4, the map's in pass 2), and pass 5 points the structure at that table. Otherwise pass 1
 * includes stdlib.h, and pass 5 emits a malloc and one line for each value. Passes 6 and 7 call
 * the evaluation function, and pass 8 calls the free function.
 */
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/UserCurve.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/Statics.h"

namespace velix::codegen::emitters {

namespace {

// The characteristic curve: points P[0..n] allocated and filled by parameter lines, or a
// constant table the structure points at.
int32_t EmitCurve(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& c = static_cast<blocks::TUserCurve&>(b);
  const bool constant = g.Settings.ParameterAsConstant;
  const std::string v = TCodeGenerator::StructName(b, i), table = v + "_C";
  const int n = c.PointCount;
  TFileStringList& body = g.CBody();
  switch (pass) {
    case 1:
      if (!constant) g.AddInclude("Include", "<stdlib.h>");
      g.AddInclude("Include", "\"statics.h\"");
      break;
    case 2: body.AddLine("MEM_ATTRIBUTE_VAR CHARACCURVEStruct " + v + ";"); break;
    case 4:
      g.InsertBlock("/*Characteristic curve*/");
      if (!constant) break;
      body.AddLine("");
      // The table holds n points, each written as { x, y } with the formats %s, and %s}. A comma
      // follows every point but the last, and the text }; ends the last line.
      body.AddLine("const SVartypPoint " + table + "[" + std::to_string(n) + "]={");
      body.Indent();
      for (int k = 1; k <= n; ++k) {
        body.AddLine("{");
        g.EmitParameter(0, &b, TCValue(c.XValues[static_cast<size_t>(k)]), "", "%s,", i);
        g.EmitParameter(0, &b, TCValue(c.YValues[static_cast<size_t>(k)]), "", "%s}", i);
        if (k < n) body.AppendToLastLine(",");
      }
      body.Unindent();
      body.AppendToLastLine("};");
      break;
    case 5:
      // interpolate is 1 only when Interpolation is 1, and mode is 1 for any nonzero OutputKind.
      PlainLine(g, b, i, "interpolate", c.Interpolation == 1 ? 1 : 0);
      PlainLine(g, b, i, "mode", c.OutputKind != 0 ? 1 : 0);
      // n is one less than the point count, and the malloc takes n+1 points: 5 points write n=4,
      // allocate 5, and fill P[0..4] from XValues and YValues [1..5].
      PlainLine(g, b, i, "n", n - 1);
      if (constant) {
        g.EmitParameter(10, &b, TCValue("(SVartypPoint *)" + table), "P", "P", i);
        break;
      }
      g.EmitParameter(10, &b, TCValue("(SVartypPoint *)malloc(sizeof(SVartypPoint)*(" + v + ".n+1))"), "P", "P", i);
      for (int k = 0; k < n; ++k) {
        RealLine(g, b, i, "P[" + std::to_string(k) + "].x", c.XValues[static_cast<size_t>(k + 1)]);
        RealLine(g, b, i, "P[" + std::to_string(k) + "].y", c.YValues[static_cast<size_t>(k + 1)]);
      }
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      body.AddLine(s.FirstOut() + "=CharacCurve_fct(&" + v + "," + s.InputOr(0, "0") + ");");
      break;
    }
    case 8: body.AddLine("CharacCurve_free(&" + v + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

// The characteristic map: the grid values row by row (x index outer); the call takes the value
// and the outside flag by address.
int32_t EmitMap(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& m = static_cast<blocks::TKennfeld&>(b);
  const bool constant = g.Settings.ParameterAsConstant;
  const std::string v = TCodeGenerator::StructName(b, i), table = v + "_C";
  TFileStringList& body = g.CBody();
  switch (pass) {
    case 1:
      if (!constant) g.AddInclude("Include", "<stdlib.h>");
      g.AddInclude("Include", "\"statics.h\"");
      break;
    case 2:
      body.AddLine("MEM_ATTRIBUTE_VAR FIELDStruct " + v + ";");
      if (!constant) break;
      // The map writes nx*ny values with x as the outer loop and a blank line after each x row.
      // Value (x, y) lands at index (x-1)*ny+(y-1), so for nx=2 and ny=3, value (2,1) is at index
      // 3.
      body.AddLine("const SVartyp " + table + "[" + std::to_string(m.nx * m.ny) + "]={");
      body.Indent();
      body.AddLine("");
      for (int x = 1; x <= m.nx; ++x) {
        for (int y = 1; y <= m.ny; ++y)
          g.EmitParameter(0, &b, TCValue(m.Z(x, y)), "", x == m.nx && y == m.ny ? "%s};" : "%s,", i);
        body.AddLine("");
      }
      body.Unindent();
      break;
    case 4: g.InsertBlock("/*Characteristic Field*/"); break;
    case 5: {
      PlainLine(g, b, i, "interpolate", m.interpolate);
      PlainLine(g, b, i, "nx", m.nx);
      PlainLine(g, b, i, "ny", m.ny);
      RealLine(g, b, i, "xMin", m.xMin);
      RealLine(g, b, i, "xMax", m.xMax);
      RealLine(g, b, i, "yMin", m.yMin);
      RealLine(g, b, i, "yMax", m.yMax);
      // The spacings as the block forms them at run start.
      RealLine(g, b, i, "dx", (m.xMax - m.xMin) / (m.nx - 1));
      RealLine(g, b, i, "dy", (m.yMax - m.yMin) / (m.ny - 1));
      if (constant) {
        g.EmitParameter(10, &b, TCValue("(SVartyp *)" + table), "z", "z", i);
        break;
      }
      body.AddLine(v + ".z=(SVartyp *)malloc(sizeof(SVartyp) * " + v + ".nx * " + v + ".ny);");
      for (int x = 1; x <= m.nx; ++x)
        for (int y = 1; y <= m.ny; ++y)
          RealLine(g, b, i, "z[" + std::to_string(x - 1) + "* " + v + ".ny+" + std::to_string(y - 1) + "]", m.Z(x, y));
      break;
    }
    case 6:
    case 7: {
      TBlockSignals s(g, b, i, false, true);
      while (s.In.size() < 2) s.In.push_back("0");
      while (s.Out.size() < 2) s.Out.push_back("0");  // an unused output: no address
      std::string outs;
      for (const std::string& o : s.Out) outs += (outs.empty() ? "" : ",") + o;
      body.AddLine(CallText("Field_fct(&" + v + ",", s.In, ", " + outs + ");"));
      break;
    }
    // The free call is emitted in both parameter modes.
    case 8: body.AddLine("Field_free(&" + v + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterStaticTables(TEmitterTable& t) {
  t.Register(blocks::TUserCurve::kTypeId, EmitCurve);
  t.Register(blocks::TKennfeld::kTypeId, EmitMap);
}

}  // namespace velix::codegen::emitters
