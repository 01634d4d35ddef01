// The hall-of-fame demo's process, its sequence of two parts and the
// services that sequence uses: VRAM, layers, 3D on one or both screens,
// particles, the parading creature sprite, sound and texts.
#include "m2/hall_of_fame_demo.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "gx/g3.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_game_clear.h"
#include "m2/g2d_io.h"
#include "m2/g3d_dual.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/math.h"
#include "m2/vosk_voice.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"

namespace QZ_NS {

// The two parts' VRAM banks, the display modes and the rotating layers'
// header; the sound preload; the creature sprite's camera, its scale and
// the lights; the type particles by type. All from the ROM.
QZ_MACHDATA static QJL_BGSysVRAMBanks sHallOfFameDemoVramConfig1st = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoVramConfig1st", sHallOfFameDemoVramConfig1st, "s32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sHallOfFameDemoVramConfig2nd = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoVramConfig2nd", sHallOfFameDemoVramConfig2nd, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sHallOfFameDemoLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoLCDConfig", sHallOfFameDemoLCDConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sHallOfFameDemoBgHeader = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoBgHeader", sHallOfFameDemoBgHeader,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u16 sHallOfFameDemoPreloadSE[1] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoPreloadSE", sHallOfFameDemoPreloadSE, "u16")
QZ_MACHDATA static VEC_Vec sHallOfFameDemoCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoCameraPos", sHallOfFameDemoCameraPos, "s32")
QZ_MACHDATA static VEC_Vec sHallOfFameDemoCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoCameraTarget", sHallOfFameDemoCameraTarget, "s32")
QZ_MACHDATA static VEC_Vec sHallOfFameDemoCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoCameraUp", sHallOfFameDemoCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sHallOfFameDemoMcssScale = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoMcssScale", sHallOfFameDemoMcssScale, "s32")
QZ_MACHDATA static QJL_G3DLightData sHallOfFameDemoLights[G3D_LIGHTS] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoLights", sHallOfFameDemoLights, "s16*3,u16")
QZ_MACHDATA static u32 sHallOfFameDemoTypeParticles[HOF_DEMO_TYPES] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_main_sHallOfFameDemoTypeParticles", sHallOfFameDemoTypeParticles, "u32")

namespace {
enum : u32 {
  HEAP_PARENT = 1,
  ARCHIVE = 213,
  NAME_PARTICLES = 51,
  BG_PALETTE = 1,
  BG_CHARS = 22,
  BG_SCREEN = 28,
  MESSAGES = 2,
  MSG_FILE = 34,
  FONT_FILE = 23,
  MUSIC = 1015,
  SPECIES_RECORDED_CRY = 441,
  PARAM_SPECIES = 5,
  PARAM_EGG = 76,
  PARAM_FORM = 111,
  PARAM_TYPE = 174,
  MAIN_LAYER_3 = 3,
  SUB_LAYER_3 = 7,
  PLANE_ALL = 0x1F,
  SE_JOLT = 1402,
  SE_START_1ST = 1946,
  SE_RISE = 1947,
  SE_MEMBER = 1945,
  SE_START_2ND = 1948,
  SE_PLATES = 1949,
  KEYS_AB = 0x03,
  // An ordinary fade takes 6 steps. Leaving takes 188 steps for the picture and 220 frames for the
  // music, so HallOfFameDemoSeq_Main2nd has to wait for both to end.
  WIPE_STEPS = 6,
  LEAVE_WIPE_STEPS = 188,
  LEAVE_MUSIC_FRAMES = 220,
  EXT_PALETTE_OFFSET = 0x6000,
  CAMERA_VALUE = 8192,
};
enum : s32 { BRIGHTNESS_BLACK = -16 };
const HeapID kHeap = (HeapID)HOF_DEMO_HEAP;
const HeapID kTail = (HeapID)((u32)HOF_DEMO_HEAP | (u32)HEAPID_TAIL);

// Each jolt's random offset, -4 to 3.
s16 ShakeOffset() { return (s16)((s32)QJL_RandomLC(8) - 4); }

// Turns off the planes of both screens and their blending, which the first part sets and which
// would otherwise carry over.
void AllLayersOff() {
  QJL_BGSysSetBGEnabledA(PLANE_ALL, 0);
  QJL_BGSysSetBGEnabledB(PLANE_ALL, 0);
  G2_BlendNone();
  G2S_BlendNone();
}

// Master brightness runs from -16 to 16 on the hardware, and -16 is full black whatever the layers
// hold.
void Black() {
  GX_SetMasterBrightness(BRIGHTNESS_BLACK);
  GXS_SetMasterBrightness(BRIGHTNESS_BLACK);
}

// Null when the index is past the last member, which includes an empty list; callers must test for
// it.
PartyVsk *Current(const HallOfFameDemoWork *w) {
  return w->member < w->memberCount ? w->members[w->member] : nullptr;
}
} // namespace

// ---------------------------------------------------------------- screens

