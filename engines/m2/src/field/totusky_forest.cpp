// The forest behind the linked hub. Its creatures live in the forest save
// block as symbol words; an area shows its words as actors, and catching one
// checks that the word is still stored before it counts.
#include "m2/totusky_forest.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/colosseum_battle.h"
#include "m2/event_battle.h"
#include "m2/event_game_clear.h"
#include "m2/event_mapchange.h"
#include "m2/event_vsc_return.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd_actor.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/survey_save.h"
#include "m2/symbol_map.h"
#include "m2/tvosk_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/vsc.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Moves the player between the hub and the forest areas, puts an area's stored creatures on the
// map and runs the catch of one of them. A creature is a 32-bit symbol word: spawning splits it
// over two actor parameters, and the script command joins them again to rebuild the creature for
// the battle event. That event checks the save block again before a catch counts, because the word
// may be gone by then. Warps and battles are step machines: a callback does one step, chains a
// further event where needed, and moves on when called again. The tables below supply looks, cells
// and warp positions.
QZ_MACHDATA ForestActorAppearance sActorAppearances[FOREST_APPEARANCES];
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sActorAppearances", sActorAppearances, "u16,u8*2")
QZ_MACHDATA ForestCell sVoskelPositions0[FOREST_TOP_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sVoskelPositions0", sVoskelPositions0, "u8*2")
QZ_MACHDATA ForestCell sVoskelPositions1[FOREST_UPPER_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sVoskelPositions1", sVoskelPositions1, "u8*2")
QZ_MACHDATA ForestCell sVoskelPositions2[FOREST_LIST_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sVoskelPositions2", sVoskelPositions2, "u8*2")
QZ_MACHDATA ZoneNPC sVoskelNPC;
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sVoskelNPC", sVoskelNPC, "u16*12,u32,u16*2,s32")
QZ_MACHDATA VEC_Vec sWarpPos;
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sWarpPos", sWarpPos, "s32*3")
QZ_MACHDATA VEC_Vec sWarpInPos;
QZ_ASSET(QZ_GAME_CODE, "totusky_forest_sWarpInPos", sWarpInPos, "s32*3")

namespace {

enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  P_SPECIES = 5,
  P_FORM = 111,
  P_PID = 0,
  PLAYER_STATE_SURF = 2,
  PLAYER_STATE_DIVE = 3,
  SYMBOL_MATCH_WHOLE = 0,
  SYMBOL_MATCH_SPECIES_FORM = 1,
  ARRIVE_Z_UP = 0x188000,
  ARRIVE_Z_DOWN = 0x98000,
  ARRIVE_X_LEFT = 0x1A8000,
  ARRIVE_X_RIGHT = 0x58000,
};

// Null while no field exists, so callers have to test it before using the actors.
FldActSys *Actors(GameSystem *system) {
  Field *field = GSYS_GetField(system);
  return field ? Field_GetActorSystem(field) : nullptr;
}

// The species and form of a creature as a symbol word.
u32 SpeciesFormWord(PartyVsk *c) {
  // Species fills bits 0 to 10 and form bits 23 to 28. Species 25 in form 2 gives 0x01000019. The
  // other bits stay zero, so the word suits a species and form match, not a whole-word one.
  return (VoskParty_GetParam(c, P_SPECIES, nullptr) & 0x7FF) | (VoskParty_GetParam(c, P_FORM, nullptr) & 0x3F) << 23;
}

// Where the area's creatures stand: the top, the upper row or the lower areas.
const ForestCell *CellsOf(u32 area, u32 *count) {
  if (area == SYMBOL_AREA_TOP) {
    *count = FOREST_TOP_SLOTS;
    return sVoskelPositions0;
  }
  // Area numbers outside these tests fall through to the list table, so the function has no
  // failing case.
  if (area >= 1 && area <= 3) {
    *count = FOREST_UPPER_SLOTS;
    return sVoskelPositions1;
  }
  *count = FOREST_LIST_SLOTS;
  return sVoskelPositions2;
}

// Lives on the stack of TotuskyForest_SpawnAllVoskel and is shared by the actors of one area. The
// appearance data may be null, and first is the number of the area's first slot, to which the
// index is added.
struct SpawnWork {
  Field *field;
  TVoskData *appearance;
  u32 first;
};

// The catch event's own state, kept in the work the script command made.
struct CatchState {
  VscWork *catchParam;
  EventVscReturnParam *returnParam;
};
// The state is laid over the steps bytes of the battle work. A new field that no longer fits there
// stops the build here instead of overwriting what follows.
static_assert(sizeof(CatchState) <= sizeof(TotuskyForestBattleCall::steps), "the catch's state");

CatchState *StateOf(TotuskyForestBattleCall *w) { return (CatchState *)(void *)w->steps; }

} // namespace

// ---------------------------------------------------------------- the hub's gates

GameEvent *CheckTessariForestFirstWarpEvent(Field *field, GameSystem *system, FieldPlayer *player) {
  GameData *gd = GSYS_GetGameData(system);
  // The zone test comes before the position is read, so elsewhere this costs little and returns
  // null, meaning no event.
  if (!IsZoneTessariHub(PlayerState_GetZoneID(GameData_GetPlayerState(gd))) || !player) return nullptr;
  VEC_Vec at{};
  FieldPlayer_GetWPos(player, &at);
  // The script spots need an exact x and z match and are tried for the whole row of gates before
  // the warp bands.
  for (u32 i = 0; i < FOREST_GATES; i++) {
    const s32 gate = (s32)(FOREST_GATE_X + i * FOREST_GATE_STRIDE);
    if (at.x == gate && at.z == (s32)FOREST_GATE_SCRIPT_Z)
      return EventScriptCall_Create(system, FOREST_GATE_SCRIPT, nullptr);
  }
  for (u32 i = 0; i < FOREST_GATES; i++) {
    const s32 gate = (s32)(FOREST_GATE_X + i * FOREST_GATE_STRIDE);
    // The band is half open: its left edge counts, and gate + FOREST_GATE_BAND does not.
    if (at.x >= gate && at.x < gate + (s32)FOREST_GATE_BAND && at.z == (s32)FOREST_GATE_WARP_Z) {
      // The shared position is copied before it is shifted. The player keeps the offset inside the
      // gate, so standing 0x1000 right of its edge means arriving 0x1000 right of sWarpPos.
      VEC_Vec to = sWarpPos;
      to.x += at.x - gate;
      return EventTotuskyForestWarp_Create(system, 1, &to, 0, FOREST_ENTRANCE_AREA);
    }
  }
  (void)field;
  return nullptr;
}

// ---------------------------------------------------------------- area to area

void GetTotuskyForestArrivalPos(const VEC_Vec *current, u32 direction, VEC_Vec *out) {
  *out = *current;
  // One axis is replaced and the others are kept, so the player comes in opposite the edge just
  // left: going up arrives at the larger z 0x188000, going down at 0x98000. A direction outside
  // the four leaves the position unchanged.
  switch (direction) {
  case SYMBOL_DIR_UP: out->z = ARRIVE_Z_UP; break;
  case SYMBOL_DIR_DOWN: out->z = ARRIVE_Z_DOWN; break;
  case SYMBOL_DIR_LEFT: out->x = ARRIVE_X_LEFT; break;
  case SYMBOL_DIR_RIGHT: out->x = ARRIVE_X_RIGHT; break;
  default: break;
  }
}

GameEvent *EventTotuskyForestWarp_Create(GameSystem *system, u32 playSound, const VEC_Vec *pos, u32 direction, u32 area) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTotuskyForestWarp_Callback, sizeof(TotuskyForestWarpWork));
  TotuskyForestWarpWork *w = (TotuskyForestWarpWork *)GameEvent_GetData(event);
  // Clearing the work leaves done null, which the callback takes as nobody waiting for a signal.
  std::memset(w, 0, sizeof *w);
  w->system = system;
  // The position is stored by value, since callers pass locals that are gone when the event runs.
  w->pos = *pos;
  w->direction = (u16)direction;
  w->area = (u8)area;
  w->playSound = (s32)playSound;
  w->one = 1;
  return event;
}

