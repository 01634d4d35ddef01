// The title's 3D half: the creature with its two looping animations, the
// intro (a dark lead-in, two white flashes, a white cut to the creature,
// a camera glide and the logo) through a second camera, and one frame of
// the waiting screen. Everything is loaded in one frame.
#include "f/title.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/camera.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/screen_fade.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/window.h"

namespace QZ_NS {

// Filled from the ROM: the creature's scale, the bob factor, and camera
// 2's first angle and its move.
QZ_MACHDATA static VEC_Vec sTitleCreatureScale;
QZ_MACHDATA static FX_fx32 sTitleBobFactor;
QZ_MACHDATA static CameraAngle sTitleIntroCameraAngle;
QZ_MACHDATA static VEC_Vec sTitleIntroCameraMove;
QZ_ASSET(QZ_GAME_CODE, "title_graphics_sTitleCreatureScale", sTitleCreatureScale, "s32*3")
QZ_ASSET(QZ_GAME_CODE, "title_graphics_sTitleBobFactor", sTitleBobFactor, "s32")
QZ_ASSET(QZ_GAME_CODE, "title_graphics_sTitleIntroCameraAngle", sTitleIntroCameraAngle, "u16*4")
QZ_ASSET(QZ_GAME_CODE, "title_graphics_sTitleIntroCameraMove", sTitleIntroCameraMove, "s32*3")

namespace {

enum : u32 {
  SKIP_KEYS = PAD_BUTTON_A | PAD_BUTTON_START | PAD_BUTTON_SELECT,
  // Three render states: NONE submits nothing, CLEAR sends a single empty frame and then falls
  // back to NONE, and DRAW renders on each call.
  RENDER_NONE = 0,
  RENDER_CLEAR = 1,
  RENDER_DRAW = 2,
  LIGHT_RESET = 0,
  LIGHT_STEADY = 1,
  LIGHT_BRIGHTEN = 2,
  LIGHT_DIM = 3,
  // The life of an intro animation that plays once. It sits on its first frame while idle, and
  // when both of model A's have ended the model is no longer drawn.
  ONESHOT_IDLE = 0,
  ONESHOT_PLAYING = 1,
  ONESHOT_ENDED = 2,
  FLASH_MAIN_PLANES = 1 | 2 | 4,
  FLASH_SUB_PLANES = 1 | 2 | 4 | 32,
  CAMERA_FOV = 2912,
  INTRO_CAMERA_FOV = 4004,
};

constexpr FX_fx32 FX32_ONE = 4096;
constexpr s32 GLIDE_STEPS = 60, INTRO_ANGLE_FLOOR = 49169, FOV_STEP_FLOOR = 4096;
constexpr FX_fx32 Units(s32 n) { return n * FX32_ONE; }

void InitCoordinates(TitleGraphics *g) {
  g->startPosition = {0, Units(192), Units(600)};
  g->endPosition = {Units(-64), Units(192), Units(484)};
  g->startTarget = {0, Units(100), Units(-18)};
  g->endTarget = {0, Units(100), Units(-18)};
  VEC_Vec d, n;
  // Light 0 shines from the camera's final position towards its final target, here along (64, -92,
  // -502) before normalizing. Move the end points and this light turns with them. A unit vector's
  // parts lie within -4096 to 4096, so they fit 16 bits.
  VEC_Subtract(&g->endTarget, &g->endPosition, &d);
  VEC_Normalize(&d, &n);
  g->light0Direction[0] = (s16)n.x, g->light0Direction[1] = (s16)n.y, g->light0Direction[2] = (s16)n.z;
  // Also a unit vector: the three parts have a length of about 4096, which is 1.0 in this format.
  // Any replacement should keep that length.
  g->light1Direction[0] = -2267, g->light1Direction[1] = 1953, g->light1Direction[2] = -2797;
}

void LoadIntroModel(Easy3DModel *model, Easy3DAnim *anims, Easy3DObject *object, VARC *archive, u32 member,
                    const u32 (&animMembers)[2], u32 heapId, FndAllocator *allocator) {
  // The model has to be loaded first, because the object and both animations are set up from it.
  Easy3DModel_LoadFrom(model, archive, member, heapId);
  Easy3DObject_Init(object, model);
  for (u32 i = 0; i < 2; i++) {
    Easy3DAnim_LoadFrom(&anims[i], model, archive, animMembers[i], heapId, allocator);
    Easy3DAnim_SetFrame(&anims[i], 0);
    Easy3DObject_AddAnim(object, &anims[i]);
  }
  Easy3DObject_SetPosition(object, 0, 0, 0);
  Easy3DObject_SetScale(object, FX32_ONE, FX32_ONE, FX32_ONE);
  Easy3DObject_SetVisible(object, TRUE);
}

void Load3D(TitleGraphics *g, u32 heapId) {
  Title3D *t = &g->g3d;
  // All the animations below take their memory from this allocator, and TitleScreen_ReleaseGfx
  // hands the same one back to release them.
  HeapExp_FndInitAllocator(&t->allocator, heapId, 4);
  VARC *archive = VARC_ctor(TITLE_ARCHIVE, heapId);
  Easy3DModel_LoadFrom(&t->creatureModel, archive, 1, heapId);
  Easy3DObject_Init(&t->creature, &t->creatureModel);
  const u32 creatureAnims[2] = {0, 2};
  for (u32 i = 0; i < 2; i++) {
    Easy3DAnim_LoadFrom(&t->creatureAnims[i], &t->creatureModel, archive, creatureAnims[i], heapId, &t->allocator);
    Easy3DObject_AddAnim(&t->creature, &t->creatureAnims[i]);
  }
  t->position = {0, 0, 0};
  std::memset(t->rotation, 0, sizeof t->rotation);
  t->scale = sTitleCreatureScale;
  // The creature is held on its first frame until the intro or the waiting screen switches it to
  // looping.
  t->animMode = TITLE_ANIM_REWIND;
  LoadIntroModel(&t->introModelA, t->introAnimsA, &t->introObjectA, archive, 19, {21, 20}, heapId, &t->allocator);
  LoadIntroModel(&t->introModelB, t->introAnimsB, &t->introObjectB, archive, 16, {18, 17}, heapId, &t->allocator);
  VARC_dtor(archive);
  t->introAngleStep = -302;
  // The angle falls by 302 a frame to a floor of 49169. Thirty steps bring it to 49183, and the
  // thirty-first would pass the floor and is held there.
  t->introAngle = 58243;
  t->fovStep = 30720;
}

void InitCameras(TitleGraphics *g, u32 heapId) {
  Title3D *t = &g->g3d;
  // These are working copies that the glide moves along. The start and end points themselves stay
  // fixed, because each glide step is worked out from them.
  g->cameraTarget = g->startTarget;
  g->cameraPosition = g->startPosition;
  t->camera = Camera_Alloc(heapId);
  Camera_InitWithTargetAndPosition(&g->cameraTarget, &g->cameraPosition, CAMERA_FOV, 0, FALSE, t->camera);
  Camera_SetClipping(0, Units(300), t->camera);
  Camera_ComputeProjectionMatrix(0, t->camera);
  Camera_SetAsActive(t->camera);
  t->introCamera = Camera_Alloc(heapId);
  const VEC_Vec origin = {0, 0, 0};
  Camera_InitWithTarget(&origin, Units(160), &sTitleIntroCameraAngle, INTRO_CAMERA_FOV, 0, FALSE, t->introCamera);
  Camera_SetClipping(0, Units(300), t->introCamera);
  Camera_Move(&sTitleIntroCameraMove, t->introCamera);
  // The intro's camera is left active, but TitleScreen_Render chooses and activates one on each
  // call.
  Camera_SetAsActive(t->introCamera);
}

// The target comes first: (16, 0) goes up to full white and (0, 16) comes back. Both screens start
// together, and FlashDone waits for both.
void StartFlash(s16 to, s16 from) {
  BrightnessController_StartTransition(10, to, from, FLASH_MAIN_PLANES, BRIGHTNESS_MAIN_SCREEN);
  BrightnessController_StartTransition(10, to, from, FLASH_SUB_PLANES, BRIGHTNESS_SUB_SCREEN);
}

BOOL FlashDone(void) { return BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH_SCREENS); }

void UpdateTitleCam(TitleGraphics *g) {
  const VEC_Vec &st = g->startTarget, &et = g->endTarget, &sp = g->startPosition, &ep = g->endPosition;
  // Each call adds a sixtieth of the whole way. The division drops the remainder, so the end is
  // missed slightly: x covers 60 * 4369 = 262140 of 262144 units. TitleScreen_RenderMain then sets
  // the exact end points.
  g->cameraTarget.x += (et.x - st.x) / GLIDE_STEPS;
  g->cameraTarget.y += (et.y - st.y) / GLIDE_STEPS;
  g->cameraTarget.z += (et.z - st.z) / GLIDE_STEPS;
  g->cameraPosition.x += (ep.x - sp.x) / GLIDE_STEPS;
  g->cameraPosition.y += (ep.y - sp.y) / GLIDE_STEPS;
  g->cameraPosition.z += (ep.z - sp.z) / GLIDE_STEPS;
}

void UpdateLight1(TitleGraphics *g) {
  switch (g->light1Mode) {
  case LIGHT_BRIGHTEN:
    g->light1Level += 2;
    // From 5 the level climbs by 2 and the thirteenth call reaches 31, the largest value a colour
    // channel can hold.
    if (g->light1Level > 30) g->light1Level = 31, g->light1Mode = LIGHT_STEADY;
    break;
  case LIGHT_DIM:
    g->light1Level -= 2;
    // The signed comparison also catches a level that has gone below zero, which as an unsigned
    // number would look large.
    if ((s16)g->light1Level <= 5) g->light1Level = 5, g->light1Mode = LIGHT_STEADY;
    break;
  case LIGHT_RESET:
    g->light1Level = 5;
    g->light1Mode = LIGHT_STEADY;
    break;
  default: break;
  }
  // The factor copies the 5-bit level into red, green and blue, which gives a grey: 31 makes
  // 0x7FFF, full white, and 5 makes 0x14A5.
  QVS_G3dGlbLightColor(1, (u16)((g->light1Level & 31) * 0x0421));
}

void UpdateIntroCamera(TitleGraphics *g) {
  Title3D *t = &g->g3d;
  // The whole movement is timed by its own counter and stops for good once the creature is on
  // show.
  if (g->showMainModel) return;
  // Sixty steps of five eighths of a unit carry the camera 37.5 units along z.
  if (t->introCameraCounter < 60) {
    const VEC_Vec step = {0, 0, -FX32_ONE * 5 / 8};
    Camera_Move(&step, t->introCamera);
  }
  if (t->introCameraCounter == 75) t->introAnimStateA[0] = t->introAnimStateA[1] = ONESHOT_PLAYING;
  if (t->introCameraCounter >= 250) {
    CameraAngle angle = Camera_GetAngle(t->introCamera);
    angle.x = (u16)t->introAngle;
    // The stored angle is applied before it is stepped, so the first of these frames, 250, still
    // uses the starting value.
    Camera_SetAngleAroundTarget(&angle, t->introCamera);
    t->introAngle += t->introAngleStep;
    if (t->introAngle < INTRO_ANGLE_FLOOR) {
      t->introAngle = INTRO_ANGLE_FLOOR;
      // Once the swing is at its floor the view narrows as well. The negated step wraps as a
      // 16-bit number and so subtracts: first 30720 >> 8 = 120, then 117, and so on. After 42
      // calls the step is at its floor and takes off 16 a frame.
      Camera_AdjustFOV((u16)-(t->fovStep >> 8), t->introCamera);
      t->fovStep -= 640;
      if (t->fovStep < FOV_STEP_FLOOR) t->fovStep = FOV_STEP_FLOOR;
    }
  }
  t->introCameraCounter++;
}

void DrawIntroModels(Title3D *t) {
  // Model A's two animations are stepped separately, since they may end on different frames. Model
  // B's loop without end.
  for (u32 i = 0; i < 2; i++)
    if (t->introAnimStateA[i] == ONESHOT_PLAYING && Easy3DAnim_Update(&t->introAnimsA[i], FX32_ONE))
      t->introAnimStateA[i] = ONESHOT_ENDED;
  for (Easy3DAnim &anim : t->introAnimsB) Easy3DAnim_UpdateLooped(&anim, FX32_ONE);
  G3_PushMtx();
  if (t->introModelB.model) Easy3DObject_Draw(&t->introObjectB);
  // While either is still idle or playing the model is drawn, so it already stands on its first
  // frame before UpdateIntroCamera starts it at count 75.
  const BOOL ended = t->introAnimStateA[0] == ONESHOT_ENDED && t->introAnimStateA[1] == ONESHOT_ENDED;
  if (ended) Easy3DObject_SetVisible(&t->introObjectA, FALSE);
  else if (t->introModelA.model) Easy3DObject_Draw(&t->introObjectA);
  G3_PopMtx(1);
}

// Advances the creature's animations by its mode (mode 1 stops at the
// start).
void AnimateCreature(Title3D *t) {
  switch (t->animMode) {
  case TITLE_ANIM_REWIND:
    for (Easy3DAnim &anim : t->creatureAnims) Easy3DAnim_SetFrame(&anim, 0);
    break;
  case TITLE_ANIM_TO_START:
    // Only the first animation is tested. The second may be elsewhere in its loop, and the rewind
    // mode sets both to frame 0 on the next call.
    if (Easy3DAnim_GetFrame(&t->creatureAnims[0]) == 0) {
      t->animMode = TITLE_ANIM_REWIND;
      return;
    }
    [[fallthrough]];
  case TITLE_ANIM_LOOP:
    for (Easy3DAnim &anim : t->creatureAnims) {
      FX_fx32 frame = Easy3DAnim_GetFrame(&anim) + FX32_ONE;
      if (frame >= Easy3DAnim_GetFrameCount(&anim)) frame = 0;
      Easy3DAnim_SetFrame(&anim, frame);
    }
    break;
  default: break;
  }
}

}  // namespace

