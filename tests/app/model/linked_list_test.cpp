/*
 * Exercises the linked lists built on CLinkedList: integer, double, pointer-owning and media-entry
 * variants. Most tests build a small list, apply one operation, and read the result back by index
 * through GetNode, so an operation that corrupts order or count shows up in the comparison.
 * Boundary cases sit in tables that are looped over, with a new list for each row so that no row
 * depends on the one before. The list keeps an internal cursor that GetNode moves, which is why
 * some tests check CursorIndex and the last one mixes appends with reads across threads.
 */
#include "qo/model/linked_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>
#include <vector>

#include "qo/model/temp_mediatype.h"

namespace qo::model {
namespace {

// Dereferences GetNode without a null check, which holds because the index stays below Count().
// Nothing else may shrink the list while this runs.
template <class T>
std::vector<T> Contents(CLinkedList<T>& list) {
  std::vector<T> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(*list.GetNode(i));
  return out;
}

CIntList MakeList(std::initializer_list<int> values) {
  CIntList list;
  for (int v : values) list.AddTail(v);
  return list;
}

TEST(LinkedList, InsertAtBoundaries) {
  struct Case {
    int index;
    std::vector<int> expected;
  };
  // Valid insert positions run from 0 to Count() inclusive. With three elements, index 3 appends
  // and gives {1, 2, 3, 9}, while -1 and 4 leave the list as it was.
  const Case cases[] = {
      {-1, {1, 2, 3}}, {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}, {4, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CIntList list = MakeList({1, 2, 3});
    list.InsertAt(c.index, 9);
    EXPECT_EQ(Contents(list), c.expected) << "index " << c.index;
  }
}

TEST(LinkedList, InsertIntoEmptyListMakesOneElementAtTheCursor) {
  CIntList list;
  // Index 0 equals Count() here, so the insert is accepted as an append, and the cursor must move
  // onto the new element.
  list.InsertAt(0, 7);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.CursorIndex(), 0);
  EXPECT_EQ(*list.GetNode(0), 7);
}

TEST(LinkedList, RemoveAtBoundariesLeavesOutValueUntouchedWhenRefused) {
  struct Case {
    int index;
    std::vector<int> expected;
    int out;
  };
  // Unlike insertion, removal refuses index 3 on a three-element list, because that index holds no
  // element. The last valid index is 2, which hands back 3.
  const Case cases[] = {
      {-1, {1, 2, 3}, -99}, {0, {2, 3}, 1}, {1, {1, 3}, 2}, {2, {1, 2}, 3}, {3, {1, 2, 3}, -99}, {4, {1, 2, 3}, -99},
  };
  for (const Case& c : cases) {
    CIntList list = MakeList({1, 2, 3});
    // The marker -99 is no element of the list, so finding it afterwards proves that a refused
    // removal did not write to the output.
    int out = -99;
    list.RemoveAt(c.index, out);
    EXPECT_EQ(Contents(list), c.expected) << "index " << c.index;
    EXPECT_EQ(out, c.out) << "index " << c.index;
  }
}

TEST(LinkedList, RemovingTheLastElementLeavesTheCursorOnTheNewLast) {
  CIntList list = MakeList({1, 2, 3, 4});
  int out = 0;
  // Removing index 3 of four elements takes away the node under the last position, so the cursor
  // has to step back to index 2 and must not refer to the removed node.
  list.RemoveAt(3, out);
  EXPECT_EQ(list.CursorIndex(), 2);
  EXPECT_EQ(*list.GetNode(2), 3);

  CIntList single = MakeList({5});
  single.RemoveAt(0, out);
  EXPECT_EQ(single.Count(), 0);
  EXPECT_EQ(single.GetNode(0), nullptr);
  single.AddTail(6);  // the emptied list is fully usable again
  EXPECT_EQ(Contents(single), std::vector<int>{6});
}

TEST(LinkedList, SwapChecksBothIndexes) {
  struct Case {
    int i, j;
    bool swapped;
    std::vector<int> expected;
  };
  // Equal indexes count as a successful swap that changes nothing. One bad index is enough to
  // refuse, whichever side it is on: {0, 3} fails on the second and {-1, 0} on the first.
  const Case cases[] = {
      {0, 2, true, {3, 2, 1}}, {2, 2, true, {1, 2, 3}}, {0, 3, false, {1, 2, 3}},
      {-1, 0, false, {1, 2, 3}}, {1, 4, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CIntList list = MakeList({1, 2, 3});
    EXPECT_EQ(list.Swap(c.i, c.j), c.swapped);
    EXPECT_EQ(Contents(list), c.expected);
    // Appending after the swap shows that the tail is still linked correctly, also when the swap
    // moved the last element or was refused.
    list.AddTail(4);
    EXPECT_EQ(*list.GetNode(3), 4);
  }
}

TEST(LinkedList, EmptyListReadsAreSafe) {
  CIntList list;
  EXPECT_EQ(list.GetNode(0), nullptr);
  // Popping an empty list yields 0, which looks the same as a stored 0, so a caller that must tell
  // them apart has to look at Count() first.
  EXPECT_EQ(list.PopTail(), 0);
  EXPECT_EQ(list.PopHead(), 0);
  EXPECT_EQ(list.Find(1), -1);
  // With no elements there is nothing to visit, so the null callback must not be called.
  list.ForEach(nullptr, nullptr);
  list.SortAscending();
  EXPECT_EQ(list.Count(), 0);
}

TEST(LinkedList, PopsTakeFromTheRightEnd) {
  CIntList list = MakeList({1, 2, 3});
  EXPECT_EQ(list.PopTail(), 3);
  EXPECT_EQ(list.PopHead(), 1);
  EXPECT_EQ(Contents(list), std::vector<int>{2});
}

TEST(LinkedList, CopiesAreIndependentAndAppendingToItselfEnds) {
  CIntList list = MakeList({1, 2});
  CIntList copy = list;
  copy.AddTail(3);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
  // Source and target are the same list, so the append has to stop after the original two
  // elements. A loop that ran until the end of the source would chase its own additions forever.
  list.AppendList(list);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 1, 2}));
  list = copy;
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));
}

