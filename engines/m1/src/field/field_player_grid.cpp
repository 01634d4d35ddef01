// The player on the tile grid: the controller's record, its frame and the
// decisions that pick a command from the state, the keys and the tiles; and
// the step hooks, where the caller's own name says which of the host's walk,
// run and surf settings applies (only the player's steps and turns get
// faster).
#include "m1/field_player_grid.h"

#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "host/frame_hooks.h"
#include "os/os_tick.h"

#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_billboard_actor.h"
#include "m1/field_player_core.h"
#include "m1/fieldmap.h"
#include "m1/map_tile.h"

namespace QZ_NS {

namespace {

using Input = FieldPlayerGridInput;

FldActor *ActorOf(FieldPlayerGrid *g) { return FieldPlayerCore_GetActor(g->core); }
BOOL Busy(FieldPlayerGrid *g) { return !IsAllActorAcmdFinished(ActorOf(g)); }
u32 FaceOf(FieldPlayerGrid *g) { return (u32)GetActorFaceDir(ActorOf(g)); }
u32 ClassOf(u32 tile) { return GetTileClass(tile); }
// Bit 0 of runningShoes enables running, so holding B without it changes nothing.
BOOL Dashing(const Input *in) { return (in->runningShoes & 1) && (in->keysHeld & PAD_KEY_B); }

// Directions run 0 up, 1 down, 2 left, 3 right. A ledge counts only when its class matches the
// direction of the step, so a tile that can be jumped going down stays a wall from below.
// GRID_DIR_NONE and other values give FALSE.
BOOL IsLedgeToward(u32 tileClass, u32 dir) {
  switch (dir) {
    case 0: return MapTile_IsLedgeU(tileClass);
    case 1: return MapTile_IsLedgeD(tileClass);
    case 2: return MapTile_IsLedgeL(tileClass);
    case 3: return MapTile_IsLedgeR(tileClass);
    default: return FALSE;
  }
}

// The rules the three ex-states share; where they differ the kind says how.
enum Kind { FOOT, BIKE, WATER };

// Declared early because Idle and Moving call each other. They cannot loop: Idle goes on to Moving
// only with a direction held, and Moving goes back to Idle only without one.
u32 Moving(FieldPlayerGrid *g, const Input *in, Kind kind);

// The decisions choose a command and leave the giving of action commands to the Update functions.
// PGC_BUSY matches no case there, so state and actor stay as they are.
u32 Idle(FieldPlayerGrid *g, const Input *in, Kind kind) {
  if (Busy(g)) return PGC_BUSY;
  if (in->dir == GRID_DIR_NONE) return PGC_IDLE;
  // A new direction normally costs a turn on the spot first. Walking through walls skips that
  // turn, and so does dashing on foot; on a bike or on water the B key has no such effect.
  if (in->dir == FaceOf(g) || in->walkThrough || (kind == FOOT && Dashing(in))) return Moving(g, in, kind);
  return PGC_TURN;
}

// The checks run from strongest to weakest: a running command, no direction, no tile ahead, then
// the rules of the kind. PGC_BRAKE is the answer whenever a step is wanted but refused.
u32 Moving(FieldPlayerGrid *g, const Input *in, Kind kind) {
  if (Busy(g)) return PGC_BUSY;
  if (in->dir == GRID_DIR_NONE) return Idle(g, in, kind);
  u32 tile = PLAYER_GRID_NO_TILE;
  u32 bits = PlayerMoveCollCheck(g, ActorOf(g), in->dir, &tile);
  // Walking through walls drops the collision bits except the map edge, which still stops the
  // player.
  if (in->walkThrough) bits &= ROUTE_OUT_OF_MAP;
  // Without a readable tile there are no flags or class to judge by, so the step is refused even
  // when walking through walls.
  if (tile == PLAYER_GRID_NO_TILE) return PGC_BRAKE;
  const BOOL water = (GetTileFlags(tile) & TILE_FLAG_WATER) != 0;
  // On water the next tile must be water too, so the player cannot step ashore from here.
  // Returning at this point also means a surfing player never gets PGC_JUMP.
  if (kind == WATER) return bits == 0 && (water || in->walkThrough) ? PGC_MOVE : PGC_BRAKE;
  // A ledge is reported as blocked map, so it has to be tested before the plain collision result,
  // which would turn the jump into a bump.
  if ((bits & ROUTE_MAP_BLOCKED) && IsLedgeToward(ClassOf(tile), in->dir)) return PGC_JUMP;
  // On foot and on the bike water is refused even when no collision bit is set. The bike also
  // refuses tile classes that forbid cycling, and that check holds with walkThrough set as well.
  if (bits == 0 && (!water || in->walkThrough) && (kind != BIKE || !MapTile_IsBlocksCycling2(ClassOf(tile))))
    return PGC_MOVE;
  return PGC_BRAKE;
}

// Once the turn has ended, a direction still held goes straight to Moving without the facing test
// in Idle, so holding a key gives one turn and then steps.
u32 Turning(FieldPlayerGrid *g, const Input *in, Kind kind) {
  if (Busy(g)) return PGC_BUSY;
  return in->dir == GRID_DIR_NONE ? Idle(g, in, kind) : Moving(g, in, kind);
}

// Another direction cancels the bump at once: the player turns away from
// the wall without a turn step.
u32 Braking(FieldPlayerGrid *g, const Input *in, Kind kind) {
  // With the same direction or none, the bump plays to its end: Turning answers PGC_BUSY until the
  // command is finished.
  if (in->dir == GRID_DIR_NONE || in->dir == FaceOf(g)) return Turning(g, in, kind);
  // The bump has to be freed before Moving is asked, since Moving would otherwise see a running
  // command and return PGC_BUSY.
  FldAct_FreeAcmd(ActorOf(g));
  return Moving(g, in, kind);
}

// The balancing, exit and falling states have no case here and give PGC_BUSY. They can be left
// only through the catwalk decisions, which DecideCommandNormal selects.
u32 ByState(FieldPlayerGrid *g, const Input *in, Kind kind) {
  switch (g->state) {
    case PGS_IDLE: return Idle(g, in, kind);
    case PGS_MOVING: return Moving(g, in, kind);
    case PGS_TURNING: return Turning(g, in, kind);
    case PGS_BRAKING: return Braking(g, in, kind);
    default: return PGC_BUSY;
  }
}

}  // namespace

FieldPlayerGrid *FieldPlayerGrid_Create(FieldPlayerCore *core, HeapID heap) {
  auto *g = (FieldPlayerGrid *)QJL_HeapAllocate(heap, sizeof(FieldPlayerGrid), TRUE, __FILE_NAME__, __LINE__);
  g->core = core;
  g->field = FieldPlayerCore_GetField(core);
  g->lastFootstep = PLAYER_GRID_NO_FOOTSTEP;
  // A player who starts on ice does not slide before his first step.
  FieldPlayerGrid_SetConstMoveEndSpotFlag(g);
  // A player created while surfing or diving gets the matching form change requested and finished
  // at once, instead of having it stepped through by UpdateMovement.
  const u32 ex = FieldPlayerCore_GetExState(core);
  if (ex == PLAYER_EXSTATE_SURF || ex == PLAYER_EXSTATE_DIVE) {
    FieldPlayerCore_SetSpecialSeq(core, ex == PLAYER_EXSTATE_SURF ? 0x4 : 0x100);
    FieldPlayerCore_FinishFormChange(core);
  }
  return g;
}

void FieldPlayerGrid_Free(FieldPlayerGrid *grid) { QJL_HeapFree(grid); }

// The gate for UpdateMovement. Normally the last action command must have finished; the exception
// is a bump with a different direction pressed, which Braking then cuts short. Without the
// exception the player would stand at the wall until the bump ended.
BOOL FieldPlayerGrid_CheckAllowUpdate(FieldPlayerGrid *grid, u32 dir) {
  if (IsAllActorAcmdFinished(ActorOf(grid))) return TRUE;
  return grid->state == PGS_BRAKING && dir != GRID_DIR_NONE && dir != FaceOf(grid);
}

// The order matters. A slide takes the whole update and skips the decision. SetCommonStatus clears
// the running flag and landed before UpdateCore sets them anew, and the tile sounds come last
// because they read the running flag of this step.
void FieldPlayerGrid_UpdateMovement(FieldPlayerGrid *grid, u32 keysPressed, u32 keysHeld, u32 runningShoes) {
  const u32 dir = FieldPlayerCore_GetMoveDirByKey(grid->core, keysHeld);
  if (!FieldPlayerGrid_CheckAllowUpdate(grid, dir)) return;
  FieldPlayerCore_StepFormChange(grid->core);
  if (FieldPlayerGrid_ConstMoveUpdate(grid, dir, 0)) return;
  const Input in = {keysPressed, keysHeld, (u16)dir, runningShoes, 0};
  const u32 command = FieldPlayerGrid_DecideCommand(grid, &in);
  FieldPlayerGrid_SetCommonStatus(grid, command, keysHeld);
  FieldPlayerGrid_UpdateCore(grid, command, &in);
  FieldPlayerGrid_UpdateTileSFX(grid, command, dir);
}

// Diving shares the surf rules. A state outside the four gets PGC_BUSY, so nothing is started for
// it.
u32 FieldPlayerGrid_DecideCommand(FieldPlayerGrid *grid, const Input *in) {
  switch (FieldPlayerCore_GetExState(grid->core)) {
    case PLAYER_EXSTATE_NONE: return FieldPlayerGrid_DecideCommandNormal(grid, in);
    case PLAYER_EXSTATE_CYCLING: return FieldPlayerGrid_DecideCommandBike(grid, in);
    case PLAYER_EXSTATE_SURF:
    case PLAYER_EXSTATE_DIVE: return FieldPlayerGrid_DecideCommandSurf(grid, in);
    default: return PGC_BUSY;
  }
}

// Resets what belongs to a single update. A decided step also lifts the end-of-slide mark, so a
// player who stopped on ice can slide again after he walks off by his own key.
void FieldPlayerGrid_SetCommonStatus(FieldPlayerGrid *grid, u32 command, u32 keysHeld) {
  grid->lastCommand = command;
  FieldPlayerCore_CalcSeparateKeyDirs(grid->core, keysHeld);
  FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_RUNNING);
  if (command == PGC_MOVE) FieldPlayerGrid_ClearConstMoveEndSpotFlag(grid);
  grid->landed = 0;
}