static void VBlank1st(QJL_TCB *, void *) {
  // The first part creates no background layers of its own, so unlike VBlank2nd this has no layer
  // update. It lets the dual-screen 3D do its work between frames.
  ClActSys_VBlank();
  QJL_G3DDual3DExecVBlank();
  // Code waiting for the vertical blank interrupt watches this flag, so the handler has to raise
  // it.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

static void VBlank2nd(QJL_TCB *, void *) {
  // Scroll and rotation requests, such as those of HallOfFameDemoSeq_RotateBg, are queued and take
  // effect through this update.
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Both parts keep their task in the same field, so one must be removed with
// HallOfFameDemoMain_ExitVBlank before the other is added.
void HallOfFameDemoMain_InitVBlank1st(HallOfFameDemoWork *w) { w->vblank = QJL_VBlankTCBAdd(VBlank1st, w, 0); }
void HallOfFameDemoMain_InitVBlank2nd(HallOfFameDemoWork *w) { w->vblank = QJL_VBlankTCBAdd(VBlank2nd, w, 0); }

void HallOfFameDemoMain_ExitVBlank(HallOfFameDemoWork *w) {
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->vblank = nullptr;
}

const QJL_BGSysVRAMBanks *HallOfFameDemoMain_GetVramConfig(u32 part) {
  return part == 0 ? &sHallOfFameDemoVramConfig1st : &sHallOfFameDemoVramConfig2nd;
}

void HallOfFameDemoMain_InitVram(u32 part) {
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(HallOfFameDemoMain_GetVramConfig(part));
}

void HallOfFameDemoMain_InitBg(void) { QJL_BGSysCreate(kHeap); }
void HallOfFameDemoMain_ExitBg(void) { QJL_BGSysFree(); }

void HallOfFameDemoMain_InitBgMode(void) {
  QJL_BGSysSetLCDConfig(&sHallOfFameDemoLCDConfig);
  // Layers 0 to 3 belong to the main screen and 4 to 7 to the sub screen, so layers 0 and 4 stand
  // for the two backdrops; colour 0 is black.
  QJL_BGSysResetStdPalette(0, 0);
  QJL_BGSysResetStdPalette(4, 0);
}

// Creates layer 3 on both screens with no rotation and normal size. The layers must exist before
// HallOfFameDemoMain_LoadBg puts characters and screen data into them.
void HallOfFameDemoMain_InitBg2nd(void) {
  MTX_Mtx22 identity;
  for (u32 layer : {(u32)MAIN_LAYER_3, (u32)SUB_LAYER_3}) {
    QJL_BGSysCreateBG(layer, &sHallOfFameDemoBgHeader, BG_MODE_EXTENDED);
    MAT2_SetScaleRot(&identity, 0, BG_SCALE_ONE, BG_SCALE_ONE, 0);
    QJL_BGSysSetBGTransform(layer, &identity, 0, 0);
    QJL_BGSysMoveBGReq(layer, 0, 160);
    // Both layers hold the same picture. Their vertical offsets are 112 - (-152) = 264 dots apart,
    // so each screen shows a different part of it.
    QJL_BGSysMoveBGReq(layer, 3, layer == MAIN_LAYER_3 ? 112 : -152);
    QJL_BGSysAdjustBGOriginReq(layer, 9, 160);
    QJL_BGSysAdjustBGOriginReq(layer, 12, 160);
    QJL_BGSysSetBGEnabled(layer, 1);
  }
  QJL_BGSysResetStdPalette(0, 0);
  QJL_BGSysResetStdPalette(4, 0);
}

void HallOfFameDemoMain_ExitBg2nd(void) {
  QJL_BGSysSetBGEnabled(MAIN_LAYER_3, 0);
  QJL_BGSysSetBGEnabled(SUB_LAYER_3, 0);
  QJL_BGSysReleaseBG(SUB_LAYER_3);
  QJL_BGSysReleaseBG(MAIN_LAYER_3);
}

// Fills both rotating layers from one archive. If the archive is missing, a line goes to stderr
// and the demo carries on without the picture.
void HallOfFameDemoMain_LoadBg(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, kTail);
  if (!arc) {
    std::fprintf(stderr, "qzport: the hall-of-fame demo's archive %u is missing\n", (unsigned)ARCHIVE);
    return;
  }
  // Extended palettes have a slot of 0x2000 bytes for each layer, so 0x6000 = 3 * 0x2000 is the
  // slot of layer 3.
  QJL_G2DIOLoadArcVCLR(arc, BG_PALETTE, G2DIO_PLTT_MAIN_BG_EXT, 0, EXT_PALETTE_OFFSET, 32, kTail);
  QJL_G2DIOLoadArcVCLR(arc, BG_PALETTE, G2DIO_PLTT_SUB_BG_EXT, 0, EXT_PALETTE_OFFSET, 32, kTail);
  for (u32 layer : {(u32)MAIN_LAYER_3, (u32)SUB_LAYER_3}) {
    QJL_BGSysLoadArcVCGRStatic(arc, BG_CHARS, layer, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, BG_SCREEN, layer, 0, 0, 0, FALSE, kTail);
  }
  QJL_ArcToolFree(arc);
}

void HallOfFameDemoMain_SetBlendAlpha(void) {
  // Lays the 3D plane over the other layers and the backdrop, which is the bit 32. The weights are
  // sixteenths, and 6 + 10 = 16 keeps the overall brightness.
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | 32, 6, 10);
  G2S_SetBlendAlpha(PLANE_BG0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | 32, 6, 10);
}

// ---------------------------------------------------------------- texts and sound

void HallOfFameDemoMain_InitMsg(HallOfFameDemoWork *w) {
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MESSAGES, MSG_FILE, kHeap);
  w->font = QJL_FontCreate(FONT_FILE, 0, FONT_STREAMED, FALSE, kHeap);
  w->words = QJL_WordSetSystemCreateDefault(kHeap);
  w->string = QJL_StrBufCreate(HOF_DEMO_STRING_CHARS, kHeap);
}

// Each pointer is tested and then cleared, so a resource that was never created is skipped and a
// second call does nothing.
void HallOfFameDemoMain_ExitMsg(HallOfFameDemoWork *w) {
  if (w->string) QJL_StrBufFree(w->string);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->font) QJL_FontFree(w->font);
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->string = nullptr;
  w->words = nullptr;
  w->font = nullptr;
  w->msg = nullptr;
}

void HallOfFameDemoMain_InitSound(HallOfFameDemoWork *w) {
  w->preload = QJL_SndBGMStack_Preload(sHallOfFameDemoPreloadSE, 1);
  QJL_SndBGMPlay(MUSIC, 0xFFFF);
}

