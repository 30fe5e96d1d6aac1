// The small line and record readers on arbitrary bytes; the first byte chooses the reader:
// 0 characteristic map file, 1 table-file input (the next three bytes choose separator, first
// line and time column), 2 video clip, 3 revision file, 4 control-socket lines, 5 TCP value
// line (the next byte chooses the number of outputs), 6 DDE link data and answers.
// What each reader took is used as the program uses it and written back where the program
// writes it: the map as its dialog shows, previews, saves and applies it, its block read back
// from its record, interpolated and run; the table through the table-file input block, its
// record read back, stepped over the table's times and run; the revisions written again and
// rebuilt revision by revision to the same rows and texts; the socket lines through the
// server's line reader; the values through the TCP blocks and back; the DDE link through the
// DDE block's record and its answers through the poked text and back.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/KennfeldFile.h"
#include "blocks/static_logic/KennfeldPreview.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/TableReader.h"
#include "foundation/Settings.h"
#include "platform/AviFile.h"
#include "platform/Canvas.h"
#include "platform/Dde.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "shell/RemoteControl.h"
#include "shell/RevisionFile.h"
#include "tests/fuzz/SystemUse.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace {

using namespace velix;
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

blocks::TConst* Constant(TMainForm& form, long double value) {
  auto* c = fuzz::NewBlock<blocks::TConst>(form);
  c->C = value;
  return c;
}

// ---- characteristic map ---------------------------------------------------------------------

void CheckMapValues(const blocks::TKennfeld& map) {
  long double lo = kInf, hi = -kInf;
  for (int i = 1; i <= map.nx; ++i)
    for (int j = 1; j <= map.ny; ++j) lo = std::min(lo, map.Z(i, j)), hi = std::max(hi, map.Z(i, j));
  // Inside the range an interpolated value lies between the grid's extremes (a staircase
  // value is a grid value); the check holds where the arithmetic cannot overflow.
  const bool tame = lo > -1e300L && hi < 1e300L;
  const long double slack = (hi - lo) * 1e-12L + 1e-300L;
  for (const long double fx : {0.0L, 0.25L, 0.5L, 0.999L, 1.0L, -0.5L, 1.5L})
    for (const long double fy : {0.0L, 0.3L, 1.0L, -2.0L, 3.0L}) {
      const long double x = map.xMin + fx * (map.xMax - map.xMin), y = map.yMin + fy * (map.yMax - map.yMin);
      const long double z = map.Value(x, y);
      const bool inside = fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1 && std::isfinite(x) && std::isfinite(y);
      if (inside && tame) FUZZ_CHECK(z >= lo - slack && z <= hi + slack);
      (void)map.Outside(x, y);
    }
  for (const long double p : {kNaN, kInf, -kInf, 1e4000L, -1e4000L}) {
    (void)map.Value(p, map.yMin), (void)map.Value(map.xMin, p), (void)map.Value(p, p);
    (void)map.Outside(p, p);
  }
}

