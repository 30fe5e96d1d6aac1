#include "blocks/static_logic/TableReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextTrim.h"
#include "platform/rtl/Cp1252.h"
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velix::blocks {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Unsigned decimal digits making up the whole text; false otherwise or beyond `maxDigits`.
bool Digits(std::string_view s, size_t maxDigits, int& value) {
  if (s.empty() || s.size() > maxDigits) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::vector<std::string_view> Parts(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ParseDate(std::string_view s, int32_t& day) {
  int y = 0, m = 0, d = 0;
  if (const auto p = Parts(s, '.'); p.size() == 3) {
    if (!Digits(p[0], 2, d) || !Digits(p[1], 2, m) || !Digits(p[2], 4, y)) return false;
  } else if (const auto q = Parts(s, '-'); q.size() == 3) {
    if (!Digits(q[0], 4, y) || !Digits(q[1], 2, m) || !Digits(q[2], 2, d)) return false;
  } else {
    return false;
  }
  rtl::TDateTime t = 0;
  if (!rtl::TryEncodeDate(y, m, d, t)) return false;
  day = static_cast<int32_t>(t);
  return true;
}

bool ParseTime(std::string_view s, int64_t& ms) {
  const auto p = Parts(s, ':');
  if (p.size() < 2 || p.size() > 3) return false;
  int h = 0, n = 0, sec = 0, frac = 0;
  if (!Digits(p[0], 2, h) || !Digits(p[1], 2, n) || h > 23 || n > 59) return false;
  if (p.size() == 3) {
    const auto q = Parts(p[2], '.');
    if (q.size() > 2 || !Digits(q[0], 2, sec) || sec > 59) return false;
    if (q.size() == 2) {
      if (!Digits(q[1], 3, frac)) return false;
      for (size_t k = q[1].size(); k < 3; ++k) frac *= 10;
    }
  }
  ms = ((static_cast<int64_t>(h) * 60 + n) * 60 + sec) * 1000 + frac;
  return true;
}

using rtl::Trim;

// The fields of a line split at the separator, each trimmed, empty ones dropped (runs of
// separators count as one), as SplitStringNoEmpty splits at one character; without copies.
void SplitFields(std::string_view line, std::string_view sep, std::vector<std::string_view>& fields) {
  fields.clear();
  if (sep.empty()) sep = "\t";
  size_t start = 0;
  for (;;) {
    const size_t at = sep.size() == 1 ? line.find(sep[0], start) : line.find(sep, start);
    const std::string_view field =
        Trim(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (!field.empty()) fields.push_back(field);
    if (at == std::string_view::npos) return;
    start = at + sep.size();
  }
}

// The number syntax of the system's parser: an optional sign, digits with an optional "." and
// fraction (one digit at least), an optional exponent; nothing else.
bool NumberSyntax(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

// The table keeps 64-bit reals: the decimal text goes straight to the nearest double.
bool ParseDouble(std::string_view text, double& value) {
  if (!NumberSyntax(text)) return false;
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small: zero with its sign; too large is no number of the table.
    long double wide = 0;
    if (!rtl::ParseReal(text, wide) || std::isinf(static_cast<double>(wide))) return false;
    v = static_cast<double>(wide);
  } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return false;
  }
  value = v;
  return true;
}

// "," read as ".", and "#13" and "#10" removed (left by programs that write line ends as text);
// copies only when there is something to change.
bool ParseField(std::string_view field, double& value) {
  if (field.find_first_of(",#") == std::string_view::npos) return ParseDouble(field, value);
  std::string s;
  s.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '#' && (field.compare(i + 1, 2, "13") == 0 || field.compare(i + 1, 2, "10") == 0)) {
      i += 2;
      continue;
    }
    s += field[i] == ',' ? '.' : field[i];
  }
  return ParseDouble(s, value);
}

// The time field: only "," read as ".".
bool ParseTimeNumber(std::string_view field, double& value) {
  if (field.find(',') == std::string_view::npos) return ParseDouble(field, value);
  std::string s(field);
  std::replace(s.begin(), s.end(), ',', '.');
  return ParseDouble(s, value);
}

}  // namespace

void TDoubleList::SetValue(int32_t row, double value) {
  if (row < 0) return;
  if (static_cast<size_t>(row) >= values_.size()) values_.resize(static_cast<size_t>(row) + 1, 0.0);
  values_[static_cast<size_t>(row)] = value;
}

