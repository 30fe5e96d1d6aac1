#pragma once
// Declaration parser: the frame of a program.
//
// Hand-off: in  - program text (Windows-1252, CR LF), a PLC prepared for a compile
//                 (TRelvo_Class::BeginCompile: program, labels and instances cleared, system
//                 symbols declared) and the instruction table.
//           out - symbols for every declared variable (type, storage kind, constant flag,
//                 initial value, declaration position) and function-block instances in the PLC;
//                 the body handed to a TAWLParser (InstrParser.h) on the same text, positioned at
//                 its first identifier; every error as a numbered message through the error
//                 notification; Successful() for the whole parse. Out-of-range initial values
//                 leave as ERangeError, which the caller reports (Compile.h).
#include <string>
#include <string_view>
#include <vector>

#include "plc/compiler/CommandTable.h"
#include "plc/compiler/Literals.h"
#include "plc/compiler/ParserBase.h"
#include "plc/compiler/Scanner.h"
#include "plc/engine/SPSVar.h"

namespace velix::plc {

class TRelvo_Class;

class TParser : private detail::ScannerHolder<VARNiceS>, public TParserBase {
 public:
  TParser();

  void SetOnError(ErrorHandler handler) { ownScanner.SetOnError(std::move(handler)); }
  void Parse(int sourceId, std::string_view text, TRelvo_Class& plc, const TSPS_Command_List& commands);
  // success := value and the previous result; returns the previous result.
  bool UpdateSuccess(bool value);
  const TBaseScanner& Scanner() const { return ownScanner; }
  // The value dialog of the debugger: reads one literal of the value's type from the text and,
  // when it is correct, writes it into the value. Text after the literal is not read, unless
  // wholeText asks for the text to end there ("EOF" expected otherwise); errors go to the error
  // notification. ERangeError leaves when the value cannot hold the literal.
  bool ParseValueInto(std::string_view text, TSPSVar& value, bool wholeText = false);

  std::string ProgramName;
  int UnitKind = 1;
  int TypeColumn = 5;
  std::string TypeText;
  int CompletionLine = 0;
  int CompletionRange = 150;

 private:
  struct Name {
    std::string text;
    SourcePos pos;
  };
  void SynErr(int number) override;
  void SemErr(int number, const std::vector<std::string>& args = {});
  void SemWarning(int number, const std::vector<std::string>& args = {});
  SourcePos PreviousPos() const;
  std::string PreviousText() const;

  void Program();
  bool Section();
  void VarDecl(int storage, bool constant);
  void DeclareBaseType(const std::vector<Name>& names, int type, int storage, bool constant);
  void DeclareInstances(const std::vector<Name>& names, int storage, bool constant);
  // Reads a literal; false when it was refused.
  bool LexConst(int expected, bool typeRequired, TLiteralValue& value);
  void Body(bool wanted);

  int sourceId_ = 0;
  TRelvo_Class* plc_ = nullptr;
  const TSPS_Command_List* commands_ = nullptr;
};

}  // namespace velix::plc
