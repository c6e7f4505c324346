/*
 * Builds the test configuration page and keeps its two halves, port pairing and benchmark
 * parameters, in step with their data. A pairing click goes to the pairing engine, and
 * RefreshPairing then redraws the lists from the engine's state. A parameter edit passes through
 * values_, the rule functions and StoreEdit into the record of the benchmark shown, while ShowTab
 * goes the other way, from record to controls. The flags refreshing_ and writing_ keep the page's
 * own updates from being taken for user input. The bidirectional flag links the halves: it lives
 * in the benchmark record but also shapes the pair lines.
 */
#include "testconfig/qt/test_setting_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "grid/numeric_edit.h"
#include "grid/picture_controls.h"
#include "grid/reflow_layout.h"
#include "qo/resources/string_table.h"
#include "testconfig/qt/custom_size_dialog.h"
#include "testconfig/qt/page_texts.h"

namespace qo::testconfig {
namespace {

constexpr int kTextTitle = 3125;
constexpr int kTextReset = 3055;
// The position in this array is the benchmark index, because the tab number goes to ShowTab
// unchanged.
constexpr std::array<int, 4> kTabTexts = {3037, 3038, 3039, 3004};
// Topology texts have consecutive ids: topology t shows kFirstTopologyText + t, so topology 2 uses
// 3063. The payload texts work the same way.
constexpr int kFirstTopologyText = 3061;
constexpr std::array<int, 3> kLearningTexts = {3056, 3057, 3058};
constexpr int kFirstPayloadText = 3118;
constexpr int kTextDiscardResults = 3107;
constexpr int kTextMessage = 3074;
constexpr int kTextDestinationPort = 3005;
constexpr int kTextSourcePort = 3049;
constexpr int kTextPairList = 3050;
constexpr int kTextGroupMember = 3051;
constexpr int kTextAvailable = 3052;
constexpr int kTextCustom = 3028;
constexpr int kTextEditCustom = 3029;
constexpr int kTextBidirection = 3024;
constexpr int kTextLearningMode = 3022;
constexpr int kTextPayload = 3036;
constexpr int kTextMinRate = 3031;
constexpr int kTextStepRate = 3032;
// Indexed by ParamEdit, so the order here has to follow that enumeration.
constexpr std::array<int, kParamEditCount> kLabelTexts = {3020, 3021, 3030, 3031, 3033, 3034, 3035,
                                                          3025, 3027, 3026, 3023, 3053, 3054};

constexpr int kBitmapArrowRight = 194;
constexpr int kBitmapArrowLeft = 195;
constexpr QSize kArrowSize{45, 20};

// These are page indexes of layouts_, so BuildPairing must add its pages in this order. One to
// Many and Many to One share page 1.
enum Layout : int { kLayoutOneToOne = 0, kLayoutOneMany = 1, kLayoutRotate = 2, kLayoutMesh = 3 };

QString Str(int id) { return resources::LoadString(id); }

constexpr const char* kTextIdProperty = "qoTextId";
constexpr const char* kTextSourceProperty = "qoTextSource";

// Widgets showing a string-table text or a page text keep its id or source, so ReText can
// show it again in the language in force.
template <typename W>
W* Tagged(W* widget, int id) {
  widget->setProperty(kTextIdProperty, id);
  return widget;
}
template <typename W>
W* TaggedSource(W* widget, const char* source) {
  // The QByteArray keeps its own copy of the source text, which ReText later hands to Text()
  // again.
  widget->setProperty(kTextSourceProperty, QByteArray(source));
  return widget;
}

// Rebuilds the widget from an engine list, selection included; a selected value of -1 leaves no
// current row. Both clear() and setCurrentRow() can emit currentRowChanged, so RefreshPairing
// blocks the widget's signals around this call.
void Fill(QListWidget* widget, const PortList& list) {
  widget->clear();
  for (const std::string& line : list.lines) widget->addItem(QString::fromStdString(line));
  widget->setCurrentRow(list.selected);
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Inside a QDialog, a push button is auto-default unless told otherwise, and Enter could then
  // press it.
  button->setAutoDefault(false);
  return button;
}

QListWidget* List(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

}  // namespace

// The pairing engine is handed pointers to the shared port tables and their lock, not copies, so
// testData has to outlive the page.
CRFC2544TestSettingDlg::CRFC2544TestSettingDlg(view::SharedTestData& testData,
                                               std::function<void(const std::string&)> log, QWidget* parent)
    : QWidget(parent),
      data_(testData),
      log_(std::move(log)),
      pairing_(PairingData{&testData.Port_Info, &testData.Ports_Relation, &testData.ConfigPortCounts,
                           &testData.SharedDataLock},
               *this) {
  setObjectName("TestConfigPage");
  auto* title = Tagged(new QLabel(Str(kTextTitle), this), kTextTitle);
  QFont font = title->font();
  font.setBold(true);
  font.setPointSize(font.pointSize() + 4);
  title->setFont(font);
  topology_ = new QComboBox(this);
  topology_->setObjectName("Topology");
  for (int t = 0; t < model::kTopologyCount; ++t) topology_->addItem(Str(kFirstTopologyText + t));
  reset_ = Tagged(Button(Str(kTextReset), "Reset", this), kTextReset);
  auto* header = new QHBoxLayout;
  header->addWidget(title, 1);
  header->addWidget(topology_);
  header->addWidget(reset_);

  auto* pairingArea = new QGroupBox(this);
  BuildPairing(pairingArea);
  auto* parameterArea = new QWidget(this);
  BuildParameters(parameterArea);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(pairingArea, 1);
  layout->addWidget(parameterArea, 1);

  // activated comes only from a choice by the user, so the setCurrentIndex in RefreshPairing does
  // not lead back here.
  QObject::connect(topology_, qOverload<int>(&QComboBox::activated), this, [this](int t) { SelectTopology(t); });
  QObject::connect(reset_, &QPushButton::clicked, this, [this] { OnBnClickedReset(); });

  // ShowTab writes to the edits, combo boxes and lists, so it can run only after both build
  // functions have created them.
  ShowTab(0);
  RefreshPairing();
}

CRFC2544TestSettingDlg::~CRFC2544TestSettingDlg() = default;

// ---------------------------------------------------------------- building

void CRFC2544TestSettingDlg::BuildPairing(QWidget* area) {
  layouts_ = new QStackedWidget(area);
  auto* areaLayout = new QVBoxLayout(area);
  areaLayout->addWidget(layouts_);

  // One to One
  auto* one = new QWidget;
  sources_ = List("SourceList", one);
  destinations_ = List("DestinationList", one);
  pairLines_ = List("PairList", one);
  clearChoice_ = Button("X", "ClearPortChoice", one);
  addPair_ = Button(">", "AddPair", one);
  removePair_ = Button("<", "RemovePair", one);
  removeAllPairs_ = Button("<<", "RemoveAllPairs", one);
  auto* oneGrid = new QGridLayout(one);
  oneGrid->addWidget(TaggedSource(new QLabel(Text(kSourcePorts), one), kSourcePorts), 0, 0);
  oneGrid->addWidget(Tagged(new QLabel(Str(kTextDestinationPort), one), kTextDestinationPort), 0, 1);
  oneGrid->addWidget(Tagged(new QLabel(Str(kTextPairList), one), kTextPairList), 0, 3);
  oneGrid->addWidget(sources_, 1, 0);
  oneGrid->addWidget(destinations_, 1, 1);
  auto* pairButtons = new QVBoxLayout;
  for (QPushButton* b : {clearChoice_, addPair_, removePair_, removeAllPairs_}) pairButtons->addWidget(b);
  pairButtons->addStretch(1);
  oneGrid->addLayout(pairButtons, 1, 2);
  oneGrid->addWidget(pairLines_, 1, 3);
  layouts_->addWidget(one);

  // One to Many, Many to One
  auto* many = new QWidget;
  onePort_ = new QComboBox(many);
  onePort_->setObjectName("OnePort");
  many_ = List("ManyList", many);
  available_ = List("AvailableList", many);
  addMany_ = Button("<", "AddManyPort", many);
  removeMany_ = Button(">", "RemoveManyPort", many);
  removeAllMany_ = Button(">>", "RemoveAllManyPorts", many);
  // Both labels start empty because their texts depend on the topology; RefreshPairing fills them
  // in.
  oneLabel_ = new QLabel(many);
  manyLabel_ = new QLabel(many);
  auto* manyGrid = new QGridLayout(many);
  manyGrid->addWidget(oneLabel_, 0, 0);
  manyGrid->addWidget(manyLabel_, 0, 1);
  manyGrid->addWidget(Tagged(new QLabel(Str(kTextAvailable), many), kTextAvailable), 0, 3);
  // The arrow between the one port and the many list: right for One to Many, left for Many to One.
  const auto arrow = [many](const char* name, int bitmap) {
    auto* picture = new shell::CTransparentPic(many);
    picture->setObjectName(name);
    picture->SetBitmapID(bitmap);
    picture->setFixedSize(kArrowSize);
    // Hidden until RefreshPairing knows the topology; it shows one arrow at most.
    picture->hide();
    return picture;
  };
  toManyArrow_ = arrow("ToManyArrow", kBitmapArrowRight);
  toOneArrow_ = arrow("ToOneArrow", kBitmapArrowLeft);
  auto* arrows = new QHBoxLayout;
  arrows->addWidget(toManyArrow_);
  arrows->addWidget(toOneArrow_);
  arrows->addStretch(1);
  auto* oneColumn = new QVBoxLayout;
  oneColumn->addWidget(onePort_);
  oneColumn->addLayout(arrows);
  oneColumn->addStretch(1);
  manyGrid->addLayout(oneColumn, 1, 0);
  manyGrid->addWidget(many_, 1, 1);
  auto* manyButtons = new QVBoxLayout;
  for (QPushButton* b : {addMany_, removeMany_, removeAllMany_}) manyButtons->addWidget(b);
  manyButtons->addStretch(1);
  manyGrid->addLayout(manyButtons, 1, 2);
  manyGrid->addWidget(available_, 1, 3);
  layouts_->addWidget(many);

  // Rotate
  auto* rotate = new QWidget;
  rotatePorts_ = List("RotatePortList", rotate);
  members_ = List("MemberList", rotate);
  groups_ = List("GroupList", rotate);
  addMember_ = Button(">", "AddMember", rotate);
  removeMember_ = Button("<", "RemoveMember", rotate);
  removeAllMembers_ = Button("<<", "RemoveAllMembers", rotate);
  addGroup_ = Button(">", "AddGroup", rotate);
  removeGroup_ = Button("<", "RemoveGroup", rotate);
  removeAllGroups_ = Button("<<", "RemoveAllGroups", rotate);
  auto* rotateGrid = new QGridLayout(rotate);
  rotateGrid->addWidget(TaggedSource(new QLabel(Text(kSourcePorts), rotate), kSourcePorts), 0, 0);
  rotateGrid->addWidget(Tagged(new QLabel(Str(kTextGroupMember), rotate), kTextGroupMember), 0, 2);
  rotateGrid->addWidget(Tagged(new QLabel(Str(kTextPairList), rotate), kTextPairList), 0, 4);
  rotateGrid->addWidget(rotatePorts_, 1, 0);
  auto* memberButtons = new QVBoxLayout;
  for (QPushButton* b : {addMember_, removeMember_, removeAllMembers_}) memberButtons->addWidget(b);
  memberButtons->addStretch(1);
  rotateGrid->addLayout(memberButtons, 1, 1);
  rotateGrid->addWidget(members_, 1, 2);
  auto* groupButtons = new QVBoxLayout;
  for (QPushButton* b : {addGroup_, removeGroup_, removeAllGroups_}) groupButtons->addWidget(b);
  groupButtons->addStretch(1);
  rotateGrid->addLayout(groupButtons, 1, 3);
  rotateGrid->addWidget(groups_, 1, 4);
  layouts_->addWidget(rotate);

  // Fully Meshed
  auto* meshPage = new QWidget;
  mesh_ = new QTreeWidget(meshPage);
  mesh_->setObjectName("MeshTree");
  mesh_->setHeaderHidden(true);
  meshAll_ = TaggedSource(Button(Text(kSelectAll), "SelectAllPorts", meshPage), kSelectAll);
  meshNone_ = TaggedSource(Button(Text(kSelectNone), "SelectNoPorts", meshPage), kSelectNone);
  auto* meshLayout = new QVBoxLayout(meshPage);
  auto* meshButtons = new QHBoxLayout;
  meshButtons->addWidget(meshAll_);
  meshButtons->addWidget(meshNone_);
  meshButtons->addStretch(1);
  meshLayout->addLayout(meshButtons);
  meshLayout->addWidget(mesh_, 1);
  layouts_->addWidget(meshPage);

  // Wires a pairing control to an engine action followed by a full redraw, since one action can
  // change several lists and button states. While refreshing_ is set the signal is dropped;
  // otherwise the page's own updates would be fed back to the engine as user choices.
  const auto on = [this](auto* sender, auto signal, auto action) {
    QObject::connect(sender, signal, this, [this, action](auto... args) {
      if (refreshing_) return;
      action(args...);
      RefreshPairing();
    });
  };
  on(sources_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectSource(row); });
  on(destinations_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectDestination(row); });
  on(pairLines_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectPairLine(row); });
  // The direction is read at the moment of the click, from the record of the tab shown then, not
  // when the connection is made.
  on(addPair_, &QPushButton::clicked, [this](bool) { pairing_.AddPair(SelectBidirect(benchmark_)); });
  on(removePair_, &QPushButton::clicked, [this](bool) { pairing_.RemovePair(); });
  on(removeAllPairs_, &QPushButton::clicked, [this](bool) { pairing_.RemoveAllPairs(); });
  on(clearChoice_, &QPushButton::clicked, [this](bool) { pairing_.ClearPortChoice(); });
  on(onePort_, qOverload<int>(&QComboBox::activated), [this](int index) { pairing_.SelectOnePort(index); });
  on(many_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectMany(row); });
  on(available_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectAvailable(row); });
  on(addMany_, &QPushButton::clicked, [this](bool) { pairing_.AddManyPort(); });
  on(removeMany_, &QPushButton::clicked, [this](bool) { pairing_.RemoveManyPort(); });
  on(removeAllMany_, &QPushButton::clicked, [this](bool) { pairing_.RemoveAllManyPorts(); });
  on(rotatePorts_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectRotatePort(row); });
  on(members_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectMember(row); });
  on(groups_, &QListWidget::currentRowChanged, [this](int row) { pairing_.SelectGroup(row); });
  on(addMember_, &QPushButton::clicked, [this](bool) { pairing_.AddMember(); });
  on(removeMember_, &QPushButton::clicked, [this](bool) { pairing_.RemoveMember(); });
  on(removeAllMembers_, &QPushButton::clicked, [this](bool) { pairing_.RemoveAllMembers(); });
  // Rotate groups go through the same engine commands as pairs. The false stands where One to One
  // passes its bidirectional flag, so a group is added without it.
  on(addGroup_, &QPushButton::clicked, [this](bool) { pairing_.AddPair(false); });
  on(removeGroup_, &QPushButton::clicked, [this](bool) { pairing_.RemovePair(); });
  on(removeAllGroups_, &QPushButton::clicked, [this](bool) { pairing_.RemoveAllPairs(); });
  on(meshAll_, &QPushButton::clicked, [this](bool) { pairing_.SelectAllMeshPorts(); });
  on(meshNone_, &QPushButton::clicked, [this](bool) { pairing_.SelectNoMeshPorts(); });
  // itemChanged reports any change to an item, not just a tick, so the box is compared with the
  // engine's state. If the engine holds unchecked and the box is now checked, the second argument
  // is true; if only something else about the item changed, it is false.
  on(mesh_, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int) {
    const int index = mesh_->indexOfTopLevelItem(item);
    const auto& items = pairing_.MeshItems();
    // RefreshPairing adds the nodes in the order of MeshItems(), so the tree row doubles as the
    // engine index. An item that is not at top level gives -1 and is ignored here.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    pairing_.ClickMeshItem(index, checked != items[static_cast<std::size_t>(index)].checked);
  });
}

