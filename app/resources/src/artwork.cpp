/*
 * Paints the program's pictures in code with QPainter, so no image files are loaded here. The
 * functions inside the unnamed namespaces draw on a painter handed to them; the public functions
 * choose a size, pass such a painting to Draw or DrawBitmap and return the result as a pixmap,
 * image, icon or list of animation frames. Painting finishes before Draw or DrawBitmap returns, so
 * the lambdas may capture loop variables by reference. Nothing is cached: a call paints its
 * pictures afresh. Pixmaps need a running QGuiApplication, so call these functions after it has
 * been created.
 */
#include "qo/resources/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace qo::resources {
namespace {

const QColor kBlue(36, 92, 168);
const QColor kDarkBlue(20, 52, 104);
const QColor kGreen(40, 150, 60);
// Keep this different from the pure red ground of DrawBitmap: the red bars of DescriptionPicture
// use it and would otherwise vanish into the transparent colour.
const QColor kRed(200, 40, 40);
const QColor kAmber(230, 160, 30);
const QColor kGrey(150, 150, 150);

QPixmap Draw(int width, int height, const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(width, height);
  // A new pixmap holds undefined pixels, so it must be cleared before painting; a transparent fill
  // also gives it an alpha channel.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}

// A picture in the manner of a resource bitmap: pure red ground and hard edges, so that
// nothing drawn blends into the transparent colour.
QImage DrawBitmap(int width, int height, const std::function<void(QPainter&)>& paint) {
  // RGB32 has no alpha channel, so the ground colour itself has to mark the transparent parts.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  QPainter painter(&image);
  paint(painter);
  return image;
}

void ReconnectImage(QPainter& p) {
  p.setPen(QPen(kGreen, 2));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
  // runs from 30 to 300 degrees and leaves a quarter open on the right; the arrowhead below covers
  // its start, near (12.8, 5.3).
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 270 * 16);
  p.setBrush(kGreen);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(15, 4.5), QPointF(10, 7.5)}));
}

void OpenImage(QPainter& p) {
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 80));
  // Coordinates ending in .5 centre a one-pixel pen on a pixel row or column. On whole numbers
  // antialiasing would smear the line over two pixels.
  p.drawRect(QRectF(1.5, 4.5, 12, 9));
  p.setBrush(QColor(250, 220, 120));
  p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
  // The tab ends at y 4.5, exactly on the top edge of the folder's back, so the two outlines share
  // one line.
  p.drawRect(QRectF(1.5, 2.5, 5, 2));
}

void SaveImage(QPainter& p) {
  p.setPen(QPen(kDarkBlue, 1));
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(QColor(220, 220, 220));
  p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void PortImage(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(210, 210, 210));
  p.drawRect(QRectF(1.5, 3.5, 13, 10));
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(QRectF(4.5, 6.5, 7, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawRect(QRectF(2, 4, 2, 2));
  p.setBrush(kAmber);
  p.drawRect(QRectF(12, 4, 2, 2));
}

void TestConfigImage(QPainter& p) {
  p.setPen(QPen(QColor(70, 70, 70), 1.4));
  for (int i = 0; i < 3; ++i) {
    const double y = 3.5 + i * 4.5;
    p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  }
  p.setPen(QPen(kDarkBlue, 1));
  p.setBrush(kBlue);
  const double knobs[] = {10, 4, 8};
  // Each knob is centred on its slider line: for i = 1 it starts at y 6 and is 4 high, so its
  // middle is y 8, where the loop above drew the line (3.5 + 4.5). Change both formulas together.
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(knobs[i] - 1.5, 1.5 + i * 4.5, 3, 4));
}

void ReportImage(QPainter& p) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 0.5, 11, 15));
  p.setPen(Qt::NoPen);
  const QColor bars[] = {kBlue, kGreen, kRed};
  const double heights[] = {5, 9, 7};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(bars[i]);
    // The bars share a base at y 14 and grow upwards: a height of 9 starts at y 5. With y pointing
    // down, the top has to be worked out from the base.
    p.drawRect(QRectF(4 + i * 3, 14 - heights[i], 2, heights[i]));
  }
}