int32_t TDoubleList::FindRow(double x) const {
  int32_t lo = 0, hi = Count() - 1;
  int32_t mid = (lo + hi) / 2;
  while (lo != hi) {
    const int32_t step = std::max<int32_t>((hi - lo) / 2, 1);
    if (GetValue(mid) > x)
      hi = lo + step;
    else
      lo = lo + step;
    mid = (lo + hi) / 2;
  }
  return GetValue(mid) > x ? mid - 1 : mid;
}

bool ParseTableNumber(std::string_view field, double& value) { return ParseField(field, value); }

bool ParseTableMoment(std::string_view text, int32_t today, int64_t& milliseconds) {
  const std::string_view s = Trim(text);
  const size_t blank = s.find(' ');
  int32_t day = today;
  std::string_view time = s;
  if (blank != std::string_view::npos) {
    if (!ParseDate(s.substr(0, blank), day)) return false;
    time = Trim(s.substr(blank + 1));
  }
  int64_t ms = 0;
  if (!ParseTime(time, ms)) return false;
  milliseconds = static_cast<int64_t>(day) * kMsPerDay + ms;
  return true;
}

bool ReadTable(const std::vector<std::string_view>& lines, const TTableLayout& layout, TListDoubleList& columns) {
  columns.Clear();
  if (layout.FirstLine < 1 || static_cast<size_t>(layout.FirstLine) > lines.size()) return false;
  std::vector<std::string_view> fields;
  SplitFields(lines[layout.FirstLine - 1], layout.Separator, fields);
  const size_t columnCount = fields.size();
  // Tested before the 1-based number is turned into an index: a stored column may be any
  // 32-bit number, and the smallest has no predecessor.
  if (layout.TimeColumn < 1 || static_cast<size_t>(layout.TimeColumn) > columnCount) return false;
  const int32_t tc = layout.TimeColumn - 1;
  for (size_t k = 0; k < columnCount; ++k) {
    columns.Add();
    columns.GetColumn(static_cast<int32_t>(k)).Reserve(lines.size() - static_cast<size_t>(layout.FirstLine) + 1);
  }

  double previous = 0;
  int64_t reference = 0;
  int32_t row = 0;
  for (size_t l = static_cast<size_t>(layout.FirstLine) - 1; l < lines.size(); ++l, ++row) {
    SplitFields(lines[l], layout.Separator, fields);
    // A row whose field count differs ends the table.
    if (fields.size() != columnCount) break;
    double t = 0;
    const bool numeric = ParseTimeNumber(fields[tc], t);
    if (!numeric) {
      int64_t moment = 0;
      if (!ParseTableMoment(fields[tc], layout.Today, moment)) {
        if (row > 0) break;
        moment = 0;  // an unreadable first time counts as 0, as its stored value does
      }
      if (row == 0) reference = moment;
      t = static_cast<double>(moment - reference) / 1000.0;
    }
    // Rows read as moments are ordered by their seconds like numeric ones.
    if (row > 0 && t < previous) break;
    previous = t;
    for (size_t k = 0; k < columnCount; ++k) {
      double v = 0;
      if (static_cast<int32_t>(k) == tc)
        v = t;
      else if (!ParseField(fields[k], v))
        v = 0;
      columns.GetColumn(static_cast<int32_t>(k)).SetValue(row, v);
    }
  }
  return true;
}

bool LoadTableText(const std::string& path, TTableText& table) {
  // A folder opens as a stream whose size is nonsense: only a regular file is read.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return false;
  unsigned char high = 0;
  for (const char c : bytes) high |= static_cast<unsigned char>(c);
  table.Text = high < 0x80 ? std::move(bytes) : rtl::Cp1252ToUtf8(bytes);
  const std::string_view text = table.Text;
  table.Lines.clear();
  table.Lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  // Lines end at LF, CR LF or a lone CR.
  size_t start = 0, lf = 0;
  while (start < text.size()) {
    // The next LF is searched again only once it lies behind: lone CRs before it cost nothing.
    if (lf < start) lf = start;
    if (lf < text.size() && text[lf] != '\n') lf = std::min(text.find('\n', lf), text.size());
    size_t end = lf;
    const size_t cr = text.substr(start, end - start).find('\r');
    if (cr != std::string_view::npos) end = start + cr;
    table.Lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return true;
}

}  // namespace velix::blocks
