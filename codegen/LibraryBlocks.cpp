// Library blocks: C text copied from outside library sources (found through the reference file)
// or from the I/O description file, steered by directive lines inside the copied text.
#include <algorithm>

#include "codegen/CodeGenerator.h"
#include "codegen/TextFiles.h"
#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::codegen {

namespace {

// A plain substring test; callers pass the upper-cased line and an upper-case directive, which
// makes the test case-blind.
bool Has(const std::string& u, const char* d) { return u.find(d) != std::string::npos; }

// The comment following `directive` in `line`: from its "/*" to its "*/".
std::string CommentAfter(const std::string& line, const std::string& upper, const char* directive) {
  const auto at = upper.find(directive);
  const auto open = line.find("/*", at);
  if (open == std::string::npos) return {};
  const auto close = line.find("*/", open + 2);
  return line.substr(open, close == std::string::npos ? std::string::npos : close + 2 - open);
}

std::string ReplaceNoCase(const std::string& line, const char* what, const char* with) {
  // Only the first match is replaced, and `what` must be upper case because it is sought in the
  // upper-cased line.
  const auto at = rtl::AnsiUpperCase(line).find(what);
  if (at == std::string::npos) return line;
  return line.substr(0, at) + with + line.substr(at + std::string(what).size());
}

}  // namespace

// The source file and marker of a reference line (upper case); false without a marker.
bool ParseReferenceLine(std::string line, std::string& source, std::string& marker) {
  const auto end = line.find("*/");
  if (end == std::string::npos) return false;
  line = line.substr(end + 2);
  while (!line.empty() && line.back() != '/') line.pop_back();
  size_t s = line.find_first_not_of(" \t");
  line = s == std::string::npos ? std::string() : line.substr(s);
  const auto open = line.find("/*");
  if (open == std::string::npos) return false;
  source = line.substr(0, open);
  while (!source.empty() && (source.back() == ' ' || source.back() == '\t')) source.pop_back();
  marker = line.substr(open);
  return true;
}

void TCodeGenerator::AddInclude(const std::string& section, const std::string& text) {
  Section(section).AddLineOnce("#include " + text);
}

