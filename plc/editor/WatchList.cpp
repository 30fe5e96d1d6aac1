/*
 * Keeps a list of watched symbols, each entry bound to a symbol and its variable, and lets several
 * entries share the single change handler a variable can hold. The first entry to attach saves the
 * variable's existing handler in a shared group and installs an ObserverCall in its place; later
 * entries join that group, and the last one to detach puts the saved handler back. The list owns
 * its entries, reports each add, change, delete and clear through OnChange, rebinds entries by
 * name after symbols change, and saves each entry's name and radix as a section.
 */
#include "plc/editor/WatchList.h"

#include <algorithm>

#include "plc/editor/Completion.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc::editor {

// All entries observing one variable, behind the one handler installed in it. The handler
// keeps the group alive, so a variable that outlives its entries never calls into freed
// memory, whatever order the entries are deleted in.
struct VariableObservers {
  TVarChangeEvent previous;
  std::vector<TWatchEntry*> entries;
};

namespace {
// Runs the saved handler first, then every entry's OnValueChanged.
struct ObserverCall {
  std::shared_ptr<VariableObservers> group;
  void operator()(TSPSVar& var) const {
    // Holding a second reference keeps the group alive if a callback replaces the variable's
    // handler, which destroys this functor.
    const auto keep = group;
    if (keep->previous) keep->previous(var);
    // Iterates a copy so callbacks may add or detach entries; an entry detached meanwhile is no
    // longer in the live list and is skipped.
    const auto entries = keep->entries;
    for (TWatchEntry* e : entries)
      if (std::find(keep->entries.begin(), keep->entries.end(), e) != keep->entries.end() && e->OnValueChanged)
        e->OnValueChanged(*e);
  }
};

const char kSection[] = "[WATCHLIST]";
}  // namespace

TWatchEntry::TWatchEntry(std::string name, TSPSNamedVarPtr symbol) : EntryName(std::move(name)) {
  Rebind(std::move(symbol));
}

TWatchEntry::~TWatchEntry() { Detach(); }

void TWatchEntry::Attach() {
  if (!Var) return;
  // While the run's view updates are suspended the variable's handler is parked: a new entry
  // joins it there, stays quiet during the run and is refreshed once at the pause.
  if (const auto* call = Var->InstalledChangeEvent().target<ObserverCall>()) {
    // A group already installed is joined rather than wrapped, so one variable never chains two
    // ObserverCalls.
    Observers = call->group;
  } else {
    Observers = std::make_shared<VariableObservers>();
    // Attach only sets Observers when Var is non-null, so Detach may dereference Var whenever
    // Observers is set.
    Observers->previous = Var->InstalledChangeEvent();
    Var->InstallChangeEvent(ObserverCall{Observers});
  }
  Observers->entries.push_back(this);
}

void TWatchEntry::Detach() {
  if (Observers) {
    std::erase(Observers->entries, this);
    const auto* call = Var->InstalledChangeEvent().target<ObserverCall>();
    // The saved handler is restored only when this group's call is still the one installed; if
    // something else was installed since, it is left in place.
    if (Observers->entries.empty() && call && call->group == Observers) Var->InstallChangeEvent(Observers->previous);
    Observers.reset();
  }
  Var.reset();
  Sym.reset();
}

void TWatchEntry::Rebind(TSPSNamedVarPtr symbol) {
  Detach();
  Sym = std::move(symbol);
  if (Sym) Var = Sym->ValuePtr();
  Attach();
}

std::string TWatchEntry::TypeText() const { return Var ? Var->GetTypeName() : std::string(); }
std::string TWatchEntry::ValueText() const { return Var ? Var->ValueToText(EntryRadix) : std::string(); }

bool TWatchEntry::HasFixedNotation() const {
  // With no variable this returns true, so InfoTip returns before dereferencing Var.
  return !Var || Var->Type() == spsBool || Var->Type() == spsReal || Var->Type() == spsTime;
}

std::string TWatchEntry::InfoTip() const {
  if (HasFixedNotation()) return {};
  std::string tip;
  // For an entry in base 16 the tip is three lines: base 2, base 8, then base 10.
  for (int radix : {2, 8, 10, 16}) {
    if (radix == EntryRadix) continue;
    tip += (tip.empty() ? "" : "\n") + Var->ValueToText(radix);
  }
  return tip;
}

// ---- the list ---------------------------------------------------------------------------------

TWatchEntryList::~TWatchEntryList() {
  OnChange = nullptr;
  Entries.clear();
}

int TWatchEntryList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i).Name() == name) return i;
  return -1;
}

int TWatchEntryList::IndexOfVar(const TSPSVar* var) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i).Symbol() && &Get(i).Symbol()->Value() == var) return i;
  return -1;
}

int TWatchEntryList::AddEntry(const std::string& name, const TSPSNamedVars& symbols, int radix) {
  TSPSNamedVarPtr symbol = symbols.FindSymbol(name);
  if (!symbol) return -1;
  Entries.push_back(std::make_unique<TWatchEntry>(name, std::move(symbol)));
  Entries.back()->SetRadix(radix);  // before the row is made, so it shows in that base
  Notify(kAdded, Count() - 1);
  return Count() - 1;
}

void TWatchEntryList::DeleteEntry(int index) {
  if (index < 0 || index >= Count()) return;
  Entries.erase(Entries.begin() + index);
  Notify(kDeleted, index);
}

void TWatchEntryList::Clear() {
  const int count = Count();
  Entries.clear();
  // The index is the last index before clearing, or -1 when the list was already empty.
  Notify(kCleared, count - 1);
}

void TWatchEntryList::Rebind(const TSPSNamedVars& symbols) {
  // A deleted entry shifts the next one into slot i, so i is advanced only after a successful
  // rebind.
  for (int i = 0; i < Count();) {
    TSPSNamedVarPtr symbol = symbols.FindSymbol(Get(i).Name());
    if (!symbol) {
      DeleteEntry(i);
      continue;
    }
    Get(i).Rebind(std::move(symbol));
    Notify(kChanged, i++);
  }
}

void TWatchEntryList::WriteToStream(TExtStringStream& stream) const {
  stream.SetLineMode(true);
  stream.WriteLine(kSection);
  stream.WriteInteger(Count());
  for (const auto& e : Entries) {
    stream.WriteLine(e->Name());
    stream.WriteInteger(e->Radix());
  }
}

void TWatchEntryList::ReadFromStream(TExtStringStream& stream, const TSPSNamedVars& symbols) {
  if (!stream.FindSection(kSection, true)) return;
  Clear();
  const int count = stream.ReadInteger();
  // The loop also stops at the end of the stream, so a stored count larger than the entries
  // present reads only what is there; each accepted name is reported as kAdded.
  for (int i = 0; i < count && !stream.Eof(); ++i) {
    const std::string name = Trim(stream.ReadLine());
    const int radix = stream.ReadInteger();
    AddEntry(name, symbols, radix);
  }
}

std::vector<std::string> TWatchEntryList::Unwatched(const TSPSNamedVars& symbols) const {
  std::vector<std::string> names;
  for (int i = 0; i < symbols.Count(); ++i)
    if (IndexOfName(symbols.GetName(i)) < 0) names.push_back(symbols.GetName(i));
  SortIgnoringCase(names);
  return names;
}

}  // namespace velix::plc::editor