// Creates a line edit, an up and a down button and a label for every ParamEdit, kept under that
// same index, and connects them to OnEditChanged, OnEditLeft and OnSpin. The combo boxes and check
// boxes then go into rows the edits leave free.
void CRFC2544TestSettingDlg::BuildParameters(QWidget* area) {
  tabs_ = new QTabBar(area);
  tabs_->setObjectName("BenchmarkTabs");
  for (const int text : kTabTexts) tabs_->addTab(Str(text));
  // Three sections (test settings, frame sizes, rates) side by side, wrapped below one another
  // when the page is narrow.
  std::array<QGridLayout*, 3> sections{};
  auto* reflow = new shell::ReflowLayout;
  reflow->setContentsMargins(0, 0, 0, 0);
  for (QGridLayout*& section : sections) {
    auto* box = new QWidget(area);
    section = new QGridLayout(box);
    section->setContentsMargins(0, 0, 0, 0);
    // The controls occupy columns 0 to 3 and end above row 7, so the stretch on row 7 and column 4
    // takes the spare space and keeps them packed at the top left.
    section->setRowStretch(7, 1);
    section->setColumnStretch(4, 1);
    reflow->addWidget(box);
  }
  QGridLayout* settingsSection = sections[0];
  QGridLayout* sizeSection = sections[1];
  QGridLayout* rateSection = sections[2];
  const auto& infos = ParamEdits();
  for (int i = 0; i < kParamEditCount; ++i) {
    const ParamEdit edit = static_cast<ParamEdit>(i);
    auto* line = new QLineEdit(area);
    line->setObjectName(QString("Edit%1").arg(i));
    // The first character is read without a null test, so an entry with no tip must hold an empty
    // string, not a null pointer.
    if (*infos[static_cast<std::size_t>(i)].toolTip != '\0') line->setToolTip(Text(infos[static_cast<std::size_t>(i)].toolTip));
    edits_[edit] = line;
    line->setMinimumWidth(shell::EditWidthFor(*line, QString::fromStdString(LongestEditText(edit))));
    auto* up = new QToolButton(area);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(area);
    down->setArrowType(Qt::DownArrow);
    spins_[edit] = {up, down};
    auto* label = Tagged(new QLabel(Str(kLabelTexts[static_cast<std::size_t>(i)]), area), kLabelTexts[static_cast<std::size_t>(i)]);
    // Kept because its text later switches between the minimum rate and the step rate.
    if (edit == kEditRateMin) minRateLabel_ = label;
    // Turns the flat index into a row within one of three sections. Indexes 0 and 1 open the
    // settings section, index 2 is row 0 of the rates, and kEditFrameStart is row 0 of the frame
    // sizes. From kEditLearnRetry on, the edits return to the settings section with i - 8. A new
    // ParamEdit in the middle shifts these sums as well as kLabelTexts.
    const int row = i < 2 ? i : (i < kEditFrameStart ? i - 2 : (i < kEditLearnRetry ? i - kEditFrameStart : i - 8));
    QGridLayout* section = i < 2 || i >= kEditLearnRetry ? settingsSection : (i >= kEditFrameStart ? sizeSection : rateSection);
    // The learning mode combo box sits in row 2 of the settings section, so the edits that follow
    // it move down by one: index 10 gives row 2 and is placed in row 3.
    const int shiftedRow = i >= kEditLearnRetry ? row + 1 : row;
    section->addWidget(label, shiftedRow, 0);
    section->addWidget(line, shiftedRow, 1);
    section->addWidget(up, shiftedRow, 2);
    section->addWidget(down, shiftedRow, 3);
    // textChanged fires on every keystroke and on setText too, which is why WriteText raises
    // writing_ first.
    QObject::connect(line, &QLineEdit::textChanged, this, [this, edit] { OnEditChanged(edit); });
    QObject::connect(line, &QLineEdit::editingFinished, this, [this, edit] { OnEditLeft(edit); });
    QObject::connect(up, &QToolButton::clicked, this, [this, edit] { OnSpin(edit, true); });
    QObject::connect(down, &QToolButton::clicked, this, [this, edit] { OnSpin(edit, false); });
  }
  learning_ = new QComboBox(area);
  learning_->setObjectName("LearningMode");
  for (const int text : kLearningTexts) learning_->addItem(Str(text));
  settingsSection->addWidget(Tagged(new QLabel(Str(kTextLearningMode), area), kTextLearningMode), 2, 0);
  settingsSection->addWidget(learning_, 2, 1);
  payload_ = new QComboBox(area);
  payload_->setObjectName("Payload");
  // The item index is stored unchanged as the record's Payload, so the order of the items is part
  // of the data. Learning mode works the same way.
  for (int p = 0; p < 6; ++p) payload_->addItem(Str(kFirstPayloadText + p));
  custom_ = Tagged(new QCheckBox(Str(kTextCustom), area), kTextCustom);
  custom_->setObjectName("Custom");
  editCustom_ = Tagged(Button(Str(kTextEditCustom), "EditCustom", area), kTextEditCustom);
  bidirection_ = Tagged(new QCheckBox(Str(kTextBidirection), area), kTextBidirection);
  bidirection_->setObjectName("BiDirection");
  sizeSection->addWidget(custom_, 4, 0);
  sizeSection->addWidget(editCustom_, 4, 1);
  sizeSection->addWidget(bidirection_, 5, 0);
  sizeSection->addWidget(Tagged(new QLabel(Str(kTextPayload), area), kTextPayload), 6, 0);
  sizeSection->addWidget(payload_, 6, 1);

  auto* layout = new QVBoxLayout(area);
  layout->addWidget(tabs_);
  layout->addLayout(reflow);
  layout->addStretch(1);

  // Connected after the tabs are added, because adding the first tab already emits currentChanged.
  // Unlike the signals below, this one also fires when code changes the tab.
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { OnTcnSelchangeBenchmarkTab(tab); });
  // activated is not emitted by setCurrentIndex, so ShowTab can fill this combo box without
  // writing back to the record.
  QObject::connect(learning_, qOverload<int>(&QComboBox::activated), this, [this](int mode) {
    Record().Learn_Mode = static_cast<std::uint16_t>(mode);
    ApplyControlStates();
  });
  QObject::connect(payload_, qOverload<int>(&QComboBox::activated), this, [this](int pattern) {
    Record().Payload = pattern;
    Log("[" + std::string(model::GetTestItemName(benchmark_)) + "] Payload = " + std::to_string(pattern) + "\n");
  });
  // clicked is not emitted by setChecked, so ShowTab and AfterTopologyShown can set the boxes
  // without running these handlers.
  QObject::connect(custom_, &QCheckBox::clicked, this, [this](bool on) {
    Record().Select_Custom = on ? 1 : 0;
    ApplyControlStates();
  });
  QObject::connect(bidirection_, &QCheckBox::clicked, this, [this](bool on) {
    Record().Select_Bidirect = on ? 1 : 0;
    // The pair lines depend on this flag, so the pairing half is redrawn rather than the parameter
    // states.
    RefreshPairing();
  });
  QObject::connect(editCustom_, &QPushButton::clicked, this, [this] { OnBnClickedEditCustomSizes(); });
}

