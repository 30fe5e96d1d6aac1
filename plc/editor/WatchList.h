#pragma once
// The symbols the user watches while debugging: each entry observes its variable's changes,
// shows its type and value in a chosen number base, and is bound again after every compile.
// Entries are stored with the block as the "[WATCHLIST]" section.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plc/engine/SPSVar.h"
#include "plc/engine/SymbolTable.h"

namespace velix::plc {
class TExtStringStream;
}

namespace velix::plc::editor {

struct VariableObservers;

class TWatchEntry {
 public:
  TWatchEntry(std::string name, TSPSNamedVarPtr symbol);
  ~TWatchEntry();
  TWatchEntry(const TWatchEntry&) = delete;
  TWatchEntry& operator=(const TWatchEntry&) = delete;

  void Rebind(TSPSNamedVarPtr symbol);
  const std::string& Name() const { return EntryName; }
  const TSPSNamedVarPtr& Symbol() const { return Sym; }
  int Radix() const { return EntryRadix; }
  void SetRadix(int radix) { EntryRadix = radix; }
  std::string TypeText() const;
  std::string ValueText() const;
  // The value in the other bases (2, 8, 10, 16 without the entry's own), one per line; empty
  // for BOOL, REAL and TIME.
  std::string InfoTip() const;
  bool HasFixedNotation() const;  // BOOL, REAL or TIME: no radix choice

  std::function<void(TWatchEntry&)> OnValueChanged;

 private:
  void Attach();
  void Detach();
  friend struct VariableObservers;
  std::string EntryName;
  TSPSNamedVarPtr Sym;
  TSPSVarPtr Var;
  std::shared_ptr<VariableObservers> Observers;
  int EntryRadix = 10;
};

class TWatchEntryList {
 public:
  enum Kind { kAdded = 0, kChanged = 1, kDeleted = 2, kCleared = 3 };
  ~TWatchEntryList();

  int Count() const { return static_cast<int>(Entries.size()); }
  TWatchEntry& Get(int index) const { return *Entries.at(static_cast<size_t>(index)); }
  // The first entry named exactly so (case-sensitive); -1 when none.
  int IndexOfName(const std::string& name) const;
  int IndexOfVar(const TSPSVar* var) const;
  // Appends an entry under the name as given, bound to the declared symbol of that name; its
  // index, or -1 when no such symbol is declared. A variable may be watched more than once.
  // The radix is the entry's own from the start (a stored one is kept as read: any radix other
  // than 2, 8 and 16 shows decimal).
  int AddEntry(const std::string& name, const TSPSNamedVars& symbols, int radix = 10);
  void DeleteEntry(int index);
  void Clear();
  void Rebind(const TSPSNamedVars& symbols);
  void WriteToStream(TExtStringStream& stream) const;
  // Without the section the list stays as it is; undeclared names are dropped.
  void ReadFromStream(TExtStringStream& stream, const TSPSNamedVars& symbols);
  // Names of declared symbols not yet watched, sorted, for the add dialog.
  std::vector<std::string> Unwatched(const TSPSNamedVars& symbols) const;

  std::function<void(int kind, int index)> OnChange;

 private:
  void Notify(int kind, int index) {
    if (OnChange) OnChange(kind, index);
  }
  std::vector<std::unique_ptr<TWatchEntry>> Entries;
};

}  // namespace velix::plc::editor
