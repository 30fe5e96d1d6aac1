// The settings store and INI files on arbitrary bytes: the registry stand-in read by the
// general and the program's own settings, and the INI file as state files use it. Every value
// the store reads is written into a fresh store, which must give the same general and runtime
// settings; every value the INI file reads is written into a fresh INI file, which must read
// back the same texts, integers and reals. The settings read are then used where the program
// uses them: the real form through the number-to-text function, the defaults of cleared project
// information through a file head written and read again, the grid mode through the plot
// engine, the temporary folder entered, the search paths through the one search order.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <tuple>

#include "foundation/FloatText.h"
#include "foundation/KXGraphic.h"
#include "foundation/ProjectInfo.h"
#include "foundation/Settings.h"
#include "foundation/WorkingDirectory.h"
#include "platform/IniFile.h"
#include "platform/RecordingCanvas.h"
#include "platform/SettingsStore.h"
#include "platform/rtl/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velix;
namespace fs = std::filesystem;

auto Fields(const TKXOptions& o) {
  return std::tie(o.AutoInfoOpen, o.AutoInfoSave, o.DefaultUser, o.DefaultDepartment, o.TempPath, o.DefaultLineWidth,
                  o.DefaultGridMode, o.DefaultFloatWidth, o.DefaultFloatPrecision, o.DefaultFloatNotation,
                  o.TooltipHelp, o.CreateBakFiles, o.DefaultColors);
}

auto Fields(const TMainForm& f) {
  return std::tie(f.ShowBackground, f.ShowControlPanel, f.ControlPanelLeft, f.ControlPanelTop, f.StartDirMode,
                  f.LastDir, f.DefStartDir, f.HistoryList, f.MsgOnlineSave, f.MsgOnlinePrint, f.MsgAutoClear,
                  f.MsgAutoShow, f.MsgBeep, f.MsgTimeFormat);
}

// The runtime settings as the program reads them at start; the folder the settings enter is left.
void ReadRuntime(TSettingsStore& store, fuzz::TQuietForm& quiet) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  quiet.Form.ProgramDir = fuzz::FuzzFolder().string();
  quiet.Form.SearchPaths.clear();
  quiet.Form.ReadRuntimeSettings(store);
  fs::current_path(here, ec);
}

// Whether a section holds a name twice: the registry has no such thing, and the search paths
// are read by the count of the section's values.
bool HasDoubleKeys(const TIniFile& ini, const std::string& section) {
  const std::vector<std::string> keys = ini.ReadSection(section);
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (ProfileNamesEqual(keys[i], keys[j])) return true;
  return false;
}

