#pragma once
// Ordered lists of object pointers. `TList` only links its objects; `TObjectList` owns them and
// destroys them when they leave through its owning operations or when the list itself goes.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velix {

// Base of every object a list may hold; the virtual destructor lets an owning list free
// objects of any derived class.
class TObject {
public:
    virtual ~TObject() = default;
};

// Raised for an index outside 0 .. Count - 1.
class EListError : public std::out_of_range {
public:
    explicit EListError(int32_t index);
};

class TList {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    virtual ~TList() = default;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t Add(TObject* obj);
    void Insert(int32_t index, TObject* obj);
    // Unlinks without destroying.
    void Delete(int32_t index);
    // Unlinks the first occurrence without destroying; the index it had, or -1.
    int32_t Remove(TObject* obj);
    int32_t IndexOf(const TObject* obj) const;
    // Inline: the run loop reads the block list in every step.
    TObject* Items(int32_t index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
        return FItems[static_cast<size_t>(index)];
    }
    void SetItem(int32_t index, TObject* obj);
    void Exchange(int32_t a, int32_t b);
    void Move(int32_t from, int32_t to);

protected:
    void CheckIndex(int32_t index) const;
    // Empties the list without touching the objects.
    void UnlinkAll() { FItems.clear(); }

private:
    std::vector<TObject*> FItems;
};

class TObjectList : public TList {
public:
    ~TObjectList() override;
    // Destroys every held object, the last first, then empties the list.
    virtual void Clear();
    // Unlinks the first occurrence of obj (if any) and destroys obj.
    void RemoveAndFree(TObject* obj);
    void DeleteAndFree(int32_t index);
};

// An owning list whose items are all of class T; the model's block, connection and frame
// lists are such lists.
template <class T>
class TTypedObjectList : public TObjectList {
public:
    T* Get(int32_t index) const { return static_cast<T*>(Items(index)); }
    int32_t Add(T* obj) { return TObjectList::Add(obj); }
};

}  // namespace velix
