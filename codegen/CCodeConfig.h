#pragma once
// The settings of the C-code generator: number format, frame, options, file names, the commands
// run after a generation, and the I/O description and parameter identifiers loaded from files.
// Stored in configuration files (*.CCG) of "key=value" lines, or the older positional form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velix::codegen {

// The settings record copied into every generation run.
struct TCCodeParameterstruct {
  int32_t IntegerPart = 10;
  int32_t FractionPart = 6;
  int32_t SignalBitSize = 16;  // IntegerPart + FractionPart in fixed point, 33 in floating point
  int32_t FloatType = 1;       // 0 float, 1 double, 2 long double
  int32_t AsExample = 1;       // frame: 0 I/O description, 1 stdio, 2 SIM files, 3 plug-in
  int32_t Modus = 13;          // 1 shift, 2 arithmetic right shift, 4 C signals, 8 range check
  bool ParameterAsConstant = false;
  std::string ReferenceFileName = "wo_was.ref";
  std::string CFileName, ConstFileName, ParameterFileName, MainFctName;

  bool FloatingPoint() const { return SignalBitSize > 32; }
  bool operator==(const TCCodeParameterstruct&) const = default;
};

// One function of the I/O description file.
struct TCCodeIOObject {
  int32_t UseCount = 0;
  std::string BitmapFile, SectionName, FunctionName, Kind;
  bool Available = true;
  bool IsMain = false;
  uint8_t InputCount = 0, OutputCount = 0;
  std::vector<std::string> UsedAddresses;
  std::string ArgumentKinds;
  void AddUse() { ++UseCount; }
  void ReleaseUse() {
    if (UseCount > 0) --UseCount;
  }
  bool operator==(const TCCodeIOObject&) const = default;
};

// One entry of the parameter-identifier list: its number and the columns of its file line.
struct TParamIdent {
  int32_t Number = 0;
  std::vector<std::string> Attributes;
  bool operator==(const TParamIdent&) const = default;
};

class TCCodeConfigObject {
 public:
  // `noneText` is the name of the closing "none" entry of the I/O description.
  explicit TCCodeConfigObject(std::string noneText = "keine");

  TCCodeParameterstruct Params;
  std::string SettingsFileName;
  std::vector<std::string> CommandLines;
  std::string IOFileName = "*.c";
  int32_t QueryCommandLine = 1;
  std::vector<TCCodeIOObject> IODescription;
  // Which reading the entries (and their use counts) come from: a new number for every list
  // read, kept by a copy. A use counted in one list is never taken back from another.
  uint64_t IODescriptionId = 0;
  bool LastIOLookupFailed = false;
  std::string ParameterIdentifierFileName = "*.lst";
  std::vector<TParamIdent> ParamIdents;

  // The defaults; `currentDir` is the folder the default file names start in.
  void SetDefaults(const std::string& currentDir);
  // Reads the file when it exists, otherwise sets the defaults. An error message (empty when
  // the file was read or absent) for a file that is refused; a refused file changes nothing.
  std::string LoadFromFile(const std::string& name, const std::string& currentDir);
  // Reads settings lines (keyed or positional form). On a bad or missing number, or a
  // positional text of fewer than 11 lines, nothing changes and the message names the key or
  // line; empty on success.
  std::string ReadSettings(const std::vector<std::string>& lines);
  // The settings lines; saved (CR LF, under a temporary name then renamed) when a name is
  // given. `ok` false when the file could not be written; the letters it lost to Windows-1252
  // go to `lacking`.
  std::string WriteSettings(const std::string& fileName, bool* ok = nullptr, std::string* lacking = nullptr) const;
  void Assign(const TCCodeConfigObject& other) { *this = other; }

  // Where the loaders' boxes go (text, caption, flags): the program's message services. Unset,
  // the boxes are dropped (settings read without a user, as by a tool).
  std::function<void(const std::string& text, const std::string& caption, unsigned flags)> ShowMessage;
  // The texts of the message numbers the loaders show (1241 a missing file, 1002 its caption).
  std::function<std::string(int)> MessageText;

  // The I/O description (the list always ends with the "none" entry); false when no function
  // was read. A missing file, and each declaration that contradicts its counts, shows a box.
  bool LoadIODescription(const std::string& fileName);
  int FindIOFunction(const std::string& sectionName) const;
  // The parameter-identifier list; a missing file shows a box. A range gives one entry per
  // number; a line whose entries the memory cannot hold (see ParamIdentMemory) is passed over
  // like a line that does not parse.
  bool LoadParamIdentFile(const std::string& fileName);
  // Available of every entry from the addresses of the entries in use.
  void MarkAvailableIOFunctions();

  const std::string& NoneText() const { return noneText_; }

 private:
  std::string noneText_;
  // The box of a file that does not exist: message 1241, a line break and the name.
  void ReportMissingFile(const std::string& fileName) const;
  void Report(const std::string& text, const std::string& caption) const;
};

// A number no I/O description list read so far has had.
uint64_t NewIODescriptionId();

// The memory the identifier list may take at most, in bytes: half the machine's physical memory
// (settable for tests). A range of two billion numbers would otherwise allocate until the
// machine runs out of memory.
std::function<unsigned long long()>& ParamIdentMemory();

// Whether the C and header names of the settings name files that can be generated: no "*",
// not empty, and not the same file.
bool CodeGenerationNamesValid(const TCCodeParameterstruct& p);

}  // namespace velix::codegen
