// The opening's city in 3D: three sets of models over one texture file
// each, loaded a few files a frame behind short black cuts, and one camera
// flying through them with fog over the middle set.
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_res.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/easy3d.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/resource_collection.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/title.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Keeps one city set in memory at a time and draws it while the opening's frame number drives the
// camera. OpeningScene2 holds the texture file, model slots, load step and camera the functions
// share. Textures are loaded before the models bound to them, and a set must be freed before the
// next is loaded, since slots are appended and pointers overwritten. At frames 1191 and 1401 the
// set switch has to come before the camera update: loading builds a new camera on target 0, which
// the update then aims at the new set.
enum : u32 {
  CITY_SETS = 3,
  CITY_SLOTS = 6,
  CITY_DISTANCE = 2731713,
  FOV_NARROW = 1473,
  FOV_WIDE = 2433,
  FOV_LIMIT = 16384,
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_BD = 32,
  FOG_ENTRIES = 32,
};

}  // namespace

// Filled from the ROM: each set's texture file and model files, the
// camera's targets, moves, turn and angle, the models' scale and the edge
// colours.
QZ_MACHDATA static u32 sOpeningCityTextures[CITY_SETS];
// Rows are filled from the front: member 0 ends a list, so a set with fewer than six models has
// zeros behind its last one.
QZ_MACHDATA static u32 sOpeningCityModels[CITY_SETS][CITY_SLOTS];
QZ_MACHDATA static VEC_Vec sOpeningCityCameraTargets[CITY_SETS];
QZ_MACHDATA static VEC_Vec sOpeningCityCameraMoves[CITY_SETS];
QZ_MACHDATA static CameraAngle sOpeningCityCameraTurn;
QZ_MACHDATA static CameraAngle sOpeningCityCameraAngle;
QZ_MACHDATA static VEC_Vec sOpeningCityScale;
QZ_MACHDATA static u16 sOpeningCityEdgeColors[8];
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityTextures", sOpeningCityTextures, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityModels", sOpeningCityModels, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityCameraTargets", sOpeningCityCameraTargets, "s32*3")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityCameraMoves", sOpeningCityCameraMoves, "s32*3")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityCameraTurn", sOpeningCityCameraTurn, "u16*4")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityCameraAngle", sOpeningCityCameraAngle, "u16*4")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityScale", sOpeningCityScale, "s32*3")
QZ_ASSET(QZ_GAME_CODE, "opening_city_sOpeningCityEdgeColors", sOpeningCityEdgeColors, "u16")

namespace {

// Takes whole units and turns them into fixed point with 12 fraction bits: 4 becomes 16384 and -2
// becomes -8192.
void MoveCamera(OpeningScene2 *s, s32 x, s32 y, s32 z) {
  const VEC_Vec delta = {x << 12, y << 12, z << 12};
  Camera_Move(&delta, s->cityCamera);
}

// The camera around target `i` at the city's distance, moved by move `i`.
void AimCamera(OpeningScene2 *s, u32 i) {
  // This sets the narrow field of view too, so a wider one has to be set afterwards. The callers
  // add the set's move themselves.
  Camera_InitWithTarget(&sOpeningCityCameraTargets[i], CITY_DISTANCE, &sOpeningCityCameraAngle, FOV_NARROW, 0, FALSE,
                        s->cityCamera);
}

void OpeningScene2_InitCityCamera(OpeningScene2 *s) {
  s->cityCamera = Camera_Alloc(HEAP_OPENING);
  AimCamera(s, 0);
  // The flight starts wide: from 2433 down to 1473 at 32 a frame takes 30 frames in
  // OpeningScene2_UpdateCityCamera.
  Camera_SetFOV(FOV_WIDE, s->cityCamera);
  Camera_Move(&sOpeningCityCameraMoves[0], s->cityCamera);
  Camera_SetAsActive(s->cityCamera);
}

void OpeningScene2_LoadCityTextures(OpeningScene2 *s, u32 set) {
  s->cityTextureFile = LoadMemberFromVARC(OPENING_ARCHIVE, sOpeningCityTextures[set], FALSE, HEAP_OPENING, FALSE);
  s->cityTextures = s->cityTextureFile ? QVS_G3dGetTex((const G3dRes *)s->cityTextureFile) : nullptr;
  if (!s->cityTextures || !Easy3D_UploadTextureToVRAM(s->cityTextures)) {
    ErrorHandling_AssertFail();
    return;
  }
  // The images live in VRAM from here on.
  const u32 size = Utility_GetStrippedTextureResourceSize(s->cityTextureFile);
  // The block has to keep its address when it shrinks, because cityTextures was taken from it and
  // the result is not stored. A size of 0 leaves the file whole.
  if (size) Heap_Realloc(s->cityTextureFile, size);
}

// Adds the members from `first` up to but not including `end`. The set's textures must be loaded
// before, as the models are bound to s->cityTextures.
void OpeningScene2_LoadCityModels(OpeningScene2 *s, u32 set, u32 first, u32 end) {
  VARC *archive = VARC_ctor(OPENING_ARCHIVE, HEAP_OPENING);
  for (u32 i = first; i < end && i < CITY_SLOTS; i++) {
    const u32 member = sOpeningCityModels[set][i];
    if (member == 0) break;
    void *file = LoadMemberFromOpenVARC(archive, member, FALSE, HEAP_OPENING, FALSE);
    if (file && !Easy3D_BindTextureToResource(file, s->cityTextures)) ErrorHandling_AssertFail();
    G3dModelSet *models = file ? QVS_G3dGetMdlSet((const G3dRes *)file) : nullptr;
    if (!models || models->dict.numEntry != 1) ErrorHandling_AssertFail();
    G3dModel *model = models ? QVS_G3dGetMdlByIdx(models, 0) : nullptr;
    if (!model) {
      // No model to make the slot from: the file is left out.
      if (file) Heap_Free(file);
      continue;
    }
    // The index is the running count, not `i`, so a file left out makes no gap and a later batch
    // carries on behind the earlier one.
    OpeningCityModel *slot = &s->cityModels[s->cityModelCount];
    slot->file = file;
    QVS_G3dRenderObjInit(&slot->renderObj, model);
    QVS_G3dMdlUseGlbDiff(model);
    QVS_G3dMdlUseGlbAmb(model);
    QVS_G3dMdlUseGlbSpec(model);
    QVS_G3dMdlUseGlbEmi(model);
    QVS_G3dMdlUseGlbLightEnableFlag(model);
    s->cityModelCount++;
  }
  VARC_dtor(archive);
}

}  // namespace

