#include "blocks/coupling/fuzzy/FuzzyFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/ProjectInfo.h"
#include "platform/rtl/TextFile.h"

namespace velix::fuzzy {

namespace {

// Reads items in file order and keeps the first fault with its line.
class TFuzzyItems {
 public:
  TFuzzyItems(rtl::TTextReader& file, TFuzzyReadError& error) : file_(file), error_(error) {}

  bool Ok() const { return ok_; }
  bool Fail(const std::string& what, int line = 0) {
    if (ok_) error_ = {0, line > 0 ? line : file_.Line(), what};
    ok_ = false;
    return false;
  }
  // A number that cannot be read: an input/output error that abandons the whole operation.
  bool FailNumber(const std::string& what) {
    const bool first = ok_;
    Fail(what);
    if (first) error_.NumberFormat = true;
    return false;
  }
  bool FailWithMessage(int id) {
    if (ok_) error_ = {id, file_.Line(), {}};
    ok_ = false;
    return false;
  }

  int Int() {
    int v = 0;
    if (!ok_ || file_.SeekEof()) return 0;
    if (!file_.Read(v)) FailNumber("keine gültige ganze Zahl");
    return v;
  }
  long double Real() {
    long double v = 0;
    if (!ok_ || file_.SeekEof()) return 0;
    if (!file_.Read(v)) FailNumber("keine gültige Zahl");
    else if (!std::isfinite(v)) FailNumber("Zahl außerhalb des Wertebereichs");
    return v;
  }
  std::string Line() { return ok_ && !file_.Eof() ? file_.ReadLn() : std::string(); }
  void SkipLine() {
    if (!file_.Eof()) file_.ReadLn();
  }
  rtl::TTextReader& File() { return file_; }

