#pragma once
// Opens a file in the desktop's viewer for its type. The desktop's opener (xdg-open) starts at
// once and may fail only afterwards ("no method available"), so its end is watched: a viewer
// that cannot be started or an opener that ends with an error calls `failed` from the event
// loop with a short German reason ("kein Programm zum Anzeigen gefunden"); the opener's own
// diagnostics go to stderr. A viewer that stays open is left running, also when the
// program ends first.
#include <QString>
#include <functional>
#include <string>

namespace velix::ui {

using TViewerFailure = std::function<void(const std::string& reason)>;

void OpenInViewer(const QString& file, TViewerFailure failed = {});

// What OpenInViewer calls: the desktop's opener, or a recorder a test puts here.
std::function<void(const QString& file, TViewerFailure failed)>& ViewerStarter();

}  // namespace velix::ui
