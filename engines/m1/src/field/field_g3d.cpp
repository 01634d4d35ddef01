// The field's 2D and 3D set-up and its render phases. The main frame draws
// the map blocks its budget allows; the alternate frame draws the rest, the
// effects and billboards, then asks for the swap.
#include "m1/field_g3d.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "m1/enc_eff.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/area_data.h"
#include "m1/bg_sys.h"
#include "m1/billboard_scene.h"
#include "m1/field_async_proc.h"
#include "m1/field_effects.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_weather.h"
#include "m1/fieldmap_proc.h"
#include "m1/rtc_cache.h"
#include "m1/field_scene_area.h"
#include "m1/field_skill_map_eff.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/qjl_net.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// The camera values are 20.12 fixed point, where 4096 is 1.0: the near plane lies at 1.0, the far
// plane at 0x400000 / 4096 = 1024.0, and the aspect of 5461 is 4/3. The pairs of resources and
// actors are the capacities handed to the systems at creation.
enum : u32 {
  ACTOR_BB_RESOURCES = 64,
  ACTOR_BB_ACTORS = 128,
  EFFECT_BB_RESOURCES = 58,
  EFFECT_BB_ACTORS = 80,
  WILD_BB_RESOURCES = 30,
  WILD_BB_ACTORS = 40,
  G3D_OBJ_RESOURCES = 64,
  G3D_OBJ_OBJECTS = 64,
  // A 15-bit colour with 16 of 31 in red, green and blue. It serves both as the last edge colour
  // and as the clear colour of the encounter effect.
  EDGE_LAST_COLOR = 0x4210,
  // An angle index with 65536 steps to the turn, so 3640 is just under 20 degrees and the full
  // vertical view is about 40.
  CAMERA_HALF_FOV = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_NEAR = 4096,
  CAMERA_FAR = 0x400000,
  // FieldG3D_Init casts this to s16, which makes it -2560.
  BB_TEXCOORD_T = 0xF600,
  BB_GEOMETRY_ORIGIN = 2,
  NET_SCAN_HOLD = 2,
};

// Adapts the upload function to the callback type the billboard systems take. The BOOL that tells
// whether the task was registered is dropped here.
void Transfer(u32 kind, u32 destination, const void *source, u32 size) {
  FldActSys_VRAMUploadFunc(kind, destination, source, size);
}

// The projection with billboards pushed toward the eye by `offset`.
void SetDepthShiftedProjection(const MTX_Mtx44 &p, FX_fx32 offset) {
  // Clip depth is z * m[2][2] + m[3][2], so adding m[2][2] * offset to the last term gives the
  // depth the point would have at z + offset. Clip x, y and w are left as they were, so a sprite
  // keeps its place and size on screen and changes only in the depth test.
  MTX_Mtx44 m = p;
  m.m[3][2] += FX_Mul(p.m[2][2], offset);
  QVS_G3dGlbSetProjectionMtx(&m);
  // The new matrix has to reach the geometry engine before the next draw call, hence the flush of
  // the matrix and then of the buffered commands.
  QVS_G3dGlbFlushP();
  QVS_G3dGeFlushBuffer();
}

// The hardware shows the 3D picture on background 0 of the main engine. Priority 3 is the lowest,
// so 2D layers with a smaller number appear in front of it. The identity matrix with zero offsets
// leaves BG2 unscaled and unrotated.
void Prepare3DSurface() {
  MTX_Mtx22 identity;
  MTX_Identity22_(&identity);
  G2_SetBG2Affine(&identity, 0, 0, 0, 0);
  QJL_BGSysSet3DBGPriority(3);
  QJL_BGSysSetBGEnabled(0, 1);
}

}  // namespace

