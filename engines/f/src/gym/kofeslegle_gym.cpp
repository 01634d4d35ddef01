// The punching-bag gym: bags hang on rails and tire stacks stand about.
// Pushing against a bag kicks it along its rail in the player's facing
// until something stops it; a stack in its way is knocked over and gone
// for good. Bags and stacks are map objects, so where they stand is saved
// with the map objects; the saved area only says they exist.
#include <cstring>

#include "base/machine_mem.h"

#include "f/dynamic_map_features.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gym_camera_mover.h"
#include "f/gym_props.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Turns a push against a bag into a field task that slides it tile by tile. The init call fills a
// KofeslegleGym with one record per stack and bag, and KofeslegleGym_HitPunchingBag looks up the
// bag ahead of the player, measures its path and allocates a Kick. A path of zero runs the short
// in-place task; otherwise the task steps through a table of state functions that share that Kick.
// The same tile flags decide the measured distance and the real stop, so both must keep reading
// the same records. The Kick points into the gym's records, which must outlive it.
enum : u32 {
  FEATURE_KOFESLEGLE_GYM = 4,
  TIRE_STACKS = 11,
  PUNCHING_BAGS = 9,
  GYM_OBJECT_LOCAL_ID = 253,
  GYM_OBJECT_GRAPHICS = 8192,
  DATA_BAG = 1,
  BEHAVIOR_WALL = 1,
  BEHAVIOR_STOPS_NORTH_SOUTH = 2,
  BEHAVIOR_STOPS_WEST_EAST = 3,
  BEHAVIOR_STOP = 4,
  BEHAVIOR_STOPS_WEST = 5,
  FLAG_BLOCKED = 1,
  FLAG_TIRE_STACK = 2,
  FLAG_STOP = 4,
  ACTION_KICK = 28,
  ACTION_KICK_IN_PLACE = 40,
  CAMERA_WALK_SLOW = 12,
  CAMERA_WALK_FAST = 16,
  SE_KICK = 1367,
  SE_SLIDING = 1356,
  SE_BAG_STOPPED = 1357,
  SE_TOPPLE = 1578,
  DIR_NORTH = 0,
  DIR_SOUTH = 1,
  DIR_WEST = 2,
  DIR_EAST = 3,
};

// Both the first speed and the amount added on each of the 30 starting frames, so a slide leaves
// that phase at 68 * 31 = 2108 a frame.
constexpr FX_fx32 kSpeedStep = 68;

struct Position {
  s32 x, z;
};

// tileX and tileZ are the record's own position and the one lookups compare; object is the map
// object behind it and anim the drawn model. Code that uses anim checks it for null first, so a
// record works without a model.
struct GymObject {
  BOOL inUse;
  s32 tileX, tileZ;
  MapObject *object;
  OverworldAnimManager *anim;
};

// Kicks hold pointers to entries of these arrays, so entries are cleared in place and not shifted
// when a stack goes.
struct KofeslegleGym {
  FieldSystem *fieldSystem;
  GymObject tireStacks[TIRE_STACKS];
  GymObject bags[PUNCHING_BAGS];
};

// MOVER_IDLE is zero, so the mover of a freshly cleared Kick does nothing until MoverWalk starts
// it.
enum : u8 { MOVER_IDLE, MOVER_WALKING, MOVER_ARRIVING };

struct CameraMover {
  u8 state;
  s32 bagX, bagZ, playerX, playerZ, endX, endZ;
  s32 direction;
  u32 steps, taken;
  BOOL arrived;
  MapObject *object;
  FieldSystem *fieldSystem;
};

// Owned by the running task, which frees it in its last state. Both kick tasks use this struct,
// but the in-place one needs just state, direction, bag and gym.
struct Kick {
  u32 state;
  s32 direction;
  s32 startX, startZ;
  // Whole tiles already credited to the bag's record; it trails travelled until the next tile
  // border is crossed.
  u32 tilesMoved;
  BOOL cameraFollows;
  u32 distance;
  // Where the model is drawn, in 0x10000 units per tile. It moves every frame of the slide, while
  // the bag's tile changes once per border.
  VEC_Vec drawn;
  FX_fx32 speed;
  FX_fx32 travelled;
  // Counts the frames of the slide, then starts again from zero as the short delay before a stack
  // topples.
  u32 frames;
  GymObject *bag;
  GymObject *tireStack;
  KofeslegleGym *gym;
  CameraMover mover;
};

}  // namespace

