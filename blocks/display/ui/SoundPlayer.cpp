/*
 * Plays wave files for the message list. InstallSoundPlayer sets the list's PlaySound callback,
 * which resolves the stored name, reads the file, stops any sound still playing and starts the new
 * one. One playback object, parented to the application and tracked through a QPointer, holds the
 * sink and the buffer it reads. Replacing them is how a new sound cuts off the old one. The
 * absolute path of the last accepted file is kept for CurrentSoundFile.
 */
#include "blocks/display/ui/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <memory>

#include "blocks/display/LineFile.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/WaveFile.h"
#include "shell/MainForm.h"

namespace velix::display::ui {

namespace {

std::string& LastFile() {
  static std::string file;
  return file;
}

// The sound now playing, owned by the application so it ends with it; a new entry replaces
// it, as the next wave replaces one still playing.
class TPlayback : public QObject {
 public:
  using QObject::QObject;
  std::unique_ptr<QAudioSink> Sink;
  std::unique_ptr<QBuffer> Buffer;
};

TPlayback* Playback() {
  static QPointer<TPlayback> playback;
  // Without an application instance nothing is created and no sound is played. The QPointer turns
  // null if the application deletes the object.
  if (!playback && QCoreApplication::instance())
    playback = new TPlayback(QCoreApplication::instance());
  return playback.data();
}

void Play(const TWaveData& wave) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;
  QAudioFormat format;
  format.setChannelCount(wave.Channels);
  format.setSampleRate(wave.SampleRate);
  // Only 8 bits maps to UInt8; every other width is declared as Int16.
  format.setSampleFormat(wave.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  // An unsupported format plays nothing, and no message is shown.
  if (!device.isFormatSupported(format)) return;
  TPlayback* p = Playback();
  if (p == nullptr) return;
  // The buffer is filled and opened before the sink starts reading from it.
  p->Buffer = std::make_unique<QBuffer>();
  p->Buffer->setData(QByteArray(wave.Samples.data(), static_cast<qsizetype>(wave.Samples.size())));
  p->Buffer->open(QIODevice::ReadOnly);
  p->Sink = std::make_unique<QAudioSink>(device, format);
  p->Sink->start(p->Buffer.get());
}

}  // namespace

std::string CurrentSoundFile() { return LastFile(); }

void InstallSoundPlayer(TMessageList& list, const TMainForm* form) {
  list.PlaySound = [form](const std::string& stored) {
    // An empty stored name plays nothing.
    if (stored.empty()) return;
    const std::string name = SoundFilePath(form, stored);
    QFile file(QString::fromStdString(name));
    if (!QFileInfo(file).isFile()) return;
    const auto wave = ReadWaveFile(name);
    if (!wave) return;
    if (TPlayback* p = Playback()) {
      // The old sink is stopped and dropped before the buffer it reads from.
      if (p->Sink) p->Sink->stop();
      p->Sink.reset();
      p->Buffer.reset();
    }
    // Recorded once the file has been read, even if Play then finds no device.
    LastFile() = QFileInfo(file).absoluteFilePath().toStdString();
    Play(*wave);
  };
}

}  // namespace velix::display::ui