void Map(const std::string& bytes) {
  blocks::TKennfeldFileContents map;
  std::string error;
  const bool ok = blocks::ReadKennfeldBytes(bytes, map, error);
  if (!map.HasCounts) return;
  FUZZ_CHECK(map.nx >= blocks::TKennfeld::kMinPoints && map.nx <= blocks::TKennfeld::kMaxPoints &&
             map.ny >= blocks::TKennfeld::kMinPoints && map.ny <= blocks::TKennfeld::kMaxPoints);
  FUZZ_CHECK(map.ValuesRead <= map.Values.size() && map.ValuesRead <= static_cast<size_t>(map.nx * map.ny));
  FUZZ_CHECK(ok == (map.ValuesRead == static_cast<size_t>(map.nx * map.ny)));

  // The grid as the dialog shows it after the load: the cells read, the ranges when given.
  std::vector<std::string> cells(static_cast<size_t>(map.nx * map.ny));
  for (size_t k = 0; k < map.ValuesRead; ++k) cells[k] = rtl::GeneralRealText(map.Values[k]);
  const auto cell = [&](int i, int j) { return cells[static_cast<size_t>((j - 1) * map.nx + (i - 1))]; };
  long double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
  if (ok && map.HasXRange) xMin = map.xMin, xMax = map.xMax;
  if (ok && map.HasYRange) yMin = map.yMin, yMax = map.yMax;
  bool valid = xMax > xMin && yMax > yMin;
  std::vector<long double> z(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) valid = rtl::ParseReal(cells[k], z[k]) && valid;
  TRecordingCanvas canvas;
  if (!valid) {
    blocks::PaintInvalidPreview(canvas, 360, 300);
    return;
  }
  blocks::TKennfeldSurface surface{map.nx, map.ny, xMin, xMax, yMin, yMax,
                                   [&](int i, int j) { return z[static_cast<size_t>((j - 1) * map.nx + (i - 1))]; }};
  blocks::PaintKennfeldPreview(canvas, 360, 300, surface);

  // Saved from the grid and loaded again: the same counts, cells, ranges and information.
  const std::string saved = (fuzz::FuzzFolder() / "map.fwm").string();
  FUZZ_CHECK(blocks::WriteKennfeldFile(saved, map.Info, map.nx, map.ny, cell, xMin, xMax, yMin, yMax, error));
  blocks::TKennfeldFileContents back;
  FUZZ_CHECK(blocks::ReadKennfeldFile(saved, back, error));
  FUZZ_CHECK(back.nx == map.nx && back.ny == map.ny && back.HasXRange && back.HasYRange);
  for (size_t k = 0; k < cells.size(); ++k) FUZZ_CHECK(rtl::GeneralRealText(back.Values[k]) == cells[k]);
  // The ranges are written in the file's real form (15 digits), so a range loaded with more
  // digits comes back as that form: each value read writes the text its range was written as,
  // and the loaded map saved again loads as the same map.
  const auto sameText = [](long double a, long double b) { return rtl::RealToText23(a) == rtl::RealToText23(b); };
  FUZZ_CHECK(sameText(back.xMin, xMin) && sameText(back.xMax, xMax) && sameText(back.yMin, yMin) &&
             sameText(back.yMax, yMax));
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) FUZZ_CHECK(back.Info.Line(i) == map.Info.Line(i));
  const auto backCell = [&](int i, int j) { return rtl::GeneralRealText(back.Values[static_cast<size_t>((j - 1) * map.nx + (i - 1))]); };
  FUZZ_CHECK(blocks::WriteKennfeldFile(saved, back.Info, back.nx, back.ny, backCell, back.xMin, back.xMax, back.yMin,
                                       back.yMax, error));
  blocks::TKennfeldFileContents again;
  FUZZ_CHECK(blocks::ReadKennfeldFile(saved, again, error));
  FUZZ_CHECK(again.nx == back.nx && again.ny == back.ny && again.HasXRange && again.HasYRange);
  for (size_t k = 0; k < cells.size(); ++k)
    FUZZ_CHECK(rtl::GeneralRealText(again.Values[k]) == rtl::GeneralRealText(back.Values[k]));
  FUZZ_CHECK(again.xMin == back.xMin && again.xMax == back.xMax && again.yMin == back.yMin && again.yMax == back.yMax);
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) FUZZ_CHECK(again.Info.Line(i) == back.Info.Line(i));
  // From here on the ranges are those of the saved file, as the block is set up from it.
  xMin = back.xMin, xMax = back.xMax, yMin = back.yMin, yMax = back.yMax;

  // Applied to the block (OK of the dialog), in both kinds of interpolation.
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  auto* block = fuzz::NewBlock<blocks::TKennfeld>(form);
  block->nx = map.nx, block->ny = map.ny;
  for (int i = 1; i <= map.nx; ++i)
    for (int j = 1; j <= map.ny; ++j) block->Z(i, j) = z[static_cast<size_t>((j - 1) * map.nx + (i - 1))];
  block->xMin = xMin, block->xMax = xMax, block->yMin = yMin, block->yMax = yMax;
  block->interpolate = static_cast<uint8_t>(bytes.size() % 2);
  fuzz::CheckRecordRoundTrip(form, *block, [](const blocks::TKennfeld& b) {
    return std::make_tuple(b.nx, b.ny, b.xMin, b.xMax, b.yMin, b.yMax, b.interpolate);
  });
  blocks::test::Wire(form, Constant(form, xMin / 2 + xMax / 2), 1, block, 1);
  blocks::test::Wire(form, Constant(form, yMax + 1), 1, block, 2);
  blocks::test::SetRun(form, 0.1L, 5, 0);
  fuzz::RunEachMethod(form);
  for (uint8_t interpolate : {0, 1}) {
    block->interpolate = interpolate;
    if (block->CanSimulate()) {
      block->InitSimulation();
      CheckMapValues(*block);
    }
  }
  fuzz::PaintSystem(form);
  fuzz::GenerateCode(form);
}

