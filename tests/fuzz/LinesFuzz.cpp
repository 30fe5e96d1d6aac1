// The small line and record readers on arbitrary bytes; the first byte chooses the reader:
// 0 characteristic map file, 1 table-file input (the next three bytes choose separator, first
// line and time column), 2 video clip, 3 revision file, 4 control-socket lines, 5 TCP value
// line (the next byte chooses the number of outputs), 6 DDE link data and answers.
#include <sstream>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/static_logic/KennfeldFile.h"
#include "blocks/static_logic/TableReader.h"
#include "platform/AviFile.h"
#include "platform/Canvas.h"
#include "platform/Dde.h"
#include "shell/RemoteControl.h"
#include "shell/RevisionFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;

void Table(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  static const char* const kSeparators[] = {"\t", ";", ",", " ", ":", "|"};
  blocks::TTableLayout layout;
  layout.Separator = kSeparators[data[0] % 6];
  layout.FirstLine = static_cast<std::int8_t>(data[1]) % 6;
  layout.TimeColumn = static_cast<std::int8_t>(data[2]) % 6;
  layout.Today = 46000;
  blocks::TTableText text;
  if (!blocks::LoadTableText(fuzz::WriteInput("table.txt", data + 3, size - 3), text)) return;
  blocks::TListDoubleList columns;
  blocks::ReadTable(text.Lines, layout, columns);
}

void Clip(const std::uint8_t* data, std::size_t size) {
  TAviInfo info;
  ReadAviInfo(std::span<const std::uint8_t>(data, size), info);
  TAviClip clip;
  if (!clip.Load(std::vector<std::uint8_t>(data, data + size))) return;
  TBitmap frame;
  for (int k = 0; k < clip.FrameCount() && k < 3; ++k) clip.Frame(k, frame);
}

void Revisions(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto lines = shell::ReadRevisionFile(fuzz::WriteInput("input.brf", data, size), error);
  if (!lines) return;
  (void)shell::RevisionPassword(*lines);
  const std::vector<shell::TRevisionRow> rows = shell::RevisionRows(*lines);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    (void)shell::RevisionSystemText(*lines, k);
    (void)shell::RevisionComment(*lines, k);
  }
  shell::TRevisionLines copy = *lines;
  if (!rows.empty()) shell::DeleteRevision(copy, 0);
}

void SocketLines(std::string_view text) {
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) (void)shell::ParseRemoteCommand(line);
}

void ValueLine(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  fuzz::TQuietForm quiet;
  auto* block = dynamic_cast<coupling::TTCPInServer*>(
      quiet.Form.CreateBlock(coupling::TTCPInServer::kTypeId, false, true, false, -1, false));
  if (block == nullptr) return;
  const int n = 1 + data[0] % 50;
  block->SetValuePins(n);
  coupling::ReadValueLine(std::string(fuzz::AsText(data + 1, size - 1)), *block, n);
}

void DdeLines(std::string_view text) {
  std::string service, topic, item;
  dde::DecodeLink(std::string(text), service, topic, item);
  (void)coupling::ParseDdeAnswer(std::string(text));
  int32_t counter = 0;
  (void)coupling::SubstituteStepCounter(std::string(text), counter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t kind = data[0] % 7;
  ++data, --size;
  switch (kind) {
    case 0: {
      blocks::TKennfeldFileContents map;
      std::string error;
      blocks::ReadKennfeldBytes(std::string(fuzz::AsText(data, size)), map, error);
      break;
    }
    case 1: Table(data, size); break;
    case 2: Clip(data, size); break;
    case 3: Revisions(data, size); break;
    case 4: SocketLines(fuzz::AsText(data, size)); break;
    case 5: ValueLine(data, size); break;
    default: DdeLines(fuzz::AsText(data, size)); break;
  }
  return 0;
}
