// The scene area and its loader: the map's camera areas, tested against the
// player's position each frame, and the calculations they run on the camera.
#include "m1/field_scene_area.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/field_camera.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/fieldmap_proc.h"
#include "m1/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA char field_scene_area_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_scene_area_sFileName", field_scene_area_sFileName, "u8")

namespace {

// World lengths have 12 fraction bits: a tile is 16.0, or 65536.
enum : s32 { FX_ONE = 4096, TILE = 16 * FX_ONE, HALF_TILE = 8 * FX_ONE };
enum : u32 { MAP_CTRL_RAIL_ONLY = 1, NO_CAMERA_FILE = 0xFFFF };

// Copies a value out of the raw parameters, so the offset needs no alignment. What an offset holds
// depends on the area's shape: offset 28 is a delay flag for rectangles and an elevation for
// CircleAimPlayerCentre. A record must therefore pair a shape with calculations made for it.
template <typename T> T At(const FieldCameraAreaRecord *r, u32 offset) {
  T v;
  std::memcpy(&v, r->params + offset, sizeof v);
  return v;
}

VEC_Vec VecAt(const FieldCameraAreaRecord *r, u32 offset) { return At<VEC_Vec>(r, offset); }

BOOL CircleCheckColl(FieldSceneArea *, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  const VEC_Vec centre = VecAt(r, 16);
  VEC_Vec d = {position->x - centre.x, 0, position->z - centre.z};
  // The distance must be taken before the next line turns d into a unit vector in place.
  const FX_fx32 dist = VEC_Mag(&d);
  VEC_Normalize(&d, &d);
  // With x given first, angle 0 points along +z and a quarter turn, 0x4000, along +x.
  const u32 a = FX_Atan2Idx(d.x, d.z), start = At<u32>(r, 0), end = At<u32>(r, 4);
  if (dist < At<FX_fx32>(r, 8) || dist >= At<FX_fx32>(r, 12)) return FALSE;
  // A sector may run through angle 0. With start 0xF000 and end 0x1000, angles 0xF800 and 0x0800
  // are inside and 0x4000 is outside.
  return end >= start ? start <= a && a < end : a <= end || a >= start;
}

BOOL RectCheckColl(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  if (area->field && Field_GetResolvedControllerTypeID(area->field) == MAP_CTRL_RAIL_ONLY) return FALSE;
  // The half tile is taken off so that a tile's centre gives its own number: x = 40.0 is (40 - 8)
  // / 16 = 2.
  const u16 tx = (u16)(((position->x - HALF_TILE) >> 12) / 16), tz = (u16)(((position->z - HALF_TILE) >> 12) / 16);
  const u16 x0 = At<u16>(r, 0), z0 = At<u16>(r, 2), marker = At<u16>(r, 4);
  // A marker of 1 means the area blends along x, with its x size at offset 8 and its z size at 6.
  // Other values are themselves the x size, and offset 8 is then the z size. Either way offset 8
  // is the length blended along.
  const u32 xSize = marker == 1 ? At<u16>(r, 8) : marker, zSize = marker == 1 ? At<u16>(r, 6) : At<u16>(r, 8);
  return x0 <= tx && tx < x0 + xSize && z0 <= tz && tz < z0 + zSize;
}

// t = progress / length, not clamped: the leave calculation extrapolates.
// A rectangle of no length has nothing to blend along: t is 0.
FX_fx32 BlendT(const FieldCameraAreaRecord *r, const VEC_Vec *position, FX_fx32 *length, FX_fx32 *progress) {
  CalcFieldDynCameraLerpFactors(r, position, length, progress);
  return *length ? FX_Div(*progress, *length) : 0;
}

void RectPitchYawTZ(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  FX_fx32 length, progress;
  const FX_fx32 t = BlendT(r, position, &length, &progress);
  FieldCamera *camera = area->camera;
  FieldCamera_SetTransformType(camera, FIELD_CAMERA_TARGET_REL);
  const s32 p0 = At<u16>(r, 12), y0 = At<u16>(r, 14), p1 = At<u16>(r, 20), y1 = At<u16>(r, 22);
  // Signed arithmetic lets the end value be below the start: 3000 to 1000 at t = 1024 gives 2500.
  // Angles are blended as plain numbers, so yaw from 0xF000 to 0x1000 passes through 0x8000, not
  // through 0.
  FieldCamera_CoordsSetPitch(camera, (u16)(p0 + (p1 - p0) * t / FX_ONE));
  FieldCamera_CoordsSetYaw(camera, (u16)(y0 + (y1 - y0) * t / FX_ONE));
  const FX_fx32 d0 = At<FX_fx32>(r, 16), d1 = At<FX_fx32>(r, 24);
  FieldCamera_CoordsSetZoom(camera, d0 + FX_MulFunc(d1 - d0, t));
}

void RectLookatTargetOffs(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  FX_fx32 length, progress;
  BlendT(r, position, &length, &progress);
  const VEC_Vec a = VecAt(r, 32), b = VecAt(r, 44);
  // Multiplying by progress before dividing by length avoids the rounding of t: 0 to 8192 at 8.0
  // of 16.0 gives 4096. With no length the start value stands.
  const auto blend = [&](FX_fx32 s, FX_fx32 f) { return length ? s + FX_Div(FX_MulFunc(f - s, progress), length) : s; };
  const VEC_Vec offset = {blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z)};
  FieldCamera_CoordsSetTargetOffset(area->camera, &offset);
}

