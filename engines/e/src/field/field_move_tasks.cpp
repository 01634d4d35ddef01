// The player's moves over the field's special tiles: surfing onto water and
// climbing a rock face (script-called sub-tasks that show the move's cut-in
// or the walking companion's reaction first), crossing whirlpools, the pushes against what is
// ahead (a boulder, the land off the water), whether he may surf onto the
// tile ahead, which rocks climb which way, and the spinning slide over slide
// tiles, a field task of its own that ends on a stop tile or at a wall.
#include "e/field_move_tasks.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/companion_placement.h"
#include "e/field_3d_object_task.h"
#include "e/field_bgm.h"
#include "e/field_footprints.h"
#include "e/field_ground_effects.h"
#include "e/hm_cut_in.h"
#include "e/map_object_gfx.h"
#include "e/party.h"
#include "e/follow_vren_interact.h"
#include "e/services.h"
#include "e/sound_radio.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/walking_companion.h"

#include "e/field_map.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/script.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// The holes boulders fall into on map 237: map, tile x, tile z, object id,
// event flag.
struct BoulderHole {
  u16 mapId, x, z, objectId, flag;
};
// Five u16 fields without padding, matching the "u16*5" layout the table is registered with.
static_assert(sizeof(BoulderHole) == 10);
QZ_MACHDATA static BoulderHole sBoulderHoles[4];
VAZ_ROM_TABLE("field_move_tasks_sBoulderHoles", sBoulderHoles, "u16*5")

namespace {

enum : u32 {
  BEHAVIOR_NO_SURF_FROM = 0x22,
  BEHAVIOR_BRIDGE_FIRST = 0x70,
  BEHAVIOR_BRIDGE_LAST = 0x73,
  SE_SLIDE = 1623,
  SLIDE_WALK = 12,
  SLIDE_TIMER = 7,
  SLIDING_BITS = MAP_OBJ_ANIM_PAUSED,
  SLIDE_END_BITS = MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED,
  NO_SLIDE = 0xFF,
};

// The slide a tile starts, or none.
u32 SlideOf(u8 behavior) {
  // The first match wins. NO_SLIDE is a value outside the directions, so a caller must compare
  // with it instead of testing for zero.
  if (MetatileBehavior_IsSlideEast(behavior)) return DIR_EAST;
  if (MetatileBehavior_IsSlideWest(behavior)) return DIR_WEST;
  if (MetatileBehavior_IsSlideNorth(behavior)) return DIR_NORTH;
  if (MetatileBehavior_IsSlideSouth(behavior)) return DIR_SOUTH;
  return NO_SLIDE;
}

// A quarter of the spin: four make a full turn.
s32 Turn(s32 facing) {
  // The order is north, west, south, east and north again; the default covers east.
  switch (facing) {
  case DIR_NORTH: return DIR_WEST;
  case DIR_WEST: return DIR_SOUTH;
  case DIR_SOUTH: return DIR_EAST;
  default: return DIR_NORTH;
  }
}

// A task's environment, zero-filled from the end of the field map's heap.
template <typename Env> Env *NewEnv() {
  // The zero fill matters: every task here starts from step or state 0 with its counters at 0. On
  // failure the result is null after the assert, and callers must check it.
  auto *env = static_cast<Env *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(Env)));
  if (env) std::memset(env, 0, sizeof *env);
  else QJX_AssertFail();
  return env;
}

// The direction serves both as the way the player travels and as the facing of the spin, so it
// must be back at the travel direction, or set to a new one, before the next step is given.
struct Slide {
  u32 step;
  s32 direction;
  s32 timer;
};

