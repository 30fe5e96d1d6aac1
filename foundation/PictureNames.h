#pragma once
// The pictures that belong to a file (a block's face and print face, a tool button's picture)
// are named after the file: the path up to the first "." of the file's own name, then the
// picture's mark and ending. Only the file's name counts, never a folder's: with a folder such as
// "/opt/rt.velix/" or "~/.local/" a cut at the path's first "." would name a picture outside the
// file's folder ("/opt/rt.BMP"). Every picture name is formed through this one cut.
#include <string>

namespace velix {

// The path without the rest of its file name from that name's first "." on; the whole path when
// the name has no ".". "/opt/rt.velix/FTRKNTRX.so" gives "/opt/rt.velix/FTRKNTRX".
std::string PathBeforeNameDot(const std::string& path);

}  // namespace velix
