/*
 * Lists the diagram's file references with superblock contents included, and sorts and prints
 * those rows. The command refuses during a run, checks the superblocks before taking the diagram
 * hold, expands them, collects the rows for the callback, and then removes the expanded blocks.
 */
#include "shell/FileReferenceList.h"

#include <algorithm>

#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "shell/DiagramHold.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/SuperblockExpansion.h"

namespace velix::shell {

namespace {
constexpr int kTextRefusedWhileRunning = 1125;
}

void SortFileReferences(std::vector<TFileReference>& rows, int column) {
  const auto key = [column](const TFileReference& r) {
    // Column 0 sorts by file name, 1 by block name, any other value by type name.
    return rtl::AnsiUpperCaseKey(column == 0 ? r.FileName : column == 1 ? r.BlockName : r.TypeName);
  };
  // The upper-cased key is built again for each comparison.
  std::stable_sort(rows.begin(), rows.end(), [&](const TFileReference& a, const TFileReference& b) { return key(a) < key(b); });
}

std::vector<std::string> FileReferencesPrintText(const std::string& systemFileName,
                                                 const std::vector<TFileReference>& rows) {
  std::vector<std::string> lines = {"Dateiverknüpfungen in Datei " + systemFileName + ":", ""};
  for (const TFileReference& r : rows)
    lines.push_back(r.FileName + "  benötigt von Block " + r.BlockName + "  [" + r.TypeName + "]");
  return lines;
}

bool Dateiverknpfungen1Click(TMainForm& form, const std::function<void(std::vector<TFileReference>&)>& show) {
  if (form.Running) {
    form.MsgBox(kTextRefusedWhileRunning, 0, MB_ICONERROR);
    return false;
  }
  // A failed check returns before the hold is taken or anything is expanded.
  if (!CheckSuperblocks(form)) return false;
  const TDiagramHold hold(form);
  bool shown = false;
  if (ExpandSuperblocks(form)) {
    std::vector<TFileReference> rows = CollectFileReferences(form);
    if (show) show(rows);
    shown = true;
  }
  // Runs also when expansion returned false.
  RemoveExpandedBlocks(form);
  return shown;
}

}  // namespace velix::shell
