// The numeric edit, the result sheet and the picture controls driven offscreen.
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/flicker_free_controls.h"
#include "grid/my_prop_sheet.h"
#include "grid/numeric_edit.h"
#include "grid/picture_controls.h"
#include "grid/pictures.h"
#include "grid/reflow_layout.h"
#include "cut_texts.h"

namespace qo::shell {
namespace {

// Overriding the beep hook turns each refusal into a number a test can read. The base version is
// not called, so a test run makes no sound.
class CountingEdit : public CNumericEdit {
 public:
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

class NumericEditTest : public ::testing::Test {
 protected:
  // The locale characters are static, shared by all edits, and CommaLocale changes them. Setting
  // '.' and '-' again before each test keeps the tests independent of their order.
  void SetUp() override {
    CNumericEdit::SetLocaleChars({QLatin1Char('.'), QLatin1Char('-')});
    edit_.show();
    edit_.setFocus();
  }
  // Sends the key press straight to the edit and returns once it is handled, so a test can check
  // the text on the next line. The caller gives the modifiers because KeypadModifier is all that
  // tells a keypad key from the same key on the main keyboard.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&edit_, &press);
  }
  CountingEdit edit_;
};

TEST_F(NumericEditTest, KeypadInsertsSeparatorAndSignMainKeyboardDoesNot) {
  // The main-keyboard period and minus leave "1" as it is and do not beep. With KeypadModifier the
  // same period goes in, and "1" becomes "1.5".
  Key(Qt::Key_1, {}, "1");
  Key(Qt::Key_Period, {}, ".");
  Key(Qt::Key_Minus, {}, "-");
  EXPECT_EQ(edit_.text(), "1");
  EXPECT_EQ(edit_.beeps, 0);
  Key(Qt::Key_Period, Qt::KeypadModifier, ".");
  Key(Qt::Key_5, Qt::KeypadModifier, "5");
  EXPECT_EQ(edit_.text(), "1.5");
  // The sign belongs in front of the number, so the cursor goes to the start before the keypad
  // minus is pressed.
  edit_.setCursorPosition(0);
  Key(Qt::Key_Minus, Qt::KeypadModifier, "-");
  EXPECT_EQ(edit_.text(), "-1.5");
}

TEST_F(NumericEditTest, SeventhDecimalBeepsAndLettersAreSwallowedSilently) {
  edit_.setText("0.123456");
  // Position 8 is the end of "0.123456": two characters before the decimals and six decimals. A 7
  // typed here would be the seventh decimal.
  edit_.setCursorPosition(8);
  Key(Qt::Key_7, {}, "7");
  EXPECT_EQ(edit_.text(), "0.123456");
  EXPECT_EQ(edit_.beeps, 1);
  // Exactly one of these three keys may beep, taking the count from 1 to 2, and none may change
  // the text.
  Key(Qt::Key_A, Qt::ControlModifier, "\x01");
  Key(Qt::Key_Z, {}, "z");
  Key(Qt::Key_Space, {}, " ");
  EXPECT_EQ(edit_.beeps, 2);
  EXPECT_EQ(edit_.text(), "0.123456");
  // Removing a single character also shows that the Ctrl+A above selected nothing; with the text
  // selected, Backspace would have emptied the edit.
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_EQ(edit_.text(), "0.12345");
}

TEST_F(NumericEditTest, PasteTakesTheLeadingNumber) {
  // The blank before the number is skipped and reading stops at the x, which leaves the five
  // characters "-12.5" with the cursor behind them.
  QApplication::clipboard()->setText(" -12.5x");
  Key(Qt::Key_V, Qt::ControlModifier, "\x16");
  EXPECT_EQ(edit_.text(), "-12.5");
  EXPECT_EQ(edit_.cursorPosition(), 5);

  QApplication::clipboard()->setText("7");
  // At position 0 the paste would give "7-12.5", which is not a number, so it is refused with a
  // beep. At position 1, behind the sign, it gives "-712.5".
  edit_.setCursorPosition(0);
  edit_.PasteNumber();
  EXPECT_EQ(edit_.text(), "-12.5");
  EXPECT_EQ(edit_.beeps, 1);
  edit_.setCursorPosition(1);
  edit_.PasteNumber();
  EXPECT_EQ(edit_.text(), "-712.5");
}

TEST_F(NumericEditTest, ARangeWithDecimalsTakesOneAndAHalfFromTheKeypad) {
  // The third argument allows one decimal place. The keys 1 . 5 give "1.5", and the second 5 would
  // make "1.55", so it is refused.
  edit_.SetRange(0, 10, 1);
  const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_1, "1"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}, {Qt::Key_5, "5"}};
  for (const auto& [key, text] : keys) Key(key, Qt::KeypadModifier, text);
  EXPECT_EQ(edit_.text(), "1.5");
  EXPECT_EQ(edit_.beeps, 1) << "a second decimal place";
  // With everything selected the paste would replace the whole text, so "-2" is judged by itself.
  // It lies below the range's lower end of 0, and the refused paste must leave the selected text
  // in place.
  edit_.selectAll();
  QApplication::clipboard()->setText("-2");
  edit_.PasteNumber();
  EXPECT_EQ(edit_.text(), "1.5");
  EXPECT_EQ(edit_.beeps, 2);
}

