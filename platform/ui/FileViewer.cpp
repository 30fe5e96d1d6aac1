#include "platform/ui/FileViewer.h"

#include <QFileInfo>
#include <QProcess>

namespace velix::ui {

namespace {

void StartDesktopOpener(const QString& file, TViewerFailure failed) {
  // Without a parent: the program's end must not take down a viewer the opener still waits on.
  auto* opener = new QProcess();
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({QFileInfo(file).absoluteFilePath()});
  opener->setProcessChannelMode(QProcess::MergedChannels);
  opener->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    if (failed) failed("kein Programm zum Anzeigen gefunden");
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
    if ((status != QProcess::NormalExit || code != 0) && failed) {
      const QString said = QString::fromLocal8Bit(opener->readAll()).trimmed();
      failed(said.isEmpty() ? "das Anzeigeprogramm endete mit Fehler " + std::to_string(code) : said.toStdString());
    }
    opener->deleteLater();
  });
  opener->start();
}

}  // namespace

std::function<void(const QString& file, TViewerFailure failed)>& ViewerStarter() {
  static std::function<void(const QString&, TViewerFailure)> starter = StartDesktopOpener;
  return starter;
}

void OpenInViewer(const QString& file, TViewerFailure failed) { ViewerStarter()(file, std::move(failed)); }

}  // namespace velix::ui