GameEvent *EventTotuskyForestWarp_CreateToAnother(GameSystem *system, u32 direction, u32 area) {
  VEC_Vec at{};
  FldActSys *actors = Actors(system);
  // The player is looked up as actor 0xFF. Without an actor system or that actor, the starting
  // position stays at zero.
  if (FieldActor *player = actors ? FindFieldActor(actors, 0xFF) : nullptr) CopyActorWPos(player, &at);
  VEC_Vec to;
  GetTotuskyForestArrivalPos(&at, direction, &to);
  // Staying in place is the one direction that plays no warp sound.
  return EventTotuskyForestWarp_Create(system, direction == FOREST_DIR_STAY ? 0 : 1, &to, direction, area);
}

BOOL EventTotuskyForestWarp_Callback(GameEvent *event, int *seq, void *work) {
  TotuskyForestWarpWork *w = (TotuskyForestWarpWork *)work;
  GameSystem *system = w->system;
  // The field is fetched on every call because step 2 changes the map; a pointer kept from an
  // earlier step could be stale.
  Field *field = GSYS_GetField(system);
  switch (*seq) {
  case 0:
    // Actors are suspended for the whole warp. The last step wakes them through the actor system
    // found at that time.
    if (FldActSys *actors = Actors(system)) FldActSys_SuspendAllActors(actors);
    break;
  case 1:
    if (w->playSound) QJL_SndSEPlay(FOREST_WARP_SE);
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(system, field, FOREST_WIPE_EFFECT, 0));
    break;
  case 2:
    w->zone = (u16)SymbolMap_GetZone(system, w->area);
    // The area goes into the game data before the map change is chained, so the number is in place
    // when that event runs.
    GameData_SetTotuskyForestArea(GSYS_GetGameData(system), w->area);
    GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(system, field, w->zone, &w->pos, w->direction));
    break;
  case 3:
    // Returning without advancing repeats this step, which holds back the wipe in until the actors
    // have finished loading.
    if (FldActSys *actors = Actors(system); actors && FldActSys_IsAsyncLoadPending(actors)) return WAIT;
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(system, field, FOREST_WIPE_EFFECT, 0, 0, 0, 0));
    break;
  case 4:
    if (w->done) *w->done = 1;
    break;
  default:
    if (FldActSys *actors = Actors(system)) FldActSys_WakeUpAllActors(actors);
    return END;
  }
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- the area's creatures

