// The player on rail maps: each frame the keys become steps, turns, bumps
// and ledge jumps along the rails, and the special rail tiles move him on
// their own: ice and one-way slides, spin slides that turn him a quarter a
// frame, and a tile that walks an idle player onward.
#include "m1/field_player_rail.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player_grid.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_tile.h"
#include "m1/snd.h"

namespace QZ_NS {

// Filled through the QZ_ASSET line below and passed to QJL_HeapAllocate as the file name of the
// allocation in FieldPlayerRail_Create.
QZ_MACHDATA char field_player_rail_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_player_rail_sFileName", field_player_rail_sFileName, "u8")
// The actor header that makes the player a rail actor; its object code is
// set to the player's before use.
QZ_MACHDATA static ZoneNPC sRailPlayerHeader;
QZ_ASSET(QZ_GAME_CODE, "field_player_rail_sRailPlayerHeader", sRailPlayerHeader, "u16*10,u16*2,u32,u16*2,fx32")
QZ_MACHDATA static u32 RAIL_SPIN_DIR_SEQ[2][4];
// The row is the spin kind, 0 for the SPIN_A flag and 1 for SPIN_B; the column is the spinIndex
// that UpdateSpin advances.
QZ_ASSET(QZ_GAME_CODE, "field_player_rail_RAIL_SPIN_DIR_SEQ", RAIL_SPIN_DIR_SEQ, "u32")

namespace {

enum : u32 {
  KEY_B = 0x02,
  MOVE_CODE_RAIL_STAY = 69,
  SE_BUMP = 1370,
  SE_ONE_WAY = 1374,
  SE_SPIN = 1745,
  HOLD_IDLE_FRAMES = 30,
  // Slide, ForcedInputHold and EndForcedMove set or clear these two flags as one pair.
  FACE_LOCK = FLDACT_FACE_LOCKED | FLDACT_ANIME_PAUSED,  // 0x18
  DIR_DOWN = 1,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  NO_WARP = 0xFFFF,
};
// Decide answers with one of these and Start acts on it; CMD_BUSY starts nothing. The values must
// stay below 8, because StartName packs them under the mode.
enum Command : u32 { CMD_BUSY, CMD_IDLE, CMD_STEP, CMD_TURN, CMD_BRAKE, CMD_LEDGE };
enum Mode : u32 { ON_FOOT, CYCLING, ON_WATER, NO_MODE };
// HOLD_TIMED_OUT is a mask over bits 3 to 7, and the time-out itself sets bit 3 (0x08). A test
// against the mask asks whether any of the five is on.
enum Hold : u8 { HOLD_ON = 0x01, HOLD_KEEP = 0x02, HOLD_ARMED = 0x04, HOLD_TIMED_OUT = 0xF8 };

FldActor *Actor(FieldPlayerRail *r) { return r->actor; }
// True while the actor still has an acmd running. Forced moves and most decisions wait for this to
// turn false, so they are taken between steps and not in the middle of one.
bool Busy(FieldPlayerRail *r) { return !IsAllActorAcmdFinished(r->actor); }
u32 Face(FieldPlayerRail *r) { return (u32)GetActorFaceDir(r->actor); }

// Surfing and diving share one set of rules. A state not listed gives NO_MODE, for which
// FieldPlayerRail_UpdateMovement starts no command.
Mode ModeOf(FieldPlayerRail *r) {
  switch (FieldPlayerCore_GetExState(r->core)) {
    case PLAYER_EXSTATE_NONE: return ON_FOOT;
    case PLAYER_EXSTATE_CYCLING: return CYCLING;
    case PLAYER_EXSTATE_SURF:
    case PLAYER_EXSTATE_DIVE: return ON_WATER;
    default: return NO_MODE;
  }
}

// The base picks the kind of movement and the direction picks the code within it, so callers pass
// a base such as 12 and not a finished code.
void SetAcmd(FieldPlayerRail *r, u32 base, u32 dir, const char *name) {
  PortPlayerRail_SetAcmd(r->actor, GetAcmdForDir(dir, base), name);
}

// Decide reads the state on later frames to choose its rules, while the status goes to the player
// core. The two are set together so that they do not drift apart.
void Enter(FieldPlayerRail *r, u32 state, u32 status) {
  r->state = state;
  FieldPlayerCore_SetMoveStatus(r->core, status);
}

// The one-way and ledge look-up of the tile a step ahead.
u32 LedgeDir(u32 tile) {
  // The answers 0 to 3 are up, down, left and right, the same numbering as the DIR_ values, so the
  // caller can compare them with a step direction. A tile that is no ledge gives GRID_DIR_NONE,
  // which matches no real direction.
  const u32 c = GetTileClass(tile);
  if (MapTile_IsLedgeU(c)) return 0;
  if (MapTile_IsLedgeD(c)) return 1;
  if (MapTile_IsLedgeL(c)) return 2;
  if (MapTile_IsLedgeR(c)) return 3;
  return GRID_DIR_NONE;
}

// Decides a step on foot or by bike from the hit bits of the tile ahead. No bits mean a step. A
// tile hit may still be a ledge to jump, so it is looked at before the other bits, which simply
// brake.
u32 StepOnLand(FieldPlayerRail *r, u32 dir, BOOL through) {
  u32 bits = FieldPlayerRail_GetHitBits(r, r->actor, dir, nullptr) & 0xFF;
  if (through && (bits & RAIL_HIT_TILE)) bits = 0;
  if (bits & RAIL_HIT_TILE) {
    RailLocation ahead;
    GetActorRailPosForDir(r->actor, dir, &ahead);
    // A ledge is jumped in its own direction and is a wall from the others: a right ledge (3) met
    // with dir 3 gives CMD_LEDGE, met with dir 2 it gives CMD_BRAKE.
    return LedgeDir(FldAct_GetRailTileAtLocation(r->actor, &ahead)) == dir ? CMD_LEDGE : CMD_BRAKE;
  }
  return bits ? CMD_BRAKE : CMD_STEP;
}

// On water the tile ahead must also carry the water flag, so a free land tile stops the player as
// a wall does. This path does not answer CMD_LEDGE, which matches StartName having no name for a
// ledge jump on water.
u32 StepOnWater(FieldPlayerRail *r, u32 dir, BOOL through) {
  // Preset so that a hit check that writes no tile is seen as no tile and brakes below.
  u32 tile = RAIL_TILE_NONE;
  u32 bits = FieldPlayerRail_GetHitBits(r, r->actor, dir, &tile) & 0xFF;
  if (through && !(bits & 0x10)) bits = 0;
  if (tile == RAIL_TILE_NONE) return CMD_BRAKE;
  if ((!bits && (GetTileFlags(tile) & TILE_FLAG_WATER)) || through) return CMD_STEP;
  return CMD_BRAKE;
}

u32 StepRule(FieldPlayerRail *r, Mode mode, u32 dir, BOOL through) {
  return mode == ON_WATER ? StepOnWater(r, dir, through) : StepOnLand(r, dir, through);
}

// A standing player who presses a direction he does not face gets CMD_TURN first. The step comes
// on a later frame, from the TURNING case of Decide, if the key is still held when the turn ends.
u32 FromStand(FieldPlayerRail *r, Mode mode, u32 dir, BOOL through) {
  if (Busy(r)) return CMD_BUSY;
  if (dir == GRID_DIR_NONE) return CMD_IDLE;
  if (dir == Face(r) || through) return StepRule(r, mode, dir, through);
  return CMD_TURN;
}

// Picks the command from the state the last one left behind. The caller's dir may be
// GRID_DIR_NONE; that goes to FromStand, so StepRule is given a real direction.
u32 Decide(FieldPlayerRail *r, Mode mode, u32 dir, BOOL through) {
  switch (r->state) {
    case FIELD_PLAYER_RAIL_IDLE: return FromStand(r, mode, dir, through);
    case FIELD_PLAYER_RAIL_MOVING:
    case FIELD_PLAYER_RAIL_TURNING:
      if (Busy(r)) return CMD_BUSY;
      if (dir == GRID_DIR_NONE) return FromStand(r, mode, dir, through);
      // The facing is not compared here, so a player already walking or turning goes into a new
      // direction without a separate turn.
      return StepRule(r, mode, dir, through);
    case FIELD_PLAYER_RAIL_BRAKING:
      // A key in another direction cuts the bump short. The running acmd is freed first so that
      // the new command can start in this frame. Holding on against the same wall waits for the
      // bump to end and then tests the step again.
      if (dir != GRID_DIR_NONE && dir != Face(r)) {
        FldAct_FreeAcmd(r->actor);
        return StepRule(r, mode, dir, through);
      }
      if (Busy(r)) return CMD_BUSY;
      if (dir == GRID_DIR_NONE) return FromStand(r, mode, dir, through);
      return StepRule(r, mode, dir, through);
    default: return CMD_BUSY;
  }
}

// The start function's name, as the acmd log and the faster steps know it
// (a switch: a table of pointers would be relocated data).
const char *StartName(Mode mode, u32 command) {
  // Mode and command form one key, with 8 leaving room for the six commands: a cycling step is 1 *
  // 8 + 2 = 10, a turn on water 2 * 8 + 3 = 19.
  switch (mode * 8 + command) {
    case ON_FOOT * 8 + CMD_BUSY: return "FieldPlayerRail_StartNormalNone";
    case ON_FOOT * 8 + CMD_IDLE: return "FieldPlayerRail_StartNormalStand";
    case ON_FOOT * 8 + CMD_STEP: return "FieldPlayerRail_StartNormalStep";
    case ON_FOOT * 8 + CMD_TURN: return "FieldPlayerRail_StartNormalTurn";
    case ON_FOOT * 8 + CMD_BRAKE: return "FieldPlayerRail_StartNormalBlocked";
    case ON_FOOT * 8 + CMD_LEDGE: return "FieldPlayerRail_StartNormalLedgeJump";
    case CYCLING * 8 + CMD_BUSY: return "FieldPlayerRail_StartCycleNone";
    case CYCLING * 8 + CMD_IDLE: return "FieldPlayerRail_StartCycleStand";
    case CYCLING * 8 + CMD_STEP: return "FieldPlayerRail_StartCycleStep";
    case CYCLING * 8 + CMD_TURN: return "FieldPlayerRail_StartCycleTurn";
    case CYCLING * 8 + CMD_BRAKE: return "FieldPlayerRail_StartCycleBlocked";
    case CYCLING * 8 + CMD_LEDGE: return "FieldPlayerRail_StartCycleLedgeJump";
    case ON_WATER * 8 + CMD_BUSY: return "FieldPlayerRail_StartSurfNone";
    case ON_WATER * 8 + CMD_IDLE: return "FieldPlayerRail_StartSurfStand";
    case ON_WATER * 8 + CMD_STEP: return "FieldPlayerRail_StartSurfStep";
    case ON_WATER * 8 + CMD_TURN: return "FieldPlayerRail_StartSurfTurn";
    case ON_WATER * 8 + CMD_BRAKE: return "FieldPlayerRail_StartSurfBlocked";
    default: return nullptr;  // no ledge jump on water
  }
}

// Carries out the command: sets the acmd, then records the state and status that go with it.
// CMD_BUSY falls to the default and leaves the running acmd and the state untouched.
void Start(FieldPlayerRail *r, Mode mode, u32 command, u32 dir, u32 keysHeld, BOOL through) {
  const char *name = StartName(mode, command);
  switch (command) {
    case CMD_IDLE:
      // With no direction pressed the present facing is used, so stopping does not turn the
      // player.
      SetAcmd(r, 0, dir == GRID_DIR_NONE ? Face(r) : dir, name);
      Enter(r, FIELD_PLAYER_RAIL_IDLE, PLAYER_MOVE_STOPPED);
      break;
    case CMD_STEP: {
      u32 base = 20;  // cycling, and every walk-through step
      // On foot the base is 12, or 88 with B held. The next line gives 16 on water, and cycling
      // keeps the 20 set above.
      if (!through && mode == ON_FOOT) base = (keysHeld & KEY_B) ? 88 : 12;
      if (!through && mode == ON_WATER) base = 16;
      SetAcmd(r, base, dir, name);
      Enter(r, FIELD_PLAYER_RAIL_MOVING, PLAYER_MOVE_WALKING);
      break;
    }
    case CMD_TURN:
      SetAcmd(r, 40, dir, name);
      Enter(r, FIELD_PLAYER_RAIL_TURNING, PLAYER_MOVE_TURNING);
      break;
    case CMD_BRAKE:
      SetAcmd(r, 28, dir, name);
      Enter(r, FIELD_PLAYER_RAIL_BRAKING, PLAYER_MOVE_STOPPED);
      // A wall with a warp on it makes no bump sound. The call only looks the warp up; it does not
      // start it.
      if (!FieldPlayerRail_CheckWarpAtHitWall(r, dir)) QJL_SndSEPlay(SE_BUMP);
      break;
    case CMD_LEDGE:
      if (!name) break;
      SetAcmd(r, 56, dir, name);
      Enter(r, FIELD_PLAYER_RAIL_MOVING, PLAYER_MOVE_WALKING);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- forced moves
u32 ForcedKind(FieldPlayerRail *r) {
  // After a forced move has ended, the tile under the player stays without effect until his own
  // step clears this flag in FieldPlayerRail_UpdateMovement. Without it, a slide stopped by a wall
  // would be tried again from the same tile.
  if (r->flags & FIELD_PLAYER_RAIL_FORCED_ENDED) return 0;
  const u32 c = GetTileClass(r->actor->cachedTile);
  if (IsTileSlidingIce(c)) return 1;
  switch (c) {
    // The kinds are those RunForcedMove switches on: 165 and 164 are the two spins, 167 and 166
    // the slides with a sound for left and right, 168 the slide that ends facing right, and 176
    // the input hold.
    case 165: return 2;
    case 164: return 3;
    case 167: return 4;
    case 166: return 5;
    case 168: return 6;
    case 176: return 7;
    default: return 0;
  }
}

// A slide one tile in the motion direction: 0 spin, 1 or 2 the spin kind.
u32 Slide(FieldPlayerRail *r, u32 dir, bool faceIt, u32 spin) {
  FldActor *a = Actor(r);
  // The slide follows the motion and not the facing, because a spinning player faces a new way
  // each frame while still travelling in one direction.
  const u32 m = (u32)GetActorMotionDir(a);
  // Any hit ahead ends the forced move. The key direction is handed back unchanged, so the player
  // can act on it in this same frame.
  if (FieldPlayerRail_GetHitBits(r, a, m, nullptr)) {
    FieldPlayerRail_EndForcedMove(r);
    return dir;
  }
  FieldPlayerRail_SetForcedMove(r);
  // Both spin flags are dropped before one is set, so at most one is on. A slide from one spin
  // tile onto the other kind thus changes the spin, and one onto plain ice ends it.
  FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_SPIN_A | FIELD_PLAYER_RAIL_SPIN_B);
  if (spin == 1) FieldPlayerRail_SetSpinA(r);
  if (spin == 2) FieldPlayerRail_SetSpinB(r);
  if (faceIt) CheckSetActorFaceDir(a, (s32)m);
  SetAcmd(r, 16, m, "FieldPlayerRail_ForcedSlide");
  SetActorFlag(a, FACE_LOCK);
  // MOVING lets the player go on as after an ordinary step once this acmd has finished on a tile
  // that forces nothing.
  Enter(r, FIELD_PLAYER_RAIL_MOVING, PLAYER_MOVE_WALKING);
  return m;
}

// Runs the tile that moves an idle player. The first call switches the hold record on;
// FieldPlayerRail_UpdateInputHold then counts idle frames. While the hold is kept the player is
// walked in the direction the record gives; otherwise the lock comes off and his own key counts.
u32 ForcedInputHold(FieldPlayerRail *r, u32 dir) {
  if (!FieldPlayerRail_HasFlags(r, FIELD_PLAYER_RAIL_HOLD)) {
    FieldPlayerRail_SetInputHold(r);
    FieldPlayerRail_EnableInputHold(&r->hold);
  }
  const u32 d = FieldPlayerRail_GetInputHoldDir(&r->hold, dir);
  if (FieldPlayerRail_IsInputHoldKept(&r->hold)) {
    SetActorFlag(r->actor, FACE_LOCK);
    SetAcmd(r, 8, d, "FieldPlayerRail_ForcedInputHold");
    FieldPlayerCore_SetMoveStatus(r->core, PLAYER_MOVE_WALKING);
    // No direction goes back, so the held key cannot start a second command over the acmd just
    // set.
    return GRID_DIR_NONE;
  }
  ClearActorFlag(r->actor, FACE_LOCK);
  return d;
}

// Returns the direction the rest of the frame should use. While an acmd runs the key passes
// through unchanged, so a forced tile is looked at when the player has finished arriving on it.
u32 RunForcedMove(FieldPlayerRail *r, u32 dir) {
  if (Busy(r)) return dir;
  const u32 kind = ForcedKind(r);
  const u32 m = (u32)GetActorMotionDir(r->actor);
  switch (kind) {
    case 1: return Slide(r, dir, true, 0);
    case 2: return Slide(r, dir, false, 1);
    case 3: return Slide(r, dir, false, 2);
    case 4:
    case 5:
      // The sound plays when the motion goes with the tile: left for kind 4, right for kind 5. The
      // slide itself happens in either case.
      if (m == (kind == 4 ? DIR_LEFT : DIR_RIGHT)) QJL_SndSEPlay(SE_ONE_WAY);
      return Slide(r, dir, true, 0);
    case 6: {
      const u32 out = Slide(r, dir, true, 0);
      // Set after Slide, because a blocked slide calls FieldPlayerRail_EndForcedMove, which uses
      // the flag up.
      FieldPlayerRail_SetFaceRight(r);
      return out;
    }
    case 7: return ForcedInputHold(r, dir);
    // Reached on each free frame without a forced tile. Each part of the ending is guarded by its
    // own flag, so repeated calls change nothing.
    default: FieldPlayerRail_EndForcedMove(r); return dir;
  }
}

// ---------------------------------------------------------------- spin
void StartSpin(FieldPlayerRail *r, u8 kind) {
  // The spin flag stays on from tile to tile, and UpdateSpin calls this each frame. Returning here
  // keeps the sound and the turn from starting over.
  if (r->spinActive && r->spinKind == kind) return;
  QJL_SndSEPlay(SE_SPIN);
  r->spinActive = 1;
  r->spinKind = kind;
  r->spinIndex = 0;
}

void StopSpin(FieldPlayerRail *r) {
  // Called on every frame without a spin flag, so this check limits the sound stop to the frame in
  // which a spin ends.
  if (!r->spinActive) return;
  r->spinActive = 0;
  r->spinIndex = 0;
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_SPIN));
}

void UpdateSpin(FieldPlayerRail *r) {
  if (r->flags & FIELD_PLAYER_RAIL_SPIN_A) StartSpin(r, 0);
  else if (r->flags & FIELD_PLAYER_RAIL_SPIN_B) StartSpin(r, 1);
  else StopSpin(r);
  if (!r->spinActive) return;
  // The index moves before it is used, so a new spin shows column 1 first, then 2, 3 and 0.
  r->spinIndex = (s16)((r->spinIndex + 1) % 4);
  SetActorFaceDir(r->actor, (s32)RAIL_SPIN_DIR_SEQ[r->spinKind & 1][r->spinIndex]);
}

// Makes the actor a rail actor by the header, its object code kept.
void Transplant(FieldPlayerRail *r) {
  FldActor *a = r->actor;
  // An actor already on the rail movement code is left as it is, so the function may be called
  // again. The rail unit is fetched either way.
  if (a->moveCode != MOVE_CODE_RAIL_STAY) {
    sRailPlayerHeader.objCode = a->objCode;
    FldAct_Transplant(a, &sRailPlayerHeader);
  }
  r->unit = FldAct_GetRailUnit(a);
}

}  // namespace

