#pragma once
// What the reader fuzz targets share: the input as a file (readers that take a name), a main
// form that asks nobody, and a split of the input into a selector byte and the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/UiServices.h"
#include "shell/MainForm.h"

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::velix::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace velix::fuzz {

// A folder of this process for the files the inputs are written to (in memory where possible).
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    std::filesystem::path f = base / ("velix_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f, ec);
    return f;
  }();
  // The folder goes when the process ends normally (a replay in the suite leaves nothing behind).
  [[maybe_unused]] static const bool removed_at_exit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzFolder(), ec);
    });
    return true;
  }();
  return folder;
}

// Writes the bytes to `name` in the fuzz folder and returns the full name.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (FuzzFolder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  return path;
}

// A promise of the code under test that did not hold (a round trip that gave other values, a
// result outside its range): the target stops as on a crash, so the fuzzer keeps the input and
// its replay in the ordinary suite fails.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A main form whose boxes go to a recording user that answers every box with its default,
// whose password question is declined and whose files carry no access check by date.
class TQuietForm {
 public:
  TQuietForm() {
    Form.Ui = &Ui;
    Form.MessageText = [](int id) { return "M" + std::to_string(id); };
    Form.AskFilePassword = [](const std::string&, int32_t, const std::string&, std::string&) { return false; };
    Form.CurrentDayNumber = [] { return 46000; };
    Form.SearchPaths = {FuzzFolder().string()};
    Form.MsgOnlineSave = false;
  }
  ~TQuietForm() { Form.Ui = nullptr; }
  TQuietForm(const TQuietForm&) = delete;
  TQuietForm& operator=(const TQuietForm&) = delete;

  TMainForm Form;
  TScriptedUiServices Ui;
};

}  // namespace velix::fuzz
