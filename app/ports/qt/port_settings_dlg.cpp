/*
 * Builds the port configuration page and carries values between its widgets and the shared test
 * data. Two grids share one area, and the tab decides which grid and which controls around it are
 * visible. User actions read or write the shared data under its lock, mostly on local copies, and
 * then refresh the widgets with the lock released. A DHCP run works beside the GUI thread:
 * captured replies and finished ports come back as queued calls, so the page must keep pumping
 * events until the run is done. Placement is worked out afresh from the texts' measured sizes
 * whenever the language or the page size changes.
 */
#include "ports/qt/port_settings_dlg.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QThread>

#include <random>

#include "ports/qt/media_texts.h"
#include "qo/resources/language.h"
#include "qo/ports/port_page_rules.h"
#include "qo/ports/protocol_entry.h"
#include "qo/ports/timing.h"
#include "qo/shell/sunken_frame.h"
#include "qo/shell/wait_with_pump.h"

namespace qo::ports {
namespace {

using shell::GridCell;

constexpr int kTextTabPort = 3041;
constexpr int kTextTabProtocol = 3042;
constexpr int kTextAutoNegotiation = 3044;
constexpr int kTextMwt = 3045;
constexpr int kTextMct = 3046;
constexpr int kTextDhcp = 3047;
constexpr int kTextMessage = 3074;
constexpr int kTextDefault = 3103;
constexpr int kTextSureDefault = 3112;
// The three radios take this id plus 0, 1 and 2, so 3115 to 3117 must stay in the order of the
// protocol values.
constexpr int kTextLayer2 = 3115;
constexpr int kTextTitle = 3124;
constexpr int kTextDisable = 3208;
// QT_TRANSLATE_NOOP only marks the text for extraction; Tr looks it up at each use, so a language
// change takes effect. The context here must stay the same as the one in Tr.
const char* const kBurstCountLabel = QT_TRANSLATE_NOOP("PortSettings", "Stream Burst Count:");
const char* const kNotAPositiveInteger = QT_TRANSLATE_NOOP("PortSettings", "Enter a positive integer.");
const char* const kDhcpRunning = QT_TRANSLATE_NOOP("PortSettings", "DHCP running... Please wait for a while.");
const char* const kDhcpExecuting = QT_TRANSLATE_NOOP("PortSettings", " DHCP client executing ...");
const char* const kDhcpWaiting = QT_TRANSLATE_NOOP("PortSettings", "Waiting receive DHCP report ");
const char* const kDhcpFinish = QT_TRANSLATE_NOOP("PortSettings", "Finish !");
const char* const kReady = "Ready";
constexpr int kStatusPane = 0;
const char* const kWaitNames[3] = {"MWT", "MCT", "m_nLoopCnt"};

QString Tr(const char* text) { return QCoreApplication::translate("PortSettings", text); }

// The reference points into the shared data, so the caller must hold the data's lock for as long
// as it uses it. An index that is neither MWT nor MCT selects the burst count.
std::int16_t& WaitMember(view::SharedTestData& data, int edit) {
  return edit == kEditMWT ? data.MWT : edit == kEditMCT ? data.MCT : data.m_nLoopCnt;
}

}  // namespace

CRFC2544PortSettingDlg::CRFC2544PortSettingDlg(PortSettingsServices services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)) {
  // A demo link report made on another thread (the run's media check) is posted to this one.
  auto report = [this](const std::uint8_t* message, std::size_t length) {
    if (!s_.serverCallback) return;
    // On the page's own thread the callback runs at once, before the reporting call returns.
    if (QThread::currentThread() == thread()) {
      s_.serverCallback(message, length);
      return;
    }
    // The bytes are copied because the sender's buffer need not outlive this call, while the
    // callback runs later from the event loop.
    QPointer<CRFC2544PortSettingDlg> self(this);
    QMetaObject::invokeMethod(
        this, [self, copy = std::vector<std::uint8_t>(message, message + length)] {
          if (self) self->s_.serverCallback(copy.data(), copy.size());
        },
        Qt::QueuedConnection);
  };
  // The wait depends on the calling thread: the page's thread must go on handling events, while
  // another thread has none of the page's events to serve and just sleeps.
  media_ = std::make_unique<PortMediaControl>(s_.data, s_.log, s_.hardware, report, [this](std::uint32_t ms) {
    if (QThread::currentThread() == thread()) {
      shell::WaitWithPump(ms);
    } else {
      QThread::msleep(ms);
    }
  });
  DhcpClientRun::Hooks hooks;
  hooks.addStatusLine = [this](const std::string& text) { s_.dialogs.StatusAddLine(QString::fromStdString(text)); };
  hooks.editStatusLine3 = [this](const std::string& text) {
    s_.dialogs.StatusEditLine3(QString::fromStdString(text));
  };
  QPointer<CRFC2544PortSettingDlg> self(this);
  hooks.postResult = [self](int portIndex) {
    // Queued, because the handler changes grid cells and must run on the page's thread; the poster
    // does not wait for it.
    QMetaObject::invokeMethod(
        self.data(), [self, portIndex] {
          if (self) self->OnMsgUpdateGridDHCP(portIndex);
        },
        Qt::QueuedConnection);
  };
  hooks.guiWait = [](std::uint32_t ms) { shell::WaitWithPump(ms); };
  // The engine sits behind a shared pointer so that copies of this hook draw from one sequence
  // instead of each repeating the same numbers.
  hooks.random = [engine = std::make_shared<std::mt19937>(std::random_device{}())] {
    return static_cast<std::uint32_t>((*engine)());
  };
  dhcp_ = std::make_unique<DhcpClientRun>(s_.data, s_.log, s_.hardware, std::move(hooks));
  // Must come after media_ is made: the port grid built in here takes a reference to it.
  BuildControls();
}

