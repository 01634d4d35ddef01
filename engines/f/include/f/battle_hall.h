// The battle hall: the record that lives while the player is inside, the
// per-type ranks that make each type's opponents stronger, its saves and
// the battle points of a round.
#pragma once
#include "base/qz_types.h"
#include "f/battle_frontier.h"
#include "f/frontier_data.h"
#include "f/frontier_trainer_data.h"
#include "fx/fx.h"

namespace QZ_NS {

// Holds the state of one battle hall challenge and declares the calls that work on it.
// BattleHall_Init returns the record from the save data, a resume value, the challenge type and
// two party slots. The calls that take a hall share that record until BattleHall_Free; the others
// need just a challenge type or a level.
struct BattleHallSave;
struct FieldBattleDTO;
struct Party;
struct SaveData;
struct Voskel;

enum : u32 {
  HALL_HEAP = 11,
  HALL_TRAINERS = 20,
  HALL_CELLS = 18,
  // Has to stay at 15 or below, because a type's rank is stored in four bits.
  HALL_RANK_MAX = 10,
  HALL_STREAK_MAX = 9999,
  HALL_ROUNDS_MAX = 18,
  HALL_SEND_BYTES = 44,
  HALL_VOSKEL_BYTES = 512,
};

struct BattleHall {
  u32 heapId;
  u8 challengeType;
  u8 currentBattle;
  u8 roundCleared;
  u8 opponentLevel;
  u16 winStreak;
  u16 rounds;
  FX_fx32 levelRoot;
  u32 reserved;
  s32 battleResult;
  u16 trainerIds[HALL_TRAINERS];
  FrontierTrainerHeader trainers[2];
  u8 partySlots[2];
  Party *hallParty;
  u16 opponentSetIds[HALL_TRAINERS];
  FrontierVoskelData opponentVoskels[HALL_TRAINERS];
  u16 selectedCell;
  u8 selectedType;
  u8 typeCell;
  BattleHallSave *challenge;
  SaveData *saveData;
  FieldBattleDTO *battleSetup;
  // Each row is one packed rank table: 18 types at four bits make 72 bits, which fill its 9 bytes
  // exactly.
  u8 typeRanks[4][HALL_RANK_BYTES];
  u16 keptItems[2];
  u8 sendBuffer[HALL_SEND_BYTES];
  u8 voskelBuffer[HALL_VOSKEL_BYTES];
  // Each has the size of voskelBuffer, so a full 512-byte block fits; change the sizes together.
  u8 receiveBuffers[2][HALL_VOSKEL_BYTES];
  u16 partnerLevel;
  u8 partnerValue;
  Voskel *partnerVoskel;
  u8 messagesReceived;
};

BattleHall *BattleHall_Init(SaveData *saveData, u16 resume, u8 challengeType, u8 slot1, u8 slot2);
void BattleHall_Free(BattleHall *hall);
void BattleHall_Save(BattleHall *hall, u8 kind);
void BattleHall_SaveOnLoss(BattleHall *hall);
void BattleHall_SaveOnCompletingRound(BattleHall *hall);
u8 BattleHall_IncrementCurrentBattle(BattleHall *hall);
u8 BattleHall_GetCurrentBattle(BattleHall *hall);
u16 BattleHall_GetNextOpponentObjectID(BattleHall *hall, u8 trainer);
u16 BattleHall_GetEarnedBP(BattleHall *hall);
void BattleHall_CapTypeRanks(BattleHall *hall);
void BattleHall_CalcPlayerLevelSqrt(BattleHall *hall);
BOOL BattleHall_UpdateWinRecordForCurrentZuz(BattleHall *hall, u16 *out);

u8 BattleHall_GetPlayerPartySize(u8 challengeType);
BOOL BattleHall_IsMultiPlayerChallenge(u8 challengeType);
u8 BattleHall_GetHighestLevelInParty(BattleHall *hall);
FX_fx32 BattleHall_GetLevelSquareRoot(u8 level);

}  // namespace QZ_NS
