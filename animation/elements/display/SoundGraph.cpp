/*
 * A sound element, plus the process-wide pointer to the sound service, which is null when nothing
 * is to sound. Resolve looks up the file in the search paths, then beside the plug-in module.
 * ReadLine uses it to report a missing file, Paint uses it to choose between playing and beeping,
 * and ClaimRunFiles uses it to note the file for the run. Each repaint draws the design marker,
 * then plays, beeps or stops by visibility and mute.
 */
#include "animation/elements/display/SoundGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PlugInData.h"
#include "animation/PropertyChecks.h"
#include "animation/SearchPaths.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/SoundService.h"
#include "blocks/coupling/userdll/PlugInFiles.h"

#include <utility>

namespace velix::anx {

namespace {
// A function-local static, so it is zero-initialised before any use. The pointer is not owned
// here.
TSoundService*& Service() {
  static TSoundService* service = nullptr;
  return service;
}
}  // namespace

TSoundService* SoundService() { return Service(); }
void SetSoundService(TSoundService* service) { Service() = service; }

TSoundGraph::TSoundGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "SOUND";
}

void TSoundGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                   int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Ten rows: the seven base rows and the rows for x, y and File.
  properties.RowCount = 10;
  const char* const labels[3] = {"x", "y", "File"};
  const char* const defaults[3] = {"40", "40", "*.WAV"};
  for (int k = 0; k < 3; ++k) {
    properties.SetCell(0, 7 + k, labels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, defaults[k]);
  }
}

void TSoundGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  properties.SetCell(1, 7, X);
  properties.SetCell(1, 8, Y);
  properties.SetCell(1, 9, File);
}

void TSoundGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                 int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  // File is taken as typed, without any check.
  File = properties.Cell(1, 9);
}

void TSoundGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  // ReadLine reads X and Y only above format 382; at or below it the line holds only File.
  line += '\t' + X + '\t' + Y + '\t' + File;
}

bool TSoundGraph::Resolve(std::string& name, std::string* file) const {
  if (FindFileInSearchPaths(name, file)) return true;
  const std::string folder = Service() != nullptr ? Service()->PlugInFolder() : std::string();
  // Without a service the folder is empty, and the bare file name is searched again.
  std::string beside = folder + BareFileName(name);
  if (!FindFileInSearchPaths(beside, file)) return false;  // a missing file keeps the name it was given
  // The name is replaced only when the file was found beside the plug-in.
  name = std::move(beside);
  return true;
}

void TSoundGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  if (PictureFormatNumber() > 382) {
    X = NextTabField(line);
    Y = NextTabField(line);
  }
  File = NextTabField(line);
  // A name containing '*', such as the default "*.WAV", is not reported when it is not found.
  if (!Resolve(File) && File.find('*') == std::string::npos)
    ShowPlugInMessage("Datei " + File + " kann nicht geöffnet werden!");
}

TRect TSoundGraph::MarkerRect() const {
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // A 15 by 15 square standing on (x, y).
  return {NInt(x), NInt(y - 15), NInt(x + 15), NInt(y)};
}

void TSoundGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = MarkerRect();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TSoundGraph::GetBounds() {
  try {
    LastBounds = MarkerRect();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

void TSoundGraph::SetBounds(const TRect& r) {
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TSoundGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    // The marker has its own try, so a bad X or Y skips only the marker and the sound is still
    // handled.
    if (Window->DesignMode) {
      const TRect m = MarkerRect();
      canvas.Draw(m.Left, m.Top, SoundMarker());
    }
  } catch (const std::exception&) {
  }
  TSoundService* service = Service();
  if (service == nullptr) return;
  try {
    // Resolve works on a copy, so File keeps the text it was given.
    std::string name = File, file;
    const bool found = Resolve(name, &file);
    // Runs on every repaint. While shown and not muted, PlayUnlessPlaying keeps a running sound
    // from restarting, and a missing file beeps. Hiding or muting stops the sound.
    if (IsShownByInput() && !Window->SoundOff) {
      if (found)
        service->PlayUnlessPlaying(file);
      else
        service->Beep();
    } else {
      service->Stop();
    }
  } catch (const std::exception&) {
  }
}

const TBitmap& SoundMarker() {
  // A loudspeaker: a black box and cone with two sound waves, on silver.
  static const TBitmap marker = [] {
    // A box in columns 1 to 3 and rows 5 to 10. A cone in columns 4 to 8 that widens by one row up
    // and down per column. Wave strokes in columns 11 and 14.
    TBitmap b(17, 16, clSilver);
    for (int y = 5; y <= 10; ++y)
      for (int x = 1; x <= 3; ++x) b.SetPixel(x, y, clBlack);
    for (int k = 0; k <= 4; ++k)
      for (int y = 5 - k; y <= 10 + k; ++y) b.SetPixel(4 + k, y, clBlack);
    for (int y = 4; y <= 11; ++y) b.SetPixel(11, y, clBlack);
    for (int y = 2; y <= 13; ++y) b.SetPixel(14, y, clBlack);
    b.Transparent = true;
    b.TransparentColor = clSilver;
    return b;
  }();
  return marker;
}

bool TSoundGraph::ClaimRunFiles() {
  // A file that is not there beeps instead: nothing is read.
  std::string name = File, file;
  // When the file is not found, the call returns true without noting anything.
  if (!Resolve(name, &file)) return true;
  // The resolved disk path is noted, the same path that Paint plays.
  return coupling::NotePlugInRunReader(Window->Files, file);
}

}  // namespace velix::anx
