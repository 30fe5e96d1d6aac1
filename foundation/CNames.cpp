#include "foundation/CNames.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Cp1252.h"

#include <utility>

namespace velix {

namespace {

// Windows-1252 bytes and their tokens, in the order they are replaced. Tokens hold only letters,
// digits and "_", so no later replacement touches an earlier result.
const std::pair<const char*, const char*> kTokens[] = {
    {"\xE4", "ae"},      {"\xC4", "Ae"},       {"\xFC", "ue"},     {"\xDC", "Ue"},
    {"\xF6", "oe"},      {"\xD6", "Oe"},       {"\xDF", "ss"},     {"\\", "_bk_"},
    {"/", "_div_"},      {"#", "_cr_"},        {"*", "_mul_"},     {"+", "_pl_"},
    {"~", "_tilde_"},    {"-", "_mi_"},        {".", "_pkt_"},     {",", "_co_"},
    {":", "_col_"},      {";", "_sem_"},       {"?", "_quest_"},   {"\xA7", "_phr_"},
    {"$", "_phr_"},      {"\"", "_da_"},       {"!", "_not_"},     {"&", "_and_"},
    {"|", "_or_"},       {"(", "_b_"},         {")", "_e_"},       {"[", "_b2_"},
    {"]", "_e2_"},       {"{", "_bl_"},        {"}", "_el_"},      {"=", "_eq_"},
    {"^", "_pt_"},       {">", "_gr_"},        {"<", "_le_"},      {"\xB0", "_deg_"},
    {"@", "at"},         {"%", "_perc_"},      {" ", "_"},         {"`", "_grav_"},
    {"'", "_apost_"},    {"\xB2", "_pt2_"},    {"\xB3", "_pt3_"},  {"\xB5", "_mue_"},
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// Index just past the bracket that closes the one opening at start; text.size() when none does.
size_t MatchingClose(std::string_view text, size_t start) {
    int depth = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i + 1;
    }
    return text.size();
}

// Start of the left operand that ends at the end of left.
size_t LeftOperandStart(std::string_view left) {
    if (left.empty()) return 0;
    size_t start = left.size();
    const char last = left.back();
    if (last == ')') {
        int depth = 0;
        size_t i = left.size();
        while (i > 0) {
            --i;
            if (left[i] == ')') ++depth;
            if (left[i] == '(' && --depth == 0) break;
        }
        start = depth == 0 ? i : 0;  // an unmatched ")" takes everything before the "^"
        while (start > 0 && IsIdentChar(left[start - 1])) --start;
    } else if (IsDigit(last) || last == '.') {
        while (start > 0) {
            const char c = left[start - 1];
            if (IsIdentChar(c) || c == '.') {
                --start;
            } else if ((c == '+' || c == '-') && start >= 3 && (left[start - 2] == 'e') &&
                       (IsDigit(left[start - 3]) || left[start - 3] == '.')) {
                --start;  // the signed exponent of a number such as 2.5e-3 belongs to it
            } else {
                break;
            }
        }
    } else if (IsIdentChar(last)) {
        while (start > 0 && IsIdentChar(left[start - 1])) --start;
    }
    // A minus in front of a number where the evaluator reads a sign (at the start, or after
    // "(" and a function name) belongs to the number, so -2^2 is (-2)^2; in front of a name or
    // a bracket it stays a negation of the whole power.
    if (start < left.size() && (IsDigit(left[start]) || left[start] == '.')) {
        size_t i = start;
        while (i > 0 && left[i - 1] == ' ') --i;
        if (i > 0 && left[i - 1] == '-') {
            size_t j = i - 1;
            while (j > 0 && left[j - 1] == ' ') --j;
            if (j == 0 || left[j - 1] == '(') start = i - 1;
        }
    }
    return start;
}

// Length of the number at the start of text by the number parser's rules: sign, digits,
// point and fraction, exponent.
size_t NumberPrefix(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

// Length of the right operand at the start of right.
size_t RightOperandLength(std::string_view right) {
    if (right.empty()) return 0;
    const char first = right.front();
    if (first == '(') return MatchingClose(right, 0);
    if (first == '+' || first == '-' || first == '.' || IsDigit(first)) return NumberPrefix(right);
    if (IsLetter(first) || first == '_') {
        size_t i = 0;
        while (i < right.size() && IsIdentChar(right[i])) ++i;
        if (i < right.size() && right[i] == '(') i = MatchingClose(right, i);
        return i;
    }
    return 0;
}

// The name's Windows-1252 bytes, a letter the code page lacks given as 0x81 (a byte no letter of
// the code page has and no token holds), so that it ends as "_" like every other non-ASCII
// letter and not as the "?" a typed question mark stands for.
std::string Cp1252ForIdentifier(std::string_view name) {
    std::string text;
    for (size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const size_t n = rtl::DecodeUtf8At(name, i, cp);
        if (n == 0) {  // a stray byte stands for itself
            text += name[i++];
            continue;
        }
        const int byte = rtl::Cp1252ByteOf(cp);
        text += static_cast<char>(byte >= 0 ? byte : 0x81);
        i += n;
    }
    return text;
}

}  // namespace

std::string MakeCIdentifier(std::string_view name) {
    std::string text = Cp1252ForIdentifier(name);
    for (const auto& [from, to] : kTokens) text = ReplaceAll(text, from, to);
    if (!text.empty() && IsDigit(text.front())) text.insert(text.begin(), '_');
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 128) c = '_';
    return text;
}

// Every `word` standing alone (no identifier character on either side) replaced by `with`.
std::string ReplaceWord(const std::string& text, const std::string& word, const std::string& with) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool alone = (at == 0 || !IsIdentChar(text[at - 1])) &&
                           (at + word.size() == text.size() || !IsIdentChar(text[at + word.size()]));
        if (!alone) continue;
        out += text.substr(from, at - from) + with;
        from = at + word.size();
    }
    return out + text.substr(from);
}

