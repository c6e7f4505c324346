#pragma once
// Finds the visible controls of a window whose text does not fit the room they give it: the
// text's width by the control's font metrics against its contents rectangle (labels, check
// boxes, radio buttons, push buttons, tabs, edits with their current value, combo boxes and
// group box titles), and controls that their parents clip. Controls inside a scroll area
// may lie outside its viewport: the user scrolls to them.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <string>
#include <vector>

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

inline void CheckLineEdit(const QLineEdit* edit, std::vector<CutText>& cut) {
  const QString text = edit->displayText();
  if (text.isEmpty()) return;
  const QMargins m = edit->textMargins();
  const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
  constexpr int kHorizontalMargin = 2;  // QLineEdit's own, each side
  const int room = edit->contentsRect().width() - m.left() - m.right() - 2 * frame - 2 * kHorizontalMargin;
  Note(cut, edit, text, QFontMetrics(edit->font()).horizontalAdvance(text), room);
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
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr) CheckLineEdit(edit, cut);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) CheckComboBox(combo, cut);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) CheckGroupBox(box, cut);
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
