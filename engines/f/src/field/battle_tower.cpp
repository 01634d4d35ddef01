// The tower's challenge record: made new or rebuilt from the tower's save
// block, the chosen team, the tower's own generator (the same seed always
// gives the same opponents) and the draw of the set's opponents.
#include "f/battle_tower.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/battle_tower_field.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

// The trainer id ranges each set index draws from, the ROM's.
QZ_MACHDATA static BattleTowerPool sBattleTowerOpponentPools[BATTLE_TOWER_POOLS];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_sBattleTowerOpponentPools", sBattleTowerOpponentPools, "u16*2")
QZ_MACHDATA static BattleTowerPool sBattleTowerBossOpponentPools[BATTLE_TOWER_POOLS];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_sBattleTowerBossOpponentPools", sBattleTowerBossOpponentPools, "u16*2")

namespace {

// In tower->flags, bit 0 marks the set as beaten, bits 1-2 hold the boss result, bit 3 the retire
// wish and bits 5-7 the partner. STREAK_FLAG_FIRST is a bit number in the online record instead,
// added to the mode.
enum : u32 {
  FLAG_SEVEN_BEATEN = 1u << 0,
  FLAG_BOSS_SHIFT = 1,
  FLAG_PARTNER_SHIFT = 5,
  STREAK_FLAG_FIRST = 8,
  GAME_RECORD_TOWER_WINS = 29,
  ONLINE_STREAK_STAT = 100,
  TOWER_SAVE_BYTES = 60,
  LAST_SET_INDEX = 7,
  SELECTION_MODE = 17,
  SELECTION_LEVEL_CAP = 100,
  MAX_DRAWS = 100,
  FLAG_RETIRE = 1u << 3,
  LINK_MULTI_ROOM_MODE = 3,
  SPECIES_LAST = 493,
  PLAYER_DATA_COMMAND = 62,
  TRAINERS_COMMAND = 63,
};

WifiBattleTowerRecord *Online(SaveData *save) { return SaveData_GetWifiBattleTowerRecord(save); }

u32 Stat(SaveData *save, u32 id) {
  return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(save), id, BattleFrontierStats_GetHostFriendIdx(id));
}

// Whether the running streak of `mode` goes on from an earlier session.
BOOL StreakContinues(SaveData *save, u32 mode, BOOL forSeed) {
  // Online multi asks two different sources: the seed goes by whether stat 100 is non-zero, the
  // record set-up by a system variable. The other modes read one bit of the online record, mode +
  // 8, so mode 2 reads bit 10.
  if (mode == BATTLE_TOWER_MODE_ONLINE_MULTI)
    return forSeed ? Stat(save, ONLINE_STREAK_STAT) != 0
                   : SystemVars_GetWiFiFrontierCleared(SaveData_GetVarsFlags(save)) != 0;
  return WifiBattleTowerRecord_UpdateBitFlag(Online(save), mode + STREAK_FLAG_FIRST, TOWER_OP_READ);
}

// Both bounds belong to the pool.
BOOL InPool(const BattleTowerPool &pool, u16 id) { return id >= pool.lowest && id <= pool.highest; }

// Checks ids that come from outside the draw, from the save block or from the link.
// BATTLE_TOWER_NO_OPPONENT passes too, so a list with unfilled entries is accepted.
BOOL KnownOpponent(u16 id) {
  if (id == BATTLE_TOWER_NO_OPPONENT || id == BATTLE_TOWER_FIRST_BOSS || id == BATTLE_TOWER_SECOND_BOSS) return TRUE;
  for (u32 i = 0; i < BATTLE_TOWER_POOLS; i++)
    if (InPool(sBattleTowerOpponentPools[i], id) || InPool(sBattleTowerBossOpponentPools[i], id)) return TRUE;
  return FALSE;
}