FieldPlayerRail *FieldPlayerRail_Create(FieldPlayerCore *core, HeapID heap) {
  auto *r = (FieldPlayerRail *)QJL_HeapAllocate(heap, sizeof(FieldPlayerRail), TRUE, field_player_rail_sFileName,
                                                __LINE__);
  r->core = core;
  r->field = FieldPlayerCore_GetField(core);
  r->actor = FieldPlayerCore_GetActor(core);
  Transplant(r);
  const RailLocation zero{};
  SetActorInitedPositionRail(r->actor, &zero);
  FieldPlayerRail_InitInputHold(&r->hold);
  // A player created while surfing or diving needs that form from the start. The change is
  // finished here and not left to the frame by frame FieldPlayerCore_StepFormChange.
  const u32 ex = FieldPlayerCore_GetExState(core);
  if (ex == PLAYER_EXSTATE_SURF || ex == PLAYER_EXSTATE_DIVE) {
    FieldPlayerCore_SetSpecialSeq(core, ex == PLAYER_EXSTATE_SURF ? 0x4 : 0x100);
    FieldPlayerCore_FinishFormChange(core);
  }
  return r;
}

// Takes the actor up again after FieldPlayerRail_ClearRailUnit: Transplant fetches the unit anew,
// which lets FieldPlayerRail_UpdateMovement run again.
void FieldPlayerRail_AttachActor(FieldPlayerRail *r, const void *railPos) {
  Transplant(r);
  SetActorInitedPositionRail(r->actor, railPos);
}

