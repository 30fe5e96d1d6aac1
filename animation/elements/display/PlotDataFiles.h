#pragma once
// The data files the plots save: one line per sample, two reals in the 23-character form (the
// recorded singles widened), separated by one blank (*.sim, y(t) plots) or three (*.xy, XY
// plots), CR LF, no head lines.
#include "foundation/DataFileDialogs.h"
#include "foundation/NumberLists.h"

#include <string>

namespace velix::anx {

inline constexpr const char* kSimFilter = "Simulationsdateien (*.sim)|*.SIM";
inline constexpr const char* kXYFilter = "xy-Wertepaardateien (*.xy)|*.XY";

// The text of such a file: line i holds first[i], the separator and second[i], for every index
// of the first list (a shorter second list ends the text early).
std::string PlotDataText(const TSingleList& first, const TSingleList& second,
                         const char* separator);
// Writes that text to fileName, replacing the file once everything is written; raises
// EInOutError when it cannot be written.
void WritePlotDataFile(const std::string& fileName, const TSingleList& first,
                       const TSingleList& second, const char* separator);

// The save dialog preset to fileName, then the file. Cancelled (or no dialogs): false, nothing
// written; otherwise fileName is the chosen name and the result true.
bool SaveSimDataFile(TDataFileDialogs* dialogs, const TSingleList& times,
                     const TSingleList& values, std::string& fileName);
bool SaveXYDataFile(TDataFileDialogs* dialogs, const TSingleList& xValues,
                    const TSingleList& yValues, std::string& fileName);

}  // namespace velix::anx
