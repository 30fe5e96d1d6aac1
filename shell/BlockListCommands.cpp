/*
 * Finds the block names that more than one exporting block carries, and passes every block's
 * export-parameter descriptors through an editing callback and back again. CollectExportPars and
 * HandBackExportPars walk the blocks and parameter numbers in the same order and skip the same
 * absent descriptors, so the k-th list entry returns to the slot it came from. That pairing needs
 * the block list and each block's parameter count to match between the two calls. EditExportPars
 * calls the two directly around the edit. TCaselessNameSet keeps upper-cased keys and original
 * spellings in two parallel sorted vectors.
 */
#include "shell/BlockListCommands.h"

#include <algorithm>
#include <memory>

#include "model/Block.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// A sorted name list that refuses a name it holds already, letter case ignored.
class TCaselessNameSet {
 public:
  // Binary search on the upper-cased key, so adding "Pid" after "PID" finds the equal key and
  // returns false without inserting.
  bool Add(const std::string& name) {
    const std::string key = rtl::AnsiUpperCase(name);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (at != keys_.end() && *at == key) return false;
    // The offset is taken before keys_ grows, because inserting into keys_ first would invalidate
    // `at`.
    names_.insert(names_.begin() + (at - keys_.begin()), name);
    keys_.insert(at, key);
    return true;
  }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  // Same length and same order: names_[i] is the spelling whose upper-cased form is keys_[i].
  std::vector<std::string> keys_, names_;
};

}  // namespace

std::vector<std::string> DuplicateBlockNames(const TMainForm& form) {
  TCaselessNameSet seen, duplicates;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    if (b->GetExportParCount() <= 0) continue;
    // A third occurrence fails seen.Add again, but duplicates then refuses it too, so each name is
    // listed once.
    if (!seen.Add(b->BlockName)) duplicates.Add(b->BlockName);
  }
  return duplicates.Names();
}

bool CheckDuplicateBlockNames(TMainForm& form, bool silent) {
  const std::vector<std::string> names = DuplicateBlockNames(form);
  if (!names.empty()) {
    if (form.ShowDuplicateBlockNames) form.ShowDuplicateBlockNames(names);
    return true;
  }
  if (!silent) form.MessageBox("Keine doppelten Blocknamen vorhanden!", "Hinweis", MB_ICONWARNING);
  return false;
}

// A block may count parameters it offers no descriptor for (a plug-in without the descriptor
// export): those are neither listed nor handed back.
void CollectExportPars(TMainForm& form, TExportParList& list) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    // Parameters are numbered from 1 to n, inclusive.
    const int32_t n = b->GetExportParCount();
    for (int32_t j = 1; j <= n; ++j)
      if (std::unique_ptr<model::TExportPar> par = b->GetExportPar(j)) list.Add(par.release());
  }
}

void HandBackExportPars(TMainForm& form, const TExportParList& list) {
  int32_t k = 0;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    const int32_t n = b->GetExportParCount();
    // The descriptor is asked for again only to skip the same absent numbers as during collection;
    // the k < Count guard stops early if the list holds fewer entries than were collected.
    for (int32_t j = 1; j <= n && k < list.Count(); ++j)
      if (b->GetExportPar(j) != nullptr) b->SetExportPar(j, *list.Get(k++));
  }
  form.Modified = true;
}

bool EditExportPars(TMainForm& form, const std::function<bool(TExportParList&)>& edit) {
  TExportParList list;
  CollectExportPars(form, list);
  if (list.Count() == 0) {
    form.MessageBox("System enthält keine Exportparameter!", "Fehler", MB_ICONERROR);
    return false;
  }
  // No callback, or a cancelled edit, leaves the blocks untouched and the system unmodified.
  if (!edit || !edit(list)) return false;
  HandBackExportPars(form, list);
  return true;
}

void SetAllExported(TMainForm& form, bool exported) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->Exported = exported;
  form.Modified = true;
}

}  // namespace velix::shell