QZ_MACHDATA char field_g3d_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_sFileName", field_g3d_sFileName, "u8")
QZ_MACHDATA u8 FIELD_STD_PALETTE[FIELD_STD_PALETTE_SIZE];
// The array is declared in bytes, so FIELD_STD_PALETTE_SIZE is a byte count, although the element
// tag here is u16.
QZ_ASSET(QZ_GAME_CODE, "FIELD_STD_PALETTE", FIELD_STD_PALETTE, "u16")
QZ_MACHDATA QJL_BGSysLCDConfig FIELD_LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_LCD_CONFIG", FIELD_LCD_CONFIG, "s32")
QZ_MACHDATA u32 FIELD_DEFAULT_FOG_TABLE[FIELD_FOG_TABLE_WORDS];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_DEFAULT_FOG_TABLE", FIELD_DEFAULT_FOG_TABLE, "u32")
QZ_MACHDATA u16 FIELD_DEFAULT_EDGE_COLOR_TABLE[FIELD_EDGE_COLORS];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_DEFAULT_EDGE_COLOR_TABLE", FIELD_DEFAULT_EDGE_COLOR_TABLE, "u16")
QZ_MACHDATA VEC_Vec FIELD_WILD_BB_SCALE;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_WILD_BB_SCALE", FIELD_WILD_BB_SCALE, "s32")
QZ_MACHDATA VEC_Vec DEFAULT_FIELDCAMERA_POS;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_DEFAULT_FIELDCAMERA_POS", DEFAULT_FIELDCAMERA_POS, "s32")
QZ_MACHDATA VEC_Vec DEFAULT_FIELDCAMERA_TGT;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_DEFAULT_FIELDCAMERA_TGT", DEFAULT_FIELDCAMERA_TGT, "s32")
QZ_MACHDATA VEC_Vec DEFAULT_FIELDCAMERA_UP;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_DEFAULT_FIELDCAMERA_UP", DEFAULT_FIELDCAMERA_UP, "s32")
QZ_MACHDATA FieldLightSetup FIELD_LIGHT_SETUP;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_LIGHT_SETUP", FIELD_LIGHT_SETUP, "u8")

QZ_MACHBSS u16 g_FieldEdgeColorTable[FIELD_EDGE_COLORS];

// Indexed by Field::renderMode. A null entry means the mode draws nothing in phase 1, so the two
// effect modes do their whole work in phase 2. Both tables must keep the same order of modes.
QZ_MACHDATA FieldRenderFunc FIELD_RENDER_FUNCS_PHASE1[FIELD_RENDER_MODES] = {FieldRenderPhase1_Fieldmap, nullptr,
                                                                            nullptr};
QZ_MACHDATA FieldRenderFunc FIELD_RENDER_FUNCS_PHASE2[FIELD_RENDER_MODES] = {
    FieldRenderPhase2_Fieldmap, FieldRenderPhase2_FieldEffect, FieldRenderPhase2_EncountEffect};

// ---------------------------------------------------------------- set-up and release

