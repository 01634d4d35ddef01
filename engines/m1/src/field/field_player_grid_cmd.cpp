// The grid player's commands carried out: each becomes an action command on
// the player's actor through the speed hook, with the controller's next
// state and move status; before any decision a slide on ice may take over;
// and each step plays the footstep sound of its tiles.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/event_data.h"
#include "m1/actor_terrain_effect.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player_core.h"
#include "m1/field_player_grid.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_tile.h"
#include "m1/snd.h"

namespace QZ_NS {

QZ_MACHDATA TileFlagSfx TILE_FLAG_SFX_LAY0[1];
// Rows are read from the top until a mask of 0 or the end of the table, and the first row sharing
// a flag with the tile wins.
QZ_MACHDATA TileFlagSfx TILE_FLAG_SFX_LAY1[PLAYER_GRID_TILE_SFX_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_FLAG_SFX_LAY0", TILE_FLAG_SFX_LAY0, "u32*2,s16*2")
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_FLAG_SFX_LAY1", TILE_FLAG_SFX_LAY1, "u32*2,s16*2")
QZ_MACHDATA TileClassSfx TILE_CLASS_SFX_LAY0[1];
// Order matters, as the first class that passes in the current season wins: deep sand stands
// before the general sand test. The null test in the last row ends the scan.
QZ_MACHDATA TileClassSfx TILE_CLASS_SFX_LAY1[PLAYER_GRID_CLASS_SFX_ROWS] = {
    {MapTile_IsReallyTallGrass, 0, 0, 0, 0, {}}, {MapTile_IsSnow, 0, 0, 0, 0, {}},
    {MapTile_IsSnowNoCycling, 0, 0, 0, 0, {}},  {MapTile_IsSplashWater, 0, 0, 0, 0, {}},
    {MapTile_IsRippleWater, 0, 0, 0, 0, {}},    {MapTile_IsSwamp, 0, 0, 0, 0, {}},
    {MapTile_IsDeepSand, 0, 0, 0, 0, {}},       {MapTile_IsAnySand, 0, 0, 0, 0, {}},
    {MapTile_IsPuddle, 0, 0, 0, 0, {}},         {MapTile_IsMud, 0, 0, 0, 0, {}},
    {nullptr, 0, 0, 0, 0, {}},
};
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_CLASS_SFX_LAY0", TILE_CLASS_SFX_LAY0, "ptr,u16,s8*2,u8*4")
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_TILE_CLASS_SFX_LAY1", TILE_CLASS_SFX_LAY1, "ptr,u16,s8*2,u8*4")
QZ_MACHDATA u16 CATWALK_FALL_DIR_NEXT[4];
QZ_ASSET(QZ_GAME_CODE, "field_player_grid_CATWALK_FALL_DIR_NEXT", CATWALK_FALL_DIR_NEXT, "u16")

QZ_MACHDATA PlayerGridConstMoveFunc FIELD_PLAYER_GRID_CONST_MOVE_FUNCS[2] = {
    FieldPlayerGrid_ConstMoveUpdate_NONE, FieldPlayerGrid_ConstMoveUpdate_STRAIGHT};

namespace {

// Each BASE_ value is the first of four commands, one for each direction. The runs 12, 16, 76, 88,
// 163 and 167 are also written as plain numbers in the speed hook, so the two places must agree.
enum : u32 {
  BASE_FACE = 0, BASE_WALK_16 = 8, BASE_WALK_8 = 12, BASE_WALK_4 = 16, BASE_WALK_2 = 20, BASE_SPOT_16 = 28,
  BASE_SPOT_4 = 36, BASE_JUMP_1 = 52, BASE_JUMP_2 = 56, BASE_WALK_6 = 76, BASE_DASH = 88, BASE_SAND_CYCLE = 155,
  BASE_DASH_UPHILL = 163, BASE_WALK_UPHILL = 167,
  SEASON_ANY = 4, FALL_STEP = 0x8000, SLIDE_FLAGS = FLDACT_FACE_LOCKED | FLDACT_ANIME_PAUSED,
};

using Input = FieldPlayerGridInput;

FldActor *ActorOf(FieldPlayerGrid *g) { return FieldPlayerCore_GetActor(g->core); }
u32 FaceOf(FieldPlayerGrid *g) { return (u32)GetActorFaceDir(ActorOf(g)); }
// The facing direction stands in when no key is held, because a command needs a real direction.
u32 DirOrFace(FieldPlayerGrid *g, const Input *in) { return in->dir != GRID_DIR_NONE ? in->dir : FaceOf(g); }
BOOL Dashing(const Input *in) { return (in->runningShoes & 1) && (in->keysHeld & PAD_KEY_B); }

// The name decides which speed setting the hook applies. It is a fixed string, not the name of the
// helper that runs, and must match the hook's spelling.
void Give(FieldPlayerGrid *g, u32 base, u32 dir, const char *name) {
  PortPlayer_SetAcmd(ActorOf(g), GetAcmdForDir(dir, base), name);
}

// A negative moveStatus changes the controller's state and leaves the core's move status as it
// was.
void Enter(FieldPlayerGrid *g, u32 state, s32 moveStatus) {
  g->state = state;
  if (moveStatus >= 0) FieldPlayerCore_SetMoveStatus(g->core, (u32)moveStatus);
}

u32 UnderClass(FieldPlayerGrid *g) {
  u32 tile = 0;
  return FieldPlayerGrid_GetTileInDir(g, GRID_DIR_NONE, &tile) ? (u32)GetTileClass(tile) : (u32)TILE_CLASS_INVALID;
}

// The direction can be set here although the command is idle: landing from a catwalk ignores the
// keys, and a held key then turns the player at once.
void Idle(FieldPlayerGrid *g, const Input *in, const char *name) {
  Give(g, BASE_FACE, DirOrFace(g, in), name);
  Enter(g, PGS_IDLE, PLAYER_MOVE_STOPPED);
}

void Turn(FieldPlayerGrid *g, const Input *in, const char *name) {
  Give(g, BASE_SPOT_4, in->dir, name);
  Enter(g, PGS_TURNING, PLAYER_MOVE_TURNING);
}

// A wall in front of a door warp facing the same way makes no bump.
void Brake(FieldPlayerGrid *g, const Input *in, const char *name) {
  // The bump is an ordinary action command, so the player counts as busy while it plays, and
  // CheckAllowUpdate lets a different direction through.
  Give(g, BASE_SPOT_16, in->dir, name);
  Enter(g, PGS_BRAKING, PLAYER_MOVE_STOPPED);
  if (!FieldPlayerGrid_CheckWarpAtHitWall(g, in->dir)) QJL_SndSEPlay(PLAYER_GRID_SE_BUMP);
}

void Jump(FieldPlayerGrid *g, const Input *in, const char *name) {
  Give(g, BASE_JUMP_2, in->dir, name);
  Enter(g, PGS_MOVING, PLAYER_MOVE_WALKING);
  QJL_SndSEPlay(PLAYER_GRID_SE_JUMP);
}

// Picks the base in two stages: first by the way of moving, then a slower form if the next tile is
// higher. Walking through walls takes the fastest base and skips the height test.
void NormalMove(FieldPlayerGrid *g, const Input *in) {
  u32 base = BASE_WALK_8;
  BOOL uphillChange = TRUE;
  if (in->walkThrough) {
    base = BASE_WALK_2;
    uphillChange = FALSE;
  } else if (Dashing(in) && FieldPlayerCore_CheckFormModel(g->core)) {
    base = BASE_DASH;
    // Set here and read later in the same update by the footstep code, which spaces the sounds of
    // a running player differently.
    FieldPlayerGrid_SetFlag(g, PLAYER_GRID_RUNNING);
    // A tile that forbids running turns the dash back into a walk, and the flag is taken back so
    // the sounds are those of walking. The height test is skipped in this case.
    if (MapTile_IsNoRunning(UnderClass(g))) {
      base = BASE_WALK_8;
      FieldPlayerGrid_ClearFlag(g, PLAYER_GRID_RUNNING);
      uphillChange = FALSE;
    }
  } else if (Dashing(in)) {
    // Dash keys without the matching form model still give a fast step, but not the running flag,
    // so its sounds follow the walking rule.
    base = BASE_WALK_4;
  }
  // Level bases map to uphill ones: 12 becomes 167, 16 becomes 76, 88 becomes 163. A run up a
  // slope thus ends as 163 to 166, which the hook still treats as running. Going downhill changes
  // nothing.
  if (uphillChange && FieldPlayerGrid_CompareHeightChange(g, in->dir) == 1)
    base = base == BASE_WALK_8 ? BASE_WALK_UPHILL : base == BASE_WALK_4 ? BASE_WALK_6 : base == BASE_DASH ? BASE_DASH_UPHILL : base;
  Give(g, base, in->dir, "FieldPlayerGrid_UpdateNormalMove");
  Enter(g, PGS_MOVING, PLAYER_MOVE_WALKING);
}

void BikeMove(FieldPlayerGrid *g, const Input *in) {
  u32 base = BASE_WALK_2;
  if (!in->walkThrough) {
    if (MapTile_IsDeepSand(UnderClass(g))) {
      base = BASE_SAND_CYCLE;
      FldeffDust_Start(ActorOf(g), Field_GetFieldEffects(g->field));
    }
    // Tested only for the normal bike step, so deep sand keeps its own base uphill. Otherwise a
    // climb changes the base from 20 to 16.
    if (base == BASE_WALK_2 && FieldPlayerGrid_CompareHeightChange(g, in->dir) == 1) base = BASE_WALK_4;
  }
  Give(g, base, in->dir, "FieldPlayerGrid_UpdateBikeMove");
  Enter(g, PGS_MOVING, PLAYER_MOVE_WALKING);
}

// The exit jump has no acmd for "no side free": it jumps the facing way.
void CatwalkExit(FieldPlayerGrid *g, const Input *in) {
  FldActor *a = ActorOf(g);
  u32 dir = in->dir;
  // No direction means the balance was lost and not that the player chose to leave, so a free side
  // is looked for.
  if (dir == GRID_DIR_NONE) dir = FieldPlayerGrid_CalcCatwalkFallDir(g);
  if (dir == GRID_DIR_NONE) dir = FaceOf(g);
  Give(g, BASE_JUMP_1, dir, "FieldPlayerGrid_UpdateNormalCatwalkExit");
  // The move status is left as it was; only the controller's state records the jump.
  Enter(g, PGS_EXIT_JUMP, -1);
  // Height calculation and landing dust stay off through the jump and the fall.
  // SanitizeHeightMismatch turns both on again at the end.
  FldAct_SetHeightCalcDisabled(a, TRUE);
  FldAct_SetLandingDustDisabled(a, TRUE);
  SetActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
}

// An exit jump that ends with the actor not above the ground counts as
// landed, so the controller leaves the exit states.
void Fall(FieldPlayerGrid *g) {
  FldActor *a = ActorOf(g);
  FX_fx32 h = 0;
  GetHeightFromMap(a, GetMModelWPosPtr(a), &h);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  if (p.y <= h) {
    ClearActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
    g->landed = 1;
    g->state = PGS_FALLING;
    return;
  }
  // One step is 0x8000, half a tile or 8 units. From 0xC000 above ground at 0 the player goes to
  // 0x4000, and the next step would pass the ground, so it is held at 0.
  p.y -= FALL_STEP;
  if (p.y < h) {
    p.y = h;
    ClearActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
    g->landed = 1;
  }
  SetActorWPosValue(a, &p);
  g->state = PGS_FALLING;
}

}  // namespace

void FieldPlayerGrid_UpdateNormal(FieldPlayerGrid *grid, u32 command, const Input *in) {
  switch (command) {
    case PGC_IDLE: Idle(grid, in, "FieldPlayerGrid_UpdateNormalIdle"); break;
    case PGC_MOVE: NormalMove(grid, in); break;
    case PGC_TURN: Turn(grid, in, "FieldPlayerGrid_UpdateNormalTurn"); break;
    case PGC_BRAKE: Brake(grid, in, "FieldPlayerGrid_UpdateNormalBrake"); break;
    case PGC_JUMP: Jump(grid, in, "FieldPlayerGrid_UpdateNormalJump"); break;
    // Only the state changes here. With no command started, updates keep coming and the balance
    // count can go on.
    case PGC_BALANCE: grid->state = PGS_BALANCING; break;
    case PGC_EXIT: CatwalkExit(grid, in); break;
    case PGC_EXIT_WAIT: grid->state = PGS_EXIT_WAIT; break;
    case PGC_FALL: Fall(grid); break;
    default: break;
  }
}

// The catwalk commands are missing because the bike decisions do not produce them.
void FieldPlayerGrid_UpdateBike(FieldPlayerGrid *grid, u32 command, const Input *in) {
  switch (command) {
    case PGC_IDLE: Idle(grid, in, "FieldPlayerGrid_UpdateBikeIdle"); break;
    case PGC_MOVE: BikeMove(grid, in); break;
    case PGC_TURN: Turn(grid, in, "FieldPlayerGrid_UpdateBikeTurn"); break;
    case PGC_BRAKE: Brake(grid, in, "FieldPlayerGrid_UpdateBikeBrake"); break;
    case PGC_JUMP: Jump(grid, in, "FieldPlayerGrid_UpdateBikeJump"); break;
    default: break;
  }
}

// No jump is handled, since the water rules decide between moving and braking before ledges are
// looked at.
void FieldPlayerGrid_UpdateSurf(FieldPlayerGrid *grid, u32 command, const Input *in) {
  switch (command) {
    case PGC_IDLE: Idle(grid, in, "FieldPlayerGrid_UpdateSurfIdle"); break;
    case PGC_MOVE:
      // The hook speeds up the 16 to 19 run for surfing; the faster base for walking through walls
      // lies outside it.
      Give(grid, in->walkThrough ? BASE_WALK_2 : BASE_WALK_4, in->dir, "FieldPlayerGrid_UpdateSurfMove");
      Enter(grid, PGS_MOVING, PLAYER_MOVE_WALKING);
      break;
    case PGC_TURN: Turn(grid, in, "FieldPlayerGrid_UpdateSurfTurn"); break;
    case PGC_BRAKE: Brake(grid, in, "FieldPlayerGrid_UpdateSurfBrake"); break;
    default: break;
  }
}

// The type picks the handler, so GetConstMoveType must stay within the two table entries. TRUE
// means a slide step was given and the caller must not decide another command.
BOOL FieldPlayerGrid_ConstMoveUpdate(FieldPlayerGrid *grid, u32 dir, u32) {
  const u32 type = FieldPlayerGrid_GetConstMoveType(grid, dir);
  const BOOL started = FIELD_PLAYER_GRID_CONST_MOVE_FUNCS[type](grid, dir);
  if (started != TRUE) FieldPlayerGrid_ClearConstMoveFlag(grid);
  return started;
}

BOOL FieldPlayerGrid_ConstMoveUpdate_NONE(FieldPlayerGrid *grid, u32) {
  // Ends a slide that has left the ice. This has to happen before the caller clears the slide
  // flag, because ClearConstMove does nothing once that flag is gone and the actor would stay
  // locked in facing and animation.
  FieldPlayerGrid_ClearConstMove(grid);
  return FALSE;
}

// The slide keeps the last motion direction, one tile per 4 frames, without
// walking or turning, until something blocks it.
BOOL FieldPlayerGrid_ConstMoveUpdate_STRAIGHT(FieldPlayerGrid *grid, u32) {
  FldActor *a = ActorOf(grid);
  // The motion direction is used because the facing is locked during a slide and the keys have no
  // say in it.
  const u32 d = (u32)GetActorMotionDir(a);
  u32 tile = 0;
  // Any collision bit ends the slide. The end mark then keeps the ice under the player from
  // starting it again, and the FALSE result lets the same update go on to the player's own keys.
  if (PlayerMoveCollCheck(grid, a, d, &tile)) {
    FieldPlayerGrid_ClearConstMove(grid);
    FieldPlayerGrid_SetConstMoveEndSpotFlag(grid);
    FieldPlayerCore_SetMoveStatus(grid->core, PLAYER_MOVE_STOPPED);
    return FALSE;
  }
  FieldPlayerGrid_SetConstMoveFlag(grid);
  Give(grid, BASE_WALK_4, d, "FieldPlayerGrid_ConstMoveUpdate_STRAIGHT");
  SetActorFlag(a, SLIDE_FLAGS);
  Enter(grid, PGS_MOVING, PLAYER_MOVE_WALKING);
  return TRUE;
}

// Returns 1 on sliding ice without the end mark, else 0. The mark is set on creation and where a
// slide is blocked, and is lifted by the player's next own step.
u32 FieldPlayerGrid_GetConstMoveType(FieldPlayerGrid *grid, u32) {
  const u32 tile = GetCachedTileUnderActor(ActorOf(grid));
  return IsTileSlidingIce(GetTileClass(tile)) && !FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_CONST_MOVE_END_SPOT) ? 1 : 0;
}

BOOL FieldPlayerGrid_IsConstMoving(FieldPlayerGrid *grid) { return FieldPlayerGrid_GetConstMoveType(grid, GRID_DIR_NONE) != 0; }
void FieldPlayerGrid_SetConstMoveFlag(FieldPlayerGrid *grid) { FieldPlayerGrid_SetFlag(grid, PLAYER_GRID_CONST_MOVE); }
void FieldPlayerGrid_ClearConstMoveFlag(FieldPlayerGrid *grid) { FieldPlayerGrid_ClearFlag(grid, PLAYER_GRID_CONST_MOVE); }
BOOL FieldPlayerGrid_CheckConstMoveFlag(FieldPlayerGrid *grid) { return FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_CONST_MOVE); }

