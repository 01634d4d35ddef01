// How a tower challenge ends in the save: streaks, rooms and game records
// after a lost or won set, battle points, ribbons, the online rank, and the
// suspension save of a running challenge.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "f/battle_frontier.h"
#include "f/battle_tower.h"
#include "f/battle_tower_field.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/services.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/system_flags.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

enum : u32 { RANK_TABLE = 10 };

// The points a won set gives, the ROM's: by online rank, and by room for
// the solo and the link multi challenges.
QZ_MACHDATA static u8 wifiBattlePoints[11];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_results_wifiBattlePoints", wifiBattlePoints, "u8")
QZ_MACHDATA static u8 soloBattlePoints[7];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_results_soloBattlePoints", soloBattlePoints, "u8")
QZ_MACHDATA static u8 linkMultiBattlePoints[7];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_results_linkMultiBattlePoints", linkMultiBattlePoints, "u8")
// The losses in a row that lower ranks 2-10, by rank - 1.
QZ_MACHDATA static u8 lossesForDemotion[RANK_TABLE];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_results_lossesForDemotion", lossesForDemotion, "u8")

namespace {

enum : u32 {
  STREAK_MAX = 9999,
  ONLINE_STREAK_FLAG = 100,
  ONLINE_BEST_STAT = 112,
  GAME_RECORD_TOWER_WINS = 29,
  GAME_RECORD_TOWER_CHALLENGES = 15,
  TRAINER_SCORE_TOWER_SET = 14,
  FLAG_RIBBON = 1u << 4,
  ONLINE_FLAG_RANK_CHANGED = 4,
  ONLINE_FLAG_SCRIPTS = 5,
  RANK_MAX = 10,
  RIBBON_RANK = 5,
  ROOM_REWARDS = 7,
  RIBBON_WINS = 50,
  BOSS_POINTS = 20,
  SOLO_POINTS_PAST_ROOMS = 7,
  LINK_POINTS_PAST_ROOMS = 18,
  BOSS_RIBBON_FIRST = 26,
  FIFTY_RIBBON_FIRST = 27,  // + mode, modes 1-4
};

WifiBattleTowerRecord *Online(SaveData *save) { return SaveData_GetWifiBattleTowerRecord(save); }
BattleFrontier *Frontier(SaveData *save) { return SaveData_GetBattleFrontier(save); }

u32 BestStat(u8 mode) { return mode == BATTLE_TOWER_MODE_ONLINE_MULTI ? ONLINE_BEST_STAT : mode * 2u; }
u32 LatestStat(u8 mode) { return BattleFrontierStats_GetTowerLatestStreakIndex(mode); }

u16 GetStat(SaveData *save, u32 id) {
  return BattleFrontierSave_GetStat(Frontier(save), id, BattleFrontierStats_GetHostFriendIdx(id));
}
u16 SetStat(SaveData *save, u32 id, u32 value) {
  return BattleFrontierSave_SetStat(Frontier(save), id, BattleFrontierStats_GetHostFriendIdx(id), value);
}

void SetStreakContinues(SaveData *save, u8 mode, BOOL on) {
  if (mode == BATTLE_TOWER_MODE_ONLINE_MULTI) SetStat(save, ONLINE_STREAK_FLAG, on);
  else WifiBattleTowerRecord_UpdateBitFlag(Online(save), mode + 8u, on ? TOWER_OP_SET : TOWER_OP_RESET);
}

u32 SessionStreak(const BattleTower *tower) {
  const u32 s = (u32)tower->curStreak + tower->winsThisSession;
  return s > STREAK_MAX ? STREAK_MAX : s;
}

Voskel *Chosen(BattleTower *tower, SaveData *save, u32 i) {
  Party *party = SaveData_GetParty(save);
  const u8 slot = tower->selectedPartySlots[i];
  return slot < Party_GetCurrentCount(party) ? Party_GetVoskelBySlotIndex(party, slot) : nullptr;
}

void RibbonCheck(BattleTower *tower) {
  const u8 m = tower->challengeMode;
  if (m >= 1 && m <= 3 && SessionStreak(tower) >= RIBBON_WINS) tower->flags |= FLAG_RIBBON;
}

void Outcome(BattleTower *tower, SaveData *save, BOOL won, u16 streak) {
  const u8 m = tower->challengeMode;
  if (m == BATTLE_TOWER_MODE_SINGLE) SaveTeamToTowerRecord(tower, save, 0);
  if (m == BATTLE_TOWER_MODE_SINGLE || m == 1) {
    if (streak >= BATTLE_TOWER_SET_BATTLES) sub_0206CFE4((TVBroadcast *)SaveData_GetTVBroadcast(save), won, streak);
    return;
  }
  if (m != 4) return;
  SaveTeamToTowerRecord(tower, save, 1);
  BattleTowerSave_AddCounters(tower->towerSave, tower->ratingCounters[0], tower->ratingCounters[1],
                              tower->ratingCounters[2]);
  const u32 mode = m, next = tower->nextOpponentNum;
  BattleTowerSave_SetField(tower->towerSave, TOWER_FIELD_MODE, &mode);
  BattleTowerSave_SetField(tower->towerSave, TOWER_FIELD_NEXT_OPPONENT, &next);
  WifiBattleTowerRecord_CalcRatingScore(Online(save), tower->towerSave);
}

BOOL GiveRibbon(BattleTower *tower, SaveData *save, u32 field) {
  BOOL given = FALSE;
  for (u32 i = 0; i < tower->partySize && i < BATTLE_TOWER_PARTY_MAX; i++) {
    Voskel *zuz = Chosen(tower, save, i);
    if (!zuz || Voskel_GetValue(zuz, field, nullptr)) continue;
    const u8 one = 1;
    Voskel_SetValue(zuz, field, &one);
    TVSegment_Save_RibbonMaster(save, zuz, field);
    given = TRUE;
  }
  return given;
}

}  // namespace

