/*
 * Converts x87 80-bit long doubles to their exact decimal digits and decimal digit strings to the
 * correctly rounded long double, without floating-point library formatting. ExactDigits writes the
 * integer significand as base 10^9 limbs, multiplies it by powers of 2 or 5 with MulSmall, and
 * turns it into a string with DecimalString. RoundSignificant and RoundFraction then cut those
 * digits. DecimalToLongDouble first tries one exact hardware operation (FastDecimal). Otherwise it
 * forms numerator and denominator as base 2^32 word vectors, scales and long-divides them into 65
 * or 66 quotient bits plus a sticky remainder, and rounds ties to even, including subnormals.
 */
#include "platform/rtl/ExactDecimal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace velix::rtl {
namespace {

// ExactDigits reads the 10 bytes of the x87 layout directly, and DecimalToLongDouble rounds to a
// 64-bit significand, so both depend on this format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the real texts assume the x87 80-bit extended format");

// ---- decimal big integer (base 10^9, least significant limb first) for writing ----------

constexpr uint32_t kDecBase = 1000000000u;

// Multiplies in place by factor. limb * factor + carry must fit 64 bits: limbs are below 10^9 and
// the callers pass at most 2^28 or 5^13. The final carry can span several limbs, hence the loop.
void MulSmall(std::vector<uint32_t>& a, uint32_t factor) {
  uint64_t carry = 0;
  for (auto& limb : a) {
    const uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(v % kDecBase);
    carry = v / kDecBase;
  }
  while (carry != 0) {
    a.push_back(static_cast<uint32_t>(carry % kDecBase));
    carry /= kDecBase;
  }
}

// The top limb is written unpadded and every lower limb padded to 9 digits: limbs {5, 12} give
// "12" + "000000005". Needs at least one limb.
std::string DecimalString(const std::vector<uint32_t>& a) {
  std::string s = std::to_string(a.back());
  for (size_t i = a.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(a[i]);
    s.append(9 - part.size(), '0');
    s += part;
  }
  return s;
}

// ---- binary big integer (base 2^32, least significant word first) for reading -----------

using Words = std::vector<uint32_t>;

// A trimmed vector has a nonzero top word, or is empty for zero. Compare, BitLength and MulAdd's
// growth rely on this.
void Trim(Words& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// a = a * factor + add. Starting from an empty vector, a nonzero add is pushed as the first word,
// so digits can be accumulated from zero.
void MulAdd(Words& a, uint32_t factor, uint32_t add) {
  uint64_t carry = add;
  for (auto& w : a) {
    const uint64_t v = static_cast<uint64_t>(w) * factor + carry;
    w = static_cast<uint32_t>(v);
    carry = v >> 32;
  }
  if (carry != 0) a.push_back(static_cast<uint32_t>(carry));
}

// Applies 10^9 steps first, then the remaining power from the table: n = 20 gives two 10^9 steps
// and one step of 100.
void MulPow10(Words& a, long n) {
  for (; n >= 9; n -= 9) MulAdd(a, kDecBase, 0);
  static constexpr uint32_t kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                      100000000};
  if (n > 0) MulAdd(a, kPow[n], 0);
}

// Needs a trimmed vector, since the top word's leading zeros are counted: {0, 1} gives 32 + 1 =
// 33.
long BitLength(const Words& a) {
  if (a.empty()) return 0;
  return static_cast<long>(a.size() - 1) * 32 + (32 - __builtin_clz(a.back()));
}

// Bits within a word are shifted first; the guard avoids a shift by 32. Whole words are then
// inserted as zeros at the low end, which multiplies by 2^(32 * words).
void ShiftLeft(Words& a, long bits) {
  const long words = bits / 32;
  const int rest = static_cast<int>(bits % 32);
  if (rest != 0) {
    uint32_t carry = 0;
    for (auto& w : a) {
      const uint32_t next = w >> (32 - rest);
      w = (w << rest) | carry;
      carry = next;
    }
    if (carry != 0) a.push_back(carry);
  }
  a.insert(a.begin(), static_cast<size_t>(words), 0u);
}

// Each word takes the low bit of the next higher word as its new top bit.
void ShiftRight1(Words& a) {
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] >>= 1;
    if (i + 1 < a.size()) a[i] |= a[i + 1] << 31;
  }
  Trim(a);
}

// Size decides first because both operands are trimmed, so the longer one is larger.
int Compare(const Words& a, const Words& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The borrow runs through all of a's words, so b may be shorter. Precondition a >= b keeps the
// last borrow zero.
void Subtract(Words& a, const Words& b) {  // a >= b
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t v = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = v < 0;
    if (v < 0) v += int64_t{1} << 32;
    a[i] = static_cast<uint32_t>(v);
  }
  Trim(a);
}

// v must be nonzero: the low half is measured only when the high half is zero.
int BitLength128(unsigned __int128 v) {
  const auto hi = static_cast<uint64_t>(v >> 64);
  return hi != 0 ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<uint64_t>(v));
}