MapObject *PlayerObject(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

void Face(MapObject *o, Slide *s) { MapObject_SetFacingDirection(o, s->direction); }

BOOL EndSlide(MapObject *o, Slide *s) {
  // The facing lock is cleared as well, though SlideTask itself sets only the animation pause. The
  // slide is freed here, so a caller must return at once and not touch it again.
  MapObject_ClearFlagsBits(o, SLIDE_END_BITS);
  Face(o, s);
  Heap_Free(s);
  StopSE(SE_SLIDE, 0);
  return TRUE;
}

BOOL SlideTask(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *s = static_cast<Slide *>(TaskManager_GetEnvironment(task));
  MapObject *o = PlayerObject(fs);
  // Read on every call, but used only when the timer runs out, to decide what the tile reached
  // does next.
  const u8 behavior = GetMetatileBehavior(fs, MapObject_GetXCoord(o), MapObject_GetZCoord(o));
  switch (s->step) {
  case 0:
    MapObject_SetFlagsBits(o, SLIDING_BITS);
    s->step = 1;
    return FALSE;
  case 1:
    // Step 1 is entered again for every tile; it waits here until the player can take a new
    // movement.
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return FALSE;
    MapObject_SetHeldMovement(o, MovementCmd_ForDirection(s->direction, SLIDE_WALK));
    Face(o, s);
    s->timer = SLIDE_TIMER;
    s->step = 2;
    return FALSE;
  default: break;
  }
  // The timer starts at 7, so the second, fourth and sixth calls of a step turn the player, three
  // quarters in all. The fourth quarter is made below when the timer reaches 0.
  if (s->timer == 6 || s->timer == 4 || s->timer == 2) {
    s->direction = Turn(s->direction);
    Face(o, s);
  }
  if (--s->timer > 0) return FALSE;
  // A new slide tile replaces the direction, so the missing quarter turn is not needed. A stop
  // tile and a plain tile both make it, which brings the direction back to the one travelled:
  // north, west, south, east, north.
  if (const u32 slide = SlideOf(behavior); slide != NO_SLIDE) {
    s->direction = (s32)slide;
    ZheirasnavGymmick_HandleTileAction(fs, behavior);
  } else if (MetatileBehavior_StopSliding(behavior)) {
    s->direction = Turn(s->direction);
    return EndSlide(o, s);
  } else {
    s->direction = Turn(s->direction);
  }
  // The held step has ended by now or ends this frame: it is cleared before
  // the next is given.
  MapObject_ClearHeldMovementIfActive(o);
  // The check needs the settled direction, so it comes after the turn. If the way is clear, the
  // slide goes back to step 1, not 0, as the animation pause is already set.
  if (PlayerAvatar_CheckStep(fs->playerAvatar, s->direction) & PLAYER_STEP_BLOCKED) return EndSlide(o, s);
  s->step = 1;
  return FALSE;
}

// ---------------------------------------------------------------- surf and rock climb

enum : u32 {
  SE_CLIMB = 1574,
  SURF_MUSIC_ID = 1014,
  TYPE_WATER = 11,
  TYPE_NORMAL = 0,
  JUMP = 52,
  CLIMB_WALK = 16,
  SURF_SPRITE_FRAME = 11,
  COMPANION_SURFING = 56,
  CUT_IN_STANDARD = 0,
};

// Who shows the move: the cut-in, or the walking companion at the player's
// side when it is the creature the script names.
struct Performer {
  BOOL cutIn;
  u32 gender;
  Vren *creature;
  SysTask *cutInTask;
};

// The frames field counts Perform's steps first, and surfing then uses it again to time the sprite
// change. The run belongs to its task and is freed by End, while a surf mount lives on in the
// avatar until LandingTask drops it.
struct FieldMoveRun {
  Performer performer;
  u32 state;
  s32 facing;
  u32 frames;
  void *mount;
  Field3dObjectTask *object;
};

FieldMoveRun *NewRun(FieldSystem *fs, u32 facing, u32 slot) {
  auto *r = NewEnv<FieldMoveRun>();
  if (!r) return nullptr;
  Performer &p = r->performer;
  p.gender = PlayerAvatar_GetGender(fs->playerAvatar);
  p.creature = Party_GetVrenByIndex(SaveArray_Party_Get(fs->saveData), slot);
  const s32 avatar = PlayerAvatar_GetState(fs->playerAvatar);
  const bool riding = avatar == PLAYER_STATE_CYCLING || avatar == PLAYER_STATE_SURFING;
  // The companion performs only when the player is neither cycling nor surfing, ov01_02206268
  // agrees and the companion's slot is the one asked for. With slot 2, an answer of 2 from
  // ov01_022062CC selects the companion and an answer of 0 the cut-in.
  p.cutIn = !(!riding && ov01_02206268(fs) && ov01_022062CC(fs) == slot);
  r->facing = (s32)facing;
  return r;
}

// The performer's phase, one call a frame from `step`: the cut-in's two
// steps or the companion's three. True once the companion has walked back
// or the cut-in has ended (the companion's return started).
bool Perform(TaskManager *task, FieldMoveRun *r, u32 step, u32 type) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  Performer &p = r->performer;
  if (p.cutIn) {
    if (step == 0) {
      p.cutInTask = ov02_02249458(fs, CUT_IN_STANDARD, p.creature, p.gender);
      return false;
    }
    if (!ov02_0224953C(p.cutInTask)) return false;
    ov02_02249548(p.cutInTask);
    p.cutInTask = nullptr;
    ov01_02205D68(fs);
    return true;
  }
  switch (step) {
  case 0: {
    u32 k = 1;
    // When the companion accepts the move's type, its mood goes up by 1 and the reaction is 2
    // instead of 1.
    if (ov02_02250780(fs, type)) {
      FieldSystem_UnkSub108_AddVrenMood(fs->companionMood, 1);
      k = 2;
    }
    ov02_022507B4(fs, k);
    return false;
  }
  case 1:
    PlayCry((u16)GetVrenData(p.creature, BOX_VREN_SPECIES, nullptr), (u8)GetVrenData(p.creature, VREN_FORM, nullptr));
    return false;
  default:
    // Non-zero while the cry still plays.
    if (IsCryFinished()) return false;
    ov01_02205EE0(task);
    return true;
  }
}