// Filled from the ROM: where the stacks and bags start (objects stand two
// tiles north of the entry), each tile's rail, and per direction how long
// a slide must be for the camera to follow it.
QZ_MACHDATA static Position sTireStackPositions[TIRE_STACKS];
QZ_ASSET(QZ_GAME_CODE, "kofeslegle_gym_sTireStackPositions", sTireStackPositions, "s32*2")
QZ_MACHDATA static Position sPunchingBagPositions[PUNCHING_BAGS];
QZ_ASSET(QZ_GAME_CODE, "kofeslegle_gym_sPunchingBagPositions", sPunchingBagPositions, "s32*2")
QZ_MACHDATA static u8 sKofeslegleTileBehaviors[32 * 32];
QZ_ASSET(QZ_GAME_CODE, "kofeslegle_gym_sKofeslegleTileBehaviors", sKofeslegleTileBehaviors, "u8")
QZ_MACHDATA static s32 sKofeslegleTravelDistanceRequiringCameraMovement[4];
QZ_ASSET(QZ_GAME_CODE, "kofeslegle_gym_sKofeslegleTravelDistanceRequiringCameraMovement",
         sKofeslegleTravelDistanceRequiringCameraMovement, "s32")

namespace {

// Null when the gym's data was not made, so callers test it before use.
KofeslegleGym *Data(FieldSystem *fs) { return (KofeslegleGym *)DynamicMapFeatures_GetData(fs); }

// North is towards smaller z and west towards smaller x, so one of Dx and Dz is zero for each of
// the four directions.
s32 Dx(s32 dir) { return dir == DIR_WEST ? -1 : dir == DIR_EAST ? 1 : 0; }
s32 Dz(s32 dir) { return dir == DIR_NORTH ? -1 : dir == DIR_SOUTH ? 1 : 0; }

bool OnGrid(s32 x, s32 z) { return x >= 0 && x < 32 && z >= 0 && z < 32; }

// A tile off the grid reads as a wall.
u8 Behavior(s32 x, s32 z) { return OnGrid(x, z) ? sKofeslegleTileBehaviors[z * 32 + x] : (u8)BEHAVIOR_WALL; }

// Records of removed stacks are cleared, so inUse must be tested first: a cleared record would
// otherwise match tile 0, 0.
GymObject *TireStackAt(KofeslegleGym *g, s32 x, s32 z) {
  for (GymObject &t : g->tireStacks)
    if (t.inUse && t.tileX == x && t.tileZ == z) return &t;
  return nullptr;
}

// Tells what holds a bag on tile x, z when it wants to go on in dir; 0 means it may. The answer
// depends on the tile itself, for its behavior, and on the next tile, for walls and stacks.
u32 KofeslegleGym_GetTileFlags(KofeslegleGym *g, s32 x, s32 z, s32 dir) {
  if (!OnGrid(x, z)) {
    ErrorHandling_AssertFail();
    return FLAG_BLOCKED;
  }
  u32 flags = 0;
  // These behaviors act on a bag standing on the tile. BEHAVIOR_STOP counts in every direction,
  // the others just along the directions they list, so a bag crossing at right angles passes.
  switch (Behavior(x, z)) {
  case BEHAVIOR_STOPS_NORTH_SOUTH: flags = dir == DIR_NORTH || dir == DIR_SOUTH ? (u32)FLAG_BLOCKED : 0u; break;
  case BEHAVIOR_STOPS_WEST_EAST: flags = dir == DIR_WEST || dir == DIR_EAST ? (u32)FLAG_BLOCKED : 0u; break;
  case BEHAVIOR_STOP: flags = FLAG_STOP; break;
  case BEHAVIOR_STOPS_WEST: flags = dir == DIR_WEST ? (u32)FLAG_BLOCKED : 0u; break;
  default: break;
  }
  // Looking one tile ahead makes a bag halt beside a wall or stack and not inside it.
  const s32 nx = x + Dx(dir), nz = z + Dz(dir);
  if (Behavior(nx, nz) == BEHAVIOR_WALL) flags += FLAG_BLOCKED;
  if (TireStackAt(g, nx, nz)) flags += FLAG_TIRE_STACK;
  return flags;
}

// Counts the tiles to the first one with a flag. For example, a bag at x = 5 going east with a
// wall at x = 9 passes 6 and 7 and halts at 8, where the wall is next, so the distance is 3.
u32 KofeslegleGym_CalculateDistanceBagWillTravel(KofeslegleGym *g, s32 x, s32 z, s32 dir) {
  const u32 start = KofeslegleGym_GetTileFlags(g, x, z, dir);
  // A stop tile ends a slide but must not hold a bag that starts from it, or the bag could not be
  // kicked off again. Any other flag, such as a stack right beside the bag, means no movement.
  if (start != 0 && start != FLAG_STOP) return 0;
  u32 distance = 0;
  // Every step comes nearer the grid's edge, which reads as a wall.
  do {
    x += Dx(dir), z += Dz(dir);
    distance++;
  } while (OnGrid(x, z) && KofeslegleGym_GetTileFlags(g, x, z, dir) == 0);
  return distance;
}

// Adds the map object and fills its record. If the object can't be added the record is left
// unfilled, and the rest of the gym is still built.
void KofeslegleGym_CreateObject(FieldSystem *fs, GymObject *record, s32 x, s32 z, bool bag) {
  MapObject *object = MapObjectMan_AddMapObject(fs->mapObjMan, x, z, 0, GYM_OBJECT_GRAPHICS, 0, (u32)fs->location->mapId);
  if (!object) {
    ErrorHandling_AssertFail();
    return;
  }
  // Every gym object shares this local ID, and data word 0 tells bags from stacks.
  // KofeslegleGym_ReinitMapObjects recognises them by these two values alone, so they must be set
  // here.
  MapObject_SetLocalID(object, GYM_OBJECT_LOCAL_ID);
  MapObject_SetDataAt(object, bag ? (s32)DATA_BAG : 0, 0);
  record->inUse = TRUE;
  record->tileX = x, record->tileZ = z;
  record->object = object;
  record->anim = bag ? KofeslegleGymObjectRenderer_InitPunchingBagRenderer(fs, (u16)x, (u16)z, 0)
                     : KofeslegleGymObjectRenderer_InitTireStackRenderer(fs, (u16)x, (u16)z, 0);
}

void KofeslegleGym_InitMapObjects(FieldSystem *fs, KofeslegleGym *g) {
  for (u32 i = 0; i < TIRE_STACKS; i++)
    KofeslegleGym_CreateObject(fs, &g->tireStacks[i], sTireStackPositions[i].x, sTireStackPositions[i].z - 2, false);
  for (u32 i = 0; i < PUNCHING_BAGS; i++)
    KofeslegleGym_CreateObject(fs, &g->bags[i], sPunchingBagPositions[i].x, sPunchingBagPositions[i].z - 2, true);
}

// The saved objects come back with the map; each gets its record again.
// Past the records' 11 stacks and 9 bags the rest keep none.
void KofeslegleGym_ReinitMapObjects(FieldSystem *fs, KofeslegleGym *g) {
  u32 stacks = 0, bags = 0;
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    // Other active objects on the map are passed over.
    if (MapObject_GetLocalID(object) != GYM_OBJECT_LOCAL_ID) continue;
    const bool bag = MapObject_GetDataAt(object, 0) == (s32)DATA_BAG;
    if (bag ? bags >= PUNCHING_BAGS : stacks >= TIRE_STACKS) {
      ErrorHandling_AssertFail();
      continue;
    }
    GymObject &r = bag ? g->bags[bags++] : g->tireStacks[stacks++];
    r.inUse = TRUE;
    // The tile comes from the object and not from the start tables, as a bag may have been kicked
    // elsewhere since.
    r.tileX = MapObject_GetX(object), r.tileZ = MapObject_GetZ(object);
    r.object = object;
    r.anim = bag ? KofeslegleGymObjectRenderer_InitPunchingBagRenderer(fs, (u16)r.tileX, (u16)r.tileZ, 0)
                 : KofeslegleGymObjectRenderer_InitTireStackRenderer(fs, (u16)r.tileX, (u16)r.tileZ, 0);
  }
}

