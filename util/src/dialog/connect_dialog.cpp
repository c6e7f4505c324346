/*
 * Shows the modal dialog in which a user picks server and device addresses, and turns the outcome
 * into a return code and a filled record. The constructor builds the widgets, runs one discovery
 * and then starts the timer that repeats it. Widget signals lead to UpdateControls, which reads
 * the widgets into a ConnectChoices and lets the shared rules decide whether Connect is enabled.
 * Connect and Demo store a snapshot of the choices before closing, and RunConnectDialog reads it
 * once exec returns. The discovery callback runs on the dialog's own thread, so the dialog does
 * not react until a refresh ends.
 */
#include "connect_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "timing.h"

namespace qo::util {
namespace {

// The check box texts of the three device kinds; they are not translated.
constexpr const char* kDeviceKindTexts[] = {"Brell - 7340", "QoPOE - T28EK", "Tolvik v9J"};

QString Text(const CLangMag& language, const char* key) {
  return QString::fromStdString(language.GetString(key));
}

// The index in the returned vector equals the item's position in the list; MergeIntoList relies on
// that when it removes items by position.
std::vector<std::string> ItemTexts(const QComboBox* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->itemText(i).toStdString());
  return texts;
}

// True for exactly one of the four bits: 4 passes, while 5 (two kinds) and 0 do not.
bool IsSingleKind(std::uint32_t kinds) { return kinds == 1 || kinds == 2 || kinds == 4 || kinds == 8; }

// Asked before a QApplication is made, because Qt ends the whole process when it cannot open a
// display. A variable that is set but empty counts as unset.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

void Refuse(const char* reason) { std::fprintf(stderr, "QoAPI_ShowConnectDlg: %s\n", reason); }

}  // namespace

// The order matters: the language must be set before the first Text call, and the groups must
// exist before their signals are connected. The parameter is moved from, so the body reads
// options_.
CConnectSerDlg::CConnectSerDlg(Options options, QWidget* parent) : QDialog(parent), options_(std::move(options)) {
  setObjectName("ConnectSerDlg");
  language_.SetLanguage(options_.language);
  language_.SetLanguageFile(options_.languageFile);
  setWindowTitle(Text(language_, "IDS_ConnServr_DevConn"));

  auto* layout = new QVBoxLayout(this);
  // The dialog is held at its size hint, so it shrinks to fit when ApplyLayout hides groups.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    auto* group = new QGroupBox(this);
    BuildKindGroup(position, group);
    layout->addWidget(group);
  }

  demo_ = new QPushButton(Text(language_, "IDS_ConnServr_Demo"), this);
  connect_ = new QPushButton(Text(language_, "IDS_ConnServr_Connect"), this);
  cancel_ = new QPushButton(Text(language_, "IDS_ConnServr_Cancel"), this);
  connect_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(demo_);
  buttons->addWidget(connect_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // clicked reports user action and not setChecked, so the presets made while building do not
  // reach these handlers.
  QObject::connect(local_, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  QObject::connect(remote_, &QRadioButton::clicked, this, [this] {
    UpdateControls();
    // UpdateControls has to come first: it enables the list, and a disabled widget does not take
    // the focus.
    kinds_[0].list->setFocus();
  });
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    QComboBox* list = kinds_[position].list;
    QObject::connect(kinds_[position].check, &QCheckBox::clicked, this, [this, position, list](bool checked) {
      UpdateControls();
      // Position 0 is left out because checking the server alone does not make its list usable;
      // that also needs Remote.
      if (checked && position > 0) list->setFocus();
    });
    // Typing and picking an item are both watched. When one action raises both signals,
    // UpdateControls just computes the same state again.
    QObject::connect(list, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
    QObject::connect(list, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  }
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { OnConnect(); });
  QObject::connect(demo_, &QPushButton::clicked, this, [this] { OnDemo(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  RefreshServerList();
  ApplyLayout(options_.showDemo);
  // Needed after ApplyLayout, which may check a box from code and so raises no clicked signal.
  UpdateControls();

  // The next refresh starts one period after the previous one ended.
  refreshTimer_.setSingleShot(true);
  refreshTimer_.setInterval(static_cast<int>(timing::kConnectRefreshPeriod.Ms()));
  QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] {
    RefreshServerList();
    refreshTimer_.start();
  });
  refreshTimer_.start();
}

// The content must really be a QGroupBox, since the cast is not checked at run time; the
// constructor passes one.
void CConnectSerDlg::BuildKindGroup(std::size_t position, QWidget* content) {
  KindWidgets& kind = kinds_[position];
  kind.group = static_cast<QGroupBox*>(content);
  kind.list = new QComboBox(content);
  kind.list->setEditable(true);
  // Pressing Enter must not add the typed text as an item, as the list is meant to mirror what
  // discovery finds.
  kind.list->setInsertPolicy(QComboBox::NoInsert);
  kind.list->setCompleter(nullptr);  // a typed address must not be completed into a listed one
  kind.list->setMinimumContentsLength(15);
  auto* layout = new QVBoxLayout(content);
  // This branch is the one that creates local_ and remote_, which other methods use without a null
  // test. KindQoServer must therefore stay in kConnectKinds, and at position 0, because
  // UpdateControls takes kinds_[0] for the server.
  if (kConnectKinds[position] == KindQoServer) {
    kind.check = new QCheckBox(Text(language_, "IDS_ConnServr_QoServer"), content);
    local_ = new QRadioButton(Text(language_, "IDS_ConnServr_Local"), content);
    remote_ = new QRadioButton(Text(language_, "IDS_ConnServr_Remote"), content);
    auto* remoteRow = new QHBoxLayout;
    remoteRow->addWidget(remote_);
    remoteRow->addWidget(kind.list, 1);
    layout->addWidget(kind.check);
    layout->addWidget(local_);
    layout->addLayout(remoteRow);
    kind.check->setChecked(true);
    local_->setChecked(true);
  } else {
    // The text table has no entry for the server, hence the shift by one: position 1 takes text 0.
    kind.check = new QCheckBox(QString::fromLatin1(kDeviceKindTexts[position - 1]), content);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(language_, "IDS_ConnServr_DeviceIP"), content));
    row->addWidget(kind.list, 1);
    layout->addWidget(kind.check);
    layout->addLayout(row);
  }
}

