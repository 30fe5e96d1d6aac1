/*
 * Labels are stored in a map keyed by the upper-cased name, cut to 255 characters, so lookups
 * ignore case. AddCommand appends an instruction and binds its label to that instruction's index.
 * ResolveJumps then gives every jump-class instruction a relative distance. It reports each
 * problem through OnError, keeps checking after one, and leaves IsCompiled false if any problem
 * was found.
 */
#include "plc/engine/ComputedAWL.h"

#include <stdexcept>

#include "plc/engine/Alu.h"
#include "plc/engine/PlcTexts.h"

namespace velix::plc {

TSPS_AWLCmd_J::TSPS_AWLCmd_J(const TAluMethod* operation, TSourceRefPtr position, const std::string& labelName)
    : TSPS_AWLCmd_0(operation, std::move(position)), Label(UpperCase(labelName.substr(0, 255))) {
  JumpClass = true;
}

void TLabelList::Add(const std::string& name, int32_t index) {
  const std::string written = name.substr(0, 255);
  // The duplicate check also ignores case, so "Loop" and "LOOP" collide.
  if (!Labels.emplace(UpperCase(written), std::make_pair(written, index)).second)
    throw std::invalid_argument("Liste erlaubt keine Duplikate");
}

int32_t TLabelList::GetLineOf(const std::string& name) const {
  auto it = Labels.find(UpperCase(name.substr(0, 255)));
  return it == Labels.end() ? -1 : it->second.second;
}

int32_t TLabelList::LineOfLabelIdx(int position) const {
  if (position < 0 || position >= Count()) return -1;
  // The position counts in the map's order of upper-cased names, not in the order the labels were
  // added, and reaching it costs one step per entry.
  auto it = Labels.begin();
  std::advance(it, position);
  return it->second.second;
}

void TSPS_ComputedAWL::Clear() {
  Commands.clear();
  Compiled = false;
  Labels.Clear();
}

void TSPS_ComputedAWL::AddCommand(const std::string& label, std::unique_ptr<TSPS_AWLCmd> instruction) {
  // The instruction is appended before its label is added, so a duplicate label throws with the
  // instruction already in the list.
  Commands.push_back(std::move(instruction));
  const std::string name = Trim(label);
  if (!name.empty()) Labels.Add(name, Count() - 1);
}

int TSPS_ComputedAWL::IndexOfLine(int line) const {
  if (Commands.empty()) return -1;
  int lo = 0, hi = Count() - 1;
  auto lineOf = [this](int i) { return Commands[static_cast<size_t>(i)]->GetSourceLine(); };
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (line < lineOf(mid))
      hi = mid;
    else if (lineOf(mid) == line)
      return mid;
    else
      lo = mid;
  }
  if (lineOf(hi) == line) return hi;
  if (lineOf(lo) == line) return lo;
  return -1;
}

void TSPS_ComputedAWL::Report(const std::string& text, const TSourceRefPtr& position) {
  if (OnError) OnError(*this, text, position);
}

void TSPS_ComputedAWL::ResolveJumps(const TMnemonicLookup& mnemonicOf) {
  const TAluMethod* jmpl = TSPS_ALU::FindMethod("JMPL_");
  const TAluMethod* jmp = TSPS_ALU::FindMethod("JMP_");
  const TAluMethod* rets[3] = {TSPS_ALU::FindMethod("RET_"), TSPS_ALU::FindMethod("RETC_"),
                               TSPS_ALU::FindMethod("RETCN_")};
  auto name = [&](const TAluMethod* m, const char* fallback) {
    return mnemonicOf ? mnemonicOf(m) : std::string(fallback);
  };
  // The program starts out as compiled; any error below clears the flag, and the loop still runs
  // to the end.
  Compiled = true;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    auto* j = dynamic_cast<TSPS_AWLCmd_J*>(Commands[static_cast<size_t>(i)].get());
    if (!j) continue;
    const TAluMethod* op = j->Operation();
    if (op == jmpl) {
      int k = 0;
      while (i + 1 + k < count && Commands[static_cast<size_t>(i + 1 + k)]->Operation() == jmp) ++k;
      if (k == 0) {
        Report("[Fehler: 1020] Der Instruktion \"" + name(jmpl, "JMPL") + "\" muss mindestens eine \"" +
                   name(jmp, "JMP") + "\" Instruktion folgen!",
               j->SourcePosition());
        Compiled = false;
      } else {
        // JMPL at index 3 followed by JMPs at 4 and 5 and another instruction at 6 gets distance
        // 2. If those JMPs run to the end of a 6-instruction program, the distance is count-i=3
        // instead, which points one past the last instruction.
        j->SetDistance(i + 1 + k < count ? k : count - i);
      }
    } else if (op == rets[0] || op == rets[1] || op == rets[2]) {
      // Every return gets the distance that lands the program counter one past the last
      // instruction.
      j->SetDistance(count - i);
    } else {
      const int32_t target = Labels.GetLineOf(j->LabelName());
      if (target >= 0) {
        // A label at index 10 and a jump at index 4 give distance 6; backward jumps get negative
        // distances.
        j->SetDistance(target - i);
      } else {
        Report("[Fehler: 1005] Sprungziel \"" + j->LabelName() + "\" nicht gefunden!", j->SourcePosition());
        Compiled = false;
      }
    }
  }
}

void TSPS_ComputedAWL::CheckErrorLabel(int32_t sourceId, const std::string& labelName) {
  if (Labels.Has(labelName)) return;
  Compiled = false;
  Report("Das Sprungziel für Laufzeitfehler \"" + labelName + "\" ist nicht definiert!",
         MakeSourceRef(sourceId, 0, 0));
}

}  // namespace velix::plc
