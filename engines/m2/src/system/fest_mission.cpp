// Festival mission records: the mission set-up, offers, logs and pass
// powers. Everything here but the own player's entries comes from other
// machines' beacons, so every beacon is checked before its mission is used.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Turns beacon bytes into mission configurations, offers, log entries and pass powers, and keeps
// the score and time of a running mission. Beacon fields are read at fixed byte offsets, and Bits
// and PutBits split the packed 64-bit mission words. Offers and the log live in LinkFestival,
// where the running mission's configuration also decides which beacons are left out.
// FestMission_IsBeaconInvalid is a separate step: the functions that store beacon data do not call
// it, so it has to run before them.
enum : u32 {
  B_SEX = 3,
  B_WORD4 = 4,
  B_WORD12 = 12,
  B_TRAINER = 16,
  B_NAME = 18,
  B_KIND = 48,
  B_SCORE = 50,
  B_MISSION = 52,
  B_PASS_POWER = 56,
  B_AVENUE_TEXT = 56,
  B_SECOND = 60,
  B_EXTRA = 68,
  B_INSTANCE = 92,
  BEACON_PASS_POWER = 50,
  LOG_KIND_AVENUE = 45,
  ITEM_ONE = 1,
  LAST_REWARD_ITEM = 559,
};

// Reads a field by its lowest bit and width: Bits(0x1400, 10, 10) is 5. The width must stay below
// 64, since the mask shifts 1 by it.
u64 Bits(u64 word, u32 first, u32 width) { return word >> first & ((1ull << width) - 1); }
// Bits of v beyond the width are masked off, so a value that is too large is cut and cannot spill
// into the neighbouring fields.
u64 PutBits(u64 word, u32 first, u32 width, u64 v) {
  u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

// Copies the bytes because the offsets do not suit direct access: the 64-bit word at B_SECOND
// starts at 60, which is not a multiple of 8.
template <typename T>
T Read(const void *beacon, u32 at) {
  T v;
  std::memcpy(&v, (const u8 *)beacon + at, sizeof v);
  return v;
}

u32 MissionId(const FestMissionConfig *c) { return (u32)Bits(c->mission, 0, 7); }
u32 Target(const FestMissionConfig *c) { return (u32)Bits(c->mission, 10, 10); }
// Seconds. The 12 bits can hold 4095, but the code treats 3600 and above as out of range.
u32 TimeLimit(const FestMissionConfig *c) { return (u32)Bits(c->second, 42, 12); }

// A name of 7 characters from a beacon into an 8-character field.
void NameFromBeacon(u16 *name, const void *beacon) {
  // Filling the whole field first leaves the eighth character as CHAR_EOM, so a name that uses all
  // 7 copied characters still ends.
  for (u32 i = 0; i < FEST_NAME_CHARS; i++) name[i] = CHAR_EOM;
  std::memcpy(name, (const u8 *)beacon + B_NAME, 14);
}

}  // namespace

// Categories of the log kinds and the detail limits of kind 5's targets.
QZ_MACHDATA static u8 FestMission_LogCategories[FEST_LOG_KINDS];
QZ_ASSET(QZ_GAME_CODE, "fest_mission_FestMission_LogCategories", FestMission_LogCategories, "u8")
QZ_MACHDATA static u16 FestMission_Kind5Max[9];
QZ_ASSET(QZ_GAME_CODE, "fest_mission_FestMission_Kind5Max", FestMission_Kind5Max, "u16")
QZ_MACHDATA static u32 FestMission_ExtraSeconds[4] = {0, 30, 60, 180};

// ---------------------------------------------------------------- configuration

void *allocateForFestMission(HeapID heap) {
  auto *c = (FestMissionConfig *)QJL_HeapAlloc(heap, sizeof(FestMissionConfig), TRUE);
  ClearFesMissionCfg(c);
  return c;
}

// A cleared configuration is not all zero: the id field must hold FEST_NO_MISSION, which
// isFesMissionAvailable tests for.
void ClearFesMissionCfg(FestMissionConfig *c) {
  std::memset(c, 0, sizeof *c);
  c->mission = PutBits(PutBits(0, 0, 7, FEST_NO_MISSION), 49, 14, 0x3FFF);
  // -1 marks a timer that has not started; FestMissionConfig_GetSecondsLeft then reports the full
  // limit.
  c->start = -1;
}

void FestMissionConfig_Clear(FestMissionConfig *c) { ClearFesMissionCfg(c); }

