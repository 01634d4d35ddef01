// Camera areas: circles and rectangles on the ground that take the field
// camera over while the watched position is inside them, and the loader of
// their files.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Camera areas are fixed-size records, each tested against a position and able to drive the field
// camera. A loader supplies the record array, its count and the function tables; BuildSceneArea
// hands these three to an area set, and FieldCameraArea_Update then takes the watched position.
// Records name their functions by number, so data and tables have to agree.
struct Field;
struct FieldCamera;
struct FieldSceneArea;

enum : u32 {
  CAM_AREA_RECORD_SIZE = 72,
  CAM_COLL_CHECKS = 2,
  CAM_CALCS = 8,
  // These are the same 32 bits as -1, so a signed index of -1 converted to u32 compares equal to
  // it.
  CAM_AREA_NONE = 0xFFFFFFFF,
  CAM_LOADER_SLOT_RAIL = 0,
  CAM_LOADER_SLOT_ZONE = 1,
  FIELD_CONTROLLER_RAIL = 1,
};

// One area record; the first 64 bytes are its kind's own (circle or
// rectangle), read through the offsets of its kind.
struct FieldCameraAreaRecord {
  // A byte array has no alignment of its own, so the record type guarantees only the two-byte
  // alignment of the u16 members; wider values read from here depend on where the buffer starts.
  u8 data[64];
  u16 check;
  u16 stay;
  u16 enter;
  u16 leave;
};
// Records are stepped through as an array: 64 bytes and four u16 make 72, so record 2 starts at
// byte 144. Any added member would shift every record after the first.
static_assert(sizeof(FieldCameraAreaRecord) == CAM_AREA_RECORD_SIZE, "a camera area record");

typedef BOOL (*CamCollCheckFunc)(FieldSceneArea *area, const FieldCameraAreaRecord *record, const VEC_Vec *pos);
typedef void (*CamCalcFunc)(FieldSceneArea *area, const FieldCameraAreaRecord *record, const VEC_Vec *pos);

struct FieldCameraAreaFuncs {
  CamCollCheckFunc *checks;
  CamCalcFunc *calcs;
  u16 checkCount;
  u16 calcCount;
};

struct FieldSceneArea {
  FieldCamera *camera;
  Field *field;
  // Only a pointer is held, so the records must stay in memory for as long as the area set uses
  // them.
  const FieldCameraAreaRecord *records;
  u32 count;
  const FieldCameraAreaFuncs *funcs;
  s32 current;
  u32 enabled;
  u16 lastCalc;
};

struct FieldSceneAreaLoader {
  void *data;
  u32 count;
  QJL_ArcTool *archives[2];
};

FieldSceneArea *FieldSceneArea_Create(HeapID heap, FieldCamera *camera, Field *field);
void FreeFieldSceneArea(FieldSceneArea *area);
void ResetSceneArea(FieldSceneArea *area);
void BuildSceneArea(FieldSceneArea *area, const FieldCameraAreaRecord *records, u32 count,
                    const FieldCameraAreaFuncs *funcs);
u32 FieldCameraArea_Update(FieldSceneArea *area, const VEC_Vec *pos);
void SetFieldSceneAreaCameraAreaEnable(FieldSceneArea *area, BOOL on);
FieldCamera *GetFieldSceneAreaCamera(FieldSceneArea *area);
Field *GetFieldSceneAreaField(FieldSceneArea *area);
// A number is in range only below the table's count: with CAM_COLL_CHECKS entries, 0 and 1 are
// valid and 2 is not.
BOOL IsCamCollCheckFuncValid(const FieldCameraAreaFuncs *funcs, u32 index);
BOOL IsCamCalcFuncValid(const FieldCameraAreaFuncs *funcs, u32 index);
BOOL FieldCameraArea_CallCollCheckFunction(const FieldCameraAreaFuncs *funcs, u32 index, FieldSceneArea *area,
                                           const FieldCameraAreaRecord *record, const VEC_Vec *pos);
void FieldCameraArea_CallCalcFunction(const FieldCameraAreaFuncs *funcs, u32 index, FieldSceneArea *area,
                                      const FieldCameraAreaRecord *record, const VEC_Vec *pos);

FieldSceneAreaLoader *FieldSceneAreaLoader_Create(HeapID heap);
void FreeFieldSceneAreaLoader(FieldSceneAreaLoader *loader);
void ResetSceneAreaLoader(FieldSceneAreaLoader *loader);
void LoadCameraDataToSceneAreaLoader(FieldSceneAreaLoader *loader, u32 slot, u32 member, HeapID heap);
const FieldCameraAreaRecord *GetFldSceneAreaLoaderCameraData(const FieldSceneAreaLoader *loader);
u32 GetFldSceneAreaLoaderCamCount(const FieldSceneAreaLoader *loader);
const FieldCameraAreaFuncs *GetFldSceneAreaLoaderCamFuncsStaticOffs(const FieldSceneAreaLoader *loader);

// ---- services of other units the areas call
u32 Field_GetControllerTypeID(Field *field);

} // namespace QZ_NS
