/*
 * Rules behind the numeric edit fields: which keys each kind accepts, how text is parsed, checked
 * against limits, read, formatted and stepped by spin buttons, and the texts of their error and
 * range boxes. Texts and real formatting come from the one replaceable NumberEditTexts source,
 * which defaults to the string library and FloatToStrCfg. ApplyConversion scales values by the
 * shared conversion table.
 */
#include "foundation/NumberEditRules.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/FloatText.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextCase.h"

namespace velix {
namespace {

bool IsControl(char32_t key) { return key < 0x20 || key == 0x7F; }
bool IsDigit(char32_t key) { return key >= '0' && key <= '9'; }

std::string Trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// False when no loader is installed or the loader fails, which sends both box builders to their
// built-in German texts.
bool LibraryText(int id, std::string& text) {
  const auto& load = NumberEditTexts().LoadText;
  return load && load(id, text);
}

// The text as written by a limit of the range box: integers in decimal, reals in the real form.
std::string LimitText(TNumberField field, long double v) {
  // Truncates toward zero, so a limit of 2.9 reads "2".
  if (IsIntegerField(field)) return std::to_string(static_cast<long long>(v));
  return NumberEditRealText(v);
}

// Keeps the first 255 characters (code points) of a UTF-8 text.
std::string Cut255(const std::string& s) {
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A byte that is not a continuation byte (10xxxxxx) starts a code point; the 256th start cuts
    // the text just before it, so 300 ASCII characters keep 255.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++count > 255) return s.substr(0, i);
  }
  return s;
}

}  // namespace

bool IsIntegerField(TNumberField field) {
  return field == TNumberField::IntegerEdit || field == TNumberField::IntegerSpinEdit;
}

bool IsValidNumberKey(TNumberField field, char32_t key, bool editorEnabled) {
  const bool sign = key == '+' || key == '-';
  const bool realChar = key == '.' || key == 'E' || key == 'e';
  switch (field) {
    case TNumberField::IntegerEdit: return key == 0x08 || sign || IsDigit(key);
    case TNumberField::RealEdit: return key == 0x08 || sign || realChar || IsDigit(key);
    case TNumberField::IntegerSpinEdit:
    case TNumberField::RealSpinEdit: {
      // A disabled spin editor takes only control keys other than backspace and Enter; an enabled
      // one takes every control key but Enter.
      if (!editorEnabled) return IsControl(key) && key != 0x08 && key != 0x0D;
      if (IsControl(key)) return key != 0x0D;
      const bool real = field == TNumberField::RealSpinEdit && realChar;
      return sign || IsDigit(key) || real;
    }
  }
  return false;
}

bool ParseFieldText(TNumberField field, std::string_view text, long double& value) {
  if (IsIntegerField(field)) {
    long long i = 0;
    if (!rtl::ParseInteger(text, i)) return false;
    // Fits 64 bits but not the field: "3000000000" fails here.
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<long double>(i);
    return true;
  }
  long double r = 0;
  if (!rtl::ParseReal(text, r) || !std::isfinite(r)) return false;
  value = r;
  return true;
}

int CheckNumberText(TNumberField field, std::string_view text, const TNumberLimits& limits) {
  // The check reads an integer edit's text as a real, so "2.5" passes it; the field's value is
  // still read as an integer (ReadFieldValue), so such a text keeps the previous value.
  const TNumberField parseAs = field == TNumberField::IntegerEdit ? TNumberField::RealEdit : field;
  long double v = 0;
  if (!ParseFieldText(parseAs, text, v)) return NE_BAD_FORMAT;
  int code = NE_VALID;
  if (limits.HasLimits()) {
    if (v > limits.MaxValue) code = NE_TOO_LARGE;
    // With ZeroBelowMinimum a 0 passes a minimum above it, so limits 1..10 accept 0; the zero rule
    // below may still reject it.
    if (v < limits.MinValue && !(limits.ZeroBelowMinimum && v == 0)) code = NE_TOO_SMALL;
  }
  // Only a value that passed the range is tested for zero, and integer spin fields have no zero
  // rule.
  if (code == NE_VALID && field != TNumberField::IntegerSpinEdit && !limits.IsZeroAllowed && v == 0) code = NE_ZERO;
  return code;
}

long double ReadFieldValue(TNumberField field, std::string_view text, const TNumberLimits& limits,
                           long double& stored) {
  long double v = 0;
  // Text that fails to parse or lies out of range keeps the previous value, which is what is
  // returned.
  if (ParseFieldText(field, text, v) && limits.InRange(v)) {
    stored = v;
  }
  return stored;
}

std::string FieldValueText(TNumberField field, std::string_view format, long double v, bool noBlanks) {
  std::string text;
  if (field == TNumberField::RealEdit && rtl::UpperCase(format) == "DEFAULT") {
    text = NumberEditRealText(v);
  } else {
    try {
      if (IsIntegerField(field)) {
        text = rtl::Format(format, {static_cast<std::int32_t>(v)});
      } else {
        text = rtl::Format(format, {v});
      }
    } catch (const rtl::FormatError&) {
      text = std::string(format);  // a format the value does not fit is shown as it stands
    }
  }
  return noBlanks ? Trimmed(std::move(text)) : text;
}

long double RealSpinUp(long double v, long double increment) {
  // The nudge moves a value already on a multiple to the next one: 0.3 with step 0.1 gives
  // 3.000000001 steps, truncated to 3, so 0.4.
  const long double w = v >= 0 ? v + 1e-10L : v - 1e-10L;
  return (std::trunc(w / increment) + 1) * increment;
}