// Joining keeps the source's instance and start time and sets the score to 0. Otherwise the
// mission gets a new instance and its timer waits for FestMissionConfig_StartTimer.
void FestMissionConfig_Start(FestMissionConfig *c, const FestMissionConfig *source, BOOL joining) {
  // The copy lets source and c be the same object; without it the clear below would wipe the
  // source before it is read.
  FestMissionConfig copy;
  std::memcpy(&copy, source, sizeof copy);
  ClearFesMissionCfg(c);
  std::memcpy(c, &copy, sizeof copy);
  if (joining) {
    c->score = 0;
  } else {
    // The instance tells two runs of the same mission apart in FestMissionConfig_IsSame.
    c->instance = QJL_RandomLC(0);
    c->start = -1;
  }
}

void FestMissionConfig_StartTimer(FestMissionConfig *c) { c->start = RTC_ConvertSecondsCached(); }
void UpdateFesMissionConfigSecondsTime(FestMissionConfig *c) { FestMissionConfig_StartTimer(c); }

// With a limit of 180, a start of 1000 and a clock of 1060, 120 seconds are left. An unreadable
// clock (-1) or one before the start counts as no time left, and an overrun gives 0 and not a
// negative number.
u32 FestMissionConfig_GetSecondsLeft(const FestMissionConfig *c) {
  s64 now = RTC_ConvertSecondsCached();
  if (now == -1) return 0;
  s64 start = c->start;
  if (start == -1) return TimeLimit(c);
  if (now < start) return 0;
  s64 left = (s64)TimeLimit(c) - (now - start);
  return left < 0 ? 0 : (u32)left;
}

BOOL FestMissionConfig_HasTimeLeft(const FestMissionConfig *c) {
  return FestMissionConfig_GetSecondsLeft(c) >= FEST_MIN_SECONDS;
}

BOOL isFesMissionAvailable(const FestMissionConfig *c) { return MissionId(c) != FEST_NO_MISSION; }
BOOL FestMissionConfig_IsActive(const FestMissionConfig *c) { return isFesMissionAvailable(c); }

static BOOL FestMissionConfig_MatchesTarget(const FestMissionConfig *c, u32 value) {
  // A target of 0 accepts every value.
  return Target(c) == 0 || Target(c) == value;
}
static BOOL FestMissionConfig_AnyTarget(const FestMissionConfig *, u32) { return TRUE; }

using TargetFunc = BOOL (*)(const FestMissionConfig *, u32);
// Indexed by the kind itself. Slot 0 is null and is not called, because FestMissionConfig_IsTarget
// returns in its default case for kind 0 and for kinds above 6.
QZ_MACHDATA static TargetFunc FestMission_TargetFuncs[7] = {
    nullptr, FestMissionConfig_MatchesTarget, FestMissionConfig_MatchesTarget, FestMissionConfig_AnyTarget,
    FestMissionConfig_AnyTarget, FestMissionConfig_AnyTarget, FestMissionConfig_AnyTarget};

// Two tests must pass: the event number has to suit the mission's kind, then the kind's function
// judges the value. For kinds 3 and 5 the target picks the event, so kind 3 with target 2 waits
// for event 26 and takes any value with it.
BOOL FestMissionConfig_IsTarget(const FestMissionConfig *c, u32 event, u32 value) {
  u32 kind = c->kind[0];
  bool eventFits;
  switch (kind) {
    case 1: eventFits = event == 19 || event == 20; break;
    case 2: eventFits = event == 21 || event == 22; break;
    case 3: eventFits = event == 24 + Target(c); break;
    case 4: eventFits = event == 23; break;
    case 5: eventFits = event == 30 + Target(c); break;
    case 6: eventFits = true; break;
    default: return FALSE;  // a kind without a target function matches nothing
  }
  return eventFits && FestMission_TargetFuncs[kind](c, value);
}

BOOL FestMissionConfig_AddScore(FestMissionConfig *c, u32 event, u32 value, u32 points) {
  if (!FestMissionConfig_IsActive(c) || !FestMissionConfig_IsTarget(c, event, value)) return FALSE;
  u32 score = c->score + points;
  // The second test catches a 32-bit wrap: score 10 plus 0xFFFFFFFF points gives 9, which is less
  // than the points, so the score goes to the maximum.
  c->score = (u16)(score > FEST_SCORE_MAX || score < points ? (u32)FEST_SCORE_MAX : score);
  return TRUE;
}

