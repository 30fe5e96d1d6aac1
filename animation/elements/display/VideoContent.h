#pragma once
// The content of a video child control: the clip (opened when its name changes; a file that is
// no silent AVI clip of uncompressed or run-length coded frames cannot be shown), free play
// with a number of repetitions while active, or one frame picked by number (from 1).
#include "animation/ChildControl.h"
#include "platform/AviFile.h"

#include <string>
#include <string_view>

namespace velix::anx {

class TVideoContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "Video";
  enum TAspect { aClip = 1, aPlay = 2, aFrame = 3 };

  std::string_view Kind() const override { return kKind; }

  // Opens the clip unless this name is open already; false when it cannot be shown (no such
  // file, no AVI clip, a clip with a sound stream): nothing is open then.
  bool SetFileName(const std::string& name);
  const std::string& FileName() const { return FileName_; }
  bool IsOpen() const { return Open_; }
  const TAviInfo& Info() const { return Clip_.Info(); }
  int FrameCount() const { return Open_ ? Clip_.FrameCount() : 0; }
  // Frame `index` (from 0) of the open clip; false when there is none.
  bool DecodeFrame(int index, TBitmap& out) { return Open_ && Clip_.Frame(index, out); }

  // Free play: repetitions (0 without end) and playing or stopped; the same value again
  // leaves a playing clip undisturbed.
  void SetRepetitions(int count);
  int Repetitions() const { return Repetitions_; }
  void SetActive(bool active);
  bool Active() const { return Active_; }
  // Stops free play and shows frame `frame` (1-based).
  void Seek(int frame);
  int Frame() const { return Frame_; }  // 0 in free play

 private:
  std::string FileName_;
  bool Open_ = false;
  TAviClip Clip_;
  int Repetitions_ = 0;
  bool Active_ = false;
  int Frame_ = 0;
};

}  // namespace velix::anx