TEST(DoubleList, MaxMinAndAverage) {
  struct Case {
    std::vector<double> values;
    double max, min, average;
  };
  // The empty row expects 0 for all three values, so the average must not divide by the count. In
  // the all-negative row the maximum is -1.5, which a search starting from 0 would miss, and the
  // average is -4.5 / 2 = -2.25.
  const Case cases[] = {{{}, 0, 0, 0}, {{2, 1, 6}, 6, 1, 3}, {{-3, -1.5}, -1.5, -3, -2.25}, {{4.5}, 4.5, 4.5, 4.5}};
  for (const Case& c : cases) {
    CDoubleList list;
    for (const double v : c.values) list.AddTail(v);
    // Reading through a const reference makes the build fail if one of the three getters stops
    // being const.
    const CDoubleList& shown = list;
    EXPECT_DOUBLE_EQ(shown.GetMax(), c.max) << c.values.size();
    EXPECT_DOUBLE_EQ(shown.GetMin(), c.min) << c.values.size();
    EXPECT_DOUBLE_EQ(shown.GetAverage(), c.average) << c.values.size();
    EXPECT_EQ(list.Count(), static_cast<int>(c.values.size()));
  }
}

TEST(ExtendList, SortsSignedAndUnsignedByTheirOwnOrder) {
  CIntList ints = MakeList({1, -1, 0});
  ints.SortAscending();
  EXPECT_EQ(Contents(ints), (std::vector<int>{-1, 0, 1}));

  // UINT_MAX has the same bits as -1 in a 32-bit int, so a signed comparison would put it first
  // instead of last.
  CExtendList<unsigned> uints;
  for (unsigned v : {UINT_MAX, 1u, 0u}) uints.AddTail(v);
  uints.SortAscending();
  EXPECT_EQ(Contents(uints), (std::vector<unsigned>{0u, 1u, UINT_MAX}));
}