TEST_F(NumericEditTest, CommaLocale) {
  // With a comma as separator the '.' in "1.5" ends the number, so only "1" is pasted. The keypad
  // comma then inserts the separator behind it.
  CNumericEdit::SetLocaleChars({QLatin1Char(','), QLatin1Char('-')});
  QApplication::clipboard()->setText("1.5");
  edit_.PasteNumber();
  EXPECT_EQ(edit_.text(), "1");
  Key(Qt::Key_Comma, Qt::KeypadModifier, ",");
  Key(Qt::Key_2, {}, "2");
  EXPECT_EQ(edit_.text(), "1,2");
}

// Classify is static and needs no widget, only an event. Several rows differ in the modifier
// alone: Period and Minus are Punctuation on the main keyboard but KeypadDecimal and KeypadMinus
// on the keypad, while a 7 is a Digit in both places. Ctrl+V and Ctrl+C are Control, yet Ctrl+A
// stays a Letter.
TEST(NumericKeyClassTest, KeysByWhereTheyAreOnTheKeyboard) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    NumericKey expected;
  };
  const Case cases[] = {
      {Qt::Key_7, {}, "7", NumericKey::Digit},
      {Qt::Key_7, Qt::KeypadModifier, "7", NumericKey::Digit},
      {Qt::Key_Period, Qt::KeypadModifier, ".", NumericKey::KeypadDecimal},
      {Qt::Key_Comma, Qt::KeypadModifier, ",", NumericKey::KeypadDecimal},
      {Qt::Key_Period, {}, ".", NumericKey::Punctuation},
      {Qt::Key_Minus, Qt::KeypadModifier, "-", NumericKey::KeypadMinus},
      {Qt::Key_Minus, {}, "-", NumericKey::Punctuation},
      {Qt::Key_Asterisk, Qt::KeypadModifier, "*", NumericKey::KeypadOther},
      {Qt::Key_Plus, Qt::KeypadModifier, "+", NumericKey::KeypadOther},
      {Qt::Key_Asterisk, Qt::ShiftModifier, "*", NumericKey::Punctuation},  // Shift+8
      {Qt::Key_Space, {}, " ", NumericKey::Space},
      {Qt::Key_Q, {}, "q", NumericKey::Letter},
      {Qt::Key_A, Qt::ControlModifier, "\x01", NumericKey::Letter},
      {Qt::Key_V, Qt::ControlModifier, "\x16", NumericKey::Control},
      {Qt::Key_C, Qt::ControlModifier, "\x03", NumericKey::Control},
      {Qt::Key_Left, {}, "", NumericKey::Other},
      {Qt::Key_Backspace, {}, "\b", NumericKey::Other},
      {Qt::Key_Delete, Qt::KeypadModifier, "", NumericKey::Other},
      {Qt::Key_F5, {}, "", NumericKey::Other},
      {Qt::Key_unknown, {}, "", NumericKey::Unknown},
  };
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    // A failed EXPECT does not end the loop, so the key and text in the message tell which row of
    // the table failed.
    EXPECT_EQ(CNumericEdit::Classify(event), c.expected) << c.key << " " << c.text;
  }
}

