// Slope slip and water current: events that move the player by the class
// of the tile under him until the tiles or a wall stop him.
#include "m2/field_slip_current.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_effects.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/map_tile.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Moves the player by force: a spinning slide on slope tiles and a drift on current tiles, each
// run as an event that is called again until it returns TRUE. The create functions fill a work
// block with the player and his actor. The task then repeats one cycle: wait for the running
// movement command to end, look up the class of the tile now under the player, and start the
// command its table row names. In both tasks seq 0 tests the starting tile, 1 is the cycle and 2
// the cleanup, which undoes the face lock or the hidden wake.
enum : u16 {
  SE_SLOPE_SLIDE = 1684,
  SE_CURRENT_BUMP = 1374,
  SE_CURRENT_SPLASH = 1762,
  SE_CURRENT_LOOP = 1896,
};
enum : u32 { SLOPE_ACMD, SLOPE_DIR, SLOPE_TURN_INTERVAL };

QZ_MACHDATA static WaterCurrentTile WATER_CURRENT_TILES[WATER_CURRENT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_slip_current_WATER_CURRENT_TILES", WATER_CURRENT_TILES, "u16*3")
QZ_MACHDATA static WaterCurrentFlowTile WATER_CURRENT_FLOW_TILES[WATER_CURRENT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_slip_current_WATER_CURRENT_FLOW_TILES", WATER_CURRENT_FLOW_TILES, "u16*2")

const WaterCurrentTile *GetWaterCurrentTileConfig(u32 tileClass) {
  // The search stops at the first match, so of two rows with the same class the later one is
  // unreachable. A null result is how callers learn that the tile is no current.
  for (const WaterCurrentTile &t : WATER_CURRENT_TILES)
    if (t.tileClass == tileClass) return &t;
  return nullptr;
}

const WaterCurrentFlowTile *GetWaterCurrentFlowTileConfig(u32 tileClass) {
  for (const WaterCurrentFlowTile &t : WATER_CURRENT_FLOW_TILES)
    if (t.tileClass == tileClass) return &t;
  return nullptr;
}

BOOL IsTileSlopeSlip(u32 tileClass) { return GetSlopeSlipTileConfig(tileClass) ? TRUE : FALSE; }
BOOL IsTileWaterCurrent(u32 tileClass) { return GetWaterCurrentTileConfig(tileClass) ? TRUE : FALSE; }

// A null row reads as 0 in these getters, which lets SlopeSlip_Turn ask for the interval before a
// row has been found.
u32 SlopeSlip_GetAcmd(const SlopeSlipTile *row) { return row ? row->config[SLOPE_ACMD] : 0; }
u32 SlopeSlip_GetDirection(const SlopeSlipTile *row) { return row ? row->config[SLOPE_DIR] : 0; }
u32 SlopeSlip_GetTurnInterval(const SlopeSlipTile *row) { return row ? row->config[SLOPE_TURN_INTERVAL] : 0; }
u32 WaterCurrent_GetTileAcmd(const WaterCurrentTile *row) { return row ? row->acmd : 0; }
u32 WaterCurrent_GetFlowAcmd(const WaterCurrentFlowTile *row) { return row ? row->acmd : 0; }

static u32 ClassUnder(FieldPlayer *player) { return GetTileClass(FieldPlayer_GetTileTypeUnder(player)); }

// ---------------------------------------------------------------- slope slip

struct SlopeSlipWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  FieldActor *actor;
  // Row of the last slope tile met. It stays set while the player crosses tiles that have no row.
  const SlopeSlipTile *row;
  u32 facing;
  u32 turns;
};

// Counts calls over the whole slide, not per tile. With an interval of 4 the actor turns on calls
// 4, 8 and 12, and a change of row does not restart the count.
static void SlopeSlip_Turn(SlopeSlipWork *w) {
  w->turns++;
  // No row yet (the first tick), or a row without an interval: every tick turns.
  const u32 interval = SlopeSlip_GetTurnInterval(w->row);
  if (interval != 0 && w->turns % interval != 0) return;
  w->facing = (w->facing + 1) % 4;
  // The lock is lifted just for this one change of facing and is back on before the function
  // returns.
  ClearActorFlag(w->actor, FLDACT_FACE_LOCKED);
  SetActorFaceDir(w->actor, (s32)w->facing);
  SetActorFlag(w->actor, FLDACT_FACE_LOCKED);
}

static BOOL SlopeSlip_SpinTaskMain(GameEvent *, int *seq, void *work) {
  SlopeSlipWork *w = (SlopeSlipWork *)work;
  switch (*seq) {
  case 0:
    *seq = IsTileSlopeSlip(ClassUnder(w->player)) ? 1 : 2;
    return FALSE;
  case 1: {
    // Turning comes before the wait below, so the spin goes on while a move is still running.
    SlopeSlip_Turn(w);
    if (!FldAct_CheckAcmdEnd(w->actor)) return FALSE;
    // On a tile without a row the old one is kept, so the slide carries on in the same direction
    // over ordinary ground until the collision check stops it.
    if (const SlopeSlipTile *row = GetSlopeSlipTileConfig(ClassUnder(w->player))) w->row = row;
    if (w->row && !ActorRouteCollCheckOneTileInDir(w->actor, SlopeSlip_GetDirection(w->row))) {
      FldAct_SetAcmd(w->actor, (u16)SlopeSlip_GetAcmd(w->row));
      SetActorFlag(w->actor, FLDACT_FACE_LOCKED);
      if (!QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(SE_SLOPE_SLIDE))) QJL_SndSEPlay(SE_SLOPE_SLIDE);
      return FALSE;
    }
    // Blocked: the slide ends in the frame the move would have started.
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_SLOPE_SLIDE));
    *seq = 2;
  }
    [[fallthrough]];
  default:
    ClearActorFlag(w->actor, FLDACT_FACE_LOCKED);
    // The spin can stop at any facing, so the player is turned to the slide direction at the end.
    // Without a row there was no slide and the facing stays.
    if (w->row) SetActorFaceDir(w->actor, (s32)SlopeSlip_GetDirection(w->row));
    return TRUE;
  }
}

