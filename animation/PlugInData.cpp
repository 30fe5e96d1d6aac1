/*
 * Glue between the host's C interface and a picture. It copies port names and element
 * documentation into the host's fixed-size slots as Windows-1252 text cut to fit, and writes or
 * reads the host record through a raw file descriptor. It also forwards run commands to the
 * picture's own host and keeps one process-wide sink for error messages.
 */
#include "animation/PlugInData.h"

#include "platform/rtl/Cp1252.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velix::anx {

namespace {

void CopyName(char* slot, const std::string& utf8) {
  // The cut comes after conversion, so it counts code-page bytes, and keeping VELIX_NAME_SIZE - 1
  // of them leaves room for the NUL copied with them.
  const std::string bytes = rtl::Utf8ToCp1252(utf8).substr(0, VELIX_NAME_SIZE - 1);
  std::memcpy(slot, bytes.c_str(), bytes.size() + 1);
}

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void FillPortRecord(const TPicture& picture, TPlugInPortRecord& port) {
  const TPictureSettings& s = picture.Settings;
  const int inputs = std::clamp(s.InCount, 0, kMaxPorts);
  const int outputs = std::clamp(s.OutCount, 0, kMaxPorts);
  port.InputCount = static_cast<uint8_t>(inputs);
  port.OutputCount = static_cast<uint8_t>(outputs);
  for (int k = 0; k < inputs; ++k) CopyName(port.InputName[k], s.InNames[static_cast<std::size_t>(k)]);
  for (int k = 0; k < outputs; ++k) CopyName(port.OutputName[k], s.OutNames[static_cast<std::size_t>(k)]);
}

int32_t WriteDocText(TPicture& picture, int32_t index, char* buffer) {
  buffer[0] = '\0';
  if (index < 0 || static_cast<std::size_t>(index) >= picture.Elements.size()) return 0;
  const std::string text = rtl::Utf8ToCp1252(picture.Elements[static_cast<std::size_t>(index)]->DocText())
                               .substr(0, VELIX_DOC_TEXT_SIZE - 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

bool WriteRecordToFile(const TPicture& picture, int fd) {
  const std::string bytes = WriteHostRecord(picture);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried; a zero-byte write counts as failure, so the loop cannot
    // spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

THostRecordRead ReadRecordFromFile(TPicture& picture, int fd) {
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  const THostRecordRead r = ReadHostRecord(picture, bytes);
  // Everything to the end was read, so the position is set back to the start plus the record's
  // consumed bytes, and whatever follows is read from its first byte; if lseek failed at the start
  // (start is -1), the position is left at the end.
  if (start >= 0) ::lseek(fd, start + static_cast<off_t>(r.Consumed), SEEK_SET);
  return r;
}

int32_t SendToHost(const TPicture& picture, uint32_t message) {
  TVelixHost* host = picture.Host;
  if (host == nullptr || host->SendMessage == nullptr) return 0;
  return host->SendMessage(host, message);
}

void SetPlugInMessageSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void ShowPlugInMessage(const std::string& text) {
  if (Sink()) Sink()(text);
}

}  // namespace velix::anx
