#pragma once
// "Systemdatei &hinzufügen...": another system file's blocks and wires appended below the open
// system. The file is read completely into a scratch model first (counts, block indexes, pin
// numbers and routing modes checked by the ordinary readers); only a file that reads cleanly is
// appended, so a broken one leaves the open system exactly as it was.
#include <string>

#include "foundation/ProjectInfo.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

struct TMergeResult {
  bool Merged = false;
  int64_t Dy = 0;  // how far the merged blocks were moved down
};

// How far a merged file's blocks move down: below the lowest block by two grid pitches, 0 for
// an empty system.
int64_t MergeOffset(const TMainForm& form);

// Appends the system file `name`: its blocks moved down by MergeOffset and placed off the
// others, its wires joined to them (manual route points moved along); its project information
// replaces the system's. A refused or broken file gives a message and changes nothing; so does
// a file whose moved blocks or route points would lie beyond what a system file can hold.
TMergeResult MergeSystemFile(TMainForm& form, const std::string& name);

// The menu command: refused while running or read-only, the open dialog, then the merge.
TMergeResult Systemdateihinzufgen1Click(TMainForm& form);

}  // namespace velix::shell