void CConnectSerDlg::ApplyLayout(bool showDemo) {
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    // Groups that are not offered are hidden, not left out, so loops over all positions find valid
    // widgets.
    kinds_[position].group->setVisible((options_.kinds & kConnectKinds[position]) != 0);
  }
  if (IsSingleKind(options_.kinds)) {
    for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
      if (options_.kinds != kConnectKinds[position]) continue;
      KindWidgets& kind = kinds_[position];
      // With a single kind there is nothing to choose. The box must be checked before it is
      // hidden, or the user could never enable Connect.
      kind.check->setChecked(true);
      kind.check->hide();
      kind.group->setTitle(kind.check->text());
    }
  }
  // The Demo button keeps its place when hidden.
  QSizePolicy policy = demo_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  demo_->setSizePolicy(policy);
  demo_->setVisible(showDemo);
}

void CConnectSerDlg::RefreshServerList() {
  DiscoveryResult found{};
  if (options_.discover) options_.discover(found, options_.kinds);
  const auto texts = FoundAddressTexts(found);
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    QComboBox* list = kinds_[position].list;
    // A run that finds nothing for a kind leaves its list alone, so one unanswered round does not
    // empty it. With items A and B, finding only B removes A, while finding none keeps both.
    if (!texts[position].empty()) MergeIntoList(texts[position], list);
    // Only an empty edit field takes the first item: a typed address stays.
    if (list->count() > 0 && list->currentText().isEmpty()) {
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(0);
    }
  }
  // The list changes above were made with signals blocked, so the state of Connect is brought up
  // to date here, once for all lists.
  UpdateControls();
}

