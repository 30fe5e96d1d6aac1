#include "foundation/RtfPieces.h"

#include "platform/rtl/Cp1252.h"

#include <cmath>

namespace velix {

namespace {

// Nearest integer, halves to the even neighbour.
long Nearest(double v) { return std::lrint(v); }

// A length or spacing of 32-bit floats times its factor: the product is exact in a double, so the
// nearest integer is that of the true product, not of a product first cut to 24 bits.
long NearestOfProduct(float v, double factor) { return Nearest(static_cast<double>(v) * factor); }

std::string Numbered(const char* word, long value) { return word + std::to_string(value) + " "; }

void AppendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// Appends the RTF form of each character: one Windows-1252 has as its byte, through `byteForm`
// (so callers choose which bytes they escape); one the code page lacks as "\uN?", N being its
// UTF-16 unit as a signed 16-bit number (two for a character beyond 16 bits) and "?" what a
// reader without Unicode shows. A byte that is no UTF-8 stands for itself, as a Windows-1252 one.
template <class TByteForm>
std::string RtfChars(std::string_view text, TByteForm byteForm) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = rtl::DecodeUtf8At(text, i, cp);
    const int byte = len == 0 ? static_cast<unsigned char>(text[i]) : rtl::Cp1252ByteOf(cp);
    i += len == 0 ? 1 : len;
    if (byte >= 0) {
      byteForm(out, static_cast<unsigned char>(byte));
      continue;
    }
    const auto unit = [&out](char32_t u) {
      out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "?";
    };
    if (cp > 0xFFFF) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

}  // namespace

std::string RtfFontTable(std::string_view fontName) {
  // A ";" ends the table entry, and RTF has no escape for it: a name keeps every other letter.
  std::string name;
  for (const char c : fontName)
    if (c != ';') name += c;
  return "{\\fonttbl{\\f0\\fnil " + RtfEscape(name) + ";}}\\f0";
}

std::string RtfFontSize(int32_t points) { return Numbered("\\fs", 2L * points); }
std::string RtfBold(bool on) { return on ? "\\b " : "\\b0 "; }
std::string RtfItalic(bool on) { return on ? "\\i " : "\\i0 "; }
std::string RtfLineBreak() { return "\\line "; }
std::string RtfPar() { return "\\par \r\n"; }
std::string RtfPard() { return "\\pard "; }
std::string RtfCenter() { return "\\qc "; }
std::string RtfSpaceBefore(float lines) { return Numbered("\\sb", NearestOfProduct(lines, 240)); }
std::string RtfTabStop(float cm) { return Numbered("\\tx", NearestOfProduct(cm, 567)); }
std::string RtfFirstIndent(float cm) { return Numbered("\\fi", NearestOfProduct(cm, 567)); }
std::string RtfLeftIndent(float cm) { return Numbered("\\li", NearestOfProduct(cm, 567)); }
std::string RtfBox() { return "\\box\\brdrsh\\brdrs\\brdrw15\\brsp20 "; }

std::string RtfText(std::string_view text) {
    return RtfChars(text, [](std::string& out, unsigned char byte) {
        if (byte >= 128) {
            AppendHexEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
    });
}

std::string RtfTableHead(const std::vector<float>& widthsCm, float gapCm) {
    const long gap = NearestOfProduct(gapCm, 567);
    std::string out = "\r\n\\par \\trowd \\trgaph" + std::to_string(gap) + "\\trleft" + std::to_string(gap);
    // The column edges are a running sum held as a 32-bit float.
    float sum = 0;
    for (const float width : widthsCm) {
        sum = sum + width * 567.0f;
        out += "\\cellx" + std::to_string(Nearest(sum));
    }
    out += "\\intbl \r\n";
    return out;
}

std::string RtfTableCells(std::string_view text) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        out += text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        out += "\\cell ";
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return out;
}

std::string RtfCell() { return "\\cell "; }
std::string RtfRow() { return "\\row \r\n\\intbl  "; }
std::string RtfTableEnd() { return "\\row \\pard\\par \r\n"; }

std::string RtfEscape(std::string_view text) {
    return RtfChars(text, [](std::string& out, unsigned char byte) {
        const auto c = static_cast<char>(byte);
        if (byte >= 128) {
            AppendHexEscape(out, byte);
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 && c != '\t') {
            // A reader skips line ends and other control bytes written as they are.
            AppendHexEscape(out, byte);
        } else {
            out += c;
        }
    });
}

}  // namespace velix
