/*
 * Runs the dialog that gives chassis ports to the file ports a loaded configuration could not
 * place. The widgets show what session_ holds: a handler changes the session under the shared data
 * lock, because those calls also take Port_Info, and then refills the lists. Choosing Port
 * Remapping or another mode drops earlier results and starts again, either through AutoRemap or by
 * hand through OnRemapSelection, OnMap and OnUnmap. OnOk passes the results to ApplyRemap only
 * once the session is complete, while Back and the close box end in Abandon.
 */
#include "ports/qt/remap_page.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ports/qt/reservation_prompts.h"

namespace qo::ports {

namespace {


// Each line keeps the index of its port (file port, candidate or result) in its data.
constexpr int kEntryRole = Qt::UserRole + 1;

// The lists sort by text, so a row number does not tell which port a line shows. The entry is
// stored in the item before it is added and moves with it.
void AddLine(QListWidget* list, const std::string& text, int entry) {
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(kEntryRole, entry);
  list->addItem(item);
}

// No line gives -1, since 0 is a valid entry; callers must test for it before they index.
int EntryOf(const QListWidgetItem* item) { return item != nullptr ? item->data(kEntryRole).toInt() : -1; }

}  // namespace

CRFC2544RemapPage::CRFC2544RemapPage(view::SharedTestData& shared, LoadedConfig& loaded, ReservationPrompts& prompts,
                                     QWidget* parent)
    : QDialog(parent),
      data_(shared),
      loaded_(loaded),
      prompts_(prompts),
      session_(loaded, loaded.candidateList) {
  setObjectName(QStringLiteral("RemapPage"));
  setWindowTitle(QCoreApplication::translate("CRFC2544RemapPage", "Port Remapping"));
  data_.ConfigPageStep = 1;
  BuildControls();
  // setChecked does not emit clicked, so OnBack does not run here and its two disabling steps
  // follow by hand.
  back_->setChecked(true);
  mode_->setEnabled(false);
  SetManualEnabled(false);
}

void CRFC2544RemapPage::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QCoreApplication::translate("CRFC2544RemapPage", "Remapping:\n  The Port Mapping in the Existing Configuration file you chose cannot be "
                                  "applied. Please choose\n  Back to go back to Select Config, or Port Remapping"),
                               this));
  auto* choice = new QHBoxLayout;
  back_ = new QRadioButton(QCoreApplication::translate("CRFC2544RemapPage", "Back"), this);
  remap_ = new QRadioButton(QCoreApplication::translate("CRFC2544RemapPage", "Port Remapping"), this);
  back_->setObjectName(QStringLiteral("Back"));
  remap_->setObjectName(QStringLiteral("PortRemapping"));
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("RemapMode"));
  mode_->addItem(QCoreApplication::translate("CRFC2544RemapPage", "automatically"));
  mode_->addItem(QCoreApplication::translate("CRFC2544RemapPage", "manually"));
  choice->addWidget(back_);
  choice->addWidget(remap_);
  choice->addWidget(mode_);
  choice->addStretch(1);
  layout->addLayout(choice);

  auto* group = new QGroupBox(QCoreApplication::translate("CRFC2544RemapPage", "Remapping"), this);
  auto* lists = new QGridLayout(group);
  remapList_ = new QListWidget(group);
  remapList_->setObjectName(QStringLiteral("RemapPorts"));
  remapList_->setSortingEnabled(true);
  candidates_ = new QListWidget(group);
  candidates_->setObjectName(QStringLiteral("CandidatePorts"));
  candidates_->setSortingEnabled(true);
  results_ = new QListWidget(group);
  results_->setObjectName(QStringLiteral("RemapResults"));
  results_->setSortingEnabled(true);
  auto* arrow = new QLabel(group);
  arrow->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(24, 24));
  map_ = new QPushButton(QStringLiteral(">"), group);
  unmap_ = new QPushButton(QStringLiteral("<"), group);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(map_);
  buttons->addWidget(unmap_);
  buttons->addStretch(1);
  lists->addWidget(new QLabel(QCoreApplication::translate("CRFC2544RemapPage", "Remapping Port\n(Chassis,Board,Port)"), group), 0, 0);
  lists->addWidget(new QLabel(QCoreApplication::translate("CRFC2544RemapPage", "Candidate Port\n(Chassis,Board,Port)"), group), 0, 2);
  lists->addWidget(new QLabel(QCoreApplication::translate("CRFC2544RemapPage", "Remapping Result\n(Chassis,Board,Port)"), group), 0, 4);
  lists->addWidget(remapList_, 1, 0);
  lists->addWidget(arrow, 1, 1);
  lists->addWidget(candidates_, 1, 2);
  lists->addLayout(buttons, 1, 3);
  lists->addWidget(results_, 1, 4);
  layout->addWidget(group, 1);

  ok_ = new QPushButton(QCoreApplication::translate("CRFC2544RemapPage", "OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setAutoDefault(false);
  auto* okRow = new QHBoxLayout;
  okRow->addStretch(1);
  okRow->addWidget(ok_);
  layout->addLayout(okRow);

  QObject::connect(back_, &QRadioButton::clicked, this, [this] { OnBack(); });
  QObject::connect(remap_, &QRadioButton::clicked, this, [this] { OnPortRemapping(); });
  // The mode switch follows the chosen index while the mode can be chosen.
  QObject::connect(mode_, &QComboBox::currentIndexChanged, this, [this] {
    // The connection is made after the items are added: the first addItem moves the index from -1
    // to 0, which would otherwise call OnModeChanged before the lists exist.
    if (mode_->isEnabled()) OnModeChanged();
  });
  // This also fires when the list itself moves its current line, for instance while OnMap takes
  // one out.
  QObject::connect(remapList_, &QListWidget::currentItemChanged, this, [this] { OnRemapSelection(); });
  QObject::connect(map_, &QPushButton::clicked, this, [this] { OnMap(); });
  QObject::connect(unmap_, &QPushButton::clicked, this, [this] { OnUnmap(); });
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
}

void CRFC2544RemapPage::SetManualEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{remapList_, candidates_, map_, unmap_}) w->setEnabled(enabled);
}

