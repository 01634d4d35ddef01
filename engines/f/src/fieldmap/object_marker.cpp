// The object marker, the warp entrance arrow and the bicycle slope watcher.
#include "f/object_marker.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/map_prop_animation.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

// ov5_021F600C passes this table to ov5_021DF864 when it builds the marker's billboard set, so its
// data has to be in place before that call.
QZ_MACHDATA static BillboardAnimRange sMarkerAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "object_marker_sMarkerAnimations", sMarkerAnimations, "u32*3")
// Added to the arrow by direction x 2 + blink frame.
QZ_MACHDATA static VEC_Vec sArrowOffsets[8];
QZ_ASSET(QZ_GAME_CODE, "object_marker_sArrowOffsets", sArrowOffsets, "s32*3")

namespace {

enum : u32 {
  // MARKER_MODEL, MARKER_TEXTURE and MARKER_SET are the numbers under which ov5_021F600C registers
  // the marker's resources and ov5_021F6028 releases them again, so both functions must keep using
  // the same ones. The arrow needs no such number because its model lives in its own renderer
  // context.
  MARKER_MODEL = 4,
  MARKER_MODEL_MEMBER = 87,
  MARKER_ANIMATION = 0,
  MARKER_TEXTURE = 3,
  MARKER_TEXTURE_MEMBER = 6,
  MARKER_SET = 4,
  ARROW_MODEL_MEMBER = 80,
};

// Fixed point with 12 fraction bits: 12 * 4096 = 49152 stands for 12.0 units, three quarters of a
// tile, which is 16 units wide in this code.
constexpr FX_fx32 kMarkerAhead = 12 * 4096;
constexpr u16 kArrowDegrees[4] = {180, 0, 270, 90};  // north, south, west, east
// Tile steps in the direction order of kArrowDegrees and WarpDirection. Direction 2 gives dx -1
// and dz 0, so from tile (5, 7) it leads to (4, 7). Changing the order of one table means changing
// the others and sArrowOffsets.
constexpr s32 kDx[4] = {0, 0, -1, 1}, kDz[4] = {-1, 1, 0, 0};

u32 OwnerMap(const MapObject *o) { return FieldEffectObject_OwnerMapID(o); }

// The args struct sits on the stack of ov5_021F6094, so the fields needed later are copied into
// the work struct here; tick, render and exit read nothing but the work struct.
BOOL MarkerInit(OverworldAnimManager *anim, void *work) {
  auto *m = (ObjectMarker *)work;
  const auto *args = (const ObjectMarkerArgs *)OverworldAnimManager_GetUserData(anim);
  m->fieldSystem = args->fieldSystem;
  m->manager = args->manager;
  m->context = args->context;
  m->object = args->object;
  // Local ID and map ID are remembered so that MarkerOwnerGone can tell whether the object behind
  // the pointer is still the one the marker was made for.
  m->localID = MapObject_GetLocalID(m->object);
  m->mapID = OwnerMap(m->object);
  const VEC_Vec zero = {0, 0, 0};
  OverworldAnimManager_SetPosition(anim, &zero);
  // The billboard starts at the origin and gets its real place from MarkerRender. It may be null,
  // which MarkerRender and MarkerExit both allow for.
  m->billboard = ov5_021DF84C(m->manager, MARKER_SET, &zero);
  return TRUE;
}

// Ends the effect once the object no longer carries the remembered IDs, and returns true so that
// the caller stops using the object.
bool MarkerOwnerGone(OverworldAnimManager *anim, ObjectMarker *m) {
  if (MapObject_IsLocalIDInMap(m->object, m->localID, m->mapID)) return false;
  FieldEffectManager_FinishAnimManager(anim);
  return true;
}

void MarkerTick(OverworldAnimManager *anim, void *work) { MarkerOwnerGone(anim, (ObjectMarker *)work); }

void MarkerRender(OverworldAnimManager *anim, void *work) {
  auto *m = (ObjectMarker *)work;
  // The check is repeated here because the owner can go between a tick and the next draw, and the
  // position below is read straight from it.
  if (MarkerOwnerGone(anim, m) || !m->billboard) return;
  VEC_Vec at, jump;
  MapObject_GetPosPtr(m->object, &at);
  MapObject_GetSpriteJumpOffset(m->object, &jump);
  // The jump offset is added so that the marker rises and falls with the object's sprite during a
  // hop.
  VEC_Add(&at, &jump, &at);
  at.z += kMarkerAhead;
  Billboard_SetPos(m->billboard, &at);
}

void MarkerExit(OverworldAnimManager *, void *work) {
  auto *m = (ObjectMarker *)work;
  if (m->billboard) Billboard_Delete(m->billboard);
  m->billboard = nullptr;
}

BOOL ArrowInit(OverworldAnimManager *anim, void *work) {
  auto *a = (WarpArrow *)work;
  const auto *args = (const WarpArrowArgs *)OverworldAnimManager_GetUserData(anim);
  a->manager = args->manager;
  a->context = args->context;
  a->avatar = args->avatar;
  // -1 differs from the four warp directions, so the first tick on an entrance counts as a change
  // and starts the blink from its first frame.
  a->direction = -1;
  MapObject *player = PlayerAvatar_GetMapObject(a->avatar);
  a->localID = MapObject_GetLocalID(player);
  a->mapID = OwnerMap(player);
  return TRUE;
}

// Maps a tile behavior to the direction index shared by the tables above, or to -1 when the tile
// is no warp entrance.
s32 WarpDirection(u32 behavior) {
  if (TileBehavior_IsWarpEntranceNorth(behavior)) return 0;
  if (TileBehavior_IsWarpEntranceSouth(behavior)) return 1;
  if (TileBehavior_IsWarpEntranceWest(behavior)) return 2;
  if (TileBehavior_IsWarpEntranceEast(behavior)) return 3;
  return -1;
}

// Decides afresh on each tick whether the arrow shows: the player must stand on a warp entrance
// and face the way it leads. Position and blink state are left for ArrowRender to draw from.
void ArrowTick(OverworldAnimManager *anim, void *work) {
  auto *a = (WarpArrow *)work;
  MapObject *player = PlayerAvatar_GetMapObject(a->avatar);
  if (!MapObject_IsLocalIDInMap(player, a->localID, a->mapID)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  const s32 previous = a->direction;
  a->behavior = (u8)MapObject_GetCurrTileBehavior(player);
  a->direction = WarpDirection(a->behavior);
  a->hidden = 0;
  if (a->direction != -1 && PlayerAvatar_GetFacingDir(a->avatar) == a->direction) {
    // Going straight from one entrance to another with a different direction restarts the blink,
    // so the new arrow does not begin halfway through a cycle.
    if (a->direction != previous) a->blinkCounter = a->blinkFrame = 0;
    const s32 x = PlayerAvatar_GetXPos(a->avatar) + kDx[a->direction];
    const s32 z = PlayerAvatar_GetZPos(a->avatar) + kDz[a->direction];
    // A tile is 1 << 16 wide in fixed point and 0x8000 is half of that, so the arrow is centred on
    // the tile ahead: x = 5 gives 327680 + 32768 = 360448, or 88.0 units. The height is the
    // player's own.
    const VEC_Vec at = {(x << 16) + 0x8000, MapObject_GetPosY(player), (z << 16) + 0x8000};
    OverworldAnimManager_SetPosition(anim, &at);
    // blinkFrame flips between 0 and 1 after WARP_ARROW_BLINK_FRAMES visible ticks, which moves
    // the arrow between its two offsets.
    if (++a->blinkCounter >= WARP_ARROW_BLINK_FRAMES) a->blinkCounter = 0, a->blinkFrame ^= 1;
  } else {
    // Resetting while hidden makes the arrow reappear on frame 0 with a full interval ahead of it.
    a->blinkCounter = a->blinkFrame = 0;
    a->hidden = 1;
  }
}

void ArrowRender(OverworldAnimManager *anim, void *work) {
  auto *a = (WarpArrow *)work;
  // The range test keeps the index below inside the eight offsets, and also covers a draw before
  // the first tick, when direction is still -1.
  if (a->hidden || a->direction < 0 || a->direction > 3) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // West on the second blink frame reads entry 2 * 2 + 1 = 5; the highest index is 3 * 2 + 1 = 7.
  VEC_Add(&at, &sArrowOffsets[a->direction * 2 + a->blinkFrame], &at);
  const u16 angles[3] = {0, kArrowDegrees[a->direction], 0};
  Simple3D_DrawRenderObjWithPosAndRotationAngles(&a->context->renderObj, &at, angles);
}

void ArrowExit(OverworldAnimManager *, void *) {}

void SlopeWatchInit(FieldEffectTask *, FieldSystem *, void *work) {
  if (work) *(BicycleSlopeWatch *)work = {};
}

void SlopeWatchExit(FieldEffectTask *, FieldSystem *, void *) {}

// A slope's ripple starts once a step onto its top or bottom tile, however
// long the player stands there.
void SlopeWatchUpdate(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *w = (BicycleSlopeWatch *)work;
  if (!w || !fs->playerAvatar) return;
  const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
  // Standing still ends here, which is what limits a ripple to one per step.
  if ((u32)x == w->lastX && (u32)z == w->lastZ) return;
  // The tile is stored even when it is no slope, so stepping off a slope tile and back onto it
  // starts a new ripple.
  w->lastX = (u32)x, w->lastZ = (u32)z;
  const u32 behavior = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  if (TileBehavior_IsBikeSlopeBottom(behavior)) ov5_021D4D78(x, z, 0, fs);
  else if (TileBehavior_IsBikeSlopeTop(behavior)) ov5_021D4D78(x, z, 1, fs);
}

} // namespace

// Priority and work size from the ROM; the operations are the program's.
QZ_MACHDATA FieldEffectTaskTemplate sBicycleSlopeWatchTemplate = {0, sizeof(BicycleSlopeWatch), SlopeWatchInit,
                                                                  SlopeWatchExit, SlopeWatchUpdate, nullptr};
QZ_ASSET(QZ_GAME_CODE, "object_marker_sBicycleSlopeWatchTemplate", sBicycleSlopeWatchTemplate, "u32,u16,ptr*4")

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs sMarkerFuncs = {(s32)sizeof(ObjectMarker), MarkerInit, MarkerExit,
                                                             MarkerTick, MarkerRender};
QZ_ASSET(QZ_GAME_CODE, "object_marker_sMarkerFuncs", sMarkerFuncs, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sWarpArrowFuncs = {(s32)sizeof(WarpArrow), ArrowInit, ArrowExit,
                                                                ArrowTick, ArrowRender};
QZ_ASSET(QZ_GAME_CODE, "object_marker_sWarpArrowFuncs", sWarpArrowFuncs, "s32,ptr*4")

void *ov5_021F600C(FieldEffectManager *manager) {
  auto *context = (FieldEffectManager **)FieldEffectManager_HeapAllocInit(manager, sizeof(FieldEffectManager *), FALSE, 0);
  if (!context) return nullptr;
  *context = manager;
  ov5_021DF9E0(manager, MARKER_MODEL, MARKER_MODEL_MEMBER);
  ov5_021DFA3C(manager, MARKER_TEXTURE, MARKER_TEXTURE_MEMBER, 1);
  ov5_021DF864(manager, MARKER_SET, MARKER_MODEL, MARKER_ANIMATION, MARKER_TEXTURE, 0, sMarkerAnimations);
  return context;
}

void ov5_021F6028(void *context) {
  if (!context) return;
  // The manager is read out of the context first, since the context itself is freed at the end.
  FieldEffectManager *manager = *(FieldEffectManager **)context;
  ov5_021DFA08(manager, MARKER_MODEL);
  ov5_021DFA7C(manager, MARKER_TEXTURE);
  ov5_021DF9D4(manager, MARKER_SET);
  FieldEffectManager_HeapFree(context);
}

// Starts a marker for an object and returns null when the object has no effect manager. The start
// position is zero because MarkerRender places the billboard from the object at each draw.
OverworldAnimManager *ov5_021F6094(MapObject *object) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager) return nullptr;
  ObjectMarkerArgs args = {FieldEffectManager_GetFieldSystem(manager), manager,
                           FieldEffectManager_GetRendererContext(manager, OBJECT_MARKER_RENDERER_KIND), object};
  const VEC_Vec zero = {0, 0, 0};
  return FieldEffectManager_InitAnimManager(manager, &sMarkerFuncs, &zero, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// The arrow's context owns its model and render object. The model is loaded first because the
// render object is built from it, and ArrowRender draws that one render object for whichever arrow
// is active.
void *ov5_021F61BC(FieldEffectManager *manager) {
  auto *c = (WarpArrowRendererContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(WarpArrowRendererContext),
                                                                          FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  FieldEffectManager_LoadModel(manager, &c->model, 0, ARROW_MODEL_MEMBER, FALSE);
  Simple3D_CreateRenderObject(&c->renderObj, &c->model);
  return c;
}

void ov5_021F61D8(void *context) {
  auto *c = (WarpArrowRendererContext *)context;
  if (!c) return;
  // The model has to go before the context, because it is stored inside it.
  Simple3D_FreeModel(&c->model);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_021F6218(PlayerAvatar *avatar) {
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  FieldEffectManager *manager = player ? MapObject_GetFieldEffectManager(player) : nullptr;
  // Without a registered arrow renderer there is no context to draw with, so no arrow is started
  // and the caller gets null.
  if (!manager || !FieldEffectManager_HasRenderer(manager, WARP_ARROW_RENDERER_KIND)) return nullptr;
  WarpArrowArgs args = {manager,
                        (WarpArrowRendererContext *)FieldEffectManager_GetRendererContext(manager, WARP_ARROW_RENDERER_KIND),
                        avatar};
  const VEC_Vec zero = {0, 0, 0};
  return FieldEffectManager_InitAnimManager(manager, &sWarpArrowFuncs, &zero, 0, &args,
                                            MapObject_CalculateTaskPriority(player, 2));
}

// Returns null when the field map work or its effect task list does not exist, so callers must
// expect no task.
FieldEffectTask *ov5_021EE7C0(FieldSystem *fieldSystem) {
  auto *work = (FieldMapWork *)fieldSystem->fieldMapWork;
  return work && work->effectTasks ? ov5_021D1B6C(work->effectTasks, &sBicycleSlopeWatchTemplate) : nullptr;
}

} // namespace QZ_NS