// The worker uses hooks that point back to this page, so it has to end before any member is
// destroyed.
CRFC2544PortSettingDlg::~CRFC2544PortSettingDlg() { dhcp_->Join(); }

void CRFC2544PortSettingDlg::BuildControls() {
  title_ = new QLabel(TableText(kTextTitle), this);
  title_->setFont(QFont("Times New Roman", 15, QFont::Black));
  topLine_ = new QFrame(this);
  topLine_->setFrameShape(QFrame::HLine);
  topLine_->setFrameShadow(QFrame::Sunken);
  // The tab only switches: the grids lie over its area as the page's own children.
  tabs_ = new QTabWidget(this);
  tabs_->addTab(new QWidget, TableText(kTextTabPort));
  tabs_->addTab(new QWidget, TableText(kTextTabProtocol));
  portGrid_ = new CRFC2544GridPortConfig(s_.data, s_.log, s_.hardware, *media_, this);
  portGrid_->setObjectName("PortGrid");
  // The grid gets a function, not a value, so it reads the test page's protocol as it is at the
  // moment of asking.
  protocolGrid_ = new CRFC2544GridPortProtocolConfig(s_.data, s_.log, s_.dialogs,
                                                     [this] { return s_.testPage.Protocol(); }, this);
  protocolGrid_->setObjectName("ProtocolGrid");
  protocolGrid_->SetUpGrid();
  new shell::SunkenFrame(*portGrid_);
  new shell::SunkenFrame(*protocolGrid_);
  bottomLine_ = new QFrame(this);
  bottomLine_->setFrameShape(QFrame::HLine);
  bottomLine_->setFrameShadow(QFrame::Sunken);
  caption_ = new QLabel(TableText(kTextAutoNegotiation), this);
  caption_->setAlignment(Qt::AlignCenter);
  // The caption lies across the separator line; its filled background keeps the line from showing
  // through the text.
  caption_->setAutoFillBackground(true);

  // The array order is the edit index used throughout: 0 for MWT, 1 for MCT, 2 for the burst
  // count. kWaitNames follows the same order.
  const QString labels[3] = {TableText(kTextMwt), TableText(kTextMct), Tr(kBurstCountLabel)};
  for (int i = 0; i < 3; ++i) {
    editLabels_[i] = new QLabel(labels[i], this);
    edits_[i] = new shell::CNumericEdit(this);
    const WaitRange range = WaitEditRange(i);
    edits_[i]->SetRange(range.min, range.max, 0);  // whole non-negative numbers
    // The filter lets the page see the edits' focus changes and keys, which is how a typed value
    // gets stored.
    edits_[i]->installEventFilter(this);
    spins_[i] = new QScrollBar(Qt::Vertical, this);
    // The scroll bar serves only as a pair of arrows. Resting at 1 in the range 0 to 2 leaves one
    // step free each way, and the handler puts the slider back to 1 after each action, so the
    // arrows never reach an end.
    spins_[i]->setRange(0, 2);
    spins_[i]->setValue(1);
    connect(spins_[i], &QScrollBar::actionTriggered, this, [this, i](int action) {
      // On a vertical bar the upper arrow is the subtracting step, so it is turned round here to
      // raise the value.
      if (action == QAbstractSlider::SliderSingleStepSub) SpinEdit(i, +1);
      if (action == QAbstractSlider::SliderSingleStepAdd) SpinEdit(i, -1);
      spins_[i]->setSliderPosition(1);
    });
  }
  for (int p = 0; p < 3; ++p) radios_[p] = new QRadioButton(TableText(kTextLayer2 + p), this);
  // The clicked signal comes from the user only; setChecked does not emit it, so the code can set
  // a radio without starting a protocol change.
  connect(radios_[0], &QRadioButton::clicked, this, [this] { OnBnClickedRadioLayer2(); });
  connect(radios_[1], &QRadioButton::clicked, this, [this] { OnBnClickedRadioLayer3IPv4(); });
  connect(radios_[2], &QRadioButton::clicked, this, [this] { OnBnClickedRadioLayer3IPv6(); });
  dhcpButton_ = new QPushButton(TableText(kTextDhcp), this);
  defaultButton_ = new QPushButton(TableText(kTextDefault), this);
  connect(dhcpButton_, &QPushButton::clicked, this, [this] { OnBnClickedBtnDHCP(); });
  connect(defaultButton_, &QPushButton::clicked, this, [this] { OnBnClickedBtnDefault(); });

  resize(kPortPageOpenWidth, kPortPageOpenHeight);
  LayOutForTexts();
  radios_[model::kLayer2]->setChecked(true);
  dhcpButton_->setEnabled(false);
  ShowWaits();
  // Connected only now, because adding the first tab already emits currentChanged, at a time when
  // most controls did not exist. The direct call below sets the first state instead.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { OnTabChanged(tab); });
  OnTabChanged(0);
}

