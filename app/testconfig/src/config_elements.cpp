/*
 * Holds the tables that tie a configuration file's element names to the record fields behind them.
 * A row carries a name and, for record fields, the functions that write the field as text, read it
 * back and set its default, so code walking a table needs no knowledge of single fields. Most rows
 * are generated from a member pointer by the templates at the top; fields with their own text form
 * or default get handwritten functions. The tables are constant, and the accessors at the end hand
 * out views of them.
 */
#include "qo/testconfig/config_elements.h"

#include <array>
#include <cstdio>
#include <type_traits>

#include "qo/model/address_text.h"
#include "qo/model/hex_text.h"
#include "qo/testconfig/value_text.h"

namespace qo::testconfig {

namespace {

using model::PortCountKind;

// Chooses the text conversion of a field. Flag differs from Int only in reading; both are written
// as a number.
enum class Form { Int, Real, UInt64, Flag };

// Splits a member pointer's type into its record and field types, so a table row has to name only
// the member. For &TestConfig::Duration, Class is TestConfig and Field is the declared type of
// Duration.
template <class T>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
  using Field = F;
};
template <auto M>
using ClassOf = typename MemberOf<decltype(M)>::Class;
template <auto M>
using FieldOf = typename MemberOf<decltype(M)>::Field;

// The member is a template argument rather than a runtime one, so each instance is an ordinary
// function whose address fits in a table row. The record type is deduced from the member pointer.
template <auto M, Form form>
std::string WriteField(const ClassOf<M>& record) {
  if constexpr (form == Form::Real) {
    return RealText(record.*M);
  } else if constexpr (form == Form::UInt64) {
    return UInt64Text(record.*M);
  } else {
    // Int and Flag both arrive here. Widening first lets fields of different integer widths share
    // one conversion.
    return IntText(static_cast<std::int64_t>(record.*M));
  }
}

// Counterpart of WriteField; a row made by Field uses the same form for both, which keeps the
// written text and the reader in step. The conversions come from value_text.h, so what malformed
// text yields is decided there and not here.
template <auto M, Form form>
void ReadField(ClassOf<M>& record, std::string_view text) {
  using F = FieldOf<M>;
  if constexpr (form == Form::Real) {
    record.*M = TextToReal(text);
  } else if constexpr (form == Form::UInt64) {
    record.*M = TextToUInt64(text);
  } else if constexpr (form == Form::Flag) {
    record.*M = TextToFlag(text);
  } else {
    record.*M = static_cast<F>(TextToInt(text));  // the field keeps the integer's low bits
  }
}

// The record type's own default for the field.
template <auto M>
void SetTypeDefault(ClassOf<M>& record) {
  // Taken from a freshly built record, so a changed initialiser in the record type changes this
  // default as well, with no second copy to update.
  record.*M = ClassOf<M>{}.*M;
}

// For a default that is fixed by the table row instead of the record type; `master`, for example,
// gets 1 this way.
template <auto M, auto Value>
void SetValue(ClassOf<M>& record) {
  record.*M = Value;
}

// Builds the usual row. The type default is attached whatever the read rule is; a row that needs
// another default, or a different form for reading than for writing, is spelled out as an
// ElementRule instead.
template <auto M, Form form>
constexpr ElementRule<ClassOf<M>> Field(const char* name, ReadRule rule, bool throughputOnly = false) {
  return {name, &WriteField<M, form>, &ReadField<M, form>, rule, &SetTypeDefault<M>, throughputOnly};
}

// ---- port elements ----

using model::PortInfo_T;
constexpr ReadRule kPlain = ReadRule::Plain;
constexpr ReadRule kDefault = ReadRule::WithDefault;

std::string WriteMac(const PortInfo_T& p) { return p.SMAC.ToString(0); }
void ReadMac(PortInfo_T& p, std::string_view text) { model::MacTextToBytes(p.SMAC, std::string(text)); }

// The LLC header is constant: the text is the same for every port, reading ignores it, and SetLlc
// stores the matching bytes AA, AA and 03. The text and SetLlc must be changed together.
std::string WriteLlc(const PortInfo_T&) { return "AAAA03"; }
void ReadNothing(PortInfo_T&, std::string_view) {}
void SetLlc(PortInfo_T& p) {
  p.LLC_DSAP = 0xAA;
  p.LLC_SSAP = 0xAA;
  p.LLC_Control = 3;
}

// Two bytes become four hexadecimal digits with leading zeros: 0x08 and 0x00 give "0800". The
// zeros matter because ReadTypeLen splits the text by position.
std::string WriteTypeLen(const PortInfo_T& p) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", p.TypeLen[0], p.TypeLen[1]);
  return text;
}
// Each pair of characters read as a hexadecimal number up to its first non-digit.
std::uint8_t HexPairValue(std::string_view pair) {
  // "86" gives 8 * 16 + 6 = 134, while "8x" stops after the first digit and gives 8. Empty text,
  // or text starting with a non-digit, gives 0. Callers pass at most two characters, so the result
  // fits in a byte.
  int value = 0;
  for (char c : pair) {
    const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit) break;
    value = value * 16 + model::HexDigitValue(c);
  }
  return static_cast<std::uint8_t>(value);
}
void ReadTypeLen(PortInfo_T& p, std::string_view text) {
  p.TypeLen[0] = HexPairValue(text.substr(0, 2));
  // The length check keeps substr from throwing when the text has fewer than two characters; the
  // second byte is then 0. "86DD" gives 0x86 and 0xDD, and "080" gives 0x08 and 0.
  p.TypeLen[1] = text.size() > 2 ? HexPairValue(text.substr(2, 2)) : 0;
}

