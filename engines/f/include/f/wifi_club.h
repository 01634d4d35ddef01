// The Wi-Fi club's 36-byte status record that the club publishes to
// friends, the status pairs that match, and the field task that runs the
// club's lobby and the activities chosen there.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;
struct SaveData;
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

// The lobby's arguments: the mode on entry (1 log in and come back), its
// result on return, and the friend slot of the online host.
struct WifiClubArgs {
  SaveData *saveData;
  s32 mode;
  s32 hostFriend;
};

// The recruiting screen's arguments: the activity (0 treat making, 1-3 the
// minigames), the members it needs and takes, and what it reports.
struct WifiGroupRoomArgs {
  u8 activity;
  u8 minMembers;
  u8 maxMembers;
  u8 started;    // out: the group was formed
  u8 voiceChat;  // out: voice chat runs
  SaveData *saveData;
};

enum : u32 {
  WIFI_CLUB_RESULT_LEAVE = 8,
  WIFI_CLUB_ACTIVITIES = 4,
};

// Starts the club task over the running field task: in mode 2, or in mode
// 1 with a result variable (0 logged in already, 1 logged in now).
void WiFiClub_StartTask(FieldTask *task);
void WiFiClub_StartTaskWithResult(FieldTask *task, u16 *result);

WiFiClubStatus *WiFiClub_NewStatusData(const TrainerInfo *info, u32 heapId);
void WiFiClub_FreeStatusData(WiFiClubStatus *record);
BOOL WiFiClub_FriendStatusMatches(u32 friendIndex);

} // namespace QZ_NS
