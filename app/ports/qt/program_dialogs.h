#pragma once
// The program's answers to the port settings page: the view's fill and port-choice dialogs,
// the DUT MAC from the view's look-up, real message boxes and the shell's modal status
// window. The test page's protocol is kept in TestProtocolRecords, with the stand-in page's
// value following it.
#include <functional>

#include "ports/qt/port_settings_seams.h"

class QWidget;

namespace qo::ports {

class ProgramPortDialogs final : public PortSettingsDialogs {
 public:
  explicit ProgramPortDialogs(QWidget* parent) : parent_(parent) {}
  FillAnswer RunFillDialog(FillKind kind, bool increase) override {
    return fillDialog ? fillDialog(kind, increase) : FillAnswer{};
  }
  std::optional<std::vector<int>> ChoosePorts() override {
    return choosePorts ? choosePorts() : std::nullopt;
  }
  void ShowMessage(const QString& text) override;
  bool Confirm(const QString& text, const QString& caption) override;
  model::MacAddr GetDutMac(std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const model::IPv4Addr& gateway) override {
    return dutMac ? dutMac(chassis, slot, port, gateway) : model::MacAddr{};
  }
  void StatusStart(const QString& title) override;
  void StatusSetAbort(std::function<void()> abort) override;
  void StatusAddLine(const QString& text) override;
  void StatusEditLine3(const QString& text) override;
  void StatusClose() override;

  // The view's dialogs and the DUT MAC look-up through the test port, once the view has made
  // them.
  std::function<FillAnswer(FillKind, bool)> fillDialog;
  std::function<std::optional<std::vector<int>>()> choosePorts;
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
