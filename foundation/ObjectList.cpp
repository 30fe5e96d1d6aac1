/*
 * Index-checked storage of raw object pointers, plus an ownership layer on top. TList only links
 * pointers and throws EListError for a bad index. TObjectList frees objects in Clear, in its
 * destructor and in the two AndFree calls. The inherited unlinking calls (Delete, Remove, SetItem)
 * leave the objects to the caller.
 */
#include "foundation/ObjectList.h"

#include <algorithm>
#include <string>

namespace velix {

EListError::EListError(int32_t index)
    : std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")") {}

void TList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
}

int32_t TList::Add(TObject* obj) {
    FItems.push_back(obj);
    return Count() - 1;
}

void TList::Insert(int32_t index, TObject* obj) {
    // An index equal to Count is accepted and appends.
    if (index < 0 || index > Count()) throw EListError(index);
    FItems.insert(FItems.begin() + index, obj);
}

void TList::Delete(int32_t index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

int32_t TList::Remove(TObject* obj) {
    const int32_t index = IndexOf(obj);
    if (index >= 0) FItems.erase(FItems.begin() + index);
    return index;
}

int32_t TList::IndexOf(const TObject* obj) const {
    const auto it = std::find(FItems.begin(), FItems.end(), obj);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TList::SetItem(int32_t index, TObject* obj) {
    CheckIndex(index);
    // The displaced pointer is neither returned nor destroyed.
    FItems[static_cast<size_t>(index)] = obj;
}

void TList::Exchange(int32_t a, int32_t b) {
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

void TList::Move(int32_t from, int32_t to) {
    if (from == to) return;
    // Items checks from. Since to is checked against the old count, after the erase it is at most
    // the new count, so the insert stays in range.
    TObject* obj = Items(from);
    CheckIndex(to);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, obj);
}

// The qualified call runs this class's clearing, not an override.
TObjectList::~TObjectList() { TObjectList::Clear(); }

void TObjectList::Clear() {
    for (int32_t i = Count() - 1; i >= 0; --i) delete Items(i);
    UnlinkAll();
}

void TObjectList::RemoveAndFree(TObject* obj) {
    Remove(obj);
    // obj is destroyed even when it was not in the list.
    delete obj;
}

// Items throws on a bad index before anything is freed. With duplicate pointers, the first
// occurrence is unlinked, and it may lie before index.
void TObjectList::DeleteAndFree(int32_t index) { RemoveAndFree(Items(index)); }

}  // namespace velix
