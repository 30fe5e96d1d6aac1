/*
 * Builds and writes the two-column data files of the plots, with a save dialog in front of the
 * writing. SaveSimDataFile and SaveXYDataFile differ only in filter and separator, and both go
 * through SaveWithDialog. The file is written only after the dialog returns a name, by
 * WritePlotDataFile, which turns a failed write into EInOutError carrying the file name and the
 * writer's reason.
 */
#include "animation/elements/display/PlotDataFiles.h"

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "foundation/RunTimeErrors.h"
#include "platform/rtl/RealText.h"

#include <algorithm>

namespace velix::anx {

namespace {

bool SaveWithDialog(TDataFileDialogs* dialogs, const TSingleList& first, const TSingleList& second,
                    std::string& fileName, const char* filter, const char* separator) {
  if (dialogs == nullptr) return false;
  // The dialog edits a copy, so a cancelled dialog leaves fileName unchanged.
  std::string chosen = fileName;
  if (!dialogs->ExecuteSave(chosen, filter)) return false;
  fileName = chosen;
  WritePlotDataFile(fileName, first, second, separator);
  return true;
}

}  // namespace

std::string PlotDataText(const TSingleList& first, const TSingleList& second,
                         const char* separator) {
  std::string text;
  // Lines stop at the shorter list: 5 times and 3 values give 3 lines. Each line holds two
  // 23-character numbers, up to three separator characters and CR LF, 51 characters, within the
  // reserved 52.
  const int32_t n = std::min(first.Count(), second.Count());
  text.reserve(static_cast<size_t>(n) * 52);
  for (int32_t i = 0; i < n; ++i) {
    text += rtl::RealToText23(first.GetValue(i));
    text += separator;
    text += rtl::RealToText23(second.GetValue(i));
    text += "\r\n";
  }
  return text;
}

void WritePlotDataFile(const std::string& fileName, const TSingleList& first,
                       const TSingleList& second, const char* separator) {
  std::string reason;
  if (!coupling::WritePlugInFile(nullptr, fileName, PlotDataText(first, second, separator), &reason))
    throw EInOutError("E/A-Fehler beim Schreiben der Datei \"" + fileName + "\" (" + reason + ")");
}

bool SaveSimDataFile(TDataFileDialogs* dialogs, const TSingleList& times,
                     const TSingleList& values, std::string& fileName) {
  return SaveWithDialog(dialogs, times, values, fileName, kSimFilter, " ");
}

bool SaveXYDataFile(TDataFileDialogs* dialogs, const TSingleList& xValues,
                    const TSingleList& yValues, std::string& fileName) {
  return SaveWithDialog(dialogs, xValues, yValues, fileName, kXYFilter, "   ");
}

}  // namespace velix::anx
