/*
 * Writes text or a picture to the system clipboard, then reads it back to tell whether the
 * clipboard kept it.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velix::ui {

bool PutClipboardText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(text);
  return clipboard->text() == text;
}

bool PutClipboardImage(const QImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || image.isNull()) return false;
  clipboard->setImage(image);
  const QImage held = clipboard->image();
  // Only the size is compared, not the pixels.
  return !held.isNull() && held.size() == image.size();
}

}  // namespace velix::ui