// ---------------------------------------------------------------- the camera

void MoverCreate(Kick *k) {
  CameraMover &m = k->mover;
  FieldSystem *fs = k->gym->fieldSystem;
  m.fieldSystem = fs;
  m.bagX = k->bag->tileX, m.bagZ = k->bag->tileZ;
  m.playerX = PlayerAvatar_GetXPos(fs->playerAvatar), m.playerZ = PlayerAvatar_GetZPos(fs->playerAvatar);
  m.direction = k->direction;
  m.endX = m.bagX + Dx(m.direction) * (s32)k->distance, m.endZ = m.bagZ + Dz(m.direction) * (s32)k->distance;
  m.steps = k->distance;
  if (m.steps == 0) ErrorHandling_AssertFail();
  m.object = GymCameraMover_New(fs, "punching bag");
}

// Starts a walk of steps tiles. steps stays as it was, so a second call with the opposite
// direction covers exactly the same number of tiles back.
void MoverWalk(CameraMover *m, s32 direction) {
  m->direction = direction;
  m->taken = 0;
  m->arrived = FALSE;
  m->state = MOVER_WALKING;
}

// Advances the walk by one frame. base selects the pace, and the direction is worked into it to
// get the movement action.
void MoverDrive(CameraMover *m, u32 base) {
  switch (m->state) {
  case MOVER_WALKING:
    // Without an object there is nothing to walk, so the mover arrives at once and the states
    // waiting on arrived don't hang.
    if (!m->object) {
      m->state = MOVER_ARRIVING;
      break;
    }
    // One action is ordered per tile, and the next has to wait until the object can take it. With
    // steps = 3, three actions go out and the fourth time the object is ready ends the walk.
    if (!LocalMapObj_IsAnimationSet(m->object)) break;
    if (m->taken < m->steps) {
      LocalMapObj_SetAnimationCode(m->object, MovementAction_TurnActionTowardsDir(m->direction, base));
      m->taken++;
    } else {
      m->state = MOVER_ARRIVING;
    }
    break;
  case MOVER_ARRIVING:
    m->state = MOVER_IDLE;
    m->arrived = TRUE;
    break;
  default: break;
  }
}

