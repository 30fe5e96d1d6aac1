/*
 * Reads AVI files as RIFF chunk trees. ReadAviInfo and ReadAviInfoFile check the header list and
 * report frame size, frame count, frame rate and whether there is sound. TAviClip holds a whole
 * file of at most 256 MiB in memory. Its Load refuses clips with sound, keeps the video stream's
 * bitmap format and records the offset and size of every frame chunk. Frame decodes a frame on its
 * own, by wrapping it in a bitmap file for DecodeBmp; for run-length frames and empty chunks it
 * instead replays the frames after the last decoded one onto Current_.
 */
#include "platform/AviFile.h"

#include "platform/BmpFile.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

namespace velix {

namespace {

uint32_t U32(std::span<const uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool Is(std::span<const uint8_t> b, std::size_t at, const char* four) {
  return b[at] == four[0] && b[at + 1] == four[1] && b[at + 2] == four[2] && b[at + 3] == four[3];
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The chunks of one list, each checked to lie inside it; calls visit(id offset, data span).
template <class F>
bool Chunks(std::span<const uint8_t> list, F&& visit, std::string* error) {
  std::size_t at = 0;
  // The walk stops when fewer than 8 bytes (an id and a size) remain. A chunk whose size overruns
  // the list fails the whole walk, and a visitor returning false ends it at once.
  while (list.size() - at >= 8) {
    const uint32_t size = U32(list, at + 4);
    if (size > list.size() - at - 8) return Fail(error, "chunk beyond its list");
    if (!visit(list.subspan(at, 4), list.subspan(at + 8, size))) return false;
    // Chunks are padded to an even length: a 5-byte chunk at 0 puts the next one at 8 + 5 + 1 =
    // 14.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
    if (at > list.size()) break;  // a pad byte at the very end
  }
  return true;
}

}  // namespace

namespace {

// `head` is the start of a file of `total` bytes.
bool ReadHead(std::span<const uint8_t> head, std::uint64_t total, TAviInfo& info, std::string* error) {
  info = TAviInfo{};
  if (head.size() < 12 || !Is(head, 0, "RIFF") || !Is(head, 8, "AVI ")) return Fail(error, "no AVI file");
  // The RIFF size counts everything after its own 8 bytes, so a file shorter than that size plus 8
  // is refused even when the head alone would parse.
  if (static_cast<std::uint64_t>(U32(head, 4)) + 8 > total) return Fail(error, "file cut short");
  // The top-level chunks up to the end of the head read; the header list must lie inside it.
  std::span<const uint8_t> hdrl;
  // Only the hdrl list's own size is checked against the head; when no such list is found, hdrl
  // stays empty and the walk below ends in no main header.
  for (std::size_t at = 12; head.size() - at >= 12;) {
    const uint32_t size = U32(head, at + 4);
    if (Is(head, at, "LIST") && Is(head, at + 8, "hdrl")) {
      if (size < 4 || size > head.size() - at - 8) return Fail(error, "header list cut short");
      hdrl = head.subspan(at + 12, size - 4);
      break;
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
    if (at > head.size()) break;
  }
  bool header = false, video = false;
  {
    const bool ok = Chunks(hdrl, [&](std::span<const uint8_t> hid, std::span<const uint8_t> h) {
      if (Is(hid, 0, "avih")) {
        if (h.size() < 40) return Fail(error, "main header cut short");
        const uint32_t usPerFrame = U32(h, 0);
        info.FrameCount = U32(h, 16);
        info.Width = static_cast<int>(U32(h, 32));
        info.Height = static_cast<int>(U32(h, 36));
        // The main header gives microseconds per frame, so 40000 gives 25 frames a second. A video
        // stream header visited later replaces that with rate/scale, e.g. 30000/1001, about 29.97.
        if (usPerFrame > 0) info.FramesPerSecond = 1e6 / usPerFrame;
        header = true;
        return true;
      }
      if (!Is(hid, 0, "LIST") || h.size() < 4 || !Is(h, 0, "strl")) return true;
      return Chunks(h.subspan(4), [&](std::span<const uint8_t> sid, std::span<const uint8_t> s) {
        if (!Is(sid, 0, "strh")) return true;
        if (s.size() < 32) return Fail(error, "stream header cut short");
        if (Is(s, 0, "auds")) info.HasAudio = true;
        if (Is(s, 0, "vids")) {
          video = true;
          const uint32_t scale = U32(s, 20), rate = U32(s, 24);
          if (scale > 0 && rate > 0) info.FramesPerSecond = static_cast<double>(rate) / scale;
        }
        return true;
      }, error);
    }, error);
    if (!ok) return false;
  }
  if (!header) return Fail(error, "no main header");
  if (!video) return Fail(error, "no video stream");
  // Both sides must lie in 1..16384, and a positive rate must have come from one of the two
  // headers.
  if (info.Width <= 0 || info.Height <= 0 || info.Width > 16384 || info.Height > 16384)
    return Fail(error, "frame size out of range");
  if (!(info.FramesPerSecond > 0)) return Fail(error, "no frame rate");
  return true;
}

}  // namespace

bool ReadAviInfo(std::span<const uint8_t> file, TAviInfo& info, std::string* error) {
  return ReadHead(file, file.size(), info, error);
}

bool ReadAviInfoFile(const std::string& path, TAviInfo& info, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open");
  in.seekg(0, std::ios::end);
  const std::streamoff total = in.tellg();
  if (total < 0) return Fail(error, "cannot read");
  in.seekg(0);
  // At most the first 1 MiB is read for the header, but the real file size still goes to ReadHead
  // for the RIFF size check.
  std::vector<uint8_t> head(static_cast<std::size_t>(std::min<std::streamoff>(total, 1 << 20)));
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (in.gcount() != static_cast<std::streamsize>(head.size())) return Fail(error, "cannot read");
  return ReadHead(head, static_cast<std::uint64_t>(total), info, error);
}

namespace {

// The chunk holding `id` (e.g. "strf") inside the first video stream list of the header list.
std::span<const uint8_t> VideoStreamChunk(std::span<const uint8_t> hdrl, const char* id) {
  std::span<const uint8_t> found;
  Chunks(hdrl, [&](std::span<const uint8_t> hid, std::span<const uint8_t> h) {
    // Only the first strl list whose strh says vids supplies the chunk; once found is set, later
    // lists are passed over. No error is asked for, so a damaged list just ends its own walk.
    if (!found.empty() || !Is(hid, 0, "LIST") || h.size() < 4 || !Is(h, 0, "strl")) return true;
    bool video = false;
    std::span<const uint8_t> chunk;
    Chunks(h.subspan(4), [&](std::span<const uint8_t> sid, std::span<const uint8_t> s) {
      if (Is(sid, 0, "strh") && s.size() >= 4 && Is(s, 0, "vids")) video = true;
      if (Is(sid, 0, id)) chunk = s;
      return true;
    }, nullptr);
    if (video) found = chunk;
    return true;
  }, nullptr);
  return found;
}

// The data span of the top-level LIST of the given type, checked against the file.
std::span<const uint8_t> TopList(std::span<const uint8_t> file, const char* type) {
  for (std::size_t at = 12; file.size() - at >= 12;) {
    const uint32_t size = U32(file, at + 4);
    // Unlike the header walk in ReadHead, any top-level chunk that overruns the file ends the
    // search with an empty span.
    if (size > file.size() - at - 8) return {};
    if (Is(file, at, "LIST") && Is(file, at + 8, type)) return file.subspan(at + 12, size - 4);
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
    if (at > file.size()) break;
  }
  return {};
}

}  // namespace

bool TAviClip::Open(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open");
  in.seekg(0, std::ios::end);
  const std::streamoff total = in.tellg();
  if (total < 0 || total > (256 << 20)) return Fail(error, "clip too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(total));
  in.read(reinterpret_cast<char*>(bytes.data()), total);
  if (in.gcount() != total) return Fail(error, "cannot read");
  return Load(std::move(bytes), error);
}

bool TAviClip::Load(std::vector<uint8_t> file, std::string* error) {
  // All state is reset first, so a failed Load keeps no frames or picture of an earlier clip.
  File_ = std::move(file);
  Frames_.clear();
  CurrentIndex_ = -1;
  Current_ = TBitmap();
  const std::span<const uint8_t> f = File_;
  if (!ReadAviInfo(f, Info_, error)) return false;
  if (Info_.HasAudio) return Fail(error, "clip with sound");
  const auto format = VideoStreamChunk(TopList(f, "hdrl"), "strf");
  if (format.size() < 40) return Fail(error, "no bitmap format");
  const uint32_t headerSize = U32(format, 0);
  // Bit count and compression sit at offsets 14 and 16 of the bitmap info header. Compression 1
  // marks run-length coding and is accepted for 8 bits only; compression 0 is accepted for 8, 16,
  // 24 or 32 bits.
  const uint16_t bits = static_cast<uint16_t>(format[14] | (format[15] << 8));
  const uint32_t compression = U32(format, 16);
  if (headerSize < 40 || headerSize > format.size()) return Fail(error, "bitmap format damaged");
  Rle_ = compression == 1;
  if (!(compression == 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(Rle_ && bits == 8))
    return Fail(error, "frames neither uncompressed nor run-length coded");
  // The whole format chunk, with everything after its header, is kept: DecodeInto reads width,
  // height and colours from it and copies it into each bitmap it builds.
  Format_.assign(format.begin(), format.end());
  const auto movi = TopList(f, "movi");
  if (movi.empty()) return Fail(error, "no frame list");
  // Video frames are the chunks "##db" and "##dc" in order (also inside "rec " lists).
  std::function<bool(std::span<const uint8_t>)> scan = [&](std::span<const uint8_t> list) {
    return Chunks(list, [&](std::span<const uint8_t> id, std::span<const uint8_t> data) {
      if (Is(id, 0, "LIST") && data.size() >= 4 && Is(data, 0, "rec ")) return scan(data.subspan(4));
      if (id[2] == 'd' && (id[3] == 'b' || id[3] == 'c'))
        Frames_.push_back({static_cast<std::size_t>(data.data() - f.data()), data.size()});
      return true;
    }, error);
  };
  if (!scan(movi)) return false;
  if (Frames_.empty()) return Fail(error, "no frames");
  return true;
}

bool TAviClip::DecodeInto(const TChunk& c, std::string* error) {
  const std::span<const uint8_t> data(File_.data() + c.Offset, c.Size);
  // Leaving Current_ as it is makes the empty chunk show the picture before.
  if (c.Size == 0) return true;  // an empty chunk repeats the frame before
  const int32_t width = static_cast<int32_t>(U32(Format_, 4));
  const int32_t height = static_cast<int32_t>(U32(Format_, 8));
  // A damaged header must not ask for gigabytes: frames of at most 16 Mi pixels.
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384 ||
      static_cast<int64_t>(width) * std::abs(height) > (16 << 20))
    return Fail(error, "frame size out of range");
  if (!Rle_) {
    // A bitmap file around the frame lets the bitmap reader check and decode it.
    std::vector<uint8_t> bmp(14 + Format_.size() + data.size());
    const uint64_t offset = 14 + Format_.size();
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The 14-byte file header gets the BM tag, the total size at offset 2 and the pixel offset at
    // offset 10, both little-endian; the pixels follow the format chunk directly.
    for (int i = 0; i < 4; ++i) bmp[2 + i] = static_cast<uint8_t>(bmp.size() >> (8 * i));
    for (int i = 0; i < 4; ++i) bmp[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    std::copy(Format_.begin(), Format_.end(), bmp.begin() + 14);
    for (int i = 0; i < 4; ++i) bmp[14 + 20 + i] = 0;  // the image size field: from the rows
    std::copy(data.begin(), data.end(), bmp.begin() + static_cast<std::ptrdiff_t>(offset));
    TBitmap frame;
    if (!DecodeBmp(bmp, frame, error)) return false;
    Current_ = std::move(frame);
    return true;
  }
  // 8-bit run-length coding onto the frame before (bottom-up rows).
  const uint32_t headerSize = U32(Format_, 0);
  uint32_t colours = U32(Format_, 32);
  // A colour count of 0 or above 256 means 256 entries, and that many 4-byte entries must fit
  // after the header.
  if (colours == 0 || colours > 256) colours = 256;
  if (Format_.size() < headerSize + 4ull * colours) return Fail(error, "colour table cut short");
  auto colour = [&](uint8_t i) -> TColor {
    if (i >= colours) return clBlack;
    const std::size_t at = headerSize + 4u * i;
    // Table entries are stored blue, green, red, so the bytes are reversed into RGB; an index past
    // the table draws black.
    return RGB(Format_[at + 2], Format_[at + 1], Format_[at]);
  };
  const int h = std::abs(height);
  // The picture is recreated, filled with colour 0, only when its size differs, so a delta frame
  // paints onto the frame before.
  if (Current_.Width() != width || Current_.Height() != h) Current_.SetSize(width, h, colour(0));
  int x = 0, row = 0;
  auto put = [&](uint8_t i) {
    // Pixels beyond the width or height are dropped, but x still advances; row 0 is the bottom
    // line.
    if (x < width && row < h) Current_.SetPixel(x, h - 1 - row, colour(i));
    ++x;
  };
  for (std::size_t at = 0; at + 1 < data.size();) {
    const uint8_t n = data[at], v = data[at + 1];
    at += 2;
    if (n > 0) {
      // A count n above zero repeats index v n times, e.g. 03 05 gives three pixels of colour 5.
      for (int k = 0; k < n; ++k) put(v);
    } else if (v == 0) {
      x = 0;
      ++row;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      if (at + 1 >= data.size()) return Fail(error, "run-length frame cut short");
      // The delta escape advances x and row by the next two bytes without drawing.
      x += data[at];
      row += data[at + 1];
      at += 2;
    } else {
      // Absolute mode: v literal indices follow, padded to an even count, so 00 03 a b c 00 draws
      // three pixels and skips the pad byte.
      if (data.size() - at < v) return Fail(error, "run-length frame cut short");
      for (int k = 0; k < v; ++k) put(data[at + static_cast<std::size_t>(k)]);
      at += v + (v & 1);
    }
  }
  return true;
}

bool TAviClip::Frame(int index, TBitmap& out, std::string* error) {
  if (index < 0 || index >= FrameCount()) return Fail(error, "no such frame");
  // Delta frames build on the ones before: decode forward from the last one decoded, or from
  // the start.
  int from = index;
  // An uncompressed frame with data is decoded alone. Otherwise decoding resumes after
  // CurrentIndex_ when that is not past index, and else starts at 0 on a cleared picture. With
  // frame 5 decoded, asking for 8 decodes 6, 7 and 8, and asking for 3 decodes 0 to 3. Asking for
  // 5 again decodes nothing and returns the held picture.
  if (Rle_ || Frames_[static_cast<std::size_t>(index)].Size == 0) {
    from = CurrentIndex_ >= 0 && CurrentIndex_ <= index ? CurrentIndex_ + 1 : 0;
    if (from == 0) Current_ = TBitmap();
  }
  for (int k = from; k <= index; ++k) {
    if (!DecodeInto(Frames_[static_cast<std::size_t>(k)], error)) {
      // A failure forgets the position, so the next replay starts again from frame 0.
      CurrentIndex_ = -1;
      return false;
    }
    CurrentIndex_ = k;
  }
  // Replaying from 0 over only empty chunks leaves no picture, which is refused.
  if (Current_.Empty()) return Fail(error, "empty frame");
  out = Current_;
  return true;
}

}  // namespace velix
