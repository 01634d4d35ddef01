// The surf and rock climb mounts.
#include "f/surf_mount.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

// The sprite offset an attached surf mount gives its rider until its
// first tick.
QZ_MACHDATA static VEC_Vec sAttachedRiderOffset;
QZ_ASSET(QZ_GAME_CODE, "surf_mount_sAttachedRiderOffset", sAttachedRiderOffset, "s32*3")

namespace {

// The two kinds are the keys under which the manager is asked for a renderer context. CLIMB_MEMBER
// is the member ClimbInit loads the rock climb model from.
constexpr u32 SURF_KIND = 15, CLIMB_KIND = 16, CLIMB_MEMBER = 82;
// At 1024 a tick the bob needs (0x4000 - 0x1000) / 1024 = 12 ticks from bottom to top, so a full
// cycle takes 24. It starts at the bottom, moving up.
constexpr FX_fx32 BOB_START = 4096, BOB_VELOCITY = 1024, BOB_TOP = 0x4000, BOB_BOTTOM = 0x1000;

// Where a mount starts: under its rider, or on the tile's ground (0 where
// the terrain has no height).
VEC_Vec StartAt(MapObject *object, s32 tileX, s32 tileZ, u32 attached) {
  VEC_Vec pos = {0, 0, 0};
  // An attached mount takes the rider's own position, so the tile arguments have no effect on this
  // path.
  if (attached) {
    MapObject_GetPosPtr(object, &pos);
    return pos;
  }
  // A tile is 0x10000 wide and the extra 0x8000 picks its centre: tile 3 gives 0x38000.
  pos.x = tileX * 0x10000 + 0x8000, pos.z = tileZ * 0x10000 + 0x8000;
  if (!MapObject_RecalculatePositionHeight(MapObject_FieldSystem(object), &pos)) pos.y = 0;
  return pos;
}

// Shared by both mounts. They turn about the vertical axis only, at their natural size, since 4096
// is 1.0 in this fixed point format.
void Draw(QVS_G3dRenderObj *renderObj, OverworldAnimManager *self, s32 direction) {
  VEC_Vec pos;
  OverworldAnimManager_GetPosition(self, &pos);
  const VEC_Vec scale = {4096, 4096, 4096};
  MTX_Mtx33 rotation;
  MTX_Rot33Angles(&rotation, 0, SurfMount_Angle(direction), 0);
  Simple3D_DrawRenderObj(renderObj, &pos, &scale, &rotation);
}

BOOL SurfMountRenderer_AnimInit(OverworldAnimManager *self, void *work) {
  auto *m = (SurfMount *)work;
  // The user data is a local of the function that starts the mount, so the work keeps its own copy
  // for the later callbacks.
  m->args = *(const SurfMountArgs *)OverworldAnimManager_GetUserData(self);
  m->direction = m->args.direction;
  // Both ids are kept so that the tick can tell whether the map object is still the one the mount
  // was made for.
  m->localID = (s32)MapObject_GetLocalID(m->args.object);
  m->mapID = (s32)MapObject_GetMapHeaderID(m->args.object);
  m->following = OverworldAnimManager_GetUserInt(self);
  m->bob = BOB_START, m->bobVelocity = BOB_VELOCITY;
  return TRUE;
}

// While following, the tick lifts the rider's sprite. Without this reset the rider would keep the
// last lift after the mount is gone.
void SurfMountRenderer_AnimExit(OverworldAnimManager *, void *work) {
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpritePosOffset(((SurfMount *)work)->args.object, &zero);
}

void SurfMountRenderer_AnimTick(OverworldAnimManager *self, void *work) {
  auto *m = (SurfMount *)work;
  MapObject *object = m->args.object;
  // Once the object no longer answers to the stored ids, the mount ends itself instead of
  // following whatever the object has become.
  if (!MapObject_IsLocalIDInMap(object, (u32)m->localID, (u32)m->mapID)) {
    FieldEffectManager_FinishAnimManager(self);
    return;
  }
  m->hidden = FALSE;
  m->facing = MapObject_GetFacingDir(object);
  // With no facing to draw, the mount is hidden for this tick only, and direction keeps its last
  // value.
  if (m->facing == -1) {
    m->hidden = TRUE;
    return;
  }
  // A mount that isn't following stays where it was put and keeps its direction, but the checks
  // above still apply to it.
  if (!m->following) return;
  m->direction = m->facing;
  SurfMount_StepBob(&m->bob, &m->bobVelocity);
  const VEC_Vec offset = {0, m->bob + 0x7000, 0x4000};
  MapObject_SetSpritePosOffset(object, &offset);
  VEC_Vec pos;
  MapObject_GetPosPtr(object, &pos);
  // The mount rises by 0 to 0x3000 while the rider's offset runs from 0x8000 to 0xB000. Both use
  // the same bob, so the gap between them stays at 0x8000.
  pos.y += m->bob - BOB_BOTTOM;
  OverworldAnimManager_SetPosition(self, &pos);
}

void SurfMountRenderer_AnimRender(OverworldAnimManager *self, void *work) {
  auto *m = (SurfMount *)work;
  if (m->hidden || m->direction == -1 || !m->args.context || !m->args.context->model.model) return;
  Draw(&m->args.context->renderObj, self, m->direction);
}

BOOL ClimbInit(OverworldAnimManager *self, void *work) {
  auto *m = (RockClimbMount *)work;
  m->args = *(const RockClimbArgs *)OverworldAnimManager_GetUserData(self);
  m->direction = m->args.direction;
  m->following = OverworldAnimManager_GetUserInt(self);
  RockClimbContext *c = m->args.context;
  // The model is shared through the context: the first mount loads it and later ones only add to
  // the count.
  if (c && c->references == 0 && !c->loaded) {
    FieldEffectManager_LoadModel(c->manager, &c->model, 0, CLIMB_MEMBER, TRUE);
    if (c->model.model) Simple3D_CreateRenderObject(&c->renderObj, &c->model);
    // Set even if no model came back, which is why ClimbRender tests model.model as well as
    // loaded.
    c->loaded = TRUE;
  }
  if (c) c->references++;
  return TRUE;
}

void ClimbExit(OverworldAnimManager *, void *work) {
  RockClimbContext *c = ((RockClimbMount *)work)->args.context;
  if (!c) return;
  // The last mount to leave frees the shared model. A count below zero means an exit without an
  // init, so it asserts and goes back to 0.
  if (--c->references < 0) {
    ErrorHandling_AssertFail();
    c->references = 0;
  }
  if (c->references == 0 && c->loaded) {
    Simple3D_FreeModel(&c->model);
    c->loaded = FALSE;
  }
}

// Unlike the surf mount there is no bob: the mount sits exactly at the rider's position, and its
// drawn direction stays the one it started with.
void ClimbTick(OverworldAnimManager *self, void *work) {
  auto *m = (RockClimbMount *)work;
  if (!m->following) return;
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpritePosOffset(m->args.object, &zero);
  VEC_Vec pos;
  MapObject_GetPosPtr(m->args.object, &pos);
  OverworldAnimManager_SetPosition(self, &pos);
}

void ClimbRender(OverworldAnimManager *self, void *work) {
  auto *m = (RockClimbMount *)work;
  RockClimbContext *c = m->args.context;
  if (!c || !c->loaded || !c->model.model) return;
  Draw(&c->renderObj, self, m->direction);
}

}  // namespace