void TotuskyForest_SpawnAllVoskel(Field *field, u32 first, SymbolVoskelList *list, u32 count, u32 area) {
  (void)count;
  if (!field || !list) return;
  u32 cells = 0;
  const ForestCell *table = CellsOf(area, &cells);
  SpawnWork work{field, LoadTVoskData(Field_GetHeapID(field)), first};
  s32 px = 0, py = 0, pz = 0;
  if (FieldPlayer *player = Field_GetPlayer(field)) FieldPlayer_GetGPos(player, &px, &py, &pz);
  // Both limits are needed: the list has FOREST_LIST_SLOTS words, while the chosen table may have
  // another number of cells.
  for (u32 i = 0; i < FOREST_LIST_SLOTS && i < cells; i++) {
    // An empty slot is skipped but still uses up its index, so slot 4 keeps cell 4 and actor id 4
    // whatever comes before it.
    if (ForestSymbol_Species(list->values[i]) == 0) continue;
    const s32 dx = (s32)QJL_RandomLCAlt(2) - 1;
    const s32 dz = (s32)QJL_RandomLCAlt(2) - 1;
    s32 x = table[i].x + dx, z = table[i].z + dz;
    // Never on the player: undo the jitter, or step aside.
    if (x == px && z == pz) {
      // A shift of -1 from cell 10 onto a player at 9 is undone to 10, which must be free of the
      // player. With no shift on either axis, x moves one cell to the right.
      if (dx != 0) x = table[i].x;
      else if (dz != 0) z = table[i].z;
      else x = table[i].x + 1;
    }
    TotuskyForest_SpawnVskActor(&work, list->values[i], i, x, z, 0);
  }
  if (work.appearance) FreeTVoskData(work.appearance);
}

