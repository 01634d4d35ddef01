// The link festival work: the mission being played, the members met
// during it or the missions seen between missions, the best score and the
// per-frame timer and beacon upkeep.
#include <cstring>

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// The map music of a zone and season, of the zone data.
u16 DecideZoneHeaderBGMID(u32 zone, u32 season);

namespace {

// The mission table holds one record of four bytes per mission number. NO_RECORD is the highest
// value the seven-bit mission id can take and marks an empty record.
enum : u32 {
  MISSION_TABLE_MEMBER = 0,
  KIND_RECORD_SIZE = 4,
  NO_RECORD = 127,
};

// The 64-bit mission word packs the id in bits 0 to 6, the score to reach in bits 49 to 62 and the
// flag to end at that score in bit 63. The time limit sits in bits 42 to 53 of the second word.
u32 MissionId(const FestMissionConfig *c) { return (u32)(c->mission & 0x7F); }
u32 ScoreToReach(const FestMissionConfig *c) { return (u32)(c->mission >> 49 & 0x3FFF); }
bool EndsAtTarget(const FestMissionConfig *c) { return c->mission >> 63; }
u32 TimeLimit(const FestMissionConfig *c) { return (u32)(c->second >> 42 & 0xFFF); }

const PlayerInfo *OwnInfo(const LinkFestival *work) { return GetGameDataPlayerInfo(work->gameData); }

}  // namespace

// ---------------------------------------------------------------- records

void FestMissionRecord_Set(FestMissionRecord *r, const FestMissionConfig *c) {
  // Keeps the low half of the mission word only, so the score to reach and the end flag, which lie
  // in the high half, play no part when records are compared.
  r->words[0] = (u32)c->mission;
  r->words[1] = c->instance;
}

void FestMissionRecord_Clear(FestMissionRecord *r) {
  r->words[0] = NO_RECORD;
  r->words[1] = 0;
}

BOOL FestMissionRecord_Matches(const FestMissionRecord *r, const FestMissionConfig *c) {
  return r->words[0] == (u32)c->mission && r->words[1] == c->instance;
}

void FestMissionEntry_Clear(FestMissionEntry *e) {
  ClearFesMissionCfg(&e->config);
  std::memset(&e->member, 0, sizeof e->member);
}

// The slots serve two purposes: during a mission they hold the members met, between missions the
// records of missions seen. The count is shared as well, so the slots must be emptied at each
// switch, which ClearLinkFestivalData does.
static FestMissionMember *Member(LinkFestival *work, u32 i) { return (FestMissionMember *)&work->slots[i]; }
static const FestMissionMember *Member(const LinkFestival *work, u32 i) {
  return (const FestMissionMember *)&work->slots[i];
}

// ---------------------------------------------------------------- the work

static LinkFestivalBest *LinkFestivalBest_Create(HeapID heap) {
  auto *best = (LinkFestivalBest *)QJL_HeapAlloc(heap, sizeof(LinkFestivalBest), TRUE);
  best->name = QJL_StrBufCreate(FEST_NAME_CHARS, heap);
  return best;
}

// The player starts as holder of the best with a score of 0, so any score above 0 replaces it. The
// id is cut to 16 bits, as in every later write of the best.
static void LinkFestivalBest_InitMine(LinkFestival *work) {
  const PlayerInfo *info = OwnInfo(work);
  QJL_StrBufLoadFixedString(work->best->name, info->name, FEST_NAME_CHARS);
  work->best->trainerId = (u16)info->id;
  work->best->score = 0;
}

