#pragma once
// A host in miniature for the built RELVO.so: it loads the library with the host's own binding,
// keeps one parameter record per block and calls the exports in the host's order. Windows of
// the plug-in are found among the application's top-level windows, as a user would find them.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/coupling/userdll/PlugInExports.h"
#include "platform/rtl/Cp1252.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/SocketFolder.h"

namespace velix::plc::plugin::test {

namespace fs = std::filesystem;

inline const char kEnd[] = "END_OF_USER_DLL_RELVO-PARAMETER";

// Lines 10-15 are the body; line 13 carries the label "ende". The cycle-time supervision allows a
// second per cycle, or the host step width when tied to it.
inline std::string Program(int errorMode = 0, bool watchdogTiedToStep = false) {
  return "[AWL]\r\n"
         "PROGRAM P\r\n"
         "VAR_INPUT\r\n"
         "    A : INT;\r\n"
         "    D : INT;\r\n"
         "END_VAR\r\n"
         "VAR_OUTPUT\r\n"
         "    Y : INT;\r\n"
         "    Z : INT;\r\n"
         "END_VAR\r\n"
         "         LD    A\r\n"
         "         DIV   D\r\n"
         "         ST    Y\r\n"
         "ende:    LD    Y\r\n"
         "         ADD   1\r\n"
         "         ST    Z\r\n"
         "[<<<END-OF-AWL>>>]\r\n"
         "[SPS CLASS]\r\n1\r\n" +
         std::to_string(errorMode) + "\r\nende\r\n[WATCHDOG]\r\n1000\r\n" + (watchdogTiedToStep ? "1" : "0") +
         "\r\n1\r\n";
}

inline std::string ReadAll(int fd) {
  std::string s;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) s.append(buffer, static_cast<size_t>(n));
  return s;
}

// The plug-in's windows by kind.
inline std::vector<QWidget*> EditorWindows() {
  std::vector<QWidget*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (std::strcmp(w->metaObject()->className(), "velix::plc::editor::AwlEditorWindow") == 0) found.push_back(w);
  return found;
}

inline QWidget* MessageWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("MSGDlg")) return w;
  return nullptr;
}

inline QStringList MessageLines() {
  QStringList lines;
  if (QWidget* w = MessageWindow())
    if (auto* list = w->findChild<QListWidget*>(QStringLiteral("ListBox1")))
      for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

inline bool TriggerAction(QWidget* window, const QString& text) {
  for (QAction* a : window->findChildren<QAction*>())
    if (a->text() == text && a->isEnabled()) {
      a->trigger();
      return true;
    }
  return false;
}

// While it lives, the host's message services are a script that answers every box with its
// default button and keeps its text; the plug-in's boxes reach them like the host's own.
class BoxAnswerer {
 public:
  BoxAnswerer() { ::velix::ui::SetAppUiServices(&script); }
  ~BoxAnswerer() { ::velix::ui::SetAppUiServices(nullptr); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TScriptedUiServices::Box& box : script.Boxes()) texts.push_back(box.Text);
    return texts;
  }

 private:
  TScriptedUiServices script;
};

class RelvoHost : public ::testing::Test {
 protected:
  struct Block {
    TPlugInParams params{};
    TPlugInPortRecord port{};
    std::string name;
    long double in[VELIX_MAX_PINS] = {};
    long double out[VELIX_MAX_PINS] = {};
  };

  void SetUp() override {
    velix::test::TestApp();
    std::string pattern = (fs::temp_directory_path() / "relvohostXXXXXX").string();
    dir = mkdtemp(pattern.data());
    // The editor's request socket lies in the runtime folder: a short one of the test's own.
    setenv("XDG_RUNTIME_DIR", sockets.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ASSERT_TRUE(plugin.Load(std::string(VELIX_BINARY_DIR) + "/RELVO.so")) << plugin.Library.ErrorText();
  }
  void TearDown() override {
    for (auto& b : blocks)
      if (b->params.UserData) x().DisposeUserDLL(&b->params);
    blocks.clear();
    QApplication::processEvents();
    fs::remove_all(dir);
  }

  const velix::coupling::TPlugInExports& x() const { return plugin.Exports; }

  // A placed block, its data read from the system file when `data` is given.
  Block& AddBlock(const std::string& name, const std::string& data = "") {
    blocks.push_back(std::make_unique<Block>());
    Block& b = *blocks.back();
    b.name = name;
    b.params.BlockName = b.name.c_str();
    x().GetParameterStruct(&b.params);
    x().InitUserDLL(&b.params);
    EXPECT_NE(b.params.UserData, nullptr);
    if (!data.empty()) {
      const int fd = memfd_create("system", 0);
      EXPECT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
      lseek(fd, 0, SEEK_SET);
      x().ReadFromFile(fd, &b.params);
      close(fd);
    }
    x().GetNumberOfInputsOutputs2(&b.port, b.params.ParameterFile, b.params.UserData, b.params.Reserved);
    return b;
  }

  std::string BlockData(const std::string& program, const std::string& breakpoints = "0\r\n") {
    std::ofstream(program, std::ios::binary) << Program(errorMode);
    // As a system file holds them: Windows-1252 text.
    return rtl::Utf8ToCp1252(program) + "\r\n[BRK-LIST]\r\n" + breakpoints + "[WATCHLIST]\r\n0\r\n" + kEnd + "\r\n";
  }

  std::string Saved(Block& b) {
    const int fd = memfd_create("system", 0);
    x().WriteToFile(fd, &b.params);
    std::string s = ReadAll(fd);
    close(fd);
    return s;
  }

  bool Start(Block& b, long double step = 0.01L) {
    if (!x().CanSimulateDLL2(1, step, &b.params)) return false;
    x().SetEnhancedInformation2(step, 1, nullptr, &b.params);
    x().InitSimulationDLL2(step, &b.params, b.in, b.out);
    return true;
  }
  void Step(Block& b, long double t) { x().SimulateDLL2(t, 0.01L, &b.params, b.in, b.out); }
  void End(Block& b) { x().EndSimulationDLL2(&b.params); }

  std::string dir;
  velix::test::TSocketFolder sockets;
  int errorMode = 0;
  velix::coupling::TPlugInLibrary plugin;
  std::vector<std::unique_ptr<Block>> blocks;
};

}  // namespace velix::plc::plugin::test
