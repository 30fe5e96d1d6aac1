#include "blocks/static_logic/TableReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/Split.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"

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

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::string WithPoint(std::string_view field) {
  std::string s(field);
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Removes "#13" and "#10" in any case, as left by programs that write line ends as text.
std::string WithoutLineEndTexts(std::string_view field) {
  std::string s(field);
  for (size_t at = 0; (at = s.find('#', at)) != std::string::npos;) {
    if (s.compare(at + 1, 2, "13") == 0 || s.compare(at + 1, 2, "10") == 0)
      s.erase(at, 3);
    else
      ++at;
  }
  return s;
}

// The parser reads long doubles; the table keeps the nearest double.
bool ParseDouble(std::string_view text, double& value) {
  long double v = 0;
  if (!rtl::ParseReal(text, v)) return false;
  value = static_cast<double>(v);
  return true;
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

bool ParseTableNumber(std::string_view field, double& value) {
  return ParseDouble(WithPoint(WithoutLineEndTexts(field)), value);
}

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

bool ReadTable(const std::vector<std::string>& lines, const TTableLayout& layout, TListDoubleList& columns) {
  columns.Clear();
  const std::string sep(1, layout.Separator);
  if (layout.FirstLine < 1 || static_cast<size_t>(layout.FirstLine) > lines.size()) return false;
  TStringList head;
  const int32_t columnCount = SplitStringNoEmpty(lines[layout.FirstLine - 1], head, sep);
  const int32_t tc = layout.TimeColumn - 1;
  if (tc < 0 || tc >= columnCount) return false;

  bool haveTime = false;
  double previous = 0;
  int64_t reference = 0;
  int32_t row = 0;
  for (size_t l = static_cast<size_t>(layout.FirstLine) - 1; l < lines.size(); ++l, ++row) {
    TStringList fields;
    const int32_t count = SplitStringNoEmpty(lines[l], fields, sep);
    // A row whose field count differs ends the table; so does one too short for its time.
    if (count != columnCount) break;
    double t = 0;
    if (!ParseDouble(WithPoint(fields[tc]), t)) {
      int64_t moment = 0;
      if (!ParseTableMoment(fields[tc], layout.Today, moment)) {
        if (row > 0) break;
        moment = 0;  // an unreadable first time counts as 0, as its stored value does
      }
      if (row == 0) reference = moment;
      t = static_cast<double>(moment - reference) / 1000.0;
      fields[tc] = rtl::GeneralText(t, 17);
    }
    if (haveTime && t < previous) break;
    haveTime = true;
    previous = t;
    if (row == 0)
      for (int32_t k = 0; k < columnCount; ++k) columns.Add();
    for (int32_t k = 0; k < columnCount; ++k) {
      double v = 0;
      if (!ParseTableNumber(fields[k], v)) v = 0;
      columns.GetColumn(k).SetValue(row, v);
    }
  }
  return true;
}

bool LoadTableLines(const std::string& path, std::vector<std::string>& lines) {
  rtl::TTextReader reader;
  if (!reader.Open(path)) return false;
  lines.clear();
  while (!reader.Eof()) lines.push_back(reader.ReadLn());
  return true;
}

}  // namespace velix::blocks
