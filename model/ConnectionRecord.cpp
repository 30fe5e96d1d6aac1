// The connection record of system files: header line and one line of integers.
#include "model/Block.h"
#include "model/RecordBounds.h"
#include "model/Connection.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model {

void TConnection::WriteToFile(rtl::TTextWriter& file) const {
  file.Write("[Connection #").Write(GetIndex()).WriteLn("]");
  // A missing block is written as -1, a number ReadFromFile refuses.
  const int src = SourceBlock != nullptr ? SourceBlock->GetIndex() : -1;
  const int dst = DestBlock != nullptr ? DestBlock->GetIndex() : -1;
  file.Write(src).Write("   ").Write(SourceOutput).Write("   ").Write(dst).Write("   ");
  file.Write(DestInput).Write("   ").Write(StoredColour(Colour)).Write("   ");
  file.Write(static_cast<int>(RoutingMode)).Write("   ");
  // All eight points are written whatever the mode, so every record holds the same count of
  // numbers.
  for (int k = 1; k <= kMaxRoutePoints; ++k)
    file.Write(Points[k].X).Write(" ").Write(Points[k].Y).Write(" ");
  file.WriteLn();
}

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw ERecordError("Verbindung: " + what);
}

TBlock* CheckedBlock(const TMainForm& form, int index) {
  if (index < 0 || index >= form.BlockList.Count())
    Refuse("Blocknummer " + std::to_string(index) + " existiert nicht");
  return form.BlockList.Get(index);
}

}  // namespace

void TConnection::ReadFromFile(rtl::TTextReader& file) {
  // From version 1 on, lines are skipped up to and including the header; version-0 files have no
  // headers and start with the numbers.
  if (owner_->FileVersion > 0)
    while (!file.Eof() && file.ReadLn().find("[Connection") == std::string::npos) {
    }
  int src = 0, srcOut = 0, dst = 0, dstIn = 0;
  file.Read(src), file.Read(srcOut), file.Read(dst), file.Read(dstIn);
  // Blanks before the line end count as its end: a number read past it would be taken from the
  // next record (its header, or in a version-0 file the next wire's numbers).
  TColor colour = RGB(0, 0, 255);
  int8_t mode = kAutomaticRoute;
  std::array<TPoint, kMaxRoutePoints + 1> points{};
  if (!file.SeekEoln()) {
    long long c = 0;
    file.Read(c);
    // The colour number is taken as it stands, without a range check.
    colour = static_cast<TColor>(c);
    if (!file.SeekEoln()) {
      int m = 0;
      file.Read(m);
      // Only the low byte is kept and read as signed, so 255 (the byte form of automatic) gives
      // -1.
      mode = static_cast<int8_t>(static_cast<uint8_t>(m & 0xFF));
      for (int k = 1; k <= kMaxRoutePoints; ++k) file.Read(points[k].X), file.Read(points[k].Y);
    }
  }
  file.ReadLn();
  if (file.Failed()) return;  // the file reader reports the broken line

  // All checks run before any field is set, so a refused record leaves this wire and every block
  // unchanged.
  TBlock* source = CheckedBlock(*owner_, src);
  TBlock* dest = CheckedBlock(*owner_, dst);
  if (srcOut < 1 || srcOut > kMaxPins)
    Refuse("Ausgang " + std::to_string(srcOut) + " außerhalb von 1.." + std::to_string(kMaxPins));
  if (dstIn < 1 || dstIn > kMaxPins)
    Refuse("Eingang " + std::to_string(dstIn) + " außerhalb von 1.." + std::to_string(kMaxPins));
  // There is only an upper bound: any negative mode means automatic.
  if (mode > kMaxRoutePoints)
    Refuse("Anzahl der Stützpunkte " + std::to_string(mode) + " außerhalb von 0.." +
           std::to_string(kMaxRoutePoints));
  // All eight points are checked, including those beyond the mode.
  for (int k = 1; k <= kMaxRoutePoints; ++k)
    for (int c : {points[k].X, points[k].Y})
      CheckedRecordCoordinate(c, "Verbindung: Stützpunkt " + std::to_string(k));

  SourceBlock = source;
  SourceOutput = srcOut;
  DestBlock = dest;
  DestInput = dstIn;
  Colour = colour;
  RoutingMode = mode;
  Points = points;
  // Wiring the destination slot replaces whatever source that input had before.
  dest->Inputs[dstIn] = {source, srcOut};
}

}  // namespace velix::model
