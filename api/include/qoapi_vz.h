/*
 * Lays down the byte layout of the records that callers pass by value and generates the C
 * prototypes that take them. The records are packed to one byte, and in C++ builds the asserted
 * sizes and offsets stop the compilation when a listed member moves. Below them, macro lists name
 * the operations of each family, assembled from shared lists for the groups A1 to A4. A list
 * yields nothing until a macro is handed in as OP; here that is QOAPI_VZ_DECLARE, which turns each
 * entry into a prototype such as Qo_Vz5535_FillTxPkt. The lists stay defined after this header, so
 * the record type of an operation is decided by its list entry.
 */
#pragma once
// The Vz traffic-module families and the Vz module downloads: the by-value records and the
// operation lists. Included by qoapi.h (inside its extern "C" block); not used alone.
//
// Every operation takes chassis, slot and port first and returns 1 when the module
// acknowledged the command, else 0 (abort set, port not in the table, another card type,
// port not locked by this client, argument refused, send failure, no acknowledgement within
// 4 s). Every record begins with a port address that the library ignores; members are in
// host order. Replies and reports reach the receive callback.

// ---- Records ---------------------------------------------------------------------------
#pragma pack(push, 1)
// Transmit stream, basic format (Vz5535). Fields named value_N feed descriptor offset N.
typedef struct Vz_FILLTXPKT_T {
  // The address takes 4 bytes, so shift_code is at 4 and group1_bytes at 4 + 1 + 6 + 6 + 2 = 19.
  // With packing of 1 nothing is aligned from there on: frame_length lies at 1619. Read such a
  // member through the record or with memcpy, not through a plain uint32_t pointer.
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t shift_code;
  uint8_t destination[6];
  uint8_t source[6];
  uint8_t ether_type[2];  // network order
  // Group 1 and group 2 have the same shape: four bytes, a code, a switch and a value, 14 bytes in
  // all, followed by one loose 16-bit field. Group 1 runs from 19 to 32 with value_176 at 33;
  // group 2 runs from 35 to 48 with value_178 at 49.
  uint8_t group1_bytes[4];
  uint32_t group1_code;
  uint16_t group1_switch;
  uint32_t group1_value;
  uint16_t value_176;
  uint8_t group2_bytes[4];
  uint32_t group2_code;
  uint16_t group2_switch;
  uint32_t group2_value;
  uint16_t value_178;
  // The switches are needed because the record has a fixed layout: the 4 bytes of the tag, and
  // further down the 20 bytes of the IPv4 header, keep their place even when the part is not
  // wanted.
  uint16_t vlan_present;
  uint8_t vlan_tag[4];  // TPID and TCI, network order
  uint16_t ipv4_present;
  // From here to ipv4_destination the members follow the order of an IPv4 header without options,
  // 20 bytes from record offset 59 to 78. The 16-bit members are host numbers, while the two
  // addresses are byte arrays in written order. A header of five 32-bit words has 0x45 here:
  // version 4 in the high half, length 5 in the low half.
  uint8_t ipv4_version_ihl;
  uint8_t ipv4_tos;
  uint16_t ipv4_total_length;
  uint16_t ipv4_identification;
  uint16_t ipv4_flags_fragment;
  uint8_t ipv4_ttl;
  uint8_t ipv4_protocol;
  uint16_t ipv4_checksum;
  uint8_t ipv4_source[4];
  uint8_t ipv4_destination[4];
  uint8_t group4_bytes[4];
  uint32_t group4_value1;
  uint32_t group4_value2;
  uint8_t group3_bytes[4];
  uint32_t group3_value1;
  uint32_t group3_value2;
  uint16_t raw_frame;  // non-zero: the frame below is sent whole
  uint8_t frame[1514];
  // A longer length is cut, not refused: with 2000 here, 1514 bytes go out, which is all that the
  // frame array holds.
  uint32_t frame_length;  // at most 1514 are sent
  uint8_t option_bits;
  // The number in an unused_N name is the offset in this record (this byte is at 1624, the next
  // such member at 1651), whereas the N of value_N counts in the descriptor. These members hold a
  // place that callers still pass, so removing one would shift everything after it.
  uint8_t unused_1624;
  uint8_t value_159;
  uint8_t value_175;
  uint16_t value_170;
  uint32_t value_132;
  uint16_t frame_size_code;
  uint16_t fixed_frame_size;
  uint16_t min_frame_size;
  uint16_t max_frame_size;
  uint16_t code_136;
  uint32_t value_136;
  uint16_t value_166;
  uint16_t value_168;
  uint16_t unused_1651;  // 64 is sent
  uint8_t pattern_byte1;
  uint8_t pattern_byte2;
  uint16_t value_150;
  uint32_t value_124;
  uint8_t group5_bytes[4];
  uint32_t group5_value1;
  uint32_t group5_value2;
  uint16_t group5_switch;
  uint32_t group5_value3;
  uint8_t value_173;
  uint8_t value_172;
  uint8_t value_158;
  uint16_t value_156;
  uint32_t value_140;
  uint32_t value_180;
  uint8_t value_192;
  uint16_t value_184;
  uint16_t value_186;
  uint16_t value_188;
  uint16_t value_190;
  uint16_t value_144;
  uint16_t value_146;
} Vz_FILLTXPKT_T;

// Transmit stream, extended format (Vz5937, Vz5937G). value_N and bytes_N feed descriptor
// offset N; of the 32-bit value_68, value_70, value_80 and value_82 the low half is sent.
typedef struct Vz_FILLTXPKTEXT_T {
  // The members do not stand in descriptor order: bytes_60 is followed by bytes_116, bytes_120 and
  // then bytes_118. Look a field up by its N, not by its neighbours, and keep the declared order,
  // because that is what callers fill.
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t shift_code;
  uint8_t bytes_60[4];
  uint8_t bytes_116[2];
  uint8_t bytes_120[4];
  uint8_t bytes_118[2];
  uint8_t bytes_124[4];
  uint8_t bytes_194[2];
  // Names in one declaration are laid out from left to right, so these seven 16-bit fields fill
  // record offsets 23 to 36 and value_72 follows at 37. Swapping two names here changes the layout
  // although no size changes.
  uint16_t value_92, value_94, value_96, value_98, value_100, value_102, value_64;
  uint32_t value_72;
  // The member is 32 bits wide, but value_70 feeds the descriptor two bytes further on, so there
  // is room for 16 bits only: 0x00012345 goes out as 0x2345. The pair value_80 and value_82 has
  // the same limit.
  uint32_t value_68;
  uint32_t value_84;
  uint32_t value_80;
  uint16_t value_104, value_106, value_108, value_110, value_112, value_114, value_66;
  uint32_t value_76;
  uint32_t value_70;
  uint32_t value_88;
  uint32_t value_82;
  uint16_t switch_a;
  uint8_t bytes_136[8];
  uint16_t value_128, value_130, value_132, value_134;
  uint16_t switch_b;
  uint8_t bytes_216[2];
  uint16_t value_218, value_220, value_222;
  uint8_t bytes_224[2];
  uint16_t value_226;
  uint8_t bytes_228[8];
  uint8_t bytes_200[4];
  uint16_t value_196;
  uint32_t value_208;
  uint8_t bytes_204[4];
  uint16_t value_198;
  uint32_t value_212;
  uint8_t bytes_266[4];
  uint8_t bytes_271[8];
  uint16_t switch_c;
  uint8_t bytes_144[8];
  uint16_t value_152, value_154;
  uint32_t value_156, value_160;
  uint16_t value_164, value_166;
  uint16_t switch_d;
  uint8_t bytes_168[8];
  uint16_t value_176, value_178;
  uint32_t value_180, value_184;
  uint16_t value_188, value_190;
  uint16_t option_bits;
  uint8_t value_270;
  uint16_t value_42;
  // This 8-byte member lies at record offset 212, which is not a multiple of 8. Natural alignment
  // would move it to 216 and shift the rest of the record, so the packing has to stay in force
  // here.
  uint64_t value_236;
  uint16_t value_48, value_54, value_50, value_52;
  uint8_t bytes_56[4];
  uint16_t value_40;
  uint32_t value_24, value_28, value_32;
  uint8_t bytes_36[4];
  // A value outside the range is brought to the nearer end instead of failing the call: 2 is sent
  // as 4, and 20 as 15.
  uint16_t value_250;  // sent within 4 to 15
  uint16_t value_248;
  uint8_t frame[1514];
  uint32_t frame_length;  // at most 1514 are sent
  uint8_t value_279;
  uint16_t value_312;
  uint8_t bytes_260[2];
  uint16_t value_262, value_246;
  uint32_t value_296;
  uint16_t value_300;
  uint32_t value_280, value_284, value_288;
  uint8_t bytes_292[4];
  uint16_t value_310, value_302, value_304, value_306, value_308, value_254;
  uint32_t value_256;
} Vz_FILLTXPKTEXT_T;

