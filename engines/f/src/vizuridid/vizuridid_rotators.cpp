// The rididirozo riruv's map object rotators: on walls and ceilings a
// billboard is drawn turned, by a rotation animation bound to its render
// object whose frame is the angle in degrees. A rotator follows its map
// object's billboard as the graphics change, or holds one billboard.
#include "f/vizuridid.h"

#include <cstring>

#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

#include "f/billboard.h"
#include "f/dynamic_map_features.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_renderer.h"

namespace QZ_NS {

namespace {

// Angles come in two scales: whole degrees, and degrees with 12 fraction bits, which is what the
// animation takes as its frame. A quarter turn is 90 or 90 << 12 = 368640.
constexpr s32 kFullTurn = 360, kFullTurnFx = 360 << 12;

// Null until the persisted features are set up, so callers check the result before using it.
VizuRididSystem *System(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

// Wraps into 0 to 359. Negatives are lifted first because % keeps the sign: -90 becomes 270, and
// 450 becomes 90.
s16 ApplyRotationToTarget(s32 angle) {
  while (angle < 0) angle += kFullTurn;
  return (s16)(angle % kFullTurn);
}

s32 ApplyRotationToTargetFx32(s32 angle) {
  while (angle < 0) angle += kFullTurnFx;
  return angle % kFullTurnFx;
}

bool IsFree(const VizuRididMapObjectRotator &r) { return !r.mapObject && !r.billboard; }

// Does not reserve the slot: it stays free until the caller stores a map object or billboard in
// it. With every slot taken this asserts and returns null.
VizuRididMapObjectRotator *FirstFree(VizuRididMapObjectRotatorManager *m) {
  for (u32 i = 0; i < m->count; i++)
    if (IsFree(m->rotators[i])) return &m->rotators[i];
  ErrorHandling_AssertFail();
  return nullptr;
}

// The tick only writes the rotator's frame; this hands it to the animation. The billboard holds a
// raw pointer to the rotator, so the array must not move while one is bound.
void MapObjectRotatorBillboardCallback(Billboard *, void *data) {
  auto *r = (VizuRididMapObjectRotator *)data;
  if (r->animObject) QVS_G3dAnmObjSetFrame(r->animObject, r->frame);
}

// Still the billboard the rotation was bound to: a deleted one may be in
// use again by someone else.
bool BillboardStillOurs(const VizuRididMapObjectRotator *r) {
  if (!r->billboard || Billboard_GetState(r->billboard) == BILLBOARD_STATE_FREE) return false;
  if (!r->mapObject) return true;
  // The local ID is compared too, since the map object itself may have come to stand for another
  // one.
  return MapObject_CheckStatus(r->mapObject, MAP_OBJ_STATUS_ACTIVE) && MapObject_GetLocalID(r->mapObject) == r->localID &&
         MapObject_GetGraphicsID(r->mapObject) == r->graphicsID && ov5_021EB1A0(r->mapObject) == r->billboard;
}

void VizuRididMapObjectRotatorManager_FreeRotator(VizuRididMapObjectRotatorManager *m, VizuRididMapObjectRotator *r) {
  if (!r->animObject) return;
  // Only a billboard that is still ours is detached, or another user would lose its callback. The
  // animation object is freed either way, after the detach, so the render object is not left
  // pointing at freed memory.
  if (BillboardStillOurs(r)) {
    QVS_G3dRenderObjRemoveAnmObj(Billboard_GetRenderObj(r->billboard), r->animObject);
    Billboard_SetCallback(r->billboard, nullptr, nullptr);
  }
  QVS_G3dFreeAnmObj(&m->allocator, r->animObject);
  r->animObject = nullptr;
}

// Frees before clearing, as the memset would lose the only pointer to the animation object. All
// zero is also what marks the slot as free.
void VizuRididMapObjectRotatorManager_ResetRotator(VizuRididMapObjectRotatorManager *m, VizuRididMapObjectRotator *r) {
  VizuRididMapObjectRotatorManager_FreeRotator(m, r);
  std::memset(r, 0, sizeof *r);
}

void VizuRididMapObjectRotatorManager_PrepareRotator(VizuRididMapObjectRotatorManager *m, VizuRididMapObjectRotator *r,
                                                     Billboard *billboard) {
  if (r->animObject) {
    ErrorHandling_AssertFail();
    return;
  }
  r->billboard = billboard;
  G3dModel *model = Billboard_GetModel(billboard);
  // Without an animation or a model the billboard is still recorded, and the callback finds no
  // animation object and does nothing.
  if (m->animation && model) {
    r->animObject = QVS_G3dAllocAnmObj(&m->allocator, m->animation, model);
    if (r->animObject) {
      QVS_G3dAnmObjInit(r->animObject, m->animation, model, Billboard_GetTexture(billboard));
      QVS_G3dAnmObjSetFrame(r->animObject, r->frame);
      QVS_G3dRenderObjAddAnmObj(Billboard_GetRenderObj(billboard), r->animObject);
    }
  }
  Billboard_SetCallback(billboard, MapObjectRotatorBillboardCallback, r);
  // Kept so that a later change of graphics can be noticed.
  if (r->mapObject) r->graphicsID = (u16)MapObject_GetGraphicsID(r->mapObject);
}

// False when the rotator has let go of what it was bound to.
bool VizuRididMapObjectRotator_GetValidity(VizuRididMapObjectRotatorManager *m, VizuRididMapObjectRotator *r) {
  if (r->mapObject) {
    if (!MapObject_CheckStatus(r->mapObject, MAP_OBJ_STATUS_ACTIVE) || MapObject_GetLocalID(r->mapObject) != r->localID) {
      VizuRididMapObjectRotatorManager_ResetRotator(m, r);
      return false;
    }
    // New graphics bring a new billboard: the old one's binding goes and
    // the next step finds the new one.
    if (r->animObject && MapObject_GetGraphicsID(r->mapObject) != r->graphicsID) {
      VizuRididMapObjectRotatorManager_FreeRotator(m, r);
      // Cleared only now, because freeing the rotator looks at the old billboard. The map object
      // stays bound, so the rotator remains valid.
      r->billboard = nullptr;
    }
    return true;
  }
  if (Billboard_GetState(r->billboard) == BILLBOARD_STATE_FREE) {
    VizuRididMapObjectRotatorManager_ResetRotator(m, r);
    return false;
  }
  return true;
}

// An object may have no billboard yet, so the tick calls this each time until an animation object
// exists.
void VizuRididMapObjectRotatorManager_TryPrepareRotator(VizuRididMapObjectRotatorManager *m,
                                                        VizuRididMapObjectRotator *r) {
  if (!r->mapObject || r->animObject) return;
  if (Billboard *billboard = ov5_021EB1A0(r->mapObject))
    VizuRididMapObjectRotatorManager_PrepareRotator(m, r, billboard);
}

// The object must not be null, as null would match a slot that has no map object.
VizuRididMapObjectRotator *FindForObject(VizuRididMapObjectRotatorManager *m, const MapObject *object) {
  for (u32 i = 0; i < m->count; i++)
    if (m->rotators[i].mapObject == object) return &m->rotators[i];
  return nullptr;
}

}  // namespace

// Sets only the angles and the object, relying on the slot being zeroed so that no turn is under
// way.
void VizuRididMapObjectRotator_Init(VizuRididMapObjectRotator *rotator, MapObject *object, s16 angle) {
  rotator->angle = angle;
  rotator->currentAngle = rotator->frame = (s32)angle << 12;
  if (object) {
    rotator->mapObject = object;
    rotator->localID = (u16)MapObject_GetLocalID(object);
  }
}

void InitMapObjectRotatorManager(VizuRididSystem *system, u32 count) {
  VizuRididMapObjectRotatorManager *m = &system->rotatorManager;
  m->count = 0;
  m->rotators = (VizuRididMapObjectRotator *)Heap_Alloc(HEAP_FIELD_MAP, count * sizeof(VizuRididMapObjectRotator));
  if (!m->rotators) return;
  std::memset(m->rotators, 0, count * sizeof(VizuRididMapObjectRotator));
  // Raised only once the array exists, so after a failed allocation the loops over the slots do
  // nothing.
  m->count = count;
  auto *effects = (FieldEffectManager *)system->fieldSystem->fieldEffMan;
  m->animFile = effects ? FieldEffectManager_AllocAndReadVARCWholeMember(effects, VIZURIDID_ROTATION_ANIM_MEMBER, FALSE)
                        : nullptr;
  // The animation lies inside the loaded file, which therefore stays in memory as long as the
  // manager.
  m->animation = m->animFile ? QVS_G3dGetAnmByIdx((const G3dRes *)m->animFile, 0) : nullptr;
  HeapExp_FndInitAllocator(&m->allocator, HEAP_FIELD_MAP, 4);
}

void FreeMapObjectRotatorManager(VizuRididSystem *system) {
  VizuRididMapObjectRotatorManager *m = &system->rotatorManager;
  // Comes before the frees: each reset still needs the array and gives back an animation object
  // made from the file.
  for (u32 i = 0; i < m->count; i++) VizuRididMapObjectRotatorManager_ResetRotator(m, &m->rotators[i]);
  if (m->animFile) Heap_Free(m->animFile);
  if (m->rotators) Heap_Free(m->rotators);
  m->animFile = m->animation = nullptr;
  m->rotators = nullptr;
  m->count = 0;
}

// Nothing is drawn turned yet; the next tick finds the billboard and attaches the animation.
void BindMapObjectRotator(VizuRididSystem *system, MapObject *object, s16 angle) {
  if (VizuRididMapObjectRotator *r = FirstFree(&system->rotatorManager)) VizuRididMapObjectRotator_Init(r, object, angle);
}

void RotateMapObject(VizuRididSystem *system, MapObject *object, s16 degrees, u16 frames) {
  VizuRididMapObjectRotator *r = FindForObject(&system->rotatorManager, object);
  if (!r) {
    ErrorHandling_AssertFail();
    return;
  }
  // A turn of no frames lands in one.
  const s32 n = frames ? frames : 1;
  // Starts from the target of the previous turn, so a turn begun during another first jumps to
  // where that one would have ended.
  r->currentAngle = (s32)r->angle << 12;
  // 90 degrees over 8 frames gives 368640 / 8 = 46080, or 11.25 degrees a frame. The sign is kept,
  // so negative degrees turn the other way.
  r->step = degrees * 0x1000 / n;
  r->framesLeft = (u16)n;
  r->angle = ApplyRotationToTarget(r->angle + degrees);
}

void TickMapObjectRotator(VizuRididSystem *system, VizuRididMapObjectRotator *r) {
  VizuRididMapObjectRotatorManager *m = &system->rotatorManager;
  // Validity comes first, so a billboard dropped for new graphics can be replaced in this same
  // tick.
  if (IsFree(*r) || !VizuRididMapObjectRotator_GetValidity(m, r)) return;
  VizuRididMapObjectRotatorManager_TryPrepareRotator(m, r);
  if (r->framesLeft > 0) {
    r->framesLeft--;
    r->currentAngle = ApplyRotationToTargetFx32(r->currentAngle + r->step);
    // The division for the step drops the remainder: 90 degrees over 7 frames would end 6 units
    // short. The last frame therefore takes the exact target.
    if (r->framesLeft == 0) r->currentAngle = (s32)r->angle << 12;
  }
  r->frame = r->currentAngle;
}

// Binds at once, without waiting for a tick. With no map object stored, RotateMapObject cannot
// find this rotator, so it holds its angle.
void VizuRidid_BindMapObjectRotator(FieldSystem *fieldSystem, Billboard *billboard, s16 angle) {
  VizuRididSystem *system = System(fieldSystem);
  VizuRididMapObjectRotator *r = system ? FirstFree(&system->rotatorManager) : nullptr;
  if (!r || !billboard) return;
  VizuRididMapObjectRotator_Init(r, nullptr, angle);
  VizuRididMapObjectRotatorManager_PrepareRotator(&system->rotatorManager, r, billboard);
}

void VizuRidid_UnbindMapObjectRotator(FieldSystem *fieldSystem, Billboard *billboard) {
  VizuRididSystem *system = System(fieldSystem);
  VizuRididMapObjectRotatorManager *m = system ? &system->rotatorManager : nullptr;
  // With no system the loop is skipped and this ends in the assert, as it does for an unknown
  // billboard.
  for (u32 i = 0; m && i < m->count; i++)
    if (m->rotators[i].billboard == billboard) return VizuRididMapObjectRotatorManager_ResetRotator(m, &m->rotators[i]);
  ErrorHandling_AssertFail();
}

s32 VizuRidid_GetMapObjectRotatorAnimFrame(FieldSystem *fieldSystem, MapObject *object) {
  VizuRididSystem *system = System(fieldSystem);
  const VizuRididMapObjectRotator *r = system ? FindForObject(&system->rotatorManager, object) : nullptr;
  // Drops the fraction, so 46080 gives 11. Zero also means that the object has no rotator.
  return r ? r->frame / 0x1000 : 0;
}

}  // namespace QZ_NS
