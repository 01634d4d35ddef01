// The field's 2D and 3D set-up and its two render phases: the main frame
// starts the 3D drawing with a budgeted share of the map, the alternate
// frame draws the rest and asks for the buffer swap.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AreaData;
struct Field;
struct QJL_G3DCamera;
struct QJL_G3DLightTable;

enum : u32 {
  FIELD_STD_PALETTE_SIZE = 32,
  FIELD_EDGE_COLORS = 8,
  FIELD_FOG_TABLE_WORDS = 8,
  FIELD_EDGE_COLOR_NONE = 255,
  FIELD_EDGE_COLOR_ARC = 15,
  FIELD_DEPTH_OFFSET_FAR = 494,
  FIELD_DEPTH_OFFSET_NEAR = 310,
};

typedef void (*FieldRenderFunc)(Field *field);

// The working edge colours the area's table is read into.
extern u16 g_FieldEdgeColorTable[FIELD_EDGE_COLORS];

void FieldG2D_Init(Field *field);
void FieldG3D_InitCallback(void);
void FieldG3D_Init(Field *field);
QJL_G3DCamera *FieldG3D_CreateCamera(HeapID heap);
void Field_LoadActorMatColorPreset(Field *field);
BOOL FldActSys_VRAMUploadFunc(u32 kind, u32 vramAddress, const void *source, u32 size);
void Field_LoadEdgeColorTable(AreaData *area, u32 zone);
void FieldG3D_Free(Field *field);
void Field_FreeGraphicsSystems(void);

void FieldG2D_SetLCDConfig(void);
void FieldG2D_Prepare3DSurface(Field *field);
void FieldG2D_Prepare3DSurfaceDelayed(Field *field);

FX_fx32 GetObjectProjectionMatrixOffset(u32 zone);
void FieldG3D_Update(Field *field);
void Field_RenderStart(Field *field);
void FieldG3D_RenderPhase1(Field *field);
void FieldG3D_RenderPhase2(Field *field);
FX_fx32 Field_CalcActorYOffset(Field *field);

void FieldRenderPhase1_Fieldmap(Field *field);
void FieldRenderPhase2_Fieldmap(Field *field);
void FieldRenderPhase2_FieldEffect(Field *field);
void FieldRenderPhase2_EncountEffect(Field *field);

} // namespace QZ_NS