void TCodeGenerator::InsertLibraryBlock(const std::string& name, bool fromIOFile) {
  if (ErrorCode >= 1) return;
  try {
    // The Fcts section doubles as the set of blocks already copied. A repeated name, compared in
    // upper case, throws TDuplicateLine and the block is skipped; this also stops a block that
    // inserts itself.
    Section("Fcts").AddLine(rtl::AnsiUpperCase(name));
  } catch (const TDuplicateLine&) {
    return;  // every library block is copied once per run
  }
  const std::string upperName = rtl::AnsiUpperCase(name);
  ErrorDetail = name;
  std::string source, marker;
  if (!fromIOFile) {
    std::string ref = Settings.ReferenceFileName;
    ErrorDetail = ref + " " + name;
    std::vector<std::string> refLines;
    // Error 16: the file was not found in the search paths or could not be read.
    if (!Form.FindFileInSearchPaths(ref) || !ReadTextLines(ref, refLines)) {
      ErrorCode = 16, ErrorDetail = Settings.ReferenceFileName;
      return;
    }
    bool found = false;
    // The first line that begins with the name, ignoring leading blanks and case, is taken. A
    // matching line without a marker is error 14, reported with its 1-based line number; no
    // matching line at all is error 15.
    for (size_t n = 0; n < refLines.size(); ++n) {
      const std::string u = rtl::AnsiUpperCase(TrimLeftText(refLines[n]));
      if (u.rfind(upperName, 0) != 0) continue;
      if (!ParseReferenceLine(u, source, marker)) {
        ErrorCode = 14;
        ErrorDetail = Settings.ReferenceFileName + " " + name + ": " + std::to_string(n + 1);
        return;
      }
      found = true;
      break;
    }
    if (!found) {
      ErrorCode = 15;
      return;
    }
  } else {
    // When reading from the I/O description file, the name itself is the marker to look for.
    source = Config.IOFileName;
    marker = name;
  }
  ErrorDetail = source + " " + marker;
  std::string path = source;
  std::vector<std::string> lines;
  if (!Form.FindFileInSearchPaths(path) || !ReadTextLines(path, lines)) {
    ErrorCode = 16, ErrorDetail = source;
    return;
  }
  const std::string upperMarker = rtl::AnsiUpperCase(marker);
  size_t n = 0;
  // Copying starts after the first line that holds the marker and is not an insertion or message
  // directive, since those lines carry markers in their comments too. No such line gives error 5.
  for (; n < lines.size(); ++n) {
    const std::string u = rtl::AnsiUpperCase(lines[n]);
    if (Has(u, upperMarker.c_str()) && !Has(u, "#INSERTGLOBALBLOCK") && !Has(u, "#INSERTBLOCK") && !Has(u, "#MESSAGE"))
      break;
  }
  if (n == lines.size()) {
    ErrorCode = 5;
    return;
  }
  // Copied lines and moved define/include lines follow this target: the C body until #>CONSTFILE
  // switches to the header body, and #>NORMALFILE switches back.
  TFileStringList* target = &CBody();
  const bool fromIO = fromIOFile;
  for (++n; n < lines.size(); ++n) {
    std::string l = lines[n];
    std::string u = rtl::AnsiUpperCase(l);
    // A failed inner insertion sets the error; this block's copy goes on with its next line.
    if (Has(u, "#INSERTBLOCK")) {
      // A nested block keeps this block's source kind, while a global block always comes from the
      // reference file.
      InsertLibraryBlock(CommentAfter(l, u, "#INSERTBLOCK"), fromIO);
      continue;
    }
    if (Has(u, "#INSERTGLOBALBLOCK")) {
      InsertLibraryBlock(CommentAfter(l, u, "#INSERTGLOBALBLOCK"), false);
      continue;
    }
    // #LOCALDEFINE stays in place as a #define line. The else keeps that rewritten line from being
    // moved the way a plain #define is.
    if (Has(u, "#LOCALDEFINE")) l = ReplaceNoCase(l, "#LOCALDEFINE", "#define"), u = rtl::AnsiUpperCase(l);
    else if (Has(u, "#DEFINE")) {
      Section(target == &CBody() ? "Define" : "ConstDefine").AddLineOnce(l);
      continue;
    }
    if (Has(u, "#LOCALINCLUDE")) l = ReplaceNoCase(l, "#LOCALINCLUDE", "#include"), u = rtl::AnsiUpperCase(l);
    else if (Has(u, "#INCLUDE") && !Has(u, "/*")) {
      auto open = l.find('<');
      auto close = open == std::string::npos ? std::string::npos : l.find('>', open);
      if (open == std::string::npos) {
        open = l.find('"');
        close = open == std::string::npos ? std::string::npos : l.find('"', open + 1);
      }
      if (open != std::string::npos && close != std::string::npos)
        AddInclude(target == &CBody() ? "Include" : "ConstInclude", l.substr(open, close + 1 - open));
      continue;
    }
    if (Has(u, "#MESSAGE")) {
      std::string text = CommentAfter(l, u, "#MESSAGE");
      for (const char* cut : {"/*", "*/"})
        for (auto p = text.find(cut); p != std::string::npos; p = text.find(cut)) text.erase(p, 2);
      if (emitting_ != nullptr) text = emitting_->BlockName + ": \r\n" + text;
      if (callbacks_.Message) callbacks_.Message(text);
      continue;
    }
    if (Has(u, "#INSERTINITCONTROLCALL")) {
      const auto at = u.find("#INSERTINITCONTROLCALL");
      // The directive's column in the written file, where a letter is one character.
      WriteInvDeltaTInit(static_cast<int>(std::min<size_t>(rtl::Cp1252Length(l.substr(0, at)), 80)));
      // 22 and 18 are the lengths of the directive names, so the text on both sides of a directive
      // is kept around the inserted call.
      WriteControlCall(l.substr(0, at), true, l.substr(at + 22));
      continue;
    }
    if (Has(u, "#INSERTCONTROLCALL")) {
      const auto at = u.find("#INSERTCONTROLCALL");
      WriteControlCall(l.substr(0, at), false, l.substr(at + 18));
      continue;
    }
    if (Has(u, "#INSERTFREECONTROLCALL")) {
      const auto at = u.find("#INSERTFREECONTROLCALL");
      target->AddLine(l.substr(0, at) + FunctionPrefix + "freecontrol()" + l.substr(at + 22));
      continue;
    }
    if (Has(u, "#INSERTINVDELTAT")) l = ReplaceNoCase(l, "#INSERTINVDELTAT", "INVDELTAT"), u = rtl::AnsiUpperCase(l);
    if (Has(u, "#>CONSTFILE")) {
      target = &HeaderBody();
      continue;
    }
    if (Has(u, "#>NORMALFILE")) {
      target = &CBody();
      continue;
    }
    if (Has(u, "#EXTERN")) {
      // Example: "#EXTERN", "int f(int a,", "  int b) {" adds "extern int f(int a,\r\n  int b);"
      // to ConstConst and copies "int f(int a,\r\n  int b) {". Lines before the one holding "("
      // are skipped.
      std::string joined;
      ++n;
      while (n < lines.size() && lines[n].find('(') == std::string::npos) ++n;
      while (n < lines.size() && lines[n].find(')') == std::string::npos) joined += lines[n++] + "\r\n";
      // Running out of lines while looking leaves the loop, which ends in error 6.
      if (n == lines.size()) break;
      const std::string& last = lines[n];
      const auto close = last.find(')');
      const std::string decl = joined + last.substr(0, close + 1);
      Section("ConstConst").AddLineOnce("extern " + decl + ";");
      l = decl + last.substr(close + 1);
      u = rtl::AnsiUpperCase(l);
    }
    if (Has(u, "#USEDADDRESSES:") || Has(u, "#INPUTS:") || Has(u, "#BITMAP") || Has(u, "#OUTPUTS:") ||
        Has(u, "#MAINFUNCTION"))
      continue;
    const auto end = u.find("/*END*/");
    if (end != std::string::npos) {
      target->AddLine(l.substr(0, end));
      return;
    }
    target->AddLine(l);
  }
  // The source ended before "/*END*/": this block's error, also after an inner block's error.
  ErrorCode = 6;
  ErrorDetail = source + " " + marker;
}

}  // namespace velix::codegen