FieldMoveRun *RunOf(TaskManager *task) { return static_cast<FieldMoveRun *>(TaskManager_GetEnvironment(task)); }

bool Ready(MapObject *o) { return MapObject_AreBitsSetForMovementScriptInit(o); }

void Give(MapObject *o, s32 facing, u32 group) { MapObject_SetHeldMovement(o, MovementCmd_ForDirection(facing, group)); }

// The movement once the player is ready for it, then the next state.
BOOL GiveWhenReady(FieldMoveRun *r, MapObject *o, u32 group, u32 next) {
  // Nothing changes while the player is busy, so the same state tries again on the next call.
  // FALSE comes back either way, letting a task return this result directly and keep running.
  if (Ready(o)) {
    Give(o, r->facing, group);
    r->state = next;
  }
  return FALSE;
}

void ShowSprite(FieldSystem *fs, u32 kind) {
  // Changes only the picture, not the avatar's state; SurfTask relies on that to show the walking
  // sprite while the state is already surfing.
  PlayerAvatar *a = fs->playerAvatar;
  ov01_021FA930(PlayerAvatar_GetMapObject(a), PlayerAvatar_GetSpriteByStateAndGender(kind, PlayerAvatar_GetGender(a)));
}

// The companion free to move again, the move's 3D objects and its sound.
void StartObjectTask(FieldSystem *fs, FieldMoveRun *r, Field3dObjectTask *(*start)(FieldSystem *), u16 sound) {
  // The object made by start is kept in the run, since the task must hand it to the matching end
  // call later.
  if (FollowVren_IsActive(fs)) MapObject_UnpauseMovement(FollowVren_GetMapObject(fs));
  r->object = start(fs);
  PlaySE(sound);
}

BOOL End(FieldMoveRun *r) {
  Heap_Free(r);
  return TRUE;
}

enum : u32 {
  SURF_MUSIC = 0,
  SURF_PERFORM,
  SURF_MOUNT,
  SURF_WAIT_SPRITE,
  SURF_JUMP,
  SURF_ON,
};

// The tile ahead of the player in a facing.
s32 AheadX(MapObject *o, s32 facing) { return MapObject_GetXCoord(o) + GetDeltaXByFacingDirection(facing); }
s32 AheadZ(MapObject *o, s32 facing) { return MapObject_GetZCoord(o) + GetDeltaYByFacingDirection(facing); }

