#pragma once
// Extended reals moved and looked at as bytes. The 80-bit format is loaded and stored by
// microcoded instructions that cost more than the arithmetic around them; a value that is only
// passed on, or only tested for what it is, need not go through the floating-point unit.
// Every operation here gives what the arithmetic would give, bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace velix::model {

// The 80-bit format of x86: 64 significand bits with an explicit integer bit, then sign and
// exponent in two bytes; the rest of the 16 bytes is padding.
inline constexpr bool kExtendedIs80Bit = std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10;
// The bytes that hold the value.
inline constexpr size_t kExtendedValueBytes = kExtendedIs80Bit ? 10 : sizeof(long double);

inline constexpr long double kExtendedZero = 0;

// to := from, as a plain copy of the bytes (an assignment loads and stores the value).
inline void CopyExtended(long double& to, const long double& from) { std::memcpy(&to, &from, sizeof(long double)); }

// Whether x is held in exactly the bytes of c, so that -0 and +0 differ. For a c that is
// neither zero nor not-a-number this is x == c: such a value has one form only, and the forms
// the processor refuses as operands compare unequal to everything.
inline bool SameExtendedBits(const long double& x, const long double& c) {
  return std::memcmp(&x, &c, kExtendedValueBytes) == 0;
}

// Whether 0 * x is a zero (of either sign): x is a finite number the processor takes as an
// operand. It is not for infinities and not-a-number, and on the 80-bit format not for the
// encodings with the integer bit clear and a non-zero exponent (unnormals), which make any
// arithmetic invalid.
inline bool ZeroTimesIsZero(const long double& x) {
  if constexpr (kExtendedIs80Bit) {
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signAndExponent);
    const unsigned exponent = signAndExponent & 0x7fffu;
    // With the integer bit set: any finite exponent (a zero exponent is a pseudo-denormal,
    // which the processor takes); with it clear: zeros and denormals only.
    return (significand >> 63) != 0 ? exponent != 0x7fffu : exponent == 0;
  } else {
    return x - x == 0;
  }
}

}  // namespace velix::model
