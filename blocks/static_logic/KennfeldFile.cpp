/*
 * Reads and writes map files. The writer emits the project-information head, the two counts, one
 * cell text per line with the y index outer, then the x and y range lines, and commits the file.
 * Both readers set up a text reader, one on a file and one on bytes in memory, and hand it to
 * ReadContents. ReadContents fills the contents record step by step, so a read that breaks off
 * still holds the counts and the leading values.
 */
#include "blocks/static_logic/KennfeldFile.h"

#include "blocks/static_logic/Kennfeld.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

namespace {

// Reads two numbers from the current line and then skips to the next line, even when a number was
// bad. At end of file nothing is consumed and false is returned. lo and hi change only when both
// numbers were read.
bool ReadRangeLine(rtl::TTextReader& file, long double& lo, long double& hi) {
  if (file.SeekEof()) return false;
  long double a = 0, b = 0;
  const bool ok = file.Read(a) && file.Read(b);
  // Clears a failed read so the ReadLn below can still skip the rest of the bad line.
  file.ClearError();
  file.ReadLn();
  if (!ok) return false;
  lo = a;
  hi = b;
  return true;
}

bool ReadContents(rtl::TTextReader& file, TKennfeldFileContents& out, std::string& error) {
  // Resetting first means a reused record keeps no counts, values or ranges from an earlier read.
  out = TKennfeldFileContents();
  ReadProjectInfo(file, &out.Info, true);
  long long cx = 0, cy = 0;
  if (!file.Read(cx) || !file.Read(cy)) {
    error = "Die Anzahl der Stützpunkte fehlt oder ist keine Zahl.";
    return false;
  }
  file.ReadLn();
  // The counts are checked as long long before they are narrowed to int. A huge count in the file
  // therefore stays out of range instead of wrapping into 2..100.
  if (cx < TKennfeld::kMinPoints || cx > TKennfeld::kMaxPoints || cy < TKennfeld::kMinPoints ||
      cy > TKennfeld::kMaxPoints) {
    error = "Die Anzahl der Stützpunkte (" + std::to_string(cx) + " x " + std::to_string(cy) +
            ") liegt außerhalb von 2..100.";
    return false;
  }
  out.nx = static_cast<int>(cx);
  out.ny = static_cast<int>(cy);
  out.HasCounts = true;
  // nx * ny is at most 100 * 100 = 10000 here, so the int product cannot overflow.
  out.Values.resize(static_cast<size_t>(out.nx * out.ny));
  for (long double& v : out.Values) {
    if (!file.Read(v)) {
      error = "Zeile " + std::to_string(file.Line()) + ": Wert fehlt oder ist keine Zahl.";
      return false;
    }
    file.ReadLn();
    // ValuesRead counts only values that were read completely, so after a failure it tells how
    // many leading grid points are valid.
    ++out.ValuesRead;
  }
  // A missing or bad range line does not fail the read. The y range is only tried after the x
  // range was read, so a single range line is taken as x.
  out.HasXRange = ReadRangeLine(file, out.xMin, out.xMax);
  if (out.HasXRange) out.HasYRange = ReadRangeLine(file, out.yMin, out.yMax);
  return true;
}

}  // namespace

bool WriteKennfeldFile(const std::string& fileName, const TProjectInfo& info, int nx, int ny,
                       const TKennfeldCellText& cell, long double xMin, long double xMax,
                       long double yMin, long double yMax, std::string& error, std::string* lacking) {
  rtl::TTextWriter file{std::filesystem::path(fileName)};
  if (!file.IsOpen()) {
    error = "Die Datei kann nicht angelegt werden: " + fileName;
    return false;
  }
  WriteProjectInfoHead(file, info);
  file.Write(nx).Write(" ").WriteLn(ny);
  // The j loop is outer and the i loop inner, which is the order ReadContents fills Values in.
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) file.WriteLn(cell(i, j));
  file.Write(xMin).Write(" ").WriteLn(xMax);
  file.Write(yMin).Write(" ").WriteLn(yMax);
  // A write error and a failed commit are both reported. Either one leaves error set and returns
  // false.
  if (file.Failed() || !file.Commit()) {
    error = "Die Datei kann nicht geschrieben werden: " + fileName;
    return false;
  }
  // Lacking letters are reported only after a successful commit.
  if (lacking != nullptr) rtl::AddLetters(*lacking, file.Lacking());
  return true;
}

bool ReadKennfeldFile(const std::string& fileName, TKennfeldFileContents& out, std::string& error) {
  rtl::TTextReader file;
  if (!file.Open(fileName)) {
    error = "Die Datei kann nicht gelesen werden: " + fileName;
    return false;
  }
  return ReadContents(file, out, error);
}

bool ReadKennfeldBytes(const std::string& bytes, TKennfeldFileContents& out, std::string& error) {
  rtl::TTextReader file;
  file.SetBytes(bytes);
  return ReadContents(file, out, error);
}

}  // namespace velix::blocks
