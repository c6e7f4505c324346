#pragma once
// Finds the visible controls of a window whose text does not fit the room they give it: the
// text's width by the control's font metrics against its contents rectangle (labels, check
// boxes, radio buttons, push buttons, tabs, combo boxes and group box titles), and controls
// that their parents clip. Controls inside a scroll area may lie outside its viewport: the
// user scrolls to them. Item views too: each shown item and heading against its own rectangle
// (cells scrolled out of view count as well), the grid kit's cells by where the kit draws
// their text. An edit field's value is data (a typed number, a chosen folder): it scrolls in
// its field, so only a field that its parent clips is named.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <string>
#include <vector>

#include "grid/grid_ctrl.h"

namespace qo::test {

struct CutText {
  std::string widget;  // class and object name, with the chain of named parents
  std::string text;
  int needed = 0;
  int room = 0;
};

inline std::string WidgetPath(const QWidget* w) {
  std::string path;
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    std::string part = p->metaObject()->className();
    if (!p->objectName().isEmpty()) part += "#" + p->objectName().toStdString();
    path = path.empty() ? part : part + " > " + path;
    if (p->isWindow()) break;
  }
  return path;
}

// Whether the widget lies inside the editors or cells of an item view (a grid's own drawing).
inline bool InsideItemView(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget()) {
    if (qobject_cast<const QAbstractItemView*>(p) != nullptr) return true;
  }
  return false;
}

// The room a parent leaves the widget: clipped by every parent up to the window or a scroll
// area's viewport.
inline bool ClippedByParents(const QWidget* w, int* shownWidth) {
  QRect r = w->rect();
  const QWidget* child = w;
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    r.translate(child->pos());
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area != nullptr && area->viewport() == p) {
      break;
    }
    const QRect clipped = r.intersected(p->rect());
    if (clipped.width() < r.width() || clipped.height() < r.height()) {
      *shownWidth = clipped.width();
      return true;
    }
    if (p->isWindow()) break;
    child = p;
  }
  return false;
}

inline int LinesWidth(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
  return width;
}

inline void Note(std::vector<CutText>& cut, const QWidget* w, const QString& text, int needed, int room) {
  if (needed > room) cut.push_back({WidgetPath(w), text.toStdString(), needed, room});
}

inline void CheckLabel(const QLabel* label, std::vector<CutText>& cut) {
  QString text = label->text();
  if (text.isEmpty() || !label->pixmap().isNull()) return;
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
  if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setHtml(text);
    text = doc.toPlainText();
  }
  const QFontMetrics fm(label->font());
  if (label->wordWrap()) {
    Note(cut, label, text, label->heightForWidth(label->width()), label->height());
    return;
  }
  Note(cut, label, text, LinesWidth(fm, text), room.width());
  Note(cut, label, text, fm.height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1), room.height() + 1);
}