// Transmit stream, group format of Vz55L6. factor_N multiplies into descriptor N; of the
// 16-bit value_92, value_93, value_100 and value_101 the low byte is sent.
typedef struct Vz_FILLTXPKTGRP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t bytes_48[12];
  uint16_t value_44;
  // With factor_60 = 100 and value_68 = 8, the two bring 100 * 8 = 800 into descriptor 60, while
  // the 8 also goes by itself to descriptor 68. Changing value_68 alone therefore changes two
  // descriptor fields. The pair factor_64 and value_70 works the same way for descriptor 64.
  uint32_t factor_60;
  uint16_t value_68;  // also a factor of descriptor 60
  uint16_t value_46;
  uint32_t factor_64;
  uint16_t value_70;  // also a factor of descriptor 64
  uint8_t bytes_90[2];
  uint16_t switch_a;
  uint8_t bytes_80[4];
  uint16_t value_84;
  // The same pairing returns with 16-bit operands: value_86 with factor_88, value_122 with
  // factor_124, value_130 with factor_132 and value_114 with factor_116. The product can need more
  // than 16 bits, for example 1000 * 100 = 100000.
  uint16_t value_86;  // also a factor of descriptor 88
  uint16_t factor_88;
  uint16_t switch_b;
  // The two descriptor bytes are neighbours, so a 16-bit member can give only its low byte: 0x0105
  // in value_92 is sent as 0x05, and the upper byte does not spill into descriptor 93.
  uint16_t value_92, value_93;
  uint16_t value_96, value_98;
  uint16_t value_100, value_101;
  uint8_t bytes_108[4];
  uint8_t bytes_104[4];
  uint16_t value_120;
  uint16_t value_122;  // also a factor of descriptor 124
  uint16_t factor_124;
  uint16_t value_128;
  uint16_t value_130;  // also a factor of descriptor 132
  uint16_t factor_132;
  uint16_t value_112;
  uint16_t value_114;  // also a factor of descriptor 116
  uint16_t factor_116;
  // Descriptor 32 is put together from this member and high_32, which stands further down in the
  // record. Fill both, since a value left over in either one ends up in the same field.
  uint16_t low_32;
  uint32_t value_28;
  uint32_t value_136;
  // This value is sent itself and also decides which of the two members after it supplies
  // descriptor 38. The member that is not chosen has no effect on that field.
  uint16_t selector_e;  // descriptor 36; chooses descriptor 38
  uint16_t value_38_e0;
  uint16_t value_38_e1;
  uint16_t value_40;
  uint8_t unused_104[2];
  // Odd values are rounded down: 1519 goes out as 1518.
  uint32_t value_24;  // bit 0 is cleared
  uint8_t unused_110[2];
  uint16_t high_32;  // its low byte is the high byte of descriptor 32
  uint16_t value_140, value_142;
  uint8_t data[512];
} Vz_FILLTXPKTGRP_T;

// Transmit stream, group format of Vz59L0 and Vz59L0G.
typedef struct Vz_FILLTXPKTGRP2_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t bytes_64[12];
  uint8_t bytes_92[8];
  uint16_t value_60;
  // The product scheme is that of Vz_FILLTXPKTGRP_T, but here the partners value_84 and value_88
  // are 32 bits wide as well. Descriptor 80 starts 4 bytes after descriptor 76, which leaves the
  // product 32 bits of room; choose the operands so that it stays within them.
  uint32_t factor_76;
  uint32_t value_84;  // also a factor of descriptor 76
  uint8_t bytes_100[8];
  uint16_t value_62;
  uint32_t factor_80;
  uint32_t value_88;  // also a factor of descriptor 80
  uint8_t bytes_124[2];
  uint16_t switch_a;
  uint8_t bytes_116[8];
  uint16_t value_108, value_110, value_112, value_114;
  uint16_t switch_b;
  uint16_t value_134;  // low byte sent
  uint16_t value_126, value_128;
  uint16_t value_130, value_131;  // low bytes sent
  uint8_t bytes_152[4];
  uint8_t bytes_140[4];
  // Each selector goes out as its own descriptor field and also rules how another field is made
  // from its operand: selector_f with operand_144, selector_g with operand_156 and selector_h with
  // operand_135. Set an operand together with its selector, because the same operand can give
  // another result under another selector.
  uint16_t selector_f;  // descriptor 138; chooses descriptor 144
  uint16_t value_146;
  uint16_t operand_144;
  uint16_t selector_g;  // descriptor 150; chooses descriptor 156
  uint16_t value_158;
  uint16_t operand_156;
  uint16_t selector_h;  // descriptor 132; chooses descriptor 135
  uint16_t operand_135;
  uint16_t value_136;  // low byte sent
  // Nine bits are used here. A value of 0x1A5 puts 0xA5 into descriptor 45, and its bit 8, which
  // is set, goes into descriptor 44. That field also takes the low byte of value_44, so descriptor
  // 44 depends on two members of the record.
  uint16_t value_45;   // low byte to 45, bit 8 into 44
  uint16_t value_42;
  uint32_t value_162;
  uint16_t value_48, value_54, value_50, value_52;
  uint8_t bytes_56[4];
  uint16_t value_40;
  // Each of the three is rounded down to a multiple of 8: 1518 becomes 1512, and anything below 8
  // becomes 0.
  uint32_t value_24, value_28, value_32;  // low 3 bits are cleared
  uint8_t bytes_36[4];
  uint16_t value_166;  // sent within 4 to 15
  uint16_t value_44;   // low byte used
  uint16_t value_168, value_169;  // low bytes sent
  uint16_t value_170;
  uint8_t data[512];
} Vz_FILLTXPKTGRP2_T;

// One of the four field blocks of the stream format.
typedef struct Vz_STREAMBLOCK_T {
  // The ranges of top, middle and low fit in 2, 8 and 11 bits, though each has a 32-bit member. A
  // larger number is not cut down to its low bits: top = 4 makes the whole transmit record be
  // refused.
  uint32_t top;       // 0 to 3
  uint8_t bytes_4[4];
  uint32_t middle;    // 0 to 255
  uint32_t value;
  uint32_t low;       // 0 to 2047
  uint8_t bytes_12[4];
} Vz_STREAMBLOCK_T;

// Transmit stream, stream format (Vz55R0, Vz55R0F, Vz59R5, Vz59R5G). A record out of its
// ranges is refused.
typedef struct Vz_FILLTXPKTSTR_T {
  // This format is stricter than the other transmit records, which mostly cut or adjust what does
  // not fit. A record that is merely zero-filled does not pass, because each of the four
  // frame_size entries must be at least 48. Fill all four, even when fewer are of interest.
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t bytes_24[2];
  uint8_t unused_6[3];
  uint16_t value_29;  // at most 0x1FFF
  uint8_t bytes_31[3];
  uint16_t value_34;  // at most 10
  uint8_t bytes_36[4];
  uint32_t value_40, value_44, value_48, value_52;
  uint16_t value_56;
  uint8_t bytes_58[2];
  uint8_t unused_40[2];
  uint16_t value_62, value_64;
  uint8_t bytes_66[2];
  uint16_t frame_size[4];  // 48 to 2047 each
  // Only the low half of the byte counts, and it is sent in the upper half: 0x1B is reduced to
  // 0x0B and goes out as 0xB0. The same is done with value_104.
  uint8_t value_76;        // low 4 bits, sent shifted left by 4
  uint8_t unused_57[3];
  uint8_t value_77;
  uint8_t unused_61[3];
  uint8_t bytes_82[6];
  uint8_t bytes_90[6];
  uint8_t bytes_98[6];
  uint8_t value_104;  // low 4 bits, sent shifted left by 4
  uint8_t unused_83[3];
  uint8_t value_105;
  uint8_t unused_87[3];
  uint8_t bytes_110[6];
  uint8_t bytes_118[6];
  uint8_t bytes_126[6];
  // Four blocks of 24 bytes fill record offsets 108 to 203, so value_196 follows at 204. Another
  // member in Vz_STREAMBLOCK_T would move the tail of this record by four times its size.
  Vz_STREAMBLOCK_T blocks[4];
  uint16_t value_196;
  uint8_t unused_206;
  // Unlike the members marked with an upper limit, this one is adjusted when it is sent: 0 goes
  // out as 2, and 40 as 16.
  uint8_t value_199;  // sent within 2 to 16
  uint32_t value_200, value_204, value_208, value_212;
  uint8_t value_216;
  uint8_t unused_225;
  uint8_t bytes_218[2];
  uint8_t frame[1514];
  // The limit is part of the range check here: 1515 refuses the record, while the other transmit
  // formats with a frame array would cut the length to 1514 and go on.
  uint32_t frame_length;  // at most 1514
} Vz_FILLTXPKTSTR_T;