void FieldPlayerGrid_UpdateCore(FieldPlayerGrid *grid, u32 command, const Input *in) {
  switch (FieldPlayerCore_GetExState(grid->core)) {
    case PLAYER_EXSTATE_NONE: FieldPlayerGrid_UpdateNormal(grid, command, in); break;
    case PLAYER_EXSTATE_CYCLING: FieldPlayerGrid_UpdateBike(grid, command, in); break;
    case PLAYER_EXSTATE_SURF:
    case PLAYER_EXSTATE_DIVE: FieldPlayerGrid_UpdateSurf(grid, command, in); break;
    default: break;
  }
}

// Catwalk rules apply while the player stands on a catwalk body, and also while the exiting flag
// is set. The flag is needed because the jump puts him over another tile, where ByState would
// answer PGC_BUSY for the exit states and he would hang in the air.
u32 FieldPlayerGrid_DecideCommandNormal(FieldPlayerGrid *grid, const Input *in) {
  u32 under = 0;
  const BOOL onCatwalk = FieldPlayerGrid_GetTileInDir(grid, GRID_DIR_NONE, &under) && MapTile_IsCatwalkBody(ClassOf(under));
  if (onCatwalk || FieldPlayerGrid_CheckCatwalkExitingFlag(grid)) return FieldPlayerGrid_DecideCommandCatwalk(grid, in);
  return ByState(grid, in, FOOT);
}
// These entry points fix the kind and the state rule directly, so unlike ByState they do not look
// at grid->state. The bike and surf rows below work the same way.
u32 FieldPlayerGrid_DecideCommandNormalIdle(FieldPlayerGrid *grid, const Input *in) { return Idle(grid, in, FOOT); }
u32 FieldPlayerGrid_DecideCommandNormalMoving(FieldPlayerGrid *grid, const Input *in) { return Moving(grid, in, FOOT); }
u32 FieldPlayerGrid_DecideCommandNormalTurning(FieldPlayerGrid *grid, const Input *in) { return Turning(grid, in, FOOT); }
u32 FieldPlayerGrid_DecideCommandNormalBraking(FieldPlayerGrid *grid, const Input *in) { return Braking(grid, in, FOOT); }
u32 FieldPlayerGrid_DecideCommandBike(FieldPlayerGrid *grid, const Input *in) { return ByState(grid, in, BIKE); }
u32 FieldPlayerGrid_DecideCommandBikeIdle(FieldPlayerGrid *grid, const Input *in) { return Idle(grid, in, BIKE); }
u32 FieldPlayerGrid_DecideCommandBikeMoving(FieldPlayerGrid *grid, const Input *in) { return Moving(grid, in, BIKE); }
u32 FieldPlayerGrid_DecideCommandBikeTurning(FieldPlayerGrid *grid, const Input *in) { return Turning(grid, in, BIKE); }
u32 FieldPlayerGrid_DecideCommandBikeBraking(FieldPlayerGrid *grid, const Input *in) { return Braking(grid, in, BIKE); }
u32 FieldPlayerGrid_DecideCommandSurf(FieldPlayerGrid *grid, const Input *in) { return ByState(grid, in, WATER); }
u32 FieldPlayerGrid_DecideCommandSurfIdle(FieldPlayerGrid *grid, const Input *in) { return Idle(grid, in, WATER); }
u32 FieldPlayerGrid_DecideCommandSurfMoving(FieldPlayerGrid *grid, const Input *in) { return Moving(grid, in, WATER); }
u32 FieldPlayerGrid_DecideCommandSurfTurning(FieldPlayerGrid *grid, const Input *in) { return Turning(grid, in, WATER); }
u32 FieldPlayerGrid_DecideCommandSurfBraking(FieldPlayerGrid *grid, const Input *in) { return Braking(grid, in, WATER); }

