#pragma once
// Installs the diagram canvas in the main window and binds the editing commands of the menu
// (copy, paste, text, blocks, connections, frames, switches, shifting, grouping into and
// dissolving superblocks) to their handlers.
namespace velix::ui {

class TMainWindow;

void InstallDiagramEditor(TMainWindow& window);

}  // namespace velix::ui
