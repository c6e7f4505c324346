/*
 * Builds the dialogs that select ports and, for a fill, take a start and a step text.
 * CCellSelportDlg lists a copy of the port table as items with check boxes, and Rebuild turns the
 * ticks into record indices whenever they change. CCellValueDlg places its two edit rows above
 * that list, and the increase and decrease dialogs only fix its direction. The item texts, indices
 * and defaults come from the functions of view/cell_fill.h.
 */
#include "view/qt/cell_fill_dlgs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qo::view {
namespace {

// Must equal the context in the QT_TRANSLATE_NOOP calls: the extraction tool reads that literal,
// and the lookup at run time uses this one.
constexpr char kContext[] = "CCellFillDlg";
constexpr int kPortRole = Qt::UserRole;
constexpr int kPictureSize = 16;

QString Tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// The buttons' pictures: a box with a tick (select all) or an empty box crossed out (clear all).
QIcon ButtonPicture(bool tick) {
  QPixmap picture(kPictureSize, kPictureSize);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 1));
  painter.setBrush(Qt::white);
  painter.drawRect(2, 2, 11, 11);
  if (tick) {
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
  } else {
    painter.setPen(QPen(QColor(192, 0, 0), 2));
    painter.drawLine(4, 4, 11, 11);
    painter.drawLine(11, 4, 4, 11);
  }
  return QIcon(picture);
}

}  // namespace

CCellSelportDlg::CCellSelportDlg(SharedTestData& data, QWidget* parent)
    : QDialog(parent), data_(data), tree_(new QTreeWidget(this)), selectAll_(new QPushButton(this)),
      clearAll_(new QPushButton(this)) {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Select Ports to Modified")));
  tree_->setObjectName("PortTree");
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  selectAll_->setIcon(ButtonPicture(true));
  selectAll_->setToolTip(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Select all")));
  clearAll_->setIcon(ButtonPicture(false));
  clearAll_->setToolTip(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Clear all")));
  connect(selectAll_, &QPushButton::clicked, this, &CCellSelportDlg::OnSelectAll);
  connect(clearAll_, &QPushButton::clicked, this, &CCellSelportDlg::OnClearAll);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "OK")), QDialogButtonBox::AcceptRole);
  buttons->addButton(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Cancel")), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* pictureButtons = new QHBoxLayout;
  pictureButtons->addWidget(selectAll_);
  pictureButtons->addWidget(clearAll_);
  pictureButtons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_, 1);
  layout->addLayout(pictureButtons);
  layout->addWidget(buttons);

  {
    auto lock = data_.Lock();
    // The dialog works on this copy, so the indices it hands out refer to the table as it was when
    // the dialog opened.
    ports_ = data_.Port_Info;
  }
  // Stays in force until the constructor ends, so neither filling the list nor the OnSelectAll
  // call below triggers the itemChanged handler.
  const QSignalBlocker block(tree_);
  for (int index : ListedPorts(ports_, data_.DemoMode != 0)) {
    auto* item = new QTreeWidgetItem(tree_, QStringList{QString::fromStdString(PortItemText(ports_[static_cast<std::size_t>(index)]))});
    // The index is looked up from the text, so records with the same three numbers all get the
    // index of the first.
    item->setData(0, kPortRole, PortIndexOfItemText(ports_, item->text(0).toStdString()));
    item->setCheckState(0, Qt::Unchecked);
  }
  connect(tree_, &QTreeWidget::itemChanged, this, [this] { Rebuild(); });
  // Starts with every port ticked. It calls Rebuild directly, so chosen_ and count_ are filled
  // although the tree's signals are blocked.
  OnSelectAll();
}

void CCellSelportDlg::OnSelectAll() {
  // Each changed item emits itemChanged; the flag turns those calls of Rebuild into no-ops, so the
  // selection is collected once at the end instead of once per item.
  rebuilding_ = true;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setCheckState(0, Qt::Checked);
  rebuilding_ = false;
  Rebuild();
}

void CCellSelportDlg::OnClearAll() {
  rebuilding_ = true;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  rebuilding_ = false;
  Rebuild();
}

// Collects the selection afresh from the ticks, in list order, so chosen_ and count_ cannot drift
// from what the user sees.
void CCellSelportDlg::Rebuild() {
  if (rebuilding_) return;
  chosen_.clear();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) chosen_.push_back(item->data(0, kPortRole).toInt());
  }
  count_ = static_cast<int>(chosen_.size());
}

void CCellSelportDlg::AddValueRows(QWidget* rows) {
  // The cast holds because the base constructor installs a QVBoxLayout, which must stay so.
  // Position 0 puts the rows above the tree, and the layout makes the dialog their parent.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, rows);
}

// The base constructor has already built the port list and layout when this body runs. The edits
// are created without a parent and get one when the form takes them in.
CCellValueDlg::CCellValueDlg(int kind, bool ascending, SharedTestData& data, QWidget* parent)
    : CCellSelportDlg(data, parent), start_(new QLineEdit), step_(new QLineEdit) {
  const FillDefaults defaults = FillDefaultsFor(kind);
  setWindowTitle(ascending ? Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Increase Setting"))
                           : Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Decrease Setting")));
  start_->setObjectName("StartEdit");
  step_->setObjectName("StepEdit");
  // Limits typing as well as the defaults: a MAC address fills its 12 characters exactly.
  for (QLineEdit* edit : {start_, step_}) edit->setMaxLength(defaults.maxLength);
  // An ascending fill starts from the lowest default and a descending one from the highest; the
  // step text is the same for both.
  start_->setText(QString::fromLatin1(ascending ? defaults.minimum : defaults.maximum));
  step_->setText(QString::fromLatin1(defaults.step));
  auto* rows = new QWidget;
  auto* form = new QFormLayout(rows);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(ascending ? Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Minimum")) : Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Maximum")),
               start_);
  form->addRow(Tr(QT_TRANSLATE_NOOP("CCellFillDlg", "Step")), step_);
  AddValueRows(rows);
  resize(460, 300);
}

// Both texts are returned as typed; only their length is limited here.
QString CCellValueDlg::StartText() const { return start_->text(); }
QString CCellValueDlg::StepText() const { return step_->text(); }

// The flag passed on here and below selects the window title, the start row's label and its
// default text.
CCellIncreaseDlg::CCellIncreaseDlg(int kind, SharedTestData& data, QWidget* parent)
    : CCellValueDlg(kind, true, data, parent) {}

CCellDecreaseDlg::CCellDecreaseDlg(int kind, SharedTestData& data, QWidget* parent)
    : CCellValueDlg(kind, false, data, parent) {}

}  // namespace qo::view
