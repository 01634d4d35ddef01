// The battle hall's record: a challenge started or resumed, the type ranks
// kept in the frontier statistics (two four-bit ranks a statistic), the
// saves that carry a challenge to a later visit and the battle points of a
// round.
#include "f/battle_hall.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/frontier_stats.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

// Battle points per completed round, the last entry for 18 and more: the
// ROM's.
QZ_MACHDATA static u8 sBPPerRoundSolo[HALL_ROUNDS_MAX + 1];
QZ_ASSET(QZ_GAME_CODE, "battle_hall_BattleHall_GetEarnedBP.sBPPerRoundSolo", sBPPerRoundSolo, "u8")
QZ_MACHDATA static u8 sBPPerRoundWiFi[HALL_ROUNDS_MAX + 1];
QZ_ASSET(QZ_GAME_CODE, "battle_hall_BattleHall_GetEarnedBP.sBPPerRoundWiFi", sBPPerRoundWiFi, "u8")

QZ_MACHBSS static BattleHall *sBattleHall;

namespace {

// Statistic 106 is written for challenge type 3 alone. The two LOCAL_MULTI values belong to type
// 2, which earns fixed points and plays every cell at rank 9 whatever is stored.
enum : u32 {
  STREAK_FLAG = 5,
  STAT_ONLINE_ROUND = 106,
  LEADER_BP = 20,
  LOCAL_MULTI_BP = 12,
  LOCAL_MULTI_RANK = 9,
};

BattleFrontier *Frontier(SaveData *save) { return SaveData_GetBattleFrontier(save); }

// Both helpers derive the friend index from the statistic's own id, so callers pass the id alone
// and a read and a write of one id use the same index.
u16 GetStat(SaveData *save, u32 id) {
  return BattleFrontierSave_GetStat(Frontier(save), id, BattleFrontierStats_GetHostFriendIdx(id));
}
void SetStat(SaveData *save, u32 id, u32 value) {
  BattleFrontierSave_SetStat(Frontier(save), id, BattleFrontierStats_GetHostFriendIdx(id), value);
}

// Here i indexes partySlots and is not itself a party slot, so partySlots must be filled before
// the first call.
Voskel *SavedVoskel(BattleHall *h, u32 i) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(h->saveData), h->partySlots[i]);
}

// The mask keeps the row within 0 to 3. Since the row follows challengeType, that field must be
// set before the ranks are read or written.
u8 *Ranks(BattleHall *h) { return h->typeRanks[h->challengeType & 3]; }

// The stored pair of cell `cell`: low 4 bits the even cell, high the odd.
u32 BattleHall_LoadTypeRanks(SaveData *save, u8 type, u8 cell, u8 *low, u8 *high) {
  // A stored pair of 0x73 gives low 3 and high 7, so an even cell returns 3 and an odd cell
  // returns 7.
  const u16 pair = GetStat(save, BattleFrontierStats_GetHallCurrentTypeRanksIndex(type, cell));
  *low = pair & 0xF, *high = (pair >> 4) & 0xF;
  return cell % 2 ? *high : *low;
}

// Two cells share one statistic, so the pair is read first and only one half replaced. Saving rank
// 4 to the odd cell of 0x73 stores 0x43 and keeps the even cell's 3.
void BattleHall_SaveTypeRank(SaveData *save, u8 type, u8 cell, u8 rank) {
  u8 low, high;
  BattleHall_LoadTypeRanks(save, type, cell, &low, &high);
  if (cell % 2) high = rank & 0xF;
  else low = rank & 0xF;
  SetStat(save, BattleFrontierStats_GetHallCurrentTypeRanksIndex(type, cell), (u32)(high << 4 | low));
}

}  // namespace

