/*
 * Checks a cursor that walks an XML document by a current element and a current child. FindElem
 * selects the root, FindChildElem moves the child forward among its siblings, and GetChildData
 * reads the child's text. IntoElem makes the child the current element and OutOfElem goes back, so
 * a caller has to find a child before reading or entering it.
 */
#include "qo/testconfig/xml_cursor.h"

#include <gtest/gtest.h>

namespace qo::testconfig {
namespace {

class XmlCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of the children matters: one A stands before B and one after it, which shows
    // whether a search goes forward or starts over.
    ASSERT_TRUE(cursor.SetDoc("<?xml version=\"1.0\"?><Root><A>1</A><B>2</B><A>3</A><C><D>4</D></C>"
                              "<E>x &amp; y</E><F><![CDATA[<raw>]]></F><G/></Root>"));
    ASSERT_TRUE(cursor.FindElem("Root"));
  }
  XmlCursor cursor;
};

TEST_F(XmlCursorTest, SearchesForwardFromTheCurrentChildWithoutWrapping) {
  EXPECT_TRUE(cursor.FindChildElem("B"));
  EXPECT_TRUE(cursor.FindChildElem("A"));
  EXPECT_EQ(cursor.GetChildData(), "3");  // the A after B, not the first one
  EXPECT_FALSE(cursor.FindChildElem("B"));
  EXPECT_FALSE(cursor.FindChildElem("A"));
}

TEST_F(XmlCursorTest, FailedSearchMovesNothingSoAbsentValuesReadTheLastChild) {
  EXPECT_EQ(cursor.GetChildData(), "");  // no current child yet
  EXPECT_FALSE(cursor.FindChildElem("Missing"));
  EXPECT_EQ(cursor.GetChildData(), "");
  ASSERT_TRUE(cursor.FindChildElem("B"));
  // B stays the current child, so a caller that ignores the false result reads B's text as if it
  // were the missing value.
  EXPECT_FALSE(cursor.FindChildElem("Missing"));
  EXPECT_EQ(cursor.GetChildData(), "2");
}

TEST_F(XmlCursorTest, ChildDataDecodesEntitiesAndIsEmptyForContainers) {
  ASSERT_TRUE(cursor.FindChildElem("C"));
  EXPECT_EQ(cursor.GetChildData(), "");
  ASSERT_TRUE(cursor.FindChildElem("E"));
  EXPECT_EQ(cursor.GetChildData(), "x & y");
  ASSERT_TRUE(cursor.FindChildElem("F"));
  EXPECT_EQ(cursor.GetChildData(), "<raw>");
  ASSERT_TRUE(cursor.FindChildElem("G"));
  EXPECT_EQ(cursor.GetChildData(), "");
}

TEST_F(XmlCursorTest, IntoAndOutOfKeepTheParentPosition) {
  EXPECT_FALSE(cursor.IntoElem());  // nothing to enter without a current child
  ASSERT_TRUE(cursor.FindChildElem("C"));
  ASSERT_TRUE(cursor.IntoElem());
  EXPECT_EQ(cursor.GetChildData(), "");
  EXPECT_FALSE(cursor.FindChildElem("A"));  // children of C only
  ASSERT_TRUE(cursor.FindChildElem("D"));
  EXPECT_EQ(cursor.GetChildData(), "4");
  ASSERT_TRUE(cursor.OutOfElem());
  EXPECT_EQ(cursor.GetChildData(), "");  // C is the current child again
  EXPECT_FALSE(cursor.FindChildElem("A"));
  EXPECT_TRUE(cursor.FindChildElem("E"));
  // Passes when either call fails, so the position afterwards isn't fixed. The next block
  // therefore starts from Root again.
  EXPECT_FALSE(cursor.OutOfElem() && cursor.OutOfElem());
  // Entering the element just left again starts before its first child.
  ASSERT_TRUE(cursor.FindElem("Root"));
  ASSERT_TRUE(cursor.FindChildElem("C"));
  ASSERT_TRUE(cursor.IntoElem());
  ASSERT_TRUE(cursor.FindChildElem("D"));
  ASSERT_TRUE(cursor.OutOfElem());
  ASSERT_TRUE(cursor.IntoElem());
  EXPECT_TRUE(cursor.FindChildElem("D"));
}

TEST(XmlCursor, DamagedOrMissingDocumentsHaveNoRoot) {
  struct Case {
    const char* text;
  };
  const Case cases[] = {{""}, {"not xml"}, {"<Root><A>1</A>"}, {"<Root></Other>"}, {"<Other/>"}};
  for (const Case& c : cases) {
    XmlCursor cursor;
    // The result isn't checked, because the last text is well formed and only lacks a Root. The
    // searches and the read must still come back empty-handed.
    cursor.SetDoc(c.text);
    EXPECT_FALSE(cursor.FindElem("Root")) << c.text;
    EXPECT_FALSE(cursor.FindChildElem("A"));
    EXPECT_EQ(cursor.GetChildData(), "");
  }
  XmlCursor cursor;
  EXPECT_FALSE(cursor.Load("/nonexistent/file.xml", 1000));
  EXPECT_FALSE(cursor.FindElem("Root"));
}

TEST(XmlCursor, KeepsWhitespaceOnlyText) {
  XmlCursor cursor;
  ASSERT_TRUE(cursor.SetDoc("<Root><A>  </A><B> b </B></Root>"));
  ASSERT_TRUE(cursor.FindElem("Root"));
  ASSERT_TRUE(cursor.FindChildElem("A"));
  // Blank text is data here and must not be dropped or trimmed.
  EXPECT_EQ(cursor.GetChildData(), "  ");
  ASSERT_TRUE(cursor.FindChildElem("B"));
  EXPECT_EQ(cursor.GetChildData(), " b ");
}

}  // namespace
}  // namespace qo::testconfig