void EmptyCameraFunction(Camera *) {}

void TitleScreen_Render(TitleGraphics *g, Title3D *t) {
  Camera *camera = t->camera;
  // When neither model is shown, between the white fade and the creature's appearance, the main
  // camera is used.
  if (!g->showMainModel && g->showIntroGraphics) {
    EmptyCameraFunction(t->introCamera);
    camera = t->introCamera;
  }
  Camera_ComputeProjectionMatrix(0, camera);
  Camera_SetAsActive(camera);
  // Two degrees a call make a cycle of 180 calls. This and the line that moves the creature run
  // before the render state is tested, so the bob goes on even while nothing is drawn.
  g->bobAngle = (g->bobAngle + 2) % 360;
  const FX_fx32 s = CalcSineDegrees_Wraparound((u16)(g->bobAngle * 65535 / 360));
  // The sine changes the height's speed, not the height itself, so the position adds up from call
  // to call. The product is taken in 64 bits because two fixed-point values multiplied can
  // overflow 32.
  t->position.y -= (FX_fx32)(((s64)s * sTitleBobFactor) / FX32_ONE);
  if (t->renderState == RENDER_NONE) return;
  if (t->renderState == RENDER_CLEAR) {
    G3_ResetG3X();
    G3_RequestSwapBuffers(1, 1);
    t->renderState = RENDER_NONE;
    return;
  }
  G3_ResetG3X();
  // Uses the active camera, so it has to follow the Camera_SetAsActive above.
  Camera_ComputeViewMatrix();
  MTX_Mtx33 rotation;
  MTX_Rot33Angles(&rotation, t->rotation[0], t->rotation[1], t->rotation[2]);
  if (g->showMainModel) {
    if (t->creatureModel.model) Easy3D_DrawRenderObj(&t->creature.renderObj, &t->position, &rotation, &t->scale);
  } else if (g->showIntroGraphics) {
    DrawIntroModels(t);
  }
  // Stepped after drawing, so a change of mode shows in the creature's pose on the next frame. It
  // also runs while the creature isn't drawn.
  AnimateCreature(t);
  G3_RequestSwapBuffers(1, 1);
}