// ---------------------------------------------------------------- parameters

void CRFC2544TestSettingDlg::WriteText(ParamEdit edit, const QString& text) {
  if (edits_[edit]->text() == text) return;
  const bool was = writing_;
  writing_ = true;
  edits_[edit]->setText(text);
  writing_ = was;
}

// Rewrites every edit from values_, because the rules receive the whole set of values and may
// change more than the edit being worked on.
void CRFC2544TestSettingDlg::WriteTexts() {
  for (int i = 0; i < kParamEditCount; ++i) {
    const ParamEdit edit = static_cast<ParamEdit>(i);
    WriteText(edit, QString::fromStdString(EditText(edit, values_)));
  }
}

// Runs on each keystroke: the text is parsed, taken into values_, passed through the change rule
// and stored. Empty or refused text never reaches values_, so that always holds the last accepted
// value to fall back on.
void CRFC2544TestSettingDlg::OnEditChanged(ParamEdit edit) {
  if (writing_) return;
  const std::string text = edits_[edit]->text().toStdString();
  const ParsedText parsed = ParseEditText(edit, text);
  if (parsed.empty) return;  // being retyped: the leave rule puts a value back
  if (!parsed.valid) {
    // Refused: the edit shows the stored value again and nothing changes.
    WriteText(edit, QString::fromStdString(EditText(edit, values_)));
    QMessageBox::warning(this, Str(kTextMessage), Text(RefusalFor(edit)));
    return;
  }
  SetEditValue(values_, edit, parsed);
  // When the rule reports a change, all edits are rewritten. Otherwise the typed text stays as it
  // is, except for leading zeros in edits that drop them: "05" is shown again from values_, while
  // a single "0" is left alone.
  if (ApplyChangeRule(edit, values_, Context())) {
    WriteTexts();
  } else if (DropsLeadingZeros(edit) && text.size() > 1 && text.front() == '0') {
    WriteText(edit, QString::fromStdString(EditText(edit, values_)));
  }
  // Stored after the rule has run, so the record gets the adjusted value and not the raw one.
  StoreEdit(edit, values_, Record());
}

