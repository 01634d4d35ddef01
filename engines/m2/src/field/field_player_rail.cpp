// The player's mover on rail maps: once a frame it turns the keys into one
// rail action (stand, step, turn, bump, jump a ledge) or a forced move of
// the floor under the player (ice, spin tiles, slopes), and starts the
// matching actor command, in the speed mode of the player's form.
#include "m2/field_player.h"

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "base/machine_mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/os_tick.h"

#include "m2/event_data.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_rail.h"
#include "m2/field_rail_actor.h"
#include "m2/field_rail_tilemap.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "host/options.h"

namespace QZ_NS {

// Zeroed at creation, which makes the action ACT_STAND. The input-hold fields belong to one kind
// of floor and the spin fields to two others; both carry over between updates.
struct FieldPlayerRail {
  u32 action;
  u32 flags;
  u8 spinning;
  u8 spinKind;
  s16 spinIndex;
  u8 holdBits;
  s16 holdCount;
  // A direction pressed while the floor carries the player. It is used in place of the held one
  // and cleared at the end of an update in which HOLD_KEEP is off.
  u32 holdDir;
  FieldPlayerCore *core;
  Field *field;
  // May be null. The position calls and the frame update test it and then do nothing or give a
  // zero result.
  FieldActor *actor;
  RailUnit *railWork;
};

// The player's rail actor header; its object code is the player's own.
QZ_MACHDATA static ZoneNPC sPlayerTemplate;
QZ_ASSET(QZ_GAME_CODE, "field_player_rail_sPlayerTemplate", sPlayerTemplate, "u16*12,u32,u16*2,s32")
// The facings a spin turns through, one row per spin kind.
QZ_MACHDATA static u8 SPIN_FACE_DIRS[2][4];
QZ_ASSET(QZ_GAME_CODE, "field_player_rail_SPIN_FACE_DIRS", SPIN_FACE_DIRS, "u8")

enum : u32 {
  // What the player is doing, kept between updates. The CHK values below are the verdict of one
  // update and have an extra value for nothing to start.
  ACT_STAND = 0,
  ACT_STEP = 1,
  ACT_TURN = 2,
  ACT_BLOCKED = 3,

  CHK_NONE = 0,
  CHK_STAND = 1,
  CHK_STEP = 2,
  CHK_TURN = 3,
  CHK_BLOCKED = 4,
  CHK_LEDGE = 5,

  RF_FORCED = 0x1,
  // Blocks a new forced move after one has stopped, until a normal step begins. Otherwise the
  // floor under the player would take hold again at once.
  RF_FORCED_END = 0x2,
  RF_SPIN_A = 0x8,
  RF_SPIN_B = 0x10,
  RF_FACE_RIGHT = 0x20,
  RF_HOLD = 0x40,

  HOLD_ENABLED = 0x1,
  HOLD_KEEP = 0x2,
  HOLD_FRESH = 0x4,
  // A mask of five bits that are set and cleared together; any of them counts as released.
  HOLD_RELEASED = 0xF8,
  HOLD_FRAMES = 30,

  AC_FACE = 0,
  AC_WALK_8F = 12,
  AC_WALK_4F = 16,
  AC_WALK_2F = 20,
  AC_WALK_16F = 8,
  AC_BUMP_16F = 28,
  AC_TURN_2F = 40,
  AC_JUMP_2 = 56,
  AC_DASH_4F = 88,

  SE_BUMP = 1370,
  SE_SLIDE_WARN = 1374,
  SE_SPIN = 1745,