void StoreRoundTrip(const fs::path& root, const std::string& registry) {
  TSettingsStore store(root.string());
  TKXOptions options = DefaultKXOptions(fuzz::FuzzFolder().string());
  ReadGeneralSettings(store, options, kSettingsKey, "/tmp");
  fuzz::TQuietForm quiet;
  ReadRuntime(store, quiet);

  // Every value the store reads, written into a fresh store.
  const fs::path copyRoot = fuzz::FuzzFolder() / "copy";
  std::error_code ec;
  fs::remove_all(copyRoot, ec);
  TSettingsStore copy(copyRoot.string());
  const TIniFile ini(registry);
  for (const std::string& section : ini.ReadSections()) {
    for (const std::string& key : ini.ReadSection(section)) {
      if (const std::optional<std::string> value = store.ReadString(section, key))
        FUZZ_CHECK(copy.WriteString(section, key, *value));
    }
  }
  TKXOptions back = DefaultKXOptions(fuzz::FuzzFolder().string());
  ReadGeneralSettings(copy, back, kSettingsKey, "/tmp");
  FUZZ_CHECK(Fields(back) == Fields(options));
  fuzz::TQuietForm again;
  ReadRuntime(copy, again);
  FUZZ_CHECK(Fields(again.Form) == Fields(quiet.Form));
  if (!HasDoubleKeys(ini, "Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Search Paths"))
    FUZZ_CHECK(again.Form.SearchPaths == quiet.Form.SearchPaths);

  // The real form: the field is as wide as asked, the text reads as a number where it is finite.
  for (const long double x : {0.0L, -1.5L, 1e-300L, 1e300L, std::numeric_limits<long double>::max(),
                              std::numeric_limits<long double>::denorm_min(),
                              std::numeric_limits<long double>::infinity(),
                              std::numeric_limits<long double>::quiet_NaN()}) {
    const std::string wide = FloatToStrCfgEx(false, x, options);
    FUZZ_CHECK(wide.size() >= options.DefaultFloatWidth);
    FUZZ_CHECK(!FloatToStrCfgEx(true, x, options).empty());
  }

  // Cleared project information carries the default editor and department into a file head,
  // which reads back to the same lines.
  TProjectInfo info;
  info.Clear(options);
  rtl::TTextWriter head;
  WriteProjectInfoHead(head, info);
  rtl::TTextReader reader;
  reader.SetBytes(head.Bytes());
  TKXOptions quietOptions = options;
  quietOptions.AutoInfoOpen = false;
  TProjectInfo read;
  ReadProjectInfo(reader, &read, true, {}, quietOptions);
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) FUZZ_CHECK(read.Line(i) == info.Line(i));

  // The plot engine starts in the grid mode of the settings and draws its grid.
  TRecordingCanvas canvas;
  TKXGraphic plot(canvas, TRect{0, 0, 320, 240}, options.DefaultGridMode);
  plot.SetPlotArea(true, 0.15f, 0.15f, 0.7f, 0.7f);
  plot.SetXAxis(true, 5, 0, 10, 0.7f, 1);
  plot.SetYAxis(true, 5, -1, 1, 0.7f, 1);
  plot.DrawGrid();

  // The temporary folder is entered (or the system's when it cannot be), then left again.
  const fs::path here = fs::current_path(ec);
  EnterTempDirectoryOf(options.TempPath);
  fs::current_path(here, ec);

  // The search order over the folders read (the program folder last): a file that is there is
  // found, as a file that exists.
  std::string present = "input.ini", missing = "missing.fuz";
  fuzz::WriteInput(present, reinterpret_cast<const std::uint8_t*>("x"), 1);
  FUZZ_CHECK(quiet.Form.FindFileInSearchPaths(present));
  FUZZ_CHECK(fs::is_regular_file(present, ec));
  (void)quiet.Form.FindFileInSearchPaths(missing);
}

// The INI file as state files use it: each value read, written into a fresh file and read back.
void IniRoundTrip(const std::string& path) {
  const TIniFile file(path);
  const std::string copyName = (fuzz::FuzzFolder() / "copy.ini").string();
  std::error_code ec;
  fs::remove(copyName, ec);
  {
    TIniFile copy(copyName);
    for (const std::string& section : file.ReadSections())
      for (const std::string& key : file.ReadSection(section)) copy.WriteString(section, key, file.ReadString(section, key, ""));
    FUZZ_CHECK(copy.UpdateFile());
  }
  const TIniFile back(copyName);
  // The copy holds the sections that hold values (a section of none is not written by values).
  const auto filled = [](const TIniFile& ini) {
    const std::vector<std::string> sections = ini.ReadSections();
    return std::count_if(sections.begin(), sections.end(), [&](const std::string& s) { return !ini.ReadSection(s).empty(); });
  };
  FUZZ_CHECK(filled(back) == filled(file));
  for (const std::string& section : file.ReadSections()) {
    if (file.ReadSection(section).empty()) continue;
    FUZZ_CHECK(back.SectionExists(section));
    for (const std::string& key : file.ReadSection(section)) {
      FUZZ_CHECK(back.ValueExists(section, key));
      FUZZ_CHECK(back.ReadString(section, key, "") == file.ReadString(section, key, ""));
      FUZZ_CHECK(back.ReadInteger(section, key, -7) == file.ReadInteger(section, key, -7));
      const long double a = back.ReadFloat(section, key, -7), b = file.ReadFloat(section, key, -7);
      FUZZ_CHECK(a == b || (std::isnan(a) && std::isnan(b)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path root = fuzz::FuzzFolder() / "config";
  std::error_code ec;
  fs::create_directories(root / "Tessor Engineering", ec);
  const std::string registry = fuzz::WriteInput("config/Tessor Engineering/Registry.ini", data, size);
  IniRoundTrip(registry);
  StoreRoundTrip(root, registry);
  return 0;
}