// Right and bottom are the position plus the size, one past the last pixel: x 10 and width 50 give
// 60, where QRect::right() would give 59. The protocol grid has no entry, as ApplyLayout gives it
// the port grid's place.
PortPageLayout CRFC2544PortSettingDlg::Layout() const {
  const auto rect = [](const QWidget* w) {
    const QRect g = w->geometry();
    return PageRect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  };
  PortPageLayout l;
  l.title = rect(title_);
  l.topLine = rect(topLine_);
  l.tab = rect(tabs_);
  l.grid = rect(portGrid_);
  l.bottomLine = rect(bottomLine_);
  l.caption = rect(caption_);
  for (std::size_t i = 0; i < 3; ++i) {
    l.labels[i] = rect(editLabels_[i]);
    l.edits[i] = rect(edits_[i]);
    l.spins[i] = rect(spins_[i]);
    l.radios[i] = rect(radios_[i]);
  }
  l.dhcpButton = rect(dhcpButton_);
  l.defaultButton = rect(defaultButton_);
  return l;
}

PortPageMetrics CRFC2544PortSettingDlg::Metrics() const {
  PortPageMetrics m;
  const auto textWidth = [](const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text); };
  for (std::size_t i = 0; i < 3; ++i) {
    m.labelWidths[i] = textWidth(editLabels_[i], editLabels_[i]->text()) + 4;
    m.editWidths[i] = std::max(edits_[i]->WidthForLongestValue(), 40);
    m.radioWidths[i] = radios_[i]->sizeHint().width() + 4;
  }
  // Both buttons share one size, the larger need of the two but at least 75 by 26: hint widths of
  // 60 and 70 give 75, 68 and 90 give 90.
  m.buttonWidth = std::max({75, dhcpButton_->sizeHint().width(), defaultButton_->sizeHint().width()});
  m.buttonHeight = std::max({26, dhcpButton_->sizeHint().height(), defaultButton_->sizeHint().height()});
  m.titleWidth = textWidth(title_, title_->text()) + 12;
  m.titleHeight = std::max(28, title_->fontMetrics().height() + 4);
  // The caption changes between these two texts with the tab, and a tab change does no new layout,
  // so the wider one is reserved.
  m.captionWidth = std::max(textWidth(caption_, TableText(kTextAutoNegotiation)),
                            textWidth(caption_, TableText(kTextTabProtocol))) + 24;
  m.captionHeight = std::max(14, caption_->fontMetrics().height());
  m.labelHeight = std::max(16, editLabels_[0]->fontMetrics().height());
  m.editHeight = std::max(22, edits_[0]->sizeHint().height());
  return m;
}

