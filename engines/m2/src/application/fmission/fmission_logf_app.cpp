// The end of a festival mission: success, the records of block 70, the
// rewards and bonus, the level counter of the mission's edition and the
// medals; and the reader that copies the newest log entries for the ticker.
// The mission record may come from another machine: its id is only used
// when it names one of the 55 headers.
#include "m2/fmission.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "fx/fx.h"

#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/game_data.h"
#include "m2/medal_box.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/services.h"

namespace QZ_NS {

// Settles a finished mission against the save and fills a FestMissionResult for the caller. Small
// accessors unpack the bit fields of FestMissionConfig, and EndMission combines them with the
// members' total. Records and participant figures are updated even when the target was missed,
// while completion, rewards, level points and GiveMedals follow only on success. GiveMedals runs
// last because it reads counters that EndMission has just stored. The log reader shares none of
// this state: it is created, read as often as needed, then freed.
QZ_MACHDATA static FMissionBonusRate sFMissionLogFAppBonuses[FMISSION_BONUS_ROWS];
QZ_ASSET(QZ_GAME_CODE, "fmission_logf_app_sFMissionLogFAppBonuses", sFMissionLogFAppBonuses, "s32*2")

namespace {

enum : u32 {
  FIRST_MISSION_FLAG = 2438,
  FIRST_MISSION_WORK = 16461,
  RECORD_LIMIT = 10000,
  BONUS_TIME = 1,
  BONUS_SCORE = 2,
  MEDAL_TEN_MEMBERS = 221,
  MEDAL_THIRTY_MEMBERS = 222,
  MEDAL_TOTAL_100 = 223,
  MEDAL_TOTAL_1000 = 224,
  MEDAL_COMPLETED_30 = 229,
  MEDAL_COMPLETED_100 = 230,
  MEDAL_ALL_MISSIONS = 231,
  SKIPPED_MISSION = 44,
  FIRST_COUNTED_CATEGORY = 3,
  LEVEL_COST_STEP = 5,
  LEVEL_COST_MAX = 50,
};

// Shifts before truncating, so a field may lie in the upper half of the word or cross its middle.
// The mask is built in 64 bits; width must stay below 64.
u32 Bits(u64 word, u32 first, u32 width) { return (u32)(word >> first & ((1ull << width) - 1)); }
u32 MissionId(const FestMissionConfig *c) { return Bits(c->mission, 0, 7); }
u32 Level(const FestMissionConfig *c) { return Bits(c->mission, 7, 3); }
bool NotRecorded(const FestMissionConfig *c) { return Bits(c->mission, 30, 1) != 0; }
u32 HostEdition(const FestMissionConfig *c) { return Bits(c->mission, 31, 1); }
u32 RewardItem(const FestMissionConfig *c) { return Bits(c->mission, 32, 10); }
u32 RewardCount(const FestMissionConfig *c) { return Bits(c->mission, 42, 7); }
u32 Target(const FestMissionConfig *c) { return Bits(c->mission, 49, 14); }
u32 BonusKind(const FestMissionConfig *c) { return Bits(c->second, 30, 2); }
u32 ExtraItem(const FestMissionConfig *c) { return Bits(c->second, 54, 10); }
u32 ExtraCount(const FestMissionConfig *c) { return c->extra & 0x3F; }
u32 OwnScore(const FestMissionConfig *c) { return c->score < FEST_SCORE_MAX ? c->score : (u32)FEST_SCORE_MAX; }

// Whole number to fixed point with 12 fraction bits: 15 becomes 61440. The product leaves the s32
// range from 524288 up, so callers must pass smaller values.
FX_fx32 Fx(s32 n) { return n * 4096; }

// Past the 55 headers a mission id names no record: such a mission is
// treated as one that is not recorded.
bool Recorded(const FestMissionConfig *c) { return !NotRecorded(c) && MissionId(c) < FEST_RECORD_MISSIONS; }

// Points needed to leave the given level: 5 at level 0, 10 at level 1, and 50 from level 9
// onwards.
u32 LevelCost(u32 level) {
  u32 cost = (level + 1) * LEVEL_COST_STEP;
  return cost < LEVEL_COST_MAX ? cost : (u32)LEVEL_COST_MAX;
}

// Both kinds scale by a third of the level, counted from 1, so a stored level of 2 gives the full
// amount. An unknown kind yields 0. extraEarned is written on every path, so the caller need not
// initialise it.
u32 Bonus(const FestMissionConfig *c, u32 total, u32 secondsLeft, bool *extraEarned) {
  const s32 own = (s32)OwnScore(c);
  const s32 level = (s32)Level(c) + 1;
  *extraEarned = false;
  s32 bonus = 0;
  switch (BonusKind(c)) {
  case BONUS_TIME: {
    FX_fx32 t = FX_Div(Fx((s32)secondsLeft), Fx(15));
    // Only the time part is scaled; the player's own score is added whole. With 60 seconds left,
    // stored level 1 and an own score of 12: 60 / 15 = 4, 4 * 2 / 3 = 2.67, cut to 2, bonus 14.
    t = FX_Div(FX_MulFunc(t, Fx(level)), Fx(3));
    bonus = own + (t >> 12);
    break;
  }
  case BONUS_SCORE: {
    FX_fx32 s = Fx(own);
    // What the other members contributed. Each row pays its rate for the slice above its
    // threshold, then lowers f to that threshold, so the rows must run from high to low. With
    // thresholds 100 and 50, f = 120 pays 20 at the first rate and 50 at the second; the last 50
    // earn nothing.
    s32 f = (s32)total - own;
    for (const FMissionBonusRate &row : sFMissionLogFAppBonuses)
      if (f > row.threshold) {
        s += FX_MulFunc(Fx(f - row.threshold), row.rate);
        f = row.threshold;
      }
    bonus = FX_Div(FX_MulFunc(s, Fx(level)), Fx(3)) >> 12;
    *extraEarned = Level(c) >= 2 && total >= 2 * Target(c);
    break;
  }
  default: break;
  }
  if (bonus < 0) bonus = 0;
  return bonus < (s32)FMISSION_BONUS_MAX ? (u32)bonus : (u32)FMISSION_BONUS_MAX;
}

// The mission's header (byte 1 category, 16 bits at 2 the completion flag).
void Header(const LinkFestival *work, u32 mission, u8 *out) { FetchFestMissionCfgGimmickID(work, mission, out); }

}  // namespace

// ---------------------------------------------------------------- the log reader

FMissionLogFApp *FMissionLogFApp_Create(HeapID heap) {
  auto *reader = (FMissionLogFApp *)QJL_HeapAlloc(heap, sizeof(FMissionLogFApp), TRUE);
  std::memset(reader, 0, sizeof *reader);
  // Each entry owns a name buffer for the reader's whole life; Read only clears and refills it.
  for (FMissionLogShown &e : reader->entries) e.name = QJL_StrBufCreate(FEST_NAME_CHARS, heap);
  return reader;
}

void FMissionLogFApp_Free(FMissionLogFApp *reader) {
  if (!reader) return;
  for (FMissionLogShown &e : reader->entries) QJL_StrBufFree(e.name);
  QJL_HeapFree(reader);
}

BOOL FMissionLogFApp_Read(const FestMissionLog *log, FMissionLogFApp *reader) {
  // Everything is emptied first, so a log shorter than the last one read leaves no old entries
  // behind.
  for (FMissionLogShown &e : reader->entries) {
    QJL_StrBufClear(e.name);
    e.score = 0;
    e.id = 0;
  }
  reader->count = 0;
  const u32 count = log->count < FEST_LOG_ENTRIES ? log->count : (u32)FEST_LOG_ENTRIES;
  if (count == 0) return FALSE;
  for (u32 i = 0; i < FMISSION_LOG_SHOWN && i < count; i++) {
    // Walks back from the end, newest first: with 5 entries logged, slot 0 takes index 4 and slot
    // 1 takes index 3.
    const FestMissionLogEntry &entry = log->entries[count - 1 - i];
    FMissionLogShown &e = reader->entries[i];
    QJL_StrBufLoadFixedString(e.name, entry.name, FEST_NAME_CHARS);
    e.id = entry.trainerId;
    e.score = entry.callerValue;
    reader->count++;
  }
  return TRUE;
}

// ---------------------------------------------------------------- the end of a mission

void FMissionLogFApp_EndMission(LinkFestival *work, FestMissionResult *result) {
  std::memset(result, 0, sizeof *result);
  // Keeps just the best-changed bit of the old state and drops the others.
  work->state = (u8)((work->state & FEST_STATE_BEST_CHANGED) | FEST_STATE_RESULT_TAKEN);
  GameData *gd = work->gameData;
  SaveControl *save = GameData_GetSaveControl(gd);
  FestRecords *records = FestRecords_GetFromSave(save);
  MedalBox *medals = SaveControl_GetMedalBox(save);
  const FestMissionConfig *c = &work->config;

  u32 total = 0;
  const bool success = LinkFestival_IsTargetReached(work, &total);
  if (total > FEST_SCORE_MAX) total = FEST_SCORE_MAX;
  result->success = success;
  result->total = total;

  const u32 id = MissionId(c);
  if (Recorded(c)) {
    EventWork *ev = GameData_GetEventWork(gd);
    // Done once, on the first end of mission 0, successful or not. The work value becomes 3 for
    // success and 2 for failure.
    if (id == 0 && !EventWork_FlagGet(ev, FIRST_MISSION_FLAG)) {
      EventWork_FlagSet(ev, FIRST_MISSION_FLAG);
      if (u16 *w = EventWork_GetWkPtr(ev, FIRST_MISSION_WORK)) *w = (u16)(success + 2);
    }
    // A total of 10000 or more is never offered to the records; the limit is tested first, so the
    // update call is skipped.
    if (total < RECORD_LIMIT && FestRecords_UpdateMissionCount(records, id, total))
      result->records |= FMISSION_RESULT_NEW_RECORD;
    if (OwnScore(c) < RECORD_LIMIT && FestRecords_UpdateMissionBest(records, id, OwnScore(c)))
      result->records |= FMISSION_RESULT_NEW_BEST;
  }

  const u32 members = LinkFestival_GetMemberCount(work);
  FestRecords_UpdateMostParticipants(records, members);
  if (members >= 10) MedalBox_GiveMedal(medals, MEDAL_TEN_MEMBERS);
  if (members >= 30) MedalBox_GiveMedal(medals, MEDAL_THIRTY_MEMBERS);
  // A lone player gets no top score, having nobody to beat.
  if (members >= 2 && LinkFestival_IsBestMine(work)) FestRecords_AddTopScore(records);

  result->secondsLeft = (u16)work->secondsAtEnd;
  if (!success) return;

  FestRecords_AddCompleted(records);
  if (Recorded(c)) {
    // Stored as level + 1, so that 0 can mean never completed; GiveMedals relies on this.
    FestRecords_UpdateMissionLevel(records, id, Level(c) + 1);
    u8 header[4];
    Header(work, id, header);
    u16 flag;
    std::memcpy(&flag, header + 2, 2);
    if (flag != 0) EventWork_FlagSet(GameData_GetEventWork(gd), flag);
  }

  result->rewardItem = (u16)RewardItem(c);
  result->rewardCount = (u16)RewardCount(c);
  bool extraEarned;
  result->bonusCount = (u16)Bonus(c, total, work->secondsAtEnd, &extraEarned);
  if (ExtraItem(c) != 0 && ExtraCount(c) != 0 && extraEarned) {
    result->extraItem = (u16)ExtraItem(c);
    result->extraCount = (u16)ExtraCount(c);
  }

  const u32 edition = HostEdition(c);
  u8 *levels = GameData_GetMyPassPowerLevels(gd);
  // Points left over from earlier missions of the same edition count towards the next level.
  u32 points = total + FestRecords_GetLevelPoints(records, edition);
  if (points > FMISSION_LEVEL_POINTS_MAX) points = FMISSION_LEVEL_POINTS_MAX;
  u32 level = edition ? PassPowerLevel_GetMorvane(levels) : PassPowerLevel_GetLunvane(levels);
  u32 gained = 0;
  // Each level reached raises the price of the next. From level 3 with 47 points: 20 and 25 are
  // paid, 2 remain, and level 5 would cost 30, so two levels are gained.
  while (points >= LevelCost(level)) {
    points -= LevelCost(level);
    level++;
    gained++;
  }
  if (gained >= FMISSION_LEVEL_GAIN_MAX) {
    gained = FMISSION_LEVEL_GAIN_MAX;
    // Reaching the gain limit forfeits the remaining points instead of carrying them over.
    points = 0;
  }
  result->hostEdition = (u8)edition;
  // The result reports what the save call returns, not the number computed above.
  gained = edition ? RudaRoziSave_AddMorvaneLevel(levels, gained) : RudaRoziSave_AddLunvaneLevel(levels, gained);
  result->levelsGained = (u8)gained;
  FestRecords_SetLevelPoints(records, edition, points);

  FMissionLogFApp_GiveMedals(work, result, medals, records);
}

void FMissionLogFApp_GiveMedals(LinkFestival *work, const FestMissionResult *result, MedalBox *box,
                                FestRecords *records) {
  if (result->total >= 100) MedalBox_GiveMedal(box, MEDAL_TOTAL_100);
  if (result->total >= 1000) MedalBox_GiveMedal(box, MEDAL_TOTAL_1000);
  const u32 completed = FestRecords_GetCompleted(records);
  if (completed >= 30) MedalBox_GiveMedal(box, MEDAL_COMPLETED_30);
  if (completed >= 100) MedalBox_GiveMedal(box, MEDAL_COMPLETED_100);
  // Each edition leaves out the missions only the other one offers.
  const u32 otherOnly = kIsMorvane2 ? 1 : 2;
  for (u32 id = 1; id <= FEST_MAX_MISSION; id++) {
    u8 header[4];
    Header(work, id, header);
    const u32 category = header[1];
    if (category >= FIRST_COUNTED_CATEGORY || id == SKIPPED_MISSION || category == otherOnly) continue;
    // One countable mission without a stored level ends the search, so the last medal needs all of
    // them.
    if (FestRecords_GetMissionLevel(records, id) == 0) return;
  }
  MedalBox_GiveMedal(box, MEDAL_ALL_MISSIONS);
}

} // namespace QZ_NS
