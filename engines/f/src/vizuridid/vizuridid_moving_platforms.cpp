// The platforms of the rididirozo riruv that move: props tied to an
// invisible map object that carries them through saves. The elevators
// carry the player from one floor to the next when he steps onto them;
// the others glide where a story event sends them. Which exist follows
// the saved area's moving platform flags.
#include "f/vizuridid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// A floor's templates are a run of the pool: its first and how many.
enum : u32 { MOVING_PLATFORM_MAPS = 8, MOVING_PLATFORM_TEMPLATES = 34, ELEVATOR_PATHS = 22 };

struct VizuRididMovingPlatformsMap {
  u32 mapId, first, count;
};

// The tile counts in travel and change are shifted left by 16 when a ride begins, while perFrame
// is already in those finer units. The sign of perFrame does not matter: Approach takes its size
// and gets the direction from the total.
struct VizuRididElevatorPath {
  u16 id, followUp;  // 22: no follow-up
  s16 travel[3];     // tiles
  s16 change[3];     // tiles travelled where the floors change
  s32 perFrame[3];
  u16 setFlag, clearFlag;  // 11: none
};
// The size must agree with the asset's layout string: two u16, six s16, three s32 and two u16 come
// to 4 + 12 + 12 + 4 = 32 bytes, with no padding between them.
static_assert(sizeof(VizuRididElevatorPath) == 32);

QZ_MACHDATA static VizuRididMovingPlatformsMap sMovingPlatformsMapTemplates[MOVING_PLATFORM_MAPS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sMovingPlatformsMapTemplates", sMovingPlatformsMapTemplates, "u32*3")
QZ_MACHDATA static VizuRididMovingPlatformTemplate sMovingPlatformTemplatePool[MOVING_PLATFORM_TEMPLATES];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sMovingPlatformTemplatePool", sMovingPlatformTemplatePool,
         "u16,s16*3,u16*2,s32*3")
QZ_MACHDATA static VizuRididElevatorPath sElevatorPlatformPaths[ELEVATOR_PATHS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sElevatorPlatformPaths", sElevatorPlatformPaths,
         "u16*2,s16*6,s32*3,u16*2")
