/*
 * These tests check THeapList, a list kept sorted by the compare function given to Init. Put
 * inserts a record or replaces the one that compares equal, and Count follows the number of
 * distinct keys. Find, Seek and Next move the cursor Position, and CurrentData reads the record
 * under it. Every record here is a zero-terminated "key=value" string, and CompareKeys orders
 * records by the key alone. Positions count from 1, and a walk that runs off the end leaves
 * Position at PastEnd.
 */
#include "foundation/HeapList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace velix {
namespace {

// Records are "key=value"; the order and equality look at the key only.
int CompareKeys(const uint8_t* node, const uint8_t* key, int16_t keyLength) {
    // strcspn stops at '=' or at the terminator, so a bare key "B" and a record "B=22" yield the
    // same key "B"; e.g. "AB=1" against "A" compares "AB" with "A" and sorts after it.
    const std::string a(reinterpret_cast<const char*>(node), std::strcspn(reinterpret_cast<const char*>(node), "="));
    std::string b(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength));
    b = b.substr(0, b.find('='));
    return a.compare(b);
}

bool Put(THeapList& list, const std::string& record) {
    // The zero is stored with the record, so CurrentData can be read as a C string and strcspn
    // above finds an end; "A=1" is put as 4 bytes.
    std::string withZero = record + '\0';
    return list.Put(withZero.data(), static_cast<int16_t>(withZero.size()));
}

// Seek(0) puts the cursor before the first record, and each Next steps one record on until it
// returns false.
std::vector<std::string> Walk(THeapList& list) {
    std::vector<std::string> result;
    list.Seek(0);
    while (list.Next()) result.emplace_back(reinterpret_cast<const char*>(list.CurrentData()));
    return result;
}

TEST(HeapList, KeepsOrderAndReplacesEqualRecords) {
    THeapList list;
    list.Init(CompareKeys);
    for (const char* r : {"B=1", "A=1", "C=1", "AB=1", "0=1"}) ASSERT_TRUE(Put(list, r));
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"0=1", "A=1", "AB=1", "B=1", "C=1"}));
    ASSERT_TRUE(Put(list, "B=22"));   // other length: a new node takes the old one's place
    ASSERT_TRUE(Put(list, "A=2"));    // same length: copied in place
    EXPECT_EQ(list.Count, 5);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"0=1", "A=2", "AB=1", "B=22", "C=1"}));
}

// A missing key leaves the cursor on the record just before it, at 0 when it sorts before all
// records, or at PastEnd when it sorts after all of them; D is the second record, hence 2.
TEST(HeapList, FindLeavesCursorBesideMissingKeys) {
    THeapList list;
    list.Init(CompareKeys);
    for (const char* r : {"B", "D", "F"}) Put(list, r);
    EXPECT_TRUE(list.Find("D", 1));
    EXPECT_EQ(list.Position, 2);
    EXPECT_FALSE(list.Find("E", 1));
    EXPECT_EQ(list.Position, 2);  // on D, the last one before E
    EXPECT_FALSE(list.Find("A", 1));
    EXPECT_EQ(list.Position, 0);
    EXPECT_FALSE(list.Find("Z", 1));
    EXPECT_EQ(list.Position, THeapList::PastEnd);
    Put(list, "G");
    Put(list, "A");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A", "B", "D", "F", "G"}));
}

TEST(HeapList, EmptyListAndWalkEnds) {
    THeapList list;
    list.Init(CompareKeys);
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.CurrentData(), nullptr);
    EXPECT_FALSE(list.Find("A", 1));
    Put(list, "A");
    Put(list, "B");
    list.Seek(0);
    ASSERT_TRUE(list.Next());
    EXPECT_STREQ(reinterpret_cast<const char*>(list.CurrentData()), "A");
    ASSERT_TRUE(list.Next());
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.Position, THeapList::PastEnd);
    // Seek(9) is past both records, yet CurrentData gives the last one, "B".
    list.Seek(9);
    EXPECT_STREQ(reinterpret_cast<const char*>(list.CurrentData()), "B");
}

// Put refuses only what the 16-bit count cannot hold: the 65,535th node is stored and walked, a
// 65,536th is refused with the list unchanged; replacing an equal record still works when full.
TEST(HeapList, HoldsAsManyNodesAsItsCountCanCount) {
    THeapList list;
    list.Init(CompareKeys);
    char record[16];
    for (unsigned i = 1; i <= 65535; ++i) {
        std::snprintf(record, sizeof record, "%05u=1", i);
        ASSERT_TRUE(Put(list, record)) << i;
    }
    EXPECT_EQ(list.Count, 65535);
    // Both keys are new, one sorting after every record and one before, so both are refused.
    EXPECT_FALSE(Put(list, "99999=1"));
    EXPECT_FALSE(Put(list, "00000=1"));
    EXPECT_EQ(list.Count, 65535);
    // The key already exists, so this is a replacement, and it succeeds even with a longer value.
    EXPECT_TRUE(Put(list, "65535=22"));
    const std::vector<std::string> walked = Walk(list);
    ASSERT_EQ(walked.size(), 65535u);
    EXPECT_EQ(walked.front(), "00001=1");
    EXPECT_EQ(walked.back(), "65535=22");
    EXPECT_EQ(list.Position, THeapList::PastEnd);
    // Keys run 00001..65535 in order, so key 32768 sits at position 32768, which is above the
    // signed 16-bit range.
    const std::string key = "32768";
    EXPECT_TRUE(list.Find(key.data(), static_cast<int16_t>(key.size())));
    EXPECT_EQ(list.Position, 32768);
}

TEST(HeapList, PublishesContextForCompare) {
    // The variable is static because the lambda captures nothing and so can be used as a plain
    // compare function. Find must publish Context through HeapListContext before it compares.
    static int32_t seen = -1;
    THeapList list;
    list.Init([](const uint8_t* a, const uint8_t* b, int16_t) {
        seen = HeapListContext;
        return static_cast<int>(a[0]) - static_cast<int>(b[0]);
    });
    list.Context = 42;
    Put(list, "A");
    list.Find("A", 1);
    EXPECT_EQ(seen, 42);
}

}  // namespace
}  // namespace velix

namespace velix {
namespace {

// Random puts, with lookups moving the cursor in between, against an ordered map.
TEST(HeapList, RandomPutsMatchAnOrderedMap) {
    THeapList list;
    list.Init(CompareKeys);
    std::map<std::string, std::string> expected;
    // Seed 7 makes the run repeat exactly. Keys are decimal strings, so both containers sort them
    // as strings ("10" before "9"). The 1 to 3 character values make replacements change the
    // record length.
    std::mt19937 random(7);
    for (int step = 0; step < 2000; ++step) {
        const std::string key = std::to_string(random() % 300);
        const std::string value = std::string(random() % 3 + 1, static_cast<char>('a' + step % 26));
        ASSERT_TRUE(Put(list, key + "=" + value));
        expected[key] = value;
        if (step % 7 == 0) list.Find(std::to_string(random() % 400).c_str(), 3);
        // Seek may go past Count; the Put that follows must still insert in order.
        if (step % 11 == 0) list.Seek(static_cast<uint16_t>(random() % 400));
    }
    std::vector<std::string> walk = Walk(list);
    ASSERT_EQ(walk.size(), expected.size());
    EXPECT_EQ(list.Count, expected.size());
    size_t i = 0;
    for (const auto& [key, value] : expected) EXPECT_EQ(walk[i++], key + "=" + value);
}

}  // namespace
}  // namespace velix
