#pragma once
// Instruction parser: the body of a program, one statement per line.
//
// Hand-off: in  - the declaration scanner standing after the body's first identifier
//                 (CopyPositionFrom), the PLC with the declared symbols and instances, and the
//                 instruction table.
//           out - one compiled instruction per correct statement, appended with its label to the
//                 PLC's compiled program (TSPS_ComputedAWL); operand values made from symbols,
//                 marker addresses (entered in the symbol table under their text) and literals
//                 (placed in the literal area); numbered messages through the error
//                 notification taken over from the declaration scanner. Jumps stay unresolved:
//                 the caller resolves them when the whole parse succeeded (Compile.h).
#include <memory>
#include <string>
#include <vector>

#include "plc/compiler/CommandTable.h"
#include "plc/compiler/Literals.h"
#include "plc/compiler/ParserBase.h"
#include "plc/compiler/Scanner.h"
#include "plc/engine/SPSVar.h"

namespace velix::plc {

class TRelvo_Class;
class TSPS_AWLCmd;

class TAWLParser : private detail::ScannerHolder<AWLNiceS>, public TParserBase {
 public:
  TAWLParser();

  void CopyPositionFrom(const TBaseScanner& declScanner) { ownScanner.CopyPosition(declScanner); }
  void SetLineWindow(int first, int last) { ownScanner.SetLineWindow(first, last); }
  void Parse(int sourceId, int unitKind, TRelvo_Class& plc, const TSPS_Command_List& commands);
  const TBaseScanner& Scanner() const { return ownScanner; }

  // Read by code completion through the sender of an error.
  int InstructionColumn = 1;
  std::string InstructionText;
  const TSPS_Command* CurrentEntry = nullptr;
  int OperandColumn = 5;
  std::string OperandText;

 private:
  void SynErr(int number) override;
  void SemErr(int number, const std::vector<std::string>& args = {});
  void ReportException(const std::string& message);
  SourcePos PreviousPos() const;
  std::string PreviousText() const;

  void ResetStatement();
  void Statements();
  void LineBreaks();
  void Statement();
  void Instruction();
  void Operand();
  void DirectAddr();
  void LexConst();
  // The compiled instruction of a valid statement, or nullptr when the statement turns invalid.
  std::unique_ptr<TSPS_AWLCmd> CreateInstruction(bool hasOperand);
  bool CheckWrite();
  TSPSVarPtr CreateOperandVar(int kind);

  int sourceId_ = 0;
  TRelvo_Class* plc_ = nullptr;
  const TSPS_Command_List* commands_ = nullptr;
  int depth_ = 0;
  int literalOffset_ = 0;

  // Operand state of the current statement.
  int operandKind_ = 0;
  TLiteralValue literal_;
  int bitNumber_ = 0;
  int byteAddress_ = 0;
  int storage_ = 0;  // 0 none or symbol, 1 input, 2 output, 3 marker, 4 literal area
  std::string labelText_;
  int symbolIndex_ = -1;
  int instanceIndex_ = -1;
};

}  // namespace velix::plc
