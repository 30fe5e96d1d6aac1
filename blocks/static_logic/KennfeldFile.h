#pragma once
// Map files (*.fwm): eight project-information lines, the counts, the grid values with the y
// index outer, and two optional range lines. The map dialog writes a grid's cell texts as
// typed and reads a file into the grid; a load that breaks off keeps what it read before.
#include <functional>
#include <string>
#include <vector>

#include "foundation/ProjectInfo.h"

namespace velix::blocks {

struct TKennfeldFileContents {
  int nx = 0, ny = 0;
  // Value of grid point (i, j), 1-based: Values[(j - 1) * nx + (i - 1)], the file's order.
  std::vector<long double> Values;
  bool HasXRange = false, HasYRange = false;
  long double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  TProjectInfo Info;
  // How far a read came: the counts (inside 2..100) and the first values in file order. A read
  // that fails after them still holds these, for the grid to keep.
  bool HasCounts = false;
  size_t ValuesRead = 0;

  long double At(int i, int j) const { return Values[static_cast<size_t>((j - 1) * nx + (i - 1))]; }
};

// The text of grid point (i, j), 1-based.
using TKennfeldCellText = std::function<std::string(int i, int j)>;

// Writes the file under a temporary name and renames it; false with a reason on failure. The
// letters Windows-1252 lacks (written as "?") are added to `lacking` when it is given.
bool WriteKennfeldFile(const std::string& fileName, const TProjectInfo& info, int nx, int ny,
                       const TKennfeldCellText& cell, long double xMin, long double xMax,
                       long double yMin, long double yMax, std::string& error,
                       std::string* lacking = nullptr);

// Reads the whole file; counts outside 2..100, a missing or bad value end it (false and a
// reason; `out` then holds the counts and values read before, see HasCounts and ValuesRead).
// A range line that cannot be read is left out.
bool ReadKennfeldFile(const std::string& fileName, TKennfeldFileContents& out, std::string& error);
// The same on bytes already in memory.
bool ReadKennfeldBytes(const std::string& bytes, TKennfeldFileContents& out, std::string& error);

}  // namespace velix::blocks
