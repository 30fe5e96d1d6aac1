#pragma once
// Writing to the system clipboard with its outcome: a desktop may refuse the data (another
// program holds the selection, no clipboard service), and Qt reports nothing then.
#include <QImage>
#include <QString>

namespace velix::ui {

// Puts text on the clipboard; true when the clipboard holds exactly that text afterwards.
bool PutClipboardText(const QString& text);
// Puts a picture on the clipboard; true when the clipboard holds a picture of its size afterwards.
bool PutClipboardImage(const QImage& image);

}  // namespace velix::ui
