// The designer through ANX.so's real parameter-dialog export, offscreen: Cancel after changes
// leaves the host record byte for byte and no file behind; OK applies the tabs, the port record
// shows the new inputs and the window manager lists the picture under its new caption. Also the
// window manager's row of the host record, read and written through the real exports.
#undef VELIX_USERDLL_PLUGINS
#define VELIX_USERDLL_PLUGINS VELIX_BINARY_DIR
#include "platform/rtl/Cp1252.h"
#include "tests/support/TestFolder.h"
#include "tests/userdll/UserDllFixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace velix::coupling::test {
namespace {

const std::string kAnx = std::string(VELIX_BINARY_DIR) + "/ANX.so";
// The plug-in takes file names in Windows-1252, as a system file holds them.
const std::string kGolden = rtl::Utf8ToCp1252((std::string(VELIX_TEST_DATA) + "/animation/golden.anx"));

// Settings and the runtime folder (ANX.TMP) private to the test.
struct TPrivateFolders {
  fs::path Root = fs::temp_directory_path() / ("velix_anx_designer_" + std::to_string(getpid()));
  TPrivateFolders() {
    fs::create_directories(Root / "config");
    fs::create_directories(Root / "run");
    fs::permissions(Root / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
    velix::test::ProcessFolders().push_back(Root);
  }
  ~TPrivateFolders() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
} gFolders;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_anx_plugin_ui";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

template <class F>
F Export(const char* name, const std::string& library = kAnx) {
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) handle = ::dlopen(library.c_str(), RTLD_NOW);
  return reinterpret_cast<F>(handle != nullptr ? ::dlsym(handle, name) : nullptr);
}

using TLoadAnx = void (*)(TPlugInParams*, const char*);

QWidget* Designer() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TForm2" && w->isVisible()) return w;
  return nullptr;
}

class DesignerExport : public ::testing::Test {
 protected:
  DesignerExport() {
    EnsureApplication();
    init = Export<TInitUserDLL>("InitUserDLL");
    load = Export<TLoadAnx>("LoadANXFile");
    dialog = Export<TCallParameterDialogDLL>("CallParameterDialogDLL");
    write = Export<TWriteToFile>("WriteToFile");
    dispose = Export<TDisposeUserDLL>("DisposeUserDLL");
    managerForm = Export<void* (*)()>("GetANXManForm", std::string(VELIX_BINARY_DIR) + "/ANXMAN.so");
    hadManagerWindow = managerForm != nullptr && managerForm() != nullptr;
  }
  ~DesignerExport() override {
    if (dispose != nullptr && p.UserData != nullptr) dispose(&p);
    // The manager's own window made here (the picture asks to be listed) goes again: records
    // written by later tests in this process must not store it.
    if (managerForm != nullptr && !hadManagerWindow) delete static_cast<QWidget*>(managerForm());
  }
  std::string Record() {
    const fs::path file = gFolders.Root / "record.bin";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    write(fd, &p);
    ::close(fd);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Opens the designer; `act` runs once it is shown and closes it.
  bool Run(const std::function<void(QWidget&)>& act) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* d = Designer();
      shown = d != nullptr;
      if (d != nullptr) act(*d);
    });
    dialog(&p, &port);
    return shown;
  }
  TPlugInParams p{};
  TPlugInPortRecord port{};
  TInitUserDLL init = nullptr;
  TLoadAnx load = nullptr;
  TCallParameterDialogDLL dialog = nullptr;
  TWriteToFile write = nullptr;
  TDisposeUserDLL dispose = nullptr;
  void* (*managerForm)() = nullptr;
  bool hadManagerWindow = false;
};

// A picture file that opens replaces the whole picture, also when it turns out damaged: no
// element of the old picture is left. A file that does not open keeps the picture.
TEST_F(DesignerExport, LoadingADamagedFileLeavesNoOldElement) {
  ASSERT_TRUE(init && load && write && dispose);
  init(&p);
  auto elementCount = [&] {
    const std::string r = Record();
    const std::size_t first = r.find("\r\n"), second = r.find("\r\n", first + 2);
    return r.substr(second + 2, r.find("\r\n", second + 2) - second - 2);
  };
  const struct {
    const char* Content;  // nullptr: no such file
    const char* Count;
  } cases[] = {{"", "0"}, {"abc\r\n", "0"}, {"400\r\n", "0"}, {nullptr, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content != nullptr ? c.Content : "(missing)");
    load(&p, kGolden.c_str());
    ASSERT_EQ(elementCount(), "4");
    const fs::path file = gFolders.Root / (c.Content != nullptr ? "damaged.anx" : "missing.anx");
    fs::remove(file);
    if (c.Content != nullptr) std::ofstream(file, std::ios::binary) << c.Content;
    load(&p, rtl::Utf8ToCp1252(file.string()).c_str());  // the interface speaks Windows-1252
    EXPECT_EQ(elementCount(), c.Count);
  }
}

TEST_F(DesignerExport, CancelLeavesTheRecordAndNoFile) {
  ASSERT_TRUE(init && load && dialog && write && dispose);
  init(&p);
  load(&p, kGolden.c_str());
  const std::string before = Record();
  ASSERT_TRUE(Run([](QWidget& d) {
    d.findChild<QToolButton*>("Tag37")->click();  // a separator appended
    d.findChild<QLineEdit*>("Const3Edit")->setText("7.5");
    d.findChild<QLineEdit*>("TitleEdit")->setText("Anders");
    d.findChild<QPushButton*>("Button7")->click();
  }));
  EXPECT_EQ(Record(), before);
  EXPECT_EQ(port.InputCount, 3);
  EXPECT_TRUE(fs::is_empty(gFolders.Root / "run"));
}

