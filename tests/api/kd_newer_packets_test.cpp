// The packets of the newer Kd families (Kd647 to Kd617L), one golden per operation form of
// this generation, each through one or more of the eight families: the three port
// configuration forms, the 32-byte media packets, loopback, the long transmit records, the
// capture and stream-counter forms, the LLDP tails, the two EEPROM forms and the PROM
// download. Goldens are written from the packet descriptions, never produced by the encoder.
#include <chrono>
#include <cstring>

#include "kd_family_fixture.h"

namespace qo::test {
namespace {

using KdNewerPacketsTest = KdFamilyTest;
using Bare = std::uint32_t (*)(std::uint16_t, std::uint8_t, std::uint8_t);

// Each row is sent through one family, and the rows rotate so that all eight families take part. A
// failure names both the function and the family.
TEST_F(KdNewerPacketsTest, CommandsWithoutArguments) {
  struct Case {
    const char* name;
    std::uint16_t cmd, sub;
    std::uint32_t length;
    // Offset of the two-byte end mark FF EE, or -1 for a packet without one. For stop, pause and
    // resume of transmission the mark stands at 24 although the stated length is also 24, so the
    // length does not count it.
    int mark;
    Family family;
    Bare function;
  };
  // Several functions share a command and differ only in the subcommand. For example 0x2F clears
  // all stream counters with 0, the transmit counter with 1, Rx0 with 2 and Rx1 with 3, so a
  // mixed-up subcommand would clear the wrong ones.
  const Case cases[] = {
      {"LinkStatus", 0x0F, 0, 24, -1, kKd647, &Qo_Kd647_LinkStatus},
      {"BoardStatus", 0x10, 0, 24, -1, kKd647L, &Qo_Kd647L_BoardStatus},
      {"ClearTimeStampID", 0x19, 0, 24, -1, kKd6675, &Qo_Kd6675_ClearTimeStampID},
      {"GetGroup", 0x18, 0, 26, 24, kKd6675L, &Qo_Kd6675L_GetGroup},
      {"LLDP_Stop", 0x94, 2, 26, 24, kKd667, &Qo_Kd667_LLDP_Stop},
      {"StopTxPkt", 0x05, 0, 24, 24, kKd667L, &Qo_Kd667L_StopTxPkt},
      {"PauseTxPkt", 0x06, 0, 24, 24, kKd617, &Qo_Kd617_PauseTxPkt},
      {"ResumeTxPkt", 0x07, 0, 24, 24, kKd617L, &Qo_Kd617L_ResumeTxPkt},
      {"StopRxCapture", 0x09, 0, 26, 24, kKd647, &Qo_Kd647_StopRxCapture},
      {"StopCounterStatistics", 0x0B, 0, 26, 24, kKd647L, &Qo_Kd647L_StopCounterStatistics},
      {"ClearCounterStatistics", 0x0D, 0, 26, 24, kKd6675, &Qo_Kd6675_ClearCounterStatistics},
      {"StopStreamCounter", 0x2D, 0, 26, 24, kKd6675L, &Qo_Kd6675L_StopStreamCounter},
      {"ReadStreamCounter", 0x2E, 0, 26, 24, kKd667, &Qo_Kd667_ReadStreamCounter},
      {"ClearAllStreamCounter", 0x2F, 0, 26, 24, kKd667L, &Qo_Kd667L_ClearAllStreamCounter},
      {"ClearTxStreamCounter", 0x2F, 1, 26, 24, kKd617, &Qo_Kd617_ClearTxStreamCounter},
      {"ClearRx0StreamCounter", 0x2F, 2, 26, 24, kKd617L, &Qo_Kd617L_ClearRx0StreamCounter},
      {"ClearRx1StreamCounter", 0x2F, 3, 26, 24, kKd647, &Qo_Kd647_ClearRx1StreamCounter},
      {"StopAutoARPReply", 0x22, 0, 26, 24, kKd647L, &Qo_Kd647L_StopAutoARPReply},
      {"ClearARPTable", 0x22, 1, 26, 24, kKd6675, &Qo_Kd6675_ClearARPTable},
      {"ClearNDPTable", 0x22, 2, 26, 24, kKd6675L, &Qo_Kd6675L_ClearNDPTable},
      {"Ping_Send", 0x14, 1, 26, 24, kKd667, &Qo_Kd667_Ping_Send},
      {"Ping_Stop", 0x14, 2, 26, 24, kKd667L, &Qo_Kd667L_Ping_Stop},
      {"Pingv6_Send", 0x14, 4, 26, 24, kKd617, &Qo_Kd617_Pingv6_Send},
      {"Pingv6_Stop", 0x14, 5, 26, 24, kKd617L, &Qo_Kd617L_Pingv6_Stop},
      {"NICModeStopSend", 0x28, 5, 26, 24, kKd647, &Qo_Kd647_NICModeStopSend},
      {"NICModeGetTimestampCap", 0x28, 7, 26, 24, kKd617L, &Qo_Kd617L_NICModeGetTimestampCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(c.family.name);
    Golden g(c.cmd, c.sub, c.family.card, c.length, c.family.slot);
    // The test for -1 has to come before the cast, which would turn it into a huge offset.
    if (c.mark >= 0) g.Mark(static_cast<std::size_t>(c.mark));
    ExpectPacket(g, [&] { return c.function(1, c.family.slot, 1); });
  }
}

// The expected packet is built in two steps: head writes what the forms have in common, then each
// form fills the gap that head leaves from 56 to 74. All these bytes must be covered by a form,
// since the packet is compared as a whole.
TEST_F(KdNewerPacketsTest, PortConfigForms) {
  const auto record = Patterned<KdFamily_PORTCONFIG2_T>();
  // What the three forms share: eight bytes, seven words, 0xFF where the older record has its
  // last three words, the long setting, 0xFF to the mark.
  const auto head = [](const Family& f) {
    Golden g(0x93, 0, f.card, 96, f.slot);
    // The pieces follow each other without a gap up to 56: 24 + 8 = 32, seven words to 46, six
    // bytes of 0xFF to 52, four bytes to 56. The fill then starts at 75 and its 19 bytes end at
    // the mark at 94.
    g.Copy(4, 24, 8).Swap(12, 32, 2, 7).Fill(46, 6, 0xFF).Swap(26, 52, 4).Fill(75, 19, 0xFF).Mark(94);
    return g;
  };
  // G: no word at 58, the last byte at 74.
  ExpectPackets({QO_KD_CALL(Kd647, PortConfig, record), QO_KD_CALL(Kd647L, PortConfig, record),
                 QO_KD_CALL(Kd667, PortConfig, record), QO_KD_CALL(Kd667L, PortConfig, record)},
                [&](const Family& f) { return head(f).Fill(56, 4, 0xFF).Swap(32, 60, 2, 7).Copy(46, 74, 1); });
  // H: the word s+30 at 58 and the last byte.
  ExpectPackets({QO_KD_CALL(Kd6675, PortConfig, record), QO_KD_CALL(Kd6675L, PortConfig, record)},
                [&](const Family& f) { return head(f).Fill(56, 2, 0xFF).Swap(30, 58, 2, 8).Copy(46, 74, 1); });
  // I: the word at 58, 0xFF in place of the last byte.
  ExpectPackets({QO_KD_CALL(Kd617, PortConfig, record), QO_KD_CALL(Kd617L, PortConfig, record)},
                [&](const Family& f) { return head(f).Fill(56, 2, 0xFF).Swap(30, 58, 2, 8).Fill(74, 1, 0xFF); });

  // A record of all ones leaves every setting alone, in every form.
  KdFamily_PORTCONFIG2_T unchanged;
  // Swapping or copying 0xFF gives 0xFF, so the differences between the forms vanish and one
  // golden serves all three: 70 bytes from 24 up to the mark at 94.
  std::memset(&unchanged, 0xFF, sizeof unchanged);
  ExpectPackets({QO_KD_CALL(Kd647, PortConfig, unchanged), QO_KD_CALL(Kd6675L, PortConfig, unchanged),
                 QO_KD_CALL(Kd617L, PortConfig, unchanged)},
                [](const Family& f) { return Golden(0x93, 0, f.card, 96, f.slot).Fill(24, 70, 0xFF).Mark(94); });
}

// The payload is four big-endian words: media code, advertisement, a third word and the end mark.
// MediaType has no advertisement to send and puts FF FF and 0 in the middle two.
TEST_F(KdNewerPacketsTest, MediaLoopbackAndTheirThirtyTwoBytes) {
  struct Case {
    const char* name;
    Call call;
    Bytes payload;  // from P+24
  };
  // The third value, 0x1234, is expected at P+28. The fourth, 0x5678, is there to show up in the
  // comparison if it were ever sent.
  const auto change = [](std::uint16_t med, std::uint16_t cap) {
    return KdFamily_MEDIACHANGE_T{{}, med, cap, 0x1234, 0x5678};
  };
  // The kind picks the top nibble of the media code: 0 gives 4, 1 gives 8 and 2 gives 9. MediaType
  // does so only for a code whose top nibble is zero, while MediaTypeChange replaces a nibble
  // already there, as 0x9011 with kind 1 becomes 0x8011. Bit 0x10 is dropped from the code in the
  // MediaType kind 0 row (0x0013 to 0x4003), and from the advertisement in the rows with 0x7F and
  // 0x3F, but not with 0xBF.
  const Case cases[] = {
      {"kind 2 into a bare code", QO_KD_CALL(Kd667, MediaType, 0x0005, 2), {0x90, 0x05, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE}},
      {"a nibble of its own stays",
       QO_KD_CALL(Kd667, MediaType, 0x8005, 2),
       {0x80, 0x05, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE}},
      {"kind 0", QO_KD_CALL(Kd617, MediaType, 0x0013, 0), {0x40, 0x03, 0xFF, 0xFF, 0, 0, 0xFF, 0xEE}},
      // The fourth word stays home.
      {"change: kind over the top nibble",
       QO_KD_CALL(Kd647L, MediaTypeChange, change(0x9011, 0x007F), 1),
       {0x80, 0x11, 0x00, 0x6F, 0x12, 0x34, 0xFF, 0xEE}},
      {"change: kind 2, advertisement as given",
       QO_KD_CALL(Kd6675, MediaTypeChange, change(0x0011, 0x00BF), 2),
       {0x90, 0x11, 0x00, 0xBF, 0x12, 0x34, 0xFF, 0xEE}},
      {"change: 0x3F offers full duplex",
       QO_KD_CALL(Kd617L, MediaTypeChange, change(0x0003, 0x003F), 0),
       {0x40, 0x03, 0x00, 0x2F, 0x12, 0x34, 0xFF, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Family& f = c.call.first;
    ExpectPacket(Golden(2, 0, f.card, 32, f.slot).At(24, c.payload), c.call.second);
  }

  // The bytes around the setting have values of their own so that they would be noticed in the
  // packet. Of the whole record just the 1 goes out.
  const KdFamily_LOOPBACK_T loopback{{1, 2, 3}, 1, {0xAA, 0xBB}};
  ExpectPackets({QO_KD_CALL(Kd6675L, SetLoopBack, loopback), QO_KD_CALL(Kd617, SetLoopBack, loopback)},
                [](const Family& f) {
                  // The one-byte setting is sent as a big-endian word, hence the 0 before it, and
                  // the mark closes the 28 bytes.
                  return Golden(0x1F, 0, f.card, 28, f.slot).At(24, {0, 1, 0xFF, 0xEE});
                });
}

TEST_F(KdNewerPacketsTest, AddEntrySendsTheTemplateUpToItsHeaderLength) {
  struct Case {
    std::uint16_t headerLength;
    std::uint32_t length;
  };
  // The packet length is 162 plus the header length, with the template cut at 2048 bytes: 60 gives
  // 222, 2048 gives 2210, and 3000 gives 2210 as well. In that last case the header length field
  // still says 3000, so it is larger than the template sent with it.
  for (const Case& c : {Case{0, 162}, Case{60, 222}, Case{2048, 2210}, Case{3000, 2210}}) {
    SCOPED_TRACE(c.headerLength);
    auto entry = Patterned<KdModule_TXENTRY_T>();
    // Set after the pattern is laid down, which would otherwise decide the length.
    entry.hearder_len = c.headerLength;
    // The header length goes out unlimited.
    ExpectPackets({QO_KD_CALL(Kd647, FillTxPkt_AddEntry, entry), QO_KD_CALL(Kd617L, FillTxPkt_AddEntry, entry)},
                  [&](const Family& f) { return LongEntryPacket(f, c.headerLength, c.length); });
  }
}

TEST_F(KdNewerPacketsTest, TransmitConfigurationSendsBytesNineteenAndTwenty) {
  // The values 0 and 1 go out as they are, and 2 stands for a value outside that pair, which is
  // sent as 0xFF.
  for (const std::uint8_t onOff : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
    SCOPED_TRACE(int{onOff});
    auto config = Patterned<KdModule_TXCONFIG_T>();
    config.mode = onOff;
    // Record bytes 19 and 20 at P+39 and P+40.
    ExpectPackets({QO_KD_CALL(Kd6675, FillTxPkt_TxConfig, config), QO_KD_CALL(Kd617, FillTxPkt_TxConfig, config)},
                  [&](const Family& f) { return LongTxConfigPacket(f, onOff <= 1 ? onOff : std::uint8_t{0xFF}); });
  }
}

// These goldens need nothing but the family, so the builder functions are passed by name instead
// of being wrapped in a lambda. The same record goes through each family of a group, so what may
// differ between them is what the builder takes from the family.
TEST_F(KdNewerPacketsTest, SharedTransmitRecords) {
  const auto credit = Patterned<KdFamily_CREDITCONTROL_T>();
  ExpectPackets(
      {QO_KD_CALL(Kd647L, FillTxPkt_CreditControl, credit), QO_KD_CALL(Kd617L, FillTxPkt_CreditControl, credit)},
      CreditControlPacket);
  const auto modify = Patterned<KdFamily_MODIFYENTRY_T>();
  ExpectPackets({QO_KD_CALL(Kd667, FillTxPkt_ModifyEntry, modify)}, ModifyEntryPacket);
  ExpectPackets({QO_KD_CALL(Kd667L, StartTxPkt, kStartRecord), QO_KD_CALL(Kd617, StartTxPkt, kStartRecord)},
                StartTxPacket);
  const auto imix = Patterned<KdFamily_IMIXTX_T>();
  ExpectPackets({QO_KD_CALL(Kd6675L, StartIMIXTxPkt, imix)}, ImixPacket);
}

TEST_F(KdNewerPacketsTest, CaptureCountersAndStreamCounters) {
  // The capture's last word never goes out: FF FF at 182.
  const auto capture = Patterned<KdModule_RXCAPTURE_T>();
  // The fill has to come after the shared builder, because it overwrites two bytes that the
  // builder has already set.
  ExpectPackets({QO_KD_CALL(Kd647, StartRxCapture, capture), QO_KD_CALL(Kd617L, StartRxCapture, capture)},
                [](const Family& f) { return CapturePacket(f).Fill(182, 2, 0xFF); });
  // All five option bytes go out as given.
  const auto counter = Patterned<KdModule_STREAMCOUNTER_T>();
  // Record bytes 653 to 656 land at P+673 to P+676, and this copy replaces what the shared builder
  // put there.
  ExpectPackets({QO_KD_CALL(Kd6675L, SetStreamCounter, counter), QO_KD_CALL(Kd617, SetStreamCounter, counter)},
                [](const Family& f) { return StreamCounterPacket(f).Copy(653, 673, 4); });
  // A first argument of 0 is sent as 1, in four bytes with the high byte first. The mark is not at
  // the end here: it stands at 28, and the second argument follows it at 30.
  ExpectPackets({QO_KD_CALL(Kd667, StartCounterStatistics, 0, 2)}, [](const Family& f) {
    return Golden(0x0A, 0, f.card, 31, f.slot).At(24, {0, 0, 0, 1, 0xFF, 0xEE, 2});
  });
  // The mark comes first, at 24, and the argument follows it, so the packet is 27 bytes long.
  ExpectPackets({QO_KD_CALL(Kd647L, ReadCounterStatistics, 7)}, [](const Family& f) {
    return Golden(0x0C, 0, f.card, 27, f.slot).At(24, {0xFF, 0xEE, 7});
  });
  // Four bytes are sent but only the low 16 bits of the argument are kept: 0x12345 goes out as 00
  // 00 23 45.
  ExpectPackets({QO_KD_CALL(Kd6675, StartStreamCounter, 0x12345u)}, [](const Family& f) {
    return Golden(0x2C, 0, f.card, 30, f.slot).At(24, {0, 0, 0x23, 0x45, 0xFF, 0xEE});
  });
  // The value 258 is 0x0102, which shows the byte order: the high byte goes first.
  ExpectPackets({QO_KD_CALL(Kd617L, StopRxCaptureNext, 258u)}, [](const Family& f) {
    return Golden(9, 1, f.card, 30, f.slot).At(24, {0, 0, 1, 2, 0xFF, 0xEE});
  });

  // The 5 goes out as 1 and 0xABCD as two zero bytes; just the eight trailer bytes are sent as
  // given. There is no end mark, so the length is 24 + 12 = 36.
  const KdSeries_RXXTRAILER_T trailer{{}, 5, 0xABCD, {1, 2, 3, 4, 5, 6, 7, 8}};
  ExpectPackets({QO_KD_CALL(Kd667L, SetRxXTrailer, trailer)}, [](const Family& f) {
    return Golden(0x1A, 0, f.card, 36, f.slot).At(24, {0, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  });
  // Three words go out high byte first, from 24 to 29. The mark follows at 30 and is counted in
  // the length of 32.
  const KdFamily_BERTCHECK_T bert{{}, {0x0102, 0x0304, 0x0506}};
  ExpectPackets({QO_KD_CALL(Kd647, SetBERTReceivedCheck, bert)}, [](const Family& f) {
    return Golden(0x50, 1, f.card, 32, f.slot).At(24, {1, 2, 3, 4, 5, 6}).Mark(30);
  });
}

TEST_F(KdNewerPacketsTest, RegistersPingsAndNicMode) {
  // The address goes out low byte first, unlike the words of the PHY read below, which go out high
  // byte first. Giving both the same byte order would break one of them.
  const KdFamily_DBGREAD_T read{{}, 0x12345678};
  ExpectPackets({QO_KD_CALL(Kd667, DBGRead, read)}, [](const Family& f) {
    return Golden(0x16, 0, f.card, 28, f.slot).At(24, {0x78, 0x56, 0x34, 0x12});
  });
  const KdFamily_PHYREAD_T phyRead{{}, {0x0102, 0x0304, 0x0506}};
  ExpectPackets({QO_KD_CALL(Kd617, ReadPhy, phyRead)}, [](const Family& f) {
    return Golden(0x12, 0, f.card, 30, f.slot).At(24, {1, 2, 3, 4, 5, 6});
  });
  const auto group = Patterned<KdFamily_SETGROUP_T>();
  // The first four bytes after the record's head are swapped and the remaining 17 copied as they
  // are: 24 + 4 + 17 = 45, without an end mark.
  ExpectPackets({QO_KD_CALL(Kd6675, SetGroup, group)},
                [](const Family& f) { return Golden(0x17, 0, f.card, 45, f.slot).Swap(4, 24, 4).Copy(8, 28, 17); });

  // The same 100 bytes as every family's, though the card type is also 100.
  const auto ping6 = Patterned<KdModule_PINGV6_T>();
  ExpectPackets({QO_KD_CALL(Kd6675L, Pingv6, ping6)}, Pingv6Packet);
  const auto multi = Patterned<KdModule_MULTIPING_T>();
  ExpectPackets({QO_KD_CALL(Kd647L, MultiPing, multi)}, MultiPingPacket);
  const auto old = Patterned<KdFamily_AUTOARPOLD_T>();
  ExpectPackets({QO_KD_CALL(Kd6675L, StartAutoARPReply_old, old)}, AutoArpOldPacket);

  // A frame length above 1514 is sent as 1514.
  KdModule_NICSEND_T send = Patterned<KdModule_NICSEND_T>();
  // The limit applies to the length field (0x05EA is 1514), to the number of frame bytes copied
  // from record offset 8, and to the packet length, 28 + 1514 = 1542.
  send.frame_len = 2000;
  ExpectPackets({QO_KD_CALL(Kd617L, NICModeSend, send)}, [&](const Family& f) {
    return Golden(0x28, 2, f.card, 1542, f.slot).At(24, {0x05, 0xEA}).Copy(8, 28, 1514);
  });
  // The number fills P+24 to P+27, yet the stated length is 26, the same as for the NIC mode
  // commands without arguments.
  ExpectPackets({QO_KD_CALL(Kd667L, NICModeSetTimestampCaptureNo, 0x01020304u)}, [](const Family& f) {
    return Golden(0x28, 6, f.card, 26, f.slot).At(24, {1, 2, 3, 4});
  });
}

// The record is all zeros, and the two groups differ in the byte handed to LldpFrame: 0xEE for
// Kd647 and Kd667L, 0x00 for the Kd617 pair.
TEST_F(KdNewerPacketsTest, LldpConfigEndsByFamily) {
  const KdFamily_LLDPCONFIG_T zeros{};
  ExpectPackets({QO_KD_CALL(Kd647, LLDP_Config, zeros), QO_KD_CALL(Kd667L, LLDP_Config, zeros)},
                [](const Family& f) { return LldpFrame(f, 0xEE); });
  ExpectPackets({QO_KD_CALL(Kd617, LLDP_Config, zeros), QO_KD_CALL(Kd617L, LLDP_Config, zeros)},
                [](const Family& f) { return LldpFrame(f, 0x00); });
}

TEST_F(KdNewerPacketsTest, EepromReadFormsAndTheSettle) {
  struct Case {
    const char* name;
    Call call;
    std::uint32_t length;
    std::size_t maskBytes;
  };
  // The mask has one bit per word, so 512 words take 64 bytes and 128 words take 16. In the short
  // form the mark follows the mask directly, at 24 + 16 = 40. In the long form it stands at 280,
  // because the mask has a field of 256 bytes of which 64 are set.
  const Case cases[] = {
      {"512 words", QO_KD_CALL(Kd647, 93C56_Read), 282, 64},
      {"512 words, Kd667L", QO_KD_CALL(Kd667L, 93C56_Read), 282, 64},
      {"128 words", QO_KD_CALL(Kd617, 93C56_Read), 42, 16},
      {"128 words, Kd617L", QO_KD_CALL(Kd617L, 93C56_Read), 42, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Family& f = c.call.first;
    // 1000 ms, scaled by 0.1.
    const auto start = std::chrono::steady_clock::now();
    ExpectPacket(Golden(0xE0, 0, f.card, c.length, f.slot).Fill(24, c.maskBytes, 0xFF).Mark(c.length - 2),
                 c.call.second);
    // The function must not return before the settle time is over. The measured span also includes
    // the packet comparison, so a lower limit is all that can be checked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
  }
}

TEST_F(KdNewerPacketsTest, EepromWriteForms) {
  // Fills the image the write will send: byte 0 is 1, byte 1 is 4, byte 2 is 7. The copy below is
  // what the packets are compared with.
  for (std::size_t i = 0; i < 1024; ++i) Kd6675_eeprom_93c56[i] = static_cast<std::uint8_t>(i * 3 + 1);
  const Bytes image(Kd6675_eeprom_93c56, Kd6675_eeprom_93c56 + 1024);
  // The mask goes out as given, whatever it holds, and the whole image with it.
  KdFamily_EEPROMMASK_T mask{};
  // With an empty mask the image is sent all the same. The length is 24, plus 256 for the mask
  // field, plus 1024 for the image, plus 2 for the mark, 1306 in all.
  ExpectPackets({QO_KD_CALL(Kd6675, 93C56_Write, mask)},
                [&](const Family& f) { return Golden(0xE1, 0, f.card, 1306, f.slot).At(280, image).Mark(1304); });
  std::memset(mask.mask, 0xFF, sizeof mask.mask);
  mask.mask[5] = 0x12;
  ExpectPackets({QO_KD_CALL(Kd6675, 93C56_Write, mask)}, [&](const Family& f) {
    // Mask byte 5 lies at 24 + 5 = 29. The order matters: the fill writes 0xFF over the whole mask
    // first, then the single byte is put back in.
    return Golden(0xE1, 0, f.card, 1306, f.slot).Fill(24, 64, 0xFF).At(29, {0x12}).At(280, image).Mark(1304);
  });

  // Kd617 keeps the word range.
  for (std::size_t i = 0; i < 256; ++i) Kd617_eeprom_93c56[i] = static_cast<std::uint8_t>(255 - i);
  // Twenty words from word 120 would run past word 127, so the count is cut to 8, and the cut
  // count is what the packet carries.
  ExpectPackets({QO_KD_CALL(Kd617, 93C56_Write, 120, 20)}, [](const Family& f) {
    Golden g(0xE1, 0, f.card, 42, f.slot);
    g.At(24, {120, 8});
    // Word 120 starts at image byte 240, which holds 255 - 240 = 15, so the sixteen bytes count
    // down from 15 to 0. Together with the two range bytes that gives 26 + 16 = 42, with no mark.
    for (std::size_t i = 0; i < 16; ++i) g.At(26 + i, {static_cast<std::uint8_t>(255 - 240 - i)});
    return g;
  });
}

TEST_F(KdNewerPacketsTest, PromDownloadDiffersFromFirmwareInTheSubcommandBytes) {
  KdFamily_DOWNLOAD_T record{};
  std::strcpy(record.text, "prom.bin");
  const Bytes text{'p', 'r', 'o', 'm', '.', 'b', 'i', 'n'};
  ExpectPackets({QO_KD_CALL(Kd647, DownLoadPROM, record), QO_KD_CALL(Kd667L, DownLoadPROM, record)},
                [&](const Family& f) {
                  // PROM and firmware share command 0x0E, so the 01 00 at offset 10 is all that
                  // tells the receiver which one is meant. The text is sent without its NUL: 24 +
                  // 8 = 32.
                  return Golden(0x0E, 0, f.card, 32, f.slot).At(10, {0x01, 0x00}).At(24, text);
                });
  ExpectPackets({QO_KD_CALL(Kd647, DownLoadFW, record), QO_KD_CALL(Kd617, DownLoadFW, record)},
                [&](const Family& f) { return Golden(0x0E, 0, f.card, 32, f.slot).At(24, text); });
  ExpectPackets({QO_KD_CALL(Kd617L, DownLoadFPGA, record)},
                [&](const Family& f) { return Golden(0x24, 0, f.card, 32, f.slot).At(24, text); });
  // A short text goes out in 60 bytes, zeros after its NUL.
  std::strcpy(record.text, "p");
  // The length field counts the one character and not the padding, 24 + 1 = 25.
  ExpectPackets({QO_KD_CALL(Kd6675L, DownLoadPROM, record)}, [](const Family& f) {
    return Golden(0x0E, 0, f.card, 25, f.slot).At(10, {0x01, 0x00}).At(24, {'p'});
  });
}

}  // namespace
}  // namespace qo::test
