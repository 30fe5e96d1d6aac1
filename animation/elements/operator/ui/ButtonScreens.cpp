/*
 * Qt side of the push-button and switch services. It turns element bitmaps into clipboard images,
 * opens other picture forms, triggers the window's help action, queues a mouse release, asks for a
 * password, shows messages, and shows bitmap or text files in modal dialogs. InstallButtonScreens
 * registers one function-static instance that lives for the whole process, so repeated calls
 * register the same object again.
 */
#include "animation/elements/operator/ui/ButtonScreens.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/manager/AnxManager.h"
#include "animation/ui/SmallDialogs.h"
#include "platform/rtl/Cp1252.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace velix::anx {

namespace {

// The copy runs one Pixel call per pixel, splitting each colour into its red, green and blue parts
// for a 32-bit RGB image.
QImage ToImage(const TBitmap& b) {
  QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.Pixel(x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  return image;
}

// Dialogs are parented to the picture's window when its Effects object is a QWidget; otherwise the
// active window is used, which may be null.
QWidget* OwnerOf(TPicture& picture) {
  auto* owner = dynamic_cast<QWidget*>(picture.Effects);
  return owner != nullptr ? owner : QApplication::activeWindow();
}

class TQtButtonScreens : public TButtonServices {
 public:
  bool CopyToClipboard(const TBitmap& image) override { return velix::ui::PutClipboardImage(ToImage(image)); }
  void ShowPictureForm(const std::string& name) override { ShowANXForm(name.c_str()); }
  void ShowHelp(TPicture& picture) override {
    // Matches an action by its exact text; when no such action exists, or Effects is no widget,
    // nothing happens.
    if (auto* w = dynamic_cast<QWidget*>(picture.Effects)) {
      // the window's own help command, run as its menu item would
      for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Hilfe")) {
          a->trigger();
          return;
        }
    }
  }
  void PostMouseUp(TPicture& picture) override {
    QObject* target = dynamic_cast<QObject*>(picture.Effects);
    if (target == nullptr) return;
    TPicture* p = &picture;
    // The queued call runs MouseRelease after the current event handling returns; Qt drops it if
    // the target object is destroyed first.
    QMetaObject::invokeMethod(target, [p] { p->MouseRelease(); }, Qt::QueuedConnection);
  }
  std::optional<std::string> AskPassword(TPicture& picture) override {
    TANXPasswordDialog dialog(OwnerOf(picture));
    // Cancelling gives nullopt, which stays distinct from an accepted empty password.
    if (::velix::ui::ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Edit1->text().toStdString();
  }
  void ShowMessage(const std::string& text) override {
    velix::ui::AppUiServices().MessageBox(text, "Information", MB_OK | MB_ICONINFORMATION);
  }
  bool ShowFile(TPicture& picture, const std::string& path, bool bitmap) override {
    const QString name = QString::fromStdString(path);
    if (bitmap) {
      const QImage image(name);
      // Returns false when the bitmap cannot be loaded or the text file cannot be opened;
      // otherwise it returns true after the dialog has closed.
      if (image.isNull()) return false;
      TBMPShowDialog dialog(OwnerOf(picture));
      dialog.setWindowTitle(name);
      dialog.SetImage(image);  // the client: the bitmap, the bottom panel under it
      ::velix::ui::ExecModal(dialog);
      return true;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    TTXTShowDialog dialog(OwnerOf(picture));
    dialog.setWindowTitle(name);
    // Text files are Windows-1252, whatever the locale says.
    const QByteArray bytes = file.readAll();
    dialog.Memo1->setPlainText(QString::fromStdString(
        rtl::Cp1252ToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))));
    ::velix::ui::ExecModal(dialog);
    return true;
  }
};

}  // namespace

void InstallButtonScreens() {
  static TQtButtonScreens screens;
  SetButtonServices(&screens);
}

}  // namespace velix::anx
