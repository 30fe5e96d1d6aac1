/*
 * Keeps the clip and play state of a video control and reports each effective change through
 * Changed with the aspect touched: the clip, free play, or the picked frame.
 */
#include "animation/elements/display/VideoContent.h"

namespace velix::anx {

bool TVideoContent::SetFileName(const std::string& name) {
  if (name == FileName_ && Open_) return true;
  FileName_ = name;
  Open_ = Clip_.Open(name);
  if (!Open_) Active_ = false;
  Changed(aClip);
  return Open_;
}

void TVideoContent::SetRepetitions(int count) {
  if (count == Repetitions_) return;
  Repetitions_ = count;
  Changed(aPlay);
}

void TVideoContent::SetActive(bool active) {
  if (active == Active_ && Frame_ == 0) return;
  Active_ = active;
  Frame_ = 0;
  Changed(aPlay);
}

void TVideoContent::Seek(int frame) {
  if (frame == Frame_ && !Active_) return;
  Active_ = false;
  Frame_ = frame;
  Changed(aFrame);
}

}  // namespace velix::anx
