/*
 * Lets the user choose test ports in a tree or by group, then reserves them and waits for the
 * answer. model_ owns the selection: handlers change the model and call Refresh, which copies its
 * state back into the widgets, with refreshing_ keeping those writes from being taken for user
 * clicks. OnOk checks the input and StartLock hands the request to the worker; PollLock, called
 * first when the progress ends and then by poll_, compares the worker's outcome with Port_Info. A
 * granted lock clears the time stamps and closes the page, while a time-out enables it again for
 * another OK.
 */
#include "ports/qt/reservation_page.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ports/qt/reservation_prompts.h"
#include "ports/qt/reservation_timing.h"
#include "ports/qt/status_progress.h"
#include "qo/resources/string_table.h"

namespace qo::ports {

namespace {


// Holds a port's position in model_.Items(); the root and chassis lines carry no such data.
constexpr int kItemIndexRole = Qt::UserRole + 1;
constexpr int kStringSelectTwo = 3104;
constexpr int kStringCancelQuestion = 3105;
constexpr int kStringLockFailed = 3106;
constexpr int kStringCardSeries = 3126;
constexpr int kStringSlotNo = 3127;

// The parent must exist already, as its style supplies the icon.
QPushButton* IconButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setFixedSize(28, 24);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// model_ is built from s_.data, so s_ must stay declared before model_ in the class.
CRFC2544ReservedPage::CRFC2544ReservedPage(ReservationPageServices services, bool fromFile,
                                           const std::vector<model::PortInfo_T>& configPorts, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), model_(s_.data) {
  setObjectName(QStringLiteral("ReservedPage"));
  setWindowTitle(QCoreApplication::translate("CRFC2544ReservedPage", "Reserved Page"));
  // A caption but no close box: the page ends through OK or Cancel only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  s_.data.ConfigPageStep = 2;
  progress_ = new StatusProgress(s_.statusBar, this);
  poll_ = new QTimer(this);
  QObject::connect(poll_, &QTimer::timeout, this, [this] { PollLock(); });
  // The order matters from here on: FillTree reads the items that the model's open call prepares,
  // and Refresh walks the chassis line that FillTree creates.
  BuildControls();
  if (fromFile) {
    model_.OpenFromFile(configPorts);
  } else {
    model_.OpenNew();
  }
  FillTree(configPorts);
  Refresh();
}

CRFC2544ReservedPage::~CRFC2544ReservedPage() = default;

void CRFC2544ReservedPage::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* icons = new QHBoxLayout;
  auto* expand = IconButton(this, QStyle::SP_ArrowDown, "ExpandAll");
  auto* collapse = IconButton(this, QStyle::SP_ArrowUp, "CollapseAll");
  selectAll_ = IconButton(this, QStyle::SP_DialogApplyButton, "SelectAll");
  selectNone_ = IconButton(this, QStyle::SP_DialogCancelButton, "SelectNone");
  for (QPushButton* b : {expand, collapse, selectAll_, selectNone_}) icons->addWidget(b);
  icons->addStretch(1);
  left->addLayout(icons);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("PortTree"));
  tree_->setHeaderHidden(true);
  tree_->setMinimumSize(300, 360);
  left->addWidget(tree_, 1);
  auto* legend = new QHBoxLayout;
  auto* sign = new QLabel(this);
  sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
  auto* legendText = new QLabel(
      QCoreApplication::translate("CRFC2544ReservedPage", "The module cards with the red icon need to be upgraded FPGA/Firmware versions to match system "
         "requirements."),
      this);
  legendText->setWordWrap(true);
  legend->addWidget(sign);
  legend->addWidget(legendText, 1);
  left->addLayout(legend);
  layout->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* info = new QGroupBox(QCoreApplication::translate("CRFC2544ReservedPage", "Tester Information"), this);
  auto* infoLayout = new QGridLayout(info);
  // The fields start with the shared names and are written back only in OnOk.
  tester_ = new QLineEdit(QString::fromStdString(s_.data.TesterName), info);
  tester_->setObjectName(QStringLiteral("TesterName"));
  dut_ = new QLineEdit(QString::fromStdString(s_.data.DutName), info);
  dut_->setObjectName(QStringLiteral("DutName"));
  count_ = new QLineEdit(info);
  count_->setObjectName(QStringLiteral("SelectedCount"));
  count_->setReadOnly(true);
  count_->setEnabled(false);
  count_->setAlignment(Qt::AlignCenter);
  count_->setMaximumWidth(48);
  infoLayout->addWidget(new QLabel(QCoreApplication::translate("CRFC2544ReservedPage", "Tester Name"), info), 0, 0, 1, 2);
  infoLayout->addWidget(tester_, 1, 0, 1, 2);
  infoLayout->addWidget(new QLabel(QCoreApplication::translate("CRFC2544ReservedPage", "DUT Name"), info), 2, 0, 1, 2);
  infoLayout->addWidget(dut_, 3, 0, 1, 2);
  infoLayout->addWidget(new QLabel(QCoreApplication::translate("CRFC2544ReservedPage", "Number of Selected Port(s)"), info), 4, 0);
  infoLayout->addWidget(count_, 4, 1);
  right->addWidget(info);