void FollowBag(Kick *k) {
  // The camera holds still during the slow start. The speed first passes 4096 when 2108 doubles to
  // 4216, and from there on the mover is driven each frame.
  if (!k->cameraFollows || k->speed < 4096) return;
  MoverDrive(&k->mover, k->speed < 12288 ? CAMERA_WALK_SLOW : CAMERA_WALK_FAST);
}

// Shifts just the drawn model; the bag's record and map object stay behind until a tile border or
// the final stop.
void MoveDrawn(Kick *k, FX_fx32 by) {
  k->drawn.x += Dx(k->direction) * by;
  k->drawn.z += Dz(k->direction) * by;
  if (k->bag->anim) OverworldAnimManager_SetPosition(k->bag->anim, &k->drawn);
}

MapObject *Player(Kick *k) { return PlayerAvatar_GetMapObject(k->gym->fieldSystem->playerAvatar); }

// A bag without a model counts as finished, so waiting states can go on.
bool BagAnimFinished(Kick *k) {
  return !k->bag->anim || KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(k->bag->anim);
}

// The states of the moving kick; each answers whether the next runs in
// the same frame, and the last whether the kick is over.
typedef BOOL (*KickState)(Kick *k);

// Measures the path again for the Kick, as the launching function keeps its result to itself, and
// takes the model's present position as the start of the slide.
BOOL KofeslegleGym_Init(Kick *k) {
  k->distance = KofeslegleGym_CalculateDistanceBagWillTravel(k->gym, k->bag->tileX, k->bag->tileZ, k->direction);
  if (k->bag->anim) OverworldAnimManager_GetPosition(k->bag->anim, &k->drawn);
  k->speed = kSpeedStep;
  k->state = 1;
  return FALSE;
}

