#include "blocks/sources_dynamic/DataFileStream.h"

#include <fstream>
#include <sstream>

#include "foundation/ProjectInfo.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "platform/rtl/TextTrim.h"

namespace velix::blocks {

namespace {

constexpr size_t kMaxValueChars = 1000;
// The longest head before the "!" lines: "[Version]", its value, "[File Access]" and two lines.
constexpr int kHeadLines = 5;
// A line longer than this holds no time and value anyway; the rest of it is passed over
// instead of being held in memory.
constexpr size_t kMaxLineChars = 1 << 20;

// The number parser, plus the exact texts the program's writers give overflowed and undefined
// values, so that a recording saved by the program plays back as it was. Other spellings
// ("nan", "inf", "Infinity") stay texts that are no number, as files of other programs have
// always been read.
bool ParseNumber(std::string_view text, long double& value) {
  if (text == "INF" || text == "-INF" || text == "NAN") return rtl::ParseRealItem(text, value);
  return rtl::ParseReal(text, value);
}

}  // namespace

bool ParseDataLine(std::string_view line, TDataSample& sample) {
  std::string text(rtl::Trim(line));
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '\t' || c == ';') c = ' ';
  }
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  const std::string_view timeText = std::string_view(text).substr(0, blank);
  std::string_view valueText = rtl::Trim(std::string_view(text).substr(blank + 1));
  if (valueText.size() > kMaxValueChars) valueText = valueText.substr(0, kMaxValueChars);
  TDataSample s;
  if (!ParseNumber(timeText, s.Time) || !ParseNumber(valueText, s.Value)) return false;
  sample = s;
  return true;
}

bool TDataFileStream::Open(const std::filesystem::path& path) {
  Close();
  // Only regular files: a FIFO or a device would block the run or never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) return false;
  in_ = std::move(file);
  PassHead();
  return true;
}

void TDataFileStream::SetBytes(std::string bytes) {
  Close();
  in_ = std::make_unique<std::istringstream>(std::move(bytes), std::ios::binary);
  PassHead();
}

void TDataFileStream::Close() {
  in_.reset();
  readAhead_.clear();
  readAheadNext_ = 0;
  line_ = 0;
  skipped_.clear();
  skippedCount_ = 0;
}

bool TDataFileStream::ReadRawLine(std::string& line) {
  // Line ends as the program's text reader knows them: CR LF, LF or a lone CR.
  using Traits = std::char_traits<char>;
  line.clear();
  std::streambuf* buf = in_->rdbuf();
  int c = buf->sbumpc();
  if (c == Traits::eof()) return false;
  while (c != Traits::eof() && c != '\r' && c != '\n') {
    if (line.size() < kMaxLineChars) line.push_back(static_cast<char>(c));
    c = buf->sbumpc();
  }
  if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
  return true;
}

void TDataFileStream::PassHead() {
  // The head's first part ends within five lines and its "!" lines follow: reading one line
  // more, and on while the last one read is a "!" line, holds the whole head. Those lines go
  // to the program's one head reader; what it leaves are the body's first lines.
  std::string head;
  std::string line;
  int count = 0;
  bool infoLine = false;
  while ((count <= kHeadLines || infoLine) && ReadRawLine(line)) {
    head += line;
    head += '\n';
    ++count;
    infoLine = !line.empty() && line[0] == '!';
  }
  rtl::TTextReader reader;
  reader.SetBytes(head);
  ReadProjectInfo(reader, nullptr, true);
  line_ = reader.Line() - 1;
  while (!reader.Eof()) readAhead_.push_back(reader.ReadLn());
}

bool TDataFileStream::AtEnd() {
  if (readAheadNext_ < readAhead_.size()) return false;
  // Once the end is met it stays the end, also for a file that grows afterwards.
  if (in_ && in_->rdbuf()->sgetc() != std::char_traits<char>::eof()) return false;
  in_.reset();
  return true;
}

bool TDataFileStream::Next(TDataSample& sample) {
  sample = {};
  std::string line;
  if (readAheadNext_ < readAhead_.size()) {
    line = std::move(readAhead_[readAheadNext_++]);
  } else if (AtEnd() || !ReadRawLine(line)) {
    in_.reset();
    return false;
  }
  ++line_;
  if (ParseDataLine(line, sample)) return true;
  sample = {};  // a line without a time and a value reads as (0, 0)
  if (skipped_.size() < kKeptSkippedLines) skipped_.push_back(line_);
  ++skippedCount_;
  return true;
}

}  // namespace velix::blocks