void RectFOV(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  FX_fx32 length, progress;
  const FX_fx32 t = BlendT(r, position, &length, &progress);
  const s32 f0 = At<u16>(r, 56), f1 = At<u16>(r, 58);
  FieldCamera_SetFOV(area->camera, (u16)(f0 + (f1 - f0) * t / FX_ONE));
}

BOOL DelayFlag(const FieldCameraAreaRecord *r) { return At<u32>(r, 28) != 0; }

void RectBeginDisableDelay(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  // The delay goes off before this pose is set; RectResetEnableDelay does the reverse and turns it
  // back on after its pose.
  if (DelayFlag(r)) FieldCamera_DisableDelay(area->camera);
  RectPitchYawTZ(area, r, position);
}

void RectResetEnableDelay(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  RectPitchYawTZ(area, r, position);
  if (DelayFlag(r)) FieldCamera_EnableDelay(area->camera);
}

void RectLookatFOVStay(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  // The three parts each work out their own blend from the position and set different camera
  // values. The first also selects the target-relative mode.
  RectPitchYawTZ(area, r, position);
  RectLookatTargetOffs(area, r, position);
  RectFOV(area, r, position);
}

void RectLookatFOVBeginDisableDelay(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  RectBeginDisableDelay(area, r, position);
  RectLookatTargetOffs(area, r, position);
  RectFOV(area, r, position);
}

void RectLookatFOVResetEnableDelay(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  RectResetEnableDelay(area, r, position);
  RectLookatTargetOffs(area, r, position);
  RectFOV(area, r, position);
}

void CircleAimPlayerCentre(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *position) {
  FieldCamera *camera = area->camera;
  FieldCamera_SetTransformType(camera, FIELD_CAMERA_FIXED_ALL);
  const VEC_Vec centre = VecAt(r, 16);
  VEC_Vec u = {position->x - centre.x, 0, position->z - centre.z};
  VEC_Normalize(&u, &u);
  const u16 elevation = (u16)At<u32>(r, 28);
  const FX_fx32 distance = At<FX_fx32>(r, 32), h = FX_MulFunc(FX_CosIdx(elevation), distance);
  // The eye sits at a fixed distance from the centre, on the player's bearing, and looks back at
  // the centre. At an elevation of 0x2000 (45 degrees) and a distance of 100.0, it is about 70.7
  // out and 70.7 up.
  const VEC_Vec eye = {centre.x + FX_MulFunc(u.x, h), centre.y + FX_MulFunc(FX_SinIdx(elevation), distance),
                       centre.z + FX_MulFunc(u.z, h)};
  FieldCamera_CoordsSetTarget(camera, &centre);
  FieldCamera_CoordsSetEye(camera, &eye);
}

void CircleFixedLookAt(FieldSceneArea *area, const FieldCameraAreaRecord *r, const VEC_Vec *) {
  FieldCamera_SetTransformType(area->camera, FIELD_CAMERA_FIXED_ALL);
  const VEC_Vec target = VecAt(r, 36), eye = VecAt(r, 48);
  FieldCamera_CoordsSetTarget(area->camera, &target);
  FieldCamera_CoordsSetEye(area->camera, &eye);
}

}  // namespace

// The place in this table is the collKind stored in the area records, so the order must not
// change.
QZ_MACHDATA static CamCollCheckFunc CAM_COLL_CHECK_FUNCS[CAMERA_AREA_COLL_FUNCS] = {CircleCheckColl, RectCheckColl};
// The place in this table is the number that the records hold for their enter, stay and leave
// calculations; new entries belong at the end.
QZ_MACHDATA static CamCalcFunc CAM_CALC_FUNCS[CAMERA_AREA_CALC_FUNCS] = {
    CircleAimPlayerCentre, CircleFixedLookAt,          RectPitchYawTZ,
    RectBeginDisableDelay, RectResetEnableDelay,       RectLookatFOVStay,
    RectLookatFOVBeginDisableDelay, RectLookatFOVResetEnableDelay};
