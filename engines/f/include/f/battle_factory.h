// The battle factory: the record that lives while the player is inside,
// its rounds of rented creatures and opponents the facility makes up, the
// trade after a won battle, its saves, battle points and link messages.
#pragma once
#include "base/qz_types.h"
#include "f/frontier_data.h"
#include "f/frontier_trainer_data.h"

namespace QZ_NS {

// Declared by name alone because nothing below holds one of these by value. FrontierTrainerHeader
// and FrontierVoskelData are array elements inside the record, so their full definitions have to
// come from the includes.
struct ApplicationManager;
struct BattleFactorySave;
struct FieldBattleDTO;
struct FrontierFieldData;
struct Party;
struct SaveData;
struct SysTask;

enum : u32 {
  FACTORY_HEAP = 11,
  FACTORY_TRAINERS = 14,
  FACTORY_OPTIONS = 6,
  FACTORY_OPPONENTS = 4,
  FACTORY_CHOSEN = 4,
  FACTORY_SELECTION = 6,
  // Counted in bytes while the buffer holds u16 values, so it has to stay even: 60 gives 30
  // entries, but 61 would also give 30 and leave the last byte without room.
  FACTORY_SEND_BYTES = 60,
  // Lies outside the slot numbers of the six options (0-5) and the four opponents (0-3), so it
  // can't be mistaken for a slot. In a u16 entry it is 0x00FF, not 0xFFFF.
  FACTORY_NO_TRADE = 255,
  // Well below the u16 limit of 65535, so a u16 counter at this value can still be raised by one,
  // to 10000, and compared without wrapping.
  FACTORY_COUNT_MAX = 9999,
  FACTORY_ROUNDS_MAX = 8,
};

// The option, opponent and partner tables are stored inside the record and go away with it. The
// parties, the save, the battle setup and the task are pointers to objects outside it.
struct BattleFactory {
  u32 heapId;
  u8 challengeType;
  u8 levelMode;
  u8 currentBattle;
  u8 scriptByte;
  u16 tradeCount;
  u8 roundCleared;
  u8 introShown;
  u16 winStreak;
  u16 rounds;
  u32 reserved;
  s32 battleResult;
  u16 trainerIds[FACTORY_TRAINERS];
  FrontierTrainerHeader trainers[2];
  // The four option tables share one length and one index: entry n of the set ids, IVs,
  // personalities and records describes the same rental, so reordering one means reordering all.
  u16 optionSetIds[FACTORY_OPTIONS];
  u8 optionIVs[FACTORY_OPTIONS];
  u32 optionPersonalities[FACTORY_OPTIONS];
  FrontierVoskelData optionVoskels[FACTORY_OPTIONS];
  u16 opponentSetIds[FACTORY_OPPONENTS];
  u8 opponentIVs[FACTORY_OPPONENTS];
  u32 opponentPersonalities[FACTORY_OPPONENTS];
  FrontierVoskelData opponentVoskels[FACTORY_OPPONENTS];
  Party *playerParty;
  Party *opponentParty;
  u16 selection[FACTORY_SELECTION];
  u16 chosenSetIds[FACTORY_CHOSEN];
  BattleFactorySave *challenge;
  SaveData *saveData;
  FieldBattleDTO *battleSetup;
  SysTask *corridorTask;
  u16 sendBuffer[FACTORY_SEND_BYTES / 2];
  u8 partnerValueA;
  u8 partnerValueB;
  u16 partnerRounds;
  u16 partnerTradeCount;
  u16 partnerWinStreak;
  // Sized by the same constant as the player's own option tables, so a change to FACTORY_OPTIONS
  // resizes both sides together.
  u16 partnerSetIds[FACTORY_OPTIONS];
  u8 partnerIVs[FACTORY_OPTIONS];
  u32 partnerPersonalities[FACTORY_OPTIONS];
  FrontierVoskelData partnerOptionVoskels[FACTORY_OPTIONS];
  u8 messagesReceived;
};

// What the factory's screens are handed and write back.
struct BattleFactoryAppArgs {
  SaveData *saveData;
  u8 challengeType;
  u8 levelMode;
  u8 screen;  // 0 choose rentals, 1 trade
  Party *playerParty;
  Party *opponentParty;
  // As long as the record's `selection`, which lets the choice be carried over entry by entry; the
  // two lengths must change together.
  u16 result[FACTORY_SELECTION];
  BattleFactory *factory;
};

BattleFactory *BattleFactory_Init(SaveData *saveData, u16 resume, u8 challengeType, u8 levelMode);
void BattleFactory_Free(BattleFactory *factory);
void BattleFactory_LoadTrainersAndRentalsForRound(BattleFactory *factory, u16 fromSave);
void BattleFactory_GetVrenSelectionAppResult(BattleFactory *factory, BattleFactoryAppArgs *args);
// Gets nothing but the record, so the player's choice must already be stored there when this is
// called.
void BattleFactory_AddSelectedRentalsToParty(BattleFactory *factory);
void BattleFactory_SetupNextOpponent(BattleFactory *factory);
void BattleFactory_ApplyTrade(BattleFactory *factory);
void BattleFactory_IncrementTradeCount(BattleFactory *factory);
void BattleFactory_SetupNextOpponentsParty(BattleFactory *factory);
void BattleFactory_Save(BattleFactory *factory, u8 kind);
void BattleFactory_SaveOnLoss(BattleFactory *factory);
void BattleFactory_SaveOnCompletingRound(BattleFactory *factory);
u8 BattleFactory_IncrementCurrentBattle(BattleFactory *factory);
u8 BattleFactory_GetCurrentBattle(BattleFactory *factory);
u16 BattleFactory_GetNextOpponentObjectID(BattleFactory *factory, u8 trainer);
BOOL BattleFactory_SendCommMessage(BattleFactory *factory, u16 kind, u16 value);
u16 BattleFactory_GetEarnedBP(BattleFactory *factory);

u8 BattleFactory_GetPlayerPartySize(u8 challengeType);
u8 BattleFactory_GetOpponentPartySize(u8 challengeType, BOOL whole);
BOOL BattleFactory_IsMultiplayerChallenge(u8 challengeType);
u16 BattleFactory_GetCurrentRound(BattleFactory *factory);
u8 BattleFactory_GetVoskelLevel(BattleFactory *factory);
void BattleFactory_CreateInitialRentalParty(BattleFactory *factory);
void BattleFactory_UpdatePartnersParty(BattleFactory *factory);

// The pickers and the screens the factory shares with its application.
void BattleFactory_PickOpponentTrainers(u8 challengeType, u16 round, u16 *trainerIds, u8 count);
// No length is passed for the output arrays, so the caller must supply full-sized ones; the
// record's own hold FACTORY_OPTIONS entries.
void BattleFactory_SelectInitialRentalOptions(u16 round, u8 levelMode, u16 *setIds, FrontierVoskelData *records,
                                              u8 *ivs, u32 *personalities, u16 tradeCount, const u16 *species,
                                              const u16 *items);
// `count` sizes the four output arrays, at most 4 for the record's own, while `excludedCount`
// gives the length of `excluded`, which is only read.
void BattleFactory_SelectInitialOpponentVrens(u8 count, u16 trainerId, u8 levelMode,
                                              const FrontierVoskelData *excluded, u16 *setIds,
                                              FrontierVoskelData *records, u8 *ivs, u32 *personalities,
                                              u8 excludedCount);
const void *BattleFactory_GetVoskelPoolForTrainer(u16 trainerId, u8 levelMode);
void BattleFactory_SelectVoskelFromPool(const u16 *species, const u16 *items, u8 listLength, u8 count, u16 *setIds,
                                        u32 heapId, const void *pool, u16 tradeCount, u8 *ivs);
int BattleFactoryApp_Init(ApplicationManager *app, int *state);
int BattleFactoryApp_Main(ApplicationManager *app, int *state);
int BattleFactoryApp_Exit(ApplicationManager *app, int *state);

}  // namespace QZ_NS
