#pragma once
// The rules behind the number fields of every parameter dialog, kept free of any widget so they
// can be checked headless: which keys a field lets through, how a text is checked against the
// limits and the zero rule, how a value is shown, the spin steps of the spin fields, the texts
// of the error and range boxes, and the unit-conversion table the real fields offer.
//
// The widgets (foundation/ui/NumberEdits.h) only call these functions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velix {

// The four field classes; they differ in key filter, parser, zero rule and message handling.
enum class TNumberField { IntegerEdit, RealEdit, IntegerSpinEdit, RealSpinEdit };

// Codes of a checked number text.
inline constexpr int NE_VALID = 0, NE_BAD_FORMAT = 1, NE_TOO_LARGE = 2, NE_TOO_SMALL = 3, NE_ZERO = 4;

// The private message a field posts to itself when its text was refused (LParam = the code).
inline constexpr unsigned WM_NUMBER_EDIT_ERROR = 0x7F09;

// MinValue = MaxValue = 0 means no limits; any other pair is an inclusive range.
struct TNumberLimits {
  long double MinValue = 0;
  long double MaxValue = 0;
  bool IsZeroAllowed = true;
  // 0 passes although it lies below MinValue (a factor whose range starts above zero but that
  // may still be switched off with 0); no other value below MinValue does.
  bool ZeroBelowMinimum = false;
  bool HasLimits() const { return !(MinValue == 0 && MaxValue == 0); }
  // Whether v lies within the limits (or there are none), counting ZeroBelowMinimum.
  bool InRange(long double v) const {
    return !HasLimits() || (v >= MinValue && v <= MaxValue) || (ZeroBelowMinimum && v == 0);
  }
};

bool IsIntegerField(TNumberField field);

// The key filter. `key` is one character (a control character below 0x20 for keys such as
// backspace 0x08 and carriage return 0x0D). editorEnabled matters for the spin fields only.
bool IsValidNumberKey(TNumberField field, char32_t key, bool editorEnabled = true);

// Parses a text the way the field reads it: integer fields take a whole 32-bit integer only
// (so "2.5", "1e3" and "3000000000" fail), real fields take the number parser's real.
bool ParseFieldText(TNumberField field, std::string_view text, long double& value);

// CheckValueText: 0 valid, 1 wrong number format, 2 above MaxValue, 3 below MinValue (tested
// second, so it wins), 4 zero where zero is not allowed (the integer spin field has no zero rule).
int CheckNumberText(TNumberField field, std::string_view text, const TNumberLimits& limits);

// The Value getter: when the text parses and lies within the limits (or there are none), it
// becomes the stored value. Returns the stored value.
long double ReadFieldValue(TNumberField field, std::string_view text, const TNumberLimits& limits,
                           long double& stored);

// The text a field shows for value v under its Format text ("DEFAULT" in any letter case means
// the settings' real form for the real edit); trimmed of blanks when noBlanks is set. A format
// text without conversion (such as "L6") is shown literally.
std::string FieldValueText(TNumberField field, std::string_view format, long double v, bool noBlanks);

// Spin steps of the real spin field (Int cutting toward zero).
long double RealSpinUp(long double v, long double increment);
long double RealSpinDown(long double v, long double increment);
// The integer spin field's step: the text's 32-bit integer (MinValue when it holds none) plus or
// minus the increment, limited to MinValue .. MaxValue unless the two are equal. The limits and
// the increment are the field's 32-bit properties.
long long IntegerSpinStep(std::string_view text, long long minValue, long long maxValue, long long increment,
                          bool up);

// A message box to show: text and caption, and the numbers they came from when the string
// library supplied them (0 otherwise).
struct TNumberEditBox {
  std::string Text;
  std::string Caption;
  int TextId = 0;
  int CaptionId = 0;
};

// The box for an error code; false for codes the field does not report (0, above 4, and 4 for
// the integer spin field).
bool NumberEditErrorBox(TNumberField field, int code, TNumberEditBox& box);
// The range box ("Zulässiger Wertebereich"), at most 255 characters of text.
TNumberEditBox ValueRangeBox(TNumberField field, const TNumberLimits& limits);

// Where the texts come from. LoadText answers a message text by number while the string
// library is loaded (false when it is not; the empty text for a number the library lacks);
// FloatToStrCfg is the settings' real form. The
// defaults use the program's string library and settings; tests may replace them (an unset
// LoadText means no string library, an unset FloatToStrCfg the general 15-digit real text).
struct TNumberEditTextSource {
  std::function<bool(int id, std::string& text)> LoadText;
  std::function<std::string(long double)> FloatToStrCfg;
};
TNumberEditTextSource& NumberEditTexts();
TNumberEditTextSource DefaultNumberEditTexts();
std::string NumberEditRealText(long double v);

// The unit-conversion table the real fields offer: entry k is the pair (name, factor). Filled by
// the settings dialog's unit page.
struct TConversionTable {
  std::vector<std::string> ConversionUnitNames;
  std::vector<long double> ConversionFactors;
  void Clear() {
    ConversionUnitNames.clear();
    ConversionFactors.clear();
  }
  void Add(std::string name, long double factor) {
    ConversionUnitNames.push_back(std::move(name));
    ConversionFactors.push_back(factor);
  }
  int Count() const { return static_cast<int>(ConversionUnitNames.size()); }
};
TConversionTable& ConversionTable();

// The value after a conversion item: tag k > 0 multiplies by factor k, tag -k divides by it
// (1-based). False, value unchanged, for a tag outside the table or a division by zero.
bool ApplyConversion(int tag, long double& value);

}  // namespace velix
