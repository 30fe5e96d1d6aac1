/*
 * Finds numbered file names for picture sequences. On each repaint of a running picture it
 * advances every recorder element's timer and, when one falls due, has the caller's save function
 * write the buffer under the next free name.
 */
#include "animation/PictureRecorder.h"

#include "platform/PathResolver.h"

#include <cstdio>
#include <filesystem>

namespace velix::anx {

std::string NextSequenceFileName(const std::string& storedName) {
  const std::string path = TPathResolver().ResolveForWrite(storedName);
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts as the extension only after the last slash, so "dir.v/pic" has no extension and
  // gets "dir.v/pic_0001".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? path.substr(dot) : std::string();
  // The search starts at 1 with four digits, so "pic.bmp" first gives "pic_0001.bmp"; past 9999
  // the number grows wider; if exists() fails, the name counts as free.
  for (int n = 1;; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "_%04d", n);
    std::string candidate = stem + number + extension;
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

std::vector<std::string> ServeRecorders(TPicture& picture,
                                        const std::function<bool(const std::string&)>& save) {
  std::vector<std::string> written;
  if (!picture.Running) return written;
  for (auto& element : picture.Elements) {
    auto* recorder = dynamic_cast<TPictureRecorder*>(element.get());
    if (recorder == nullptr) continue;
    recorder->Elapsed += picture.StepWidth;
    const std::string name = recorder->RecordFileName();
    if (recorder->Elapsed < recorder->RecordInterval() || name.empty() ||
        name.find('*') != std::string::npos)
      continue;
    // The timer restarts before the save, so a failed save waits a full interval; e.g. interval
    // 0.5 with step 0.2 saves at 0.6, then counts from 0 again.
    recorder->Elapsed = 0;
    const std::string file = NextSequenceFileName(name);
    if (save(file)) written.push_back(file);
  }
  return written;
}

}  // namespace velix::anx