// Lengthens the time limit and returns the seconds really gained. Bits 9 and 10 of extra choose
// the seconds per point: with choice 2 and 3 points, 180 seconds turn a limit of 600 into 780.
u32 FestMissionConfig_AddSeconds(FestMissionConfig *c, u32 points) {
  // The 64-bit product keeps a large number of points from wrapping to a small total.
  u64 total = (u64)FestMission_ExtraSeconds[Bits(c->extra, 9, 2)] * points;
  if (total == 0) return 0;
  u32 limit = TimeLimit(c);
  if (limit + total < 3600) {
    c->second = PutBits(c->second, 42, 12, limit + total);
    return (u32)total;
  }
  // A sum of 3600 or more sets the limit to FEST_LIMIT_MAX, and the return value is just the part
  // that still fitted.
  c->second = PutBits(c->second, 42, 12, FEST_LIMIT_MAX);
  return limit < FEST_LIMIT_MAX ? FEST_LIMIT_MAX - limit : 0;
}

// Compares the low 32 bits of the mission word, which hold the id, target and detail. The time
// limit is in the second word, so a mission whose limit has grown still counts as the same one.
BOOL FestMissionConfig_IsSame(const FestMissionConfig *a, const FestMissionConfig *b) {
  return a->instance == b->instance && (u32)a->mission == (u32)b->mission;
}

// A beacon of another type leaves c cleared, so a caller that ignores the result sees no mission.
// The kind bytes are not in the beacon and stay 0 here, and start stays -1.
BOOL FestMissionConfig_FromBeacon(FestMissionConfig *c, const void *beacon) {
  ClearFesMissionCfg(c);
  if (!GameBeacon_IsMissionType(beacon)) return FALSE;
  c->mission = Read<u64>(beacon, B_MISSION);
  c->second = Read<u64>(beacon, B_SECOND);
  c->extra = Read<u32>(beacon, B_EXTRA);
  u16 score = Read<u16>(beacon, B_SCORE);
  // The score shares its 16 bits with a 2-bit value: 0xC00A splits into score 10 and beaconValue
  // 3.
  c->score = score & 0x3FFF;
  c->beaconValue = (u8)(score >> 14);
  c->instance = Read<u32>(beacon, B_INSTANCE);
  return TRUE;
}

// ---------------------------------------------------------------- offers

void FestMissionOffer_Clear(FestMissionOffer *offer) {
  for (u16 &ch : offer->name) ch = CHAR_EOM;
  ClearFesMissionCfg(&offer->config);
}

// Limits the count to the array size, so indexes built from it stay inside the offers.
static u32 OfferCount(const LinkFestival *work) {
  return work->offers.count < FEST_OFFERS ? work->offers.count : (u32)FEST_OFFERS;
}

// Returns the index of a held offer to replace, 3 to append, or 4 to refuse. A mission already
// held is replaced only if the beacon has a longer limit: held at 600 seconds, it gives way to 780
// but not to another 600.
u32 FestMissionOffers_Find(LinkFestival *work, const void *beacon) {
  FestMissionConfig c;
  FestMissionConfig_FromBeacon(&c, beacon);
  u32 count = OfferCount(work);
  for (u32 i = 0; i < count; i++) {
    const FestMissionConfig *held = &work->offers.offers[i].config;
    if (FestMissionConfig_IsSame(held, &c)) return TimeLimit(&c) > TimeLimit(held) ? i : 4;
  }
  // Tested after the search, so a full list can still take a longer limit for a mission it already
  // holds.
  if (count >= FEST_OFFERS) return 4;
  // The mission now running here is not offered again.
  if (FestMissionConfig_IsActive(&work->config) && FestMissionConfig_IsSame(&work->config, &c)) return 4;
  if (LinkFestival_ShouldSkipOffer(work, &c)) return 4;
  return 3;
}

