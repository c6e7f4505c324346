/*
 * Drives the connect dialog's real widgets with a scripted discovery in place of the network.
 * Tests of widget state build a dialog through Make and never show it; tests of the outcome go
 * through Run, which queues an action and then blocks in RunConnectDialog until that action closes
 * the dialog. Both take their answers from the fixture's FakeDiscovery, which also records the
 * kinds it was asked for. Kinds 1, 2, 4 and 8 belong to the positions 0 to 3 of groups, check
 * boxes and lists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "connect_dialog.h"
#include "temp_folder.h"

namespace qo::util {
namespace {

// One widget application for the whole process; Qt's globals outlive static destructors.
QApplication& Application() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
  // rather than local.
  static int argc = 1;
  static char name[] = "util_connect_dialog_test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// A discovery that answers what the test says, and counts the runs.
struct FakeDiscovery {
  // Read anew at each run, so a test can change the answers between two refreshes of one dialog.
  std::vector<DiscoveryEntry> answers;
  // Holds one mask per run, oldest first; an empty list proves that discovery never ran.
  std::vector<std::uint32_t> kindsAsked;

  // The returned function holds a pointer to this object, which therefore has to outlive the
  // dialogs that use it.
  CConnectSerDlg::Discover Function() {
    return [this](DiscoveryResult& found, std::uint32_t kinds) {
      kindsAsked.push_back(kinds);
      found.count = static_cast<std::uint32_t>(answers.size());
      // Every answer is written whatever kinds were asked for, and without a bound, so a test must
      // not supply more answers than the record has entries.
      for (std::size_t i = 0; i < answers.size(); ++i) found.entries[i] = answers[i];
    };
  }
};

class ConnectDialog : public ::testing::Test {
 protected:
  // Qt needs the application before the first widget, and the fixture's constructor runs ahead of
  // every test body.
  ConnectDialog() { Application(); }

  std::unique_ptr<CConnectSerDlg> Make(std::uint32_t kinds, bool showDemo = true, std::string languageFile = {},
                                       std::int32_t language = 0) {
    return std::make_unique<CConnectSerDlg>(
        CConnectSerDlg::Options{kinds, language, showDemo, discovery_.Function(), std::move(languageFile)});
  }

  // Runs the whole export flow; `act` runs on the open dialog.
  std::int32_t Run(std::uint32_t kinds, DiscoveryResult* result, std::function<void(CConnectSerDlg&)> act) {
    // The timer has to be set before the blocking call below; it fires once the dialog's event
    // loop is running. `act` is captured by value, so the queued action does not depend on this
    // function's parameter.
    QTimer::singleShot(0, [act] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CConnectSerDlg*>(widget); dialog != nullptr && dialog->isVisible()) {
          act(*dialog);
          return;
        }
      }
      ADD_FAILURE() << "no dialog open";
      QApplication::activeModalWidget()->close();
    });
    return RunConnectDialog(result, kinds, 0, true, discovery_.Function(), {});
  }

  // Lives as long as one test, so several Run calls in a test add to the same kindsAsked.
  FakeDiscovery discovery_;
};

// Flattens an entry to four address bytes and the kind, so that one comparison covers all five and
// a failure prints them.
std::vector<std::uint8_t> Entry(const DiscoveryResult& result, std::size_t i) {
  const DiscoveryEntry& entry = result.entries[i];
  return {entry.address[0], entry.address[1], entry.address[2], entry.address[3], entry.kind};
}

DiscoveryResult Filled() {
  DiscoveryResult result;
  // The pattern differs from the zeros of a cleared record, so writing and leaving alone can be
  // told apart.
  std::memset(&result, 0xAB, sizeof result);
  return result;
}

bool Untouched(const DiscoveryResult& result) {
  const DiscoveryResult filled = Filled();
  // Compares the whole record, unused entries included, so a stray write anywhere shows up.
  return std::memcmp(&result, &filled, sizeof result) == 0;
}

TEST_F(ConnectDialog, OneKindShowsOnlyItsGroup) {
  auto dialog = Make(1);
  // The dialog is never shown, so isVisible would be false for every child. isVisibleTo asks
  // whether the child would appear if the dialog did.
  EXPECT_TRUE(dialog->Group(0)->isVisibleTo(dialog.get()));
  for (std::size_t position = 1; position < 4; ++position) EXPECT_FALSE(dialog->Group(position)->isVisibleTo(dialog.get()));
  // With a single kind there is nothing to choose, so the check box is hidden but stays checked,
  // and the group's title carries the name instead.
  EXPECT_FALSE(dialog->Check(0)->isVisibleTo(dialog.get()));
  EXPECT_TRUE(dialog->Check(0)->isChecked());
  EXPECT_EQ(dialog->Group(0)->title(), "QoStreams QoServer");
  EXPECT_EQ(dialog->windowTitle(), "Device & Connection");
  EXPECT_TRUE(dialog->LocalButton()->isChecked());
  EXPECT_FALSE(dialog->List(0)->isEnabled());
  EXPECT_TRUE(dialog->ConnectButton()->isEnabled());
  EXPECT_TRUE(dialog->DemoButton()->isVisibleTo(dialog.get()));

  // Kind 4 sits at position 2. Unlike kind 1 it has no localhost choice, so without an address
  // Connect stays disabled.
  auto single = Make(4);
  EXPECT_TRUE(single->Check(2)->isChecked());
  EXPECT_EQ(single->Group(2)->title(), "QoPOE - T28EK");
  EXPECT_FALSE(single->ConnectButton()->isEnabled()) << "no device found, nothing typed";
}

TEST_F(ConnectDialog, AllKindsAndNoDemo) {
  auto dialog = Make(15, false);
  for (std::size_t position = 0; position < 4; ++position) {
    EXPECT_TRUE(dialog->Group(position)->isVisibleTo(dialog.get())) << position;
    EXPECT_TRUE(dialog->Check(position)->isVisibleTo(dialog.get())) << position;
    EXPECT_EQ(dialog->Group(position)->title(), "") << position;
  }
  EXPECT_EQ(dialog->Check(3)->text(), "Tolvik v9J");
  EXPECT_FALSE(dialog->DemoButton()->isVisibleTo(dialog.get()));
  // The hidden button keeps its space, so the layout is the same with and without it.
  EXPECT_TRUE(dialog->DemoButton()->sizePolicy().retainSizeWhenHidden());
  // Kind 1 is checked at the start, the devices are not.
  EXPECT_EQ((std::vector<bool>{dialog->Check(0)->isChecked(), dialog->Check(1)->isChecked(),
                               dialog->Check(2)->isChecked(), dialog->Check(3)->isChecked()}),
            (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(dialog->List(1)->isEnabled());
  // click() toggles the box as a user would, and the list has to follow its state.
  dialog->Check(1)->click();
  EXPECT_TRUE(dialog->List(1)->isEnabled());
  dialog->Check(0)->click();
  EXPECT_FALSE(dialog->LocalButton()->isEnabled());
  EXPECT_FALSE(dialog->RemoteButton()->isEnabled());
}

TEST_F(ConnectDialog, ConnectOnLocalhostGivesTheLoopbackAddress) {
  DiscoveryResult result = Filled();
  EXPECT_EQ(Run(1, &result, [](CConnectSerDlg& dialog) { dialog.ConnectButton()->click(); }), 1);
  ASSERT_EQ(result.count, 1u);
  EXPECT_EQ(Entry(result, 0), (std::vector<std::uint8_t>{0x7F, 0x00, 0x00, 0x01, 1}));
  // The record started as 0xAB, so the zeros show that unused entries are cleared on success.
  EXPECT_EQ(Entry(result, 1), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(discovery_.kindsAsked.front(), 1u);
}

TEST_F(ConnectDialog, CancelAndDemoLeaveTheRecord) {
  DiscoveryResult result = Filled();
  EXPECT_EQ(Run(1, &result, [](CConnectSerDlg& dialog) { dialog.CancelButton()->click(); }), -1);
  EXPECT_TRUE(Untouched(result));
  // Closing the window counts as Cancel. The same record serves all three runs, since none of them
  // may write to it.
  EXPECT_EQ(Run(1, &result, [](CConnectSerDlg& dialog) { dialog.close(); }), -1);
  EXPECT_TRUE(Untouched(result));
  EXPECT_EQ(Run(0, &result, [](CConnectSerDlg& dialog) { dialog.DemoButton()->click(); }), 0);
  EXPECT_TRUE(Untouched(result));
  EXPECT_EQ(discovery_.kindsAsked.back(), 15u) << "kinds 0 offers all four";
}

TEST_F(ConnectDialog, AnInvalidRemoteAddressDisablesConnect) {
  auto dialog = Make(1);
  dialog->RemoteButton()->click();
  EXPECT_TRUE(dialog->List(0)->isEnabled());
  // 300 is above 255, the largest value of an address part; the next text differs only in that
  // part.
  dialog->List(0)->setEditText("192.168.1.300");
  EXPECT_FALSE(dialog->ConnectButton()->isEnabled());
  dialog->List(0)->setEditText("192.168.1.30");
  EXPECT_TRUE(dialog->ConnectButton()->isEnabled());
  // Back on localhost the address is fixed, so even a text that is no address must not disable
  // Connect.
  dialog->LocalButton()->click();
  dialog->List(0)->setEditText("nonsense");
  EXPECT_TRUE(dialog->ConnectButton()->isEnabled()) << "Localhost does not read the list";
}

TEST_F(ConnectDialog, ChosenKindsComeInKindOrder) {
  discovery_.answers = {{{10, 0, 0, 7}, 1}, {{10, 0, 0, 8}, 8}};
  DiscoveryResult result = Filled();
  const auto outcome = Run(9, &result, [](CConnectSerDlg& dialog) {
    dialog.Check(3)->click();
    dialog.RemoteButton()->click();
    dialog.ConnectButton()->click();
  });
  ASSERT_EQ(outcome, 1);
  ASSERT_EQ(result.count, 2u);
  EXPECT_EQ(Entry(result, 0), (std::vector<std::uint8_t>{10, 0, 0, 7, 1}));
  EXPECT_EQ(Entry(result, 1), (std::vector<std::uint8_t>{10, 0, 0, 8, 8}));
}

TEST_F(ConnectDialog, ARefreshKeepsATypedAddress) {
  discovery_.answers = {{{10, 0, 0, 1}, 1}};
  auto dialog = Make(1);
  QComboBox* list = dialog->List(0);
  EXPECT_EQ(list->currentText(), "10.0.0.1") << "an empty field takes the first item";
  dialog->RemoteButton()->click();
  list->setEditText("192.168.5.5");
  discovery_.answers = {{{10, 0, 0, 2}, 1}};  // 10.0.0.1 went away, 10.0.0.2 came
  // The refresh swaps the list's one item while the edit field holds a text that is not in the
  // list; changing the items must not overwrite it.
  dialog->RefreshServerList();
  EXPECT_EQ(list->currentText(), "192.168.5.5");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->itemText(0), "10.0.0.2");
  // Nobody answering leaves the list as it was.
  discovery_.answers.clear();
  dialog->RefreshServerList();
  EXPECT_EQ(list->count(), 1);
}

TEST_F(ConnectDialog, ARefreshThatFindsADeviceEnablesConnect) {
  auto dialog = Make(2);
  EXPECT_FALSE(dialog->ConnectButton()->isEnabled());
  discovery_.answers = {{{192, 168, 0, 40}, 2}};
  // The field was empty, so it takes the found address, and the refresh must then re-evaluate the
  // Connect button.
  dialog->RefreshServerList();
  EXPECT_EQ(dialog->List(1)->currentText(), "192.168.0.40");
  EXPECT_TRUE(dialog->ConnectButton()->isEnabled());
}

TEST_F(ConnectDialog, TextsComeFromTheLanguageFile) {
  testing::TempFolder folder;
  // The language number 3 selects the section [Language3]. The file is UTF-8, and only two texts
  // are given, so the others have to fall back to the built-in ones, as Cancel shows below.
  const std::string file = folder.Write("QoAPI-HardwareCheck.lng",
                                        "[Language3]\nIDS_ConnServr_Connect=Verbinden\n"
                                        "IDS_ConnServr_DevConn=Ger\xC3\xA4t\n");
  auto dialog = Make(15, true, file, 3);
  EXPECT_EQ(dialog->ConnectButton()->text(), "Verbinden");
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Ger\xC3\xA4t"));
  EXPECT_EQ(dialog->CancelButton()->text(), "Cancel");
  EXPECT_EQ(dialog->Check(1)->text(), "Brell - 7340");
}

TEST_F(ConnectDialog, OffTheApplicationsThreadTheCallIsRefused) {
  DiscoveryResult result = Filled();
  // 99 is not a result of the call, so it would show if the thread never stored one.
  std::int32_t outcome = 99;
  ::testing::internal::CaptureStderr();
  // Qt widgets may be used only on the application's thread. The join comes before the checks, so
  // the captured locals outlive the thread and its result is complete.
  std::thread([&] { outcome = RunConnectDialog(&result, 1, 0, true, discovery_.Function(), {}); }).join();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, -1);
  EXPECT_TRUE(Untouched(result));
  EXPECT_TRUE(discovery_.kindsAsked.empty());
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
}  // namespace qo::util