// Unloads the preloaded sounds only; the music is stopped by HallOfFameDemoSeq_Main2nd when the
// player leaves.
void HallOfFameDemoMain_ExitSound(HallOfFameDemoWork *w) {
  if (w->preload) QJL_SndBGMStack_Unload(w->preload);
  w->preload = nullptr;
}

// ---------------------------------------------------------------- the members

void HallOfFameDemoMain_GetVoskMax(HallOfFameDemoWork *w) {
  // Packs the party's members that are not eggs at the front of the list, keeping their order. A
  // party of A, egg, B gives members A, B and a count of 2. A null party gives 0, which
  // HallOfFameDemoSeq_Main turns into an early end.
  w->memberCount = 0;
  VoskParty *party = w->param->party;
  const u32 n = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < n && w->memberCount < HOF_DEMO_MEMBERS; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (c && VoskParty_GetParam(c, PARAM_EGG, nullptr) == 0) w->members[w->memberCount++] = c;
  }
}

// Species, type and form are kept in the work for the cry and the type particles, so this must run
// before either is loaded for a new member.
void HallOfFameDemoMain_GetVoskData(HallOfFameDemoWork *w) {
  PartyVsk *c = Current(w);
  if (!c) return;
  w->species = (u16)VoskParty_GetParam(c, PARAM_SPECIES, nullptr);
  w->type = (u16)VoskParty_GetParam(c, PARAM_TYPE, nullptr);
  w->form = (u8)VoskParty_GetParam(c, PARAM_FORM, nullptr);
}

void HallOfFameDemoMain_LoadVoskVoice(HallOfFameDemoWork *w) {
  // Declared outside the branch because info may point at it until the load below has returned.
  VoskChatterInfo chatter{};
  const VoskChatterInfo *info = nullptr;
  if (w->species == SPECIES_RECORDED_CRY) {
    VoskVoice_CreateChatterInfo(&chatter);
    info = &chatter;
  }
  w->cry = VoskVoice_Load(w->species, w->form, 64, FALSE, 0, 0, FALSE, info);
}

// ---------------------------------------------------------------- 3D

static void HallOfFameDemoMain_Setup3D(void) {
  // Handed to QJL_G3DSysCreate as its setup function. The 3D picture appears on plane BG0, so that
  // plane is switched on here and given the front priority.
  QJL_BGSysSetBGEnabledA(PLANE_BG0, 1);
  G2_SetBG0Priority(0);
  G3X_SetShading(1);
  G3X_AntiAlias(0);
  G3X_AlphaTest(0, 0);
  G3X_AlphaBlend(1);
  G3X_EdgeMarking(0);
  G3X_SetFog(0, 0, 0, 0);
  // The second argument is the clear alpha: 0 makes empty parts of the 3D picture transparent, so
  // what lies behind BG0 shows through. 0x7fff is the farthest depth.
  G3X_SetClearColor(0, 0, 0x7fff, 63, 0);
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < G3D_LIGHTS; i++) QJL_G3DSysLightSet(i, &sHallOfFameDemoLights[i]);
  QJL_G3DSysSetSwapBufferParams(1, 0);
}

void HallOfFameDemoMain_Init3D(HallOfFameDemoWork *w) {
  QJL_G3DSysCreate(0, 1, 0, 1, 4096, HOF_DEMO_HEAP, HallOfFameDemoMain_Setup3D);
  w->g3dMgr = QJL_G3DMgrCreate(32, 32, kHeap);
}

void HallOfFameDemoMain_Exit3D(HallOfFameDemoWork *w) {
  if (w->g3dMgr) QJL_G3DMgrFree(w->g3dMgr);
  w->g3dMgr = nullptr;
  QJL_G3DSysFree();
}

// Draws the second part's 3D, where the parading sprite appears. The view is flushed before the
// draw, and the buffers are swapped only once drawing is done.
void HallOfFameDemoMain_Main3D(HallOfFameDemoWork *w) {
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  if (w->mcssSys) {
    MCSSSys_Update(w->mcssSys);
    MCSSSys_Draw(w->mcssSys);
  }
  QJL_G3DSysReqSwapBuffers();
}

// Chooses the slice of one tall particle scene that the given screen shows. With 4096 as 1.0,
// screen 1 covers heights -4 to 4 and the other 6 to 14. Both views are 8 units high, and the 2
// units between them stand for the space between the screens.
void HallOfFameDemoMain_SetParticleCamera(HallOfFameDemoWork *, Particle *system, BOOL screen1) {
  if (!system) return;
  const QJL_G3DProjection p = {QJL_G3D_PRJ_ORTHO, screen1 ? 0x4000 : 0xE000, screen1 ? -0x4000 : 0x6000, -21832,
                               21832, 0, 0x400000, 0};
  // The camera changes every frame and a new one is made from the heap, so the old one has to be
  // freed first.
  Particle_FreeCamera(system);
  Particle_SetCamera(system, &p, CAMERA_VALUE, nullptr, nullptr, nullptr, kHeap);
}

// Draws a single screen per call. The dual 3D system says whose turn it is, both particle systems
// get the camera for that screen, and the flag raised at the end tells the blank handler that a
// picture is ready.
void HallOfFameDemoMain_MainDouble3D(HallOfFameDemoWork *w) {
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  const BOOL screen1 = QJL_G3DDual3DGetRenderDisp() == 1;
  HallOfFameDemoMain_SetParticleCamera(w, w->typeParticle, screen1);
  HallOfFameDemoMain_SetParticleCamera(w, w->nameParticle, screen1);
  Particle_DrawAndUpdateAll();
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DDual3DRaiseNeedRenderFlag();
}

void HallOfFameDemoMain_InitDouble3D(void) { QJL_G3DDual3DInit(kHeap); }
void HallOfFameDemoMain_ExitDouble3D(void) { QJL_G3DDual3DFree(); }

// ---------------------------------------------------------------- particles