// The legendary's walk off B4F from each of its three columns, each list
// ending at 0xFE.
enum : u32 { VRIKOFT_ANIM_CMDS = 8 };
QZ_MACHDATA static MapObjectAnimCmd sVrikoftB4FLeftmostAnimCmds[VRIKOFT_ANIM_CMDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sVrikoftB4FLeftmostAnimCmds", sVrikoftB4FLeftmostAnimCmds, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd sVrikoftB4FMiddleAnimCmds[VRIKOFT_ANIM_CMDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sVrikoftB4FMiddleAnimCmds", sVrikoftB4FMiddleAnimCmds, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd sVrikoftB4FRightmostAnimCmds[VRIKOFT_ANIM_CMDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_moving_platforms_sVrikoftB4FRightmostAnimCmds", sVrikoftB4FRightmostAnimCmds, "u16*2")
QZ_MACHDATA static const MapObjectAnimCmd *sVrikoftB4FAnimCmds[3] = {
    sVrikoftB4FLeftmostAnimCmds, sVrikoftB4FMiddleAnimCmds, sVrikoftB4FRightmostAnimCmds};

namespace {

constexpr u32 kVrikoftLocalId = 134;

// Byte offset of the 16-bit flag word inside the area's persisted bytes.
constexpr size_t kMovingPlatformFlagsAt = 10;
// Flags run from 0 to 10, so 11 can stand both for a platform that is present whatever the flags
// say and for a path that changes no flag. Neither may reach the flag functions, which assert on
// an index above 10.
constexpr u32 kMovingPlatformFlagLast = 10, kAlwaysPresent = 11, kNoFollowUp = 22, kNoFlag = 11;
// Platform objects share this one local ID, so the ID alone cannot tell them apart. Their data
// slots do: 0 holds the number, 1 the floor and 2 the path.
constexpr u32 kPlatformLocalID = 253, kPlatformGraphics = 0x2000;
constexpr u32 kStateValid = 1;
constexpr FX_fx32 kHalfTile = 0x8000;
constexpr u16 SE_ELEVATOR = 1481, SE_PLATFORM_MOVES = 1482, SE_PLATFORM_APPEARS = 1484;
constexpr s32 OPACITY_FULL = 31;
// A template may hold some other direction; such a platform does not start a ride when stepped on.
enum : u16 { ELEVATOR_UP, ELEVATOR_DOWN };
// What a ride step tells the loop that runs it: come back on the next call, run the step now set
// at once, or finish the ride.
enum : s32 { RIDE_WAIT, RIDE_AGAIN, RIDE_END };

u32 CurrentMap(VizuRididSystem *system) { return (u32)system->fieldSystem->location->mapId; }

VarsFlags *Vars(VizuRididSystem *system) { return SaveData_GetVarsFlags(system->fieldSystem->saveData); }

// Gives VIZURIDID_MAP_NONE both for a floor without a connections entry and for whatever the entry
// itself marks as none, so callers need one test.
u32 Neighbour(u32 mapId, bool below) {
  const VizuRididMapConnections *c = VizuRidid_GetConnectionsForMap(mapId);
  return !c ? VIZURIDID_MAP_NONE : below ? c->mapBelow : c->mapAbove;
}

u16 ReadFlags(const VizuRididSystem *system) { return VizuRididFile_Read<u16>(system->persisted + kMovingPlatformFlagsAt); }

// What the platform's prop is started with and keeps.
struct MovingPlatformUserData {
  s16 x, y, z;
  u16 kind;
  BOOL hiddenUntilStones;
  VizuRididSystem *system;
};

// The running state of one prop, held as the context of its animation manager. The position is in
// world units and is moved from outside by the ride and the story command through PropOf.
struct MovingPlatformProp {
  MovingPlatformUserData data;
  VizuRididPropRenderer *renderer;
  // Set when the renderer is not this prop's own to fill: the render buffers are then neither
  // loaded in Init nor is the animation freed in Exit.
  BOOL shared;
  VEC_Vec position;
  // Opacity goes from 0 to 31; the counter runs twice as fast, which slows the fade to one level
  // every two ticks.
  s32 opacity, counter;
  BOOL hidden, appearing;
};

BOOL SteppingStonesShown(VizuRididSystem *system) {
  return SystemFlag_CheckVaskmireSteppingStones(SaveData_GetVarsFlags(system->fieldSystem->saveData));
}

// StartProp builds the user data on its stack, so it is copied into the context here and the
// pointer is not used again.
BOOL MovingPlatformProp_Init(OverworldAnimManager *manager, void *context) {
  auto *p = (MovingPlatformProp *)context;
  p->data = *(const MovingPlatformUserData *)OverworldAnimManager_GetUserData(manager);
  p->renderer = VizuRididPropRenderer_Init(p->data.system, p->data.kind, &p->shared);
  if (p->renderer && !p->shared)
    LoadRenderBuffersForProp(p->data.system, p->data.kind, &p->renderer->renderObj, &p->renderer->anim);
  p->position = GetPropTilePosition(p->data.kind, p->data.x, p->data.y, p->data.z);
  p->opacity = OPACITY_FULL;
  // If the stones are already shown when the prop starts, it is opaque from its first frame and
  // never fades in.
  if (p->data.hiddenUntilStones && !SteppingStonesShown(p->data.system)) {
    p->opacity = 0;
    p->hidden = TRUE;
    p->appearing = TRUE;
  }
  return TRUE;
}

// Fades the prop in once the stepping stones flag is set; until then it stays hidden. With the
// counter starting at 0, opacity is 0 after the first tick, 1 after the second and 31 after the
// 62nd, and the 63rd tick ends the fade.
void MovingPlatformProp_Tick(OverworldAnimManager *, void *context) {
  auto *p = (MovingPlatformProp *)context;
  if (!p->appearing || !SteppingStonesShown(p->data.system)) return;
  p->hidden = FALSE;
  if (p->opacity > OPACITY_FULL - 1) {
    p->opacity = OPACITY_FULL;
    p->appearing = FALSE;
    return;
  }
  // Opacity is still 0 on the second tick as well, so this is reached twice; the sound call that
  // checks for an active sound keeps it from starting over.
  if (p->opacity == 0) PlaySoundIfNotActive(SE_PLATFORM_APPEARS);
  p->counter++;
  p->opacity = p->counter / 2;
}

void MovingPlatformProp_Render(OverworldAnimManager *, void *context) {
  auto *p = (MovingPlatformProp *)context;
  if (p->hidden || !p->renderer || !p->renderer->renderObj.resMdl) return;
  if (p->appearing) {
    // Opacity is set for the prop's kind, not for this one prop. It is put back to full right
    // after the draw, or other props of the same kind would be drawn faded too.
    SetPropOpacityAndPolygonID(p->data.system, p->data.kind, p->opacity, 1);
    Simple3D_DrawRenderObjWithPos(&p->renderer->renderObj, &p->position);
    SetPropOpacityAndPolygonID(p->data.system, p->data.kind, OPACITY_FULL, 0);
    return;
  }
  Simple3D_DrawRenderObjWithPos(&p->renderer->renderObj, &p->position);
}

// The animation is freed before the renderer that holds it is invalidated, and only by a prop that
// does not share it.
void MovingPlatformProp_Exit(OverworldAnimManager *, void *context) {
  auto *p = (MovingPlatformProp *)context;
  if (p->renderer && p->renderer->anim.animObj && !p->shared) Simple3D_FreeAnimObject(&p->renderer->anim);
  if (p->renderer) VizuRididPropRenderer_InvalidateAnimated(p->data.system, p->renderer);
  p->renderer = nullptr;
}

}  // namespace

QZ_MACHDATA OverworldAnimManagerFuncs sMovingPlatformPropAnimFuncs = {
    (s32)sizeof(MovingPlatformProp), MovingPlatformProp_Init, MovingPlatformProp_Exit, MovingPlatformProp_Tick,
    MovingPlatformProp_Render};

namespace {

// Null for an animator whose prop was never started, which happens when the field has no effect
// manager. The helpers below then do nothing or answer 0, so rides need no check of their own.
MovingPlatformProp *PropOf(VizuRididMovingPlatformPropAnimator *animator) {
  return animator && animator->animManager ? (MovingPlatformProp *)OverworldAnimManager_GetFuncsContext(animator->animManager)
                                           : nullptr;
}

FX_fx32 PropHeight(VizuRididMovingPlatformPropAnimator *animator) {
  const MovingPlatformProp *p = PropOf(animator);
  return p ? p->position.y : 0;
}

void SetPropHeight(VizuRididMovingPlatformPropAnimator *animator, FX_fx32 y) {
  if (MovingPlatformProp *p = PropOf(animator)) p->position.y = y;
}

// The amounts are world units to add, not a position, so they can be the same deltas the player is
// moved by.
void MovePropBy(VizuRididMovingPlatformPropAnimator *animator, const s32 *by) {
  if (MovingPlatformProp *p = PropOf(animator)) p->position.x += by[0], p->position.y += by[1], p->position.z += by[2];
}

// The count is cleared first, so a caller that loops up to it does nothing when the result is
// null.
const VizuRididMovingPlatformTemplate *TemplatesFor(u32 mapId, u32 *count) {
  *count = 0;
  for (const VizuRididMovingPlatformsMap &m : sMovingPlatformsMapTemplates) {
    if (m.mapId != mapId) continue;
    // Testing first before the subtraction keeps the unsigned difference from wrapping. With 34
    // templates, first 30 and count 5 is refused because 5 is more than 34 - 30 = 4.
    if (m.first > MOVING_PLATFORM_TEMPLATES || m.count > MOVING_PLATFORM_TEMPLATES - m.first) return nullptr;
    *count = m.count;
    return sMovingPlatformTemplatePool + m.first;
  }
  return nullptr;
}

// Here the number is a position in the floor's list, while GetAnimatorForMovingPlatform compares
// the template's own number field. The two must agree in the data, since the number saved in an
// object is looked up here on re-entry.
const VizuRididMovingPlatformTemplate *GetMovingPlatformTemplateForMap(u32 mapId, u32 number) {
  u32 count;
  const VizuRididMovingPlatformTemplate *list = TemplatesFor(mapId, &count);
  return list && number < count ? &list[number] : nullptr;
}

// Paths are found by their id and not by their place in the table. An unknown id asserts and gives
// null, on which the ride ends before anything has moved.
const VizuRididElevatorPath *GetMovingPlatformElevatorPath(u32 id) {
  for (const VizuRididElevatorPath &p : sElevatorPlatformPaths)
    if (p.id == id) return &p;
  ErrorHandling_AssertFail();
  return nullptr;
}

VizuRididMovingPlatformPropAnimator *FindUnusedMovingPlatformPropAnimator(VizuRididSystem *system) {
  for (VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (!a.inUse) return &a;
  ErrorHandling_AssertFail();
  return nullptr;
}

// Reads the animator's template and floor, so both must be filled in before the call. The origin
// passed is zero because the prop works out its own position from the tile coordinates.
void StartProp(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator) {
  auto *effects = (FieldEffectManager *)system->fieldSystem->fieldEffMan;
  if (!effects) return;
  const VizuRididMovingPlatformTemplate &t = animator->platform;
  // Only platform 1 on the stepping stones floor waits for the stones; others are visible at once.
  MovingPlatformUserData user = {t.x, t.y, t.z, (u16)t.kind,
                                 t.number == 1 && animator->mapId == VIZURIDID_MAP_STEPPING_STONES, system};
  const VEC_Vec origin = {0, 0, 0};
  animator->animManager = FieldEffectManager_InitAnimManager(effects, &sMovingPlatformPropAnimFuncs, &origin, 0, &user, 0);
}

// The platform's object: where the template stands, carrying its number,
// map and path through the save.
void SetUpPlatformObject(MapObject *object) {
  // Persistence is what lets a re-entry find the object again and rebuild the platform from it.
  MapObject_SetFlagIsPersistent(object, TRUE);
  sub_02062D80(object, 0);
  // The platform's height comes from its template or its saved object and must not be recalculated
  // from the ground under it.
  MapObject_SetHeightCalculationDisabled(object, TRUE);
}

// Claims the slot, creates the object that goes into the save and then starts the prop. If no
// object can be made the platform still runs, but there is nothing to restore it from later.
void VizuRididMovingPlatformPropAnimator_InitFromTemplate(VizuRididSystem *system,
                                                          VizuRididMovingPlatformPropAnimator *animator, u32 mapId,
                                                          const VizuRididMovingPlatformTemplate *t) {
  FieldSystem *fs = system->fieldSystem;
  animator->inUse = 1;
  animator->mapId = (u16)mapId;
  animator->platform = *t;
  if (fs->mapObjMan) {
    // The object is created under the player's current map even when the platform belongs to the
    // floor below. Its real floor is the one in data slot 1, so read that and not the object's map
    // header.
    MapObject *o = MapObjectMan_AddMapObject(fs->mapObjMan, t->x, t->z, 0, kPlatformGraphics, 0, CurrentMap(system));
    if (o) {
      MapObject_SetY(o, t->y);
      MapObject_SetLocalID(o, kPlatformLocalID);
      MapObject_SetDataAt(o, t->number, 0);
      MapObject_SetDataAt(o, (s32)mapId, 1);
      MapObject_SetDataAt(o, t->pathId, 2);
      SetUpPlatformObject(o);
      sub_02062FC4(o, 1);
    }
    animator->mapObject = o;
  }
  StartProp(system, animator);
}

// The always-present value is tested first because it lies outside the flag range and would assert
// in the check that follows.
bool PlatformPresent(VizuRididSystem *system, const VizuRididMovingPlatformTemplate &t) {
  return (u32)t.flag == kAlwaysPresent || CheckPersistedMovingPlatformFlag(system, (u32)t.flag);
}

// Clearing the whole slot also drops the in-use and prevent-deletion marks, which makes it free
// for another platform. The object is left alone when the save still has to carry it.
void FinishAnimator(VizuRididMovingPlatformPropAnimator *animator, bool deleteObject) {
  if (animator->animManager) FieldEffectManager_FinishAnimManager(animator->animManager);
  if (deleteObject && animator->mapObject) MapObject_Delete(animator->mapObject);
  *animator = {};
}

// The ride's work, in the area's one field task context.
struct ElevatorRide {
  // The step is an index into sElevatorPlatformHandlers, and each handler sets the next one. Path,
  // follow-up and flags are loaded again for every leg of a ride.
  u16 direction, pathId, step, followUp, setFlag, clearFlag;
  u32 targetMap;
  // The height is in half tiles, unlike x and z.
  s16 destination[3];  // tile x, Y, z
  // The player's world position, kept here from the start of a leg and advanced with the platform.
  VEC_Vec position;
  s32 perFrame[3], total[3], change[3], travelled[3];
  s32 savedPlayerOffsetY, savedCompanionOffsetY;
  FX_fx32 savedPropHeight;
  s32 amplitude;
  s16 counter;
  // Set on the first leg so that follow-up legs do not shake the platform again.
  u16 vibrated;
  VizuRididMovingPlatformPropAnimator *animator;
  MapObject *companion;
  SysTask *animation;  // the legendary's walk off B4F
};
// The ride lives in the area's fixed-size context, so a field added here must still fit.
static_assert(sizeof(ElevatorRide) <= VIZURIDID_FIELD_TASK_CONTEXT);

MapObject *Player(VizuRididSystem *system) { return PlayerAvatar_GetMapObject(system->fieldSystem->playerAvatar); }

// A null object is accepted because most rides have no companion. The x and z offsets are read
// back first and kept.
void SetSpriteOffsetY(MapObject *object, s32 y) {
  if (!object) return;
  VEC_Vec offset;
  MapObject_GetSpritePosOffset(object, &offset);
  offset.y = y;
  MapObject_SetSpritePosOffset(object, &offset);
}

s32 SpriteOffsetY(const MapObject *object) {
  if (!object) return 0;
  VEC_Vec offset;
  MapObject_GetSpritePosOffset(object, &offset);
  return offset.y;
}

// One step towards the target, never past it; a step of 0 reaches it.
s32 Approach(s32 value, s32 target, s32 step) {
  // The sign of the step is dropped, so a table value of either sign works. Comparing the distance
  // left prevents overshooting: from 0x18000 towards 0x20000 with a step of 0x10000, the 0x8000
  // left is less than a step and the result is 0x20000.
  const s32 size = step < 0 ? -step : step;
  if (size == 0) return target;
  if (value < target) return target - value <= size ? target : value + size;
  if (value > target) return value - target <= size ? target : value - size;
  return value;
}

// Whether the travelled distance has come to the point on every axis,
// each axis counted towards its total.
bool Reached(const s32 *travelled, const s32 *point, const s32 *total) {
  // The sign of the total decides which way an axis counts. With a total of -0x30000 and a point
  // at -0x10000, -0x8000 has not arrived yet and -0x10000 has. An axis with no travel passes at
  // once if its point is 0 too.
  for (u32 i = 0; i < 3; i++)
    if (total[i] >= 0 ? travelled[i] < point[i] : travelled[i] > point[i]) return false;
  return true;
}

// A frame of travel: each axis not yet at its total moves the ride, the
// prop and the player; the companion keeps his height.
void MoveRide(VizuRididSystem *system, ElevatorRide *r) {
  // The real change on each axis is kept, since the last step may be shorter than perFrame; adding
  // perFrame itself would let the prop and the player run past the end.
  s32 moved[3];
  for (u32 i = 0; i < 3; i++) {
    const s32 next = Approach(r->travelled[i], r->total[i], r->perFrame[i]);
    moved[i] = next - r->travelled[i];
    r->travelled[i] = next;
  }
  r->position.x += moved[0], r->position.y += moved[1], r->position.z += moved[2];
  MovePropBy(r->animator, moved);
  MapObject_SetPos(Player(system), &r->position);
  // The companion takes just the height from the ride; his own x and z stay, so he keeps his place
  // on the platform beside the player.
  if (r->companion) {
    VEC_Vec pos;
    MapObject_GetPosPtr(r->companion, &pos);
    pos.y = r->position.y;
    MapObject_SetPos(r->companion, &pos);
  }
}

// The companion taken along on two floors of the story.
MapObject *RideCompanion(VizuRididSystem *system, u32 map) {
  // Used for rides down. A companion who should be there but is not found asserts, and the ride
  // then goes on without him.
  const u16 progress = SystemVars_GetVaskmireProgress(SaveData_GetVarsFlags(system->fieldSystem->saveData));
  u32 localId = 0;
  if (map == VIZURIDID_MAP_FIRST_FLOOR && progress == 2) localId = 129;
  else if (map == VIZURIDID_MAP_STEPPING_STONES && progress == 7) localId = 134;
  if (!localId) return nullptr;
  MapObject *companion = FindMapObject(system, map, localId);
  if (!companion) ErrorHandling_AssertFail();
  return companion;
}

// Step 0, run at the start of the ride and again for each follow-up leg. It works out the floor to
// go to, changes the flags tied to certain paths and turns the path's tile counts into distances
// measured from where the player stands now.
s32 VizuRididElevatorPlatform_BeginMovement(VizuRididSystem *system, ElevatorRide *r) {
  const u32 map = CurrentMap(system);
  r->direction = r->animator->platform.direction;
  r->pathId = r->animator->platform.pathId;
  if (r->direction == ELEVATOR_DOWN) {
    r->targetMap = Neighbour(map, true);
    r->companion = RideCompanion(system, map);
  } else {
    r->targetMap = Neighbour(map, false);
    // These flag changes belong to single upward paths and are made at the start of the leg. The
    // path's own set and clear flags wait for the change of floors.
    if (r->pathId == 10) ClearPersistedMovingPlatformFlag(system, 5);
    if (r->pathId == 11) {
      SetPersistedMovingPlatformFlag(system, 6);
      ClearPersistedMovingPlatformFlag(system, 3);
      ClearPersistedMovingPlatformFlag(system, 5);
    }
    if (r->pathId == 13) SetPersistedMovingPlatformFlag(system, 3), ClearPersistedMovingPlatformFlag(system, 4);
  }
  const VizuRididElevatorPath *path = GetMovingPlatformElevatorPath(r->pathId);
  if (!path) return RIDE_END;
  MapObject *player = Player(system);
  MapObject_GetPosPtr(player, &r->position);
  // The ride sets the player's height itself from here on; EndMovement turns the calculation back
  // on.
  MapObject_SetHeightCalculationDisabled(player, TRUE);
  r->destination[0] = (s16)(MapObject_GetX(player) + path->travel[0]);
  // Object heights count half tiles, so the travel is doubled: a path 3 tiles up adds 6.
  r->destination[1] = (s16)(MapObject_GetY(player) + 2 * path->travel[1]);
  r->destination[2] = (s16)(MapObject_GetZ(player) + path->travel[2]);
  for (u32 i = 0; i < 3; i++) {
    r->travelled[i] = 0;
    // One tile is 0x10000 in these units, so a travel of 3 becomes 0x30000 and one of -2 becomes
    // -0x20000.
    r->total[i] = path->travel[i] << 16;
    r->change[i] = path->change[i] << 16;
    r->perFrame[i] = path->perFrame[i];
  }
  r->followUp = path->followUp;
  r->setFlag = path->setFlag, r->clearFlag = path->clearFlag;
  // A follow-up leg goes straight to moving. The saved offsets and prop height below are therefore
  // taken once, before the first shake.
  if (r->vibrated) {
    r->step = 2;
    return RIDE_AGAIN;
  }
  r->amplitude = 0x6000;
  r->savedPlayerOffsetY = SpriteOffsetY(player);
  r->savedCompanionOffsetY = SpriteOffsetY(r->companion);
  r->savedPropHeight = PropHeight(r->animator);
  r->vibrated = 1;
  r->step = 1;
  Sound_PlayEffect(SE_ELEVATOR);
  return RIDE_AGAIN;
}

// Swings the player, companion and prop above and below their saved heights. The swing shrinks
// after each up and down pair: one pair at 0x6000, one at 0x4000, one at 0x2000, then eight at
// 0x1000, which makes 22 frames with the counter starting at 0.
s32 VizuRididElevatorPlatform_Vibrate(VizuRididSystem *system, ElevatorRide *r) {
  MapObject *player = Player(system);
  SetSpriteOffsetY(player, r->savedPlayerOffsetY + r->amplitude);
  SetSpriteOffsetY(r->companion, r->savedCompanionOffsetY + r->amplitude);
  SetPropHeight(r->animator, r->savedPropHeight + r->amplitude);
  r->amplitude = -r->amplitude;
  if (r->amplitude > 0) {
    if (r->amplitude > 0x3FFF) r->amplitude -= 0x2000;
    else if (r->amplitude > 0x1000) r->amplitude -= 0x1000;
    else if (++r->counter >= 8) r->amplitude = 0;
  }
  // The last offset applied was a downward one, so the saved heights are put back exactly;
  // otherwise the ride would begin slightly too low.
  if (r->amplitude == 0) {
    SetSpriteOffsetY(player, r->savedPlayerOffsetY);
    SetSpriteOffsetY(r->companion, r->savedCompanionOffsetY);
    SetPropHeight(r->animator, r->savedPropHeight);
    r->step = 2;
  }
  return RIDE_WAIT;
}

// Step 2, which carries the ride up to the point where the floors change. On arrival the change is
// made in the same call, with no idle frame between.
s32 VizuRididElevatorPlatform_MoveFirstHalf(VizuRididSystem *system, ElevatorRide *r) {
  MoveRide(system, r);
  // A change point off the path is passed at the path's end.
  if (!Reached(r->travelled, r->change, r->total) && !Reached(r->travelled, r->total, r->total)) return RIDE_WAIT;
  r->step = 3;
  return RIDE_AGAIN;
}

// Step 3. The flags and the platform's new floor are settled before LoadFloor is called, so the
// loading starts from the state after the ride.
s32 VizuRididElevatorPlatform_ChangeMaps(VizuRididSystem *system, ElevatorRide *r) {
  // Without this mark, unloading the old floor's platforms would finish the animator and delete
  // the object while the player is riding it.
  VizuRididMovingPlatformPropAnimator_SetPreventDeletion(r->animator, TRUE);
  // With a follow-up the platform keeps its present template and floor; it is handed to the target
  // floor on the last leg, and the path's flags are applied there too.
  if (r->followUp == kNoFollowUp) {
    if (r->setFlag != kNoFlag) SetPersistedMovingPlatformFlag(system, r->setFlag);
    if (r->clearFlag != kNoFlag) ClearPersistedMovingPlatformFlag(system, r->clearFlag);
    VizuRididMovingPlatformPropAnimator_ChangeMaps(system, r->animator, r->targetMap);
  }
  // The companion goes over to the target floor under local ID 128, so a search by his old ID or
  // old floor no longer finds him.
  if (r->companion) {
    MapObject_SetLocalID(r->companion, 128);
    if (r->targetMap != VIZURIDID_MAP_SECOND_FLOOR) MapObject_SetScript(r->companion, 6);
    MapObject_SetMapHeaderID(r->companion, r->targetMap);
  }
  LoadFloor(system, r->animator, r->direction == ELEVATOR_DOWN ? VIZURIDID_FLOOR_LOAD_NEXT : VIZURIDID_FLOOR_LOAD_PREVIOUS);
  r->step = 4;
  return RIDE_WAIT;
}

// Puts the tile coordinates worked out at the start of the leg into the player, so he ends on an
// exact tile. The companion again gets only the height.
void PlaceAtDestination(VizuRididSystem *system, ElevatorRide *r) {
  MapObject *player = Player(system);
  MapObject_SetX(player, r->destination[0]);
  MapObject_SetY(player, r->destination[1]);
  MapObject_SetZ(player, r->destination[2]);
  MapObject_UpdateCoords(player);
  if (r->companion) MapObject_SetY(r->companion, r->destination[1]);
}

// Step 4. The distance travelled carries on from the first half and is not reset, so both halves
// together make up the path's total.
s32 VizuRididElevatorPlatform_MoveSecondHalf(VizuRididSystem *system, ElevatorRide *r) {
  MoveRide(system, r);
  if (!Reached(r->travelled, r->total, r->total)) return RIDE_WAIT;
  if (r->followUp == kNoFollowUp) {
    Sound_StopEffect(SE_ELEVATOR, 0);
    r->step = 5;
    return RIDE_AGAIN;
  }
  // The player has to be placed before the next leg, because BeginMovement measures the new start
  // and destination from his coordinates.
  PlaceAtDestination(system, r);
  // The new path is written to the object as well, since a re-entry takes the path from data slot
  // 2 and not from the template.
  r->animator->platform.pathId = r->followUp;
  if (r->animator->mapObject) MapObject_SetDataAt(r->animator->mapObject, r->followUp, 2);
  // The next leg begins at once: BeginMovement skips the shake and the first move is made in this
  // same call, so the ride does not pause.
  r->step = 0;
  return RIDE_AGAIN;
}

s32 VizuRididElevatorPlatform_EndMovement(VizuRididSystem *system, ElevatorRide *r) {
  // The player stays without his height calculation until the floor has finished loading.
  if (IsFloorLoaderActive(system)) return RIDE_WAIT;
  PlaceAtDestination(system, r);
  PlayerAvatar_SetHeightCalculationEnabledAndUpdate(system->fieldSystem->playerAvatar, TRUE);
  // The flag makes the platform present on later loads, and the call makes it appear now.
  // InitSpecificMovingPlatformPropForMap does not look at the flag, so both are needed.
  if (r->direction == ELEVATOR_DOWN && r->pathId == 9) {
    SetPersistedMovingPlatformFlag(system, 7);
    InitSpecificMovingPlatformPropForMap(system, VIZURIDID_MAP_BOULDERS, 0);
  }
  // The first ride down to B4F on its second platform shows the legendary
  // leaving.
  if (r->targetMap == VIZURIDID_MAP_WATERFALL_B4F && r->direction == ELEVATOR_DOWN &&
      r->animator->platform.number == 1 && SystemVars_GetVaskmireVrikoftApperanceState(Vars(system)) == 0) {
    r->step = 6;
    return RIDE_AGAIN;
  }
  return RIDE_END;
}

s32 VizuRididElevatorPlatform_VrikoftB4FStartAnimation(VizuRididSystem *system, ElevatorRide *r) {
  MapObject *vrikoft = FindMapObject(system, CurrentMap(system), kVrikoftLocalId);
  // The three walks belong to x 88, 89 and 90, giving columns 0, 1 and 2. An x of 87 wraps to a
  // huge unsigned value and a missing object gives 3, so one test catches both.
  const u32 column = vrikoft ? (u32)(MapObject_GetX(vrikoft) - 88) : 3;
  if (column > 2) {
    ErrorHandling_AssertFail();
    return RIDE_END;
  }
  r->animation = MapObject_StartAnimation(vrikoft, sVrikoftB4FAnimCmds[column]);
  r->step = 7;
  return RIDE_WAIT;
}

// The animation is finished before its object is deleted. Setting the state to 1 then keeps
// EndMovement from choosing this scene again.
s32 VizuRididElevatorPlatform_VrikoftB4FEndAnimation(VizuRididSystem *system, ElevatorRide *r) {
  if (r->animation && !MapObject_HasAnimationEnded(r->animation)) return RIDE_WAIT;
  if (r->animation) MapObject_FinishAnimation(r->animation);
  r->animation = nullptr;
  VizuRidid_DeleteMapObjectWithLocalID(system->fieldSystem, kVrikoftLocalId);
  SystemVars_SetVaskmireVrikoftApperanceState(Vars(system), 1);
  return RIDE_END;
}

using ElevatorHandler = s32 (*)(VizuRididSystem *, ElevatorRide *);

}  // namespace

// The order is the step numbering the handlers use when they set r->step; moving or inserting an
// entry means changing those numbers too.
QZ_MACHDATA static ElevatorHandler sElevatorPlatformHandlers[] = {
    VizuRididElevatorPlatform_BeginMovement, VizuRididElevatorPlatform_Vibrate,
    VizuRididElevatorPlatform_MoveFirstHalf, VizuRididElevatorPlatform_ChangeMaps,
    VizuRididElevatorPlatform_MoveSecondHalf, VizuRididElevatorPlatform_EndMovement,
    VizuRididElevatorPlatform_VrikoftB4FStartAnimation, VizuRididElevatorPlatform_VrikoftB4FEndAnimation};

namespace {

// Runs handlers until one asks to wait or ends the ride, so several steps can pass in one call. A
// step outside the table ends the task as well.
BOOL CallElevatorPlatformHandler(FieldTask *task) {
  auto *system = (VizuRididSystem *)FieldTask_GetEnv(task);
  auto *r = (ElevatorRide *)GetFieldTaskContext(system);
  for (;;) {
    if (r->step >= sizeof sElevatorPlatformHandlers / sizeof sElevatorPlatformHandlers[0]) return TRUE;
    const s32 result = sElevatorPlatformHandlers[r->step](system, r);
    if (result == RIDE_END) return TRUE;
    if (result == RIDE_WAIT) return FALSE;
  }
}

// The context is set up before the task that reads it is created. The ride has to begin with step,
// vibrated and counter at 0; just the animator is filled in here.
void CreateElevatorPlatformHandlerTask(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator) {
  auto *r = (ElevatorRide *)InitFieldTaskContext(system, sizeof(ElevatorRide));
  r->animator = animator;
  FieldSystem_CreateTask(system->fieldSystem, CallElevatorPlatformHandler, system);
}

}  // namespace

BOOL CheckPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index) {
  if (index > kMovingPlatformFlagLast) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return (ReadFlags(system) >> index) & 1;
}

// Replaces the whole word. It is copied as bytes because the persisted data is a plain byte
// buffer.
void SetPersistedMovingPlatformFlags(VizuRididSystem *system, u16 flags) {
  std::memcpy(system->persisted + kMovingPlatformFlagsAt, &flags, sizeof flags);
}

// Other flags are kept: setting 3 in 0x0005 gives 0x000D. This changes saved state alone; a
// platform already running is neither started nor finished by it.
void SetPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index) {
  if (index > kMovingPlatformFlagLast) return ErrorHandling_AssertFail();
  SetPersistedMovingPlatformFlags(system, (u16)(ReadFlags(system) | 1u << index));
}

void ClearPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index) {
  if (index > kMovingPlatformFlagLast) return ErrorHandling_AssertFail();
  SetPersistedMovingPlatformFlags(system, (u16)(ReadFlags(system) & ~(1u << index)));
}

