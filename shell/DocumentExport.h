#pragma once
// The RTF documentation of the open system: project information, one row per block with its
// parameters, and the optional sections of simulation parameters, logic levels, file links and
// optimisation parameters, all by DocOptions. Every user text (project lines, names, file names)
// is escaped, so braces and backslashes in them never break the document.
#include <string>

#include "platform/rtl/TextFile.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

// The parts of the document, in the order WriteDocument writes them.
void WriteDocHeader(TMainForm& form, rtl::TTextWriter& f);
void WriteDocProjectInfo(TMainForm& form, rtl::TTextWriter& f);
void WriteDocBlockTable(TMainForm& form, rtl::TTextWriter& f);
void WriteDocSimParameters(TMainForm& form, rtl::TTextWriter& f);
void WriteDocLogicLevels(TMainForm& form, rtl::TTextWriter& f);
// Over the expanded superblocks when they pass their checks; nothing otherwise.
void WriteDocFileLinks(TMainForm& form, rtl::TTextWriter& f);
void WriteDocOptimisation(TMainForm& form, rtl::TTextWriter& f);

// The whole document. Throws EInOutError when a write fails.
void WriteDocument(TMainForm& form, rtl::TTextWriter& f);

// Writes the document under a temporary name and renames it over `path`; false with the reason
// in `error` when the file cannot be written (an old file then stays as it was).
bool GenerateDocFile(TMainForm& form, const std::string& path, std::string& error);

// The document's font until one is chosen: the font dialog's initial font.
inline constexpr const char* kDefaultDocFontName = "MS Sans Serif";
inline constexpr int kDefaultDocFontSize = 8;

}  // namespace velix::shell