void FieldG2D_Init(Field *field) {
  // The background system has to exist before the palette, layout and engine calls below, which
  // work on it. Field_FreeGraphicsSystems is its counterpart.
  QJL_BGSysCreate(field->heapId);
  QJL_BGSysUploadStdPalette(0, FIELD_STD_PALETTE, FIELD_STD_PALETTE_SIZE, 0);
  QJL_BGSysUploadStdPalette(4, FIELD_STD_PALETTE, FIELD_STD_PALETTE_SIZE, 0);
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysEnableEngines();
  // Hides the hardware windows on both engines, so that no mask left from an earlier screen cuts
  // into the field's picture.
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

void FieldG2D_SetLCDConfig(void) { QJL_BGSysSetLCDConfig(&FIELD_LCD_CONFIG); }

void FieldG2D_Prepare3DSurface(Field *) { Prepare3DSurface(); }
void FieldG2D_Prepare3DSurfaceDelayed(Field *) { Prepare3DSurface(); }

// Sets the 3D registers to a known start. Fog and edge marking are switched off, yet their tables
// are loaded, so that turning either on later finds defined values; Field_LoadEdgeColorTable
// replaces the edge table per area.
void FieldG3D_InitCallback(void) {
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_SetFog(FALSE, 0, 5, 0xE00);
  G3X_SetFogColor(0x7FFF, 0);
  G3X_SetFogTable(FIELD_DEFAULT_FOG_TABLE);
  // Clears to opaque black (alpha 31) at the farthest depth, 0x7FFF, with polygon ID 0 and no fog
  // on the cleared pixels.
  G3X_SetClearColor(0, 31, 0x7FFF, 0, FALSE);
  G3X_SetEdgeColorTable(FIELD_DEFAULT_EDGE_COLOR_TABLE);
  G3X_EdgeMarking(FALSE);
  // The corners are inclusive, so 0 to 255 and 0 to 191 cover the full 256 by 192 screen.
  G3_ViewPort(0, 0, 255, 191);
  QJL_G3DSysSetSwapBufferParams(1, 0);
}

// Needs heapId and areaData to be set already, since the colour preset is looked up through the
// area. FieldG3D_Free undoes what is built here.
void FieldG3D_Init(Field *field) {
  const HeapID heap = field->heapId;
  field->actorBillboards = BlActSys_Create(ACTOR_BB_RESOURCES, ACTOR_BB_ACTORS, Transfer, heap);
  BlActScene *scene = BlActSys_GetScene(field->actorBillboards);
  BlActScene_SetGeomOrigin(scene, BB_GEOMETRY_ORIGIN);
  BlActScene_SetTexcoordOffset(scene, 0, (s16)BB_TEXCOORD_T);
  field->effectBillboards = BlActSys_Create(EFFECT_BB_RESOURCES, EFFECT_BB_ACTORS, Transfer, heap);
  field->wildBillboards = BlActSys_Create(WILD_BB_RESOURCES, WILD_BB_ACTORS, Transfer, heap);
  BlActScene *wild = BlActSys_GetScene(field->wildBillboards);
  BlActScene_SetScale(wild, &FIELD_WILD_BB_SCALE);
  const u8 basePolygon = 0;
  BlActScene_SetBasePolyID(wild, &basePolygon);
  // Applies colours to the scene of actorBillboards, so it must come after that system is created.
  Field_LoadActorMatColorPreset(field);
  field->g3dObjSys = FieldG3DObjSystem_Create(heap, G3D_OBJ_RESOURCES, G3D_OBJ_OBJECTS);
  field->g3dCamera = FieldG3D_CreateCamera(heap);
  // The row count comes from loaded data and is capped at FIELD_LIGHT_ROWS, which keeps the table
  // from describing more rows than the cap.
  const u8 rows = FIELD_LIGHT_SETUP.count < FIELD_LIGHT_ROWS ? FIELD_LIGHT_SETUP.count : (u8)FIELD_LIGHT_ROWS;
  const QJL_G3DLightTable table = {FIELD_LIGHT_SETUP.rows, rows};
  field->g3dLight = QJL_G3DLightCreate(&table, heap);
  QJL_G3DCameraFlush(field->g3dCamera);
  QJL_G3DLightFlush(field->g3dLight);
}

// The perspective camera takes its half angle as a sine and cosine pair rather than as an angle.
// The position, target and up vectors come from the default tables.
QJL_G3DCamera *FieldG3D_CreateCamera(HeapID heap) {
  return QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_HALF_FOV), FX_CosIdx(CAMERA_HALF_FOV), CAMERA_ASPECT,
                             0, CAMERA_NEAR, CAMERA_FAR, 0, &DEFAULT_FIELDCAMERA_POS, &DEFAULT_FIELDCAMERA_UP,
                             &DEFAULT_FIELDCAMERA_TGT, heap);
}

// Registers a transfer to be done later instead of copying at once, so the source must stay valid
// until the queued task has run. A nonzero kind is folded to 1 before it is passed on.
BOOL FldActSys_VRAMUploadFunc(u32 kind, u32 destination, const void *source, u32 size) {
  return QVS_GfdRegisterNewVramTransferTask(kind ? 1 : 0, destination, source, size);
}

// The preset is needed just long enough to write its colours into the actor scene. It is therefore
// allocated with HEAPID_TAIL and freed before returning.
void Field_LoadActorMatColorPreset(Field *field) {
  FldActMatColorPreset *preset = FldActMatColorPreset_Create((HeapID)(field->heapId | HEAPID_TAIL));
  FldActMatColorPreset_Load(preset, AreaData_GetActorMatColorID(field->areaData));
  FldActMatColorPreset_Apply(preset, BlActSys_GetScene(field->actorBillboards));
  FldActMatColorPreset_Free(preset);
}