FieldActor *TotuskyForest_SpawnVskActor(void *work, u32 symbol, u32 index, s32 x, s32 z, s32 y) {
  SpawnWork *w = (SpawnWork *)work;
  // Works on a copy of the shared template, so what is set for one actor does not carry over to
  // the next.
  ZoneNPC e = sVoskelNPC;
  // The style picks the row without a range check and must be below FOREST_APPEARANCES.
  const ForestActorAppearance &look = sActorAppearances[ForestSymbol_Style(symbol)];
  e.id = (u16)index;
  // Without appearance data the template's own object code is kept.
  e.objCode = w->appearance ? GetVoskelFieldOBJCODE(w->appearance, ForestSymbol_Species(symbol),
                                                    ForestSymbol_Gender(symbol), ForestSymbol_Form(symbol))
                            : e.objCode;
  e.movement = look.moveCode;
  e.areaWidth = look.halfWidth;
  e.areaHeight = look.halfHeight;
  e.param[0] = (u16)(w->first + index);
  // The parameters are 16 bits wide, so the word is split: 0x01000019 becomes 0x0019 here and
  // 0x0100 in the next one. GetTotuskyForestActorParamBits depends on this order.
  e.param[1] = (u16)(symbol & 0xFFFF);
  e.param[2] = (u16)(symbol >> 16);
  e.x = (u16)x;
  e.z = (u16)z;
  e.height = y;
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(w->field));
  return CreateNewActorByEntityNoWKOBJCODE(Field_GetActorSystem(w->field), &e,
                                           PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
}

// ---------------------------------------------------------------- one creature

PartyVsk *TotuskyForest_CreateSymbolVren(HeapID heap, GameData *gd, u32 symbol) {
  const u32 species = ForestSymbol_Species(symbol);
  const u32 form = ForestSymbol_Form(symbol);
  u32 length = 0;
  // The file holds one level byte per species, indexed by species number, and length guards the
  // read. The buffer is freed as soon as the level is copied out.
  u8 *levels = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(FOREST_LEVEL_ARC, 0, TRUE, heap, &length);
  // A species past the level table has no forest level.
  const u32 level = levels && species < length ? levels[species] : 0;
  if (levels) QJL_HeapFree(levels);
  // A failed load, a species past the table and a zero entry all end here. On success the creature
  // belongs to the caller.
  if (level == 0) return nullptr;
  const u32 trainerId = getIDAsUInt(GetGameDataPlayerInfo(gd));
  const u32 pid = QVL_GenPID(trainerId, species, form, ForestSymbol_Gender(symbol), 0, 0);
  PartyVsk *c = VoskParty_NewVsk((u16)species, (u16)level, trainerId, VSK_IVS_RANDOM, pid, heap);
  if (!c) return nullptr;
  VoskParty_SetHiddenAbil(&c->box, species, form);
  VoskParty_ChangeForme(c, form);
  if (const u32 move = ForestSymbol_Move(symbol); move != 0) {
    // When VoskParty_LearnMove answers FOREST_MOVE_NONE, the move is written straight into slot 3,
    // so the symbol's move is not dropped.
    if (VoskParty_LearnMove(c, move) == FOREST_MOVE_NONE) VoskParty_SetMove(c, move, 3);
  }
  return c;
}

void GetTotuskyForestActorParamBits(u32 *out, FieldActor *actor) {
  *out = ((u32)GetActorUserParam(actor, 1) & 0xFFFF) | ((u32)GetActorUserParam(actor, 2) & 0xFFFF) << 16;
}

s32 GetActorUserParam0(FieldActor *actor) { return GetActorUserParam(actor, 0); }

FieldActor *FieldScriptEnv_FindActor(FieldScriptEnv *env, u32 id) {
  FldActSys *actors = GetScrEnvActorSys(env);
  return actors ? FindFieldActor(actors, id) : nullptr;
}

// The word is written to symbol before the creature is made, so it is set even when the result is
// null.
PartyVsk *CreateTotuskyForestVskFromActor(FieldScriptEnv *env, FieldActor *actor, HeapID heap, u32 *symbol) {
  GetTotuskyForestActorParamBits(symbol, actor);
  return TotuskyForest_CreateSymbolVren(heap, FieldScriptEnv_GetGameData(env), *symbol);
}

// ---------------------------------------------------------------- the catch