template <typename Button>
void CheckButton(const Button* button, QStyle::SubElement contents, std::vector<CutText>& cut) {
  if (button->text().isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect room = button->style()->subElementRect(contents, &option, button);
  const QFontMetrics fm(button->font());
  QString text = button->text();
  text.remove(QLatin1Char('&'));
  int needed = LinesWidth(fm, text);
  if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
  Note(cut, button, text, needed, room.width());
  Note(cut, button, text, fm.height(), room.height() + 1);
}

inline void CheckPushButton(const QPushButton* button, std::vector<CutText>& cut) {
  if (button->text().isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(button);
  option.features = QStyleOptionButton::None;
  option.text = button->text();
  const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  // The style draws the text inside the contents less its own button margin.
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
  const QFontMetrics fm(button->font());
  QString text = button->text();
  text.remove(QLatin1Char('&'));
  int needed = LinesWidth(fm, text);
  if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
  Note(cut, button, text, needed, contents.width() - margin);
  Note(cut, button, text, fm.height(), contents.height() + 1);
}

inline void CheckTabBar(const QTabBar* bar, std::vector<CutText>& cut) {
  const QFontMetrics fm(bar->font());
  const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    const QString text = bar->tabText(i).remove(QLatin1Char('&'));
    const QRect tab = bar->tabRect(i);
    Note(cut, bar, text, fm.horizontalAdvance(text) + space / 2, tab.width());
    // A tab beyond the bar's end (behind the scroll buttons) is cut as well.
    Note(cut, bar, text, tab.right(), bar->rect().right());
  }
}

inline void CheckComboBox(const QComboBox* combo, std::vector<CutText>& cut) {
  const QString text = combo->currentText();
  if (text.isEmpty() || combo->isEditable()) return;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = false;
  option.frame = combo->hasFrame();
  option.currentText = text;
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  Note(cut, combo, text, QFontMetrics(combo->font()).horizontalAdvance(text), field.width());
}

inline void CheckGroupBox(const QGroupBox* box, std::vector<CutText>& cut) {
  if (box->title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.subControls = QStyle::SC_GroupBoxLabel | (box->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
  const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  Note(cut, box, box->title(), label.right(), box->rect().right());
}

// An item's text is ellipsised once its exact width passes the room: whole pixels, rounded up.
inline int ExactLinesWidth(const QFont& font, const QString& text) {
  const QFontMetricsF fm(font);
  qreal width = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
  return static_cast<int>(std::ceil(width));
}

inline int LineCount(const QString& text) { return static_cast<int>(text.count(QLatin1Char('\n'))) + 1; }

// Each shown section's title against the label rectangle the style leaves in the section.
inline void CheckHeader(const QHeaderView* header, std::vector<CutText>& cut) {
  if (header == nullptr || !header->isVisible() || header->model() == nullptr) return;
  const bool across = header->orientation() == Qt::Horizontal;
  for (int section = 0; section < header->count(); ++section) {
    if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
    const QString text = header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    const QVariant fontRole = header->model()->headerData(section, header->orientation(), Qt::FontRole);
    const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : header->font();
    const QFontMetrics fm(font);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = across ? QRect(0, 0, header->sectionSize(section), header->height())
                         : QRect(0, 0, header->width(), header->sectionSize(section));
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const std::string where = WidgetPath(header) + " heading " + std::to_string(section);
    const auto note = [&](int needed, int room) {
      if (needed > room) cut.push_back({where, text.toStdString(), needed, room});
    };
    note(ExactLinesWidth(font, text), label.width());
    note(fm.height() * LineCount(text), label.height() + 1);
  }
}

// The kit's grid: every cell of a shown row and column, the first of a joined range standing
// for the range, against the rectangle the kit draws its text in.
inline void CheckGridCells(const shell::GridCtrl* grid, std::vector<CutText>& cut) {
  const shell::GridModel& model = grid->Model();
  const std::vector<shell::CellRange> joins = model.Joins();
  const auto covered = [&](int column, int row) {
    for (const shell::CellRange& j : joins) {
      if (column >= j.startColumn && column <= j.endColumn && row >= j.startRow && row <= j.endRow) {
        return column != j.startColumn || row != j.startRow;
      }
    }
    return false;
  };
  for (int row = 0; row < model.GetNumberRows(); ++row) {
    if (grid->isRowHidden(row) || grid->rowHeight(row) <= 0) continue;
    for (int column = 0; column < model.GetNumberCols(); ++column) {
      if (grid->isColumnHidden(column) || grid->columnWidth(column) <= 0 || covered(column, row)) continue;
      const QString text = model.QuickGetText(column, row);
      if (text.isEmpty() || model.GetCell(column, row).rule) continue;  // rules fill their cell's width
      const QRect room = grid->CellTextRect(column, row, grid->visualRect(model.index(row, column)));
      if (room.isNull()) continue;
      const QFont font = grid->CellTextFont(column, row);
      const QFontMetrics fm(font);
      const std::string where = WidgetPath(grid) + " cell " + std::to_string(column) + "," + std::to_string(row);
      const auto note = [&](int needed, int space) {
        if (needed > space) cut.push_back({where, text.toStdString(), needed, space});
      };
      note(ExactLinesWidth(font, text), room.width());
      note(fm.height() * LineCount(text), room.height() + 1);
    }
  }
}

// Other item views draw with the standard delegate: the text against the style's text
// rectangle of the item, less the margins the style draws it in.
class ItemTextRoom : public QStyledItemDelegate {
 public:
  void Check(const QAbstractItemView* view, const QModelIndex& parent, std::vector<CutText>& cut) const {
    const QAbstractItemModel* model = view->model();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
      for (int column = 0; column < model->columnCount(parent); ++column) {
        const QModelIndex index = model->index(row, column, parent);
        const QRect rect = view->visualRect(index);
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.rect = rect;
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
        option.textElideMode = view->textElideMode();
        initStyleOption(&option, index);
        if (option.text.isEmpty()) continue;
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        const std::string where = WidgetPath(view) + " item " + std::to_string(row) + "," + std::to_string(column);
        const int needed = ExactLinesWidth(option.font, option.text);
        if (needed > text.width() - 2 * margin) cut.push_back({where, option.text.toStdString(), needed, text.width() - 2 * margin});
      }
      const QModelIndex first = model->index(row, 0, parent);
      if (tree != nullptr && model->hasChildren(first) && tree->isExpanded(first)) Check(view, first, cut);
    }
  }
};

inline void CheckItemView(const QAbstractItemView* view, std::vector<CutText>& cut) {
  if (view->model() == nullptr || qobject_cast<const QHeaderView*>(view) != nullptr) return;
  if (const auto* grid = dynamic_cast<const shell::GridCtrl*>(view)) {
    CheckGridCells(grid, cut);
    // The corner heading where the heading row and column meet.
    const auto* corner = grid->findChild<const QLabel*>(QStringLiteral("GridCorner"), Qt::FindDirectChildrenOnly);
    if (corner != nullptr && corner->isVisible()) CheckLabel(corner, cut);
  } else {
    ItemTextRoom().Check(view, view->rootIndex(), cut);
  }
  if (const auto* table = qobject_cast<const QTableView*>(view)) {
    CheckHeader(table->horizontalHeader(), cut);
    CheckHeader(table->verticalHeader(), cut);
  } else if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
    CheckHeader(tree->header(), cut);
  }
}

// The cut texts of the shown controls of `root` and its children.
inline std::vector<CutText> FindCutTexts(QWidget* root) {
  std::vector<CutText> cut;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || InsideItemView(w)) continue;
    if (w != root && w->window() != root->window()) continue;
    const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
    int shown = 0;
    if (control && w != root && ClippedByParents(w, &shown)) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text();
      if (!text.isEmpty()) cut.push_back({WidgetPath(w) + " (clipped by a parent)", text.toStdString(), w->width(), shown});
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(label, cut);
    else if (auto* push = qobject_cast<QPushButton*>(w)) CheckPushButton(push, cut);
    else if (auto* check = qobject_cast<QCheckBox*>(w)) CheckButton(check, QStyle::SE_CheckBoxContents, cut);
    else if (auto* radio = qobject_cast<QRadioButton*>(w)) CheckButton(radio, QStyle::SE_RadioButtonContents, cut);
    else if (auto* bar = qobject_cast<QTabBar*>(w)) CheckTabBar(bar, cut);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) CheckComboBox(combo, cut);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) CheckGroupBox(box, cut);
    else if (auto* view = qobject_cast<QAbstractItemView*>(w)) CheckItemView(view, cut);
  }
  return cut;
}

inline std::string Describe(const std::vector<CutText>& cut) {
  std::string text;
  for (const CutText& c : cut) {
    text += c.widget + ": \"" + c.text + "\" needs " + std::to_string(c.needed) + ", has " + std::to_string(c.room) + "\n";
  }
  return text;
}

}  // namespace qo::test