// While the unit is null, movement updates do nothing and the world position reads as zero.
void FieldPlayerRail_ClearRailUnit(FieldPlayerRail *r) { r->unit = nullptr; }
void FieldPlayerRail_Delete(FieldPlayerRail *r) { QJL_HeapFree(r); }

// One frame of rail movement. The key direction passes through the input hold and the forced
// tiles, either of which may change it, before Decide turns it into a command.
void FieldPlayerRail_UpdateMovement(FieldPlayerRail *r, u32 keysPressed, u32 keysHeld) {
  if (!r || !r->unit) return;
  u32 dir = FieldPlayerCore_GetMoveDirByKey(r->core, keysHeld);
  FieldPlayerCore_StepFormChange(r->core);
  // Must come before RunForcedMove, which reads the keep and armed bits this sets.
  FieldPlayerRail_UpdateInputHold(&r->hold, dir, r->actor);
  dir = RunForcedMove(r, dir);
  const Mode mode = ModeOf(r);
  const u32 command = mode == NO_MODE ? (u32)CMD_BUSY : Decide(r, mode, dir, FALSE);
  FieldPlayerCore_CalcSeparateKeyDirs(r->core, keysHeld);
  // The player's own step takes him off the tile where a forced move ended, so the next tile may
  // force him again.
  if (command == CMD_STEP) FieldPlayerRail_ClearForcedMoveEnded(r);
  Start(r, mode, command, dir, keysHeld, FALSE);
  // Runs after the forced move, so a spin begun or ended in this frame shows at once.
  UpdateSpin(r);
  FieldPlayerRail_EndInputHoldFrame(&r->hold);
}