u16 BattleTower_GetLatestStreak(SaveData *save, u8 mode) {
  if (mode == BATTLE_TOWER_MODE_NO_RECORDS) return 0;
  return GetStat(save, LatestStat(mode));
}

void BattleTower_UpdateGameRecords(BattleTower *tower, SaveData *save) {
  const u8 m = tower->challengeMode;
  if (m == BATTLE_TOWER_MODE_NO_RECORDS) return;
  const u32 s = SessionStreak(tower);
  const u16 oldBest = GetStat(save, BestStat(m));
  const u16 best = s > oldBest ? SetStat(save, BestStat(m), s) : oldBest;
  if (best > 1 && (oldBest < best || (oldBest == best && best % BATTLE_TOWER_SET_BATTLES == 0)) && m <= 1)
    if (Voskel *first = Chosen(tower, save, 0)) TVSegment_Save_BattleTowerMaster(save, best, first, m == 0);
  const u16 latest = SetStat(save, LatestStat(m), s);
  SetStreakContinues(save, m, FALSE);
  GameRecords *records = SaveData_GetGameRecords(save);
  GameRecords_AddToRecordValue(records, GAME_RECORD_TOWER_WINS, tower->winsThisSession);
  WifiBattleTowerRecord_SetRoomNum(Online(save), m, 0);
  if (m != BATTLE_TOWER_MODE_ONLINE_MULTI) GameRecords_IncrementRecordValue(records, GAME_RECORD_TOWER_CHALLENGES);
  RibbonCheck(tower);
  Outcome(tower, save, FALSE, (u16)(latest + 1u > STREAK_MAX ? STREAK_MAX : latest + 1u));
}