BOOL KofeslegleGym_KickBag(Kick *k) {
  MapObject *player = Player(k);
  // The kick waits here until the player's object can take a new action.
  if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
  LocalMapObj_SetAnimationCode(player, MovementAction_TurnActionTowardsDir(k->direction, ACTION_KICK));
  if (k->bag->anim) KofeslegleGymObjectRenderer_StartPunchingBagAnimation(k->bag->anim, k->direction, 1);
  // Masking the direction keeps the index inside the four entries. The slide has to be longer than
  // the entry, not equal to it, for the camera to go along.
  const s32 follows = sKofeslegleTravelDistanceRequiringCameraMovement[k->direction & 3];
  if ((s32)k->distance > follows) {
    k->cameraFollows = TRUE;
    MoverCreate(k);
    MoverWalk(&k->mover, k->direction);
  }
  Sound_PlayEffect(SE_KICK);
  k->state = 2;
  // TRUE lets the first slide frame run in the same frame as the kick.
  return TRUE;
}

// The slow start, 30 frames long. The model moves by the old speed while travelled adds the raised
// one, so they end at 31620 and 33660; the stop later sets the model to the exact tile centre.
BOOL KofeslegleGym_StartMovement(Kick *k) {
  MoveDrawn(k, k->speed);
  k->speed += kSpeedStep;
  k->travelled += k->speed;
  if (++k->frames == 30) {
    // Spreads 0xD000 of animation over the slide, counted as 8 frames a tile because full speed is
    // 8192 of a tile's 0x10000. A distance of 4 gives 53248 / 32 = 1664. The distance must not be
    // zero, which holds because this task is started just for paths longer than that.
    if (k->bag->anim) KofeslegleGymObjectRenderer_UpdateBagFrameDelta(k->bag->anim, 0xD000 / (FX_fx32)(k->distance * 8));
    Sound_PlayEffect(SE_SLIDING);
    k->state = 3;
  }
  return FALSE;
}

// Slides at speed until a tile with a flag is entered. In frame 31 the speed doubles from 2108 to
// 4216, in frame 36 it becomes 8192, and the first tile border is passed in frame 38, when
// travelled reaches 73232.
BOOL KofeslegleGym_MovePunchingBag(Kick *k) {
  MoveDrawn(k, k->speed);
  k->travelled += k->speed;
  ++k->frames;
  if (k->frames <= 35 && k->speed < 4096) k->speed *= 2;
  else if (k->frames == 36 && k->speed <= 8192) k->speed = 8192;
  FollowBag(k);
  // Everything below runs just when a new tile is entered. The speed stays far below 0x10000, so a
  // frame can't skip a tile.
  if ((u32)(k->travelled / 0x10000) <= k->tilesMoved) return FALSE;
  k->tilesMoved = (u32)(k->travelled / 0x10000);
  GymObject *bag = k->bag;
  bag->tileX += Dx(k->direction), bag->tileZ += Dz(k->direction);
  const u32 flags = KofeslegleGym_GetTileFlags(k->gym, bag->tileX, bag->tileZ, k->direction);
  if (!flags) return FALSE;
  // Snaps the model to the middle of the tile, removing what the last frame overshot. Tile 5 gives
  // 0x50000 + 0x8000 = 0x58000.
  k->drawn.x = (bag->tileX << 16) + 0x8000, k->drawn.z = (bag->tileZ << 16) + 0x8000;
  if (bag->anim) OverworldAnimManager_SetPosition(bag->anim, &k->drawn);
  if (bag->object) {
    VEC_Vec at;
    // The object's own position is read first so that its height survives; just x and z are
    // replaced, and the facing is kept.
    MapObject_GetPosPtr(bag->object, &at);
    at.x = k->drawn.x, at.z = k->drawn.z;
    MapObject_SetPosDirFromVec(bag->object, &at, MapObject_GetFacingDir(bag->object));
  }
  if (bag->anim) KofeslegleGymObjectRenderer_UpdateBagFrameDelta(bag->anim, 4096);
  Sound_StopEffect(SE_SLIDING, 0);
  Sound_PlayEffect(SE_KICK);
  Sound_PlayEffect(SE_BAG_STOPPED);
  // The stack is still in the way one tile further on. The bag stays where it is and the next
  // states deal with the stack.
  if (flags & FLAG_TIRE_STACK) {
    k->tireStack = TireStackAt(k->gym, bag->tileX + Dx(k->direction), bag->tileZ + Dz(k->direction));
    if (!k->tireStack) ErrorHandling_AssertFail();
    k->frames = 0;
    k->state = k->tireStack ? 4 : k->cameraFollows ? 6 : 8;
  } else {
    k->state = k->cameraFollows ? 6 : 8;
  }
  return FALSE;
}