// With resume set, the type comes from the saved challenge and the challengeType and slot
// arguments are ignored. Otherwise the saved challenge is initialised again and the arguments are
// used.
BattleHall *BattleHall_Init(SaveData *saveData, u16 resume, u8 challengeType, u8 slot1, u8 slot2) {
  auto *h = (BattleHall *)Heap_Alloc(HALL_HEAP, sizeof(BattleHall));
  // Fields that neither branch below sets, such as roundCleared and partnerLevel, start at 0
  // because of this.
  std::memset(h, 0, sizeof *h);
  sBattleHall = h;
  h->challenge = BattleHallSave_Get(saveData);
  h->saveData = saveData;
  h->heapId = HALL_HEAP;
  h->hallParty = Party_New(HALL_HEAP);
  h->partnerVoskel = Voskel_New(HALL_HEAP);
  if (resume) {
    // The type is restored first, because the streak statistic and the party size below both
    // depend on it.
    h->challengeType = (u8)BattleHallSave_GetMember(h->challenge, 0, 0, 0);
    h->currentBattle = (u8)BattleHallSave_GetMember(h->challenge, 1, 0, 0);
    h->winStreak = GetStat(saveData, BattleFrontierStats_GetHallLatestStreakIndex(h->challengeType));
    // Only the slots this type plays with are restored: two for type 1, one for the others. An
    // unused second slot stays 0.
    for (u32 i = 0; i < BattleHall_GetPlayerPartySize(h->challengeType); i++)
      h->partySlots[i] = (u8)BattleHallSave_GetMember(h->challenge, 3, i, 0);
    for (u32 i = 0; i < HALL_TRAINERS; i++) {
      h->trainerIds[i] = (u16)BattleHallSave_GetMember(h->challenge, 2, i, 0);
      h->opponentSetIds[i] = (u16)BattleHallSave_GetMember(h->challenge, 4, i, 0);
    }
  } else {
    h->challengeType = challengeType;
    h->currentBattle = 0;
    BattleHallSave_Init(h->challenge);
    // Type 3 takes its cleared state from a system variable, the other types from their own streak
    // flag. This decides whether a new challenge carries on the old streak.
    const BOOL cleared =
        challengeType == 3
            ? SystemVars_GetWiFiFrontierCleared(SaveData_GetVarsFlags(saveData)) == 1
            : BattleHallStreakFlags_GetFlag(BattleHallStreakFlags_Get(saveData), STREAK_FLAG, challengeType);
    if (cleared) {
      h->winStreak = GetStat(saveData, BattleFrontierStats_GetHallLatestStreakIndex(challengeType));
    } else {
      h->winStreak = 0;
      // Without a cleared round the stored ranks go to 0 along with the streak. This must come
      // before the ranks are loaded below, or the old ones would be picked up again.
      for (u8 cell = 0; cell < HALL_CELLS; cell++) BattleHall_SaveTypeRank(saveData, challengeType, cell, 0);
    }
    h->partySlots[0] = slot1, h->partySlots[1] = slot2;
  }
  // Held items are noted for both new and resumed challenges, once partySlots is known.
  for (u32 i = 0; i < BattleHall_GetPlayerPartySize(h->challengeType); i++)
    h->keptItems[i] = (u16)Voskel_GetValue(SavedVoskel(h, i), VOSKEL_VALUE_HELD_ITEM, nullptr);
  h->reserved = 0;
  // Ten wins make a round, so a streak of 37 gives 3 completed rounds.
  h->rounds = h->winStreak / 10;
  for (u8 cell = 0; cell < HALL_CELLS; cell++) {
    u8 low, high;
    // Type 2 never reads the stored ranks here.
    const u32 rank = h->challengeType == 2
                         ? (u32)LOCAL_MULTI_RANK
                         : BattleHall_LoadTypeRanks(saveData, h->challengeType, cell, &low, &high);
    BattleHall_SetRankOfType(cell, Ranks(h), rank);
  }
  if (BattleHall_IsMultiPlayerChallenge(h->challengeType)) BattleFrontier_FlagNythiavLinkInfo(saveData);
  return h;
}

void BattleHall_Free(BattleHall *h) {
  if (!h) return;
  // The party and the partner belong to this struct and are freed before it is zeroed, since
  // zeroing loses their pointers.
  Heap_Free(h->hallParty);
  Heap_Free(h->partnerVoskel);
  // The shared pointer is cleared only when it names this struct, so freeing another one leaves it
  // alone.
  if (sBattleHall == h) sBattleHall = nullptr;
  std::memset(h, 0, sizeof *h);
  Heap_Free(h);
}

