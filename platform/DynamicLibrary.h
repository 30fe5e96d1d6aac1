#pragma once
// Plug-in libraries loaded at run time and their exports bound by name. Files store library
// names as they were on Windows ("KXSTRING6.DLL", "C:\Prog\ANX.dll"); such a name is looked up
// by its file part, with ".DLL" in any case read as ".so" (and ".so" added when it has no
// extension), in the given folders in order, the program's plug-in folder first. Only these
// folders are searched, so a system file cannot make the program load a library from anywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// The file of a stored library name in the folders, exact name first, then a name equal
// without regard to case; nullopt when no folder holds it.
std::optional<std::string> ResolveLibraryPath(std::string_view storedName,
                                              const std::vector<std::string>& folders);

// Whether the file is an ELF file whose program headers and segments lie inside it; false with
// the reason in `error` otherwise. Loading checks every file so: the loader maps segments
// straight from the file and touching one past the end of a file cut short kills the process.
bool CheckLibraryFile(const std::string& path, std::string& error);

// Whether the loader takes the library: tried in a child process first, since a library whose
// headers are whole but whose contents are damaged can crash the loader itself (a fault in
// its relocation, or one of its assertions ending the process). False with the reason in
// `error` when the child's load fails or the child dies.
bool TryLoadInChild(const std::string& path, std::string& error);

class TDynamicLibrary {
 public:
  TDynamicLibrary() = default;
  ~TDynamicLibrary() { Free(); }
  TDynamicLibrary(TDynamicLibrary&& other) noexcept;
  TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  // Frees any library held, resolves the stored name in the folders and loads it.
  // False with ErrorText set when the name resolves nowhere or the loader refuses the file.
  bool Load(std::string_view storedName, const std::vector<std::string>& folders);
  // Loads the file at this exact path, checked by CheckLibraryFile and TryLoadInChild first.
  // `keepLoaded`: the library stays in the process after Free() (for a library that keeps
  // threads of its own running).
  bool LoadFile(const std::string& path, bool keepLoaded = false);
  // Whether the process still holds a library loaded from this path (another holder, or one
  // loaded to stay), without loading it.
  static bool StillLoaded(const std::string& path);
  // Keeps the library whose code holds `address` in the process until it ends, whoever frees
  // it. For a library that leaves objects with the application (event filters, callbacks): a
  // library unloaded under them would leave them pointing at code that is gone. False when no
  // loaded library holds the address.
  static bool KeepLoadedLibraryOf(const void* address);
  // The address of the export, or null (ErrorText set) when the library lacks it or none is loaded.
  void* GetProcAddress(const char* name);
  template <typename F>
  F GetProc(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(name));
  }
  // Unloads the library; harmless when none is loaded.
  void Free();

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& ErrorText() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

}  // namespace velix