// Decimal texts beyond this many significant digits are cut, with a final 1 standing for the
// nonzero rest: the halfway points between neighbouring long doubles need fewer digits, so
// the rounding decision stays exact.
constexpr size_t kMaxDigits = 12000;

// Up to 19 digits are exact in the 64-bit significand, and so is 10^k up to k = 27 (5^27 < 2^64):
// one multiplication or division of two exact operands is then the correctly rounded value,
// without the long arithmetic. Most texts read at run time (coordinates, factors) are such.
bool FastDecimal(std::string_view digits, long exp10, long double& out) {
  // Beyond 19 digits the integer may exceed 64 bits, and beyond 10^27 the power is no longer
  // exact.
  if (digits.size() > 19 || exp10 < -27 || exp10 > 27) return false;
  // Built once: 10^k = 2^k * 5^k, and 5^k < 2^64 for k <= 27, so every entry is exact.
  static const auto kPowers = [] {
    std::array<long double, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
  }();
  uint64_t v = 0;
  // At most 19 digits stay below 10^19 < 2^64, so v cannot overflow.
  for (char c : digits) v = v * 10 + static_cast<uint64_t>(c - '0');
  const long double m = static_cast<long double>(v);
  out = exp10 >= 0 ? m * kPowers[static_cast<std::size_t>(exp10)]
                   : m / kPowers[static_cast<std::size_t>(-exp10)];
  return true;
}

}  // namespace

// The value is mant * 2^e, and trailing zero bits of mant are moved into e first. For e >= 0 the
// product is an integer, whose digit count is its exponent. For e < 0, mant / 2^-e = mant * 5^-e /
// 10^-e, so the digits come from mant * 5^-e and the exponent is the digit count + e. For 0.5:
// mant = 2^63, e = -64, stripped to mant 1, e = -1, giving "5" and exponent 0.
DecimalDigits ExactDigits(long double x) {
  DecimalDigits d;
  if (x == 0 || !std::isfinite(x)) return d;
  d.negative = std::signbit(x);
  // The first 10 bytes hold the 8-byte significand with its explicit integer bit, then 15 exponent
  // bits and the sign bit, little-endian.
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, 10);
  uint64_t mant = 0;
  std::memcpy(&mant, bytes, 8);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  // Subnormals (biased 0) share the exponent of biased 1. 16383 is the bias, and 63 places the
  // binary point after the significand's top bit.
  long e = (biased == 0 ? 1 : biased) - 16383 - 63;
  if (mant == 0) return d;  // an unnormal zero: not produced by arithmetic, but never loop on it
  while ((mant & 1) == 0) {
    mant >>= 1;
    ++e;
  }
  // A 64-bit mant needs at most three base 10^9 limbs.
  std::vector<uint32_t> big{static_cast<uint32_t>(mant % kDecBase)};
  for (uint64_t rest = mant / kDecBase; rest != 0; rest /= kDecBase)
    big.push_back(static_cast<uint32_t>(rest % kDecBase));
  if (e >= 0) {
    // Steps of at most 2^28 keep 10^9 * 2^28 within 64 bits.
    for (long left = e; left > 0; left -= 28) MulSmall(big, 1u << (left < 28 ? left : 28));
    d.digits = DecimalString(big);
    d.exponent = static_cast<int>(d.digits.size());
  } else {
    for (long left = -e; left > 0; left -= 13) {
      uint32_t f = 1;
      // 5^13 = 1220703125 still fits 32 bits.
      for (long k = 0; k < (left < 13 ? left : 13); ++k) f *= 5;
      MulSmall(big, f);
    }
    d.digits = DecimalString(big);
    d.exponent = static_cast<int>(static_cast<long>(d.digits.size()) + e);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Only the digit after the kept ones decides. The digits are exact, so '5' there means at least
// half. If every kept digit is 9, the carry leaves all zeros; a leading '1' is inserted and one
// digit dropped to keep count digits. Example: "9996" (99.96), count 3, becomes "100" with
// exponent 3.
DecimalDigits RoundSignificant(const DecimalDigits& d, int count) {
  DecimalDigits r = d;
  if (d.digits.empty()) return r;
  const auto n = static_cast<size_t>(count);
  const bool up = d.digits.size() > n && d.digits[n] >= '5';
  r.digits.resize(n, '0');
  if (up) {
    size_t i = n;
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i == 0) {
      r.digits.insert(r.digits.begin(), '1');
      r.digits.pop_back();
      ++r.exponent;
    } else {
      ++r.digits[i - 1];
    }
  }
  return r;
}

