// The settings of the "VELIX" subkey, read once at start-up; nothing in the program writes them.
#include <filesystem>

#include "codegen/GenerateCommand.h"
#include "platform/SettingsStore.h"
#include "platform/rtl/RealText.h"
#include "shell/MainForm.h"

namespace velix {

namespace {

constexpr const char* kVelixKey = "Software\\Tessor Engineering\\Kontrix 6\\VELIX";

// Reads typed values from the sections below the program's settings key, each section being a
// subkey of it.
class TVelixKey {
 public:
  explicit TVelixKey(TSettingsStore& store) : store_(store) { store_.OpenKey(kVelixKey, true); }

  std::string String(const char* section, const std::string& name, const std::string& def) const {
    // A value that is absent gives def.
    return store_.ReadString(Key(section), name).value_or(def);
  }
  int Integer(const char* section, const char* name, int def) const {
    const auto text = store_.ReadString(Key(section), name);
    long long v = 0;
    // A missing value, a text that is no integer, or one outside 32 bits gives def; "3000000000"
    // thus yields def.
    if (!text || !rtl::ParseInteger(*text, v) || v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<int>(v);
  }
  bool Bool(const char* section, const char* name, bool def) const {
    // Booleans are stored as integers: any nonzero value, such as "2", is true, and a non-number
    // falls back to def.
    return Integer(section, name, def ? 1 : 0) != 0;
  }
  // The number of values the section holds.
  size_t ValueCount(const char* section) const { return store_.ValueCount(Key(section)); }

 private:
  static std::string Key(const char* section) { return std::string(kVelixKey) + "\\" + section; }
  TSettingsStore& store_;
};

bool ChangeDirectory(const std::string& folder) {
  std::error_code ec;
  // An empty folder is refused without touching the working directory.
  if (folder.empty()) return false;
  std::filesystem::current_path(folder, ec);
  // The error_code overload reports a failure through ec instead of throwing.
  return !ec;
}

}  // namespace

void TMainForm::ReadRuntimeSettings(TSettingsStore& store) {
  const TVelixKey key(store);
  ShowBackground = key.Bool("Runtime Settings", "Background", true);
  ShowControlPanel = key.Bool("Runtime Settings", "Control Panel", true);
  ControlPanelLeft = key.Integer("Runtime Settings", "Left", 100);
  ControlPanelTop = key.Integer("Runtime Settings", "Top", 100);

  StartDirMode = static_cast<uint8_t>(key.Integer("Start Directory", "Mode", 0));
  LastDir = key.String("Start Directory", "LastDir", ProgramDir);
  DefStartDir = key.String("Start Directory", "DefStartDir", ProgramDir);
  // Modes 0 and 1 switch the working directory to LastDir or DefStartDir. When that fails, LastDir
  // takes the current directory, so it names a folder that exists. Other modes leave the directory
  // alone.
  if (StartDirMode <= 1 && !ChangeDirectory(StartDirMode == 0 ? LastDir : DefStartDir)) {
    std::error_code ec;
    LastDir = std::filesystem::current_path(ec).string();
  }

  // There are always five history slots; a missing entry stays empty.
  HistoryList.assign(5, std::string());
  for (int n = 1; n <= 5; ++n)
    HistoryList[n - 1] = key.String("History List", "File " + std::to_string(n), "");
  // The callback is invoked once, after all five entries are loaded.
  if (OnHistoryChanged) OnHistoryChanged();

  MsgOnlineSave = key.Bool("Message Settings", "MsgOnlineSave", true);
  MsgOnlinePrint = key.Bool("Message Settings", "MsgOnlinePrint", false);
  MsgAutoClear = key.Bool("Message Settings", "MsgAutoClear", true);
  MsgAutoShow = key.Bool("Message Settings", "MsgAutoShow", true);
  MsgBeep = key.Bool("Message Settings", "MsgBeep", true);
  MsgTimeFormat = static_cast<uint8_t>(key.Integer("Message Settings", "MsgTimeFormat", 0));

  // Reads "Path 1" to "Path n", n being the number of values in the section; empty paths are
  // skipped.
  const size_t n = key.ValueCount("Search Paths");
  for (size_t k = 1; k <= n; ++k) {
    const std::string path = key.String("Search Paths", "Path " + std::to_string(k), "");
    if (!path.empty()) SearchPaths.push_back(path);
  }
  // The program folder is always appended last, after the stored paths.
  SearchPaths.push_back(ProgramDir);
}

}  // namespace velix

namespace velix {

void TMainForm::FormCreate(TSettingsStore& store, const std::vector<std::string>& args) {
  // Defaults come first, and the explicit fields after them. HistoryList and SearchPaths are reset
  // before ReadRuntimeSettings, which fills both and appends to SearchPaths.
  SetDefaults();
  Running = StudyRunning = false;
  RoutesDirty = GreyPassiveConnections = ShowKnots = true;
  RealTimeProcess = false;
  ConnectionStyle = 6;
  NewConnectionColour = RGB(0, 0, 255);
  Modified = false;
  HistoryList.assign(5, std::string());
  SearchPaths.clear();
  FavouriteBlocks.clear();
  ReadRuntimeSettings(store);
  codegen::CreateCCodeConfig(*this, store);
  OpenFilterIndex = 1;
  ColorLeftClickPending = false;
  RevisionFileName = "*.BRF";
  BindHardwareLoader();
  BatchRunActive = false;
  AutoOptimise = CloseAfterRun = false;
  // The command line is applied after the stored settings have been read.
  ApplyCommandLine(args);
  UpdateControls();
  HardwareBlockCount = 0;
}

}  // namespace velix