// Transmit stream, 10G format (Vz56L7A, Vz56L7CX0). Of the 32-bit value_26, value_28,
// value_30, value_84, value_86, value_274, value_276 and value_278 the low half is sent,
// of the 16-bit value_228 ... value_311 and option_bits the low byte.
typedef struct Vz_FILLTXPKT10G_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // This field has 16 bits here and 8 bits in the basic and extended formats. The members after it
  // therefore stand one byte later than in Vz_FILLTXPKTEXT_T (value_96 at 24, against value_92 at
  // 23 there), so one record cannot be copied over the other.
  uint16_t shift_code;
  uint8_t bytes_68[4];
  uint8_t bytes_120[2];
  uint8_t bytes_124[4];
  uint8_t bytes_122[2];
  uint8_t bytes_128[4];
  uint8_t bytes_198[2];
  uint16_t value_96, value_98, value_100, value_102, value_104, value_106, value_72;
  uint32_t value_76;
  uint8_t unused_42[4];
  uint32_t value_88;
  // Neighbouring descriptor offsets show how much of a 32-bit member fits: value_84, value_86 and
  // value_88 are two apart, so the first two can give only 16 bits each, while value_88 has room
  // for all 32 up to value_92.
  uint32_t value_84;
  uint16_t value_108, value_110, value_112, value_114, value_116, value_118, value_74;
  uint32_t value_80;
  uint8_t unused_72[4];
  uint32_t value_92;
  uint32_t value_86;
  uint16_t switch_a;
  uint8_t bytes_140[8];
  uint16_t value_132, value_134, value_136, value_138;
  uint16_t switch_b;
  // Offsets 228 and 229 are single descriptor bytes, so the upper byte of each member is dropped:
  // 0x0180 in value_229 arrives as 0x80.
  uint16_t value_228, value_229;
  uint16_t value_230, value_232, value_234;
  uint16_t value_236, value_237;
  uint16_t value_238;
  uint8_t bytes_240[8];
  uint8_t bytes_204[4];
  uint16_t value_200;
  uint32_t value_212, value_220;
  uint8_t bytes_208[4];
  uint16_t value_202;
  uint32_t value_216, value_224;
  // The run is not continuous: value_262 is missing here and stands on its own after option_bits.
  // Ten members of 2 bytes fill record offsets 156 to 175, which puts switch_c at 176.
  uint16_t value_258, value_259, value_260, value_261, value_263, value_264, value_265, value_266, value_267,
      value_268;
  uint16_t switch_c;
  uint8_t bytes_148[8];
  uint16_t value_156, value_158;
  uint32_t value_160, value_164;
  uint16_t value_168, value_170;
  uint16_t switch_d;
  uint8_t bytes_172[8];
  uint16_t value_180, value_182;
  uint32_t value_184, value_188;
  uint16_t value_192, value_194;
  uint16_t option_bits;
  uint16_t value_262;
  uint16_t value_50;
  uint32_t value_248;
  uint8_t unused_238[4];
  uint16_t value_56, value_62, value_58, value_60;
  uint8_t bytes_64[4];
  uint16_t value_48;
  uint32_t value_32;
  uint32_t value_26;
  uint32_t value_36;
  uint32_t value_28;
  uint32_t value_40;
  uint32_t value_30;
  uint8_t bytes_24[2];
  uint8_t bytes_44[4];
  // What the caller stores here has no effect, as a fixed 8 is sent in its place. The member still
  // has to exist, because it keeps value_252 at 288 and the frame at 290.
  uint16_t unused_286;  // 8 is sent
  uint16_t value_252;
  uint8_t frame[1514];
  uint32_t frame_length;  // at most 1514 are sent
  uint16_t value_256;
  uint32_t value_296;
  uint16_t value_300;
  uint32_t value_280;
  uint32_t value_274;
  uint32_t value_284;
  uint32_t value_276;
  uint32_t value_288;
  uint32_t value_278;
  uint8_t bytes_272[2];
  uint8_t bytes_292[4];
  uint16_t value_311, value_310;
  uint16_t value_302, value_304, value_306, value_308;
  uint16_t value_269, value_270;
} Vz_FILLTXPKT10G_T;

// Transmit stream, 10G format of Vz56L7: two more descriptor fields.
typedef struct Vz_FILLTXPKT10GX_T {
  // The shared part is a member and not a C++ base class, so the record remains valid C; its
  // fields are reached as base.frame and so on. The two additions come after all 1862 bytes of it,
  // at 1862 and 1864, so code that fills the common format can be given the address of base.
  Vz_FILLTXPKT10G_T base;
  uint8_t bytes_312[2];
  uint16_t value_314;
} Vz_FILLTXPKT10GX_T;

typedef struct Vz_SETRXXTRAILER_T {
  // The record has 4 + 3 * 2 = 10 bytes. The A1, A2 and A4 lists take this form, while A3 takes
  // Vz_SETRXXTRAILER3_T.
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t first_flag;
  uint16_t second_flag;
  uint16_t trailer_value;
} Vz_SETRXXTRAILER_T;

typedef struct Vz_SETRXXTRAILER3_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t first_flag;
  uint16_t second_flag;
  // The third flag sits at record offset 8, where Vz_SETRXXTRAILER_T has its trailer_value; here
  // that value moves on to 10. The two records agree only in their first 8 bytes and cannot stand
  // in for each other.
  uint16_t third_flag;
  uint16_t trailer_value;
  uint8_t trailer_data[8];
} Vz_SETRXXTRAILER3_T;

typedef struct Vz_SETUPGROUP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t parameters[5];
  // This single byte makes the record 25 bytes long. It ends without padding, so code that
  // computes the size by hand must not round it up to 28.
  uint8_t group_flag;
} Vz_SETUPGROUP_T;

typedef struct Vz_NICMODESEND_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // Too long a frame fails the call here instead of being cut as in most transmit records: 1516
  // passes, 1517 is refused. The limit is the size of the frame array, and the two must be changed
  // together.
  uint16_t frame_length;  // above 1516 the call is refused
  uint16_t send_parameter;
  uint8_t frame[1516];
} Vz_NICMODESEND_T;

// Matrix set-ups of Vz56L7A; value_N and bytes_N go to packet offset N.
typedef struct Vz_SETUPRAPIDMATRIX_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // Up to value_52 the packet offset is the record offset plus 20: value_24 is at 4, bytes_42 at
  // 22 and value_52 at 32. A new member in between would break that fixed distance.
  uint32_t value_24, value_28, value_32;
  uint16_t value_36, value_38, value_40;
  uint8_t bytes_42[4];
  uint16_t value_46, value_48, value_50;
  uint32_t value_52;
  // These two bytes separate the numbered fields from the table, which starts at record offset 38.
  // They belong to the layout that callers fill and must be stepped over, not copied, when the
  // packet is built.
  uint8_t unused_36[2];  // not sent
  uint8_t table[128];
  uint8_t unused_166[2];  // not sent
} Vz_SETUPRAPIDMATRIX_T;

typedef struct Vz_SETUPSMARTMATRIX_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // The distance of 20 between record and packet offset holds for the numbered members here too:
  // bytes_56 is at 36 and value_68 at 48. The table starts at 56 and accounts for 2000 of the 2056
  // bytes, all of which are copied on each call because the record goes by value.
  uint32_t value_24, value_28, value_32, value_36;
  uint8_t bytes_40[4];
  uint32_t value_44, value_48;
  uint16_t value_52, value_54;
  uint8_t bytes_56[2];
  uint16_t value_58, value_60, value_62, value_64, value_66;
  uint32_t value_68, value_72;
  uint8_t table[2000];
} Vz_SETUPSMARTMATRIX_T;

typedef struct Vz_SETUPRAPIDMATRIXCTRL_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t value_24, value_28;
  uint8_t bytes_32[16];
  // The name gives the record offset, 28, not a packet offset. The four bytes complete the 32
  // bytes of the record that callers pass.
  uint8_t unused_28[4];  // not sent
} Vz_SETUPRAPIDMATRIXCTRL_T;

typedef struct Vz_MATRIXCOUNTERMAP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t map_value;
  // Entries 62 and 63 are not sent, so a setting stored there is lost without an error. They keep
  // the record at 72 bytes.
  uint8_t counter_map[64];  // the first 62 bytes are sent
} Vz_MATRIXCOUNTERMAP_T;

typedef struct Vz_DBGREAD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // No conversion to another byte order takes place, so the bytes leave in memory order: on a
  // little-endian host 0x12345678 goes out as 78 56 34 12. A caller that needs another order has
  // to swap the value before storing it.
  uint32_t reg_address;  // sent as stored
} Vz_DBGREAD_T;

typedef struct Vz_DBGWRITE_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t dbg_word1, dbg_word2, dbg_word3;  // sent as stored
} Vz_DBGWRITE_T;

typedef struct Vz_PHY_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // The A4 families pass this whole record for reading as well as for writing. The other groups
  // pass one 16-bit argument to ReadPhy and two to WritePhy, so a call cannot be carried over
  // unchanged.
  uint16_t phy_word0, phy_word1, phy_word2, phy_word3;
} Vz_PHY_T;

typedef struct Vz_LOOPBACK_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t loop_a;
  uint8_t loop_b;
} Vz_LOOPBACK_T;

typedef struct Vz_AUTOMDIX_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint16_t mdix_mode;
} Vz_AUTOMDIX_T;

typedef struct Vz_UDFSEED_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t seed;
} Vz_UDFSEED_T;

// Trigger sets, one layout per group of families.
typedef struct Vz_TRIGGERCOUNTER_56_T {  // Vz5535, Vz5937, Vz5937G
  // The number in the names of the trigger, capture and filter records is their size in bytes,
  // which the assertions below confirm: here 4 + 16 + 24 + 8 + 4 = 56. A change of layout would
  // therefore also make the name untrue.
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t offset[4];
  uint8_t pattern[4][6];
  uint16_t pattern_length[4];
  // Entries of the arrays count only for triggers whose bit is set: triggers 0 and 2 together need
  // 1 + 4 = 5, and 0 enables none.
  uint32_t trigger_enable;  // bit k: trigger k
} Vz_TRIGGERCOUNTER_56_T;

typedef struct Vz_TRIGGERCOUNTER_32_T {  // Vz55L6; the mask covers the last n pattern bytes
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t offset[2];
  uint8_t pattern[2][6];
  // The count works from the end of the pattern: a length of 2 compares bytes 4 and 5 of the six,
  // not bytes 0 and 1. Put a short pattern at the end of its array; in Vz_TRIGGERCOUNTER_96_T it
  // belongs at the start.
  uint16_t pattern_length[2];
  uint8_t trigger_enable;
  uint8_t reserved[3];
} Vz_TRIGGERCOUNTER_32_T;

typedef struct Vz_TRIGGERCOUNTER_96_T {  // Vz59L0, Vz59L0G; the mask covers the first n bytes
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t offset[8];
  uint8_t pattern6[4][6];  // triggers 0 to 3
  // The patterns are split over two arrays, while offset and pattern_length run through all eight
  // triggers. Trigger 5 uses offset[5] and pattern_length[5] but pattern4[1], so 4 has to be
  // subtracted from the index here.
  uint8_t pattern4[4][4];  // triggers 4 to 7
  uint16_t pattern_length[8];
  uint8_t trigger_enable;
  uint8_t reserved[3];
} Vz_TRIGGERCOUNTER_96_T;

// Eight triggers with their own masks.
typedef struct Vz_TRIGGERS8_T {
  // Each trigger has a byte of its own instead of a bit in a common word. The mask array is given
  // in full too, so the compared bytes need not be the first or last ones as in the records that
  // carry a length.
  uint8_t trigger_enable[8];
  uint16_t offset[8];
  uint8_t pattern[8][6];
  uint8_t mask[8][6];
} Vz_TRIGGERS8_T;

