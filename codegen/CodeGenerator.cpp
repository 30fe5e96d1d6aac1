// The generator run: I/O analysis, ten passes over the marked blocks, dispatch by type id,
// errors and their texts, the registry of emitter tags, the parameter writer.
#include "codegen/CodeGenerator.h"

#include <cmath>
#include <exception>

#include "foundation/CNames.h"
#include "foundation/FloatText.h"
#include "model/Block.h"
#include "model/DynamicIntegration.h"
#include "model/ModelLists.h"
#include "model/PaintWindow.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::codegen {

namespace {

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

TCodeGenerator::TCodeGenerator(TMainForm& form, const TCCodeConfigObject& config,
                               const std::vector<int32_t>& evalOrder, const TEmitterTable& emitters,
                               TGeneratorStamp stamp, TGeneratorCallbacks callbacks)
    : Form(form), Config(config), Settings(config.Params), EvaluationOrder(evalOrder),
      FunctionPrefix(MakeCIdentifier(BaseName(config.Params.CFileName))), Format(config.Params), emitters_(emitters),
      stamp_(std::move(stamp)), callbacks_(std::move(callbacks)) {
  Sections.Add("Fcts", true, true);
  for (const char* s : {"Define", "Include", "Typedefs", "ConstDefine", "ConstInclude", "ConstTyp"})
    Sections.Add(s, true, false);
  Sections.Add("empty", false, false).AddLine("");
  Sections.Add("ConstConst", true, false);
  Sections.Add(Settings.CFileName, false, false);
  Sections.Add(Settings.ConstFileName, false, false);
}

std::string TCodeGenerator::Text(int id) const { return Form.MessageText(id); }

void TCodeGenerator::RegisterName(const model::TBlock& block, int32_t index, const std::string& tag) {
  NameRegistry.push_back({block.BlockName, tag, index});
}

std::string TCodeGenerator::RegisteredTag(int32_t blockIndex) const {
  for (const TRegistryEntry& e : NameRegistry)
    if (e.BlockIndex == blockIndex) return e.Tag;
  return {};
}

std::string TCodeGenerator::LevelText(const model::TBlock& b) const {
  std::string level;
  for (int32_t p = b.ParentIndex; p >= 0 && p < Form.BlockList.Count();) {
    const model::TBlock* s = Form.BlockList.Get(p);
    level = "." + s->BlockName + level;
    if (s->ParentIndex == p) break;
    p = s->ParentIndex;
  }
  return "MAIN" + level;
}

int TCodeGenerator::GeneratedLineCount() const {
  int n = 0;
  for (const std::string& s : {std::string("DefHeader"), std::string("Define"), std::string("IncHeader"),
                               std::string("Include"), std::string("Const"), Settings.CFileName})
    if (const TFileStringList* l = Sections.Find(s)) n += l->Count();
  return n;
}

void TCodeGenerator::EmitBlock(int32_t index, int pass) {
  model::TBlock* b = Form.BlockList.Get(index);
  const TEmitter* e = emitters_.Find(b->TypeId);
  if (e == nullptr) {
    ErrorCode = 18;
    return;
  }
  // The block whose emitter runs names the messages of the library blocks it copies.
  struct TEmitting {
    model::TBlock*& slot;
    model::TBlock* const outer;
    ~TEmitting() { slot = outer; }
  } emitting{emitting_, emitting_};
  emitting_ = b;
  const int32_t r = (*e)(*this, *b, index, pass);
  if (r > 0) ErrorCode = r;
}

int TCodeGenerator::Generate() {
  // Whatever a step throws (an emitter, a library copy, a failed allocation) ends the run as an
  // error of its own, named with the block that was worked on; no file is written then.
  try {
    return GenerateSteps();
  } catch (const std::exception& e) {
    ErrorDetail = e.what();
  } catch (...) {
    ErrorDetail = "Unbekannter Fehler";
  }
  ErrorCode = 29;
  Status(ErrorText());
  return ErrorCode;
}

int TCodeGenerator::GenerateSteps() {
  Status("Ein-/ Ausgangsanalyse des Systems...");
  for (int32_t n : EvaluationOrder) {
    model::TBlock* b = Form.BlockList.Get(n - 1);
    if (b->GenerateCode() != 0) {
      b->SetGenerateCode(1);
      CurrentBlock = b;
    }
  }
  AnalyseIO();
  if (ErrorCode == 0 && !model::KnownIntegrationMethod(Form.IntegrationMethod)) {
    ErrorCode = 27;
  }
  // A fixed-point format stored wider than a 32-bit signal holds (a settings file written by
  // hand keeps it through the options dialog) is refused here, not turned into another format.
  if (ErrorCode == 0 && !Settings.FloatingPoint() &&
      (Settings.IntegerPart < 0 || Settings.FractionPart < 0 ||
       int64_t{Settings.IntegerPart} + Settings.FractionPart > 32)) {
    ErrorCode = 28;
  }
  for (const auto* table : {&ExternalInputs, &ExternalOutputs}) {
    const int bit = table == &ExternalInputs ? 2 : 4;
    for (const TNumIO& e : *table) {
      model::TBlock* top = Form.BlockList.Get(e.BlockIndex);
      while (top->ParentIndex >= 0 && top->ParentIndex < Form.BlockList.Count()) top = Form.BlockList.Get(top->ParentIndex);
      top->SetGenerateCode(top->GenerateCode() | bit);
    }
  }
  Status("Generierung des Systems...");
  ErrorDetail.clear();
  if (ErrorCode >= 1) {
    Status(ErrorText());
    return ErrorCode;
  }
  // The run checks for an error only after a pass's own text and after each emitted block. A
  // cancel while the window serves its events is therefore noticed after the next marked block,
  // which is emitted and named by the error; after a pass's last block the next pass's own text
  // comes first.
  for (int pass = 0; pass <= 9; ++pass) {
    PassText(pass);
    if (ErrorCode >= 1 || pass == 9) break;
    bool ended = false;
    for (int32_t n : EvaluationOrder) {
      model::TBlock* b = Form.BlockList.Get(n - 1);
      // A passive block takes no part in the run, marked or not: the controller holds no code
      // of it (its inputs and outputs are not the controller's either, see AnalyseIO).
      if (b->GenerateCode() == 0 || b->Passive) continue;
      CurrentBlock = b;
      EmitBlock(n - 1, pass);
      ended = ErrorCode >= 1;
      if (ended) break;
      if (callbacks_.Progress)
        callbacks_.Progress(static_cast<int>(ExternalInputs.size()), static_cast<int>(ExternalOutputs.size()),
                            GeneratedLineCount(), LevelText(*b));
      Pump();
    }
    if (ended) break;
  }
  Status("Erzeugung der Parameteridentifierinformation...");
  {
    std::vector<std::string> par;
    CheckParamIdentAssignment(false, par);
    for (const std::string& l : par) Section("ParamFile").AddLine(l);
  }
  Status("Datei wird geschrieben...");
  const int passError = ErrorCode;
  const bool writeFailed = !WriteFiles() && passError == 0;
  if (writeFailed) ErrorCode = 9;
  if (ErrorCode == 0) {
    Status("Datei erfolgreich generiert.");
    return 0;
  }
  Status(ErrorText());
  // A file that cannot be written is no block's fault: the marks stay as the passes left them.
  if (CurrentBlock != nullptr && !writeFailed) {
    model::TBlock* top = CurrentBlock;
    while (top->ParentIndex >= 0 && top->ParentIndex < Form.BlockList.Count()) top = Form.BlockList.Get(top->ParentIndex);
    top->SetGenerateCode(-1);
    // Show the block that stopped the run in the middle of the canvas, when there is one.
    if (Form.PaintWindow != nullptr) Form.PaintWindow->ScrollToCentre(top->GetDiagramRect());
  }
  return ErrorCode;
}

std::string TCodeGenerator::ErrorText() const {
  std::string info;
  if (CurrentBlock != nullptr)
    info = Text(1536) + ":" + CurrentBlock->BlockName + "     Blocktyp:" + CurrentBlock->TypeName +
           "          Blockindex:" + std::to_string(CurrentBlock->GetIndex());
  auto join = [](std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) {
      if (p.empty()) continue;
      if (!s.empty()) s += "\r\n";
      s += p;
    }
    return s;
  };
  switch (ErrorCode) {
    case 1: return join({info, Text(1469), ErrorDetail});
    case 2: return Text(1192);
    case 3: return join({info, Text(1468), ErrorDetail});
    case 4: return join({Text(1355), ErrorDetail});
    case 5: return join({info, Text(1484), ErrorDetail});
    case 6: return join({info, Text(1485)});
    case 8: return join({Text(1241), ErrorDetail});
    case 9: return join({Text(1465), ErrorDetail});
    case 10: return join({info, Text(1431)});
    case 11: return join({Text(1157), ErrorDetail});
    case 12: return join({info, Text(1466)});
    case 13: return join({info, Text(1487)});
    case 14: return join({Text(1008), ErrorDetail});
    case 15: return join({Text(1484), ErrorDetail});
    case 16: return join({Text(1241), ErrorDetail});
    case 18: return join({info, Text(1537), ErrorDetail});
    case 19: return join({Text(1540), Text(1431)});
    case 20: return join({info, Text(1537), Text(1539)});
    case 22: return Text(1127);
    case 23: return "Abbruch wurde betätigt!";
    case 24: return "Unbekanntes CAssign-Kommando: " + ErrorDetail;
    case 25: return join({info, "Kein gültiger Zahlenwert in CAssign: " + ErrorDetail});
    case 26: return join({info, "Liste darf keine Duplikate enthalten: " + ErrorDetail});
    case 27: return model::UnknownIntegrationMethodText(Form.IntegrationMethod);
    case 29: return join({info, ErrorDetail});
    case 28:
      return "Das Festkommaformat mit " + std::to_string(Settings.IntegerPart) + " Vorkomma- und " +
             std::to_string(Settings.FractionPart) + " Nachkommabits kann nicht erzeugt werden (höchstens 32 Bit).";
    default:
      return "Unknown mistake!(Nr:" + std::to_string(ErrorCode) + ", " + info +
             ") Please contact Kontrix-TEAM to correct this problem.";
  }
}

