#pragma once
// Shows a widget, grabs it and saves the picture as screenshots/<name>.png under the build
// folder, for the eye; the tests check the returned image for what it must show.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace velix::ui::test {

inline QImage Shot(QWidget& w, const char* name) {
  w.show();
  QApplication::processEvents();
  const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  img.save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/%1.png").arg(QLatin1String(name)));
  return img;
}

}  // namespace velix::ui::test