// The slide flag guards the actor's flags, so facing lock and paused animation are removed only if
// a slide had set them.
void FieldPlayerGrid_ClearConstMove(FieldPlayerGrid *grid) {
  if (!FieldPlayerGrid_CheckConstMoveFlag(grid)) return;
  ClearActorFlag(ActorOf(grid), SLIDE_FLAGS);
  FieldPlayerGrid_ClearConstMoveFlag(grid);
}

void FieldPlayerGrid_StopForcedMove(FieldPlayerGrid *grid) { FieldPlayerGrid_ClearConstMove(grid); }

void FieldPlayerGrid_UpdateTileSFX(FieldPlayerGrid *grid, u32 command, u32 dir) {
  // Standing, turning or bumping forgets the last sound, so the next step starts the count afresh.
  if (command != PGC_MOVE) {
    grid->lastFootstep = PLAYER_GRID_NO_FOOTSTEP;
    grid->footstepCount = 0;
    return;
  }
  const u32 season = GameData_GetSeason(GSYS_GetGameData(FieldPlayerCore_GetGameSystem(grid->core))) & 0xFF;
  VEC_Vec p;
  CopyActorWPos(ActorOf(grid), &p);
  // The tile being left is asked first with the layer 0 tables. Only if it plays nothing is the
  // tile being entered asked with the layer 1 tables, so one step plays at most one sound.
  if (FieldPlayerGrid_PlaySFXByTile(grid, command, &p, 0, season)) return;
  ExpandVecInGridDir((s32)dir, &p, 0x10000);
  FieldPlayerGrid_PlaySFXByTile(grid, command, &p, 1, season);
}