void HallOfFameDemoMain_InitParticle(void) { Particle_Init(kHeap); }
// Called after the members' systems have been deleted in step 16 and before the heap goes in
// HallOfFameDemo_Exit.
void HallOfFameDemoMain_ExitParticle(void) { Particle_Free(); }

// Builds a particle system in memory owned by the work and reports how many emitters its resource
// has. A missing resource leaves that count at 0, so StartEmitter refuses every emitter and the
// scene plays without particles. A null result is accepted by the callers too.
static Particle *CreateParticles(u8 *area, u32 file, u16 *emitters) {
  *emitters = 0;
  // The same area serves one member after another, so the last member's data is cleared out first.
  std::memset(area, 0, HOF_DEMO_PARTICLE_WORK);
  Particle *system = Particle_CreateSystem(area, HOF_DEMO_PARTICLE_WORK, TRUE, kHeap);
  if (!system) return nullptr;
  if (void *resource = Particle_ReadResource(ARCHIVE, file, kHeap)) {
    *emitters = Particle_GetResourceEmitterCount(resource);
    Particle_SetResource(system, resource, 1, nullptr);
  } else {
    std::fprintf(stderr, "qzport: hall-of-fame particles %u/%u missing: none shown\n", (unsigned)ARCHIVE,
                 (unsigned)file);
  }
  return system;
}

static void StartEmitter(Particle *system, u16 emitters, u32 emitter) {
  // A resource with fewer emitters than the scene asks for shows what it has.
  if (!system || emitter >= emitters) return;
  const VEC_Vec origin = {0, 0, 0};
  Particle_CreateEmitter(system, emitter, &origin);
}

void HallOfFameDemoMain_CreateTypeParticle(HallOfFameDemoWork *w) {
  // The type indexes the particle table, so a value outside it falls back to entry 0.
  const u32 type = w->type < HOF_DEMO_TYPES ? w->type : 0;
  w->typeParticle = CreateParticles(w->typeWork, sHallOfFameDemoTypeParticles[type], &w->typeEmitters);
}

// Must come before the next HallOfFameDemoMain_CreateTypeParticle, since both systems would
// otherwise share typeWork. Step 16 does this ahead of the return to step 3.
void HallOfFameDemoMain_DeleteTypeParticle(HallOfFameDemoWork *w) {
  if (w->typeParticle) Particle_DeleteSystem(w->typeParticle);
  w->typeParticle = nullptr;
}

void HallOfFameDemoMain_SetTypeParticle(HallOfFameDemoWork *w, u32 emitter) {
  StartEmitter(w->typeParticle, w->typeEmitters, emitter);
}

void HallOfFameDemoMain_CreateNameParticle(HallOfFameDemoWork *w) {
  w->nameParticle = CreateParticles(w->nameWork, NAME_PARTICLES, &w->nameEmitters);
}

void HallOfFameDemoMain_DeleteNameParticle(HallOfFameDemoWork *w) {
  if (w->nameParticle) Particle_DeleteSystem(w->nameParticle);
  w->nameParticle = nullptr;
}

void HallOfFameDemoMain_SetNameParticle(HallOfFameDemoWork *w, u32 emitter) {
  StartEmitter(w->nameParticle, w->nameEmitters, emitter);
}

// ---------------------------------------------------------------- the parading creature

void HallOfFameDemoMain_InitMcss(HallOfFameDemoWork *w) {
  w->mcssSys = MCSSSys_Create(1, kHeap);
  MCSSSys_SetTexBase(w->mcssSys, 0);
  MCSSSys_EnableOrtho(w->mcssSys);
  // In units of 4096 the view reaches 96 up and down and 128 left and right, which is 192 by 256.
  // One unit is therefore one dot on the screen, and HallOfFameDemoMain_MoveMcss depends on that.
  w->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 0x60000, -0x60000, -0x80000, 0x80000, 4096, 0x400000, 0,
                                  &sHallOfFameDemoCameraPos, &sHallOfFameDemoCameraUp, &sHallOfFameDemoCameraTarget,
                                  kHeap);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
}

void HallOfFameDemoMain_DelMcss(HallOfFameDemoWork *w) {
  if (w->mcss) MCSSSys_Remove(w->mcssSys, w->mcss);
  w->mcss = nullptr;
}

// The sprite is removed while its system still exists; then the camera and the system follow.
void HallOfFameDemoMain_ExitMcss(HallOfFameDemoWork *w) {
  HallOfFameDemoMain_DelMcss(w);
  if (w->camera) QJL_G3DCameraFree(w->camera);
  w->camera = nullptr;
  if (w->mcssSys) MCSSSys_Free(w->mcssSys);
  w->mcssSys = nullptr;
}

// Adds the current member's sprite, paused. Any failure leaves w->mcss null, and the functions
// that move, remove or animate the sprite then pass over it, so the parade keeps its timing.
void HallOfFameDemoMain_AddMcss(HallOfFameDemoWork *w) {
  PartyVsk *c = Current(w);
  if (!w->mcssSys || !c) return;
  MCSSLoadInfo info;
  std::memset(&info, 0, sizeof info);
  SetupVoskelLoaderByPartyVsk(c, &info, 2);
  // 0xB0000 / 4096 = 176, outside the right edge at 128. Step 9 moves the sprite 20 * 8 = 160 dots
  // to x = 16, and step 11 moves it 24 * 8 = 192 more to -176, beyond the left edge.
  w->mcss = MCSSSys_Add(w->mcssSys, 0xB0000, -0x30000, 0, &info);
  if (!w->mcss) return;
  MCSS_SetScale(w->mcss, &sHallOfFameDemoMcssScale);
  MCSS_PauseAnimation(w->mcss);
}

void HallOfFameDemoMain_MoveMcss(HallOfFameDemoWork *w, s32 dx) {
  if (!w->mcss) return;
  VEC_Vec p;
  MCSS_GetPosition(w->mcss, &p);
  p.x += dx * 4096;  // pixels are whole units
  MCSS_SetPosition(w->mcss, &p);
}