// keep is the count of significant digits up to the fraction-th decimal. For 0.0456 (digits "456",
// exponent -1) with fraction 2, keep = 1, which rounds to "5" and gives 0.05. A negative keep
// means the value is below half a unit, so it is zero.
DecimalDigits RoundFraction(const DecimalDigits& d, int fraction) {
  DecimalDigits r;
  r.negative = d.negative;
  if (d.digits.empty()) return r;
  const long keep = static_cast<long>(d.exponent) + fraction;
  if (keep < 0) return r;
  // The value lies in [0.1, 1) units of 10^-fraction. A first digit of 5 or more gives one unit:
  // 0.006 with fraction 2 becomes "1" with exponent -1, that is 0.01.
  if (keep == 0) {
    if (d.digits[0] >= '5') {
      r.digits = "1";
      r.exponent = 1 - fraction;
    }
    return r;
  }
  r = RoundSignificant(d, static_cast<int>(keep));
  // A carry raised the exponent by one, so this adds one zero to end at the fraction position:
  // 9.99 with fraction 1 gives "10" with exponent 2, padded to "100", that is 10.0.
  r.digits.resize(static_cast<size_t>(static_cast<long>(r.exponent) + fraction), '0');
  return r;
}

bool DecimalToLongDouble(bool negative, std::string_view digits, long exp10, long double& out) {
  const long double sign = negative ? -1.0L : 1.0L;
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  // Trailing zeros move into the exponent, so more texts fit FastDecimal. Leading zeros are
  // already gone, so the digit count measures magnitude.
  while (!digits.empty() && digits.back() == '0') {
    digits.remove_suffix(1);
    ++exp10;
  }
  // Multiplying by the sign keeps -0 for negative zero or underflowing texts.
  out = sign * 0.0L;
  if (digits.empty()) return true;
  if (FastDecimal(digits, exp10, out)) {
    out *= sign;
    return true;
  }
  const long nd = static_cast<long>(digits.size());
  // The value lies in [10^(nd+exp10-1), 10^(nd+exp10)).
  if (nd + exp10 > 4933) return false;  // at least 10^4933, above the largest long double
  if (nd + exp10 <= -4952) return true;  // below half the smallest subnormal
  std::string cut;
  // Cutting 12005 digits leaves 12001 (with the final '1'), and exp10 grows by 4 to keep the
  // scale.
  if (digits.size() > kMaxDigits) {
    cut.assign(digits.substr(0, kMaxDigits));
    cut += '1';
    exp10 += nd - static_cast<long>(cut.size());
    digits = cut;
  }
  // The value is num / den, with den = 1 unless the exponent is negative.
  Words num;
  Words den{1};
  for (char c : digits) MulAdd(num, 10, static_cast<uint32_t>(c - '0'));
  if (exp10 >= 0) MulPow10(num, exp10);
  else MulPow10(den, -exp10);

  // Scale so that num / den lies in [2^64, 2^66): 65 or 66 quotient bits, then the remainder.
  const long t = 65 - (BitLength(num) - BitLength(den));
  // t brings the bit-length difference to 65, so the quotient lies in [2^64, 2^66). Shifting den
  // instead of num for negative t keeps both integers, and the value is (num / den) * 2^-t.
  if (t > 0) ShiftLeft(num, t);
  else if (t < 0) ShiftLeft(den, -t);
  // Restoring division: shifted starts at den * 2^66 and is halved each step. Quotient bit i is
  // set when the remainder still holds den * 2^i.
  Words shifted = den;
  ShiftLeft(shifted, 66);
  unsigned __int128 q = 0;
  for (int i = 66; i >= 0; --i) {
    if (Compare(num, shifted) >= 0) {
      Subtract(num, shifted);
      q |= static_cast<unsigned __int128>(1) << i;
    }
    ShiftRight1(shifted);
  }
  // A nonzero remainder means the true value lies strictly above q * 2^-t.
  const bool sticky = !num.empty();

  const int qbits = BitLength128(q);
  const long e = qbits - 1 - t;  // the value lies in [2^e, 2^(e+1))
  long keep = 64;
  // Below exponent -16382 the format loses one significand bit per binade: e = -16390 keeps 56
  // bits.
  if (e < -16382) keep = 64 - (-16382 - e);
  if (keep < 0) return true;  // below half the smallest subnormal
  // qbits is 65 or 66 and keep <= 64, so drop >= 1 and the half-bit shift below is valid.
  const int drop = qbits - static_cast<int>(keep);
  unsigned __int128 mant = keep == 0 ? 0 : q >> drop;
  const unsigned __int128 rest = q & ((static_cast<unsigned __int128>(1) << drop) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
  // Ties go to even, but a sticky remainder makes an apparent tie lie above half, so it rounds up.
  // With drop 2 and rest binary 10, an odd mant rounds up and an even one stays.
  if (rest > half || (rest == half && (sticky || (mant & 1) != 0))) ++mant;
  // Only a value in the lowest binade rounded down reaches zero here; out already holds the signed
  // zero.
  if (mant == 0) return true;
  const long scale = e - keep + 1;
  // Rounding up can carry into a new binade, so the overflow test uses the rounded mant's bit
  // length.
  if (scale + BitLength128(mant) - 1 > 16383) return false;
  // mant has at most 64 bits before rounding, so a set bit 64 means exactly 2^64, which is written
  // as that constant.
  const long double m = mant >> 64 ? 0x1p64L : static_cast<long double>(static_cast<uint64_t>(mant));
  out = sign * std::ldexp(m, static_cast<int>(scale));
  return true;
}

}  // namespace velix::rtl
