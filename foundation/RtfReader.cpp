// The RTF reader of the built-in viewer.
#include "foundation/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/rtl/Cp1252.h"

namespace velix {

namespace {

struct TState {
  bool Bold = false, Italic = false, Skip = false;
  int HalfPoints = 24;
  int UnicodeSkip = 1;
};

bool IsSkippedDestination(std::string_view w) {
  static constexpr std::string_view kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict",
                                                  "header",  "footer",   "headerl",    "headerr", "footerl",
                                                  "footerr", "object",   "listtable",  "listoverridetable",
                                                  "rsidtbl", "generator", "xmlnstbl",  "themedata"};
  for (std::string_view s : kSkipped)
    if (w == s) return true;
  return false;
}

// "\uN" is a signed 16-bit number: a negative N, or one beyond the 16 bits, names the UTF-16
// unit N modulo 65536.
char16_t Utf16Unit(long n) { return static_cast<char16_t>(((n % 65536) + 65536) % 65536); }

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

class TParser {
 public:
  explicit TParser(std::string_view in) : in_(in) {}

  TRtfDocument Run() {
    states_.push_back({});
    while (pos_ < in_.size()) Step();
    // A document that ends inside a table row ends the row: no line break is added to its cell.
    if (!inTable_) EndParagraph(false);
    CloseTable();
    return std::move(doc_);
  }

 private:
  TState& S() { return states_.back(); }

  void Step() {
    const char c = in_[pos_++];
    if (c == '{') {
      states_.push_back(S());
      afterGroupOpen_ = true;
      return;
    }
    const bool first = afterGroupOpen_;
    afterGroupOpen_ = false;
    if (c == '}') {
      if (states_.size() > 1) states_.pop_back();
      return;
    }
    if (c == '\\') {
      Control(first);
      return;
    }
    if (c == '\r' || c == '\n') return;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      Text(std::string(1, c));
      return;
    }
    // A byte of 128 and above standing as it is: a whole UTF-8 character is kept, any other is
    // a Windows-1252 byte as in "\'hh", so the text stays UTF-8.
    const std::size_t len = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    std::size_t k = 1;
    while (k < len && pos_ - 1 + k < in_.size() && (static_cast<unsigned char>(in_[pos_ - 1 + k]) & 0xC0) == 0x80) ++k;
    const std::string whole(in_.substr(pos_ - 1, k));
    char32_t cp = len == 2 ? byte & 0x1F : len == 3 ? byte & 0x0F : byte & 0x07;
    for (std::size_t i = 1; i < k; ++i) cp = (cp << 6) | (static_cast<unsigned char>(whole[i]) & 0x3F);
    const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (len != 0 && k == len && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
      pos_ += len - 1;
      Text(whole);
      return;
    }
    Text(rtl::Cp1252ToUtf8(std::string(1, c)));
  }

