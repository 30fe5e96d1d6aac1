/*
 * Tells through stat, links followed, whether an existing path is no regular file.
 */
#include "platform/FileKind.h"

#include <sys/stat.h>

namespace velix {

bool IsNonRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace velix