// Runs on Enter and on loss of focus. The order matters: the leave rule corrects values_,
// StoreEdit copies the result to the record, and WriteTexts shows it. An edit left empty gets its
// text back this way, since values_ was not touched while it was empty.
void CRFC2544TestSettingDlg::OnEditLeft(ParamEdit edit) {
  if (writing_) return;
  ApplyLeaveRule(edit, values_, Context());
  StoreEdit(edit, values_, Record());
  WriteTexts();
  // Checked after the leave rule, so the notice is about the final frame size; the record and the
  // edits are already settled when the message box opens.
  if (edit == kEditFrameStop && NeedsJumboNotice(values_.frameStop, data_.ConfigPortCounts)) {
    QMessageBox::information(this, Str(kTextMessage), Text(kJumboNotice));
  }
}

// Steps from values_, not from the text on screen, so an edit that has just been emptied steps
// from its last accepted value.
void CRFC2544TestSettingDlg::OnSpin(ParamEdit edit, bool up) {
  ApplySpinStep(edit, up, values_, Context());
  StoreEdit(edit, values_, Record());
  WriteTexts();
}

void CRFC2544TestSettingDlg::OnTcnSelchangeBenchmarkTab(int tab) {
  // The records are shown only once the view's start-up has laid out the pages.
  if (data_.StartupComplete == 0) return;
  ShowTab(tab);
}