// ---- table-file input -----------------------------------------------------------------------

void Table(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  static const char* const kSeparators[] = {"\t", ";", ",", " ", ":", "|"};
  blocks::TTableLayout layout;
  layout.Separator = kSeparators[data[0] % 6];
  layout.FirstLine = static_cast<std::int8_t>(data[1]) % 6;
  layout.TimeColumn = static_cast<std::int8_t>(data[2]) % 6;
  layout.Today = 46000;
  const std::string path = fuzz::WriteInput("table.txt", data + 3, size - 3);
  blocks::TTableText text;
  if (!blocks::LoadTableText(path, text)) return;
  blocks::TListDoubleList columns;
  blocks::ReadTable(text.Lines, layout, columns);

  // The block set up as its dialog sets it: separator mode (tab, semicolon or a character of
  // its own), first line and time column, then the table read.
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  auto* block = fuzz::NewBlock<blocks::TTabFileInput>(form);
  block->SepMode = data[0] % 3;
  block->SepChar = static_cast<char>(kSeparators[data[0] % 6][0]);
  block->FirstLine = layout.FirstLine;
  block->TimeColumn = layout.TimeColumn;
  block->FileName = "table.txt";
  if (!block->ReadTable()) return;
  const blocks::TListDoubleList& table = block->Columns;
  FUZZ_CHECK(block->NumOutputs == std::clamp(table.Count() - 1, 0, blocks::TTabFileInput::kMaxDataColumns));
  // Every column as long as the others; the time column does not go back.
  for (int32_t c = 1; c < table.Count(); ++c) FUZZ_CHECK(table.GetColumn(c).Count() == table.GetColumn(0).Count());
  const blocks::TDoubleList& times = table.GetColumn(block->TimeColumn - 1);
  for (int32_t r = 1; r < times.Count(); ++r) FUZZ_CHECK(times.GetValue(r) >= times.GetValue(r - 1));
  fuzz::CheckRecordRoundTrip(form, *block, [](const blocks::TTabFileInput& b) {
    return std::make_tuple(b.SepMode, b.SepChar, b.FirstLine, b.TimeColumn, b.FileName, b.NumOutputs);
  });

  // Steps at the table's own times, between and beyond them.
  block->InitSimulation();
  if (times.Count() > 0) {
    const long double first = times.GetValue(0), last = times.GetValue(times.Count() - 1);
    for (const long double t : {first - 1, first, first / 2 + last / 2, last, last + 1, -kInf, kInf})
      block->Simulate(t, 0.1L);
  }
  blocks::test::SetRun(form, 0.1L, 5, 0);
  fuzz::RunEachMethod(form);
}

// ---- video clip -----------------------------------------------------------------------------

void Clip(const std::uint8_t* data, std::size_t size) {
  TAviInfo info;
  ReadAviInfo(std::span<const std::uint8_t>(data, size), info);
  TAviClip clip;
  if (!clip.Load(std::vector<std::uint8_t>(data, data + size))) return;
  TBitmap frame;
  for (int k = 0; k < clip.FrameCount() && k < 3; ++k) clip.Frame(k, frame);
}

