#pragma once
// Superblocks for a run: before the run every active superblock is replaced, for the run's
// purposes, by the blocks of its file. They are appended behind the existing blocks (their
// ParentIndex names the superblock) and wired directly to the blocks around it, so the run
// sees one flat block list; after the run they are removed and the top-level wiring is put
// back from the connections. The same pair serves the code generator, the documentation, the
// block search and the file references.
//
// These are commands of the main form (TMainForm::ExpandSuperblocks and so on), kept beside it
// so the form's class stays small.
#include <cstdint>

namespace velix {
class TMainForm;
}
namespace velix::studies {
class TSuperblock;
}

namespace velix::shell {

// Expands every active superblock of the block list in list order; superblocks read from a
// file are appended and expanded when the loop reaches them. The first failure ends the loop
// (its message has been shown); the blocks expanded so far stay for RemoveExpandedBlocks.
// The form's user interface is busy meanwhile, as it is during the removal.
bool ExpandSuperblocks(TMainForm& form);

// Expands the superblock at `index`. Refused, with a message, when its file cannot be opened,
// is broken, or is already being expanded further up the same chain of superblocks (a file
// that contains itself, directly or through others).
bool ExpandSuperblock(TMainForm& form, int32_t index);

// Notes the file of every superblock the expansion read with the run's readers: the run reads
// it as a part of its own diagram, so a writer of that run on the file would empty the user's
// superblock once the run starts. False, with a message naming the superblock and the file, when
// a writer of the run has one of them or another program writes it now. Only for a run's checks:
// the notes end with the run's claims.
bool NoteSuperblockFiles(TMainForm& form);

// Deletes all blocks with ParentIndex >= 0, clears every reference the remaining blocks hold to
// them (input links, named-link bindings, superblock output sources) and wires each
// connection's destination input from the connection again.
void RemoveExpandedBlocks(TMainForm& form);

// The selected superblock when exactly one block is selected; otherwise nullptr.
studies::TSuperblock* SelectedSuperblock(const TMainForm& form);

}  // namespace velix::shell
