#pragma once
// Reading of text tables for the table-file input: one row per line, columns split at a
// separator (runs of separators count as one), one column the time axis. The decimal mark of
// the files may be "," or "."; both read as ".". A time field that is no number is read as a
// moment and replaced by the seconds since the first data row's moment. The forms of moments
// accepted:
//   <time>                 today's date (the form's CurrentDayNumber) is put before it
//   <date> <time>
// with <date> one of dd.mm.yyyy and yyyy-mm-dd, and <time> one of hh:nn, hh:nn:ss and
// hh:nn:ss.zzz (one to three digits of fraction).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velix::blocks {

// One column: its 64-bit values in one contiguous array.
class TDoubleList {
 public:
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  double GetValue(int32_t row) const { return values_[static_cast<size_t>(row)]; }
  // Appends zero rows until the row exists, then stores.
  void SetValue(int32_t row, double value);
  // For an ascending column of at least two rows and x above the first value: the last row
  // whose value is at or below x.
  int32_t FindRow(double x) const;
  const std::vector<double>& Values() const { return values_; }
  void Reserve(size_t rows) { values_.reserve(rows); }

 private:
  std::vector<double> values_;
};

// The table, one list per column.
class TListDoubleList {
 public:
  int32_t Count() const { return static_cast<int32_t>(columns_.size()); }
  TDoubleList& GetColumn(int32_t i) { return columns_[static_cast<size_t>(i)]; }
  const TDoubleList& GetColumn(int32_t i) const { return columns_[static_cast<size_t>(i)]; }
  void Add() { columns_.emplace_back(); }
  void Clear() { columns_.clear(); }

 private:
  std::vector<TDoubleList> columns_;
};

struct TTableLayout {
  std::string Separator = "\t";  // one character, UTF-8
  int32_t FirstLine = 1;   // 1-based; lines above are headers
  int32_t TimeColumn = 1;  // 1-based
  int32_t Today = 0;       // day number put before a time without date
};

// Reads the table from the lines of a file into `columns` (emptied first). Reading stops
// silently at the first row that breaks a rule (a field count other than the first data row's,
// a time before the previous row's, a time field that is neither number nor moment); the rows
// before it form the table. False when the head cannot be read: fewer lines than FirstLine, or a
// time column outside the first data row's fields.
bool ReadTable(const std::vector<std::string_view>& lines, const TTableLayout& layout, TListDoubleList& columns);

// A number field of a table: "#13" and "#10" (any case) removed, "," read as "."; false when
// it is no number then.
bool ParseTableNumber(std::string_view field, double& value);

// A moment in one of the forms above, as milliseconds since day 0 (30 December 1899); false
// when the text has none of the forms.
bool ParseTableMoment(std::string_view text, int32_t today, int64_t& milliseconds);

// A file's text (Windows-1252 read as UTF-8) and its lines (CR LF, LF or CR ends) as views into
// it.
struct TTableText {
  std::string Text;
  std::vector<std::string_view> Lines;
};
// False when the file cannot be read.
bool LoadTableText(const std::string& path, TTableText& table);

}  // namespace velix::blocks
