// The Wi-Fi club's status record: built from the player's trainer info and
// published; a friend's status matches this player's by fixed pairs.
#include <cstring>

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/services.h"
#include "f/wifi_club.h"

namespace QZ_NS {

namespace {
// (own status, friend status) pairs that form a match.
constexpr u8 MATCHING_STATUSES[][2] = {{12, 5},  {13, 6},  {14, 7},  {9, 2},   {10, 3},  {11, 4},  {15, 8},
                                       {19, 18}, {21, 20}, {23, 22}, {25, 24}, {27, 26}, {16, 1}};
} // namespace

WiFiClubStatus *WiFiClub_NewStatusData(const TrainerInfo *info, u32 heapId) {
  WiFiClubStatus *record = (WiFiClubStatus *)Heap_Alloc(heapId, sizeof(WiFiClubStatus));
  if (!record) return nullptr;
  std::memset(record, 0, sizeof *record);
  record->gameCode = (u8)TrainerInfo_GameCode(info);
  record->language = (u8)TrainerInfo_Language(info);
  record->status = WIFI_CLUB_STATUS_CREATED;
  record->appearance = (u8)TrainerInfo_Appearance(info);
  record->gender = (u8)TrainerInfo_Gender(info);
  if (QorvantYTC_SetStatusData(record, sizeof *record) != 1) ErrorHandling_AssertFail();
  return record;
}

void WiFiClub_FreeStatusData(WiFiClubStatus *record) { Heap_Free(record); }

BOOL WiFiClub_FriendStatusMatches(u32 friendIndex) {
  const WiFiClubStatus *statuses = (const WiFiClubStatus *)CommManager_GetUnk00();
  if (!statuses || friendIndex >= WIFI_CLUB_STATUS_FRIENDS) return FALSE;
  const u8 own = statuses[0].status, other = statuses[friendIndex + 1].status;
  for (const auto &pair : MATCHING_STATUSES)
    if (pair[0] == own && pair[1] == other) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
