// The safari zone's arrangements, their objects and area-kind levels, the
// zone's level and unlocked object sets, the play-time mark, and the
// linked player's identity that lasts a day on an unchanged clock.
#include "e/safari_zone.h"

#include <cstring>

#include "base/machine_mem.h"
#include "os/os_system.h"

#include "e/coins_card.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Manages two stored area arrangements, the levels and unlocks that go with them, and the identity
// of a linked player. Most edits work on a SafariAreaSet, either in place through GetAreaSet or on
// a copy that is written back with SetAreaSet. The unlock level and the active set's index share
// one byte, so their setters each keep the other's bits. The play-time mark and the link are
// stamped by one call and judged by a later one.
enum : u32 {
  BLOCK_SAFARI = 35,
  ACTIVE_SET = 3,
  UNLOCK_MAX = 4,
  UNLOCK_MASK = 0x3F,
  ACTIVE_SHIFT = 6,
  LEVEL_MAX = 255,
  LINK_SECONDS = 86401,
  PLAY_MINUTES_MAX = 59999,
  NAME_TEXT = 16,
};

// 999 hours 59 minutes gives 59999, which still fits in 16 bits.
u16 Minutes(const PlayTime *t) { return (u16)(t->hours * 60 + t->minutes); }
} // namespace

// The six area kinds of each default arrangement.
QZ_MACHDATA static u8 sDefaultAreaSets[SAFARI_DEFAULT_SETS][SAFARI_AREAS];
VAZ_ROM_TABLE("safari_zone_sDefaultAreaSets", sDefaultAreaSets, "u8")

u32 Save_SafariZone_sizeof(void) { return sizeof(SafariZone); }

void Save_SafariZone_Init(void *block) {
  SafariZone *z = static_cast<SafariZone *>(block);
  std::memset(z, 0, sizeof *z);
  // Runs after the clear because an empty leader is not all zeros: its name is filled with 0xFFFF
  // and it carries the game's language and version.
  SafariZone_ClearLeader(&z->leader);
}

SafariZone *Save_SafariZone_Get(SaveData *save) { return static_cast<SafariZone *>(SaveArray_Get(save, BLOCK_SAFARI)); }

void SafariZone_ClearLeader(SafariLinkLeader *leader) {
  std::memset(leader, 0, sizeof *leader);
  leader->language = gGameLanguage;
  leader->version = gGameVersion;
  for (u16 &u : leader->name) u = 0xFFFF;
}

SafariAreaSet *SafariZone_GetAreaSet(SafariZone *z, u32 which) {
  // 3 means whichever set is active; 0 and 1 name a set directly. Anything else, 2 included,
  // asserts and yields the first set, so the result is never null.
  if (which == ACTIVE_SET) return &z->sets[sub_0202F620(z)];
  if (which < 2) return &z->sets[which];
  QJX_AssertFail();
  return &z->sets[0];
}

void SafariZone_CopyAreaSet(const SafariZone *z, u32 which, SafariAreaSet *dest) {
  if (which < 2) {
    *dest = z->sets[which];
    return;
  }
  QJX_AssertFail();
  SafariZone_InitAreaSet(dest);
}

void SafariZone_SetAreaSet(SafariZone *z, u32 which, const SafariAreaSet *src) {
  if (which < 2)
    z->sets[which] = *src;
  else
    QJX_AssertFail();
}

// Gives area i the kind i and empties its objects, but leaves the set's levels as they were; the
// default-set reset clears those too.
void SafariZone_InitAreaSet(SafariAreaSet *set) {
  for (u32 i = 0; i < SAFARI_AREAS; i++) SafariZone_InitArea(&set->areas[i], i);
}

void SafariZone_ResetAreaSetToDefaultSet(SafariAreaSet *set, u32 n) {
  // The modulo wraps n, so every value picks an existing row of the table.
  for (u32 i = 0; i < SAFARI_AREAS; i++) SafariZone_InitArea(&set->areas[i], sDefaultAreaSets[n % SAFARI_DEFAULT_SETS][i]);
  std::memset(set->levels, 0, sizeof set->levels);
}

