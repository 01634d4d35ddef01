// The hidden forest's commands: its areas, its walking creatures kept in
// the forest save, and the battle with one of them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btl_setup.h"

namespace QZ_NS {

struct FieldActor;
struct FieldScriptEnv;
struct GameEvent;
struct GameSystem;
struct Field;
struct PartyVsk;
struct SymbolVoskelList;

enum : u32 {
  TOTUSKY_SPECIES_MASK = 0x7FF,
  TOTUSKY_SPECIES_GONE = 0x2AE,
};

// The battle with a forest creature, as its steps read it.
struct TotuskyForestBattleCall {
  Field *field;
  PartyVsk *creature;
  BtlFieldStatus status;
  u32 packedEntry;
  u16 slot;
  u16 crc;
  u16 *resultVar;
  u8 steps[24];  // the steps' own state
};

GameEvent *EventTotuskyForestBattleCall_Create(GameSystem *system, Field *field, PartyVsk *creature, u32 packedEntry,
                                               u16 *resultVar, u16 slot);
BOOL GetTalkActorTotuskyForestVsk(FieldScriptEnv *env, u32 *out);

// ---- services of other units
void TotuskyForest_SpawnAllVoskel(Field *field, u32 first, SymbolVoskelList *list, u32 count, u32 area);
GameEvent *EventTotuskyForestWarp_CreateToAnother(GameSystem *system, u32 direction, u32 area);
PartyVsk *CreateTotuskyForestVskFromActor(FieldScriptEnv *env, FieldActor *actor, HeapID heap, u32 *packed);
BOOL EventTotuskyForestBattleCall_Callback(GameEvent *event, int *seq, void *work);

} // namespace QZ_NS
