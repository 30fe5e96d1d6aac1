#pragma once
// A transfer function as exchanged with files and the clipboard: numerator and denominator
// coefficients in ascending powers (of s, or of z for a z-transfer function).
#include <array>
#include <cmath>
#include <cstdint>

namespace velix {

struct TTransFctData {
    static constexpr int32_t kMaxDegree = 20;

    int32_t m = 0;  // numerator degree
    int32_t n = 0;  // denominator degree
    std::array<long double, kMaxDegree + 1> b{};  // b[i] belongs to s^i; 0 .. m meaningful
    std::array<long double, kMaxDegree + 1> a{};  // 0 .. n meaningful
    long double Extra = 0;  // carried along, not interpreted

    // Degrees the coefficient arrays hold: none above 20. A negative degree has no coefficient,
    // as the readers take it.
    bool DegreesFit() const { return m <= kMaxDegree && n <= kMaxDegree; }
    // Whether every coefficient the degrees reach and the extra value are finite numbers: the
    // files and the clipboard carry no other (their readers refuse "NAN" and "INF").
    bool ValuesFinite() const {
        for (int32_t i = 0; i <= m && i <= kMaxDegree; ++i)
            if (!std::isfinite(b[static_cast<size_t>(i)])) return false;
        for (int32_t i = 0; i <= n && i <= kMaxDegree; ++i)
            if (!std::isfinite(a[static_cast<size_t>(i)])) return false;
        return std::isfinite(Extra);
    }
};

}  // namespace velix