// The list is rebuilt as a whole because an entry is a position in Results(), good only until the
// results next change.
void CRFC2544RemapPage::ShowResults() {
  results_->clear();
  for (std::size_t i = 0; i < session_.Results().size(); ++i) {
    AddLine(results_, ResultText(session_.Results()[i]), static_cast<int>(i));
  }
}

// Only the controls change here. Mappings made so far stay in the session until OK abandons them
// or Port Remapping is clicked again.
void CRFC2544RemapPage::OnBack() {
  mode_->setEnabled(false);
  SetManualEnabled(false);
}

void CRFC2544RemapPage::OnPortRemapping() {
  mode_->setEnabled(true);
  // The mode's index does not change on this click, so its signal stays silent and the handler has
  // to be called directly.
  OnModeChanged();
}

void CRFC2544RemapPage::OnModeChanged() {
  {
    auto lock = data_.Lock();
    // Both modes start from empty results, so switching from manual to automatic and back loses
    // the mappings made by hand.
    session_.ClearResults(data_.Port_Info);
    if (mode_->currentIndex() == 0) session_.AutoRemap(data_.Port_Info);
  }
  const bool manual = mode_->currentIndex() == 1;
  SetManualEnabled(manual);
  remapList_->clear();
  candidates_->clear();
  if (manual) {
    const std::vector<PortMap_T> unplaced = session_.Unplaced();
    for (std::size_t i = 0; i < unplaced.size(); ++i) {
      AddLine(remapList_, PortText({unplaced[i].chassis, unplaced[i].slot, unplaced[i].port}), static_cast<int>(i));
    }
    // Before a file port is picked the full candidate list is shown; OnRemapSelection then narrows
    // it to the free candidates for that port.
    const auto& all = session_.Candidates();
    for (std::size_t i = 0; i < all.size(); ++i) {
      AddLine(candidates_, PortText({all[i].chassis, all[i].slot, all[i].port}), static_cast<int>(i));
    }
  }
  ShowResults();
}

namespace {

// The unplaced file port a line of the remap list names.
std::optional<PortMap_T> FilePortOf(const RemapSession& session, const QListWidgetItem* line) {
  if (line == nullptr) return std::nullopt;
  for (const PortMap_T& m : session.Unplaced()) {
    // The text is compared instead of the entry, because a line put back by OnUnmap carries entry
    // 0 whatever port it shows.
    if (QString::fromStdString(PortText({m.chassis, m.slot, m.port})) == line->text()) return m;
  }
  return std::nullopt;
}

}  // namespace