// Runs when the sprite's animation ends. It holds the sprite there and sets the flag that step 11
// of the second part waits for.
static void McssAnimationEnded(uintptr_t param, u32) {
  HallOfFameDemoWork *w = (HallOfFameDemoWork *)param;
  if (w->mcss) MCSS_PauseAnimation(w->mcss);
  w->animEnded = 1;
}

void HallOfFameDemoMain_SetMcssCallBack(HallOfFameDemoWork *w) {
  // The previous member left this flag set, so it is cleared before the callback is installed;
  // otherwise step 11 would not wait.
  w->animEnded = 0;
  if (w->mcss) MCSS_SetAnimationEndCallback(w->mcss, (uintptr_t)w, McssAnimationEnded);
}

// ---------------------------------------------------------------- the sequence's helpers

u32 HallOfFameDemoSeq_SetWait(HallOfFameDemoWork *w, u32 frames) {
  // Waits and then returns to the state that is current now, so a caller must raise step first or
  // the same step would run again. The counter is the one the steps count with; the wait leaves it
  // at 0, which they rely on.
  w->counter = frames;
  w->nextState = w->state;
  return HOF_SEQ_WAIT;
}

// Starts the wipe and returns the state that polls it. The caller must pass that return value on,
// and next is where the sequence resumes.
u32 HallOfFameDemoSeq_SetFadeIn(HallOfFameDemoWork *w, u32 next) {
  QJL_WipeSet(0, 1, 1, 0, WIPE_STEPS, 1, kHeap);
  w->nextState = next;
  return HOF_SEQ_WIPE;
}

u32 HallOfFameDemoSeq_SetFadeOut(HallOfFameDemoWork *w, u32 next, s32 steps) {
  QJL_WipeSet(0, 0, 0, 0, steps, 1, kHeap);
  w->nextState = next;
  return HOF_SEQ_WIPE;
}

void HallOfFameDemoSeq_InitShake(HallOfFameDemoWork *w) {
  // All offsets are drawn in advance, one pair per frame of the jolt, and the step goes back to
  // the first pair.
  w->shakeStep = 0;
  for (u32 i = 0; i < HOF_DEMO_SHAKES; i++) {
    w->shakeDx[i] = ShakeOffset();
    w->shakeDy[i] = ShakeOffset();
  }
}

// Returns TRUE while the jolt goes on. Offsets are added to the saved base and not to the last
// position: a base x of 168 with offset -4 gives 164, and the next frame starts from 168 again.
// The last call puts the object back exactly on its base.
BOOL HallOfFameDemoSeq_Shake(HallOfFameDemoWork *w, u32 object) {
  if (w->shakeStep >= HOF_DEMO_SHAKES) {
    HallOfFameDemoObj_SetPos(w, object, w->shakeX, w->shakeY);
    return FALSE;
  }
  HallOfFameDemoObj_SetPos(w, object, (s16)(w->shakeX + w->shakeDx[w->shakeStep]),
                           (s16)(w->shakeY + w->shakeDy[w->shakeStep]));
  w->shakeStep++;
  return TRUE;
}

void HallOfFameDemoSeq_RotateBg(HallOfFameDemoWork *) {
  // Both layers turn by the same amount each frame, so the two halves of the picture stay in line.
  QJL_BGSysRotateBGReq(MAIN_LAYER_3, 1, 1);
  QJL_BGSysRotateBGReq(SUB_LAYER_3, 1, 1);
}

// A jolt: its sound, fresh offsets and the object's place as the base.
static void Jolt(HallOfFameDemoWork *w, u32 object) {
  // The base is read when the object has just arrived. There is one set of shake fields, so a jolt
  // must not start while another is still running; the steps check for that. Raising step moves on
  // to the step that plays the shake.
  QJL_SndSEPlay(SE_JOLT);
  HallOfFameDemoSeq_InitShake(w);
  HallOfFameDemoObj_GetPos(w, object, &w->shakeX, &w->shakeY);
  w->step++;
}

// Moves a plate and the text that rides on it.
static void MovePlate(HallOfFameDemoWork *w, u32 object, s16 dx) {
  HallOfFameDemoObj_Move(w, object, dx, 0);
  HallOfFameDemoObj_MoveFontOam(w);
}

// Moves an object by dx a frame until it stands at x; true once it does. An
// object that failed to load counts as there, so the scene goes on without it.
static BOOL MoveTo(HallOfFameDemoWork *w, u32 object, s16 dx, s16 x, BOOL plate) {
  if (!w->objects[object]) return TRUE;
  s16 now = 0, y = 0;
  HallOfFameDemoObj_GetPos(w, object, &now, &y);
  // An object already at or past x is not moved. The test allows for steps that do not land
  // exactly: going right by 16 from 160 gives 176, which counts as there for x = 168.
  if (dx > 0 ? now >= x : now <= x) return TRUE;
  if (plate) MovePlate(w, object, dx);
  else HallOfFameDemoObj_Move(w, object, dx, 0);
  HallOfFameDemoObj_GetPos(w, object, &now, &y);
  return dx > 0 ? now >= x : now <= x;
}

// ---------------------------------------------------------------- the states

static u32 HallOfFameDemoSeq_Init(HallOfFameDemoWork *w) {
  // Both screens are blacked out before anything is loaded. The members are counted here because
  // HallOfFameDemoSeq_Main looks at the count before it lets the next state run.
  AllLayersOff();
  Black();
  HallOfFameDemoMain_InitBg();
  HallOfFameDemoMain_InitMsg(w);
  HallOfFameDemoMain_InitSound(w);
  HallOfFameDemoMain_GetVoskMax(w);
  return HOF_SEQ_INIT_1ST;
}

