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

}  // namespace velix::ui
