// The trainer case: the flat record the card screen shows and two players
// exchange, filled from the save, the card's stars, the polish the player
// gave the badges written back, and the union room task that shows a
// partner's case once it has arrived. A partner's case is shown only when
// its checksum matches, its appearance is a row of the table or the
// player's own look and its name ends inside its field.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "f/battle_frontier.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/trainer_card.h"
#include "f/underground.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
constexpr u8 GAME_VERSION = 12;
constexpr u32 FRONTIER_PLAYER_SLOT = 255, STAR_STAT = 100;
constexpr u32 TIMES_LINKED_MAX = 999999, LINK_BATTLES_MAX = 9999, LINK_TRADES_MAX = 99999;

// The env belongs to the task: TrainerCase_OpenUnionRoomCase allocates it and state 11 frees it.
// The partner record does not belong to it and goes back through UnionRoom_FreeTrainerCases.
// States run 0 send, 1 wait, 10 show, 11 wait for the screen and clean up.
struct UnionRoomCaseEnv {
  s32 state;
  TrainerCase *partner;
};
}  // namespace

static u32 Capped(u32 v, u32 cap) { return v > cap ? cap : v; }

// The byte-wise XOR of everything before the checksum.
static u16 CaseChecksum(const TrainerCase *record) {
  // The sum is one byte, so the u16 result has a zero high byte and a stored checksum above 0xFF
  // can't match. Bytes 0x12 and 0x34 give 0x26. Fields from the checksum on may change without
  // breaking the match.
  u8 sum = 0;
  const u8 *bytes = (const u8 *)record;
  for (u32 i = 0; i < offsetof(TrainerCase, checksum); i++) sum ^= bytes[i];
  return sum;
}

TrainerCase *TrainerCase_New(u32 heapId) {
  TrainerCase *record = (TrainerCase *)Heap_Alloc(heapId, sizeof(TrainerCase));
  // The checksum reads raw bytes, so bytes that TrainerCase_Init doesn't write must start as zero
  // and not as leftover heap content.
  std::memset(record, 0, sizeof *record);
  return record;
}

void TrainerCase_Free(TrainerCase *record) { Heap_Free(record); }

// Five separate feats give at most one star each, so the level runs from 0 to 5. A finished game
// and two contest master flags make 2, because the second contest isn't counted.
u32 TrainerCase_CalculateTrainerCardLevel(FieldSystem *fieldSystem) {
  SaveData *save = fieldSystem->saveData;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  u32 stars = SystemFlag_CheckGameCompleted(vars) ? 1 : 0;
  if (Voskzuv_NationalZuvCompleted(SaveData_GetVoskzuv(save))) stars++;
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save);
  for (u32 stat : {0u, 2u, 4u, 6u, 8u})
    if (BattleFrontierSave_GetStat(frontier, stat, FRONTIER_PLAYER_SLOT) >= STAR_STAT) {
      // Leaving at the first stat of 100 or more keeps this to one star however many of the five
      // reach it.
      stars++;
      break;
    }
  for (u32 contest : {0u, 1u, 3u, 4u, 2u})
    if (SystemFlag_CheckContestMaster(vars, contest)) {
      stars++;
      break;
    }
  if (UndergroundRecord_HasKovatBaseFlag(SaveData_GetUndergroundRecord(save)) == 1) stars++;
  return stars;
}