// Undoes HallOfFameDemoSeq_Init in reverse, and is also where a demo with no members goes
// directly.
static u32 HallOfFameDemoSeq_Release(HallOfFameDemoWork *w) {
  HallOfFameDemoMain_ExitSound(w);
  HallOfFameDemoMain_ExitMsg(w);
  HallOfFameDemoMain_ExitBg();
  Black();
  AllLayersOff();
  return HOF_SEQ_END;
}

// Shared by both parts: stays in this state until the wipe ends, then goes to the state saved in
// nextState.
static u32 HallOfFameDemoSeq_Wipe(HallOfFameDemoWork *w) {
  return QJL_WipeIsFinished() == 1 ? w->nextState : (u32)HOF_SEQ_WIPE;
}

static u32 HallOfFameDemoSeq_Wait(HallOfFameDemoWork *w) {
  // The zero test comes first, so a count of 32 takes 32 calls to run down and one more to leave.
  if (w->counter == 0) return w->nextState;
  w->counter--;
  return HOF_SEQ_WAIT;
}

// Builds the first part from the bottom up: video memory, 3D, particles, then the objects. The
// blank handler is added after the systems it calls, and part is set last so that drawing starts
// only when everything is there.
static u32 HallOfFameDemoSeq_Init1st(HallOfFameDemoWork *w) {
  HallOfFameDemoMain_InitVram(0);
  HallOfFameDemoMain_InitBgMode();
  HallOfFameDemoMain_Init3D(w);
  HallOfFameDemoMain_InitParticle();
  HallOfFameDemoMain_InitDouble3D();
  HallOfFameDemoObj_Init(w, 0);
  HallOfFameDemoObj_Init1st(w);
  HallOfFameDemoMain_SetBlendAlpha();
  HallOfFameDemoMain_InitVBlank1st(w);
  w->part = 1;
  return HOF_SEQ_MAIN_1ST;
}

// Steps that end with a wait or a fade come back here through it.
static u32 Next(HallOfFameDemoWork *w) {
  w->step++;
  return HOF_SEQ_MAIN_1ST;
}

// Presents the members one at a time. Steps 0 to 2 play once as an opening; steps 3 to 16 run for
// each member, from loading and sliding in, through the cry, to sliding out and the fade.
static u32 HallOfFameDemoSeq_Main1st(HallOfFameDemoWork *w) {
  w->state = HOF_SEQ_MAIN_1ST;
  switch (w->step) {
  case 0:
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 32);
  case 1:
    QJL_SndSEPlay(SE_START_1ST);
    return Next(w);
  case 2:
    if (++w->counter < 48) break;
    // The counter is shared by the steps and the waits, so each step that uses it hands it back at
    // 0.
    w->counter = 0;
    QJL_SndSEPlay(SE_RISE);
    return Next(w);
  case 3:
    if (QJL_SndIsPlaying(SE_RISE)) break;
    QJL_SndSEPlay(SE_MEMBER);
    // The data must be read before the four loads below, which take the species, form and type
    // from the work.
    HallOfFameDemoMain_GetVoskData(w);
    HallOfFameDemoMain_LoadVoskVoice(w);
    HallOfFameDemoMain_CreateTypeParticle(w);
    HallOfFameDemoMain_CreateNameParticle(w);
    HallOfFameDemoObj_AddVosk(w);
    HallOfFameDemoObj_PrintVoskInfo(w);
    HallOfFameDemoObj_LoadTypePalette(w);
    w->step++;
    return HallOfFameDemoSeq_SetFadeIn(w, HOF_SEQ_MAIN_1ST);
  case 4:
    HallOfFameDemoObj_Move(w, HOF_OBJ_VOSK_BACK, -16, 0);
    // This slide is timed by frames and not by position: 22 frames of 16 dots make 352 dots.
    if (++w->counter < 22) break;
    w->counter = 0;
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 8);
  case 5:
    HallOfFameDemoMain_SetTypeParticle(w, 0);
    HallOfFameDemoMain_SetTypeParticle(w, 1);
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 8);
  case 6:
    // The emitter is started once, then step is raised and control falls into step 7, which
    // repeats until the plate has arrived. Steps 8 and 9 work the same way.
    HallOfFameDemoMain_SetNameParticle(w, 1);
    w->step++;
    [[fallthrough]];
  case 7:
    if (MoveTo(w, HOF_OBJ_PLATE_TITLE, 16, 168, TRUE)) Jolt(w, HOF_OBJ_PLATE_TITLE);
    break;
  case 8:
    HallOfFameDemoMain_SetNameParticle(w, 0);
    w->step++;
    [[fallthrough]];
  case 9: {
    // One plate shakes while the next slides in. The result is kept because the next jolt
    // overwrites the shake fields, so it has to wait for both the arrival and the end of this
    // shake.
    const BOOL shaking = HallOfFameDemoSeq_Shake(w, HOF_OBJ_PLATE_TITLE);
    // The text does not follow the plate by itself, so it is moved after each shake.
    HallOfFameDemoObj_MoveFontOam(w);
    if (MoveTo(w, HOF_OBJ_PLATE_NAME, -16, 88, TRUE) && !shaking) Jolt(w, HOF_OBJ_PLATE_NAME);
    break;
  }
  case 10: {
    const BOOL shaking = HallOfFameDemoSeq_Shake(w, HOF_OBJ_PLATE_NAME);
    HallOfFameDemoObj_MoveFontOam(w);
    if (MoveTo(w, HOF_OBJ_VOSK_FRONT, 16, 48, FALSE) && !shaking) Jolt(w, HOF_OBJ_VOSK_FRONT);
    break;
  }
  case 11:
    // The cry and the flash hold back until the last jolt has settled.
    if (HallOfFameDemoSeq_Shake(w, HOF_OBJ_VOSK_FRONT)) break;
    VoskVoice_StartPlayback(w->cry);
    HallOfFameDemoObj_SetVisible(w, HOF_OBJ_FLASH, TRUE);
    HallOfFameDemoObj_SetAnime(w, HOF_OBJ_FLASH, 6);
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 128);
  case 12:
    // Goes on only when both the cry and the flash are over, whichever takes longer.
    if (VoskVoice_IsPlaying(w->cry) || HallOfFameDemoObj_IsAnimating(w, HOF_OBJ_FLASH)) break;
    return Next(w);
  case 13:
    if (MoveTo(w, HOF_OBJ_VOSK_FRONT, -16, -48, FALSE)) return Next(w);
    break;
  case 14:
    if (MoveTo(w, HOF_OBJ_PLATE_NAME, 16, 264, TRUE)) return Next(w);
    break;
  case 15:
    // From 168 to -8 is 176 dots, or 11 frames of 16.
    if (!MoveTo(w, HOF_OBJ_PLATE_TITLE, -16, -8, TRUE)) break;
    w->step++;
    return HallOfFameDemoSeq_SetFadeOut(w, HOF_SEQ_MAIN_1ST, WIPE_STEPS);
  case 16:
    HallOfFameDemoMain_DeleteTypeParticle(w);
    HallOfFameDemoMain_DeleteNameParticle(w);
    w->member++;
    if (w->member >= w->memberCount) {
      // The second part counts with the same member and step fields, so both go back to 0 before
      // it starts.
      w->member = 0;
      w->step = 0;
      return HOF_SEQ_EXIT_1ST;
    }
    // Returns to step 3 and not 0, so the opening wait and sounds are not repeated.
    w->step = 3;
    break;
  default:
    w->step = 16;
    break;
  }
  return HOF_SEQ_MAIN_1ST;
}

