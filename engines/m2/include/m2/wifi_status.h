// The 32-byte status record a club player publishes to his friends and reads
// for each of them; a friend's record is another machine's data.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  WIFI_STATUS_SIZE = 32,
  WIFI_STATUS_MAC_SIZE = 6,
};

struct WIFI_STATUS {
  u32 profileId;
  u32 trainerId;
  u8 callMac[WIFI_STATUS_MAC_SIZE];
  u8 myMac[WIFI_STATUS_MAC_SIZE];
  u8 unionView;
  u8 version;
  u8 language;
  u8 gameMode;
  u8 status;
  u8 country;
  u8 province;
  u8 flags;
  u8 callCounter;
  u8 unused[3];
};
static_assert(sizeof(WIFI_STATUS) == WIFI_STATUS_SIZE, "the published status record");

}  // namespace QZ_NS