typedef struct Vz_TRIGGERCOUNTER_136_T {  // Vz55R0, Vz55R0F, Vz59R5, Vz59R5G
  QO_SYS_SIMPLE_TYPE_T address;
  Vz_TRIGGERS8_T triggers;
  uint32_t control_a;
  uint8_t control_b;
  // Together with control_b these bytes fill one group of four and keep control_c at record offset
  // 132.
  uint8_t reserved[3];
  uint32_t control_c;
} Vz_TRIGGERCOUNTER_136_T;

typedef struct Vz_TRIGGERCOUNTER_112_T {  // Vz56L7, Vz56L7A, Vz56L7CX0
  QO_SYS_SIMPLE_TYPE_T address;
  // Patterns are 8 bytes long here, against 6 or 4 in the other trigger records, so the rows have
  // another stride: pattern[1] starts at 36 + 8 = 44.
  uint32_t offset[8];
  uint8_t pattern[8][8];
  uint8_t pattern_length[8];
  uint32_t trigger_enable;
} Vz_TRIGGERCOUNTER_112_T;

typedef struct Vz_STREAMENTRY_T {
  uint32_t entry_word;
  uint8_t entry_data[8];
} Vz_STREAMENTRY_T;

typedef struct Vz_STREAMCOUNTER_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // The sense is reversed: 0 selects sub-command 1, and any other value selects sub-command 0. A
  // zero-filled record thus asks for sub-command 1.
  uint32_t subcmd_select;  // 0: sub-command 1, else 0
  // Three entries of 4 + 8 = 12 bytes run from offset 8 to 43, so the counter words start at 44
  // and the tables at 56 and 568. Each table takes 128 * 4 = 512 bytes.
  Vz_STREAMENTRY_T entries[3];
  uint32_t counter_dword_a, counter_dword_b, counter_dword_c;
  uint32_t table_a[128];
  uint32_t table_b[128];
} Vz_STREAMCOUNTER_T;

// Capture records.
typedef struct Vz_RXCAPTURE_54_T {  // Vz5535
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t offset[4];
  uint8_t pattern[4][6];
  // One byte per trigger gives the number of compared bytes from the start: 3 compares bytes 0 to
  // 2 of the six and ignores the rest. The record has no enable word, unlike the trigger record of
  // the same family.
  uint8_t mask_bytes[4];  // mask of the first n pattern bytes
  uint8_t cap_byte_a;
  uint8_t cap_byte_b;
  uint16_t cap_word_a;
  uint8_t cap_byte_c;
  uint8_t cap_byte_d;
} Vz_RXCAPTURE_54_T;

typedef struct Vz_RXCAPTURE_61_T {  // Vz5937, Vz5937G
  // The complete trigger record comes first and brings the address with it, so no second address
  // follows. It ends at offset 56 with cap_byte_a, which leaves cap_word_a at the odd offset 57;
  // the packing is what keeps it there.
  Vz_TRIGGERCOUNTER_56_T trigger;
  uint8_t cap_byte_a;
  uint16_t cap_word_a;
  uint16_t cap_word_b;
} Vz_RXCAPTURE_61_T;

typedef struct Vz_RXCAPTURE_140_T {  // Vz55R0, Vz55R0F, Vz59R5, Vz59R5G
  QO_SYS_SIMPLE_TYPE_T address;
  Vz_TRIGGERS8_T triggers;
  uint16_t cap_word_a;  // at most 8191
  uint16_t cap_word_b;  // at most 8191
  uint32_t capture_flags;
  // Setting this byte changes nothing in the command. With the reserved bytes after it, it keeps
  // cap_dword at record offset 136.
  uint8_t cap_byte_a;  // not sent
  uint8_t reserved[3];
  uint32_t cap_dword;
} Vz_RXCAPTURE_140_T;

typedef struct Vz_RXCAPTURE_116_T {  // Vz56L7, Vz56L7A, Vz56L7CX0
  QO_SYS_SIMPLE_TYPE_T address;
  uint32_t offset[8];
  uint8_t pattern[8][8];
  uint8_t pattern_length[8];
  // Up to this point the layout equals that of Vz_TRIGGERCOUNTER_112_T, with pattern at 36 and
  // pattern_length at 100. At offset 108 they part: the trigger record has its enable word there,
  // this one has two 16-bit values. Do not pass one for the other.
  uint16_t cap_word_a;  // at most 8191
  uint16_t cap_word_b;  // at most 8191
  uint32_t capture_flags;
} Vz_RXCAPTURE_116_T;

typedef struct Vz_RXFILTER_34_T {  // Vz55L6
  // A filter is described by the trigger set of the same family plus two bytes. The rule that the
  // mask covers the last pattern bytes is noted at that type, and its enable bits and reserved
  // bytes are part of this record too.
  Vz_TRIGGERCOUNTER_32_T trigger;
  uint8_t filter_byte_a;
  uint8_t filter_byte_b;
} Vz_RXFILTER_34_T;

typedef struct Vz_RXFILTER_104_T {  // Vz59L0, Vz59L0G
  Vz_TRIGGERCOUNTER_96_T trigger;
  uint8_t filter_bytes[8];
} Vz_RXFILTER_104_T;

typedef struct Vz_BERTCHECK_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // This record is used by the A3 families. In the A4 list, SetBERTReceivedCheck takes a plain
  // uint32_t instead, under the same operation name.
  uint8_t bert_a;
  uint8_t bert_b;
  uint16_t bert_word;
} Vz_BERTCHECK_T;

typedef struct Vz_PING_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t target_ip[4];  // network order
  uint8_t source_ip[4];
  uint16_t ping_word;
} Vz_PING_T;

typedef struct Vz_PING_22_T {  // Vz55R0, Vz55R0F, Vz59R5, Vz59R5G
  QO_SYS_SIMPLE_TYPE_T address;
  // The first 14 bytes match Vz_PING_T, and the two 32-bit values are appended at 14 and 18. The
  // target address comes before the source address in both records, the reverse of the order in an
  // IPv4 header.
  uint8_t target_ip[4];
  uint8_t source_ip[4];
  uint16_t ping_word;
  uint32_t ping_dword_a;
  uint32_t ping_dword_b;
} Vz_PING_22_T;

typedef struct Vz_AUTOARP_T {
  QO_SYS_SIMPLE_TYPE_T address;
  uint8_t ip_a[4];  // network order
  uint8_t ip_b[4];
  uint8_t ip_c[4];
  uint8_t mac_address[6];
} Vz_AUTOARP_T;

// The name of a firmware or FPGA image as the server knows it: up to 100 bytes, ended by a
// zero byte when shorter. Nothing after the 100 bytes is read.
typedef struct Vz_DOWNLOAD_T {
  QO_SYS_SIMPLE_TYPE_T address;
  // A name of exactly 100 characters leaves no room for a zero byte, so string functions without a
  // length limit must not be used on this array. A shorter name needs its zero byte, or the bytes
  // behind it count as part of the name.
  char name[100];
} Vz_DOWNLOAD_T;
#pragma pack(pop)

#ifdef __cplusplus
// These checks are compiled in C++ only, as the surrounding condition shows; a C caller relies on
// the same layout without having it tested. A failure means that callers built with the earlier
// layout would fill other bytes than the library reads, so correct the record and not the expected
// number.
static_assert(sizeof(Vz_FILLTXPKT_T) == 1705, "record size");
// The listed offsets are sample points spread along the record: an inserted or resized member
// moves the next point and stops the build. Two neighbours of equal size can trade places without
// moving any of them, so the order of such members has to be watched by hand.
static_assert(offsetof(Vz_FILLTXPKT_T, group1_bytes) == 19 && offsetof(Vz_FILLTXPKT_T, value_176) == 33 &&
                  offsetof(Vz_FILLTXPKT_T, vlan_present) == 51 && offsetof(Vz_FILLTXPKT_T, ipv4_present) == 57 &&
                  offsetof(Vz_FILLTXPKT_T, ipv4_checksum) == 69 && offsetof(Vz_FILLTXPKT_T, group4_bytes) == 79 &&
                  offsetof(Vz_FILLTXPKT_T, group3_bytes) == 91 && offsetof(Vz_FILLTXPKT_T, raw_frame) == 103 &&
                  offsetof(Vz_FILLTXPKT_T, frame) == 105 && offsetof(Vz_FILLTXPKT_T, frame_length) == 1619 &&
                  offsetof(Vz_FILLTXPKT_T, value_132) == 1629 && offsetof(Vz_FILLTXPKT_T, frame_size_code) == 1633 &&
                  offsetof(Vz_FILLTXPKT_T, pattern_byte1) == 1653 && offsetof(Vz_FILLTXPKT_T, value_124) == 1657 &&
                  offsetof(Vz_FILLTXPKT_T, group5_switch) == 1673 && offsetof(Vz_FILLTXPKT_T, value_156) == 1682 &&
                  offsetof(Vz_FILLTXPKT_T, value_192) == 1692 && offsetof(Vz_FILLTXPKT_T, value_144) == 1701,
              "record layout");
