#include "animation/designer/DesignerSession.h"

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "animation/ElementFactory.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"

#include <filesystem>

namespace velix::anx {

TPictureSnapshot TakeSnapshot(const TPicture& p) {
  TPictureSnapshot s{p.Settings, p.Values, {}, PictureFormatNumber()};
  for (const auto& e : p.Elements) {
    std::string line;
    e->WriteLine(line);
    s.Lines.push_back(std::move(line));
  }
  return s;
}

void RestoreSnapshot(TPicture& p, const TPictureSnapshot& s) {
  p.Settings = s.Settings;
  // Of the variables a picture file holds only the constants: inputs and external values
  // typed meanwhile stay.
  for (int k = 0; k < kConstantCount; ++k) p.Values[kFirstConstant + k] = s.Values[kFirstConstant + k];
  // The lines are in this build's layout.
  PictureFormatNumber() = PlugInBuildNumber();
  int skipped = 0;
  p.Elements = MakeElements(p, s.Lines, true, skipped);
  PictureFormatNumber() = s.FormatNumber;
}

TWindowPos DesignerStartPos(int screenHeight, int designerHeight) {
  return {0, screenHeight - designerHeight};
}

TWindowPos PictureDesignPos(int screenWidth, int pictureWidth) { return {screenWidth - pictureWidth, 0}; }

TWindowPos CentredPos(int screenWidth, int screenHeight, int width, int height) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

void TDesignerSession::Open(int pictureLeft, int pictureTop, int clientWidth, int clientHeight) {
  TPicture& p = Core.Picture;
  Snapshot = TakeSnapshot(p);
  SavedPictureLeft = pictureLeft;
  SavedPictureTop = pictureTop;
  SavedBackgroundColor = p.Settings.BackColor;
  SavedClientWidth = clientWidth;
  SavedClientHeight = clientHeight;
  Tabs = FillTabs(p, clientWidth, clientHeight);
  Core.CurrentRow = 1;
  Core.Elements.Row = 1;
  PropertyErrors().ErrorElementRow = -1;
  Core.ShowingError = false;
  Core.SuppressSelection = false;
  Core.RefillElementGrid();
}

bool TDesignerSession::Ok(TTabTransferSink& sink) {
  if (!Core.TakeCurrent()) return false;
  try {
    TransferTabs(Core.Picture, Tabs, sink);
  } catch (const std::exception&) {
    Core.Report();
    return false;
  }
  TPictureSettings& s = Core.Picture.Settings;
  s.BorderStyle = BorderStyleOf(Tabs.Border);
  s.FixedBorder = Tabs.Border == TBorderChoice::Single ? 1 : Tabs.Border == TBorderChoice::Sizeable ? 0 : 2;
  return true;
}

void TDesignerSession::Cancel() {
  TPicture& p = Core.Picture;
  RestoreSnapshot(p, Snapshot);
  p.Settings.BackColor = SavedBackgroundColor;
  Tabs = FillTabs(p, SavedClientWidth, SavedClientHeight);
  Core.CurrentRow = Core.Elements.Row;
  Core.RefillElementGrid();
}

std::string TDesignerSession::PictureFileText(std::string* lacking) {
  TPicture& p = Core.Picture;
  const TPictureSettings window = p.Settings;
  const TVariableValues values = p.Values;
  TTabTransferSink quiet;
  try {
    TransferTabs(p, Tabs, quiet);
  } catch (const std::exception&) {
    // a refused counter increment is written as typed; the controls after it as the window has them
  }
  // The border is the window's: the style radio reaches the window only at OK.
  std::string text = WritePictureFile(p, lacking);
  p.Settings = window;
  p.Values = values;
  return text;
}

bool TDesignerSession::SaveTo(const std::string& path, TUiServices& ui) {
  std::string lacking;
  // Written beside the file and put in its place at the end: a save that fails keeps the
  // previous picture file whole.
  std::string reason;
  if (!coupling::WritePlugInFile(nullptr, path, PictureFileText(&lacking), &reason)) {
    ui.MessageBox("Fehler beim Speichern der Datei!", "ANX", MB_OK | MB_ICONERROR);
    return false;
  }
  ReportLostLetters(&ui, path, lacking);
  return true;
}

TWindowPos TDesignerSession::PictureCloseOkPos(int screenWidth, int screenHeight, int width,
                                               int height) const {
  if (Core.Picture.Settings.CenterWindow) return CentredPos(screenWidth, screenHeight, width, height);
  return {SavedPictureLeft, SavedPictureTop};
}

}  // namespace velix::anx
