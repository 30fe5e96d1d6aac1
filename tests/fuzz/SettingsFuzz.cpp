// The settings store and INI files on arbitrary bytes: the registry stand-in read by the
// general and the program's own settings, and the INI file as state files use it.
#include <filesystem>

#include "foundation/Settings.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::filesystem::path root = fuzz::FuzzFolder() / "config";
  std::error_code ec;
  std::filesystem::create_directories(root / "Tessor Engineering", ec);
  const std::string ini = fuzz::WriteInput("config/Tessor Engineering/Registry.ini", data, size);

  TSettingsStore store(root.string());
  TKXOptions options = DefaultKXOptions(fuzz::FuzzFolder().string());
  ReadGeneralSettings(store, options);
  fuzz::TQuietForm quiet;
  quiet.Form.ProgramDir = fuzz::FuzzFolder().string();
  // Reading enters the start folder the settings name; the fuzzer's own folder is entered again.
  const std::filesystem::path here = std::filesystem::current_path();
  quiet.Form.ReadRuntimeSettings(store);
  std::filesystem::current_path(here, ec);

  TIniFile file(ini);
  for (const std::string& section : file.ReadSections()) {
    for (const std::string& line : file.ReadSectionValues(section)) (void)line;
    for (const std::string& key : file.ReadSection(section)) {
      file.ReadInteger(section, key, 0);
      file.ReadFloat(section, key, 0);
    }
  }
  return 0;
}
