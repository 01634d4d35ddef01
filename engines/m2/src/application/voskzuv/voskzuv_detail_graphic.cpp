// The detail's shared presentation: both screens' layers and cell actors
// with an optional 3D system for the form page, brightness blends that also
// scale translucent sprites, palette fades of chosen palette groups toward
// black, the patterned background scrolling a pixel every five frames and
// the plain background loader.
#include "m2/voskzuv_detail_graphic.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// One row of the layer table, read as raw data: the layer number, its header, its mode and whether
// it starts visible. Create walks these rows to make the layers and Free walks them again to
// release them, so both sides follow the same table.
struct VoskzuvDetailBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
// 4 bytes of layer number, 32 of header and 4 each for mode and visibility. The format string of
// sBGSetups adds up to the same 44 bytes, so a changed field has to change there too.
static_assert(sizeof(VoskzuvDetailBGSetup) == 44, "a layer's set-up");

// Member numbers inside ARC_GRAPHICS. sBackgroundFiles holds one row per screen, row 0 for layers
// 0 to 3 and row 1 for the others.
struct VoskzuvDetailBGFiles {
  u16 palette, chars, screen;
};

QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sVRAMConfig", sVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sLCDConfig", sLCDConfig, "s32*4")
QZ_MACHDATA static VoskzuvDetailBGSetup sBGSetups[VOSKZUV_DETAIL_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sBGSetups", sBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sClActSetup", sClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static VEC_Vec sCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sCameraPosition", sCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sCameraUpVector;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sCameraUpVector", sCameraUpVector, "s32")
QZ_MACHDATA static VEC_Vec sCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sCameraTarget", sCameraTarget, "s32")
QZ_MACHDATA static QJL_G3DLightData sLights[VOSKZUV_DETAIL_LIGHTS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sLights", sLights, "s16*3,u16")
QZ_MACHDATA static VoskzuvDetailBGFiles sBackgroundFiles[2];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sBackgroundFiles", sBackgroundFiles, "u16")
QZ_MACHDATA static u8 sBottomPalettes[2][VOSKZUV_DETAIL_BG_KINDS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sBottomPalettes", sBottomPalettes, "u8")
QZ_MACHDATA static u8 sTopPalettes[2][VOSKZUV_DETAIL_BG_KINDS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_graphic_sTopPalettes", sTopPalettes, "u8")

namespace {
// The camera values are fixed point with 4096 as 1.0: the aspect 5461 is 4:3, the near plane lies
// at about 263.8 and the far plane at 1024. The angle counts 65536 to a full turn, so 3640 is
// about 20 degrees.
enum : u32 {
  ARC_GRAPHICS = 157,
  KIND_SOLID_SCREEN = 33,  // kind 3's screen on the lower screen
  FADE_TASKS = 2,
  FADE_GROUPS = 4,
  SCROLL_ADD_X = 1,
  CAMERA_ANGLE = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_NEAR = 0x107C20,
  CAMERA_FAR = 0x400000,
  SHADING_HIGHLIGHT = 1,
  BOTTOM_ROWS_FROM = 21,
  SCREEN_ROWS = 24,
};
// 255 as the library's signed speed: 3 strength steps a frame, no wait.
constexpr s8 FADE_SPEED_IN = (s8)-1, FADE_SPEED_OUT = -1, FADE_SPEED_AT_ONCE = 0;

// Ties a caller's group flag to a buffer slot of the palette fade. The mask has one bit for each
// palette row of 32 bytes and must agree with the buffer size: 0x1FFF is 13 rows, and 13 * 32 is
// 0x1A0.
struct FadeGroup {
  u16 flag;
  u32 slot;
  u16 mask;
  u32 bytes;
};
// In the order of release: upper sprites first, lower backgrounds last.
constexpr FadeGroup kGroups[FADE_GROUPS] = {{VOSKZUV_PALFADE_UPPER_OBJ, 3, 0x3FFF, 0x1C0},
                                            {VOSKZUV_PALFADE_UPPER_BG, 1, 0x1FFF, 0x1A0},
                                            {VOSKZUV_PALFADE_LOWER_OBJ, 2, 0x00FF, 0x100},
                                            {VOSKZUV_PALFADE_LOWER_BG, 0, 0x1FFF, 0x1A0}};

// Layers 0 to 3 belong to the main engine and the later ones to the sub engine, and each engine
// has a palette memory of its own.
u32 PaletteTypeOf(u32 layer) { return layer < 4 ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG; }

// Runs in the vertical blank, where video memory can be written without tearing. Layer work and
// cell actors prepared during the frame reach the hardware here.
void GraphicVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Handed to QJL_G3DSysCreate as its set-up callback, so it is not called directly by the functions
// below.
void Setup3D() {
  // The 3D picture takes the place of BG0 on the main engine, so that plane has to be on for
  // models to appear.
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(1);
  G3X_SetShading(SHADING_HIGHLIGHT);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // Alpha 0 keeps the empty part of the 3D picture transparent, so the layers behind it show
  // through. Depth 0x7FFF is the farthest value, which lets polygons in front of it pass the depth
  // test.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  // The corners are inclusive: 0 to 255 and 0 to 191 cover the full 256 x 192 screen.
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < VOSKZUV_DETAIL_LIGHTS; i++) QJL_G3DSysLightSet(i, &sLights[i]);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

// Brightness change of the first targets with the alpha coefficients
// (value, 0): translucent sprites scale with the value too.
void Apply(u32 screen, const VoskzuvDetailBlend *b) {
  const u32 ev = (u32)b->value;
  // Zero at the normal value, which leaves the picture unchanged, and negative below it, which
  // darkens it.
  const s32 brightness = b->value - (s32)VOSKZUV_DETAIL_BLEND_NORMAL;
  if (screen == VOSKZUV_DETAIL_SCREEN_LOWER) G2_SetBlendBrightnessExt(b->plane1, b->plane2, ev, 0, brightness);
  else G2S_SetBlendBrightnessExt(b->plane1, b->plane2, ev, 0, brightness);
}

void Step(u32 screen, VoskzuvDetailBlend *b) {
  // Speed 0 means idle, and the blend registers are then left alone. A null blend is accepted, so
  // a caller may drive one screen alone.
  if (!b || b->speed == 0) return;
  b->value += b->speed;
  if (b->speed <= 0) {
    // A fall ends at exactly 0, even when the step would overshoot, and clearing the speed marks
    // the blend as finished.
    if (b->value <= 0) b->value = 0, b->speed = 0;
  } else if (b->value > 15) {
    // A rise ends as soon as the value passes 15: from 14 a step of 2 gives 16, which is set to
    // the normal value.
    b->value = VOSKZUV_DETAIL_BLEND_NORMAL;
    b->speed = 0;
  }
  // Applied after the clamping, so the final value is written in the same step that clears the
  // speed. Once IsActive turns false, the screen already shows the end of the blend.
  Apply(screen, b);
}

// Shared start of the three palette changes: it asks for a fade on each group this object owns and
// then records the state. Strength runs from 0, the plain colours, to 16, full black.
void StartFade(VoskzuvDetailPalFade *f, s8 speed, u8 from, u8 to, u32 state) {
  // A request made while another fade runs is dropped, not queued, so callers have to wait for
  // IsFading to turn false.
  if (VoskzuvDetailPalFade_IsFading(f)) return;
  for (const FadeGroup &g : kGroups)
    if (f->groups & g.flag) PaletteFade_StartFade(f->fade, 1u << g.slot, g.mask, speed, from, to, 0x0000, f->tasks);
  f->state = state;
}

// Matches one exact flag. Zero or a combination of flags gives null, which LoadPalette takes as
// "hardware only".
const FadeGroup *GroupOf(u16 flag) {
  for (const FadeGroup &g : kGroups)
    if (g.flag == flag) return &g;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- graphics module

VoskzuvDetailGraphic *VoskzuvDetailGraphic_Create(u32 displayLayout, HeapID heap, BOOL with3D) {
  // Create3D tests has3D before anything here assigns it, so the block has to start out zeroed.
  auto *g = (VoskzuvDetailGraphic *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailGraphic), TRUE);
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  // Every plane starts off, and the table below then switches on the layers it marks as shown.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndInitColorIndexLUT();
  g->bgSys = QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (const VoskzuvDetailBGSetup &s : sBGSetups) {
    // Rows with a layer number out of range are skipped, and Free applies the same test.
    if (s.frame >= VOSKZUV_DETAIL_LAYERS) continue;
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, s.shown ? TRUE : FALSE);
  }
  // Uses the same bank configuration as the layers above, so sprites and backgrounds agree on how
  // video memory is divided.
  ClActSys_Create(&sClActSetup, &sVRAMConfig, heap);
  g->unit = ClActUnit_Create(VOSKZUV_DETAIL_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  if (with3D) VoskzuvDetailGraphic_Create3D(g, heap);
  // Added last because GraphicVBlank touches both the layer system and the actor system, which
  // must exist before its first run.
  g->vblank = QJL_VBlankTCBAdd(GraphicVBlank, g, 0);
  return g;
}

// Undoes Create with the vertical blank task first, so GraphicVBlank cannot run on systems that
// are being torn down. Actors made in the unit should be deleted by their owners before this call.
void VoskzuvDetailGraphic_Free(VoskzuvDetailGraphic *g) {
  if (!g) return;
  if (g->vblank) QJL_TCBRemove(g->vblank);
  VoskzuvDetailGraphic_Free3D(g);
  // The unit belongs to the actor system and goes before it.
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  // The existence test passes over layers whose screen buffer is already gone, so a layer is not
  // released twice.
  for (const VoskzuvDetailBGSetup &s : sBGSetups)
    if (s.frame < VOSKZUV_DETAIL_LAYERS && QJL_BGSysIsScrHeapExists(s.frame)) QJL_BGSysReleaseBG(s.frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

// May be called by Create or later by a page that needs models. A second call returns at once, so
// the system and the camera are not made twice.
void VoskzuvDetailGraphic_Create3D(VoskzuvDetailGraphic *g, HeapID heap) {
  if (g->has3D) return;
  QJL_G3DSysCreate(0, 1, 0, 2, 0, heap, Setup3D);
  // The projection takes the sine and cosine of the angle rather than the angle itself.
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_ANGLE), FX_CosIdx(CAMERA_ANGLE), CAMERA_ASPECT,
                                  0, CAMERA_NEAR, CAMERA_FAR, 0, &sCameraPosition, &sCameraUpVector, &sCameraTarget,
                                  heap);
  g->has3D = 1;
}

// Does nothing without 3D, which lets Free call it unconditionally. The camera goes before the
// system, and clearing has3D allows a later Create3D.
void VoskzuvDetailGraphic_Free3D(VoskzuvDetailGraphic *g) {
  if (!g->has3D) return;
  if (g->camera) QJL_G3DCameraFree(g->camera);
  g->camera = nullptr;
  QJL_G3DSysFree();
  g->has3D = 0;
}

void VoskzuvDetailGraphic_Update(VoskzuvDetailGraphic *) { ClActSys_Draw(); }

// Opens a 3D frame: resets the geometry state, then loads the camera and the view matrix. Models
// are drawn after this call and before End3D.
void VoskzuvDetailGraphic_Begin3D(VoskzuvDetailGraphic *g) {
  if (!g->has3D) return;
  QJL_G3DSysReset();
  if (g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
}

// Closes the frame opened by Begin3D by requesting the buffer swap that brings the drawn polygons
// on screen.
void VoskzuvDetailGraphic_End3D(VoskzuvDetailGraphic *g) {
  if (g->has3D) QJL_G3DSysReqSwapBuffers();
}

ClActUnit *VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailGraphic *g) { return g->unit; }

// ---------------------------------------------------------------- blends

VoskzuvDetailBlend *VoskzuvDetailBlend_Create(HeapID heap) {
  // The target planes are not chosen here, so call InitPlanes before the first SetIn, SetOut or
  // Update that applies the blend.
  return (VoskzuvDetailBlend *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailBlend), TRUE);
}

void VoskzuvDetailBlend_Free(VoskzuvDetailBlend *b) {
  if (b) QJL_HeapFree(b);
}

// Meant for one call a frame, since each call moves a running blend by one step. The lower
// screen's blend comes first, and swapping the arguments would write to the wrong engine.
void VoskzuvDetailBlend_Update(VoskzuvDetailBlend *lower, VoskzuvDetailBlend *upper) {
  Step(VOSKZUV_DETAIL_SCREEN_LOWER, lower);
  Step(VOSKZUV_DETAIL_SCREEN_UPPER, upper);
}

BOOL VoskzuvDetailBlend_IsActive(const VoskzuvDetailBlend *b) { return b->speed != 0; }

// Only arms the blend. The registers change at the next Update, which writes the dark value plus 2
// as its first step.
void VoskzuvDetailBlend_StartIn(VoskzuvDetailBlend *b) {
  b->value = VOSKZUV_DETAIL_BLEND_DARK;
  b->speed = 2;
}

void VoskzuvDetailBlend_StartOut(VoskzuvDetailBlend *b) {
  b->value = VOSKZUV_DETAIL_BLEND_NORMAL;
  b->speed = -2;
}

// Jumps to the end of a blend and writes it at once, because Update ignores a blend whose speed is
// 0.
void VoskzuvDetailBlend_SetIn(u32 screen, VoskzuvDetailBlend *b) {
  b->value = VOSKZUV_DETAIL_BLEND_NORMAL;
  b->speed = 0;
  Apply(screen, b);
}

void VoskzuvDetailBlend_SetOut(u32 screen, VoskzuvDetailBlend *b) {
  b->value = VOSKZUV_DETAIL_BLEND_DARK;
  b->speed = 0;
  Apply(screen, b);
}

// The same planes serve as first and second target, so translucent sprites also blend with the
// layers beneath them.
void VoskzuvDetailBlend_InitPlanes(VoskzuvDetailBlend *b) {
  b->plane1 = VOSKZUV_DETAIL_BLEND_PLANES;
  b->plane2 = VOSKZUV_DETAIL_BLEND_PLANES;
}

// ---------------------------------------------------------------- palette fades

VoskzuvDetailPalFade *VoskzuvDetailPalFade_CreateEx(HeapID heap, u16 groups) {
  auto *f = (VoskzuvDetailPalFade *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailPalFade), TRUE);
  f->heapId = heap;
  // The task manager lives inside this block, so Free deletes the manager first and the memory
  // after it.
  f->taskMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(FADE_TASKS), FALSE);
  f->tasks = QJL_TCBMgrCreate(FADE_TASKS, f->taskMemory);
  f->fade = PaletteFade_Create(heap);
  PaletteFade_SetTransferAll(f->fade, TRUE);
  // Unknown bits are dropped, so later tests against groups match only entries of kGroups.
  f->groups = (u16)(groups & VOSKZUV_PALFADE_ALL);
  // Counts from 3 down to 0, the reverse of the order in which Free releases the buffers, so the
  // last one allocated is the first one freed.
  for (u32 i = FADE_GROUPS; i-- > 0;)
    if (f->groups & kGroups[i].flag) PaletteFade_AllocBuffer(f->fade, kGroups[i].slot, kGroups[i].bytes, heap);
  f->state = VOSKZUV_PALFADE_NORMAL;
  return f;
}

VoskzuvDetailPalFade *VoskzuvDetailPalFade_Create(HeapID heap) {
  return VoskzuvDetailPalFade_CreateEx(heap, VOSKZUV_PALFADE_ALL);
}

void VoskzuvDetailPalFade_Free(VoskzuvDetailPalFade *f) {
  if (!f) return;
  for (const FadeGroup &g : kGroups)
    if (f->groups & g.flag) PaletteFade_FreeBuffer(f->fade, g.slot);
  PaletteFade_Free(f->fade);
  QJL_TCBMgrDelete(f->tasks);
  QJL_HeapFree(f->taskMemory);
  QJL_HeapFree(f);
}

// Tasks run before the test, so a fade that ends in this frame changes the state in this frame. A
// fade in ends as normal and a fade out as dark.
void VoskzuvDetailPalFade_Update(VoskzuvDetailPalFade *f) {
  QJL_TCBMgrUpdate(f->tasks);
  if (!VoskzuvDetailPalFade_IsFading(f) || PaletteFade_GetActiveMask(f->fade) != 0) return;
  f->state = f->state == VOSKZUV_PALFADE_FADING_IN ? VOSKZUV_PALFADE_NORMAL : VOSKZUV_PALFADE_DARK;
}

// Separate from GraphicVBlank, so whoever owns the fade has to call this in the vertical blank for
// the faded colours to reach the screen.
void VoskzuvDetailPalFade_VBlank(VoskzuvDetailPalFade *f) { PaletteFade_Transfer(f->fade); }

BOOL VoskzuvDetailPalFade_IsFading(const VoskzuvDetailPalFade *f) {
  return f->state == VOSKZUV_PALFADE_FADING_IN || f->state == VOSKZUV_PALFADE_FADING_OUT;
}

void VoskzuvDetailPalFade_StartIn(VoskzuvDetailPalFade *f) {
  StartFade(f, FADE_SPEED_IN, 16, 0, VOSKZUV_PALFADE_FADING_IN);
}

void VoskzuvDetailPalFade_StartOut(VoskzuvDetailPalFade *f) {
  StartFade(f, FADE_SPEED_OUT, 0, 16, VOSKZUV_PALFADE_FADING_OUT);
}

// Starts and ends at strength 16, so there is nothing to step through. The state becomes dark
// directly, and Update leaves it alone.
void VoskzuvDetailPalFade_SetHidden(VoskzuvDetailPalFade *f) {
  StartFade(f, FADE_SPEED_AT_ONCE, 16, 16, VOSKZUV_PALFADE_DARK);
}

// Offsets and size in bytes; a group the fade has no buffers for loads the
// hardware only.
void VoskzuvDetailPalFade_LoadPalette(VoskzuvDetailPalFade *f, QJL_ArcTool *handle, u32 member, u32 paletteType,
                                      u32 sourceOffset, u32 destOffset, u32 size, u16 group) {
  // The hardware gets its colours first, whatever the group. The rest keeps the fade's copy in
  // step, so that a later fade works on the new colours.
  QJL_G2DIOLoadArcVCLR(handle, member, paletteType, sourceOffset, destOffset, size, f->heapId);
  const FadeGroup *g = GroupOf(group);
  if (!g || !(f->groups & g->flag)) return;
  if (destOffset >= g->bytes) return;
  // Trims the copy to the buffer: with 0x100 bytes, offset 0xE0 and size 0x40, only 0x20 bytes are
  // copied. The test above keeps this subtraction from wrapping.
  const u32 room = g->bytes - destOffset;
  // The size stays in bytes, but the offsets are halved because this loader counts in colours of 2
  // bytes.
  PaletteFade_LoadArcVCLREx(f->fade, handle, member, f->heapId, g->slot, size < room ? size : room, destOffset / 2,
                            sourceOffset / 2);
}

// Fills the owned buffers with whatever palette memory holds at the time of the call. It is needed
// after palettes were loaded without LoadPalette, and belongs at a moment when the colours are not
// darkened.
void VoskzuvDetailPalFade_ReadPalettes(VoskzuvDetailPalFade *f) {
  for (const FadeGroup &g : kGroups)
    if (f->groups & g.flag) PaletteFade_LoadFromVRAM(f->fade, g.slot, 0, g.bytes);
}

// ---------------------------------------------------------------- backgrounds

VoskzuvDetailBackground *VoskzuvDetailBackground_Create(HeapID heap, u32 kind, u32 layer, u32 bottomPalette,
                                                        u32 topPalette) {
  auto *b = (VoskzuvDetailBackground *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailBackground), TRUE);
  b->layer = (u8)layer;
  const u32 s = layer < 4 ? 0 : 1;
  // An unknown kind falls back to kind 0, which keeps the palette tables within bounds.
  const u32 k = kind < VOSKZUV_DETAIL_BG_KINDS ? kind : 0;
  const VoskzuvDetailBGFiles &files = sBackgroundFiles[s];
  const u32 type = PaletteTypeOf(layer);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, heap)) {
    // Rows become byte offsets at 32 bytes each, so palette 5 lands at byte 160. One row serves
    // the bottom strip and the next call loads one for the area above it.
    QJL_G2DIOLoadArcVCLR(arc, files.palette, type, sBottomPalettes[s][k] * 32u, bottomPalette * 32, 32, heap);
    QJL_G2DIOLoadArcVCLR(arc, files.palette, type, sTopPalettes[s][k] * 32u, topPalette * 32, 32, heap);
    b->chars = QJL_BGSysLoadArcVCGRDynamic(arc, files.chars, layer, 0, FALSE, heap);
    const u32 screen = k == 3 && s == 0 ? (u32)KIND_SOLID_SCREEN : files.screen;
    // Comes after the characters because the screen needs their offset, held in the low half of
    // chars.
    QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, b->chars & 0xFFFF, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  // Rows 21 to 23 take the bottom palette and rows 0 to 20 the top one. Both edits change the
  // screen buffer, so they come before the load is queued.
  QJL_BGSysSetScrPaletteNo(layer, 0, BOTTOM_ROWS_FROM, 32, SCREEN_ROWS - BOTTOM_ROWS_FROM, bottomPalette);
  QJL_BGSysSetScrPaletteNo(layer, 0, 0, 32, BOTTOM_ROWS_FROM, topPalette);
  QJL_BGSysQueueScrLoad(layer);
  b->wait = VOSKZUV_DETAIL_SCROLL_WAIT;
  return b;
}

