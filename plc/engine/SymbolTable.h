#pragma once
// Named variables: a symbol owns its value (four bytes), an initial value and its declaration
// position; a symbol table maps names (case-insensitive, trimmed, insertion order) to shared
// symbols, so one symbol can be listed in several tables.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plc/engine/SPSVar.h"

namespace velix::plc {

enum TStorageKind : uint8_t { skVar = 0, skInput = 1, skOutput = 2 };

class TSPSNamedVarClass {
 public:
  explicit TSPSNamedVarClass(uint8_t type);
  // An alias: the value is a shared view into a memory area; never re-initialised.
  explicit TSPSNamedVarClass(TSPSVarPtr alias);

  TSPSVar& Value() const { return *Var; }
  const TSPSVarPtr& ValuePtr() const { return Var; }
  void SetSourceRef(TSourceRefPtr ref) { Decl = std::move(ref); }
  const TSourceRefPtr& SourceRef() const { return Decl; }
  void SetInput() { Kind = skInput; }
  void SetOutput() { Kind = skOutput; }
  bool IsInput() const { return Kind == skInput; }
  bool IsOutput() const { return Kind == skOutput; }
  bool IsReadOnly() const { return Constant || Kind == skInput; }
  void SetConstant(bool v) { Constant = v; }
  bool IsConstant() const { return Constant; }
  void ClearReinit() { Reinit = false; }
  bool Reinitialises() const { return Reinit; }
  void StoreInitialValue();
  void ResetToInitialValue();

 private:
  std::array<uint8_t, 4> Initial{};
  TSPSVarPtr Var;
  TStorageKind Kind = skVar;
  bool Reinit = true;
  bool Constant = false;
  TSourceRefPtr Decl;
};
using TSPSNamedVarPtr = std::shared_ptr<TSPSNamedVarClass>;

class TSPSNamedVars {
 public:
  void ClearAll() { Entries.clear(); }
  TSPSNamedVarPtr AddSymbol(const std::string& name, uint8_t type, bool constant);
  void AddShared(const std::string& name, const TSPSNamedVarPtr& symbol);
  void AddAlias(const std::string& name, const TSPSVarPtr& view);
  int Count() const { return static_cast<int>(Entries.size()); }
  const std::string& GetName(int index) const { return Entries.at(static_cast<size_t>(index)).Name; }
  const TSPSNamedVarPtr& GetNamedVar(int index) const { return Entries.at(static_cast<size_t>(index)).Symbol; }
  int IndexOf(const std::string& name) const;
  TSPSNamedVarPtr FindSymbol(const std::string& name) const;
  TSPSVarPtr FindVar(const std::string& name) const;
  void StoreInitialValues();
  void ResetToInitialValues();
  void SuspendChangeEvents();
  void ResumeChangeEvents(bool fire);

 private:
  struct Entry {
    std::string Name;
    std::string Key;  // upper-cased for the lookup
    TSPSNamedVarPtr Symbol;
  };
  std::vector<Entry> Entries;
};

}  // namespace velix::plc