static_assert(sizeof(Vz_FILLTXPKTEXT_T) == 1819, "record size");
static_assert(offsetof(Vz_FILLTXPKTEXT_T, value_92) == 23 && offsetof(Vz_FILLTXPKTEXT_T, value_72) == 37 &&
                  offsetof(Vz_FILLTXPKTEXT_T, value_104) == 53 && offsetof(Vz_FILLTXPKTEXT_T, switch_a) == 83 &&
                  offsetof(Vz_FILLTXPKTEXT_T, switch_b) == 101 && offsetof(Vz_FILLTXPKTEXT_T, bytes_200) == 123 &&
                  offsetof(Vz_FILLTXPKTEXT_T, bytes_266) == 143 && offsetof(Vz_FILLTXPKTEXT_T, switch_c) == 155 &&
                  offsetof(Vz_FILLTXPKTEXT_T, switch_d) == 181 && offsetof(Vz_FILLTXPKTEXT_T, option_bits) == 207 &&
                  offsetof(Vz_FILLTXPKTEXT_T, value_236) == 212 && offsetof(Vz_FILLTXPKTEXT_T, value_24) == 234 &&
                  offsetof(Vz_FILLTXPKTEXT_T, value_250) == 250 && offsetof(Vz_FILLTXPKTEXT_T, frame) == 254 &&
                  offsetof(Vz_FILLTXPKTEXT_T, frame_length) == 1768 && offsetof(Vz_FILLTXPKTEXT_T, value_296) == 1781 &&
                  offsetof(Vz_FILLTXPKTEXT_T, bytes_292) == 1799 && offsetof(Vz_FILLTXPKTEXT_T, value_256) == 1815,
              "record layout");
static_assert(sizeof(Vz_FILLTXPKTGRP_T) == 630, "record size");
static_assert(offsetof(Vz_FILLTXPKTGRP_T, factor_60) == 18 && offsetof(Vz_FILLTXPKTGRP_T, switch_a) == 34 &&
                  offsetof(Vz_FILLTXPKTGRP_T, switch_b) == 46 && offsetof(Vz_FILLTXPKTGRP_T, bytes_108) == 60 &&
                  offsetof(Vz_FILLTXPKTGRP_T, low_32) == 86 && offsetof(Vz_FILLTXPKTGRP_T, selector_e) == 96 &&
                  offsetof(Vz_FILLTXPKTGRP_T, value_24) == 106 && offsetof(Vz_FILLTXPKTGRP_T, high_32) == 112 &&
                  offsetof(Vz_FILLTXPKTGRP_T, data) == 118,
              "record layout");
static_assert(sizeof(Vz_FILLTXPKTGRP2_T) == 670, "record size");
static_assert(offsetof(Vz_FILLTXPKTGRP2_T, value_60) == 24 && offsetof(Vz_FILLTXPKTGRP2_T, bytes_124) == 52 &&
                  offsetof(Vz_FILLTXPKTGRP2_T, switch_b) == 72 && offsetof(Vz_FILLTXPKTGRP2_T, bytes_152) == 84 &&
                  offsetof(Vz_FILLTXPKTGRP2_T, selector_f) == 92 && offsetof(Vz_FILLTXPKTGRP2_T, selector_h) == 104 &&
                  offsetof(Vz_FILLTXPKTGRP2_T, value_45) == 110 && offsetof(Vz_FILLTXPKTGRP2_T, value_162) == 114 &&
                  offsetof(Vz_FILLTXPKTGRP2_T, value_24) == 132 && offsetof(Vz_FILLTXPKTGRP2_T, value_166) == 148 &&
                  offsetof(Vz_FILLTXPKTGRP2_T, value_170) == 156 && offsetof(Vz_FILLTXPKTGRP2_T, data) == 158,
              "record layout");
static_assert(sizeof(Vz_STREAMBLOCK_T) == 24, "record size");
// The size follows from the last points: the frame starts at 228, its 1514 bytes end at 1742, and
// frame_length adds 4 to give 1746.
static_assert(sizeof(Vz_FILLTXPKTSTR_T) == 1746, "record size");
static_assert(offsetof(Vz_FILLTXPKTSTR_T, value_29) == 9 && offsetof(Vz_FILLTXPKTSTR_T, value_34) == 14 &&
                  offsetof(Vz_FILLTXPKTSTR_T, value_56) == 36 && offsetof(Vz_FILLTXPKTSTR_T, frame_size) == 48 &&
                  offsetof(Vz_FILLTXPKTSTR_T, value_77) == 60 && offsetof(Vz_FILLTXPKTSTR_T, value_104) == 82 &&
                  offsetof(Vz_FILLTXPKTSTR_T, bytes_110) == 90 && offsetof(Vz_FILLTXPKTSTR_T, blocks) == 108 &&
                  offsetof(Vz_FILLTXPKTSTR_T, value_196) == 204 && offsetof(Vz_FILLTXPKTSTR_T, value_199) == 207 &&
                  offsetof(Vz_FILLTXPKTSTR_T, value_216) == 224 && offsetof(Vz_FILLTXPKTSTR_T, frame) == 228 &&
                  offsetof(Vz_FILLTXPKTSTR_T, frame_length) == 1742,
              "record layout");
static_assert(sizeof(Vz_FILLTXPKT10G_T) == 1862, "record size");
static_assert(offsetof(Vz_FILLTXPKT10G_T, value_96) == 24 && offsetof(Vz_FILLTXPKT10G_T, value_88) == 46 &&
                  offsetof(Vz_FILLTXPKT10G_T, value_92) == 76 && offsetof(Vz_FILLTXPKT10G_T, switch_a) == 84 &&
                  offsetof(Vz_FILLTXPKT10G_T, switch_b) == 102 && offsetof(Vz_FILLTXPKT10G_T, bytes_240) == 120 &&
                  offsetof(Vz_FILLTXPKT10G_T, value_258) == 156 && offsetof(Vz_FILLTXPKT10G_T, switch_c) == 176 &&
                  offsetof(Vz_FILLTXPKT10G_T, switch_d) == 202 && offsetof(Vz_FILLTXPKT10G_T, option_bits) == 228 &&
                  offsetof(Vz_FILLTXPKT10G_T, value_56) == 242 && offsetof(Vz_FILLTXPKT10G_T, value_32) == 256 &&
                  offsetof(Vz_FILLTXPKT10G_T, bytes_24) == 280 && offsetof(Vz_FILLTXPKT10G_T, unused_286) == 286 &&
                  offsetof(Vz_FILLTXPKT10G_T, frame) == 290 && offsetof(Vz_FILLTXPKT10G_T, frame_length) == 1804 &&
                  offsetof(Vz_FILLTXPKT10G_T, value_274) == 1820 && offsetof(Vz_FILLTXPKT10G_T, bytes_272) == 1840 &&
                  offsetof(Vz_FILLTXPKT10G_T, value_311) == 1846 && offsetof(Vz_FILLTXPKT10G_T, value_269) == 1858,
              "record layout");
// The offset 1862 of the first added field equals the size of Vz_FILLTXPKT10G_T, which shows that
// no padding slipped in between. A change to the shared format has to be carried into these
// numbers as well.
static_assert(sizeof(Vz_FILLTXPKT10GX_T) == 1866 && offsetof(Vz_FILLTXPKT10GX_T, bytes_312) == 1862 &&
                  offsetof(Vz_FILLTXPKT10GX_T, value_314) == 1864,
              "record layout");
static_assert(sizeof(Vz_SETRXXTRAILER_T) == 10, "record size");
static_assert(sizeof(Vz_SETRXXTRAILER3_T) == 20 && offsetof(Vz_SETRXXTRAILER3_T, trailer_data) == 12, "record layout");
static_assert(sizeof(Vz_SETUPGROUP_T) == 25 && offsetof(Vz_SETUPGROUP_T, group_flag) == 24, "record layout");
static_assert(sizeof(Vz_NICMODESEND_T) == 1524 && offsetof(Vz_NICMODESEND_T, frame) == 8, "record layout");
static_assert(sizeof(Vz_SETUPRAPIDMATRIX_T) == 168 && offsetof(Vz_SETUPRAPIDMATRIX_T, bytes_42) == 22 &&
                  offsetof(Vz_SETUPRAPIDMATRIX_T, value_52) == 32 && offsetof(Vz_SETUPRAPIDMATRIX_T, table) == 38,
              "record layout");
static_assert(sizeof(Vz_SETUPSMARTMATRIX_T) == 2056 && offsetof(Vz_SETUPSMARTMATRIX_T, bytes_56) == 36 &&
                  offsetof(Vz_SETUPSMARTMATRIX_T, value_68) == 48 && offsetof(Vz_SETUPSMARTMATRIX_T, table) == 56,
              "record layout");
static_assert(sizeof(Vz_SETUPRAPIDMATRIXCTRL_T) == 32 && offsetof(Vz_SETUPRAPIDMATRIXCTRL_T, bytes_32) == 12,
              "record layout");
static_assert(sizeof(Vz_MATRIXCOUNTERMAP_T) == 72 && offsetof(Vz_MATRIXCOUNTERMAP_T, counter_map) == 8,
              "record layout");
static_assert(sizeof(Vz_DBGREAD_T) == 8 && sizeof(Vz_DBGWRITE_T) == 16 && sizeof(Vz_PHY_T) == 12 &&
                  sizeof(Vz_LOOPBACK_T) == 6 && sizeof(Vz_AUTOMDIX_T) == 6 && sizeof(Vz_UDFSEED_T) == 8,
              "record size");
static_assert(sizeof(Vz_TRIGGERCOUNTER_56_T) == 56 && offsetof(Vz_TRIGGERCOUNTER_56_T, pattern) == 20 &&
                  offsetof(Vz_TRIGGERCOUNTER_56_T, pattern_length) == 44 &&
                  offsetof(Vz_TRIGGERCOUNTER_56_T, trigger_enable) == 52,
              "record layout");
static_assert(sizeof(Vz_TRIGGERCOUNTER_32_T) == 32 && offsetof(Vz_TRIGGERCOUNTER_32_T, pattern) == 12 &&
                  offsetof(Vz_TRIGGERCOUNTER_32_T, pattern_length) == 24 &&
                  offsetof(Vz_TRIGGERCOUNTER_32_T, trigger_enable) == 28,
              "record layout");
static_assert(sizeof(Vz_TRIGGERCOUNTER_96_T) == 96 && offsetof(Vz_TRIGGERCOUNTER_96_T, pattern6) == 36 &&
                  offsetof(Vz_TRIGGERCOUNTER_96_T, pattern4) == 60 &&
                  offsetof(Vz_TRIGGERCOUNTER_96_T, pattern_length) == 76 &&
                  offsetof(Vz_TRIGGERCOUNTER_96_T, trigger_enable) == 92,
              "record layout");
