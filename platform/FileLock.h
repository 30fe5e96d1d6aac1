#pragma once
// Advisory whole-file locks (flock) between runs that write files: one run, in this program or in
// another, holds its output file while it writes (and a file it reads, under a shared lock), and
// another run that would write the same file sees that before it touches it. Advisory only:
// programs that do not ask are not stopped.
#include <string>

namespace velix::platform {

// Whether another open file (of this or another process) holds a lock on the file `path` names
// now: a writer's exclusive one or a reader's shared one, either of which refuses a writer; false
// for a file that is not there or cannot be opened.
bool FileLockedElsewhere(const std::string& path);

// Takes an exclusive lock on the open file `fd` without waiting; false when another open file
// holds one. The lock ends when the file is closed.
bool LockOpenFile(int fd);

}  // namespace velix::platform
