#pragma once
// The program's own pictures, drawn in code: tool-bar images, the run/stop pair, the
// animated logo, indicator and status pictures, and the window icon. Call after the
// application object exists (text needs the font database).
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace qo::resources {

inline constexpr int kMainToolBarImageSize = 16;
inline constexpr int kRunImageWidth = 54;
inline constexpr int kRunImageHeight = 32;

// Six 16 x 16 images: Reconnect, Open, Save, Port Config, Test Config, Report.
QList<QPixmap> MainToolBarImages();
// Two 54 x 32 images, Run and Stop; running picks the pair shown during a test (Run dimmed,
// Stop lit), else the idle pair (Run lit, Stop dimmed).
QList<QPixmap> RunToolBarImages(bool running);
// Frames of the animated logo of the picture tool bar (126 x 34).
QList<QPixmap> LogoFrames();
// The logo tool bar's picture while the program runs in demo mode (126 x 34).
QList<QPixmap> DemoLogoFrames();
// Frames of the indicator tool bar's activity picture (30 x 30).
QList<QPixmap> IndicatorFrames();
// Frames of the status bar's link picture (16 x 16): searching, as long as no chassis is
// connected (and again once the server has ended).
QList<QPixmap> StatusFrames();
// The status bar's link picture while a chassis is connected (16 x 16).
QList<QPixmap> ConnectedStatusFrames();
// The description pane's picture of a benchmark (150 x 100): bitmaps 200 back-to-back,
// 201 latency, 202 throughput and the general text, 203 frame loss. Others: empty. As a
// resource bitmap, its ground is pure red, which the picture controls show transparent.
QImage DescriptionPicture(int bitmapId);
// The welcome page's maker mark (170 x 30) and the program's name embossed (450 x 50), both
// on transparent ground.
QPixmap WelcomeMark();
QPixmap WelcomeTitle();
// The module information legend's icons (16 x 16): the red mark of a module whose versions
// are too old and the "L" of a lite model.
QPixmap UpgradeIcon();
QPixmap LiteIcon();
// The window icon.
QIcon ProgramIcon();

}  // namespace qo::resources
