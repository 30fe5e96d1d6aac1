#pragma once
// Named section buffers of a generation run. The generator never writes C text straight into a
// file: every line goes into a section, and the files are put together from the sections in a
// fixed order at the end of the run. A section carries the indent of the nesting it is filled at.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velix::codegen {

// Raised when a line is added twice to a section that refuses duplicates.
class TDuplicateLine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFileStringList {
 public:
  TFileStringList(std::string key, bool refuseDuplicates, bool sorted)
      : SectionKey(std::move(key)), RefuseDuplicates(refuseDuplicates), Sorted(sorted) {}

  std::string SectionKey;
  std::string IndentText;
  bool RefuseDuplicates = false;
  bool Sorted = false;
  std::vector<std::string> Lines;

  // Adds IndentText + text; throws TDuplicateLine when the section refuses duplicates and
  // already holds the text (compared without the indent).
  void AddLine(const std::string& text);
  // AddLine that ignores a duplicate.
  void AddLineOnce(const std::string& text);
  void AppendToLastLine(const std::string& text);
  void Indent() { IndentText += "  "; }
  void Unindent() {
    if (IndentText.size() >= 2) IndentText.resize(IndentText.size() - 2);
    else IndentText.clear();
  }
  int Count() const { return static_cast<int>(Lines.size()); }

 private:
  std::vector<std::string> raw_;  // lines without indent, for the duplicate test
};

// A run of blanks as wide as `text` is in the written (Windows-1252) file: the indent that lines
// the continuation lines of a call or head up under the text after it.
std::string BlanksAsWideAs(const std::string& text);

class TFileStringListList {
 public:
  // The first section of that key (exact compare); a new one accepting duplicates when none.
  TFileStringList& GetSection(const std::string& name);
  TFileStringList& Add(const std::string& name, bool refuseDuplicates, bool sorted);
  const TFileStringList* Find(const std::string& name) const;

 private:
  std::vector<std::unique_ptr<TFileStringList>> items_;
};

}  // namespace velix::codegen
