#pragma once
// The compile command without a window: text in, compiled program or numbered messages out.
//
// Hand-off: in  - editor text (UTF-8, LF or CR LF; converted by SourceText.h) or compiler text,
//                 and the PLC to compile into.
//           out - the PLC holding symbols, instances and the compiled program with resolved
//                 jumps (TRelvo_Class::IsCompiled), and every message in text order of
//                 reporting, each with its line and column as the scanners count them
//                 (Windows-1252 bytes; with CR LF the first character of a line is column 2).
//                 The messages also go to the PLC's log, as the editor's message list shows it.
// Order: BeginCompile -> declaration parser (-> instruction parser) -> jumps resolved when the
// parse succeeded -> BindSystemVariables (which also checks the run-time error label).
#include <string>
#include <string_view>
#include <vector>

#include "plc/compiler/CommandTable.h"

namespace velix::plc {

class TRelvo_Class;

struct CompileMessage {
  std::string text;
  int line = 0;
  int column = 0;
  bool warning = false;
};

struct CompileResult {
  bool compiled = false;
  std::vector<CompileMessage> messages;
};

// The instruction table bound to the accumulator machine's operations. Every PLC's table is
// built from the same text and never changes, so all compiles share this one.
const TSPS_Command_List& PlcCommandList();

CompileResult CompileEditorText(TRelvo_Class& plc, std::string_view editorText, int sourceId = 0);
CompileResult CompileCompilerText(TRelvo_Class& plc, std::string_view text, int sourceId = 0);

}  // namespace velix::plc