static u32 HallOfFameDemoSeq_Exit1st(HallOfFameDemoWork *w) {
  // The blank handler calls into the systems freed below, so it has to be removed first. Setting
  // part to 0 at the end keeps HallOfFameDemoSeq_Main from drawing with them in this same frame.
  HallOfFameDemoMain_ExitVBlank(w);
  G2_BlendNone();
  G2S_BlendNone();
  HallOfFameDemoObj_Exit1st(w);
  HallOfFameDemoObj_Exit(w);
  HallOfFameDemoMain_ExitDouble3D();
  HallOfFameDemoMain_ExitParticle();
  HallOfFameDemoMain_Exit3D(w);
  w->part = 0;
  return HOF_SEQ_INIT_2ND;
}

static u32 HallOfFameDemoSeq_Init2nd(HallOfFameDemoWork *w) {
  QJL_BGSysSetDisplayLayout(0);
  HallOfFameDemoMain_InitVram(1);
  HallOfFameDemoMain_InitBgMode();
  // The layers are created first because the load on the next line writes into them.
  HallOfFameDemoMain_InitBg2nd();
  HallOfFameDemoMain_LoadBg();
  HallOfFameDemoMain_Init3D(w);
  HallOfFameDemoMain_InitMcss(w);
  HallOfFameDemoObj_Init(w, 1);
  HallOfFameDemoObj_Init2nd(w);
  HallOfFameDemoMain_InitVBlank2nd(w);
  w->part = 2;
  // part is already 2, so the scene is drawn and moves while the wipe uncovers it.
  return HallOfFameDemoSeq_SetFadeIn(w, HOF_SEQ_MAIN_2ND);
}

static u32 Next2nd(HallOfFameDemoWork *w) {
  w->step++;
  return HOF_SEQ_MAIN_2ND;
}

// Steps 0 to 7 bring in the trainer, the plates and the texts once. Steps 8 to 11 then parade the
// members in an endless loop, which only HallOfFameDemoSeq_Main2nd can end.
static u32 Main2ndStep(HallOfFameDemoWork *w) {
  switch (w->step) {
  case 0:
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 32);
  case 1:
    QJL_SndSEPlay(SE_START_2ND);
    return Next2nd(w);
  case 2:
    HallOfFameDemoObj_Move(w, HOF_OBJ_TRAINER_MAIN, 0, 8);
    HallOfFameDemoObj_Move(w, HOF_OBJ_TRAINER_SUB, 0, 8);
    // 51 frames of 8 dots bring both trainer objects 408 dots down.
    if (++w->counter < 51) break;
    w->counter = 0;
    QJL_SndSEPlay(SE_JOLT);
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 32);
  case 3:
    for (u32 o : {(u32)HOF_OBJ_PLATE_UPPER, (u32)HOF_OBJ_PLATE_LOWER}) {
      HallOfFameDemoObj_SetVisible(w, o, TRUE);
      HallOfFameDemoObj_SetAnime(w, o, 2);
    }
    return Next2nd(w);
  case 4:
    // Both plates started the same animation number in step 3, and the upper one is taken as the
    // sign for the two.
    if (HallOfFameDemoObj_IsAnimating(w, HOF_OBJ_PLATE_UPPER)) break;
    QJL_SndSEPlay(SE_PLATES);
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 16);
  case 5:
    HallOfFameDemoObj_SetFontOamVisible(w, 3, TRUE);
    w->step++;
    return HallOfFameDemoSeq_SetWait(w, 32);
  case 6:
    HallOfFameDemoObj_SetFontOamVisible(w, 2, TRUE);
    return Next2nd(w);
  case 7:
    if (++w->counter < 300) break;
    w->counter = 0;
    return Next2nd(w);
  case 8:
    // The parade's first appearance waits longer than those after it.
    if (++w->counter < (w->paraded ? 128u : 256u)) break;
    w->counter = 0;
    HallOfFameDemoMain_AddMcss(w);
    w->paraded = 1;
    return Next2nd(w);
  case 9:
    HallOfFameDemoMain_MoveMcss(w, -8);
    if (++w->counter < 20) break;
    w->counter = 0;
    if (w->mcss) MCSS_ResumeAnimation(w->mcss);
    return Next2nd(w);
  case 10:
    if (++w->counter < 128) break;
    w->counter = 0;
    HallOfFameDemoMain_SetMcssCallBack(w);
    return Next2nd(w);
  case 11:
    // A sprite that never loaded has no animation to end.
    if (!w->animEnded && w->mcss) break;
    HallOfFameDemoMain_MoveMcss(w, -8);
    if (++w->counter < 24) break;
    w->counter = 0;
    HallOfFameDemoMain_DelMcss(w);
    // Wraps to the first member after the last: with 6 members, 4 leads to 5 and 5 leads to 0. A
    // list of one stays at 0.
    w->member = (u8)(w->member + 1 < w->memberCount ? w->member + 1 : 0);
    w->step = 8;
    break;
  default:
    w->step = 8;
    break;
  }
  return HOF_SEQ_MAIN_2ND;
}

