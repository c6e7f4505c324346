/*
 * Draws frames and copies of a control onto an in-memory image and reads back single pixels. The
 * fixture gives the parent, the control and the image known sizes and colours, so a pixel tells
 * whether its spot holds untouched paper, the control's own face or a frame line.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "qo/shell/control_drawing.h"
#include "test_support.h"

namespace qo::shell {
namespace {

const QColor kPaper(10, 20, 30);
const QColor kControlFace(0, 200, 0);

class ControlDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.resize(200, 150);
    control_ = new QWidget(&parent_);
    // The control covers x 40 to 99 and y 30 to 69 of the parent, so (99, 69) is its last pixel
    // and (100, 70) lies just outside.
    control_->setGeometry(40, 30, 60, 40);
    control_->setAutoFillBackground(true);
    QPalette palette = control_->palette();
    palette.setColor(QPalette::Window, kControlFace);
    control_->setPalette(palette);
    image_.fill(kPaper);
  }

  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

  // Declared before the widgets because members are constructed in this order and a QWidget needs
  // an existing QApplication.
  QApplication& app_ = testing::EnsureApplication<QApplication>();
  QWidget parent_;
  QWidget* control_ = nullptr;
  QImage image_{200, 150, QImage::Format_RGB32};
};

TEST_F(ControlDrawingTest, RoundFrameNeedsSevenPixelsOfHeight) {
  const QImage before = image_;
  {
    QPainter painter(&image_);
    // A height of 6 and, in the next call, a width of 1 are both too small for a frame and must
    // leave the image unchanged.
    DrawRoundFrame(painter, QRect(10, 10, 100, 6));
    DrawRoundFrame(painter, QRect(10, 10, 1, 60));
  }
  EXPECT_EQ(image_, before);
  {
    QPainter painter(&image_);
    DrawRoundFrame(painter, QRect(10, 10, 100, 60));
  }
  // The outer frame's top edge runs six pixels below the rectangle's top, the inner one below it.
  EXPECT_EQ(At(60, 16), QColor(223, 223, 221));
  EXPECT_EQ(At(60, 17), QColor(Qt::white));
  EXPECT_EQ(At(60, 10), kPaper);
}

TEST_F(ControlDrawingTest, BorderIsGreyAroundTheControlsPixels) {
  {
    QPainter painter(&image_);
    DrawCtrlBorder(parent_, *control_, painter);
  }
  EXPECT_EQ(At(40, 30), QColor(150, 150, 150));
  EXPECT_EQ(At(99, 69), QColor(150, 150, 150));
  EXPECT_EQ(At(70, 30), QColor(150, 150, 150));
  // Two pixels in from the corner the control's face shows again, which limits the border's width.
  EXPECT_EQ(At(42, 32), kControlFace);
  EXPECT_EQ(At(97, 67), kControlFace);
  EXPECT_EQ(At(100, 70), kPaper);
}

TEST_F(ControlDrawingTest, ShadowFrameIsDarkerOnTop) {
  {
    QPainter painter(&image_);
    DrawCtrlShadowFrame(parent_, *control_, painter);
  }
  EXPECT_EQ(At(70, 30), QColor(174, 174, 174));
  EXPECT_EQ(At(40, 50), QColor(232, 226, 226));
  EXPECT_EQ(At(70, 69), QColor(232, 226, 226));
  EXPECT_EQ(At(99, 50), QColor(232, 226, 226));
  EXPECT_EQ(At(70, 50), kControlFace);
  EXPECT_EQ(At(41, 50), kPaper);  // between the frame and the inset copy
}

TEST_F(ControlDrawingTest, CopyInflatesTheControlsRectangle) {
  {
    QPainter painter(&image_);
    // With both of the last arguments zero the copy covers just the control's rectangle, so x 39
    // stays paper.
    CopyCtrlImage(parent_, *control_, painter, 0, 0);
  }
  EXPECT_EQ(At(40, 30), kControlFace);
  EXPECT_EQ(At(99, 69), kControlFace);
  EXPECT_EQ(At(39, 30), kPaper);
  EXPECT_EQ(ControlRectInParent(parent_, *control_), QRect(40, 30, 60, 40));
}

}  // namespace
}  // namespace qo::shell