// An unlit button is grey whatever its kind; `stop` still selects the square and the caption, so
// the two buttons stay distinguishable when unlit.
void RunButton(QPainter& p, bool lit, bool stop) {
  const QColor base = lit ? (stop ? kRed : kGreen) : kGrey;
  QLinearGradient face(0, 0, 0, kRunImageHeight);
  face.setColorAt(0, base.lighter(lit ? 150 : 130));
  face.setColorAt(1, base);
  p.setPen(QPen(base.darker(140), 1));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(1.5, 1.5, kRunImageWidth - 3, kRunImageHeight - 3), 5, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  if (stop) p.drawRect(QRectF(7, 10, 12, 12));
  else p.drawPolygon(QPolygonF({QPointF(7, 8), QPointF(19, 16), QPointF(7, 24)}));
  QFont font;
  // A pixel size keeps the caption in proportion to the fixed picture; a point size would change
  // with the screen's resolution.
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  // The text box starts at x 21, clear of the symbol that ends at 19, and stops 2 pixels short of
  // the right edge.
  p.drawText(QRectF(21, 0, kRunImageWidth - 23, kRunImageHeight), Qt::AlignCenter, stop ? "Stop" : "Run");
}

}  // namespace

QList<QPixmap> MainToolBarImages() {
  // The pixmaps carry no names, so their order in this array is what tells a caller which is
  // which.
  const std::function<void(QPainter&)> painters[] = {ReconnectImage, OpenImage,       SaveImage,
                                                     PortImage,      TestConfigImage, ReportImage};
  QList<QPixmap> images;
  for (const auto& paint : painters) images.append(Draw(kMainToolBarImageSize, kMainToolBarImageSize, paint));
  return images;
}

QList<QPixmap> RunToolBarImages(bool running) {
  // Run comes first and Stop second. Their `lit` values are opposites, so exactly one of the two
  // is coloured in either state.
  return {Draw(kRunImageWidth, kRunImageHeight, [&](QPainter& p) { RunButton(p, !running, false); }),
          Draw(kRunImageWidth, kRunImageHeight, [&](QPainter& p) { RunButton(p, running, true); })};
}

namespace {

constexpr int kLogoWidth = 126;
constexpr int kLogoHeight = 34;

// The maker's name over a subtitle on a rounded plate; `sweep` (may be empty) lies over the plate.
void DrawLogo(QPainter& p, const QBrush& plate, const QBrush& sweep, const QColor& nameColour,
              const QColor& subtitleColour, const char* subtitle) {
  const QRectF body(0.5, 0.5, kLogoWidth - 1, kLogoHeight - 1);
  p.setPen(Qt::NoPen);
  p.setBrush(plate);
  p.drawRoundedRect(body, 6, 6);
  // A default-constructed QBrush has the style NoBrush, which is how the demo logo leaves out the
  // band. The second pass repeats the same rounded shape, so the band cannot spill over the
  // plate's corners.
  if (sweep.style() != Qt::NoBrush) {
    p.setBrush(sweep);
    p.drawRoundedRect(body, 6, 6);
  }
  QFont font;
  font.setPixelSize(17);
  font.setBold(true);
  p.setFont(font);
  p.setPen(nameColour);
  // The name is centred in the upper 25 pixels and the subtitle in the strip from y 21 to 32. The
  // boxes overlap by 4 pixels, so larger font sizes can make the texts touch.
  p.drawText(QRectF(0, 0, kLogoWidth, kLogoHeight - 9), Qt::AlignCenter, "Korvane");
  font.setPixelSize(9);
  font.setBold(false);
  // The painter keeps its own copy of the font, so the changed size and weight take effect only
  // after it is set again.
  p.setFont(font);
  p.setPen(subtitleColour);
  p.drawText(QRectF(0, kLogoHeight - 13, kLogoWidth, 11), Qt::AlignCenter, subtitle);
}

}  // namespace

QList<QPixmap> LogoFrames() {
  constexpr int kFrames = 16;
  QList<QPixmap> frames;
  for (int f = 0; f < kFrames; ++f) {
    frames.append(Draw(kLogoWidth, kLogoHeight, [&](QPainter& p) {
      QLinearGradient back(0, 0, 0, kLogoHeight);
      back.setColorAt(0, QColor(60, 110, 190));
      back.setColorAt(1, kDarkBlue);
      // A light band sweeps across the name.
      const double x = -30 + f * (kLogoWidth + 60.0) / kFrames;
      // The band is 30 pixels wide and moves 186 / 16 = 11.625 pixels a frame. In frame 0 it ends
      // at x 0 and in frame 15 it starts at about 144, beyond the 126-pixel plate, so the loop
      // restarts without a jump. Beyond its ends the gradient continues with the end colours,
      // which are fully transparent.
      QLinearGradient sweep(x, 0, x + 30, 0);
      sweep.setColorAt(0, QColor(255, 255, 255, 0));
      sweep.setColorAt(0.5, QColor(255, 255, 255, 70));
      sweep.setColorAt(1, QColor(255, 255, 255, 0));
      DrawLogo(p, back, sweep, Qt::white, QColor(200, 220, 255), "RFC 2544 Benchmark");
    }));
  }
  return frames;
}