// Loads one benchmark's record into the controls; an index out of range changes nothing.
// benchmark_ is set first because the pair lines drawn by RefreshPairing depend on it. With
// announce false the tabShown_ callback is skipped, for a reload that is not a change of tab.
void CRFC2544TestSettingDlg::ShowTab(int benchmark, bool announce) {
  if (benchmark < 0 || benchmark >= model::kBenchmarkCount) return;
  benchmark_ = benchmark;
  values_ = ShowRecord(Record());
  WriteTexts();
  const model::TestConfig& r = Record();
  learning_->setCurrentIndex(r.Learn_Mode);
  payload_->setCurrentIndex(r.Payload);
  custom_->setChecked(r.Select_Custom != 0);
  bidirection_->setChecked(r.Select_Bidirect != 0);
  ApplyControlStates();
  RefreshPairing();
  if (announce && tabShown_) tabShown_(benchmark);
}

// What is enabled depends on the record, the benchmark and the topology together, so this has to
// be called after a change to any of them. The spin buttons follow the state of their edit.
void CRFC2544TestSettingDlg::ApplyControlStates() {
  const ParamControlStates s = ControlStates(Record(), benchmark_, pairing_.Topology());
  for (int i = 0; i < kParamEditCount; ++i) {
    edits_[static_cast<std::size_t>(i)]->setEnabled(s.edits[static_cast<std::size_t>(i)]);
    for (QToolButton* spin : spins_[static_cast<std::size_t>(i)]) spin->setEnabled(s.edits[static_cast<std::size_t>(i)]);
  }
  custom_->setEnabled(s.customBox);
  editCustom_->setEnabled(s.editCustom);
  bidirection_->setEnabled(s.bidirection);
  minRateLabel_->setText(Str(s.minRateLabel ? kTextMinRate : kTextStepRate));
}

