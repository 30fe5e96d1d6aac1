/*
 * Maps errno values to fixed German texts for the common file errors and leaves the rest to
 * strerror.
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace velix {

std::string SystemErrorText(int error) {
  switch (error) {
    case 0: return {};
    case EACCES: return "Keine Berechtigung";
    case EPERM: return "Die Operation ist nicht erlaubt";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case ENOSPC: return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EDQUOT: return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case EROFS: return "Dateisystem ist nur lesbar";
    case EISDIR: return "Ist ein Verzeichnis";
    case ENOTDIR: return "Ist kein Verzeichnis";
    case EEXIST: return "Die Datei existiert bereits";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case EBUSY: return "Das Gerät oder die Ressource ist belegt";
    // Both the per-process and the system-wide limit of open files give the same text.
    case EMFILE: case ENFILE: return "Zu viele offene Dateien";
    case EIO: return "Eingabe-/Ausgabefehler";
    case EFBIG: return "Die Datei ist zu groß";
    // Any value not listed above, negative ones included, reaches strerror.
    default: return std::strerror(error);
  }
}

}  // namespace velix
