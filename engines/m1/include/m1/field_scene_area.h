// Camera areas: regions of a map in which the field camera is set
// differently. Each frame the scene area finds the area the player stands
// in and runs that area's enter, stay or leave calculation on the camera.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;

enum : u32 {
  CAMERA_AREA_RECORD_SIZE = 72,
  CAMERA_AREA_COLL_FUNCS = 2,
  CAMERA_AREA_CALC_FUNCS = 8,
  CAMERA_AREA_CIRCLE = 0,
  CAMERA_AREA_RECT = 1,
  CAMERA_AREA_CALC_NONE = 0xFFFF,
  CAMERA_AREA_ARC_RAIL = 0,
  CAMERA_AREA_ARC_GRID = 1,
};

// As the camera-area file holds it: 64 bytes of parameters by collision
// kind, then the kind and the stay, enter and leave calculations.
struct FieldCameraAreaRecord {
  u8 params[64];
  u16 collKind;
  u16 stayCalc, enterCalc, leaveCalc;
};
static_assert(sizeof(FieldCameraAreaRecord) == CAMERA_AREA_RECORD_SIZE);

struct FieldSceneArea;
typedef BOOL (*CamCollCheckFunc)(FieldSceneArea *area, const FieldCameraAreaRecord *record, const VEC_Vec *position);
typedef void (*CamCalcFunc)(FieldSceneArea *area, const FieldCameraAreaRecord *record, const VEC_Vec *position);

// The counts come with the ROM image; the tables are the program's.
struct FieldCameraAreaFuncs {
  CamCollCheckFunc *coll;
  CamCalcFunc *calc;
  u16 collCount, calcCount;
};

struct FieldSceneArea {
  FieldCamera *camera;
  Field *field;
  const FieldCameraAreaRecord *areas;
  const FieldCameraAreaFuncs *functions;
  u32 count;
  s32 current;
  u32 enabled;
  u16 lastCalc;
};

struct FieldSceneAreaLoader {
  void *data;
  u32 count;
  QJL_ArcTool *archives[2];
};

extern u32 FIELD_CAMERA_ARCIDS[2];
extern FieldCameraAreaFuncs FIELD_CAMERA_AREA_FUNCS;

FieldSceneArea *FieldSceneArea_Create(HeapID heap, FieldCamera *camera, Field *field);
void FreeFieldSceneArea(FieldSceneArea *area);
void ResetSceneArea(FieldSceneArea *area);
void BuildSceneArea(FieldSceneArea *area, const FieldCameraAreaRecord *areas, u32 count,
                    const FieldCameraAreaFuncs *functions);
void SetFieldSceneAreaCameraAreaEnable(FieldSceneArea *area, BOOL enable);
FieldCamera *GetFieldSceneAreaCamera(FieldSceneArea *area);
Field *GetFieldSceneAreaField(FieldSceneArea *area);
// The index of the area the player is in, -1 none; 0xFFFFFFFF while disabled.
u32 FieldCameraArea_Update(FieldSceneArea *area, const VEC_Vec *position);
BOOL IsCamCollCheckFuncValid(const FieldCameraAreaFuncs *functions, u32 kind);
BOOL IsCamCalcFuncValid(const FieldCameraAreaFuncs *functions, u32 id);
BOOL FieldCameraArea_CallCollCheckFunction(const FieldCameraAreaFuncs *functions, u32 kind, FieldSceneArea *area,
                                           const FieldCameraAreaRecord *record, const VEC_Vec *position);
void FieldCameraArea_CallCalcFunction(const FieldCameraAreaFuncs *functions, u32 id, FieldSceneArea *area,
                                      const FieldCameraAreaRecord *record, const VEC_Vec *position);
// The rectangle's blend: its length and the position's progress along it.
void CalcFieldDynCameraLerpFactors(const FieldCameraAreaRecord *record, const VEC_Vec *position, FX_fx32 *length,
                                   FX_fx32 *progress);

FieldSceneAreaLoader *FieldSceneAreaLoader_Create(HeapID heap);
void FreeFieldSceneAreaLoader(FieldSceneAreaLoader *loader);
void ResetSceneAreaLoader(FieldSceneAreaLoader *loader);
void LoadCameraDataToSceneAreaLoader(FieldSceneAreaLoader *loader, u32 slot, u32 member, HeapID heap);
const FieldCameraAreaRecord *GetFldSceneAreaLoaderCameraData(FieldSceneAreaLoader *loader);
u32 GetFldSceneAreaLoaderCamCount(FieldSceneAreaLoader *loader);
const FieldCameraAreaFuncs *GetFldSceneAreaLoaderCamFuncsStaticOffs(FieldSceneAreaLoader *loader);

// The zone's camera areas, or none.
void Field_LoadSceneArea(Field *field, u32 zone);

}  // namespace QZ_NS
