#pragma once
// The "Dateiverknüpfungen" list: the command that expands the superblocks around it, the
// order of its rows by a column, and its printed text.
#include <functional>
#include <string>
#include <vector>

#include "shell/FileReferences.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

inline constexpr int kFileRefColumns = 3;  // Dateiname, Referenzblock, Blocktyp

// Sorted by a column's text upper-cased; equal rows keep their order.
void SortFileReferences(std::vector<TFileReference>& rows, int column);

// The text printed for the list: a title line naming the system, an empty line, one line a row.
std::vector<std::string> FileReferencesPrintText(const std::string& systemFileName,
                                                 const std::vector<TFileReference>& rows);

// "Dateiver&knüpfungen...": refused with message 1125 while running; else the superblocks are
// checked and expanded, `show` gets the rows of the expanded list, and the expanded blocks go
// again. False when the list was not shown.
bool Dateiverknpfungen1Click(TMainForm& form, const std::function<void(std::vector<TFileReference>&)>& show);

}  // namespace velix::shell