LinkFestival *CreateLinkFestival(HeapID heap, GameSystem *system) {
  auto *work = (LinkFestival *)QJL_HeapAlloc(heap, sizeof(LinkFestival), TRUE);
  std::memset(work, 0, sizeof *work);
  work->system = system;
  work->gameData = system->gameData;
  work->archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, heap);
  // The archive and its table may be absent. Pointer and size are then both zero, and lookups in
  // the table give zeros.
  if (work->archive) {
    work->missionTableSize = QJL_ArcToolGetDataLength(work->archive, MISSION_TABLE_MEMBER);
    work->missionTable =
        work->missionTableSize ? (u8 *)QJL_ArcToolReadHeapNew(work->archive, MISSION_TABLE_MEMBER, heap) : nullptr;
    if (!work->missionTable) work->missionTableSize = 0;
  }
  ClearFesMissionCfg(&work->config);
  work->current = &work->config;
  FestMissionRecord_Clear(&work->currentRecord);
  // Must come before ClearLinkFestivalData, which writes the player's name and id through this
  // pointer.
  work->best = LinkFestivalBest_Create(heap);
  // Offers are cleared here and not in ClearLinkFestivalData, so starting or leaving a mission
  // does not lose them.
  for (FestMissionOffer &o : work->offers.offers) FestMissionOffer_Clear(&o);
  ClearLinkFestivalData(work);
  work->beaconInterval = FEST_BEACON_INTERVAL;
  return work;
}

// Accepts null. The name buffer is reached through the best, so it is freed first.
void FreeLinkFestival(LinkFestival *work) {
  if (!work) return;
  QJL_StrBufFree(work->best->name);
  QJL_HeapFree(work->best);
  if (work->missionTable) QJL_HeapFree(work->missionTable);
  if (work->archive) QJL_ArcToolFree(work->archive);
  std::memset(work, 0, sizeof *work);
  QJL_HeapFree(work);
}

// Resets what one mission or one stretch between missions gathers. The config, the current record
// and the offers stay, so callers handle those themselves.
void ClearLinkFestivalData(LinkFestival *work) {
  LinkFestivalBest_InitMine(work);
  for (FestMissionRecord &r : work->slots) FestMissionRecord_Clear(&r);
  work->count = work->ringPos = 0;
  work->beaconCountdown = work->shownTotal = work->shownScore = work->secondsGained = 0;
  work->lastTotal = 0;
  // No zone yet, so the first zone reported counts as new.
  work->lastZone = -1;
  std::memset(work->missionWork, 0, sizeof work->missionWork);
  FestMissionLog_Clear(&work->log);
  FestMissionLog_Clear(&work->viewLog);
  FestMissionPassPowers_Clear(&work->passPowers);
  work->state = FEST_STATE_IDLE;  // the best-changed bit with it
}

// Always writes four bytes to out, zeros when the table is absent or too short. Mission 5 reads
// bytes 20 to 23. The number is cut to its low eight bits.
void FetchFestMissionCfgGimmickID(const LinkFestival *work, u32 mission, u8 *out) {
  std::memset(out, 0, KIND_RECORD_SIZE);
  u32 at = (mission & 255) * KIND_RECORD_SIZE;
  if (work && work->missionTable && at + KIND_RECORD_SIZE <= work->missionTableSize)
    std::memcpy(out, work->missionTable + at, KIND_RECORD_SIZE);
}

// Kinds 3, 4 and 5 each need an overlay in memory; other kinds need none. Loading and unloading
// must see the same kind, so the unload has to run before the config is cleared.
void SetFesGimmickResidentEnable(const FestMissionConfig *c, BOOL enable) {
  s32 overlay;
  switch (c->kind[0]) {
    case 3: overlay = 26; break;
    case 4: overlay = 24; break;
    case 5: overlay = 25; break;
    default: return;
  }
  if (enable) QJL_OvlLoad(overlay);
  else QJL_OvlUnload(overlay);
}