void CRFC2544PortSettingDlg::LayOutForTexts() {
  const PortPageMetrics metrics = Metrics();
  const QSize minimum(PortPageMinimumWidth(metrics), PortPageMinimumHeight(metrics));
  // updateGeometry makes the parent lay out again, so it is called only when the minimum has
  // really changed; this method runs at every resize after start-up.
  if (minimum != minimumSize_) {
    minimumSize_ = minimum;
    updateGeometry();
  }
  // Each placement starts from a fresh opening layout, not from where the controls are now, so
  // repeated resizes do not add up.
  const PortPageLayout opening = OpeningPortPageLayout(metrics);
  ApplyLayout(s_.data.StartupComplete != 0 ? PlacePortPageControls(opening, width(), height()) : opening);
}

void CRFC2544PortSettingDlg::ApplyLayout(const PortPageLayout& l) {
  const auto place = [](QWidget* w, const PageRect& r) { w->setGeometry(r.left, r.top, r.Width(), r.Height()); };
  place(title_, l.title);
  place(topLine_, l.topLine);
  place(tabs_, l.tab);
  place(portGrid_, l.grid);
  // Both grids get the same rectangle; OnTabChanged keeps just one of them visible.
  place(protocolGrid_, l.grid);
  place(bottomLine_, l.bottomLine);
  place(caption_, l.caption);
  for (std::size_t i = 0; i < 3; ++i) {
    place(editLabels_[i], l.labels[i]);
    place(edits_[i], l.edits[i]);
    place(spins_[i], l.spins[i]);
    place(radios_[i], l.radios[i]);
  }
  place(dhcpButton_, l.dhcpButton);
  place(defaultButton_, l.defaultButton);
  // The grids and the caption lie over the tab and the separator.
  portGrid_->raise();
  protocolGrid_->raise();
  // Raised last, so the caption also stays above the grids.
  caption_->raise();
}

void CRFC2544PortSettingDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before the start-up is complete the controls keep their opening places.
  if (s_.data.StartupComplete == 0) return;
  LayOutForTexts();
}

void CRFC2544PortSettingDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page shown again at an unchanged size gets no size change: place it here too.
  if (s_.data.StartupComplete != 0) LayOutForTexts();
}

// Also called with the unchanged tab, by ShowTestProtocol, to bring the controls in line with the
// protocol.
void CRFC2544PortSettingDlg::OnTabChanged(int tab) {
  const bool protocolTab = tab == 1;
  portGrid_->setVisible(!protocolTab);
  protocolGrid_->setVisible(protocolTab);
  for (int i = 0; i < 3; ++i) {
    editLabels_[i]->setVisible(!protocolTab);
    edits_[i]->setVisible(!protocolTab);
    spins_[i]->setVisible(!protocolTab);
    radios_[i]->setVisible(protocolTab);
  }
  defaultButton_->setVisible(protocolTab);
  const std::uint8_t protocol = s_.testPage.Protocol();
  // For IPv6 the button is visible but disabled; for layer 2 it is hidden. SetTestProtocol repeats
  // this rule, so change both together.
  dhcpButton_->setVisible(protocolTab && protocol != model::kLayer2);
  dhcpButton_->setEnabled(protocol == model::kLayer3IPv4);
  caption_->setText(TableText(protocolTab ? kTextTabProtocol : kTextAutoNegotiation));
  currentTab_ = protocolTab ? 1 : 0;
  // ProtocolTabShown returns this atomic copy, so it can be read without the data's lock.
  protocolTabShown_ = currentTab_;
}

// Overwrites all three edits, including text typed but not yet stored; SpinEdit therefore stores
// the focused edit first.
void CRFC2544PortSettingDlg::ShowWaits() {
  auto lock = s_.data.Lock();
  for (int i = 0; i < 3; ++i) edits_[i]->setText(QString::number(WaitMember(s_.data, i)));
}