BOOL KofeslegleGym_ToppleTireStack(Kick *k) {
  // The camera may still be walking when the bag has stopped, so this state and the two after it
  // keep driving it.
  FollowBag(k);
  // Topples on the fourth call, a short pause after the impact.
  if (++k->frames < 4) return FALSE;
  k->frames = 0;
  if (k->tireStack->anim) KofeslegleGymObjectRenderer_PlayToppleTireStackAnim(k->tireStack->anim);
  Sound_PlayEffect(SE_TOPPLE);
  k->state = 5;
  return FALSE;
}

// Once the toppling has played out, the model and the map object are removed. The record is
// cleared last because it holds both pointers, and from then on the tile no longer stops a bag.
BOOL KofeslegleGym_RemoveTireStack(Kick *k) {
  FollowBag(k);
  GymObject *stack = k->tireStack;
  if (stack->anim && !KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(stack->anim)) return FALSE;
  if (stack->anim) FieldEffectManager_FinishAnimManager(stack->anim);
  if (stack->object) MapObject_Delete(stack->object);
  *stack = {};
  k->frames = 0;
  k->state = k->cameraFollows ? 6 : 8;
  return FALSE;
}

BOOL KofeslegleGym_PrepCameraReturnToPlayer(Kick *k) {
  FollowBag(k);
  // The way back starts when both the camera has arrived and the bag has stopped swinging, which
  // is why the camera's branch skips state 8.
  if (!k->mover.arrived || !BagAnimFinished(k)) return FALSE;
  MoverWalk(&k->mover, Direction_GetOpposite(k->mover.direction));
  k->state = 7;
  return FALSE;
}

BOOL KofeslegleGym_MoveCameraToPlayer(Kick *k) {
  // Calls MoverDrive directly, so the way back has its own pace whatever the bag's speed was.
  MoverDrive(&k->mover, CAMERA_WALK_FAST);
  if (!k->mover.arrived) return FALSE;
  GymCameraMover_Delete(k->gym->fieldSystem, k->mover.object);
  k->mover.object = nullptr;
  k->state = 9;
  return FALSE;
}

BOOL KofeslegleGym_FinishBagAnimation(Kick *k) {
  if (BagAnimFinished(k)) k->state = 9;
  return FALSE;
}

// Both branches meet here. The player's kick has to be finished and ended before the task gives
// control back.
BOOL KofeslegleGym_WaitForAnimationFinished(Kick *k) {
  MapObject *player = Player(k);
  if (!LocalMapObj_CheckAnimationFinished(player)) return FALSE;
  LocalMapObj_EndAnimation(player);
  k->state = 10;
  return FALSE;
}

BOOL KofeslegleGym_Free(Kick *k) {
  Heap_Free(k);
  return TRUE;
}

// Indexed by the state number, so the order must match the numbers the functions store in state.
QZ_MACHDATA static KickState sKofeslegleGymBagAnimationStates[11] = {
    KofeslegleGym_Init,           KofeslegleGym_KickBag,         KofeslegleGym_StartMovement,
    KofeslegleGym_MovePunchingBag, KofeslegleGym_ToppleTireStack, KofeslegleGym_RemoveTireStack,
    KofeslegleGym_PrepCameraReturnToPlayer, KofeslegleGym_MoveCameraToPlayer, KofeslegleGym_FinishBagAnimation,
    KofeslegleGym_WaitForAnimationFinished, KofeslegleGym_Free,
};

BOOL FieldTask_KofeslegleGym_HitPunchingBag(FieldTask *task) {
  auto *k = (Kick *)FieldTask_GetEnv(task);
  for (;;) {
    // The number is copied first because state 10 frees the Kick; nothing may read k after that
    // call.
    const u32 state = k->state;
    // A number past the table ends the task in an orderly way instead of reading beyond it.
    if (state >= 11) return KofeslegleGym_Free(k);
    const BOOL goOn = sKofeslegleGymBagAnimationStates[state](k);
    if (state == 10) return goOn;
    if (!goOn) return FALSE;
  }
}