void VoskzuvDetailBackground_Free(VoskzuvDetailBackground *b) {
  if (!b) return;
  // The characters are freed from the layer stored at creation, and a value of 0 is skipped there.
  VoskzuvDetail_FreeBG(b->layer, b->chars);
  QJL_HeapFree(b);
}

// The move takes a frame of its own, so the period is the wait plus one: a wait of 4 moves the
// pattern every fifth call.
void VoskzuvDetailBackground_Update(VoskzuvDetailBackground *b) {
  if (b->wait > 0) {
    b->wait--;
    return;
  }
  QJL_BGSysMoveBGReq(b->layer, SCROLL_ADD_X, 1);
  b->wait = VOSKZUV_DETAIL_SCROLL_WAIT;
}

u32 VoskzuvDetail_LoadBG(BOOL reuseChars, HeapID heap, u32 layer, u32 paletteCount, u32 paletteNumber, u32 sourceRow,
                         u32 archive, u32 paletteMember, u32 charMember, u32 screenMember, u32 charArea) {
  // Returns the character area for a later FreeBG. If the archive cannot be opened, the caller's
  // value comes back unchanged, so an area it already owns is not lost.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(archive, heap);
  if (!arc) return charArea;
  // With reuseChars the palette and characters of an earlier call stay in place, and charArea must
  // be the value that call returned.
  if (!reuseChars) {
    QJL_G2DIOLoadArcVCLR(arc, paletteMember, PaletteTypeOf(layer), sourceRow * 32, paletteNumber * 32,
                         paletteCount * 32, heap);
    charArea = QJL_BGSysLoadArcVCGRDynamic(arc, charMember, layer, 0, FALSE, heap);
  }
  QJL_G2DIOLoadVSCRSync(arc, screenMember, layer, 0, charArea & 0xFFFF, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  // Puts all 32 x 24 cells on one palette row, whatever the screen file named, and must come
  // before the queued load to be part of it.
  QJL_BGSysSetScrPaletteNo(layer, 0, 0, 32, SCREEN_ROWS, paletteNumber);
  QJL_BGSysQueueScrLoad(layer);
  return charArea;
}

// The area packs the offset in the low 16 bits and the size in the high 16: 0x08000040 is 0x800
// bytes at offset 0x40. Zero means nothing was loaded.
void VoskzuvDetail_FreeBG(u32 layer, u32 charArea) {
  if (charArea) QJL_BGSysFreeCharMemory(layer, charArea & 0xFFFF, charArea >> 16);
}

} // namespace QZ_NS