// Turning and bumping use the foot rules, while standing, moving, balancing and leaving have their
// own. A normal leave runs PGS_EXIT_JUMP, then PGS_FALLING until the ground is reached, then
// PGS_IDLE.
u32 FieldPlayerGrid_DecideCommandCatwalk(FieldPlayerGrid *grid, const Input *in) {
  switch (grid->state) {
    case PGS_IDLE: return FieldPlayerGrid_DecideCommandCatwalkIdle(grid, in);
    case PGS_MOVING: return FieldPlayerGrid_DecideCommandCatwalkMove(grid, in);
    case PGS_TURNING: return Turning(grid, in, FOOT);
    case PGS_BRAKING: return Braking(grid, in, FOOT);
    case PGS_BALANCING: return FieldPlayerGrid_DecideCommandCatwalkBalance(grid, in);
    case PGS_EXIT_JUMP:
    case PGS_EXIT_WAIT: return FieldPlayerGrid_DecideCommandCatwalkExit(grid, in);
    case PGS_FALLING: return FieldPlayerGrid_DecideCommandFall(grid, in);
    default: return PGC_BUSY;
  }
}

// Standing without a key leads to the balance count, not to PGC_IDLE. Dashing does not skip the
// turn here as it does on foot.
u32 FieldPlayerGrid_DecideCommandCatwalkIdle(FieldPlayerGrid *grid, const Input *in) {
  if (Busy(grid)) return PGC_BUSY;
  if (in->dir == GRID_DIR_NONE) return FieldPlayerGrid_DecideCommandCatwalkBalance(grid, in);
  if (in->dir == FaceOf(grid) || in->walkThrough) return FieldPlayerGrid_DecideCommandCatwalkMove(grid, in);
  return PGC_TURN;
}

