// Camera areas and their loader: each frame the last area holding the
// watched position runs its entering, staying or leaving calculation on
// the field camera.
#include "m2/field_scene_area.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "m2/field_camera.h"

namespace QZ_NS {

// NO_CALC is what lastCalc holds when an update has called no calculation. AXIS_X in a rectangle
// record means the blend runs along x; BlendOf takes z for other values.
enum : u32 { NO_CALC = 0xFFFF, AXIS_X = 1 };
enum : s32 { NO_AREA = -1 };

// The camera area archives: slot 0 for rail maps, slot 1 for zones.
QZ_MACHDATA static u32 FIELD_CAMERA_ARCIDS[2];
QZ_ASSET(QZ_GAME_CODE, "field_scene_area_FIELD_CAMERA_ARCIDS", FIELD_CAMERA_ARCIDS, "u32")
// How many entries of the check and calculation tables are in use.
QZ_MACHDATA static u16 sCamFuncCounts[2];
// Entry 0 counts the checks and entry 1 the calculations.
QZ_ASSET(QZ_GAME_CODE, "field_scene_area_CAM_FUNC_COUNTS", sCamFuncCounts, "u16")

static BOOL FieldCameraArea_CIRCLE_CheckColl(FieldSceneArea *, const FieldCameraAreaRecord *, const VEC_Vec *);
static BOOL FieldCameraAreaCalc_RECT_CheckColl(FieldSceneArea *, const FieldCameraAreaRecord *, const VEC_Vec *);
static void FieldCameraAreaCalc_CIRCLE_AimPlayerCentre(FieldSceneArea *, const FieldCameraAreaRecord *, const VEC_Vec *);
static void FieldCameraAreaCalc_CIRCLE_FixedLookAt(FieldSceneArea *, const FieldCameraAreaRecord *, const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZ(FieldSceneArea *, const FieldCameraAreaRecord *, const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZ_BeginDisableDelay(FieldSceneArea *, const FieldCameraAreaRecord *,
                                                                  const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZ_ResetEnableDelay(FieldSceneArea *, const FieldCameraAreaRecord *,
                                                                 const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_STAY(FieldSceneArea *, const FieldCameraAreaRecord *,
                                                              const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_BeginDisableDelay(FieldSceneArea *,
                                                                           const FieldCameraAreaRecord *,
                                                                           const VEC_Vec *);
static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_ResetEnableDelay(FieldSceneArea *,
                                                                          const FieldCameraAreaRecord *,
                                                                          const VEC_Vec *);

// A record's check field is an index into this table, 0 for the circle and 1 for the rectangle, so
// the order must match the loaded data.
QZ_MACHDATA static CamCollCheckFunc CAM_COLL_CHECK_FUNCS[CAM_COLL_CHECKS] = {FieldCameraArea_CIRCLE_CheckColl,
                                                                            FieldCameraAreaCalc_RECT_CheckColl};
// The enter, stay and leave fields of a record index this table by position. Moving an entry
// changes what existing records do.
QZ_MACHDATA static CamCalcFunc CAM_CALC_FUNCS[CAM_CALCS] = {
    FieldCameraAreaCalc_CIRCLE_AimPlayerCentre,
    FieldCameraAreaCalc_CIRCLE_FixedLookAt,
    FieldCameraAreaCalc_RECT_PitchYawTZ,
    FieldCameraAreaCalc_RECT_PitchYawTZ_BeginDisableDelay,
    FieldCameraAreaCalc_RECT_PitchYawTZ_ResetEnableDelay,
    FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_STAY,
    FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_BeginDisableDelay,
    FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_ResetEnableDelay,
};
// Both counts start at 0, which makes every index invalid until
// GetFldSceneAreaLoaderCamFuncsStaticOffs fills them in.
QZ_MACHDATA static FieldCameraAreaFuncs FIELD_CAMERA_AREA_FUNCS = {CAM_COLL_CHECK_FUNCS, CAM_CALC_FUNCS, 0, 0};

namespace {

// Copies the bytes out, so the offset needs no alignment. Nothing checks the range: at + sizeof(T)
// must stay within the record's data.
template <typename T> T Read(const FieldCameraAreaRecord *r, u32 at) {
  T v;
  std::memcpy(&v, r->data + at, sizeof v);
  return v;
}

VEC_Vec ReadVec(const FieldCameraAreaRecord *r, u32 at) { return {Read<s32>(r, at), Read<s32>(r, at + 4), Read<s32>(r, at + 8)}; }

// Rectangle records.
enum : u32 {
  // Byte offsets into the record's data. The same bytes mean something else in a circle record, so
  // a record's check and calculations must all be of one shape.
  R_FIRST_X = 0, R_FIRST_Z = 2, R_AXIS = 4, R_ACROSS = 6, R_LENGTH = 8, R_PITCH0 = 12, R_YAW0 = 14, R_ZOOM0 = 16,
  R_PITCH1 = 20, R_YAW1 = 22, R_ZOOM1 = 24, R_DELAY = 28, R_OFFSET0 = 32, R_OFFSET1 = 44, R_FOV0 = 56, R_FOV1 = 58,
};
// Circle records.
enum : u32 {
  C_ANGLE_MIN = 0, C_ANGLE_MAX = 4, C_RADIUS_MIN = 8, C_RADIUS_MAX = 12, C_CENTRE = 16, C_ELEVATION = 28,
  C_DISTANCE = 32, C_TARGET = 36, C_EYE = 48,
};

// The numerator and denominator are kept beside their quotient t because OffsetAndFov multiplies
// before it divides, which loses less than going through the rounded t.
struct Blend {
  FX_fx32 numerator, denominator, t;
};

// A tile is 0x10000 wide and positions are measured from tile centres, hence the 0x8000. With
// first x 10, length 4 and pos->x 0xC8000, the numerator is 0x20000, the denominator 0x40000 and t
// 2048, halfway. t is not clamped: a leaving calculation runs with the position already outside,
// so t can fall below 0 or reach 4096 and beyond.
Blend BlendOf(const FieldCameraAreaRecord *r, const VEC_Vec *pos) {
  Blend b;
  b.denominator = (FX_fx32)((u32)Read<u16>(r, R_LENGTH) << 16);
  if (Read<u16>(r, R_AXIS) == AXIS_X) b.numerator = (pos->x - 0x8000) - (FX_fx32)((u32)Read<u16>(r, R_FIRST_X) << 16);
  else b.numerator = (pos->z - 0x8000) - (FX_fx32)((u32)Read<u16>(r, R_FIRST_Z) << 16);
  b.t = FX_Div(b.numerator, b.denominator);
  return b;
}

// start + (end - start) × t / 4096 in 32-bit arithmetic, truncating toward zero.
s32 Lerp(s32 start, s32 end, FX_fx32 t) { return start + (s32)((u32)(end - start) * (u32)t) / 4096; }

// Angles are blended as plain numbers, not the short way round: yaw 0xF000 to 0x1000 at t 2048
// gives 0x8000. Zoom is a full 32-bit value and goes through FX_Mul, because the 32-bit product in
// Lerp would wrap for large differences.
void PitchYawZoom(FieldSceneArea *a, const FieldCameraAreaRecord *r, const VEC_Vec *pos) {
  FieldCamera *c = a->camera;
  const Blend b = BlendOf(r, pos);
  FieldCamera_SetTransformType(c, FIELD_CAMERA_TARGET_REL);
  FieldCamera_CoordsSetPitch(c, (u16)Lerp(Read<u16>(r, R_PITCH0), Read<u16>(r, R_PITCH1), b.t));
  FieldCamera_CoordsSetYaw(c, (u16)Lerp(Read<u16>(r, R_YAW0), Read<u16>(r, R_YAW1), b.t));
  const FX_fx32 z0 = Read<s32>(r, R_ZOOM0), z1 = Read<s32>(r, R_ZOOM1);
  FieldCamera_CoordsSetZoom(c, z0 + FX_Mul(z1 - z0, b.t));
}

void OffsetAndFov(FieldSceneArea *a, const FieldCameraAreaRecord *r, const VEC_Vec *pos) {
  const Blend b = BlendOf(r, pos);
  const VEC_Vec o0 = ReadVec(r, R_OFFSET0), o1 = ReadVec(r, R_OFFSET1);
  // Scales by the numerator first, then divides by the length. From 0 to 0x2000 with numerator
  // 0x20000 and denominator 0x40000, FX_Mul gives 0x40000 and FX_Div 0x1000, the midpoint.
  auto part = [&b](FX_fx32 s, FX_fx32 e) { return s + FX_Div(FX_Mul(e - s, b.numerator), b.denominator); };
  const VEC_Vec offset = {part(o0.x, o1.x), part(o0.y, o1.y), part(o0.z, o1.z)};
  FieldCamera_CoordsSetTargetOffset(a->camera, &offset);
  FieldCamera_SetFOV(a->camera, (u16)Lerp(Read<u16>(r, R_FOV0), Read<u16>(r, R_FOV1), b.t));
}

BOOL DelayFlag(const FieldCameraAreaRecord *r) { return Read<u32>(r, R_DELAY) != 0; }

} // namespace

// ---------------------------------------------------------------- checks

static BOOL FieldCameraArea_CIRCLE_CheckColl(FieldSceneArea *, const FieldCameraAreaRecord *r, const VEC_Vec *pos) {
  // Height is left out of the vector, so the area is a ring seen from above and reaches through
  // all levels. The inner radius belongs to it, the outer one does not.
  const VEC_Vec centre = ReadVec(r, C_CENTRE);
  const VEC_Vec v = {pos->x - centre.x, 0, pos->z - centre.z};
  const FX_fx32 length = VEC_Mag(&v);
  if (length < Read<s32>(r, C_RADIUS_MIN) || length >= Read<s32>(r, C_RADIUS_MAX)) return FALSE;
  // With x as the first argument, angle 0 points along +z and grows toward +x. The bounds are
  // 32-bit, so a maximum of 0x10000 can take in the whole circle from a minimum of 0.
  const u32 a = FX_Atan2Idx(v.x, v.z), lo = Read<u32>(r, C_ANGLE_MIN), hi = Read<u32>(r, C_ANGLE_MAX);
  if (hi >= lo) return lo <= a && a < hi;
  // The sector passes through angle 0 here. With a minimum of 0xE000 and a maximum of 0x2000,
  // angles 0xF000 and 0x1000 are inside and 0x8000 is not.
  return a >= lo || a <= hi;
}

static BOOL FieldCameraAreaCalc_RECT_CheckColl(FieldSceneArea *area, const FieldCameraAreaRecord *r,
                                               const VEC_Vec *pos) {
  // Rectangles are laid out in grid tiles and never match while the rail controller is active.
  // Without a field this test is skipped.
  if (area->field && Field_GetControllerTypeID(area->field) == FIELD_CONTROLLER_RAIL) return FALSE;
  // The shift drops the fraction and the division by 16 gives tiles: pos->x 0xC8000 less 0x8000 is
  // 0xC0000, which is 192 units or tile 12. The half-tile shift matches the one in BlendOf, so
  // inside the rectangle the numerator stays below the length.
  const u32 tx = (u16)(((pos->x - 0x8000) >> 12) / 16), tz = (u16)(((pos->z - 0x8000) >> 12) / 16);
  const u32 firstX = Read<u16>(r, R_FIRST_X), firstZ = Read<u16>(r, R_FIRST_Z), axis = Read<u16>(r, R_AXIS);
  const u32 extentX = axis == AXIS_X ? Read<u16>(r, R_LENGTH) : axis;
  const u32 extentZ = axis == AXIS_X ? Read<u16>(r, R_ACROSS) : Read<u16>(r, R_LENGTH);
  return firstX <= tx && tx < firstX + extentX && firstZ <= tz && tz < firstZ + extentZ;
}

// ---------------------------------------------------------------- calculations

static void FieldCameraAreaCalc_CIRCLE_AimPlayerCentre(FieldSceneArea *a, const FieldCameraAreaRecord *r,
                                                       const VEC_Vec *pos) {
  // Looks at the centre from the watched position's side, so the camera circles as that position
  // does. With the position due +x of the centre, elevation 0x2000 (45 degrees) and distance 100,
  // the eye lies about 70.7 out along x and 70.7 up.
  FieldCamera *c = a->camera;
  FieldCamera_SetTransformType(c, FIELD_CAMERA_FIXED_ALL);
  const VEC_Vec centre = ReadVec(r, C_CENTRE);
  FieldCamera_CoordsSetTarget(c, &centre);
  VEC_Vec d = {pos->x - centre.x, 0, pos->z - centre.z};
  // d has no y part, so the result is a horizontal unit vector and the eye's height comes from the
  // elevation alone. A position exactly on the centre has no direction to normalise; a minimum
  // radius above 0 keeps that point out of the circle check.
  VEC_Normalize(&d, &d);
  const u16 elevation = (u16)Read<u32>(r, C_ELEVATION);
  const FX_fx32 distance = Read<s32>(r, C_DISTANCE), k = FX_Mul(distance, FX_CosIdx(elevation));
  const VEC_Vec eye = {centre.x + FX_Mul(d.x, k), centre.y + FX_Mul(distance, FX_SinIdx(elevation)),
                       centre.z + FX_Mul(d.z, k)};
  FieldCamera_CoordsSetEye(c, &eye);
}

// Both points come straight from the record, so the view does not depend on the position.
static void FieldCameraAreaCalc_CIRCLE_FixedLookAt(FieldSceneArea *a, const FieldCameraAreaRecord *r, const VEC_Vec *) {
  FieldCamera_SetTransformType(a->camera, FIELD_CAMERA_FIXED_ALL);
  const VEC_Vec target = ReadVec(r, C_TARGET), eye = ReadVec(r, C_EYE);
  FieldCamera_CoordsSetTarget(a->camera, &target);
  FieldCamera_CoordsSetEye(a->camera, &eye);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZ(FieldSceneArea *a, const FieldCameraAreaRecord *r, const VEC_Vec *pos) {
  PitchYawZoom(a, r, pos);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZ_BeginDisableDelay(FieldSceneArea *a, const FieldCameraAreaRecord *r,
                                                                  const VEC_Vec *pos) {
  // The delay goes off before the first blended values are written. A record that enters with this
  // calculation needs a leaving one that enables the delay again, since the staying calculations
  // never touch it.
  if (DelayFlag(r)) FieldCamera_DisableDelay(a->camera);
  PitchYawZoom(a, r, pos);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZ_ResetEnableDelay(FieldSceneArea *a, const FieldCameraAreaRecord *r,
                                                                 const VEC_Vec *pos) {
  PitchYawZoom(a, r, pos);
  // The last blended values are written first, while the delay is still as the entering
  // calculation left it.
  if (DelayFlag(r)) FieldCamera_EnableDelay(a->camera);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_STAY(FieldSceneArea *a, const FieldCameraAreaRecord *r,
                                                              const VEC_Vec *pos) {
  FieldCameraAreaCalc_RECT_PitchYawTZ(a, r, pos);
  OffsetAndFov(a, r, pos);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_BeginDisableDelay(FieldSceneArea *a,
                                                                           const FieldCameraAreaRecord *r,
                                                                           const VEC_Vec *pos) {
  FieldCameraAreaCalc_RECT_PitchYawTZ_BeginDisableDelay(a, r, pos);
  OffsetAndFov(a, r, pos);
}

static void FieldCameraAreaCalc_RECT_PitchYawTZLookatFOV_ResetEnableDelay(FieldSceneArea *a,
                                                                          const FieldCameraAreaRecord *r,
                                                                          const VEC_Vec *pos) {
  // The delay is already back on when the offset and field of view are written below.
  FieldCameraAreaCalc_RECT_PitchYawTZ_ResetEnableDelay(a, r, pos);
  OffsetAndFov(a, r, pos);
}

// ---------------------------------------------------------------- the areas

BOOL IsCamCollCheckFuncValid(const FieldCameraAreaFuncs *funcs, u32 index) {
  // The smaller of the stated count and the table size is the limit, so a count that is too large
  // cannot lead past the table's end.
  const u32 count = funcs->checkCount < CAM_COLL_CHECKS ? (u32)funcs->checkCount : (u32)CAM_COLL_CHECKS;
  return funcs->checks && index < count && funcs->checks[index];
}

BOOL IsCamCalcFuncValid(const FieldCameraAreaFuncs *funcs, u32 index) {
  const u32 count = funcs->calcCount < CAM_CALCS ? (u32)funcs->calcCount : (u32)CAM_CALCS;
  return funcs->calcs && index < count && funcs->calcs[index];
}

BOOL FieldCameraArea_CallCollCheckFunction(const FieldCameraAreaFuncs *funcs, u32 index, FieldSceneArea *area,
                                           const FieldCameraAreaRecord *record, const VEC_Vec *pos) {
  // An invalid check index counts as not being inside, so such an area never becomes current.
  return IsCamCollCheckFuncValid(funcs, index) && funcs->checks[index](area, record, pos);
}

void FieldCameraArea_CallCalcFunction(const FieldCameraAreaFuncs *funcs, u32 index, FieldSceneArea *area,
                                      const FieldCameraAreaRecord *record, const VEC_Vec *pos) {
  // An invalid index, such as 0xFFFF, simply runs nothing. A record can use that to leave one of
  // its three steps empty.
  if (IsCamCalcFuncValid(funcs, index)) funcs->calcs[index](area, record, pos);
}

// The area starts enabled but has no records or functions, so updates report no area until
// BuildSceneArea is called. The camera and field are borrowed; FreeFieldSceneArea does not release
// them.
FieldSceneArea *FieldSceneArea_Create(HeapID heap, FieldCamera *camera, Field *field) {
  FieldSceneArea *a = (FieldSceneArea *)QJL_HeapAlloc(heap, sizeof(FieldSceneArea), TRUE);
  std::memset(a, 0, sizeof *a);
  a->camera = camera;
  a->field = field;
  a->current = NO_AREA;
  a->enabled = 1;
  a->lastCalc = NO_CALC;
  return a;
}

void FreeFieldSceneArea(FieldSceneArea *area) { QJL_HeapFree(area); }

// Forgets the current area without running its leaving calculation, so camera settings made on
// entry remain. The enabled flag and lastCalc are kept.
void ResetSceneArea(FieldSceneArea *area) {
  area->records = nullptr;
  area->funcs = nullptr;
  area->count = 0;
  area->current = NO_AREA;
}

// Only the pointers are stored. The records must outlive their use here, so reset the area before
// the loader frees its buffer.
void BuildSceneArea(FieldSceneArea *area, const FieldCameraAreaRecord *records, u32 count,
                    const FieldCameraAreaFuncs *funcs) {
  ResetSceneArea(area);
  area->records = records;
  area->count = records ? count : 0;
  area->funcs = funcs;
}

u32 FieldCameraArea_Update(FieldSceneArea *area, const VEC_Vec *pos) {
  // The current area is kept while disabled. Once enabled again, a position still inside it goes
  // on with the staying calculation and is not entered anew.
  if (!area->enabled) return CAM_AREA_NONE;
  area->lastCalc = NO_CALC;
  if (!area->funcs) return (u32)area->current;
  s32 next = NO_AREA;
  // There is no early exit, so later records take precedence: if areas 0 and 2 both hold the
  // position, next ends as 2.
  for (u32 i = 0; i < area->count; i++)
    if (FieldCameraArea_CallCollCheckFunction(area->funcs, area->records[i].check, area, &area->records[i], pos))
      next = (s32)i;
  // Leaving runs before entering, so the new area has the last word on the camera. Going from area
  // 0 to 2 runs record 0's leave, then record 2's enter, and lastCalc keeps the latter. Staying
  // starts with the following update.
  if (next != area->current) {
    if (area->current != NO_AREA) {
      const FieldCameraAreaRecord *r = &area->records[area->current];
      FieldCameraArea_CallCalcFunction(area->funcs, r->leave, area, r, pos);
      area->lastCalc = r->leave;
    }
    if (next != NO_AREA) {
      const FieldCameraAreaRecord *r = &area->records[next];
      FieldCameraArea_CallCalcFunction(area->funcs, r->enter, area, r, pos);
      area->lastCalc = r->enter;
    }
    area->current = next;
  } else if (next != NO_AREA) {
    const FieldCameraAreaRecord *r = &area->records[next];
    FieldCameraArea_CallCalcFunction(area->funcs, r->stay, area, r, pos);
    area->lastCalc = r->stay;
  }
  return (u32)area->current;
}

void SetFieldSceneAreaCameraAreaEnable(FieldSceneArea *area, BOOL on) { area->enabled = on ? 1 : 0; }
FieldCamera *GetFieldSceneAreaCamera(FieldSceneArea *area) { return area->camera; }
Field *GetFieldSceneAreaField(FieldSceneArea *area) { return area->field; }

// ---------------------------------------------------------------- the loader

FieldSceneAreaLoader *FieldSceneAreaLoader_Create(HeapID heap) {
  FieldSceneAreaLoader *l = (FieldSceneAreaLoader *)QJL_HeapAlloc(heap, sizeof(FieldSceneAreaLoader), TRUE);
  std::memset(l, 0, sizeof *l);
  // Both archives are opened up front and stay open until FreeFieldSceneAreaLoader.
  for (u32 s = 0; s < 2; s++) l->archives[s] = QJL_ArcSysCreateFileHandle((ARCID)FIELD_CAMERA_ARCIDS[s], heap);
  return l;
}

// Pointers obtained from GetFldSceneAreaLoaderCameraData are dead after this. Clearing the data
// pointer lets it be called repeatedly.
void ResetSceneAreaLoader(FieldSceneAreaLoader *loader) {
  if (loader->data) QJL_HeapFree(loader->data);
  loader->data = nullptr;
  loader->count = 0;
}

void FreeFieldSceneAreaLoader(FieldSceneAreaLoader *loader) {
  ResetSceneAreaLoader(loader);
  for (QJL_ArcTool *a : loader->archives)
    if (a) QJL_ArcToolFree(a);
  QJL_HeapFree(loader);
}

void LoadCameraDataToSceneAreaLoader(FieldSceneAreaLoader *loader, u32 slot, u32 member, HeapID heap) {
  // Resetting first means every early return below leaves the loader with no data and a count of
  // 0, not with the previous areas.
  ResetSceneAreaLoader(loader);
  if (slot >= 2 || !loader->archives[slot]) return;
  QJL_ArcTool *arc = loader->archives[slot];
  if (member >= QJL_ArcToolGetDataMax(arc)) {
    std::fprintf(stderr, "qzport: camera areas: member %u of archive %u is missing; no areas\n", member,
                 FIELD_CAMERA_ARCIDS[slot]);
    return;
  }
  const u32 size = QJL_ArcToolGetDataLength(arc, member);
  if (size < CAM_AREA_RECORD_SIZE) return;
  loader->data = QJL_ArcToolReadHeapNew(arc, member, heap);
  // The division drops trailing bytes: two records and a few bytes over count as two. A failed
  // read leaves the count at 0.
  if (loader->data) loader->count = size / CAM_AREA_RECORD_SIZE;
}

// The buffer stays the loader's property, and the result is null when nothing is loaded.
const FieldCameraAreaRecord *GetFldSceneAreaLoaderCameraData(const FieldSceneAreaLoader *loader) {
  return (const FieldCameraAreaRecord *)loader->data;
}
u32 GetFldSceneAreaLoaderCamCount(const FieldSceneAreaLoader *loader) { return loader->count; }

const FieldCameraAreaFuncs *GetFldSceneAreaLoaderCamFuncsStaticOffs(const FieldSceneAreaLoader *) {
  // The counts come from the ROM; the tables hold no more than their own.
  FIELD_CAMERA_AREA_FUNCS.checkCount = sCamFuncCounts[0] < CAM_COLL_CHECKS ? sCamFuncCounts[0] : (u16)CAM_COLL_CHECKS;
  // This writes to the one shared table, so the counts are refreshed for all holders of the
  // pointer.
  FIELD_CAMERA_AREA_FUNCS.calcCount = sCamFuncCounts[1] < CAM_CALCS ? sCamFuncCounts[1] : (u16)CAM_CALCS;
  return &FIELD_CAMERA_AREA_FUNCS;
}

} // namespace QZ_NS