// Reloads the texts after a change of language. findChildren searches recursively, so the layout
// pages not on show are covered too, and widgets without a tag are passed over. Tabs, combo box
// items, tool tips and labels that depend on state cannot be restored from a tag, so they are
// handled one by one after the loop.
void CRFC2544TestSettingDlg::ReText() {
  for (QWidget* w : findChildren<QWidget*>()) {
    const QVariant id = w->property(kTextIdProperty);
    const QVariant source = w->property(kTextSourceProperty);
    QString text;
    if (id.isValid()) {
      text = Str(id.toInt());
    } else if (source.isValid()) {
      text = Text(source.toByteArray().constData());
    } else {
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Check boxes are QAbstractButtons as well, so this branch serves them along with the push
      // buttons.
      button->setText(text);
    }
  }
  // Texts are replaced in place, here and in the combo boxes, which keeps the current selection;
  // clearing and refilling would lose it.
  for (std::size_t t = 0; t < kTabTexts.size(); ++t) tabs_->setTabText(static_cast<int>(t), Str(kTabTexts[t]));
  for (int t = 0; t < model::kTopologyCount; ++t) topology_->setItemText(t, Str(kFirstTopologyText + t));
  for (std::size_t t = 0; t < kLearningTexts.size(); ++t) {
    learning_->setItemText(static_cast<int>(t), Str(kLearningTexts[t]));
  }
  for (int p = 0; p < 6; ++p) payload_->setItemText(p, Str(kFirstPayloadText + p));
  const auto& infos = ParamEdits();
  for (int i = 0; i < kParamEditCount; ++i) {
    const char* tip = infos[static_cast<std::size_t>(i)].toolTip;
    if (*tip != '\0') edits_[static_cast<std::size_t>(i)]->setToolTip(Text(tip));
  }
  // The loop has just given this label the text it was created with, so the state has to decide
  // again which rate it names.
  const ParamControlStates s = ControlStates(Record(), benchmark_, pairing_.Topology());
  minRateLabel_->setText(Str(s.minRateLabel ? kTextMinRate : kTextStepRate));
  const int topology = pairing_.Topology();
  oneLabel_->setText(Str(topology == model::kManyToOne ? kTextDestinationPort : kTextSourcePort));
  manyLabel_->setText(Str(topology == model::kManyToOne ? kTextSourcePort : kTextDestinationPort));
}

int CRFC2544TestSettingDlg::SelectedBenchmarkTab() const { return tabs_->currentIndex(); }

// setCurrentIndex emits nothing when the index stays the same, so choosing the current tab again
// calls the handler directly to reload its record.
void CRFC2544TestSettingDlg::SelectBenchmarkTab(int benchmark) {
  if (tabs_->currentIndex() == benchmark) {
    OnTcnSelchangeBenchmarkTab(benchmark);
  } else {
    tabs_->setCurrentIndex(benchmark);
  }
}

