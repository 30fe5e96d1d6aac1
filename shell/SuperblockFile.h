#pragma once
// Reading the contents of a superblock file (*.SBL) into the main form's block list: the part
// that expansion for a run and dissolving a superblock share. The file's head and interface are
// read first, so the caller can decide about export values before the blocks are made; then the
// blocks are appended through the factory and the connection records are returned by number.
// Every block number and pin number in the interface and the connections is checked against
// the blocks read, so a broken file is refused before anything is wired. The connections' colours,
// routing modes and route points are read too; only dissolving, which draws the wires, uses them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Connection.h"
#include "studies/Superblock.h"

namespace velix {
class TMainForm;
}
namespace velix::rtl {
class TTextReader;
}

namespace velix::shell {

// One connection of the file; block numbers are positions in the file's block list.
struct TInnerConnection {
  int32_t Source = 0, SourceOutput = 0, Dest = 0, DestInput = 0;
  TColor Colour = RGB(0, 0, 255);
  int8_t RoutingMode = model::kAutomaticRoute;
  std::array<TPoint, model::kMaxRoutePoints + 1> Points{};  // [1..8]
};

struct TSuperblockFileContents {
  int32_t InputCount = 0, OutputCount = 0;
  studies::TSuperblockPorts InputMap{}, OutputMap{};
  studies::TExportParList ExportPars;  // the file's own records (none in files of version 0)
  int32_t FirstIndex = 0;              // block-list index of the first block read
  int32_t BlockCount = 0;              // blocks appended by ReadSuperblockBody
  std::vector<TInnerConnection> Connections;
};

// Reads the file from its first line up to the block section: sets form.FileVersion, passes
// over the file-access part and the project information, reads the interface and the export
// records. Throws EFileReadError on a broken or truncated part.
void ReadSuperblockHead(TMainForm& form, rtl::TTextReader& file, TSuperblockFileContents& out);

// Appends the file's blocks to form.BlockList (created through the factory with the given
// parent and passive flag, each record read and placed without searching a free place, then
// `afterRecord` called on it) and reads the connection records. The interface and connections
// are checked against the blocks read. Throws EFileReadError or model::ERecordError; the blocks
// appended so far stay in the list (from out.FirstIndex on) for the caller to remove.
void ReadSuperblockBody(TMainForm& form, rtl::TTextReader& file, int32_t parentIndex, bool passive,
                        const std::function<void(model::TBlock&)>& afterRecord,
                        TSuperblockFileContents& out);

// Throws EFileReadError for a connection with more route points than a wire holds or a route
// point beyond what a system file holds: dissolving draws the wires and moves their points.
void CheckRoutes(const TSuperblockFileContents& c);

// The first interface input (1..InputCount) whose inner pin is also wired inside the file, 0
// when there is none. A run's expansion lets the outer link replace the inner one; a diagram
// would hold two wires at one input.
int32_t InterfaceInputWiredInside(const TSuperblockFileContents& c);

}  // namespace velix::shell