BOOL SurfTask(TaskManager *task) {
  FieldMoveRun *r = RunOf(task);
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapObject *o = PlayerObject(fs);
  switch (r->state) {
  case SURF_MUSIC:
    // The music changes only while flag 99A is clear and no radio sequence plays; the move itself
    // goes on in either case.
    if (!CheckFlag99A(Save_VarsFlags_Get(fs->saveData)) && SndRadio_GetSeqNo() == 0) {
      FieldBGM_ClearOverride(fs);
      FieldBGM_TryFadeOut(fs, SURF_MUSIC_ID, 1);
    }
    r->state = SURF_PERFORM;
    return FALSE;
  case SURF_PERFORM:
    // The counter is reset because SURF_WAIT_SPRITE counts with it again from 0.
    if (Perform(task, r, r->frames++, TYPE_WATER)) r->state = SURF_MOUNT, r->frames = 0;
    return FALSE;
  case SURF_MOUNT:
    // The mount is placed on the tile ahead, where the jump will land. The avatar must be given it
    // along with the surfing state, as ov01_021F1D94 asserts on a surfing player without one.
    r->mount = ov01_021FE7DC(o, AheadX(o, r->facing), AheadZ(o, r->facing), r->facing, 0);
    PlayerAvatar_SetUnk34(fs->playerAvatar, r->mount);
    PlayerAvatar_SetState(fs->playerAvatar, PLAYER_STATE_SURFING);
    r->state = SURF_WAIT_SPRITE;
    return FALSE;
  case SURF_WAIT_SPRITE:
    // Counting before comparing makes the sprite change on the eleventh call in this state.
    if (++r->frames < SURF_SPRITE_FRAME) return FALSE;
    ShowSprite(fs, PLAYER_STATE_WALKING);
    r->state = SURF_JUMP;
    return FALSE;
  case SURF_JUMP: return GiveWhenReady(r, o, JUMP, SURF_ON);
  default:
    // The surfing sprite and the companion's new movement wait until the jump has finished.
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    MapObject_ClearHeldMovement(o);
    ov01_021FE9F4(r->mount, TRUE);
    ShowSprite(fs, PLAYER_STATE_SURFING);
    ov01_02205790(fs, (u32)r->facing);
    if (FollowVren_IsActive(fs)) MapObject_ChangeMovement(FollowVren_GetMapObject(fs), COMPANION_SURFING);
    FieldSystem_ProcessSoundplate(fs, 0);
    return End(r);
  }
}

enum : u32 {
  CLIMB_PERFORM = 0,
  CLIMB_MOUNT,
  CLIMB_JUMP_ON,
  CLIMB_ON,
  CLIMB_WALK_STEP,
  CLIMB_WALKED,
  CLIMB_OFF,
};

BOOL RockClimbTask(TaskManager *task) {
  FieldMoveRun *r = RunOf(task);
  // The performance runs first and needs neither the player's object nor the field system.
  if (r->state == CLIMB_PERFORM) {
    if (Perform(task, r, r->frames++, TYPE_NORMAL)) r->state = CLIMB_MOUNT;
    return FALSE;
  }
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapObject *o = PlayerObject(fs);
  switch (r->state) {
  case CLIMB_MOUNT:
    r->mount = ov01_021FEAB0(o, AheadX(o, r->facing), AheadZ(o, r->facing), r->facing, FALSE);
    StartObjectTask(fs, r, ov02_0224D9A4, SE_CLIMB);
    r->state = CLIMB_JUMP_ON;
    return FALSE;
  case CLIMB_JUMP_ON: return GiveWhenReady(r, o, JUMP, CLIMB_ON);
  case CLIMB_ON:
    // The jump's held movement stays until the first climbing step replaces it.
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    ov01_021FEB30(static_cast<FieldAnimManager *>(r->mount), TRUE);
    r->state = CLIMB_WALK_STEP;
    return FALSE;
  case CLIMB_WALK_STEP: return GiveWhenReady(r, o, CLIMB_WALK, CLIMB_WALKED);
  case CLIMB_WALKED: {
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    MapObject_ClearHeldMovement(o);
    // The search for more rock looks ahead in the object's own next facing, while the steps
    // themselves use the facing stored in the run.
    const s32 next = MapObject_GetNextFacingDirection(o);
    if (MetatileBehavior_IsRockClimbInDirection(GetMetatileBehavior(fs, AheadX(o, next), AheadZ(o, next)), next)) {
      r->state = CLIMB_WALK_STEP;
      // Calling itself lets the next step be given in this same call, without an idle frame
      // between tiles. It goes one level deep, since CLIMB_WALK_STEP never calls back.
      return RockClimbTask(task);
    }
    // No rock ahead means the top or the foot is reached. The jump off needs no readiness check,
    // as the last movement was cleared just above.
    Give(o, r->facing, JUMP);
    ov01_021FEB30(static_cast<FieldAnimManager *>(r->mount), FALSE);
    ov02_0224D9B8(r->object);
    r->state = CLIMB_OFF;
    return FALSE;
  }
  default:
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    MapObject_ClearHeldMovement(o);
    // The mount's end call must wait for the jump off to finish, and comes before End frees the
    // run that holds its pointer.
    ov01_021F1640(r->mount);
    ov01_02205790(fs, (u32)r->facing);
    if (FollowVren_IsActive(fs)) {
      FollowVren_SetHiddenUntilMove(FollowVren_GetMapObject(fs), TRUE);
      ov01_0220609C(fs, DIR_SOUTH);
    }
    return End(r);
  }
}

