/*
 * Statistics and copying for the three boxed-number lists. Each list keeps one heap object per
 * value through TObjectList, so SetValue and Assign grow a list only with AddValue, and Assign
 * frees the old objects through Clear before copying. The single list computes in float and the
 * extended list in long double. Minimum and maximum start from sentinels (±1e30, or ±2147483647
 * for integers), so an empty list reports the sentinel and does not throw.
 */
#include "foundation/NumberLists.h"

#include <cmath>

namespace velix {

// ---- TSingleList ---------------------------------------------------------------------------

void TSingleList::SetValue(int32_t i, float v) {
    while (Count() - 1 < i) AddValue(0);
    // Reached only after the loop has padded with zero items: Count 1 and i 3 appends items 1, 2
    // and 3. A negative i adds nothing, and GetItem then throws EListError.
    GetItem(i)->Value = v;
}

float TSingleList::MinimumValue() const {
    // An empty list returns 1e30. A value at or above 1e30 never replaces it, so such a list also
    // reports 1e30.
    float m = 1e30f;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value < m) m = GetItem(i)->Value;
    return m;
}

float TSingleList::MaximumValue() const {
    float m = -1e30f;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value > m) m = GetItem(i)->Value;
    return m;
}

int32_t TSingleList::MaximumValueIndex() const {
    float m = -1e30f;
    int32_t index = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        // Strictly greater, so among equal maxima the first index is kept.
        if (GetItem(i)->Value > m) {
            m = GetItem(i)->Value;
            index = i;
        }
    }
    return index;
}

float TSingleList::Average() const {
    if (Count() == 0) return 0;
    float sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum = sum + GetItem(i)->Value;
    return sum / static_cast<float>(Count());
}

float TSingleList::Stdeviation() const {
    // Fewer than two values have no spread; with one value the n - 1 divisor below would be zero.
    if (Count() < 2) return 0;
    const float a = Average();
    float sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const float d = GetItem(i)->Value - a;
        sum = sum + d * d;
    }
    // Sample deviation with n - 1. Values 1, 2, 3 give average 2, squared distances 1 + 0 + 1 = 2,
    // then 2 / 2 = 1 and root 1.
    return std::sqrt(sum / static_cast<float>(Count() - 1));
}

void TSingleList::Assign(const TSingleList& source) {
    // Without this guard, Clear would destroy the source's own items before they are read.
    if (&source == this) return;
    Clear();
    // Each value gets a new box, so the two lists never share an item.
    for (int32_t i = 0; i < source.Count(); ++i) AddValue(source.GetItem(i)->Value);
}

// ---- TExtendedList -------------------------------------------------------------------------

void TExtendedList::SetValue(int32_t i, long double v) {
    while (Count() - 1 < i) AddValue(0);
    GetItem(i)->Value = v;
}

long double TExtendedList::MinimumValue() const {
    long double m = 1e30L;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value < m) m = GetItem(i)->Value;
    return m;
}

long double TExtendedList::MaximumValue() const {
    long double m = -1e30L;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value > m) m = GetItem(i)->Value;
    return m;
}

long double TExtendedList::Average() const {
    if (Count() == 0) return 0;
    long double sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += GetItem(i)->Value;
    return sum / Count();
}

long double TExtendedList::Stdeviation() const {
    if (Count() < 2) return 0;
    const long double a = Average();
    long double sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const long double d = GetItem(i)->Value - a;
        sum += d * d;
    }
    return std::sqrt(sum / (Count() - 1));
}

void TExtendedList::Assign(const TExtendedList& source) {
    if (&source == this) return;
    Clear();
    for (int32_t i = 0; i < source.Count(); ++i) AddValue(source.GetItem(i)->Value);
}

// ---- TIntegerList --------------------------------------------------------------------------

int32_t TIntegerList::MinimumValue() const {
    // The largest 32-bit value, so an empty list reports it.
    int32_t m = 2147483647;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value < m) m = GetItem(i)->Value;
    return m;
}

int32_t TIntegerList::MaximumValue() const {
    int32_t m = -2147483647;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i)->Value > m) m = GetItem(i)->Value;
    return m;
}

void TIntegerList::Assign(const TIntegerList& source) {
    if (&source == this) return;
    Clear();
    for (int32_t i = 0; i < source.Count(); ++i) AddValue(source.GetItem(i)->Value);
}

}  // namespace velix