void FestMissionOffers_AddBeacon(LinkFestival *work, const void *beacon) {
  if (!GameBeacon_HasMissionInfo(beacon)) return;
  u32 slot = FestMissionOffers_Find(work, beacon);
  if (slot > 3) return;
  FestMissionOffer offer;
  FestMissionOffer_Clear(&offer);
  FestMissionConfig_FromBeacon(&offer.config, beacon);
  // Fills in the kind bytes, which FestMissionConfig_FromBeacon leaves at 0.
  FetchFestMissionCfgGimmickID(work, MissionId(&offer.config), offer.config.kind);
  NameFromBeacon(offer.name, beacon);
  // The countdown runs from the moment of receipt. With start left at -1 the offer would keep its
  // full limit and FestMissionOffers_DropExpired would not see it run out.
  offer.config.start = RTC_ConvertSecondsCached();
  if (slot == 3) {
    work->offers.offers[OfferCount(work)] = offer;
    work->offers.count = OfferCount(work) + 1;
  } else {
    work->offers.offers[slot] = offer;
  }
  // Notice 2 stays set until RemoveOffers takes out the last offer.
  GameBeaconSys_SetNotice(2);
}

// Removes the offers that drop accepts and closes the gaps, keeping the order. After a removal i
// does not advance, because the next offer has moved into its place: dropping A and B from A, B, C
// happens twice at index 0.
template <typename Drop>
static void RemoveOffers(LinkFestival *work, Drop drop) {
  FestMissionOffers &o = work->offers;
  o.count = OfferCount(work);
  for (u32 i = 0; i < o.count;) {
    if (!drop(&o.offers[i].config)) {
      i++;
      continue;
    }
    for (u32 j = i; j + 1 < FEST_OFFERS; j++) o.offers[j] = o.offers[j + 1];
    // The shift leaves a second copy of the last offer at the end, so that slot is emptied.
    FestMissionOffer_Clear(&o.offers[FEST_OFFERS - 1]);
    if (--o.count == 0) GameBeaconSys_ClearNotice(2);
  }
}

void FestMissionOffers_DropExpired(LinkFestival *work) {
  RemoveOffers(work, [](const FestMissionConfig *c) { return FestMissionConfig_GetSecondsLeft(c) < FEST_MIN_SECONDS; });
}

void FestMissionOffers_Remove(LinkFestival *work, const FestMissionConfig *c) {
  RemoveOffers(work, [c](const FestMissionConfig *held) { return FestMissionConfig_IsSame(held, c); });
}

// ---------------------------------------------------------------- logs

void FestMissionLogEntry_Clear(FestMissionLogEntry *entry) {
  std::memset(entry, 0, sizeof *entry);
  for (u16 &ch : entry->name) ch = CHAR_EOM;
  for (u16 &ch : entry->text) ch = CHAR_EOM;
}

void FestMissionLog_Clear(FestMissionLog *log) {
  std::memset(log, 0, sizeof *log);
  for (FestMissionLogEntry &e : log->entries) FestMissionLogEntry_Clear(&e);
}

// Returns the index of the new entry. When the log is full the oldest entry is lost and the others
// move down by one, so indexes kept from earlier calls then point one entry too far.
u32 FestMissionLog_Add(FestMissionLog *log, const FestMissionLogEntry *entry) {
  if (log->count < FEST_LOG_ENTRIES) {
    log->entries[log->count] = *entry;
    return log->count++;
  }
  // Brings a count above the array size back into range.
  log->count = FEST_LOG_ENTRIES;
  std::memmove(&log->entries[0], &log->entries[1], sizeof(FestMissionLogEntry) * (FEST_LOG_ENTRIES - 1));
  log->entries[FEST_LOG_ENTRIES - 1] = *entry;
  return FEST_LOG_ENTRIES - 1;
}

// Modes 0 and 1 stand for fixed kinds 2 and 3; otherwise the beacon's number minus 58 is the kind,
// so 103 gives 45. Numbers 60 and 61 would also come out as 2 and 3 and return 0 instead, which
// means no log entry.
u32 FestMissionLog_GetKind(const void *beacon, u32 mode) {
  if (mode == 0) return 2;
  if (mode == 1) return 3;
  u32 kind = Read<u16>(beacon, B_KIND);
  if (kind == 60 || kind == 61) return 0;
  return (kind - 58) & 0xFF;
}

u32 FestMission_GetLogCategory(u32 kind) { return kind < FEST_LOG_KINDS ? FestMission_LogCategories[kind] : 0; }

