/*
 * Reads a superblock file in two steps that callers run in order. ReadSuperblockHead sets
 * form.FileVersion from an optional first-line marker and reads the interface port maps and export
 * records. ReadSuperblockBody relies on that version to find its sections: it appends blocks
 * through the form's factory, collects the connection records, and then checks every block and pin
 * number against the blocks just read. Faults raise EFileReadError, and blocks already appended
 * stay in the list for the caller to drop. CheckRoutes and InterfaceInputWiredInside are further
 * checks that callers run on the collected contents.
 */
#include "shell/SuperblockFile.h"

#include <algorithm>
#include <memory>

#include "foundation/StringLibrary.h"
#include "model/ExportPar.h"
#include "model/ReadingBlocks.h"
#include "model/RecordBounds.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

// A failed reader reports its recorded error line rather than its current one, so the message
// names the line that could not be read.
[[noreturn]] void Broken(const rtl::TTextReader& file, const std::string& what) {
  const int line = file.Failed() ? file.ErrorLine() : file.Line();
  throw EFileReadError("Zeile " + std::to_string(line) + ": " + what);
}

void CheckRead(const rtl::TTextReader& file, const std::string& what) {
  if (file.Failed()) Broken(file, "Lesefehler in " + what);
}

int32_t ReadCount(rtl::TTextReader& file, const std::string& what) {
  int count = 0;
  file.ReadLn(count);
  CheckRead(file, what);
  return count;  // a negative count reads no records
}

// Ports are 1-based, so entry i runs from 1 to count, and a negative count reads none. Each entry
// is a name line cut to 20 characters, then a line holding the block index and port number. Their
// ranges are checked later by CheckReferences.
void ReadPorts(rtl::TTextReader& file, int32_t count, studies::TSuperblockPorts& ports) {
  for (int32_t i = 1; i <= count; ++i) {
    if (file.Eof()) Broken(file, "Superblock-Schnittstelle unvollständig");
    ports[i].PortName = CutToCharacters(file.ReadLn(), 20);
    file.Read(ports[i].BlockIndex);
    file.ReadLn(ports[i].PortNumber);
    CheckRead(file, "der Superblock-Schnittstelle");
  }
}

// Sections of versioned files are searched; version 0 has none and follows on directly.
void ReadSection(const TMainForm& form, rtl::TTextReader& file, const char* header) {
  if (form.FileVersion > 0 && !SkipToLineContaining(file, header))
    Broken(file, std::string("Abschnitt ") + header + " fehlt");
}

TInnerConnection ReadConnection(const TMainForm& form, rtl::TTextReader& file) {
  if (form.FileVersion > 0 && !SkipToLineContaining(file, "[Connection"))
    Broken(file, "Verbindung fehlt");
  TInnerConnection c;
  file.Read(c.Source), file.Read(c.SourceOutput), file.Read(c.Dest), file.Read(c.DestInput);
  // A line with only the four numbers keeps the default blue and the automatic route. A line with
  // a colour but nothing after it keeps the automatic route.
  if (!file.SeekEoln()) {
    long long colour = 0;
    file.Read(colour);
    c.Colour = static_cast<TColor>(colour);
    if (!file.SeekEoln()) {
      int mode = 0;
      file.Read(mode);
      // Only the low byte is kept, read as signed: 200 becomes -56, and 0x1FF becomes -1.
      c.RoutingMode = static_cast<int8_t>(static_cast<uint8_t>(mode & 0xFF));
      for (int k = 1; k <= model::kMaxRoutePoints; ++k)
        file.Read(c.Points[k].X), file.Read(c.Points[k].Y);
    }
  }
  // Drops the rest of the line, so the next record starts on a fresh line.
  file.ReadLn();
  CheckRead(file, "einer Verbindung");
  return c;
}

// Block numbers and pins of the file must name blocks and pins that exist, as they index the
// block list and the input slots; a second wire into an input feeds it as in a system file.
void CheckReferences(const TMainForm& form, const TSuperblockFileContents& c) {
  // File block numbers map to the list from FirstIndex and stay within the file's own blocks. With
  // FirstIndex 10 and BlockCount 3, number 2 gives entry 12, and number 3 gives nullptr.
  auto block = [&](int32_t index) -> const model::TBlock* {
    if (index < 0 || index >= c.BlockCount) return nullptr;
    return form.BlockList.Get(c.FirstIndex + index);
  };
  auto fail = [](const std::string& what) { throw EFileReadError(what); };
  for (const TInnerConnection& k : c.Connections) {
    const model::TBlock* src = block(k.Source);
    const model::TBlock* dst = block(k.Dest);
    if (src == nullptr || dst == nullptr)
      fail("Verbindung zu Block " + std::to_string(src == nullptr ? k.Source : k.Dest) +
           ", der nicht existiert");
    if (k.SourceOutput < 1 || k.SourceOutput > model::kMaxPins || k.DestInput < 1 ||
        k.DestInput > model::kMaxPins)
      fail("Verbindung mit Anschluss außerhalb von 1.." + std::to_string(model::kMaxPins));
  }
  for (int32_t i = 1; i <= c.InputCount; ++i) {
    const studies::TSuperblockPort& p = c.InputMap[i];
    if (block(p.BlockIndex) == nullptr || p.PortNumber < 1 || p.PortNumber > model::kMaxPins)
      fail("Schnittstellen-Eingang " + std::to_string(i) + " nennt keinen Blockeingang");
  }
  for (int32_t m = 1; m <= c.OutputCount; ++m) {
    const studies::TSuperblockPort& p = c.OutputMap[m];
    if (block(p.BlockIndex) == nullptr || p.PortNumber < 1 || p.PortNumber > model::kMaxPins)
      fail("Schnittstellen-Ausgang " + std::to_string(m) + " nennt keinen Blockausgang");
  }
}

}  // namespace

