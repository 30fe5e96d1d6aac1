#pragma once
// Instruction table: the vocabulary of the instruction-list language.
//
// Hand-off: in  - the description text (CommandDescriptions.cpp; one line per instruction:
//                 name : access letter : operation(type list)) and the accumulator machine's
//                 operation lookup by name.
//           out - TSPS_Command_List: per instruction name (case-insensitive) the operation, the
//                 access kind (which compiled instruction class the parser creates) and the set
//                 of accepted operand kinds; build errors go to the log callback.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plc/compiler/Scanner.h"

namespace velix::plc {

// Operand kinds 0..10: 0 no operand, 1..8 the PLC type codes, 9 jump label, 10 function block.
enum OperandKind : int {
  kNoOperand = 0, kBool = 1, kByte, kWord, kDword, kInt, kDint, kReal, kTime, kLabel = 9, kFunctionBlock = 10
};
std::string OperandKindName(int kind);

// Access kinds: what the instruction does with its operand.
enum class Access : std::uint8_t { None = 0, Read = 1, Write = 2, Jump = 3, General = 4 };

// The operations of the accumulator machine: a lookup by name that ignores case and answers an
// operation number (>= 0) or -1.
using OperationLookup = std::function<int(std::string_view name)>;
using TableLog = std::function<void(const std::string& text, SourcePos pos)>;

class TSPS_Command {
 public:
  int Operation() const { return operation_; }
  const std::string& OperationName() const { return operationName_; }
  Access AccessKind() const { return access_; }
  std::uint16_t GetOperandTypes() const { return types_; }
  bool AcceptsKind(int kind) const { return kind >= 0 && kind <= 15 && ((types_ >> kind) & 1u); }
  // " BOOL BYTE ..." for the accepted kinds 1..10; empty without any.
  std::string OperandTypesText() const;

 private:
  friend class TSPS_Command_List;
  int operation_ = -1;
  std::string operationName_;
  Access access_ = Access::None;
  std::uint16_t types_ = 0x0001;
};

class TSPS_Command_List {
 public:
  TSPS_Command_List(OperationLookup operations, TableLog log);
  // Builds the table from another description text (tests of the build's messages).
  TSPS_Command_List(OperationLookup operations, TableLog log, const std::vector<std::string>& lines);

  // The entry of a name (trimmed, compared without regard to case), or nullptr.
  const TSPS_Command* Find(std::string_view name) const;
  // The name of the last entry in table order using the named operation; empty when none.
  std::string FindMnemonicOfMethod(std::string_view operationName) const;
  // Appends, in table order, every name beginning with the prefix (exact comparison).
  void ListCommandsStartingWith(std::string_view prefix, std::vector<std::string>& out) const;
  size_t Count() const { return entries_.size(); }
  // Names in table order.
  std::vector<std::string> Names() const;

 private:
  struct LessNoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  void LoadDescriptions(const std::vector<std::string>& lines);

  OperationLookup operations_;
  TableLog log_;
  std::map<std::string, std::unique_ptr<TSPS_Command>, LessNoCase> entries_;
};

// The description text the plug-in carries (161 lines).
const std::vector<std::string>& CommandDescriptionText();

}  // namespace velix::plc
