#pragma once
// The bracket stack of the accumulator machine: every opened bracket level has an accumulator
// of its own and remembers the operation the closing bracket applies.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plc/engine/SPSVar.h"

namespace velix::plc {

struct TAluMethod;

class TStackElement {
 public:
  TStackElement(const TAluMethod* pending, std::string pendingName)
      : Value(TSPSVar::CreateOwned(spsDInt)), Pending(pending), PendingName(std::move(pendingName)) {
    if (PendingName.size() > 255) PendingName.resize(255);
  }
  TSPSVarPtr Value;
  const TAluMethod* Pending;  // none for the base level
  std::string PendingName;
};
using TStackElementPtr = std::shared_ptr<TStackElement>;

class TSPS_BraceStack {
 public:
  void Push(TStackElementPtr element);
  TStackElementPtr Pop();
  TStackElement& Top() const { return *Elements.back(); }
  TStackElement& GetElement(int index) const { return *Elements.at(static_cast<size_t>(index)); }
  int Depth() const { return static_cast<int>(Elements.size()); }
  bool IsEmpty() const { return Elements.empty(); }
  void EnsureBaseLevel();
  void Reset();
  int IndexOfVar(const TSPSVar* var) const;
  void SetVarChangeHandler(TVarChangeEvent handler);
  void SuspendEvents();
  void ResumeEvents(bool fire);

  std::function<void(TSPS_BraceStack&)> OnChange;
  std::function<void(TSPS_BraceStack&)> OnResume;
  std::function<void(TSPSVar& newTop)> OnTopChanged;

 private:
  void FireChange() {
    if (OnChange) OnChange(*this);
  }
  std::vector<TStackElementPtr> Elements;
  TVarChangeEvent VarHandler;
  std::function<void(TSPS_BraceStack&)> ParkedChange;
  TVarChangeEvent ParkedVarHandler;
};

}  // namespace velix::plc