// Whether the text at [from, to) is an operand of "/" (blanks and brackets between).
bool BesideDivision(const std::string& text, size_t from, size_t to) {
    while (from > 0 && (text[from - 1] == ' ' || text[from - 1] == '(')) --from;
    while (to < text.size() && (text[to] == ' ' || text[to] == ')')) ++to;
    return (from > 0 && text[from - 1] == '/') || (to < text.size() && text[to] == '/');
}

// Every number of the text followed by `suffix` (digits, point, exponent; not the digits of a
// name such as x1). A whole number becomes a real ("4" as "4.") when a suffix is given and
// beside a division, which the evaluator forms on reals (1/2 is 0.5, not C's 0).
std::string SuffixNumbers(const std::string& text, std::string_view suffix) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool starts = (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) &&
                            (i == 0 || !IsIdentChar(text[i - 1]));
        if (!starts) {
            out += c, ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && (IsDigit(text[j]) || text[j] == '.')) ++j;
        if (j < text.size() && text[j] == 'e') {
            size_t k = j + 1;
            if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
            if (k < text.size() && IsDigit(text[k])) {
                while (k < text.size() && IsDigit(text[k])) ++k;
                j = k;
            }
        }
        const std::string number = text.substr(i, j - i);
        out += number;
        if (number.find_first_of(".e") == std::string::npos && (!suffix.empty() || BesideDivision(text, i, j))) out += '.';
        out += suffix;
        i = j;
    }
    return out;
}

std::string FormulaToCExpression(std::string_view formula, std::string_view literalSuffix) {
    std::string text;
    // The plus signs the evaluator drops, the leading one and those right after "(" or a
    // function name, are dropped here too: in C two of them would be an increment ("(++x)"),
    // and the minus behind them is then seen as the sign it is.
    const size_t leadingPlus = formula.find_first_not_of(' ');
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '+') {
            size_t before = text.size();
            while (before > 0 && text[before - 1] == ' ') --before;
            if (i == leadingPlus || (before > 0 && text[before - 1] == '(')) continue;
        }
        // Blanks beside a "^" would separate the power from its operands.
        if (c == ' ') {
            size_t j = i;
            while (j < formula.size() && formula[j] == ' ') ++j;
            if ((j < formula.size() && formula[j] == '^') || (!text.empty() && text.back() == '^')) {
                i = j - 1;
                continue;
            }
        }
        text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The constant pi to the full precision of the signal type (the library's KX_PI).
    text = ReplaceWord(text, "pi", "KX_PI");
    // Each "^" is taken from the left, and a finished "__Pow(...)" (whose capital P still counts
    // as an identifier character) is the left operand of the next one, so a chain a^b^c becomes
    // __Pow(__Pow(a,b),c), grouped from the left as the formula evaluator computes it. For one
    // "^", or powers nested in brackets, the order makes no difference.
    for (size_t caret = text.find('^'); caret != std::string::npos; caret = text.find('^')) {
        const std::string_view left = std::string_view(text).substr(0, caret);
        const std::string_view right = std::string_view(text).substr(caret + 1);
        const size_t leftStart = LeftOperandStart(left);
        const size_t rightLength = RightOperandLength(right);
        std::string result(left.substr(0, leftStart));
        result += "__Pow(";
        result += left.substr(leftStart);
        result += ',';
        result += right.substr(0, rightLength);
        result += ')';
        result += right.substr(rightLength);
        text = std::move(result);
    }
    text = SuffixNumbers(text, literalSuffix);
    text = ReplaceAll(text, "log(", "log10(");
    text = ReplaceAll(text, "ln(", "log(");
    text = ReplaceAll(text, "abs(", "fabs(");
    text = ReplaceAll(text, "int(", "_int(");
    return text;
}

}  // namespace velix
