#pragma once
// What a video clip file (RIFF AVI) says of itself: frame size, frame count, frame rate and
// whether it carries a sound stream. Every chunk size is checked against the file before it is
// followed; a file that is no AVI, is cut short or holds no video stream is refused with a
// reason.
#include "platform/Canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velix {

struct TAviInfo {
  int Width = 0;
  int Height = 0;
  std::uint32_t FrameCount = 0;
  double FramesPerSecond = 0;
  bool HasAudio = false;
};

bool ReadAviInfo(std::span<const std::uint8_t> file, TAviInfo& info, std::string* error = nullptr);
// Reads the head of the file (the header list must lie in its first MiB); a file shorter than
// its RIFF size says is cut short and refused.
bool ReadAviInfoFile(const std::string& path, TAviInfo& info, std::string* error = nullptr);

// A clip as the animation control shows it: silent, its frames uncompressed device-independent
// bitmaps (8 bits with a colour table, 16, 24 or 32 bits) or 8-bit run-length coded ones, whose
// delta frames change only what they name. Anything else cannot be shown and is refused.
class TAviClip {
 public:
  // Reads the clip (at most 256 MiB); false with a reason when it cannot be shown.
  bool Open(const std::string& path, std::string* error = nullptr);
  bool Load(std::vector<std::uint8_t> file, std::string* error = nullptr);
  const TAviInfo& Info() const { return Info_; }
  int FrameCount() const { return static_cast<int>(Frames_.size()); }
  // Frame `index` (from 0) into `out`; false for an index outside the clip or a damaged frame.
  bool Frame(int index, TBitmap& out, std::string* error = nullptr);

 private:
  struct TChunk {
    std::size_t Offset;
    std::size_t Size;
  };
  bool DecodeInto(const TChunk& c, std::string* error);
  std::vector<std::uint8_t> File_;
  TAviInfo Info_;
  std::vector<std::uint8_t> Format_;  // the stream format: bitmap header and colour table
  std::vector<TChunk> Frames_;
  TBitmap Current_;
  int CurrentIndex_ = -1;
  bool Rle_ = false;
};

}  // namespace velix
