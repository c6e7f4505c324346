#pragma once
// A layout of sections that stand side by side while the width holds them and wrap onto
// further lines when it does not, so that a page needs no sideways scrolling.
#include <QLayout>
#include <QList>
#include <vector>

namespace qo::shell {

// The sections of each line, as index ranges [first, first + count), for preferred widths
// packed in order into `width` with `spacing` between neighbours. A section wider than the
// width gets a line of its own.
struct ReflowLine {
  int first = 0;
  int count = 0;
};
std::vector<ReflowLine> ReflowLines(const std::vector<int>& widths, int width, int spacing);

// Each line's sections share its width: each gets its preferred width and an equal part of
// what is left (never less than its minimum). The layout's height follows its width.
class ReflowLayout final : public QLayout {
 public:
  explicit ReflowLayout(QWidget* parent = nullptr);
  ~ReflowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in rect when `apply`; the height used either way.
  int Arrange(const QRect& rect, bool apply) const;
  QList<QLayoutItem*> Shown() const;

  QList<QLayoutItem*> items_;
};

}  // namespace qo::shell
