/*
 * Implements Format in one pass over the format text. Literal runs are copied, "%%" becomes "%",
 * and every other "%" is parsed as optional "-", width, optional precision and a type letter.
 * Arguments are taken in order from the list, with any "*" argument taken before the value's. Real
 * conversions delegate to RealText. Widths count UTF-8 characters, not bytes, and every misuse
 * throws FormatError.
 */
#include "platform/rtl/Format.h"

#include <algorithm>

#include "platform/rtl/RealText.h"

namespace velix::rtl {
namespace {

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" has two bytes but counts
// once.
size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The first `count` characters of utf8.
std::string_view FirstChars(std::string_view utf8, size_t count) {
  // Stops at the lead byte of the character with index count, so a character is never split. For
  // "aéb" and 2, the lead bytes are at 0, 1 and 3, giving "aé". Fewer characters return the whole
  // text.
  size_t i = 0;
  for (size_t seen = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return utf8.substr(0, i);
}

class Formatter {
 public:
  // next_ points into the list's array, which lives for the Format call that owns this object.
  Formatter(std::string_view fmt, std::initializer_list<FormatArg> args)
      : fmt_(fmt), args_(args), next_(args.begin()) {}

  std::string Run() {
    std::string out;
    for (size_t i = 0; i < fmt_.size();) {
      const size_t pct = fmt_.find('%', i);
      // With no further "%", npos copies the rest of the text.
      out.append(fmt_.substr(i, pct == std::string_view::npos ? std::string_view::npos : pct - i));
      if (pct == std::string_view::npos) break;
      i = pct + 1;
      if (i < fmt_.size() && fmt_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Conversion advances i past the specification.
      out += Conversion(i);
    }
    return out;
  }

 private:
  // Each call consumes one argument, so "*" widths and precisions use up arguments in text order.
  const FormatArg& NextArg() {
    if (next_ == args_.end()) throw FormatError("Format '" + std::string(fmt_) + "': too few arguments");
    return *next_++;
  }

  [[noreturn]] void Invalid() {
    throw FormatError("Format '" + std::string(fmt_) + "' invalid or incompatible with argument");
  }

  // Width or precision at fmt_[i]: digits, "*" or nothing (-1).
  int Number(size_t& i) {
    if (i < fmt_.size() && fmt_[i] == '*') {
      ++i;
      const FormatArg& a = NextArg();
      if (a.kind() != FormatArg::Kind::Integer) Invalid();
      // A negative value counts as absent (-1). Values are capped at 100000 to bound the padding.
      return a.integer() < 0 ? -1 : static_cast<int>(a.integer() > 100000 ? 100000 : a.integer());
    }
    int n = -1;
    for (; i < fmt_.size() && fmt_[i] >= '0' && fmt_[i] <= '9'; ++i)
      n = std::min(100000, std::max(n, 0) * 10 + (fmt_[i] - '0'));
    return n;
  }

  std::string Conversion(size_t& i) {
    // "-" left-justifies: the text is padded on the right up to the width.
    const bool left = i < fmt_.size() && fmt_[i] == '-';
    if (left) ++i;
    const int width = Number(i);
    int precision = -1;
    if (i < fmt_.size() && fmt_[i] == '.') {
      ++i;
      const bool star = i < fmt_.size() && fmt_[i] == '*';
      precision = Number(i);
      if (precision < 0 && !star) precision = 0;  // "." without digits
    }
    // A "%" at the end of the text has no type letter.
    if (i >= fmt_.size()) Invalid();
    const char type = fmt_[i++];
    std::string text = Convert(type, precision, NextArg());
    const size_t n = CharCount(text);
    // Width is compared with characters, not bytes, so UTF-8 text pads correctly.
    if (width > 0 && n < static_cast<size_t>(width)) {
      const size_t pad = static_cast<size_t>(width) - n;
      if (left)
        text.append(pad, ' ');
      else
        text.insert(0, pad, ' ');
    }
    return text;
  }

  std::string Convert(char type, int precision, const FormatArg& a) {
    const bool isInt = a.kind() == FormatArg::Kind::Integer;
    // Setting bit 0x20 folds ASCII upper case to lower, so "%D" and "%d" agree.
    switch (type | 0x20) {
      case 'd': {
        if (!isInt) Invalid();
        const long long v = a.integer();
        std::string digits = std::to_string(v);
        // The minus sign is removed so that precision zeros go between sign and digits: -5 with
        // "%.3d" gives "-005".
        if (v < 0) digits.erase(0, 1);
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return v < 0 ? "-" + digits : digits;
      }
      case 'x': {
        if (!isInt) Invalid();
        unsigned long long v = static_cast<unsigned long long>(a.integer());
        // A 32-bit -1 gives "FFFFFFFF"; a 64-bit one gives 16 F's.
        if (a.narrow()) v &= 0xFFFFFFFFull;
        std::string digits;
        // do-while so that zero still yields "0".
        do {
          digits.insert(digits.begin(), "0123456789ABCDEF"[v & 15]);
          v >>= 4;
        } while (v != 0);
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return digits;
      }
      case 'g':
      case 'e':
      case 'f': {
        if (a.kind() == FormatArg::Kind::Text) Invalid();
        const long double x = isInt ? static_cast<long double>(a.integer()) : a.real();
        const char t = static_cast<char>(type | 0x20);
        // A missing precision is 15 for g and e, and 2 for f.
        if (t == 'g') return GeneralText(x, precision < 0 ? 15 : precision);
        if (t == 'e') return ScientificText(x, precision < 0 ? 15 : precision);
        return FixedText(x, precision < 0 ? 2 : precision);
      }
      case 's': {
        if (a.kind() != FormatArg::Kind::Text) Invalid();
        if (precision >= 0) return std::string(FirstChars(a.text(), static_cast<size_t>(precision)));
        return std::string(a.text());
      }
      default:
        // Invalid never returns, so no value follows.
        Invalid();
    }
  }

  std::string_view fmt_;
  std::initializer_list<FormatArg> args_;
  // The iterator of an initializer_list is a const pointer into its array.
  const FormatArg* next_;
};

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  return Formatter(fmt, args).Run();
}

}  // namespace velix::rtl