void LinkFestival_StartMission(LinkFestival *work, const FestMissionConfig *source, BOOL joining) {
  // The clear goes first because it sets the state to idle and empties the slots; run later, it
  // would undo the started state set below.
  ClearLinkFestivalData(work);
  FestMissionConfig_Start(&work->config, source, joining);
  work->state = FEST_STATE_STARTED;
  GameCommSys_SetInRotadaMission(GSYS_GetGameCommSystem(work->system), TRUE);
  // Taken from the work's own config, so it has to follow FestMissionConfig_Start.
  FestMissionRecord_Set(&work->currentRecord, &work->config);
  SetFesGimmickResidentEnable(&work->config, TRUE);
  GameData_SetRotadaMission(work->gameData, TRUE);
}

void LinkFestival_StartTimer(LinkFestival *work) {
  if (!isFesMissionAvailable(&work->config)) return;
  // A start of -1 means the timer has not begun. A config that already has a start time keeps it,
  // and only the state moves on.
  if (work->config.start == -1) FestMissionConfig_StartTimer(&work->config);
  work->state = (u8)((work->state & FEST_STATE_BEST_CHANGED) | FEST_STATE_TIMER);
}

// Leaves the mission and tells the caller which music to play: -1 if the festival music is not the
// one playing, else the map music of the player's zone and season.
s32 LinkFestival_GetNormalChangeBGMID(LinkFestival *work) {
  GameData_SetRotadaMission(work->gameData, FALSE);
  // Reads the kind from the config, so it must run before the next line clears it.
  SetFesGimmickResidentEnable(&work->config, FALSE);
  ClearFesMissionCfg(&work->config);
  GameCommSys_SetInRotadaMission(GSYS_GetGameCommSystem(work->system), FALSE);
  ClearLinkFestivalData(work);
  if (QJL_SndBGMGetID() != FEST_BGM) return -1;
  GameData *gd = work->gameData;
  return DecideZoneHeaderBGMID(PlayerState_GetZoneID(GameData_GetPlayerState(gd)), GameData_GetSeason(gd));
}

// The state byte also carries the best-changed bit, so compare states through this method and not
// through the field.
u32 LinkFestival_GetState(const LinkFestival *work) { return work->state & FEST_STATE_MASK; }
BOOL getStatusOfFesMission(const LinkFestival *work) { return isFesMissionAvailable(&work->config); }
FestMissionConfig *GetFestMissionCfg(LinkFestival *work) { return work->current; }
QJL_ArcTool *LinkFestival_GetArchive(LinkFestival *work) { return work->archive; }
u32 LinkFestival_GetScore(const LinkFestival *work) { return work->config.score; }
u32 LinkFestival_GetSecondsLeft(const LinkFestival *work) { return FestMissionConfig_GetSecondsLeft(&work->config); }
FestMissionLog *LinkFestival_GetLog(LinkFestival *work) { return &work->log; }
FestMissionLog *LinkFestival_GetViewLog(LinkFestival *work) { return &work->viewLog; }
FestMissionPassPowers *LinkFestival_GetPassPowers(LinkFestival *work) { return &work->passPowers; }
u8 *LinkFestival_GetMissionWork(LinkFestival *work) { return work->missionWork; }
s32 LinkFestival_GetShownTotal(const LinkFestival *work) { return work->shownTotal; }
s32 LinkFestival_GetShownScore(const LinkFestival *work) { return work->shownScore; }
s32 LinkFestival_GetSecondsGained(const LinkFestival *work) { return work->secondsGained; }

// The player's own score is noted at the same moment, so the shown total and the shown score
// belong together.
void LinkFestival_SetShownTotal(LinkFestival *work, u32 total) {
  work->shownTotal = (s16)total;
  work->shownScore = (s16)work->config.score;
}

void LinkFestival_ClearSecondsGained(LinkFestival *work) { work->secondsGained = 0; }

// ---------------------------------------------------------------- scores

u32 LinkFestival_GetTotalScore(const LinkFestival *work) {
  if (!isFesMissionAvailable(&work->config)) return 0;
  u32 total = work->config.score;
  // The slots do not include the player, whose own score starts the sum.
  for (u32 i = 0; i < work->count && i < FEST_SLOTS; i++) total += Member(work, i)->score;
  // Sums of 10000 or more all give the same maximum, so the total stops rising there.
  return total >= 10000 ? (u32)FEST_SCORE_MAX : total;
}