// A shown sheet with five pages, 0 to 4, whose startup is not yet marked complete; tests that need
// the finished state call SetStartupComplete themselves.
class PropSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* title : {"Throughput", "Latency", "Frame Loss", "Back-to-back", "Counters"})
      sheet_.AddPage(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    sheet_.resize(500, 300);
    sheet_.show();
    // Clicks need a window that is really laid out. When this ASSERT fails, gtest skips the test
    // body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
    // Connected last, so activations while the pages are added and shown are not recorded and
    // activated_ starts empty.
    Watch(&sheet_);
  }
  void Watch(CMyPropSheet* sheet) {
    QObject::connect(sheet, &CMyPropSheet::PageActivated, [this](int i) { activated_.push_back(i); });
  }
  // Goes through a real mouse click on the tab bar, not through SetActivePage, so the bar's own
  // change of tab is part of what is tested.
  void ClickTab(int index) {
    QTest::mouseClick(&sheet_.TabCtrl(), Qt::LeftButton, {}, sheet_.TabCtrl().tabRect(index).center());
  }
  CMyPropSheet sheet_;
  std::vector<int> activated_;
};

TEST_F(PropSheetTest, LockedTabSpringsBackAndUnlockingFreesItAtOnce) {
  sheet_.SetStartupComplete(true);
  ClickTab(1);
  EXPECT_EQ(sheet_.GetActiveIndex(), 1);
  // A click makes the tab bar switch before the sheet can object, so both indexes are checked: the
  // sheet must stay on page 1 and the bar must return to it. The way back is not reported, so
  // activated_ still holds only 1.
  sheet_.EnablePage(3, false);
  ClickTab(3);
  EXPECT_EQ(sheet_.GetActiveIndex(), 1);
  EXPECT_EQ(sheet_.TabCtrl().currentIndex(), 1);
  EXPECT_EQ(activated_, (std::vector<int>{1}));
  EXPECT_FALSE(sheet_.SetActivePage(3));

  sheet_.EnablePage(3, true);
  ClickTab(3);
  EXPECT_EQ(sheet_.GetActiveIndex(), 3);
  EXPECT_EQ(activated_, (std::vector<int>{1, 3}));
}

