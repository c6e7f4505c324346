/*
 * Feeds press, release and Enter events for grid cells to a ButtonPress and checks which
 * notifications and redraws it sends, and in what order. Both callbacks of the fixture write to
 * one log, so their relative order is kept. An entry such as "n1@19,2" is notification code 1, the
 * click, for column 19 and row 2.
 */
#include "grid/button_press.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qo::shell {
namespace {

class ButtonPressTest : public ::testing::Test {
 protected:
  ButtonPress press_{[this](int code, int c, int r) { Log("n" + std::to_string(code), c, r); },
                     [this](int c, int r) { Log("redraw", c, r); }};
  std::vector<std::string> log_;

  void Log(const std::string& what, int c, int r) {
    log_.push_back(what + "@" + std::to_string(c) + "," + std::to_string(r));
  }
};

TEST_F(ButtonPressTest, ReleaseOnPressedCellClicksAfterRedraw) {
  press_.Press(19, 2, QRect(0, 0, 10, 10));
  EXPECT_TRUE(press_.IsPressed(19, 2));
  press_.Release(19, 2);
  EXPECT_FALSE(press_.IsPressed(19, 2));
  EXPECT_EQ(log_, (std::vector<std::string>{"n2@19,2", "n3@19,2", "redraw@19,2", "n1@19,2"}));
}

TEST_F(ButtonPressTest, ReleaseElsewhereSendsNoClick) {
  struct Case {
    int column;
    int row;
  };
  for (const Case c : {Case{19, 3}, Case{18, 2}, Case{-1, -1}}) {
    log_.clear();
    press_.Press(19, 2, QRect());
    press_.Release(c.column, c.row);
    // The press and release codes may still be logged here; only the click must be missing.
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& s) { return s.rfind("n1@", 0) == 0; }),
              0)
        << c.column << "," << c.row;
    EXPECT_FALSE(press_.IsPressed(19, 2));
  }
}

TEST_F(ButtonPressTest, ReleaseWithoutPressSendsNoClick) {
  press_.Release(1, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"n3@1,1"}));
  // A second release after a counted click does not click again.
  press_.Press(1, 1, QRect());
  press_.Release(1, 1);
  log_.clear();
  press_.Release(1, 1);
  // The log ends with a redraw, which the release before any press did not send. A click would
  // have come after it, as in the first test.
  EXPECT_EQ(log_.back(), "redraw@1,1");
}

TEST_F(ButtonPressTest, EnterClicks) {
  press_.Enter(4, 7);
  EXPECT_EQ(log_, (std::vector<std::string>{"n1@4,7"}));
}

}  // namespace
}  // namespace qo::shell