// One pair of functions serves the port's address, gateway and mask; the member to use is the
// template argument.
template <model::IPv4Addr PortInfo_T::*M>
std::string WriteIPv4(const PortInfo_T& p) {
  return (p.*M).ToString(0);
}
template <model::IPv4Addr PortInfo_T::*M>
void ReadIPv4(PortInfo_T& p, std::string_view text) {
  (p.*M).FromString(std::string(text));
}
template <model::IPv6Addr PortInfo_T::*M>
std::string WriteIPv6(const PortInfo_T& p) {
  return (p.*M).ToString(0);
}
// The IPv6 address and gateway share this reader. MASK_v6 does not: it is a plain integer in the
// table.
template <model::IPv6Addr PortInfo_T::*M>
void ReadIPv6(PortInfo_T& p, std::string_view text) {
  model::IPv6TextToGroups(p.*M, std::string(text));
}

// An empty alias is written as "0", and "0" reads back as empty.
std::string WriteAlias(const PortInfo_T& p) { return p.Alias.empty() ? "0" : p.Alias; }
void ReadAlias(PortInfo_T& p, std::string_view text) { p.Alias = text == "0" ? std::string() : std::string(text); }

// Only the low eight bits are kept, so a converted value of 257 is stored as 1.
void ReadMdix(PortInfo_T& p, std::string_view text) { p.MDI_X = static_cast<std::uint8_t>(TextToInt(text)); }

// Narrowed to 16 bits: a converted value of 65536 is stored as 0.
void ReadUdpPort(PortInfo_T& p, std::string_view text) { p.UDP_Port = static_cast<std::uint16_t>(TextToMagnitude(text)); }

// Values above 1 are steps that only some card types know; elsewhere they mean "enabled".
void ReadElongatedCtrl(PortInfo_T& p, std::string_view text) {
  const auto value = static_cast<std::uint8_t>(TextToMagnitude(text));
  // Depends on Cardtype already being in the record, so the card type has to be read before this
  // element.
  const model::CardTypeInfo* info = model::FindCardType(p.Cardtype);
  // A value of 3 stays 3 on a card type with fine control and becomes 1 on others, including card
  // types the lookup does not find. 0 and 1 pass unchanged everywhere.
  p.ElongatedCtrl = value > 1 && (info == nullptr || !info->fineElongatedCtrl) ? 1 : value;
}