u32 Scrcmd_TotuskyForest_TotuskyForestStartBattle(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *actor = FieldScriptEnv_FindActor(env, id);
  // If the actor or the creature is missing, no event starts and the script's result variable
  // keeps its value.
  if (!actor) return SCRCMD_WAIT;
  u32 symbol = 0;
  PartyVsk *creature = CreateTotuskyForestVskFromActor(env, actor, FOREST_HEAP, &symbol);
  if (!creature) return SCRCMD_WAIT;
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  // The creature passes to the event, which frees it in its last step.
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventTotuskyForestBattleCall_Create(system, GSYS_GetField(system), creature, symbol, result,
                                                           FOREST_HEAP));
  return SCRCMD_WAIT;
}

BOOL EventTotuskyForestBattleCall_Callback(GameEvent *event, int *seq, void *work) {
  TotuskyForestBattleCall *w = (TotuskyForestBattleCall *)work;
  CatchState *s = StateOf(w);
  GameSystem *system = event->system;
  GameData *gd = GSYS_GetGameData(system);
  SaveControl *save = GameData_GetSaveControl(gd);
  // The slot field carries the heap id for the whole event.
  const HeapID heap = (HeapID)w->slot;
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, EventBattleBGMPlay_Create(system, FOREST_CATCH_MUSIC)); break;
  case 1: {
    // If the save holds no such species and form, the word's six form bits are cleared and set to
    // FOREST_UNKNOWN_FORM. The whole-word check in step 5 then looks for this changed word.
    if (!SymbolSave_HasVoskel(save, SpeciesFormWord(w->creature), heap, SYMBOL_MATCH_SPECIES_FORM))
      w->packedEntry = (w->packedEntry & ~(0x3Fu << 23)) | FOREST_UNKNOWN_FORM << 23;
    Field *field = GSYS_GetField(system);
    EncEff_StartEvent(field ? Field_GetEncEff(field) : nullptr, event, 0);
    break;
  }
  case 2: break;
  case 3: GameEvent_ChainNext(event, CreateFieldCloseEvent(system, GSYS_GetField(system))); break;
  case 4: {
    BagSaveData *bag = GameData_GetBag(gd);
    // The item is lent for the catch: one is added here and one is taken back in step 5. A new way
    // out between these steps would have to take it back too.
    BagSave_AddItemAsFirst(bag, FOREST_CATCH_ITEM, 1);
    // The overlay stays loaded until the catch process has ended and its answer has been read in
    // step 5.
    QJL_OvlLoad(FOREST_CATCH_OVERLAY);
    s->catchParam = VscWork_Create(gd, w->creature, &w->status, GetGameDataPlayerInfo(gd), bag,
                                   getTrainerDataBlkAddress(save), GameData_GetVoskzuv(gd), heap);
    GSYS_QueueProcAsEvent(event, -1, &VSC_PROC_FUNCTIONS, s->catchParam);
    break;
  }
  case 5: {
    // This runs after the queued catch process. The answer is read before the overlay is unloaded.
    u32 caught = (u32)VscWork_IsCaught(s->catchParam);
    // Caught only while the creature and its whole word are still stored.
    if (!SymbolSave_HasVoskel(save, SpeciesFormWord(w->creature), heap, SYMBOL_MATCH_SPECIES_FORM) ||
        !SymbolSave_HasVoskel(save, w->packedEntry, heap, SYMBOL_MATCH_WHOLE))
      caught = 0;
    // The script sees 1 for an answer of exactly 1 and 0 for other values, while the return
    // process below gets the answer as it is.
    if (w->resultVar) *w->resultVar = caught == 1 ? 1 : 0;
    QJL_OvlUnload(FOREST_CATCH_OVERLAY);
    QJL_OvlLoad(FOREST_RETURN_OVERLAY);
    s->returnParam = EventVscReturn_CreateParam(gd, caught, w->creature, heap);
    GSYS_QueueProcAsEvent(event, -1, &EVENT_VSC_RETURN_PROC_FUNCTIONS, s->returnParam);
    BagSave_SubItem(GameData_GetBag(gd), FOREST_CATCH_ITEM, 1);
    break;
  }
  case 6:
    // The return parameters are freed before their overlay is unloaded.
    EventVscReturn_FreeParam(s->returnParam);
    s->returnParam = nullptr;
    QJL_OvlUnload(FOREST_RETURN_OVERLAY);
    GameEvent_ChainNext(event, EventBGMFadePop_Create(system));
    break;
  case 7: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 8: GameEvent_ChainNext(event, EventBGMFadeWait_Create(system)); break;
  default:
    // The creature was handed to both the catch and the return process, so it can go no earlier
    // than here.
    QJL_HeapFree(w->creature);
    w->creature = nullptr;
    if (s->catchParam) QJL_HeapFree(s->catchParam);
    s->catchParam = nullptr;
    return END;
  }
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- back to the hub

