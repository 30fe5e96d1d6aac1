#pragma once
// What the operator elements ask of the screen and the system: the default beep, the folder
// of the plug-in module, the asynchronous state of a key, the y(t) analysis dialog and a
// platform error message. The Qt side installs its implementation; without one (headless)
// nothing is shown, no key is down and the plug-in folder is empty.
#include <cstdint>
#include <string>

namespace velix::anx {

class TPicture;
class TGraph;

class TOperatorServices {
 public:
  virtual ~TOperatorServices() = default;
  virtual void Beep() = 0;
  // The folder of the plug-in module with a trailing separator, where bitmaps not found
  // elsewhere are looked for.
  virtual std::string PlugInFolder() const = 0;
  // Whether the key with the Windows key code is held down now, whichever window has the focus
  // (as far as the platform lets the program see it).
  virtual bool IsKeyDown(int32_t keyCode) = 0;
  // Shows the modal analysis dialog of the plot on the picture window.
  virtual void ShowAnalysis(TPicture& window, TGraph& plot, bool printEnabled,
                            bool saveEnabled) = 0;
  // A platform error text (a display format that cannot format its number).
  virtual void ShowError(const std::string& text) = 0;
};

TOperatorServices* OperatorServices();
void SetOperatorServices(TOperatorServices* services);

}  // namespace velix::anx
