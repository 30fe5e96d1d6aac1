#include "model/ui/DialogServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ui/ResourceLibrary.h"

namespace velix::ui {
namespace {

void OpenHelpPage(const QString& name) {
  const QFileInfo page(TResourceLibrary::ProgramFolder() + "/help/" + name + ".html");
  if (page.isFile()) QDesktopServices::openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

}  // namespace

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