  MOVE_CODE_RAIL_STAY = 69,
  ACTOR_SLIDE_FLAGS = FLDACT_FACE_LOCKED | FLDACT_ANIME_PAUSED,
  NO_DIR = PLAYER_NO_KEY_DIR,
  NO_WARP = 0xFFFF,
  TILE_FLAG_RAIL_WATER = 0x2,
};

static BOOL Busy(FieldPlayerRail *r) { return !FieldPlayerCore_IsAcmdFinished(r->core); }
static u32 Facing(FieldPlayerRail *r) { return (u32)GetActorFaceDir(r->actor); }
// Directions are paired so that flipping the lowest bit reverses them, as up with down. Values
// outside the range come back unchanged.
static u32 Opposite(u32 dir) { return dir < DIR_COUNT ? dir ^ 1 : dir; }

static void SetState(FieldPlayerRail *r, u32 action, u32 status) {
  r->action = action;
  FieldPlayerCore_SetMoveStatus(r->core, status);
}

void PortPlayerRail_SetAcmd(FieldActor *a, u32 code, const char *name) {
  const auto is = [&](const char *n) { return std::strcmp(name, n) == 0; };
  const auto in = [&](u32 lo) { return code >= lo && code < lo + DIR_COUNT; };
  // Step names are matched as text with those passed by the StartAction callers. Cycling, turns
  // and forced slides have no branch and keep their own speed.
  if (is("FieldPlayerRail_StartWalkStep")) {
    if (in(AC_WALK_8F)) code = PortAcmd_FasterRail(code, PortMoveSpeed_Walk());
    else if (in(AC_DASH_4F)) code = PortAcmd_FasterRail(code, PortMoveSpeed_Run());
  } else if (is("FieldPlayerRail_StartRailStep")) {
    if (in(AC_WALK_4F)) code = PortAcmd_FasterRail(code, PortMoveSpeed_Surf());
  }
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u rail %s 0x%02x\n", (unsigned)OS_GetVBlankCount(), name, (unsigned)code);
  FldAct_SetAcmd(a, (u16)code);
}

static void SetAcmdDir(FieldPlayerRail *r, u32 base, u32 dir, const char *name) {
  PortPlayerRail_SetAcmd(r->actor, GetAcmdForDir(dir, base), name);
}

static u32 TileAt(FieldPlayerRail *r, const RailLocation *loc) { return RailActor_GetLocationAttr(r->actor, loc); }

static u32 TileUnder(FieldPlayerRail *r) {
  RailLocation here;
  RailActor_GetNowLocation(r->actor, &here);
  return TileAt(r, &here);
}

static BOOL TileAhead(FieldPlayerRail *r, u32 dir, u32 *tile) {
  RailLocation to;
  // Fails when the rail has no place in that direction and also when the place has no tile. The
  // result must be checked before the tile is used.
  if (!GetActorRailPosForDir(r->actor, dir, &to)) return FALSE;
  *tile = TileAt(r, &to);
  return *tile != RAIL_TILE_NONE;
}

// ---------------------------------------------------------------- life

static void AttachActor(FieldPlayerRail *r, const RailLocation *loc) {
  r->actor = FieldPlayerCore_GetActor(r->core);
  if (!r->actor) return;
  // An actor already using the rail move code is not converted again. Otherwise it takes the rail
  // header, with its own object code put in so that it keeps that code.
  if (GetActorMoveCode(r->actor) != MOVE_CODE_RAIL_STAY) {
    ZoneNPC header = sPlayerTemplate;
    header.objCode = FldAct_GetObjCode(r->actor);
    FldAct_Transplant(r->actor, &header);
  }
  // Fetched after the conversion, so that the unit belongs to the actor in its rail form.
  r->railWork = FldAct_GetRailUnit(r->actor);
  SetActorInitedPositionRail(r->actor, loc);
}

static void ResetInputHold(FieldPlayerRail *r) {
  r->holdBits = 0;
  r->holdCount = 0;
  r->holdDir = NO_DIR;
}

FieldPlayerRail *FieldPlayerRail_Create(FieldPlayerCore *core, HeapID heap) {
  FieldPlayerRail *r = (FieldPlayerRail *)QJL_HeapAlloc(heap, sizeof(FieldPlayerRail), TRUE);
  r->core = core;
  r->field = FieldPlayerCore_GetField(core);
  // A placeholder start at the zero location. FieldPlayerRail_SetRailPos or another attach can
  // place the player afterwards.
  const RailLocation zero{};
  AttachActor(r, &zero);
  ResetInputHold(r);
  const u32 ex = FieldPlayerCore_GetExState(core);
  if (ex == PLAYER_EX_SURF || ex == PLAYER_EX_DIVE) {
    FieldPlayerCore_SetSpecialSeq(core, ex == PLAYER_EX_SURF ? PLAYER_SEQ_SURF : PLAYER_SEQ_DIVE);
    FieldPlayerCore_FinishFormChange(core);
  }
  return r;
}

void FieldPlayerRail_Delete(FieldPlayerRail *r) { QJL_HeapFree(r); }
void FieldPlayerRail_AttachActor(FieldPlayerRail *r, const RailLocation *loc) { AttachActor(r, loc); }
// After this FieldPlayerRail_GetWorldPos gives zero until an attach fetches the unit again.
void FieldPlayerRail_ClearRailWork(FieldPlayerRail *r) { r->railWork = nullptr; }
BOOL FieldPlayerRail_IsBlocked(FieldPlayerRail *r) { return r->action == ACT_BLOCKED; }
BOOL FieldPlayerRail_IsForcedMove(FieldPlayerRail *r) { return (r->flags & RF_FORCED) != 0; }
RailUnit *FieldPlayerRail_GetRailWork(FieldPlayerRail *r) { return r->railWork; }

void FieldPlayerRail_SetRailPos(FieldPlayerRail *r, const RailLocation *loc) {
  if (r->actor) SetActorInitedPositionRail(r->actor, loc);
}
void FieldPlayerCore_GetRailPos(FieldPlayerRail *r, RailLocation *out) {
  if (r->actor) GetActorRailPos(r->actor, out);
  else *out = RailLocation{};
}
void FieldPlayerRail_GetRailLocationByDir(FieldPlayerRail *r, u32 dir, RailLocation *out) {
  if (r->actor) GetActorRailPosForDir(r->actor, dir, out);
  else *out = RailLocation{};
}
void FieldPlayerRail_GetWorldPos(FieldPlayerRail *r, VEC_Vec *out) {
  if (r->railWork) RailUnit_GetCalcPos(r->railWork, out);
  else *out = VEC_Vec{0, 0, 0};
}

// Ends a bump early and does nothing in other actions. The action stays ACT_BLOCKED, so the next
// update decides from there with no command running.
void FieldPlayerRail_EndBlockedWalk(FieldPlayerRail *r) {
  if (r->action != ACT_BLOCKED || !r->actor) return;
  FldAct_FreeAcmd(r->actor);
  CheckSetActorFaceDir(r->actor, (s32)GetActorFaceDir(r->actor));
  FldAct_SetDrawStatus(r->actor, 0);
  FieldPlayerCore_SetMoveStatus(r->core, PLAYER_MOVE_STAND);
}

// ---------------------------------------------------------------- action check

static u32 LedgeDir(u32 cls) {
  switch (cls) {
  case 116: return DIR_UP;
  case 117: return DIR_DOWN;
  case 115: return DIR_LEFT;
  case 114: return DIR_RIGHT;
  default: return NO_DIR;
  }
}

static u32 CheckWalkStep(FieldPlayerRail *r, u32 d) {
  if (Busy(r)) return CHK_NONE;
  if (d == NO_DIR) return CHK_STAND;
  const u32 bits = RailActor_GetHitBitsDir(r->actor, d, nullptr);
  if (!bits) return CHK_STEP;
  // A ledge shows up as a tile hit, so it is looked for among blocked cells. The jump is allowed
  // only in the ledge's own direction; other hits stay blocked.
  if (bits & RAIL_HIT_TILE) {
    u32 tile;
    if (TileAhead(r, d, &tile) && LedgeDir(GetTileClass(tile)) == d) return CHK_LEDGE;
  }
  return CHK_BLOCKED;
}

// The surfing and diving rule: no hit, a tile ahead, and the water flag on it. Missing any of
// these gives a bump.
static u32 CheckRailStep(FieldPlayerRail *r, u32 d) {
  if (Busy(r)) return CHK_NONE;
  if (d == NO_DIR) return CHK_STAND;
  u32 tile;
  if (!RailActor_GetHitBitsDir(r->actor, d, nullptr) && TileAhead(r, d, &tile) &&
      (GetTileFlags(tile) & TILE_FLAG_RAIL_WATER))
    return CHK_STEP;
  return CHK_BLOCKED;
}

using StepCheck = u32 (*)(FieldPlayerRail *, u32);

static u32 CheckAction(FieldPlayerRail *r, u32 d, StepCheck step) {
  switch (r->action) {
  case ACT_STAND:
    if (Busy(r)) return CHK_NONE;
    if (d == NO_DIR) return CHK_STAND;
    // From standing, another direction turns first. In the step and turn actions a new direction
    // is tried straight away.
    return d == Facing(r) ? step(r, d) : CHK_TURN;
  case ACT_STEP:
  case ACT_TURN: return step(r, d);
  case ACT_BLOCKED:
    if (d != NO_DIR && d != Facing(r)) {
      // Frees the bump before the step check, which would otherwise see a running command and
      // return CHK_NONE.
      FldAct_FreeAcmd(r->actor);
      return step(r, d);
    }
    return step(r, d);
  default: return CHK_NONE;
  }
}

static u32 FieldPlayerRail_CheckActionWalk(FieldPlayerRail *r, u32 d) { return CheckAction(r, d, CheckWalkStep); }
// Cycling uses the walking check unchanged; it differs in the step command alone.
static u32 FieldPlayerRail_CheckActionSlow(FieldPlayerRail *r, u32 d) { return CheckAction(r, d, CheckWalkStep); }
static u32 FieldPlayerRail_CheckActionRail(FieldPlayerRail *r, u32 d) { return CheckAction(r, d, CheckRailStep); }

// ---------------------------------------------------------------- action start

static BOOL HasConnectionAhead(FieldPlayerRail *r, u32 d) {
  RailLocation to;
  if (!GetActorRailPosForDir(r->actor, d, &to)) return FALSE;
  GameSystem *gs = FieldPlayerCore_GetGameSystem(r->core);
  GameData *gd = gs ? GSYS_GetGameData(gs) : nullptr;
  EventData *ed = gd ? GameData_GetEventData(gd) : nullptr;
  return ed && GetWarpIDByPlayerPosRail(ed, &to) != NO_WARP;
}

static void StartAction(FieldPlayerRail *r, u32 check, u32 d, u32 stepFamily, const char *stepName) {
  switch (check) {
  case CHK_STAND:
    SetAcmdDir(r, AC_FACE, d == NO_DIR ? Facing(r) : d, "FieldPlayerRail_StartStand");
    SetState(r, ACT_STAND, PLAYER_MOVE_STAND);
    break;
  case CHK_STEP:
    // The caller supplies the step block and its name, which is how one routine serves the three
    // speed modes.
    SetAcmdDir(r, stepFamily, d, stepName);
    SetState(r, ACT_STEP, 1);
    break;
  case CHK_TURN:
    SetAcmdDir(r, AC_TURN_2F, d, "FieldPlayerRail_StartTurn");
    SetState(r, ACT_TURN, 2);
    break;
  case CHK_BLOCKED:
    SetAcmdDir(r, AC_BUMP_16F, d, "FieldPlayerRail_StartBlocked");
    SetState(r, ACT_BLOCKED, PLAYER_MOVE_STAND);
    if (!HasConnectionAhead(r, d)) QJL_SndSEPlay(SE_BUMP);
    break;
  case CHK_LEDGE:
    SetAcmdDir(r, AC_JUMP_2, d, "FieldPlayerRail_StartJump");
    // A jump is kept as a step, so its end is checked like that of a normal step.
    SetState(r, ACT_STEP, 1);
    break;
  default: break;
  }
}

static void FieldPlayerRail_StartActionWalk(FieldPlayerRail *r, u32 check, u32 d, u32 held) {
  StartAction(r, check, d, (held & KEY_B) ? AC_DASH_4F : AC_WALK_8F, "FieldPlayerRail_StartWalkStep");
}
static void FieldPlayerRail_StartActionSlow(FieldPlayerRail *r, u32 check, u32 d, u32) {
  StartAction(r, check, d, AC_WALK_2F, "FieldPlayerRail_StartCycleStep");
}
static void FieldPlayerRail_StartActionRail(FieldPlayerRail *r, u32 check, u32 d, u32) {
  StartAction(r, check, d, AC_WALK_4F, "FieldPlayerRail_StartRailStep");
}

// ---------------------------------------------------------------- forced moves

static void FieldPlayerRail_EndForcedMove(FieldPlayerRail *r) {
  // Leaves quickly when no forced state is active, since this runs on each free update over plain
  // floor.
  if (!(r->flags & (RF_FORCED | RF_SPIN_A | RF_SPIN_B | RF_HOLD))) return;
  ClearActorFlag(r->actor, ACTOR_SLIDE_FLAGS);
  if (r->flags & RF_FORCED) {
    r->flags = (r->flags & ~(u32)RF_FORCED) | RF_FORCED_END;
    FieldPlayerCore_SetMoveStatus(r->core, PLAYER_MOVE_STAND);
  }
  if (r->flags & (RF_SPIN_A | RF_SPIN_B)) {
    r->flags &= ~(u32)(RF_SPIN_A | RF_SPIN_B);
    // A spin ends with the player facing back against the motion, whatever facing the turning had
    // reached.
    SetActorFaceDir(r->actor, (s32)Opposite(GetActorMotionDir(r->actor)));
  }
  if (r->flags & RF_FACE_RIGHT) {
    r->flags &= ~(u32)RF_FACE_RIGHT;
    SetActorFaceDir(r->actor, DIR_RIGHT);
  }
  if (r->flags & RF_HOLD) {
    r->flags &= ~(u32)RF_HOLD;
    ResetInputHold(r);
  }
}

// Slides one 4-frame step on in the motion direction; spinKind 0 faces the
// slide, 1 or 2 spins (flag A or B) without facing it.
static u32 Slide(FieldPlayerRail *r, u32 d, u32 spin) {
  const u32 m = GetActorMotionDir(r->actor);
  if (m >= DIR_COUNT || RailActor_GetHitBitsDir(r->actor, m, nullptr)) {
    FieldPlayerRail_EndForcedMove(r);
    return d;
  }
  r->flags |= RF_FORCED;
  // Cleared before being chosen again, so moving from one spin floor to the other changes the kind
  // and a plain slide ends the spin.
  r->flags &= ~(u32)(RF_SPIN_A | RF_SPIN_B);
  if (spin == 0) SetActorFaceDir(r->actor, (s32)m);
  else r->flags |= spin == 1 ? RF_SPIN_A : RF_SPIN_B;
  SetAcmdDir(r, AC_WALK_4F, m, "FieldPlayerRail_ForcedSlide");
  SetActorFlag(r->actor, ACTOR_SLIDE_FLAGS);
  SetState(r, ACT_STEP, 1);
  // The slide command is now running, so the check that follows returns CHK_NONE and no second
  // command replaces it.
  return m;
}

static u32 FieldPlayerRail_ForcedSlide(FieldPlayerRail *r, u32 d) { return Slide(r, d, 0); }
static u32 FieldPlayerRail_ForcedSlideSpinA(FieldPlayerRail *r, u32 d) { return Slide(r, d, 1); }
static u32 FieldPlayerRail_ForcedSlideSpinB(FieldPlayerRail *r, u32 d) { return Slide(r, d, 2); }
static u32 FieldPlayerRail_ForcedSlideWarnDir2(FieldPlayerRail *r, u32 d) {
  if (GetActorMotionDir(r->actor) == DIR_LEFT) QJL_SndSEPlay(SE_SLIDE_WARN);
  return Slide(r, d, 0);
}
static u32 FieldPlayerRail_ForcedSlideWarnDir3(FieldPlayerRail *r, u32 d) {
  if (GetActorMotionDir(r->actor) == DIR_RIGHT) QJL_SndSEPlay(SE_SLIDE_WARN);
  return Slide(r, d, 0);
}
static u32 FieldPlayerRail_ForcedSlideFaceRight(FieldPlayerRail *r, u32 d) {
  const u32 out = Slide(r, d, 0);
  r->flags |= RF_FACE_RIGHT;
  return out;
}

static u32 FieldPlayerRail_ForcedInputHold(FieldPlayerRail *r, u32 d) {
  if (!(r->flags & RF_HOLD)) {
    // First update on this floor: HOLD_ENABLED starts the counting in
    // FieldPlayerRail_UpdateInputHold. Leaving the floor resets it through
    // FieldPlayerRail_EndForcedMove.
    r->flags |= RF_HOLD;
    r->holdBits |= HOLD_ENABLED;
  }
  u32 h = (r->holdBits & HOLD_FRESH) ? (u32)DIR_DOWN : r->holdDir;
  if (h == NO_DIR) h = d;
  // The floor is not carrying the player yet, so the direction goes back for normal handling.
  if (!(r->holdBits & HOLD_KEEP)) {
    ClearActorFlag(r->actor, ACTOR_SLIDE_FLAGS);
    return h;
  }
  SetActorFlag(r->actor, ACTOR_SLIDE_FLAGS);
  SetAcmdDir(r, AC_WALK_16F, h, "FieldPlayerRail_ForcedInputHold");
  FieldPlayerCore_SetMoveStatus(r->core, 1);
  // The carrying step has been issued here, so no direction is passed on.
  return NO_DIR;
}

using SlideFunc = u32 (*)(FieldPlayerRail *, u32);

static u32 SlideKind(u32 cls) {
  switch (cls) {
  case 16:
  case 24: return 1;
  case 165: return 2;
  case 164: return 3;
  case 167: return 4;
  case 166: return 5;
  case 168: return 6;
  case 176: return 7;
  default: return 0;
  }
}

static u32 RunSlide(FieldPlayerRail *r, u32 kind, u32 d) {
  switch (kind) {
  case 1: return FieldPlayerRail_ForcedSlide(r, d);
  case 2: return FieldPlayerRail_ForcedSlideSpinA(r, d);
  case 3: return FieldPlayerRail_ForcedSlideSpinB(r, d);
  case 4: return FieldPlayerRail_ForcedSlideWarnDir2(r, d);
  case 5: return FieldPlayerRail_ForcedSlideWarnDir3(r, d);
  case 6: return FieldPlayerRail_ForcedSlideFaceRight(r, d);
  case 7: return FieldPlayerRail_ForcedInputHold(r, d);
  default: return d;
  }
}

static u32 FieldPlayerRail_RunForcedMove(FieldPlayerRail *r, u32 d) {
  // A running command is not disturbed. Spinning lets updates through while busy, so this case
  // does occur.
  if (Busy(r)) return d;
  u32 kind = 0;
  if (!(r->flags & RF_FORCED_END)) {
    const u32 tile = TileUnder(r);
    if (tile != RAIL_TILE_NONE) kind = SlideKind(GetTileClass(tile));
  }
  // Covers plain floor, no tile, and a slide that has ended but not been followed by a step. Any
  // leftover forced state is tidied up before the keys apply.
  if (kind == 0) {
    FieldPlayerRail_EndForcedMove(r);
    return d;
  }
  return RunSlide(r, kind, d);
}

static void FieldPlayerRail_UpdateInputHold(FieldPlayerRail *r, u32 pressed) {
  if (!(r->holdBits & HOLD_ENABLED)) return;
  const u32 pressedDir = FieldPlayerCore_GetMoveDirByKey(r->core, pressed);
  // While released, a fresh press restarts the count and, if the floor was carrying the player,
  // becomes the direction to take.
  if (r->holdBits & HOLD_RELEASED) {
    if (pressedDir != NO_DIR) {
      r->holdCount = 0;
      r->holdBits &= ~(u32)HOLD_RELEASED;
      if (r->holdBits & HOLD_KEEP) r->holdDir = pressedDir;
    }
  } else if (pressedDir == NO_DIR) {
    // Counts updates without a fresh press up to 30. At 29 the next one reaches the limit and
    // releases the hold; a press before that skips one count and does not restart it.
    if (r->holdCount < (s16)HOLD_FRAMES) r->holdCount++;
    if (r->holdCount >= (s16)HOLD_FRAMES) r->holdBits |= HOLD_RELEASED;
  }
  // Changes over between steps, not during one. Released sets both bits, which makes the next
  // forced step go down; otherwise both are cleared.
  if (!Busy(r)) {
    if (r->holdBits & HOLD_RELEASED) r->holdBits |= HOLD_KEEP | HOLD_FRESH;
    else r->holdBits &= ~(u32)(HOLD_KEEP | HOLD_FRESH);
  }
}

static void StopSpinSound() {
  // Goes through each sound player and stops those on the spin sound, leaving others playing.
  for (u32 p = 0; p < SND_SE_PLAYERS; p++)
    if (g_SndPlayerStates[p].seqNo == (s32)SE_SPIN) QJL_SndPlayerStop(p);
}

static void FieldPlayerRail_UpdateSpin(FieldPlayerRail *r) {
  if (r->flags & (RF_SPIN_A | RF_SPIN_B)) {
    const u8 kind = (r->flags & RF_SPIN_A) ? 0 : 1;
    // A new spin or a change of kind restarts the turn and the sound. Continuing the same kind
    // over several tiles leaves both running.
    if (!r->spinning || r->spinKind != kind) {
      r->spinning = 1;
      r->spinKind = kind;
      r->spinIndex = 0;
      QJL_SndSEPlay(SE_SPIN);
    }
  } else if (r->spinning) {
    r->spinning = 0;
    StopSpinSound();
  }
  if (!r->spinning) return;
  // Raised before the lookup, so a new spin shows entries 1, 2, 3 and then 0.
  r->spinIndex = (s16)((r->spinIndex + 1) % 4);
  SetActorFaceDir(r->actor, SPIN_FACE_DIRS[r->spinKind][r->spinIndex]);
}

// ---------------------------------------------------------------- frame

static BOOL FieldPlayerRail_CheckAllowUpdate(FieldPlayerRail *r, u32 d) {
  if (!Busy(r)) return TRUE;
  if (r->action == ACT_BLOCKED && d != NO_DIR && d != Facing(r)) return TRUE;
  // Spinning needs an update each frame to turn the facing, even though the slide command is still
  // running. The busy checks further on keep that command in place.
  return (r->flags & (RF_SPIN_A | RF_SPIN_B)) != 0;
}

void FieldPlayerRail_UpdateMovement(FieldPlayerRail *r, u32 pressed, u32 held) {
  if (!r || !r->actor) return;
  const u32 ex = FieldPlayerCore_GetExState(r->core);
  if (ex > PLAYER_EX_DIVE) return;
  u32 d = FieldPlayerCore_GetMoveDirByKey(r->core, held);
  if (!FieldPlayerRail_CheckAllowUpdate(r, d)) return;
  FieldPlayerCore_StepFormChange(r->core);
  // Comes before the forced move, which reads the hold bits this sets.
  FieldPlayerRail_UpdateInputHold(r, pressed);
  // May replace the direction: with the slide's, with the held-over one, or with none. The checks
  // and starts below use the result, not the keys.
  d = FieldPlayerRail_RunForcedMove(r, d);
  u32 check;
  switch (ex) {
  case PLAYER_EX_WALK: check = FieldPlayerRail_CheckActionWalk(r, d); break;
  case PLAYER_EX_CYCLE: check = FieldPlayerRail_CheckActionSlow(r, d); break;
  default: check = FieldPlayerRail_CheckActionRail(r, d); break;
  }
  FieldPlayerCore_CalcSeparateKeyDirs(r->core, held);
  // A normal step makes the floor active again. Standing, turning and bumping keep it off.
  if (check == CHK_STEP) r->flags &= ~(u32)RF_FORCED_END;
  switch (ex) {
  case PLAYER_EX_WALK: FieldPlayerRail_StartActionWalk(r, check, d, held); break;
  case PLAYER_EX_CYCLE: FieldPlayerRail_StartActionSlow(r, check, d, held); break;
  default: FieldPlayerRail_StartActionRail(r, check, d, held); break;
  }
  FieldPlayerRail_UpdateSpin(r);
  // Good for one update; it is set again at the next free moment if the hold is still released.
  r->holdBits &= ~(u32)HOLD_FRESH;
  if (!(r->holdBits & HOLD_KEEP)) r->holdDir = NO_DIR;
}

} // namespace QZ_NS
