/*
 * Builds named symbols over TSPSVar values, and a table that finds them by trimmed, upper-cased
 * name in insertion order. A symbol made from a type owns fresh storage and can save and restore
 * its four bytes, while an alias wraps a shared view and skips both. The table-wide calls loop
 * over every entry. Since Initial starts zeroed, ResetToInitialValues without an earlier
 * StoreInitialValues writes zeros.
 */
#include "plc/engine/SymbolTable.h"

#include <cstring>

#include "plc/engine/PlcTexts.h"

namespace velix::plc {

TSPSNamedVarClass::TSPSNamedVarClass(uint8_t type) : Var(TSPSVar::CreateOwned(type)) {}

TSPSNamedVarClass::TSPSNamedVarClass(TSPSVarPtr alias) : Var(std::move(alias)), Reinit(false) {}

void TSPSNamedVarClass::StoreInitialValue() {
  if (!Reinit) return;  // an alias has no storage of its own
  std::memcpy(Initial.data(), Var->Addr(), 4);
}

void TSPSNamedVarClass::ResetToInitialValue() {
  if (!Reinit) return;
  // The copy goes around the typed setters, so the change event is fired here by hand, even when
  // the bytes did not change.
  std::memcpy(Var->Addr(), Initial.data(), 4);
  Var->FireChange();
}

// Unlike AddShared and AddAlias, there is no check for an existing name: a duplicate is appended,
// and IndexOf keeps returning the earlier entry.
TSPSNamedVarPtr TSPSNamedVars::AddSymbol(const std::string& name, uint8_t type, bool constant) {
  auto sym = std::make_shared<TSPSNamedVarClass>(type);
  sym->SetConstant(constant);
  const std::string n = Trim(name);
  Entries.push_back({n, UpperCase(n), sym});
  return sym;
}

void TSPSNamedVars::AddShared(const std::string& name, const TSPSNamedVarPtr& symbol) {
  // An existing name keeps its entry, and the call is silently ignored.
  if (IndexOf(name) >= 0) return;
  const std::string n = Trim(name);
  Entries.push_back({n, UpperCase(n), symbol});
}

void TSPSNamedVars::AddAlias(const std::string& name, const TSPSVarPtr& view) {
  if (IndexOf(name) >= 0) return;
  const std::string n = Trim(name);
  Entries.push_back({n, UpperCase(n), std::make_shared<TSPSNamedVarClass>(view)});
}

int TSPSNamedVars::IndexOf(const std::string& name) const {
  // Both sides are compared as trimmed upper case, so " abc" finds an entry added as "ABC"; the
  // first match wins, and no match gives -1.
  const std::string key = UpperCase(Trim(name));
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].Key == key) return static_cast<int>(i);
  return -1;
}

TSPSNamedVarPtr TSPSNamedVars::FindSymbol(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : Entries[static_cast<size_t>(i)].Symbol;
}

TSPSVarPtr TSPSNamedVars::FindVar(const std::string& name) const {
  auto s = FindSymbol(name);
  return s ? s->ValuePtr() : nullptr;
}

void TSPSNamedVars::StoreInitialValues() {
  for (auto& e : Entries) e.Symbol->StoreInitialValue();
}

void TSPSNamedVars::ResetToInitialValues() {
  for (auto& e : Entries) e.Symbol->ResetToInitialValue();
}

void TSPSNamedVars::SuspendChangeEvents() {
  for (auto& e : Entries) e.Symbol->Value().SuspendChangeEvent();
}

void TSPSNamedVars::ResumeChangeEvents(bool fire) {
  for (auto& e : Entries) e.Symbol->Value().ResumeChangeEvent(fire);
}

}  // namespace velix::plc
