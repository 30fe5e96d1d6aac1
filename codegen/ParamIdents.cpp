// Parameter identifiers: the identifier file the user writes, the effective identifier of a block (its own
// number plus those of the superblocks around it), and the check that writes the parameter file
// or the user's report.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "codegen/CodeGenerator.h"
#include "codegen/TextFiles.h"
#include "foundation/TextUtils.h"
#include "model/Block.h"
#include "model/ModelLists.h"
#include "shell/MainForm.h"

namespace velix::codegen {

namespace {

// Trims the text and reads all of it as a decimal int32. Empty text, a trailing character or a
// value beyond the int32 range makes it false, so " 12 " gives 12 and "12a" fails.
bool ToInt(const std::string& text, int32_t& v) {
  const std::string t = TrimText(text);
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && p == t.data() + t.size();
}

// The separator is chosen once per line: a tab if the line has one, else ';' if it has one, else a
// blank. Empty columns are dropped, so "5;a;;b" gives {"5","a","b"}.
std::vector<std::string> Columns(const std::string& line) {
  const char sep = line.find('\t') != std::string::npos ? '\t' : line.find(';') != std::string::npos ? ';' : ' ';
  std::vector<std::string> cols;
  size_t s = 0;
  // The loop runs while s <= size so that the text after the last separator is taken. At s == size
  // the find gives npos, the column is empty and is dropped, and s passes the end.
  while (s <= line.size()) {
    const auto e = std::min(line.find(sep, s), line.size());
    const std::string c = TrimText(line.substr(s, e - s));
    if (!c.empty()) cols.push_back(c);
    s = e + 1;
  }
  return cols;
}

// The bytes one entry with these columns takes: the entry, its copy of the columns, and the
// block list the check keeps beside it.
unsigned long long EntryBytes(const std::vector<std::string>& cols) {
  unsigned long long bytes = sizeof(TParamIdent) + sizeof(std::vector<const model::TBlock*>);
  // A column shorter than sizeof(std::string) is counted as fitting in the string object itself; a
  // longer one adds its characters plus a terminator.
  for (const std::string& c : cols) bytes += sizeof(std::string) + (c.size() < sizeof(std::string) ? 0 : c.size() + 1);
  return bytes;
}

// (path text, effective identifier) of a block.
std::pair<std::string, int32_t> BlockPathText(const model::TBlockList& list, const model::TBlock& b) {
  // The identifiers add as 32-bit signed numbers do on the target: a sum beyond the range wraps.
  uint32_t total = static_cast<uint32_t>(b.ParamIdent);
  // Items are gathered from the block outward and joined in reverse, and the outermost one reached
  // gets its index. For example, block "Gain" with PID 3 inside "Sub" (PID 20, index 4) gives
  // "Sub[PID:20] Index:4->Gain" and a total of 23.
  std::vector<std::string> items = {b.BlockName + (b.GenerateCode() == 0 ? " (kein C-Code-Block)" : "")};
  const model::TBlock* cur = &b;
  // The walk stops at a parent index that is negative or beyond the list. The guard caps it at one
  // step per list entry, so a cycle of parent indices still ends.
  for (int guard = 0; cur->ParentIndex >= 0 && cur->ParentIndex < list.Count() && guard < list.Count(); ++guard) {
    cur = list.Get(cur->ParentIndex);
    items.push_back(cur->BlockName + "[PID:" + std::to_string(cur->ParamIdent) + "]");
    total += static_cast<uint32_t>(cur->ParamIdent);
  }
  items.back() += " Index:" + std::to_string(cur->GetIndex());
  std::string text;
  for (auto it = items.rbegin(); it != items.rend(); ++it) text += (text.empty() ? "" : "->") + *it;
  return {text, static_cast<int32_t>(total)};
}

}  // namespace

// The old entries are cleared and the name is stored before any check, so a later report names the
// file even when loading fails. A name with '*' returns false with no entries and no missing-file
// report.
bool TCCodeConfigObject::LoadParamIdentFile(const std::string& fileName) {
  if (fileName.empty()) return false;
  ParamIdents.clear();
  ParameterIdentifierFileName = fileName;
  if (fileName.find('*') != std::string::npos) return false;
  std::vector<std::string> lines;
  if (!TextFileExists(fileName) || !ReadTextLines(fileName, lines)) {
    ReportMissingFile(fileName);
    return false;
  }
  // The memory bound is asked once per load. `bytes` only grows while it stays within that bound,
  // so `memory - bytes` cannot wrap.
  const unsigned long long memory = ParamIdentMemory()();
  unsigned long long bytes = 0;  // what the entries read so far take
  for (const std::string& raw : lines) {
    const std::string line = TrimText(raw);
    // After trimming, a line that starts with "//" is a comment.
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::vector<std::string> cols = Columns(line);
    if (cols.empty()) continue;
    const std::string first = cols.front();
    int32_t a = 0, b = 0;
    bool ok = false;
    // The first column is a number, a range "a-b" or a range "a..b". "5-7" gives 5 to 7, and
    // "5-7-9" also gives 5 to 7 because only the part up to the second dash is read. A dash is
    // looked for first, so "1..-2" takes the dash path and fails.
    if (const auto dash = first.find('-'); dash != std::string::npos) {
      // The first two parts between the dashes: "-5" has an empty start and is passed over.
      const auto second = first.find('-', dash + 1);
      ok = ToInt(first.substr(0, dash), a) && ToInt(first.substr(dash + 1, second - dash - 1), b);
    } else if (const auto dots = first.find(".."); dots != std::string::npos) {
      ok = ToInt(first.substr(0, dots), a) && ToInt(first.substr(dots + 2), b);
    } else {
      ok = ToInt(first, a);
      b = a;
    }
    // Lines that cannot be read and reversed ranges are skipped silently. The remaining columns
    // become the attributes shared by every number of the range.
    if (!ok || b < a) continue;
    cols.erase(cols.begin());
    // The difference is taken in 64 bits, so the full range -2147483648..2147483647 gives a count
    // of 4294967296 without overflow.
    const unsigned long long count = static_cast<unsigned long long>(int64_t{b} - a + 1);
    const unsigned long long entry = EntryBytes(cols);
    // The division form avoids overflowing count*entry. `entry` is never 0 because it includes
    // sizeof(TParamIdent). A range that does not fit the remaining bound is dropped whole, and
    // later, smaller lines may still be taken.
    if (count > (memory - bytes) / entry) continue;
    bytes += count * entry;
    // n is 64-bit, so a range ending at INT32_MAX stops instead of overflowing.
    for (int64_t n = a; n <= b; ++n) ParamIdents.push_back({static_cast<int32_t>(n), cols});
  }
  return true;
}

// The function object is returned by reference, so assigning to it replaces the bound for all
// later loads. The default computes half the physical memory on each call: 4194304 pages of 4096
// bytes give 8 GiB.
std::function<unsigned long long()>& ParamIdentMemory() {
  static std::function<unsigned long long()> memory = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // Unknown: no bound of its own (the allocation's failure remains).
    return pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) / 2
                                     : ~0ull;
  };
  return memory;
}