// Running and cycling play a tile's sound on the first step over it and
// then every interval's step; walking plays it every step.
BOOL FieldPlayerGrid_PlaySFXByTile(FieldPlayerGrid *grid, u32, const VEC_Vec *pos, u32 layer, u32 season) {
  u32 sound = PLAYER_GRID_NO_FOOTSTEP;
  s32 interval = 0;
  // 2 is cycling, 1 running, 0 walking. Cycling is tested first, so the running flag has no effect
  // on a bike.
  const u32 mode = FieldPlayerCore_GetExState(grid->core) == PLAYER_EXSTATE_CYCLING ? 2
                   : FieldPlayerGrid_CheckFlag(grid, PLAYER_GRID_RUNNING)         ? 1
                                                                                  : 0;
  if (mode == 0) {
    grid->lastFootstep = PLAYER_GRID_NO_FOOTSTEP;
    grid->footstepCount = 0;
  }
  u32 tile = 0;
  if (!GetTileTypeAtPosByActor(ActorOf(grid), pos, &tile)) return FALSE;
  const TileFlagSfx *flags = layer == 0 ? TILE_FLAG_SFX_LAY0 : TILE_FLAG_SFX_LAY1;
  const u32 flagRows = layer == 0 ? 1u : (u32)PLAYER_GRID_TILE_SFX_ROWS;
  BOOL found = FALSE;
  for (u32 i = 0; i < flagRows && flags[i].mask; i++)
    if (flags[i].mask & GetTileFlags(tile)) {
      sound = flags[i].sound;
      interval = mode == 1 ? flags[i].runInterval : mode == 2 ? flags[i].cycleInterval : 0;
      found = TRUE;
      break;
    }
  const TileClassSfx *classes = layer == 0 ? TILE_CLASS_SFX_LAY0 : TILE_CLASS_SFX_LAY1;
  const u32 classRows = layer == 0 ? 1u : (u32)PLAYER_GRID_CLASS_SFX_ROWS;
  // Tile flags go before tile classes: the class rows are scanned only if no flag row matched. A
  // row counts in its own season, or in all seasons when it holds SEASON_ANY.
  for (u32 i = 0; !found && i < classRows && classes[i].test; i++)
    if (classes[i].test(GetTileClass(tile)) && (classes[i].season == SEASON_ANY || classes[i].season == season)) {
      sound = classes[i].sound;
      interval = mode == 1 ? classes[i].runInterval : mode == 2 ? classes[i].cycleInterval : 0;
      found = TRUE;
    }
  if (sound == PLAYER_GRID_NO_FOOTSTEP) {
    // Only layer 1 clears the count. Layer 0 is asked first on each step, and a silent tile there
    // must not wipe the count that belongs to the tile ahead.
    if (layer == 1) grid->footstepCount = 0;
    return FALSE;
  }
  if (mode != 0) {
    if (grid->lastFootstep != sound) grid->footstepCount = 0;
    if (grid->footstepCount != 0 && grid->footstepCount < interval) sound = PLAYER_GRID_NO_FOOTSTEP;
    else if (grid->footstepCount >= interval) grid->footstepCount = 0;
    grid->lastFootstep = (u16)sound;
    grid->footstepCount++;
  }
  if (sound == PLAYER_GRID_NO_FOOTSTEP) return FALSE;
  QJL_SndSEPlay((u16)sound);
  return TRUE;
}

