/*
 * Runs one compile of a PLC program and gathers its messages. A report callback appends each
 * message to the result and forwards it to the PLC's log; it is installed on the parser and on the
 * program code only for the length of the call.
 */
#include "plc/compiler/Compile.h"

#include "plc/compiler/DeclParser.h"
#include "plc/compiler/SourceText.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {

const TSPS_Command_List& PlcCommandList() {
  // Built once on first use; an operation's number is the index of its method in
  // TSPS_ALU::Methods(), and the null log drops the table's build messages.
  static const TSPS_Command_List table(
      [](std::string_view name) {
        const TAluMethod* m = TSPS_ALU::FindMethod(name);
        return m == nullptr ? -1 : static_cast<int>(m - TSPS_ALU::Methods().data());
      },
      nullptr);
  return table;
}

CompileResult CompileCompilerText(TRelvo_Class& plc, std::string_view text, int sourceId) {
  CompileResult result;
  TLogMsgClass& log = plc.Log();
  auto report = [&](const void* sender, const std::string& message, const TSourceRefPtr& pos) {
    result.messages.push_back({message, pos ? pos->Line : 0, pos ? pos->Column : 0,
                               message.rfind("[Warnung: ", 0) == 0});
    log.AddMessage(sender, message, pos);
  };
  plc.BeginCompile();
  TParser parser;
  log.Clear();
  parser.SetOnError([&](const void* sender, const std::string& message, SourcePos p) {
    report(sender, message, MakeSourceRef(p.sourceId, p.line, p.column));
  });
  TSPS_ComputedAWL& program = plc.ProgramCode();
  program.OnError = [&](TSPS_ComputedAWL& sender, const std::string& message, TSourceRefPtr pos) {
    report(&sender, message, pos);
  };
  const TSPS_Command_List& commands = PlcCommandList();
  if (!text.empty()) {
    try {
      parser.Parse(sourceId, text, plc, commands);
    } catch (const std::exception& e) {
      const TBaseScanner& s = parser.Scanner();
      report(&parser, e.what(), MakeSourceRef(sourceId, s.Line(), s.Column()));
      parser.UpdateSuccess(false);
    }
  }
  // An empty text parses nothing and so fails nothing: its empty program is resolved and runs.
  if (parser.Successful())
    program.ResolveJumps([&](const TAluMethod* m) { return commands.FindMnemonicOfMethod(m->Name); });
  plc.BindSystemVariables();
  // The handler refers to this call's locals, so it must not outlive the call.
  program.OnError = nullptr;
  // Breakpoints beyond the text go; the others are valid where an instruction starts.
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  plc.RebindBreakpoints(lines);
  result.compiled = plc.IsCompiled();
  return result;
}

CompileResult CompileEditorText(TRelvo_Class& plc, std::string_view editorText, int sourceId) {
  return CompileCompilerText(plc, ToCompilerText(editorText), sourceId);
}

}  // namespace velix::plc