// What a saved challenge must hold to be taken up again; the first fault
// is named and the challenge starts anew.
const char *SavedChallengeFault(SaveData *save, BattleTowerSave *block) {
  // Returns null when the block can be resumed. Resume uses these fields as indexes and counts
  // without testing them again, so a field newly read there needs its range test here.
  const u32 mode = BattleTowerSave_GetField(block, TOWER_FIELD_MODE, nullptr);
  if (mode >= BATTLE_TOWER_MODES) return "mode";
  const u32 next = BattleTowerSave_GetField(block, TOWER_FIELD_NEXT_OPPONENT, nullptr);
  // One past the last battle is valid: it is the state after the whole set is won. A stored 0 is
  // refused, since Resume subtracts 1 and the u8 win count would become 255.
  if (next < 1 || next > BATTLE_TOWER_SET_BATTLES + 1) return "next opponent";
  u8 slots[BATTLE_TOWER_PARTY_MAX];
  BattleTowerSave_GetField(block, TOWER_FIELD_PARTY_SLOTS, slots);
  const u32 count = Party_GetCurrentCount(SaveData_GetParty(save));
  // Slots count from 0, so with three members in the party the highest slot accepted is 2.
  // BATTLE_TOWER_NO_SLOT marks an entry without a choice.
  for (u32 i = 0; i < BATTLE_TOWER_PARTY_MAX; i++)
    if (slots[i] != BATTLE_TOWER_NO_SLOT && slots[i] >= count) return "party slots";
  u16 ids[BATTLE_TOWER_OPPONENTS];
  BattleTowerSave_GetField(block, TOWER_FIELD_TRAINERS_MET, ids);
  for (u16 id : ids)
    if (!KnownOpponent(id)) return "opponent ids";
  // The partner matters in this mode alone. Resume indexes partnerSeeds, partnerReservedItems and
  // trainers with it.
  if (mode == BATTLE_TOWER_MODE_MULTI &&
      BattleTowerSave_GetField(block, TOWER_FIELD_PARTNER_INDEX, nullptr) >= BATTLE_TOWER_PARTNERS)
    return "partner id";
  return nullptr;
}

// Expects a record that Init has just zeroed, and sets the fields whose starting value is not
// zero, besides wiping the save block.
void StartNew(BattleTower *tower, u16 mode) {
  tower->challengeMode = (u8)mode;
  tower->partySize = (u8)BattleTower_GetPartySizeForChallengeMode(mode);
  tower->nextOpponentNum = 1;
  tower->winsThisSession = 0;
  std::memset(tower->selectedPartySlots, BATTLE_TOWER_NO_SLOT, sizeof tower->selectedPartySlots);
  // Filling by bytes gives 0xFFFF in each 16-bit id.
  std::memset(tower->opponentIds, 0xFF, sizeof tower->opponentIds);
  std::memset(tower->towerSave, 0, TOWER_SAVE_BYTES);
  const u32 stored = mode;
  // The mode goes in after the wipe, which would erase it. BattleTower_SeedForRoom later reads the
  // mode from this block and not from the tower.
  BattleTowerSave_SetField(tower->towerSave, TOWER_FIELD_MODE, &stored);
}