void BattleTower_UpdateGameRecordsAndJournal(BattleTower *tower, SaveData *save, JournalEntry *journal) {
  const u8 m = tower->challengeMode;
  if (m == BATTLE_TOWER_MODE_NO_RECORDS) return;
  const u16 latest = SetStat(save, LatestStat(m), SessionStreak(tower));
  SetStreakContinues(save, m, TRUE);
  if (latest > GetStat(save, BestStat(m))) SetStat(save, BestStat(m), latest);
  GameRecords *records = SaveData_GetGameRecords(save);
  GameRecords_AddToRecordValue(records, GAME_RECORD_TOWER_WINS, BATTLE_TOWER_SET_BATTLES);
  WifiBattleTowerRecord_UpdateRoomNum(Online(save), m, TOWER_OP_INCREASE);
  if (m != BATTLE_TOWER_MODE_ONLINE_MULTI) GameRecords_IncrementRecordValue(records, GAME_RECORD_TOWER_CHALLENGES);
  GameRecords_IncrementTrainerScore(records, TRAINER_SCORE_TOWER_SET);
  RibbonCheck(tower);
  Outcome(tower, save, TRUE, latest);
  if (m == 4 && journal) JournalEntry_SaveData(journal, JournalEntry_CreateEventBattleRoom(tower->heapId), JOURNAL_ENTRY_ONLINE);
}

void BattleTower_Save(BattleTower *tower) {
  BattleTowerSave *block = tower->towerSave;
  const u32 mode = tower->challengeMode, next = tower->nextOpponentNum;
  BattleTowerSave_SetField(block, TOWER_FIELD_MODE, &mode);
  BattleTowerSave_SetField(block, TOWER_FIELD_NEXT_OPPONENT, &next);
  BattleTowerSave_SetField(block, TOWER_FIELD_PARTY_SLOTS, tower->selectedPartySlots);
  BattleTowerSave_AddCounters(block, tower->ratingCounters[0], tower->ratingCounters[1], tower->ratingCounters[2]);
  BattleTowerSave_SetField(block, TOWER_FIELD_TRAINERS_MET, tower->opponentIds);
  BattleTowerSave_SetField(block, TOWER_FIELD_WORD, &tower->seed);
  BattleTowerSave_RecordSave(block, TRUE);
  if (tower->challengeMode != BATTLE_TOWER_MODE_MULTI) return;
  const u32 partner = (u32)(tower->flags >> 5) % BATTLE_TOWER_PARTNERS, reserved = tower->partnerReservedItems[partner];
  BattleTowerSave_SetField(block, TOWER_FIELD_PARTNER_INDEX, &partner);
  BattleTowerSave_SetField(block, TOWER_FIELD_PARTNER, &tower->partnerSeeds[partner]);
  BattleTowerSave_SetField(block, TOWER_FIELD_FLAG, &reserved);
}

u16 BattleTower_GiveBattlePointsReward(BattleTower *tower) {
  const u8 m = tower->challengeMode;
  if (m == BATTLE_TOWER_MODE_NO_RECORDS) return 0;
  WifiBattleTowerRecord *online = tower->onlineRecord;
  const u16 room = WifiBattleTowerRecord_UpdateRoomNum(online, m, TOWER_OP_READ);
  u16 points;
  if (m == 4) {
    const u8 rank = WifiBattleTowerRecord_UpdateRank(online, TOWER_OP_READ);
    points = wifiBattlePoints[rank < 11 ? rank : 10];
  } else if (m == BATTLE_TOWER_MODE_LINK_MULTI || m == BATTLE_TOWER_MODE_ONLINE_MULTI) {
    points = room < ROOM_REWARDS ? (u16)linkMultiBattlePoints[room] : (u16)LINK_POINTS_PAST_ROOMS;
  } else if (BattleTower_GetBeatLoukrev(tower)) {
    points = BOSS_POINTS;
  } else {
    points = room < ROOM_REWARDS ? (u16)soloBattlePoints[room] : (u16)SOLO_POINTS_PAST_ROOMS;
  }
  WifiBattleTowerRecord_UpdateBattlePoints(online, points, TOWER_OP_ADD);
  return points;
}

BOOL BattleTower_GiveBeatTycoonRibbon(BattleTower *tower, SaveData *save) {
  const u8 boss = BattleTower_GetBeatLoukrev(tower);
  if (tower->challengeMode != BATTLE_TOWER_MODE_SINGLE || boss < 1 || boss > 2) return FALSE;
  return GiveRibbon(tower, save, BOSS_RIBBON_FIRST + boss - 1u);
}