void Field_LoadEdgeColorTable(AreaData *area, u32 zone) {
  const u32 id = AreaData_GetEdgeColorTableID(area);
  // With no table for the area, edge marking goes off and the colours already loaded stay in the
  // registers.
  if (id == FIELD_EDGE_COLOR_NONE) {
    G3X_EdgeMarking(FALSE);
    return;
  }
  // Zones the check picks out still get their table loaded below, but with edge marking switched
  // off.
  G3X_EdgeMarking(!IsZoneTessariEdgeColorTable(zone));
  // Zeroed first so that a short member leaves black entries instead of colours from the previous
  // area. With 10 bytes of data, entries 0 to 4 are read, 5 and 6 stay black and 7 is set below.
  std::memset(g_FieldEdgeColorTable, 0, sizeof g_FieldEdgeColorTable);
  const u32 length =
      id < QJL_ArcSysGetDataMax(FIELD_EDGE_COLOR_ARC) ? QJL_ArcSysGetDataLength(FIELD_EDGE_COLOR_ARC, id) : 0;
  if (length < sizeof g_FieldEdgeColorTable)
    std::fprintf(stderr, "qzport: edge colour table %u holds %u of its 16 bytes; the rest is black\n", id, length);
  const u32 take = length < sizeof g_FieldEdgeColorTable ? length : (u32)sizeof g_FieldEdgeColorTable;
  if (take) QJL_ArcSysReadRange(g_FieldEdgeColorTable, FIELD_EDGE_COLOR_ARC, id, 0, take);
  // Overrides whatever the archive held in the last entry. The hardware picks an edge colour by
  // polygon ID divided by 8, so this one applies to IDs 56 to 63.
  g_FieldEdgeColorTable[FIELD_EDGE_COLORS - 1] = EDGE_LAST_COLOR;
  G3X_SetEdgeColorTable(g_FieldEdgeColorTable);
}

// Type 1 selects the far offset; the other types fall to the near one.
FX_fx32 GetObjectProjectionMatrixOffset(u32 zone) {
  return ZoneData_GetObjectProjectionMatrixType(zone) == 1 ? FIELD_DEPTH_OFFSET_FAR : FIELD_DEPTH_OFFSET_NEAR;
}

// Every pointer is tested before its release and cleared afterwards, so the function copes with a
// set-up that stopped halfway and does nothing when called again.
void FieldG3D_Free(Field *field) {
  if (field->g3dLight) QJL_G3DLightFree(field->g3dLight);
  if (field->g3dCamera) QJL_G3DCameraFree(field->g3dCamera);
  if (field->actorBillboards) BlActSys_Free(field->actorBillboards);
  if (field->effectBillboards) BlActSys_Free(field->effectBillboards);
  if (field->wildBillboards) BlActSys_Free(field->wildBillboards);
  if (field->g3dObjSys) FieldG3DObjSystem_Free(field->g3dObjSys);
  field->g3dLight = nullptr;
  field->g3dCamera = nullptr;
  field->actorBillboards = field->effectBillboards = field->wildBillboards = nullptr;
  field->g3dObjSys = nullptr;
}