// Three outcomes: walk on along the catwalk, bump, or jump off. A next tile that is not catwalk
// makes the player leave by a jump if that tile can be stood on.
u32 FieldPlayerGrid_DecideCommandCatwalkMove(FieldPlayerGrid *grid, const Input *in) {
  if (Busy(grid)) return PGC_BUSY;
  if (in->dir == GRID_DIR_NONE) return FieldPlayerGrid_DecideCommandCatwalkIdle(grid, in);
  u32 tile = PLAYER_GRID_NO_TILE;
  const u32 bits = PlayerMoveCollCheckCatwalk(grid, ActorOf(grid), in->dir, &tile);
  if (tile == PLAYER_GRID_NO_TILE) return PGC_BRAKE;
  // The catwalk bit alone means a free catwalk tile. Together with another bit, such as a blocked
  // route, the step becomes a bump.
  if (bits & PLAYER_GRID_COLL_CATWALK) return bits == PLAYER_GRID_COLL_CATWALK ? PGC_MOVE : PGC_BRAKE;
  if (!MapTile_BlocksCollision(tile)) {
    // Set before the jump starts, so that the next decisions stay with the catwalk rules when the
    // player is no longer over the catwalk.
    FieldPlayerGrid_SetCatwalkExitingFlag(grid, TRUE);
    return PGC_EXIT;
  }
  return PGC_BRAKE;
}

