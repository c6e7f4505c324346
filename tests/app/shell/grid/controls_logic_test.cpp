/*
 * Tests helpers of the grid controls that work on plain values and in-memory images: breaking
 * sections into lines that fit a width, sending the selection back from a locked page, and
 * preparing pictures by colour key or by cutting up a strip. The picture loader is shared state,
 * so the test that replaces it also clears it.
 */
#include <gtest/gtest.h>

#include "grid/page_lock.h"
#include "grid/pictures.h"
#include "grid/reflow_layout.h"

namespace qo::shell {
namespace {

TEST(ReflowLinesTest, SectionsWrapOntoNewLinesWhenTheWidthRunsOut) {
  struct Case {
    int width;
    std::vector<std::pair<int, int>> lines;  // first, count
  };
  // Three sections of 300, 250 and 300 with 10 between.
  const Case cases[] = {
      {1000, {{0, 3}}},                  // all side by side
      {870, {{0, 3}}},                   // exactly
      {869, {{0, 2}, {2, 1}}},           // the third wraps
      {560, {{0, 2}, {2, 1}}},           // the first two exactly
      {559, {{0, 1}, {1, 1}, {2, 1}}},   // one a line
      {100, {{0, 1}, {1, 1}, {2, 1}}},   // each wider than the width still gets its line
  };
  // All three need 300 + 10 + 250 + 10 + 300 = 870, so 869 pushes the third down. The first two
  // need 560, so 559 separates them as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<std::pair<int, int>> lines;
    for (const ReflowLine& line : ReflowLines({300, 250, 300}, c.width, 10)) lines.emplace_back(line.first, line.count);
    EXPECT_EQ(lines, c.lines);
  }
  // A wrapped section takes the next one along when both fit.
  const auto lines = ReflowLines({300, 150, 150}, 400, 10);
  // The first two would need 460 of the 400 available, but the two of 150 fit together on the next
  // line with 310.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].first, 1);
  EXPECT_EQ(lines[1].count, 2);
  EXPECT_TRUE(ReflowLines({}, 500, 10).empty());
}

TEST(PageLockTest, LockedPageSpringsBackAndUnlockTakesEffectAtOnce) {
  PageLock lock;
  lock.EnablePage(2, false);
  lock.EnablePage(3, false);
  lock.SelectionChanging(1);
  // Page 1 was current when the change began, so moving to locked page 2 returns 1. Page 4 was
  // never locked and is accepted.
  EXPECT_EQ(lock.SelectionChanged(2), 1);
  EXPECT_EQ(lock.SelectionChanged(4), 4);
  lock.EnablePage(2, true);
  EXPECT_EQ(lock.SelectionChanged(2), 2);
  EXPECT_TRUE(lock.IsLocked(3));
  lock.EnablePage(3, false);  // locking twice is harmless
  lock.EnablePage(3, true);
  EXPECT_FALSE(lock.IsLocked(3));
}

TEST(PicturesTest, PureRedBecomesTransparentOnly) {
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  // One step away from pure red; it must stay opaque, because the colour has to match exactly.
  image.setPixel(1, 0, qRgb(254, 0, 0));
  image.setPixel(2, 0, qRgb(0, 0, 255));
  const QImage keyed = WithTransparentColor(image, kTransparentRed);
  EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
  EXPECT_EQ(keyed.pixel(1, 0), qRgb(254, 0, 0));
  EXPECT_EQ(keyed.pixel(2, 0), qRgb(0, 0, 255));
}

TEST(PicturesTest, StripIsCutIntoSquares) {
  QImage strip(80, 16, QImage::Format_RGB32);
  strip.fill(Qt::white);
  // Puts the square's index into its red channel, so a piece cut at the wrong offset or out of
  // order is noticed.
  for (int i = 0; i < 5; ++i) strip.setPixel(i * 16 + 1, 1, qRgb(i, 0, 0));
  const auto pictures = SplitPictureStrip(strip, 16, qRgb(255, 255, 255));
  ASSERT_EQ(pictures.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pictures[i].size(), QSize(16, 16));
    EXPECT_EQ(pictures[i].pixel(1, 1), qRgb(i, 0, 0));
    // The corner still has the white fill, which is the key colour passed above.
    EXPECT_EQ(qAlpha(pictures[i].pixel(0, 0)), 0);
  }
  // A square size of 0 gives no pictures.
  EXPECT_TRUE(SplitPictureStrip(strip, 0, 0).empty());
}

TEST(PicturesTest, LoaderIsReplaceable) {
  EXPECT_TRUE(LoadBitmapResource(0).isNull());
  EXPECT_TRUE(LoadBitmapResource(239).isNull());  // no resources in this test
  SetBitmapLoader([](int id) { return id == 7 ? QImage(2, 2, QImage::Format_RGB32) : QImage(); });
  EXPECT_FALSE(LoadBitmapResource(7).isNull());
  EXPECT_TRUE(LoadBitmapResource(8).isNull());
  // Clearing the loader returns to the state where no id finds a picture, so later tests do not
  // get this one's images.
  SetBitmapLoader(nullptr);
  EXPECT_TRUE(LoadBitmapResource(7).isNull());
}

}  // namespace
}  // namespace qo::shell