bool TCodeGenerator::ToFixedPoint(const std::string& name, long double x, int mode, bool rangeCheck,
                                  long long& value, std::string& text) {
  const TFixedResult r = FixedPointValue(x, Settings.FractionPart, Format.SignalMin, Format.SignalMax, mode);
  if (!r.InRange && (rangeCheck || !std::isfinite(x))) {
    value = 0;
    ErrorCode = 3;
    // In the user's number format, like every real the program shows.
    text = " " + FloatToStrCfg(x) + " --> ERROR";
    ErrorDetail = name + "=" + FloatToStrCfg(x);
    return false;
  }
  value = r.Value;
  text = std::to_string(value);
  return true;
}

void TCodeGenerator::StringMemberLines(const std::string& member, const std::string& literal) {
  CBody().AddLine(member + "[0]=0;");
  CBody().AddLine("strncat(" + member + ",\"" + literal + "\",sizeof(" + member + ")-1);");
}

void TCodeGenerator::EmitPathParameter(const model::TBlock& block, const std::string& path, const std::string& member,
                                       int32_t index) {
  StringMemberLines(StructName(block, index) + "." + member, CPathText(path));
}

void TCodeGenerator::EmitParameter(int kind, const model::TBlock* block, const TCValue& value,
                                   const std::string& name, const std::string& fmt, int32_t index) {
  const std::string p = block != nullptr ? StructName(*block, index) + "." : std::string();
  const std::string n = name.empty() ? fmt : name;
  const std::string raw = VariantToCText(value);
  auto converted = [&] {
    long double x = 0;
    if (auto* d = std::get_if<long double>(&value)) x = *d;
    else if (auto* i = std::get_if<int32_t>(&value)) x = *i;
    else if (auto* b = std::get_if<bool>(&value)) x = *b ? 1 : 0;
    // A value that is not finite has no C literal in either number format (1 / 0 would be
    // written "INF"): the range error, as in fixed point.
    if (Format.Floating && std::isfinite(x)) return raw;
    long long v = 0;
    std::string text;
    ToFixedPoint(n, x, 0, true, v, text);
    return text + Format.Suffix;
  };
  auto fmt1 = [&](const std::string& v) { return rtl::Format(fmt, {v}); };
  // An integer fills a "%d" or "%x" of the name; a "%s" takes its text.
  auto fmtInteger = [&] {
    if (const auto* n = std::get_if<int32_t>(&value)) {
      try {
        return rtl::Format(fmt, {*n});
      } catch (const rtl::FormatError&) {
      }
    }
    return fmt1(raw);
  };
  // The format texts of kinds 0, 1, 4 and 5 may come from an outside supplier: one the formatter
  // refuses ends the generation with error 18 naming it, never with an exception.
  try {
    switch (kind) {
      case 0: CBody().AppendToLastLine(fmt1(converted())); return;
      case 1: HeaderBody().AppendToLastLine(fmt1(converted())); return;
      case 4: CBody().AppendToLastLine(fmtInteger()); return;
      case 5: HeaderBody().AppendToLastLine(fmtInteger()); return;
      default: break;
    }
  } catch (const rtl::FormatError&) {
    ErrorCode = 18, ErrorDetail = fmt;
    return;
  }
  switch (kind) {
    case 2:
    case 3: CBody().AddLine(p + fmt + "=" + converted() + ";"); break;
    case 6:
    case 10: CBody().AddLine(p + fmt + "=" + raw + ";"); break;
    case 7: CBody().AddLine(p + fmt + "=" + raw + "L;"); break;
    case 8: StringMemberLines(p + fmt, CStringText(raw, &CLiteralLacking)); break;
    case 9: CBody().AddLine(p + fmt + "='" + CCharText(raw, &CLiteralLacking) + "';"); break;
    case 11: CBody().AddLine(raw); break;
    case 12: ErrorCode = 18, ErrorDetail = raw; break;
    default: ErrorCode = 24, ErrorDetail = raw; break;
  }
}

}  // namespace velix::codegen
