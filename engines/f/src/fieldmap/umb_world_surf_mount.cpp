// The special world's surf mount. A state past the six or a direction
// outside the four is reported and indexes no table: the mount then
// neither moves nor turns.
#include "f/umb_world_surf_mount.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/surf_mount.h"

namespace QZ_NS {

// Starts, moves and draws the model under a surfing player.
// UmbWorldSurfMountRenderer_HandleSurfBegin gathers the avatar, its map object, the direction and
// the state into an argument record and starts an animation with it; Init copies that record into
// the work, Tick refreshes state, bob and position, and Render draws at the position last set.
// Rider and mount are placed in the same tick, so they stay together. The exported accessors write
// straight into the live work, where the flag bits decide which of the caller's values Tick leaves
// alone.
QZ_MACHDATA static VEC_Vec sInitialMountPosFixes[UMB_MOUNT_STATES];
QZ_ASSET(QZ_GAME_CODE, "umb_world_surf_mount_sInitialMountPosFixes", sInitialMountPosFixes, "s32*3")
QZ_MACHDATA static VEC_Vec sSpriteBasePosOffsets[UMB_MOUNT_STATES];
QZ_ASSET(QZ_GAME_CODE, "umb_world_surf_mount_sSpriteBasePosOffsets", sSpriteBasePosOffsets, "s32*3")
QZ_MACHDATA static UmbWorldSurfMountAngles sFixedRotAngles[UMB_MOUNT_STATES][4];
QZ_ASSET(QZ_GAME_CODE, "umb_world_surf_mount_sFixedRotAngles", sFixedRotAngles, "u16*4")
QZ_MACHDATA static s32 sOrbitAngles[UMB_MOUNT_STATES];
QZ_ASSET(QZ_GAME_CODE, "umb_world_surf_mount_sOrbitAngles", sOrbitAngles, "s32")
QZ_MACHDATA static VEC_Vec sMountPosFixes[UMB_MOUNT_STATES];
QZ_ASSET(QZ_GAME_CODE, "umb_world_surf_mount_sMountPosFixes", sMountPosFixes, "s32*3")

namespace {

constexpr u32 KIND = 33;
// With 12 fraction bits, the bob starts at 1.0 and its velocity at 0.25.
constexpr FX_fx32 BOB_START = 4096, BOB_VELOCITY = 1024;
constexpr u16 ORBIT_RADIUS = 20;

UmbWorldSurfMount *Work(OverworldAnimManager *mount) {
  return (UmbWorldSurfMount *)OverworldAnimManager_GetFuncsContext(mount);
}

// On a refused index *out is left as it was, so the mount keeps its previous angles.
BOOL GetFixedRotationAngles(u32 state, s32 direction, UmbWorldSurfMountAngles *out) {
  // The state is unsigned, so one comparison also refuses negatives: -1 arrives as 0xFFFFFFFF.
  if (state >= UMB_MOUNT_STATES || direction < 0 || direction > 3) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  *out = sFixedRotAngles[state][direction];
  return TRUE;
}

BOOL Init(OverworldAnimManager *self, void *work) {
  auto *m = (UmbWorldSurfMount *)work;
  // Copied by value because the record is built in a local of the starting function and is gone
  // once that returns.
  m->args = *(const UmbWorldSurfMountArgs *)OverworldAnimManager_GetUserData(self);
  m->direction = (s16)m->args.direction;
  m->bob = BOB_START, m->bobVelocity = BOB_VELOCITY;
  m->state = m->args.state;
  GetFixedRotationAngles((u32)m->state, m->direction, &m->rotation);
  if ((u32)m->state < UMB_MOUNT_STATES) m->orbitAngle = (u16)sOrbitAngles[m->state];
  m->orbitRadius = ORBIT_RADIUS;
  // The user integer is the starter's attached argument. Without this flag Tick returns at once
  // and the mount stays where it was first placed.
  if (OverworldAnimManager_GetUserInt(self) == 1) m->flags |= UMB_MOUNT_FOLLOWING;
  return TRUE;
}

void Exit(OverworldAnimManager *, void *work) {
  // Clears the offset that Tick or the start gave the rider, which would otherwise remain after
  // the mount is gone.
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpritePosOffset(((UmbWorldSurfMount *)work)->args.object, &zero);
}

void Tick(OverworldAnimManager *self, void *work) {
  auto *m = (UmbWorldSurfMount *)work;
  if (!(m->flags & UMB_MOUNT_FOLLOWING)) return;
  const s32 direction = MapObject_GetMovingDir(m->args.object);
  const u32 state = PlayerAvatar_MapUmbralState(m->args.avatar);
  // Checked before anything is stored, so a bad reading leaves direction, bob and position from
  // the previous tick.
  if (state >= UMB_MOUNT_STATES || direction < 0 || direction > 3) {
    ErrorHandling_AssertFail();
    return;
  }
  m->direction = (s16)direction, m->state = (s32)state;
  // Stepped ahead of the keep-position test, so the bob goes on while the position is held.
  SurfMount_StepBob(&m->bob, &m->bobVelocity);
  if (!(m->flags & UMB_MOUNT_KEEP_ROTATION)) GetFixedRotationAngles(state, direction, &m->rotation);
  if (!(m->flags & UMB_MOUNT_KEEP_ORBIT)) m->orbitAngle = (u16)sOrbitAngles[state];
  if (m->flags & UMB_MOUNT_KEEP_POSITION) return;
  const BOOL external = (m->flags & UMB_MOUNT_EXTERNAL_OFFSET) != 0;
  VEC_Vec offset = sSpriteBasePosOffsets[state];
  // An external offset replaces the bob for the rider here and for the mount below; mixing the two
  // would pull them apart.
  if (external)
    offset.x += m->externalSpriteOffset.x, offset.y += m->externalSpriteOffset.y, offset.z += m->externalSpriteOffset.z;
  else
    offset.y += m->bob;
  MapObject_SetSpritePosOffset(m->args.object, &offset);
  VEC_Vec pos;
  MapObject_GetPosPtr(m->args.object, &pos);
  const VEC_Vec &fix = (m->flags & UMB_MOUNT_EXTERNAL_FIX) ? m->externalPosFix : sMountPosFixes[state];
  // The orbit lies in the x-y plane, so z takes only the fix. The extra 0x8000 on y is half of a
  // 0x10000 tile.
  pos.x += fix.x + CalcCosineDegrees(m->orbitAngle) * m->orbitRadius;
  pos.y += fix.y + 0x8000 + CalcSineDegrees(m->orbitAngle) * m->orbitRadius;
  pos.z += fix.z;
  if (external)
    pos.x += m->externalSpriteOffset.x, pos.y += m->externalSpriteOffset.y, pos.z += m->externalSpriteOffset.z;
  else
    pos.y += m->bob;
  OverworldAnimManager_SetPosition(self, &pos);
}

void Render(OverworldAnimManager *self, void *work) {
  auto *m = (UmbWorldSurfMount *)work;
  if ((m->flags & UMB_MOUNT_HIDDEN) || !m->args.context || !m->args.context->model.model) return;
  VEC_Vec pos;
  OverworldAnimManager_GetPosition(self, &pos);
  const u16 angles[3] = {m->rotation.x, m->rotation.y, m->rotation.z};
  Simple3D_DrawRenderObjWithPosAndRotationAngles(&m->args.context->renderObj, &pos, angles);
}

}  // namespace

QZ_MACHDATA static OverworldAnimManagerFuncs sUmbWorldSurfMountRendererAnimFuncs = {
    (s32)sizeof(UmbWorldSurfMount), Init, Exit, Tick, Render};

OverworldAnimManager *UmbWorldSurfMountRenderer_HandleSurfBegin(PlayerAvatar *avatar, s32 tileX, s32 tileY, s32 tileZ,
                                                                s32 direction, u32 attached, u32 state) {
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  FieldEffectManager *manager = object ? MapObject_GetFieldEffectManager(object) : nullptr;
  if (!manager) return nullptr;
  UmbWorldSurfMountArgs args = {direction, (s32)state, manager,
                                (FieldEffectModelContext *)FieldEffectManager_GetRendererContext(manager, KIND), object,
                                avatar};
  VEC_Vec pos = {0, 0, 0};
  // Row 0 stands in for the starting tables only; args keeps the raw state, which Init then
  // reports.
  const u32 row = state < UMB_MOUNT_STATES ? state : 0;
  if (attached) {
    MapObject_GetPosPtr(object, &pos);
    MapObject_SetSpritePosOffset(object, &sSpriteBasePosOffsets[row]);
  } else {
    const VEC_Vec &fix = sInitialMountPosFixes[row];
    // Tile 3 becomes 0x30000 before the fix is added.
    pos = {tileX * 0x10000 + fix.x, tileY * 0x10000 + fix.y, tileZ * 0x10000 + fix.z};
  }
  return FieldEffectManager_InitAnimManager(manager, &sUmbWorldSurfMountRendererAnimFuncs, &pos, (s32)attached, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// Angles written through this pointer last on a following mount only while UMB_MOUNT_KEEP_ROTATION
// is set; otherwise the next tick reloads them from the table.
u16 *UmbWorldSurfMountRenderer_GetSurfMountRotationAngles(OverworldAnimManager *mount) {
  return &Work(mount)->rotation.x;
}
void UmbWorldSurfMountRenderer_SetFixedRotationAngles(OverworldAnimManager *mount, s32 direction, u32 state) {
  GetFixedRotationAngles(state, direction, &Work(mount)->rotation);
}
void UmbWorldSurfMountRenderer_SetFlags(OverworldAnimManager *mount, u32 bits) { Work(mount)->flags |= bits; }
void UmbWorldSurfMountRenderer_ClearFlags(OverworldAnimManager *mount, u32 bits) { Work(mount)->flags &= ~bits; }
VEC_Vec *UmbWorldSurfMountRenderer_GetExternalSpritePosOffsetPtr(OverworldAnimManager *mount) {
  return &Work(mount)->externalSpriteOffset;
}
VEC_Vec *UmbWorldSurfMountRenderer_GetExternalPosFixPtr(OverworldAnimManager *mount) {
  return &Work(mount)->externalPosFix;
}
// A following mount needs UMB_MOUNT_KEEP_ORBIT set as well, or Tick puts the state's own angle
// back.
void UmbWorldSurfMountRenderer_SetOrbitAngle(OverworldAnimManager *mount, u16 angle) { Work(mount)->orbitAngle = angle; }

}  // namespace QZ_NS