void SafariZone_InitArea(SafariArea *area, u32 kind) {
  std::memset(area, 0, sizeof *area);
  area->kind = (u8)kind;
}

void SafariZone_InitAreaInSet(SafariAreaSet *set, u32 index, u32 kind) {
  if (index < SAFARI_AREAS) SafariZone_InitArea(&set->areas[index], kind);
}

void SafariZone_SwapAreasInSet(SafariAreaSet *set, u32 a, u32 b) {
  // An index out of range is ignored without an assert, unlike adding or removing an object.
  if (a >= SAFARI_AREAS || b >= SAFARI_AREAS) return;
  const SafariArea t = set->areas[a];
  set->areas[a] = set->areas[b];
  set->areas[b] = t;
}

void SafariZone_AddObjectToArea(SafariAreaSet *set, u32 area, const u8 *placement) {
  if (area >= SAFARI_AREAS || set->areas[area].count >= SAFARI_OBJECTS) {
    QJX_AssertFail();
    return;
  }
  SafariArea &a = set->areas[area];
  // The count is both the next free slot and the number in use, so the new placement goes right
  // after the last one.
  std::memcpy(a.objects[a.count++], placement, 4);
}

void SafariZone_RemoveObjectFromArea(SafariAreaSet *set, u32 area, u32 object) {
  // The count itself is checked as well, so a damaged one cannot send the shift below past the
  // object array.
  if (area >= SAFARI_AREAS || object >= set->areas[area].count || set->areas[area].count > SAFARI_OBJECTS) {
    QJX_AssertFail();
    return;
  }
  SafariArea &a = set->areas[area];
  const u32 n = a.count;
  // Closes the gap to keep objects contiguous and in order. Removing object 0 of 3 moves 1 and 2
  // down, clears slot 2 and leaves a count of 2.
  for (u32 k = object; k + 1 < n; k++) std::memcpy(a.objects[k], a.objects[k + 1], 4);
  SafariZone_ClearObject(a.objects[n - 1]);
  a.count = (u8)(n - 1);
}

void SafariZone_ClearObject(u8 *placement) { std::memset(placement, 0, 4); }

// A kind past the levels (a damaged save) raises nothing.
void SafariZone_AddToAllAreaLevels(SafariAreaSet *set, s32 amount) {
  if (amount <= 0) return;
  // Marks kinds already raised, so a kind used by several areas gains the amount once. With 256
  // entries, a byte-sized kind can index it before the range check.
  BOOL raised[256] = {};
  for (const SafariArea &area : set->areas) {
    if (raised[area.kind] || area.kind >= SAFARI_KINDS) continue;
    raised[area.kind] = TRUE;
    // Summed in 32 bits so the cap sees the true total: 250 plus 10 is 260 and is stored as 255.
    const u32 sum = set->levels[area.kind] + (u32)amount;
    set->levels[area.kind] = (u8)(sum > LEVEL_MAX ? LEVEL_MAX : sum);
  }
}

void SafariZone_SetLevel(SafariZone *z, u32 level) { z->level = (u8)level; }
u32 SafariZone_GetLevel(const SafariZone *z) { return z->level; }
u32 SafariZone_GetObjectUnlockLevel(const SafariZone *z) { return z->unlockAndActive & UNLOCK_MASK; }
void SafariZone_SetObjectUnlockLevel(SafariZone *z, u32 level) {
  // Clamped to 4, which keeps the level inside the low six bits and off the active set's index.
  const u8 l = (u8)level > UNLOCK_MAX ? (u8)UNLOCK_MAX : (u8)level;
  z->unlockAndActive = (u8)((z->unlockAndActive & ~UNLOCK_MASK) | l);
}
u32 SafariZone_IncObjectUnlockLevel(SafariZone *z, u32 amount) {
  SafariZone_SetObjectUnlockLevel(z, (u8)(SafariZone_GetObjectUnlockLevel(z) + amount));
  return SafariZone_GetObjectUnlockLevel(z);
}

