#pragma once
// One opening of the designer: the copy of the picture taken when it opens (Cancel puts it
// back, whatever was changed meanwhile), the tabs' values, OK's steps, and where the windows go.
#include "animation/Picture.h"
#include "animation/designer/DesignerCore.h"
#include "animation/designer/SettingsTabs.h"

#include <string>
#include <vector>

namespace velix::anx {

// The picture as it stood: settings, variables and the element lines, kept in memory so that
// Cancel can never lose the picture to a copy that failed to be written. It puts back what the
// picture file holds: the elements, the settings and the constants.
struct TPictureSnapshot {
  TPictureSettings Settings;
  TVariableValues Values;
  std::vector<std::string> Lines;
  int FormatNumber = 0;
};
TPictureSnapshot TakeSnapshot(const TPicture& picture);
// Puts the picture back; an element line that no longer reads is left out.
void RestoreSnapshot(TPicture& picture, const TPictureSnapshot& snapshot);

struct TWindowPos {
  int Left = 0;
  int Top = 0;
  bool operator==(const TWindowPos&) const = default;
};
// The designer at the screen's bottom left; the picture window at its top right; a centred window
// (integer halves, truncating).
TWindowPos DesignerStartPos(int screenHeight, int designerHeight);
TWindowPos PictureDesignPos(int screenWidth, int pictureWidth);
TWindowPos CentredPos(int screenWidth, int screenHeight, int width, int height);

class TDesignerSession {
 public:
  explicit TDesignerSession(TDesignerCore& core) : Core(core) {}

  // Keeps the copy, fills the tabs and the element grid; the picture window stood at
  // (pictureLeft, pictureTop) with that client size.
  void Open(int pictureLeft, int pictureTop, int clientWidth, int clientHeight);
  // Takes the current element, transfers the tabs and the border; false (reported once, the
  // refused cell selected later) when a value is refused; the designer then stays open.
  bool Ok(TTabTransferSink& sink);
  // Puts the picture back as it was when the designer opened and refills the grids.
  void Cancel();
  // The picture file of the designer's save: the elements and the window's input and output
  // names, scaling, colour and size, the other settings as the tabs hold them now. The
  // characters the file cannot hold go to `lacking` when it is given.
  std::string PictureFileText(std::string* lacking = nullptr);
  // The designer's save: the picture file written to `path`. A failure is told
  // ("Fehler beim Speichern der Datei!") and gives false; the letters the file could not hold are
  // told once after the save.
  bool SaveTo(const std::string& path, TUiServices& ui);
  // Where the picture window goes when the designer closes with OK.
  TWindowPos PictureCloseOkPos(int screenWidth, int screenHeight, int width, int height) const;

  TDesignerCore& Core;
  TTabValues Tabs;
  TPictureSnapshot Snapshot;
  int SavedPictureLeft = 0;
  int SavedPictureTop = 0;
  int32_t SavedBackgroundColor = 0;
  int SavedClientWidth = 0;
  int SavedClientHeight = 0;
};

}  // namespace velix::anx