// Standing still on a catwalk for 60 frames loses the balance.
u32 FieldPlayerGrid_DecideCommandCatwalkBalance(FieldPlayerGrid *grid, const Input *in) {
  if (in->dir != GRID_DIR_NONE) {
    // Moving off ends the balance: the count returns to zero and the model is set up again before
    // the step is decided.
    FieldPlayerGrid_ResetCatwalkBalance(grid);
    return FieldPlayerGrid_DecideCommandCatwalkMove(grid, in);
  }
  if (!FieldPlayerGrid_CheckCatwalkBalancingFlag(grid)) FieldPlayerGrid_BeginCatwalkBalance(grid);
  // After an interruption that kept the count, the animation is taken up at that count. The
  // request stays pending until the actor accepts it, so a failed try is repeated on the next
  // update.
  if (grid->balanceResume == 1 && FldAct_ResumeBalanceAnime(ActorOf(grid), (u32)grid->balanceCounter))
    grid->balanceResume = 0;
  // The count is compared before it is raised: updates that see 0 up to the fall frame minus 1
  // keep balancing, and the one that sees the fall frame itself falls.
  if (grid->balanceCounter++ != PLAYER_GRID_CATWALK_FALL_FRAME) return PGC_BALANCE;
  FieldPlayerGrid_ResetCatwalkBalance(grid);
  // Must follow the reset, which clears the exiting flag along with the balancing flag.
  FieldPlayerGrid_SetCatwalkExitingFlag(grid, TRUE);
  return PGC_EXIT;
}

u32 FieldPlayerGrid_DecideCommandCatwalkExit(FieldPlayerGrid *grid, const Input *) {
  return Busy(grid) ? PGC_EXIT_WAIT : PGC_FALL;
}

// Repeats PGC_FALL until the ground height has caught up with the actor, then restores normal
// height handling and drops the exiting flag. Keys are ignored, so PGC_IDLE may be returned with a
// direction held.
u32 FieldPlayerGrid_DecideCommandFall(FieldPlayerGrid *grid, const Input *) {
  if (FieldPlayerGrid_CheckModelHeightMismatch(grid) != TRUE) return PGC_FALL;
  FieldPlayerGrid_SanitizeHeightMismatch(grid);
  FieldPlayerGrid_SetCatwalkExitingFlag(grid, FALSE);
  return PGC_IDLE;
}

