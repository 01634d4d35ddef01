// The player's mover on grid maps: once a frame it decides a command (stay,
// step, turn, bump, jump a ledge, balance on or hop off a catwalk, fall)
// from the held direction, the form and the cell ahead, and starts the
// matching actor command. Ice keeps the player sliding without input.
#include "m2/field_player.h"

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "base/machine_mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/os_tick.h"

#include "m2/actor_event.h"
#include "m2/event_data.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "host/options.h"

namespace QZ_NS {

// Which way to try next when hopping off a catwalk (the ROM's).
QZ_MACHDATA static u8 CATWALK_FALL_DIR_NEXT[DIR_COUNT];
// Indexed by the direction just tried. CalcCatwalkFallDir checks that the direction is below
// DIR_COUNT before each lookup, so an entry of DIR_COUNT or more would end the search.
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_CATWALK_FALL_DIR_NEXT", CATWALK_FALL_DIR_NEXT, "u8")

// Step sounds by tile flag: the first row whose mask meets the tile's
// flags; a zero mask ends a list.
struct TileFlagSfx {
  // Any shared bit is enough for a match, and the first matching row wins. Earlier rows therefore
  // take priority for a tile with several flags.
  u32 mask;
  u32 sound;
  // Compared with a count of steps, not frames. A value of 1 or less sounds on each running step;
  // 2 sounds on one step and mutes the next.
  s16 runInterval;
  s16 cycleInterval;
};
QZ_MACHDATA static TileFlagSfx TILE_FLAG_SFX_LAY0[1];
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_FLAG_SFX_LAY0", TILE_FLAG_SFX_LAY0, "u32*2,s16*2")
QZ_MACHDATA static TileFlagSfx TILE_FLAG_SFX_LAY1[2];
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_FLAG_SFX_LAY1", TILE_FLAG_SFX_LAY1, "u32*2,s16*2")
// Step sounds by tile class for the cell ahead, one row per class test
// below; season 4 is any season.
struct TileClassSfx {
  u16 sound;
  s8 runInterval;
  s8 cycleInterval;
  u8 season;
  // Keeps a row at six bytes, which is what the layout string of the table below spells out.
  u8 pad;
};
// The row count is shared by the table, the search loop and TileClassSfxTest. A new row needs a
// new case there with the same index, or it can never match.
enum : u32 { TILE_CLASS_SFX_ROWS = 12, SEASON_ANY = 4 };
QZ_MACHDATA static TileClassSfx TILE_CLASS_SFX_LAY1[TILE_CLASS_SFX_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_CLASS_SFX_LAY1", TILE_CLASS_SFX_LAY1, "u16,s8*2,u8*2")

static BOOL TileClassSfxTest(u32 row, u32 cls) {
  // The row number is both the table index and the case here, so the two orders must stay in step.
  // The search stops at the first hit, so a class that passes two tests gets the sound of the
  // lower row.
  switch (row) {
  case 0: return MapTile_IsReallyTallGrass(cls);
  case 1: return MapTile_IsSnow(cls);
  case 2: return MapTile_IsSnowNoCycling(cls);
  case 3: return MapTile_IsSplashWater(cls);
  case 4: return MapTile_IsRippleWater(cls);
  case 5: return MapTile_IsSwamp(cls);
  case 6: return MapTile_IsDeepSand(cls);
  case 7: return IsTileSand(cls);
  case 8: return MapTile_IsPuddle(cls);
  case 9: return MapTile_IsMud(cls);
  case 10: return MapTile_IsHiddenGrottoEntranceGrass(cls);
  case 11: return MapTile_IsFallenLeaves(cls);
  default: return FALSE;
  }
}

enum : u32 {
  // Kept in moveState between updates to select the decision routine. Hop, hop wait and fall are
  // handled by DecideCatwalk alone; DecideByTable answers them with CMD_BUSY.
  MS_IDLE = 0,
  MS_WALK = 1,
  MS_TURN = 2,
  MS_BRAKE = 3,
  MS_BALANCE = 4,
  MS_HOP = 5,
  MS_HOP_WAIT = 6,
  MS_FALL = 7,

  // Made fresh by each decision and consumed by UpdateCore in the same update. CMD_BUSY starts
  // nothing and leaves the move state as it is.
  CMD_BUSY = 0,
  CMD_STOP = 1,
  CMD_STEP = 2,
  CMD_TURN = 3,
  CMD_BUMP = 4,
  CMD_JUMP = 5,
  CMD_BALANCE = 6,
  CMD_HOP = 7,
  CMD_HOP_WAIT = 8,
  CMD_FALL = 9,

  GF_SLIDING = 0x1,
  // Holds off sliding while the player stands on ice. It is set at creation and when a slide hits
  // something, and a chosen step clears it.
  GF_END_SPOT = 0x2,
  GF_BALANCING = 0x8,
  // Keeps the catwalk rules in force once the player has left the catwalk tile in mid hop or fall,
  // when the tile underneath no longer says so.
  GF_EXITING = 0x10,
  // Valid for one update: cleared before the command runs, set by UpdateStep for a dash, then read
  // when the step sound is chosen.
  GF_RUNNING = 0x20,

  // Base codes for GetAcmdForDir. Each stands for a block with one code per direction, so
  // AC_WALK_8F covers 12 to 15 and AC_WALK_4F starts at 16.
  AC_FACE = 0,
  AC_WALK_8F = 12,
  AC_WALK_12F = 167,
  AC_DASH_4F = 88,
  AC_DASH_6F = 163,
  AC_WALK_2F = 20,
  AC_WALK_4F = 16,
  AC_WALK_6F = 76,
  AC_WALK_16F_FAST = 155,
  AC_TURN_4F = 36,
  AC_BUMP_16F = 28,
  AC_JUMP_2 = 56,
  AC_HOP_1 = 52,

  SE_NONE = 1350,
  SE_BUMP = 1370,
  SE_LEDGE = 1374,

  // Added to the bits of the actor collision check, so it must not overlap any ACTOR_COLL bit.
  COLL_CATWALK = 0x100,
  BALANCE_FRAMES = 60,
  ACTOR_SLIDE_FLAGS = FLDACT_FACE_LOCKED | FLDACT_ANIME_PAUSED,
  MV_HOPPING = 0x8000,
  MV_LANDED = FLDACT_MV_END | FLDACT_MV_JUMP_END,
  // Fixed-point height lost per fall update. WorldToGrid counts 0x10000 as one cell, so this is
  // half a cell.
  FALL_STEP = 0x8000,
  GIMMICK_INSECT_GYM = 6,
  NO_DIR = PLAYER_NO_KEY_DIR,
  NO_TILE = 0xFFFFFFFF,
};

// ---------------------------------------------------------------- small parts

static FieldActor *Actor(FieldPlayerGrid *g) { return FieldPlayerCore_GetActor(g->core); }
static BOOL CheckFlag(FieldPlayerGrid *g, u32 f) { return (g->flags & f) != 0; }
static void SetFlag(FieldPlayerGrid *g, u32 f) { g->flags |= f; }
static void ClearFlag(FieldPlayerGrid *g, u32 f) { g->flags &= ~f; }
static BOOL Busy(FieldPlayerGrid *g) { return !FieldPlayerCore_IsAcmdFinished(g->core); }
static u32 Facing(FieldPlayerGrid *g) { return (u32)GetActorFaceDir(Actor(g)); }
// Counts the entry points too, unlike the test in DecideCommand, which looks for the body alone. A
// player on an entry point thus moves by the ordinary on-foot rules, yet can step between it and
// the body.
static BOOL IsCatwalk(u32 cls) { return MapTile_IsCatwalkBody_(cls) || MapTile_IsCatwalkEntryPoint(cls); }
// One cell is 0x10000: 0x18000 >> 4 is 0x1800, and dividing by 4096 gives 1. The division
// truncates toward zero, so -0x8000 gives 0.
static s32 WorldToGrid(FX_fx32 w) { return (w >> 4) / 4096; }

struct FrameInput {
  u32 pressed;
  u32 held;
  u32 dir;
  u32 runningShoes;
};

// Needs the shoes and a held B. DecideIdle also uses this to skip the separate turn, so it affects
// more than speed.
static BOOL Running(const FrameInput &in) { return (in.runningShoes & 1) && (in.held & KEY_B); }

// Starts a command through the host's speed settings; the step name picks
// which setting applies.
static void PortPlayer_SetAcmd(FieldActor *a, u32 code, const char *stepName) {
  // The step name is compared as text, so the strings here, in StepName and at the direct callers
  // must agree. A name with no branch, such as the bike, jump or ice ones, keeps its code
  // unchanged.
  const auto is = [&](const char *n) { return std::strcmp(stepName, n) == 0; };
  // True for the DIR_COUNT codes that start at lo, that is, one action in any direction.
  const auto in = [&](u32 lo) { return code >= lo && code < lo + DIR_COUNT; };
  // The same routine name covers walking and dashing, so the code block decides between the walk
  // and the run setting. The slower uphill codes have to be listed as well or they would miss the
  // setting.
  if (is("FieldPlayerGrid_UpdateNormalMove")) {
    if (in(AC_WALK_8F) || in(AC_WALK_12F)) code = PortAcmd_Faster(code, PortMoveSpeed_Walk());
    else if (in(AC_DASH_4F) || in(AC_WALK_4F) || in(AC_WALK_6F) || in(AC_DASH_6F))
      code = PortAcmd_Faster(code, PortMoveSpeed_Run());
  } else if (is("FieldPlayerGrid_UpdateNormalTurn")) {
    code = PortAcmd_Faster(code, PortMoveSpeed_Walk());
  } else if (is("FieldPlayerGrid_UpdateSurfMove")) {
    if (in(AC_WALK_4F)) code = PortAcmd_Faster(code, PortMoveSpeed_Surf());
  } else if (is("FieldPlayerGrid_UpdateSurfTurn")) {
    code = PortAcmd_Faster(code, PortMoveSpeed_Surf());
  }
  // The log shows the code after the speed change and the grid position before the command is
  // started.
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u %s 0x%02x gpos %d,%d y\n", (unsigned)OS_GetVBlankCount(), stepName,
                 (unsigned)code, (int)GetGPosX(a), (int)GetGPosZ(a));
  FldAct_SetAcmd(a, (u16)code);
}

static void SetAcmdDir(FieldPlayerGrid *g, u32 base, u32 dir, const char *stepName) {
  PortPlayer_SetAcmd(Actor(g), GetAcmdForDir(dir, base), stepName);
}

// Keeps the mover's own state and the core's move status in step. The balance, hop and fall states
// write moveState directly and leave the core status alone.
static void SetState(FieldPlayerGrid *g, u32 moveState, u32 coreStatus) {
  g->moveState = moveState;
  FieldPlayerCore_SetMoveStatus(g->core, coreStatus);
}

// The cell one along dir from the actor's world position.
static VEC_Vec PosInDir(FieldActor *a, u32 dir) {
  VEC_Vec pos;
  CopyActorWPos(a, &pos);
  ExpandVecInGridDir(dir, &pos, 1 << GRID_SHIFT);
  return pos;
}

static u32 GetTileInDir(FieldPlayerGrid *g, u32 dir) {
  FieldActor *a = Actor(g);
  VEC_Vec pos;
  // NO_DIR asks for the player's own cell and must not reach the direction step.
  if (dir == NO_DIR) CopyActorWPos(a, &pos);
  else pos = PosInDir(a, dir);
  u32 tile;
  return GetTileTypeAtPosByActor(a, &pos, &tile) ? tile : (u32)NO_TILE;
}

// Returns the collision bits and also hands back the tile ahead, because callers need its class to
// tell a ledge or water from a plain wall. The tile is NO_TILE when the map gives none, so test
// for that before taking its class.
static u32 PlayerMoveCollCheck(FieldPlayerGrid *g, FieldActor *a, u32 dir, u32 *tile) {
  u32 bits = ActorRouteCollCheckOneTileInDir(a, dir);
  const VEC_Vec pos = PosInDir(a, dir);
  if (!GetTileTypeAtPosByActor(a, &pos, tile)) *tile = NO_TILE;
  // A hole a pushed boulder fills is walked over.
  if ((bits & ACTOR_COLL_TILES) && *tile != NO_TILE && MapTile_IsStrengthHole(GetTileClass(*tile)) &&
      IsSavedStrengthRockAtPos(GetActorMModelSystem(a), &pos))
    bits &= ~(u32)ACTOR_COLL_TILES;
  return bits;
}

static u32 PlayerMoveCollCheckCatwalk(FieldPlayerGrid *g, FieldActor *a, u32 dir, u32 *tile) {
  u32 bits = PlayerMoveCollCheck(g, a, dir, tile);
  // Added beside the other bits rather than replacing them. COLL_CATWALK alone means a free
  // catwalk cell, while COLL_CATWALK with another bit means an occupied or blocked one.
  if (*tile != NO_TILE && IsCatwalk(GetTileClass(*tile))) bits |= COLL_CATWALK;
  return bits;
}

// Gives the one direction in which a ledge may be jumped. A ledge facing down jumps when down is
// held; any other direction does not match and ends in a bump if the tile blocks.
static u32 LedgeDir(u32 tile) {
  const u32 cls = GetTileClass(tile);
  if (MapTile_IsLedgeU(cls)) return DIR_UP;
  if (MapTile_IsLedgeD(cls)) return DIR_DOWN;
  if (MapTile_IsLedgeL(cls)) return DIR_LEFT;
  if (MapTile_IsLedgeR(cls)) return DIR_RIGHT;
  return NO_DIR;
}

static BOOL IsWater(u32 tile) { return (GetTileFlags(tile) & TILE_FLAG_WATER) != 0; }

// 1 rising, 2 falling, 0 level or no ground.
static u32 CompareHeightChange(FieldPlayerGrid *g, u32 dir) {
  // Compares the ground one cell ahead with the player's present height, with no tolerance.
  // UpdateStep uses the rising result to pick a slower step; falling ground leaves the speed
  // alone.
  FieldActor *a = Actor(g);
  const VEC_Vec pos = PosInDir(a, dir);
  FX_fx32 h;
  if (!GetHeightFromMap(a, &pos, &h)) return 0;
  const FX_fx32 y = GetActorPosY(a);
  return h > y ? 1 : h < y ? 2 : 0;
}

static BOOL GroundAtOrAbove(FieldActor *a, FX_fx32 *ground) {
  VEC_Vec pos;
  CopyActorWPos(a, &pos);
  GetHeightFromMap(a, &pos, ground);
  // Equality has to count as landed, since UpdateFall puts the player exactly on the ground in its
  // last step.
  return *ground >= pos.y;
}

// ---------------------------------------------------------------- catwalk balance

static void ResetCatwalkBalance(FieldPlayerGrid *g) {
  // Clears GF_EXITING as well as the balance state, so code that goes on to a hop must set that
  // flag after this call, not before.
  g->balanceFrames = 0;
  g->balanceResync = 0;
  ClearFlag(g, GF_EXITING | GF_BALANCING);
  FieldPlayerCore_InitModel(g->core);
}

// Leaves balanceFrames untouched on purpose of the count: a balance interrupted with its count
// kept goes on from there.
static void BeginCatwalkBalance(FieldPlayerGrid *g) {
  SetFlag(g, GF_BALANCING);
  FieldPlayerCore_SetFormSlotModel(g->core, 7);
}

// Looks for an open side, starting with the facing and following the table. It passes over cells
// without a tile, further catwalk and blocking tiles, and gives up with NO_DIR after DIR_COUNT
// tries.
static u32 CalcCatwalkFallDir(FieldPlayerGrid *g) {
  u32 dir = Facing(g);
  for (u32 i = 0; i < DIR_COUNT && dir < DIR_COUNT; i++) {
    const u32 tile = GetTileInDir(g, dir);
    if (tile != NO_TILE && !IsCatwalk(GetTileClass(tile)) && !MapTile_BlocksCollision(tile)) return dir;
    dir = CATWALK_FALL_DIR_NEXT[dir];
  }
  return NO_DIR;
}

// ---------------------------------------------------------------- decisions

enum Table { ON_FOOT, BIKE, SURF };

// DecideStep and DecideIdle call each other. This ends because a step hands over when no direction
// is held, while idle hands back only when one is.
static u32 DecideStep(FieldPlayerGrid *g, const FrameInput &in, Table t);

static u32 DecideIdle(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  if (Busy(g)) return CMD_BUSY;
  if (in.dir == NO_DIR) return CMD_STOP;
  // A new direction normally costs a turn first. Running on foot goes straight to the step, so a
  // dash changes direction without a pause.
  if (in.dir == Facing(g) || (t == ON_FOOT && Running(in))) return DecideStep(g, in, t);
  return CMD_TURN;
}

static u32 DecideStep(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  if (Busy(g)) return CMD_BUSY;
  if (in.dir == NO_DIR) return DecideIdle(g, in, t);
  u32 tile;
  const u32 bits = PlayerMoveCollCheck(g, Actor(g), in.dir, &tile);
  if (tile == NO_TILE) return CMD_BUMP;
  // On water the cell ahead must be free and flagged as water. Land gives a bump here, so this
  // mover does not bring the player ashore by itself.
  if (t == SURF) return !bits && IsWater(tile) ? CMD_STEP : CMD_BUMP;
  // Must come before the free-cell test: a ledge reports a tile collision and would otherwise end
  // as a bump.
  if ((bits & ACTOR_COLL_TILES) && LedgeDir(tile) == in.dir) return CMD_JUMP;
  // Water stops both walking and cycling even when no collision bit is set. The bike is also
  // stopped by tiles that forbid cycling.
  if (!bits && !IsWater(tile) && (t != BIKE || !MapTile_IsBlocksCycling(GetTileClass(tile)))) return CMD_STEP;
  return CMD_BUMP;
}

// Once the turn is over, a held direction steps at once without comparing it with the facing. That
// is how holding a key turns and then walks.
static u32 DecideTurning(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  if (Busy(g)) return CMD_BUSY;
  if (in.dir == NO_DIR) return DecideIdle(g, in, t);
  return DecideStep(g, in, t);
}

static u32 DecideBraking(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  if (in.dir != NO_DIR && in.dir != Facing(g)) {
    // Has to precede DecideStep, which would find the bump command still running and return
    // CMD_BUSY. UpdateMovement lets this one case through its busy check.
    FldAct_FreeAcmd(Actor(g));  // a new direction ends the bump at once
    return DecideStep(g, in, t);
  }
  return DecideTurning(g, in, t);
}

static u32 DecideCatwalkStep(FieldPlayerGrid *g, const FrameInput &in);

// Runs while the player stands on the catwalk with no direction held. Any direction drops the
// count and is treated as a step straight away, with no turn first.
static u32 DecideCatwalkBalance(FieldPlayerGrid *g, const FrameInput &in) {
  if (in.dir != NO_DIR) {
    ResetCatwalkBalance(g);
    return DecideCatwalkStep(g, in);
  }
  if (!CheckFlag(g, GF_BALANCING)) BeginCatwalkBalance(g);
  // After an interruption that kept the count, the animation has to catch up with it. The request
  // stays set until the sync call succeeds.
  if (g->balanceResync && RailActorAnim_SyncFrameGroup(Actor(g), (u32)g->balanceFrames)) g->balanceResync = 0;
  // The test sees the count before it is raised: 0 to 58 keep balancing, and 59 on the sixtieth
  // call falls through to the hop.
  if (g->balanceFrames++ != BALANCE_FRAMES - 1) return CMD_BALANCE;
  // The sixtieth frame: the player loses balance.
  ResetCatwalkBalance(g);
  // Set after the reset, which would clear it. Without it the next update could leave the catwalk
  // rules in the middle of the hop.
  SetFlag(g, GF_EXITING);
  return CMD_HOP;
}

static u32 DecideCatwalkIdle(FieldPlayerGrid *g, const FrameInput &in) {
  if (Busy(g)) return CMD_BUSY;
  if (in.dir == NO_DIR) return DecideCatwalkBalance(g, in);
  if (in.dir == Facing(g)) return DecideCatwalkStep(g, in);
  return CMD_TURN;
}

static u32 DecideCatwalkStep(FieldPlayerGrid *g, const FrameInput &in) {
  if (Busy(g)) return CMD_BUSY;
  if (in.dir == NO_DIR) return DecideCatwalkIdle(g, in);
  u32 tile;
  const u32 bits = PlayerMoveCollCheckCatwalk(g, Actor(g), in.dir, &tile);
  if (tile == NO_TILE) return CMD_BUMP;
  // For a free catwalk cell nothing remains after masking, giving a step. An actor or other
  // obstacle leaves a bit behind and gives a bump.
  if (bits & COLL_CATWALK) return bits & ~(u32)COLL_CATWALK ? CMD_BUMP : CMD_STEP;
  // The cell ahead is off the catwalk. An open tile there makes the player hop down instead of
  // stepping.
  if (!MapTile_BlocksCollision(tile)) {
    SetFlag(g, GF_EXITING);
    return CMD_HOP;
  }
  return CMD_BUMP;
}

static u32 DecideCatwalk(FieldPlayerGrid *g, const FrameInput &in) {
  switch (g->moveState) {
  case MS_IDLE: return DecideCatwalkIdle(g, in);
  case MS_WALK: return DecideCatwalkStep(g, in);
  // Turning and bumping borrow the on-foot routines. With no direction held they end in CMD_STOP,
  // and the idle state that follows starts the balance.
  case MS_TURN: return DecideTurning(g, in, ON_FOOT);
  case MS_BRAKE: return DecideBraking(g, in, ON_FOOT);
  case MS_BALANCE: return DecideCatwalkBalance(g, in);
  case MS_HOP:
  // The hop command must finish before the player begins to drop.
  case MS_HOP_WAIT: return Busy(g) ? CMD_HOP_WAIT : CMD_FALL;
  case MS_FALL: {
    FX_fx32 ground;
    if (!GroundAtOrAbove(Actor(g), &ground)) return CMD_FALL;
    // Restores the height handling that UpdateHop switched off. GF_EXITING is cleared next so that
    // the following update picks its rules from the tile again.
    FieldPlayerGrid_SanitizeHeightMismatch(g);
    ClearFlag(g, GF_EXITING);
    return CMD_STOP;
  }
  default: return CMD_BUSY;
  }
}

static u32 DecideByTable(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  switch (g->moveState) {
  case MS_IDLE: return DecideIdle(g, in, t);
  case MS_WALK: return DecideStep(g, in, t);
  case MS_TURN: return DecideTurning(g, in, t);
  case MS_BRAKE: return DecideBraking(g, in, t);
  default: return CMD_BUSY;
  }
}

static u32 DecideCommand(FieldPlayerGrid *g, const FrameInput &in) {
  switch (FieldPlayerCore_GetExState(g->core)) {
  case PLAYER_EX_WALK: {
    const u32 under = GetCachedTileUnderActor(Actor(g));
    // The tile or the flag is enough. During a hop the player is over another tile, and the
    // on-foot table would answer its state with CMD_BUSY and leave the fall undone.
    if (MapTile_IsCatwalkBody_(GetTileClass(under)) || CheckFlag(g, GF_EXITING)) return DecideCatwalk(g, in);
    return DecideByTable(g, in, ON_FOOT);
  }
  case PLAYER_EX_CYCLE: return DecideByTable(g, in, BIKE);
  case PLAYER_EX_SURF:
  case PLAYER_EX_DIVE: return DecideByTable(g, in, SURF);
  default: return CMD_BUSY;
  }
}

// ---------------------------------------------------------------- updates

// The step names of the update routines: idle, move, turn, brake, jump.
static const char *StepName(u32 t, u32 slot) {
  // Packs table and slot into one number, eight slots per table, so BIKE with slot 1 is 9. Surfing
  // has no jump name, and UpdateCore drops that command before asking.
  switch (t * 8 + slot) {
  case ON_FOOT * 8 + 0: return "FieldPlayerGrid_UpdateNormalIdle";
  case ON_FOOT * 8 + 1: return "FieldPlayerGrid_UpdateNormalMove";
  case ON_FOOT * 8 + 2: return "FieldPlayerGrid_UpdateNormalTurn";
  case ON_FOOT * 8 + 3: return "FieldPlayerGrid_UpdateNormalBrake";
  case ON_FOOT * 8 + 4: return "FieldPlayerGrid_UpdateNormalJump";
  case BIKE * 8 + 0: return "FieldPlayerGrid_UpdateBikeIdle";
  case BIKE * 8 + 1: return "FieldPlayerGrid_UpdateBikeMove";
  case BIKE * 8 + 2: return "FieldPlayerGrid_UpdateBikeTurn";
  case BIKE * 8 + 3: return "FieldPlayerGrid_UpdateBikeBrake";
  case BIKE * 8 + 4: return "FieldPlayerGrid_UpdateBikeJump";
  case SURF * 8 + 0: return "FieldPlayerGrid_UpdateSurfIdle";
  case SURF * 8 + 1: return "FieldPlayerGrid_UpdateSurfMove";
  case SURF * 8 + 2: return "FieldPlayerGrid_UpdateSurfTurn";
  default: return "FieldPlayerGrid_UpdateSurfBrake";
  }
}

// Tests the player's own position together with the push direction. A warp found this way keeps
// the bump silent.
static BOOL CheckWarpAtHitWall(FieldPlayerGrid *g, u32 dir) {
  VEC_Vec pos;
  CopyActorWPos(Actor(g), &pos);
  GameData *gd = GSYS_GetGameData(FieldPlayerCore_GetGameSystem(g->core));
  return GetWarpIDByPlayerPos(GameData_GetEventData(gd), &pos, dir) != WARP_ID_NONE;
}

// A step command comes with a valid direction, because the decisions send NO_DIR elsewhere. The
// base code is settled from form, speed and slope before the direction is applied.
static void UpdateStep(FieldPlayerGrid *g, const FrameInput &in, Table t) {
  FieldActor *a = Actor(g);
  const BOOL rising = CompareHeightChange(g, in.dir) == 1;
  u32 base;
  if (t == ON_FOOT) {
    base = AC_WALK_8F;
    if (Running(in)) {
      SetFlag(g, GF_RUNNING);
      base = AC_DASH_4F;
    }
    // Rising ground swaps the 8-frame walk for the 12-frame one and the 4-frame dash for the
    // 6-frame one.
    if (rising) base = base == AC_WALK_8F ? AC_WALK_12F : AC_DASH_6F;
  } else if (t == BIKE) {
    base = AC_WALK_2F;
    // Tests the tile being left, not the one ahead. Its slow step is kept on rising ground too,
    // since the slope change applies to AC_WALK_2F alone.
    if (MapTile_IsDeepSand(GetTileClass(GetCachedTileUnderActor(a)))) {
      base = AC_WALK_16F_FAST;
      FldeffDust_Start(a, Field_GetFieldEffects(g->field));
    }
    if (rising && base == AC_WALK_2F) base = AC_WALK_4F;
  } else {
    base = AC_WALK_4F;
  }
  SetAcmdDir(g, base, in.dir, StepName(t, 1));
  SetState(g, MS_WALK, PLAYER_MOVE_MOVING);
}

static void UpdateHop(FieldPlayerGrid *g, const FrameInput &in) {
  FieldActor *a = Actor(g);
  // A held direction wins. Losing balance arrives here with no direction, so an open side has to
  // be searched for.
  u32 dir = in.dir != NO_DIR ? in.dir : CalcCatwalkFallDir(g);
  // No open side found: the hop goes the way the player faces.
  if (dir == NO_DIR) dir = Facing(g);
  SetAcmdDir(g, AC_HOP_1, dir, "FieldPlayerGrid_UpdateNormalCatwalkExit");
  // Keeps the map height from being applied during the hop, so the drop can be played out by
  // UpdateFall. FieldPlayerGrid_SanitizeHeightMismatch turns it back on after landing.
  FldAct_SetHeightCalcDisabled(a, 1);
  FldAct_SetLandingDustDisabled(a, 1);
  SetActorMovementFlag(a, MV_HOPPING);
  g->moveState = MS_HOP;
}

static void UpdateFall(FieldPlayerGrid *g) {
  FieldActor *a = Actor(g);
  VEC_Vec pos;
  CopyActorWPos(a, &pos);
  FX_fx32 ground;
  GetHeightFromMap(a, &pos, &ground);
  if (pos.y <= ground) return;
  pos.y -= FALL_STEP;
  // Clamps the last step to the ground. From 0x12000 above it, the height goes to 0xA000, then
  // 0x2000, and the third step would pass below and is set to the ground.
  if (pos.y <= ground) {
    pos.y = ground;
    ClearActorMovementFlag(a, MV_HOPPING);
    g->verticalMoveOnly = 1;
  }
  // The state is still MS_FALL after the clamp. The next decision sees the player on the ground
  // and finishes the landing.
  SetActorWPosValue(a, &pos);
  g->moveState = MS_FALL;
}

static void UpdateCore(FieldPlayerGrid *g, u32 cmd, const FrameInput &in, Table t) {
  const u32 facing = Facing(g);
  switch (cmd) {
  case CMD_STOP:
    // A direction can be held here when a fall has just ended; the player then lands facing it.
    // Otherwise the present facing is kept.
    SetAcmdDir(g, AC_FACE, in.dir != NO_DIR ? in.dir : facing, StepName(t, 0));
    SetState(g, MS_IDLE, PLAYER_MOVE_STAND);
    break;
  case CMD_STEP: UpdateStep(g, in, t); break;
  case CMD_TURN:
    SetAcmdDir(g, AC_TURN_4F, in.dir, StepName(t, 2));
    SetState(g, MS_TURN, PLAYER_MOVE_TURNING);
    break;
  case CMD_BUMP:
    SetAcmdDir(g, AC_BUMP_16F, in.dir, StepName(t, 3));
    SetState(g, MS_BRAKE, PLAYER_MOVE_STAND);
    // The bump sound is left out when the push meets a warp or a ride ahead in the gym with this
    // gimmick.
    if (!CheckWarpAtHitWall(g, in.dir) &&
        !(Field_CheckGimmickID(g->field, GIMMICK_INSECT_GYM) &&
          GymInsect_IsRideAhead(Field_GetGameSystem(g->field), in.dir)))
      QJL_SndSEPlay(SE_BUMP);
    break;
  case CMD_JUMP:
    if (t == SURF) break;
    SetAcmdDir(g, AC_JUMP_2, in.dir, StepName(t, 4));
    // A jump counts as walking, so the next decision comes from DecideStep and movement can go on
    // without a stop.
    SetState(g, MS_WALK, PLAYER_MOVE_MOVING);
    QJL_SndSEPlay(SE_LEDGE);
    break;
  case CMD_BALANCE:
    if (t == ON_FOOT) g->moveState = MS_BALANCE;
    break;
  case CMD_HOP:
    if (t == ON_FOOT) UpdateHop(g, in);
    break;
  case CMD_HOP_WAIT:
    if (t == ON_FOOT) g->moveState = MS_HOP_WAIT;
    break;
  case CMD_FALL:
    if (t == ON_FOOT) UpdateFall(g);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- step sounds

static BOOL PlaySFXByTile(FieldPlayerGrid *g, u32 layer, const VEC_Vec *pos, u32 season) {
  // Walking has no interval: its count is cleared here and a matching sound plays on each step.
  // Running and cycling use their own columns.
  const u32 mode = FieldPlayerCore_GetExState(g->core) == PLAYER_EX_CYCLE ? 2 : CheckFlag(g, GF_RUNNING) ? 1 : 0;
  if (mode == 0) {
    g->lastStepSound = SE_NONE;
    g->stepSoundCounter = 0;
  }
  u32 tile;
  if (!GetTileTypeAtPosByActor(Actor(g), pos, &tile)) return FALSE;
  u32 sound = SE_NONE;
  s32 interval = 0;
  BOOL found = FALSE;
  const TileFlagSfx *flags = layer == 0 ? TILE_FLAG_SFX_LAY0 : TILE_FLAG_SFX_LAY1;
  const u32 flagRows = layer == 0 ? 1 : 2;
  for (u32 i = 0; i < flagRows && flags[i].mask && !found; i++) {
    if (!(flags[i].mask & GetTileFlags(tile))) continue;
    found = TRUE;
    sound = flags[i].sound;
    interval = mode == 1 ? flags[i].runInterval : mode == 2 ? flags[i].cycleInterval : 0;
  }
  for (u32 i = 0; layer == 1 && !found && i < TILE_CLASS_SFX_ROWS; i++) {
    const TileClassSfx &r = TILE_CLASS_SFX_LAY1[i];
    if (!TileClassSfxTest(i, GetTileClass(tile)) || (r.season != SEASON_ANY && r.season != season)) continue;
    found = TRUE;
    sound = r.sound;
    interval = mode == 1 ? r.runInterval : mode == 2 ? r.cycleInterval : 0;
  }
  if (!found) {
    // A miss on layer 0 leaves the count alone because the layer 1 lookup that follows still needs
    // it.
    if (layer == 1) g->stepSoundCounter = 0;
    return FALSE;
  }
  if (mode != 0) {
    // With an interval of 2, the first step plays and leaves the count at 1. The second is muted
    // since 1 is below 2, and the third plays again. A different sound starts its count afresh.
    if (sound != g->lastStepSound) g->stepSoundCounter = 0;
    if (g->stepSoundCounter != 0 && (s32)g->stepSoundCounter < interval) sound = SE_NONE;
    else if ((s32)g->stepSoundCounter >= interval) g->stepSoundCounter = 0;
    g->lastStepSound = (u16)sound;
    g->stepSoundCounter++;
  }
  // FALSE means either no row or a muted step, so the caller goes on to the next layer in both
  // cases.
  if (sound == SE_NONE) return FALSE;
  QJL_SndSEPlay((u16)sound);
  return TRUE;
}

static void UpdateTileSFX(FieldPlayerGrid *g, u32 cmd, u32 dir) {
  if (cmd != CMD_STEP) {
    g->lastStepSound = SE_NONE;
    g->stepSoundCounter = 0;
    return;
  }
  FieldActor *a = Actor(g);
  VEC_Vec pos;
  CopyActorWPos(a, &pos);
  const u32 season = GameSystem_GetSeason(FieldPlayerCore_GetGameSystem(g->core));
  // The player's own position is tried first and wins if it sounds. The cell ahead is looked up
  // with the class table otherwise.
  if (PlaySFXByTile(g, 0, &pos, season)) return;
  const VEC_Vec ahead = PosInDir(a, dir);
  PlaySFXByTile(g, 1, &ahead, season);
}

// ---------------------------------------------------------------- sliding

static u32 GetConstMoveType(FieldPlayerGrid *g) {
  const u32 under = GetCachedTileUnderActor(Actor(g));
  return IsTileSlidingIce(GetTileClass(under)) && !CheckFlag(g, GF_END_SPOT) ? 1 : 0;
}

static BOOL ConstMoveUpdate_NONE(FieldPlayerGrid *g) {
  FieldPlayerGrid_StopForcedMove(g);
  return FALSE;
}

static BOOL ConstMoveUpdate_STRAIGHT(FieldPlayerGrid *g) {
  FieldActor *a = Actor(g);
  // Follows the motion so far, not the keys or the facing, which is what carries the player on
  // without input.
  const u32 dir = (u32)GetActorMotionDir(a);
  u32 tile;
  if (PlayerMoveCollCheck(g, a, dir, &tile)) {
    FieldPlayerGrid_StopForcedMove(g);
    // Without this flag the next update would try the same blocked slide again. Returning FALSE
    // lets the keys decide in this very update.
    SetFlag(g, GF_END_SPOT);
    FieldPlayerCore_SetMoveStatus(g->core, PLAYER_MOVE_STAND);
    return FALSE;
  }
  SetFlag(g, GF_SLIDING);
  SetAcmdDir(g, AC_WALK_4F, dir, "FieldPlayerGrid_ConstMoveUpdate_STRAIGHT");
  SetActorFlag(a, ACTOR_SLIDE_FLAGS);
  SetState(g, MS_WALK, PLAYER_MOVE_MOVING);
  return TRUE;
}

// ---------------------------------------------------------------- interface

FieldPlayerGrid *FieldPlayerGrid_Create(FieldPlayerCore *core, HeapID heap) {
  // The fields not assigned below rely on starting as zero, which makes moveState MS_IDLE and the
  // counters empty.
  FieldPlayerGrid *g = (FieldPlayerGrid *)QJL_HeapAlloc(heap, sizeof(FieldPlayerGrid), TRUE);
  g->core = core;
  g->field = FieldPlayerCore_GetField(core);
  g->lastStepSound = SE_NONE;
  SetFlag(g, GF_END_SPOT);  // placed on ice, the player does not slide
  // The ride effect is made again after a map load.
  const u32 ex = FieldPlayerCore_GetExState(core);
  if (ex == PLAYER_EX_SURF || ex == PLAYER_EX_DIVE) {
    FieldPlayerCore_SetSpecialSeq(core, ex == PLAYER_EX_SURF ? PLAYER_SEQ_SURF : PLAYER_SEQ_DIVE);
    FieldPlayerCore_FinishFormChange(core);
  }
  return g;
}

void FieldPlayerGrid_Free(FieldPlayerGrid *g) { QJL_HeapFree(g); }

void FieldPlayerGrid_UpdateMovement(FieldPlayerGrid *g, u32 pressed, u32 held, BOOL runningShoes) {
  FrameInput in{pressed, held, FieldPlayerCore_GetMoveDirByKey(g->core, held), runningShoes ? 1u : 0u};
  // While a command runs nothing is decided, except that a bump may be broken off by holding
  // another direction than the facing.
  if (Busy(g) && !(g->moveState == MS_BRAKE && in.dir != NO_DIR && in.dir != Facing(g))) return;
  FieldPlayerCore_StepFormChange(g->core);
  // Forced movement comes before the keys. A slide that starts has already issued its command, so
  // the rest of the update is skipped.
  const BOOL sliding = GetConstMoveType(g) ? ConstMoveUpdate_STRAIGHT(g) : ConstMoveUpdate_NONE(g);
  if (sliding) return;
  ClearFlag(g, GF_SLIDING);
  const u32 cmd = DecideCommand(g, in);
  g->lastCommand = cmd;
  FieldPlayerCore_CalcSeparateKeyDirs(g->core, held);
  ClearFlag(g, GF_RUNNING);
  // Leaving the spot by a chosen step allows ice to slide the player again.
  if (cmd == CMD_STEP) ClearFlag(g, GF_END_SPOT);
  g->verticalMoveOnly = 0;
  switch (FieldPlayerCore_GetExState(g->core)) {
  case PLAYER_EX_WALK: UpdateCore(g, cmd, in, ON_FOOT); break;
  case PLAYER_EX_CYCLE: UpdateCore(g, cmd, in, BIKE); break;
  case PLAYER_EX_SURF:
  case PLAYER_EX_DIVE: UpdateCore(g, cmd, in, SURF); break;
  default: break;
  }
  UpdateTileSFX(g, cmd, in.dir);
}

BOOL FieldPlayerGrid_IsBraking(FieldPlayerGrid *g) { return g->moveState == MS_BRAKE; }

// Stops the running command and resets facing and drawing, but leaves moveState as it was. The
// next decision then starts from the turn or bump state with no command in the way.
static void Brake(FieldPlayerGrid *g) {
  FieldActor *a = Actor(g);
  FldAct_FreeAcmd(a);
  CheckSetActorFaceDir(a, GetActorFaceDir(a));
  FldAct_SetDrawStatus(a, 0);
  FieldPlayerCore_SetMoveStatus(g->core, PLAYER_MOVE_STAND);
}

void FieldPlayerGrid_ForceBrake(FieldPlayerGrid *g) {
  if (g->moveState == MS_BRAKE) Brake(g);
}

// A step in progress is left to finish and reported as FALSE; the other states return TRUE, with a
// turn or bump cut short first.
BOOL FieldPlayerGrid_StopTurnOrBlocked(FieldPlayerGrid *g) {
  if (g->moveState == MS_WALK) return FALSE;
  if (g->moveState == MS_TURN || g->moveState == MS_BRAKE) Brake(g);
  return TRUE;
}

u32 FieldPlayerGrid_GetMoveDirContType(FieldPlayerGrid *g, u32 dir) {
  if (dir == NO_DIR) return 0;
  // 1 means the direction can be taken at once, 2 that a turn comes first. Standing and facing up,
  // holding left gives 2; in the middle of a walk it gives 1.
  return dir == Facing(g) || g->moveState == MS_WALK || g->moveState == MS_BRAKE ? 1 : 2;
}

BOOL FieldPlayerGrid_IsConstMoving(FieldPlayerGrid *g) { return GetConstMoveType(g) != 0; }

void FieldPlayerGrid_StopForcedMove(FieldPlayerGrid *g) {
  // Runs on each update without a slide, so the guard keeps it from clearing actor flags that this
  // mover did not set.
  if (!CheckFlag(g, GF_SLIDING)) return;
  ClearActorFlag(Actor(g), ACTOR_SLIDE_FLAGS);
  ClearFlag(g, GF_SLIDING);
}

BOOL FieldPlayerGrid_IsCatwalkExiting(FieldPlayerGrid *g) { return CheckFlag(g, GF_EXITING); }

void FieldPlayerGrid_SanitizeHeightMismatch(FieldPlayerGrid *g) {
  FieldActor *a = Actor(g);
  // Height calculation goes back on before the height is recalculated. The grid height is then
  // taken from the new value, the terrain cache is refreshed, and the starting position is set
  // last from the corrected one.
  FldAct_SetHeightCalcDisabled(a, 0);
  FldAct_SetLandingDustDisabled(a, 0);
  SetActorMovementFlag(a, MV_LANDED);
  CheckRecalcActorY(a);
  SetActorGPosY(a, WorldToGrid(GetActorPosY(a)));
  FldAct_CacheTerrainInfo(a);
  SetActorInitialGPosToNowGPos(a);
}

void FieldPlayerGrid_InterruptCatwalkBalance(FieldPlayerGrid *g, BOOL keepCount) {
  if (!CheckFlag(g, GF_BALANCING)) return;
  // Saved first because the reset zeroes it. With keepCount equal to 1, a balance stopped at 20
  // resumes at 20 and asks for the animation to be matched.
  const s16 count = g->balanceFrames;
  ResetCatwalkBalance(g);
  if (keepCount == 1) {
    g->balanceFrames = count;
    g->balanceResync = 1;
  }
}

u32 FieldPlayerGrid_GetVerticalMoveOnlyFlag(FieldPlayerGrid *g) { return g->verticalMoveOnly; }
void FieldPlayerGrid_SetVerticalMoveOnlyFlag(FieldPlayerGrid *g) { g->verticalMoveOnly = 1; }
FieldActor *FieldPlayerGrid_GetPlayerActor(FieldPlayerGrid *g) { return Actor(g); }
FieldPlayerCore *FieldPlayerGrid_GetPlayerCore(FieldPlayerGrid *g) { return g->core; }
BOOL FieldPlayerGrid_IsAcmdFinished(FieldPlayerGrid *g) { return FieldPlayerCore_IsAcmdFinished(g->core); }

} // namespace QZ_NS