void Field_FreeGraphicsSystems(void) {
  QJL_BGSysSetDisplayLayout(1);
  // Pending geometry commands are sent before the 3D system is torn down.
  QVS_G3dGeFlushBuffer();
  QJL_G3DSysFree();
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- per frame

void FieldG3D_Update(Field *field) {
  BlActSys_UpdateActors(field->actorBillboards);
  BlActSys_UpdateActors(field->effectBillboards);
  BlActSys_UpdateActors(field->wildBillboards);
  // The no-grid mapper and the camera areas are optional. The area update reads playerPos, so that
  // must hold this frame's position before the call.
  if (field->noGridMapper) FieldNoGridMapper_UpdateCamera(field->noGridMapper);
  if (field->sceneArea) FieldCameraArea_Update(field->sceneArea, &field->playerPos);
  FieldFogCtrl_Update(field->fogCtrl, field->heapId);
  FieldWeather_Update(field->weather, FIELD_WEATHER_HEAP);
  FieldFog_Update(field->fog);
  FieldLight_Update(field->light, RTC_ConvertDaySecondsCached());
  if (field->g3dMapper) {
    // The mapper returns TRUE on an update where some slot was at the start of a load, and the
    // network scan is held for that case.
    if (FieldG3DMapper_Update(field->g3dMapper)) QJL_NetHoldScan(NET_SCAN_HOLD);
  }
}

// The reset and the view flush stand outside the mode test, so they also run for modes whose phase
// 1 entry is null. A mode beyond the table is skipped.
void FieldG3D_RenderPhase1(Field *field) {
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  const u32 mode = field->renderMode;
  if (mode < FIELD_RENDER_MODES && FIELD_RENDER_FUNCS_PHASE1[mode]) FIELD_RENDER_FUNCS_PHASE1[mode](field);
}

void FieldG3D_RenderPhase2(Field *field) {
  const u32 mode = field->renderMode;
  if (mode < FIELD_RENDER_MODES && FIELD_RENDER_FUNCS_PHASE2[mode]) FIELD_RENDER_FUNCS_PHASE2[mode](field);
  // The swap is requested even when no render function ran, so a frame pair still ends with one.
  QJL_G3DSysReqSwapBuffers();
}

// ---------------------------------------------------------------- render phases

void FieldRenderPhase1_Fieldmap(Field *field) {
  // Fog, lights and camera are flushed before the map is drawn, because the blocks are rendered
  // with that state. Phase 2 does not repeat these flushes and relies on them having been made
  // here.
  FieldFog_Flush(field->fog);
  FieldLight_Flush(field->light, FALSE);
  QJL_G3DCameraFlush(field->g3dCamera);
  QJL_G3DLightFlush(field->g3dLight);
  if (field->g3dMapper) FieldG3D_RenderFieldmap(field->g3dMapper, field->g3dCamera, 0);
}

void FieldRenderPhase2_Fieldmap(Field *field) {
  if (field->msgPrinter) MsgBGPrinter_DrawTalkSys(field->msgPrinter);
  // Pass 1 takes the blocks that pass 0 left over, and then the props.
  if (field->g3dMapper) FieldG3D_RenderFieldmap(field->g3dMapper, field->g3dCamera, 1);
  FieldSkillMapEff_Draw(field->skillMapEff);
  // Copied by value, because the helper replaces the global matrix. Both shifts start from this
  // copy and so do not add up: with an offset of 800 the actors get 800 and the effect billboards
  // 400, not 1200.
  const MTX_Mtx44 p = *QVS_G3dGlbGetProjectionMtx();
  SetDepthShiftedProjection(p, field->objDepthOffset);
  FieldEffects_Draw(field->effects);
  FieldG3DObjSystem_Draw(field->g3dObjSys);
  BlActSys_Draw(field->actorBillboards, field->g3dCamera, field->g3dLight);
  BlActSys_Draw(field->wildBillboards, field->g3dCamera, field->g3dLight);
  if (field->unionEff) UnionEff_Draw(field->unionEff);
  // Half the shift puts effect billboards at a depth between the unshifted map and the actors.
  SetDepthShiftedProjection(p, field->objDepthOffset / 2);
  BlActSys_Draw(field->effectBillboards, field->g3dCamera, field->g3dLight);
  // The plain projection is put back before the weather, particles and cut-in, which are drawn at
  // their real depth.
  QVS_G3dGlbSetProjectionMtx(&p);
  QVS_G3dGlbFlushP();
  if (field->asyncProcs) FieldAsyncProcManager_Draw(field->asyncProcs);
  FieldWeather_Draw(field->weather);
  FieldExpObj_Draw(field->expObj);
  FieldParticle_DrawAndUpdateAll();
  Fld3DCi_Draw(field->cutin);
}

void FieldRenderPhase2_FieldEffect(Field *field) {
  // Alpha 0 makes the cleared area transparent, so the 2D layers behind show wherever no particle
  // or cut-in is drawn.
  G3X_SetClearColor(0, 0, 0x7FFF, 0, FALSE);
  FieldParticle_DrawAndUpdateAll();
  Fld3DCi_Draw(field->cutin);
}

// The effect draws itself over a grey clear.
void FieldRenderPhase2_EncountEffect(Field *field) {
  G3X_SetClearColor(EDGE_LAST_COLOR, 31, 0x7FFF, 0, FALSE);
  // Receives the same alpha, depth and polygon ID as the clear above. Keep the two lines in step.
  EncEff_CallRenderFunc(Field_GetEncEff(field), 31, 0x7FFF, 0);
}

}  // namespace QZ_NS