FldActor *FieldPlayerGrid_GetPlayerActor(FieldPlayerGrid *grid) { return ActorOf(grid); }
FieldPlayerCore *FieldPlayerGrid_GetPlayerCore(FieldPlayerGrid *grid) { return grid->core; }
BOOL FieldPlayerGrid_IsAcmdFinished(FieldPlayerGrid *grid) { return IsAllActorAcmdFinished(ActorOf(grid)); }
BOOL FieldPlayerGrid_IsBraking(FieldPlayerGrid *grid) { return grid->state == PGS_BRAKING; }
BOOL FieldPlayerGrid_IsCatwalkExiting(FieldPlayerGrid *grid) { return FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_CATWALK_EXITING); }
u32 FieldPlayerGrid_GetVerticalMoveOnlyFlag(FieldPlayerGrid *grid) { return grid->landed; }
// Only the value 1 sets the mark; other values clear it. SetCommonStatus clears it again at the
// next decision.
void FieldPlayerGrid_SetVerticalMoveOnlyFlag(FieldPlayerGrid *grid, u32 v) { grid->landed = v == 1; }
BOOL FieldPlayerGrid_CheckFlag(FieldPlayerGrid *grid, u32 mask) { return (grid->flags & mask) != 0; }
void FieldPlayerGrid_SetFlag(FieldPlayerGrid *grid, u32 mask) { grid->flags |= mask; }
void FieldPlayerGrid_ClearFlag(FieldPlayerGrid *grid, u32 mask) { grid->flags &= ~mask; }
void FieldPlayerGrid_SetConstMoveEndSpotFlag(FieldPlayerGrid *grid) { FieldPlayerGrid_SetFlag(grid, PLAYER_GRID_CONST_MOVE_END_SPOT); }
void FieldPlayerGrid_ClearConstMoveEndSpotFlag(FieldPlayerGrid *grid) { FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_CONST_MOVE_END_SPOT); }

void FieldPlayerGrid_SetCatwalkExitingFlag(FieldPlayerGrid *grid, BOOL on) {
  on ? FieldPlayerGrid_SetFlag(grid, PLAYER_GRID_CATWALK_EXITING) : FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_CATWALK_EXITING);
}
BOOL FieldPlayerGrid_CheckCatwalkExitingFlag(FieldPlayerGrid *grid) { return FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_CATWALK_EXITING); }
void FieldPlayerGrid_SetCatwalkBalancingFlag(FieldPlayerGrid *grid, BOOL on) {
  on ? FieldPlayerGrid_SetFlag(grid, PLAYER_GRID_CATWALK_BALANCING) : FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_CATWALK_BALANCING);
}
BOOL FieldPlayerGrid_CheckCatwalkBalancingFlag(FieldPlayerGrid *grid) { return FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_CATWALK_BALANCING); }

// Returns 0 for no direction, 1 when the step would carry on without a turn, and 2 when the player
// would have to turn first. While moving or braking a new direction also counts as 1.
u32 FieldPlayerGrid_GetMoveDirContType(FieldPlayerGrid *grid, u32 dir) {
  if (dir == GRID_DIR_NONE) return 0;
  return dir == FaceOf(grid) || grid->state == PGS_MOVING || grid->state == PGS_BRAKING ? 1 : 2;
}

namespace {
// The running command ends where it stands, facing as before, standing.
void StopInPlace(FieldPlayerGrid *grid) {
  FldActor *a = ActorOf(grid);
  // Read before the command is freed, so the same facing can be put back afterwards. grid->state
  // is left alone; with no command running, the turning and braking rules lead on to Idle or
  // Moving by themselves.
  const s32 face = GetActorFaceDir(a);
  FldAct_FreeAcmd(a);
  SetActorFaceDir(a, face);
  FldAct_SetAnmStatus(a, 0);
  FieldPlayerCore_SetMoveStatus(grid->core, PLAYER_MOVE_STOPPED);
}
}  // namespace

void FieldPlayerGrid_ForceBrake(FieldPlayerGrid *grid) {
  if (grid->state == PGS_BRAKING) StopInPlace(grid);
}

// FALSE means a step is under way and has not been touched, so the caller has to wait. In the
// other states the result is TRUE, after a turn or bump has been cut short.
BOOL FieldPlayerGrid_StopTurnOrBlocked(FieldPlayerGrid *grid) {
  if (grid->state == PGS_MOVING) return FALSE;
  if (grid->state == PGS_TURNING || grid->state == PGS_BRAKING) StopInPlace(grid);
  return TRUE;
}

// Undoes BeginCatwalkBalance and clears the exiting flag too, so code that wants to exit must set
// that flag after this call.
void FieldPlayerGrid_ResetCatwalkBalance(FieldPlayerGrid *grid) {
  grid->balanceCounter = 0;
  grid->balanceResume = 0;
  FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_CATWALK_EXITING | PLAYER_GRID_CATWALK_BALANCING);
  FieldPlayerCore_InitModel(grid->core);
}