 private:
  rtl::TTextReader& file_;
  TFuzzyReadError& error_;
  bool ok_ = true;
};

// The head of a file up to its variable count (a negative count reads no variable); -1 after
// a refusal.
int ReadVariableCount(TFuzzyItems& in, rtl::TTextReader& file, bool& hasVersionLine) {
  const rtl::TTextReader::TPosition start = file.Mark();
  hasVersionLine = !file.Eof() && file.ReadLn().find("[Version]") != std::string::npos;
  file.Restore(start);
  ReadProjectInfo(file, nullptr, true);
  const int count = in.Int();
  in.SkipLine();
  if (!in.Ok()) return -1;
  if (count > kMaxVariables) return in.FailWithMessage(1113), -1;
  return std::max(count, 0);
}

// A term count: more than 20 is message 1225; a negative one reads no term; -1 after a refusal.
int ReadTermCount(TFuzzyItems& in) {
  const int count = in.Int();
  in.SkipLine();
  if (!in.Ok()) return -1;
  if (count > kMaxTerms) return in.FailWithMessage(1225), -1;
  return std::max(count, 0);
}

void ReadTerm(TFuzzyItems& in, TFuzzySet& t) {
  t.Name = in.Line();
  t.Text = in.Line();
  const int shape = in.Int();
  in.SkipLine();
  // Shapes beyond the three known ones have no membership anywhere.
  t.Shape = shape >= 0 && shape <= 255 ? static_cast<uint8_t>(shape) : 255;
  t.LeftFoot = in.Real();
  t.RightFoot = in.Real();
  t.Height = in.Real();
  const int heightLine = in.File().Line();
  t.LeftShoulder = in.Real();
  t.RightShoulder = in.Real();
  in.SkipLine();
  // A height of 0 would divide by zero in the alpha cut; any other height is the designer's.
  if (in.Ok() && t.Height == 0) in.Fail("Termhöhe darf nicht 0 sein", heightLine);
}

void ReadVariable(TFuzzyItems& in, TLingVar1& var) {
  var.Name = in.Line();
  var.Kind = in.Line() == "E" ? kInputVariable : kOutputVariable;
  var.RangeMin = in.Real();
  var.RangeMax = in.Real();
  // Anything after the range's end on its line, a blank included, announces a default value.
  if (in.Ok() && !in.File().Eoln()) var.DefaultValue = in.Real();
  in.SkipLine();
  const int count = ReadTermCount(in);
  if (count < 0) return;
  var.TermCount = count;
  for (int k = 1; k <= count && in.Ok(); ++k) ReadTerm(in, var.Terms[static_cast<size_t>(k)]);
  var.Value = (var.RangeMin + var.RangeMax) * 0.5L;
}

void ReadRule(TFuzzyItems& in, TLingVar& table, TFuzzyRuleBase& rules, int r) {
  for (int v = 1; v <= table.Count && in.Ok(); ++v) {
    const int t = in.Int();
    const int line = in.File().Line();
    if (!in.Ok()) return;
    if (std::abs(t) > kMaxTerms || std::abs(t) > table[v].TermCount) {
      in.Fail("Regel " + std::to_string(r) + " nennt Term " + std::to_string(t) + " der Variablen \"" +
                  table[v].Name + "\", die nur " + std::to_string(table[v].TermCount) + " Terme hat",
              line);
      return;
    }
    rules.Entries[static_cast<size_t>(r)][static_cast<size_t>(v)] = static_cast<int8_t>(t);
  }
  if (in.Ok() && !in.File().SeekEoln()) {
    const long double percent = std::nearbyint(in.Real() * 100);
    if (in.Ok() && std::fabs(percent) > 2147483647.0L) in.Fail("Regelgewicht außerhalb des Wertebereichs");
    if (in.Ok()) rules.Weights[static_cast<size_t>(r)] = static_cast<int32_t>(percent);
  }
  in.SkipLine();
}

void ReadTail(TFuzzyItems& in, TFuzzyFileData& data) {
  if (!in.File().SeekEof()) {
    data.Modes.InferenceMode = in.Line() == "MAX_MIN" ? 0 : 1;
    const int method = DefuzzMethodOfKeyword(in.Line());
    if (method >= 0) data.Modes.DefuzzMethod = static_cast<uint8_t>(method);
  }
  long double deflt = 0;
  if (!in.File().SeekEof()) {
    data.Modes.NoRuleMode = in.Line() == "HOLD" ? 0 : 1;
    deflt = in.Real();
    in.SkipLine();
  } else {
    data.Modes.NoRuleMode = 0;
  }
  if (in.Ok() && !data.HasVersionLine)
    for (int v = 1; v <= data.Table.Count; ++v) data.Table[v].DefaultValue = deflt;
}

}  // namespace

bool ReadFuzzyVariableNames(rtl::TTextReader& file, std::vector<std::string>& inputs,
                            std::vector<std::string>& outputs, TFuzzyReadError& error) {
  TFuzzyItems in(file, error);
  bool hasVersionLine = false;
  const int count = ReadVariableCount(in, file, hasVersionLine);
  if (count < 0) return false;
  std::vector<std::string> ins, outs;
  for (int v = 1; v <= count && in.Ok(); ++v) {
    std::string name = in.Line();
    (in.Line() == "E" ? ins : outs).push_back(std::move(name));
    in.Real();
    in.Real();
    in.SkipLine();
    // Only the names are wanted: the term groups (four lines each) are passed over, however
    // many the count gives (a negative count passes over none).
    const long long terms = in.Int();
    in.SkipLine();
    for (long long line = 0; line < 4 * terms && in.Ok() && !file.Eof(); ++line) in.SkipLine();
  }
  if (!in.Ok()) return false;
  inputs = std::move(ins);
  outputs = std::move(outs);
  return true;
}

int DefuzzMethodOfKeyword(const std::string& k) {
  static const struct {
    const char* Keyword;
    int Method;
  } kKeywords[] = {{"SP", 0}, {"SPM", 1}, {"SPN", 2}, {"MH", 3}, {"MHL", 3}, {"MHR", 4}, {"LL", 5}, {"LR", 6}};
  for (const auto& e : kKeywords)
    if (k == e.Keyword) return e.Method;
  return -1;
}

bool ReadFuzzyRuleBase(rtl::TTextReader& file, TFuzzyFileData& data, TFuzzyReadError& error) {
  TFuzzyItems in(file, error);
  const int count = ReadVariableCount(in, file, data.HasVersionLine);
  if (count < 0) return false;
  data.Table.Count = count;
  for (int v = 1; v <= count && in.Ok(); ++v) ReadVariable(in, data.Table[v]);
  if (!in.Ok()) return false;

  BuildVariableOrder(data.Table);
  ClearFuzzyRuleBase(data.Rules);
  const int rules = in.Int();
  const int ruleLine = file.Line();
  in.SkipLine();
  // More rules than the 350 slots would write beyond the table; a negative count reads none.
  if (in.Ok() && rules > kMaxRules)
    return in.Fail("Anzahl der Regeln " + std::to_string(rules) + " liegt über 350", ruleLine);
  for (int r = 1; r <= rules && in.Ok(); ++r) ReadRule(in, data.Table, data.Rules, r);
  if (!in.Ok()) return false;
  ReadTail(in, data);
  return in.Ok();
}

}  // namespace velix::fuzzy