BOOL LinkFestival_AddMissionScore(GameSystem *system, u32 event, u32 value) {
  LinkFestival *work = GSYS_GetLinkFestival(system);
  // If the event adds nothing the best is left alone. With no name given, LinkFestival_UpdateBest
  // takes the player's own score and ignores its other arguments.
  if (!work || !FestMissionConfig_AddScore(&work->config, event, value, 1)) return FALSE;
  LinkFestival_UpdateBest(work, 0, 0, nullptr);
  return TRUE;
}

// Results: 0 for another mission or full slots, 1 for a new member, 2 for a changed value, 3 for a
// changed value and a higher score, 4 for no change, 5 for a higher score alone.
u32 LinkFestival_UpdateMember(LinkFestival *work, const FestMissionEntry *entry, u32 *score) {
  *score = 0;
  if (!FestMissionConfig_IsSame(&entry->config, &work->config)) return 0;
  for (u32 i = 0; i < work->count && i < FEST_SLOTS; i++) {
    FestMissionMember *m = Member(work, i);
    if (m->trainerId != entry->member.trainerId) continue;
    bool rose = entry->member.score > m->score;
    // A member's score never falls. If 40 is stored and 30 arrives, 40 stays and is what the
    // caller gets back.
    if (rose) m->score = entry->member.score;
    *score = m->score;
    u32 result = 4;
    if (m->value != entry->member.value) {
      m->value = entry->member.value;
      result = 2;
    }
    return result + (rose ? 1 : 0);
  }
  // Full slots turn the newcomer away; the score handed back stays 0.
  if (work->count >= FEST_SLOTS) return 0;
  *Member(work, work->count++) = entry->member;
  *score = entry->member.score;
  return 1;
}

// One more than the slots in use, for the player. The check for a mission matters because between
// missions the same count is of records seen.
u32 LinkFestival_GetMemberCount(const LinkFestival *work) {
  return isFesMissionAvailable(&work->config) ? work->count + 1u : 0u;
}

// Sorts the members in place, highest score first, so an index into the slots may mean another
// member after this call. It needs a mission in play, as the slots hold records otherwise.
void LinkFestival_GetRanking(LinkFestival *work, u8 *out) {
  u32 n = work->count < FEST_SLOTS ? work->count : (u32)FEST_SLOTS;
  // Gaps for a shell sort run 1, 4, 13 and so on. For 50 members n / 9 is 5, so the gaps used are
  // 13, 4 and 1; the last pass, at 1, completes the order.
  u32 gap = 1;
  while (gap < n / 9) gap = 3 * gap + 1;
  for (; gap > 0; gap /= 3)
    for (u32 i = gap; i < n; i++) {
      // Held aside because the shifting below overwrites its slot.
      FestMissionMember m = *Member(work, i);
      u32 j = i;
      for (; j >= gap && Member(work, j - gap)->score < m.score; j -= gap) *Member(work, j) = *Member(work, j - gap);
      *Member(work, j) = m;
    }
  u32 own = work->config.score, rank = 1;
  // Only strictly higher scores push the player down, so equals share a rank: with 50 against 80,
  // 50 and 20 the rank is 2.
  for (u32 i = 0; i < n; i++) rank += Member(work, i)->score > own;
  u16 total = (u16)LinkFestival_GetTotalScore(work);
  // Six bytes go out: the number of players with the own one, the rank, then the own score and the
  // total in two bytes each.
  out[0] = (u8)(n + 1);
  out[1] = (u8)rank;
  std::memcpy(out + 2, &work->config.score, 2);
  std::memcpy(out + 4, &total, 2);
}

// The total is written even when the answer is FALSE; without a mission it is 0.
BOOL LinkFestival_IsTargetReached(const LinkFestival *work, u32 *total) {
  *total = LinkFestival_GetTotalScore(work);
  return isFesMissionAvailable(&work->config) && *total >= ScoreToReach(&work->config);
}