// Keep Cardtype ahead of ElongatedCtrl, whose reader looks the card type up in the same record.
// Rows with a null default setter use the Plain rule, so giving one of them the WithDefault rule
// calls for a setter too. `master` is read as a flag but written as its number, and it defaults to
// 1, as does ElongatedCtrl, while UDP_port defaults to 0.
const std::array kPortElements = {
    Field<&PortInfo_T::Chassis_ID, Form::Int>("Chassis_ID", kPlain),
    Field<&PortInfo_T::Board_ID, Form::Int>("Board_ID", kPlain),
    Field<&PortInfo_T::Port_ID, Form::Int>("Port_ID", kPlain),
    Field<&PortInfo_T::Rate, Form::Int>("Rate", kPlain),
    Field<&PortInfo_T::Duplex, Form::Int>("Duplex", kPlain),
    Field<&PortInfo_T::Cardtype, Form::Int>("Cardtype", kPlain),
    Field<&PortInfo_T::Protocol, Form::Int>("Protocol", kPlain),
    ElementRule<PortInfo_T>{"SMAC", &WriteMac, &ReadMac, kPlain, nullptr},
    Field<&PortInfo_T::flowcontrol, Form::Flag>("flowcontrol", kPlain),
    Field<&PortInfo_T::autonegotiation, Form::Flag>("autonegotiation", kPlain),
    ElementRule<PortInfo_T>{"master", &WriteField<&PortInfo_T::master, Form::Int>,
                            &ReadField<&PortInfo_T::master, Form::Flag>, kDefault,
                            &SetValue<&PortInfo_T::master, std::uint8_t{1}>},
    ElementRule<PortInfo_T>{"MDI_X", &WriteField<&PortInfo_T::MDI_X, Form::Int>, &ReadMdix, kPlain, nullptr},
    Field<&PortInfo_T::SFP_Mode, Form::Int>("SFP_Mode", kPlain),
    Field<&PortInfo_T::Enable_VLAN, Form::Flag>("Enable_VLAN", kPlain),
    Field<&PortInfo_T::vlanpriority, Form::Int>("vlanpriority", kPlain),
    Field<&PortInfo_T::CFI, Form::Flag>("CFI", kPlain),
    Field<&PortInfo_T::Vlan_ID, Form::Int>("Vlan_ID", kPlain),
    Field<&PortInfo_T::Is8023Enable, Form::Flag>("Is8023Enable", kPlain),
    ElementRule<PortInfo_T>{"LLC", &WriteLlc, &ReadNothing, ReadRule::NotRead, &SetLlc},
    ElementRule<PortInfo_T>{"Type_Length", &WriteTypeLen, &ReadTypeLen, kPlain, nullptr},
    Field<&PortInfo_T::TTL, Form::Int>("TTL", kPlain),
    ElementRule<PortInfo_T>{"Addr_IPv4", &WriteIPv4<&PortInfo_T::Addr_IPv4>, &ReadIPv4<&PortInfo_T::Addr_IPv4>, kPlain,
                            nullptr},
    ElementRule<PortInfo_T>{"Gateway_IPv4", &WriteIPv4<&PortInfo_T::Gateway_IPv4>,
                            &ReadIPv4<&PortInfo_T::Gateway_IPv4>, kPlain, nullptr},
    ElementRule<PortInfo_T>{"MASK_v4", &WriteIPv4<&PortInfo_T::MASK_v4>, &ReadIPv4<&PortInfo_T::MASK_v4>, kPlain,
                            nullptr},
    ElementRule<PortInfo_T>{"Addr_IPv6", &WriteIPv6<&PortInfo_T::Addr_IPv6>, &ReadIPv6<&PortInfo_T::Addr_IPv6>, kPlain,
                            nullptr},
    ElementRule<PortInfo_T>{"Gateway_IPv6", &WriteIPv6<&PortInfo_T::Gateway_IPv6>,
                            &ReadIPv6<&PortInfo_T::Gateway_IPv6>, kPlain, nullptr},
    Field<&PortInfo_T::MASK_v6, Form::Int>("MASK_v6", kPlain),
    ElementRule<PortInfo_T>{"Alias", &WriteAlias, &ReadAlias, kPlain, nullptr},
    Field<&PortInfo_T::DHCP, Form::Flag>("DHCP", kPlain),
    ElementRule<PortInfo_T>{"UDP_port", &WriteField<&PortInfo_T::UDP_Port, Form::Int>, &ReadUdpPort, kDefault,
                            &SetValue<&PortInfo_T::UDP_Port, std::uint16_t{0}>},
    ElementRule<PortInfo_T>{"ElongatedCtrl", &WriteField<&PortInfo_T::ElongatedCtrl, Form::Int>, &ReadElongatedCtrl,
                            kDefault, &SetValue<&PortInfo_T::ElongatedCtrl, std::uint8_t{1}>},
};