QList<QPixmap> DemoLogoFrames() {
  constexpr int kFrames = 2;  // the plate blinks
  QList<QPixmap> frames;
  for (int f = 0; f < kFrames; ++f) {
    frames.append(Draw(kLogoWidth, kLogoHeight, [&](QPainter& p) {
      // Frame 0 shows plain amber and frame 1 a slightly darker one, so the blink changes the
      // plate and not the text.
      DrawLogo(p, f == 0 ? kAmber : kAmber.darker(115), QBrush(), kDarkBlue, kDarkBlue, "DEMO");
    }));
  }
  return frames;
}

QList<QPixmap> IndicatorFrames() {
  constexpr int kSize = 30;
  constexpr int kFrames = 12;
  QList<QPixmap> frames;
  for (int f = 0; f < kFrames; ++f) {
    frames.append(Draw(kSize, kSize, [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      for (int i = 0; i < kFrames; ++i) {
        const double angle = 2 * std::numbers::pi * i / kFrames;
        // Steps since the bright spot passed dot i. Adding kFrames keeps the left side of % from
        // going negative: for f = 2 and i = 5 the age is 9.
        const int age = (f - i + kFrames) % kFrames;
        QColor dot = kBlue;
        // The newest dot is opaque and the oldest, at age 11, has alpha 57. With more than 15
        // frames the factor 18 would push the alpha below zero.
        dot.setAlpha(255 - age * 18);
        p.setBrush(dot);
        // Because y points down, growing angles run clockwise, and so does the bright dot from
        // frame to frame.
        p.drawEllipse(QPointF(15 + 10 * std::cos(angle), 15 + 10 * std::sin(angle)), 2.2, 2.2);
      }
    }));
  }
  return frames;
}

QList<QPixmap> StatusFrames() {
  constexpr int kSize = 16;
  constexpr int kFrames = 4;
  QList<QPixmap> frames;
  for (int f = 0; f < kFrames; ++f) {
    frames.append(Draw(kSize, kSize, [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 3; ++i) {
        // Frame f has its first f bars lit, so the sequence goes from none to all three.
        p.setBrush(i < f ? kGreen : QColor(190, 200, 190));
        // Top and height change by the same 3.5, which keeps the foot of each bar at y 14.
        p.drawRect(QRectF(2 + i * 4.5, 11 - i * 3.5, 3, 3 + i * 3.5));
      }
    }));
  }
  return frames;
}

QList<QPixmap> ConnectedStatusFrames() {
  return {Draw(16, 16, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // Same geometry as in StatusFrames, so the picture matches that animation's last frame apart
    // from the blue dot. Keep the two in step.
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(2 + i * 4.5, 11 - i * 3.5, 3, 3 + i * 3.5));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(13, 3), 2.5, 2.5);
  })};
}

QImage DescriptionPicture(int bitmapId) {
  constexpr int kWidth = 150;
  constexpr int kHeight = 100;
  // Bars of offered load against what came back, in the manner of each benchmark.
  struct Shape {
    // The bitmap number a caller asks for; the bars are fractions from 0 to 1 of the full bar
    // height.
    int id;
    std::array<double, 6> bars;
    QColor colour;
  };
  static const Shape kShapes[] = {
      {200, {0.9, 0.9, 0.9, 0.6, 0.3, 0.1}, kAmber},   // back-to-back: bursts
      {201, {0.2, 0.25, 0.3, 0.4, 0.6, 0.9}, kBlue},   // latency: delay grows with load
      {202, {0.2, 0.4, 0.6, 0.8, 0.8, 0.8}, kGreen},   // throughput: levels off
      {203, {0.0, 0.0, 0.05, 0.2, 0.45, 0.7}, kRed},   // frame loss: loss grows with load
  };
  for (const Shape& shape : kShapes) {
    if (shape.id != bitmapId) continue;
    return DrawBitmap(kWidth, kHeight, [&](QPainter& p) {
      p.setPen(QPen(kGrey, 1));
      p.drawLine(QPointF(10, 90), QPointF(140, 90));
      p.drawLine(QPointF(10, 90), QPointF(10, 8));
      p.setPen(Qt::NoPen);
      p.setBrush(shape.colour);
      for (std::size_t i = 0; i < shape.bars.size(); ++i) {
        // A bar of 0.9 is 70.2 pixels high. A full bar would be 78 and reach y 11, still below the
        // top of the axis at y 8.
        const double h = 78 * shape.bars[i];
        // The bars stand on y 89, just above the axis at 90. The sixth starts at x 118 and ends at
        // 132, inside the axis end at 140.
        p.drawRect(QRectF(18 + 20.0 * static_cast<double>(i), 89 - h, 14, h));
      }
    });
  }
  // An unknown number yields a null image, which callers can test with isNull().
  return {};
}

