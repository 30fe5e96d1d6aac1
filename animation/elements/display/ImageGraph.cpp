/*
 * Bitmap and metafile elements share a base that adds one file property as row 12 of the property
 * grid and one trailing tab field of the line. The base also notes the image file with the run's
 * readers. The bitmap element keeps the image it loaded and the name it came from, and during a
 * run it reloads only when File names another image. The metafile element resolves and plays its
 * file at each paint. A failure to load or draw falls back to the cross-hatched placeholder, and
 * nothing is drawn when the rectangle cannot be had.
 */
#include "animation/elements/display/ImageGraph.h"

#include "animation/Picture.h"
#include "animation/PlugInData.h"
#include "animation/SearchPaths.h"
#include "animation/elements/display/MediaFiles.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/BmpFile.h"
#include "platform/WmfPlayer.h"

#include <filesystem>
#include <system_error>

namespace velix::anx {

TImageGraphBase::TImageGraphBase(TPicture& window, TVariableValues& vars, const char* keyword,
                                 const char* fileLabel, const char* defaultFile)
    : TRectGraph(window, vars), File(defaultFile), FileLabel(fileLabel), DefaultFile(defaultFile) {
  Keyword = keyword;
}

void TImageGraphBase::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow, bool withDefaults) {
  TRectGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  // Row 12, the file row, follows the rectangle element's rows.
  properties.RowCount = 13;
  properties.SetCell(0, 12, FileLabel);
  if (withDefaults) properties.SetCell(1, 12, DefaultFile);
}

void TImageGraphBase::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TRectGraph::ShowProperties(elements, properties, elementRow);
  properties.SetCell(1, 12, File);
}

void TImageGraphBase::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TRectGraph::TakeProperties(elements, properties, elementRow);
  File = properties.Cell(1, 12);
}

void TImageGraphBase::WriteLine(std::string& line) {
  TRectGraph::WriteLine(line);
  line += '\t' + File;
}

bool TImageGraphBase::ClaimRunFiles() {
  // A repaint in the run reads the file (a metafile at every one, a bitmap whenever the image
  // held is not the one named) under the name the data-file search gives; a library number or a
  // missing file reads none.
  std::string name = File;
  // Resolved on a copy, so File keeps the text as written.
  ResolveDataFile(name);
  const std::string path = DataFilePath(name);
  std::error_code ec;
  // A library number or a missing file names no regular file, so there is nothing to note.
  if (!std::filesystem::is_regular_file(path, ec)) return true;
  return coupling::NotePlugInRunReader(Window->Files, path);
}

void TImageGraphBase::DrawPlaceholder(TCanvas& canvas, const TRect& r) {
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clBlack;
  // Cleared so the hatch style alone fills the rectangle.
  canvas.Brush.Bitmap = nullptr;
  canvas.Brush.Style = bsDiagCross;
  canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  // Made solid again so later drawing on the same canvas is not hatched.
  canvas.Brush.Style = bsSolid;
}

// ---- bitmap

TBitmapGraph::TBitmapGraph(TPicture& window, TVariableValues& vars)
    : TImageGraphBase(window, vars, "BITMAP", "File or Id", "*.BMP") {
  // Paint reads the low byte of LType as the transparency flag.
  LType = 0;  // "Transp": off
}

void TBitmapGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  TImageGraphBase::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.SetCell(0, 3, "Transp");
  if (withDefaults) properties.SetCell(1, 3, "0");
}

void TBitmapGraph::ReadLine(std::string& line) {
  TRectGraph::ReadLine(line);
  File = NextTabField(line);
  // A file that resolves is kept as resolved; otherwise File is checked as a library bitmap
  // number.
  if (ResolveDataFile(File)) return;
  // A resource number is kept bare; a missing file keeps its folder.
  std::string id = File;
  if (IsLibraryBitmapId(id))
    File = std::move(id);
  else
    ShowPlugInMessage("Datei bzw. Bitmap " + File + " kann nicht geöffnet werden!");
}

bool TBitmapGraph::Load(std::string& name) {
  TBitmap image;
  // The file is tried first and replaces the held image on success.
  if (ReadBmp(DataFilePath(name), image)) {
    Image = std::move(image);
    return true;
  }
  // From here the bare name is treated as a library number.
  name = BareFileName(name);
  // The same name as the image held reuses that image, which succeeds only when it is not empty.
  if (LoadedName == name) return !Image.Empty();
  int32_t id = 0;
  const TBitmapLibraries* libraries = Window->Libraries;
  // A name that is not a 32-bit number, or a window without libraries, loads nothing.
  if (!TryParseInt32(name, id) || libraries == nullptr) return false;
  // Library 0 is tried before library 1.
  if (!libraries->LoadBitmap(0, id, image) && !libraries->LoadBitmap(1, id, image)) return false;
  Image = std::move(image);
  return true;
}

void TBitmapGraph::Paint(TCanvas& canvas) {
  try {
    // An input that cannot be evaluated hides the element like a false one.
    if (!IsShownByInput()) return;
  } catch (const std::exception&) {
    return;
  }
  // At run time the image is loaded only when the file names another image than the one held.
  const bool reload = !Window->Running || Window->DesignMode || LoadedName != File;
  TGraph::Paint(canvas);
  TRect r;
  try {
    r = SelectionRect();
    // Called only to raise for an unusable rectangle.
    ShapeRect();  // edges that do not fit 32 bits: nothing is drawn
  } catch (const std::exception&) {
    return;
  }
  try {
    std::string name = reload ? File : LoadedName;
    if (reload) {
      ResolveDataFile(name);
      if (!Load(name)) throw EElementError("no image");
    }
    if (Image.Empty()) throw EElementError("no image");
    Image.Transparent = (LType & 0xFF) != 0;
    // The bottom-left pixel's color is the transparent one.
    Image.TransparentColor = Image.Pixel(0, Image.Height() - 1);
    // A size equal to w and h draws pixel for pixel: a 32 x 32 image in a 32 x 32 rectangle is not
    // scaled.
    if (Image.Width() == Coordinate(CheckedValue(*this, W)) && Image.Height() == Coordinate(CheckedValue(*this, H)))
      canvas.Draw(r.Left, r.Top, Image);
    else
      canvas.StretchDraw(r, Image);
    // Set only after a successful draw, so a failed paint in a run differs from File and reloads
    // next time.
    LoadedName = name;
  } catch (const std::exception&) {
    DrawPlaceholder(canvas, r);
  }
}

// ---- metafile

TWMFGraph::TWMFGraph(TPicture& window, TVariableValues& vars)
    : TImageGraphBase(window, vars, "WMF", "File", "*.WMF") {}

void TWMFGraph::ReadLine(std::string& line) {
  TRectGraph::ReadLine(line);
  File = NextTabField(line);
  // An unresolved file is kept as written after the message.
  if (!ResolveDataFile(File)) ShowPlugInMessage("Datei " + File + " kann nicht geöffnet werden!");
}

void TWMFGraph::Paint(TCanvas& canvas) {
  TRect r;
  try {
    if (!IsShownByInput()) return;
    TGraph::Paint(canvas);
    r = SelectionRect();
    ShapeRect();  // edges that do not fit 32 bits: nothing is drawn
  } catch (const std::exception&) {
    return;
  }
  std::string name = File;
  ResolveDataFile(name);
  // A file that cannot be played leaves the placeholder in its place.
  if (!PlayWmfFile(DataFilePath(name), canvas, r)) DrawPlaceholder(canvas, r);
}

}  // namespace velix::anx
