/*
 * Emits the functions of one, two and several variables as one C assignment per block, written
 * alike for passes 6 and 7, and pulls in what that line needs in earlier passes: math.h or
 * stdlib.h at pass 1, the fixed-point sine table size and vector at passes 0 and 2, the library's
 * integer blocks at pass 4. Formulas go through FormulaToCExpression and then a textual
 * substitution of the variable names by the input expressions. Fixed-point formula blocks return
 * 13 instead of writing code.
 */
#include "blocks/static_logic/Functions.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/Functions.h"
#include "foundation/CNames.h"

namespace velix::codegen::emitters {

namespace {

// Replaces every `what` (case-insensitive when `anyCase`) by `with`, without rescanning.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with, bool anyCase) {
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string hay = anyCase ? lower(text) : text, needle = anyCase ? lower(what) : what;
  std::string out;
  size_t from = 0;
  // Positions come from the lowered copy but pieces are cut from the original text, which works
  // because tolower keeps the length; from moves past each hit, so inserted text is never searched
  // again: "xx" with x replaced by "x1" gives "x1x1".
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, from)) {
    out += text.substr(from, at - from) + with;
    from = at + needle.size();
  }
  return out + text.substr(from);
}

// The formula as a C expression of the inputs: "exp" kept while the variable names are
// replaced.
std::string FormulaOf(const TCodeGenerator& g, const std::string& formula,
                      const std::vector<std::pair<std::string, std::string>>& names) {
  // exp is hidden as "ezp" first, in any case, so that replacing the variable x leaves the x
  // inside exp alone: a converted "exp(x)" becomes "ezp(x)", then "ezp(in1)", then "exp(in1)"; an
  // "EXP" comes back lower case.
  std::string e = ReplaceAll(FormulaToCExpression(formula, FormulaLiteralSuffix(g)), "exp", "ezp", true);
  for (const auto& [name, expression] : names) e = ReplaceAll(e, name, expression, false);
  return ReplaceAll(e, "ezp", "exp", false);
}

// Floating-point include of the maths functions the generated lines call by their plain names
// (double precision whatever the signal type).
void MathIncludes(TCodeGenerator& g) { g.AddInclude("Include", "<math.h>"); }

