#pragma once
// Where the configuration designer plugs into the parameter-dialog export: it is shown modally
// for the picture and its window (which may be null when the host runs without windows) and
// returns when the user closes it. Without a designer the export only refreshes the ports.
namespace velix::anx {

class TPicture;
class TPictureWindow;

using TDesignerHook = void (*)(TPicture& picture, TPictureWindow* window);
void SetDesignerHook(TDesignerHook hook);
TDesignerHook DesignerHook();

}  // namespace velix::anx