static u32 HallOfFameDemoSeq_Main2nd(HallOfFameDemoWork *w) {
  w->state = HOF_SEQ_MAIN_2ND;
  // The wipe also counts as finished before the player leaves, because the fade in is long over,
  // so leaving has to be tested with it. The music fade is the longer of the two, and both must
  // end before teardown.
  if (w->leaving && QJL_WipeIsFinished() && !QJL_SndBGMIsFading()) {
    QJL_SndBGMStopImmediate();
    return HOF_SEQ_EXIT_2ND;
  }
  const u32 next = Main2ndStep(w);
  if (w->step > 5) HallOfFameDemoObj_MainConfetti(w);
  // Input counts only from step 8, when the parade has begun. Those steps use no wait state, so
  // this test runs every frame, and leaving keeps a second press from restarting the fades.
  if (w->step > 7 && !w->leaving && ((GCTX_HIDGetPressedKeys() & KEYS_AB) || QJL_HIDIsTouchPressed())) {
    w->leaving = 1;
    QJL_SndBGMFadeOut(LEAVE_MUSIC_FRAMES);
    QJL_WipeSet(0, 0, 0, 0, LEAVE_WIPE_STEPS, 1, kHeap);
  }
  return next;
}

static u32 HallOfFameDemoSeq_Exit2nd(HallOfFameDemoWork *w) {
  // As in the first part, the handler goes first, then the objects, layers, sprite and 3D that it
  // and the drawing use.
  HallOfFameDemoMain_ExitVBlank(w);
  HallOfFameDemoObj_Exit2nd(w);
  HallOfFameDemoObj_Exit(w);
  HallOfFameDemoMain_ExitBg2nd();
  HallOfFameDemoMain_ExitMcss(w);
  HallOfFameDemoMain_Exit3D(w);
  w->part = 0;
  return HOF_SEQ_RELEASE;
}

typedef u32 (*HallOfFameDemoSeqFunc)(HallOfFameDemoWork *work);
// Indexed by the state number, so the order here must match the HOF_SEQ_ values, and a new state
// needs its entry at the same place.
QZ_MACHDATA static HallOfFameDemoSeqFunc sHallOfFameDemoSeqFunctions[HOF_SEQ_END] = {
    HallOfFameDemoSeq_Init,     HallOfFameDemoSeq_Release, HallOfFameDemoSeq_Wipe,     HallOfFameDemoSeq_Wait,
    HallOfFameDemoSeq_Init1st,  HallOfFameDemoSeq_Main1st, HallOfFameDemoSeq_Exit1st,  HallOfFameDemoSeq_Init2nd,
    HallOfFameDemoSeq_Main2nd,  HallOfFameDemoSeq_Exit2nd};

BOOL HallOfFameDemoSeq_Main(HallOfFameDemoWork *w) {
  // A party of eggs alone has no one to present: the demo fades out and ends.
  if (w->state == HOF_SEQ_INIT_1ST && w->memberCount == 0) w->state = HOF_SEQ_RELEASE;
  // Each state returns the next one, and a number outside the table ends the demo instead of being
  // used as an index.
  w->state = w->state < HOF_SEQ_END ? sHallOfFameDemoSeqFunctions[w->state](w) : (u32)HOF_SEQ_END;
  if (w->state == HOF_SEQ_END) return FALSE;
  // part is tested after the state has run, so the frame that builds a part already draws it and
  // the frame that frees it does not. Waits and wipes leave part alone, which keeps objects and
  // particles moving through them.
  if (w->part == 1) {
    HallOfFameDemoObj_Main1st(w);
    HallOfFameDemoMain_MainDouble3D(w);
  } else if (w->part == 2) {
    HallOfFameDemoObj_Main2nd(w);
    HallOfFameDemoMain_Main3D(w);
    HallOfFameDemoSeq_RotateBg(w);
  }
  return TRUE;
}

// ---------------------------------------------------------------- the process

int HallOfFameDemo_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(HEAP_PARENT, HOF_DEMO_HEAP, HOF_DEMO_HEAP_SIZE);
  HallOfFameDemoWork *w = (HallOfFameDemoWork *)QJL_ProcInitSubsystem(proc, sizeof(HallOfFameDemoWork), kHeap);
  // Zero is a real starting point here: state 0 is the first table entry, HallOfFameDemoSeq_Init,
  // and step, member and part also begin at 0.
  std::memset(w, 0, sizeof *w);
  w->param = (HallOfFameParam *)param;
  DideDovuvi_RecordActivity(1);
  return 1;
}

// HallOfFameDemoSeq_Main returns TRUE while there is more to do, but the process ends on 1, so the
// result is turned round.
int HallOfFameDemo_Main(QJL_Proc *, int *, void *, void *data) {
  return HallOfFameDemoSeq_Main((HallOfFameDemoWork *)data) ? 0 : 1;
}

// The work lies inside the demo's heap, so it is released before the heap is deleted.
int HallOfFameDemo_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HOF_DEMO_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS = {HallOfFameDemo_Init, HallOfFameDemo_Main,
                                                                HallOfFameDemo_Exit};

} // namespace QZ_NS
