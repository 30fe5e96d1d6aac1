#pragma once
// The compiled program: a flat list of instruction objects indexed by the program counter, and
// the label table. The instruction parser appends instructions; ResolveJumps turns every jump
// into a relative distance, so that a running jump costs one addition.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plc/engine/SPSVar.h"

namespace velix::plc {

class TSPS_ALU;
class TSPS_AWLCmd;
using TAluOperation = void (TSPS_ALU::*)(TSPS_AWLCmd&);

// A named, published operation of the accumulator machine.
struct TAluMethod {
  const char* Name;
  TAluOperation Op;
};

class TSPS_AWLCmd {
 public:
  TSPS_AWLCmd(const TAluMethod* operation, TSourceRefPtr position)
      : Method(operation), Position(std::move(position)) {}
  virtual ~TSPS_AWLCmd() = default;
  TSPS_AWLCmd(const TSPS_AWLCmd&) = delete;
  TSPS_AWLCmd& operator=(const TSPS_AWLCmd&) = delete;

  virtual TSPSVar* GetOperand() const { return nullptr; }
  void Execute(TSPS_ALU& machine) { (machine.*(Method->Op))(*this); }
  int GetSourceLine() const { return Position ? Position->Line : 0; }
  const TAluMethod* Operation() const { return Method; }
  const TSourceRefPtr& SourcePosition() const { return Position; }

  // Fast paths for the machine: the operand view and the jump distance (0 and 1 when absent).
  TSPSVar* Operand() const { return OperandRaw; }
  int32_t JumpDistance() const { return Distance; }
  // Jump-class instructions (JMP, JMPC, JMPCN, JMPL, RET, RETC, RETCN) are the watchdog's
  // measuring points.
  bool IsJumpClass() const { return JumpClass; }

 protected:
  const TAluMethod* Method;
  TSourceRefPtr Position;
  TSPSVar* OperandRaw = nullptr;
  int32_t Distance = 1;
  bool JumpClass = false;
};

class TSPS_AWLCmd_0 : public TSPS_AWLCmd {
 public:
  using TSPS_AWLCmd::TSPS_AWLCmd;
};

class TSPS_AWLCmd_1 : public TSPS_AWLCmd_0 {
 public:
  TSPS_AWLCmd_1(const TAluMethod* operation, TSourceRefPtr position, TSPSVarPtr operand)
      : TSPS_AWLCmd_0(operation, std::move(position)), OperandVar(std::move(operand)) {
    OperandRaw = OperandVar.get();
  }
  TSPSVar* GetOperand() const override { return OperandVar.get(); }

 private:
  TSPSVarPtr OperandVar;
};

class TSPS_AWLCmd_J : public TSPS_AWLCmd_0 {
 public:
  TSPS_AWLCmd_J(const TAluMethod* operation, TSourceRefPtr position, const std::string& labelName);
  void SetDistance(int32_t d) { Distance = d; }
  const std::string& LabelName() const { return Label; }

 private:
  std::string Label;  // upper case
};

class TSPS_AWLCmd_G : public TSPS_AWLCmd_1 {
 public:
  using TSPS_AWLCmd_1::TSPS_AWLCmd_1;
  void SetInstanceIndex(int32_t index) { Instance = index; }
  int32_t InstanceIndex() const { return Instance; }

 private:
  int32_t Instance = -1;
};

// Labels, compared without regard to case, duplicates refused.
class TLabelList {
 public:
  void Add(const std::string& name, int32_t index);  // std::invalid_argument on a duplicate
  int32_t GetLineOf(const std::string& name) const;
  int32_t LineOfLabelIdx(int position) const;
  bool Has(const std::string& name) const { return GetLineOf(name) >= 0; }
  int Count() const { return static_cast<int>(Labels.size()); }
  void Clear() { Labels.clear(); }
  // The names as they were written, in table order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& entry : Labels) out.push_back(entry.second.first);
    return out;
  }

 private:
  // key: the upper-cased name, by which the table is sorted and searched; value: the name as
  // written and its index
  std::map<std::string, std::pair<std::string, int32_t>> Labels;
};

class TSPS_ComputedAWL {
 public:
  using TErrorNotification =
      std::function<void(TSPS_ComputedAWL& sender, const std::string& text, TSourceRefPtr position)>;
  // The instruction name of a machine operation (the instruction table's reverse lookup).
  using TMnemonicLookup = std::function<std::string(const TAluMethod*)>;

  void Clear();
  bool HasLabel(const std::string& name) const { return Labels.Has(name); }
  void AddCommand(const std::string& label, std::unique_ptr<TSPS_AWLCmd> instruction);
  TSPS_AWLCmd& GetCommand(int index) const { return *Commands.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(Commands.size()); }
  int IndexOfLine(int line) const;
  void ResolveJumps(const TMnemonicLookup& mnemonicOf = nullptr);
  void CheckErrorLabel(int32_t sourceId, const std::string& labelName);
  bool IsCompiled() const { return Compiled; }
  const TLabelList& LabelTable() const { return Labels; }

  TErrorNotification OnError;

 private:
  void Report(const std::string& text, const TSourceRefPtr& position);

  std::vector<std::unique_ptr<TSPS_AWLCmd>> Commands;
  bool Compiled = false;
  TLabelList Labels;
};

}  // namespace velix::plc
