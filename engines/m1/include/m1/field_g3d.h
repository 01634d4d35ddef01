// The field's screens and 3D: the BG system and both screens' palettes, the
// 3D engine's settings, the three billboard systems, the 3D camera and
// light, and the picture drawn in two phases over a field frame's two ticks.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/billboard_sys.h"
#include "m1/field_g3d_obj.h"
#include "m1/g3d_camera.h"
#include "m1/heap.h"
#include "m1/vram.h"

namespace QZ_NS {

struct Field;
struct AreaData;
struct FieldG3DObjSystem;
struct FldActMatColorPreset;

enum : u32 {
  FIELD_STD_PALETTE_SIZE = 32,
  FIELD_FOG_TABLE_WORDS = 8,
  FIELD_EDGE_COLORS = 8,
  FIELD_LIGHT_ROWS = 4,
  FIELD_LIGHT_ROW_BYTES = 10,
  FIELD_RENDER_MODES = 3,
  FIELD_RENDER_MAP = 0,
  FIELD_RENDER_FIELD_EFFECT = 1,
  FIELD_RENDER_ENCOUNT_EFFECT = 2,
  FIELD_EDGE_COLOR_ARC = 15,
  FIELD_EDGE_COLOR_NONE = 255,
  FIELD_DEPTH_OFFSET_FAR = 494,
  FIELD_DEPTH_OFFSET_NEAR = 310,
};

typedef void (*FieldRenderFunc)(Field *field);

// The light set-up as the ROM holds it: its rows and how many are used.
struct FieldLightSetup {
  u8 rows[FIELD_LIGHT_ROWS * FIELD_LIGHT_ROW_BYTES];
  u8 count;
};

extern u8 FIELD_STD_PALETTE[FIELD_STD_PALETTE_SIZE];
extern QJL_BGSysLCDConfig FIELD_LCD_CONFIG;
extern u32 FIELD_DEFAULT_FOG_TABLE[FIELD_FOG_TABLE_WORDS];
extern u16 FIELD_DEFAULT_EDGE_COLOR_TABLE[FIELD_EDGE_COLORS];
extern VEC_Vec FIELD_WILD_BB_SCALE;
extern VEC_Vec DEFAULT_FIELDCAMERA_POS;
extern VEC_Vec DEFAULT_FIELDCAMERA_TGT;
extern VEC_Vec DEFAULT_FIELDCAMERA_UP;
extern FieldLightSetup FIELD_LIGHT_SETUP;
extern u16 g_FieldEdgeColorTable[FIELD_EDGE_COLORS];
extern FieldRenderFunc FIELD_RENDER_FUNCS_PHASE1[FIELD_RENDER_MODES];
extern FieldRenderFunc FIELD_RENDER_FUNCS_PHASE2[FIELD_RENDER_MODES];

void FieldG2D_Init(Field *field);
void FieldG2D_SetLCDConfig(void);
void FieldG2D_Prepare3DSurface(Field *field);
void FieldG2D_Prepare3DSurfaceDelayed(Field *field);
void FieldG3D_InitCallback(void);
void FieldG3D_Init(Field *field);
QJL_G3DCamera *FieldG3D_CreateCamera(HeapID heap);
BOOL FldActSys_VRAMUploadFunc(u32 kind, u32 destination, const void *source, u32 size);
void Field_LoadActorMatColorPreset(Field *field);
void Field_LoadEdgeColorTable(AreaData *area, u32 zone);
FX_fx32 GetObjectProjectionMatrixOffset(u32 zone);
void FieldG3D_Update(Field *field);
void FieldG3D_RenderPhase1(Field *field);
void FieldG3D_RenderPhase2(Field *field);
void FieldG3D_Free(Field *field);
void Field_FreeGraphicsSystems(void);
void FieldRenderPhase1_Fieldmap(Field *field);
void FieldRenderPhase2_Fieldmap(Field *field);
void FieldRenderPhase2_FieldEffect(Field *field);
void FieldRenderPhase2_EncountEffect(Field *field);

// Neighbours the update and the render phases call: the main frame's
// update moves the rail camera, fog, weather and light; the first phase
// writes fog and light before the map; the second draws talk windows and
// the skill-map flash under the billboards, the effects among them, then
// weather, expanded objects, particles and the cut-in over them.
struct FieldNoGridMapper;
void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *mapper);
struct FieldFogCtrl;
void FieldFogCtrl_Update(FieldFogCtrl *ctrl, HeapID heap);
struct FieldFog;
void FieldFog_Update(FieldFog *fog);
void FieldFog_Flush(FieldFog *fog);
struct FieldLight;
void FieldLight_Update(FieldLight *light, u32 daySecond);
void FieldLight_Flush(FieldLight *light, BOOL force);
void MsgBGPrinter_DrawTalkSys(void *printer);
struct UnionEff;
void UnionEff_Draw(UnionEff *effect);
struct FieldExpObj;
void FieldExpObj_Draw(FieldExpObj *obj);
void FieldParticle_DrawAndUpdateAll(void);
struct Fld3DCi;
void Fld3DCi_Draw(Fld3DCi *cutin);

// The neighbours these call.
FldActMatColorPreset *FldActMatColorPreset_Create(HeapID heap);
void FldActMatColorPreset_Load(FldActMatColorPreset *preset, u32 id);
void FldActMatColorPreset_Apply(FldActMatColorPreset *preset, BlActScene *scene);
void FldActMatColorPreset_Free(FldActMatColorPreset *preset);

}  // namespace QZ_NS
