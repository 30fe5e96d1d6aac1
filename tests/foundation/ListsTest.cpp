/*
 * These tests check the list classes: the ownership rules of TObjectList, EListError on indices
 * outside the list, and the statistics of the single, extended and integer lists. TTracked records
 * its id in a shared log when it is destroyed, which makes the order of destruction visible.
 */
#include "foundation/NumberLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace velix {
namespace {

class TTracked : public TObject {
public:
    TTracked(int id, std::vector<int>& log) : FId(id), FLog(log) {}
    ~TTracked() override { FLog.push_back(FId); }

private:
    int FId;
    // The log is held by reference and must outlive every TTracked that writes to it.
    std::vector<int>& FLog;
};

TEST(ObjectList, ClearDestroysFromLastToFirstAndOwningDeletesFree) {
    std::vector<int> log;
    {
        TObjectList list;
        for (int i = 0; i < 4; ++i) list.Add(new TTracked(i, log));
        // This destroys item 1 and leaves 0, 2, 3. Delete(0) below then unlinks item 0, which is
        // freed by hand, and Clear destroys 3 and then 2, giving the log 1, 0, 3, 2.
        list.DeleteAndFree(1);
        EXPECT_EQ(log, std::vector<int>({1}));
        TObject* unlinked = list.Items(0);
        list.Delete(0);  // plain Delete only unlinks
        EXPECT_EQ(log.size(), 1u);
        delete unlinked;
        list.Clear();
        EXPECT_EQ(log, std::vector<int>({1, 0, 3, 2}));
        EXPECT_EQ(list.Count(), 0);
        list.Add(new TTracked(9, log));
    }
    EXPECT_EQ(log.back(), 9);  // the destructor clears
}

TEST(ObjectList, RemoveAndFreeOfForeignObjectLeavesListAlone) {
    std::vector<int> log;
    TObjectList list;
    list.Add(new TTracked(1, log));
    // The object is not in the list but is still destroyed (its id 2 is logged), and the list
    // keeps its one item.
    list.RemoveAndFree(new TTracked(2, log));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(log, std::vector<int>({2}));
}

TEST(ObjectList, IndexOutsideRaisesListError) {
    TSingleList list;
    list.AddValue(1);
    // Valid indices run from 0 to Count-1.
    EXPECT_THROW(list.GetValue(1), EListError);
    EXPECT_THROW(list.GetValue(-1), EListError);
    EXPECT_THROW(list.DeleteAndFree(3), EListError);
}

TEST(NumberLists, SingleStatisticsInSinglePrecision) {
    TSingleList list;
    for (float v : {1.0f, 3.0f, 3.0f}) list.AddValue(v);
    EXPECT_EQ(list.MaximumValue(), 3.0f);
    EXPECT_EQ(list.MinimumValue(), 1.0f);
    // With 1, 3, 3 the index is 1, the first of the equal maxima.
    EXPECT_EQ(list.MaximumValueIndex(), 1);
    EXPECT_EQ(list.Average(), 7.0f / 3.0f);
    // This is the sample deviation: the squared deviations from 7/3 sum to 8/3, divided by n-1 = 2
    // gives 4/3, whose square root is 1.1547.
    EXPECT_NEAR(list.Stdeviation(), 1.1547f, 1e-4f);
}

TEST(NumberLists, EmptyAndSingleItemLists) {
    TSingleList s;
    TExtendedList e;
    TIntegerList n;
    // An empty list reports its start values: 1e30 as the minimum, -1e30 as the maximum and index
    // -1 (±2147483647 for integers). Average and deviation are 0.
    EXPECT_EQ(s.MinimumValue(), 1e30f);
    EXPECT_EQ(s.MaximumValue(), -1e30f);
    EXPECT_EQ(s.MaximumValueIndex(), -1);
    EXPECT_EQ(s.Average(), 0.0f);
    EXPECT_EQ(s.Stdeviation(), 0.0f);
    EXPECT_EQ(e.MinimumValue(), 1e30L);
    EXPECT_EQ(e.MaximumValue(), -1e30L);
    EXPECT_EQ(n.MinimumValue(), 2147483647);
    EXPECT_EQ(n.MaximumValue(), -2147483647);
    e.AddValue(5);
    EXPECT_EQ(e.Stdeviation(), 0.0L);
    EXPECT_EQ(e.Average(), 5.0L);
}

TEST(NumberLists, ValuesBelowTheStartValueGiveNoMaximumIndex) {
    TSingleList list;
    // Values below the start value -1e30 never replace it, so no index is found.
    list.AddValue(-1e31f);
    list.AddValue(-1e31f);
    EXPECT_EQ(list.MaximumValueIndex(), -1);
    EXPECT_EQ(list.MaximumValue(), -1e30f);
}

TEST(NumberLists, SetValueGrowsWithZerosAndAssignCopies) {
    TExtendedList list;
    list.SetValue(5, 2.5L);
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetValue(i), 0.0L);
    EXPECT_EQ(list.GetValue(5), 2.5L);
    // There are five zeros and 2.5, with mean 0.41667; the squares sum to 5.2083, divided by 5 and
    // rooted this gives 1.0206.
    EXPECT_NEAR(static_cast<double>(list.Stdeviation()), 1.0206207261596576, 1e-15);

    TExtendedList copy;
    copy.AddValue(7);
    // Assign replaces the earlier 7. The items get their own storage, so the addresses differ
    // while the values match.
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 6);
    EXPECT_NE(copy.GetItem(5), list.GetItem(5));
    EXPECT_EQ(copy.GetValue(5), 2.5L);
}

}  // namespace
}  // namespace velix