static_assert(sizeof(Vz_TRIGGERS8_T) == 120, "record size");
static_assert(sizeof(Vz_TRIGGERCOUNTER_136_T) == 136 && offsetof(Vz_TRIGGERCOUNTER_136_T, control_a) == 124 &&
                  offsetof(Vz_TRIGGERCOUNTER_136_T, control_b) == 128 &&
                  offsetof(Vz_TRIGGERCOUNTER_136_T, control_c) == 132,
              "record layout");
static_assert(sizeof(Vz_TRIGGERCOUNTER_112_T) == 112 && offsetof(Vz_TRIGGERCOUNTER_112_T, pattern) == 36 &&
                  offsetof(Vz_TRIGGERCOUNTER_112_T, pattern_length) == 100 &&
                  offsetof(Vz_TRIGGERCOUNTER_112_T, trigger_enable) == 108,
              "record layout");
static_assert(sizeof(Vz_STREAMCOUNTER_T) == 1080 && offsetof(Vz_STREAMCOUNTER_T, entries) == 8 &&
                  offsetof(Vz_STREAMCOUNTER_T, counter_dword_a) == 44 && offsetof(Vz_STREAMCOUNTER_T, table_a) == 56 &&
                  offsetof(Vz_STREAMCOUNTER_T, table_b) == 568,
              "record layout");
static_assert(sizeof(Vz_RXCAPTURE_54_T) == 54 && offsetof(Vz_RXCAPTURE_54_T, mask_bytes) == 44 &&
                  offsetof(Vz_RXCAPTURE_54_T, cap_word_a) == 50 && offsetof(Vz_RXCAPTURE_54_T, cap_byte_d) == 53,
              "record layout");
static_assert(sizeof(Vz_RXCAPTURE_61_T) == 61 && offsetof(Vz_RXCAPTURE_61_T, cap_word_a) == 57 &&
                  offsetof(Vz_RXCAPTURE_61_T, cap_word_b) == 59,
              "record layout");
static_assert(sizeof(Vz_RXCAPTURE_140_T) == 140 && offsetof(Vz_RXCAPTURE_140_T, cap_word_a) == 124 &&
                  offsetof(Vz_RXCAPTURE_140_T, capture_flags) == 128 && offsetof(Vz_RXCAPTURE_140_T, cap_byte_a) == 132 &&
                  offsetof(Vz_RXCAPTURE_140_T, cap_dword) == 136,
              "record layout");
static_assert(sizeof(Vz_RXCAPTURE_116_T) == 116 && offsetof(Vz_RXCAPTURE_116_T, cap_word_a) == 108 &&
                  offsetof(Vz_RXCAPTURE_116_T, capture_flags) == 112,
              "record layout");
static_assert(sizeof(Vz_RXFILTER_34_T) == 34 && sizeof(Vz_RXFILTER_104_T) == 104, "record size");
static_assert(sizeof(Vz_BERTCHECK_T) == 8, "record size");
static_assert(sizeof(Vz_PING_T) == 14 && sizeof(Vz_PING_22_T) == 22 && offsetof(Vz_PING_22_T, ping_dword_b) == 18,
              "record layout");
static_assert(sizeof(Vz_AUTOARP_T) == 22 && offsetof(Vz_AUTOARP_T, mac_address) == 16, "record layout");
static_assert(sizeof(Vz_DOWNLOAD_T) == 104, "record size");

// The argument bytes of an export taking chassis, slot and port and one record, each in
// slots of 4 bytes.
#define QOAPI_VZ_ARGUMENT_BYTES(T) (12 + (sizeof(T) + 3) / 4 * 4)
// Each record is rounded up to whole 4-byte slots, and 12 is added for chassis, slot and port. For
// Vz_FILLTXPKT_T, 1705 + 3 = 1708, divided by 4 and multiplied again stays 1708, and with 12 it
// makes 1720. The division must come first, since it is the integer division that does the
// rounding.
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKT_T) == 1720 && QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKTEXT_T) == 1832 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKTGRP_T) == 644 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKTGRP2_T) == 684 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKTSTR_T) == 1760 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKT10G_T) == 1876 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_FILLTXPKT10GX_T) == 1880,
              "transmit-stream argument bytes");
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_SETRXXTRAILER_T) == 24 && QOAPI_VZ_ARGUMENT_BYTES(Vz_SETRXXTRAILER3_T) == 32 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_SETUPGROUP_T) == 40 && QOAPI_VZ_ARGUMENT_BYTES(Vz_NICMODESEND_T) == 1536,
              "control and group argument bytes");
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_SETUPRAPIDMATRIX_T) == 180 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_SETUPSMARTMATRIX_T) == 2068 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_SETUPRAPIDMATRIXCTRL_T) == 44 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_MATRIXCOUNTERMAP_T) == 84,
              "matrix argument bytes");
// Rounding hides small differences: the 6-byte Vz_LOOPBACK_T and the 8-byte Vz_DBGREAD_T both give
// 8 + 12 = 20. These sums therefore complement the exact size checks above and do not replace
// them.
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_DBGREAD_T) == 20 && QOAPI_VZ_ARGUMENT_BYTES(Vz_DBGWRITE_T) == 28 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_PHY_T) == 24 && QOAPI_VZ_ARGUMENT_BYTES(Vz_LOOPBACK_T) == 20 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_AUTOMDIX_T) == 20 && QOAPI_VZ_ARGUMENT_BYTES(Vz_UDFSEED_T) == 20,
              "port argument bytes");
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_TRIGGERCOUNTER_56_T) == 68 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_TRIGGERCOUNTER_32_T) == 44 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_TRIGGERCOUNTER_96_T) == 108 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_TRIGGERCOUNTER_136_T) == 148 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_TRIGGERCOUNTER_112_T) == 124 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_STREAMCOUNTER_T) == 1092,
              "counter argument bytes");
// The 61-byte capture record shows the effect of an odd size: it takes 64 bytes in slots and 76
// with the three leading arguments.
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_RXCAPTURE_54_T) == 68 && QOAPI_VZ_ARGUMENT_BYTES(Vz_RXCAPTURE_61_T) == 76 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_RXCAPTURE_140_T) == 152 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_RXCAPTURE_116_T) == 128 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_RXFILTER_34_T) == 48 && QOAPI_VZ_ARGUMENT_BYTES(Vz_RXFILTER_104_T) == 116 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_BERTCHECK_T) == 20,
              "capture argument bytes");
static_assert(QOAPI_VZ_ARGUMENT_BYTES(Vz_PING_T) == 28 && QOAPI_VZ_ARGUMENT_BYTES(Vz_PING_22_T) == 36 &&
                  QOAPI_VZ_ARGUMENT_BYTES(Vz_AUTOARP_T) == 36 && QOAPI_VZ_ARGUMENT_BYTES(Vz_DOWNLOAD_T) == 116,
              "ping, ARP and download argument bytes");
#undef QOAPI_VZ_ARGUMENT_BYTES
#endif

// ---- Operation lists ----------------------------------------------------------------------
// OP(model, operation, implementation, parameters, arguments); implementation is the body in
// qo::api::vz that takes the family's row first.
#define QOAPI_VZ_PORT uint16_t chassis, uint8_t slot, uint8_t port
// The parameter and argument lists are wrapped in parentheses so that their commas do not split
// them into further macro arguments. QOAPI_VZ_DECLARE puts the first list straight after the
// function name; the second has the matching names for a call.
#define QOAPI_VZ_OP0(m, OP, name, impl) OP(m, name, impl, (QOAPI_VZ_PORT), (chassis, slot, port))
// The single extra parameter is called value in both lists, whatever its type, and a record type
// makes it a by-value copy. The argument list repeats the names used in the parameter list, so a
// renamed parameter has to be changed in both.
#define QOAPI_VZ_OP1(m, OP, name, impl, type) \
  OP(m, name, impl, (QOAPI_VZ_PORT, type value), (chassis, slot, port, value))
// The two extra parameters are numbered in the order of the types, so exchanging type1 and type2
// in an entry changes the signature that callers see.
#define QOAPI_VZ_OP2(m, OP, name, impl, type1, type2) \
  OP(m, name, impl, (QOAPI_VZ_PORT, type1 value1, type2 value2), (chassis, slot, port, value1, value2))

// Offered by all thirteen families in the same form.
#define QOAPI_VZ_COMMON(m, OP)                                                          \
  QOAPI_VZ_OP0(m, OP, BoardStatus, BoardStatus)                                         \
  QOAPI_VZ_OP0(m, OP, ClearCounterStatistics, ClearCounterStatistics)                   \
  QOAPI_VZ_OP0(m, OP, LinkStatus, LinkStatus)                                           \
  QOAPI_VZ_OP1(m, OP, MediaType, MediaType, uint32_t)                                   \
  QOAPI_VZ_OP1(m, OP, PauseControl, PauseControl, uint32_t)                             \
  QOAPI_VZ_OP0(m, OP, PauseTxPkt, PauseTxPkt)                                           \
  QOAPI_VZ_OP0(m, OP, ReadCounterStatistics, ReadCounterStatistics)                     \
  QOAPI_VZ_OP0(m, OP, ResumeTxPkt, ResumeTxPkt)                                         \
  QOAPI_VZ_OP1(m, OP, StartAutoARPReply, StartAutoARPReply, Vz_AUTOARP_T)               \
  QOAPI_VZ_OP1(m, OP, StartCounterStatistics, StartCounterStatistics, uint32_t)         \
  QOAPI_VZ_OP1(m, OP, StartTxPkt, StartTxPkt, uint32_t)                                 \
  QOAPI_VZ_OP0(m, OP, StopAutoARPReply, StopAutoARPReply)                               \
  QOAPI_VZ_OP0(m, OP, StopCounterStatistics, StopCounterStatistics)                     \
  QOAPI_VZ_OP0(m, OP, StopTriggerCounter, StopTriggerCounter)                           \
  QOAPI_VZ_OP0(m, OP, StopTxPkt, StopTxPkt)

