#pragma once
// The picture-sequence recorder: an element kind that asks the window to save its buffer as a
// numbered bitmap file every so often during a run. The element implements this interface;
// the window serves it after each repaint.
#include "animation/Picture.h"

#include <functional>
#include <string>

namespace velix::anx {

class TPictureRecorder {
 public:
  virtual ~TPictureRecorder() = default;
  // Seconds of simulated time between two pictures, and the file name ("pics\pic.bmp").
  virtual long double RecordInterval() = 0;
  virtual std::string RecordFileName() = 0;
  long double Elapsed = 0;
};

// The first free name of the sequence: "<name without extension>_<nnnn><extension>" with the
// smallest n >= 1 whose file does not exist (the stored name resolved for writing).
std::string NextSequenceFileName(const std::string& storedName);

// While the picture runs: every recorder element's elapsed time grows by the step width; one
// that reaches its interval, with a usable file name, restarts and has `save` write the buffer
// under the next free name; `save` tells its own failures. Returns the names written.
std::vector<std::string> ServeRecorders(TPicture& picture,
                                        const std::function<bool(const std::string&)>& save);

}  // namespace velix::anx