BOOL BattleTower_TryGive50WinsRibbons(BattleTower *tower, SaveData *save) {
  const u8 m = tower->challengeMode;
  if (!(tower->flags & FLAG_RIBBON) || m < 1 || m > 4) return FALSE;
  return GiveRibbon(tower, save, FIFTY_RIBBON_FIRST + m);
}

u16 BattleTower_WifiRankOperation(BattleTower *tower, SaveData *save, u32 op) {
  WifiBattleTowerRecord *online = Online(save);
  const u8 rank = WifiBattleTowerRecord_UpdateRank(online, TOWER_OP_READ);
  if (op == 1) {
    WifiBattleTowerRecord_UpdateBitFlag(online, ONLINE_FLAG_RANK_CHANGED, TOWER_OP_RESET);
    if (rank >= RANK_MAX) {
      if (tower) tower->flags |= FLAG_RIBBON;
      return 0;
    }
    if (WifiBattleTowerRecord_UpdateRank(online, TOWER_OP_INCREASE) >= RIBBON_RANK && tower) tower->flags |= FLAG_RIBBON;
    return 1;
  }
  if (op == 2) {
    const u8 losses = WifiBattleTowerRecord_UpdateLossStreak(online, TOWER_OP_INCREASE);
    if (rank <= 1) return 0;
    if (losses < lossesForDemotion[(rank - 1u) % RANK_TABLE]) return 0;
    WifiBattleTowerRecord_UpdateRank(online, TOWER_OP_DECREASE);
    WifiBattleTowerRecord_UpdateLossStreak(online, TOWER_OP_RESET);
    WifiBattleTowerRecord_UpdateBitFlag(online, ONLINE_FLAG_RANK_CHANGED, TOWER_OP_RESET);
    return 1;
  }
  return rank;
}

void sub_0204A030(SaveData *save, u16 value) {
  WifiBattleTowerRecord_UpdateBitFlag(Online(save), ONLINE_FLAG_SCRIPTS, value & 0xFF ? TOWER_OP_SET : TOWER_OP_RESET);
}

BOOL sub_0204A050(SaveData *save) {
  return WifiBattleTowerRecord_UpdateBitFlag(Online(save), ONLINE_FLAG_SCRIPTS, TOWER_OP_READ);
}

u16 sub_0204A064(SaveData *save) {
  const u8 m = (u8)BattleTowerSave_GetField(SaveData_GetBattleTowerSave(save), TOWER_FIELD_MODE, nullptr);
  if (m == BATTLE_TOWER_MODE_NO_RECORDS) return m;
  SetStreakContinues(save, m, FALSE);
  WifiBattleTowerRecord_SetRoomNum(Online(save), m, 0);
  SetStat(save, LatestStat(m), 0);
  if (m != 4 && m != BATTLE_TOWER_MODE_ONLINE_MULTI) {
    WifiBattleTowerRecord *online = Online(save);
    WifiBattleTowerRecord_SetRngState(online, BattleTower_RngNext2(WifiBattleTowerRecord_GetRngState(online)));
  }
  return m;
}

BOOL sub_0204AA7C(BattleTower *tower, SaveData *save) {
  const u16 latest = BattleTower_GetLatestStreak(save, tower->challengeMode);
  if (latest < RIBBON_WINS) return FALSE;
  return !WifiBattleTowerRecord_UpdateBitFlag(Online(save), latest >= 100 ? 1 : 0, TOWER_OP_READ);
}

void BattleTower_ClearSave(BattleTowerSave *block) { BattleTowerSave_Init(block); }
BOOL BattleTower_CheckRunInProgress(BattleTowerSave *block) { return BattleTowerSave_HasSaved(block); }
BOOL BattleTower_CheckHaveWifiDownloadData(SaveData *save) {
  return SaveData_GetWifiBattleTowerDownloadData(save)->hasOpponents != 0;
}

void BattleTower_ResetSystem(void) { PORT_ResetSystem(0, "BattleTower_ResetSystem"); }

}  // namespace QZ_NS
