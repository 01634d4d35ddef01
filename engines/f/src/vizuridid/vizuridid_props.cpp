// The rididirozo riruv's props: one pool of models, animation sets and
// renderers for every prop kind, and the ghost props, platforms and
// obstacles that fade in and out by groups as the player crosses their
// triggers. The hidden groups of this floor are kept in the saved area.
#include "f/vizuridid.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/gfx_box_test.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/overworld_anim_manager.h"
#include "f/overworld_state.h"
#include "f/sound_effects.h"
#include "f/vars_flags.h"
#include "f/system_flags.h"
#include "f/save_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  PROP_HEAP = 4,
  GHOST_HEAD_SIZE = 12,
  GHOST_TEMPLATE_SIZE = 12,
  GHOST_TRIGGER_SIZE = 20,
  // The groups fill bits 1 to 24 of the feature's state word. Bit 0 below them is a flag read by
  // InitActiveGhostPropManager, and the current platform's index lies above, so writes must keep
  // both.
  HIDDEN_GROUPS_SHIFT = 1,
  HIDDEN_GROUPS_MASK = 0xFFFFFFu << HIDDEN_GROUPS_SHIFT,
  // The kind numbers choose the behavior: those below 20 are ghost platforms, 22 and 23 ghost
  // obstacles, 20 the shadow, 21 and 24 simple props.
  KIND_SHADOW = 20,
  KIND_SIMPLE = 21,
  KIND_OBSTACLE = 22,
  KIND_OBSTACLE_SOFT = 23,
  KIND_SIMPLE_LAST = 24,
  BOB_OFFSETS = 8,
};

constexpr s32 OPACITY_FULL = 31;
constexpr u16 SE_GHOST_PLATFORM = 1484, SE_GHOST_OBSTACLE = 1483, SE_GHOST_OBSTACLE_APPEAR = 1485,
              SE_GHOST_OBSTACLE_DISAPPEAR = 1486;
// A phase step is 2048, half of the 0x1000 that one table offset covers, so each offset lasts two
// ticks and a sweep over all eight takes about 16.
constexpr s32 kBobSpeed = 2048, kBobPhaseMax = 0x7FFF, kBobPhaseTurn = 0x7800, kHalfTile = 0x8000;

}  // namespace

// A kind's model, animation set and whether one renderer serves them all.
struct VizuRididPropAnimInfo {
  // These number slots in the system's model and animation set arrays; the two tables below turn a
  // slot into its archive member. Several kinds may name the same slot.
  u16 model, set;
  u32 shared;
};