// Looks up the warp on the tile ahead. TRUE needs both a warp there and a match with the player's
// direction; a missing warp record gives FALSE, and the bump sound is played.
BOOL FieldPlayerGrid_CheckWarpAtHitWall(FieldPlayerGrid *grid, u32 dir) {
  VEC_Vec p;
  CopyActorWPos(ActorOf(grid), &p);
  ExpandVecInGridDir((s32)dir, &p, 0x10000);
  EventData *events = GameData_GetEventData(GSYS_GetGameData(FieldPlayerCore_GetGameSystem(grid->core)));
  const u32 id = GetWarpIDByPlayerPos(events, &p);
  if (id == PLAYER_GRID_NO_WARP) return FALSE;
  const ZoneWarp *warp = GetZoneWarpByID(events, id);
  return warp && CheckWarpDirectionMatch(warp, dir);
}

// Returns 1 when the ground one tile ahead is higher than the actor, 2 when it is lower, and 0
// when it is level or its height cannot be read. The callers here act on 1 alone.
u32 FieldPlayerGrid_CompareHeightChange(FieldPlayerGrid *grid, u32 dir) {
  FldActor *a = ActorOf(grid);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  ExpandVecInGridDir((s32)dir, &p, 0x10000);
  FX_fx32 h = 0;
  if (!GetHeightFromMap(a, &p, &h)) return 0;
  const FX_fx32 y = GetActorPosY(a);
  return h > y ? 1 : h < y ? 2 : 0;
}

