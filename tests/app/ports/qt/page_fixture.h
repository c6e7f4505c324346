/*
 * Runs the real page over fakes whose answers a test sets beforehand and whose records it reads
 * afterwards. A test calls Build first: it fills the shared port list, then creates the decoder
 * and the page. Messages reaching the page's callback go to the decoder, which changes the shared
 * data and calls back into the page through PageProxy. Enter types into a grid cell as a user
 * would, and Cell reads the text shown.
 */
#pragma once
// The real port configuration page, offscreen, over recording fakes of the hardware, the
// shell's dialogs and the log; demo link reports go through the real receive callback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_live_monitor.h"
#include "grid/cell_changes.h"
#include "ports/qt/port_settings_dlg.h"
#include "qo/model/port_helpers.h"
#include "view/server_event_decoder.h"
#include "../../view/null_view_windows.h"
#include "fake_test_page.h"
#include "state/port_lists.h"

namespace qo::ports::test {

class RecordingLog final : public view::ViewLog {
 public:
  void Write(std::string_view text) override {
    std::lock_guard guard(mutex_);
    text_ += text;
  }
  // Returns a copy made under the lock, so a test can read the log while another thread writes to
  // it.
  std::string Text() const {
    std::lock_guard guard(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

// Every call in order, as "name(c, s, p)" with what it carried.
class RecordingHardware final : public view::ViewHardware {
 public:
  std::uint32_t LinkStatus(std::uint16_t c, std::uint8_t s, std::uint8_t p) override { return Note("LinkStatus", c, s, p); }
  std::uint32_t PortConfig(std::uint16_t c, std::uint8_t s, std::uint8_t p, const view::PortConfigRecord& r) override {
    // Kept in call order, so the nth record belongs to the nth PortConfig entry in `calls`.
    portConfigs.push_back(r);
    return Note("PortConfig", c, s, p);
  }
  std::uint32_t MediaTypeChange(std::uint16_t c, std::uint8_t s, std::uint8_t p, std::uint16_t media,
                                std::uint16_t capability, std::uint16_t masterSlave) override {
    // Adds the three values after the port, as in "MediaTypeChange(1, 2, 3) 4/5/6".
    return Note("MediaTypeChange", c, s, p,
                " " + std::to_string(media) + "/" + std::to_string(capability) + "/" + std::to_string(masterSlave));
  }

  std::vector<std::string> calls;
  std::vector<view::PortConfigRecord> portConfigs;
  // Returned by each of the calls; a test changes it to see how the page takes another answer.
  std::uint32_t result = 1;

 private:
  // to_string turns the 8-bit slot and port into numbers; streamed as they are, they would come
  // out as characters.
  std::uint32_t Note(const char* name, std::uint16_t c, std::uint8_t s, std::uint8_t p, const std::string& more = "") {
    calls.push_back(std::string(name) + "(" + std::to_string(c) + ", " + std::to_string(s) + ", " + std::to_string(p) +
                    ")" + more);
    return result;
  }
};

// Answers come from `fill`, `chosen`, `confirm` and `dutMac`. `chosen` starts without a value, so
// ChoosePorts returns no list until a test sets one.
class RecordingDialogs final : public PortSettingsDialogs {
 public:
  FillAnswer RunFillDialog(FillKind, bool) override { return fill; }
  std::optional<std::vector<int>> ChoosePorts() override { return chosen; }
  void ShowMessage(const QString& text) override { messages.push_back(text.toStdString()); }
  bool Confirm(const QString&, const QString&) override { return confirm; }
  model::MacAddr GetDutMac(std::uint16_t, std::uint8_t slot, std::uint8_t port, const model::IPv4Addr&) override {
    lookedUp.push_back({slot, port});
    return dutMac ? dutMac(slot, port) : model::MacAddr{};
  }
  void StatusStart(const QString& title) override { NoteStatus("start " + title.toStdString()); }
  // Keeps the page's abort function, so a test can call it in place of the user's abort.
  void StatusSetAbort(std::function<void()> callback) override { abort = std::move(callback); }
  void StatusAddLine(const QString& text) override {
    // Both lists are written under one lock so that they agree. NoteStatus cannot be used here: it
    // takes the same mutex, which one thread may not lock twice.
    std::lock_guard guard(mutex);
    statusLines.push_back(text.toStdString());
    statusCalls.push_back("line " + text.toStdString());
  }
  void StatusEditLine3(const QString& text) override { NoteStatus("edit3 " + text.toStdString()); }
  void StatusClose() override { NoteStatus("close"); }

  FillAnswer fill;
  std::optional<std::vector<int>> chosen;
  bool confirm = true;
  std::vector<std::string> messages;
  // Guards statusLines and statusCalls; a test reading them while work is still running has to
  // hold it.
  std::mutex mutex;
  std::vector<std::string> statusLines;
  // Every status window call in order: "start <title>", "line <text>", "edit3 <text>", "close".
  std::vector<std::string> statusCalls;
  std::function<void()> abort;
  // The DUT MAC behind (slot, port); all zero (not found) without it.
  std::function<model::MacAddr(std::uint8_t, std::uint8_t)> dutMac;
  std::vector<std::pair<int, int>> lookedUp;

 private:
  void NoteStatus(const std::string& call) {
    std::lock_guard guard(mutex);
    statusCalls.push_back(call);
  }
};

inline void EnsureApplication() {
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "portsettings_test";
  static char* argv[] = {name, nullptr};
  // Created once per process and not deleted, since a second instance is not allowed and later
  // tests reuse the first.
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// Ports of chassis 1: each entry (slot, port, card type, selected).
struct PortSpec {
  std::uint8_t slot;
  std::uint8_t port;
  std::uint16_t cardType;
  bool selected;
};

class PageFixture : public ::testing::Test {
 protected:
  // To be called once at the start of a test, with the list of ports in grid order; the grids get
  // one row per port.
  void Build(const std::vector<PortSpec>& specs, std::uint8_t protocol = model::kLayer2) {
    EnsureApplication();
    for (const PortSpec& s : specs) {
      auto port = model::NewPortRecord({1, s.slot, s.port, s.cardType, 2}, protocol);
      // A failed assertion leaves Build and not the test that called it, so the page is then still
      // null.
      ASSERT_TRUE(port.has_value());
      port->SelectedForTest = s.selected ? 1 : 0;
      data.Port_Info.push_back(*port);
    }
    testPage.protocol = protocol;
    protocolRecords.protocol = protocol;
    // The decoder has to exist before the page, whose callback uses it, while its own calls need
    // the page. The proxy stands in between and gets its target as soon as the page is made.
    decoder = std::make_unique<view::ServerEventDecoder>(
        data, view::ViewServices{log, testPage, pageProxy, windows, monitor});
    page = std::make_unique<CRFC2544PortSettingDlg>(PortSettingsServices{
        data, log, hardware, dialogs, protocolRecords, [this](const std::uint8_t* message, std::size_t length) {
          decoder->OnServerMessage(message, length);
          // Runs after the decoder is done, so a test's hook sees the data as the message left it.
          // It is looked up at each message and may be set after Build.
          if (onReport) onReport();
        }});
    pageProxy.target = page.get();
    const int count = static_cast<int>(data.Port_Info.size());
    page->SetPortGridRowCounts(count);
    page->ReloadPorts();
    view::FillPortGrids(data, protocol, page->ProtocolGrid(), *page);
    // Ports not selected get height 0 and so are hidden, though their rows still exist. The + 1
    // skips row 0, which is no port's row.
    for (int i = 0; i < count; ++i) page->SetProtocolRowHeight(i + 1, data.Port_Info[static_cast<std::size_t>(i)].SelectedForTest ? 20 : 0);
    page->ProtocolGrid().ApplyProtocol(protocol);
    page->resize(900, 500);
    page->show();
  }

  // Opens the editor of a cell, types `text` into it and presses Enter; the editor, when it
  // stays open.
  QLineEdit* Enter(shell::GridCtrl& grid, int column, int row, const QString& text) {
    EXPECT_TRUE(grid.StartEdit(column, row)) << "column " << column << " row " << row;
    // The model's index takes the row first, while the grid's own calls take the column first.
    auto* open = qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(row, column)));
    if (open == nullptr) return nullptr;
    open->setText(text);
    QTest::keyClick(open, Qt::Key_Return);
    // Lets Qt finish closing the editor. The cell is then asked again instead of using `open`,
    // which may be gone: null means the entry ended, an editor means it was sent back for
    // correction.
    QApplication::processEvents();
    return qobject_cast<QLineEdit*>(grid.indexWidget(grid.Model().index(row, column)));
  }

  QString Cell(shell::GridCtrl& grid, int column, int row) { return grid.Model().QuickGetText(column, row); }

  // Forwards the decoder's calls to the page once it exists.
  class PageProxy final : public view::PortSettingsPage {
   public:
    int ProtocolTabShown() const override { return target->ProtocolTabShown(); }
    std::uint8_t DhcpClientIdle() const override { return target->DhcpClientIdle(); }
    int AddCapturedPacket(std::vector<std::uint8_t> r) override { return target->AddCapturedPacket(std::move(r)); }
    void PostCapturedDhcpPacket(int e, int o) override { target->PostCapturedDhcpPacket(e, o); }
    void CheckDesiredMediaReached(int i, int c) override { target->CheckDesiredMediaReached(i, c); }
    void RefreshPortRow(int i, int f) override { target->RefreshPortRow(i, f); }
    void SetPortGridRowCounts(int r) override { target->SetPortGridRowCounts(r); }
    void ReloadPorts() override { target->ReloadPorts(); }
    void SetProtocolRowHeight(int r, int h) override { target->SetProtocolRowHeight(r, h); }
    void RedrawProtocolGrid() override { target->RedrawProtocolGrid(); }
    // Not owned and not checked for null, so it must be set before the decoder makes its first
    // call.
    CRFC2544PortSettingDlg* target = nullptr;
  };

  // The order matters: decoder and page hold references to the members above them, and members are
  // destroyed from the last to the first, so the page goes before the decoder and both go before
  // the data and the fakes.
  view::SharedTestData data;
  RecordingLog log;
  RecordingHardware hardware;
  RecordingDialogs dialogs;
  TestProtocolRecords protocolRecords;
  view::FakeTestConfigPage testPage;
  view::NullViewWindows windows;
  view::testing::FakeLiveMonitor monitor{0};
  PageProxy pageProxy;
  std::unique_ptr<view::ServerEventDecoder> decoder;
  std::unique_ptr<CRFC2544PortSettingDlg> page;
  std::function<void()> onReport;
};

}  // namespace qo::ports::test
