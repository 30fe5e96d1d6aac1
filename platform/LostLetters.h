#pragma once
// Letters a Windows-1252 file cannot hold are written as "?"; the save that wrote them tells the
// user which, once, in one warning box, instead of leaving them to be found missing on opening.
// A save that writes several files gathers them all first and reports them together.
#include <string>
#include <string_view>
#include <vector>

namespace velix {

class TUiServices;
namespace rtl {
class TTextWriter;
}

inline constexpr const char* kLostLettersCaption = "Warnung";

// "Die <fileWord> <path> kann diese Zeichen nicht aufnehmen; sie wurden als "?" gespeichert: Δ ł",
// the letters (UTF-8, each once) set apart by blanks.
std::string LostLettersText(std::string_view fileWord, const std::string& path, std::string_view lacking);

class TLostLetters {
 public:
  // The letters the file at `path` was written without; nothing when `lacking` is empty. Letters
  // of a path given before are added to its own line.
  void Add(const std::string& path, std::string_view lacking);
  // What the writer turned into "?" in its target.
  void Add(const rtl::TTextWriter& file);
  bool Empty() const { return files_.empty(); }
  // One line per file, in the order they were added.
  std::string Text() const;
  // Shows the warning box (nothing without letters, or without a user interface) and starts
  // afresh, so a second report of the same save says nothing.
  void Report(TUiServices* ui);

 private:
  struct TFile {
    std::string Path;
    std::string Lacking;
  };
  std::vector<TFile> files_;
};

// The report of a save that wrote one file.
void ReportLostLetters(TUiServices* ui, const std::string& path, std::string_view lacking);
void ReportLostLetters(TUiServices* ui, const rtl::TTextWriter& file);

}  // namespace velix