// ---- benchmark records and custom entries ----

using model::TestConfig;

// Every row has a default, taken from TestConfig itself. The trailing `true` on Rate_Resolution
// and Value_Accept marks them as belonging to the throughput benchmark only.
const std::array kTestConfigElements = {
    Field<&TestConfig::Duration, Form::Int>("Duration", kDefault),
    Field<&TestConfig::Trail_Number, Form::Int>("Trail_Number", kDefault),
    Field<&TestConfig::Rate_Init, Form::Real>("Rate_Init", kDefault),
    Field<&TestConfig::Rate_Min, Form::Real>("Rate_Min", kDefault),
    Field<&TestConfig::Rate_Max, Form::Real>("Rate_Max", kDefault),
    Field<&TestConfig::Rate_Resolution, Form::Real>("Rate_Resolution", kDefault, true),
    Field<&TestConfig::Value_Accept, Form::UInt64>("Value_Accept", kDefault, true),
    Field<&TestConfig::FrameSize_Start, Form::Int>("FrameSize_Start", kDefault),
    Field<&TestConfig::FrameSize_Step, Form::Int>("FrameSize_Step", kDefault),
    Field<&TestConfig::FrameSize_Stop, Form::Int>("FrameSize_Stop", kDefault),
    Field<&TestConfig::Learn_Mode, Form::Int>("Learn_Mode", kDefault),
    Field<&TestConfig::Learn_Retry, Form::Int>("Learn_Retry", kDefault),
    Field<&TestConfig::DTAL, Form::Real>("DTAL", kDefault),
    Field<&TestConfig::DTAT, Form::Real>("DTAT", kDefault),
    Field<&TestConfig::Select_Custom, Form::Flag>("Select_Custom", kDefault),
    Field<&TestConfig::Select_Random, Form::Flag>("Select_Random", kDefault),
    Field<&TestConfig::Select_Bidirect, Form::Flag>("Select_Bidirect", kDefault),
    Field<&TestConfig::Select_Router, Form::Flag>("Select_Router", kDefault),
    Field<&TestConfig::Select_Nexthop, Form::Flag>("Select_Nexthop", kDefault),
};

using model::CustomLoadEntry;
using model::CustomThroughputEntry;

// A file without it gets the finest minimum, not the dialog's default.
void SetFinestMinRate(CustomThroughputEntry& entry) { entry.Min_Rate = 0.01; }

// Min_Rate is written out in full because its default is 0.01 and not the entry type's own.
// AcceptLoss_Rate is an unsigned 64-bit number despite its name, so it must not be given the Real
// form like its neighbours.
const std::array kCustomThroughputElements = {
    Field<&CustomThroughputEntry::Frame_Size, Form::Int>("Frame_Size", kDefault),
    Field<&CustomThroughputEntry::Initial_Rate, Form::Real>("Initial_Rate", kDefault),
    ElementRule<CustomThroughputEntry>{"Min_Rate", &WriteField<&CustomThroughputEntry::Min_Rate, Form::Real>,
                                       &ReadField<&CustomThroughputEntry::Min_Rate, Form::Real>, kDefault,
                                       &SetFinestMinRate},
    Field<&CustomThroughputEntry::Max_Rate, Form::Real>("Max_Rate", kDefault),
    Field<&CustomThroughputEntry::Resolution_Rate, Form::Real>("Resolution_Rate", kDefault),
    Field<&CustomThroughputEntry::AcceptLoss_Rate, Form::UInt64>("AcceptLoss_Rate", kDefault),
};