enum : u32 {
  WHIRL_CUT_IN = 0,
  WHIRL_CUT_IN_WAIT,
  WHIRL_START,
  WHIRL_STEP,
  WHIRL_STEPPED,
  SE_WHIRLPOOL = 1612,
  WHIRL_WALK = 4,
};

// Across the whirlpools ahead, a slow step at a time, always with the cut-in.
BOOL WhirlpoolTask(TaskManager *task) {
  // NewRun's choice of performer is not consulted here; only the creature and the gender are taken
  // from it.
  FieldMoveRun *r = RunOf(task);
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapObject *o = PlayerObject(fs);
  Performer &p = r->performer;
  switch (r->state) {
  case WHIRL_CUT_IN:
    p.cutInTask = ov02_02249458(fs, CUT_IN_STANDARD, p.creature, p.gender);
    r->state = WHIRL_CUT_IN_WAIT;
    return FALSE;
  case WHIRL_CUT_IN_WAIT:
    if (!ov02_0224953C(p.cutInTask)) return FALSE;
    ov02_02249548(p.cutInTask);
    p.cutInTask = nullptr;
    r->state = WHIRL_START;
    return FALSE;
  case WHIRL_START:
    StartObjectTask(fs, r, ov02_0224D67C, SE_WHIRLPOOL);
    r->state = WHIRL_STEP;
    return FALSE;
  case WHIRL_STEP: return GiveWhenReady(r, o, WHIRL_WALK, WHIRL_STEPPED);
  default:
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    // This tests the tile the player stands on, not the one ahead. With three whirlpools in a row,
    // steps one to three land on them and the fourth lands beyond and ends the crossing. The
    // facing stays the same throughout.
    if (MetatileBehavior_IsWhirlpool(GetMetatileBehavior(fs, MapObject_GetXCoord(o), MapObject_GetZCoord(o)))) {
      r->state = WHIRL_STEP;
      return WhirlpoolTask(task);
    }
    ov02_0224D690(r->object);
    MapObject_ClearHeldMovement(o);
    ov01_02205790(fs, (u32)r->facing);
    return End(r);
  }
}

// ---------------------------------------------------------------- pushes

enum : u32 {
  PUSH_BOULDER = 1,
  BOULDER_SPRITE = 84,
  BOULDER_WALK = 8,
  PUSH_ON_THE_SPOT = 32,
  BOULDER_HOLE_MAP = 237,
  BOULDER_HOLE_SCRIPT = 10015,
  COMPANION_WALKING = 48,
  RADIO_WAIT = 40,
  LANDING_MUSIC_FADE = 4,
};

// Shared by both pushes: the boulder is null when landing, and frames counts only the wait for the
// radio.
struct Push {
  u32 step;
  s32 facing;
  u32 frames;
  MapObject *boulder;
};

// The hole the boulder now stands over, if any.
const BoulderHole *HoleUnder(FieldSystem *fs, MapObject *boulder) {
  if (fs->location->mapId != BOULDER_HOLE_MAP) return nullptr;
  // The object id must match as well as the tile, so a boulder falls only into a hole listed for
  // it.
  for (const BoulderHole &h : sBoulderHoles)
    if (h.mapId == MapObject_GetMapID(boulder) && h.objectId == MapObject_GetID(boulder) &&
        h.x == MapObject_GetXCoord(boulder) && h.z == MapObject_GetZCoord(boulder))
      return &h;
  return nullptr;
}