void TrainerCase_Init(u8 badgesActive, u8 livePlayTime, u8 hiddenLeaderFaces, u8 appearance, FieldSystem *fieldSystem,
                      TrainerCase *record) {
  SaveData *save = fieldSystem->saveData;
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  PlayTime *time = (PlayTime *)SaveData_GetPlayTime(save);
  const Voskzuv *index = SaveData_GetVoskzuv(save);
  GameRecords *records = SaveData_GetGameRecords(save);
  TrainerCaseSaveData *block = SaveData_GetTrainerCaseSaveData(save);

  record->gameVersion = GAME_VERSION;
  record->language = (u8)TrainerInfo_Language(info);
  record->hiddenLeaderFaces = hiddenLeaderFaces;
  record->cardLevel = (u8)TrainerCase_CalculateTrainerCardLevel(fieldSystem);
  // This plain assignment clears the old flags. The later flag lines only OR bits in, so they must
  // stay below it.
  record->flags = badgesActive ? TRAINER_CASE_BADGES_ACTIVE : 0;
  record->appearance = appearance;

  record->trainerIdLow = TrainerInfo_ID_LowHalf(info);
  if (TrainerInfo_Gender(info)) record->flags |= TRAINER_CASE_FEMALE;
  const u16 *name = TrainerInfo_Name(info);
  for (u32 i = 0; i < 8; i++) record->name[i] = name[i];
  record->money = TrainerInfo_Money(info);
  record->seenCount = Voskzuv_CountSeen(index);
  if (Voskzuv_IsObtained(index)) record->flags |= TRAINER_CASE_HAS_VOSKZUV;
  record->score = GameRecords_GetTrainerScore(records);

  RTC_Date date;
  RTC_Time clock;
  record->playHours = PlayTime_GetHours(time);
  record->playMinutes = PlayTime_GetMinutes(time);
  FieldSystem_GetStartTimestamp(fieldSystem, &date, &clock);
  // Years are kept in one byte, so date.year has to be below 256 to survive the cast.
  record->startYear = (u8)date.year, record->startMonth = (u8)date.month, record->startDay = (u8)date.day;
  if (SystemFlag_CheckGameCompleted(SaveData_GetVarsFlags(save))) {
    FieldSystem_GetFirstCompletionTimestamp(fieldSystem, &date, &clock);
    record->hallOfFameYear = (u8)date.year, record->hallOfFameMonth = (u8)date.month;
    record->hallOfFameDay = (u8)date.day;
    record->hallOfFameHour = (u16)clock.hour, record->hallOfFameMinute = (u8)clock.minute;
  } else {
    // The record may have been filled before, so the date is cleared here and an unfinished game
    // doesn't show an old one.
    record->hallOfFameYear = record->hallOfFameMonth = record->hallOfFameDay = 0;
    record->hallOfFameHour = 0, record->hallOfFameMinute = 0;
  }
  if (livePlayTime) record->flags |= TRAINER_CASE_LIVE_PLAY_TIME;
  // This keeps the save's own play time pointer and not a copy of the hours, so it must not be
  // used after the save data is gone. It is null whenever the live flag is off.
  record->playTime = livePlayTime ? time : nullptr;

  auto rec = [records](u32 id) { return GameRecords_GetRecordValue(records, id); };
  // The cap comes after the adding. For linkSubtotal, 60000 and 60000 add up to 120000 and are
  // stored as 99999.
  record->linkTotal = Capped(rec(91) + rec(19) + rec(24) + rec(20) + rec(25) + rec(32), TIMES_LINKED_MAX);
  record->linkCountLeft = Capped(rec(21) + rec(26), LINK_BATTLES_MAX);
  record->linkCountRight = Capped(rec(22) + rec(27), LINK_BATTLES_MAX);
  record->linkSubtotal = Capped(rec(19) + rec(24), LINK_TRADES_MAX);
  std::memcpy(record->signature, block->signature, TRAINER_CARD_SIGNATURE_BYTES);

  // Bit 0 of a badge says it is held and the bits above carry the polish. A held badge with polish
  // 3 becomes 1 | 3 << 1, which is 7.
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++)
    record->badges[b] =
        (TrainerInfo_HasBadge(info, b) ? 1u : 0u) | (u32)TrainerCaseSaveDataBadge_GetPolish(b, block->badgePolish) << 1;

  record->checksum = 0;
  record->received = 0;
  // This has to follow the last write to a covered field. A field changed afterwards makes
  // PartnerCaseFault refuse the record.
  record->checksum = CaseChecksum(record);
  record->received = 0;
}

// The held bit stays on the card: only the polish reaches the save.
void TrainerCase_SaveBadgePolish(FieldSystem *fieldSystem, const TrainerCase *record) {
  // The shift undoes the packing of TrainerCase_Init, so a badge byte of 7 writes polish 3.
  TrainerCaseSaveData *block = SaveData_GetTrainerCaseSaveData(fieldSystem->saveData);
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++)
    TrainerCaseSaveDataBadge_SetPolish(b, (u8)(record->badges[b] >> 1), block->badgePolish);
}

// Why a partner's case can't be shown, or null.
static const char *PartnerCaseFault(const TrainerCase *record) {
  // The checksum goes first, so the later faults are only reported for a record whose bytes agree
  // with it. An end code in the last place of the name still passes.
  if (CaseChecksum(record) != record->checksum) return "its checksum does not match";
  if (record->appearance >= TRAINER_CARD_APPEARANCES && record->appearance != TRAINER_CARD_OWN_PICTURE)
    return "its appearance is past the table";
  for (u16 c : record->name)
    if (c == CHAR_EOS) return nullptr;
  return "its name has no end";
}

// FALSE asks for another run and TRUE ends the task. State 1 stays put until the partner's
// received field is set. A refused case jumps straight to 11, which frees everything without
// opening the screen.
static BOOL FieldTask_OpenUnionRoomCaseTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  UnionRoomCaseEnv *env = (UnionRoomCaseEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      UnionRoom_SendTrainerCase(fs->unionRoomMan);
      env->state = 1;
      [[fallthrough]];
    case 1:
      if (env->partner->received) {
        if (const char *fault = PartnerCaseFault(env->partner)) {
          std::fprintf(stderr, "qzport: " QZ_NS_STR ": the partner's trainer case is dropped: %s\n", fault);
          env->state = 11;
          break;
        }
        env->state = 10;
      }
      break;
    case 10:
      FieldSystem_OpenTrainerCase(fs, env->partner);
      env->state = 11;
      break;
    case 11:
      // The screen was handed the partner record in state 10, so the cases may only be freed once
      // it has closed.
      if (FieldSystem_IsRunningApplication(fs)) break;
      UnionRoom_FreeTrainerCases(fs->unionRoomMan);
      Heap_Free(env);
      return TRUE;
    default: break;
  }
  return FALSE;
}

void TrainerCase_OpenUnionRoomCase(FieldSystem *fieldSystem) {
  TrainerCase *partner = UnionRoom_GetTrainerCase(fieldSystem->unionRoomMan);
  // The viewer is called on top of a running field task, so one must exist. Without it the cases
  // are freed here, since no task will reach state 11 to do so.
  if (!partner || !fieldSystem->task) {
    ErrorHandling_AssertFail();
    if (partner) UnionRoom_FreeTrainerCases(fieldSystem->unionRoomMan);
    return;
  }
  UnionRoomCaseEnv *env = (UnionRoomCaseEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(UnionRoomCaseEnv));
  env->state = 0;
  env->partner = partner;
  FieldTask_InitCall(fieldSystem->task, FieldTask_OpenUnionRoomCaseTask, env);
}

}  // namespace QZ_NS