// PHY access by register (A1, A2, A3) or by record (A4).
#define QOAPI_VZ_PHY_REGISTER(m, OP)                             \
  QOAPI_VZ_OP1(m, OP, ReadPhy, ReadPhy, uint16_t)                \
  QOAPI_VZ_OP2(m, OP, WritePhy, WritePhy, uint16_t, uint16_t)
// The operation names equal those of QOAPI_VZ_PHY_REGISTER while the parameters differ. A family
// may therefore include only one of the two lists; with both, the same C function would be
// declared with two signatures.
#define QOAPI_VZ_PHY_RECORD(m, OP)                  \
  QOAPI_VZ_OP1(m, OP, ReadPhy, ReadPhy, Vz_PHY_T)   \
  QOAPI_VZ_OP1(m, OP, WritePhy, WritePhy, Vz_PHY_T)

// Included by Vz5937, Vz5937G and the A3 and A4 lists, but not by Vz5535 or A2. That is why it is
// kept apart from the common list and from QOAPI_VZ_A1.
#define QOAPI_VZ_STREAM_COUNTERS(m, OP)                                        \
  QOAPI_VZ_OP1(m, OP, SetStreamCounter, SetStreamCounter, Vz_STREAMCOUNTER_T)  \
  QOAPI_VZ_OP1(m, OP, StartStreamCounter, StartStreamCounter, uint32_t)        \
  QOAPI_VZ_OP0(m, OP, StopStreamCounter, StopStreamCounter)                    \
  QOAPI_VZ_OP0(m, OP, ReadStreamCounter, ReadStreamCounter)                    \
  QOAPI_VZ_OP0(m, OP, ClearAllStreamCounter, ClearAllStreamCounter)

// Trailer, time stamp, loopback and capture of A1, A3 and A4.
#define QOAPI_VZ_TRAILER_AND_CAPTURE(m, OP)                       \
  QOAPI_VZ_OP1(m, OP, SetLoopBack, SetLoopBack, Vz_LOOPBACK_T)    \
  QOAPI_VZ_OP1(m, OP, SetTimeStamp, SetTimeStamp, uint32_t)       \
  QOAPI_VZ_OP0(m, OP, GetRxXTrailer, GetRxXTrailer)               \
  QOAPI_VZ_OP0(m, OP, StopRxCapture, StopRxCapture)

// A1: Vz5535, Vz5937, Vz5937G.
#define QOAPI_VZ_A1(m, OP)                                               \
  QOAPI_VZ_COMMON(m, OP)                                                 \
  QOAPI_VZ_PHY_REGISTER(m, OP)                                           \
  QOAPI_VZ_TRAILER_AND_CAPTURE(m, OP)                                    \
  QOAPI_VZ_OP1(m, OP, DBGRead, DbgRead, Vz_DBGREAD_T)                    \
  QOAPI_VZ_OP1(m, OP, SetRxXTrailer, SetRxXTrailer, Vz_SETRXXTRAILER_T)  \
  QOAPI_VZ_OP1(m, OP, Ping, Ping, Vz_PING_T)
// The group list holds what the three A1 families share, and the entries added here are those
// whose record differs within the group. StopTriggerCounter and StopRxCapture need no record and
// so come from the shared lists, although their start operations stand here.
#define QOAPI_VZ_OPS_Vz5535(m, OP)                                                \
  QOAPI_VZ_A1(m, OP)                                                              \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKT_T)                       \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_56_T) \
  QOAPI_VZ_OP1(m, OP, StartRxCapture, StartRxCapture, Vz_RXCAPTURE_54_T)
#define QOAPI_VZ_OPS_Vz5937(m, OP)                                                \
  QOAPI_VZ_A1(m, OP)                                                              \
  QOAPI_VZ_STREAM_COUNTERS(m, OP)                                                 \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKTEXT_T)                    \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_56_T) \
  QOAPI_VZ_OP1(m, OP, StartRxCapture, StartRxCapture, Vz_RXCAPTURE_61_T)
// The model name is passed on, so the list is that of Vz5937 but the functions are named after
// Vz5937G, for example Qo_Vz5937G_FillTxPkt. A change to the Vz5937 list reaches both families.
#define QOAPI_VZ_OPS_Vz5937G(m, OP) QOAPI_VZ_OPS_Vz5937(m, OP)

// A2: Vz55L6, Vz59L0, Vz59L0G.
#define QOAPI_VZ_A2(m, OP)                                               \
  QOAPI_VZ_COMMON(m, OP)                                                 \
  QOAPI_VZ_PHY_REGISTER(m, OP)                                           \
  QOAPI_VZ_OP1(m, OP, DBGRead, DbgRead, Vz_DBGREAD_T)                    \
  QOAPI_VZ_OP1(m, OP, DBGWrite, DbgWrite, Vz_DBGWRITE_T)                 \
  QOAPI_VZ_OP0(m, OP, SetAlarm, SetAlarm)                                \
  QOAPI_VZ_OP0(m, OP, Disconnect, Disconnect)                            \
  QOAPI_VZ_OP1(m, OP, SetRxXtrail, SetRxXTrailer, Vz_SETRXXTRAILER_T)    \
  QOAPI_VZ_OP0(m, OP, GetRxXtrail, GetRxXTrailer)                        \
  QOAPI_VZ_OP0(m, OP, StopRxFilter, StopRxCapture)                       \
  QOAPI_VZ_OP1(m, OP, SetupGroup, SetupGroup, Vz_SETUPGROUP_T)           \
  QOAPI_VZ_OP2(m, OP, SetTimeStampID, SetTimeStampId, QO_SYS_SIMPLE_TYPE_T, uint32_t) \
  QOAPI_VZ_OP2(m, OP, NICMODESET, NicModeSet, QO_SYS_SIMPLE_TYPE_T, uint32_t)         \
  QOAPI_VZ_OP1(m, OP, NICMODESEND, NicModeSend, Vz_NICMODESEND_T)        \
  QOAPI_VZ_OP0(m, OP, GetGroupID, GetGroupId)                            \
  QOAPI_VZ_OP1(m, OP, Ping, Ping, Vz_PING_T)
// The name and the implementation of an entry can differ in A2: SetRxXtrail leads to SetRxXTrailer
// and StopRxFilter to StopRxCapture. Only the operation name shows in the exported function, so
// its spelling must be kept even where the implementation is spelled otherwise.
#define QOAPI_VZ_OPS_Vz55L6(m, OP)                                                \
  QOAPI_VZ_A2(m, OP)                                                              \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKTGRP_T)                    \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_32_T) \
  QOAPI_VZ_OP1(m, OP, StartRxFilter, StartRxFilter, Vz_RXFILTER_34_T)
// This smaller list serves as the base, and Vz59L0 adds LEDTest to it. An entry placed here
// appears in both families; one meant for Vz59L0 alone belongs in its own list.
#define QOAPI_VZ_OPS_Vz59L0G(m, OP)                                               \
  QOAPI_VZ_A2(m, OP)                                                              \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKTGRP2_T)                   \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_96_T) \
  QOAPI_VZ_OP1(m, OP, StartRxFilter, StartRxFilter, Vz_RXFILTER_104_T)            \
  QOAPI_VZ_OP1(m, OP, SetUDFRandomSeed, SetUdfRandomSeed, Vz_UDFSEED_T)
// LEDTest(type, delay): the media-type command, then a pause of `delay` milliseconds as given.
#define QOAPI_VZ_OPS_Vz59L0(m, OP) \
  QOAPI_VZ_OPS_Vz59L0G(m, OP)      \
  QOAPI_VZ_OP2(m, OP, LEDTest, LedTest, uint32_t, uint32_t)

// A3: Vz55R0, Vz55R0F, Vz59R5, Vz59R5G.
#define QOAPI_VZ_A3(m, OP)                                                        \
  QOAPI_VZ_COMMON(m, OP)                                                          \
  QOAPI_VZ_PHY_REGISTER(m, OP)                                                    \
  QOAPI_VZ_TRAILER_AND_CAPTURE(m, OP)                                             \
  QOAPI_VZ_STREAM_COUNTERS(m, OP)                                                 \
  QOAPI_VZ_OP1(m, OP, DBGRead, DbgRead, Vz_DBGREAD_T)                             \
  QOAPI_VZ_OP1(m, OP, SetRxXTrailer, SetRxXTrailer, Vz_SETRXXTRAILER3_T)          \
  QOAPI_VZ_OP1(m, OP, Ping, Ping, Vz_PING_22_T)                                   \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKTSTR_T)                    \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_136_T) \
  QOAPI_VZ_OP1(m, OP, StartRxCapture, StartRxCapture, Vz_RXCAPTURE_140_T)         \
  QOAPI_VZ_OP1(m, OP, StopRxCaptureNext, StopRxCaptureNext, uint32_t)             \
  QOAPI_VZ_OP1(m, OP, SetBERTReceivedCheck, SetBertReceivedCheck, Vz_BERTCHECK_T)
// SetAutoMdix is offered by Vz55R0 alone; the other three A3 families use the group list
// unchanged.
#define QOAPI_VZ_OPS_Vz55R0(m, OP) \
  QOAPI_VZ_A3(m, OP)               \
  QOAPI_VZ_OP1(m, OP, SetAutoMdix, SetAutoMdix, Vz_AUTOMDIX_T)
#define QOAPI_VZ_OPS_Vz55R0F(m, OP) QOAPI_VZ_A3(m, OP)
#define QOAPI_VZ_OPS_Vz59R5(m, OP) QOAPI_VZ_A3(m, OP)
#define QOAPI_VZ_OPS_Vz59R5G(m, OP) QOAPI_VZ_A3(m, OP)