// Stores one edit's text: the stored values are copied, the typed one replaces its own, the set is
// clamped, and that single value is written back. The lock is held only for the copy and the
// write, so the message box below does not block other users of the data.
void CRFC2544PortSettingDlg::LeaveEdit(int edit) {
  // Only this edit's value is taken: the others may show what a load has since replaced.
  MediaWaits waits;
  {
    auto lock = s_.data.Lock();
    waits = {s_.data.MWT, s_.data.MCT, s_.data.m_nLoopCnt};
  }
  // Points into the local copy, so the typed value can be put in place by index.
  std::int16_t* values[3] = {&waits.MWT, &waits.MCT, &waits.LoopCount};
  bool ok = false;
  // Fails for an empty text or a number too large for int. The stored value then stays in the copy
  // and is shown again. A number that fits int but not 16 bits is cut: 40000 becomes 32767.
  const int typed = edits_[edit]->text().toInt(&ok);
  if (ok) {
    *values[edit] = static_cast<std::int16_t>(std::min(typed, 32767));
  } else {
    s_.dialogs.ShowMessage(Tr(kNotAPositiveInteger));
  }
  const bool clamped = ClampOnLeave(edit, waits);
  {
    auto lock = s_.data.Lock();
    WaitMember(s_.data, edit) = *values[edit];
  }
  const QString shown = QString::number(*values[edit]);
  // Comparing the texts also tidies input whose value was fine, such as 007, which becomes 7. An
  // unchanged text is not set again.
  if (clamped || !ok || edits_[edit]->text() != shown) edits_[edit]->setText(shown);
  view::LogPrintf(s_.log, "G_mParent->%s = %u\n", kWaitNames[edit], static_cast<unsigned>(*values[edit]));
}

void CRFC2544PortSettingDlg::SpinEdit(int edit, int direction) {
  // Stores what is being typed, so the step starts from it: with 12 typed over a stored 5, the
  // arrow steps from 12.
  if (edits_[edit]->hasFocus()) LeaveEdit(edit);
  MediaWaits waits;
  {
    auto lock = s_.data.Lock();
    waits = {s_.data.MWT, s_.data.MCT, s_.data.m_nLoopCnt};
  }
  // Nothing is stored when no step was made. Otherwise the whole set goes back, and the log line
  // stays inside the lock because WaitMember reads the shared data.
  if (SpinStep(edit, direction, waits)) {
    auto lock = s_.data.Lock();
    s_.data.MWT = waits.MWT;
    s_.data.MCT = waits.MCT;
    s_.data.m_nLoopCnt = waits.LoopCount;
    view::LogPrintf(s_.log, "G_mParent->%s = %u\n", kWaitNames[edit], static_cast<unsigned>(WaitMember(s_.data, edit)));
  }
  ShowWaits();
  // An edit that already has the focus gets no FocusIn event, so its text is selected here;
  // otherwise setFocus leads to the selection through eventFilter.
  if (edits_[edit]->hasFocus()) {
    edits_[edit]->selectAll();
  } else {
    edits_[edit]->setFocus();
  }
}

