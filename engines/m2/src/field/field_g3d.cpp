// The field's 2D and 3D set-up and its render phases. The main frame draws
// the map chunks its budget allows; the alternate frame draws the rest, the
// props, effects, billboards, weather and particles, then asks for the swap.
#include "m2/enc_eff.h"
#include "m2/field_3d_cutin.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_flash.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_scene_area.h"
#include "m2/field_task.h"
#include "m2/fld_act_mat_color.h"
#include "m2/field_g3d.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "gx/g3x.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/area_data.h"
#include "m2/bg_sys.h"
#include "m2/billboard_actor.h"
#include "m2/fieldmap.h"
#include "m2/field_effects.h"
#include "m2/field_scene_area.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/field_weather.h"

namespace QZ_NS {

namespace {

// Sets up the field's display systems, advances them each frame and draws them in two phases.
// FieldG2D_Init and FieldG3D_Init build the systems a Field points to, and FieldG3D_Free takes the
// 3D ones down again. FieldG3D_Update moves actors, fog, weather, lights and map slots on;
// Field_RenderStart works out the camera and runs phase 1, while FieldG3D_RenderPhase2 finishes
// the picture. Both phases pick their drawing function from a table by field->renderMode. In
// fieldmap mode phase 1 flushes the fog, lights and camera and phase 2 draws under what it left,
// so phase 1 has to come first.
enum : u32 {
  LIGHT_ROWS = 4,
  LIGHT_ROW_BYTES = 10,
  ACTOR_BB_MATERIALS = 64,
  ACTOR_BB_ACTORS = 128,
  EFFECT_BB_MATERIALS = 58,
  EFFECT_BB_ACTORS = 80,
  WILD_BB_MATERIALS = 30,
  WILD_BB_ACTORS = 40,
  G3D_OBJ_RESOURCES = 64,
  G3D_OBJ_OBJECTS = 64,
  EDGE_LAST_COLOR = 0x4210,
  // An angle index where 0x10000 is a full turn, so 0xE38 (3640) is about 20 degrees.
  FIELD_CAMERA_HALF_ANGLE = 0xE38,
  // Fixed point with 12 fraction bits: 0x1555 / 0x1000 is 1.333, the 4:3 shape of a 256 by 192
  // screen. The near and far planes below are 1.0 and 1024.0 in the same format.
  FIELD_CAMERA_ASPECT = 0x1555,
  FIELD_CAMERA_NEAR = 0x1000,
  FIELD_CAMERA_FAR = 0x400000,
  // Cast to s16 where it is used, which makes it -0xA00 (-2560).
  BB_TEXCOORD_OFFSET = 0xF600,
  BB_GEOMETRY_ORIGIN = 2,
  NET_SCAN_HOLD = 2,
};

} // namespace

QZ_MACHDATA u8 FIELD_STD_PALETTE[FIELD_STD_PALETTE_SIZE];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_STD_PALETTE", FIELD_STD_PALETTE, "u16")
QZ_MACHDATA VEC_Vec FIELD_UP_VECTOR;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_UP_VECTOR", FIELD_UP_VECTOR, "s32")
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
QZ_MACHDATA u8 FIELD_LIGHT_SETUP[LIGHT_ROWS * LIGHT_ROW_BYTES];
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_LIGHT_SETUP", FIELD_LIGHT_SETUP, "u8")
QZ_MACHDATA u8 FIELD_LIGHT_SETUP_COUNT;
QZ_ASSET(QZ_GAME_CODE, "field_g3d_FIELD_LIGHT_SETUP_COUNT", FIELD_LIGHT_SETUP_COUNT, "u8")

QZ_MACHBSS u16 g_FieldEdgeColorTable[FIELD_EDGE_COLORS];

// Indexed by render mode. Only mode 0 draws in phase 1; the null entries are skipped by the
// caller, so the other two modes do all their drawing in phase 2.
QZ_MACHDATA FieldRenderFunc FIELD_RENDER_FUNCS_PHASE1[FIELD_RENDER_MODES] = {FieldRenderPhase1_Fieldmap, nullptr,
                                                                            nullptr};
QZ_MACHDATA FieldRenderFunc FIELD_RENDER_FUNCS_PHASE2[FIELD_RENDER_MODES] = {
    FieldRenderPhase2_Fieldmap, FieldRenderPhase2_FieldEffect, FieldRenderPhase2_EncountEffect};

// ---------------------------------------------------------------- set-up and release

void FieldG2D_Init(Field *field) {
  QJL_BGSysCreate(field->heapId);
  QJL_BGSysUploadStdPalette(0, FIELD_STD_PALETTE, FIELD_STD_PALETTE_SIZE, 0);
  QJL_BGSysUploadStdPalette(4, FIELD_STD_PALETTE, FIELD_STD_PALETTE_SIZE, 0);
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysEnableEngines();
  // Hardware windows are switched off on both engines, so none masks a layer until something turns
  // one on.
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

// Puts the 3D engine into a known state: blending and antialiasing on, alpha test, fog and edge
// marking off. The fog and edge tables are loaded even though both features are off, so enabling
// either later finds usable values.
void FieldG3D_InitCallback(void) {
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_SetFog(FALSE, 0, 5, 0xE00);
  G3X_SetFogColor(0x7FFF, 0);
  G3X_SetFogTable(FIELD_DEFAULT_FOG_TABLE);
  // Clears to opaque black at the greatest depth, so geometry at any nearer depth passes the depth
  // test.
  G3X_SetClearColor(0, 31, 0x7FFF, 0, FALSE);
  G3X_SetEdgeColorTable(FIELD_DEFAULT_EDGE_COLOR_TABLE);
  G3X_EdgeMarking(FALSE);
  // The corners are inclusive, so 255 and 191 cover the full 256 by 192 screen.
  G3_ViewPort(0, 0, 255, 191);
  QJL_G3DSysSetSwapBufferParams(1, 0);
}

// Fits the BOOL-returning upload function to the void callback that the billboard systems take.
static void BillboardTransfer(u32 kind, u32 address, const void *source, u32 size) {
  FldActSys_VRAMUploadFunc(kind, address, source, size);
}

void FieldG3D_Init(Field *field) {
  HeapID heap = field->heapId;
  field->actorBillboards = BillboardActorSys_Create(ACTOR_BB_MATERIALS, ACTOR_BB_ACTORS, BillboardTransfer, heap);
  BillboardActorScene *scene = BillboardActorSys_GetScene(field->actorBillboards);
  BillboardActorScene_SetGeomOrigin(scene, BB_GEOMETRY_ORIGIN);
  BillboardActorScene_SetTexcoordOffset(scene, 0, (s16)BB_TEXCOORD_OFFSET);
  field->effectBillboards = BillboardActorSys_Create(EFFECT_BB_MATERIALS, EFFECT_BB_ACTORS, BillboardTransfer, heap);
  field->wildEffectBillboards = BillboardActorSys_Create(WILD_BB_MATERIALS, WILD_BB_ACTORS, BillboardTransfer, heap);
  BillboardActorScene *wild = BillboardActorSys_GetScene(field->wildEffectBillboards);
  BillboardActorScene_SetScale(wild, &FIELD_WILD_BB_SCALE);
  const u8 basePolygon = 0;
  BillboardActorScene_SetBasePolyID(wild, &basePolygon);
  // Writes into the actor billboards' scene, so it has to follow their creation above.
  Field_LoadActorMatColorPreset(field);
  field->g3dObjSys = FieldG3DObjSystem_Create(heap, G3D_OBJ_RESOURCES, G3D_OBJ_OBJECTS);
  field->g3dCamera = FieldG3D_CreateCamera(heap);
  // The count comes from loaded data and is held to the rows the array has: a count of 6 would
  // give 4, keeping reads within the 40 bytes.
  QJL_G3DLightTable table = {FIELD_LIGHT_SETUP, (u8)std::min<u32>(FIELD_LIGHT_SETUP_COUNT, LIGHT_ROWS)};
  field->g3dLight = QJL_G3DLightCreate(&table, heap);
  QJL_G3DCameraFlush(field->g3dCamera);
  QJL_G3DLightFlush(field->g3dLight);
}

QJL_G3DCamera *FieldG3D_CreateCamera(HeapID heap) {
  return QJL_G3DCameraCreate(0, FX_SinIdx(FIELD_CAMERA_HALF_ANGLE), FX_CosIdx(FIELD_CAMERA_HALF_ANGLE),
                             FIELD_CAMERA_ASPECT, 0, FIELD_CAMERA_NEAR, FIELD_CAMERA_FAR, 0, &DEFAULT_FIELDCAMERA_POS,
                             &FIELD_UP_VECTOR, &DEFAULT_FIELDCAMERA_TGT, heap);
}

// The preset is only a carrier: it is loaded by the area's ID, applied to the actor billboards'
// scene and freed before returning. Both field->areaData and field->actorBillboards must already
// be set.
void Field_LoadActorMatColorPreset(Field *field) {
  FldActMatColorPreset *preset = FldActMatColorPreset_Create((HeapID)(field->heapId | 0x8000));
  FldActMatColorPreset_Load(preset, AreaData_GetActorMatColorID(field->areaData));
  FldActMatColorPreset_Apply(preset, BillboardActorSys_GetScene(field->actorBillboards));
  FldActMatColorPreset_Free(preset);
}

BOOL FldActSys_VRAMUploadFunc(u32 kind, u32 vramAddress, const void *source, u32 size) {
  // Any non-zero kind is folded to 1, so the transfer task sees just two kinds.
  return QVS_GfdRegisterNewVramTransferTask(kind ? 1 : 0, vramAddress, source, size);
}

// Chooses the outline colours for an area. With no table ID, marking goes off and the current
// table stays. Otherwise the table is loaded even for the zones where marking is turned off, so
// the colours are in place if it is enabled later.
void Field_LoadEdgeColorTable(AreaData *area, u32 zone) {
  u32 id = AreaData_GetEdgeColorTableID(area);
  if (id == FIELD_EDGE_COLOR_NONE) {
    G3X_EdgeMarking(FALSE);
    return;
  }
  G3X_EdgeMarking(!IsZoneTessariEdgeColorTable(zone));
  // Cleared first because a short file fills only the front. With 10 bytes, entries 0 to 4 come
  // from the file, 5 and 6 stay black, and 7 gets the fixed colour below.
  std::memset(g_FieldEdgeColorTable, 0, sizeof(g_FieldEdgeColorTable));
  u32 length = QJL_ArcSysGetDataLength(FIELD_EDGE_COLOR_ARC, id);
  if (length < sizeof(g_FieldEdgeColorTable))
    std::fprintf(stderr, "qzport: edge colour table %u holds %u bytes of 16; the rest is black\n", (unsigned)id,
                 (unsigned)length);
  // Also caps a longer file, so the read cannot run past the table.
  u32 take = std::min<u32>(length, sizeof(g_FieldEdgeColorTable));
  if (take) QJL_ArcSysReadRange(g_FieldEdgeColorTable, FIELD_EDGE_COLOR_ARC, id, 0, take);
  // Set after the read, so it replaces whatever the file holds in the last entry.
  g_FieldEdgeColorTable[FIELD_EDGE_COLORS - 1] = EDGE_LAST_COLOR;
  G3X_SetEdgeColorTable(g_FieldEdgeColorTable);
}

// The null checks allow for a field that was only partly set up, and clearing the pointers
// afterwards makes a second call do nothing.
void FieldG3D_Free(Field *field) {
  if (field->g3dLight) QJL_G3DLightFree(field->g3dLight);
  if (field->g3dCamera) QJL_G3DCameraFree(field->g3dCamera);
  if (field->actorBillboards) BillboardActorSys_Free(field->actorBillboards);
  if (field->effectBillboards) BillboardActorSys_Free(field->effectBillboards);
  if (field->wildEffectBillboards) BillboardActorSys_Free(field->wildEffectBillboards);
  if (field->g3dObjSys) FieldG3DObjSystem_Free(field->g3dObjSys);
  field->g3dLight = nullptr;
  field->g3dCamera = nullptr;
  field->actorBillboards = field->effectBillboards = field->wildEffectBillboards = nullptr;
  field->g3dObjSys = nullptr;
}

void Field_FreeGraphicsSystems(void) {
  QJL_BGSysSetDisplayLayout(1);
  // Geometry commands still held in the buffer are sent while the 3D system exists; freeing comes
  // after.
  QVS_G3dGeFlushBuffer();
  QJL_G3DSysFree();
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- screens handed back

void FieldG2D_SetLCDConfig(void) { QJL_BGSysSetLCDConfig(&FIELD_LCD_CONFIG); }

// Resets BG2 to an unscaled, unrotated, unshifted state, and gives the 3D plane priority 3, the
// rearmost, so 2D layers of a lower number cover it.
static void Prepare3DSurface(Field *field) {
  MTX_Mtx22 identity;
  MTX_Identity22_(&identity);
  G2_SetBG2Affine(&identity, 0, 0, 0, 0);
  QJL_BGSysSet3DBGPriority(3);
}

void FieldG2D_Prepare3DSurface(Field *field) {
  Prepare3DSurface(field);
  MsgBGPrinter_SetupBg(field->msgBGSys);
}

void FieldG2D_Prepare3DSurfaceDelayed(Field *field) {
  Prepare3DSurface(field);
  MsgBGPrinter_SetupBgDelayed(field->msgBGSys);
}

// ---------------------------------------------------------------- per frame

FX_fx32 GetObjectProjectionMatrixOffset(u32 zone) {
  // Only type 1 gets the far offset; every other value falls to the near one.
  return ZoneData_GetObjectProjectionMatrixType(zone) == 1 ? FIELD_DEPTH_OFFSET_FAR : FIELD_DEPTH_OFFSET_NEAR;
}

void FieldG3D_Update(Field *field) {
  BillboardActorSys_UpdateActors(field->actorBillboards);
  BillboardActorSys_UpdateActors(field->effectBillboards);
  BillboardActorSys_UpdateActors(field->wildEffectBillboards);
  FieldNoGridMapper_UpdateCamera(field->noGridMapper);
  // The camera areas go by field->playerPos, while the mapper below uses the position last handed
  // to FieldG3DMapper_SetPlayerPos.
  FieldCameraArea_Update(field->sceneArea, &field->playerPos);
  FieldFogCtrl_Update(field->fogCtrl, field->heapId);
  FieldWeather_Update(field->weather, FIELD_WEATHER_HEAP);
  FieldLensFlare_Update(field->lensFlare, field->camera);
  FieldFog_Update(field->fog);
  FieldLight_Update(field->light, RTC_ConvertDaySecondsCached());
  // The mapper reads the scan line to set its draw budget, so work done ahead of it in the frame
  // can shrink that budget. It returns TRUE when it met a chunk whose load was requested, and
  // network scanning is then held.
  if (FieldG3DMapper_Update(field->g3dMapper)) QJL_NetHoldScan(NET_SCAN_HOLD);
}

void Field_RenderStart(Field *field) {
  QJL_G3DSysResetGeometryCounter();
  FieldCamera_CalcTransform(field->camera, GCTX_HIDGetHeldKeys());
  // Reads the camera's pitch, so it comes after the camera transform has been worked out for this
  // frame.
  field->actorYOffset = Field_CalcActorYOffset(field);
  FieldG3D_RenderPhase1(field);
}

void FieldG3D_RenderPhase1(Field *field) {
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  u32 mode = field->renderMode;
  // The range test comes before the table lookup, so an unknown mode draws nothing rather than
  // reading past the table.
  if (mode < FIELD_RENDER_MODES && FIELD_RENDER_FUNCS_PHASE1[mode]) FIELD_RENDER_FUNCS_PHASE1[mode](field);
}

void FieldG3D_RenderPhase2(Field *field) {
  u32 mode = field->renderMode;
  if (mode < FIELD_RENDER_MODES && FIELD_RENDER_FUNCS_PHASE2[mode]) FIELD_RENDER_FUNCS_PHASE2[mode](field);
  // Requested whatever the mode, even if no drawing function ran.
  QJL_G3DSysReqSwapBuffers();
}

// Computes 4 * |cos(pitch)| - 4 in fixed point, held to the range -2.0 to 0. A cosine of 1.0 gives
// 0, 0.75 gives 3.0 - 4.0 = -1.0, and 0.375 gives -2.5, which becomes -2.0.
FX_fx32 Field_CalcActorYOffset(Field *field) {
  FX_fx32 c = FX_CosIdx(*FieldCamera_GetViewPitchPtr(field->camera));
  if (c < 0) c = -c;
  FX_fx32 v = FX_Mul(c, 0x4000) - 0x4000;
  return v < -0x2000 ? -0x2000 : v;
}

// ---------------------------------------------------------------- render phases

void FieldRenderPhase1_Fieldmap(Field *field) {
  FieldFog_Flush(field->fog);
  FieldLight_Flush(field->light, FALSE);
  QJL_G3DCameraFlush(field->g3dCamera);
  QJL_G3DLightFlush(field->g3dLight);
  FieldG3D_RenderFieldmap(field->g3dMapper, field->g3dCamera, 0);
}

// Adds to the projection's depth translation what moving the view z by offset would add. The w row
// is untouched, so screen position and size stay the same and only the depth result changes; a
// positive offset brings things nearer. It works on a copy of p, so repeated calls do not add up.
static void SetDepthShiftedProjection(const MTX_Mtx44 &p, FX_fx32 offset) {
  MTX_Mtx44 m = p;
  m.m[3][2] += FX_Mul(p.m[2][2], offset);
  QVS_G3dGlbSetProjectionMtx(&m);
  QVS_G3dGlbFlushP();
  QVS_G3dGeFlushBuffer();
}

void FieldRenderPhase2_Fieldmap(Field *field) {
  if (field->msgBGSys) MsgBGPrinter_DrawTalkSys(field->msgBGSys);
  FieldG3D_RenderFieldmap(field->g3dMapper, field->g3dCamera, 1);
  FieldSkillMapEff_Draw(field->skillMapEff);
  // Copied by value, because the shifts below overwrite the global matrix this pointer leads to.
  MTX_Mtx44 p = *QVS_G3dGlbGetProjectionMtx();
  SetDepthShiftedProjection(p, field->objDepthOffset);
  FieldEffects_Draw(field->fieldEffects);
  FieldG3DObjSystem_Draw(field->g3dObjSys);
  BillboardActorSys_Draw(field->actorBillboards, field->g3dCamera, field->g3dLight);
  BillboardActorSys_Draw(field->wildEffectBillboards, field->g3dCamera, field->g3dLight);
  if (field->unionEff) UnionEff_Draw(field->unionEff);
  // Starts again from the saved matrix, so the effect billboards get half the offset instead of
  // one and a half times it.
  SetDepthShiftedProjection(p, field->objDepthOffset / 2);
  BillboardActorSys_Draw(field->effectBillboards, field->g3dCamera, field->g3dLight);
  // Puts the unshifted projection back, so weather, particles and the cut-in are drawn at their
  // true depth.
  QVS_G3dGlbSetProjectionMtx(&p);
  QVS_G3dGlbFlushP();
  FieldAsyncProcManager_Draw(field->asyncProcMgr);
  FieldWeather_Draw(field->weather);
  FieldExpObj_Draw(field->expObj);
  FieldParticle_DrawAndUpdateAll();
  Fld3DCi_Draw(field->cutIn);
}

void FieldRenderPhase2_FieldEffect(Field *field) {
  // An alpha of 0 leaves pixels without geometry transparent, so the 2D layers behind show
  // through.
  G3X_SetClearColor(0, 0, 0x7FFF, 0, FALSE);
  FieldParticle_DrawAndUpdateAll();
  Fld3DCi_Draw(field->cutIn);
}

void FieldRenderPhase2_EncountEffect(Field *field) {
  // Here the clear is opaque mid grey, each channel at 16 of 31, so nothing behind the 3D plane is
  // seen.
  G3X_SetClearColor(0x4210, 31, 0x7FFF, 0, FALSE);
  EncEff_CallRenderFunc(field->encEff);
}

} // namespace QZ_NS
