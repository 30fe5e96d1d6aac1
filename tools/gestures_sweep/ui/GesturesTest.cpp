// The gestures sweep: the program started as its main starts it, on a private virtual X server
// with a window manager and a German keyboard layout, driven by real mouse and key events
// (velix_gestures beside the program). Every row of its table holds, the program ends by its
// own quit and no fault; every skipped row is counted and printed with its reason. The rows that
// show each behaviour once per phase run here; VELIX_FULL_SWEEP runs every gesture in every
// phase and every order of the keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/platform/ui/QtTestApp.h"

namespace {

namespace fs = std::filesystem;

TEST(GesturesOnX11, EveryGestureOfTheOperatorPlotAndPictureWindows) {
  velix::test::TestApp();
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 && "
                  "command -v setxkbmap >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool, xprop, setxkbmap or openbox is not installed";
  const fs::path dir = fs::temp_directory_path() / ("velix_gestures_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  for (const char* name : {"BEDIENEN.BSY", "PLOTS.BSY"})
    fs::copy_file(fs::path(VELIX_SOURCE_DIR) / "examples" / name, dir / name);
  const fs::path table = dir / "table.txt";

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString tmp = env.value(QStringLiteral("TMPDIR"));
  env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));  // xvfb-run's authority file
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  const QString base = QString::number(100 + QCoreApplication::applicationPid() % 800);
  QStringList args = {"-a", "-n", base, "-s", "-screen 0 1920x1280x24", "env", "QT_QPA_PLATFORM=xcb",
                      "HOME=" + QString::fromStdString((dir / "home").string()),
                      "XDG_CONFIG_HOME=" + QString::fromStdString((dir / "home").string()),
                      "VELIX_GESTURES_TABLE=" + QString::fromStdString(table.string())};
  if (!tmp.isEmpty()) args << "TMPDIR=" + tmp;
  // The keyboard layout of the display is a German one before the program starts.
  args << "sh" << "-c" << "setxkbmap de && exec \"$0\" \"$1\""
       << QString(VELIX_BINARY_DIR) + "/velix_gestures" << QString::fromStdString((dir / "BEDIENEN.BSY").string());
  p.start(QStringLiteral("xvfb-run"), args);
  ASSERT_TRUE(p.waitForFinished(280000)) << "the sweep did not end";
  const std::string err = QString::fromUtf8(p.readAllStandardError()).toStdString();

  std::ifstream in(table);
  std::string line;
  int pass = 0, fail = 0, skip = 0;
  bool ended = false;
  std::ostringstream failures, skipped;
  std::cout << "window | gesture | phase | expected | result\n";
  while (std::getline(in, line)) {
    if (line == "END") {
      ended = true;
      continue;
    }
    std::cout << line << "\n";
    if (line.rfind("PASS", 0) == 0) ++pass;
    if (line.rfind("FAIL", 0) == 0) ++fail, failures << line << "\n";
    if (line.rfind("SKIP", 0) == 0) ++skip, skipped << line << "\n";
  }
  std::cout << pass << " rows held, " << fail << " failed, " << skip << " skipped\n" << skipped.str();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << "the program ended with a fault\n" << err;
  EXPECT_TRUE(ended) << "the sweep did not come to its end\n" << err;
  EXPECT_EQ(fail, 0) << failures.str();
  EXPECT_GE(pass, 60);
  fs::remove_all(dir);
}

}  // namespace