bool CRFC2544PortSettingDlg::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 3; ++i) {
    if (watched != edits_[i]) continue;
    if (event->type() == QEvent::FocusOut) LeaveEdit(i);
    // A filter sees the event before the edit does. Queuing puts the selection after the edit's
    // own focus handling, which could otherwise undo it.
    if (event->type() == QEvent::FocusIn) QMetaObject::invokeMethod(edits_[i], &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Escape stores the value just as Enter does; it does not bring back the old one. Returning
      // true keeps the key from the edit and the page.
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        LeaveEdit(i);
        edits_[i]->selectAll();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CRFC2544PortSettingDlg::keyPressEvent(QKeyEvent* event) {
  // The page stays open: Escape and Enter end nothing here.
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CRFC2544PortSettingDlg::SetTestProtocol(std::uint8_t protocol) {
  // Set before the early return, so the radios are right even when the protocol is already in
  // force, as after Default.
  for (int p = 0; p < 3; ++p) radios_[p]->setChecked(p == protocol);
  if (s_.testPage.Protocol() == protocol) return;
  protocolGrid_->ApplyProtocol(protocol);
  s_.testPage.SwitchProtocol(protocol);
  dhcpButton_->setVisible(currentTab_ == 1 && protocol != model::kLayer2);
  dhcpButton_->setEnabled(protocol == model::kLayer3IPv4);
}

void CRFC2544PortSettingDlg::ShowTestProtocol(std::uint8_t protocol) {
  for (int p = 0; p < 3; ++p) radios_[p]->setChecked(p == protocol);
  protocolGrid_->ApplyProtocol(protocol);
  // The DHCP button follows the test page's protocol, not the argument, so the test page should
  // already hold this protocol when the method is called.
  OnTabChanged(currentTab_);
}

void CRFC2544PortSettingDlg::ShowLoadedSettings() {
  ShowWaits();
  bool udp = false;
  {
    // The flag is copied out so that the grid is updated with the lock released.
    auto lock = s_.data.Lock();
    udp = s_.data.Test_EnableUDP != 0;
  }
  protocolGrid_->ShowEnableUdp(udp);
}

// Resets every port record under the lock, then fills the grid from a copy taken after the reset,
// so the cells show the values really stored.
void CRFC2544PortSettingDlg::OnBnClickedBtnDefault() {
  if (!s_.dialogs.Confirm(TableText(kTextSureDefault), TableText(kTextMessage))) return;
  std::vector<model::PortInfo_T> ports;
  {
    auto lock = s_.data.Lock();
    for (model::PortInfo_T& port : s_.data.Port_Info) SetProtocolDefaults(port);
    ports = s_.data.Port_Info;
  }
  auto& model = protocolGrid_->Model();
  // Passing false leaves a cell's grey state as it was; this helper can grey a cell but never
  // clears it.
  const auto set = [&](int column, int row, const QString& text, bool greyed) {
    GridCell cell = model.GetCell(column, row);
    cell.text = text;
    if (greyed) shell::SetCellGreyed(cell, true);
    model.SetCell(column, row, cell);
  };
  // Row 0 is not a port row, so record i goes to row i + 1. The second test stops at the grid's
  // end: with 4 records and 3 rows, only rows 1 and 2 are filled.
  for (std::size_t i = 0; i < ports.size() && static_cast<int>(i) + 1 < model.GetNumberRows(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const model::PortInfo_T& p = ports[i];
    set(kPColProtocol, row, TableText(kTextLayer2), false);
    set(kPColMac, row, QString::fromStdString(p.SMAC.ToString(0)), false);
    set(kPColVlan, row, TableText(kTextDisable), false);
    set(kPColVid, row, QStringLiteral("0"), true);
    set(kPColCfi, row, TableText(kTextDisable), true);
    set(kPColPriority, row, QStringLiteral("0"), true);
    set(kPColTypeLength, row, QString::asprintf("%02X%02X", p.TypeLen[0], p.TypeLen[1]), false);
    set(kPColTtl, row, QString::number(p.TTL), false);
    set(kPColIPv4Address, row, QString::fromStdString(p.Addr_IPv4.ToString(0)), true);
    set(kPColIPv4Gateway, row, QString::fromStdString(p.Gateway_IPv4.ToString(0)), true);
    set(kPColIPv4Mask, row, QString::fromStdString(p.MASK_v4.ToString(0)), true);
    set(kPColIPv6Address, row, QString::fromStdString(IPv6GroupsText(p.Addr_IPv6)), true);
    set(kPColIPv6Gateway, row, QString::fromStdString(IPv6GroupsText(p.Gateway_IPv6)), true);
    set(kPColIPv6Mask, row, QStringLiteral("120"), true);
    GridCell dhcp = model.GetCell(kPColDhcp, row);
    dhcp.checked = false;
    shell::SetCellGreyed(dhcp, true);
    model.SetCell(kPColDhcp, row, dhcp);
    protocolGrid_->RedrawRow(row);
  }
  // Does nothing more than set the radios if layer 2 is already in force, which is why each row
  // above is redrawn on its own.
  OnBnClickedRadioLayer2();
}

void CRFC2544PortSettingDlg::OnBnClickedBtnDHCP() {
  int count = 0;
  {
    auto lock = s_.data.Lock();
    for (const model::PortInfo_T& port : s_.data.Port_Info) count += port.DHCP != 0 ? 1 : 0;
  }
  // Leaves before the status window opens, so the early return has nothing to close.
  if (count == 0) {
    view::LogPrintf(s_.log, "(OnBnClickedBtnDHCP) No port to execute DHCP!\n");
    return;
  }
  s_.data.SetStatusText(Tr(kDhcpRunning).toStdString(), kStatusPane);
  s_.dialogs.StatusStart(QString());
  if (s_.data.DemoMode != 0) {
    RunDemoDhcp();
  } else {
    // Entry numbers are positions in this list, so it is emptied before the worker starts and a
    // new run counts from 0 again.
    capturedPackets_.RemoveAll();
    // The loop that follows pumps events while the worker runs. Replies and results arrive as
    // queued calls on this thread, so going straight to Join would hold them up.
    dhcp_->Start();
    while (dhcp_->DhcpDone() == 0) shell::WaitWithPump(Timing::kDhcpRunPoll.Ms());
    dhcp_->Join();
    shell::WaitWithPump(0);  // the results the worker posted last
  }
  s_.dialogs.StatusAddLine(Tr(kDhcpFinish));
  // Keeps the last line on view for a moment before the window closes.
  shell::WaitWithPump(Timing::kDhcpFinish.Ms());
  s_.dialogs.StatusClose();
  s_.data.SetStatusText(kReady, kStatusPane);
}

// Imitates a run without a worker: a first pass announces each port with DHCP on, a second gives
// each a made-up address. The lock is taken only in short blocks, never across a wait.
void CRFC2544PortSettingDlg::RunDemoDhcp() {
  std::vector<int> indexes;
  std::vector<model::PortInfo_T> ports;
  {
    auto lock = s_.data.Lock();
    for (std::size_t i = 0; i < s_.data.Port_Info.size(); ++i) {
      if (s_.data.Port_Info[i].DHCP != 0) indexes.push_back(static_cast<int>(i));
    }
    ports = s_.data.Port_Info;
  }
  for (const int i : indexes) {
    const model::PortInfo_T& p = ports[static_cast<std::size_t>(i)];
    s_.dialogs.StatusAddLine(QString::asprintf("(%u, %u, %u)", p.Chassis_ID, p.Board_ID, p.Port_ID) +
                             Tr(kDhcpExecuting));
    shell::WaitWithPump(Timing::kDhcpDemoStep.Ms());
  }
  s_.dialogs.StatusAddLine(Tr(kDhcpWaiting));
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    const int i = indexes[k];
    // The dots run from 1 to 6 and start again: k = 5 shows six, k = 6 shows one.
    s_.dialogs.StatusEditLine3(Tr(kDhcpWaiting) + QString(static_cast<int>(k % 6) + 1, '.'));
    {
      auto lock = s_.data.Lock();
      model::PortInfo_T& port = s_.data.Port_Info[static_cast<std::size_t>(i)];
      port.DhcpState = kDhcpComplete;
      // The last byte follows the port index, so index 3 gets 103; the cap at 255 keeps the sum
      // from wrapping in the byte.
      port.Addr_IPv4.bytes = {192, 168, 1, static_cast<std::uint8_t>(std::min(i + 100, 255))};
      port.Gateway_IPv4.bytes = {192, 168, 1, 254};
      port.MASK_v4.bytes = {255, 255, 255, 0};
    }
    protocolGrid_->ShowIPv4Cells(i, false);
    protocolGrid_->RedrawAll();
    shell::WaitWithPump(Timing::kDhcpDemoStep.Ms());
  }
}

int CRFC2544PortSettingDlg::AddCapturedPacket(std::vector<std::uint8_t> record) {
  capturedPackets_.AddTail(record);
  // The new record's zero-based position, which the caller hands to PostCapturedDhcpPacket.
  return capturedPackets_.Count() - 1;
}

// Only the position travels with the queued call; the bytes stay in the list, which is emptied
// when the next run starts.
void CRFC2544PortSettingDlg::PostCapturedDhcpPacket(int entry, int bootpOffset) {
  QPointer<CRFC2544PortSettingDlg> self(this);
  QMetaObject::invokeMethod(
      this, [self, entry, bootpOffset] {
        if (self) self->OnMsgCaptureDHCPPkt(entry, bootpOffset);
      },
      Qt::QueuedConnection);
}

int CRFC2544PortSettingDlg::OnMsgCaptureDHCPPkt(int entry, int bootpOffset) {
  view::LogPrintf(s_.log, "(OnMsgCaptureDHCPPkt) wParam: %d, lParam: %d\n", entry, bootpOffset);
  const std::vector<std::uint8_t>* record = capturedPackets_.GetNode(entry);
  // A position the list does not hold is logged and ignored, with 0 as for a reply that was not
  // taken.
  if (record == nullptr) {
    view::LogPrintf(s_.log, "(OnMsgCaptureDHCPPkt) wrong pktid: %d!", entry);
    return 0;
  }
  return dhcp_->TakeReply(*record, bootpOffset);
}

int CRFC2544PortSettingDlg::OnMsgUpdateGridDHCP(int portIndex) {
  bool failed = false;
  {
    auto lock = s_.data.Lock();
    // The negative test must come first: cast to size_t, -1 would be a huge number rather than a
    // negative one.
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= s_.data.Port_Info.size()) {
      view::LogPrintf(s_.log, "(OnMsgUpdateGridDHCP) wrong infoid: %u!\n", static_cast<unsigned>(portIndex));
      return 0;
    }
    model::PortInfo_T& port = s_.data.Port_Info[static_cast<std::size_t>(portIndex)];
    // Failed means the port still asks for DHCP but its state never reached complete. Its DHCP
    // flag is then cleared, so the next run skips it until the user ticks the box again.
    failed = port.DHCP != 0 && port.DhcpState != kDhcpComplete;
    if (failed) port.DHCP = 0;
  }
  if (failed) {
    auto& model = protocolGrid_->Model();
    // Grid rows are one ahead of port indexes: port 0 is row 1.
    GridCell box = model.GetCell(kPColDhcp, portIndex + 1);
    box.checked = false;
    model.SetCell(kPColDhcp, portIndex + 1, box);
  }
  protocolGrid_->ShowIPv4Cells(portIndex, failed);
  return 1;
}

void CRFC2544PortSettingDlg::ReloadTexts(bool english) {
  tabs_->setTabText(0, TableText(kTextTabPort));
  tabs_->setTabText(1, TableText(kTextTabProtocol));
  title_->setText(TableText(kTextTitle));
  portGrid_->ReloadTexts(english);
  protocolGrid_->ReloadTexts();
  caption_->setText(TableText(currentTab_ == 1 ? kTextTabProtocol : kTextAutoNegotiation));
  editLabels_[0]->setText(TableText(kTextMwt));
  editLabels_[1]->setText(TableText(kTextMct));
  editLabels_[2]->setText(Tr(kBurstCountLabel));
  for (int p = 0; p < 3; ++p) radios_[p]->setText(TableText(kTextLayer2 + p));
  dhcpButton_->setText(TableText(kTextDhcp));
  defaultButton_->setText(TableText(kTextDefault));
  // Must be last, since it measures the texts set above.
  LayOutForTexts();
}

void CRFC2544PortSettingDlg::ReText() {
  ReloadTexts(resources::InstalledLanguage() == resources::kLanguageEnglish);
}

void CRFC2544PortSettingDlg::CheckDesiredMediaReached(int portIndex, int linkCode) {
  media_->CheckDesiredMediaReached(portIndex, static_cast<std::uint8_t>(linkCode));
}

void CRFC2544PortSettingDlg::RefreshPortRow(int portIndex, int flag) { portGrid_->RefreshPortRow(portIndex, flag != 0); }

void CRFC2544PortSettingDlg::SetPortGridRowCounts(int) {
  // Both grids: a row per port record and row 0, whatever count the caller knows.
  portGrid_->InitPortRows();
  std::size_t ports = 0;
  {
    auto lock = s_.data.Lock();
    ports = s_.data.Port_Info.size();
  }
  // With 8 port records the grid gets 9 rows. The count was copied out, so the lock is not held
  // while the grid changes.
  protocolGrid_->Model().SetNumberRows(static_cast<int>(ports) + 1);
}

void CRFC2544PortSettingDlg::ReloadPorts() { portGrid_->ReloadPorts(); }

void CRFC2544PortSettingDlg::SetProtocolRowHeight(int row, int height) {
  auto& model = protocolGrid_->Model();
  // The grid grows to hold the row and is never shrunk here: row 5 in a grid of 4 rows makes it 6.
  if (row >= model.GetNumberRows()) model.SetNumberRows(row + 1);
  model.SetRowHeight(row, height);
}

void CRFC2544PortSettingDlg::RedrawProtocolGrid() { protocolGrid_->RedrawAll(); }

}  // namespace qo::ports
