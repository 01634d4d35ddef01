// The Wi-Fi club's 36-byte status record that the club publishes to
// friends, and the status pairs that match.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct TrainerInfo;

enum : u32 {
  WIFI_CLUB_STATUS_SIZE = 36,
  WIFI_CLUB_STATUS_CREATED = 28,
  WIFI_CLUB_STATUS_FRIENDS = 32,
};

struct WiFiClubStatus {
  u8 unused[24];
  u8 gameCode;
  u8 language;
  u8 unused26;
  u8 status;
  u8 unused28;
  u8 appearance;
  u8 gender;
  u8 unused31[5];
};
static_assert(sizeof(WiFiClubStatus) == WIFI_CLUB_STATUS_SIZE, "the status record's layout");

WiFiClubStatus *WiFiClub_NewStatusData(const TrainerInfo *info, u32 heapId);
void WiFiClub_FreeStatusData(WiFiClubStatus *record);
BOOL WiFiClub_FriendStatusMatches(u32 friendIndex);

} // namespace QZ_NS