// A4: Vz56L7, Vz56L7A, Vz56L7CX0.
#define QOAPI_VZ_A4(m, OP)                                                        \
  QOAPI_VZ_COMMON(m, OP)                                                          \
  QOAPI_VZ_PHY_RECORD(m, OP)                                                      \
  QOAPI_VZ_TRAILER_AND_CAPTURE(m, OP)                                             \
  QOAPI_VZ_STREAM_COUNTERS(m, OP)                                                 \
  QOAPI_VZ_OP1(m, OP, DbgRead, DbgRead, Vz_DBGREAD_T)                             \
  QOAPI_VZ_OP1(m, OP, SetRxXTrailer, SetRxXTrailer, Vz_SETRXXTRAILER_T)           \
  QOAPI_VZ_OP1(m, OP, Ping, Ping, Vz_PING_T)                                      \
  QOAPI_VZ_OP1(m, OP, StartTriggerCounter, StartTriggerCounter, Vz_TRIGGERCOUNTER_112_T) \
  QOAPI_VZ_OP1(m, OP, StartRxCapture, StartRxCapture, Vz_RXCAPTURE_116_T)         \
  QOAPI_VZ_OP1(m, OP, SetBERTReceivedCheck, SetBertReceivedCheck, uint32_t)      \
  QOAPI_VZ_OP0(m, OP, GetGroupID, GetGroupId)
// FillTxPkt is kept out of the A4 list because of this family: it takes the longer
// Vz_FILLTXPKT10GX_T, while Vz56L7CX0 and Vz56L7A take Vz_FILLTXPKT10G_T. A4 also spells its
// register read DbgRead, where the other groups export DBGRead.
#define QOAPI_VZ_OPS_Vz56L7(m, OP) \
  QOAPI_VZ_A4(m, OP)               \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKT10GX_T)
#define QOAPI_VZ_OPS_Vz56L7CX0(m, OP) \
  QOAPI_VZ_A4(m, OP)                  \
  QOAPI_VZ_OP1(m, OP, FillTxPkt, FillTxPkt, Vz_FILLTXPKT10G_T)
// Everything of Vz56L7CX0 is taken over, FillTxPkt included, and the matrix operations are added.
// The RM_ entries stand beside the ordinary start, stop and counter operations instead of
// replacing them, so this family has both StartTxPkt and RM_StartTxPkt.
#define QOAPI_VZ_OPS_Vz56L7A(m, OP)                                                       \
  QOAPI_VZ_OPS_Vz56L7CX0(m, OP)                                                           \
  QOAPI_VZ_OP1(m, OP, SetMatrixMode, SetMatrixMode, uint32_t)                             \
  QOAPI_VZ_OP1(m, OP, SetupRapidMatrix, SetupRapidMatrix, Vz_SETUPRAPIDMATRIX_T)          \
  QOAPI_VZ_OP1(m, OP, SetupRapidMatrixCtrl, SetupRapidMatrixCtrl, Vz_SETUPRAPIDMATRIXCTRL_T) \
  QOAPI_VZ_OP1(m, OP, SetupSmartMatrix, SetupSmartMatrix, Vz_SETUPSMARTMATRIX_T)          \
  QOAPI_VZ_OP0(m, OP, RM_StartTxPkt, RmStartTxPkt)                                        \
  QOAPI_VZ_OP0(m, OP, RM_StopTxPkt, RmStopTxPkt)                                          \
  QOAPI_VZ_OP0(m, OP, RM_PauseTxPkt, RmPauseTxPkt)                                        \
  QOAPI_VZ_OP0(m, OP, RM_ResumeTxPkt, RmResumeTxPkt)                                      \
  QOAPI_VZ_OP1(m, OP, RM_StartCounterStatistics, RmStartCounterStatistics, uint32_t)      \
  QOAPI_VZ_OP0(m, OP, RM_StopCounterStatistics, RmStopCounterStatistics)                  \
  QOAPI_VZ_OP0(m, OP, RM_ClearCounterStatistics, RmClearCounterStatistics)                \
  QOAPI_VZ_OP1(m, OP, RM_SetCounterStatisticsMap, RmSetCounterStatisticsMap, Vz_MATRIXCOUNTERMAP_T)

// X receives only the model name. A name added here also needs a QOAPI_VZ_OPS_ list with the same
// ending, because QOAPI_VZ_DECLARE_FAMILY joins the two; without it the join gives an unknown name
// and the build stops.
#define QOAPI_VZ_FAMILIES(X) \
  X(Vz5535) X(Vz5937) X(Vz5937G) X(Vz55L6) X(Vz59L0) X(Vz59L0G) X(Vz55R0) X(Vz55R0F) X(Vz59R5) X(Vz59R5G) \
  X(Vz56L7) X(Vz56L7A) X(Vz56L7CX0)

// The raw media-type variant, Qo_DUV_<model>_MediaType: type and advert_mask are the low 16
// bits of their arguments.
#define QOAPI_VZ_DUV_FAMILIES(X) X(Vz5535) X(Vz5937) X(Vz5937G) X(Vz55R0) X(Vz55R0F) X(Vz59R5) X(Vz59R5G)

// Firmware (and FPGA) downloads of every Vz module family: X(model, list). The port must be
// this client's (else nothing is sent); its card type is not tested.
#define QOAPI_VZ_DL_FW(m, OP) QOAPI_VZ_OP1(m, OP, DownLoadFW, DownLoadFW, Vz_DOWNLOAD_T)
// The firmware entry is reused, so a family with both downloads exports DownLoadFW and
// DownLoadFPGA with the same record. The image kind is told by the function and not by a field of
// the record.
#define QOAPI_VZ_DL_FW_FPGA(m, OP) \
  QOAPI_VZ_DL_FW(m, OP) QOAPI_VZ_OP1(m, OP, DownLoadFPGA, DownLoadFPGA, Vz_DOWNLOAD_T)
// Each entry carries the name of the list to expand, which lets Vz5WL7 offer firmware only. The
// thirteen traffic families are repeated here because their own lists have no downloads, and the
// other models appear in this list alone.
#define QOAPI_VZ_DOWNLOAD_FAMILIES(X)                                                                         \
  X(Vz5535, QOAPI_VZ_DL_FW_FPGA) X(Vz5937, QOAPI_VZ_DL_FW_FPGA) X(Vz5937G, QOAPI_VZ_DL_FW_FPGA)               \
  X(Vz55L6, QOAPI_VZ_DL_FW_FPGA) X(Vz59L0, QOAPI_VZ_DL_FW_FPGA) X(Vz59L0G, QOAPI_VZ_DL_FW_FPGA)               \
  X(Vz55R0, QOAPI_VZ_DL_FW_FPGA) X(Vz55R0F, QOAPI_VZ_DL_FW_FPGA) X(Vz59R5, QOAPI_VZ_DL_FW_FPGA)               \
  X(Vz59R5G, QOAPI_VZ_DL_FW_FPGA) X(Vz56L7, QOAPI_VZ_DL_FW_FPGA) X(Vz56L7A, QOAPI_VZ_DL_FW_FPGA)              \
  X(Vz56L7CX0, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE7A_28, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE5, QOAPI_VZ_DL_FW_FPGA)         \
  X(Vz5LE5A_53, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE5A_98, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE5A_08, QOAPI_VZ_DL_FW_FPGA)    \
  X(Vz5LE5T_53, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE5T_98, QOAPI_VZ_DL_FW_FPGA) X(Vz5LE5T_08, QOAPI_VZ_DL_FW_FPGA)    \
  X(Vz5WL7, QOAPI_VZ_DL_FW)

// ---- Declarations -----------------------------------------------------------------------
#define QOAPI_VZ_DECLARE(model, name, implementation, params, args) QOAPI_EXPORT uint32_t Qo_##model##_##name params;
// Joining with ## uses the model name as written to find the list, and the same name is passed in
// again to build the function names. For Vz5535 this expands QOAPI_VZ_OPS_Vz5535 with
// QOAPI_VZ_DECLARE as its OP.
#define QOAPI_VZ_DECLARE_FAMILY(model) QOAPI_VZ_OPS_##model(model, QOAPI_VZ_DECLARE)
// These functions are declared outside the operation lists, because their name has DUV before the
// model and they take two values where the listed MediaType takes one. A family can thus have
// both, such as Qo_Vz5535_MediaType and Qo_DUV_Vz5535_MediaType.
#define QOAPI_VZ_DECLARE_DUV(model) \
  QOAPI_EXPORT uint32_t Qo_DUV_##model##_MediaType(QOAPI_VZ_PORT, uint32_t type, uint32_t advert_mask);
// LIST arrives as a bare macro name and is expanded only once the parentheses follow it here. That
// is how one macro serves both download lists.
#define QOAPI_VZ_DECLARE_DOWNLOADS(model, LIST) LIST(model, QOAPI_VZ_DECLARE)
// The prototypes are produced here, so the lists and the declaring macros must all be defined
// above. QOAPI_EXPORT has to be defined by then as well, since each generated line starts with it.
// The declaring macros are removed afterwards, while the lists remain and can be expanded again
// with another OP.
QOAPI_VZ_FAMILIES(QOAPI_VZ_DECLARE_FAMILY)
QOAPI_VZ_DUV_FAMILIES(QOAPI_VZ_DECLARE_DUV)
QOAPI_VZ_DOWNLOAD_FAMILIES(QOAPI_VZ_DECLARE_DOWNLOADS)
#undef QOAPI_VZ_DECLARE_DOWNLOADS
#undef QOAPI_VZ_DECLARE_DUV
#undef QOAPI_VZ_DECLARE_FAMILY
#undef QOAPI_VZ_DECLARE