// Tries the facing side first, then follows the table for up to four sides, and takes the first
// tile that is neither catwalk nor blocked. GRID_DIR_NONE means none was found, and the exit jump
// then uses the facing way.
u32 FieldPlayerGrid_CalcCatwalkFallDir(FieldPlayerGrid *grid) {
  u32 d = FaceOf(grid);
  for (int i = 0; i < 4 && d < 4; i++) {
    u32 tile = 0;
    if (FieldPlayerGrid_GetTileInDir(grid, d, &tile) && !MapTile_IsCatwalk(GetTileClass(tile)) &&
        !MapTile_BlocksCollision(tile))
      return d;
    d = CATWALK_FALL_DIR_NEXT[d];
  }
  return GRID_DIR_NONE;
}

void FieldPlayerGrid_SanitizeHeightMismatch(FieldPlayerGrid *grid) {
  FldActor *a = ActorOf(grid);
  // Height calculation must be on again before the actor's height is worked out anew below.
  FldAct_SetHeightCalcDisabled(a, FALSE);
  FldAct_SetLandingDustDisabled(a, FALSE);
  SetActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_JUMP_END);
  CheckRecalcActorY(a);
  // Taken after the height has been renewed. One grid level is 0x10000: a height of 0x20000
  // shifted by 4 is 0x2000, and divided by 4096 gives level 2.
  SetActorGPosY(a, (GetActorPosY(a) >> 4) / 4096);
  FldAct_CacheTerrainInfo(a);
  // Start and current grid position are made equal last, once the new level is in place, so the
  // landing is not left looking like an unfinished step.
  SetActorInitialGPosToNowGPos(a);
}

}  // namespace QZ_NS