// ---- revisions ------------------------------------------------------------------------------

void Revisions(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto lines = shell::ReadRevisionFile(fuzz::WriteInput("input.brf", data, size), error);
  if (!lines) return;
  const std::string password = shell::RevisionPassword(*lines);
  const std::vector<shell::TRevisionRow> rows = shell::RevisionRows(*lines);

  // The file written again reads back to the same lines.
  const std::string again = (fuzz::FuzzFolder() / "again.brf").string();
  FUZZ_CHECK(shell::WriteRevisionFile(again, *lines, error));
  const auto back = shell::ReadRevisionFile(again, error);
  FUZZ_CHECK(back && *back == *lines);

  // Rebuilt as the program builds it, revision by revision: the same rows and texts.
  shell::TRevisionLines rebuilt = shell::NewRevisionLines(password);
  std::vector<std::vector<std::string>> texts;
  std::vector<std::pair<std::string, std::vector<std::string>>> comments;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const auto text = shell::RevisionSystemText(*lines, k);
    const auto comment = shell::RevisionComment(*lines, k);
    // A revision cut off before its comment's end holds no system text to load or rebuild.
    if (!text || !comment) return;
    texts.push_back(*text);
    comments.push_back(*comment);
    shell::AppendRevision(rebuilt, rows[k].Name, rows[k].DateTime, comment->first, comment->second, *text);
  }
  FUZZ_CHECK(shell::RevisionPassword(rebuilt) == password);
  const std::vector<shell::TRevisionRow> rebuiltRows = shell::RevisionRows(rebuilt);
  FUZZ_CHECK(rebuiltRows.size() == rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    FUZZ_CHECK(rebuiltRows[k].Name == rows[k].Name && rebuiltRows[k].DateTime == rows[k].DateTime &&
               rebuiltRows[k].Editor == rows[k].Editor && rebuiltRows[k].Comment == rows[k].Comment);
    FUZZ_CHECK(shell::RevisionSystemText(rebuilt, k) == texts[k]);
    FUZZ_CHECK(shell::RevisionComment(rebuilt, k) == comments[k]);
  }
  if (!rows.empty()) {
    shell::TRevisionLines copy = *lines;
    FUZZ_CHECK(shell::DeleteRevision(copy, 0));
    FUZZ_CHECK(shell::RevisionRows(copy).size() == rows.size() - 1);
  }
}

// ---- control socket -------------------------------------------------------------------------

void SocketLines(std::string_view text) {
  // Through a pipe, as the server reads a connection: the lines, then the unended last one.
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK) != 0) return;
  const std::size_t n = std::min<std::size_t>(text.size(), 32768);
  const ssize_t written = ::write(fds[1], text.data(), n);
  ::close(fds[1]);
  shell::TLineReader reader;
  bool open = written >= 0;
  std::vector<std::string> lines;
  std::string line;
  while (open) {
    open = reader.ReadAvailable(fds[0]);
    while (reader.NextLine(line)) lines.push_back(line);
  }
  if (reader.LastLine(line)) lines.push_back(line);
  ::close(fds[0]);
  for (const std::string& l : lines) {
    const auto command = shell::ParseRemoteCommand(l);
    if (!command) continue;
    if (command->Kind == shell::TRemoteCommand::WindowMessage)
      FUZZ_CHECK(command->Value >= shell::WM_SIM_START && command->Value <= shell::WM_SIM_SINGLE_STEP);
    else
      FUZZ_CHECK(command->Value >= shell::SC_TOGGLE_CONTROL_PANEL && command->Value <= shell::SC_STOP);
  }
}

// ---- TCP values -----------------------------------------------------------------------------

