#include "model/ui/DialogServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/ResourceLibrary.h"

namespace velix::ui {
namespace {

void OpenHelpPage(const QString& name) {
  OpenHelpPageFile(TResourceLibrary::ProgramFolder() + "/help/" + name + ".html", name.toStdString());
}

}  // namespace

bool OpenHelpPageFile(const QString& page, const std::string& topic) {
  const QFileInfo file(page);
  if (!file.isFile()) {
    AppUiServices().MessageBox("Zum Thema \"" + topic + "\" gibt es keine Hilfeseite.", "Hinweis",
                               MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) return true;
  AppUiServices().MessageBox("Die Hilfeseite \"" + file.absoluteFilePath().toStdString() +
                                 "\" kann nicht angezeigt werden: kein Programm zum Anzeigen gefunden.",
                             "Fehler", MB_OK | MB_ICONERROR);
  return false;
}

TBlockDialogServices& BlockDialogServices() {
  static TBlockDialogServices services;
  return services;
}

void ShowHelpContext(int32_t context) {
  if (BlockDialogServices().ShowHelpContext) {
    BlockDialogServices().ShowHelpContext(context);
  } else {
    OpenHelpPage(QString::number(context));
  }
}

void ShowHelpTopic(const std::string& topic) {
  if (BlockDialogServices().ShowHelpTopic) {
    BlockDialogServices().ShowHelpTopic(topic);
  } else {
    OpenHelpPage(QString::fromStdString(topic));
  }
}

}  // namespace velix::ui
