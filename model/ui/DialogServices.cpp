/*
 * Routes the block dialogs' help through the settable services record: a set handler takes the
 * call, otherwise the page help/<name>.html in the program folder is opened in the desktop viewer.
 * The record is one function-local static, so every caller shares it.
 */
#include "model/ui/DialogServices.h"

#include <QFileInfo>

#include "platform/UiServices.h"
#include "platform/ui/FileViewer.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/ResourceLibrary.h"

namespace velix::ui {
namespace {

void OpenHelpPage(const QString& name, const std::string& shownTopic) {
  OpenHelpPageFile(TResourceLibrary::ProgramFolder() + "/help/" + name + ".html",
                   shownTopic.empty() ? name.toStdString() : shownTopic);
}

}  // namespace

bool OpenHelpPageFile(const QString& page, const std::string& topic) {
  const QFileInfo file(page);
  if (!file.isFile()) {
    AppUiServices().MessageBox("Zum Thema \"" + topic + "\" gibt es keine Hilfeseite.", "Hinweis",
                               MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The path is copied into the lambda, as the viewer may report its failure after this call
  // returns.
  const std::string shown = file.absoluteFilePath().toStdString();
  OpenInViewer(file.absoluteFilePath(), [shown](const std::string& reason) {
    AppUiServices().MessageBox("Die Hilfeseite \"" + shown + "\" kann nicht angezeigt werden: " + reason + ".", "Fehler",
                               MB_OK | MB_ICONERROR);
  });
  return true;
}

TBlockDialogServices& BlockDialogServices() {
  static TBlockDialogServices services;
  return services;
}

void ShowHelpContext(int32_t context, const std::string& title) {
  if (BlockDialogServices().ShowHelpContext) {
    BlockDialogServices().ShowHelpContext(context);
  } else {
    OpenHelpPage(QString::number(context), title);
  }
}

void ShowHelpTopic(const std::string& topic) {
  if (BlockDialogServices().ShowHelpTopic) {
    BlockDialogServices().ShowHelpTopic(topic);
  } else {
    OpenHelpPage(QString::fromStdString(topic), topic);
  }
}

}  // namespace velix::ui