// Runs only after SavedChallengeFault found nothing wrong with the block.
void Resume(BattleTower *tower) {
  BattleTowerSave *block = tower->towerSave;
  tower->challengeMode = (u8)BattleTowerSave_GetField(block, TOWER_FIELD_MODE, nullptr);
  tower->nextOpponentNum = (u8)BattleTowerSave_GetField(block, TOWER_FIELD_NEXT_OPPONENT, nullptr);
  BattleTowerSave_GetField(block, TOWER_FIELD_PARTY_SLOTS, tower->selectedPartySlots);
  BattleTowerSave_GetField(block, TOWER_FIELD_TRAINERS_MET, tower->opponentIds);
  tower->seed = BattleTowerSave_GetField(block, TOWER_FIELD_WORD, nullptr);
  // The win count is not read from the block but follows from the next opponent: if the fourth is
  // next, three are beaten.
  tower->winsThisSession = (u8)(tower->nextOpponentNum - 1);
  tower->partySize = (u8)BattleTower_GetPartySizeForChallengeMode(tower->challengeMode);
  if (tower->challengeMode != BATTLE_TOWER_MODE_MULTI) return;
  const u32 partner = BattleTowerSave_GetField(block, TOWER_FIELD_PARTNER_INDEX, nullptr);
  // The low five flag bits stay and the partner index goes into bits 5-7, so partner 3 adds 0x60.
  tower->flags = (u8)((tower->flags & 0x1F) | partner << FLAG_PARTNER_SHIFT);
  BattleTowerSave_GetField(block, TOWER_FIELD_PARTNER, &tower->partnerSeeds[partner]);
  tower->partnerReservedItems[partner] = (u8)BattleTowerSave_GetField(block, TOWER_FIELD_FLAG, nullptr);
  // The partner sits behind two other trainers, hence 2 + partner. The seed and reserved item are
  // inputs to this call, so both are loaded before it.
  BattleTower_RestoreStatTrainer(tower, &tower->trainers[2 + partner], (u16)(BATTLE_TOWER_PARTNER_FIRST_ID + partner),
                                 tower->partnerReservedItems[partner], &tower->partnerSeeds[partner], tower->heapId);
}

}  // namespace

// Gives how many party members a mode takes: mode 1 takes 4, mode 2 takes 2. An unknown mode gives
// 0. The table goes by mode number, so a new mode needs its own entry or its size is 0.
u16 BattleTower_GetPartySizeForChallengeMode(u16 mode) {
  static const u8 sizes[BATTLE_TOWER_MODES] = {3, 4, 2, 2, 3, 3, 2};
  return mode < BATTLE_TOWER_MODES ? sizes[mode] : 0;
}

// The caller owns the record and gives it back through BattleTower_Free; null means the heap had
// no room. When a challenge is resumed the mode argument is ignored, since the save block holds
// the mode.
BattleTower *BattleTower_Init(SaveData *save, u16 resume, u16 mode) {
  BattleTower *tower = (BattleTower *)Heap_Alloc(HEAP_FIELD, sizeof(BattleTower));
  if (!tower) return nullptr;
  // Streak, room and earlier wins are filled in below only under conditions, so this zeroing is
  // their value in the other cases.
  std::memset(tower, 0, sizeof *tower);
  tower->magic = BATTLE_TOWER_MAGIC;
  tower->heapId = HEAP_FIELD;
  tower->towerSave = SaveData_GetBattleTowerSave(save);
  tower->onlineRecord = Online(save);
  BattleTowerSave_RecordSave(tower->towerSave, FALSE);
  if (resume) {
    if (const char *fault = SavedChallengeFault(save, tower->towerSave)) {
      std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": battle tower: the saved challenge's %s is out of range; a new challenge starts\n", fault);
      // Clearing resume sends a faulty challenge down the same path as a new one, with the
      // caller's mode.
      resume = 0;
    }
  }
  if (resume) Resume(tower);
  else StartNew(tower, mode);
  tower->playerGender = (u8)TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(save));
  // Taken from the tower and not from the argument, because a resumed challenge may have another
  // mode.
  const u8 m = tower->challengeMode;
  if (m != BATTLE_TOWER_MODE_NO_RECORDS) {
    // A streak that has ended leaves curStreak and roomNum at 0, so the challenge begins in the
    // first room.
    if (StreakContinues(save, m, FALSE)) {
      tower->curStreak = (u16)Stat(save, BattleFrontierStats_GetTowerLatestStreakIndex(m));
      tower->roomNum = WifiBattleTowerRecord_UpdateRoomNum(tower->onlineRecord, m, TOWER_OP_READ);
    }
    tower->earlierTowerWins = GameRecords_GetRecordValue(SaveData_GetGameRecords(save), GAME_RECORD_TOWER_WINS);
  }
  if (m == BATTLE_TOWER_MODE_ONLINE_MULTI) {
    // Here the room follows from the streak and replaces the one read above. With seven battles to
    // a set, a streak of 15 gives room 2, and the record is brought into line with it.
    tower->roomNum = (u16)(tower->curStreak / BATTLE_TOWER_SET_BATTLES);
    WifiBattleTowerRecord_SetRoomNum(tower->onlineRecord, m, tower->roomNum);
  }
  return tower;
}