void FieldPlayerRail_ForceBrake(FieldPlayerRail *r) {
  if (!r || r->state != FIELD_PLAYER_RAIL_BRAKING) return;
  // The facing is read before the acmd is freed and written back after it, so cutting the bump
  // short leaves the player facing the same way.
  const s32 face = GetActorFaceDir(r->actor);
  FldAct_FreeAcmd(r->actor);
  SetActorFaceDir(r->actor, face);
  FldAct_SetAnmStatus(r->actor, 0);
  FieldPlayerCore_SetMoveStatus(r->core, PLAYER_MOVE_STOPPED);
}

BOOL FieldPlayerRail_IsBraking(FieldPlayerRail *r) { return r && r->state == FIELD_PLAYER_RAIL_BRAKING; }
// The input hold tile does not count here, since it sets its own flag and not FORCED.
BOOL FieldPlayerRail_IsForcedMove(FieldPlayerRail *r) { return r && (r->flags & FIELD_PLAYER_RAIL_FORCED); }

void FieldPlayerRail_SetRailPos(FieldPlayerRail *r, const void *railPos) {
  if (r) SetActorInitedPositionRail(r->actor, railPos);
}
void FieldPlayerRail_GetRailPos(FieldPlayerRail *r, void *out) {
  // Without a player the output becomes an all-zero RailLocation, so the buffer must have room for
  // one.
  if (r) GetActorRailPos(r->actor, out);
  else std::memset(out, 0, sizeof(RailLocation));
}
void FieldPlayerRail_GetRailPosInDir(FieldPlayerRail *r, u32 dir, void *out) {
  if (r) GetActorRailPosForDir(r->actor, dir, out);
  else std::memset(out, 0, sizeof(RailLocation));
}
void FieldPlayerRail_GetWorldPos(FieldPlayerRail *r, VEC_Vec *out) {
  if (r && r->unit) RailUnit_GetCalcPos(r->unit, out);
  else *out = {0, 0, 0};
}
void *FieldPlayerRail_GetRailUnit(FieldPlayerRail *r) { return r ? r->unit : nullptr; }

