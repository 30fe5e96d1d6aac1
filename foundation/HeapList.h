#pragma once
// A doubly linked list of variable-length byte records kept in the order of a compare function,
// with one cursor that remembers the current node and its position. The formula parser keeps its
// function registry in one: entries are put by name and looked up by walking from the start.
#include <cstdint>

namespace velix {

// Negative when the node's data sorts before the key, 0 when equal, positive when after.
using THeapCompare = int (*)(const uint8_t* nodeData, const uint8_t* key, int16_t keyLength);

// Copied from the list's Context before every Find, so a compare function can read it.
extern int32_t HeapListContext;

class THeapList {
public:
    // Position beyond the last node after a failed Next.
    static constexpr uint16_t PastEnd = 65535;

    THeapList() = default;
    THeapList(const THeapList&) = delete;
    THeapList& operator=(const THeapList&) = delete;
    ~THeapList();

    void Init(THeapCompare compare);
    // True when a node equal to the key exists; it becomes current. Otherwise the cursor stands
    // on the last node sorting before the key, before the first node, or past the end.
    bool Find(const void* key, int16_t length);
    // Inserts in order or replaces the equal record; false only when no memory could be had
    // (or the record or the list would outgrow their 16-bit counts), the list then unchanged.
    bool Put(const void* data, int16_t length);
    // The current node's data, or nullptr when the list is empty.
    const uint8_t* CurrentData() const;
    int16_t CurrentLength() const;
    void Seek(uint16_t index);
    bool Next();

    uint16_t Position = 0;
    uint16_t Count = 0;
    THeapCompare Compare = nullptr;
    int32_t Context = 0;

private:
    struct TNode;
    void FreeAll();
    TNode* First() const;
    TNode* Last() const;
    void Link(TNode* node);

    TNode* FCurrent = nullptr;
};

}  // namespace velix
