/*
 * Loads, saves and resets the settings of the C-code generator. LoadFromFile sets the defaults for
 * an absent file; otherwise it reads the lines and passes them to ReadSettings. ReadSettings
 * treats the text as keyed when the first line has an "=" after its first character, and as
 * positional otherwise. It fills a copy of the object and assigns it back only after every number
 * has parsed, then loads the I/O description and the identifier list into the updated object.
 * WriteSettings always writes the keyed form, and boxes go through the optional ShowMessage and
 * MessageText callbacks.
 */
#include "codegen/CCodeConfig.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>

#include "codegen/TextFiles.h"
#include "foundation/StringLibrary.h"
#include "foundation/TextUtils.h"
#include "platform/SystemErrorText.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"

namespace velix::codegen {

namespace {

// Takes the whole trimmed text as a 32-bit integer, allowing one leading "+" because from_chars
// does not accept it. " +12 " gives 12, while "", "+", "12a" and values out of int32 range give
// nullopt.
std::optional<int32_t> ParseInt(const std::string& text) {
  const std::string t = TrimText(text);
  int32_t v = 0;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (!t.empty() && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (t.empty() || ec != std::errc() || p != e) return std::nullopt;
  return v;
}

// Replaces the extension of the file-name part, or appends `ext` when that part has no dot.
// "dir/a.c" gives "dir/a.par", and "d.x/a" gives "d.x/a.par" because the only dot lies before the
// last slash.
std::string WithExtension(const std::string& name, const std::string& ext) {
  const auto slash = name.find_last_of("/\\");
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

// The value of `key` (compared without regard to case) in keyed lines; nullopt when missing.
std::optional<std::string> Lookup(const std::vector<std::string>& lines, const std::string& key) {
  const std::string k = rtl::AnsiUpperCase(key);
  for (const std::string& l : lines) {
    const auto eq = l.find('=');
    // Only the text before the first "=" is upper-cased and compared, and the first matching line
    // wins. The value is everything after that "=", so further "=" signs and spaces are kept.
    if (eq != std::string::npos && rtl::AnsiUpperCase(l.substr(0, eq)) == k) return l.substr(eq + 1);
  }
  return std::nullopt;
}

// The generator computes 2^F - 1 and the shifts by F in 64-bit integers: a negative F or one
// beyond 62 gives no defined mask, table or unit, so such a file is refused like a number that
// cannot be converted.
bool FractionPartHeld(int32_t f) { return f >= 0 && f <= 62; }

}  // namespace

// A shared atomic counter that is pre-incremented, so the first id is 1 and concurrent callers
// never receive the same number.
uint64_t NewIODescriptionId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Each object takes a fresh id, and its list starts with only the "none" entry, whose section and
// function names are `noneText`.
TCCodeConfigObject::TCCodeConfigObject(std::string noneText)
    : IODescriptionId(NewIODescriptionId()), noneText_(std::move(noneText)) {
  TCCodeIOObject none;
  none.SectionName = none.FunctionName = noneText_;
  IODescription.push_back(none);
}

void TCCodeConfigObject::Report(const std::string& text, const std::string& caption) const {
  // With no ShowMessage set, the report is dropped without any other effect.
  if (ShowMessage) ShowMessage(text, caption, MB_OK | MB_ICONERROR);
}

void TCCodeConfigObject::ReportMissingFile(const std::string& fileName) const {
  // MessageText supplies the texts when it is set; otherwise the resource strings are used.
  const auto text = [this](int id) { return MessageText ? MessageText(id) : LoadResString(id); };
  Report(text(1241) + "\r\n" + fileName, text(1002));
}

void TCCodeConfigObject::SetDefaults(const std::string& currentDir) {
  const std::string dir = currentDir.empty() || currentDir.back() == '/' ? currentDir : currentDir + "/";
  Params = TCCodeParameterstruct{};
  Params.CFileName = dir + "*.c";
  Params.ConstFileName = dir + "*.h";
  Params.ParameterFileName = dir + "*.par";
  ParameterIdentifierFileName = "*.lst";
  ParamIdents.clear();
  IOFileName = "*.c";
  LoadIODescription(IOFileName);
  QueryCommandLine = 1;
}

std::string TCCodeConfigObject::LoadFromFile(const std::string& name, const std::string& currentDir) {
  std::vector<std::string> lines;
  // An absent file is not an error: the settings become the defaults, and the name is still
  // remembered as the settings file.
  if (!TextFileExists(name)) {
    SetDefaults(currentDir);
    SettingsFileName = name;
    return {};
  }
  // There, but not readable (a folder, no permission): the settings stay as they are and the
  // caller shows why.
  int reason = 0;
  // A failed read that gives no reason is reported with EIO, so the message always carries a
  // system text.
  if (!ReadTextLines(name, lines, &reason))
    return "E/A-Fehler: Datei \"" + name + "\" kann nicht gelesen werden (" +
           SystemErrorText(reason == 0 ? EIO : reason) + ")";
  std::string error = ReadSettings(lines);
  // SettingsFileName changes only when ReadSettings accepted the lines.
  if (error.empty()) SettingsFileName = name;
  return error;
}

std::string TCCodeConfigObject::ReadSettings(const std::vector<std::string>& lines) {
  // All changes go into `next`. Every early return therefore leaves this object exactly as it was.
  TCCodeConfigObject next = *this;
  TCCodeParameterstruct& p = next.Params;
  // A first line starting with "=" or lacking one selects the positional form.
  const bool keyed = !lines.empty() && lines[0].find('=') != std::string::npos && lines[0].find('=') > 0;
  if (keyed) {
    struct NumKey { const char* key; int32_t* field; };
    int32_t asConst = 0;
    // Every numeric key must be present and parse. ParameterAsConstant goes through an int, and
    // any non-zero value means true.
    const NumKey numbers[] = {{"IntegerPart", &p.IntegerPart},   {"FractionPart", &p.FractionPart},
                              {"SignalBitSize", &p.SignalBitSize}, {"FloatType", &p.FloatType},
                              {"AsExample", &p.AsExample},       {"Modus", &p.Modus},
                              {"ParameterAsConstant", &asConst}, {"QueryCommandLine", &next.QueryCommandLine}};
    for (const NumKey& n : numbers) {
      const auto v = Lookup(lines, n.key);
      const auto i = v ? ParseInt(*v) : std::nullopt;
      // FractionPart must also lie between 0 and 62. Otherwise the message names the key just as
      // for text that is not a number.
      if (!i || (n.field == &p.FractionPart && !FractionPartHeld(*i)))
        return std::string("Ungültiger oder fehlender Zahlenwert für \"") + n.key + "\"";
      *n.field = *i;
    }
    p.ParameterAsConstant = asConst != 0;
    p.ReferenceFileName = Lookup(lines, "ReferenceFileName").value_or("");
    p.CFileName = Lookup(lines, "C-FileName").value_or("");
    p.ConstFileName = Lookup(lines, "Const-FileName").value_or("");
    p.MainFctName = Lookup(lines, "main-FctName").value_or("");
    const auto par = Lookup(lines, "ParameterFileName");
    // A missing or empty ParameterFileName is derived from the C file name, so "ctrl.c" gives
    // "ctrl.par".
    p.ParameterFileName = par && !par->empty() ? *par : WithExtension(p.CFileName, ".par");
    next.CommandLines.clear();
    // Keys 0 to 9 are all tried, even with gaps. Missing or empty ones are skipped, so the later
    // command lines move up in the list.
    for (int n = 0; n <= 9; ++n) {
      const auto c = Lookup(lines, "ComandLine" + std::to_string(n));
      if (c && !c->empty()) next.CommandLines.push_back(*c);
    }
    // A positional file may hold more than ten command lines, and saving writes every one: the
    // numbers after 9 are read on as long as they follow without a gap, so none is lost.
    for (int n = 10;; ++n) {
      const auto c = Lookup(lines, "ComandLine" + std::to_string(n));
      // The first missing number ends the loop. A key with an empty value does not end it, but its
      // value is not kept.
      if (!c) break;
      if (!c->empty()) next.CommandLines.push_back(*c);
    }
    *this = std::move(next);
    // Both lists are loaded after the assignment, and their results do not change the empty
    // (successful) return.
    LoadIODescription(Lookup(lines, "IO_Filename").value_or(""));
    LoadParamIdentFile(Lookup(lines, "ParameterIdentifierFileName").value_or(""));
    return {};
  }
  if (lines.size() < 11)
    return "Die Konfigurationsdatei hat nur " + std::to_string(lines.size()) + " Zeilen (mindestens 11)";
  struct NumLine { int line; int32_t* field; };
  const NumLine numbers[] = {{0, &p.IntegerPart}, {1, &p.FractionPart}, {2, &p.SignalBitSize},
                             {6, &p.AsExample},   {7, &p.Modus},        {static_cast<int>(lines.size()) - 1, &next.QueryCommandLine}};
  for (const NumLine& n : numbers) {
    const auto i = ParseInt(lines[n.line]);
    if (!i || (n.field == &p.FractionPart && !FractionPartHeld(*i)))
      return "Ungültiger Zahlenwert in Zeile " + std::to_string(n.line + 1);
    *n.field = *i;
  }
  p.ReferenceFileName = lines[4];
  p.CFileName = lines[5];
  p.MainFctName = lines[9];
  next.CommandLines.clear();
  for (size_t i = 10; i + 1 < lines.size(); ++i)
    if (!lines[i].empty()) next.CommandLines.push_back(lines[i]);
  *this = std::move(next);
  LoadIODescription(lines[8]);
  return {};
}

std::string TCCodeConfigObject::WriteSettings(const std::string& fileName, bool* ok, std::string* lacking) const {
  const TCCodeParameterstruct& p = Params;
  // Numbers the command lines from 0 without gaps, so any count of them reads back through both
  // loops of ReadSettings.
  std::vector<std::string> l = {
      "IntegerPart=" + std::to_string(p.IntegerPart),
      "FractionPart=" + std::to_string(p.FractionPart),
      "SignalBitSize=" + std::to_string(p.SignalBitSize),
      "FloatType=" + std::to_string(p.FloatType),
      "ReferenceFileName=" + p.ReferenceFileName,
      "C-FileName=" + p.CFileName,
      "Const-FileName=" + p.ConstFileName,
      "ParameterFileName=" + p.ParameterFileName,
      "AsExample=" + std::to_string(p.AsExample),
      "Modus=" + std::to_string(p.Modus),
      "IO_Filename=" + IOFileName,
      "main-FctName=" + p.MainFctName,
      std::string("ParameterAsConstant=") + (p.ParameterAsConstant ? "1" : "0"),
      "ParameterIdentifierFileName=" + ParameterIdentifierFileName,
  };
  for (size_t n = 0; n < CommandLines.size(); ++n)
    l.push_back("ComandLine" + std::to_string(n) + "=" + CommandLines[n]);
  l.push_back("QueryCommandLine=" + std::to_string(QueryCommandLine));
  bool written = true;
  // An empty name only builds the text and leaves `ok` true.
  if (!fileName.empty()) written = WriteTextLines(fileName, l, lacking);
  if (ok) *ok = written;
  std::string text;
  // Every line ends in CR LF, including the last one.
  for (const std::string& s : l) text += s + "\r\n";
  return text;
}

// The match is exact and case-sensitive. An unknown name gives the last index, which is the "none"
// entry in a list that ends with it; an empty list gives -1.
int TCCodeConfigObject::FindIOFunction(const std::string& sectionName) const {
  for (size_t i = 0; i < IODescription.size(); ++i)
    if (IODescription[i].SectionName == sectionName) return static_cast<int>(i);
  return static_cast<int>(IODescription.size()) - 1;
}

bool CodeGenerationNamesValid(const TCCodeParameterstruct& p) {
  // Both names are trimmed, and a "*" rejects the default patterns that SetDefaults sets. The
  // comparison is exact, so names differing only in letter case pass.
  const std::string c = TrimText(p.CFileName), h = TrimText(p.ConstFileName);
  return !c.empty() && !h.empty() && c.find('*') == std::string::npos && h.find('*') == std::string::npos &&
         c != h;
}

}  // namespace velix::codegen