// Load entries carry a step rate where throughput entries have a minimum and a resolution, hence a
// table of their own.
const std::array kCustomLoadElements = {
    Field<&CustomLoadEntry::Frame_Size, Form::Int>("Frame_Size", kDefault),
    Field<&CustomLoadEntry::Initial_Rate, Form::Real>("Initial_Rate", kDefault),
    Field<&CustomLoadEntry::Step_Rate, Form::Real>("Step_Rate", kDefault),
    Field<&CustomLoadEntry::Max_Rate, Form::Real>("Max_Rate", kDefault),
};

// ---- root-level tables ----

const std::array kPortCountElements = {
    PortCountElement{"Port_1G_Cooper", model::kCount1GCopper, model::kCountNone,
                     "Avaliable 1G-Cooper ports are not enough !\n"},
    PortCountElement{"Port_1G_Fiber", model::kCount1GFiber, model::kCountNone,
                     "Avaliable 1G-Fiber ports are not enough !\n"},
    // Free 1G copper ports can run at 100M.
    PortCountElement{"Port_100M_Cooper", model::kCount100MCopper, model::kCount1GCopper,
                     "Avaliable 100M-Cooper ports are not enough !\n"},
    PortCountElement{"Port_100M_Fiber", model::kCount100MFiber, model::kCountNone,
                     "Avaliable 100M-Fiber ports are not enough !\n"},
    PortCountElement{"Port_100M_247", model::kCount100MPof, model::kCountNone,
                     "Avaliable 100M-Fiber(POF) ports are not enough !\n"},
    PortCountElement{"Port_10G_667", model::kCount10G667, model::kCountNone,
                     "Available Vz-Kd667(Vz-Kd667-5) on the Chassis are not enough.\n"},
    PortCountElement{"Port_10G_617", model::kCount10G617, model::kCountNone,
                     "Available Vz-Kd617 on the Chassis are not enough.\n"},
    PortCountElement{"Port_1G_497", model::kCount1G497, model::kCountNone,
                     "Available Vz-Kd497 on the Chassis are not enough.\n"},
    PortCountElement{"Port_10G_665", model::kCount10G665, model::kCountNone,
                     "Available Vz-Kd665 on the Chassis are not enough.\n"},
};

// Each row groups the three element names of one benchmark. Capitals differ between columns, as in
// "Select_PacketLoss" and "Custom_Packetloss"; they are part of the names in the file, so evening
// them out would change the format.
const std::array kBenchmarkElements = {
    BenchmarkElementNames{"Select_Throughput", "Custom_Throughput", "Config_Throughput"},
    BenchmarkElementNames{"Select_Latency", "Custom_Latency", "Config_Latency"},
    BenchmarkElementNames{"Select_PacketLoss", "Custom_Packetloss", "Config_Packetloss"},
    BenchmarkElementNames{"Select_BacktoBack", "Custom_BacktoBack", "Config_Backtoback"},
};

}  // namespace

// Joins the parts with no separator: "Port", 12 and "_A" give "Port12_A". An underscore has to
// come from the prefix or suffix.
std::string NumberedElement(std::string_view prefix, int number, std::string_view suffix) {
  return std::string(prefix) + IntText(number) + std::string(suffix);
}

// These accessors return views, not copies. The arrays have static storage, so a span may be kept
// after the call.
std::span<const ElementRule<PortInfo_T>> PortElements() { return kPortElements; }
std::span<const ElementRule<TestConfig>> TestConfigElements() { return kTestConfigElements; }
std::span<const ElementRule<CustomThroughputEntry>> CustomThroughputElements() { return kCustomThroughputElements; }
std::span<const ElementRule<CustomLoadEntry>> CustomLoadElements() { return kCustomLoadElements; }
// In these rows the second count kind names ports that can stand in for the first. Only 100M
// copper has one, namely 1G copper; the others hold kCountNone.
std::span<const PortCountElement> PortCountElements() { return kPortCountElements; }
std::span<const BenchmarkElementNames> BenchmarkElements() { return kBenchmarkElements; }

}  // namespace qo::testconfig