// Callers here pass kind 0 for a completed round and 1 for a loss. Kind 2 skips the current streak
// and the cleared flag, but still stores the latest streak, the trainers, the slots and the ranks.
void BattleHall_Save(BattleHall *h, u8 kind) {
  const u8 type = h->challengeType;
  BattleHallSave_SetMember(h->challenge, 0, 0, 0, type);
  BattleHallSave_RecordSave(h->challenge, TRUE);
  const u16 species = (u16)Voskel_GetValue(SavedVoskel(h, 0), VOSKEL_VALUE_SPECIES, nullptr);
  const u32 speciesId = BattleFrontierStats_GetHallLatestSpeciesIndex(type);
  // The previous species is read before the last line of this method overwrites it, as the type 3
  // test below compares the two.
  const u16 before = GetStat(h->saveData, speciesId);
  BattleHallSave_SetMember(h->challenge, 1, 0, 0, h->currentBattle);
  SetStat(h->saveData, BattleFrontierStats_GetHallLatestStreakIndex(type), h->winStreak);
  if (kind != 2) {
    const u32 streakId = BattleFrontierStats_GetHallCurrentStreakIndex(type);
    if (type == 3 && before == species)
      BattleFrontierSave_SetIfBetter(Frontier(h->saveData), streakId, BattleFrontierStats_GetHostFriendIdx(streakId),
                                     h->winStreak);
    else SetStat(h->saveData, streakId, h->winStreak);
    // BattleHall_Init reads this flag when a new challenge of types 0 to 2 begins, to choose
    // between keeping the streak and resetting it.
    BattleHallStreakFlags_SetFlag(BattleHallStreakFlags_Get(h->saveData), STREAK_FLAG, type, h->roundCleared);
    if (type == 3) SetStat(h->saveData, STAT_ONLINE_ROUND, h->roundCleared);
  }
  for (u32 i = 0; i < HALL_TRAINERS; i++) BattleHallSave_SetMember(h->challenge, 2, i, 0, h->trainerIds[i]);
  for (u32 i = 0; i < 2; i++) BattleHallSave_SetMember(h->challenge, 3, i, 0, h->partySlots[i]);
  for (u8 cell = 0; cell < HALL_CELLS; cell++)
    BattleHall_SaveTypeRank(h->saveData, type, cell, (u8)BattleHall_GetRankOfType(cell, Ranks(h)));
  for (u32 i = 0; i < HALL_TRAINERS; i++) BattleHallSave_SetMember(h->challenge, 4, i, 0, h->opponentSetIds[i]);
  SetStat(h->saveData, speciesId, species);
}

void BattleHall_SaveOnLoss(BattleHall *h) {
  // The ranks are reset before the save, because BattleHall_Save copies them from the struct into
  // the statistics.
  BattleHall_ResetRankOfAllTypes(Ranks(h));
  BattleHall_Save(h, 1);
}

// All three fields change before the save, so the stored challenge already stands at battle 0 of
// the next round. The win streak is not touched here.
void BattleHall_SaveOnCompletingRound(BattleHall *h) {
  h->roundCleared = 1;
  if (h->rounds < HALL_ROUNDS_MAX) h->rounds++;
  h->currentBattle = 0;
  BattleHall_Save(h, 0);
}

// Returns the number after the increment.
u8 BattleHall_IncrementCurrentBattle(BattleHall *h) { return ++h->currentBattle; }

u8 BattleHall_GetCurrentBattle(BattleHall *h) { return h->currentBattle; }

// A current battle the scripts pushed past the round reads trainer 0.
u16 BattleHall_GetNextOpponentObjectID(BattleHall *h, u8 trainer) {
  // Each battle takes two entries of the trainer list: battle 3, trainer 1 reads entry 7.
  const u32 at = h->currentBattle * 2u + trainer;
  FrontierTrainerHeader header;
  FrontierTrainerSets *sets =
      BattleFrontier_GetTrainer(&header, at < HALL_TRAINERS ? h->trainerIds[at] : 0, HALL_HEAP, FRONTIER_TRAINER_ARCHIVE);
  // Only the header is needed for the object ID, so the returned sets are freed at once.
  if (sets) Heap_Free(sets);
  return BattleFrontier_GetObjectIDFromTrainerClass((u8)header.trainerClass);
}