// Numbers are counted per floor, so the floor has to match as well. Callers also use this to avoid
// starting the same platform twice.
VizuRididMovingPlatformPropAnimator *GetAnimatorForMovingPlatform(VizuRididSystem *system, u32 number, u32 mapId) {
  for (VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (a.inUse && a.mapId == mapId && a.platform.number == number) return &a;
  return nullptr;
}

// Compares with the template copy held in the slot, whose height is in the object's half-tile
// units, and not with the prop's moving position.
VizuRididMovingPlatformPropAnimator *FindMovingPlatformPropAnimatorAt(VizuRididSystem *system, s32 x, s32 y, s32 z,
                                                                      u32 mapId) {
  for (VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (a.inUse && a.mapId == mapId && a.platform.x == x && a.platform.y == y && a.platform.z == z) return &a;
  return nullptr;
}

// Can be called again for a floor that is already loaded: platforms already running are passed
// over. It stops at the first one for which no slot is free.
void InitMovingPlatformPropsForMap(VizuRididSystem *system, u32 mapId) {
  u32 count;
  const VizuRididMovingPlatformTemplate *list = TemplatesFor(mapId, &count);
  for (u32 i = 0; i < count; i++) {
    if (!PlatformPresent(system, list[i]) || GetAnimatorForMovingPlatform(system, list[i].number, mapId)) continue;
    VizuRididMovingPlatformPropAnimator *animator = FindUnusedMovingPlatformPropAnimator(system);
    if (!animator) return;
    VizuRididMovingPlatformPropAnimator_InitFromTemplate(system, animator, mapId, &list[i]);
  }
}

// Starts the platform whatever its presence flag says, so a caller who wants it back on the next
// load must set the flag himself.
void InitSpecificMovingPlatformPropForMap(VizuRididSystem *system, u32 mapId, u32 number) {
  const VizuRididMovingPlatformTemplate *t = GetMovingPlatformTemplateForMap(mapId, number);
  if (!t || GetAnimatorForMovingPlatform(system, number, mapId)) return;
  if (VizuRididMovingPlatformPropAnimator *animator = FindUnusedMovingPlatformPropAnimator(system))
    VizuRididMovingPlatformPropAnimator_InitFromTemplate(system, animator, mapId, t);
}

// On a first entry the platforms come from the templates of this floor and the one below. On a
// re-entry they come from the saved objects instead, and no new objects are created.
void InitMovingPlatformPropsForCurrentAndNextMaps(VizuRididSystem *system) {
  FieldSystem *fs = system->fieldSystem;
  if (!(DynamicMapFeatures_GetStateWord(fs, VIZURIDID_FEATURE) & kStateValid)) {
    const u32 map = CurrentMap(system);
    InitMovingPlatformPropsForMap(system, map);
    if (Neighbour(map, true) != VIZURIDID_MAP_NONE) InitMovingPlatformPropsForMap(system, Neighbour(map, true));
    return;
  }
  // A re-entry: each platform from the object the save kept, where the
  // last ride left it. One naming no template is let be.
  MapObject *object = nullptr;
  s32 index = 0;
  while (fs->mapObjMan && MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    if (MapObject_GetLocalID(object) != kPlatformLocalID) continue;
    const u32 mapId = (u32)MapObject_GetDataAt(object, 1), number = (u32)MapObject_GetDataAt(object, 0);
    const VizuRididMovingPlatformTemplate *t = GetMovingPlatformTemplateForMap(mapId, number);
    if (!t || GetAnimatorForMovingPlatform(system, number, mapId)) continue;
    VizuRididMovingPlatformPropAnimator *animator = FindUnusedMovingPlatformPropAnimator(system);
    if (!animator) return;
    animator->inUse = 1;
    animator->mapId = (u16)mapId;
    animator->platform = *t;
    // The saved place and path override the template's, since a ride with follow-ups may have left
    // both changed.
    animator->platform.x = (s16)MapObject_GetX(object);
    animator->platform.y = (s16)MapObject_GetY(object);
    animator->platform.z = (s16)MapObject_GetZ(object);
    animator->platform.pathId = (u16)MapObject_GetDataAt(object, 2);
    animator->mapObject = object;
    SetUpPlatformObject(object);
    StartProp(system, animator);
  }
}

// Used when one floor goes away, so the objects are deleted too. The platform being ridden is
// spared by its mark.
void FinishMovingPlatformPropAnimatorForMap(VizuRididSystem *system, u32 mapId) {
  for (VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (a.inUse && !a.preventDeletion && a.mapId == mapId) FinishAnimator(&a, true);
}

// Finishes marked platforms too, but keeps the objects, because a later re-entry rebuilds the
// platforms from them.
void FinishAllMovingPlatformPropAnimators(VizuRididSystem *system) {
  for (VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (a.inUse) FinishAnimator(&a, false);
}

void VizuRididMovingPlatformPropAnimator_SetPreventDeletion(VizuRididMovingPlatformPropAnimator *animator, BOOL flag) {
  if (animator) animator->preventDeletion = flag ? 1 : 0;
}

// Moves a platform to its counterpart on another floor, picked by the destNumber of its present
// template. The prop is not touched, so it goes on gliding from where it is. If there is no
// counterpart, nothing is changed.
void VizuRididMovingPlatformPropAnimator_ChangeMaps(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator,
                                                    u32 mapId) {
  const VizuRididMovingPlatformTemplate *t = GetMovingPlatformTemplateForMap(mapId, (u32)animator->platform.destNumber);
  if (!t) return ErrorHandling_AssertFail();
  animator->mapId = (u16)mapId;
  animator->platform = *t;
  if (MapObject *o = animator->mapObject) {
    MapObject_SetX(o, t->x);
    MapObject_SetY(o, t->y);
    MapObject_SetZ(o, t->z);
    MapObject_UpdateCoords(o);
    // The data slots must follow the new template, or a re-entry would rebuild the platform on its
    // old floor.
    MapObject_SetDataAt(o, t->number, 0);
    MapObject_SetDataAt(o, (s32)mapId, 1);
    MapObject_SetDataAt(o, t->pathId, 2);
  }
}

// TRUE means a ride has been started. A platform that is not an elevator, or none at these
// coordinates, gives FALSE and changes nothing.
BOOL HandleElevatorPlatformPropAnimatorAt(VizuRididSystem *system, s32 x, s32 y, s32 z) {
  VizuRididMovingPlatformPropAnimator *a = FindMovingPlatformPropAnimatorAt(system, x, y, z, CurrentMap(system));
  if (!a || (a->platform.direction != ELEVATOR_UP && a->platform.direction != ELEVATOR_DOWN)) return FALSE;
  CreateElevatorPlatformHandlerTask(system, a);
  return TRUE;
}

// The platform moved by a story event, the player on it when it carries
// him.
struct MovePlatformData {
  s32 travelled[3], total[3], perFrame[3];
  s32 counter;
  VizuRididMovingPlatformPropAnimator *animator;
  s32 savedPlayerOffsetY;
  FX_fx32 savedPropHeight;
  s32 amplitude;
};
// With 8-byte pointers the fields take 60 bytes and are padded to 64, so there is no room for
// another one.
static_assert(sizeof(MovePlatformData) <= 64);

namespace {

struct MovePlatformParams {
  u16 number, carry;
  s16 travel[3];
  s32 perFrame[3];
};

// Number is at byte 0, carry at 2, the three travels at 6, 8 and 10, and the three speeds at 12,
// 16 and 20. Bytes 4 and 5 are not read.
MovePlatformParams ReadMoveParams(const u8 *p) {
  MovePlatformParams m;
  m.number = VizuRididFile_Read<u16>(p), m.carry = VizuRididFile_Read<u16>(p + 2);
  for (u32 i = 0; i < 3; i++) {
    m.travel[i] = VizuRididFile_Read<s16>(p + 6 + 2 * i);
    m.perFrame[i] = VizuRididFile_Read<s32>(p + 12 + 4 * i);
  }
  return m;
}

// The player's kind of ground where the platform left him: 4 with no
// current platform, its kind when it holds him, else the floor's.
u32 GetCurrentFloatingPlatformKindSafely(VizuRididSystem *system, s32 x, s32 y, s32 z) {
  const u32 kind = GetCurrentFloatingPlatformKind(system);
  if (kind == VIZURIDID_PLATFORM_NONE) return VIZURIDID_PLATFORM_NONE;
  return HasFloatingPlatformAtCoords(system, x, y, z, kind) ? kind : VIZURIDID_PLATFORM_FLOOR;
}

}  // namespace

// Looks for the platform on the current floor and prepares the shared event buffer, which the
// later steps read back. The parameters are not kept there, so each step reads them again.
s32 EventCmdMovePlatform_BeginMovement(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  const MovePlatformParams m = ReadMoveParams(params);
  auto *d = (MovePlatformData *)ResetLoadedEventDataBuffer(system, sizeof(MovePlatformData));
  d->animator = GetAnimatorForMovingPlatform(system, m.number, CurrentMap(system));
  if (!d->animator) {
    ErrorHandling_AssertFail();
    return 2;  // no platform: the command is over
  }
  for (u32 i = 0; i < 3; i++) d->total[i] = m.travel[i] << 16, d->perFrame[i] = m.perFrame[i];
  d->amplitude = 0x3000;
  d->savedPropHeight = PropHeight(d->animator);
  // Any carry value other than 1 leaves the player where he is while the platform moves.
  if (m.carry == 1) {
    MapObject *player = Player(system);
    MapObject_SetHeightCalculationDisabled(player, TRUE);
    d->savedPlayerOffsetY = SpriteOffsetY(player);
  }
  Sound_PlayEffect(SE_PLATFORM_MOVES);
  *step = 1;
  return 1;
}

// The same dying swing as an elevator's, but shorter: one pair at 0x3000, one at 0x2000 and four
// at 0x1000, so 12 frames with the counter starting at 0.
s32 EventCmdMovePlatform_Vibrate(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  const bool carry = ReadMoveParams(params).carry == 1;
  auto *d = (MovePlatformData *)GetLoadedEventDataBuffer(system);
  SetPropHeight(d->animator, d->savedPropHeight + d->amplitude);
  if (carry) SetSpriteOffsetY(Player(system), d->savedPlayerOffsetY + d->amplitude);
  d->amplitude = -d->amplitude;
  if (d->amplitude > 0) {
    if (d->amplitude > 0x1000) d->amplitude -= 0x1000;
    else if (++d->counter >= 4) d->amplitude = 0;
  }
  if (d->amplitude == 0) {
    SetPropHeight(d->animator, d->savedPropHeight);
    if (carry) SetSpriteOffsetY(Player(system), d->savedPlayerOffsetY);
    *step = 2;
  }
  return 0;
}

// Like MoveRide, but with no change of floors and no companion. The player's position is read
// afresh each frame instead of being kept in the buffer.
s32 EventCmdMovePlatform_Move(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  const bool carry = ReadMoveParams(params).carry == 1;
  auto *d = (MovePlatformData *)GetLoadedEventDataBuffer(system);
  s32 moved[3];
  for (u32 i = 0; i < 3; i++) {
    const s32 next = Approach(d->travelled[i], d->total[i], d->perFrame[i]);
    moved[i] = next - d->travelled[i];
    d->travelled[i] = next;
  }
  MovePropBy(d->animator, moved);
  if (carry) {
    VEC_Vec pos;
    MapObject_GetPosPtr(Player(system), &pos);
    pos.x += moved[0], pos.y += moved[1], pos.z += moved[2];
    MapObject_SetPos(Player(system), &pos);
  }
  if (Reached(d->travelled, d->total, d->total)) *step = 3;
  return 0;
}

s32 EventCmdMovePlatform_EndMovement(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  const MovePlatformParams m = ReadMoveParams(params);
  if (m.carry == 1) {
    MapObject *player = Player(system);
    MapObject_SetX(player, MapObject_GetX(player) + m.travel[0]);
    // Height is doubled into half tiles here and halved again below for the floating platform
    // lookup: from 20, a travel of -2 gives 16, which is tile height 8.
    MapObject_SetY(player, MapObject_GetY(player) + 2 * m.travel[1]);
    MapObject_SetZ(player, MapObject_GetZ(player) + m.travel[2]);
    MapObject_UpdateCoords(player);
    const s32 x = MapObject_GetX(player), y = MapObject_GetY(player) / 2, z = MapObject_GetZ(player);
    // The current floating platform must be chosen anew before its kind is asked for, or the
    // player's state would follow the platform he left.
    FindAndPrepareNewCurrentFloatingPlatform(system, x, y, z, VIZURIDID_PLATFORM_NONE);
    const u32 state = GetAvatarDistortionStateForFloatingPlatformKind(GetCurrentFloatingPlatformKindSafely(system, x, y, z));
    PlayerAvatar_SetDistortionState(system->fieldSystem->playerAvatar, state);
    // Height calculation comes back for distortion state 1 alone; in other states the player keeps
    // the height set here.
    MapObject_SetHeightCalculationDisabled(player, state != 1);
  }
  Sound_StopEffect(SE_PLATFORM_MOVES, 0);
  return 2;
}

}  // namespace QZ_NS