TEST(ExtendList, SyncWithKeepsCommonAddsMissingAndSorts) {
  struct Case {
    std::vector<int> mine, other, expected;
  };
  // In the first row 3 and 1 are dropped, 2 stays, and 4 is added once although the other list
  // holds it twice. Duplicates already in the receiving list survive, as {2, 2, 7} against {2}
  // shows, and an empty other list empties it.
  const Case cases[] = {
      {{3, 1, 2}, {2, 4, 4}, {2, 4}},
      {{}, {5, 1}, {1, 5}},
      {{2, 2, 7}, {2}, {2, 2}},
      {{1, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    CIntList mine, other;
    for (int v : c.mine) mine.AddTail(v);
    for (int v : c.other) other.AddTail(v);
    mine.SyncWith(other);
    EXPECT_EQ(Contents(mine), c.expected);
  }
}

TEST(ExtendList, ForEachVisitsEveryElementInOrder) {
  CIntList list = MakeList({4, 5, 6});
  std::vector<std::pair<int, int>> seen;
  // The lambda captures nothing, so its results travel through the user pointer, which has to be
  // cast back to exactly the type passed as the last argument.
  list.ForEach([](int index, int* element, void* user) {
    static_cast<std::vector<std::pair<int, int>>*>(user)->emplace_back(index, *element);
  }, &seen);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 4}, {1, 5}, {2, 6}}));
}

// Counts destructions through a pointer to the test's own counter, which must therefore outlive
// each chart.
struct FakeChart {
  FakeChart(int r, int s, int* destroyed) : row(r), stream(s), destroyedCount(destroyed) {}
  virtual ~FakeChart() { ++*destroyedCount; }
  int ChartRow() const { return row; }
  int ChartStream() const { return stream; }
  int row, stream;
  int* destroyedCount;
};

TEST(ChartList, FindsByRowAndStreamAndDestroysItsWindows) {
  int destroyed = 0;
  {
    CListDlgLTChart<FakeChart> charts;
    charts.AddTail(new FakeChart(1, 2, &destroyed));
    // The null entry takes up index 1, so the search has to step over it without dereferencing it
    // and still report the next chart at index 2.
    charts.AddTail(nullptr);
    charts.AddTail(new FakeChart(3, 4, &destroyed));
    EXPECT_EQ(charts.FindChart(3, 4), 2);
    // Row 1 and stream 4 both occur, but in different charts. A match needs both in the same
    // element.
    EXPECT_EQ(charts.FindChart(1, 4), -1);
  }
  // The inner scope has ended, so the list's destructor has run. Two charts are counted, and the
  // null entry adds nothing.
  EXPECT_EQ(destroyed, 2);
}

TEST(TempMediatype, QueuedEntryIsChangedOnlyWhenItsMediaDifferFromTheDefaults) {
  CLinkedList<CTempMediatype> queue;
  CTempMediatype defaults;
  // The port index set here is carried into the queued entry, while the link mode 9 is not: the
  // queued entry reads 255.
  defaults.portIndex = 4;
  defaults.desiredLinkMode = 9;
  CTempMediatype gigabit = defaults;
  gigabit.speed = 2;
  queue.AddTail(defaults);
  queue.AddTail(gigabit);
  const CTempMediatype* first = queue.GetNode(0);
  const CTempMediatype* second = queue.GetNode(1);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(first->changed, 0);
  EXPECT_EQ(first->portIndex, 4);
  EXPECT_EQ(first->desiredLinkMode, 255);
  EXPECT_EQ(second->changed, 1);

  // The popped value keeps the media setting, speed 2, but its changed mark is 0 and its port
  // index -1, so both must be read from the queued entry before popping.
  const CTempMediatype popped = queue.PopTail();
  EXPECT_EQ(popped.speed, 2);
  EXPECT_EQ(popped.changed, 0);
  EXPECT_EQ(popped.portIndex, -1);
}

TEST(TempMediatype, AssignmentNeverClearsTheChangedMark) {
  CTempMediatype entry;
  CTempMediatype other;
  other.duplex = 1;
  entry = other;
  EXPECT_EQ(entry.changed, 1);
  // The second assignment brings media equal to what the entry already holds. That must not reset
  // the mark set by the first one.
  other.duplex = 1;
  entry = other;
  EXPECT_EQ(entry.changed, 1);
}

TEST(LinkedListThreads, FourThreadsAppendingLoseNothing) {
  CIntList list;
  constexpr int kPerThread = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&list, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Each thread writes its own range, for example 4000 to 5999 for t = 2, so a lost or
        // doubled append can be spotted by value.
        list.AddTail(t * kPerThread + i);
        (void)list.GetNode(i / 2);  // readers move the shared cursor too
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<int> values = Contents(list);
  // Threads interleave in no fixed order, so the values are sorted before being compared with 0 to
  // 7999.
  std::sort(values.begin(), values.end());
  ASSERT_EQ(values.size(), 4u * kPerThread);
  for (int i = 0; i < 4 * kPerThread; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace qo::model