// Null is accepted. A block without the magic is not one of these records, so it is reported and
// left unfreed.
void BattleTower_Free(BattleTower *tower) {
  if (!tower) return;
  if (tower->magic != BATTLE_TOWER_MAGIC) {
    ErrorHandling_AssertFail();
    return;
  }
  // Wiping also removes the magic before the memory goes back to the heap.
  std::memset(tower, 0, sizeof *tower);
  Heap_Free(tower);
}

// Does not free anything: the cell should already be empty, and a pointer still in it raises the
// assertion before it is overwritten.
void BattleTower_SetNull(BattleTower **cell) {
  if (*cell) ErrorHandling_AssertFail();
  *cell = nullptr;
}

// Minimum and maximum are both the party size, so the menu is asked for exactly that many members.
// Its argument record ends up in *selection, where BattleTower_StorePartySelectionResults picks it
// up.
void BattleTower_SelectVoskelFromPartyMenu(BattleTower *tower, FieldTask *task, void **selection) {
  BattleTower_SelectVoskel(task, selection, SELECTION_MODE, 0, tower->partySize, tower->partySize, SELECTION_LEVEL_CAP,
                           0);
}

// Takes over the menu's argument record: whatever the outcome, it is freed and the cell cleared,
// so this can be called once for a selection. TRUE means that the whole team was stored.
BOOL BattleTower_StorePartySelectionResults(BattleTower *tower, void **selection, SaveData *save) {
  PartyMenuArgs *args = (PartyMenuArgs *)*selection;
  BOOL chosen = FALSE;
  if (args && args->exitCode == PARTY_MENU_EXIT_DONE && args->slot != PARTY_MENU_SLOT_CANCEL) {
    Party *party = SaveData_GetParty(save);
    const u32 count = Party_GetCurrentCount(party);
    chosen = TRUE;
    for (u32 i = 0; i < tower->partySize && i < BATTLE_TOWER_PARTY_MAX; i++) {
      // The menu counts members from 1 and uses 0 for an empty entry, while party slots count from
      // 0: an entry of 3 is slot 2.
      const u32 position = args->selectionOrder[i];
      // An entry the menu left empty or past the party chooses no team.
      if (position < 1 || position > count) {
        chosen = FALSE;
        break;
      }
      Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)(position - 1));
      tower->selectedPartySlots[i] = (u8)(position - 1);
      tower->selectedSpecies[i] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
      tower->selectedItems[i] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr);
    }
  }
  if (args) Heap_Free(args);
  *selection = nullptr;
  return chosen;
}

// Returns 1 for a repeated species, 2 for a shared held item and 0 for neither. It reads the party
// through the stored slots, so the selection must have been stored first.
u32 BattleTower_CheckDuplicateSpeciesAndHeldItems(BattleTower *tower, SaveData *save) {
  Party *party = SaveData_GetParty(save);
  u16 species[BATTLE_TOWER_PARTY_MAX], items[BATTLE_TOWER_PARTY_MAX];
  const u32 size = tower->partySize < BATTLE_TOWER_PARTY_MAX ? (u32)tower->partySize : (u32)BATTLE_TOWER_PARTY_MAX;
  for (u32 i = 0; i < size; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, tower->selectedPartySlots[i]);
    species[i] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    items[i] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr);
    // Comparing a member with the earlier ones alone still meets each pair once. Item 0 means
    // nothing held and does not count as shared.
    for (u32 k = 0; k < i; k++) {
      if (species[k] == species[i]) return 1;
      if (items[i] && items[k] == items[i]) return 2;
    }
  }
  return 0;
}

