#pragma once
// What the revision dialog does with the open system: its text as a new revision, a revision
// loaded back as the open system.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/RevisionFile.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

// The open system's text as its file would hold it (a superblock file when its name ends in
// ".SBL"); nothing, after message 1547 or 1422, when it cannot be saved. The letters the file's
// code page lacks (written as "?") are added to `lacking` when it is given.
std::optional<std::vector<std::string>> SystemTextForRevision(TMainForm& form, std::string* lacking = nullptr);

// Editor and comment of a revision (UTF-8), asked for once the system text has been taken.
using TRevisionCommentQuery = std::function<void(std::string& editor, std::vector<std::string>& comment)>;

// Appends the open system as a revision and writes the file named by the form's
// RevisionFileName. The system text is taken (and refused with 1547 or 1422, or when one of its
// lines reads as a marker) before editor and comment are asked for; an editor or comment line that
// reads as a marker refuses it too. False, with a message, when nothing was saved; letters the
// file lost to its code page are told once the file is written.
bool SaveRevision(TMainForm& form, TRevisionLines& lines, const TRevisionCommentQuery& askComment,
                  const std::string& dateTime);

// Opens revision k as the open system through a private temporary file; its name becomes the
// revision's name followed by "*". False when the system stayed as it was.
bool LoadRevision(TMainForm& form, const TRevisionLines& lines, size_t k);

}  // namespace velix::shell
