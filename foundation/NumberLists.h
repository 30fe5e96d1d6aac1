#pragma once
// Owning lists of boxed numbers with the statistics display and study blocks need. Every value is
// its own heap object owned by the list; GetItem lends it out and callers may change its Value.
#include "foundation/ObjectList.h"

namespace velix {

class TSingle : public TObject {
public:
    explicit TSingle(float v = 0) : Value(v) {}
    float Value;
};

class TExtended : public TObject {
public:
    explicit TExtended(long double v = 0) : Value(v) {}
    long double Value;
};

class TInteger : public TObject {
public:
    explicit TInteger(int32_t v = 0) : Value(v) {}
    int32_t Value;
};

// Single-precision values; the statistics work in single precision throughout, as the
// display blocks always did, so that their figures stay the same.
class TSingleList : public TObjectList {
public:
    TSingle* GetItem(int32_t i) const { return static_cast<TSingle*>(Items(i)); }
    long double GetValue(int32_t i) const { return GetItem(i)->Value; }
    // Appends zero items until index i exists, then sets it.
    void SetValue(int32_t i, float v);
    int32_t AddValue(float v) { return Add(new TSingle(v)); }
    float MinimumValue() const;
    float MaximumValue() const;
    // The first index of the largest value above -1e30, or -1.
    int32_t MaximumValueIndex() const;
    float Average() const;
    float Stdeviation() const;
    void Assign(const TSingleList& source);
};

class TExtendedList : public TObjectList {
public:
    TExtended* GetItem(int32_t i) const { return static_cast<TExtended*>(Items(i)); }
    long double GetValue(int32_t i) const { return GetItem(i)->Value; }
    void SetValue(int32_t i, long double v);
    int32_t AddValue(long double v) { return Add(new TExtended(v)); }
    long double MinimumValue() const;
    long double MaximumValue() const;
    long double Average() const;
    long double Stdeviation() const;
    void Assign(const TExtendedList& source);
};

class TIntegerList : public TObjectList {
public:
    TInteger* GetItem(int32_t i) const { return static_cast<TInteger*>(Items(i)); }
    int32_t GetValue(int32_t i) const { return GetItem(i)->Value; }
    int32_t AddValue(int32_t v) { return Add(new TInteger(v)); }
    int32_t MinimumValue() const;
    // -2147483647 for an empty list (not the type's minimum).
    int32_t MaximumValue() const;
    void Assign(const TIntegerList& source);
};

}  // namespace velix
