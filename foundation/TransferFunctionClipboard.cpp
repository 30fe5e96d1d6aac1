#include "foundation/TransferFunctionClipboard.h"

#include "foundation/MessageBoxes.h"
#include "foundation/RunTimeErrors.h"
#include "platform/rtl/RealText.h"

#include <vector>

namespace velix {

namespace {

constexpr const char* kLineEnd = "\n\r";
// The most lines a text can need: head, two degrees, 21 + 21 coefficients and the extra value.
constexpr size_t kMaxNeededLines = 3 + 2 * (TTransFctData::kMaxDegree + 1) + 1;

// Lines as the reader takes them: everything before a line feed; the line feed and the one
// character after it (one UTF-8 sequence, however many bytes it takes) are passed over. The
// whole text is read, not a fixed number of characters: a long copy of a high degree must paste
// back, and a number cut off at a character count would be read as another number. Lines beyond
// those a text can need are not looked at.
std::vector<std::string> SplitClipboardLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size() && lines.size() < kMaxNeededLines) {
        const size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, lf - pos));
        pos = lf + 1;
        if (pos < text.size()) ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return lines;
}

int32_t ToInteger(const std::string& line) {
    // The program's number parser: leading blanks pass, anything after the number fails.
    long long value = 0;
    if (!rtl::ParseInteger(line, value) || value < INT32_MIN || value > INT32_MAX)
        throw EConvertError("'" + line + "' ist kein gültiger Integerwert");
    return static_cast<int32_t>(value);
}

long double ToReal(const std::string& line) {
    long double value = 0;
    if (!rtl::ParseReal(line, value)) throw EConvertError("'" + line + "' ist kein gültiger Gleitkommawert");
    return value;
}

}  // namespace

std::string TransferFunctionToClipboardText(const TTransFctData& data) {
    if (!data.DegreesFit() || !data.ValuesFinite()) return {};
    std::string text = std::string(kTransferFunctionClipboardHeader) + kLineEnd;
    text += std::to_string(data.m) + kLineEnd;
    text += std::to_string(data.n) + kLineEnd;
    for (int32_t i = 0; i <= data.m; ++i) text += rtl::GeneralRealText(data.b[static_cast<size_t>(i)]) + kLineEnd;
    for (int32_t i = 0; i <= data.n; ++i) text += rtl::GeneralRealText(data.a[static_cast<size_t>(i)]) + kLineEnd;
    text += rtl::GeneralRealText(data.Extra) + kLineEnd;
    return text;
}

TClipboardParse ParseTransferFunctionClipboardText(std::string_view text, TTransFctData& data) {
    if (text.find('\n') == std::string_view::npos) return TClipboardParse::Refused;
    const std::vector<std::string> lines = SplitClipboardLines(text);
    if (lines.empty() || lines[0] != kTransferFunctionClipboardHeader) return TClipboardParse::Refused;
    // Lines are converted in their order, so a line that is no number raises its conversion error
    // even when the text ends early; a line that is missing when it is needed refuses the text.
    size_t line = 1;
    const auto more = [&] { return line < lines.size(); };
    TTransFctData read;
    if (!more()) return TClipboardParse::Refused;
    read.m = ToInteger(lines[line++]);
    if (!more()) return TClipboardParse::Refused;
    read.n = ToInteger(lines[line++]);
    // Only a degree beyond the record's arrays is refused; a negative one reads no coefficient.
    if (read.m > TTransFctData::kMaxDegree || read.n > TTransFctData::kMaxDegree) return TClipboardParse::Refused;
    for (int32_t i = 0; i <= read.m; ++i) {
        if (!more()) return TClipboardParse::Refused;
        read.b[static_cast<size_t>(i)] = ToReal(lines[line++]);
    }
    for (int32_t i = 0; i <= read.n; ++i) {
        if (!more()) return TClipboardParse::Refused;
        read.a[static_cast<size_t>(i)] = ToReal(lines[line++]);
    }
    if (!more()) return TClipboardParse::Refused;
    read.Extra = ToReal(lines[line]);
    data = read;
    return TClipboardParse::Ok;
}

bool PasteTransferFunctionFromClipboard(TUiServices& ui, const std::optional<std::string>& clipboardText,
                                        TTransFctData& data) {
    if (clipboardText && ParseTransferFunctionClipboardText(*clipboardText, data) == TClipboardParse::Ok) return true;
    MsgBoxIds(ui, 1190, 1007, MB_ICONERROR);
    return false;
}

}  // namespace velix