void CRFC2544RemapPage::OnRemapSelection() {
  candidates_->clear();
  const auto file = FilePortOf(session_, remapList_->currentItem());
  if (!file) return;
  std::vector<PortMap_T> offered;
  {
    auto lock = data_.Lock();
    offered = session_.FreeCandidatesFor(*file, data_.Port_Info);
  }
  const auto& all = session_.Candidates();
  for (const PortMap_T& c : offered) {
    // The entry is the position in the full Candidates() list, not in the offered ones, because
    // OnMap indexes the full list. If only the third candidate is offered, its line carries 2. A
    // port not found would get the list's size, which OnMap turns away.
    const auto at = std::find(all.begin(), all.end(), c);
    AddLine(candidates_, PortText({c.chassis, c.slot, c.port}), static_cast<int>(at - all.begin()));
  }
}

void CRFC2544RemapPage::OnMap() {
  QListWidgetItem* fileLine = remapList_->currentItem();
  QListWidgetItem* candidateLine = candidates_->currentItem();
  const auto file = FilePortOf(session_, fileLine);
  const int candidate = EntryOf(candidateLine);
  // Without a chosen candidate the entry is -1, so the sign is tested before the cast to an
  // unsigned index.
  if (!file || candidate < 0 || static_cast<std::size_t>(candidate) >= session_.Candidates().size()) return;
  bool mapped = false;
  {
    auto lock = data_.Lock();
    mapped = session_.Map(*file, session_.Candidates()[static_cast<std::size_t>(candidate)], data_.Port_Info);
  }
  if (!mapped) return;
  // The candidate line has to go first. Taking the file line can move the current line of
  // remapList_, whose signal clears candidates_ and would delete candidateLine while it is still
  // needed.
  delete candidates_->takeItem(candidates_->row(candidateLine));
  delete remapList_->takeItem(remapList_->row(fileLine));
  OnRemapSelection();
  ShowResults();
}

void CRFC2544RemapPage::OnUnmap() {
  const int result = EntryOf(results_->currentItem());
  if (result < 0 || static_cast<std::size_t>(result) >= session_.Results().size()) return;
  // The file port is copied before Unmap changes the results it is read from, since its text is
  // needed for the line put back below.
  const PortMap_T file = session_.Results()[static_cast<std::size_t>(result)].filePort;
  {
    auto lock = data_.Lock();
    session_.Unmap(static_cast<std::size_t>(result), data_.Port_Info);
  }
  AddLine(remapList_, PortText({file.chassis, file.slot, file.port}), 0);
  ShowResults();
}

void CRFC2544RemapPage::Abandon() {
  // One lock covers all the resets, so other code that takes it does not see a half abandoned
  // configuration.
  auto lock = data_.Lock();
  data_.ConfigPageStep = 0;
  data_.ConfigLoading = 0;
  data_.ConfigPortCounts = {};
  session_.ClearResults(data_.Port_Info);
  ClearRemapMarks(data_.Port_Info);
}

// A lost server closes the page before anything else is checked, leaving the loader's copies and
// the session as they are. Back, a finished mapping and a lost server all end in accept(), so the
// dialog's result does not tell them apart; only the close box gives Rejected.
void CRFC2544RemapPage::OnOk() {
  if (data_.ServerTerminated != 0) {
    accept();
    return;
  }
  if (!remap_->isChecked()) {
    Abandon();
    results_->clear();
    accept();
    return;
  }
  if (!session_.Complete()) {
    prompts_.Message(this, QCoreApplication::translate("CRFC2544RemapPage", "There are(is) still some/one Port(s) need to remapping"));
    return;
  }
  ApplyRemap(loaded_, session_.Results());
  accept();
}

void CRFC2544RemapPage::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape and press a default button on Return or Enter, so these keys
  // stop here.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CRFC2544RemapPage::closeEvent(QCloseEvent* event) {
  // The close box acts as Back.
  Abandon();
  event->accept();
  // reject() is overridden to do nothing, so the dialog is ended through done() directly.
  done(QDialog::Rejected);
}

}  // namespace qo::ports