int32_t EmitFct1(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<blocks::TFct1&>(b);
  const int type = f.FunctionType;
  const bool floating = g.Format.Floating;
  // No formula form in fixed point: pass 1 reports 13 and every other pass writes nothing.
  if (!floating && type == blocks::TFunctionChoiceBlock::kFormulaType) return pass == 1 ? 13 : 0;
  // Fixed point: the library's integer forms, the sine-based ones over the run's sine table.
  static const char* const kFixedBlocks[] = {"/*sin function*/", "/*cos function*/", "/*tan function*/",
                                             "/*exp function*/", "/*log function*/", nullptr,
                                             nullptr,            "/*sqrt function*/"};
  // Sine, cosine and tangent are the types that use the run's sine table in fixed point.
  const bool sine = type <= 2;
  switch (pass) {
    case 0:
      if (floating && type == 8) g.InsertBlock("/*definitions for floatingpoint*/");
      if (!floating && sine) g.DefineSineVectorSize();
      break;
    case 1:
      if (type == 9) g.AddInclude("Include", "<stdlib.h>");
      else if (floating && type != 5 && type != 6) MathIncludes(g);
      break;
    case 2:
      if (!floating && sine) g.WriteSineVector();
      break;
    case 4:
      // The null entries of square and cube mean no library block; their fixed-point lines use MUL
      // alone.
      if (!floating && type <= 7 && kFixedBlocks[type]) g.InsertBlock(kFixedBlocks[type]);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      const std::string out = s.FirstOut(), x = s.InputOr(0, "0");
      std::string line;
      switch (type) {
        case 0: line = out + (floating ? "=sin(" : "=Sinus(") + x + ");"; break;
        case 1: line = out + (floating ? "=cos(" : "=Cosinus(") + x + ");"; break;
        // Floating point follows the block where the C function has no value or another one:
        // the tangent is 1.7E38 where the cosine vanishes, the root of a negative input 0.
        case 2:
          line = floating ? out + "=(fabs(cos(" + x + "))<=1E-10)?1.7E38:tan(" + x + ");" : out + "=Tangens(" + x + ");";
          break;
        case 3: line = out + (floating ? "=exp(" : "=Expo(") + x + ");"; break;
        // Fixed point calls Loga with the base EXP1 for the logarithm.
        case 4: line = floating ? out + "=(" + x + ">0)?log(" + x + "):0;" : out + "=Loga(" + x + ",EXP1);"; break;
        case 5: line = floating ? out + "=" + x + "*" + x + ";" : out + "=MUL(" + x + ",FracPart," + x + ");"; break;
        case 6:
          line = floating ? out + "=" + x + "*" + x + "*" + x + ";"
                          : out + "=MUL(" + x + ",FracPart,MUL(" + x + ",FracPart," + x + "));";
          break;
        case 7: line = floating ? out + "=(" + x + ">0)?sqrt(" + x + "):0;" : out + "=Sqroot(" + x + ");"; break;
        case 8: line = out + "=" + FormulaOf(g, f.Formula, {{"x", x}}) + ";"; break;
        case 9:
          // Fixed point picks abs for signals of at most 16 bits and labs above, so 32-bit signals
          // call labs.
          line = out + (floating ? "=fabs(" : g.Settings.SignalBitSize <= 16 ? "=abs(" : "=labs(") + x + ");";
          break;
        default: break;
      }
      // Types outside 0 to 9 leave the line empty and add nothing to the body.
      if (!line.empty()) g.CBody().AddLine(line);
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

int32_t EmitFct2(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<blocks::TFct2&>(b);
  const int type = f.FunctionType;
  const bool floating = g.Format.Floating;
  if (!floating && type == blocks::TFunctionChoiceBlock::kFormulaType) return pass == 1 ? 13 : 0;
  switch (pass) {
    case 0:
      // Power, root and formula need the floating-point definitions; types 4 to 8 also need math.h
      // at pass 1.
      if (floating && (type == 4 || type == 5 || type == 8)) g.InsertBlock("/*definitions for floatingpoint*/");
      if (!floating && type == 7) g.DefineSineVectorSize();
      break;
    case 1:
      if (floating && type >= 4 && type <= 8) MathIncludes(g);
      break;
    case 2:
      if (!floating && type == 7) g.WriteSineVector();
      break;
    case 4:
      if (type == 4) g.InsertBlock(floating ? "/*X^Y (floatingpoint)*/" : "/*X^Y*/");
      if (type == 5) g.InsertBlock(floating ? "/*X^(1/Y) (floatingpoint)*/" : "/*X^(1/Y)*/");
      if (!floating && type == 6) g.InsertBlock("/*Sqrt(x^2+y^2)*/");
      if (!floating && type == 7) g.InsertBlock("/*arctan(x/y)*/");
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      const std::string out = s.FirstOut(), x = s.InputOr(0, "0"), y = s.InputOr(1, "0");
      TFileStringList& body = g.CBody();
      switch (type) {
        case 0: body.AddLine(out + "=" + x + "+" + y + ";"); break;
        case 1: body.AddLine(out + "=" + x + "-" + y + ";"); break;
        case 2: body.AddLine(out + "=MUL(" + x + ",FracPart," + y + ");"); break;
        case 3:
          // A zero divisor saturates the output: SignalMin for a negative x, SignalMax otherwise,
          // x = 0 included.
          body.AddLine("if (" + y + "!=0)");
          body.AddLine("  " + out + "=DIV(" + x + ",FracPart," + y + ");");
          body.AddLine("else");
          body.AddLine("  " + out + "=(" + x + "<0)? SignalMin : SignalMax;");
          break;
        case 4: body.AddLine(out + "=x_Pow_y(" + x + "," + y + ");"); break;
        case 5: body.AddLine(out + "=yndSqroot(" + x + "," + y + ");"); break;
        case 6:
          body.AddLine(floating ? out + "=sqrt(" + x + "*" + x + "+" + y + "*" + y + ");"
                                : out + "=xyAbs(" + x + "," + y + ");");
          break;
        case 7:
          if (!floating) {
            // Fixed point hands x and y to Arctan in that order; floating point computes
            // atan(y/x).
            body.AddLine(out + "=Arctan(" + x + "," + y + ");");
            break;
          }
          // At x = 0 the sign of y decides, as in the block (+pi/2 above 0).
          body.AddLine("if (" + x + "!=0)");
          body.AddLine("  " + out + "=atan(" + y + "/" + x + ");");
          body.AddLine("else");
          // At x = 0 a y of 0 or below gives -PI_DIV_2.
          body.AddLine("  " + out + "=(" + y + ">0)? PI_DIV_2 : -PI_DIV_2;");
          break;
        case 8: body.AddLine(out + "=" + FormulaOf(g, f.Formula, {{"x", x}, {"y", y}}) + ";"); break;
        case 9: body.AddLine(out + "=(" + x + ">" + y + ")?" + x + ":" + y + ";"); break;
        case 10: body.AddLine(out + "=(" + x + "<" + y + ")?" + x + ":" + y + ";"); break;
        default: break;
      }
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

int32_t EmitFctn(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  // Only floating point has this block: passes 0 and 1 return 13 in fixed point, later passes
  // write nothing.
  if (!g.Format.Floating) return pass <= 1 ? 13 : 0;
  switch (pass) {
    case 0: g.InsertBlock("/*definitions for floatingpoint*/"); break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      // Only the names x<k> are replaced, from the highest k down so that "x12" is not taken for
      // "x1" and a "2"; the rest of the formula stays as converted.
      std::string e = FormulaToCExpression(static_cast<blocks::TFctn&>(b).Formula, FormulaLiteralSuffix(g));
      // The loop runs from In.size() down to 1; with no inputs it never runs and the formula stays
      // as converted.
      for (size_t k = s.In.size(); k >= 1; --k) e = ReplaceAll(e, "x" + std::to_string(k), s.In[k - 1], false);
      g.CBody().AddLine(s.FirstOut() + "=" + e + ";");
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

// Called from RegisterFunctions, which adds these three to the function blocks.
void RegisterFormulaFunctions(TEmitterTable& t) {
  t.Register(blocks::TFct1::kTypeId, EmitFct1);
  t.Register(blocks::TFct2::kTypeId, EmitFct2);
  t.Register(blocks::TFctn::kTypeId, EmitFctn);
}

}  // namespace velix::codegen::emitters