// Builds one entry, whose value comes from a different beacon field depending on the kind. FALSE
// means there is nothing to log, and the entry must then not be used.
BOOL FestMissionLogEntry_FromBeacon(LinkFestival *work, FestMissionLogEntry *entry, const void *beacon, u32 value,
                                    u32 mode, BOOL own) {
  u32 kind = FestMissionLog_GetKind(beacon, mode);
  if (kind == 0) return FALSE;
  FestMissionLogEntry_Clear(entry);
  u32 v;
  if (kind == 3) {
    v = (u32)Bits(Read<u64>(beacon, B_WORD4), 54, 10);
  } else if (kind == LOG_KIND_AVENUE) {
    v = Read<u16>(beacon, B_SCORE) >> 14;
    // The text covers bytes 56 to 71, where a mission beacon has part of its mission word, the
    // second word and the extra word.
    std::memcpy(entry->text, (const u8 *)beacon + B_AVENUE_TEXT, 16);
  } else {
    v = (u32)Bits(Read<u64>(beacon, B_SECOND), 32, 10);
    // Another player's beacon that meets the running mission's target is not logged in mode 2. The
    // log kind serves as the event number here, and a null work skips the test.
    if (mode == 2 && !own && work && FestMissionConfig_IsTarget(&work->config, kind, v)) return FALSE;
  }
  u32 sex = Read<u8>(beacon, B_SEX) >> 7;
  u32 look = Read<u32>(beacon, B_WORD12) >> 6 & 7;
  entry->kind = (u8)kind;
  entry->value = (u16)v;
  // Bit 0 is own, bit 1 the sex and bits 2 to 4 the look: own with sex 1 and look 5 gives 23.
  // FestMissionLog_AddPlayer packs the same layout.
  entry->bits = (u8)((own ? 1 : 0) | sex << 1 | look << 2);
  entry->trainerId = Read<u16>(beacon, B_TRAINER);
  entry->callerValue = (u16)value;
  NameFromBeacon(entry->name, beacon);
  return TRUE;
}

BOOL FestMissionLog_AddBeacon(LinkFestival *work, const void *beacon, u32 value, u32 mode, BOOL own) {
  FestMissionLogEntry entry;
  if (!FestMissionLogEntry_FromBeacon(work, &entry, beacon, value, mode, own)) return FALSE;
  FestMissionLog_Add(&work->log, &entry);
  return TRUE;
}

// Logs the own player without a beacon. The kind is value + 1, and the entry's value and
// callerValue stay 0.
u32 FestMissionLog_AddPlayer(FestMissionLog *log, GameData *gd, u32 value) {
  const PlayerInfo *info = GetGameDataPlayerInfo(gd);
  FestMissionLogEntry entry;
  FestMissionLogEntry_Clear(&entry);
  u32 sex = info->sex & 1;
  // Views for sex 1 are numbered from 8, so view 11 becomes look 3, which fits the three bits.
  u32 look = info->unionView - (sex ? 8 : 0);
  entry.bits = (u8)(1 | sex << 1 | (look & 7) << 2);
  entry.kind = (u8)(value + 1);
  entry.trainerId = (u16)info->id;
  std::memcpy(entry.name, info->name, sizeof entry.name);
  return FestMissionLog_Add(log, &entry);
}

void FestMissionLogEntry_GetName(const FestMissionLogEntry *entry, QJL_StrBuf *text) {
  QJL_StrBufLoadFixedString(text, entry->name, FEST_NAME_CHARS);
}

// ---------------------------------------------------------------- pass powers

void FestMissionPassPower_Clear(FestMissionPassPower *p) {
  for (u16 &ch : p->name) ch = CHAR_EOM;
  p->id = FEST_PASS_NONE;
  p->source = 0;
}

void FestMissionPassPowers_Clear(FestMissionPassPowers *list) {
  for (FestMissionPassPower &p : list->entries) FestMissionPassPower_Clear(&p);
  list->count = 0;
}

// Received powers start at entries[1]; entry 0 is neither written nor counted here. An id already
// received is refused, so its first sender's name stays.
BOOL FestMissionPassPowers_AddBeacon(FestMissionPassPowers *list, const void *beacon) {
  if (list->count >= FEST_PASS_RECEIVED || Read<u16>(beacon, B_KIND) != BEACON_PASS_POWER) return FALSE;
  u16 id = Read<u16>(beacon, B_PASS_POWER);
  for (u32 i = 0; i < list->count; i++)
    if (list->entries[1 + i].id == id) return FALSE;
  FestMissionPassPower &p = list->entries[1 + list->count];
  NameFromBeacon(p.name, beacon);
  p.id = id;
  // 1 marks a power received by beacon, while FestMissionPassPower_FromLogEntry sets 0.
  p.source = 1;
  list->count++;
  return TRUE;
}