void sub_0202F5F8(SafariZone *z, u32 index) {
  if (index >= 2) {
    QJX_AssertFail();
    index = 0;
  }
  // The index takes the top two bits: level 3 with set 1 active is stored as 0x43.
  z->unlockAndActive = (u8)((z->unlockAndActive & UNLOCK_MASK) | index << ACTIVE_SHIFT);
}
// A damaged save's active set past the two reads as the first.
u32 sub_0202F620(const SafariZone *z) {
  const u32 active = z->unlockAndActive >> ACTIVE_SHIFT;
  return active < 2 ? active : 0;
}

void sub_0202F784(SafariZone *z, const PlayTime *time) { z->playTimeMark = Minutes(time); }

// Returns 1 once the given hours have passed since the mark: with a mark of 100 and one hour, 160
// minutes is enough. Otherwise it returns 2 if play time has reached 59999 minutes and 0 if it has
// not.
u32 sub_0202F798(const SafariZone *z, const PlayTime *time, u32 hours) {
  const u16 now = Minutes(time);
  if ((s32)now - (s32)z->playTimeMark >= (s32)(hours * 60)) return 1;
  return now >= PLAY_MINUTES_MAX ? 2 : 0;
}

void SafariZone_SetLinkLeaderFromProfile(SafariZone *z, const PlayerProfile *profile, u32 heapId) {
  SafariLinkLeader &l = z->leader;
  l.trainerId = PlayerProfile_GetTrainerID(profile);
  l.gender = (u8)PlayerProfile_GetTrainerGender(profile);
  l.language = (u8)PlayerProfile_GetLanguage(profile);
  l.version = (u8)PlayerProfile_GetVersion(profile);
  // If the temporary string cannot be allocated, the stored name keeps its old text and the rest
  // of the link is still recorded.
  String *name = String_New(NAME_TEXT, heapId);
  if (name) {
    PlayerName_FlatToString(PlayerProfile_GetNamePtr(profile), name);
    CopyStringToU16Array(name, l.name, 8);
    String_Delete(name);
  }
  // Forces a terminator into the last of the eight units, which leaves room for at most seven
  // characters.
  l.name[7] = 0xFFFF;
  l.isLinked = 1;
  // Time and clock offset are stored together because the expiry test compares both against the
  // current clock.
  l.linkTime = QJX_RTC_DateTimeToSec();
  l.rtcOffset = OS_GetOwnerRtcOffset();
}

void SafariZone_GetLinkLeaderToProfile(const SafariZone *z, PlayerProfile *profile) {
  const SafariLinkLeader &l = z->leader;
  PlayerProfile_SetTrainerID(profile, l.trainerId);
  PlayerProfile_SetTrainerGender(profile, l.gender);
  PlayerProfile_SetLanguage(profile, l.language);
  PlayerProfile_SetVersion(profile, l.version);
  Save_Profile_PlayerName_Set(const_cast<u16 *>(PlayerProfile_GetNamePtr(profile)), l.name);
}

u32 SafariZone_GetLinkLeaderGender(const SafariZone *z) { return z->leader.gender; }
u32 SafariZone_IsCurrentlyLinked(const SafariZone *z) { return z->leader.isLinked; }

void SafariZone_DeactivateLinkIfExpired(SafariZone *z) {
  SafariLinkLeader &l = z->leader;
  if (!l.isLinked) return;
  // The link still holds at exactly 86400 seconds and ends at 86401. A changed clock offset ends
  // it at once, however little time has passed.
  if (QJX_RTC_DateTimeToSec() - l.linkTime >= LINK_SECONDS || OS_GetOwnerRtcOffset() != l.rtcOffset) l.isLinked = 0;
}

} // namespace QZ_NS
