// The colosseum's linked battle event, and the small questions the field
// and the game system ask about another player visiting this world.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_setup.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;
struct GameCommSys;
struct Field;
struct VoskParty;
struct Regulation;
struct BattlePlayers;

enum : u32 {
  COLOSSEUM_KIND_FIRST = 4,
  COLOSSEUM_KIND_LAST = 23,
  COLOSSEUM_SETUP_HEAP = 4,
  COLOSSEUM_REC_HEAP = 1,
  COLOSSEUM_COMM_MODE = 1,
  INTRUDE_COMM_KIND = 2,
};

struct ColosseumBattleArgs {
  VoskParty *party;
  u16 bgm;
  u8 clientPos;
  Regulation *regulation;
  BattlePlayers *players;
};

struct ColosseumBattleEventWork {
  GameSystem *system;
  Field *field;
  BtlSetup setup;
  BattlePlayers *players;
};

GameEvent *EventColosseumBattle_Create(GameSystem *system, Field *field, u32 kind, ColosseumBattleArgs *args);
BOOL EventColosseumBattle_Callback(GameEvent *event, int *seq, void *work);

BOOL Intrude_CanBootGameComm(GameSystem *system);
void *Intrude_GetCommWork(GameCommSys *comm);
u32 getGameOrigin(GameCommSys *comm);
u32 getSeasonFromPlayerData(GameCommSys *comm);
u32 Intrude_GetAreaOwnerVersionClass(void);
u32 Intrude_GetVisitProgress(void);
void Intrude_SetCompleted(void);
u32 Intrude_GetAlertState(void);
u32 Intrude_CountEventPeers(void);
u32 Intrude_GetRequesterStatus(void);
BOOL Intrude_IsSessionEndPending(void);
void Intrude_OnZoneChange(void);

// ---- services of other units the hooks call
u32 GameCommSys_GetCounter(GameCommSys *comm);
void *GameCommSys_GetWork(GameCommSys *comm);
BOOL GameCommSys_IsTransitioning(GameCommSys *comm);
GameData *getBasePlayerBlk(GameCommSys *comm);

} // namespace QZ_NS
