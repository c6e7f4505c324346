#pragma once
// The program's answers to the port settings page until the shell's fill, port-choice and
// status dialogs exist: every dialog is cancelled; the DUT MAC comes from the view's look-up;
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
  model::MacAddr GetDutMac(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const model::IPv4Addr& gateway) override {
    return dutMac ? dutMac(chassis, slot, port, gateway) : model::MacAddr{};
  }

  // The DUT MAC look-up through the test port, once the view has made it.
  std::function<model::MacAddr(std::uint16_t, std::uint8_t, std::uint8_t, const model::IPv4Addr&)> dutMac;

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