// More than a query: once the mission is over it also moves the state and notes the seconds left.
// Reaching the score ends the mission only if the config asks for that; otherwise it runs until
// the time is up.
BOOL LinkFestival_IsMissionOver(LinkFestival *work) {
  if (!isFesMissionAvailable(&work->config)) return FALSE;
  u32 total;
  u32 left = FestMissionConfig_GetSecondsLeft(&work->config);
  bool over = (LinkFestival_IsTargetReached(work, &total) && EndsAtTarget(&work->config)) || left == 0;
  if (!over) return FALSE;
  // The best-changed bit is carried over, so a new best that has not been fetched yet is still
  // reported after the end.
  work->state = (u8)((work->state & FEST_STATE_BEST_CHANGED) | FEST_STATE_OVER);
  work->secondsAtEnd = left;
  return TRUE;
}

// ---------------------------------------------------------------- best

void LinkFestival_UpdateBest(LinkFestival *work, u32 trainerId, u32 score, const QJL_StrBuf *name) {
  LinkFestivalBest *best = work->best;
  // A name means someone else's score, checked against the arguments. Without one the player's own
  // score is used. In both cases an equal score does not replace the best, so the earlier holder
  // stays.
  if (name) {
    if (score <= best->score) return;
    best->score = (u16)score;
    best->trainerId = (u16)trainerId;
    QJL_StrBufCopy(best->name, name);
  } else {
    if (work->config.score <= best->score) return;
    const PlayerInfo *info = OwnInfo(work);
    best->score = work->config.score;
    best->trainerId = (u16)info->id;
    QJL_StrBufLoadFixedString(best->name, info->name, FEST_NAME_CHARS);
  }
  work->state |= FEST_STATE_BEST_CHANGED;
}

// Fetching the best also clears the changed bit, so ask LinkFestival_IsBestChanged first. The name
// is copied only if the caller supplies a buffer.
void LinkFestival_GetBest(LinkFestival *work, LinkFestivalBest *out) {
  out->trainerId = work->best->trainerId;
  out->score = work->best->score;
  if (out->name) QJL_StrBufCopy(out->name, work->best->name);
  work->state &= (u8)~FEST_STATE_BEST_CHANGED;
}

BOOL LinkFestival_IsBestChanged(const LinkFestival *work) { return (work->state & FEST_STATE_BEST_CHANGED) != 0; }
// The best holds 16 bits of the id, so the player's id is cut the same way before comparing.
BOOL LinkFestival_IsBestMine(const LinkFestival *work) { return work->best->trainerId == (u16)OwnInfo(work)->id; }

// ---------------------------------------------------------------- missions seen

BOOL LinkFestival_HasRecord(const LinkFestival *work, const FestMissionConfig *c) {
  u32 n = work->count < FEST_SLOTS ? work->count : (u32)FEST_SLOTS;
  for (u32 k = 0; k < n; k++) {
    // Walks from the newest record back. Adding FEST_SLOTS first keeps the index from going below
    // zero: at ring position 0 the newest is the last slot.
    u32 i = (work->ringPos + FEST_SLOTS - 1 - k) % FEST_SLOTS;
    if (FestMissionRecord_Matches(&work->slots[i], c)) return TRUE;
  }
  return FALSE;
}

void LinkFestival_AddRecord(LinkFestival *work, const FestMissionConfig *c) {
  // During a mission the slots hold members, and writing a record would overwrite one. Missions
  // already seen are not added twice.
  if (isFesMissionAvailable(&work->config) || LinkFestival_HasRecord(work, c)) return;
  FestMissionRecord_Set(&work->slots[work->ringPos % FEST_SLOTS], c);
  work->ringPos = (u8)((work->ringPos + 1) % FEST_SLOTS);
  // The count stops at FEST_SLOTS while the ring position goes round, so from then on each new
  // record replaces the oldest.
  if (work->count < FEST_SLOTS) work->count++;
  FestMissionOffers_Remove(work, c);
}

