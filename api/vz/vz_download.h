#pragma once
// The firmware and FPGA downloads of every Vz module family: one body over one row per
// family (its card type and how long the command is).
#include <cstdint>

#include "qoapi.h"
#include "vz_traits.h"

namespace qo::api::vz {

enum class DownloadLength : std::uint8_t {
  kText,      // 24 + the name's length
  kFixed124,  // 24 + 100, whatever the name
};

struct DownloadTraits {
  std::uint16_t cardType;
  DownloadLength length;
};

inline constexpr DownloadTraits kVz5535Download{kVz5535.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz5937Download{kVz5937.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz5937GDownload{kVz5937G.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz55L6Download{kVz55L6.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz59L0Download{kVz59L0.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz59L0GDownload{kVz59L0G.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz55R0Download{kVz55R0.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz55R0FDownload{kVz55R0F.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz59R5Download{kVz59R5.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz59R5GDownload{kVz59R5G.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz56L7Download{kVz56L7.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz56L7ADownload{kVz56L7A.CardType(), DownloadLength::kText};
inline constexpr DownloadTraits kVz56L7CX0Download{kVz56L7CX0.CardType(), DownloadLength::kText};
// The load modules and the outlet; their other operations are families of their own.
inline constexpr DownloadTraits kVz5LE7A_28Download{46, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5Download{31, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5A_53Download{43, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5A_98Download{44, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5A_08Download{45, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5T_53Download{92, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5T_98Download{93, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5LE5T_08Download{94, DownloadLength::kFixed124};
inline constexpr DownloadTraits kVz5WL7Download{30, DownloadLength::kText};

// Needs this client's lock (nothing sent, no sequence number spent otherwise) but no card
// type; reads at most the 100 bytes of the name.
std::uint32_t DownLoadFW(const DownloadTraits& d, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                         const Vz_DOWNLOAD_T& r);
std::uint32_t DownLoadFPGA(const DownloadTraits& d, std::uint16_t chassis, std::uint8_t slot, std::uint8_t port,
                           const Vz_DOWNLOAD_T& r);

}  // namespace qo::api::vz