  auto* groups = new QGroupBox(QCoreApplication::translate("CRFC2544ReservedPage", "Group Selection"), this);
  auto* groupLayout = new QVBoxLayout(groups);
  groupKind_ = new QComboBox(groups);
  groupKind_->setObjectName(QStringLiteral("GroupKind"));
  groupKind_->addItem(resources::LoadString(kStringCardSeries));
  groupKind_->addItem(resources::LoadString(kStringSlotNo));
  groupLayout->addWidget(groupKind_);
  auto* boxes = new QGridLayout;
  for (int i = 0; i < kModelGroupCount; ++i) {
    // The module names are shown as they are.
    auto* box = new QCheckBox(QString::fromLatin1(ModelGroups()[static_cast<std::size_t>(i)].text), groups);
    box->setEnabled(false);
    // Model boxes fill columns 0 and 1, two to a row: box 5 lands in row 2, column 1. They stay
    // disabled until Refresh applies the model's counters.
    boxes->addWidget(box, i / 2, i % 2);
    // clicked is used because Refresh calls setChecked, which does not emit it; a box updated from
    // the model therefore does not call back into the model.
    QObject::connect(box, &QCheckBox::clicked, this, [this, i](bool checked) {
      model_.CheckModelGroup(i, checked);
      Refresh();
    });
    modelBoxes_[static_cast<std::size_t>(i)] = box;
  }
  for (int i = 0; i < kSlotGroupCount; ++i) {
    auto* box = new QCheckBox(QCoreApplication::translate("CRFC2544ReservedPage", "No.%1").arg(kFirstTestSlot + i), groups);
    box->setEnabled(false);
    box->hide();
    // Slot boxes share the grid but use columns 2 to 4, three to a row: box 4 lands in row 1,
    // column 3. They start hidden because the group kind starts at index 0, the model names.
    boxes->addWidget(box, i / 3, i % 3 + 2);
    QObject::connect(box, &QCheckBox::clicked, this, [this, i](bool checked) {
      model_.CheckSlotGroup(i, checked);
      Refresh();
    });
    slotBoxes_[static_cast<std::size_t>(i)] = box;
  }
  groupLayout->addLayout(boxes);
  groupLayout->addStretch(1);
  right->addWidget(groups, 1);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QCoreApplication::translate("CRFC2544ReservedPage", "OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  // With autoDefault on, Qt would let Return press the button whenever it has focus; the page
  // handles that key in keyPressEvent.
  ok_->setAutoDefault(false);
  cancel_ = new QPushButton(QCoreApplication::translate("CRFC2544ReservedPage", "Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  cancel_->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  right->addLayout(buttons);
  layout->addLayout(right, 2);

  QObject::connect(expand, &QPushButton::clicked, this, [this] { tree_->expandAll(); });
  QObject::connect(collapse, &QPushButton::clicked, this, [this] { tree_->collapseAll(); });
  QObject::connect(selectAll_, &QPushButton::clicked, this, [this] {
    model_.SelectAll();
    Refresh();
  });
  QObject::connect(selectNone_, &QPushButton::clicked, this, [this] {
    model_.SelectNone();
    Refresh();
  });
  // Connected after the two kinds are added and the boxes exist, so filling the combo box does not
  // run OnGroupKind too early.
  QObject::connect(groupKind_, &QComboBox::currentIndexChanged, this, [this](int index) { OnGroupKind(index); });
  // itemChanged reports changes made by code as well as by the user, which is why FillTree and
  // Refresh set refreshing_ around their writes.
  QObject::connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Builds root, chassis and port lines once; later changes go through Refresh. The lines come from
// model_.Items(), so the model must be opened first.
void CRFC2544ReservedPage::FillTree(const std::vector<model::PortInfo_T>&) {
  refreshing_ = true;
  auto* root = new QTreeWidgetItem(tree_, QStringList(QCoreApplication::translate("CRFC2544ReservedPage", "Active Port")));
  int chassis = 0;
  {
    auto lock = s_.data.Lock();
    chassis = s_.data.ChassisIdList[0];
  }
  chassisItem_ = new QTreeWidgetItem(root, QStringList(QCoreApplication::translate("CRFC2544ReservedPage", "Chassis(%1)").arg(chassis)));
  const QIcon red = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  for (std::size_t i = 0; i < model_.Items().size(); ++i) {
    const ReservedPortItem& item = model_.Items()[i];
    auto* child = new QTreeWidgetItem(chassisItem_, QStringList(QString::fromStdString(FormatItemText(item))));
    child->setData(0, kItemIndexRole, static_cast<int>(i));
    if (item.state == ItemState::Invalid) {
      child->setIcon(0, red);
      // An invalid port gets no check state, so Qt draws no box for it, and without the flag it
      // cannot be ticked.
      child->setFlags(child->flags() & ~Qt::ItemIsUserCheckable);
    } else {
      child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
      child->setCheckState(0, Qt::Unchecked);
    }
  }
  tree_->expandAll();
  refreshing_ = false;
}

int CRFC2544ReservedPage::ItemIndex(const QTreeWidgetItem* item) {
  const QVariant index = item != nullptr ? item->data(0, kItemIndexRole) : QVariant();
  // A missing index has to be told apart from 0, the first port: toInt() on an empty QVariant
  // would return 0.
  return index.isValid() ? index.toInt() : -1;
}

// Has to run after every change to the model, since the tree, the count and the group boxes are
// not updated anywhere else. A single tick can alter several group counters, so everything is
// copied again.
void CRFC2544ReservedPage::Refresh() {
  refreshing_ = true;
  for (int i = 0; i < chassisItem_->childCount(); ++i) {
    QTreeWidgetItem* child = chassisItem_->child(i);
    const int index = ItemIndex(child);
    if (index < 0) continue;
    const ReservedPortItem& item = model_.Items()[static_cast<std::size_t>(index)];
    if (item.state != ItemState::Invalid) {
      child->setCheckState(0, item.state == ItemState::Checked ? Qt::Checked : Qt::Unchecked);
    }
    // Ports that come from a configuration file show their state, but the user cannot change it in
    // the tree.
    if (model_.FromFile()) child->setFlags(child->flags() & ~Qt::ItemIsUserCheckable);
  }
  count_->setText(QString::number(model_.SelectedCount()));
  for (int i = 0; i < kModelGroupCount; ++i) {
    const GroupCounter& c = model_.ModelCounter(i);
    modelBoxes_[static_cast<std::size_t>(i)]->setEnabled(c.enabled);
    modelBoxes_[static_cast<std::size_t>(i)]->setChecked(c.checked);
  }
  for (int i = 0; i < kSlotGroupCount; ++i) {
    const GroupCounter& c = model_.SlotCounter(i);
    slotBoxes_[static_cast<std::size_t>(i)]->setEnabled(c.enabled);
    slotBoxes_[static_cast<std::size_t>(i)]->setChecked(c.checked);
  }
  refreshing_ = false;
}

void CRFC2544ReservedPage::OnItemChanged(QTreeWidgetItem* item) {
  if (refreshing_) return;
  const int index = ItemIndex(item);
  // The model decides what a tick does. The Refresh that follows sets the box to the model's
  // state, even where that differs from what the user clicked.
  if (index >= 0) model_.Toggle(static_cast<std::size_t>(index));
  Refresh();
}

void CRFC2544ReservedPage::OnGroupKind(int index) {
  const bool showSlots = index == 1;
  for (QCheckBox* box : modelBoxes_) box->setVisible(!showSlots);
  int chassisKind = 0;
  {
    auto lock = s_.data.Lock();
    chassisKind = s_.data.ChassisType;
  }
  // Slots 2 to 8 always; 9 to 17 on the large chassis kinds 0 and 1, never on kinds 2 to 4,
  // and as they were on a kind nobody knows.
  constexpr int kSmallChassisSlots = 7;
  const bool largeChassis = chassisKind == model::kVz5S6G || chassisKind == model::kVz5S6GL;
  const bool smallChassis = chassisKind >= model::kVz5S73 && chassisKind <= model::kVz9S9GS;
  // Index 6 is slot 8, the last one shown on every chassis kind; index 7 is slot 9, the first
  // whose box depends on the kind.
  for (int i = 0; i < kSlotGroupCount; ++i) {
    QCheckBox* box = slotBoxes_[static_cast<std::size_t>(i)];
    if (!showSlots) {
      box->setVisible(false);
    } else if (i < kSmallChassisSlots || largeChassis) {
      box->setVisible(true);
    } else if (smallChassis) {
      box->setVisible(false);
    }
  }
}

void CRFC2544ReservedPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // While a lock is under way the page is disabled, so Return does not start a second one.
    if (ok_->isEnabled() && isEnabled()) OnOk();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The window has no close box, but the system can still ask it to close, for example through
// Alt+F4; that request is refused.
void CRFC2544ReservedPage::closeEvent(QCloseEvent* event) { event->ignore(); }

// The wait has two stages, first the progress display and then the poll timer, so both are asked.
// OnOk and OnCancel do nothing while either runs.
bool CRFC2544ReservedPage::LockRunning() const { return progress_->Running() || poll_->isActive(); }

void CRFC2544ReservedPage::OnOk() {
  if (LockRunning()) return;
  view::LogPrintf(s_.log, "IsDisconnect: %d\n", s_.data.ServerTerminated.load());
  // With the server gone there is nothing to reserve, so the page closes without checking the
  // selection or the names.
  if (s_.data.ServerTerminated != 0) {
    accept();
    return;
  }
  if (model_.SelectedCount() < 2) {
    s_.prompts.Message(this, resources::LoadString(kStringSelectTwo));
    return;
  }
  s_.data.DutName = dut_->text().toStdString();
  s_.data.TesterName = tester_->text().toStdString();
  if (s_.data.DutName.empty() || s_.data.TesterName.empty()) {
    s_.prompts.Message(this, QCoreApplication::translate("CRFC2544ReservedPage", "The DUT Name and Tester fields cannot be empty!!! Please input the proper name for "
                                "DUT Name and Tester!"));
    return;
  }
  StartLock();
}

void CRFC2544ReservedPage::StartLock() {
  setEnabled(false);
  const ReservationWords words = model_.ChosenWords();
  const WorkerOutcome& earlier = s_.lockWorker.Outcome();
  // A lock still under way from an earlier OK, or one that landed after its time-out for the
  // same ports, is taken instead of a second request.
  const bool reuse = earlier && words == requestedWords_ && earlier->load() != 0;
  // Stored only after the reuse test above, which compares the new words with those of the
  // previous request.
  requestedWords_ = words;
  // PollLock checks these ports against Port_Info, so they must match the words sent with the
  // request.
  requested_ = model_.ChosenAddresses();
  {
    auto lock = s_.data.Lock();
    s_.data.FirstReservation = 0;
    s_.data.membermap = words;
  }
  if (!reuse) {
    ReservationRequest request;
    {
      auto lock = s_.data.Lock();
      request.chassis = static_cast<std::uint16_t>(s_.data.ChassisIdList[0]);
    }
    request.words = words;
    // The demo marks each requested port it finds in Port_Info and skips the others. Its job then
    // just stores 1, so the demo passes through the same progress and polling as a real lock.
    if (s_.data.DemoMode != 0) {
      // The demo holds the ports without a call.
      {
        auto lock = s_.data.Lock();
        for (const model::PortInfo_T& r : requested_) {
          const auto index = model::FindPortIndex(s_.data.Port_Info, r.Chassis_ID, r.Board_ID, r.Port_ID);
          if (index) s_.data.Port_Info[*index].PortLocked = 2;
        }
      }
      s_.lockWorker.Start([](const WorkerOutcome& outcome) { outcome->store(1); });
    } else {
      // The job captures these references and a copy of the request, but not the page: the worker
      // can still be running after the page is gone.
      ReservationHardware& hardware = s_.hardware;
      view::ViewLog& log = s_.log;
      s_.lockWorker.Start([&hardware, &log, request](const WorkerOutcome& outcome) {
        LockPortsWork(hardware, request, outcome, log);
      });
    }
  }
  // Both values must be reset before the progress starts, because its callback polls and reads
  // them.
  pollPass_ = 0;
  failureShown_ = false;
  progress_->Start(QCoreApplication::translate("CRFC2544ReservedPage", "Lock Ports..."), [this] {
    PollLock();
    // PollLock puts pollPass_ back to 0 when it finishes, by grant or time-out. After a first pass
    // that settles nothing it is 1, and only then is the timer needed.
    if (pollPass_ > 0) poll_->start(static_cast<int>(Timing::kLockPollStep.Ms()));
  });
}

void CRFC2544ReservedPage::PollLock() {
  const WorkerOutcome outcome = s_.lockWorker.Outcome();
  LockCheck check = LockCheck::Pending;
  {
    auto lock = s_.data.Lock();
    // No outcome yet counts as 0. The lock is held because the check also reads the shared port
    // table.
    check = EvaluateLock(outcome ? outcome->load() : 0, requested_, s_.data.Port_Info);
  }
  // Passes count from 0, so the test pass + 1 >= kLockPollPasses makes pass kLockPollPasses - 1
  // the last, unless kLockTimeoutPass comes first.
  const int pass = pollPass_++;
  if (check == LockCheck::Granted) {
    // The timer is stopped and the count reset before the page closes; the zero also keeps
    // StartLock's callback from starting the timer after a grant on the first pass.
    poll_->stop();
    pollPass_ = 0;
    ClearTimeStamps();
    accept();
    return;
  }
  if (check == LockCheck::Failed && !failureShown_) {
    // The failure's message, then the poll runs on to its time-out message.
    failureShown_ = true;
    // Forgetting the words makes the reuse test in StartLock fail for the ports just refused, so
    // the next OK sends a new request. The flag is set before the message because a prompt that
    // runs an event loop lets poll_ call this method again.
    requestedWords_ = {};
    s_.prompts.Message(this, resources::LoadString(kStringLockFailed));
  }
  if (pass == Timing::kLockTimeoutPass || pass + 1 >= Timing::kLockPollPasses) {
    // Stopped before the message, so that no further pass can run while the prompt is open.
    poll_->stop();
    pollPass_ = 0;
    s_.prompts.Message(this, QCoreApplication::translate("CRFC2544ReservedPage", "Lock Timeout! Please reclick 'OK' again"));
    EndLock(true);
  }
}

void CRFC2544ReservedPage::EndLock(bool enable) {
  setEnabled(enable);
  ok_->setEnabled(enable);
  cancel_->setEnabled(enable);
}

// Copies what it needs under the lock and calls the hardware after releasing it, so a slow call
// does not hold up other users of the shared data. The result is only logged; a failed clear does
// not keep the page open.
void CRFC2544ReservedPage::ClearTimeStamps() {
  std::uint64_t mask = 0;
  int chassisKind = 0;
  std::uint16_t chassis = 0;
  {
    auto lock = s_.data.Lock();
    mask = TimeStampMask(s_.data.Port_Info);
    chassisKind = s_.data.ChassisType;
    chassis = static_cast<std::uint16_t>(s_.data.ChassisIdList[0]);
  }
  const auto call = TimeStampClearFor(chassisKind, mask);
  // Some chassis kinds yield no clear call, and the demo must not reach the hardware.
  if (!call || s_.data.DemoMode != 0) return;
  // Only the low 16 bits are kept for the log: 0x00050001 is logged as 1.
  const std::uint32_t result = s_.hardware.ClearTimeStamps(*call, chassis) & 0xFFFF;
  // A wide call logs the whole 64-bit mask in 16 hex digits, the others the low word in 8: a low
  // word of 0x1F appears as 0000001F.
  if (call->wide) {
    view::LogPrintfStamped(s_.log, "%s(%u, %016llX) = %u\n", call->name, chassis,
                           static_cast<unsigned long long>(mask), result);
  } else {
    view::LogPrintfStamped(s_.log, "%s(%u, %08X) = %u\n", call->name, chassis, call->low, result);
  }
}

// Cancel waits for a running lock to end and changes nothing unless the question is confirmed. It
// closes through accept() just as a granted lock does, so the caller cannot tell the two by the
// dialog's result.
void CRFC2544ReservedPage::OnCancel() {
  if (LockRunning()) return;
  if (!s_.prompts.AskYesNo(this, resources::LoadString(kStringCancelQuestion))) return;
  model_.Cancel();
  // The callback is optional; calling an empty std::function would throw.
  if (s_.clearPairList) s_.clearPairList();
  accept();
}

}  // namespace qo::ports