// An offer is passed over if it has no mission id, is the current one, was seen before or has too
// little time left.
BOOL LinkFestival_ShouldSkipOffer(const LinkFestival *work, const FestMissionConfig *c) {
  if (MissionId(c) == 0) return TRUE;
  // The first test keeps an emptied record from matching a config whose id is 127.
  if ((work->currentRecord.words[0] & 0x7F) != NO_RECORD && FestMissionRecord_Matches(&work->currentRecord, c))
    return TRUE;
  // The slots are consulted only outside a mission, since they hold members during one.
  if (!isFesMissionAvailable(&work->config) && LinkFestival_HasRecord(work, c)) return TRUE;
  return TimeLimit(c) < FEST_MIN_SECONDS;
}

void LinkFestival_SetCurrentRecord(LinkFestival *work, const FestMissionConfig *c) {
  FestMissionRecord_Set(&work->currentRecord, c);
}

// Writes 20 bytes: the config with two fields of its second word replaced, bits 32 to 41 by the
// value and bits 42 to 53 by the seconds left. The config itself is untouched. Going through a
// local copy means out needs no alignment.
void LinkFestival_FillMissionInfo(const LinkFestival *work, u8 *out, u32 value) {
  std::memcpy(out, &work->config, 20);
  u64 second;
  std::memcpy(&second, out + 8, 8);
  u64 left = FestMissionConfig_GetSecondsLeft(&work->config);
  second = (second & ~(0x3FFull << 32)) | (u64)(value & 0x3FF) << 32;
  second = (second & ~(0xFFFull << 42)) | (left & 0xFFF) << 42;
  std::memcpy(out + 8, &second, 8);
}

// Stores the zone as it answers, so asking twice for the same zone gives FALSE the second time.
// Coming from a zone that IsZoneTessariHub accepts also gives FALSE.
BOOL LinkFestival_IsNewZoneFromOutside(LinkFestival *work, u32 zone) {
  if ((s16)zone == work->lastZone) return FALSE;
  s16 previous = work->lastZone;
  work->lastZone = (s16)zone;
  return previous >= 0 && IsZoneTessariHub((u16)previous) ? FALSE : TRUE;
}

// ---------------------------------------------------------------- per frame

static void LinkFestival_TickMissionBeacon(LinkFestival *work) {
  // The countdown starts at 0, so the first call sends at once. With an interval of 3, calls 1, 5
  // and 9 send.
  if (work->beaconCountdown != 0) {
    work->beaconCountdown--;
    return;
  }
  GameBeaconSys_SendMission();
  work->beaconCountdown = work->beaconInterval;
}

void LinkFestival_Update(LinkFestival *work) {
  if (!work) return;
  // Offers run out whether or not a mission is being played, so this comes before the check for
  // one.
  FestMissionOffers_DropExpired(work);
  if (!isFesMissionAvailable(&work->config)) return;
  // Rising totals earn time only while the timer runs. If the total goes from 30 to 45, the 15
  // points are turned into seconds.
  if (LinkFestival_GetState(work) == FEST_STATE_TIMER) {
    u32 total = LinkFestival_GetTotalScore(work);
    if (total != work->lastTotal) {
      // Scores only rise; a smaller total (a cap) gains nothing.
      u32 gained = total > work->lastTotal ? FestMissionConfig_AddSeconds(&work->config, total - work->lastTotal) : 0;
      // Stored even when nothing was gained, so the same points are not counted again next frame.
      work->lastTotal = (u16)total;
      // Adds up over frames until LinkFestival_ClearSecondsGained is called.
      work->secondsGained = (s16)(work->secondsGained + gained);
    }
  }
  LinkFestival_TickMissionBeacon(work);
}

} // namespace QZ_NS
