#include "animation/elements/display/MsgListGraph.h"

#include "animation/Picture.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "animation/PropertyChecks.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/SoundService.h"
#include "animation/elements/display/TypedRows.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/FileServices.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/FloatText.h"
#include "platform/LostLetters.h"
#include "animation/elements/display/TextBox.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace velix::anx {

namespace {

using K = TRowKind;

// Grid rows 7 to 16; Threshold (17) and the rows 18 to 22 follow.
std::array<TTypedRow, 10> Rows(TMsgListGraph& m) {
  return {{{"x", K::IntegerOrExpression, &m.X, nullptr, "20"},
           {"y", K::IntegerOrExpression, &m.Y, nullptr, "100"},
           {"w", K::IntegerOrExpression, &m.W, nullptr, "100"},
           {"h", K::IntegerOrExpression, &m.H, nullptr, "80"},
           {"Input", K::RealOrExpression, &m.Input, nullptr, "1"},
           {"Group", K::Integer, nullptr, &m.Group, "-1"},
           {"Font", K::Text, &m.Font, nullptr, "COURIER NEW"},
           {"FontSize", K::Integer, nullptr, &m.FontSize, "8"},
           {"TimeMode", K::Integer, nullptr, &m.TimeMode, "1"},
           {"MsgText", K::Text, &m.MsgText, nullptr, "Message"}}};
}

const char* const kLaterLabels[6] = {"Threshold", "MsgMode (0/1)", "MsgColor", "MsgBeep (0/1)",
                                     "PrintOnline (0/1)", "SaveOnlineFile"};
const char* const kLaterDefaults[6] = {"0.0", "0", "0", "0", "0", ""};

// The program's message services, reached through the picture's window (none when headless).
TUiServices* Messages(TPicture& picture) {
  TDataFileDialogs* dialogs = picture.Effects ? picture.Effects->DataFileDialogs() : nullptr;
  return dialogs ? dialogs->Messages() : nullptr;
}

}  // namespace

TMsgListGraph::TMsgListGraph(TPicture& window, TVariableValues& vars)
    : TGroupControlGraph(window, vars, "MSGLIST", std::make_unique<TColorListContent>()) {
  X = "20";
  Y = "150";
  W = "200";
  H = "120";
}

TMsgListGraph::~TMsgListGraph() = default;

void TMsgListGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow, bool withDefaults) {
  InitTypedRows(*this, elements, properties, elementRow, withDefaults, 23, Rows(*this));
  for (int k = 0; k < 6; ++k) {
    properties.SetCell(0, 17 + k, kLaterLabels[k]);
    if (withDefaults) properties.SetCell(1, 17 + k, kLaterDefaults[k]);
  }
}

void TMsgListGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  ShowTypedRows(*this, elements, properties, elementRow, Rows(*this));
  const std::string values[6] = {FloatToStrCfgEx(true, Threshold), std::to_string(MsgMode),
                                 std::to_string(MsgColor), std::to_string(MsgBeep), PrintOnline,
                                 SaveOnlineFile};
  for (int k = 0; k < 6; ++k) properties.SetCell(1, 17 + k, values[k]);
}

void TMsgListGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow) {
  TakeTypedRows(*this, elements, properties, elementRow, Rows(*this));
  Threshold = TakePlainRealRow(elements, properties, 17, elementRow, Threshold);
  MsgMode = TakeIntegerRow(elements, properties, 18, elementRow);
  MsgColor = TakeIntegerRow(elements, properties, 19, elementRow);
  MsgBeep = TakeIntegerRow(elements, properties, 20, elementRow);
  CheckIntegerProperty(properties.Cell(1, 21), elements, properties, PrintOnline, true, 21,
                       elementRow);
  SaveOnlineFile = properties.Cell(1, 22);
}

void TMsgListGraph::WriteLine(std::string& line) {
  WriteTypedRows(*this, line, Rows(*this));
  line += '\t' + FloatToStrCfgExact(Threshold);
  for (int32_t v : {MsgMode, MsgColor, MsgBeep}) line += '\t' + std::to_string(v);
  line += '\t' + PrintOnline + '\t' + SaveOnlineFile;
}

void TMsgListGraph::ReadLine(std::string& line) {
  ReadTypedRows(*this, line, Rows(*this));
  Threshold = ParseFloat(NextTabField(line));
  MsgMode = ReadIntegerField(line);
  MsgColor = ReadIntegerField(line);
  MsgBeep = ReadIntegerField(line);
  PrintOnline = NextTabField(line);
  SaveOnlineFile = NextTabField(line);
}

void TMsgListGraph::WriteOutput(int32_t) {
  TMsgListGraph& master = MasterAs<TMsgListGraph>();
  try {
    PlaceOwnControl();
    TChildControl& list = master.Control();
    list.SetColor(ElementColor(NInt(CheckedValue(master, master.RGBFill))));
    TFont font = list.Font();
    font.Name = master.Font;
    font.Size = master.FontSize;
    list.SetFont(font);
    // The message text measured in the list's font as the window's canvas draws it.
    const std::unique_ptr<TCanvas> measure = TextMeasureCanvas(*this);
    measure->Font = font;
    // 1.05 times the height as a fraction, so that a height of 30 gives exactly 31.5 (and 32).
    master.List().SetItemHeight(NInt(static_cast<long double>(measure->TextHeight(MsgText)) * 105 / 100));
  } catch (const std::exception&) {
  }
  if (&master != this && !Window->Running) master.WriteOutput(0);
  if (Window->RepaintOnOutput) Window->Repaint();
}