// Online multi draws from the general generator and leaves tower->seed alone. In the other modes
// each call moves the seed on, so the number and order of calls decide the opponents that follow.
u16 BattleTower_GetRandom(BattleTower *tower) {
  if (tower->challengeMode == BATTLE_TOWER_MODE_ONLINE_MULTI) return LCRNG_Next();
  tower->seed = BattleTower_RngNext(tower->seed);
  // The divisor is 65535, so this is not the seed's upper half: 0x1FFFE gives 2, where a shift by
  // 16 would give 1. Another divisor would change the opponents that a seed leads to.
  return (u16)(tower->seed / 65535);
}

// A running streak gets its seed worked out again from the room, and a new one moves the daily
// state on. Call it before drawing opponents, as the draws start from this seed.
u16 BattleTower_SetRngSeeds(BattleTower *tower, SaveData *save) {
  tower->seed = StreakContinues(save, tower->challengeMode, TRUE) ? BattleTower_SeedForRoom(save)
                                                                   : BattleTower_AdvanceDailySeed(save);
  return (u16)(tower->seed / 65535);
}

namespace {

// The pool a battle draws from; null for a fixed boss.
const BattleTowerPool *PoolFor(u8 setIndex, u8 battleNum, u32 mode) {
  const u8 last = BATTLE_TOWER_SET_BATTLES - 1;
  // Set indexes count from 0, so the fixed bosses close the third and the seventh set in single
  // mode.
  if (mode == BATTLE_TOWER_MODE_SINGLE && battleNum == last && (setIndex == 2 || setIndex == 6)) return nullptr;
  // From this index on the last pool serves each battle, the closing one too, and the boss pools
  // are no longer used.
  if (setIndex >= LAST_SET_INDEX) return &sBattleTowerOpponentPools[LAST_SET_INDEX];
  return battleNum == last ? &sBattleTowerBossOpponentPools[setIndex] : &sBattleTowerOpponentPools[setIndex];
}

// Looks only at entries filled in this round. Those from `before` on may still hold ids of an
// earlier set.
bool Picked(const BattleTower *tower, u32 before, u16 id) {
  for (u32 k = 0; k < before; k++)
    if (tower->opponentIds[k] == id) return true;
  return false;
}

}  // namespace

u16 BattleTower_GetOpponentTrainerID(BattleTower *tower, u8 setIndex, u8 battleNum, u32 mode) {
  const BattleTowerPool *pool = PoolFor(setIndex, battleNum, mode);
  // A fixed boss takes no random number, so the seed stays where it was.
  if (!pool) return setIndex == 2 ? BATTLE_TOWER_FIRST_BOSS : BATTLE_TOWER_SECOND_BOSS;
  // Counts both ends: a pool from 10 to 19 has span 10. Reversed bounds give 1, which keeps the
  // modulo valid and yields the lowest id.
  const u32 span = pool->highest >= pool->lowest ? (u32)(pool->highest - pool->lowest) + 1 : 1;
  return (u16)(pool->lowest + BattleTower_GetRandom(tower) % span);
}

void BattleTower_PickOpponentTrainers(BattleTower *tower, SaveData *) {
  const u8 mode = tower->challengeMode;
  // In these modes two opponents stand in each battle, so ids 2b and 2b + 1 belong to battle b.
  const bool multi = mode == BATTLE_TOWER_MODE_MULTI || mode == BATTLE_TOWER_MODE_LINK_MULTI ||
                     mode == BATTLE_TOWER_MODE_ONLINE_MULTI;
  u16 room = tower->roomNum;
  // The higher room of the two players decides the pool. The partner's room must have arrived
  // through BattleTower_TakePartnerData by now, or it still counts as 0.
  if ((mode == BATTLE_TOWER_MODE_LINK_MULTI || mode == BATTLE_TOWER_MODE_ONLINE_MULTI) && tower->partnerRoomNum > room)
    room = tower->partnerRoomNum;
  const u32 count = multi ? BATTLE_TOWER_OPPONENTS : BATTLE_TOWER_SET_BATTLES;
  for (u32 i = 0; i < count; i++) {
    const u8 battle = (u8)(multi ? i / 2 : i);
    u16 id = BattleTower_GetOpponentTrainerID(tower, (u8)room, battle, mode);
    // Redraws use up random numbers as well, so the limit is part of what makes a seed give the
    // same list. Counting starts at 1 for the draw above.
    for (u32 tries = 1; Picked(tower, i, id) && tries < MAX_DRAWS; tries++)
      id = BattleTower_GetOpponentTrainerID(tower, (u8)room, battle, mode);
    // Unlucky draws take the pool's first unused id; a pool smaller than
    // the set has none, and the repeat stays.
    const BattleTowerPool *pool = PoolFor((u8)room, battle, mode);
    // The loop ends as soon as id is unused. The counter is a u32, so it can pass a highest id of
    // 65535 and stop.
    for (u32 c = pool ? pool->lowest : 1; pool && Picked(tower, i, id) && c <= pool->highest; c++)
      if (!Picked(tower, i, (u16)c)) id = (u16)c;
    tower->opponentIds[i] = id;
  }
}

