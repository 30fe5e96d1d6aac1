#pragma once
// The ten pictures of the status bar's state indicators (16 x 16, silver ground that the
// status bar draws transparent): auto-router, changed, simulating, breakpoint, optimising,
// each lit ("_ON") and dimmed ("_OFF"), for the program's own picture library KXPICT.
#include <QImage>
#include <QString>
#include <vector>

namespace velix::artwork {

std::vector<QString> StatusPictureNames();
QImage StatusPicture(const QString& name);

}  // namespace velix::artwork
