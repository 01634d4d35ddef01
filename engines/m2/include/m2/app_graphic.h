// The display frame an application builds its two screens on: VRAM banks,
// display modes, the BG layers, one cell-actor unit, the optional 3D
// system with its camera, and the V-blank task that pushes both to the
// hardware. Each application has its own member with its own tables.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

// One layer of a member's BG setups table.
struct AppGraphicBGSetup {
  u32 layer;  // 0-3 main BG0-BG3, 4-7 sub BG0-BG3
  QJL_BGSysHeader header;
  u32 kind;  // 0 text, 1 affine, 2 256-colour affine
  u32 visible;
};
static_assert(sizeof(AppGraphicBGSetup) == 44, "a layer's setup");

struct AppGraphic {
  u32 bg;  // placeholder: the BG system is the library's own
  ClActUnit *actorUnit;
  QJL_G3DCamera *camera;
  QJL_TCB *vblankTask;
};

struct QJL_G3DLightData;

// The look every member's 3D callback starts from: shading, alpha blending, the
// clear colour, the viewport and the four lights; BG0 shown in front or hidden.
void AppGraphic_Common3DLook(BOOL showBG0, const QJL_G3DLightData *lights);

// The starter selection's member.
AppGraphic *VselGraphic_Create(u32 displayLayout, HeapID heap);
void VselGraphic_Free(AppGraphic *frame);
void VselGraphic_Update(AppGraphic *frame);
ClActUnit *VselGraphic_GetClActUnit(AppGraphic *frame);
void VselGraphic_Begin3D(AppGraphic *frame);
void VselGraphic_End3D(AppGraphic *frame);
QJL_G3DCamera *VselGraphic_GetCamera(AppGraphic *frame);

enum : u32 { VSEL_GRAPHIC_BG_LAYERS = 6 };

// The tournament download's member: 2D only; its 3D hooks do nothing.
AppGraphic *TDownloadGraphic_Create(u32 displayLayout, HeapID heap);
void TDownloadGraphic_Delete(AppGraphic *frame);
void TDownloadGraphic_Main(AppGraphic *frame);
ClActUnit *TDownloadGraphic_GetClActUnit(AppGraphic *frame);
void TDownloadGraphic_Begin3D(AppGraphic *frame);
void TDownloadGraphic_End3D(AppGraphic *frame);

enum : u32 { TDOWNLOAD_GRAPHIC_BG_LAYERS = 8 };

// The pass power application's member: 2D only; its 3D hooks do nothing.
AppGraphic *GPowerAppGraphic_Create(u32 displayLayout, HeapID heap);
void GPowerAppGraphic_Free(AppGraphic *frame);
void GPowerAppGraphic_Update(AppGraphic *frame);
ClActUnit *GPowerAppGraphic_GetClActUnit(AppGraphic *frame);
void GPowerAppGraphic_Begin3D(AppGraphic *frame);
void GPowerAppGraphic_End3D(AppGraphic *frame);

enum : u32 { GPOWER_APP_GRAPHIC_BG_LAYERS = 8 };

// The floor selection's member: its 3D part is made with the frame.
AppGraphic *UnSelectGraphic_Create(u32 displayLayout, HeapID heap);
void UnSelectGraphic_Free(AppGraphic *frame);
void UnSelectGraphic_Update(AppGraphic *frame);
ClActUnit *UnSelectGraphic_GetClActUnit(AppGraphic *frame);

enum : u32 { UN_SELECT_GRAPHIC_BG_LAYERS = 7 };

// The route map board's member: its 3D part is made with the frame.
AppGraphic *SubwayMapGraphic_Create(u32 displayLayout, HeapID heap);
void SubwayMapGraphic_Free(AppGraphic *frame);
void SubwayMapGraphic_Update(AppGraphic *frame);

// The undersea tunnel board's member: 2D only.
AppGraphic *OszwickBoardGraphic_Create(u32 displayLayout, HeapID heap);
void OszwickBoardGraphic_Free(AppGraphic *frame);
void OszwickBoardGraphic_Update(AppGraphic *frame);

enum : u32 { SUBWAY_MAP_GRAPHIC_BG_LAYERS = 2, OSZWICK_BOARD_GRAPHIC_BG_LAYERS = 3 };

// The battle trial award's member: 2D only.
AppGraphic *QrhAwardGraphic_Create(u32 displayLayout, HeapID heap);
void QrhAwardGraphic_Free(AppGraphic *frame);
void QrhAwardGraphic_Update(AppGraphic *frame);
ClActUnit *QrhAwardGraphic_GetClActUnit(AppGraphic *frame);

enum : u32 { QRH_AWARD_GRAPHIC_BG_LAYERS = 3 };

// The index diplomas' members: their 3D parts are made with the frames.
AppGraphic *RegionalVoskzuvAwardGraphic_Create(u32 displayLayout, HeapID heap);
void RegionalVoskzuvAwardGraphic_Free(AppGraphic *frame);
void RegionalVoskzuvAwardGraphic_Update(AppGraphic *frame);
ClActUnit *RegionalVoskzuvAwardGraphic_GetClActUnit(AppGraphic *frame);
AppGraphic *NationalVoskzuvAwardGraphic_Create(u32 displayLayout, HeapID heap);
void NationalVoskzuvAwardGraphic_Free(AppGraphic *frame);
void NationalVoskzuvAwardGraphic_Update(AppGraphic *frame);
ClActUnit *NationalVoskzuvAwardGraphic_GetClActUnit(AppGraphic *frame);

enum : u32 { VOSKZUV_AWARD_GRAPHIC_BG_LAYERS = 2 };

// The world tournament download's member: 2D only; its 32 actors are drawn
// by a renderer of its own over two surfaces.
struct ZalnDownloadGraphic {
  AppGraphic base;
  ClActRenderer *renderer;
};

ZalnDownloadGraphic *ZalnDownloadGraphic_Create(u32 displayLayout, HeapID heap);
void ZalnDownloadGraphic_Free(ZalnDownloadGraphic *frame);
void ZalnDownloadGraphic_Update(ZalnDownloadGraphic *frame);

enum : u32 { ZALN_DOWNLOAD_GRAPHIC_BG_LAYERS = 8, ZALN_DOWNLOAD_GRAPHIC_SURFACES = 2 };

} // namespace QZ_NS
