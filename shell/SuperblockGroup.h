#pragma once
// The two editing commands that move blocks between a diagram and superblock files: grouping a
// selection into a new superblock file plus a superblock block that stands for it, and
// dissolving a superblock back into its blocks. Commands of the main form, kept beside it.
#include <functional>
#include <string>

namespace velix {
class TMainForm;
}

namespace velix::shell {

// "Gruppieren &zu Superblock...": refuses while running (1125) and for more than 50 outer
// inputs or outputs (1422); otherwise asks for the file name (`askFileName` gets "*.SBL" and
// answers true with the chosen name) and groups. True when the diagram was changed.
bool GruppierenzuSuperblock1Click(TMainForm& form,
                                  const std::function<bool(std::string& name)>& askFileName);

// Groups the selected blocks into the superblock file `fileName`. With the setting "Auto Info
// Save" the user fills in the new file's project information first. The file is written in full
// under a temporary name and put in place before anything in the diagram changes; when it
// cannot be written the diagram stays as it was (false, with a message).
bool GroupToSuperblock(TMainForm& form, const std::string& fileName);

// "Superblock au&flösen": replaces the selected superblock by the blocks and connections of its
// file, centred where the superblock was, wired to the blocks around it, with the superblock's
// export values applied. False (nothing changed) while running, without a selected superblock,
// when its check fails, or when its file is refused or broken.
bool Superblockauflsen1Click(TMainForm& form);

}  // namespace velix::shell