void ValueLine(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  const int n = 1 + data[0] % 50;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  // The values a server took, sent on by an output block wired to it, taken by a second server.
  auto* in = fuzz::NewBlock<coupling::TTCPInServer>(form);
  in->SetValuePins(n);
  FUZZ_CHECK(in->NumOutputs == n);
  coupling::ReadValueLine(text, *in, n);
  auto* out = fuzz::NewBlock<coupling::TTCPOutServer>(form);
  out->SetValuePins(n);
  auto* in2 = fuzz::NewBlock<coupling::TTCPInServer>(form);
  in2->SetValuePins(n);
  auto* out2 = fuzz::NewBlock<coupling::TTCPOutServer>(form);
  out2->SetValuePins(n);
  for (int i = 1; i <= n; ++i) {
    blocks::test::Wire(form, in, i, out, i);
    blocks::test::Wire(form, in2, i, out2, i);
  }
  for (const bool general : {true, false}) {
    const std::string line = coupling::ValueLine(*out, n, general);
    coupling::ReadValueLine(line, *in2, n);
    FUZZ_CHECK(coupling::ValueLine(*out2, n, general) == line);
  }
  fuzz::CheckRecordRoundTrip(form, *in, [](const coupling::TTCPInServer& b) {
    return std::make_tuple(b.NumOutputs, b.Port, b.RequestCommand);
  });
}

// ---- DDE ------------------------------------------------------------------------------------

// A text a line edit of the dialog can hold: one line of characters the system file can store.
bool EditableText(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos && rtl::IsUtf8(s) && rtl::FitsCp1252(s);
}

void DdeLines(std::string_view text) {
  std::string service, topic, item;
  if (dde::DecodeLink(std::string(text), service, topic, item)) {
    const std::string link = dde::EncodeLink(service, topic, item);
    FUZZ_CHECK(text.substr(0, link.size()) == link);
    fuzz::TQuietForm quiet;
    TMainForm& form = quiet.Form;
    form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
    for (const int32_t type : {coupling::TDDEIn::kTypeId, coupling::TDDEOut::kTypeId}) {
      auto* block = fuzz::NewBlock<coupling::TDDEBlock>(form, type);
      // The dialog's line edits hold what the pasted link gives them.
      if (EditableText(service) && EditableText(topic) && EditableText(item)) {
        block->Service = service, block->Topic = topic, block->Item = item;
      }
      fuzz::CheckRecordRoundTrip(form, *block, [](const coupling::TDDEBlock& b) {
        return std::make_tuple(b.Service, b.Topic, b.Item, b.DecimalPoint, b.StaticTrigger);
      });
      rtl::TTextWriter doc;
      block->WriteParToDocFile(doc);
    }
  }
  int32_t counter = 0;
  for (int k = 0; k < 3; ++k) (void)coupling::SubstituteStepCounter(std::string(text), counter);

  // An answer taken as a number, poked on as text and taken again: the text is stable.
  const long double v = coupling::ParseDdeAnswer(std::string(text));
  for (const bool autoFormat : {true, false})
    for (const bool point : {true, false}) {
      const std::string poked = coupling::DdeValueText(v, autoFormat, 7, 3, point);
      const long double w = coupling::ParseDdeAnswer(poked);
      FUZZ_CHECK(coupling::DdeValueText(w, autoFormat, 7, 3, point) == poked);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The real form of the settings' defaults, whatever the user's own settings say.
  [[maybe_unused]] static const bool settings = [] {
    SetGeneralSettings(DefaultKXOptions(fuzz::FuzzFolder().string()));
    return true;
  }();
  const std::uint8_t kind = data[0] % 7;
  ++data, --size;
  switch (kind) {
    case 0: Map(std::string(fuzz::AsText(data, size))); break;
    case 1: Table(data, size); break;
    case 2: Clip(data, size); break;
    case 3: Revisions(data, size); break;
    case 4: SocketLines(fuzz::AsText(data, size)); break;
    case 5: ValueLine(data, size); break;
    default: DdeLines(fuzz::AsText(data, size)); break;
  }
  return 0;
}