// An index out of range answers false instead of reading past the array.
bool CRFC2544TestSettingDlg::SelectBidirect(int benchmark) const {
  return benchmark >= 0 && benchmark < model::kBenchmarkCount &&
         settings_.configs[static_cast<std::size_t>(benchmark)].Select_Bidirect != 0;
}

void CRFC2544TestSettingDlg::SetBenchmarks(const BenchmarkSettings& settings) {
  settings_ = settings;
  {
    // Without the blocker, leaving another tab would run ShowTab through currentChanged and then
    // again below, announcing the tab twice. The direct call also works before StartupComplete is
    // set, when the handler would do nothing.
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(0);
  }
  ShowTab(0);
}

// Swaps the records under the tab shown: the tab stays and tabShown_ is not called.
void CRFC2544TestSettingDlg::ReplaceRecords(const BenchmarkSettings& settings) {
  settings_ = settings;
  ShowTab(benchmark_, false);
}

// Sets the protocol and its smallest frame size, then moves the custom lists to match. A protocol
// outside the range from kLayer2 to kLayer3IPv6 is ignored.
void CRFC2544TestSettingDlg::SetTestProtocol(int protocol) {
  if (protocol < model::kLayer2 || protocol > model::kLayer3IPv6) return;
  protocol_ = static_cast<std::uint8_t>(protocol);
  frameSizeMin_ = protocol == model::kLayer3IPv6 ? kFrameSizeMinIPv6 : kFrameSizeMinL2;
  const auto adjust = [protocol](std::uint16_t& size) {
    // For IPv6, 64 becomes 80 and 128 stays. For the other protocols exactly 80 goes back to 64,
    // and every other size is kept.
    if (protocol == model::kLayer3IPv6 && size < 80) size = 80;
    if (protocol != model::kLayer3IPv6 && size == 80) size = 64;
  };
  for (CustomThroughputEntry& e : settings_.customThroughput) adjust(e.Frame_Size);
  for (auto& list : settings_.customLoad) {
    for (CustomLoadEntry& e : list) adjust(e.Frame_Size);
  }
}

void CRFC2544TestSettingDlg::OnBnClickedEditCustomSizes() {
  CPacketCustomDlg dialog(settings_, benchmark_, protocol_, this);
  // runDialog_, when set, stands in for the modal exec(). Lists().Commit() writes to settings_
  // only on Accepted, so any other result skips it.
  const int result = runDialog_ ? runDialog_(dialog) : dialog.exec();
  if (result == QDialog::Accepted) dialog.Lists().Commit(settings_);
}

void CRFC2544TestSettingDlg::OnBnClickedReset() {
  // The pairing engine goes first because it can refuse. On false the settings are left alone and
  // the lists are only redrawn.
  if (!pairing_.ClearForReset()) {
    RefreshPairing();
    return;
  }
  // The default custom lists depend on the protocol in force, whereas the default records take no
  // argument. The records of all benchmarks are reset, not just the one shown.
  settings_.customThroughput = model::DefaultCustomThroughputList(protocol_);
  for (auto& list : settings_.customLoad) list = model::DefaultCustomLoadList(protocol_);
  settings_.configs = model::DefaultTestConfigs();
  ShowTab(benchmark_);
  // The plain exchange of the values, not the tab's two-decimal forms.
  for (int i = 0; i < kParamEditCount; ++i) {
    const ParamEdit edit = static_cast<ParamEdit>(i);
    WriteText(edit, QString::fromStdString(ExchangedText(edit, values_)));
  }
}

