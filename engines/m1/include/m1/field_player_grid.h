// The player on the tile grid: once a frame the held keys become a
// direction, a slide on ice may take over, and a command decided from the
// state, the ex-state and the tiles ahead becomes an action command on the
// player's actor, with its footstep sound. The player's steps on the grid and
// on rails go through the speed hooks: the host's speed settings may pick a
// faster command, and the move log says what was given.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"
#include "m1/heap.h"

namespace QZ_NS {

// Splits each frame into deciding and doing. The input is gathered in FieldPlayerGridInput, a
// DecideCommand function turns it and the current PGS state into one PGC command, and an Update
// function carries that out. The deciders form families for walking, cycling, surfing and the
// catwalk, so one state can lead to different commands depending on how the player travels. State,
// flags and catwalk counters stay in FieldPlayerGrid between frames, while the input describes a
// single frame.
struct Field;
struct FieldPlayerCore;

enum : u32 {
  // The first five names are bits of the grid's `flags` and can be combined, as in 0x01 | 0x20 =
  // 0x21; the names after them are not flags.
  PLAYER_GRID_CONST_MOVE = 0x01,
  PLAYER_GRID_CONST_MOVE_END_SPOT = 0x02,
  PLAYER_GRID_CATWALK_BALANCING = 0x08,
  PLAYER_GRID_CATWALK_EXITING = 0x10,
  PLAYER_GRID_RUNNING = 0x20,
  // A frame number, not a mask: 59 is 0x3B, which as a mask would cover all five flags above.
  PLAYER_GRID_CATWALK_FALL_FRAME = 59,
  PLAYER_GRID_NO_FOOTSTEP = 1350,
  PLAYER_GRID_SE_BUMP = 1370,
  PLAYER_GRID_SE_JUMP = 1374,
  // A bit of a collision result; it lies above the flag bits and doesn't belong in `flags`.
  PLAYER_GRID_COLL_CATWALK = 0x100,
  // Needs the full 32 bits: cut down to u16 it turns into 0xFFFF, the value of
  // PLAYER_GRID_NO_WARP.
  PLAYER_GRID_NO_TILE = 0xFFFFFFFF,
  PLAYER_GRID_NO_WARP = 0xFFFF,
  PLAYER_GRID_TILE_SFX_ROWS = 2,
  PLAYER_GRID_CLASS_SFX_ROWS = 11,
};

// States and commands.
enum : u32 {
  // States and commands are numbered differently and must not be mixed: 1 is PGS_MOVING as a state
  // but PGC_IDLE as a command, and waiting at the exit is 6 here but 8 there.
  PGS_IDLE = 0, PGS_MOVING, PGS_TURNING, PGS_BRAKING, PGS_BALANCING, PGS_EXIT_JUMP, PGS_EXIT_WAIT, PGS_FALLING,
};
enum : u32 {
  PGC_BUSY = 0, PGC_IDLE, PGC_MOVE, PGC_TURN, PGC_BRAKE, PGC_JUMP, PGC_BALANCE, PGC_EXIT, PGC_EXIT_WAIT, PGC_FALL,
};

// Zero has a meaning in the first two fields: a zeroed grid reads as PGS_IDLE with PGC_BUSY as its
// last command.
struct FieldPlayerGrid {
  u32 state;
  u32 lastCommand;
  u32 flags;
  FieldPlayerCore *core;
  Field *field;
  // Counts towards the fall from the catwalk; the `keepCount` argument of
  // FieldPlayerGrid_InterruptCatwalkBalance decides whether it outlives an interruption.
  s16 balanceCounter;
  u8 balanceResume;
  // A sound number; no footstep has a number of its own, 1350, so don't take 0 for it.
  u16 lastFootstep;
  u16 footstepCount;
  u32 landed;
};

struct FieldPlayerGridInput {
  u32 keysPressed, keysHeld;
  // Worked out once from the held keys, so that deciding and carrying out use the same direction
  // within a frame.
  u16 dir;
  u32 runningShoes;
  // Not a parameter of FieldPlayerGrid_UpdateMovement, so it has to be filled in from elsewhere
  // before the decision.
  u32 walkThrough;
};

// From the ROM: footsteps by tile flag (the tile under the player, the tile
// ahead) and by tile class, and the sides tried when falling off a catwalk.
struct TileFlagSfx {
  u32 mask;
  u32 sound;
  // Separate spacing for running and for cycling; these are 16 bits wide, while the class table's
  // s8 intervals end at 127.
  s16 runInterval, cycleInterval;
};
typedef BOOL (*TileClassTest)(u32 tileClass);
struct TileClassSfx {
  // A pointer, so the row's size depends on the platform: 4 + 2 + 1 + 1 + 1 + 3 = 12 bytes with
  // 4-byte pointers, 16 with 8-byte ones. Rows stored with the smaller size can't be copied over
  // whole on a 64-bit host.
  TileClassTest test;  // the program's
  u16 sound;
  s8 runInterval, cycleInterval;
  u8 season;
  u8 pad[3];
};
// The tables differ in length by layer: layer 0 has one row of each kind, layer 1 has 2 by flag
// and 11 by class. A search must take its row count together with its table.
extern TileFlagSfx TILE_FLAG_SFX_LAY0[1];
extern TileFlagSfx TILE_FLAG_SFX_LAY1[PLAYER_GRID_TILE_SFX_ROWS];
extern TileClassSfx TILE_CLASS_SFX_LAY0[1];
extern TileClassSfx TILE_CLASS_SFX_LAY1[PLAYER_GRID_CLASS_SFX_ROWS];
// Indexed by a direction from 0 to 3; GRID_DIR_NONE, 9, would read past the end.
extern u16 CATWALK_FALL_DIR_NEXT[4];

typedef BOOL (*PlayerGridConstMoveFunc)(FieldPlayerGrid *grid, u32 dir);
// One entry for each kind of forced move, none and straight, so an index must be 0 or 1; a new
// kind needs both a function and a larger table.
extern PlayerGridConstMoveFunc FIELD_PLAYER_GRID_CONST_MOVE_FUNCS[2];

FieldPlayerGrid *FieldPlayerGrid_Create(FieldPlayerCore *core, HeapID heap);
void FieldPlayerGrid_Free(FieldPlayerGrid *grid);
void FieldPlayerGrid_UpdateMovement(FieldPlayerGrid *grid, u32 keysPressed, u32 keysHeld, u32 runningShoes);
BOOL FieldPlayerGrid_CheckAllowUpdate(FieldPlayerGrid *grid, u32 dir);
FldActor *FieldPlayerGrid_GetPlayerActor(FieldPlayerGrid *grid);
FieldPlayerCore *FieldPlayerGrid_GetPlayerCore(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsAcmdFinished(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsBraking(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_IsCatwalkExiting(FieldPlayerGrid *grid);
u32 FieldPlayerGrid_GetVerticalMoveOnlyFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_SetVerticalMoveOnlyFlag(FieldPlayerGrid *grid, u32 v);
BOOL FieldPlayerGrid_CheckFlag(FieldPlayerGrid *grid, u32 mask);
void FieldPlayerGrid_SetFlag(FieldPlayerGrid *grid, u32 mask);
void FieldPlayerGrid_ClearFlag(FieldPlayerGrid *grid, u32 mask);
void FieldPlayerGrid_SetConstMoveEndSpotFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_ClearConstMoveEndSpotFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_SetCatwalkExitingFlag(FieldPlayerGrid *grid, BOOL on);
BOOL FieldPlayerGrid_CheckCatwalkExitingFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_SetCatwalkBalancingFlag(FieldPlayerGrid *grid, BOOL on);
BOOL FieldPlayerGrid_CheckCatwalkBalancingFlag(FieldPlayerGrid *grid);
u32 FieldPlayerGrid_GetMoveDirContType(FieldPlayerGrid *grid, u32 dir);
void FieldPlayerGrid_ForceBrake(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_StopTurnOrBlocked(FieldPlayerGrid *grid);
void FieldPlayerGrid_InterruptCatwalkBalance(FieldPlayerGrid *grid, BOOL keepCount);
void FieldPlayerGrid_ResetCatwalkBalance(FieldPlayerGrid *grid);
void FieldPlayerGrid_BeginCatwalkBalance(FieldPlayerGrid *grid);
// Gives two answers: the collision bits as the result and the tile through `outTile`.
u32 PlayerMoveCollCheck(FieldPlayerGrid *grid, FldActor *actor, u32 dir, u32 *outTile);
u32 PlayerMoveCollCheckCatwalk(FieldPlayerGrid *grid, FldActor *actor, u32 dir, u32 *outTile);
BOOL FieldPlayerGrid_GetTileInDir(FieldPlayerGrid *grid, u32 dir, u32 *outTile);
BOOL MapTile_IsBlocksCycling2(u32 tileClass);
BOOL MapTile_IsCatwalk(u32 tileClass);
BOOL MapTile_IsCatwalkBody(u32 tileClass);
BOOL FieldPlayerGrid_CheckOnCatwalk(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_CheckModelHeightMismatch(FieldPlayerGrid *grid);
FldActor *FieldPlayerGrid_FindFrontActor(FieldPlayerGrid *grid, u32 dir);
// The decisions.
u32 FieldPlayerGrid_DecideCommand(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandNormal(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandNormalIdle(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandNormalMoving(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandNormalTurning(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandNormalBraking(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandBike(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandBikeIdle(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandBikeMoving(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandBikeTurning(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandBikeBraking(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandSurf(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandSurfIdle(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandSurfMoving(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandSurfTurning(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandSurfBraking(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
// The catwalk has no ex-state of its own among the four, so this family can't be chosen by
// ex-state alone. It also has deciders for balancing and exiting where the others have turning and
// braking.
u32 FieldPlayerGrid_DecideCommandCatwalk(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandCatwalkIdle(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandCatwalkMove(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandCatwalkBalance(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandCatwalkExit(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
u32 FieldPlayerGrid_DecideCommandFall(FieldPlayerGrid *grid, const FieldPlayerGridInput *in);
void FieldPlayerGrid_SetCommonStatus(FieldPlayerGrid *grid, u32 command, u32 keysHeld);
void FieldPlayerGrid_UpdateCore(FieldPlayerGrid *grid, u32 command, const FieldPlayerGridInput *in);

// The commands carried out.
void FieldPlayerGrid_UpdateNormal(FieldPlayerGrid *grid, u32 command, const FieldPlayerGridInput *in);
void FieldPlayerGrid_UpdateBike(FieldPlayerGrid *grid, u32 command, const FieldPlayerGridInput *in);
void FieldPlayerGrid_UpdateSurf(FieldPlayerGrid *grid, u32 command, const FieldPlayerGridInput *in);
BOOL FieldPlayerGrid_ConstMoveUpdate(FieldPlayerGrid *grid, u32 dir, u32 unused);
BOOL FieldPlayerGrid_ConstMoveUpdate_NONE(FieldPlayerGrid *grid, u32 dir);
BOOL FieldPlayerGrid_ConstMoveUpdate_STRAIGHT(FieldPlayerGrid *grid, u32 dir);
u32 FieldPlayerGrid_GetConstMoveType(FieldPlayerGrid *grid, u32 dir);
BOOL FieldPlayerGrid_IsConstMoving(FieldPlayerGrid *grid);
void FieldPlayerGrid_SetConstMoveFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_ClearConstMoveFlag(FieldPlayerGrid *grid);
BOOL FieldPlayerGrid_CheckConstMoveFlag(FieldPlayerGrid *grid);
void FieldPlayerGrid_ClearConstMove(FieldPlayerGrid *grid);
void FieldPlayerGrid_StopForcedMove(FieldPlayerGrid *grid);
void FieldPlayerGrid_UpdateTileSFX(FieldPlayerGrid *grid, u32 command, u32 dir);
BOOL FieldPlayerGrid_PlaySFXByTile(FieldPlayerGrid *grid, u32 command, const VEC_Vec *pos, u32 layer, u32 season);
// Bumping into a wall may mean a warp, so the direction has to be checked before the step is
// treated as merely blocked.
BOOL FieldPlayerGrid_CheckWarpAtHitWall(FieldPlayerGrid *grid, u32 dir);
u32 FieldPlayerGrid_CompareHeightChange(FieldPlayerGrid *grid, u32 dir);
u32 FieldPlayerGrid_CalcCatwalkFallDir(FieldPlayerGrid *grid);
void FieldPlayerGrid_SanitizeHeightMismatch(FieldPlayerGrid *grid);

// The speed hooks.
FldActor *PortPlayer_SetAcmd(FldActor *actor, u32 acmd, const char *callerName);
FldActor *PortPlayerRail_SetAcmd(FldActor *actor, u32 acmd, const char *callerName);


}  // namespace QZ_NS
