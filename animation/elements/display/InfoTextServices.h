#pragma once
// What the info-text element asks of the screen: a hint window, a beep, the memo dialog, the
// program registered for a file type. The Qt picture window installs its implementation;
// without one (headless) nothing is shown.
#include <string>
#include <vector>

namespace velix::anx {

class TPicture;
class TGraph;

class TInfoTextServices {
 public:
  virtual ~TInfoTextServices() = default;
  // The hint of `owner` with `text` whose top-left corner lies at (x, y) in the window's client
  // pixels. Every element has a hint of its own: hiding one leaves the hint another element
  // shows alone, whatever order the elements are asked in.
  virtual void ShowHint(TPicture& window, const TGraph& owner, int x, int y, const std::string& text) = 0;
  virtual void HideHint(TPicture& window, const TGraph& owner) = 0;
  virtual void Beep() = 0;
  // The modal dialog "Info" showing the lines.
  virtual void ShowMemo(TPicture& window, const std::vector<std::string>& lines) = 0;
  // Opens the file (one argument, no shell) with the program registered for its type; reports
  // a missing program itself.
  virtual void OpenWithViewer(TPicture& window, const std::string& file) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The folder of the plug-in module, where files not found elsewhere are looked for.
  virtual std::string PlugInFolder() const = 0;
};

TInfoTextServices* InfoTextServices();
void SetInfoTextServices(TInfoTextServices* services);

}  // namespace velix::anx
