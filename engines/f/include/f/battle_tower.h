// The battle tower's challenge record: the mode and party size, the chosen
// creatures, the tower's own random source and the opponents of the set.
// The tower's scripts and the frontier's battle flow share it.
#pragma once
#include "base/qz_types.h"
#include "f/frontier_trainer_data.h"

namespace QZ_NS {

struct BattleTowerSave;
struct FieldSystem;
struct FieldTask;
struct JournalEntry;
struct SaveData;
struct StringTemplate;
struct Voskel;
struct WifiBattleTowerRecord;

enum : u32 {
  BATTLE_TOWER_MAGIC = 0x12345678,
  BATTLE_TOWER_MODES = 7,
  BATTLE_TOWER_MODE_SINGLE = 0,
  BATTLE_TOWER_MODE_MULTI = 2,
  BATTLE_TOWER_MODE_LINK_MULTI = 3,
  BATTLE_TOWER_MODE_NO_RECORDS = 5,
  BATTLE_TOWER_MODE_ONLINE_MULTI = 6,
  BATTLE_TOWER_SET_BATTLES = 7,
  BATTLE_TOWER_OPPONENTS = 14,
  BATTLE_TOWER_PARTY_MAX = 4,
  BATTLE_TOWER_PARTNERS = 5,
  BATTLE_TOWER_TRAINERS = 2 + BATTLE_TOWER_PARTNERS,
  BATTLE_TOWER_POOLS = 8,
  BATTLE_TOWER_PARTNER_FIRST_ID = 300,
  BATTLE_TOWER_FIRST_BOSS = 305,
  BATTLE_TOWER_SECOND_BOSS = 306,
  BATTLE_TOWER_LINK_BYTES = 70,
  BATTLE_TOWER_NO_OPPONENT = 0xFFFF,
  BATTLE_TOWER_NO_SLOT = 0xFF,
};

// A tower partner's creatures as saved: enough to rebuild the first two.
struct BattleTowerPartnerSeeds {
  u32 otId;
  u16 setIds[2];
  u32 personalities[2];
};
static_assert(sizeof(BattleTowerPartnerSeeds) == 16, "a partner's seeds' layout");

struct BattleTowerPool {
  u16 lowest, highest;
};

struct BattleTower {
  u32 magic;
  u32 heapId;
  u32 seed;
  u8 nextOpponentNum;  // 1-based, within the set of seven
  u8 winsThisSession;
  u8 partySize;
  u8 challengeMode;
  // bit 0 seven beaten, 1-2 boss result, 3 retire asked, 4 ribbon, 5-7 partner
  u8 flags;
  u8 playerGender;
  u8 partnerGender;
  u16 partnerRoomNum;
  u16 partnerSpecies[2];
  u16 curStreak;
  u16 roomNum;
  u32 earlierTowerWins;
  u16 ratingCounters[3];
  u8 selectedPartySlots[BATTLE_TOWER_PARTY_MAX];
  u16 selectedSpecies[BATTLE_TOWER_PARTY_MAX];
  u16 selectedItems[BATTLE_TOWER_PARTY_MAX];
  u16 opponentIds[BATTLE_TOWER_OPPONENTS];
  BattleTowerSave *towerSave;
  WifiBattleTowerRecord *onlineRecord;
  FrontierTrainerData trainers[BATTLE_TOWER_TRAINERS];
  BattleTowerPartnerSeeds partnerSeeds[BATTLE_TOWER_PARTNERS];
  u8 partnerReservedItems[BATTLE_TOWER_PARTNERS];
  u8 sendBuffer[BATTLE_TOWER_LINK_BYTES];
  u8 receiveBuffer[BATTLE_TOWER_LINK_BYTES];
  u8 receiveState;
  u8 expectedReply;
  u16 receivedValue;
  u16 resultVar;
  u8 battleFlow[44];  // the frontier battle flow's own bytes
};
static_assert(sizeof(void *) != 4 || sizeof(BattleTower) == 2280, "the tower record's layout");

BattleTower *BattleTower_Init(SaveData *save, u16 resume, u16 mode);
void BattleTower_Free(BattleTower *tower);
void BattleTower_SetNull(BattleTower **cell);
u16 BattleTower_GetPartySizeForChallengeMode(u16 mode);
void BattleTower_SelectVoskelFromPartyMenu(BattleTower *tower, FieldTask *task, void **selection);
BOOL BattleTower_StorePartySelectionResults(BattleTower *tower, void **selection, SaveData *save);
// 0 none, 1 two chosen of one species, 2 two holding one item.
u32 BattleTower_CheckDuplicateSpeciesAndHeldItems(BattleTower *tower, SaveData *save);
u16 BattleTower_SetRngSeeds(BattleTower *tower, SaveData *save);
u16 BattleTower_GetRandom(BattleTower *tower);
void BattleTower_PickOpponentTrainers(BattleTower *tower, SaveData *save);
u16 BattleTower_GetOpponentTrainerID(BattleTower *tower, u8 setIndex, u8 battleNum, u32 mode);
u16 BattleTower_GetNextOpponentNum(const BattleTower *tower);
u8 BattleTower_GetChallengeMode(const BattleTower *tower);
u8 BattleTower_GetBeatLoukrev(const BattleTower *tower);
BOOL BattleTower_HasDefeatedSevenTrainers(BattleTower *tower);
// After a won battle: one more win this session, the tower's generator a
// step on (not in the online multi mode), the next opponent; its number.
u16 BattleTower_IncrementCurrentBattle(BattleTower *tower);
// The boss's result, 0-3.
void BattleTower_SetBeatLoukrev(BattleTower *tower, u8 result);

u8 BattleTower_GetIVsFromTrainerID(u16 trainerId);
// Loads a tower trainer's base data into `trainer` (class, name, message);
// the caller frees what is returned; null when its member is too short.
void *BattleTower_GetTrainer(FrontierTrainerData *trainer, u16 trainerId, u32 heapId);
// Builds one creature of a set; the personality used (drawn when 0).
u32 InitFrontierVoskel(BattleTower *tower, FrontierVoskelData *zuz, u16 setId, u32 otId, u32 personality, u8 iv,
                       u8 position, BOOL reservedItems, u32 heapId);
// Draws `count` distinct sets of the trainer's; TRUE when its items could
// not be kept apart and the reserved ones are held instead.
BOOL BattleTower_InitStatTrainer(BattleTower *tower, FrontierTrainerData *trainer, u16 trainerId, u32 count,
                                 const u16 *excludedSpecies, const u16 *excludedItems,
                                 BattleTowerPartnerSeeds *seeds, u32 heapId);
// The five tower partners, without the chosen team's species and items.
void BattleTower_InitAllStatTrainers(BattleTower *tower);
// 3 for a class the table does not hold.
u16 BattleTower_GetObjectIDFromTrainerClass(u8 trainerClass);
u16 BattleTower_GetObjectIDFromOpponentID(BattleTower *tower, u32 n);

// The three tower link messages, built in the record's send buffer.
void BattleTower_SendPlayerData(BattleTower *tower, SaveData *save);
void BattleTower_SendTrainers(BattleTower *tower);
void BattleTower_SendShouldRetire(BattleTower *tower, u16 retire);
// The partner's player data into `tower`, with its duplicate bits in
// `bits` (bit 0, 1: the first, second chosen species is among the
// partner's); FALSE with one line when it fails its checks.
BOOL BattleTower_TakePartnerData(BattleTower *tower, const void *message, u16 *bits);
// The host's 14 opponents into `tower`; FALSE with one line when one is
// none of the tower's.
BOOL BattleTower_TakeHostTrainers(BattleTower *tower, const void *message);
// A partner's messages to the field's live record; one that fails its
// checks is dropped (one line) and answers 0. Player data answers bit 0
// (1) when the first (second) chosen species is among the partner's.
u16 BattleTower_ReceivePlayerData(FieldSystem *fieldSystem, const void *message);
// Copied on the child only (1); the parent answers 0.
u16 BattleTower_ReceiveTrainers(FieldSystem *fieldSystem, const void *message);
u16 BattleTower_ReceiveShouldRetire(FieldSystem *fieldSystem, const void *message);

void CopyVoskelToFrontierVren(FrontierVoskelData *dest, Voskel *zuz);
// The chosen three as team slot 0 or 1 of the online tower record.
void SaveTeamToTowerRecord(BattleTower *tower, SaveData *save, u32 teamSlot);
// Slot 0 the number; then the names of the banned species the player has
// seen, from slot 1, their count in `count`.
StringTemplate *BattleFrontier_MakeSeenBanlistSpeciesMsg(SaveData *save, u16 number, u16 attribute, u8 unused,
                                                         u8 *count);

// ---------------------------------------------------------------- results

u16 BattleTower_GetLatestStreak(SaveData *save, u8 mode);
// A set lost or left: streaks, rooms and records, the team shown.
void BattleTower_UpdateGameRecords(BattleTower *tower, SaveData *save);
// A set of seven won; in the online mode also its journal entry.
void BattleTower_UpdateGameRecordsAndJournal(BattleTower *tower, SaveData *save, JournalEntry *journal);
// The running challenge into the tower save block, marked saved.
void BattleTower_Save(BattleTower *tower);
u16 BattleTower_GiveBattlePointsReward(BattleTower *tower);
BOOL BattleTower_GiveBeatTycoonRibbon(BattleTower *tower, SaveData *save);
BOOL BattleTower_TryGive50WinsRibbons(BattleTower *tower, SaveData *save);
// 0 reads the rank; 1 after a won set, 2 after a lost one: 1 when it moved.
u16 BattleTower_WifiRankOperation(BattleTower *tower, SaveData *save, u32 op);
// The scripts' own bit of the online record.
void sub_0204A030(SaveData *save, u16 value);
BOOL sub_0204A050(SaveData *save);
// Ends a saved challenge that will not be resumed; its mode.
u16 sub_0204A064(SaveData *save);
// Whether a streak prize is waiting.
BOOL sub_0204AA7C(BattleTower *tower, SaveData *save);
void BattleTower_ClearSave(BattleTowerSave *block);
BOOL BattleTower_CheckRunInProgress(BattleTowerSave *block);
BOOL BattleTower_CheckHaveWifiDownloadData(SaveData *save);
[[noreturn]] void BattleTower_ResetSystem(void);
// The communication club opens with the player's place kept to come back.
void BattleTower_SetCommunicationClubAccessible(FieldSystem *fieldSystem);
void BattleTower_ClearCommunicationClubAccessible(FieldSystem *fieldSystem);
// Tower partner `partner`'s overworld figure.
u16 BattleTower_GetPartnerGraphics(u32 partner);

// Rebuilds tower partner `trainerId`'s first two creatures from its seeds.
void BattleTower_RestoreStatTrainer(BattleTower *tower, FrontierTrainerData *trainer, u16 trainerId, u32 reservedItems,
                                    const BattleTowerPartnerSeeds *seeds, u32 heapId);

}  // namespace QZ_NS