TEST_F(PropSheetTest, ResizeBeforeStartupLeavesTheTabControl) {
  // Before startup is complete a resize must leave the tab control's geometry alone. Afterwards
  // each resize puts it at the top left, as wide as the sheet less kEdgeMargin.
  const QRect before = sheet_.TabCtrl().geometry();
  sheet_.resize(640, 400);
  QApplication::processEvents();
  EXPECT_EQ(sheet_.TabCtrl().geometry(), before);
  sheet_.SetStartupComplete(true);
  sheet_.resize(700, 420);
  QApplication::processEvents();
  EXPECT_EQ(sheet_.TabCtrl().geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(sheet_.TabCtrl().geometry().width(), 700 - CMyPropSheet::kEdgeMargin);
}

// Fixed-size tabs in a laid-out sheet keep their size however wide the bar is; a title that
// needs more than the fixed width gets what it needs.
TEST_F(PropSheetTest, FixedTabsDoNotStretchAndALongTitleGetsItsWidth) {
  CMyTabCtrl& tabs = sheet_.TabCtrl();
  tabs.SetItemSize(QSize(110, 30));
  const QString longTitle = QStringLiteral("A title far wider than one hundred and ten pixels");
  tabs.setTabText(2, longTitle);
  sheet_.SetStartupComplete(true);
  sheet_.resize(1500, 400);
  QApplication::processEvents();
  // Four tabs of 110 take only 440 pixels, so a bar this wide has plenty of room left over that
  // stretching tabs would take up.
  ASSERT_GE(tabs.width(), 1400);
  const int needed = tabs.fontMetrics().horizontalAdvance(longTitle);
  // Adds up the widths so far, so each tab must begin exactly where the one before it ends,
  // without gap or overlap.
  int left = 0;
  for (int i = 0; i < tabs.count(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = tabs.tabRect(i);
    EXPECT_EQ(r.topLeft(), QPoint(left, 0));
    EXPECT_EQ(r.height(), 30);
    if (i == 2) {
      // Strictly greater, because the tab needs some room around the bare text width.
      EXPECT_GT(r.width(), needed);
    } else {
      EXPECT_EQ(r.width(), 110);
    }
    left += r.width();
  }
}

TEST_F(PropSheetTest, TabsShowTheirPictures) {
  // 80 pixels over five tabs gives each a picture 16 wide, as high as the strip.
  QImage strip(80, 16, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  sheet_.SetTabPictures(strip);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(sheet_.TabCtrl().tabIcon(i).isNull()) << i;
}

// Dark pixels drawn by a widget over a transparent image.
int InkOf(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, so pixels the widget does not paint stay
  // transparent. They have to be skipped by their alpha, since their gray value is 0 and would
  // count as dark.
  widget.render(&image, {}, {}, QWidget::DrawChildren);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 100) ++ink;
  return ink;
}

TEST(PictureControlsTest, MissingPictureShowsErrorAndRedIsTransparent) {
  // The loader is shared by all picture controls. This one knows only id 5, a red 4 by 4 picture
  // with one black pixel at the top left, and answers any other id with a null image.
  SetBitmapLoader([](int id) {
    if (id != 5) return QImage();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    return image;
  });
  CTransparentPic missing;
  missing.resize(60, 20);
  missing.SetBitmapID(99);
  EXPECT_GT(InkOf(missing), 0);  // "ERROR!"

  CTransparentPic shown;
  shown.resize(4, 4);
  shown.SetBitmapID(5);
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // The default render flags include the window background, so alpha 0 at (2, 2) shows that
  // neither the red nor a background was painted there.
  shown.render(&image);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);

  // The picture is smaller than the control and sits at its top left: black lands on (0, 0), and
  // at (2, 2) the button colour shows in place of the red.
  CPictureCtrlT framed;
  framed.resize(6, 6);
  framed.SetBitmapID(5);
  QImage onFace(6, 6, QImage::Format_ARGB32);
  framed.render(&onFace);
  EXPECT_EQ(onFace.pixel(2, 2), framed.palette().color(QPalette::Button).rgb());
  EXPECT_EQ(onFace.pixel(0, 0), qRgb(0, 0, 0));
  // Takes the test's loader out again so that it does not serve later tests.
  SetBitmapLoader(nullptr);
}

TEST(FlickerFreeControlsTest, ToolBarHasNoBorder) {
  CMyToolBar bar;
  EXPECT_EQ(bar.contentsMargins(), QMargins(0, 0, 0, 0));
  // Compared as text, so the blank after the colon counts.
  EXPECT_TRUE(bar.styleSheet().contains(QStringLiteral("border: 0px")));
}

// A tree narrower than its items keeps every item whole and scrolls sideways, where a plain
// tree's stretched column elides them; a wide tree shows no scroll bar.
TEST(FlickerFreeControlsTest, TreeItemsStayWholeAndTheTreeScrollsSideways) {
  struct Case {
    int width;
    bool scrolls;
  };
  for (const Case c : {Case{130, true}, Case{400, false}}) {
    SCOPED_TRACE(c.width);
    // Must be declared before the two trees: they are its children on the stack and have to be
    // destroyed first, or the window would delete them itself.
    QWidget window;
    window.resize(c.width + 20, 200);
    CMyTreeCtrl tree(&window);
    QTreeWidget plain(&window);
    // Both trees get the same items and geometry, so any difference comes from their class.
    for (QTreeWidget* t : {static_cast<QTreeWidget*>(&tree), &plain}) {
      t->setHeaderHidden(true);
      t->setGeometry(10, 10, c.width, 180);
      auto* root = new QTreeWidgetItem(t, {QStringLiteral("RFC 2544 Test")});
      auto* pair = new QTreeWidgetItem(root, {QStringLiteral("(127, 5, 1)--(127, 5, 2)")});
      pair->setCheckState(0, Qt::Checked);
      root->setExpanded(true);
    }
    // Hidden explicitly, it stays hidden when the window is shown, and the first walk judges only
    // the other tree.
    plain.hide();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(tree.textElideMode(), Qt::ElideNone);
    EXPECT_EQ(test::Describe(test::FindCutTexts(&window)), "");
    EXPECT_EQ(tree.horizontalScrollBar()->isVisible(), c.scrolls);
    EXPECT_EQ(tree.columnWidth(0) > tree.viewport()->width(), c.scrolls);
    // The counter-check: the plain tree at the same width must be reported as cut, which proves
    // that 130 pixels are too few and that the walk notices it.
    if (c.scrolls) {
      tree.hide();
      plain.show();
      QApplication::processEvents();
      EXPECT_NE(test::Describe(test::FindCutTexts(&window)).find("(127, 5, 1)--(127, 5, 2)"), std::string::npos);
    }
  }
}

// Sections side by side while they fit, wrapped below when not; the height follows the width
// and no section is ever narrower than its minimum.
TEST(ReflowLayoutTest, SectionsWrapAndShareTheWidthOfTheirLine) {
  QWidget page;
  auto* layout = new ReflowLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  QList<QWidget*> sections;
  for (int i = 0; i < 3; ++i) {
    auto* section = new QWidget;
    section->setMinimumSize(200, 100);
    section->setMaximumSize(1000, 100);
    layout->addWidget(section);
    sections << section;
  }
  // Preferred widths are the minimums here: 200 each.
  EXPECT_EQ(layout->sizeHint(), QSize(620, 100));
  // 200 is one section alone: the layout may shrink until each stands on its own line.
  EXPECT_EQ(layout->minimumSize(), QSize(200, 100));
  // Three sections need 3 * 200 + 2 * 10 = 620. One pixel less wraps the third: 100 + 10 + 100 =
  // 210. Two need 410, so 409 leaves one per line: 3 * 100 + 2 * 10 = 320.
  EXPECT_EQ(layout->heightForWidth(620), 100);
  EXPECT_EQ(layout->heightForWidth(619), 210);
  EXPECT_EQ(layout->heightForWidth(409), 320);

  // 700 less two gaps is 680, or 226 each with 2 left over. The last section takes the rest, so
  // the line ends exactly at 472 + 228 = 700.
  layout->setGeometry(QRect(0, 0, 700, 100));
  EXPECT_EQ(sections[0]->geometry(), QRect(0, 0, 226, 100));
  EXPECT_EQ(sections[1]->geometry(), QRect(236, 0, 226, 100));
  EXPECT_EQ(sections[2]->geometry(), QRect(472, 0, 228, 100));

  // Two fit on the first line and get (500 - 10) / 2 = 245 each. The third is alone on its line
  // and takes all 500.
  layout->setGeometry(QRect(0, 0, 500, 210));
  EXPECT_EQ(sections[0]->geometry(), QRect(0, 0, 245, 100));
  EXPECT_EQ(sections[1]->geometry(), QRect(255, 0, 245, 100));
  EXPECT_EQ(sections[2]->geometry(), QRect(0, 110, 500, 100));

  // Narrower than one section: each keeps its minimum of 200 and sticks out, and the third line
  // starts at 2 * (100 + 10) = 220.
  layout->setGeometry(QRect(0, 0, 150, 320));
  for (QWidget* section : sections) EXPECT_EQ(section->width(), 200);
  EXPECT_EQ(sections[2]->y(), 220);

  // A hidden section takes no room.
  sections[1]->hide();
  // Two sections and one gap: 200 + 10 + 200 = 410. The page is never shown, so what counts is the
  // explicit hide(), not whether a section is visible on screen.
  EXPECT_EQ(layout->sizeHint(), QSize(410, 100));
  EXPECT_EQ(layout->heightForWidth(410), 100);
}

}  // namespace
}  // namespace qo::shell