TEST_F(DesignerExport, OkAppliesTheTabsAndTellsThePortsAndTheManager) {
  ASSERT_TRUE(init && load && dialog && write && dispose);
  init(&p);
  load(&p, kGolden.c_str());
  const auto listed = Export<int32_t (*)()>("ANXManListedCount", std::string(VELIX_BINARY_DIR) + "/ANXMAN.so");
  ASSERT_NE(listed, nullptr);
  const int32_t before = listed();  // the picture file asks to be listed
  ASSERT_TRUE(Run([](QWidget& d) {
    d.findChild<QAbstractSpinBox*>("IntegerEdit1")->stepUp();  // 3 -> 4 inputs
    d.findChild<QLineEdit*>("TitleEdit")->setText("Neue Anlage");
    d.findChild<QCheckBox*>("ANXManCB")->setChecked(false);
    d.findChild<QPushButton*>("Button1")->click();
  }));
  EXPECT_EQ(port.InputCount, 4);
  EXPECT_NE(Record().find("Neue Anlage\r\n"), std::string::npos);
  EXPECT_EQ(listed(), before - 1);
  ASSERT_TRUE(Run([](QWidget& d) {
    d.findChild<QCheckBox*>("ANXManCB")->setChecked(true);
    d.findChild<QPushButton*>("Button1")->click();
  }));
  EXPECT_EQ(listed(), before);
  EXPECT_EQ(port.InputCount, 4);
}

// The host record's lines with the window manager's row (presence in the manager, own window,
// left, top, right, bottom, state) replaced; the row stands before the colour depth, the
// external-values flag and, with that flag set, the 200 external values.
std::string WithManagerRow(const std::string& record, const std::vector<std::string>& row,
                           const std::string& format = "") {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < record.size();) {
    const std::size_t end = record.find("\r\n", pos);
    lines.push_back(record.substr(pos, end - pos));
    pos = end + 2;
  }
  const std::size_t externals = lines[lines.size() - 201] == "1" ? 200 : 0;
  const std::size_t first = lines.size() - externals - 2 - row.size();
  for (std::size_t k = 0; k < row.size(); ++k) lines[first + k] = row[k];
  if (!format.empty()) lines[0] = format;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST_F(DesignerExport, ManagerRowOfTheHostRecord) {
  ASSERT_TRUE(init && load && write && dispose && managerForm);
  const auto read = Export<TReadFromFile>("ReadFromFile");
  const auto state = Export<int32_t (*)()>("GetANXManFormState", std::string(VELIX_BINARY_DIR) + "/ANXMAN.so");
  const auto setState = Export<void (*)(uint8_t)>("SetANXManFormState", std::string(VELIX_BINARY_DIR) + "/ANXMAN.so");
  ASSERT_TRUE(read && state && setState);
  if (hadManagerWindow) GTEST_SKIP() << "an earlier test left the manager's window";
  init(&p);
  load(&p, kGolden.c_str());
  const std::string golden = Record();
  dispose(&p);
  p = {};
  delete static_cast<QWidget*>(managerForm());  // the picture file asked to be listed
  auto readInto = [&](TPlugInParams& q, const std::string& bytes) {
    const fs::path file = gFolders.Root / "in.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    const int fd = ::open(file.c_str(), O_RDONLY);
    init(&q);
    read(fd, &q);
    ::close(fd);
  };
  const std::vector<std::string> stored = {"0", "1", "100", "150", "400", "450", "1"};
  // Without a manager window the row is written as 0 for the window and all its edges.
  readInto(p, WithManagerRow(golden, stored));
  ASSERT_EQ(managerForm(), nullptr);
  const std::string none = Record();
  EXPECT_EQ(WithManagerRow(none, {"0", "0", "0", "0", "0", "0", "0"}), none);
  dispose(&p);
  p = {};
  // Listed in the manager: its window takes the stored place, and is stored there again.
  std::vector<std::string> listed = stored;
  listed[0] = "1";
  readInto(p, WithManagerRow(golden, listed));
  auto* window = static_cast<QWidget*>(managerForm());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->pos(), QPoint(100, 150));
  EXPECT_EQ(window->size(), QSize(300, 300));
  const std::string again = Record();
  EXPECT_EQ(WithManagerRow(again, {"1", "1", "100", "150", "400", "450", std::to_string(state())}), again);
  dispose(&p);
  p = {};
  // The stored state is restored, also when this read makes the manager's window, and the
  // next record stores it again.
  for (const char* restored : {"2", "0"}) {
    SCOPED_TRACE(restored);
    delete static_cast<QWidget*>(managerForm());
    std::vector<std::string> row = listed;
    row[6] = restored;
    readInto(p, WithManagerRow(golden, row));
    ASSERT_NE(managerForm(), nullptr);
    EXPECT_EQ(std::to_string(state()), restored);
    const std::string written = Record();
    EXPECT_EQ(WithManagerRow(written, {"1", "1", "100", "150", "400", "450", restored}), written);
    dispose(&p);
    p = {};
  }
  // A record older than the manager's row leaves the manager's state alone.
  setState(1);
  ASSERT_EQ(state(), 1);
  TPlugInParams old{};
  readInto(old, WithManagerRow(golden, stored, "340"));
  EXPECT_EQ(state(), 1);
  dispose(&old);
}

}  // namespace
}  // namespace velix::coupling::test
