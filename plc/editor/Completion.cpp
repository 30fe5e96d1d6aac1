/*
 * GuessCompletions starts a compile on the PLC, routes both the parser's and the program code's
 * error handlers into one CompletionErrors, and parses the editor text with the parser told the
 * caret line. Report keeps only messages on the caret line. From the sender and the codes in the
 * message, it records a type prefix, an operand type mask, a label request or an instruction
 * prefix. Candidates turns these findings into names from the type list, labels, function-block
 * instances, symbols or command list, and FilterGuesses narrows them to the typed word.
 */
#include "plc/editor/Completion.h"

#include <algorithm>
#include <cctype>

#include "plc/compiler/Compile.h"
#include "plc/compiler/DeclParser.h"
#include "plc/compiler/InstrParser.h"
#include "plc/compiler/SourceText.h"
#include "plc/engine/PlcTypes.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc::editor {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Contains(const std::string& text, const char* code) { return text.find(code) != std::string::npos; }

std::string LineOf(std::string_view text, int line) {
  size_t start = 0;
  for (int l = 1; l < line; ++l) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  const size_t end = text.find('\n', start);
  std::string s(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

// What the messages on the caret line say is expected at the caret.
struct CompletionErrors {
  const TParser* decl = nullptr;
  const TSPS_ComputedAWL* program = nullptr;
  int line = 0;
  int column = 0;
  std::string lineText;
  CompletionFindings found;

  // The sender is told apart by address: the declaration parser, the program code, or otherwise
  // the instruction parser.
  void Report(const void* sender, const std::string& message, int msgLine, int msgColumn) {
    if (msgLine != line) return;
    if (sender == decl) {
      if (column >= decl->TypeColumn - 1 && Contains(message, "1013")) found.typePrefix = decl->TypeText;
    } else if (sender == program) {
      const size_t q1 = message.find('"');
      const size_t q2 = q1 == std::string::npos ? q1 : message.find('"', q1 + 1);
      if (q2 == std::string::npos || !Contains(message, "1005")) return;
      const std::string name = message.substr(q1 + 1, q2 - q1 - 1);
      const size_t at = Upper(lineText).find(Upper(name));
      if (name.empty() || at == std::string::npos) return;
      // The quoted name is located in the caret line ignoring case: found at index 4 with 4
      // characters, pos is 5 and caret columns 6 to 9 ask for a label.
      const int pos = static_cast<int>(at) + 1;
      if (column >= pos + 1 && column <= pos + static_cast<int>(name.size())) found.kinds = kCompleteLabel;
    } else {
      // Every other reporter is the instruction parser of the body. A complete instruction
      // name without its operand ("LD" just typed) reports the missing operand at the name:
      // the caret stands on the instruction, so its names are offered as for an unknown one.
      const auto* body = static_cast<const TAWLParser*>(sender);
      const int operandEnd = body->OperandColumn + static_cast<int>(body->OperandText.size());
      const bool operandCode = Contains(message, "1008") || Contains(message, "1011") || Contains(message, "1013") ||
                               Contains(message, "1004") || Contains(message, "1005");
      // The caret must lie from one column before the operand up to, but not past, its end.
      if (column >= body->OperandColumn - 1 && column < operandEnd && operandCode) {
        if (body->CurrentEntry != nullptr) found.kinds = body->CurrentEntry->GetOperandTypes();
      } else if ((Contains(message, "1002") || Contains(message, "1008")) && column >= body->InstructionColumn &&
                 column >= msgColumn &&
                 column < msgColumn + static_cast<int>(body->InstructionText.size())) {
        found.instructionPrefix = Upper(body->InstructionText);
      }
    }
  }
};

std::vector<std::string> Candidates(TRelvo_Class& plc, const CompletionFindings& f) {
  std::vector<std::string> out;
  if (!f.typePrefix.empty()) {
    // A type prefix takes precedence over kinds, and kinds over an instruction prefix. Type codes
    // 0 to 8 match when their name contains the prefix, compared with case.
    for (int code = 0; code <= 8; ++code)
      if (TypeName(code).find(f.typePrefix) != std::string::npos) out.push_back(TypeName(code));
  } else if (f.kinds != 0) {
    if (f.kinds & kCompleteLabel) {
      // Labels keep the table's order; instances and symbols are sorted ignoring case.
      out = plc.ProgramCode().LabelTable().Names();
    } else if (f.kinds & kCompleteInstance) {
      for (int i = 0; i < plc.FunctionBlocks().Count(); ++i) out.push_back(plc.FunctionBlocks().GetItem(i).InstanceName());
      SortIgnoringCase(out);
    } else {
      const TSPSNamedVars& symbols = plc.AllSymbols();
      for (int i = 0; i < symbols.Count(); ++i) {
        const int type = symbols.GetNamedVar(i)->Value().Type();
        // Each symbol's type code selects a bit of kinds, so a type 3 symbol is offered when bit 3
        // is set; codes from 16 on fall outside the mask.
        if (type < 16 && (f.kinds >> type) & 1u) out.push_back(symbols.GetName(i));
      }
      SortIgnoringCase(out);
    }
  } else if (!f.instructionPrefix.empty()) {
    PlcCommandList().ListCommandsStartingWith(f.instructionPrefix, out);
  }
  return out;
}

}  // namespace

void SortIgnoringCase(std::vector<std::string>& names) {
  // The sort is stable, so names that differ only in case keep their order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
}

CompletionResult GuessCompletions(TRelvo_Class& plc, std::string_view editorText, int caretLine, int caretColumn) {
  plc.BeginCompile();
  TParser parser;
  CompletionErrors errors;
  errors.decl = &parser;
  errors.program = &plc.ProgramCode();
  errors.line = caretLine;
  errors.column = caretColumn;
  errors.lineText = LineOf(editorText, caretLine);
  parser.CompletionLine = caretLine;
  parser.SetOnError([&](const void* sender, const std::string& message, SourcePos p) {
    errors.Report(sender, message, p.line, p.column);
  });
  TSPS_ComputedAWL& program = plc.ProgramCode();
  program.OnError = [&](TSPS_ComputedAWL& sender, const std::string& message, TSourceRefPtr pos) {
    errors.Report(&sender, message, pos ? pos->Line : 0, pos ? pos->Column : 0);
  };
  const TSPS_Command_List& commands = PlcCommandList();
  const std::string text = ToCompilerText(editorText);
  // An empty text is not parsed, and jumps are resolved only after a successful parse.
  if (!text.empty()) {
    try {
      parser.Parse(0, text, plc, commands);
      if (parser.Successful())
        program.ResolveJumps([&](const TAluMethod* m) { return commands.FindMnemonicOfMethod(m->Name); });
    } catch (const std::exception&) {
      // A broken text simply offers what was found so far.
    }
  }
  // The handler captures the local errors by reference, so it is cleared before they go out of
  // scope.
  program.OnError = nullptr;
  plc.BindSystemVariables();
  CompletionResult result;
  result.findings = errors.found;
  result.candidates = Candidates(plc, errors.found);
  return result;
}

std::vector<std::string> FilterGuesses(const std::vector<std::string>& candidates, const std::string& word) {
  const std::string w = Upper(word);
  std::vector<std::string> out;
  for (const std::string& c : candidates)
    if (Upper(c).rfind(w, 0) == 0) out.push_back(c);
  return out;
}

}  // namespace velix::plc::editor
