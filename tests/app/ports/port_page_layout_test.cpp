// The port configuration page's places after a size change, worked out by hand.
#include <gtest/gtest.h>

#include "qo/ports/port_page_layout.h"

namespace qo::ports {
namespace {

TEST(PortPageLayout, ASizeChangePlacesTheControlsByTheBottomFifth) {
  const PortPageLayout open = OpeningPortPageLayout();
  struct Case {
    int width, height;
    PageRect tab, grid, topLine, bottomLine, firstLabel, lastEdit, firstRadio, dhcp, defaultButton;
    int captionTop;
  };
  // Y = height x 4 / 5 in whole numbers: 400 for 500, 240 for 301.
  const Case cases[] = {
      {900, 500, {2, 38, 898, 444}, {3, 65, 889, 434}, {2, 34, 898, 36}, {2, 466, 898, 468}, {12, 480, 138, 496},
       {open.edits[2].left, 476, open.edits[2].right, 498}, {12, 476, 102, 498}, {739, 474, 814, 500},
       {820, 474, 895, 500}, 461},
      {400, 301, {2, 38, 398, 284}, {3, 65, 389, 274}, {2, 34, 398, 36}, {2, 306, 398, 308}, {12, 320, 138, 336},
       {open.edits[2].left, 316, open.edits[2].right, 338}, {12, 316, 102, 338}, {239, 314, 314, 340},
       {320, 314, 395, 340}, 301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const PortPageLayout l = PlacePortPageControls(open, c.width, c.height);
    EXPECT_EQ(l.tab, c.tab);
    EXPECT_EQ(l.grid, c.grid);
    EXPECT_EQ(l.topLine, c.topLine);
    EXPECT_EQ(l.bottomLine, c.bottomLine);
    EXPECT_EQ(l.labels[0], c.firstLabel);
    EXPECT_EQ(l.edits[2], c.lastEdit);
    EXPECT_EQ(l.radios[0], c.firstRadio);
    EXPECT_EQ(l.dhcpButton, c.dhcp);
    EXPECT_EQ(l.defaultButton, c.defaultButton);
    EXPECT_EQ(l.caption.top, c.captionTop);
    EXPECT_EQ(l.caption.left, open.caption.left);
    EXPECT_EQ(l.caption.Height(), open.caption.Height());
    EXPECT_EQ(l.title, open.title);
    // Edits, spins and radios share one line, 4 pixels over the labels.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(l.spins[i].top, l.edits[i].top);
      EXPECT_EQ(l.labels[i].top, l.edits[i].top + 4);
      EXPECT_EQ(l.radios[i].Width(), open.radios[i].Width());
    }
    // A second size change to the same size moves nothing.
    EXPECT_EQ(PlacePortPageControls(l, c.width, c.height), l);
  }
}

}  // namespace
}  // namespace qo::ports
