#pragma once
// Pictures of the display windows: the bar graph's window background and the window icons of
// the plot windows, for the program's own picture library KXPICT.
#include <QImage>
#include <QString>
#include <vector>

namespace velix::artwork {

QImage BargraphWindowPicture();  // "BARGRAPHWINDOW", 100 x 200
// The icon names ("Z_RECORDER", ...) and their 32 x 32 pictures.
std::vector<QString> WindowIconNames();
QImage WindowIcon(const QString& name);

}  // namespace velix::artwork
