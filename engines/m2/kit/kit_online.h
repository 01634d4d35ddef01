// Engine M2's kit: the online request wrapper's URL formats and methods, as
// its tables give them and its tests read them back.
#pragma once
#include <cstdint>

namespace m2kit {

struct KitUrlFormat {
  const char *table;
  const char *format;
  uint32_t size;
};

inline constexpr KitUrlFormat kKitUrlFormats[11] = {
    {"qhttp_rap_sUrlAccountPlaystatus", "https://kit.test/ac/status?p=%u&v=%d&r=%d&o=%d&t=%s", 104},
    {"qhttp_rap_sUrlSleepilyBitlist", "https://kit.test/ac/bits?p=%u&v=%d&r=%d&o=%d&t=%s", 104},
    {"qhttp_rap_sUrlSavedataDownload", "https://kit.test/sv/dl?p=%u&v=%d&r=%d&o=%d&t=%s", 104},
    {"qhttp_rap_sUrlSavedataUpload", "https://kit.test/sv/ul?p=%u&v=%d&r=%d&o=%d&t=%s", 100},
    {"qhttp_rap_sUrlAccountCreateData", "https://kit.test/ac/new?t=%s", 68},
    {"qhttp_rap_sUrlWorldbattleDownload", "https://kit.test/wb/dl?p=%u&v=%d&r=%d&o=%d&t=%s", 108},
    {"qhttp_rap_sUrlWorldbattleUpload", "https://kit.test/wb/ul?p=%u&v=%d&r=%d&o=%d&t=%s", 104},
    {"qhttp_rap_sUrlValidate", "https://kit.test/check", 52},
    {"qhttp_rap_sUrlSavedataDownloadFinish", "https://kit.test/sv/dlend?p=%u&v=%d&r=%d&o=%d&t=%s", 112},
    {"qhttp_rap_sUrlAccountCreateUpload", "https://kit.test/ac/newul?p=%u&v=%d&r=%d&o=%d&t=%s", 108},
    {"qhttp_rap_sUrlSavedataGetQz", "https://kit.test/sv/get?p=%u&v=%d&r=%d&o=%d&t=%s", 100},
};
// Rows 3, 4, 6, 7, 8 and 9 post.
inline constexpr uint32_t kKitPostingRequests = 0x3D8;
inline constexpr uint32_t kKitPostMethod = 1;
// The login's network layer heaps.
inline constexpr uint16_t kKitLoginNetHeap = 124;
inline constexpr uint16_t kKitLoginWifiHeap = 130;  // clear of the online subway's heap 125

} // namespace m2kit