void OpeningScene2_Setup3DState(void) {
  QVS_G3dGeFlushBuffer();
  G2_SetBG0Priority(1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(TRUE);
  G3X_SetEdgeColorTable(sOpeningCityEdgeColors);
  G3X_SetFog(FALSE, 0, 0, 0);
  // Alpha 0 leaves the empty parts of the 3D picture transparent, and 0x7FFF is the farthest clear
  // depth, so models draw over it.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
}

// One call does one step, and TRUE comes with the last. Set 0 takes three calls: textures, slot 0,
// slots 1 to 5. The other sets take four: textures, then two slots a call. The caller keeps `set`
// the same until TRUE and stops there, since another call would begin again at step 0.
BOOL OpeningScene2_LoadCitySet(OpeningScene2 *s, u32 set) {
  BOOL done = FALSE;
  switch (s->cityLoadStep) {
  case 0:
    // Marks a half-loaded set, so that OpeningScene2_FreeCity also cleans up when it is called
    // between steps.
    s->cityLoading = 1;
    OpeningScene2_LoadCityTextures(s, set);
    OpeningScene2_InitCityCamera(s);
    break;
  case 1: OpeningScene2_LoadCityModels(s, set, 0, set == 0 ? 1 : 2); break;
  case 2:
    OpeningScene2_LoadCityModels(s, set, set == 0 ? 1 : 2, set == 0 ? 6 : 4);
    done = set == 0;
    break;
  default:
    OpeningScene2_LoadCityModels(s, set, 4, 6);
    done = TRUE;
    break;
  }
  if (!done) {
    s->cityLoadStep++;
    return FALSE;
  }
  s->cityLoadStep = 0;
  s->cityLoading = 0;
  s->cityLoaded = 1;
  return TRUE;
}

void OpeningScene2_LoadCitySetNow(OpeningScene2 *s, u32 set) {
  OpeningScene2_LoadCityTextures(s, set);
  OpeningScene2_LoadCityModels(s, set, 0, CITY_SLOTS);
  OpeningScene2_InitCityCamera(s);
  s->cityLoaded = 1;
}

void OpeningScene2_FreeCity(OpeningCutsceneApp *app) {
  OpeningScene2 *s = &app->scene2;
  if (!s->cityLoaded && !s->cityLoading) return;
  // The active camera is dropped before its memory is freed, so it is not left pointing at a
  // deleted one.
  Camera_ClearActive();
  if (s->cityCamera) Camera_Delete(s->cityCamera);
  s->cityCamera = nullptr;
  for (s32 i = 0; i < s->cityModelCount; i++) {
    Heap_Free(s->cityModels[i].file);
    s->cityModels[i].file = nullptr;
  }
  s->cityModelCount = 0;
  if (s->cityTextureFile) Heap_Free(s->cityTextureFile);
  s->cityTextureFile = nullptr;
  s->cityTextures = nullptr;
  s->cityLoaded = 0;
  s->cityLoading = 0;
  s->cityLoadStep = 0;
}

// The fade to black starts six frames before a swap, at 1185 for 1191 and at 1395 for 1401, and
// has to be over by then. A frame number passed over would leave its load step undone.
void OpeningScene2_SwitchCitySet(OpeningCutsceneApp *app, OpeningScene2 *s, s32 f) {
  switch (f) {
  case 1185:
  case 1395: StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_BLACK, 4, 1, app->heapId); break;
  case 1191:
    if (!IsScreenFadeDone()) ErrorHandling_AssertFail();
    OpeningScene2_FreeCity(app);
    OpeningScene2_LoadCitySet(s, 1);
    break;
  case 1192:
  case 1193: OpeningScene2_LoadCitySet(s, 1); break;
  case 1194:
    if (!OpeningScene2_LoadCitySet(s, 1)) ErrorHandling_AssertFail();
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, COLOR_BLACK, 4, 1, app->heapId);
    break;
  case 1401:
    if (!IsScreenFadeDone()) ErrorHandling_AssertFail();
    OpeningScene2_FreeCity(app);
    OpeningScene2_LoadCitySetNow(s, 2);
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, COLOR_BLACK, 4, 1, app->heapId);
    break;
  default: break;
  }
}