u32 FieldPlayerRail_GetHitBits(FieldPlayerRail *, FldActor *actor, u32 dir, u32 *outTile) {
  return FldAct_RailHitCheck(actor, dir, outTile) & 0xFF;
}

BOOL FieldPlayerRail_CheckWarpAtHitWall(FieldPlayerRail *r, u32 dir) {
  RailLocation ahead;
  GetActorRailPosForDir(r->actor, dir, &ahead);
  void *events = GameData_GetEventData(GSYS_GetGameData(FieldPlayerCore_GetGameSystem(r->core)));
  return GetWarpIDByPlayerPosRail(events, &ahead) != NO_WARP;
}

// Ends whatever forced move is under way and sets the final facing. The lock comes off before the
// direction changes below, and calling it with no forced flag on does nothing.
void FieldPlayerRail_EndForcedMove(FieldPlayerRail *r) {
  FldActor *a = r->actor;
  if (r->flags & (FIELD_PLAYER_RAIL_FORCED | FIELD_PLAYER_RAIL_SPIN_A | FIELD_PLAYER_RAIL_SPIN_B |
                  FIELD_PLAYER_RAIL_HOLD))
    ClearActorFlag(a, FACE_LOCK);
  if (r->flags & FIELD_PLAYER_RAIL_FORCED) {
    FieldPlayerRail_ClearForcedMove(r);
    FieldPlayerRail_SetForcedMoveEnded(r);
    FieldPlayerCore_SetMoveStatus(r->core, PLAYER_MOVE_STOPPED);
  }
  if (r->flags & (FIELD_PLAYER_RAIL_SPIN_A | FIELD_PLAYER_RAIL_SPIN_B)) {
    r->flags &= ~(FIELD_PLAYER_RAIL_SPIN_A | FIELD_PLAYER_RAIL_SPIN_B);
    // A spin ends with the player facing back the way he came: sliding left, he stops facing
    // right.
    ChangeActorDirection(a, GetInverseDirection(GetActorMotionDir(a)));
  }
  // Comes after the spin's turn, so facing right wins when both flags are on.
  if (r->flags & FIELD_PLAYER_RAIL_FACE_RIGHT) {
    FieldPlayerRail_ClearFaceRight(r);
    ChangeActorDirection(a, DIR_RIGHT);
  }
  if (r->flags & FIELD_PLAYER_RAIL_HOLD) {
    FieldPlayerRail_ClearInputHold(r);
    FieldPlayerRail_ResetInputHold(&r->hold);
  }
}