// The size must match the record that the callbacks cast their work to.
QZ_MACHDATA static OverworldAnimManagerFuncs sSurfMountRendererAnimFuncs = {
    (s32)sizeof(SurfMount), SurfMountRenderer_AnimInit, SurfMountRenderer_AnimExit, SurfMountRenderer_AnimTick,
    SurfMountRenderer_AnimRender};
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_022004B0 = {(s32)sizeof(RockClimbMount), ClimbInit, ClimbExit,
                                                                  ClimbTick, ClimbRender};

// Clamps at either end before turning round, so the bob never leaves its range: 0x3C00 + 0x400
// reaches 0x4000, and the next step goes down again.
void SurfMount_StepBob(FX_fx32 *bob, FX_fx32 *velocity) {
  *bob += *velocity;
  if (*bob >= BOB_TOP)
    *bob = BOB_TOP, *velocity = -*velocity;
  else if (*bob <= BOB_BOTTOM)
    *bob = BOB_BOTTOM, *velocity = -*velocity;
}

// Degrees about the vertical axis. Direction 1 and unknown values, -1 included, give 0.
u16 SurfMount_Angle(s32 direction) {
  switch (direction) {
  case 0: return 180;
  case 2: return 270;
  case 3: return 90;
  default: return 0;
  }
}

OverworldAnimManager *SurfMountRenderer_HandleSurfBegin(MapObject *object, s32 tileX, s32 tileZ, s32 direction,
                                                        u32 attached) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager) return nullptr;
  SurfMountArgs args = {direction, manager,
                        (FieldEffectModelContext *)FieldEffectManager_GetRendererContext(manager, SURF_KIND), object};
  if (attached) MapObject_SetSpritePosOffset(object, &sAttachedRiderOffset);
  const VEC_Vec pos = StartAt(object, tileX, tileZ, attached);
  // attached travels as the user int and becomes following in the init, so an attached mount
  // follows from its first tick.
  return FieldEffectManager_InitAnimManager(manager, &sSurfMountRendererAnimFuncs, &pos, (s32)attached, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// Restarting the bob makes a ride begin from the lowest point. Passing FALSE freezes the mount in
// place but leaves the rider's sprite offset alone until the mount exits.
void SurfMountRenderer_SetSyncPos(OverworldAnimManager *mount, BOOL following) {
  auto *m = (SurfMount *)OverworldAnimManager_GetFuncsContext(mount);
  m->following = following;
  m->bob = BOB_START, m->bobVelocity = BOB_VELOCITY;
}

OverworldAnimManager *ov5_021F28F4(MapObject *object, s32 tileX, s32 tileZ, s32 direction, u32 attached) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager) return nullptr;
  RockClimbArgs args = {direction, manager, MapObject_FieldSystem(object),
                        (RockClimbContext *)FieldEffectManager_GetRendererContext(manager, CLIMB_KIND), object};
  const VEC_Vec pos = StartAt(object, tileX, tileZ, attached);
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_022004B0, &pos, (s32)attached, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

void ov5_021F2974(OverworldAnimManager *mount, BOOL following) {
  ((RockClimbMount *)OverworldAnimManager_GetFuncsContext(mount))->following = following;
}

// ClimbInit loads the model only if references and loaded both start at zero.
void *ov5_021F2850(FieldEffectManager *manager) {
  auto *c = (RockClimbContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(RockClimbContext), FALSE, 0);
  if (c) c->manager = manager;
  return c;
}

void ov5_021F2864(void *context) {
  auto *c = (RockClimbContext *)context;
  if (!c) return;
  // Covers a context released while mounts still count on the model. If ClimbExit has already
  // freed it, loaded is FALSE and it isn't freed twice.
  if (c->loaded) {
    c->loaded = FALSE;
    Simple3D_FreeModel(&c->model);
  }
  FieldEffectManager_HeapFree(c);
}

}  // namespace QZ_NS
