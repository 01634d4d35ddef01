// What the index's detail and its pages share on screen: the graphics
// module of both screens with its optional 3D system, brightness blends of
// one screen's layers, palette fades of chosen palette groups, the slowly
// scrolling patterned background and a plain background loader.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActUnit;
struct PaletteFade;
struct QJL_ArcTool;
struct QJL_BGSys;
struct QJL_G3DCamera;
struct QJL_TCB;
struct QJL_TCBMgr;

enum : u32 {
  VOSKZUV_DETAIL_LAYERS = 8,
  VOSKZUV_DETAIL_ACTORS = 96,
  VOSKZUV_DETAIL_LIGHTS = 4,
  // Blend planes: backgrounds 0-3 in bits 0-3, sprites in 4, the backdrop in 5.
  VOSKZUV_DETAIL_BLEND_PLANES = 45,
  VOSKZUV_DETAIL_BLEND_DARK = 0,
  VOSKZUV_DETAIL_BLEND_NORMAL = 16,
  VOSKZUV_DETAIL_SCREEN_LOWER = 0,
  VOSKZUV_DETAIL_SCREEN_UPPER = 1,
  VOSKZUV_DETAIL_SCROLL_WAIT = 4,
  VOSKZUV_DETAIL_BG_KINDS = 4,
};

// Palette groups of a palette fade.
enum : u16 {
  VOSKZUV_PALFADE_LOWER_BG = 1,
  VOSKZUV_PALFADE_UPPER_BG = 2,
  VOSKZUV_PALFADE_LOWER_OBJ = 4,
  VOSKZUV_PALFADE_UPPER_OBJ = 8,
  VOSKZUV_PALFADE_ALL = 15,
};

enum : u32 {
  VOSKZUV_PALFADE_NORMAL = 0,
  VOSKZUV_PALFADE_DARK = 1,
  VOSKZUV_PALFADE_FADING_IN = 2,
  VOSKZUV_PALFADE_FADING_OUT = 3,
};

struct VoskzuvDetailGraphic {
  QJL_BGSys *bgSys;
  ClActUnit *unit;
  QJL_G3DCamera *camera;
  QJL_TCB *vblank;
  u32 has3D;
};

struct VoskzuvDetailBlend {
  u32 plane1;
  u32 plane2;
  s32 value;  // 0 dark, 16 normal
  s32 speed;  // per update, 0 idle
};

struct VoskzuvDetailPalFade {
  QJL_TCBMgr *tasks;
  void *taskMemory;
  PaletteFade *fade;
  u16 groups;
  u32 state;
  HeapID heapId;  // the palette files' reads
};

struct VoskzuvDetailBackground {
  u32 chars;  // position in the low 16 bits, size in the high 16 bits
  u8 layer;
  u8 wait;
};

VoskzuvDetailGraphic *VoskzuvDetailGraphic_Create(u32 displayLayout, HeapID heap, BOOL with3D);
void VoskzuvDetailGraphic_Free(VoskzuvDetailGraphic *graphic);
void VoskzuvDetailGraphic_Create3D(VoskzuvDetailGraphic *graphic, HeapID heap);
void VoskzuvDetailGraphic_Free3D(VoskzuvDetailGraphic *graphic);
void VoskzuvDetailGraphic_Update(VoskzuvDetailGraphic *graphic);
void VoskzuvDetailGraphic_Begin3D(VoskzuvDetailGraphic *graphic);
void VoskzuvDetailGraphic_End3D(VoskzuvDetailGraphic *graphic);
ClActUnit *VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailGraphic *graphic);

VoskzuvDetailBlend *VoskzuvDetailBlend_Create(HeapID heap);
void VoskzuvDetailBlend_Free(VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_Update(VoskzuvDetailBlend *lower, VoskzuvDetailBlend *upper);
BOOL VoskzuvDetailBlend_IsActive(const VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_StartIn(VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_StartOut(VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_SetIn(u32 screen, VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_SetOut(u32 screen, VoskzuvDetailBlend *blend);
void VoskzuvDetailBlend_InitPlanes(VoskzuvDetailBlend *blend);

VoskzuvDetailPalFade *VoskzuvDetailPalFade_CreateEx(HeapID heap, u16 groups);
VoskzuvDetailPalFade *VoskzuvDetailPalFade_Create(HeapID heap);
void VoskzuvDetailPalFade_Free(VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_Update(VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_VBlank(VoskzuvDetailPalFade *fade);
BOOL VoskzuvDetailPalFade_IsFading(const VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_StartIn(VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_StartOut(VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_SetHidden(VoskzuvDetailPalFade *fade);
void VoskzuvDetailPalFade_LoadPalette(VoskzuvDetailPalFade *fade, QJL_ArcTool *handle, u32 member, u32 paletteType,
                                      u32 sourceOffset, u32 destOffset, u32 size, u16 group);
void VoskzuvDetailPalFade_ReadPalettes(VoskzuvDetailPalFade *fade);

VoskzuvDetailBackground *VoskzuvDetailBackground_Create(HeapID heap, u32 kind, u32 layer, u32 bottomPalette,
                                                        u32 topPalette);
void VoskzuvDetailBackground_Free(VoskzuvDetailBackground *background);
void VoskzuvDetailBackground_Update(VoskzuvDetailBackground *background);

u32 VoskzuvDetail_LoadBG(BOOL reuseChars, HeapID heap, u32 layer, u32 paletteCount, u32 paletteNumber, u32 sourceRow,
                         u32 archive, u32 paletteMember, u32 charMember, u32 screenMember, u32 charArea);
void VoskzuvDetail_FreeBG(u32 layer, u32 charArea);

} // namespace QZ_NS