void TMsgListGraph::Reset() {
  TGroupControlGraph::Reset();
  MasterAs<TMsgListGraph>().List().Clear();
  PreviousValue = MsgMode == 1 ? 1e10L : -1e10L;
}

std::string TMsgListGraph::TimeStamp(long double time) const {
  switch (MasterAs<TMsgListGraph>().TimeMode) {
    case 1: return "T = " + FloatToStrCfgEx(true, time) + "  \t";
    case 2: return rtl::TimeToStr(WallClockNow()) + "  \t";
    case 3: return rtl::DateTimeToStr(WallClockNow()) + "  \t";
    default: return "";
  }
}

void TMsgListGraph::Step(long double time) {
  const long double v = SignalOrExpressionValue(Input);
  const long double previous = PreviousValue;
  PreviousValue = v;
  if (v == kNoSignal) return;
  const bool crossed = MsgMode == 0   ? previous < Threshold && v >= Threshold
                       : MsgMode == 1 ? previous > Threshold && v <= Threshold
                                      : false;  // other modes give no message
  if (!crossed) return;
  const auto text = FormatReal(MsgText, v);
  if (!text) return;  // the message is lost
  const std::string line = TimeStamp(time) + *text;
  TMsgListGraph& master = MasterAs<TMsgListGraph>();
  master.List().AddColor(line, static_cast<TColor>(MsgColor) & 0xFFFFFF);
  if (MsgBeep == 1 && SoundService() != nullptr) SoundService()->Beep();
  // A line that does not reach the file is told once by the program's writer and ends the run
  // on an error; the file keeps its whole lines.
  if (master.SaveFileOpen) master.SaveFile->Write(rtl::Utf8ToCp1252(line, master.saveFileLacking_) + "\r\n");
  if (master.PrintFileOpen && master.PrintFile) master.PrintFile->WriteLine(line);
}

void TMsgListGraph::InitSimulation() {
  TMsgListGraph& master = MasterAs<TMsgListGraph>();
  // A value that rounds to no integer (beyond the range, not finite) prints nothing either.
  const long double print = EvaluateExpression(master.PrintOnline, *Vars);
  if (std::fabs(print) < 2 && NInt(print) == 1 && !master.PrintFileOpen && TextPrinter() != nullptr) {
    master.PrintFile = TextPrinter()->BeginText(false);
    master.PrintFileOpen = master.PrintFile != nullptr;
  }
  // Made anew through the program's writer, which holds it against every other writer and tells
  // a file that cannot be made (naming it) as the run's error.
  if (!master.SaveFileOpen && !master.SaveOnlineFile.empty()) {
    master.SaveFile = std::make_unique<coupling::TPlugInRunFile>(Window->Files, master.SaveOnlineFile);
    master.SaveFileOpen = master.SaveFile->IsOpen();
    if (!master.SaveFileOpen) master.SaveFile.reset();
  }
}

bool TMsgListGraph::ClaimRunFiles() {
  // The master writes the group's online file: claimed with the run's files, before the run.
  if (&MasterAs<TMsgListGraph>() != this || SaveOnlineFile.empty()) return true;
  return coupling::ClaimPlugInRunFile(Window->Files, SaveOnlineFile);
}

void TMsgListGraph::EndSimulation() {
  TMsgListGraph& master = MasterAs<TMsgListGraph>();
  // The run is the online file's one save: the letters it lost are told once, at its end.
  if (master.SaveFile) {
    master.SaveFile->Close();
    ReportLostLetters(Messages(*Window), master.SaveOnlineFile, std::exchange(master.saveFileLacking_, {}));
  }
  master.SaveFile.reset();
  master.PrintFile.reset();  // prints what was written
  master.SaveFileOpen = false;
  master.PrintFileOpen = false;
}

void TMsgListGraph::SaveMessagesTo(const std::string& file) {
  std::string bytes, lacking;
  for (const TColorLine& l : MasterAs<TMsgListGraph>().List().Lines())
    bytes += rtl::Utf8ToCp1252(l.Text, lacking) + "\r\n";
  // A file that cannot be created or written raises, as the plot data files do, so the user
  // learns that the messages were not saved; the previous file stays until the write is done.
  std::string reason;
  if (!coupling::WritePlugInFile(Window->Files, file, bytes, &reason))
    throw EInOutError("E/A-Fehler beim Schreiben der Datei \"" + file + "\" (" + reason + ")");
  ReportLostLetters(Messages(*Window), file, lacking);
}

void TMsgListGraph::SaveMessages() {
  if (Window->Effects == nullptr) return;
  std::string name = "*.txt";
  if (Window->Effects->ExecutePlainSave(name, "Textdateien (*.txt)|*.txt")) SaveMessagesTo(name);
}

void TMsgListGraph::PrintMessages() {
  if (TextPrinter() == nullptr) return;
  auto job = TextPrinter()->BeginText(true);
  if (!job) return;
  for (const TColorLine& l : MasterAs<TMsgListGraph>().List().Lines()) job->WriteLine(l.Text);
}

}  // namespace velix::anx