void FieldPlayerGrid_BeginCatwalkBalance(FieldPlayerGrid *grid) {
  FieldPlayerGrid_SetCatwalkBalancingFlag(grid, TRUE);
  FieldPlayerCore_SetFormSlotModel(grid->core, PLAYER_FORM_CATWALK);
}

// Does nothing unless a balance is running. With keepCount 1 the count is saved across the reset,
// and the next balance starts from it: a player interrupted at 40 goes on from 40, not from 0.
void FieldPlayerGrid_InterruptCatwalkBalance(FieldPlayerGrid *grid, BOOL keepCount) {
  if (!FieldPlayerGrid_CheckCatwalkBalancingFlag(grid)) return;
  const s16 count = grid->balanceCounter;
  FieldPlayerGrid_ResetCatwalkBalance(grid);
  if (keepCount == 1) {
    grid->balanceCounter = count;
    grid->balanceResume = 1;
  }
}

BOOL FieldPlayerGrid_GetTileInDir(FieldPlayerGrid *grid, u32 dir, u32 *outTile) {
  FldActor *a = ActorOf(grid);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  // 0x10000 is one tile, 16 units with 12 fraction bits. GRID_DIR_NONE skips the offset and reads
  // the tile under the player.
  if (dir != GRID_DIR_NONE) ExpandVecInGridDir((s32)dir, &p, 0x10000);
  return GetTileTypeAtPosByActor(a, &p, outTile);
}

// A strength-rock hole with a pushed rock kept over it can be walked over.
u32 PlayerMoveCollCheck(FieldPlayerGrid *grid, FldActor *actor, u32 dir, u32 *outTile) {
  const s32 x = GetGPosX(actor) + GetDirectionVectorCompX((s32)dir);
  const s32 z = GetGPosZ(actor) + GetDirectionVectorCompZ((s32)dir);
  u32 bits = ActorRouteCollCheck(actor, x, FldAct_GetGPosY(actor), z, (s32)dir);
  VEC_Vec p;
  CopyActorWPos(actor, &p);
  ExpandVecInGridDir((s32)dir, &p, 0x10000);
  u32 tile = 0;
  *outTile = GetTileTypeAtPosByActor(actor, &p, &tile) ? tile : PLAYER_GRID_NO_TILE;
  (void)grid;
  // Only the map bit is lifted for a filled hole, so another obstacle on the same tile still stops
  // the player.
  if ((bits & ROUTE_MAP_BLOCKED) && *outTile != PLAYER_GRID_NO_TILE && MapTile_IsStrengthHole(ClassOf(*outTile)) &&
      IsSavedStrengthRockAtPos(GetActorMModelSystem(actor), &p))
    bits &= ~ROUTE_MAP_BLOCKED;
  return bits;
}

u32 PlayerMoveCollCheckCatwalk(FieldPlayerGrid *grid, FldActor *actor, u32 dir, u32 *outTile) {
  u32 bits = PlayerMoveCollCheck(grid, actor, dir, outTile);
  if (*outTile != PLAYER_GRID_NO_TILE && MapTile_IsCatwalk(ClassOf(*outTile))) bits |= PLAYER_GRID_COLL_CATWALK;
  return bits;
}

BOOL MapTile_IsBlocksCycling2(u32 tileClass) { return MapTile_IsBlocksCycling(tileClass); }
// Takes in the entry points as well as the body. Collision uses this wider test, while the catwalk
// rules start only on the body, so a player on an entry point still walks by the foot rules.
BOOL MapTile_IsCatwalk(u32 tileClass) { return MapTile_IsCatwalkBody_(tileClass) || MapTile_IsCatwalkEntryPoint(tileClass); }
BOOL MapTile_IsCatwalkBody(u32 tileClass) { return MapTile_IsCatwalkBody_(tileClass); }