void CRFC2544TestSettingDlg::keyPressEvent(QKeyEvent* event) {
  // The page is embedded: Escape and Enter neither close nor default it.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Accepting the event keeps it from reaching the parent widget, where a QDialog would act on
    // it.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- pairing

bool CRFC2544TestSettingDlg::ConfirmDiscardResults(bool honourReportSaved) {
  if (data_.ResultsUnsaved != 1) return true;
  if (!(honourReportSaved && data_.ReportSaved != 0)) {
    if (QMessageBox::question(this, Str(kTextMessage), Str(kTextDiscardResults)) != QMessageBox::Yes) return false;
  }
  if (lockResultPages_) lockResultPages_();
  data_.ResultsUnsaved = 0;
  return true;
}

void CRFC2544TestSettingDlg::ShowMessage(const std::string& text) {
  QMessageBox::information(this, Str(kTextMessage), Text(text.c_str()));
}

void CRFC2544TestSettingDlg::SelectTopology(int topology) {
  if (pairing_.SelectTopology(topology)) AfterTopologyShown();
  // Needed even when the engine returns false: the combo box already shows the user's choice, and
  // the refresh sets it back to the topology the engine holds.
  RefreshPairing();
}

void CRFC2544TestSettingDlg::AfterTopologyShown() {
  // Traffic both ways is a One to One choice only.
  if (pairing_.Topology() != model::kOneToOne) Record().Select_Bidirect = 0;
  // Runs after the flag may have been cleared, so that the check box and the control states both
  // reflect the new value.
  bidirection_->setChecked(Record().Select_Bidirect != 0);
  ApplyControlStates();
}

void CRFC2544TestSettingDlg::ApplyLoadedPairs(const LoadedConfig& loaded) {
  // The direction comes from benchmark 0, whichever tab is shown, so the loaded records must be in
  // settings_ before this call.
  pairing_.ApplyLoadedPairs(loaded, SelectBidirect(0));
  RefreshPairing();
}

void CRFC2544TestSettingDlg::OfferReservedPorts() {
  // Engine calls made outside the wrapper in BuildPairing do not redraw anything, so they need
  // their own refresh.
  pairing_.OfferPorts();
  RefreshPairing();
}

void CRFC2544TestSettingDlg::AppendPort(const std::string& text) {
  pairing_.OfferPort(text);
  RefreshPairing();
}

QWidget* CRFC2544TestSettingDlg::ToManyArrow() const { return toManyArrow_; }
QWidget* CRFC2544TestSettingDlg::ToOneArrow() const { return toOneArrow_; }

// Counts the rows of the list widget, so the number is as of the last RefreshPairing.
int CRFC2544TestSettingDlg::OneToOnePairCount() const { return pairLines_->count(); }

// Redraws the pairing half entirely from the engine, which holds the only lasting state; rows,
// ticks and enabled buttons are copies. A nested call returns at once, and while the flag is set
// the pairing handlers ignore their signals.
void CRFC2544TestSettingDlg::RefreshPairing() {
  if (refreshing_) return;
  refreshing_ = true;
  const int topology = pairing_.Topology();
  {
    // Clearing, refilling and ticking would emit currentRowChanged and itemChanged for rows that
    // are half built. The blockers last until the end of this scope, which covers all the filling.
    const QSignalBlocker b1(sources_), b2(destinations_), b3(pairLines_), b4(onePort_), b5(many_), b6(available_),
        b7(rotatePorts_), b8(members_), b9(groups_), b10(mesh_), b11(topology_);
    topology_->setCurrentIndex(topology);
    Fill(sources_, pairing_.Sources());
    Fill(destinations_, pairing_.Destinations());
    // Pair lines follow the Bi-Direction state of the tab shown: the engine rebuilds them.
    PortList lines = pairing_.PairLines();
    // The returned list replaces the engine's completely, selection included; the old selection is
    // passed in as a starting point. Without the callback, or in another topology, the engine's
    // own lines are shown.
    if (topology == model::kOneToOne && refreshPairList_) lines = refreshPairList_(SelectBidirect(benchmark_), lines.selected);
    Fill(pairLines_, lines);
    onePort_->clear();
    for (const std::string& line : pairing_.OnePort().lines) onePort_->addItem(QString::fromStdString(line));
    // Adding the first item to an empty combo box makes it current, so the index is set
    // afterwards; -1 shows no port as chosen.
    onePort_->setCurrentIndex(pairing_.OnePort().selected);
    Fill(many_, pairing_.ManyList());
    Fill(available_, pairing_.Available());
    Fill(rotatePorts_, pairing_.RotatePorts());
    Fill(members_, pairing_.Members());
    Fill(groups_, pairing_.Groups());
    mesh_->clear();
    for (const MeshItem& item : pairing_.MeshItems()) {
      auto* node = new QTreeWidgetItem(mesh_, QStringList{QString::fromStdString(item.text)});
      node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
      node->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  switch (topology) {
    case model::kOneToOne: layouts_->setCurrentIndex(kLayoutOneToOne); break;
    case model::kOneToMany:
    case model::kManyToOne: layouts_->setCurrentIndex(kLayoutOneMany); break;
    case model::kRotate: layouts_->setCurrentIndex(kLayoutRotate); break;
    // A topology not named above lands on the mesh page, so a new one needs its own case here.
    default: layouts_->setCurrentIndex(kLayoutMesh); break;
  }
  // In Many to One the single port is the destination and the list holds the sources, so the two
  // labels trade texts.
  oneLabel_->setText(Str(topology == model::kManyToOne ? kTextDestinationPort : kTextSourcePort));
  manyLabel_->setText(Str(topology == model::kManyToOne ? kTextSourcePort : kTextDestinationPort));
  toManyArrow_->setVisible(topology == model::kOneToMany);
  toOneArrow_->setVisible(topology == model::kManyToOne);
  const PairingButtons b = pairing_.Buttons();
  addPair_->setEnabled(b.addPair);
  removePair_->setEnabled(b.removePair);
  removeAllPairs_->setEnabled(b.removeAllPairs);
  clearChoice_->setEnabled(b.clearChoice);
  removeMany_->setEnabled(b.removeMany);
  // Both remove buttons share one flag. addMany_ is not switched here, so AddManyPort can be
  // called with nothing selected.
  removeAllMany_->setEnabled(b.removeMany);
  for (QPushButton* button : {addMember_, removeMember_, removeAllMembers_}) button->setEnabled(b.memberButtons);
  // The group buttons run the pair commands, so they use the pair flags as well.
  addGroup_->setEnabled(b.addPair);
  removeGroup_->setEnabled(b.removePair);
  removeAllGroups_->setEnabled(b.removeAllPairs);
  meshAll_->setEnabled(b.meshAll);
  meshNone_->setEnabled(b.meshNone);
  // Cleared as the last step; an early return added above would leave the flag set and the pairing
  // controls without effect.
  refreshing_ = false;
}

}  // namespace qo::testconfig
