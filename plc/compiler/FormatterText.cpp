// The text the formatter writes from its line records.
#include <algorithm>
#include <array>
#include <map>

#include "plc/compiler/Formatter.h"

namespace velix::plc {
namespace {

constexpr const char* kCrLf = "\r\n";
// Indexed by TAWLDecl::section: entry 0 is empty, so declaration and comment-only lines carry no
// keyword.
constexpr std::array<const char*, 6> kSectionKeywords = {"", "VAR", "VAR  CONSTANT", "VAR_INPUT",
                                                         "VAR_OUTPUT", "END_VAR"};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ToUpper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), Upper);
  return s;
}

// Drops bytes up to 32 at both ends; bytes above 127 stay.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// Spaces from used up to width: Pad(8, 5) gives three, Pad(4, 6) none.
std::string Pad(size_t width, size_t used) { return std::string(width > used ? width - used : 0, ' '); }

struct Widths {
  size_t names = 0, type = 0, initial = 0;
};

// Widest fields of the records in [from, to) except the END_VAR line; a closed section adds two,
// so names a and count give a names width of 7.
Widths BlockWidths(const std::vector<TAWLDecl>& items, size_t from, size_t to, bool endsWithEndVar) {
  Widths w;
  for (size_t i = from; i < to; ++i) {
    if (items[i].section == 5) continue;
    w.names = std::max(w.names, items[i].names.size());
    w.type = std::max(w.type, items[i].type.size());
    w.initial = std::max(w.initial, items[i].initial.size());
  }
  if (endsWithEndVar) {
    w.names += 2;
    w.type += 2;
    w.initial += 2;
  }
  return w;
}

// A section line gets its keyword and comment only; a record with names gets aligned names, type,
// optional initial value, ';' and then its comment.
std::string DeclLine(const TAWLDecl& d, const Widths& w) {
  std::string s = kSectionKeywords[static_cast<size_t>(std::clamp(d.section, 0, 5))];
  if (!d.names.empty()) {
    s += "    " + d.names + Pad(w.names, d.names.size()) + ": " + d.type;
    if (!d.initial.empty()) s += Pad(w.type, d.type.size()) + " := " + d.initial;
    s += ";";
    if (!d.comment.empty()) {
      if (d.type.empty()) s += Pad(w.type, 0);
      if (d.initial.empty()) s += Pad(w.initial, 0);
    }
  }
  return s + d.comment + kCrLf;
}

}  // namespace

// Compares the part before the first '.' case-insensitively with every trimmed, comma-separated
// name of all records, a header's program name too, and returns the first match as declared plus
// the upper-cased suffix: motor.q with Motor gives Motor.Q; with no match the name stays as given.
std::string TAWLDeclList::FindDeclaredName(const std::string& name) const {
  const size_t dot = name.find('.');
  const std::string part = name.substr(0, dot);
  const std::string suffix = dot == std::string::npos ? std::string() : ToUpper(name.substr(dot));
  const std::string key = ToUpper(part);
  for (const TAWLDecl& d : items) {
    size_t start = 0;
    while (start <= d.names.size()) {
      size_t comma = d.names.find(',', start);
      if (comma == std::string::npos) comma = d.names.size();
      const std::string declared = Trim(d.names.substr(start, comma - start));
      if (!declared.empty() && ToUpper(declared) == key) return declared + suffix;
      start = comma + 1;
    }
  }
  return name;
}

// A header first writes the records before it unaligned; each END_VAR record closes a block
// aligned over the records since the last written one, then an empty line; trailing records align
// without the extra gap, and an empty line ends the declarations.
std::string TAWLDeclList::GetText() const {
  std::string out;
  size_t written = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].header != 0) {
      for (size_t j = written; j < i; ++j) out += DeclLine(items[j], Widths{});
      out += "PROGRAM " + items[i].names + items[i].comment + kCrLf;
      written = i + 1;
    } else if (items[i].section == 5) {
      const Widths w = BlockWidths(items, written, i + 1, true);
      for (size_t j = written; j <= i; ++j) out += DeclLine(items[j], w);
      out += kCrLf;
      written = i + 1;
    }
  }
  const Widths w = BlockWidths(items, written, items.size(), false);
  for (size_t j = written; j < items.size(); ++j) out += DeclLine(items[j], w);
  return out + kCrLf;
}

// Column widths are maxima over all lines plus a gap of two, the label column at least 5: a
// longest label Loop1: gives 8, no label gives 5.
std::string TAWLSrcList::GetText() const {
  size_t labelWidth = 0, instrWidth = 0, operandWidth = 0;
  std::map<std::string, std::string> labels;  // upper case -> as defined (the first definition)
  for (const TAWLSrcLine& l : items) {
    labelWidth = std::max(labelWidth, l.label.size());
    instrWidth = std::max(instrWidth, l.instruction.size());
    operandWidth = std::max(operandWidth, l.operand.size());
    if (!l.label.empty()) {
      const std::string name = l.label.substr(0, l.label.size() - 1);
      labels.emplace(ToUpper(name), name);
    }
  }
  labelWidth = std::max<size_t>(labelWidth + 2, 5);
  instrWidth += 2;
  operandWidth += 2;

  std::string out;
  for (const TAWLSrcLine& l : items) {
    if (l.endKeyword != 0 && l.label.empty() && l.operand.empty()) {
      out += std::string("END_PROGRAM") + kCrLf;  // the record's own line follows
    } else if (l.endKeyword != 0) {
      // A label or an operand stays on the END_PROGRAM line: on a line of their own the label
      // would mark the next instruction and the operand would be no statement, so the program
      // would compile differently once formatted.
      std::string s = l.label.empty() ? std::string() : l.label + Pad(labelWidth, l.label.size());
      s += "END_PROGRAM";
      if (!l.operand.empty()) s += " " + l.operand;
      // Aligns the comment with the others: widths 5, 5 and 6 put it after 16 characters; a longer
      // line still gets one space.
      if (!l.comment.empty()) s += Pad(labelWidth + instrWidth + operandWidth, s.size() + 1) + " " + l.comment;
      out += s + kCrLf;
      continue;
    }
    std::string operand = l.operand;
    // Any instruction containing JMP gets its label operand in the spelling of the label's first
    // definition: loop with Loop: becomes Loop.
    if (l.instruction.find("JMP") != std::string::npos) {
      auto it = labels.find(ToUpper(operand));
      if (it != labels.end()) operand = it->second;
    }
    out += l.label + Pad(labelWidth, l.label.size()) + l.instruction + Pad(instrWidth, l.instruction.size()) + operand;
    if (!l.comment.empty()) out += Pad(operandWidth, operand.size()) + l.comment;
    out += kCrLf;
  }
  return out;
}

}  // namespace velix::plc
