// Surfing from a script and the waits of the surf and waterfall rides; the
// terminal's log-on, stay-on and log-off events, and the hall-of-fame
// terminal's event.
#include <cstring>

#include "base/machine_mem.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_events.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/hall_of_fame_pc.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  SE_PC_ON = 1371,
  SE_PC_LOGIN = 1372,
  SE_PC_OFF = 1373,
  PROP_KIND_TERMINAL = 4,
  OVL_HALL_OF_FAME_PC = 256,
  // Stands for a missing mapper or a failed terrain lookup. It is not filtered out here, so the
  // surf task can be given this value in place of a tile attribute.
  NO_TILE_TYPE = 0xFFFFFFFF,
};

// While 1, the port's per-frame hook counts every frame as a transition.
QZ_MACHBSS u32 PortTransition_waterfall;

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
// Gives null when the environment has no game system, so callers need a single null test for both
// cases.
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

// ---------------------------------------------------------------- surf and waterfall

static u32 TileTypeAtPos(FieldG3DMapper *mapper, const VEC_Vec *pos) {
  // The buffer is read only after the lookup reports success; on failure its contents are never
  // looked at.
  MapTerrainBuf t;
  if (mapper && FieldG3DMapper_GetTerrain(mapper, pos, &t)) return t.attr;
  return NO_TILE_TYPE;
}

// The faced tile is passed on as it is, water or not: the surf task decides.
u32 Scrcmd_FieldMove_CallSurf(VM *vm, FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  // This exit comes before a task is made or a callback set, so the environment's task slot keeps
  // what it held.
  if (!player) return SCRCMD_WAIT;
  const u32 dir = FieldPlayer_GetFaceDir(player);
  VEC_Vec ahead;
  // Asks for the position one step ahead in the facing direction, because the tile that matters is
  // the one the player would ride onto, not the one underfoot.
  FieldPlayer_GetWPosInDir(player, dir, &ahead);
  const u32 tile = TileTypeAtPos(Field_GetG3DMapper(field), &ahead);
  void *task = FieldSurfTCB_Create(player, (u16)dir, tile, FieldScriptEnv_GetHeapID(env));
  // The wait callback receives only the VM and the environment, so this slot is how it finds the
  // task. Fill it before the callback can run.
  FieldScriptEnv_SetPlayerGridEventTCB(env, task);
  VM_SetNativeCallback(vm, ScriptNative_SurfTCBWait);
  return SCRCMD_WAIT;
}

// Polled wait for the task that Scrcmd_FieldMove_CallSurf stored: 0 while the task is running, 1
// once it has ended and been freed. An empty slot counts as finished, so a task that could not be
// made does not hold the script here.
int ScriptNative_SurfTCBWait(VM *, FieldScriptEnv *env) {
  void *task = FieldScriptEnv_GetPlayerGridEventTCB(env);
  if (task && !FieldSurfTCB_CheckEnd(task)) return 0;
  if (task) FieldSurfTCB_Free(task);
  // Cleared after the free, because both ride waits read this slot and would otherwise pick up a
  // dead pointer.
  FieldScriptEnv_SetPlayerGridEventTCB(env, nullptr);
  return 1;
}

// Same polling as the surf wait and on the same slot, so only one ride can be under way per
// environment. The end goes through PortWaterfall_Free, even with no task, because the transition
// flag has to drop as well.
int ScriptNative_WaterfallTCBWait(VM *, FieldScriptEnv *env) {
  void *task = FieldScriptEnv_GetPlayerGridEventTCB(env);
  if (task && !FieldWaterfallTCB_CheckEnd(task)) return 0;
  PortWaterfall_Free(task);
  FieldScriptEnv_SetPlayerGridEventTCB(env, nullptr);
  return 1;
}

// The flag reset stands outside the null test on purpose: with the flag left at 1, the per-frame
// hook would go on counting transitions after the ride.
void PortWaterfall_Free(void *task) {
  if (task) FieldWaterfallTCB_Free(task);
  PortTransition_waterfall = 0;
}

// ---------------------------------------------------------------- the terminal

struct TerminalEventWork {
  GameSystem *gameSystem;
  Field *field;
  // Stays null when the search finds no terminal; Animate tests it, so the sounds still play
  // without a prop.
  FieldChunkPropHolder *prop;
  // Nonzero drops both the log-off sound and the wait for it. Only FieldDoorAnime_StartClose sets
  // it.
  u32 quiet;
};
// The bound is the 32 bytes MakeTerminalEvent asks for; a larger record would be cleared and
// written past the event's data. Change both numbers together.
static_assert(sizeof(TerminalEventWork) <= 32, "the terminal event record");

static FieldPropSystem *PropSystem(Field *field) {
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  return mapper ? FieldG3DMapper_GetBMSystem(mapper) : nullptr;
}

// The terminal within one tile of the player; started on (set, command)
// when found.
static void FindTerminal(TerminalEventWork *w, u32 set, u32 command) {
  FieldPropSystem *system = PropSystem(w->field);
  FieldPlayer *player = w->field ? Field_GetPlayer(w->field) : nullptr;
  if (!system || !player) return;
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // Positions carry 12 fraction bits and a tile is 16 units, so this is 65536. A player at x = 100
  // units searches from 84 to 116, and likewise in z; height plays no part.
  const FX_fx32 tile = 16 << 12;  // one tile
  FieldPropSearchArea area{pos.x - tile, pos.x + tile, pos.z - tile, pos.z + tile};
  FieldChunkPropHolder *prop = FieldPropSystem_FindProp(system, PROP_KIND_TERMINAL, &area);
  if (!prop) return;
  // Kept so that a later step of the same event can animate this prop without searching again.
  w->prop = prop;
  FieldChunkPropHolder_CallAnmCmd(system, prop, set, command);
}

