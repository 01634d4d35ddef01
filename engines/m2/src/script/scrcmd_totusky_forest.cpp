// The hidden forest's commands: the creatures of the current area are
// spawned, told about, kept or released, named and fought; the player moves
// between areas or out of the forest.
#include "m2/scrcmd_totusky_forest.h"

#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_actor.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/survey_save.h"
#include "m2/symbol_map.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  EXIT_ZONE = 279,
  EXIT_OFFSET_X = 248 << 12,  // 15.5 tiles
  DIR_DOWN = 1,
  DIR_STAY = 9,
  // A work number, not an actor id; resolving it through the script work gives the id of the actor
  // being talked to.
  TALK_ACTOR_WORK = 0x8011,
  HEAP_WORK = 4,
};

GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
SymbolSave *Forest(FieldScriptEnv *env) { return getAreaNPCData(GameData_GetSaveControl(GD(env))); }

// Rebuilds the 32-bit packed entry from two actor parameters, low half in 1 and high half in 2:
// 0x1234 and 0x0080 give 0x00801234. The masks keep a sign-extended parameter from spilling into
// the other half. Parameter 0 is separate and holds the save slot.
u32 PackedOf(FieldActor *actor) {
  return ((u32)GetActorUserParam(actor, 1) & 0xFFFF) | ((u32)GetActorUserParam(actor, 2) & 0xFFFF) << 16;
}

// Common ending of the commands that start an event: a null event is not called, and the answer is
// SCRCMD_WAIT either way.
u32 Suspend(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

}  // namespace

// Writes to out only when the actor is found, so callers must test the result before using the
// value.
BOOL GetTalkActorTotuskyForestVsk(FieldScriptEnv *env, u32 *out) {
  const u16 id = ScriptWork_ResolveHybridValue(FieldScriptEnv_GetScriptWork(env), TALK_ACTOR_WORK);
  FieldActor *actor = FindScriptActor(env, id);
  if (!actor) return FALSE;
  *out = PackedOf(actor);
  return TRUE;
}

GameEvent *EventTotuskyForestBattleCall_Create(GameSystem *system, Field *field, PartyVsk *creature, u32 packedEntry,
                                               u16 *resultVar, u16 slot) {
  GameEvent *event =
      GameEvent_Create(system, nullptr, EventTotuskyForestBattleCall_Callback, sizeof(TotuskyForestBattleCall));
  auto *w = (TotuskyForestBattleCall *)GameEvent_GetData(event);
  w->field = field;
  w->creature = creature;
  w->packedEntry = packedEntry;
  w->slot = slot;
  w->resultVar = resultVar;
  // Taken over the creature's whole raw data as it stands when the event is made, so later changes
  // to it will no longer match.
  w->crc = getCRC16(creature, VoskParty_GetVskRawSize());
  // The save check below may alter only the event's copy of the entry: the species bits are
  // replaced and the remaining bits kept. The creature and the checksum just taken stay as they
  // are.
  GameData *gd = GSYS_GetGameData(system);
  // A creature no longer in the forest (released meanwhile) is fought as the
  // stand-in species, so the battle cannot bring it back.
  if (!SymbolSave_HasVoskel(GameData_GetSaveControl(gd), packedEntry, HEAP_WORK, 0))
    w->packedEntry = (w->packedEntry & ~(u32)TOTUSKY_SPECIES_MASK) | TOTUSKY_SPECIES_GONE;
  SaveBtlFieldStatus(&w->status, gd, field);
  return event;
}