// For a bag that can't move: the player kicks, the bag swings in place, and the task ends when
// both animations are over. No tile, object or camera changes.
BOOL FieldTask_KofeslegleGym_HitPunchingBagNoMovement(FieldTask *task) {
  auto *k = (Kick *)FieldTask_GetEnv(task);
  MapObject *player = Player(k);
  switch (k->state) {
  case 0:
    if (!LocalMapObj_IsAnimationSet(player)) return FALSE;
    LocalMapObj_SetAnimationCode(player, MovementAction_TurnActionTowardsDir(k->direction, ACTION_KICK_IN_PLACE));
    if (k->bag->anim) KofeslegleGymObjectRenderer_StartPunchingBagAnimation(k->bag->anim, k->direction, 0);
    Sound_PlayEffect(SE_KICK);
    k->state = 1;
    return FALSE;
  default:
    if (!LocalMapObj_CheckAnimationFinished(player) || !BagAnimFinished(k)) return FALSE;
    LocalMapObj_EndAnimation(player);
    Heap_Free(k);
    return TRUE;
  }
}

}  // namespace

void KofeslegleGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  auto *g = (KofeslegleGym *)DynamicMapFeatures_NewData(fs, sizeof(KofeslegleGym));
  if (!g) return;
  g->fieldSystem = fs;
  // The renderer is set up before the records, as filling a record calls the bag and stack
  // renderers. An existing renderer is kept.
  if (auto *effects = (FieldEffectManager *)fs->fieldEffMan) {
    if (!FieldEffectManager_HasRenderer(effects, KOFESLEGLE_RENDERER_KIND))
      FieldEffectManager_InitRenderer(effects, KOFESLEGLE_RENDERER_KIND);
    KofeslegleGymObjectRenderer_InitContext(effects, TIRE_STACKS, PUNCHING_BAGS);
  }
  // Returns before the state word is set, so a later start still creates the objects.
  if (!fs->mapObjMan) return;
  // 1 means the objects were made on an earlier visit and are already on the map; creating them
  // again would double them.
  if (DynamicMapFeatures_GetStateWord(fs, FEATURE_KOFESLEGLE_GYM) == 1) KofeslegleGym_ReinitMapObjects(fs, g);
  else KofeslegleGym_InitMapObjects(fs, g);
  DynamicMapFeatures_SetStateWord(fs, FEATURE_KOFESLEGLE_GYM, 1);
}

void KofeslegleGym_DynamicMapFeaturesFree(FieldSystem *fs) { DynamicMapFeatures_FreeData(fs); }

// Gives no answer of its own and leaves the BOOL unwritten.
BOOL KofeslegleGym_DynamicMapFeaturesCheckCollision(FieldSystem *, s32, s32, FX_fx32, BOOL *) { return FALSE; }

// TRUE means a kick task was started; FALSE leaves everything as it was.
BOOL KofeslegleGym_HitPunchingBag(FieldSystem *fs) {
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_KOFESLEGLE_GYM)) return FALSE;
  KofeslegleGym *g = Data(fs);
  if (!g) return FALSE;
  const s32 dir = PlayerAvatar_GetFacingDir(fs->playerAvatar);
  const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar) + Dx(dir), z = PlayerAvatar_GetZPos(fs->playerAvatar) + Dz(dir);
  GymObject *bag = nullptr;
  for (GymObject &b : g->bags)
    if (b.inUse && b.tileX == x && b.tileZ == z) bag = &b;
  if (!bag) return FALSE;
  const u32 distance = KofeslegleGym_CalculateDistanceBagWillTravel(g, x, z, dir);
  auto *k = (Kick *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(Kick));
  if (!k) return FALSE;
  // The tasks rely on the zeros: state 0, no tiles moved, no camera and an idle mover.
  std::memset(k, 0, sizeof *k);
  k->direction = dir;
  k->startX = x, k->startZ = z;
  k->bag = bag;
  k->gym = g;
  FieldSystem_CreateTask(fs, distance > 0 ? FieldTask_KofeslegleGym_HitPunchingBag
                                          : FieldTask_KofeslegleGym_HitPunchingBagNoMovement,
                         k);
  return TRUE;
}

}  // namespace QZ_NS