long double RealSpinDown(long double v, long double increment) {
  const long double q = v / increment;
  // k is 1 when v lies between multiples, so it lands on the multiple below instead of one
  // further: 5 with step 2 gives 4, while 4 gives 2.
  const int k = (std::fabs(v) / increment - std::trunc(std::fabs(v) / increment)) > 1e-10L ? 1 : 0;
  return v >= 0 ? (std::trunc(q) - 1 + k) * increment : (std::trunc(q) - 1 - k) * increment;
}

long long IntegerSpinStep(std::string_view text, long long minValue, long long maxValue, long long increment,
                          bool up) {
  // The text counts only as the field's 32-bit integer; the step itself runs in 64 bits, where
  // a 32-bit value plus or minus a 32-bit increment always fits.
  long double parsed = 0;
  // Text that is not a 32-bit integer starts the step from minValue.
  long long v = ParseFieldText(TNumberField::IntegerSpinEdit, text, parsed) ? static_cast<long long>(parsed) : minValue;
  v = up ? v + increment : v - increment;
  // Equal limits mean no range and no clamping; with limits 0..10, text 9 stepped up by 3 gives
  // 12, clamped to 10.
  if (minValue != maxValue) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
  }
  return v;
}

bool NumberEditErrorBox(TNumberField field, int code, TNumberEditBox& box) {
  static const char* const kFallback[] = {"Falsches Zahlenformat", "Zahlenwert zu groß", "Zahlenwert zu klein",
                                          "Zahlenwert 0 nicht erlaubt"};
  // Integer spin fields have no zero code, so NE_ZERO returns false for them and leaves box
  // untouched.
  const int last = field == TNumberField::IntegerSpinEdit ? NE_TOO_SMALL : NE_ZERO;
  if (code < NE_BAD_FORMAT || code > last) return false;
  box = {};
  std::string text, caption;
  // Text 1552 + code and caption 1002 come from the library; without a loader or library the
  // built-in pair is used, indexed by code - 1.
  if (LibraryText(1552 + code, text) && LibraryText(1002, caption)) {
    // The box of the message services by number: a text or caption the library lacks (or holds
    // empty) shows the not-found message under "Fehler" instead of the pair.
    if (text.empty() || caption.empty()) {
      box = {kMissingTextMessage, kMissingTextCaption, 0, 0};
    } else {
      box = {text, caption, 1552 + code, 1002};
    }
  } else {
    box = {kFallback[code - 1], "Fehler", 0, 0};
  }
  return true;
}

TNumberEditBox ValueRangeBox(TNumberField field, const TNumberLimits& limits) {
  const bool zeroLine = !limits.IsZeroAllowed && field != TNumberField::IntegerSpinEdit;
  const std::string lo = LimitText(field, limits.MinValue), hi = LimitText(field, limits.MaxValue);
  std::string head, from, to, none, zero;
  TNumberEditBox box;
  // All five library texts must load, else the whole box uses the built-in texts.
  if (LibraryText(1011, head) && LibraryText(1316, from) && LibraryText(1317, to) && LibraryText(1551, none) &&
      LibraryText(1552, zero)) {
    box.Caption = head;
    box.CaptionId = 1011;
    box.TextId = 1011;
    box.Text = head + ":\n\r" + (limits.HasLimits() ? from + lo + "\n\r" + to + hi : none);
    if (zeroLine) box.Text += "\r\n" + zero;
  } else {
    box.Caption = "Zulässiger Wertebereich";
    box.Text = "Zulässiger Wertebereich:\n\r" +
               (limits.HasLimits() ? "von: " + lo + "\n\rbis: " + hi : std::string("keine Einschränkungen"));
    if (zeroLine) box.Text += "\r\n(Wert 0 nicht erlaubt)";
  }
  // The cut comes after the zero note is appended, so a long text loses that note first.
  box.Text = Cut255(box.Text);
  return box;
}

TNumberEditTextSource DefaultNumberEditTexts() {
  TNumberEditTextSource source;
  source.LoadText = [](int id, std::string& text) {
    const TStringTable* table = StringLibrary();
    // Without a loaded library the loader reports failure, sending callers to their built-in
    // texts.
    if (table == nullptr) return false;
    // A number missing from a loaded library reads as the empty text, as every text by number does.
    text = table->Find(id).value_or(std::string());
    return true;
  };
  source.FloatToStrCfg = [](long double v) { return FloatToStrCfg(v); };
  return source;
}

TNumberEditTextSource& NumberEditTexts() {
  // One source for the whole program, built on first use; assigning its members changes texts and
  // real format for every caller.
  static TNumberEditTextSource source = DefaultNumberEditTexts();
  return source;
}

std::string NumberEditRealText(long double v) {
  const auto& cfg = NumberEditTexts().FloatToStrCfg;
  return cfg ? cfg(v) : rtl::GeneralRealText(v);
}

TConversionTable& ConversionTable() {
  static TConversionTable table;
  return table;
}

bool ApplyConversion(int tag, long double& value) {
  const TConversionTable& t = ConversionTable();
  // The tag's sign picks the direction and its magnitude the 1-based factor: 2 multiplies by the
  // second factor, -2 divides by it; 0 or beyond Count returns false with value unchanged.
  const int k = tag > 0 ? tag : -tag;
  if (k < 1 || k > t.Count()) return false;
  const long double f = t.ConversionFactors[static_cast<std::size_t>(k - 1)];
  if (tag > 0) {
    value *= f;
  } else {
    // A zero factor cannot divide, so value stays as it was.
    if (f == 0) return false;
    value /= f;
  }
  return true;
}

}  // namespace velix