QZ_MACHDATA static VizuRididPropAnimInfo sPropAnimInfoByKind[VIZURIDID_PROP_KINDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sPropAnimInfoByKind", sPropAnimInfoByKind, "u16*2,u32")
QZ_MACHDATA static s32 sProp3DModelVARCIndexByKind[VIZURIDID_PROP_MODELS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sProp3DModelVARCIndexByKind", sProp3DModelVARCIndexByKind, "s32")
QZ_MACHDATA static s32 sPropAnimSetVARCIndexByKind[VIZURIDID_PROP_ANIM_SETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sPropAnimSetVARCIndexByKind", sPropAnimSetVARCIndexByKind, "s32")
QZ_MACHDATA static VEC_Vec sPropInitialPosOffsetByKind[VIZURIDID_PROP_KINDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sPropInitialPosOffsetByKind", sPropInitialPosOffsetByKind, "s32*3")
QZ_MACHDATA static VEC_Vec sPropScaleByKind[VIZURIDID_PROP_KINDS];
// A scale whose x is 0 turns off the view test for its kind, as IsPropInView shows.
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sPropScaleByKind", sPropScaleByKind, "s32*3")
QZ_MACHDATA static s32 sPlatformPropAnimOffsets[BOB_OFFSETS];
// One height offset for each 0x1000 of phase, so the eight entries cover phases 0 to 0x7FFF.
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sPlatformPropAnimOffsets", sPlatformPropAnimOffsets, "s32")

namespace {

// Null for a kind past the table. Most callers then do nothing, so a bad kind in the data does not
// index out of range.
const VizuRididPropAnimInfo *Info(u16 kind) { return kind < VIZURIDID_PROP_KINDS ? &sPropAnimInfoByKind[kind] : nullptr; }

BOOL VizuRididPropAnimInfo_IsAnimKindValid(const VizuRididPropAnimInfo *info) {
  return info->set < VIZURIDID_PROP_ANIM_SET_NONE;
}

FieldEffectManager *Effects(VizuRididSystem *system) { return (FieldEffectManager *)system->fieldSystem->fieldEffMan; }

void LoadProp3DModel(VizuRididSystem *system, u16 model) {
  VizuRididPropModelSlot *slot = &system->propModels[model];
  // The slot's own number doubles as the loaded mark, so the props of many kinds can ask for a
  // model and only the first request reads it. The index is not checked here; the caller has to
  // bound it.
  if (slot->model != VIZURIDID_PROP_MODEL_NONE || !Effects(system)) return;
  FieldEffectManager_LoadModel(Effects(system), &slot->loaded, 0, (u32)sProp3DModelVARCIndexByKind[model], FALSE);
  slot->model = model;
}

void LoadPropAnimSet(VizuRididSystem *system, u16 set) {
  VizuRididPropAnimSet *slot = &system->propAnimSets[set];
  if (slot->set != VIZURIDID_PROP_ANIM_SET_NONE || !Effects(system)) return;
  const u32 member = (u32)sPropAnimSetVARCIndexByKind[set];
  const u32 size = FieldEffectManager_GetVARCMemberSize(Effects(system), member);
  slot->data = size ? Heap_AllocAtEnd(PROP_HEAP, size) : nullptr;
  // On failure the set keeps its NONE mark, so a later prop that wants it tries the load again.
  if (!slot->data) return;
  FieldEffectManager_ReadVARCWholeMember(Effects(system), member, slot->data);
  slot->set = set;
}

// Render objects point into the model, so the renderers that use it have to be cleared before it
// is freed. Resetting the mark allows a later load.
void FreeProp3DModel(VizuRididSystem *system, u32 model) {
  VizuRididPropModelSlot *slot = &system->propModels[model];
  if (slot->model == VIZURIDID_PROP_MODEL_NONE) return;
  Simple3D_FreeModel(&slot->loaded);
  std::memset(&slot->loaded, 0, sizeof slot->loaded);
  slot->model = VIZURIDID_PROP_MODEL_NONE;
}

void FreePropAnimSet(VizuRididSystem *system, u32 set) {
  VizuRididPropAnimSet *slot = &system->propAnimSets[set];
  if (slot->set == VIZURIDID_PROP_ANIM_SET_NONE) return;
  if (slot->data) Heap_Free(slot->data);
  slot->data = nullptr;
  slot->set = VIZURIDID_PROP_ANIM_SET_NONE;
}

// Builds what it can: with a model but no usable animation set the render object is still
// complete, and the prop is drawn still. Without a model it stays zeroed, which the render
// functions test through resMdl.
void LoadRenderBuffersForPropEx(VizuRididSystem *system, u16 model, u16 set, QVS_G3dRenderObj *renderObj,
                                Simple3DAnim *anim) {
  if (model == VIZURIDID_PROP_MODEL_NONE || model > VIZURIDID_PROP_MODEL_NONE) return;
  LoadProp3DModel(system, model);
  const Simple3DModel *loaded = &system->propModels[model].loaded;
  if (!loaded->model) return;
  Simple3D_CreateRenderObject(renderObj, loaded);
  if (set >= VIZURIDID_PROP_ANIM_SET_NONE) return;
  LoadPropAnimSet(system, set);
  if (!system->propAnimSets[set].data) return;
  // The order matters: the animation is read from the set, bound to the model and initialised
  // before the render object is given it.
  Simple3D_LoadFromAllocatedSet(anim, system->propAnimSets[set].data, 0);
  Simple3D_BindModelToAnim(anim, loaded, PROP_HEAP);
  Simple3D_InitG3DAnimObject(anim, loaded);
  Simple3D_BindAnimToRenderObj(renderObj, anim);
}

}  // namespace

// Must run before the first prop is loaded, because the loaders take any mark other than NONE as
// already loaded. It overwrites the slots without freeing them, so earlier contents have to be
// released first.
void InitPropResources(VizuRididSystem *system) {
  for (VizuRididPropModelSlot &m : system->propModels) m = {(u16)VIZURIDID_PROP_MODEL_NONE, {}};
  for (VizuRididPropAnimSet &a : system->propAnimSets) a = {(u16)VIZURIDID_PROP_ANIM_SET_NONE, nullptr};
  std::memset(system->propRenderers, 0, sizeof system->propRenderers);
}

void FreePropRenderBuffers(VizuRididSystem *system) {
  // A shared kind's animation outlives its props until here.
  for (VizuRididPropRenderer &r : system->propRenderers) {
    // Animations are freed while their models and sets are still in memory; those follow in the
    // two loops below.
    if (r.inUse && r.anim.animObj) Simple3D_FreeAnimObject(&r.anim);
    std::memset(&r, 0, sizeof r);
  }
  for (u32 i = 0; i < VIZURIDID_PROP_MODELS; i++) FreeProp3DModel(system, i);
  for (u32 i = 0; i < VIZURIDID_PROP_ANIM_SETS; i++) FreePropAnimSet(system, i);
}

// Gives a prop its renderer from the pool. With *shared TRUE the buffers belong to an earlier prop
// of the kind and must not be loaded again; with FALSE the caller loads them, even for a shared
// kind whose first prop this is.
VizuRididPropRenderer *VizuRididPropRenderer_Init(VizuRididSystem *system, u16 kind, BOOL *shared) {
  const VizuRididPropAnimInfo *info = Info(kind);
  *shared = FALSE;
  if (info && info->shared)
    for (VizuRididPropRenderer &r : system->propRenderers)
      if (r.inUse && r.kind == kind) {
        *shared = TRUE;
        return &r;
      }
  for (VizuRididPropRenderer &r : system->propRenderers)
    if (!r.inUse) {
      // A reused slot is zeroed so that the render and exit functions cannot take an earlier
      // prop's model or animation for this one's.
      std::memset(&r, 0, sizeof r);
      r.inUse = 1;
      r.kind = kind;
      return &r;
    }
  // With the pool full the prop gets null. The prop functions test for it, so such a prop lives on
  // undrawn.
  ErrorHandling_AssertFail();
  return nullptr;
}

void LoadRenderBuffersForProp(VizuRididSystem *system, u16 kind, QVS_G3dRenderObj *renderObj, Simple3DAnim *anim) {
  if (const VizuRididPropAnimInfo *info = Info(kind)) LoadRenderBuffersForPropEx(system, info->model, info->set, renderObj, anim);
}

// Only clears the slot and frees nothing, so an animation object has to be freed before this or
// its pointer is lost.
void VizuRididPropRenderer_Invalidate(VizuRididSystem *, VizuRididPropRenderer *renderer) {
  if (!renderer) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(renderer, 0, sizeof *renderer);
}

// A shared kind's renderer is left alone when one prop ends, as others may still be drawn with it.
// FreePropRenderBuffers or FreeUnusedPropRenderers clears it later.
void VizuRididPropRenderer_InvalidateAnimated(VizuRididSystem *system, VizuRididPropRenderer *renderer) {
  const VizuRididPropAnimInfo *info = renderer ? Info(renderer->kind) : nullptr;
  if (!info || !info->shared) VizuRididPropRenderer_Invalidate(system, renderer);
}

// For a model that must already be loaded; it asserts instead of loading one on demand.
G3dModel *GetProp3DModel(VizuRididSystem *system, u16 model) {
  if (model >= VIZURIDID_PROP_MODELS || system->propModels[model].model == VIZURIDID_PROP_MODEL_NONE) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return system->propModels[model].loaded.model;
}

// The alpha goes into the model itself, which all props with that model share. It therefore has to
// be set just before each draw, or a prop would show with the opacity of the one drawn before it.
void SetPropOpacityAndPolygonID(VizuRididSystem *system, u16 kind, s32 alpha, s32 polygonID) {
  const VizuRididPropAnimInfo *info = Info(kind);
  G3dModel *model = info ? GetProp3DModel(system, info->model) : nullptr;
  if (!model) return;
  QVS_G3dMdlUseMdlAlpha(model);
  QVS_G3dMdlSetMdlAlphaAll(model, alpha);
  // An ID of -1 keeps the present one. Others are cut to six bits, so 70 would become 6.
  if (polygonID != -1) QVS_G3dMdlSetMdlPolygonIDAll(model, polygonID & 0x3F);
}

void SetPropOpacity(VizuRididSystem *system, u16 kind, s32 alpha) { SetPropOpacityAndPolygonID(system, kind, alpha, -1); }

void SetPropPolygonID(VizuRididSystem *system, u16 kind, s32 polygonID) {
  const VizuRididPropAnimInfo *info = Info(kind);
  G3dModel *model = info ? GetProp3DModel(system, info->model) : nullptr;
  if (model) QVS_G3dMdlSetMdlPolygonIDAll(model, polygonID & 0x3F);
}

BOOL IsPropInView(VizuRididSystem *system, u16 kind, const VEC_Vec *position) {
  const VizuRididPropAnimInfo *info = Info(kind);
  // An unknown kind or a zero scale counts as in view, so it is drawn without a test; a model that
  // is not loaded counts as out of view.
  if (!info || sPropScaleByKind[kind].x == 0) return TRUE;
  const G3dModel *model = GetProp3DModel(system, info->model);
  if (!model) return FALSE;
  MTX_Mtx33 rotation;
  MTX_Identity33_(&rotation);
  return GFXBoxTest_IsModelInView(model, position, &rotation, &sPropScaleByKind[kind]);
}

VEC_Vec GetPropTilePosition(u16 kind, s16 x, s16 y, s16 z) {
  VEC_Vec pos;
  VecFx32_SetPosFromMapCoords(x, z, &pos);
  // Heights here are whole tiles of 0x10000 with half a tile added: y 3 gives 0x38000. The kind's
  // own offset comes on top.
  pos.y = ((s32)y << 16) + kHalfTile;
  const VEC_Vec &offset = kind < VIZURIDID_PROP_KINDS ? sPropInitialPosOffsetByKind[kind] : VEC_Vec{0, 0, 0};
  return {pos.x + offset.x, pos.y + offset.y, pos.z + offset.z};
}

// A whole group of props starts fading on the same tick, and this keeps their common sound from
// restarting for each of them.
void PlaySoundIfNotActive(u16 effect) {
  if (!Sound_IsEffectPlaying(effect)) Sound_PlayEffect(effect);
}

BOOL VizuRididBounds_AreCoordinatesInBounds(const u8 *b, s32 x, s32 y, s32 z) {
  const s32 bx = VizuRididFile_Read<s16>(b), by = VizuRididFile_Read<s16>(b + 2), bz = VizuRididFile_Read<s16>(b + 4);
  const s32 w = VizuRididFile_Read<s16>(b + 6), h = VizuRididFile_Read<s16>(b + 8), d = VizuRididFile_Read<s16>(b + 10);
  // Both ends belong to the box, so start 10 and extent 4 cover 10 to 14, five tiles, and an
  // extent of 0 still covers one. A negative extent covers none.
  return bx <= x && x <= bx + w && by <= y && y <= by + h && bz <= z && z <= bz + d;
}

namespace {

// What a ghost prop is started with.
struct GhostPropUserData {
  s16 templateIndex, mapId;
  u32 group;
  u16 kind;
  s16 x, y, z;
  VizuRididSystem *system;
};

enum : u8 { FADE_NONE, FADE_IN, FADE_OUT };

// One layout for platforms and obstacles, which lets them share the render and exit functions. The
// bob fields are used by platforms only.
struct GhostProp {
  s32 opacity;  // 0-31
  s32 bobOffset, phase, speed;
  // The direction of the last fade step. A sound plays only when it changes, so once at the start
  // of a fade and not on each tick of it.
  u8 fading;
  GhostPropUserData data;
  VizuRididPropRenderer *renderer;
  BOOL shared;
  // The first is the resting place and stays fixed; the second is rebuilt from it with the bob
  // added, and is the one drawn.
  VEC_Vec position, drawPosition;
  BOOL inView;
};

// A set bit means hidden. The range test also keeps the shift below the width of the mask.
bool IsGroupHidden(const VizuRididGhostPropManager *m, u32 group) {
  if (group >= VIZURIDID_GHOST_GROUPS) {
    ErrorHandling_AssertFail();
    return false;
  }
  return (m->hiddenGroups >> group) & 1;
}

bool OnCurrentMap(const GhostProp *g) { return g->data.mapId == g->data.system->fieldSystem->location->mapId; }

bool Hidden(const GhostProp *g) {
  VizuRididSystem *s = g->data.system;
  // The manager is looked up on each call by comparing maps. When the floors change roles, a prop
  // finds its mask in the other manager without being told, as long as the managers are moved
  // along with the player's map.
  return IsGroupHidden(OnCurrentMap(g) ? &s->activeGhostPropManager : &s->inactiveGhostPropManager, g->data.group);
}

void PropPosition(GhostProp *g) {
  g->position = GetPropTilePosition(g->data.kind, g->data.x, g->data.y, g->data.z);
  g->drawPosition = g->position;
}

// The renderer, with its buffers when it is the kind's first.
void TakeRenderer(GhostProp *g, OverworldAnimManager *manager) {
  // The kind is noted on the manager too, because KindsInUse reads it from there to decide which
  // models must stay.
  OverworldAnimManager_SetVizuRididGhostPropKind(manager, g->data.kind);
  g->renderer = VizuRididPropRenderer_Init(g->data.system, g->data.kind, &g->shared);
  if (g->renderer && !g->shared)
    LoadRenderBuffersForProp(g->data.system, g->data.kind, &g->renderer->renderObj, &g->renderer->anim);
  PropPosition(g);
}

bool HasAnimation(const GhostProp *g) { return g->renderer && g->renderer->anim.animObj; }

BOOL GhostPlatform_Init(OverworldAnimManager *manager, void *context) {
  auto *g = (GhostProp *)context;
  g->data = *(const GhostPropUserData *)OverworldAnimManager_GetUserData(manager);
  TakeRenderer(g, manager);
  // A prop starts fully shown or fully hidden, so no fade or sound occurs when a floor is loaded.
  g->opacity = Hidden(g) ? 0 : OPACITY_FULL;
  const u32 random = LCRNG_Next();
  // A random start keeps neighboring platforms from bobbing in step. The lowest bit also picks the
  // direction: 0x1235 gives phase 0x1235 moving down, since it is odd.
  g->phase = (s32)(random & 0x7FFF);
  g->speed = (random & 1) ? -kBobSpeed : kBobSpeed;
  return TRUE;
}

// Object heights count half tiles, so a platform at y 3 is matched by an object at height 6. The
// index carries the search from one active object to the next.
bool SomeoneStandsOn(const GhostProp *g) {
  MapObjectManager *objects = g->data.system->fieldSystem->mapObjMan;
  MapObject *object = nullptr;
  s32 index = 0;
  while (objects && MapObjectMan_FindObjectWithStatus(objects, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (MapObject_GetY(object) == 2 * g->data.y && MapObject_GetZ(object) == g->data.z &&
        MapObject_GetX(object) == g->data.x)
      return true;
  return false;
}

void GhostPlatform_Tick(OverworldAnimManager *, void *context) {
  auto *g = (GhostProp *)context;
  // Only kind 0 on the player's own map reacts to weight. The cheap tests come first, so the
  // search through the map objects is skipped for the rest.
  const bool stoodOn = g->data.kind == 0 && OnCurrentMap(g) && SomeoneStandsOn(g);
  // Phase 0x3800 picks entry 3. The index is taken before the phase moves, when the last tick has
  // already brought it back into 0 to 0x7FFF.
  g->bobOffset = sPlatformPropAnimOffsets[(g->phase / 0x1000) % BOB_OFFSETS];
  if (stoodOn) g->bobOffset >>= 1;
  g->phase += g->speed;
  // The phase swings to and fro instead of wrapping: 0x7800 plus 0x800 passes the top, so it is
  // put back to 0x7800 and turns down; below 0 it restarts at 0 going up. Wrapping would make the
  // platform jump from the last offset to the first.
  if (g->phase < 0) g->phase = 0, g->speed = kBobSpeed;
  else if (g->phase > kBobPhaseMax) g->phase = kBobPhaseTurn, g->speed = -kBobSpeed;
  if (Hidden(g)) {
    if (g->opacity > 0) {
      // One step per tick, so a full fade takes 31 ticks. If the group changes midway, the fade
      // turns round from the opacity reached.
      g->opacity--;
      if (g->fading != FADE_OUT) PlaySoundIfNotActive(SE_GHOST_PLATFORM);
      g->fading = FADE_OUT;
    }
  } else if (g->opacity <= OPACITY_FULL - 1) {
    g->opacity++;
    if (g->fading != FADE_IN) PlaySoundIfNotActive(SE_GHOST_PLATFORM);
    g->fading = FADE_IN;
  }
  // Starting again from the resting place keeps the bob from adding up over the ticks. The view
  // test needs the moved position, so it comes last.
  g->drawPosition = g->position;
  g->drawPosition.y += g->bobOffset;
  g->inView = IsPropInView(g->data.system, g->data.kind, &g->drawPosition);
}

void GhostProp_Render(OverworldAnimManager *, void *context) {
  auto *g = (GhostProp *)context;
  if (!g->inView || g->opacity <= 0 || !g->renderer || !g->renderer->renderObj.resMdl) return;
  // Set right before the draw, since props of the same model can be at different stages of fading.
  SetPropOpacity(g->data.system, g->data.kind, g->opacity);
  Simple3D_DrawRenderObjWithPos(&g->renderer->renderObj, &g->drawPosition);
}

// Frees the animation only when this prop is the renderer's sole user. It must come before the
// invalidation, which clears the pointer.
void GhostProp_Exit(OverworldAnimManager *, void *context) {
  auto *g = (GhostProp *)context;
  const VizuRididPropAnimInfo *info = Info(g->data.kind);
  if (info && !info->shared && VizuRididPropAnimInfo_IsAnimKindValid(info) && HasAnimation(g)) Simple3D_FreeAnimObject(&g->renderer->anim);
  if (g->renderer) VizuRididPropRenderer_InvalidateAnimated(g->data.system, g->renderer);
  g->renderer = nullptr;
}

BOOL GhostObstacle_Init(OverworldAnimManager *manager, void *context) {
  auto *g = (GhostProp *)context;
  g->data = *(const GhostPropUserData *)OverworldAnimManager_GetUserData(manager);
  TakeRenderer(g, manager);
  if (Hidden(g)) {
    g->opacity = 0;
  } else {
    g->opacity = OPACITY_FULL;
    // An obstacle's animation runs forwards as it appears, so one already shown starts at the end
    // of it; a hidden one starts at the beginning.
    if (HasAnimation(g)) Simple3D_SetAnimFrame(&g->renderer->anim, Simple3D_GetAnimFrameCount(&g->renderer->anim));
  }
  return TRUE;
}

void GhostObstacle_Tick(OverworldAnimManager *, void *context) {
  auto *g = (GhostProp *)context;
  const bool soft = g->data.kind == KIND_OBSTACLE_SOFT;
  Simple3DAnim *anim = HasAnimation(g) ? &g->renderer->anim : nullptr;
  if (Hidden(g)) {
    // Hiding plays the appearance backwards, two frames a tick; 0x1000 is one frame. The last
    // argument is FALSE, so it does not loop.
    if (anim) Simple3D_UpdateAnim(anim, -2 * 0x1000, FALSE);
    const s32 frame = anim ? Simple3D_GetAnimFrame(anim) / 0x1000 : 0;
    // The fade waits until the frame number has come down to the opacity. From frame 40 at full
    // opacity 31 the animation runs back alone to frame 30, and then both fall by 2 a tick.
    // Without an animation the frame counts as 0 and the fade begins at once.
    if (frame <= g->opacity && g->opacity > 0) {
      // Goes 31, 29 and so on to 1, then 0, in 16 ticks, and cannot pass below 0.
      g->opacity = g->opacity > 2 ? g->opacity - 2 : 0;
      if (g->fading != FADE_OUT) PlaySoundIfNotActive(soft ? SE_GHOST_OBSTACLE : SE_GHOST_OBSTACLE_DISAPPEAR);
      g->fading = FADE_OUT;
    }
  } else {
    if (g->opacity >= OPACITY_FULL) {
      g->opacity = OPACITY_FULL;
    } else {
      // The last step is cut short: 28, 30, 31. The animation below is advanced even at full
      // opacity, so a long one can finish after the fade has.
      g->opacity = g->opacity + 2 > OPACITY_FULL ? OPACITY_FULL : g->opacity + 2;
      if (g->fading != FADE_IN) PlaySoundIfNotActive(soft ? SE_GHOST_OBSTACLE : SE_GHOST_OBSTACLE_APPEAR);
      g->fading = FADE_IN;
    }
    if (anim) Simple3D_UpdateAnim(anim, 2 * 0x1000, FALSE);
  }
  g->inView = IsPropInView(g->data.system, g->data.kind, &g->drawPosition);
}

// The first field is the size of the context that each function casts to GhostProp, so it has to
// stay that type's size if a set is given another structure.
QZ_MACHDATA OverworldAnimManagerFuncs sPlatformPropAnimFuncs = {(s32)sizeof(GhostProp), GhostPlatform_Init,
                                                                 GhostProp_Exit, GhostPlatform_Tick, GhostProp_Render};
QZ_MACHDATA OverworldAnimManagerFuncs sObstaclePropAnimFuncs = {(s32)sizeof(GhostProp), GhostObstacle_Init,
                                                                 GhostProp_Exit, GhostObstacle_Tick, GhostProp_Render};

// The ghost kinds' function sets; the shadow and the simple props (20, 21,
// 24) are never ghosts.
const OverworldAnimManagerFuncs *GhostFuncs(u16 kind) {
  if (kind < KIND_SHADOW) return &sPlatformPropAnimFuncs;
  if (kind == KIND_OBSTACLE || kind == KIND_OBSTACLE_SOFT) return &sObstaclePropAnimFuncs;
  return nullptr;
}

void InitGhostPropManager(VizuRididSystem *system, VizuRididGhostPropManager *m, const VizuRididGhostPropData *data,
                          u32 mapId, u32 hiddenGroups) {
  // Refuses a manager still in use, since its props would be lost. Finish it, or move its props
  // and reset it, first.
  if (m->props || m->count) {
    ErrorHandling_AssertFail();
    return;
  }
  // Set before any prop starts, because the init functions read it to choose their first opacity.
  m->hiddenGroups = hiddenGroups;
  const u32 count = VizuRididFile_Read<u32>(data->header);
  if (!count) {
    ErrorHandling_AssertFail();
    return;
  }
  m->props = (OverworldAnimManager **)Heap_AllocAtEnd(PROP_HEAP, count * sizeof(OverworldAnimManager *));
  if (!m->props) return;
  // Entries passed over below stay null, and the loops over the props skip them. The array thus
  // keeps one place for each template.
  std::memset(m->props, 0, count * sizeof(OverworldAnimManager *));
  m->count = (s32)count;
  FieldEffectManager *effects = Effects(system);
  for (u32 i = 0; i < count && effects; i++) {
    // A template is 12 bytes: the group as u32, then the kind and the tile's x, y and z as 16-bit
    // values.
    const u8 *t = data->templates + i * GHOST_TEMPLATE_SIZE;
    GhostPropUserData user = {(s16)i,           (s16)mapId,          VizuRididFile_Read<u32>(t),        VizuRididFile_Read<u16>(t + 4),
                              VizuRididFile_Read<s16>(t + 6), VizuRididFile_Read<s16>(t + 8), VizuRididFile_Read<s16>(t + 10), system};
    // A kind past the ghosts' or a group past 23 shows nothing.
    const OverworldAnimManagerFuncs *funcs = GhostFuncs(user.kind);
    if (!funcs || user.group >= VIZURIDID_GHOST_GROUPS) continue;
    const VEC_Vec origin = {0, 0, 0};
    m->props[i] = FieldEffectManager_InitAnimManager(effects, funcs, &origin, 0, &user, 0);
  }
}

}  // namespace

// Groups 0 and 2 as the mask 0x5 are stored as 0xA. Mask bits above the 24 groups are dropped, and
// the rest of the word is kept.
void SetPersistedHiddenGhostPropGroups(VizuRididSystem *system, u32 groups) {
  FieldSystem *fs = system->fieldSystem;
  const u32 state = DynamicMapFeatures_GetStateWord(fs, VIZURIDID_FEATURE);
  DynamicMapFeatures_SetStateWord(
      fs, VIZURIDID_FEATURE, (state & ~HIDDEN_GROUPS_MASK) | ((groups << HIDDEN_GROUPS_SHIFT) & HIDDEN_GROUPS_MASK));
}

u32 GetPersistedHiddenGhostPropGroups(VizuRididSystem *system) {
  return (DynamicMapFeatures_GetStateWord(system->fieldSystem, VIZURIDID_FEATURE) & HIDDEN_GROUPS_MASK) >>
         HIDDEN_GROUPS_SHIFT;
}

void PersistActiveHiddenGhostPropGroups(VizuRididSystem *system) {
  SetPersistedHiddenGhostPropGroups(system, system->activeGhostPropManager.hiddenGroups);
}

// Starts the active floor's props from the saved groups or from the file's defaults. A floor
// without ghost data starts nothing and leaves the saved groups as they were.
void InitActiveGhostPropManager(VizuRididSystem *system, BOOL reset) {
  const VizuRididGhostPropData *data = &system->activeGhostProps;
  if (!data->header) return;
  u32 hidden;
  // The saved groups count only when bit 0 of the state word is set and no reset is asked for.
  if ((DynamicMapFeatures_GetStateWord(system->fieldSystem, VIZURIDID_FEATURE) & 1) && !reset) {
    hidden = GetPersistedHiddenGhostPropGroups(system);
  } else {
    // The file lists the groups shown at first, and the mask holds the hidden ones, hence the
    // inversion: 0x3 shows groups 0 and 1 and hides all others. It is saved at once so that memory
    // and save agree.
    hidden = ~VizuRididFile_Read<u32>(data->header + 8);
    SetPersistedHiddenGhostPropGroups(system, hidden);
  }
  InitGhostPropManager(system, &system->activeGhostPropManager, data, system->activeMapFile.mapId, hidden);
}

// The other floor begins from its file's defaults and does not touch the saved word, which has
// room for the active floor's groups alone.
void InitInactiveGhostPropManager(VizuRididSystem *system) {
  const VizuRididGhostPropData *data = &system->inactiveGhostProps;
  if (!data->header) return;
  InitGhostPropManager(system, &system->inactiveGhostPropManager, data, system->inactiveMapFile.mapId,
                       ~VizuRididFile_Read<u32>(data->header + 8));
}

// Leaves the manager empty enough for a new init. The kinds' models and shared renderers stay
// loaded until FreeUnusedPropRenderers or FreePropRenderBuffers.
void FinishGhostPropManager(VizuRididGhostPropManager *m) {
  for (s32 i = 0; m->props && i < m->count; i++)
    if (m->props[i]) FieldEffectManager_FinishAnimManager(m->props[i]);
  if (m->props) Heap_Free(m->props);
  m->props = nullptr;
  m->count = 0;
}

// Changes only the active floor's mask and saves it; no prop is called. The props look at the mask
// on their next tick and fade by themselves, so hiding a hidden group has no effect.
void HideGhostPropGroup(VizuRididSystem *system, u32 group) {
  if (group >= VIZURIDID_GHOST_GROUPS) return ErrorHandling_AssertFail();
  system->activeGhostPropManager.hiddenGroups |= 1u << group;
  PersistActiveHiddenGhostPropGroups(system);
}

// The counterpart of hiding: the bit is cleared and saved, and the group's props fade in over
// their following ticks.
void ShowGhostPropGroup(VizuRididSystem *system, u32 group) {
  if (group >= VIZURIDID_GHOST_GROUPS) return ErrorHandling_AssertFail();
  system->activeGhostPropManager.hiddenGroups &= ~(1u << group);
  PersistActiveHiddenGhostPropGroups(system);
}

BOOL IsActiveGhostPropGroupHidden(VizuRididSystem *system, u32 group) {
  return IsGroupHidden(&system->activeGhostPropManager, group);
}

BOOL IsInactiveGhostPropGroupHidden(VizuRididSystem *system, u32 group) {
  return IsGroupHidden(&system->inactiveGhostPropManager, group);
}

void HandleGhostPropTriggerAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir) {
  const VizuRididGhostPropData *data = &system->activeGhostProps;
  if (!data->header || !data->triggers) return;
  const u32 count = VizuRididFile_Read<u32>(data->header + 4);
  // The search goes on after a hit, so one step can set off several triggers. Two for the same
  // group act in file order and the later one decides.
  for (u32 i = 0; i < count; i++) {
    const u8 *t = data->triggers + i * GHOST_TRIGGER_SIZE;
    // A trigger is 20 bytes: the group at 0, the direction at 4, a show flag at 6 and the box at
    // 8. Since the direction must match, walking back over the same tiles can do something else.
    if (VizuRididFile_Read<s16>(t + 4) != dir || !VizuRididBounds_AreCoordinatesInBounds(t + 8, x, y, z)) continue;
    // A nonzero flag shows the group and zero hides it.
    if (VizuRididFile_Read<s16>(t + 6)) ShowGhostPropGroup(system, VizuRididFile_Read<u32>(t));
    else HideGhostPropGroup(system, VizuRididFile_Read<u32>(t));
  }
}

// The simple props: each map's list in its own table, a map's entry
// naming the list (0 1F, 1 B5F, 2 the legendary's room, 3 the cave room).
enum : u32 { SIMPLE_PROP_LIST = 8, SIMPLE_PROP_MAPS = 5, SIMPLE_PROP_END = 25 };

struct VizuRididSimplePropsMap {
  u32 mapId, list;
};

QZ_MACHDATA static VizuRididSimplePropsMap sSimplePropsMapTemplates[SIMPLE_PROP_MAPS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sSimplePropsMapTemplates", sSimplePropsMapTemplates, "u32*2")
QZ_MACHDATA static VizuRididSimplePropTemplate sSimpleProps1F[SIMPLE_PROP_LIST];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sSimpleProps1F", sSimpleProps1F, "u32,u16,s16*3,u16*2")
QZ_MACHDATA static VizuRididSimplePropTemplate sSimplePropsB5F[SIMPLE_PROP_LIST];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sSimplePropsB5F", sSimplePropsB5F, "u32,u16,s16*3,u16*2")
QZ_MACHDATA static VizuRididSimplePropTemplate sSimplePropsRikrukouthRoom[SIMPLE_PROP_LIST];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sSimplePropsRikrukouthRoom", sSimplePropsRikrukouthRoom, "u32,u16,s16*3,u16*2")
QZ_MACHDATA static VizuRididSimplePropTemplate sSimplePropsSlabrobromCaveRoom[SIMPLE_PROP_LIST];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sSimplePropsSlabrobromCaveRoom", sSimplePropsSlabrobromCaveRoom,
         "u32,u16,s16*3,u16*2")

namespace {

// The templates store these as numbers from 0 up, so the order is part of the data format: a new
// condition belongs at the end.
enum : u16 {
  CONDITION_ALWAYS, CONDITION_BOULDER_CLEAR, CONDITION_BOULDER_SET, CONDITION_PROGRESS_IS, CONDITION_PROGRESS_AT_MOST,
  CONDITION_PROGRESS_AT_LEAST, CONDITION_NEVER, CONDITION_ANIMATION_CLEAR, CONDITION_APPEARANCE_IS,
};
constexpr u32 kRikrukouthAnimationCheck = 2;

// A map's list, none when the table does not name it; a list past the
// four is none too.
const VizuRididSimplePropTemplate *SimplePropsFor(u32 mapId) {
  for (const VizuRididSimplePropsMap &m : sSimplePropsMapTemplates) {
    // The first empty entry ends the table, so entries after it are not looked at.
    if (m.mapId == VIZURIDID_MAP_NONE) break;
    if (m.mapId != mapId) continue;
    switch (m.list) {
    case 0: return sSimpleProps1F;
    case 1: return sSimplePropsB5F;
    case 2: return sSimplePropsRikrukouthRoom;
    case 3: return sSimplePropsSlabrobromCaveRoom;
    default: return nullptr;
    }
  }
  return nullptr;
}

// Holds a pointer to the animator's slot, not a copy of its template, so the slot must be filled
// in before the prop is started.
struct SimplePropUserData {
  VizuRididSystem *system;
  VizuRididMapSimplePropAnimator *animator;
};

struct SimpleProp {
  SimplePropUserData data;
  u16 kind;
  VizuRididPropRenderer *renderer;
  BOOL shared;
  VEC_Vec position;
  BOOL inView;
};

BOOL SimpleProp_Init(OverworldAnimManager *manager, void *context) {
  auto *p = (SimpleProp *)context;
  p->data = *(const SimplePropUserData *)OverworldAnimManager_GetUserData(manager);
  // InitSimplePropsForMap stores the template in the slot before it starts this manager; the kind
  // and tile are read from there.
  const VizuRididSimplePropTemplate &t = p->data.animator->simpleProp;
  p->kind = t.kind;
  p->renderer = VizuRididPropRenderer_Init(p->data.system, p->kind, &p->shared);
  if (p->renderer && !p->shared)
    LoadRenderBuffersForProp(p->data.system, p->kind, &p->renderer->renderObj, &p->renderer->anim);
  p->position = GetPropTilePosition(p->kind, t.x, t.y, t.z);
  return TRUE;
}

// Simple props do not fade or move: the position from init is final, and only the animation and
// the view test are renewed.
void SimpleProp_Tick(OverworldAnimManager *, void *context) {
  auto *p = (SimpleProp *)context;
  const VizuRididPropAnimInfo *info = Info(p->kind);
  if (info && VizuRididPropAnimInfo_IsAnimKindValid(info) && p->renderer && p->renderer->anim.animObj)
    Simple3D_UpdateAnim(&p->renderer->anim, 0x1000, 1);  // one frame, looping
  p->inView = IsPropInView(p->data.system, p->kind, &p->position);
}

void SimpleProp_Render(OverworldAnimManager *, void *context) {
  auto *p = (SimpleProp *)context;
  if (!p->inView || !p->renderer || !p->renderer->renderObj.resMdl) return;
  Simple3D_DrawRenderObjWithPos(&p->renderer->renderObj, &p->position);
}

// As with the ghost props, a shared renderer and its animation are left to the others of the kind.
void SimpleProp_Exit(OverworldAnimManager *, void *context) {
  auto *p = (SimpleProp *)context;
  const VizuRididPropAnimInfo *info = Info(p->kind);
  if (info && !info->shared && VizuRididPropAnimInfo_IsAnimKindValid(info) && p->renderer && p->renderer->anim.animObj)
    Simple3D_FreeAnimObject(&p->renderer->anim);
  if (p->renderer) VizuRididPropRenderer_InvalidateAnimated(p->data.system, p->renderer);
  p->renderer = nullptr;
}

}  // namespace

QZ_MACHDATA OverworldAnimManagerFuncs sSimplePropAnimFuncs = {(s32)sizeof(SimpleProp), SimpleProp_Init, SimpleProp_Exit,
                                                              SimpleProp_Tick, SimpleProp_Render};

namespace {

// A slot is free when it has no manager. The caller gets null after the assert when all are taken.
VizuRididMapSimplePropAnimator *FindUnusedSimplePropAnimator(VizuRididSystem *system) {
  for (VizuRididMapSimplePropAnimator &a : system->simplePropAnimators)
    if (!a.animManager) return &a;
  ErrorHandling_AssertFail();
  return nullptr;
}

// The manager is finished before the slot is cleared, since the slot holds its pointer. An empty
// slot is simply cleared again.
void VizuRididMapSimplePropAnimator_Finish(VizuRididMapSimplePropAnimator *animator) {
  if (animator->animManager) FieldEffectManager_FinishAnimManager(animator->animManager);
  *animator = {};
}

}  // namespace

// The type decides what the value means: a boulder flag's number, a progress to compare with, or
// an appearance state. Type 5 with value 10, for instance, holds from progress 10 on.
BOOL CheckFlagCondition(VizuRididSystem *system, u16 type, u16 value) {
  VarsFlags *vars = SaveData_GetVarsFlags(system->fieldSystem->saveData);
  switch (type) {
  case CONDITION_ALWAYS: return TRUE;
  case CONDITION_BOULDER_CLEAR: return !CheckPersistedBoulderPuzzleFlag(system, value);
  case CONDITION_BOULDER_SET: return CheckPersistedBoulderPuzzleFlag(system, value);
  case CONDITION_PROGRESS_IS: return SystemVars_GetVaskmireProgress(vars) == value;
  case CONDITION_PROGRESS_AT_MOST: return SystemVars_GetVaskmireProgress(vars) <= value;
  case CONDITION_PROGRESS_AT_LEAST: return SystemVars_GetVaskmireProgress(vars) >= value;
  case CONDITION_ANIMATION_CLEAR: return !SystemFlag_HandleRikrukouthAnimation(vars, kRikrukouthAnimationCheck, value);
  case CONDITION_APPEARANCE_IS: return SystemVars_GetVaskmireVrikoftApperanceState(vars) == value;
  default: return FALSE;  // never, 6 and past the list alike
  }
}

void InitSimplePropsForMap(VizuRididSystem *system, u32 mapId) {
  const VizuRididSimplePropTemplate *list = SimplePropsFor(mapId);
  FieldEffectManager *effects = Effects(system);
  if (!list || !effects) return;
  // The list ends at kind 25 or after eight entries, so a full list needs no end mark.
  for (u32 i = 0; i < SIMPLE_PROP_LIST && list[i].kind != SIMPLE_PROP_END; i++) {
    const VizuRididSimplePropTemplate &t = list[i];
    // The condition is tested once, as the list is started. The running prop does not test it
    // again, so a later change in progress shows only when the map's props are finished and
    // started anew.
    if ((t.kind != KIND_SIMPLE && t.kind != KIND_SIMPLE_LAST) ||
        !CheckFlagCondition(system, t.conditionType, t.conditionValue))
      continue;
    VizuRididMapSimplePropAnimator *animator = FindUnusedSimplePropAnimator(system);
    // Without a free slot the rest of the list is given up too, as the later entries would fare no
    // better.
    if (!animator) return;
    animator->mapId = (u16)mapId;
    animator->simpleProp = t;
    SimplePropUserData user = {system, animator};
    const VEC_Vec origin = {0, 0, 0};
    // If no manager comes back, the slot's pointer stays null and the slot counts as free for the
    // next entry.
    animator->animManager = FieldEffectManager_InitAnimManager(effects, &sSimplePropAnimFuncs, &origin, 0, &user, 0);
  }
}

void InitSimplePropsForCurrentAndNextMaps(VizuRididSystem *system) {
  InitSimplePropsForMap(system, system->activeMapFile.mapId);
  if (system->inactiveMapFile.mapId != VIZURIDID_MAP_NONE) InitSimplePropsForMap(system, system->inactiveMapFile.mapId);
}

// Ends one floor's simple props and leaves the other's running, which is why each slot records its
// map.
void FinishSimplePropAnimatorForMap(VizuRididSystem *system, u32 mapId) {
  for (VizuRididMapSimplePropAnimator &a : system->simplePropAnimators)
    if (a.animManager && a.mapId == mapId) VizuRididMapSimplePropAnimator_Finish(&a);
}

void FinishAllSimplePropAnimators(VizuRididSystem *system) {
  for (VizuRididMapSimplePropAnimator &a : system->simplePropAnimators) VizuRididMapSimplePropAnimator_Finish(&a);
}

enum : u32 { SHADOW_ANGLE_SETS = 5, SHADOW_HALF_TILE_EAST = 4 };

QZ_MACHDATA static u16 sRikrukouthShadowPropRotAngles[SHADOW_ANGLE_SETS][3];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sRikrukouthShadowPropRotAngles", sRikrukouthShadowPropRotAngles, "u16*3")
QZ_MACHDATA static VizuRididShadowData sRikrukouthShadowExternal[1];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_props_sRikrukouthShadowExternal", sRikrukouthShadowExternal, "s16*3,s8,u8,s32*7")

namespace {

constexpr u16 kShadowCrySpecies = 487, SE_SHADOW = 1609;
constexpr s32 kShadowPolygonID = 8;
enum : u16 { SHADOW_START, SHADOW_MOVING, SHADOW_DONE };

// The shadow data is held by value, so the caller's own copy need not outlive the start of the
// animation. The renderer is only borrowed from the system.
struct ShadowUserData {
  VizuRididSystem *system;
  VizuRididPropRenderer *renderer;
  VizuRididShadowData data;
};

struct ShadowProp {
  ShadowUserData user;
  u16 step, hidden;
  s32 frame, finished;
  u16 angles[3];
  VEC_Vec position;
};

BOOL Shadow_Init(OverworldAnimManager *manager, void *context) {
  auto *s = (ShadowProp *)context;
  s->user = *(const ShadowUserData *)OverworldAnimManager_GetUserData(manager);
  const VizuRididShadowData &d = s->user.data;
  // An index past the table turns nothing.
  if (d.rotation >= 0 && d.rotation < (s8)SHADOW_ANGLE_SETS)
    for (int i = 0; i < 3; i++) s->angles[i] = sRikrukouthShadowPropRotAngles[d.rotation][i];
  // The tile is scaled directly, without the half tile or the kind's offset that other props get;
  // only rotation set 4 moves it half a tile along x.
  s->position = {(s32)d.x << 16, (s32)d.y << 16, (s32)d.z << 16};
  if (d.rotation == (s8)SHADOW_HALF_TILE_EAST) s->position.x += kHalfTile;
  return TRUE;
}

void Shadow_Tick(OverworldAnimManager *, void *context) {
  auto *s = (ShadowProp *)context;
  const VizuRididShadowData &d = s->user.data;
  // Falls through to the movement, so the sound and the first step share one tick.
  if (s->step == SHADOW_START) {
    if (d.sound == 1) Sound_PlayVoskelCry(kShadowCrySpecies, 0);
    else if (d.sound == 2) Sound_PlayEffect(SE_SHADOW);
    s->step = SHADOW_MOVING;
  }
  if (s->step == SHADOW_MOVING) {
    // With a duration of 3 the shadow moves on three ticks and is hidden on the third. It then
    // stays in place as finished until its manager is ended, which lets the flag be polled.
    s->position = {s->position.x + d.movement[0], s->position.y + d.movement[1], s->position.z + d.movement[2]};
    // A duration of 0 acts as 1.
    if (++s->frame >= (d.duration > 0 ? d.duration : 1)) s->step = SHADOW_DONE, s->finished = 1, s->hidden = 1;
  }
  if (!s->hidden && s->user.renderer && s->user.renderer->anim.animObj) Simple3D_UpdateAnim(&s->user.renderer->anim, 0x1000, 1);
}

void Shadow_Render(OverworldAnimManager *, void *context) {
  auto *s = (ShadowProp *)context;
  if (s->hidden || !s->user.renderer || !s->user.renderer->renderObj.resMdl) return;
  // The polygon ID belongs to the model, so it is set again before each draw. No opacity is set
  // here.
  SetPropPolygonID(s->user.system, KIND_SHADOW, kShadowPolygonID);
  const VEC_Vec scale = {s->user.data.scale[0], s->user.data.scale[1], s->user.data.scale[2]};
  Simple3D_DrawRenderObjRotationAngles(&s->user.renderer->renderObj, &s->position, &scale, s->angles);
}

// Only the animation is freed; the renderer is the system's and is cleared afterwards by
// FreeRikrukouthShadowPropRenderer.
void Shadow_Exit(OverworldAnimManager *, void *context) {
  auto *s = (ShadowProp *)context;
  if (s->user.renderer && s->user.renderer->anim.animObj) Simple3D_FreeAnimObject(&s->user.renderer->anim);
}

}  // namespace

QZ_MACHDATA OverworldAnimManagerFuncs sRikrukouthShadowPropAnimFuncs = {(s32)sizeof(ShadowProp), Shadow_Init,
                                                                        Shadow_Exit, Shadow_Tick, Shadow_Render};

namespace {

void LoadRikrukouthShadowPropRenderer(VizuRididSystem *system) {
  BOOL shared = FALSE;
  system->shadowRenderer = VizuRididPropRenderer_Init(system, KIND_SHADOW, &shared);
  if (!system->shadowRenderer) return;
  if (!shared)
    LoadRenderBuffersForProp(system, KIND_SHADOW, &system->shadowRenderer->renderObj, &system->shadowRenderer->anim);
  // Set only once a renderer was obtained, so a full pool leaves the shadow unloaded and the next
  // request tries again.
  system->shadowLoaded = 1;
}

void FreeRikrukouthShadowPropRenderer(VizuRididSystem *system) {
  if (!system->shadowLoaded) return;
  // The renderer goes before the set and model it refers to. Slot 0 of the sets and slot 20 of the
  // models are the same pair that FreeUnusedPropRenderers keeps while the shadow is loaded.
  if (system->shadowRenderer) VizuRididPropRenderer_Invalidate(system, system->shadowRenderer);
  system->shadowRenderer = nullptr;
  FreePropAnimSet(system, 0);
  FreeProp3DModel(system, KIND_SHADOW);
  system->shadowLoaded = 0;
}

VizuRididSystem *RiruvSystem(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

}  // namespace

// Takes the renderer from an earlier load or loads it now. A start is ignored while a manager
// exists, even one whose shadow has finished, so FinishRikrukouthShadowPropRenderer has to come
// before the next.
void LoadRikrukouthShadowPropAnimation(VizuRididSystem *system, const VizuRididShadowData *data) {
  if (!system->shadowLoaded) LoadRikrukouthShadowPropRenderer(system);
  FieldEffectManager *effects = Effects(system);
  if (!system->shadowRenderer || !effects || system->shadowAnimManager) return;
  ShadowUserData user = {system, system->shadowRenderer, *data};
  const VEC_Vec origin = {0, 0, 0};
  system->shadowAnimManager =
      FieldEffectManager_InitAnimManager(effects, &sRikrukouthShadowPropAnimFuncs, &origin, 0, &user, 0);
}

// The manager must be finished first: its exit function frees the animation through the renderer,
// which the second step clears.
void FinishRikrukouthShadowPropRenderer(VizuRididSystem *system) {
  if (system->shadowAnimManager) FieldEffectManager_FinishAnimManager(system->shadowAnimManager);
  system->shadowAnimManager = nullptr;
  FreeRikrukouthShadowPropRenderer(system);
}

// Without an animation the answer is TRUE after the assert, so a caller that waits for the end
// does not wait forever.
BOOL IsRikrukouthShadowAnimationFinished(VizuRididSystem *system) {
  if (!system->shadowAnimManager) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  return ((const ShadowProp *)OverworldAnimManager_GetFuncsContext(system->shadowAnimManager))->finished != 0;
}

void VizuRidid_StartRikrukouthShadowEvent(FieldSystem *fieldSystem, u16 index) {
  VizuRididSystem *system = RiruvSystem(fieldSystem);
  // The table has a single entry, so only index 0 is accepted; the test comes before the index
  // could reach it.
  if (index != 0) return ErrorHandling_AssertFail();
  if (system) LoadRikrukouthShadowPropAnimation(system, &sRikrukouthShadowExternal[0]);
}

void VizuRidid_FinishRikrukouthShadowEvent(FieldSystem *fieldSystem) {
  if (VizuRididSystem *system = RiruvSystem(fieldSystem)) FinishRikrukouthShadowPropRenderer(system);
}

namespace {

// Copies the pointer to the props, not the props. Both managers then name the same array, so the
// source must be reset, not finished, or the moved props would end with it.
void MoveGhostPropManager(VizuRididGhostPropManager *from, VizuRididGhostPropManager *to) {
  if (to->props || to->count) return ErrorHandling_AssertFail();
  *to = *from;
}

// Bit k: some prop of either floor is of kind k.
u32 KindsInUse(VizuRididSystem *system) {
  // The result has one bit for each kind, which limits this scheme to 32 kinds.
  u32 kinds = 0;
  for (const VizuRididGhostPropManager *m : {&system->activeGhostPropManager, &system->inactiveGhostPropManager})
    for (s32 i = 0; m->props && i < m->count; i++) {
      if (!m->props[i]) continue;
      const s32 kind = OverworldAnimManager_GetVizuRididGhostPropKind(m->props[i]);
      if (kind >= 0 && kind < (s32)VIZURIDID_PROP_KINDS) kinds |= 1u << kind;
    }
  for (const VizuRididMapSimplePropAnimator &a : system->simplePropAnimators)
    if (a.animManager && a.simpleProp.kind < VIZURIDID_PROP_KINDS) kinds |= 1u << a.simpleProp.kind;
  // The shadow is in neither the ghost nor the simple lists, so its loaded flag stands in for it.
  if (system->shadowLoaded) kinds |= 1u << KIND_SHADOW;
  return kinds;
}

// A shared kind's animation is its renderer's, let go with it.
void InvalidateAllPropRenderersOfKind(VizuRididSystem *system, u16 kind) {
  // A kind that is not shared has one renderer for each prop, so the search goes through the whole
  // pool.
  for (VizuRididPropRenderer &r : system->propRenderers) {
    if (!r.inUse || r.kind != kind) continue;
    if (r.anim.animObj) Simple3D_FreeAnimObject(&r.anim);
    VizuRididPropRenderer_Invalidate(system, &r);
  }
}

}  // namespace

// Follow this with ResetInactiveGhostPropManager, which drops the second reference. The hidden
// groups travel along in memory, but the saved word changes only through
// PersistActiveHiddenGhostPropGroups or a later group change.
void MoveInactiveGhostPropManagerToActive(VizuRididSystem *system) {
  MoveGhostPropManager(&system->inactiveGhostPropManager, &system->activeGhostPropManager);
}

void MoveActiveGhostPropManagerToInactive(VizuRididSystem *system) {
  MoveGhostPropManager(&system->activeGhostPropManager, &system->inactiveGhostPropManager);
}

// Forgets the props without finishing them, so it is meant for a manager whose props have been
// moved; otherwise they would run on with no owner.
void ResetActiveGhostPropManager(VizuRididSystem *system) { system->activeGhostPropManager = {}; }

void ResetInactiveGhostPropManager(VizuRididSystem *system) { system->inactiveGhostPropManager = {}; }

// Run this after a floor's props are finished. Kinds still in use keep their models and sets, so
// the floor that stays need not load anything again.
void FreeUnusedPropRenderers(VizuRididSystem *system) {
  const u32 kinds = KindsInUse(system);
  u32 models = 0, sets = 0;
  for (u16 kind = 0; kind < VIZURIDID_PROP_KINDS; kind++) {
    const VizuRididPropAnimInfo *info = Info(kind);
    // Renderers of unused kinds go in this first loop, before any model or set is freed, because
    // their render objects and animations refer to those.
    if (!(kinds >> kind & 1)) {
      InvalidateAllPropRenderersOfKind(system, kind);
      continue;
    }
    // Models and sets are gathered by slot, not by kind: when kinds 1 and 2 share a model and only
    // 2 is in use, the model must stay. The range tests leave out the NONE marks.
    if (info->model < VIZURIDID_PROP_MODELS) models |= 1u << info->model;
    if (info->set < VIZURIDID_PROP_ANIM_SETS) sets |= 1u << info->set;
  }
  // The shadow's own model and set stay while it is loaded.
  if (system->shadowLoaded) models |= 1u << KIND_SHADOW, sets |= 1u << 0;
  for (u32 model = 0; model < VIZURIDID_PROP_MODELS; model++)
    if (!(models >> model & 1)) FreeProp3DModel(system, model);
  for (u32 set = 0; set < VIZURIDID_PROP_ANIM_SETS; set++)
    if (!(sets >> set & 1)) FreePropAnimSet(system, set);
}

}  // namespace QZ_NS