// ---------------------------------------------------------------- flags
void FieldPlayerRail_SetFlags(FieldPlayerRail *r, u32 flags) { r->flags |= flags; }
void FieldPlayerRail_ClearFlags(FieldPlayerRail *r, u32 flags) { r->flags &= ~flags; }
// True when any of the given flags is on, not when all of them are.
BOOL FieldPlayerRail_HasFlags(const FieldPlayerRail *r, u32 flags) { return (r->flags & flags) != 0; }
void FieldPlayerRail_SetForcedMove(FieldPlayerRail *r) { FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_FORCED); }
void FieldPlayerRail_ClearForcedMove(FieldPlayerRail *r) { FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_FORCED); }
void FieldPlayerRail_SetForcedMoveEnded(FieldPlayerRail *r) {
  FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_FORCED_ENDED);
}
void FieldPlayerRail_ClearForcedMoveEnded(FieldPlayerRail *r) {
  FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_FORCED_ENDED);
}
void FieldPlayerRail_SetSpinA(FieldPlayerRail *r) { FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_SPIN_A); }
void FieldPlayerRail_ClearSpinA(FieldPlayerRail *r) { FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_SPIN_A); }
void FieldPlayerRail_SetSpinB(FieldPlayerRail *r) { FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_SPIN_B); }
void FieldPlayerRail_ClearSpinB(FieldPlayerRail *r) { FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_SPIN_B); }
void FieldPlayerRail_SetFaceRight(FieldPlayerRail *r) { FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_FACE_RIGHT); }
void FieldPlayerRail_ClearFaceRight(FieldPlayerRail *r) { FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_FACE_RIGHT); }
void FieldPlayerRail_SetInputHold(FieldPlayerRail *r) { FieldPlayerRail_SetFlags(r, FIELD_PLAYER_RAIL_HOLD); }
void FieldPlayerRail_ClearInputHold(FieldPlayerRail *r) { FieldPlayerRail_ClearFlags(r, FIELD_PLAYER_RAIL_HOLD); }

