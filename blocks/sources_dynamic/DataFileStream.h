#pragma once
// A time-series data file read line by line as a run needs it: the file input opens it at run
// start and reads on only as far as the run's time has come, so a file another program is still
// writing is read as far as it has got, and a long recording is never held in memory whole.
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velix::blocks {

struct TDataSample {
  long double Time = 0;
  long double Value = 0;
};

// One body line of a data file: blanks around it trimmed, "," read as ".", TAB and ";" as
// blanks; the time is the text before the first blank, the value the trimmed rest, each a
// number or one of the texts "INF", "-INF", "NAN" the data-file writers use. False when the
// line holds no such pair (an empty line, one number, a text that is no number).
bool ParseDataLine(std::string_view line, TDataSample& sample);

class TDataFileStream {
 public:
  // How many numbers of skipped lines are kept for a message; the count goes on.
  static constexpr size_t kKeptSkippedLines = 10;

  // Opens a regular file and passes over its head (the optional "[Version]" and
  // "[File Access]" parts and the "!" lines). False when it cannot be read.
  bool Open(const std::filesystem::path& path);
  // Reads the given file bytes instead, head included.
  void SetBytes(std::string bytes);
  void Close();
  bool IsOpen() const { return in_ != nullptr; }

  // The next line's time and value; a line without them (an empty line, one number, a text
  // that is no number) gives (0, 0) and is counted. False, with (0, 0), at the end of the file
  // (and from then on).
  bool Next(TDataSample& sample);
  // No line is left to read.
  bool AtEnd();

  // The 1-based numbers of the first unreadable lines, and how many there were in all.
  const std::vector<int>& SkippedLines() const { return skipped_; }
  size_t SkippedCount() const { return skippedCount_; }

 private:
  void PassHead();
  bool ReadRawLine(std::string& line);

  std::unique_ptr<std::istream> in_;
  std::vector<std::string> readAhead_;  // body lines read while looking for the head's end
  size_t readAheadNext_ = 0;
  int line_ = 0;  // number of the last line handed out
  std::vector<int> skipped_;
  size_t skippedCount_ = 0;
};

}  // namespace velix::blocks
