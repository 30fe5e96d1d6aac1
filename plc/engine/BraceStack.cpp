/*
 * Keeps the bracket levels in a vector whose back is the innermost level. Each push, pop and reset
 * first tells OnTopChanged which accumulator is now on top, then reports through OnChange. Each
 * level's accumulator is given the stack's current variable handler. SuspendEvents parks both
 * callbacks and detaches that handler from every level. ResumeEvents restores them and, if asked,
 * announces the resumption through OnResume rather than OnChange.
 */
#include "plc/engine/BraceStack.h"

namespace velix::plc {

void TSPS_BraceStack::Push(TStackElementPtr element) {
  element->Value->SetChangeEvent(VarHandler);
  Elements.push_back(std::move(element));
  if (OnTopChanged) OnTopChanged(*Elements.back()->Value);
  FireChange();
}

TStackElementPtr TSPS_BraceStack::Pop() {
  // The stack must not be empty. Popping the last level reports no new top, because none is left,
  // but OnChange still fires.
  TStackElementPtr top = Elements.back();
  Elements.pop_back();
  if (OnTopChanged && !Elements.empty()) OnTopChanged(*Elements.back()->Value);
  FireChange();
  return top;
}

void TSPS_BraceStack::EnsureBaseLevel() {
  // The base level has no pending operation and an empty name, so no closing bracket applies
  // anything to it.
  if (Elements.empty()) Push(std::make_shared<TStackElement>(nullptr, std::string()));
}

void TSPS_BraceStack::Reset() {
  Elements.clear();
  EnsureBaseLevel();
  FireChange();
}

int TSPS_BraceStack::IndexOfVar(const TSPSVar* var) const {
  // The search starts at the innermost level, so if a variable sits in several levels, the highest
  // index is returned.
  for (int i = Depth() - 1; i >= 0; --i)
    if (Elements[static_cast<size_t>(i)]->Value.get() == var) return i;
  return -1;
}

void TSPS_BraceStack::SetVarChangeHandler(TVarChangeEvent handler) {
  VarHandler = std::move(handler);
  for (auto& e : Elements) e->Value->SetChangeEvent(VarHandler);
}

void TSPS_BraceStack::SuspendEvents() {
  // With no OnChange set, nothing is parked: variable handlers stay attached, and the matching
  // ResumeEvents returns at once.
  if (!OnChange) return;
  ParkedChange = std::move(OnChange);
  ParkedVarHandler = std::move(VarHandler);
  OnChange = nullptr;
  VarHandler = nullptr;
  for (auto& e : Elements) e->Value->SetChangeEvent(nullptr);
}

void TSPS_BraceStack::ResumeEvents(bool fire) {
  if (!ParkedChange) return;
  OnChange = std::move(ParkedChange);
  VarHandler = std::move(ParkedVarHandler);
  ParkedChange = nullptr;
  ParkedVarHandler = nullptr;
  for (auto& e : Elements) e->Value->SetChangeEvent(VarHandler);
  if (fire && OnResume) OnResume(*this);
}

}  // namespace velix::plc