void OpeningScene2_UpdateCityCamera(OpeningScene2 *s, s32 f) {
  if (!s->cityCamera) return;
  if (f < 1191) {
    const u32 fov = Camera_GetFOV(s->cityCamera);
    // The subtraction is unsigned, but the angle stays at 1473 or above here, so taking off 32
    // cannot wrap.
    Camera_SetFOV((u16)(fov - 32 > FOV_NARROW ? fov - 32 : FOV_NARROW), s->cityCamera);
    MoveCamera(s, 0, 0, -2);
  } else if (f == 1191) {
    AimCamera(s, 1);
    Camera_Move(&sOpeningCityCameraMoves[1], s->cityCamera);
    G3X_SetFog(TRUE, 0, 3, 4500);
    G3X_SetFogColor(0x7FFF, 31);
    u32 table[FOG_ENTRIES / 4];
    for (u32 w = 0; w < FOG_ENTRIES / 4; w++) {
      table[w] = 0;
      // Entry n gets density 4n, four entries to a word with the first in the low byte: word 0 is
      // 0x0C080400 and word 7 is 0x7C787470.
      for (u32 b = 0; b < 4; b++) table[w] |= (4 * (4 * w + b)) << (8 * b);
    }
    G3X_SetFogTable(table);
    // Layer 1 is mixed over the 3D picture, which OpeningScene2_Setup3DState puts at priority 1,
    // behind the 0 set below. The weights 7 and 9 add up to 16, so the mix does not brighten.
    G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BD, 7, 9);
    Bg_SetPriority(1, 0);
    Bg_ToggleLayer(1, TRUE);
  } else if (f <= 1400) {
    MoveCamera(s, 4, 0, 0);
    Bg_ScheduleScroll(s->bgConfig, 1, BG_OP_ADD_X, 4);
  } else if (f == 1401) {
    AimCamera(s, 2);
    Camera_Move(&sOpeningCityCameraMoves[2], s->cityCamera);
    Camera_AdjustAngleAroundSelf(&sOpeningCityCameraTurn, s->cityCamera);
    G3X_SetFog(FALSE, 0, 0, 0);
    G2_BlendNone();
    Bg_ToggleLayer(1, FALSE);
  } else {
    if (f >= 1560) {
      const u32 fov = Camera_GetFOV(s->cityCamera);
      // Widens from the 1473 that AimCamera set at frame 1401; a step that would reach 16384 is
      // dropped, not clamped.
      if (fov + 24 < FOV_LIMIT) Camera_SetFOV((u16)(fov + 24), s->cityCamera);
    }
    MoveCamera(s, -2, 0, 0);
  }
}

void OpeningScene2_DrawCity(OpeningScene2 *s) {
  QVS_G3dGeFlushBuffer();
  G3_ResetG3X();
  Camera_ComputeViewMatrix();
  if (s->drawCityModels == 1) {
    const VEC_Vec origin = {0, 0, 0};
    MTX_Mtx33 identity;
    MTX_Identity33(&identity);
    for (s32 i = 0; i < s->cityModelCount; i++)
      Easy3D_DrawRenderObj(&s->cityModels[i].renderObj, &origin, &identity, &sOpeningCityScale);
  }
  if (s->drawParticles == 1) {
    QVS_G3dGeFlushBuffer();
    G3_ResetG3X();
    ParticleSystem_DrawAll();
    ParticleSystem_UpdateAll();
  }
  G3_RequestSwapBuffers(0, 1);
}

}  // namespace QZ_NS