struct WarpReturnWork {
  GameSystem *system;
  void *pointer;
};

GameEvent *EventTessariWarpReturn_Create(GameSystem *system, void *pointer) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTessariWarpReturn_Callback, sizeof(WarpReturnWork));
  WarpReturnWork *w = (WarpReturnWork *)GameEvent_GetData(event);
  w->system = system;
  w->pointer = pointer;
  return event;
}

BOOL EventTessariWarpReturn_Callback(GameEvent *event, int *seq, void *work) {
  WarpReturnWork *w = (WarpReturnWork *)work;
  if (*seq != 0) return END;
  GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
  // Waiting leaves the step at 0, so these communication tests are repeated on later calls until
  // the system is down. With no communication system the warp starts at once.
  if (comm && GameCommSys_IsTransitioning(comm)) return WAIT;
  if (comm && GameCommSys_BootCheck(comm)) {
    GameCommSys_ExitReq(comm);
    return WAIT;
  }
  GameEvent_ChainNext(event, EventTessariWarpIn_Create(w->system, FOREST_HUB_ZONE, &sWarpInPos, 0));
  *seq = 1;
  return WAIT;
}

BOOL EventTessariWarpIn_CheckAllowed(GameSystem *system) {
  GameData *gd = GSYS_GetGameData(system);
  PlayerState *state = GameData_GetPlayerState(gd);
  const u32 zone = PlayerState_GetZoneID(state);
  const u32 exState = FieldPlayerState_GetExState(state);
  // The zone must allow the warp, and surfing or diving rules it out.
  if (!GetZoneFlagsEnableTessariWarp(zone) || exState == PLAYER_STATE_SURF || exState == PLAYER_STATE_DIVE)
    return FALSE;
  Field *field = GSYS_GetField(system);
  // Without a player on the field there is no position to test, so the zone and state checks
  // decide alone.
  if (!field || !Field_HasPlayer(field)) return TRUE;
  FieldPlayer *player = Field_GetPlayer(field);
  const u32 ctrl = Field_GetResolvedControllerTypeID(field);
  if (ctrl == FIELD_CTRL_GRID) {
    VEC_Vec at{};
    FieldPlayer_GetWPos(player, &at);
    // On a grid map, standing on a zone trigger refuses the warp.
    if (FindCollidingZoneTriggerAtLocation(GameData_GetEventData(gd), GameData_GetEventWork(gd), &at)) return FALSE;
  }
  EventData *ed = GameData_GetEventData(gd);
  // With no event data or no entries, npcs stays null and the loop does not run.
  const u32 count = ed ? GetZoneNPCsCount(ed) : 0;
  const PersonEntity *npcs = count ? GetZoneNPCs(ed) : nullptr;
  for (u32 i = 0; i < count; i++) {
    const PersonEntity &e = npcs[i];
    if (e.form == 0) {
      NPCMdlInfo info{};
      GetNPCMdlInfoForOBJCODE(Field_GetActorSystem(field), e.objCode, &info);
      s32 x = 0, y = 0, z = 0;
      FieldPlayer_GetGPos(player, &x, &y, &z);
      const s32 w = info.bytes[11], h = info.bytes[12];
      // An entry's position is the lower left cell of its area. With e.x 10, e.z 20, width 2 and
      // height 3, it covers x 10 to 11 and z 18 to 20.
      if (e.x <= x && x < e.x + w && e.z - h < z && z <= e.z) return FALSE;
    } else if (e.form == 1 && ctrl == FIELD_CTRL_NOGRID) {
      RailLocation rail{};
      FieldPlayer_GetNogridNextRailLocation(player, &rail);
      // For rail entries x holds the line, z the front position and the low half of height the
      // side as a signed number, so 0xFFFE there means -2.
      if (rail.line == e.x && (u16)rail.front == e.z && rail.side == (s16)(e.height & 0xFFFF)) return FALSE;
    }
  }
  return TRUE;
}

} // namespace QZ_NS