void CConnectSerDlg::MergeIntoList(const std::vector<std::string>& found, QComboBox* list) {
  const QSignalBlocker quiet(list);
  const QString shown = list->currentText();
  const ListMerge merge = PlanListMerge(ItemTexts(list), found);
  // Highest first keeps the remaining positions valid: for 3 and 1, removing 3 leaves item 1 in
  // place, whereas removing 1 first would shift the old item 3 to 2.
  for (const std::size_t position : merge.removals) list->removeItem(static_cast<int>(position));
  for (const std::string& text : merge.additions) list->addItem(QString::fromStdString(text));
  // Removing the shown item must not change the shown text.
  if (list->currentText() != shown) list->setEditText(shown);
}

// Hidden groups and disabled lists are read as well; the kinds, checked and remote values let the
// rules ignore them.
ConnectChoices CConnectSerDlg::ReadChoices() const {
  ConnectChoices choices;
  choices.kinds = options_.kinds;
  choices.remote = remote_->isChecked();
  for (std::size_t position = 0; position < kConnectKinds.size(); ++position) {
    choices.choices[position].checked = kinds_[position].check->isChecked();
    choices.choices[position].address = kinds_[position].list->currentText().toStdString();
  }
  return choices;
}

void CConnectSerDlg::UpdateControls() {
  const bool serverChosen = kinds_[0].check->isChecked();
  local_->setEnabled(serverChosen);
  remote_->setEnabled(serverChosen);
  kinds_[0].list->setEnabled(serverChosen && remote_->isChecked());
  for (std::size_t position = 1; position < kConnectKinds.size(); ++position) {
    kinds_[position].list->setEnabled(kinds_[position].check->isChecked());
  }
  connect_->setEnabled(ValidateChoices(ReadChoices()));
}

void CConnectSerDlg::OnConnect() {
  // The snapshot is taken before the check, so the values validated are the very ones returned. If
  // they fail, the dialog stays open and the timer keeps running.
  choices_ = ReadChoices();
  if (!ValidateChoices(choices_)) return;
  refreshTimer_.stop();
  accept();
}

// Demo needs no valid address, so nothing is validated here.
void CConnectSerDlg::OnDemo() {
  demoChosen_ = true;
  choices_ = ReadChoices();
  refreshTimer_.stop();
  accept();
}

// The record is written only after Connect. On cancel, Demo or a refusal it keeps what the caller
// had in it.
std::int32_t RunConnectDialog(DiscoveryResult* result, std::uint32_t kinds, std::int32_t language, bool showDemo,
                              CConnectSerDlg::Discover discover, std::string languageFile) {
  if (result == nullptr) {
    Refuse("no record for the result");
    return -1;
  }
  QCoreApplication* application = QCoreApplication::instance();
  // A QApplication of our own when the host has none; it must outlive the dialog.
  int argc = 1;
  // QApplication keeps referring to argc and argv, so they are declared before it and destroyed
  // after it.
  char name[] = "QoAPI-HardwareCheck";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> ownApplication;
  if (application == nullptr) {
    if (!HasDisplay()) {
      Refuse("no display to show the dialog on");
      return -1;
    }
    ownApplication = std::make_unique<QApplication>(argc, argv);
  } else if (qobject_cast<QApplication*>(application) == nullptr) {
    Refuse("the host's Qt application has no widgets");
    return -1;
  } else if (QThread::currentThread() != application->thread()) {
    // Qt allows widgets only on the application's thread.
    Refuse("called off the application's thread");
    return -1;
  }

  std::int32_t outcome = -1;
  {
    // OfferedKinds settles the mask first, so ApplyLayout cannot end up hiding every group.
    CConnectSerDlg dialog(CConnectSerDlg::Options{OfferedKinds(kinds), language, showDemo, std::move(discover),
                                                  std::move(languageFile)});
    // exec runs an event loop of its own, which also drives the refresh timer.
    if (dialog.exec() == QDialog::Accepted) {
      if (dialog.IsDemoChosen()) {
        outcome = 0;
      } else {
        WriteChoices(dialog.Choices(), result);
        outcome = 1;
      }
    }
  }
  return outcome;
}

}  // namespace qo::util