// The first pass marks every entry available and collects the addresses of the entries used at
// least once. The second pass marks unavailable every entry sharing any of those addresses, the
// used ones included. A used with {"P1"} and an unused B with {"P1","P2"} both become unavailable,
// while C with {"P3"} stays available.
void TCCodeConfigObject::MarkAvailableIOFunctions() {
  std::vector<std::string> used;
  for (TCCodeIOObject& e : IODescription) {
    e.Available = true;
    if (e.UseCount > 0) used.insert(used.end(), e.UsedAddresses.begin(), e.UsedAddresses.end());
  }
  for (TCCodeIOObject& e : IODescription)
    for (const std::string& a : e.UsedAddresses)
      if (std::find(used.begin(), used.end(), a) != used.end()) e.Available = false;
}

void TCodeGenerator::CheckParamIdentAssignment(bool report, std::vector<std::string>& out) {
  out.clear();
  const model::TBlockList& list = Form.BlockList;
  const auto& idents = Config.ParamIdents;
  // blocks[k] collects the blocks whose effective identifier equals idents[k].Number. The search
  // stops at the first entry of that number, so a repeated number in the file never gets blocks in
  // its later entries.
  std::vector<std::vector<const model::TBlock*>> blocks(idents.size());
  for (int32_t i = 0; i < list.Count(); ++i) {
    const model::TBlock* b = list.Get(i);
    // Blocks without their own identifier are skipped, and so are blocks of type 383, which the
    // signal code calls kSuper. Such blocks still add their numbers to the blocks inside them
    // through BlockPathText.
    if (b->ParamIdent == 0 || b->TypeId == 383) continue;
    const auto [path, total] = BlockPathText(list, *b);
    size_t k = 0;
    while (k < idents.size() && idents[k].Number != total) ++k;
    if (k < idents.size()) {
      blocks[k].push_back(b);
    } else if (report) {
      out.push_back("Fehler: Block '" + path + "' PID " + std::to_string(total) + " ist nicht in '" +
                    Config.ParameterIdentifierFileName + "'!");
    } else if (b->GenerateCode() != 0 && !b->Passive) {
      out.push_back("/* ERROR: variable '" + StructName(*b, i) + "' PID " + std::to_string(total) + " isn't in file " +
                    Config.ParameterIdentifierFileName + " */");
    }
  }
  // Each data line is number;struct name;block name;index;type name, followed by the attributes,
  // e.g. "12;Gain_V4;Gain;4;Gain;fast". The block's own GetIndex is used, not the loop's index.
  auto dataLine = [&](const TParamIdent& p, const model::TBlock& d) {
    const int32_t i = d.GetIndex();
    std::string l = std::to_string(p.Number) + ";" + StructName(d, i) + ";" + d.BlockName + ";" + std::to_string(i) +
                    ";" + d.TypeName;
    for (const std::string& a : p.Attributes) l += ";" + a;
    out.push_back(l);
  };
  for (size_t k = 0; k < idents.size(); ++k) {
    const TParamIdent& p = idents[k];
    // Entries numbered 0 and entries no block uses give no line.
    if (p.Number == 0 || blocks[k].empty()) continue;
    if (report) {
      // In the report a shared PID gets a warning heading, and its blocks are indented under it. A
      // PID used once is listed as a single unindented line.
      if (blocks[k].size() > 1)
        out.push_back("Warnung: PID " + std::to_string(p.Number) + " wird " + std::to_string(blocks[k].size()) +
                      " mal verwendet:");
      for (const model::TBlock* b : blocks[k]) {
        const auto [path, total] = BlockPathText(list, *b);
        out.push_back((blocks[k].size() > 1 ? "\t" : "") + std::string("PID ") + std::to_string(total) + ": " + path);
      }
      continue;
    }
    std::vector<const model::TBlock*> marked;
    for (const model::TBlock* b : blocks[k])
      if (b->GenerateCode() != 0 && !b->Passive) marked.push_back(b);  // a passive block has no structure
    // In the file the warning counts only the blocks that get data lines, so a PID shared with a
    // passive block gives no warning.
    if (marked.size() > 1)
      out.push_back("/* WARNING: PID " + std::to_string(p.Number) + " is used " + std::to_string(marked.size()) +
                    " times! */");
    for (const model::TBlock* b : marked) dataLine(p, *b);
  }
}

// The block is emitted with mode 2 into the cleared body section, and its struct name is looked
// for there. Whatever the body held before is lost, and the emitted lines stay in it afterwards.
bool TCodeGenerator::HasParameterStruct(model::TBlock& block) {
  const int32_t index = block.GetIndex();
  CBody().Lines.clear();
  EmitBlock(index, 2);
  const std::string name = StructName(block, index);
  for (const std::string& l : CBody().Lines)
    if (l.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace velix::codegen