u16 BattleTower_GetNextOpponentNum(const BattleTower *tower) { return tower->nextOpponentNum; }
u8 BattleTower_GetChallengeMode(const BattleTower *tower) { return tower->challengeMode; }
u8 BattleTower_GetBeatLoukrev(const BattleTower *tower) { return (u8)(tower->flags >> FLAG_BOSS_SHIFT & 3); }

// Asking also records the answer: the bit stays set once the opponent number has passed the set.
// As it is bit 0, the result is 0 or 1.
BOOL BattleTower_HasDefeatedSevenTrainers(BattleTower *tower) {
  if (tower->nextOpponentNum > BATTLE_TOWER_SET_BATTLES) tower->flags |= FLAG_SEVEN_BEATEN;
  return tower->flags & FLAG_SEVEN_BEATEN;
}

// Wins and opponent number rise together, which keeps the wins one below the number as Resume
// assumes. The seed moves on too, except in online multi, where the draws do not use it.
u16 BattleTower_IncrementCurrentBattle(BattleTower *tower) {
  tower->winsThisSession++;
  if (tower->challengeMode != BATTLE_TOWER_MODE_ONLINE_MULTI) tower->seed = BattleTower_RngNext(tower->seed);
  return ++tower->nextOpponentNum;
}

void BattleTower_SetBeatLoukrev(BattleTower *tower, u8 result) {
  // Both bits are cleared first, so a new result replaces the old one: result 2 sets 0x04.
  tower->flags = (u8)((tower->flags & ~(3u << FLAG_BOSS_SHIFT)) | (result & 3u) << FLAG_BOSS_SHIFT);
}

// ---------------------------------------------------------------- link messages

namespace {

// Copied by bytes because the offset into a message need not suit a u16's alignment.
u16 Read16(const void *message, u32 at) {
  u16 v;
  std::memcpy(&v, (const u8 *)message + at, 2);
  return v;
}

void Write16(u8 *buffer, u32 at, u16 v) { std::memcpy(buffer + at, &v, 2); }

BattleTower *LiveTower(FieldSystem *fieldSystem) { return (BattleTower *)fieldSystem->battleTowerWork; }

// Returns 0 so that a caller can log and refuse in one statement. The two players have net ids 0
// and 1, so 1 minus the own id names the sender.
u16 Dropped(u32 command, const char *why) {
  std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": battle tower: link command %u from %d dropped: %s\n", command, 1 - CommSys_CurNetId(), why);
  return 0;
}

}  // namespace

// Fills the send buffer with four u16 values: gender, two species and room.
// BattleTower_TakePartnerData reads them at the same offsets, so both must change together. The
// team must already be stored.
void BattleTower_SendPlayerData(BattleTower *tower, SaveData *save) {
  std::memset(tower->sendBuffer, 0, sizeof tower->sendBuffer);
  Write16(tower->sendBuffer, 0, (u16)TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(save)));
  Write16(tower->sendBuffer, 2, tower->selectedSpecies[0]);
  Write16(tower->sendBuffer, 4, tower->selectedSpecies[1]);
  Write16(tower->sendBuffer, 6, WifiBattleTowerRecord_UpdateRoomNum(Online(save), LINK_MULTI_ROOM_MODE, TOWER_OP_READ));
}

