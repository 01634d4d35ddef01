// What the video-call device knows of the six people it can call: the call
// entry table read from the game's archive, picked by each person's call
// count, and the video-call part of the save that counts the calls and
// holds the secret caller's meeting.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/player_info.h"
#include "m2/trainer_card.h"
#include "m2/weather.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 { SECRET_ZONES = 15 };
QZ_MACHDATA u32 sLocalVrdSecretZones[SECRET_ZONES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_call_data_sLocalVrdSecretZones", sLocalVrdSecretZones, "u32")

namespace {
enum : u32 { CALL_ARC = 240, BG_FROM_ZONE = 0, BG_ONE = 2 };
} // namespace

LocalVrdCallData *LocalVrdCallData_Create(GameSystem *gameSystem, GameData *gameData, HeapID heap) {
  auto *d = (LocalVrdCallData *)QJL_HeapAlloc(heap, sizeof(LocalVrdCallData), TRUE);
  d->gameData = gameData;
  d->gameSystem = gameSystem;
  // The video-call save block is borrowed from the game data. Without game data it stays null, and
  // the functions below treat that as no calls made and nobody to call.
  d->save = gameData ? getHollow_RivalBlk(GameData_GetSaveControl(gameData)) : nullptr;
  u32 length = 0;
  d->table = (LocalVrdCallEntry *)QJL_ArcSysReadHeapNewLZGetLen(CALL_ARC, 0, TRUE, heap, &length);
  // Whole rows only: the division drops a partial row at the end, and the count is then capped at
  // LOCAL_VRD_CALL_ROWS. If the read fails there are no rows, so the null table is never indexed.
  d->rows = d->table ? length / sizeof(LocalVrdCallEntry) : 0;
  if (d->rows > LOCAL_VRD_CALL_ROWS) d->rows = LOCAL_VRD_CALL_ROWS;
  return d;
}

// Releases the table and the object itself; the game data, game system and save block belong to
// others.
void LocalVrdCallData_Free(LocalVrdCallData *d) {
  if (!d) return;
  if (d->table) QJL_HeapFree(d->table);
  QJL_HeapFree(d);
}

// Answers 0 without a save or for a person out of range, the same as for someone never called.
u32 LocalVrdCallData_GetCallCount(const LocalVrdCallData *d, u16 person) {
  return d->save && person < HOLLOW_RIVAL_POSITIONS ? d->save->values[person] : 0;
}

// A person and count without a row answer none.
const LocalVrdCallEntry *LocalVrdCallData_GetEntry(const LocalVrdCallData *d, u16 person) {
  const s32 count = (s32)LocalVrdCallData_GetCallCount(d, person);
  for (u32 i = 0; i < d->rows; i++) {
    const LocalVrdCallEntry &e = d->table[i];
    // The count has to match exactly, with no falling back to a lower one: a person called 3 times
    // needs a row with count 3. The first matching row wins.
    if (e.person == (s16)person && e.count == count) return &e;
  }
  return nullptr;
}

// Folds the zone's battle background into one of seven call backgrounds, several sharing one.
// Values not listed, such as 0, 1 and 6, give 3.
u32 LocalVrdCallData_GetZoneBackground(const LocalVrdCallData *, u16 zone) {
  switch (GetZoneBattleBGID(zone)) {
  case 2: case 3: return 2;
  case 4: case 5: return 1;
  case 7: return 4;
  case 8: return 5;
  case 9: case 11: case 12: case 13: case 14: case 15: case 16: case 17: return 0;
  case 10: return 6;
  default: return 3;
  }
}

u32 LocalVrdCallData_GetZoneObject(const LocalVrdCallData *d, u16 zone) {
  // Only the low byte of the weather is used. Without a game system it counts as 0, which leads to
  // no object.
  const u32 weather = d->gameSystem ? (u32)(GetWeatherAll(d->gameSystem, zone) & 0xFF) : 0;
  switch (weather) {
  case 1: case 4: case 5: case 8: return 2;
  case 2: case 6: case 7: return 0;
  case 3: case 12: return 1;
  default: return LOCAL_VRD_NO_OBJECT;
  }
}

// The row chooses between the background of its zone (kind 0) and fixed ones: kind 2 gives 1, any
// other kind gives 0. No row also gives 0.
u32 LocalVrdCallData_GetBackground(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  if (!e) return 0;
  if (e->bgKind == BG_FROM_ZONE) return LocalVrdCallData_GetZoneBackground(d, e->zone);
  return e->bgKind == BG_ONE ? 1 : 0;
}

u32 LocalVrdCallData_GetObject(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  if (!e) return LOCAL_VRD_NO_OBJECT;
  // The row's zone goes through the versioned zone lookup before its weather is asked for.
  return LocalVrdCallData_GetZoneObject(d, (u16)GetVersionedMapChangeZoneNum2(e->zone));
}

u32 LocalVrdCallData_GetBadgeCount(const LocalVrdCallData *d) {
  return d->gameData ? getBadgeCount(getTrainerCardData_wrapper(GameData_GetSaveControl(d->gameData))) : 0;
}

GameData *LocalVrdCallData_GetGameData(const LocalVrdCallData *d) { return d->gameData; }

// This and the three getters below look the row up afresh, so the message follows the current call
// count; 0 means there is no row.
u16 LocalVrdCallData_GetGreetingMsg(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  return e ? e->greeting : 0;
}
u16 LocalVrdCallData_GetChatMsg(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  return e ? e->chat : 0;
}
u16 LocalVrdCallData_GetByeMsg(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  return e ? e->bye : 0;
}
u16 LocalVrdCallData_GetExtraMsg(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  return e ? e->extra : 0;
}

static u32 CurrentZone(const LocalVrdCallData *d) {
  return d->gameData && d->gameData->nowLocation ? d->gameData->nowLocation->zone : 0;
}

// Without a row for the person's count nobody answers, so the person can't be called.
BOOL LocalVrdCallData_CanCall(const LocalVrdCallData *d, u16 person) {
  if (!d->save || person >= HOLLOW_RIVAL_POSITIONS || !LocalVrdCallData_GetEntry(d, person)) return FALSE;
  // Ordinary people need only their flag, tested on its low byte. The checks below apply to the
  // secret caller alone.
  if (person != LOCAL_VRD_SECRET) return (d->save->flags[person] & 0xFF) != 0;
  // While a meeting is set the secret caller can't be called; LocalVrdCallData_ClearMeetingIfMet
  // lifts this once the meeting has happened.
  if (HollowRivalSave_GetMeeting(d->save) != 0) return FALSE;
  if (!d->save->flags[LOCAL_VRD_SECRET]) return FALSE;
  const u32 count = LocalVrdCallData_GetCallCount(d, LOCAL_VRD_SECRET);
  const u32 zone = CurrentZone(d);
  BOOL reachable = d->gameData && GameData_IsSecretCallZone(d->gameData, zone);
  // At the count of the first stage the listed zones also count as reachable, on top of those the
  // game data accepts.
  if (!reachable && count == LocalVrdSecret_GetStageCount(0))
    for (u32 z : sLocalVrdSecretZones)
      if (z == zone) reachable = TRUE;
  if (!reachable) return FALSE;
  return LocalVrdSecret_GetStage0378(LocalVrdSecret_GetStage(count)) != 0;
}

// Separate from being callable: the list in call mode shows a person only when both hold.
BOOL LocalVrdCallData_IsListed(const LocalVrdCallData *d, u16 person) {
  const LocalVrdCallEntry *e = LocalVrdCallData_GetEntry(d, person);
  return e && e->listed != 0;
}

// Without game data the player counts as male.
BOOL LocalVrdCallData_IsPlayerMale(const LocalVrdCallData *d) {
  return !d->gameData || getTrainerGender(GetGameDataPlayerInfo(d->gameData)) == 0;
}

// Raises the count by one but never past maximum: with maximum 5, a count of 4 becomes 5 and then
// stays. The result is cast to u8, so maximum must not exceed 255. Lookups made after this use the
// row for the new count.
void LocalVrdCallData_AddCall(LocalVrdCallData *d, u16 person, u32 maximum) {
  if (!d->save || person >= HOLLOW_RIVAL_POSITIONS) return;
  const u32 count = d->save->values[person];
  if (count < maximum) d->save->values[person] = (u8)(count + 1);
}

void LocalVrdCallData_SetMeeting(LocalVrdCallData *d, u32 kind) {
  if (d->save) HollowRivalSave_SetMeeting(d->save, kind);
}

void LocalVrdCallData_SetMeetingToday(LocalVrdCallData *d) {
  if (d->save) HollowRivalSave_SetMeetingToday(d->save, TRUE);
}

BOOL LocalVrdCallData_IsMeetingToday(const LocalVrdCallData *d) {
  return d->save && HollowRivalSave_IsMeetingToday(d->save);
}

void LocalVrdCallData_ClearMeetingIfMet(LocalVrdCallData *d) {
  // A meeting that is set but has not taken place is left alone. The met flag is reset along with
  // the rest, so the next meeting starts as not met.
  if (!d->save || !HollowRivalSave_IsMet(d->save)) return;
  HollowRivalSave_ClearMeeting(d->save);
  HollowRivalSave_SetHasSpecies(d->save, FALSE);
  HollowRivalSave_SetMet(d->save, FALSE);
}

// Without a save the secret caller counts as unknown, in line with LocalVrdCallData_CanCall, which
// then refuses everyone.
BOOL LocalVrdCallData_IsSecretUnknown(const LocalVrdCallData *d) {
  return !d->save || d->save->flags[LOCAL_VRD_SECRET] == 0;
}

} // namespace QZ_NS
