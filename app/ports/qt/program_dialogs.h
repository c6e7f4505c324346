#pragma once
// The program's answers to the port settings page until the shell's fill, port-choice and
// status dialogs and the DUT MAC look-up exist: every dialog is cancelled, no MAC is found;
// messages and questions are real message boxes. The test page's protocol is kept in
// TestProtocolRecords, with the stand-in page's value following it.
#include <functional>

#include "ports/qt/port_settings_seams.h"

class QWidget;

namespace qo::ports {

class ProgramPortDialogs final : public PortSettingsDialogs {
 public:
  explicit ProgramPortDialogs(QWidget* parent) : parent_(parent) {}
  void ShowMessage(const QString& text) override;
  bool Confirm(const QString& text, const QString& caption) override;

 private:
  QWidget* parent_;
};

// The protocol records, telling `follow` of every change.
class FollowedProtocolRecords final : public TestProtocolRecords {
 public:
  explicit FollowedProtocolRecords(std::function<void(std::uint8_t)> follow) : follow_(std::move(follow)) {}
  void SwitchProtocol(std::uint8_t newProtocol) override {
    TestProtocolRecords::SwitchProtocol(newProtocol);
    if (follow_) follow_(newProtocol);
  }

 private:
  std::function<void(std::uint8_t)> follow_;
};

}  // namespace qo::ports