void BattleTower_SendTrainers(BattleTower *tower) {
  std::memset(tower->sendBuffer, 0, sizeof tower->sendBuffer);
  std::memcpy(tower->sendBuffer, tower->opponentIds, sizeof tower->opponentIds);
}

void BattleTower_SendShouldRetire(BattleTower *tower, u16 retire) {
  std::memset(tower->sendBuffer, 0, sizeof tower->sendBuffer);
  Write16(tower->sendBuffer, 0, retire);
  // Remembered here as well, since BattleTower_ReceiveShouldRetire joins the own wish with the
  // partner's.
  if (retire) tower->flags |= FLAG_RETIRE;
}

// Everything is checked before anything is written, so a dropped message leaves the tower and
// *bits as they were.
BOOL BattleTower_TakePartnerData(BattleTower *tower, const void *message, u16 *bits) {
  const u16 gender = Read16(message, 0), first = Read16(message, 2), second = Read16(message, 4);
  if (gender > 1) return Dropped(PLAYER_DATA_COMMAND, "gender past 1");
  if (first < 1 || first > SPECIES_LAST || second < 1 || second > SPECIES_LAST)
    return Dropped(PLAYER_DATA_COMMAND, "species outside 1-493");
  tower->partnerGender = (u8)gender;
  tower->partnerSpecies[0] = first, tower->partnerSpecies[1] = second;
  tower->partnerRoomNum = Read16(message, 6);
  // Gender 0 becomes partner 5 and gender 1 partner 6, both of which fit the three bits from bit 5
  // up.
  tower->flags = (u8)((tower->flags & 0x1F) | (gender + 5) << FLAG_PARTNER_SHIFT);
  *bits = 0;
  // Bit 0 stands for the own first member and bit 1 for the second. With own species 25 and 6
  // against 6 and 9, the result is 2.
  if (tower->selectedSpecies[0] == first || tower->selectedSpecies[0] == second) *bits |= 1;
  if (tower->selectedSpecies[1] == first || tower->selectedSpecies[1] == second) *bits |= 2;
  return TRUE;
}

// The list is checked in a copy, so one bad id leaves the present opponents untouched.
BOOL BattleTower_TakeHostTrainers(BattleTower *tower, const void *message) {
  u16 ids[BATTLE_TOWER_OPPONENTS];
  std::memcpy(ids, message, sizeof ids);
  for (u16 id : ids)
    if (!KnownOpponent(id)) return Dropped(TRAINERS_COMMAND, "an opponent outside the pools");
  std::memcpy(tower->opponentIds, ids, sizeof ids);
  return TRUE;
}

u16 BattleTower_ReceivePlayerData(FieldSystem *fieldSystem, const void *message) {
  BattleTower *tower = LiveTower(fieldSystem);
  if (!tower || !message) return Dropped(PLAYER_DATA_COMMAND, "no challenge record");
  u16 bits = 0;
  return BattleTower_TakePartnerData(tower, message, &bits) ? bits : 0;
}

u16 BattleTower_ReceiveTrainers(FieldSystem *fieldSystem, const void *message) {
  BattleTower *tower = LiveTower(fieldSystem);
  if (!tower || !message) return Dropped(TRAINERS_COMMAND, "no challenge record");
  // The player with net id 0 keeps the own list; the other one takes it over.
  if (CommSys_CurNetId() == 0) return 0;
  return BattleTower_TakeHostTrainers(tower, message) ? 1 : 0;
}

u16 BattleTower_ReceiveShouldRetire(FieldSystem *fieldSystem, const void *message) {
  BattleTower *tower = LiveTower(fieldSystem);
  if (!tower || !message) return 0;
  // One player's wish is enough to retire, whichever side it comes from.
  return (tower->flags & FLAG_RETIRE) || Read16(message, 0) ? 1 : 0;
}

}  // namespace QZ_NS
