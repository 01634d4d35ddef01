// The application the game system runs after a battle: it applies the
// battle's outcome, as the set-up holds it, to the saved game (the party,
// found items, forms, money, a catch with its naming and box, evolutions).
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_registration.h"

namespace QZ_NS {

struct GameData;
struct BtlSetup;
struct VoskParty;
struct PartyVsk;
struct QJL_StrBuf;
struct QJL_ProcMgr;
struct BoxSaveAccessor;
struct NameEntryParam;
struct EvolutionDemoParam;

enum : u32 {
  BTLRET_HEAP = 82,
  BTLRET_HEAP_SIZE = 4096,
  BTLRET_NAME_CHARS = 32,
  BTLRET_NICKNAME_CHARS = 10,
  BTLRET_PICKUP_CHANCES = 9,
  BTLRET_PICKUP_ITEMS = 18,
  BTLRET_PICKUP_RARE_ITEMS = 11,
  BTLRET_HONEY_CHANCES = 10,
  BTLRET_CLOAK_ARC = 151,
  BTLRET_CLOAK_ROW = 44,
  BTLRET_CLOAK_AT = 22,
  BTLRET_REGISTRATION_OVERLAY = 297,
  BTLRET_NAME_ENTRY_OVERLAY = 280,
  BTLRET_EVOLUTION_OVERLAY = 284,
};

// What the caller hands the application.
struct BattleReturnParam;

struct EventBattleReturnWork {
  NameEntryParam *nameEntry;
  QJL_StrBuf *name;
  PartyVsk *caught;
  VoskzuvRegistParam registration;
  QJL_StrBuf *boxMessage;
  u32 boxNumber;
  EvolutionDemoParam *evolution;
  u8 stepDone;
  u8 noRoom;  // a catch that neither the party nor a box can take
  u16 levelUpBits;
  u16 evolutionIndex;
  HeapID heapId;
  QJL_ProcMgr *apps;
  u32 musicFade;
};

int EventBattleReturn_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void EventBattleReturn_CheckLevelUps(EventBattleReturnWork *work, VoskParty *party, const BtlSetup *setup);
void EventBattleReturn_PickupItems(VoskParty *party);
void EventBattleReturn_FozoForms(GameData *gameData, const BtlSetup *setup, VoskParty *party, u32 kind);
u32 EventBattleReturn_GetFozoTerrain(u32 background, u32 terrain);
void EventBattleReturn_VabaeloForms(GameData *gameData, const BtlSetup *setup, VoskParty *party);
void EventBattleReturn_NaturalCure(VoskParty *party);
void EventBattleReturn_HealBall(PartyVsk *creature);

extern PROC_FUNCTIONS EVENT_BATTLE_RETURN_PROC_FUNCTIONS;

// ---- the applications it queues
extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;

} // namespace QZ_NS