BOOL FieldPlayerGrid_CheckOnCatwalk(FieldPlayerGrid *grid) {
  u32 tile = 0;
  return FieldPlayerGrid_GetTileInDir(grid, GRID_DIR_NONE, &tile) && MapTile_IsCatwalkBody(ClassOf(tile));
}

// TRUE when the ground is level with the actor or above him, which is how DecideCommandFall knows
// that the fall is over.
BOOL FieldPlayerGrid_CheckModelHeightMismatch(FieldPlayerGrid *grid) {
  FldActor *a = ActorOf(grid);
  FX_fx32 h = 0;
  GetHeightFromMap(a, GetMModelWPosPtr(a), &h);
  return h >= GetActorPosY(a);
}

FldActor *FieldPlayerGrid_FindFrontActor(FieldPlayerGrid *grid, u32 dir) {
  FldActor *a = ActorOf(grid);
  const s32 x = GetGPosX(a) + GetDirectionVectorCompX((s32)dir);
  const s32 z = GetGPosZ(a) + GetDirectionVectorCompZ((s32)dir);
  return FindActorByGPos(GetActorMModelSystem(a), x, z, GetActorPosY(a), 1, FALSE);
}


namespace {

// Action commands come in runs of four, one for each direction: first 12 covers 12 to 15.
bool In(u32 acmd, u32 first) { return acmd >= first && acmd < first + 4; }
// A null caller matches no name, so its command goes through at normal speed.
bool Is(const char *name, const char *caller) { return caller && std::strcmp(name, caller) == 0; }

// The strings must stay equal to those passed by the command code. A name changed on one side
// alone raises no error; the setting just stops working for that step. Slides, jumps, bumps and
// bike steps match nothing here and keep their speed.
u32 FasterGrid(u32 acmd, const char *caller) {
  if (Is("FieldPlayerGrid_UpdateNormalMove", caller)) {
    // Normal steps on the level (12) and uphill (167) follow the walk setting.
    if (In(acmd, 12) || In(acmd, 167)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Walk());
    // These runs are the two fast steps, 16 and 88, and their uphill forms, 76 and 163. The step
    // used for walking through walls (20) is in neither group and returns unchanged.
    if (In(acmd, 16) || In(acmd, 76) || In(acmd, 88) || In(acmd, 163))
      return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Run());
    return acmd;
  }
  if (Is("FieldPlayerGrid_UpdateNormalTurn", caller)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Walk());
  if (Is("FieldPlayerGrid_UpdateSurfMove", caller))
    return In(acmd, 16) ? PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Surf()) : acmd;
  if (Is("FieldPlayerGrid_UpdateSurfTurn", caller)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Surf());
  return acmd;
}

// The same choice for movement on rails, with fewer runs because only 12, 88 and the surf run 16
// are sped up, and turns are not.
u32 FasterRail(u32 acmd, const char *caller) {
  if (Is("FieldPlayerRail_StartNormalStep", caller)) {
    if (In(acmd, 12)) return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Walk());
    if (In(acmd, 88)) return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Run());
    return acmd;
  }
  if (Is("FieldPlayerRail_StartSurfStep", caller) && In(acmd, 16))
    return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Surf());
  return acmd;
}

} // namespace

FldActor *PortPlayer_SetAcmd(FldActor *actor, u32 acmd, const char *callerName) {
  acmd = FasterGrid(acmd, callerName);
  // The log shows the command after the speed change, as it is given to the actor. Height is
  // shifted by 12 to print whole units.
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u %s 0x%02x gpos %d,%d y%d\n", (unsigned)OS_GetVBlankCount(),
                 callerName ? callerName : "", (unsigned)acmd, (int)GetGPosX(actor), (int)GetGPosZ(actor),
                 (int)(actor->wpos.y >> 12));
  FldAct_SetAcmd(actor, acmd);
  return actor;
}

FldActor *PortPlayerRail_SetAcmd(FldActor *actor, u32 acmd, const char *callerName) {
  acmd = FasterRail(acmd, callerName);
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u rail %s 0x%02x\n", (unsigned)OS_GetVBlankCount(),
                 callerName ? callerName : "", (unsigned)acmd);
  FldAct_SetAcmd(actor, acmd);
  return actor;
}

} // namespace QZ_NS
