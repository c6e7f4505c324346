// The packets of the Kd families' ping, address-resolution, LLDP, NIC-mode and Kd4W7
// accessory operations, one golden per form, written from the packet descriptions.
#include "kd_family_fixture.h"

namespace qo::test {
namespace {

using KdOlderProtocolsTest = KdFamilyTest;

// The record offset comes first in Copy and Swap, then the packet offset. Swap goes on with the
// width of a value and how many values follow. ExpectPackets compares the calls of several
// families with one layout, and the lambda takes card and slot from the family at hand.
TEST_F(KdOlderProtocolsTest, SinglePings) {
  const auto ping = Patterned<KdModule_PING_T>();
  ExpectPackets({QO_KD_CALL(Kd237, Ping, ping), QO_KD_CALL(Kd227, Ping, ping), QO_KD_CALL(Kd487L, Ping, ping)},
                [](const Family& f) {
                  // Each packet offset is the record offset plus 20, as the record's first 4 bytes
                  // are not sent and the header takes 24. The pieces must meet without a gap: 12 +
                  // 2x2 + 3x4 + 2x2 + 6 = 38 bytes fill 24 to 61, and the mark takes 62 and 63 of
                  // the 64.
                  return Golden(0x14, 0, f.card, 64, f.slot)
                      .Copy(4, 24, 12)
                      .Swap(16, 36, 2, 2)
                      .Swap(20, 40, 4, 3)
                      .Swap(32, 52, 2, 2)
                      .Copy(36, 56, 6)
                      .Mark(62);
                });
  const auto ping6 = Patterned<KdModule_PINGV6_T>();
  ExpectPackets({QO_KD_CALL(Kd237, Pingv6, ping6), QO_KD_CALL(Kd497, Pingv6, ping6), QO_KD_CALL(Kd4W7, Pingv6, ping6)},
                Pingv6Packet);
}

TEST_F(KdOlderProtocolsTest, MultiplePings) {
  const auto multi = Patterned<KdModule_MULTIPING_T>();
  ExpectPackets({QO_KD_CALL(Kd237, MultiPing, multi), QO_KD_CALL(Kd227, MultiPing, multi)}, MultiPingPacket);
  // The IPv6 form leaves the prefix length's slot at 42 zero.
  const auto multi6 = Patterned<KdModule_MULTIPINGV6_T>();
  ExpectPackets({QO_KD_CALL(Kd497, MultiPingv6, multi6), QO_KD_CALL(Kd487L, MultiPingv6, multi6)},
                [](const Family& f) {
                  // The 16-bit value at record 20 ends at packet byte 41, and the 1344-byte block
                  // starts at 44, not 42. That block ends at 1387, just before the mark.
                  return Golden(0x14, 7, f.card, 1390, f.slot)
                      .Swap(4, 24, 2, 2)
                      .Swap(8, 28, 4, 3)
                      .Swap(20, 40, 2)
                      .Copy(24, 44, 1344)
                      .Mark(1388);
                });
  const auto control = Patterned<KdModule_MULTIPINGCTRL_T>();
  struct Case {
    std::uint16_t sub;
    Call call;
  };
  // The four control commands share one record and one layout and differ only in the subcommand, 8
  // to 11. Each is tried on another family, so the card and slot come from the call itself.
  const Case cases[] = {{8, QO_KD_CALL(Kd237, MultiPing_Send, control)},
                        {9, QO_KD_CALL(Kd227, MultiPing_Stop, control)},
                        {10, QO_KD_CALL(Kd497, MultiPingv6_Send, control)},
                        {11, QO_KD_CALL(Kd487L, MultiPingv6_Stop, control)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    const Family& f = c.call.first;
    ExpectPacket(Golden(0x14, c.sub, f.card, 282, f.slot).Copy(4, 24, 256).Mark(280), c.call.second);
  }
}

TEST_F(KdOlderProtocolsTest, AutoArpReplies) {
  const auto table = Patterned<KdSeries_AUTOARP_T>();
  ExpectPackets({QO_KD_CALL(Kd237, StartAutoARPReply, table), QO_KD_CALL(Kd487L, StartAutoARPReply, table)},
                [](const Family& f) {
                  // The packet has a fixed size with room for 24 entries of 58 bytes: 32 + 24 x 58
                  // = 1424, where the mark goes. An entry is 56 bytes as stored and one swapped
                  // 16-bit value.
                  Golden g(0x21, 0, f.card, 1426, f.slot);
                  g.Copy(4, 24, 4).Swap(8, 28, 2, 2).Mark(1424);
                  for (std::size_t k = 0; k < 24; ++k) g.Copy(12 + 58 * k, 32 + 58 * k, 56).Swap(68 + 58 * k, 88 + 58 * k, 2);
                  return g;
                });
  // The older single entry: the mark between the two groups; the one-try families hand
  // over 44 bytes, of which the 60 sent carry the record up to byte 37.
  const auto old = Patterned<KdSeries_AUTOARP_OLD_T>();
  ExpectPackets({QO_KD_CALL(Kd237, StartAutoARPReply_old, old)},
                [](const Family& f) { return Golden(0x21, 0, f.card, 44, f.slot).Copy(4, 24, 18).Mark(42).Copy(22, 44, 16); });
  ExpectPackets({QO_KD_CALL(Kd227, StartAutoARPReply_old, old), QO_KD_CALL(Kd497, StartAutoARPReply_old, old),
                 QO_KD_CALL(Kd487L, StartAutoARPReply_old, old)},
                AutoArpOldPacket);
}

// LLDP_Config of these families ends with FF 00.
Golden OlderLldpFrame(const Family& f) { return LldpFrame(f, 0x00); }

TEST_F(KdOlderProtocolsTest, LldpConfig) {
  // An all-zero record leaves just the fixed bytes of the frame, so a wrong constant shows here
  // apart from any error in the field offsets below.
  KdSeries_LLDPCONFIG_T zero{};
  ExpectPackets({QO_KD_CALL(Kd237, LLDP_Config, zero), QO_KD_CALL(Kd487, LLDP_Config, zero)}, OlderLldpFrame);

  // Record bytes 292, 305 and 1098 on are never sent.
  const auto lldp = Patterned<KdSeries_LLDPCONFIG_T>();
  ExpectPackets({QO_KD_CALL(Kd227, LLDP_Config, lldp), QO_KD_CALL(Kd497, LLDP_Config, lldp),
                 QO_KD_CALL(Kd487, LLDP_Config, lldp), QO_KD_CALL(Kd4W7, LLDP_Config, lldp)},
                [](const Family& f) {
                  // The frame goes first and the record fields are laid over it. Packet bytes 174,
                  // 248, 264 and 275 take nothing from the record, so the distance between record
                  // and packet offset grows there from 20 to 24. At 316 and 329 a record byte is
                  // dropped as well, and the distance stays 24.
                  Golden g = OlderLldpFrame(f);
                  g.Swap(4, 24, 2, 6).Copy(16, 36, 128).Swap(144, 164, 2, 2).Copy(148, 168, 4).Swap(152, 172, 2);
                  g.Copy(154, 175, 1).Swap(155, 176, 2, 3).Copy(161, 182, 32).Swap(193, 214, 2).Copy(195, 216, 32);
                  g.Copy(227, 249, 1).Swap(228, 250, 2, 2).Copy(232, 254, 6).Swap(238, 260, 2, 2);
                  g.Copy(242, 265, 1).Swap(243, 266, 4).Swap(247, 270, 2, 2).Copy(251, 274, 1);
                  g.Copy(252, 276, 2).Swap(254, 278, 2).Copy(256, 280, 4).Copy(260, 284, 32);
                  g.Copy(293, 317, 3).Swap(296, 320, 2).Copy(298, 322, 7).Copy(306, 330, 224);
                  // The 8 record bytes behind the entry table, at 530 + 8 x 70 = 1090, go out
                  // ahead of it.
                  g.Copy(1090, 554, 8);
                  // Eight entries of 70 bytes: 4 copied, one swapped 16-bit value, 64 copied. The
                  // last one, k = 7, starts at packet byte 1076 and ends at 1145.
                  for (std::size_t k = 0; k < 8; ++k)
                    g.Copy(530 + 70 * k, 586 + 70 * k, 4).Swap(534 + 70 * k, 590 + 70 * k, 2).Copy(536 + 70 * k, 592 + 70 * k, 64);
                  return g;
                });
  // Both arguments go out as 4-byte big-endian values, followed by the mark: 24 + 8 + 2 = 34.
  ExpectPackets({QO_KD_CALL(Kd257, LLDP_Send, 1u, 2u), QO_KD_CALL(Kd487, LLDP_Send, 1u, 2u)}, [](const Family& f) {
    return Golden(0x94, 1, f.card, 34, f.slot).At(24, {0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xEE});
  });
}

TEST_F(KdOlderProtocolsTest, NicModeSetAndBlocks) {
  const auto set = Patterned<KdSeries_NICSET_T>();
  ExpectPackets({QO_KD_CALL(Kd237, NICModeSet, set), QO_KD_CALL(Kd497, NICModeSet, set),
                 QO_KD_CALL(Kd487L, NICModeSet, set)},
                [](const Family& f) {
                  // Packet bytes 38 and 39 take nothing from the record, so the distance between
                  // the offsets is 20 before them and 22 after. The last value ends at 50, and
                  // this form has no mark.
                  return Golden(0x28, 1, f.card, 51, f.slot)
                      .Copy(4, 24, 2)
                      .Swap(6, 26, 2)
                      .Swap(8, 28, 4)
                      .Copy(12, 32, 6)
                      .Copy(18, 40, 6)
                      .Copy(24, 46, 1)
                      .Swap(25, 47, 4);
                });
  const auto pg = Patterned<KdSeries_NICPGSEND_T>();
  ExpectPackets({QO_KD_CALL(Kd257, NICModePGSend, pg), QO_KD_CALL(Kd467, NICModePGSend, pg)}, [](const Family& f) {
    return Golden(0x28, 4, f.card, 1060, f.slot).Swap(4, 24, 2, 6).Copy(16, 36, 1024);
  });
  // All ten entries, always: the whole 15208-byte buffer.
  static const auto modify = Patterned<KdSeries_NICMODIFYSEND_T>();
  ExpectPackets({QO_KD_CALL(Kd277, NICModifySend, modify), QO_KD_CALL(Kd247, NICModifySend, modify)},
                [](const Family& f) {
                  Golden g(0x28, 3, f.card, 15208, f.slot);
                  g.Swap(4, 24, 2, 2);
                  for (std::size_t k = 0; k < 10; ++k) {
                    // The record keeps three separate arrays, ten values at 8, ten at 28 and ten
                    // frames at 48, while the packet interleaves them in blocks of 2 + 2 + 1514 =
                    // 1518 bytes. For k = 1, record bytes 10, 30 and 1562 go to 1546, 1548 and
                    // 1550.
                    g.Swap(8 + 2 * k, 28 + 1518 * k, 2).Swap(28 + 2 * k, 30 + 1518 * k, 2);
                    g.Copy(48 + 1514 * k, 32 + 1518 * k, 1514);
                  }
                  return g;
                });
  ExpectPackets({QO_KD_CALL(Kd227, NICModeSetTimestampCaptureNo, 0x01020304u)},
                [](const Family& f) { return Golden(0x28, 6, f.card, 28, f.slot).At(24, {1, 2, 3, 4}); });
}

TEST_F(KdOlderProtocolsTest, NicModeSendLengths) {
  auto send = Patterned<KdModule_NICSEND_T>();
  struct Case {
    const char* name;
    Call call;
    std::uint16_t frameLength;
    std::uint16_t sentLength;
    std::uint32_t packetLength;
  };
  // The calls are built before the loop sets frame_len, so they have to refer to the one record
  // and not to a copy of it. The packet length is 28 plus the sent length, 100 giving 128, except
  // that a one-try family sends the whole area for an empty frame.
  const Case cases[] = {
      {"one try, empty frame: the whole area", QO_KD_CALL(Kd237, NICModeSend, send), 0, 0, 1542},
      {"three tries, empty frame: 60 bytes with 32 frame bytes", QO_KD_CALL(Kd227, NICModeSend, send), 0, 0, 28},
      {"three tries, 100 bytes", QO_KD_CALL(Kd487L, NICModeSend, send), 100, 100, 128},
      {"full frame", QO_KD_CALL(Kd497, NICModeSend, send), 1514, 1514, 1542},
      {"one try, full frame", QO_KD_CALL(Kd257, NICModeSend, send), 1514, 1514, 1542},
      {"too long a frame is cut", QO_KD_CALL(Kd427, NICModeSend, send), 1600, 1514, 1542},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send.frame_len = c.frameLength;
    const Family& f = c.call.first;
    Golden g(0x28, 2, f.card, c.packetLength, f.slot);
    // Size() is used here and not packetLength, since a packet of 28 bytes still goes out as 60
    // and its last 32 bytes come from the frame area.
    g.At(24, {Hi(c.sentLength), Lo(c.sentLength)}).Copy(8, 28, g.Size() - 28);
    ExpectPacket(g, c.call.second);
  }
}

TEST_F(KdOlderProtocolsTest, Kd4W7Accessory) {
  // Sent for port 3 but naming port 1 of the slot; the four longs go out as stored.
  const auto config = Patterned<KdFamily_HXE71CONFIG_T>();
  // Packet byte 27 takes nothing from the record, which moves the distance between the offsets
  // from 20 to 21. The last argument of Golden is the port named in the header.
  ExpectPacket(Golden(0xA6, 0, kKd4W7.card, 146, kKd4W7.slot, 1)
                   .Copy(4, 24, 3)
                   .Copy(7, 28, 32)
                   .Copy(39, 60, 64)
                   .Copy(103, 124, 16)
                   .Swap(119, 140, 2)
                   .Copy(121, 142, 2)
                   .Mark(144),
               [&] { return Qo_Kd4W7_Hxe71Config(1, kKd4W7.slot, 3, config); });
  // Unlike the configuration above, the status request names the port it is called for.
  ExpectPacket(Golden(0xA6, 1, kKd4W7.card, 26, kKd4W7.slot, 3).Mark(24),
               [] { return Qo_Kd4W7_GetStatus(1, kKd4W7.slot, 3); });
}

}  // namespace
}  // namespace qo::test
