// Save block 23, the battle frontier: the statistics table (the player's,
// the friend flag words and the per-friend values), the state of a
// challenge saved half-way (one record per facility in one area), the
// facilities' streak flag words, and the hall's per-species win records in
// extra area 1.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  FRONTIER_STATS = 112,
  FRONTIER_FRIENDS = 32,
  FRONTIER_FRIEND_STATS = 32,
  FRONTIER_FLAG_STAT_FIRST = 100,
  FRONTIER_FRIEND_STAT_FIRST = 112,
  FRONTIER_PLAYER = 255,
  FRONTIER_STAT_MAX = 9999,
  FRONTIER_CHALLENGE_OFFSET = 2272,
  FRONTIER_CHALLENGE_BYTES = 116,
  FRONTIER_FACTORY_FLAGS_OFFSET = 5656,
  FRONTIER_HALL_FLAGS_OFFSET = 5660,
  FRONTIER_CASTLE_FLAGS_OFFSET = 5664,
  FRONTIER_ARCADE_FLAGS_OFFSET = 5668,
  FRONTIER_BLOCK_BYTES = 5672,
  HALL_WIN_SPECIES = 495,
  HALL_WIN_BATTLE_TYPES = 3,
  HALL_WIN_RECORDS_BYTES = 2976,
  HALL_TYPES = 18,
  HALL_RANK_BYTES = 9,
};

// The facility numbers the streak flag calls check.
enum : u32 {
  FRONTIER_FACILITY_HALL = 5,
  FRONTIER_FACILITY_ARCADE = 8,
  FRONTIER_FACILITY_CASTLE = 9,
  FRONTIER_FACILITY_CASTLE_ONCE = 10,
  FRONTIER_FACILITY_FACTORY = 10,
};

// Tower record members.
enum : u32 {
  TOWER_FIELD_MODE = 0,
  TOWER_FIELD_NEXT_OPPONENT = 1,
  TOWER_FIELD_COUNTER1 = 2,
  TOWER_FIELD_COUNTER2 = 3,
  TOWER_FIELD_COUNTER3 = 4,
  TOWER_FIELD_PARTY_SLOTS = 5,
  TOWER_FIELD_PARTNER = 6,
  TOWER_FIELD_FLAG = 7,
  TOWER_FIELD_TRAINERS_MET = 8,
  TOWER_FIELD_PARTNER_INDEX = 9,
  TOWER_FIELD_WORD = 10,
};

struct BattleFrontier {
  u16 stats[FRONTIER_STATS];
  u16 friendStats[FRONTIER_FRIENDS][FRONTIER_FRIEND_STATS];
  u8 challenge[FRONTIER_CHALLENGE_BYTES];
  u8 onlineTower[FRONTIER_FACTORY_FLAGS_OFFSET - FRONTIER_CHALLENGE_OFFSET - FRONTIER_CHALLENGE_BYTES];
  u32 factoryFlags;
  u32 hallFlags;
  u32 castleFlags;
  u32 arcadeFlags;
};
static_assert(sizeof(BattleFrontier) == FRONTIER_BLOCK_BYTES, "the frontier block's layout");

// The challenge records, all in the one challenge area.
struct BattleTowerSave;
struct BattleFactorySave;
struct BattleHallSave;
struct BattleCastleSave;
struct BattleArcadeSave;

// ---------------------------------------------------------------- statistics

BattleFrontier *SaveData_GetBattleFrontier(SaveData *save);
// Ids 0-99 take friend 255; 100-111 (the flag words, even ids) and 112-143
// take a friend 0-31. Values are kept at most 9999.
u16 BattleFrontierSave_GetStat(BattleFrontier *frontier, u32 id, u32 friendIndex);
u16 BattleFrontierSave_SetStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 value);
u16 BattleFrontierSave_AddToStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 n);
u16 BattleFrontierSave_SubtractFromStat(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 n);
u16 BattleFrontierSave_SetIfBetter(BattleFrontier *frontier, u32 id, u32 friendIndex, u32 value);
void BattleFrontierSave_ClearAllYTCStats(BattleFrontier *frontier);
void BattleFrontierSave_ClearFriendStats(BattleFrontier *frontier, u32 friendIndex);
void BattleFrontierSave_ClearFriendStatsAndShift(BattleFrontier *frontier, u32 friendIndex);

// ---------------------------------------------------------------- the tower

BattleTowerSave *SaveData_GetBattleTowerSave(SaveData *save);
void BattleTowerSave_Init(BattleTowerSave *record);
BOOL BattleTowerSave_HasSaved(const BattleTowerSave *record);
void BattleTowerSave_RecordSave(BattleTowerSave *record, BOOL saved);
// Members 5, 6 and 8 copy their bytes to `out`; the others return their number.
u32 BattleTowerSave_GetField(BattleTowerSave *record, u32 member, void *out);
// Members 5, 6 and 8 copy their bytes from `value`; the others read a u32 there.
void BattleTowerSave_SetField(BattleTowerSave *record, u32 member, const void *value);
void BattleTowerSave_AddCounters(BattleTowerSave *record, u32 a, u32 b, u32 c);

