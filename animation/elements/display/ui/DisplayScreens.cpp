#include "animation/elements/display/ui/DisplayScreens.h"

#include "animation/Picture.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/elements/display/MediaFiles.h"
#include "animation/elements/display/SoundService.h"
#include "animation/elements/display/ui/DisplayChildViews.h"
#include "animation/elements/instruments/ui/InstrumentChildViews.h"
#include "animation/elements/display/ui/TextPrinter.h"
#include "blocks/display/WaveFile.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/SmallDialogs.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMediaDevices>

#include <map>
#include <memory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolTip>

namespace velix::anx {

namespace {

QWidget* WindowOf(TPicture& picture) { return dynamic_cast<QWidget*>(picture.Effects); }

class TQtInfoTextScreen : public TInfoTextServices {
 public:
  // A window of its own rather than Qt's tool tip, which adds its own offset to the place asked
  // for: the text's rectangle starts exactly at (x, y) and is grown by 4 pixels to the left and
  // to the right. Each element has its own hint window: when the mouse goes in one move from
  // one info text into a neighbour, the neighbour may show its hint before the first one hides.
  void ShowHint(TPicture& window, const TGraph& owner, int x, int y, const std::string& text) override {
    auto* w = dynamic_cast<TPictureWindow*>(window.Effects);
    if (w == nullptr) return;
    std::erase_if(Hints_, [](const auto& entry) { return entry.second.isNull(); });
    QPointer<QLabel>& hint = Hints_[&owner];
    if (hint != nullptr && hint->parentWidget() != w) delete hint;
    if (hint == nullptr) {
      // Owned by the picture window, so it goes with it.
      hint = new QLabel(w, Qt::ToolTip | Qt::FramelessWindowHint);
      hint->setObjectName(QStringLiteral("InfoTextHint"));
      hint->setPalette(QToolTip::palette());
      hint->setAutoFillBackground(true);
      hint->setFont(QToolTip::font());
      hint->setMargin(0);
      hint->setContentsMargins(4, 0, 4, 0);
    }
    const QString shown = QString::fromStdString(text);
    hint->setText(shown);
    const QSize size = QFontMetrics(hint->font()).size(0, shown);
    // Picture pixels start below the window's help menu when it shows.
    const QPoint origin = w->mapToGlobal(QPoint(x - 4, y + w->ClientTop()));
    hint->setGeometry(QRect(origin, QSize(size.width() + 8, size.height())));
    hint->show();
  }
  void HideHint(TPicture&, const TGraph& owner) override {
    const auto found = Hints_.find(&owner);
    if (found != Hints_.end() && found->second != nullptr) found->second->hide();
  }
  void Beep() override { QApplication::beep(); }
  void ShowMemo(TPicture& window, const std::vector<std::string>& lines) override {
    TMemoDialog dialog(WindowOf(window));
    for (const std::string& line : lines) dialog.Memo1->appendPlainText(QString::fromStdString(line));
    ::velix::ui::ExecModal(dialog);
  }
  void OpenWithViewer(TPicture& window, const std::string& file) override {
    OpenWithRegisteredViewer(WindowOf(window), QString::fromStdString(file));
  }
  void ShowError(const std::string& text) override {
    velix::ui::AppUiServices().MessageBox(text, "Fehler", MB_OK | MB_ICONERROR);
  }
  std::string PlugInFolder() const override { return (anx::PlugInFolder() + "/").toStdString(); }

 private:
  std::map<const TGraph*, QPointer<QLabel>> Hints_;
};

// Wave files on the default audio output through QAudioSink (8/16-bit PCM); a sound that still
// plays is not interrupted, and a file that cannot be played sounds nothing.
class TQtSoundOutput : public TSoundService {
 public:
  void PlayUnlessPlaying(const std::string& file) override {
    if (Sink_ && Sink_->state() == QAudio::ActiveState) return;
    const auto wave = display::ReadWaveFile(file);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!wave || device.isNull()) return;
    QAudioFormat format;
    format.setChannelCount(wave->Channels);
    format.setSampleRate(wave->SampleRate);
    format.setSampleFormat(wave->BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return;
    Stop();
    Buffer_ = std::make_unique<QBuffer>();
    Buffer_->setData(QByteArray(wave->Samples.data(), static_cast<qsizetype>(wave->Samples.size())));
    Buffer_->open(QIODevice::ReadOnly);
    Sink_ = std::make_unique<QAudioSink>(device, format);
    Sink_->start(Buffer_.get());
  }
  void Stop() override {
    if (Sink_) Sink_->stop();
    Sink_.reset();
    Buffer_.reset();
  }
  void Beep() override { QApplication::beep(); }
  std::string PlugInFolder() const override { return (anx::PlugInFolder() + "/").toStdString(); }

 private:
  std::unique_ptr<QAudioSink> Sink_;
  std::unique_ptr<QBuffer> Buffer_;
};

}  // namespace

void InstallDisplayScreens() {
  static TQtInfoTextScreen screen;
  SetInfoTextServices(&screen);
  SetPlugInModuleFolder((anx::PlugInFolder() + "/").toStdString());
  RegisterDisplayChildViews();
  RegisterInstrumentChildViews();
  static TQtTextPrinter printer;
  SetTextPrinter(&printer);
  // Owned by the application, so the player ends before Qt's multimedia does.
  static QPointer<QObject> owner;
  if (!owner) {
    owner = new QObject(QCoreApplication::instance());
    auto* output = new TQtSoundOutput();
    QObject::connect(owner, &QObject::destroyed, [output] {
      SetSoundService(nullptr);
      delete output;
    });
    SetSoundService(output);
  }
}

}  // namespace velix::anx
