// RTVelix: the runtime edition of the simulator.
#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;  // the caller chose a platform, offscreen included
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "RTVelix: no display found (DISPLAY is not set); nothing to show.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("VELIX"));
  window.setWindowTitle(QStringLiteral("VELIX"));
  window.resize(400, 200);
  window.show();
  return app.exec();
}