GameEvent *EventSlopeSlip_Create(GameEvent *parent, GameSystem *system, Field *field) {
  GameEvent *event = GameEvent_Create(system, parent, SlopeSlip_SpinTaskMain, sizeof(SlopeSlipWork));
  SlopeSlipWork *w = (SlopeSlipWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->player = Field_GetPlayer(field);
  w->actor = FieldPlayer_GetActor(w->player);
  w->row = nullptr;
  w->facing = (u32)GetActorFaceDir(w->actor);
  w->turns = 0;
  return event;
}

// ---------------------------------------------------------------- water current

struct WaterCurrentWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  FieldActor *actor;
  const WaterCurrentTile *slide;
  // Non-null while a flow move runs. When that move ends, it tells the task that a splash is due.
  const WaterCurrentFlowTile *flow;
  u32 bump;
  u32 bumpPlayer, splashPlayer, loopPlayer;
};

// Called on every pass, so a start skipped during a sound load is tried again on the next one. A
// set bump keeps the loop silent.
static void WaterCurrent_LoopSound(WaterCurrentWork *w) {
  if (QJL_SndIsLoadThreadRunning() || w->bump) return;
  if (!QJL_SndPlayerIsActive(w->loopPlayer)) QJL_SEPlayKeepVol(SE_CURRENT_LOOP, w->loopPlayer);
}

// Called once per flow move. If a load is running, both the stop and the bump sound are dropped
// and not tried again.
static void WaterCurrent_BumpSound(WaterCurrentWork *w) {
  if (QJL_SndIsLoadThreadRunning()) return;
  QJL_SndPlayerStop(w->loopPlayer);
  QJL_SndSEPlay(SE_CURRENT_BUMP);
}

static void WaterCurrent_SplashSound() {
  if (!QJL_SndIsLoadThreadRunning()) QJL_SndSEPlay(SE_CURRENT_SPLASH);
}

static BOOL WaterCurrent_SlideTaskMain(GameEvent *, int *seq, void *work) {
  WaterCurrentWork *w = (WaterCurrentWork *)work;
  switch (*seq) {
  case 0:
    if (IsTileWaterCurrent(ClassUnder(w->player))) {
      FldeffSurfVoskel_SetWakeEnabled(FieldPlayer_GetRideEffect(w->player), FALSE);
      WaterCurrent_LoopSound(w);
      *seq = 1;
    } else {
      *seq = 2;
    }
    return FALSE;
  case 1: {
    WaterCurrent_LoopSound(w);
    if (!FldAct_CheckAcmdEnd(w->actor)) return FALSE;
    // flow still belongs to the move that has just ended, so the splash appears where the player
    // landed, before the new tile is looked up.
    if (w->flow) {
      FieldEffects *effects = Field_GetFieldEffects(w->field);
      const u32 splash = FLDEFF_KIND_SURF_SPLASH;
      if (!FieldEffects_IsLoaded(effects, splash)) FieldEffects_Load(effects, &splash, 1);
      VEC_Vec at;
      FieldPlayer_GetWPos(w->player, &at);
      FldeffSurfVoskelSplash_StartAtPos(effects, 0, &at);
      WaterCurrent_SplashSound();
      w->flow = nullptr;
      w->bump = 0;
    }
    const u32 tileClass = ClassUnder(w->player);
    w->slide = GetWaterCurrentTileConfig(tileClass);
    w->flow = GetWaterCurrentFlowTileConfig(tileClass);
    // Flow is tested before slide, so a class found in both tables is handled as a flow tile.
    if (w->flow) {
      FldAct_SetAcmd(w->actor, (u16)WaterCurrent_GetFlowAcmd(w->flow));
      WaterCurrent_BumpSound(w);
      w->bump = 1;
      return FALSE;
    }
    if (w->slide) {
      FldAct_SetAcmd(w->actor, (u16)WaterCurrent_GetTileAcmd(w->slide));
      return FALSE;
    }
    // Off the current: the wake comes back in the frame the last move ends.
    QJL_SndPlayerStop(w->loopPlayer);
    *seq = 2;
  }
    [[fallthrough]];
  default:
    FldeffSurfVoskel_SetWakeEnabled(FieldPlayer_GetRideEffect(w->player), TRUE);
    FieldPlayer_SetGridHopLanded(w->player);
    return TRUE;
  }
}

GameEvent *EventWaterCurrentMove_Create(GameEvent *parent, GameSystem *system, Field *field) {
  GameEvent *event = GameEvent_Create(system, parent, WaterCurrent_SlideTaskMain, sizeof(WaterCurrentWork));
  WaterCurrentWork *w = (WaterCurrentWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->player = Field_GetPlayer(field);
  w->actor = FieldPlayer_GetActor(w->player);
  w->slide = nullptr;
  w->flow = nullptr;
  w->bump = 0;
  w->bumpPlayer = QJL_SndSeqGetPlayerIndex(SE_CURRENT_BUMP);
  w->splashPlayer = QJL_SndSeqGetPlayerIndex(SE_CURRENT_SPLASH);
  w->loopPlayer = QJL_SndSeqGetPlayerIndex(SE_CURRENT_LOOP);
  return event;
}

} // namespace QZ_NS