// Does nothing when FindTerminal found no prop. The prop system is looked up afresh on each call,
// not kept in the record.
static void Animate(TerminalEventWork *w, u32 set, u32 command) {
  FieldPropSystem *system = PropSystem(w->field);
  if (w->prop && system) FieldChunkPropHolder_CallAnmCmd(system, w->prop, set, command);
}

// Shared by the three terminal events. Clearing the record leaves prop null and quiet 0, which the
// step functions rely on.
static GameEvent *MakeTerminalEvent(GameEvent *parent, GameSystem *gameSystem, Field *field, GameEventFunc step) {
  GameEvent *event = GameEvent_Create(gameSystem, parent, step, 32);
  TerminalEventWork *w = (TerminalEventWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gameSystem = gameSystem;
  w->field = field;
  return event;
}

// Step 0 starts the power-on sound and animation, step 1 holds until that sound has ended, step 2
// plays the log-in sound and animation, and the call after that returns TRUE. The log-in sound is
// not waited for.
BOOL pcEntrySound(GameEvent *, int *seq, void *data) {
  TerminalEventWork *w = (TerminalEventWork *)data;
  switch (*seq) {
  case 0:
    QJL_SndSEPlay(SE_PC_ON);
    FindTerminal(w, 0, 0);
    break;
  case 1:
    // Returning without raising the step makes the next call test the sound again.
    if (QJL_SndIsPlaying(SE_PC_ON)) return FALSE;
    break;
  case 2:
    QJL_SndSEPlay(SE_PC_LOGIN);
    Animate(w, 1, 2);
    break;
  default:
    return TRUE;
  }
  ++*seq;
  return FALSE;
}

// Takes two calls: the first finds the terminal and starts animation (1, 2), the same one the
// log-on ends with, and the second ends the event.
BOOL pcIdle(GameEvent *, int *seq, void *data) {
  TerminalEventWork *w = (TerminalEventWork *)data;
  if (*seq == 0) {
    FindTerminal(w, 1, 2);
    *seq = 1;
    return FALSE;
  }
  return TRUE;
}

BOOL pcLogOffSound(GameEvent *, int *seq, void *data) {
  TerminalEventWork *w = (TerminalEventWork *)data;
  switch (*seq) {
  case 0:
    if (!w->quiet) QJL_SndSEPlay(SE_PC_OFF);
    // Searches again because each terminal event has its own record; the prop found at log-on is
    // not carried over.
    FindTerminal(w, 2, 0);
    break;
  case 1:
    if (!w->quiet && QJL_SndIsPlaying(SE_PC_OFF)) return FALSE;
    break;
  default:
    return TRUE;
  }
  ++*seq;
  return FALSE;
}

GameEvent *CreatePCSoundCallEvent(GameEvent *parent, GameSystem *gameSystem, Field *field) {
  return MakeTerminalEvent(parent, gameSystem, field, pcEntrySound);
}

GameEvent *CreatePCIdleCallEvent(GameEvent *parent, GameSystem *gameSystem, Field *field) {
  return MakeTerminalEvent(parent, gameSystem, field, pcIdle);
}

// Despite its name this builds the terminal's log-off event. The quiet value must be written after
// MakeTerminalEvent, which zeroes the record.
GameEvent *FieldDoorAnime_StartClose(GameEvent *parent, GameSystem *gameSystem, Field *field, u32 quiet) {
  GameEvent *event = MakeTerminalEvent(parent, gameSystem, field, pcLogOffSound);
  ((TerminalEventWork *)GameEvent_GetData(event))->quiet = quiet;
  return event;
}

// ---------------------------------------------------------------- the hall-of-fame terminal

struct SubProcEventWork {
  GameSystem *gameSystem;
  Field *field;
  HallOfFamePCParam param;  // the viewer reads its source here and writes its answer
  u16 *resultVar;
};
static_assert(sizeof(SubProcEventWork) <= 40, "the record-system event record");

// The first call chains the viewer's subprocess and the next one collects its answer. The viewer
// works on the param inside this event's own data, so the record has to outlive it.
BOOL Scrcmd_SubProcEventMain(GameEvent *event, int *seq, void *data) {
  SubProcEventWork *w = (SubProcEventWork *)data;
  switch (*seq) {
  case 0:
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->gameSystem, w->field, OVL_HALL_OF_FAME_PC,
                                                                     &HALL_OF_FAME_PC_PROC_FUNCTIONS, &w->param));
    *seq = 1;
    return FALSE;
  default:
    // Only 0 and 1 reach the script; an answer of 2, for instance, leaves the variable as it was.
    // A null resultVar means nobody wants the answer.
    if (w->param.result <= 1 && w->resultVar) *w->resultVar = w->param.result;
    return TRUE;
  }
}

GameEvent *Scrcmd_CreateSubProcEvent(GameSystem *gameSystem, u16 mode, u16 *resultVar) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, Scrcmd_SubProcEventMain, 40);
  SubProcEventWork *w = (SubProcEventWork *)GameEvent_GetData(event);
  // This also sets param.result to 0, so a viewer that writes no answer is reported to the script
  // as 0.
  std::memset(w, 0, sizeof *w);
  w->gameSystem = gameSystem;
  w->field = GSYS_GetField(gameSystem);
  w->param.gameData = GSYS_GetGameData(gameSystem);
  w->param.source = mode;
  w->resultVar = resultVar;
  return event;
}

} // namespace QZ_NS