// ---------------------------------------------------------------- the factory, hall, castle and arcade

BattleFactorySave *BattleFactorySave_Get(SaveData *save);
void BattleFactorySave_Init(BattleFactorySave *record);
BOOL BattleFactorySave_HasSaved(const BattleFactorySave *record);
void BattleFactorySave_RecordSave(BattleFactorySave *record, BOOL saved);
u32 BattleFactorySave_GetMember(BattleFactorySave *record, u32 member, u32 index);
void BattleFactorySave_SetMember(BattleFactorySave *record, u32 member, u32 index, u32 value);
u32 *BattleFactoryStreakFlags_Get(SaveData *save);
void BattleFactoryStreakFlags_Init(u32 *flags);
BOOL BattleFactoryStreakFlags_GetFlag(const u32 *flags, u32 facility, u32 bit);
void BattleFactoryStreakFlags_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value);

BattleHallSave *BattleHallSave_Get(SaveData *save);
void BattleHallSave_Init(BattleHallSave *record);
BOOL BattleHallSave_HasSaved(const BattleHallSave *record);
void BattleHallSave_RecordSave(BattleHallSave *record, BOOL saved);
u32 BattleHallSave_GetMember(BattleHallSave *record, u32 member, u32 index, u32 extra);
void BattleHallSave_SetMember(BattleHallSave *record, u32 member, u32 index, u32 extra, u32 value);
u32 *BattleHallStreakFlags_Get(SaveData *save);
void BattleHallStreakFlags_Init(u32 *flags);
BOOL BattleHallStreakFlags_GetFlag(const u32 *flags, u32 facility, u32 bit);
void BattleHallStreakFlags_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value);

BattleCastleSave *BattleCastleSave_Get(SaveData *save);
void BattleCastleSave_Init(BattleCastleSave *record);
BOOL BattleCastleSave_HasSaved(const BattleCastleSave *record);
void BattleCastleSave_RecordSave(BattleCastleSave *record, BOOL saved);
// Member 3 is a 4x4 table: `index` the position, `extra` the column.
u32 BattleCastleSave_GetMember(BattleCastleSave *record, u32 member, u32 index, u32 extra);
void BattleCastleSave_SetMember(BattleCastleSave *record, u32 member, u32 index, u32 extra, u32 value);
u32 *BattleCastlePersistentSave_Get(SaveData *save);
void BattleCastlePersistentSave_Init(u32 *flags);
u32 BattleCastlePersistentSave_GetFlag(const u32 *flags, u32 facility, u32 bit);
void BattleCastlePersistentSave_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value);

BattleArcadeSave *BattleArcadeSave_Get(SaveData *save);
void BattleArcadeSave_Init(BattleArcadeSave *record);
BOOL BattleArcadeSave_HasSaved(const BattleArcadeSave *record);
void BattleArcadeSave_RecordSave(BattleArcadeSave *record, BOOL saved);
u32 BattleArcadeSave_GetMember(BattleArcadeSave *record, u32 member, u32 index, u32 extra);
void BattleArcadeSave_SetMember(BattleArcadeSave *record, u32 member, u32 index, u32 extra, u32 value);
u32 *BattleArcadeStreakFlags_Get(SaveData *save);
void BattleArcadeStreakFlags_Init(u32 *flags);
BOOL BattleArcadeStreakFlags_GetFlag(const u32 *flags, u32 facility, u32 bit);
void BattleArcadeStreakFlags_SetFlag(u32 *flags, u32 facility, u32 bit, BOOL value);

// The hall's 18 four-bit type ranks in 9 bytes.
u32 BattleHall_GetRankOfType(u32 type, const u8 *ranks);
void BattleHall_SetRankOfType(u32 type, u8 *ranks, u32 rank);
void BattleHall_ResetRankOfAllTypes(u8 *ranks);

// ---------------------------------------------------------------- the hall's win records (extra area 1)

void *BattleHallWinRecords_Get(SaveData *save, u32 heapId, u32 *result);
s32 BattleHallWinRecords_Save(SaveData *save, void *image);
u16 BattleHallWinRecords_GetRecordForSpecies(SaveData *save, const void *image, u32 battleType, u32 species);
// After a hall battle: raises the species' record to the streak and saves
// when it changed. Returns 1 when it saved; `saveResult` 2 when nothing was
// to save.
BOOL BattleHallWinRecords_UpdateRecord(SaveData *save, u32 streakStatId, u32 speciesStatId, u32 friendIndex,
                                       u32 battleType, u32 heapId, u32 *result, s32 *saveResult);

// The lobbies' check that two linked players chose other species: the
// receivers of link commands 132-134 (context: the check's record).
void BattleHall_ProcessSelectedSpeciesMsg(int netId, int size, void *data, void *context);
void BattleCastle_ProcessSpeciesCheckMsg(int netId, int size, void *data, void *context);
void BattleArcade_ProcessSpeciesCheckMsg(int netId, int size, void *data, void *context);

} // namespace QZ_NS
