#pragma once
// The header builder the per-model families share: the port lookup, the family's card-type
// and lock tests, and the header with the next sequence number. A refusal spends no
// sequence number; each family's traits row gives the rules.
#include <cstdint>
#include <span>

namespace qo::api {

struct RequeryRecord;

enum class CardTypeCheck : std::uint8_t {
  kNone,   // any port of the table
  kEqual,  // the port record's card type, as 16 bits, must be the family's
};

enum class HeaderCardType : std::uint8_t {
  kFamily,  // the family's card type (or 16-bit family code)
  kPort,    // the card type of the addressed port record
};

struct FamilyHeaderRules {
  CardTypeCheck cardCheck = CardTypeCheck::kEqual;
  std::uint16_t cardType = 0;
  HeaderCardType headerCard = HeaderCardType::kFamily;
  // Commands sent on ports this client has not locked; null: none is.
  bool (*lockExempt)(std::uint16_t command) = nullptr;
  // Refusals append "CardType Error" / "No Lock Error" entries carrying `cardType`.
  bool errorEntries = false;
  // Families that re-query: a built header is stored as the family's last command (answer
  // cleared), and a re-query (sub-command 0x80) first asks about the number built before it.
  RequeryRecord& (*requery)() = nullptr;
};

enum class HeaderRefusal : std::uint8_t { kNone, kNoPort, kCardType, kNotLocked };

struct FamilyHeader {
  int index = -1;  // port record index, -1 when refused
  HeaderRefusal refusal = HeaderRefusal::kNoPort;
  explicit operator bool() const { return index >= 0; }
};

// Zeroes the buffer and writes the header (group key 0) when the port passes the rules.
FamilyHeader BuildFamilyHeader(std::span<std::uint8_t> buffer, const FamilyHeaderRules& rules, std::uint16_t command,
                               std::uint16_t subcommand, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port);

// The same tests without writing anything.
FamilyHeader CheckFamilyPort(const FamilyHeaderRules& rules, std::uint16_t command, std::uint16_t chassis,
                             std::uint8_t slot, std::uint8_t port);

}  // namespace qo::api
