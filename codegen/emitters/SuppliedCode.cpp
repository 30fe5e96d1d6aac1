#include "codegen/emitters/SuppliedCode.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "codegen/emitters/EmitterSupport.h"
#include "foundation/Split.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextCase.h"

namespace velix::codegen::emitters {

namespace {

constexpr int32_t kToldSize = 500;
constexpr const char* kEol = "<eol>";

bool Has(const std::string& upper, const char* word) { return upper.find(word) != std::string::npos; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t s = 0;
  while (s <= text.size()) {
    const size_t e = text.find_first_of("\r\n", s);
    if (e == std::string::npos) {
      if (s < text.size()) out.push_back(text.substr(s));
      break;
    }
    out.push_back(text.substr(s, e - s));
    s = e + (text.compare(e, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

// The text between the first "(" after `at` and the first ")" after it (`lastClose`: the last
// ")" of the line).
std::string Argument(const std::string& line, size_t at, bool lastClose) {
  const size_t open = line.find('(', at);
  if (open == std::string::npos) return {};
  const size_t close = lastClose ? line.rfind(')') : line.find(')', open + 1);
  if (close == std::string::npos || close < open) return {};
  return line.substr(open + 1, close - open - 1);
}

// Passes 6 and 7: the block's signal expressions in place of "%iN" and "%oN".
void ReplacePlaceholders(TCodeGenerator& g, model::TBlock& b, int32_t index, std::vector<std::string>& lines) {
  std::vector<std::string> in, out;
  g.GetInputExpressions(b, index, in, 1, false);
  g.GetOutputExpressions(b, index, out, 1, false);
  bool noCall = false;
  for (const std::string& l : lines) noCall = noCall || Has(rtl::AnsiUpperCase(l), "#NOFUNCTIONCALL");
  const std::string prefix = noCall ? "" : "&";
  for (std::string& l : lines) {
    l = ReplaceAllNoCase(l, "#NOFUNCTIONCALL", "");
    // From the highest number down, so that "%i12" is not read as "%i1" and a "2".
    for (size_t n = in.size(); n >= 1; --n) l = ReplaceAllNoCase(l, "%i" + std::to_string(n), in[n - 1]);
    for (size_t n = out.size(); n >= 1; --n) l = ReplaceAllNoCase(l, "%o" + std::to_string(n), prefix + out[n - 1]);
  }
}

}  // namespace

int32_t CodeTextMode(int pass, bool parameterAsConstant) {
  return (pass & 0xFFFF) | (parameterAsConstant ? 0x10000 : 0);
}

std::vector<std::string> CollectCodeText(const TCodeSupplier& supplier, int pass, bool parameterAsConstant,
                                         const std::string& blockVariable, const std::function<bool()>& cancelled) {
  std::vector<std::string> lines;
  const int32_t mode = CodeTextMode(pass, parameterAsConstant);
  for (int32_t call = 0;; ++call) {
    char buffer[kToldSize + 1] = {};
    std::snprintf(buffer, sizeof buffer, "%d", call);
    const int32_t more = supplier(mode, buffer, kToldSize);
    buffer[kToldSize] = '\0';  // a supplier that filled the buffer to its end still gives a text
    // The supplier writes in the code page of the plug-in interface: its letters become ours.
    const std::string chunk = rtl::Cp1252ToUtf8(buffer);
    if (pass == 5 && !lines.empty()) {
      lines[0] += kEol + chunk;
    } else {
      const std::vector<std::string> parts = Lines(chunk);  // an empty chunk adds nothing
      lines.insert(lines.end(), parts.begin(), parts.end());
    }
    if (more == 0 || (cancelled && cancelled())) break;
  }
  const std::string spaces = BlanksAsWideAs(blockVariable);
  for (std::string& l : lines) {
    l = ReplaceAllNoCase(l, "#SpaceOfBlckStr", spaces);
    l = ReplaceAllNoCase(l, "#BlckStr", blockVariable);
  }
  return lines;
}

bool ParseCAssign(const std::string& line, TCAssign& out) {
  TStringList items;
  SplitOutsideBrackets(ExtractBracketContent(line), "([{", &items, ",");
  if (items.size() < 4) return false;
  out.Command = rtl::AnsiUpperCase(items[0]);
  // The names exactly as split (blanks kept: a format text keeps its own); the first is used,
  // and more than two are refused.
  out.Names.clear();
  SplitString(ExtractBracketContent(items[1]), out.Names, ",");
  if (out.Names.empty() || out.Names.size() > 2) return false;
  out.DisplayName = items[2];
  // The value is the fourth item alone: a value written with a decimal comma was split at it
  // and keeps its integer part.
  out.Value = items[3];
  return true;
}

namespace {

// The value text as a real: "." or "," as the decimal separator, whichever the text holds alone.
// False when the whole text is no number.
// The program's own number parser: the C library's would follow the locale the environment set
// (a German one reads "1.5" as 1).
bool CAssignReal(const std::string& value, long double& real) {
  std::string number = TrimText(value);
  if (number.find(',') != std::string::npos && number.find('.') == std::string::npos)
    for (char& c : number)
      if (c == ',') c = '.';
  return !number.empty() && rtl::ParseReal(number, real);
}

// The first character of a UTF-8 text (all its bytes); empty for an empty text.
std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return text.substr(0, length);
}

}  // namespace

int32_t ExecuteCAssign(TCodeGenerator& g, const model::TBlock& b, int32_t index, const TCAssign& a) {
  const std::string& name = a.Names[0];
  const std::string& shown = a.DisplayName;
  struct TRow {
    const char* Command;
    int Kind;
    char Value;  // 'r' real, 'i' integer, 's' text, 'c' character
  };
  static const TRow kTable[] = {{"AS_SN", 2, 'r'},     {"AS_CSN", 1, 'r'},    {"AS_FSN", 0, 'r'},
                                {"AS_PN", 3, 'r'},     {"AS_INT", 6, 'i'},    {"AS_CINT", 5, 'i'},
                                {"AS_FINT", 4, 'i'},   {"AS_LONG", 7, 'i'},   {"AS_STRING", 8, 's'},
                                {"AS_CHAR", 9, 'c'},   {"AS_ASSIGN", 10, 's'}, {"AS_CODE", 11, 's'}};
  for (const TRow& r : kTable) {
    if (a.Command.find(r.Command) == std::string::npos) continue;
    long double real = 0;
    if ((r.Value == 'r' || r.Value == 'i') && !CAssignReal(a.Value, real)) {
      g.ErrorCode = 25, g.ErrorDetail = (shown.empty() ? name : shown) + "=" + a.Value;
      return 25;
    }
    // The nearest integer, halves to even; one a 32-bit integer cannot hold is out of range.
    const long double nearest = std::nearbyint(real);
    if (r.Value == 'i' && !(nearest >= INT32_MIN && nearest <= INT32_MAX)) {
      g.ErrorCode = 3, g.ErrorDetail = (shown.empty() ? name : shown) + "=" + a.Value;
      return 3;
    }
    TCValue v;
    switch (r.Value) {
      case 'r': v = static_cast<long double>(static_cast<double>(real)); break;  // inf beyond double: error 3
      case 'i': v = static_cast<int32_t>(nearest); break;
      case 'c': v = FirstCharacter(a.Value); break;
      default: v = a.Value; break;
    }
    g.EmitParameter(r.Kind, &b, v, shown, name, index);
    return 0;
  }
  g.EmitParameter(12, &b, TCValue(a.Command + ": " + shown + " " + a.Value), shown, name, index);
  return 18;
}

int32_t PlaceCodeText(TCodeGenerator& g, model::TBlock& b, int32_t index, int pass, std::vector<std::string> lines) {
  if (pass == 6 || pass == 7) {
    ReplacePlaceholders(g, b, index, lines);
    for (const std::string& l : lines) g.CBody().AddLine(l);
    return g.ErrorCode;
  }
  if (pass == 8) {
    for (const std::string& l : lines) g.CBody().AddLine(l);
    return g.ErrorCode;
  }
  if (pass == 5) {
    std::vector<std::string> pieces;
    for (const std::string& l : lines) {
      size_t s = 0;
      for (size_t e = l.find(kEol); e != std::string::npos; s = e + 5, e = l.find(kEol, s)) pieces.push_back(l.substr(s, e - s));
      pieces.push_back(l.substr(s));
    }
    lines.swap(pieces);
  }
  const bool defines = pass == 0;
  bool header = false;
  for (const std::string& l : lines) {
    const std::string u = rtl::AnsiUpperCase(l);
    if (Has(u, ">CONSTFILE")) {
      header = true;
      continue;
    }
    if (Has(u, ">NORMALFILE")) {
      header = false;
      continue;
    }
    if (pass == 1 && Has(u, "ADDTOINCLUDE")) {
      g.AddInclude(header ? "ConstInclude" : "Include", Argument(l, u.find("ADDTOINCLUDE"), false));
      continue;
    }
    if ((pass == 3 || pass == 4) && Has(u, "WRITEBLOCKFUNCTION")) {
      g.InsertBlock(Argument(l, u.find("WRITEBLOCKFUNCTION"), true));
      if (g.ErrorCode != 0) return g.ErrorCode;
      continue;
    }
    if (pass == 5 && Has(u, "CASSIGN")) {
      const size_t at = u.find("CASSIGN");
      const size_t open = u.find('(', at);
      if (open != std::string::npos && u.find(')', open) != std::string::npos) {
        TCAssign a;
        if (!ParseCAssign(l.substr(at), a)) {
          g.ErrorCode = 18, g.ErrorDetail = l;
          return 18;
        }
        if (const int32_t e = ExecuteCAssign(g, b, index, a); e != 0) return e;
        if (g.ErrorCode != 0) return g.ErrorCode;
        continue;
      }
    }
    if (defines) {
      // The define sections refuse a line they already hold, and the run ends with that.
      try {
        g.Section(header ? "ConstDefine" : "Define").AddLine(l);
      } catch (const TDuplicateLine&) {
        g.ErrorCode = 26, g.ErrorDetail = l;
        return 26;
      }
    } else {
      (header ? g.HeaderBody() : g.CBody()).AddLine(l);
    }
  }
  return g.ErrorCode;
}

int32_t EmitSuppliedCode(TCodeGenerator& g, model::TBlock& b, int32_t index, int pass, const TCodeSupplier& supplier) {
  if (!supplier) return 0;
  std::vector<std::string> lines = CollectCodeText(supplier, pass, g.Settings.ParameterAsConstant,
                                                   TCodeGenerator::StructName(b, index),
                                                   [&g] {
                                                     g.ServeEvents();
                                                     return g.ErrorCode == 23;
                                                   });
  if (lines.empty()) return 0;
  PlaceCodeText(g, b, index, pass, std::move(lines));
  return 0;
}

}  // namespace velix::codegen::emitters