BOOL TitleScreen_LoadGfx(TitleGraphics *g, BgConfig *bgConfig, u32 heapId) {
  // Has to come first: the cameras and both light vectors below are set from these coordinates.
  InitCoordinates(g);
  TitleScreen_Load2DGfx(g, bgConfig, heapId);
  Load3D(g, heapId);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  InitCameras(g, heapId);
  QVS_G3dGlbLightVector(0, g->light0Direction[0], g->light0Direction[1], g->light0Direction[2]);
  QVS_G3dGlbLightColor(0, 0x7FFF);
  QVS_G3dGlbLightVector(1, g->light1Direction[0], g->light1Direction[1], g->light1Direction[2]);
  QVS_G3dGlbLightColor(1, 0x7FFF);
  // The flag is read by the swap that follows, so it is set beforehand. TitleScreen_ReleaseGfx
  // puts both back.
  gSystem.mainScreenOnBottom = 1;
  GXLayers_SwapDisplay();
  g->g3d.renderState = RENDER_DRAW;
  return TRUE;
}

// One step of the intro's states; true at its end.
static BOOL IntroStep(TitleGraphics *g, BgConfig *bgConfig, u32 heapId) {
  // The numbers are not in running order. The path is 0, 1, then 2 and 3 twice for the flashes, 2
  // again, 4, 5, 6, back to 5, then 8, 7, 9 and 10. The counter changes its meaning on the way:
  // frames to wait in some states, flashes or fades left in others.
  switch (g->subState) {
  case 0:
    ToggleRikrukouthLayer(TRUE);
    g->light1Mode = LIGHT_RESET;
    g->counter = 267;
    StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_BLACK, 15, 3, heapId);
    g->subState = 1;
    break;
  case 1:
    // The countdown of 267 frames begins once the fade is done. Testing for 0 before the decrement
    // keeps an unsigned counter from wrapping.
    if (IsScreenFadeDone() && (g->counter == 0 || --g->counter == 0)) {
      g->counter = 2;
      g->subState = 2;
    }
    break;
  case 2:
    if (!FlashDone()) break;
    // Here the counter is the number of flashes left. State 3 brings each one back down and
    // returns here, so the third visit finds 0 and goes on.
    if (g->counter > 0) {
      StartFlash(16, 0);
      g->light1Mode = LIGHT_BRIGHTEN;
      g->counter--;
      g->subState = 3;
    } else {
      g->subState = 4;
    }
    break;
  case 3:
    if (FlashDone()) {
      StartFlash(0, 16);
      g->light1Mode = LIGHT_DIM;
      g->subState = 2;
    }
    break;
  case 4:
    // The flashes leave the counter at 0, so this state passes on at its first call.
    if (g->counter == 0 || --g->counter == 0) {
      g->counter = 1;
      g->subState = 5;
    }
    break;
  case 5:
    if (!IsScreenFadeDone()) break;
    // This state is visited twice. With the counter at 1 it starts the fade to white; after state
    // 6 it is 0, and the main model takes over once the fade back in is done.
    if (g->counter > 0) {
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_WHITE, 5, 2, heapId);
      g->light1Mode = LIGHT_BRIGHTEN;
      g->counter--;
      g->subState = 6;
    } else {
      g->counter = 10;
      g->showMainModel = TRUE;
      SetScreenColorBrightness(0, COLOR_BLACK);
      g->subState = 8;
    }
    break;
  case 6:
    if (IsScreenFadeDone()) {
      // From here until state 5 sets showMainModel, neither model is drawn. The animations are
      // started now, so the creature is already moving when it appears.
      g->showIntroGraphics = FALSE;
      ToggleLogoBg2Layer(TRUE);
      g->g3d.animMode = TITLE_ANIM_LOOP;
      StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, COLOR_WHITE, 16, 3, heapId);
      g->subState = 5;
    }
    break;
  case 7:
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, COLOR_BLACK, 48, 1, heapId);
    ToggleRikrukouthBgLayer(TRUE);
    g->glideCounter = 0;
    g->subState = 9;
    break;
  case 8:
    // Ten frames pass before state 7 fades in from black and starts the glide.
    if (g->counter == 0 || --g->counter == 0) g->subState = 7;
    break;
  case 9:
    UpdateTitleCam(g);
    Camera_SetTarget(&g->cameraTarget, g->g3d.camera);
    Camera_SetPosition(&g->cameraPosition, g->g3d.camera);
    // The sixtieth step of the glide is also the frame in which the logo, the notice and the top
    // screen's background come in.
    if (++g->glideCounter >= GLIDE_STEPS) {
      ToggleLogoLayer(TRUE);
      TitleScreen_LoadTopScreenBg(bgConfig, heapId);
      StartScreenFade(SCREEN_FADE_MODE_SUB_ONLY, 1, 1, COLOR_WHITE, 16, 3, heapId);
      ToggleNoticeLayer(TRUE);
      ToggleLogoBgLayer(TRUE);
      g->counter = 90;
      g->subState = 10;
    }
    break;
  case 10:
    if (g->counter > 0) g->counter--;
    // Both are needed: at least 90 frames and a finished fade.
    if (g->counter == 0 && IsScreenFadeDone()) return TRUE;
    break;
  default: break;
  }
  return FALSE;
}

