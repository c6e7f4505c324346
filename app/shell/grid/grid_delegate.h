#pragma once
// Draws the cells of a GridCtrl and runs its in-place editors: a line edit whose keys and
// final text the grid checks (a refused text keeps the editor open with the correction),
// and a drop list that notifies the choice before the cell takes it.
#include <QStyledItemDelegate>

namespace qo::shell {

class GridCtrl;

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit GridDelegate(GridCtrl* grid);
  // The grid is going away: an open editor closes without any further check or change.
  void Detach() { grid_ = nullptr; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  enum class Ending { Enter, Tab, FocusLost };
  // True when the edit ended and the editor is closed.
  bool EndLineEdit(QWidget* editor, Ending ending);
  bool FilterKey(QWidget* editor, QKeyEvent* key);
  void ChooseFromList(QWidget* editor);

  GridCtrl* grid_;
};

}  // namespace qo::shell