BOOL BoulderTask(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *p = static_cast<Push *>(TaskManager_GetEnvironment(task));
  MapObject *o = PlayerObject(fs), *boulder = p->boulder;
  if (p->step == 0) {
    // Both must be free before either gets a movement, so that boulder and player start together.
    // A player who may take a new step counts as free too.
    if (!Ready(boulder) || !(Ready(o) || PlayerAvatar_CanTakeNewStep(fs->playerAvatar))) return FALSE;
    Give(boulder, p->facing, BOULDER_WALK);
    Give(o, p->facing, PUSH_ON_THE_SPOT);
    PlaySE(SE_CLIMB);
    p->step = 1;
    return FALSE;
  }
  if (!MapObject_IsMovementPaused(boulder) || !MapObject_IsMovementPaused(o)) return FALSE;
  MapObject_ClearHeldMovement(boulder);
  MapObject_ClearHeldMovement(o);
  // The push can be freed already because the boulder's pointer was copied into a local above.
  Heap_Free(p);
  const BoulderHole *hole = HoleUnder(fs, boulder);
  if (!hole) return TRUE;
  // The boulder's event flag has to be read before the object is deleted. The hole's flag comes
  // from the static table, so it can still be cleared afterwards.
  FieldSystem_FlagSet(fs, (u16)MapObject_GetEventFlag(boulder));
  MapObject_Delete(boulder);
  FieldSystem_FlagClear(fs, hole->flag);
  // The task goes on as the script's runner.
  StartScriptFromMenu(task, BOULDER_HOLE_SCRIPT, nullptr);
  return FALSE;
}

// Off the water onto the land ahead.
BOOL LandingTask(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *p = static_cast<Push *>(TaskManager_GetEnvironment(task));
  PlayerAvatar *a = fs->playerAvatar;
  MapObject *o = PlayerObject(fs);
  switch (p->step) {
  case 0:
    if (!Ready(o)) return FALSE;
    ShowSprite(fs, PLAYER_STATE_WALKING);
    Give(o, p->facing, JUMP);
    // This undoes the TRUE that SurfTask passed for the same mount, as the player jumps off it.
    ov01_021FE9F4(PlayerAvatar_GetUnk34(a), FALSE);
    p->step = 1;
    return FALSE;
  case 1:
    if (!MapObject_IsMovementPaused(o)) return FALSE;
    MapObject_ClearHeldMovement(o);
    // The mount is given its end call first, then the avatar forgets it and goes back to walking;
    // the state must not stay surfing once the mount is gone.
    ov01_021F1640(PlayerAvatar_GetUnk34(a));
    PlayerAvatar_SetUnk34(a, nullptr);
    PlayerAvatar_SetState(a, PLAYER_STATE_WALKING);
    FieldSystem_ProcessSoundplate(fs, 0);
    if (FollowVren_IsActive(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      ov01_02205790(fs, (u32)p->facing);
      FollowVren_SetHiddenUntilMove(companion, TRUE);
      ov01_0220609C(fs, DIR_SOUTH);
      MapObject_ChangeMovement(companion, COMPANION_WALKING);
    }
    if (!CheckFlag99A(Save_VarsFlags_Get(fs->saveData)))
      FieldBGM_TryFadeOut(fs, FieldBGM_GetForMapHeader(fs, (u32)fs->location->mapId), LANDING_MUSIC_FADE);
    // Without a radio sequence the landing ends here; otherwise step 2 waits for the sequence.
    if (SndRadio_GetSeqNo() == 0) break;
    p->step = 2;
    return FALSE;
  default:
    // Waits until the sequence number is 0 or the count reaches 40, so a radio that keeps playing
    // holds the player for at most 40 calls in this step.
    if (SndRadio_GetSeqNo() != 0 && ++p->frames < RADIO_WAIT) return FALSE;
    FieldSystem_ProcessSoundplate(fs, 1);
    break;
  }
  Heap_Free(p);
  return TRUE;
}

// The task function owns the push and frees it when it ends. True means that the task was created.
bool StartPush(FieldSystem *fs, TaskFunc func, s32 facing, MapObject *boulder = nullptr) {
  Push *p = NewEnv<Push>();
  if (!p) return false;
  *p = {0, facing, 0, boulder};
  return FieldSystem_CreateTask(fs, func, p) != nullptr;
}

} // namespace

