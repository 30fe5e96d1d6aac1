#include "platform/ui/FileViewer.h"

#include <QFileInfo>
#include <QProcess>

#include <iostream>

namespace velix::ui {

namespace {

const char* const kNoViewerFound = "kein Programm zum Anzeigen gefunden";

// The opener's exit status as a short German reason; its own (English) diagnostics are for
// stderr, not for the user's box.
std::string OpenerFailure(int code) {
  switch (code) {
    case 2: return "die Datei wurde nicht gefunden";
    case 3: return kNoViewerFound;  // no program registered for the file's type
    default: return "das Programm zum Anzeigen meldete den Fehler " + std::to_string(code);
  }
}

void StartDesktopOpener(const QString& file, TViewerFailure failed) {
  // Without a parent: the program's end must not take down a viewer the opener still waits on.
  auto* opener = new QProcess();
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({QFileInfo(file).absoluteFilePath()});
  opener->setProcessChannelMode(QProcess::MergedChannels);
  opener->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    std::cerr << "xdg-open " << opener->arguments().value(0).toStdString()
              << ": nicht gestartet: " << opener->errorString().toStdString() << std::endl;
    if (failed) failed(kNoViewerFound);
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) {
      const QByteArray said = opener->readAll().trimmed();
      std::cerr << "xdg-open " << opener->arguments().value(0).toStdString() << ": Status " << code
                << (said.isEmpty() ? "" : ":\n") << said.toStdString() << std::endl;
      if (failed) failed(status == QProcess::NormalExit ? OpenerFailure(code) : "das Programm zum Anzeigen brach ab");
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