// Takes the entry's value as a pass power id, which fits entries of log category 5, whose value
// FestMission_IsBeaconInvalid tests as such an id.
u32 FestMissionPassPower_FromLogEntry(FestMissionPassPower *p, const FestMissionLogEntry *entry) {
  std::memcpy(p->name, entry->name, sizeof p->name);
  p->id = entry->value;
  p->source = 0;
  return p->id;
}

// ---------------------------------------------------------------- beacon checks

static BOOL FestMission_IsKind1TargetInvalid(u32 target, u32 detail) { return target >= 650 || detail != 0; }
static BOOL FestMission_IsKind2TargetInvalid(u32 target, u32 detail) {
  return (target != 0 && target != 590 && target != 591) || detail != 0;
}
// Target 5 is the one with a detail, from 0 to 26; targets 0 to 4 need a detail of 0.
static BOOL FestMission_IsKind3TargetInvalid(u32 target, u32 detail) {
  if (target > 5) return TRUE;
  return target == 5 ? detail > 26 : detail != 0;
}
static BOOL FestMission_IsKind4TargetInvalid(u32 target, u32 detail) { return target > 16 || detail != 0; }
static BOOL FestMission_IsKind5TargetInvalid(u32 target, u32 detail) {
  // Must come before the table lookup, which has nine entries.
  if (target > 8) return TRUE;
  // The limit itself is already too large, and a limit of 0 leaves the detail unchecked.
  return FestMission_Kind5Max[target] != 0 && detail >= FestMission_Kind5Max[target];
}

using CheckFunc = BOOL (*)(u32, u32);
QZ_MACHDATA static CheckFunc FestMission_CheckFuncs[5] = {
    FestMission_IsKind1TargetInvalid, FestMission_IsKind2TargetInvalid, FestMission_IsKind3TargetInvalid,
    FestMission_IsKind4TargetInvalid, FestMission_IsKind5TargetInvalid};

static bool ItemRefused(u32 item) { return QVL_ItemIsDummy(item) || QVL_ItemIsUnholdable(item); }

// TRUE means the beacon must be refused. The id, score, target and detail are tested first; the
// items, limits and reward are tested only for beacons with mission info.
BOOL FestMission_IsBeaconInvalid(LinkFestival *work, const void *beacon) {
  FestMissionConfig c;
  FestMissionConfig_FromBeacon(&c, beacon);
  // The beacon's 14-bit score can reach 16383, so it needs its own comparison with the maximum.
  if (MissionId(&c) > FEST_MAX_MISSION || Bits(c.mission, 9, 1) || c.score > FEST_SCORE_MAX) return TRUE;
  u8 kind[4];
  FetchFestMissionCfgGimmickID(work, MissionId(&c), kind);
  if (kind[1] == 3 && !Bits(c.mission, 30, 1)) return TRUE;
  // The table starts at kind 1, hence the - 1. Kinds outside 1 to 5 have no target check.
  if (kind[0] >= 1 && kind[0] <= 5 && FestMission_CheckFuncs[kind[0] - 1](Target(&c), (u32)Bits(c.mission, 20, 10)))
    return TRUE;
  if (!GameBeacon_HasMissionInfo(beacon)) return FALSE;
  // The second item may be 0 for none; the first has no such exception.
  u32 item = (u32)Bits(c.mission, 32, 10), item2 = (u32)Bits(c.second, 54, 10);
  if (TimeLimit(&c) >= 3600 || Bits(c.mission, 49, 14) > FEST_SCORE_MAX || Bits(c.second, 30, 2) == 3 ||
      Bits(c.mission, 42, 7) > 100 || Bits(c.extra, 0, 6) > 50 || ItemRefused(item) || item == ITEM_ONE ||
      (item2 != 0 && ItemRefused(item2)))
    return TRUE;
  u32 reward = (u32)Bits(c.second, 32, 10);
  // The log category decides how the reward number is read: as an item for 1, as a number from 1
  // to 559 for 3, and as a pass power id for 5. Mode 2 makes the kind come from the beacon itself.
  switch (FestMission_GetLogCategory(FestMissionLog_GetKind(beacon, 2))) {
    case 1: return QVL_ItemIsDummy(reward);
    case 3: return reward < 1 || reward > LAST_REWARD_ITEM;
    case 5: return !PassPower_IsIDValid(reward);
    default: return FALSE;
  }
}

} // namespace QZ_NS