  void Control(bool firstInGroup) {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      if (c == '\'' && pos_ + 2 <= in_.size()) {
        const std::string hex(in_.substr(pos_, 2));
        pos_ += 2;
        Text(rtl::Cp1252ToUtf8(std::string(1, static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)))));
      } else if (c == '*') {
        S().Skip = true;
      } else if (c == '~') {
        Text("\xC2\xA0");
      } else if (c == '\\' || c == '{' || c == '}') {
        Text(std::string(1, c));
      } else if (c == '\r' || c == '\n') {
        EndParagraph(true);
      }
      return;
    }
    size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    const std::string word(in_.substr(start, pos_ - start));
    bool hasParam = false;
    long param = 0;
    start = pos_;
    if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
      ++pos_;
      while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      param = std::strtol(std::string(in_.substr(start, pos_ - start)).c_str(), nullptr, 10);
      hasParam = true;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Word(word, hasParam, param, firstInGroup);
  }

  void Word(const std::string& w, bool hasParam, long param, bool firstInGroup) {
    if (IsSkippedDestination(w) && firstInGroup) {
      S().Skip = true;
      return;
    }
    if (S().Skip) return;
    const bool on = !hasParam || param != 0;
    if (w == "par") EndParagraph(true);
    else if (w == "pard") centred_ = false, inTable_ = false, format_ = {};
    else if (w == "plain") S().Bold = S().Italic = false, S().HalfPoints = 24;
    else if (w == "qc") centred_ = true;
    else if (w == "li" && hasParam) format_.LeftIndent = static_cast<int>(param);
    else if (w == "fi" && hasParam) format_.FirstIndent = static_cast<int>(param);
    else if (w == "ri" && hasParam) format_.RightIndent = static_cast<int>(param);
    else if (w == "sb" && hasParam) format_.SpaceBefore = static_cast<int>(param);
    else if (w == "tx" && hasParam) format_.TabStops.push_back(static_cast<int>(param));
    else if (w == "ql" || w == "qj" || w == "qr") centred_ = false;
    else if (w == "b") S().Bold = on;
    else if (w == "i") S().Italic = on;
    else if (w == "fs" && hasParam && param > 0) S().HalfPoints = static_cast<int>(param);
    else if (w == "line") Text("\n");
    else if (w == "tab") Text("\t");
    else if (w == "intbl") inTable_ = true;
    else if (w == "trowd") inTable_ = true;
    // The block documentation ends its number and its parameters with a cell mark also when it
    // writes no table: outside a table row the mark separates like a tab.
    else if (w == "cell") inTable_ ? EndCell() : Text("\t");
    // A row mark where no table is open and no cell is pending ends nothing.
    else if (w == "row") {
      if (inTable_ || !row_.empty() || !cell_.empty()) EndRow();
    }
    else if (w == "uc" && hasParam) S().UnicodeSkip = static_cast<int>(param);
    else if (w == "u" && hasParam) Unicode(param);
    else if (w == "emdash") Text("\xE2\x80\x94");
    else if (w == "endash") Text("\xE2\x80\x93");
    else if (w == "bullet") Text("\xE2\x80\xA2");
  }

  void Unicode(long code) {
    char32_t c = Utf16Unit(code);
    SkipFallback();
    // A character beyond the 16 bits comes as two units, each with its own fallback; a unit
    // of such a pair standing alone reads as the replacement character.
    if (IsHighSurrogate(c)) {
      const size_t at = pos_;
      long next = 0;
      if (ReadUnicodeWord(next) && IsLowSurrogate(Utf16Unit(next))) {
        c = 0x10000 + ((c - 0xD800) << 10) + (Utf16Unit(next) - 0xDC00);
        SkipFallback();
      } else {
        pos_ = at;
      }
    }
    std::string s;
    rtl::AppendUtf8(s, c);
    Text(s);
  }

  // The characters standing in for a "\uN" character in readers without Unicode.
  void SkipFallback() {
    for (int k = 0; k < S().UnicodeSkip && pos_ < in_.size(); ++k) {
      if (in_[pos_] == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'') pos_ = std::min(pos_ + 4, in_.size());
      else if (in_[pos_] == '{' || in_[pos_] == '}') break;
      else ++pos_;
    }
  }

  // A "\uN" word right at the read position: N read and passed over with its delimiting blank.
  bool ReadUnicodeWord(long& n) {
    if (pos_ >= in_.size() || in_.substr(pos_, 2) != "\\u") return false;
    size_t end = pos_ + 2;
    if (end < in_.size() && in_[end] == '-') ++end;
    const size_t digits = end;
    while (end < in_.size() && std::isdigit(static_cast<unsigned char>(in_[end]))) ++end;
    if (end == digits) return false;
    n = std::strtol(std::string(in_.substr(pos_ + 2, end - pos_ - 2)).c_str(), nullptr, 10);
    pos_ = end < in_.size() && in_[end] == ' ' ? end + 1 : end;
    return true;
  }

  void Text(const std::string& text) {
    if (S().Skip) return;
    TRtfRuns& runs = inTable_ ? cell_ : paragraph_;
    if (!inTable_) CloseTable();
    if (!runs.empty() && runs.back().Bold == S().Bold && runs.back().Italic == S().Italic &&
        runs.back().HalfPoints == S().HalfPoints) {
      runs.back().Text += text;
      return;
    }
    runs.push_back({text, S().Bold, S().Italic, S().HalfPoints});
  }

  void EndParagraph(bool always) {
    if (inTable_) {
      Text("\n");
      return;
    }
    if (!always && paragraph_.empty()) return;
    CloseTable();
    doc_.Blocks.push_back(Paragraph());
  }

  // The collected text as a paragraph with the paragraph format in force.
  TRtfBlock Paragraph() {
    TRtfBlock b = format_;
    b.Runs = std::move(paragraph_);
    b.Centred = centred_;
    paragraph_.clear();
    return b;
  }

  void EndCell() {
    row_.push_back(std::move(cell_));
    cell_.clear();
  }

  void EndRow() {
    if (!cell_.empty()) EndCell();
    table_.push_back(std::move(row_));
    row_.clear();
  }

  void CloseTable() {
    if (!row_.empty() || !cell_.empty()) EndRow();
    if (table_.empty()) return;
    if (!paragraph_.empty()) doc_.Blocks.push_back(Paragraph());  // text before the table stays before it
    TRtfBlock b;
    b.Rows = std::move(table_);
    doc_.Blocks.push_back(std::move(b));
    table_.clear();
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::vector<TState> states_;
  bool afterGroupOpen_ = false;
  bool centred_ = false, inTable_ = false;
  TRtfBlock format_;  // indents, spacing and tab stops until the next "\pard"
  TRtfRuns paragraph_, cell_;
  std::vector<TRtfRuns> row_;
  std::vector<std::vector<TRtfRuns>> table_;
  TRtfDocument doc_;
};

std::string RunsText(const TRtfRuns& runs) {
  std::string s;
  for (const TRtfRun& r : runs) s += r.Text;
  return s;
}

}  // namespace

std::string TRtfDocument::PlainText() const {
  std::string out;
  for (const TRtfBlock& b : Blocks) {
    if (b.Rows.empty()) {
      out += RunsText(b.Runs) + "\n";
      continue;
    }
    for (const auto& row : b.Rows) {
      for (size_t c = 0; c < row.size(); ++c) out += (c ? "\t" : "") + RunsText(row[c]);
      out += "\n";
    }
  }
  return out;
}

TRtfDocument ParseRtf(std::string_view bytes) { return TParser(bytes).Run(); }

}  // namespace velix
