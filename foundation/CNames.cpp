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

}  // namespace

std::string MakeCIdentifier(std::string_view name) {
    std::string text = rtl::Utf8ToCp1252(name);
    for (const auto& [from, to] : kTokens) text = ReplaceAll(text, from, to);
    if (!text.empty() && IsDigit(text.front())) text.insert(text.begin(), '_');
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 128) c = '_';
    return text;
}

std::string FormulaToCExpression(std::string_view formula) {
    std::string text(formula);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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
    text = ReplaceAll(text, "log(", "log10(");
    text = ReplaceAll(text, "ln(", "log(");
    text = ReplaceAll(text, "abs(", "fabs(");
    text = ReplaceAll(text, "int(", "_int(");
    return text;
}

}  // namespace velix