void ReadSuperblockHead(TMainForm& form, rtl::TTextReader& file, TSuperblockFileContents& out) {
  // Peeks at the first line for a version marker, then rewinds so ReadProjectInfo reads from the
  // start. Without a marker the version stays 0.
  const rtl::TTextReader::TPosition start = file.Mark();
  form.FileVersion = 0;
  if (file.ReadLn().find("[Version]") != std::string::npos)
    form.FileVersion = VersionToBuildNumber(file.ReadLn());
  file.Restore(start);
  ReadProjectInfo(file, nullptr, true);

  int nIn = 0, nOut = 0;
  file.Read(nIn);
  file.ReadLn(nOut);
  CheckRead(file, "der Superblock-Schnittstelle");
  // Only the upper bound is checked here; negative counts are clamped below and read no ports.
  if (nIn > kMaxSuperblockPins || nOut > kMaxSuperblockPins)
    Broken(file, "Superblock-Schnittstelle mit mehr als 50 Ein- oder Ausgängen");
  // A negative count has no entries, as a loop up to it runs no times.
  out.InputCount = std::max(nIn, 0);
  out.OutputCount = std::max(nOut, 0);
  ReadPorts(file, nIn, out.InputMap);
  ReadPorts(file, nOut, out.OutputMap);

  out.ExportPars.Clear();
  // A version 0 file ends its head after the interface, so its export list stays empty.
  if (form.FileVersion == 0) return;
  // The header line is skipped unread; its text is not checked.
  file.ReadLn();  // "[Export Parameter Count]"
  const int32_t count = ReadCount(file, "der Export-Parameter-Anzahl");
  for (int32_t k = 0; k < count; ++k) {
    if (file.Eof()) Broken(file, "Export-Parameter fehlen");
    // The unique_ptr owns the record until Add takes it, so a throw from ReadFromFile or CheckRead
    // frees it.
    auto par = std::make_unique<model::TExportPar>();
    par->ReadFromFile(file);
    CheckRead(file, "einem Export-Parameter");
    out.ExportPars.Add(par.release());
  }
}

void ReadSuperblockBody(TMainForm& form, rtl::TTextReader& file, int32_t parentIndex, bool passive,
                        const std::function<void(model::TBlock&)>& afterRecord,
                        TSuperblockFileContents& out) {
  // FirstIndex is set before any block is made, so a caller knows where to cut back even when the
  // first record fails.
  out.FirstIndex = form.BlockList.Count();
  out.BlockCount = 0;
  out.Connections.clear();
  ReadSection(form, file, "[Block Count]");
  const int32_t count = ReadCount(file, "der Blockanzahl");
  const model::TReadingBlocks reading(form);
  for (int32_t g = 0; g < count; ++g) {
    const std::optional<int32_t> typeId = ReadBlockRecordHeader(form, file);
    CheckRead(file, "einem Blockkopf");
    if (!typeId) Broken(file, "Block " + std::to_string(g) + " fehlt");
    // Any id without a class (a keyword of no type included) is reported by the factory.
    model::TBlock* block = form.CreateBlock(*typeId, false, true, false, parentIndex, passive);
    // An unknown type has been reported by the factory; the rest cannot be placed.
    if (block == nullptr) throw EFileReadError("");
    // The block is counted as soon as the factory made it, so a block whose record then fails is
    // still inside the FirstIndex..BlockCount range.
    ++out.BlockCount;
    block->ReadFromFile(file);
    CheckRead(file, "Block " + std::to_string(g));
    block->PlaceOnDiagram(false);
    // Runs per block right after its record and before any connection is read.
    if (afterRecord) afterRecord(*block);
  }
  ReadSection(form, file, "[Connection Count]");
  const int32_t connections = ReadCount(file, "der Verbindungsanzahl");
  for (int32_t k = 0; k < connections; ++k) {
    if (file.Eof()) Broken(file, "Verbindung " + std::to_string(k) + " fehlt");
    out.Connections.push_back(ReadConnection(form, file));
  }
  // Runs after all blocks are read, because a connection may name a block that comes later in the
  // file.
  CheckReferences(form, out);
}

void CheckRoutes(const TSuperblockFileContents& c) {
  for (const TInnerConnection& k : c.Connections) {
    if (k.RoutingMode > model::kMaxRoutePoints)
      throw EFileReadError("Verbindung mit " + std::to_string(k.RoutingMode) + " Stützpunkten");
    // All eight points are checked, including those beyond the routing mode's count.
    for (int n = 1; n <= model::kMaxRoutePoints; ++n)
      for (int xy : {k.Points[n].X, k.Points[n].Y})
        if (xy < model::kMinRecordCoordinate || xy > model::kMaxRecordCoordinate)
          throw EFileReadError("Verbindung mit Stützpunkt außerhalb des Diagramms");
  }
}

// Both Dest and InputMap use file block numbers. With InputMap[2] = {block 4, pin 1} and a
// connection into block 4 pin 1, the result is 2.
int32_t InterfaceInputWiredInside(const TSuperblockFileContents& c) {
  for (int32_t i = 1; i <= c.InputCount; ++i)
    for (const TInnerConnection& k : c.Connections)
      if (k.Dest == c.InputMap[i].BlockIndex && k.DestInput == c.InputMap[i].PortNumber) return i;
  return 0;
}

}  // namespace velix::shell
