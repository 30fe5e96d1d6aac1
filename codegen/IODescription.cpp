// The reader of the I/O description file: marker comment, directive lines, the C declaration
// with its parameter kinds, the body up to "/*END*/".
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "codegen/CCodeConfig.h"
#include "codegen/TextFiles.h"
#include "foundation/StringLibrary.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/TextCase.h"

namespace velix::codegen {

namespace {

constexpr size_t kMaxParameters = 200;
constexpr size_t kMaxLineLength = 255;  // the loop looking for markers takes each line up to this many characters

// The number of a directive: its leading digits. The count itself is held up to the 32-bit
// maximum (beyond it, it stays there); the byte the entry keeps is the low 8 bits of the whole
// number, however long.
struct TDirectiveNumber {
  int64_t Value = 0;
  uint8_t Byte = 0;
};

TDirectiveNumber LeadingNumber(const std::string& s) {
  const std::string t = TrimText(s);
  TDirectiveNumber n;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n.Value = std::min<int64_t>(n.Value * 10 + (c - '0'), INT32_MAX);
    n.Byte = static_cast<uint8_t>(n.Byte * 10 + (c - '0'));
  }
  return n;
}

struct TReader {
  const std::vector<std::string>& lines;
  size_t next;  // index of the next line to read
  bool More() const { return next < lines.size(); }
  const std::string& Read() { return lines[next++]; }
};

// Reads the parameter kinds from `line` after its first "(" up to the matching ")", reading on
// where a comment or the list continues. The pattern holds the first 200 parameters; `j`
// counts them all.
void ReadParameters(TReader& r, std::string line, std::string& pattern, int& j) {
  pattern = " ";
  j = 0;
  size_t i = line.find('(') + 1;
  bool inBlockComment = false;
  int depth = 0;  // brackets opened inside the list, e.g. of a function pointer parameter
  for (;;) {
    while (i < line.size()) {
      if (inBlockComment) {
        const auto e = line.find("*/", i);
        if (e == std::string::npos) { i = line.size(); break; }
        inBlockComment = false;
        i = e + 2;
        continue;
      }
      if (line.compare(i, 2, "/*") == 0) { inBlockComment = true; i += 2; continue; }
      if (line.compare(i, 2, "//") == 0) { i = line.size(); break; }
      const char c = line[i++];
      if (c == '(') ++depth;
      if (c == ')' && depth-- == 0) return;
      const bool inPattern = pattern.size() == static_cast<size_t>(j) + 1;
      if (c == '*' && inPattern) pattern.back() = '&';
      if (c == ',') {
        ++j;
        if (pattern.size() < kMaxParameters) pattern += ' ';
      }
    }
    if (!r.More()) return;
    line = r.Read();
    i = 0;
  }
}

}  // namespace

bool TCCodeConfigObject::LoadIODescription(const std::string& fileName) {
  if (fileName.empty()) return false;
  IODescription.clear();
  IODescriptionId = NewIODescriptionId();
  LastIOLookupFailed = false;
  bool any = false;
  std::vector<std::string> lines;
  if (fileName.find('*') == std::string::npos) {
    if (TextFileExists(fileName) && ReadTextLines(fileName, lines)) {
      TReader r{lines, 0};
      while (r.More()) {
        // Only the lines this loop reads are cut; a description reads its own lines whole, so a
        // long declaration keeps its closing bracket.
        const std::string l0 = CutToCharacters(r.Read(), kMaxLineLength);
        const std::string u0 = rtl::AnsiUpperCase(l0);
        const auto open = u0.find("/*");
        if (open == std::string::npos || u0.find("*/", open) == std::string::npos ||
            u0.find("/*END*/") != std::string::npos)
          continue;
        TCCodeIOObject e;
        e.SectionName = u0.substr(open + 2, u0.find("*/", open) - open - 2);
        bool main = false, directive = false, found = false;
        std::string addresses;
        TDirectiveNumber inputs, outputs;
        int j = 0;
        while (r.More()) {
          const std::string l = r.Read();
          const std::string u = rtl::AnsiUpperCase(l);
          if (u.find("/*END*/") != std::string::npos) break;
          const auto colon = l.find(':');
          if (u.find("#USEDADDRESSES") != std::string::npos && colon != std::string::npos) {
            std::string rest = l.substr(colon + 1);
            rest = TrimText(rest.substr(0, rest.find(';')));
            size_t s = 0;
            while (s <= rest.size()) {
              const auto c = rest.find(',', s);
              const std::string item = TrimText(rest.substr(s, c == std::string::npos ? std::string::npos : c - s));
              if (!item.empty()) e.UsedAddresses.push_back(item);
              if (c == std::string::npos) break;
              s = c + 1;
            }
          } else if (u.find("#BITMAP") != std::string::npos && colon != std::string::npos) {
            e.BitmapFile = TrimText(l.substr(colon + 1));
            main = false;
          } else if (u.find("#INPUTS") != std::string::npos && colon != std::string::npos) {
            inputs = LeadingNumber(l.substr(colon + 1));
            main = false, directive = true;
          } else if (u.find("#OUTPUTS") != std::string::npos && colon != std::string::npos) {
            outputs = LeadingNumber(l.substr(colon + 1));
            main = false, directive = true;
          } else if (u.find("#MAINFUNCTION") != std::string::npos && !directive) {
            main = true, directive = true;
          } else {
            const auto paren = u.find('(');
            const auto comment = u.find("/*");
            if (!e.FunctionName.empty() || paren == std::string::npos ||
                (comment != std::string::npos && comment < paren))
              continue;
            if ((!directive || found) && u.find("MAIN") == std::string::npos && !main) continue;
            found = true;
            main = main || u.find("MAIN") != std::string::npos;
            std::string head = TrimRightText(l.substr(0, paren));
            const auto blank = head.find_last_of(" \t*");
            e.FunctionName = blank == std::string::npos ? head : head.substr(blank + 1);
            ReadParameters(r, l, e.ArgumentKinds, j);
          }
        }
        if (!found) continue;
        const std::string where = "Fehler in der IO-Beschreibungsdatei in " + e.SectionName;
        const int refs = static_cast<int>(e.ArgumentKinds.size() - 1 - e.ArgumentKinds.find_last_of(' '));
        const int64_t in = inputs.Value, out = outputs.Value;
        if (in > 0 && refs < in)
          Report(where + " Funktion muß " + std::to_string(in) + " Referenzparameter als letzte(n) Parameter besitzen!",
                 "Hinweis");
        if (in + out > 0 && int64_t{j} + 1 != in + out)
          Report(where + " Funktion muß genau " + std::to_string(in + out) + " Parameter besitzen!", "Hinweis");
        e.InputCount = inputs.Byte;
        e.OutputCount = outputs.Byte;
        e.IsMain = main;
        e.Kind = main ? "main" : in > 0 && out > 0 ? "in-/output" : out > 0 ? "output" : in > 0 ? "input" : "???";
        (void)addresses;
        IODescription.push_back(std::move(e));
        any = true;
      }
    } else {
      ReportMissingFile(fileName);
    }
  }
  TCCodeIOObject none;
  none.SectionName = none.FunctionName = noneText_;
  IODescription.push_back(none);
  IOFileName = fileName;
  return any;
}

}  // namespace velix::codegen