// The counts start at 0, and while they stay so the two validity tests refuse all checks and
// calculations.
QZ_MACHDATA FieldCameraAreaFuncs FIELD_CAMERA_AREA_FUNCS = {CAM_COLL_CHECK_FUNCS, CAM_CALC_FUNCS, 0, 0};
QZ_ASSET(QZ_GAME_CODE, "field_scene_area_FIELD_CAMERA_AREA_FUNCS", FIELD_CAMERA_AREA_FUNCS, "ptr*2,u16*2")
QZ_MACHDATA u32 FIELD_CAMERA_ARCIDS[2];
QZ_ASSET(QZ_GAME_CODE, "field_scene_area_FIELD_CAMERA_ARCIDS", FIELD_CAMERA_ARCIDS, "u32")

// ---------------------------------------------------------------- scene area

FieldSceneArea *FieldSceneArea_Create(HeapID heap, FieldCamera *camera, Field *field) {
  auto *a = (FieldSceneArea *)QJL_HeapAllocate(heap, sizeof(FieldSceneArea), TRUE, field_scene_area_sFileName, __LINE__);
  a->camera = camera;
  a->field = field;
  a->current = -1;
  a->enabled = 1;
  a->lastCalc = CAMERA_AREA_CALC_NONE;
  return a;
}

void FreeFieldSceneArea(FieldSceneArea *area) {
  // The records are not freed here, because the area merely points at them; the loader owns their
  // memory.
  ResetSceneArea(area);
  QJL_HeapFree(area);
}

void ResetSceneArea(FieldSceneArea *area) {
  area->areas = nullptr;
  area->functions = nullptr;
  area->count = 0;
  // Forgets the current area without running its leave calculation, so the camera stays as it was
  // last set.
  area->current = -1;
}

void BuildSceneArea(FieldSceneArea *area, const FieldCameraAreaRecord *areas, u32 count,
                    const FieldCameraAreaFuncs *functions) {
  ResetSceneArea(area);
  area->areas = areas;
  // A failed load gives null records, and a count of 0 then keeps the update from reading them.
  area->count = areas ? count : 0;
  area->functions = functions;
  area->current = -1;
}

// Turning updates off keeps the current area. If the player is still inside it when they come back
// on, its stay calculation runs and not its enter one.
void SetFieldSceneAreaCameraAreaEnable(FieldSceneArea *area, BOOL enable) { area->enabled = (u32)enable; }
FieldCamera *GetFieldSceneAreaCamera(FieldSceneArea *area) { return area->camera; }
Field *GetFieldSceneAreaField(FieldSceneArea *area) { return area->field; }

// The ROM's counts, never past the program's tables.
BOOL IsCamCollCheckFuncValid(const FieldCameraAreaFuncs *functions, u32 kind) {
  return functions && kind < functions->collCount && kind < CAMERA_AREA_COLL_FUNCS && functions->coll &&
         functions->coll[kind];
}

BOOL IsCamCalcFuncValid(const FieldCameraAreaFuncs *functions, u32 id) {
  return functions && id < functions->calcCount && id < CAMERA_AREA_CALC_FUNCS && functions->calc &&
         functions->calc[id];
}

BOOL FieldCameraArea_CallCollCheckFunction(const FieldCameraAreaFuncs *functions, u32 kind, FieldSceneArea *area,
                                           const FieldCameraAreaRecord *record, const VEC_Vec *position) {
  return IsCamCollCheckFuncValid(functions, kind) ? functions->coll[kind](area, record, position) : FALSE;
}

void FieldCameraArea_CallCalcFunction(const FieldCameraAreaFuncs *functions, u32 id, FieldSceneArea *area,
                                      const FieldCameraAreaRecord *record, const VEC_Vec *position) {
  if (IsCamCalcFuncValid(functions, id)) functions->calc[id](area, record, position);
}

namespace {

void RunCalc(FieldSceneArea *area, s32 index, u16 id, const VEC_Vec *position) {
  if (!IsCamCalcFuncValid(area->functions, id)) return;
  FieldCameraArea_CallCalcFunction(area->functions, id, area, &area->areas[index], position);
  // Noted just for calculations that really ran. When an update both leaves and enters, the enter
  // calculation is the one that remains.
  area->lastCalc = id;
}

}  // namespace

u32 FieldCameraArea_Update(FieldSceneArea *area, const VEC_Vec *position) {
  if (!area->enabled) return 0xFFFFFFFF;
  area->lastCalc = CAMERA_AREA_CALC_NONE;
  // The search does not stop at the first match, so where areas overlap the last record in the
  // list wins.
  s32 hit = -1;
  for (u32 i = 0; i < area->count; i++)
    if (FieldCameraArea_CallCollCheckFunction(area->functions, area->areas[i].collKind, area, &area->areas[i],
                                              position))
      hit = (s32)i;
  if (hit != area->current) {
    // Going from area 2 to area 5 runs 2's leave, then 5's enter, so the new area has the last
    // word on the camera; the next update runs 5's stay. The leave calculation gets the new
    // position, outside its own area, which is why its blend may go past the ends.
    if (area->current != -1) RunCalc(area, area->current, area->areas[area->current].leaveCalc, position);
    if (hit != -1) RunCalc(area, hit, area->areas[hit].enterCalc, position);
    area->current = hit;
  } else if (area->current != -1) {
    RunCalc(area, area->current, area->areas[area->current].stayCalc, position);
  }
  // No area comes back as 0xFFFFFFFF, the same answer as when updates are off.
  return (u32)area->current;
}