QPixmap WelcomeMark() {
  return Draw(170, 30, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(2, 3, 24, 24));
    p.setBrush(Qt::white);
    // Both circles are centred on (14, 15), so the white one turns the blue disc into an even
    // ring.
    p.drawEllipse(QRectF(8, 9, 12, 12));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kDarkBlue);
    p.drawText(QRectF(32, 0, 138, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Korvane"));
  });
}

QPixmap WelcomeTitle() {
  return Draw(450, 50, [](QPainter& p) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(36);
    font.setBold(true);
    p.setFont(font);
    const QRectF area(0, 0, 450, 50);
    const QString title = QStringLiteral("QoApps-2544-Kd");
    // The raised look comes from three passes: white shifted up and left, dark grey shifted down
    // and right, then the face in between. The face must come last, as it covers all but the edges
    // of the other two.
    p.setPen(Qt::white);
    p.drawText(area.translated(-1, -1), Qt::AlignCenter, title);
    p.setPen(QColor(120, 120, 120));
    p.drawText(area.translated(1, 1), Qt::AlignCenter, title);
    p.setPen(QColor(176, 176, 176));
    p.drawText(area, Qt::AlignCenter, title);
  });
}

// Bitmap 305: a red disc with a white upward arrow, "upgrade needed".
QPixmap UpgradeIcon() {
  return Draw(16, 16, [](QPainter& p) {
    // Centred up and left of the disc's middle, so the light seems to fall from that side.
    QRadialGradient disc(6, 5, 10);
    disc.setColorAt(0, QColor(240, 90, 80));
    disc.setColorAt(1, kRed);
    p.setPen(QPen(QColor(140, 20, 20), 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Seven points, clockwise from the tip and symmetrical about x 8, with a shaft 3.5 pixels
    // wide.
    p.drawPolygon(QPolygonF({QPointF(8, 2.5), QPointF(12.5, 7.5), QPointF(9.75, 7.5), QPointF(9.75, 12.5),
                             QPointF(6.25, 12.5), QPointF(6.25, 7.5), QPointF(3.5, 7.5)}));
  });
}

// Bitmap 319: a white "L" on a blue tile, a lite model.
QPixmap LiteIcon() {
  return Draw(16, 16, [](QPainter& p) {
    QLinearGradient tile(0, 0, 0, 16);
    tile.setColorAt(0, kBlue);
    tile.setColorAt(1, kDarkBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setBrush(Qt::white);
    // One outline instead of two rectangles, so no antialiased seam shows where the upright meets
    // the foot.
    p.drawPolygon(QPolygonF({QPointF(4.5, 3), QPointF(7.5, 3), QPointF(7.5, 10.5), QPointF(12, 10.5),
                             QPointF(12, 13), QPointF(4.5, 13)}));
  });
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is painted from scratch instead of being scaled, which keeps the small ones sharp.
  // Coordinates are therefore fractions of the side length, and the pen grows from 1.6 to 4.8
  // pixels.
  for (int size : {16, 32, 48}) {
    icon.addPixmap(Draw(size, size, [&](QPainter& p) {
      const double s = size;
      QRadialGradient face(s * 0.35, s * 0.3, s * 0.8);
      face.setColorAt(0, QColor(90, 150, 230));
      face.setColorAt(1, kDarkBlue);
      p.setPen(Qt::NoPen);
      p.setBrush(face);
      p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
      p.setPen(QPen(Qt::white, s / 10.0, Qt::SolidLine, Qt::RoundCap));
      QPainterPath trace;
      trace.moveTo(s * 0.15, s * 0.7);
      trace.lineTo(s * 0.35, s * 0.7);
      trace.lineTo(s * 0.45, s * 0.3);
      trace.lineTo(s * 0.6, s * 0.7);
      trace.lineTo(s * 0.85, s * 0.7);
      // drawPath also fills, closing an open path for that purpose. Without this the trace would
      // be filled with the background gradient still set as brush.
      p.setBrush(Qt::NoBrush);
      p.drawPath(trace);
    }));
  }
  return icon;
}

}  // namespace qo::resources