u32 Scrcmd_TotuskyForest_MapChangeTotuskyForest(VM *vm, FieldScriptEnv *env) {
  const u16 d = ScriptReadAny(vm, env);
  const u32 area = GameData_GetTotuskyForestArea(GD(env));
  GameSystem *gs = GS(env);
  Field *field = GSYS_GetField(gs);
  // Walking down out of the entrance area is the one move that leaves the forest; every other
  // direction or area goes on to the forest warp.
  if (d == DIR_DOWN && area == SYMBOL_AREA_ENTRANCE) {
    VEC_Vec player{};
    if (FieldPlayer *p = field ? Field_GetPlayer(field) : nullptr) FieldPlayer_GetWPos(p, &player);
    // Only x carries over, shifted into the exit zone's coordinates: a player at 300 units arrives
    // at 52. The cast keeps the subtraction signed, since the enum is based on u32.
    const VEC_Vec to{player.x - (s32)EXIT_OFFSET_X, 0, 0};
    return Suspend(env, EventMapChangeWarp_CreateGrid(gs, field, EXIT_ZONE, &to, 1, 0));
  }
  // Direction 9 warps back into the same area; other directions ask the map for the neighbour.
  const u32 target = d == DIR_STAY ? area : SymbolMap_GetAdjacentArea(gs, area, d);
  return Suspend(env, EventTotuskyForestWarp_CreateToAnother(gs, d, target));
}

// Answers one question about the forest, chosen by mode. In modes 3 and 4 the variable keeps its
// old value if the talked-to actor is not found, and so it does for a mode above 4.
u32 Scrcmd_TotuskyForest_TotuskyForestGetInfo(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const u32 area = GameData_GetTotuskyForestArea(GD(env));
  u32 packed = 0;
  switch (mode) {
  case 0: *result = 1; break;
  case 1: *result = area == SYMBOL_AREA_TOP; break;
  case 2: *result = area == SYMBOL_AREA_ENTRANCE; break;
  case 3:
    if (GetTalkActorTotuskyForestVsk(env, &packed)) *result = (u16)(packed & TOTUSKY_SPECIES_MASK);
    break;
  case 4:
    // Takes the six bits from bit 23 up: 0x02800000 gives 5. The shift binds tighter than the
    // mask.
    if (GetTalkActorTotuskyForestVsk(env, &packed)) *result = (u16)(packed >> 23 & 0x3F);
    break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_TotuskyForest_TotuskyForestToggleKeepVsk(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The script names an actor, but the save works by slot, which is the actor's parameter 0. A
  // missing actor gives the result 0 and toggles nothing.
  FieldActor *actor = FindScriptActor(env, id);
  *result = actor ? (u16)SymbolMap_ToggleKeepVoskel(Forest(env), (u32)GetActorUserParam(actor, 0)) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_TotuskyForest_WordSetLoadTotuskyForestVskName(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  FieldActor *actor = FindScriptActor(env, id);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  QJL_WordSet *set = work ? ScriptWork_GetWordSet(work) : nullptr;
  if (!actor || !set) return SCRCMD_CONTINUE;
  u32 packed = 0;
  // The creature is rebuilt only to get its name. It belongs to this command and is freed below;
  // the exits before that point have nothing to free.
  PartyVsk *creature = CreateTotuskyForestVskFromActor(env, actor, (HeapID)FieldScriptEnv_GetHeapID(env), &packed);
  if (!creature) return SCRCMD_CONTINUE;
  setPartyVoskelSpeciesNameToStrbuf(set, slot, creature);
  QJL_HeapFree(creature);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_TotuskyForest_TotuskyForestSpawnAllVsk(VM *vm, FieldScriptEnv *env) {
  (void)vm;
  u32 first = 0;
  SymbolVoskelList *list = SymbolMap_CreateVoskelList((HeapID)FieldScriptEnv_GetHeapID(env), GS(env), &first);
  if (!list) return SCRCMD_CONTINUE;
  // The list's info word packs two six-bit values, at bits 0 and 18: 0xC0002 passes 2 and 3. The
  // list is freed only after the spawning has read it.
  TotuskyForest_SpawnAllVoskel(GSYS_GetField(GS(env)), first, list, list->info & 0x3F, list->info >> 18 & 0x3F);
  QJL_HeapFree(list);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_TotuskyForest_TotuskyForestRemoveVsk(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  // Clears the creature's slot in the save; this command does nothing to the actor itself. An
  // unknown id is ignored.
  if (FieldActor *actor = FindScriptActor(env, id)) SymbolSave_RemoveSlot(Forest(env), (u32)GetActorUserParam(actor, 0));
  return SCRCMD_CONTINUE;
}

}  // namespace QZ_NS