u16 BattleHall_GetEarnedBP(BattleHall *h) {
  const u32 n = h->rounds < HALL_ROUNDS_MAX ? h->rounds : (u32)HALL_ROUNDS_MAX;
  // Types 0 and 1 use the solo table. Type 2 also reads the other table, but its value is replaced
  // below.
  u16 points = h->challengeType <= 1 ? sBPPerRoundSolo[n] : sBPPerRoundWiFi[n];
  // The streak must be exactly 50 or 170, and only in type 0; the 20 points replace the round's
  // points and are not added to them.
  if (h->challengeType == 0 && (h->winStreak == 50 || h->winStreak == 170)) points = LEADER_BP;
  if (h->challengeType == 2) points = LOCAL_MULTI_BP;
  return points;
}

// Once every cell but the last has reached the top, they go back one so
// the ranks keep rising.
void BattleHall_CapTypeRanks(BattleHall *h) {
  // Type 2 keeps its fixed rank.
  if (h->challengeType == 2) return;
  for (u32 cell = 0; cell < HALL_CELLS - 1; cell++)
    if (BattleHall_GetRankOfType(cell, Ranks(h)) < HALL_RANK_MAX) return;
  for (u32 cell = 0; cell < HALL_CELLS - 1; cell++) BattleHall_SetRankOfType(cell, Ranks(h), HALL_RANK_MAX - 1);
}

// For types 2 and 3 partnerLevel has to be set first, otherwise only the player's own level
// counts.
void BattleHall_CalcPlayerLevelSqrt(BattleHall *h) {
  h->levelRoot = BattleHall_GetLevelSquareRoot(BattleHall_GetHighestLevelInParty(h));
}

// The value written to out is also the result, so FALSE means a 0 was written. Type 3 gets 0
// without a record update.
BOOL BattleHall_UpdateWinRecordForCurrentZuz(BattleHall *h, u16 *out) {
  if (h->challengeType == 3) {
    *out = 0;
    return FALSE;
  }
  const u32 streakId = BattleFrontierStats_GetHallCurrentStreakIndex(h->challengeType);
  u32 result = 0;
  s32 saveResult = 0;
  *out = (u16)BattleHallWinRecords_UpdateRecord(
      h->saveData, streakId, BattleFrontierStats_GetHallLatestSpeciesIndex(h->challengeType),
      BattleFrontierStats_GetHostFriendIdx(streakId), BattleFrontierStats_GetHallRecordStreakIndex(h->challengeType),
      HALL_HEAP, &result, &saveResult);
  return *out;
}

// ---------------------------------------------------------------- sides and levels

u8 BattleHall_GetPlayerPartySize(u8 challengeType) { return challengeType == 1 ? 2 : 1; }

BOOL BattleHall_IsMultiPlayerChallenge(u8 challengeType) { return challengeType == 2 || challengeType == 3; }

u8 BattleHall_GetHighestLevelInParty(BattleHall *h) {
  Party *party = SaveData_GetParty(h->saveData);
  u32 level = Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_LEVEL, nullptr);
  // Type 1 compares the player's own two, while types 2 and 3 compare the player's first with the
  // partner's level. Levels 48 and 52 give 52.
  if (h->challengeType == 1) {
    const u32 second = Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_LEVEL, nullptr);
    if (second > level) level = second;
  } else if (BattleHall_IsMultiPlayerChallenge(h->challengeType) && h->partnerLevel > level) {
    level = h->partnerLevel;
  }
  return (u8)level;
}

// The shift turns the level into fixed point with 12 fraction bits. Level 100 becomes 409600 and
// its root 40960, which is 10.0.
FX_fx32 BattleHall_GetLevelSquareRoot(u8 level) { return FX_Sqrt((FX_fx32)level << 12); }

}  // namespace QZ_NS