BOOL TitleScreen_ShowIntro(TitleGraphics *g, BgConfig *bgConfig, u32 heapId) {
  // A skip leaves at once without drawing. It stops any fade or flash halfway, and the layers and
  // camera that the intro would have set are left to TitleScreen_RenderMain.
  if (gSystem.pressedKeys & SKIP_KEYS) {
    g->showMainModel = TRUE;
    g->showIntroGraphics = FALSE;
    if (!IsScreenFadeDone()) FinishScreenFade();
    BrightnessController_ResetScreenController(BRIGHTNESS_BOTH_SCREENS);
    return TRUE;
  }
  // The step goes first, so that a light mode or a model switch it sets already takes effect in
  // the light, camera and drawing of the same frame.
  const BOOL done = IntroStep(g, bgConfig, heapId);
  UpdateLight1(g);
  UpdateIntroCamera(g);
  TitleScreen_Render(g, &g->g3d);
  return done;
}

BOOL TitleScreen_RenderMain(TitleGraphics *g, BgConfig *bgConfig, u32 heapId) {
  BOOL ready = TRUE;
  // The set-up runs when subState is 0. TitleScreen_ShowIntro returns with it at another value
  // once it has begun, so it has to be set back to 0 before the first call here.
  if (g->subState == 0) {
    // The exact end points are set whether the intro was played or skipped, which also removes the
    // rounding left by the glide.
    Camera_SetTarget(&g->endTarget, g->g3d.camera);
    Camera_SetPosition(&g->endPosition, g->g3d.camera);
    ToggleRikrukouthLayer(TRUE);
    ToggleRikrukouthBgLayer(TRUE);
    ToggleLogoBgLayer(TRUE);
    ToggleLogoLayer(TRUE);
    ToggleNoticeLayer(TRUE);
    ResetScreenMasterBrightness(0);
    ResetScreenMasterBrightness(1);
    g->g3d.animMode = TITLE_ANIM_LOOP;
    // A skipped intro may have stopped with this light dimmed, so it is set to full again.
    QVS_G3dGlbLightColor(1, 0x7FFF);
    TitleScreen_LoadTopScreenBg(bgConfig, heapId);
    g->counter = 0;
    g->subState = 1;
    // The first call reports not ready although it draws; later ones return TRUE.
    ready = FALSE;
  } else {
    if (g->pressStartBlinking) {
      // The counter runs from 0 to 31, so the layer is on for 16 frames and off for 16. With
      // blinking turned off the layer keeps its last state while the counter runs on.
      if (g->counter == 0) TogglePressStartLayer(TRUE);
      else if (g->counter == 16) TogglePressStartLayer(FALSE);
    }
    g->counter = (u16)((g->counter + 1) & 31);
  }
  TitleScreen_Render(g, &g->g3d);
  return ready;
}

BOOL TitleScreen_ReleaseGfx(TitleGraphics *g, BgConfig *, u32) {
  Title3D *t = &g->g3d;
  Camera_Delete(t->camera);
  Camera_Delete(t->introCamera);
  t->camera = t->introCamera = nullptr;
  // Animations are released before the model they were loaded for, with the allocator that
  // supplied them.
  for (Easy3DAnim &anim : t->introAnimsA) Easy3DAnim_Release(&anim, &t->allocator);
  for (Easy3DAnim &anim : t->introAnimsB) Easy3DAnim_Release(&anim, &t->allocator);
  Easy3DModel_Release(&t->introModelA);
  Easy3DModel_Release(&t->introModelB);
  for (Easy3DAnim &anim : t->creatureAnims) Easy3DAnim_Release(&anim, &t->allocator);
  Easy3DModel_Release(&t->creatureModel);
  Window_Remove(&g->pressStartWindow);
  G2_BlendNone();
  G3X_EdgeMarking(FALSE);
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  return TRUE;
}

}  // namespace QZ_NS
