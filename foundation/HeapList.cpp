/*
 * Implements THeapList as heap nodes linked both ways, with no head or tail pointer: FCurrent is
 * the only anchor, and First and Last walk to the ends from it. Position is the 1-based index of
 * FCurrent; 0 means before the first node and PastEnd means after the last, while FCurrent still
 * stands on the first or last node. Put calls Find to place the cursor, then overwrites, replaces
 * or links a node after it. Find copies Context into HeapListContext before comparing.
 */
#include "foundation/HeapList.h"

#include <cstring>
#include <new>
#include <vector>

namespace velix {

int32_t HeapListContext = 0;

struct THeapList::TNode {
    TNode* Next = nullptr;
    TNode* Prev = nullptr;
    std::vector<uint8_t> Data;
};

THeapList::~THeapList() { FreeAll(); }

// Count and Position are left as they are; Init resets them.
void THeapList::FreeAll() {
    TNode* node = First();
    while (node) {
        TNode* next = node->Next;
        delete node;
        node = next;
    }
    FCurrent = nullptr;
}

void THeapList::Init(THeapCompare compare) {
    FreeAll();
    Position = 0;
    Count = 0;
    Compare = compare;
    Context = 0;
}

// Returns nullptr for an empty list.
THeapList::TNode* THeapList::First() const {
    TNode* node = FCurrent;
    while (node && node->Prev) node = node->Prev;
    return node;
}

THeapList::TNode* THeapList::Last() const {
    TNode* node = FCurrent;
    while (node && node->Next) node = node->Next;
    return node;
}

bool THeapList::Find(const void* key, int16_t length) {
    if (Count == 0) return false;
    HeapListContext = Context;
    const auto* k = static_cast<const uint8_t*>(key);
    // Position is clamped to 1..Count so it matches FCurrent even after a 0 or PastEnd.
    if (Position == 0) Position = 1;
    if (Position > Count) Position = Count;
    // Example: for A,C,E with the cursor on A and key D, the walk goes to C, then E, then steps
    // back to C at Position 2 and returns false.
    int b = Compare(FCurrent->Data.data(), k, length);
    if (b < 0) {
        while (b < 0) {
            if (!FCurrent->Next) {
                Position = PastEnd;
                return false;
            }
            FCurrent = FCurrent->Next;
            ++Position;
            b = Compare(FCurrent->Data.data(), k, length);
        }
        if (b > 0) {
            FCurrent = FCurrent->Prev;
            --Position;
        }
    } else {
        while (b > 0) {
            if (!FCurrent->Prev) {
                // The key sorts before every node; the cursor stays on the first node with
                // Position 0.
                Position = 0;
                break;
            }
            FCurrent = FCurrent->Prev;
            --Position;
            b = Compare(FCurrent->Data.data(), k, length);
        }
    }
    return b == 0;
}

// Links a new node at the cursor as Put describes and makes it current.
void THeapList::Link(TNode* node) {
    // Because Find leaves the cursor on the last smaller node, linking after it keeps the order;
    // Position 0 makes the node first, and a Position past Count appends it.
    if (Count == 0) {
        Position = 1;
    } else if (Position == 0) {
        TNode* first = First();
        node->Next = first;
        first->Prev = node;
        Position = 1;
    } else if (Position > Count) {
        TNode* last = Last();
        node->Prev = last;
        last->Next = node;
        Position = Count + 1;
    } else {
        node->Prev = FCurrent;
        node->Next = FCurrent->Next;
        if (FCurrent->Next) FCurrent->Next->Prev = node;
        FCurrent->Next = node;
        ++Position;
    }
    ++Count;
    FCurrent = node;
}

bool THeapList::Put(const void* data, int16_t length) {
    if (length < 0) return false;
    const bool found = Find(data, length);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // An equal record of the same length is overwritten in place without allocating.
    if (found && static_cast<int16_t>(FCurrent->Data.size()) == length) {
        if (length > 0) std::memcpy(FCurrent->Data.data(), bytes, static_cast<size_t>(length));
        return true;
    }
    // The count is 16 bits wide: 65,535 nodes fit (the last one's position and "past the end"
    // are then the same number, which every operation reads alike); a 65,536th would wrap it.
    if (!found && Count == PastEnd) return false;
    TNode* node = new (std::nothrow) TNode;
    if (!node) return false;
    // Failures of new or of the byte copy leave the list untouched.
    try {
        node->Data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        delete node;
        return false;
    }
    // The new node takes the old one's links, so Count and Position stay unchanged.
    if (found) {
        TNode* old = FCurrent;
        node->Prev = old->Prev;
        node->Next = old->Next;
        if (old->Prev) old->Prev->Next = node;
        if (old->Next) old->Next->Prev = node;
        FCurrent = node;
        delete old;
        return true;
    }
    Link(node);
    return true;
}

const uint8_t* THeapList::CurrentData() const {
    return Count == 0 ? nullptr : FCurrent->Data.data();
}

int16_t THeapList::CurrentLength() const {
    return Count == 0 ? 0 : static_cast<int16_t>(FCurrent->Data.size());
}

// The walk starts from the first node. Index 0 leaves the cursor on the first node and an index
// above Count on the last, while Position takes the index as given.
void THeapList::Seek(uint16_t index) {
    if (Count == 0) return;
    if (index == 0) {
        FCurrent = First();
    } else if (index <= Count) {
        FCurrent = First();
        for (uint16_t i = 1; i < index; ++i) FCurrent = FCurrent->Next;
    } else {
        FCurrent = Last();
    }
    Position = index;
}

bool THeapList::Next() {
    // With Count 3, Position goes 0→1→2→3; the next call sets PastEnd and returns false.
    if (Count == 0 || (Position >= Count && Position != 0)) {
        Position = PastEnd;
        return false;
    }
    // At Position 0 the cursor already stands on the first node, so only Position moves.
    if (Position == 0) {
        Position = 1;
        return true;
    }
    FCurrent = FCurrent->Next;
    ++Position;
    return true;
}

}  // namespace velix
