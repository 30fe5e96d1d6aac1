/*
 * Implements the section buffers. Each section keeps its indented Lines together with an
 * unindented copy at the same positions, and uses that copy for duplicate tests and sorted
 * insertion. The section list finds sections by exact key and creates a section on demand.
 */
#include "codegen/Sections.h"

#include <algorithm>

#include "platform/rtl/Cp1252.h"

namespace velix::codegen {

// The count is taken in Windows-1252 characters, not UTF-8 bytes.
std::string BlanksAsWideAs(const std::string& text) { return std::string(rtl::Cp1252Length(text), ' '); }

void TFileStringList::AddLine(const std::string& text) {
  if (RefuseDuplicates && std::find(raw_.begin(), raw_.end(), text) != raw_.end())
    throw TDuplicateLine("Liste darf keine Duplikate enthalten: " + text);
  // The insert position is found among the unindented texts, so the indent does not affect the
  // order. The same index is used in both vectors to keep them aligned.
  if (Sorted) {
    auto pos = std::lower_bound(raw_.begin(), raw_.end(), text);
    const auto at = pos - raw_.begin();
    raw_.insert(pos, text);
    Lines.insert(Lines.begin() + at, IndentText + text);
    return;
  }
  raw_.push_back(text);
  Lines.push_back(IndentText + text);
}

void TFileStringList::AddLineOnce(const std::string& text) {
  try {
    AddLine(text);
  } catch (const TDuplicateLine&) {
  }
}

// On an empty section an unindented empty line is started in both vectors. The text is appended to
// the stored copy too, so later duplicate tests compare the joined line.
void TFileStringList::AppendToLastLine(const std::string& text) {
  if (Lines.empty()) {
    Lines.emplace_back();
    raw_.emplace_back();
  }
  Lines.back() += text;
  raw_.back() += text;
}

TFileStringList& TFileStringListList::GetSection(const std::string& name) {
  for (auto& s : items_)
    if (s->SectionKey == name) return *s;
  return Add(name, false, false);
}

TFileStringList& TFileStringListList::Add(const std::string& name, bool refuseDuplicates, bool sorted) {
  // Add does not check for an existing key. Find and GetSection return the first section of a key,
  // so a later section with the same key is never found.
  items_.push_back(std::make_unique<TFileStringList>(name, refuseDuplicates, sorted));
  return *items_.back();
}

const TFileStringList* TFileStringListList::Find(const std::string& name) const {
  for (auto& s : items_)
    if (s->SectionKey == name) return s.get();
  return nullptr;
}

}  // namespace velix::codegen