// ---------------------------------------------------------------- input hold
void FieldPlayerRail_InitInputHold(FieldPlayerRailHold *h) { *h = {0, 0, GRID_DIR_NONE}; }
void FieldPlayerRail_ResetInputHold(FieldPlayerRailHold *h) { FieldPlayerRail_InitInputHold(h); }
void FieldPlayerRail_EnableInputHold(FieldPlayerRailHold *h) { h->bits |= HOLD_ON; }

// Counts idle frames and arms the walk. With the count at 0, thirty idle frames bring it to 30 and
// the next one sets the time-out bit. A key after the time-out resets the count and the bit.
void FieldPlayerRail_UpdateInputHold(FieldPlayerRailHold *h, u32 dir, FldActor *actor) {
  if (!(h->bits & HOLD_ON)) return;
  const bool timedOut = h->bits & HOLD_TIMED_OUT;
  if (timedOut && dir != GRID_DIR_NONE) {
    h->idle = 0;
    h->bits &= (u8)~HOLD_TIMED_OUT;
    // A key pressed during a forced walk is remembered, so it can still be used when the step
    // ends, even if it has been let go by then.
    if (h->bits & HOLD_KEEP) h->dir = dir;
  } else if (!timedOut && dir == GRID_DIR_NONE) {
    if (h->idle < (s16)HOLD_IDLE_FRAMES) h->idle++;
    else h->bits |= 0x08;  // timed out
  }
  // Keep and armed change only between steps, so a walk under way is not broken off when a key
  // clears the time-out.
  if (!IsAllActorAcmdFinished(actor)) return;
  if (h->bits & HOLD_TIMED_OUT) h->bits |= HOLD_KEEP | HOLD_ARMED;
  else h->bits &= (u8)~(HOLD_KEEP | HOLD_ARMED);
}

u32 FieldPlayerRail_GetInputHoldDir(const FieldPlayerRailHold *h, u32 dir) {
  // An armed hold walks the player down. Otherwise a remembered key comes before the one held now.
  if (h->bits & HOLD_ARMED) return DIR_DOWN;
  return h->dir != GRID_DIR_NONE ? h->dir : dir;
}

BOOL FieldPlayerRail_IsInputHoldKept(const FieldPlayerRailHold *h) { return (h->bits & HOLD_KEEP) != 0; }

// Armed lasts a single frame and is set again when the next step may start. The remembered key
// outlives the frame only while the hold is kept.
void FieldPlayerRail_EndInputHoldFrame(FieldPlayerRailHold *h) {
  h->bits &= (u8)~HOLD_ARMED;
  if (!(h->bits & HOLD_KEEP)) h->dir = GRID_DIR_NONE;
}

}  // namespace QZ_NS
