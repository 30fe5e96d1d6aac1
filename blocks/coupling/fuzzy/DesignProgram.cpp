/*
 * Locates the design program TOLV by scanning the program folder with case-insensitive name
 * matching, and with a FUZZY subfolder found the same way when asked. It then starts the program
 * detached on a given file. A missing program or a failed start each shows a German error box and
 * returns false.
 */
#include "blocks/coupling/fuzzy/DesignProgram.h"

#include <filesystem>
#include <system_error>

#include "foundation/TextUtils.h"
#include "platform/ProcessStart.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::fuzzy {

namespace {

namespace fs = std::filesystem;

// Sizes must match first; each byte is then folded with std::tolower under the current C locale.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The entry of `folder` named `name` without regard to case, of the wanted kind.
std::string EntryNoCase(const fs::path& folder, const std::string& name, bool directory) {
  // With the error_code forms, a missing or unreadable folder gives no entries and an empty result
  // instead of an exception.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string entry = e.path().filename().string();
    // For files the name plus ".exe" also matches, so "Tolv.EXE" is found for "TOLV". Directories
    // match only the bare name.
    if (!SameNoCase(entry, name) && !(!directory && SameNoCase(entry, name + ".exe"))) continue;
    // A name hit of the wrong kind, such as a folder named TOLV, is skipped and the scan goes on.
    if (directory ? e.is_directory(ec) : e.is_regular_file(ec)) return e.path().string();
  }
  return {};
}

}  // namespace

std::string FindDesignProgram(const std::string& programDir, bool inSubfolder) {
  if (programDir.empty()) return {};
  if (std::string p = EntryNoCase(programDir, "TOLV", false); !p.empty() || !inSubfolder) return p;
  const std::string sub = EntryNoCase(programDir, "FUZZY", true);
  // Empty when no FUZZY subfolder exists.
  return sub.empty() ? std::string() : EntryNoCase(sub, "TOLV", false);
}

bool StartDesignProgram(TMainForm& form, const std::string& fuzFile, bool inSubfolder, int* started) {
  const std::string program = FindDesignProgram(form.ProgramDir, inSubfolder);
  if (program.empty()) {
    form.MessageBox(inSubfolder ? "Das Fuzzy-Entwurfsprogramm TOLV wurde weder im Programmverzeichnis " +
                                      form.ProgramDir + " noch in dessen Unterverzeichnis FUZZY gefunden."
                                : "Das Fuzzy-Entwurfsprogramm TOLV wurde im Programmverzeichnis " + form.ProgramDir +
                                      " nicht gefunden.",
                    "RT-VELIX", MB_ICONERROR);
    return false;
  }
  if (StartDetachedProgram({program, fuzFile}, form.ProgramDir, started)) return true;
  form.MessageBox("Das Fuzzy-Entwurfsprogramm " + program + " kann nicht gestartet werden.", "RT-VELIX", MB_ICONERROR);
  return false;
}

}  // namespace velix::fuzzy