void CalcFieldDynCameraLerpFactors(const FieldCameraAreaRecord *record, const VEC_Vec *position, FX_fx32 *length,
                                   FX_fx32 *progress) {
  // The marker picks the axis, as in RectCheckColl. For an area starting at tile 10 and 4 tiles
  // long, x = 200.0 gives progress 200 - 8 - 160 = 32.0 of 64.0, so t is one half.
  const BOOL alongX = At<u16>(record, 4) == 1;
  *length = (FX_fx32)At<u16>(record, 8) * TILE;
  *progress = alongX ? position->x - HALF_TILE - (FX_fx32)At<u16>(record, 0) * TILE
                     : position->z - HALF_TILE - (FX_fx32)At<u16>(record, 2) * TILE;
}

// ---------------------------------------------------------------- loader

FieldSceneAreaLoader *FieldSceneAreaLoader_Create(HeapID heap) {
  auto *l = (FieldSceneAreaLoader *)QJL_HeapAllocate(heap, sizeof(FieldSceneAreaLoader), TRUE,
                                                     field_scene_area_sFileName, __LINE__);
  // Both archives stay open for the loader's whole life, so loading a zone needs no reopening.
  for (u32 i = 0; i < 2; i++) l->archives[i] = QJL_ArcSysCreateFileHandle(FIELD_CAMERA_ARCIDS[i], heap);
  return l;
}

void FreeFieldSceneAreaLoader(FieldSceneAreaLoader *loader) {
  ResetSceneAreaLoader(loader);
  for (QJL_ArcTool *a : loader->archives) QJL_ArcToolFree(a);
  QJL_HeapFree(loader);
}

void ResetSceneAreaLoader(FieldSceneAreaLoader *loader) {
  // Scene areas built on these records still point at them, so they must be reset before this
  // runs.
  if (loader->data) QJL_HeapFree(loader->data);
  loader->data = nullptr;
  loader->count = 0;
}

void LoadCameraDataToSceneAreaLoader(FieldSceneAreaLoader *loader, u32 slot, u32 member, HeapID heap) {
  u32 length = 0;
  // The old pointer is overwritten without being freed, so ResetSceneAreaLoader must come first.
  // The mask keeps the slot within the two archives.
  loader->data = QJL_ArcToolReadHeapNewLZGetLen(loader->archives[slot & 1], member, TRUE, heap, &length);
  // The division drops a partial record at the end of the data, and a failed read counts as no
  // records.
  loader->count = loader->data ? length / CAMERA_AREA_RECORD_SIZE : 0;
}

const FieldCameraAreaRecord *GetFldSceneAreaLoaderCameraData(FieldSceneAreaLoader *loader) {
  return (const FieldCameraAreaRecord *)loader->data;
}
u32 GetFldSceneAreaLoaderCamCount(FieldSceneAreaLoader *loader) { return loader->count; }
const FieldCameraAreaFuncs *GetFldSceneAreaLoaderCamFuncsStaticOffs(FieldSceneAreaLoader *) {
  return &FIELD_CAMERA_AREA_FUNCS;
}

void Field_LoadSceneArea(Field *field, u32 zone) {
  const u32 file = GetCameraIDForZone(zone);
  if (file == NO_CAMERA_FILE) {
    if (GetZoneHasRailSystem(zone)) return;  // the rail map's own areas stay
    ResetSceneArea(field->sceneArea);
    ResetSceneAreaLoader(field->sceneAreaLoader);
    return;
  }
  // The area lets go of its records before the loader frees them; the other way round it would
  // hold a dangling pointer for a moment.
  ResetSceneArea(field->sceneArea);
  ResetSceneAreaLoader(field->sceneAreaLoader);
  LoadCameraDataToSceneAreaLoader(field->sceneAreaLoader, CAMERA_AREA_ARC_GRID, file, FIELD_CAMERA_AREA_HEAP);
  BuildSceneArea(field->sceneArea, GetFldSceneAreaLoaderCameraData(field->sceneAreaLoader),
                 GetFldSceneAreaLoaderCamCount(field->sceneAreaLoader),
                 GetFldSceneAreaLoaderCamFuncsStaticOffs(field->sceneAreaLoader));
}

}  // namespace QZ_NS