BOOL ov01_021F1D94(FieldSystem *fs, u32 direction, u32 flags) {
  PlayerAvatar *a = fs->playerAvatar;
  const s32 d = (s32)direction;
  // The direction is checked against its range before it goes to CanInterruptMovement.
  if (PlayerAvatar_CheckForcedMovement(a) || direction > DIR_EAST || !PlayerAvatar_CanInterruptMovement(a, d))
    return FALSE;
  // Pushing means stepping toward the facing.
  if (PlayerAvatar_GetMoveKindForDirection(a, d) != 1) return FALSE;
  MapObject *o = PlayerObject(fs);
  const s32 x = AheadX(o, d), z = AheadZ(o, d);
  // The boulder is tried first, and only if the flags ask for it. When there is none ahead or it
  // cannot move, the landing below is still considered.
  if (flags & PUSH_BOULDER) {
    MapObject *boulder = MapObjectManager_GetFirstObjectWithXAndZ(fs->mapObjectManager, x, z, FALSE);
    // A collision result of 0 or 1 lets the boulder move; 2 and above refuse the push.
    if (boulder && MapObject_GetSpriteID(boulder) == BOULDER_SPRITE && MapObject_CheckCollisionInDirection(boulder, d) < 2)
      return StartPush(fs, BoulderTask, d, boulder);
  }
  // Landing needs a step result of exactly 0, stricter than the slide, which looks only at the
  // blocked bit.
  if (PlayerAvatar_GetState(a) == PLAYER_STATE_SURFING && PlayerAvatar_CheckStep(a, d) == 0) {
    // A surfing player always rides a mount.
    if (!PlayerAvatar_GetUnk34(a)) {
      QJX_AssertFail();
      return FALSE;
    }
    return StartPush(fs, LandingTask, d);
  }
  return FALSE;
}

void CallFieldTask_Surf(TaskManager *task, u32 facing, u32 slot) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // The move is called on the field system's current task; the task passed in serves only to find
  // the field system. If no run could be made, nothing is started.
  if (FieldMoveRun *r = NewRun(fs, facing, slot)) TaskManager_Call(fs->task, SurfTask, r);
}

void CallFieldTask_RockClimb(TaskManager *task, u32 facing, u32 slot) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  if (FieldMoveRun *r = NewRun(fs, facing, slot)) TaskManager_Call(fs->task, RockClimbTask, r);
}

void CallFieldTask_Whirlpool(TaskManager *task, u32 facing, u32 slot) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  if (FieldMoveRun *r = NewRun(fs, facing, slot)) TaskManager_Call(fs->task, WhirlpoolTask, r);
}

BOOL Field_PlayerCanSurfOnTile(PlayerAvatar *avatar, u8 standing, u8 ahead) {
  if (!MetatileBehavior_IsSurfableWater(ahead) || standing == BEHAVIOR_NO_SURF_FROM) return FALSE;
  // A bridge tile alone does not forbid surfing: on 0x71 the player is refused with the on-bridge
  // bit set and allowed without it, as when passing below.
  const bool bridge = standing >= BEHAVIOR_BRIDGE_FIRST && standing <= BEHAVIOR_BRIDGE_LAST;
  return !(bridge && MapObject_TestFlagsBits(PlayerAvatar_GetMapObject(avatar), MAP_OBJ_ON_BRIDGE));
}

BOOL MetatileBehavior_IsRockClimbInDirection(u8 behavior, s32 facing) {
  // Opposite facings share one test, so a rock face climbable to the north is also climbable to
  // the south. An unknown facing gives FALSE.
  if (facing == DIR_NORTH || facing == DIR_SOUTH) return MetatileBehavior_IsRockClimbNorthSouth(behavior);
  if (facing == DIR_WEST || facing == DIR_EAST) return MetatileBehavior_IsRockClimbEastWest(behavior);
  return FALSE;
}

BOOL ov01_021F3114(FieldSystem *fs, PlayerAvatar *avatar) {
  MapObject *o = PlayerAvatar_GetMapObject(avatar);
  // The slide starts from the tile the player already stands on, not the one ahead.
  const u32 slide = SlideOf(GetMetatileBehavior(fs, MapObject_GetXCoord(o), MapObject_GetZCoord(o)));
  if (slide == NO_SLIDE) return FALSE;
  auto *s = NewEnv<Slide>();
  if (!s) return FALSE;
  s->direction = (s32)slide;
  // The sound starts once here and goes on across all tiles until EndSlide stops it.
  PlaySE(SE_SLIDE);
  FieldSystem_CreateTask(fs, SlideTask, s);
  return TRUE;
}

} // namespace QZ_NS
