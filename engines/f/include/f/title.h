// The title screen and the opening cut-scene that leads to it: the
// application records, the two short scenes of the opening and the
// graphics half of the title.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_render.h"

#include "f/easy3d.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BgConfig;
struct Camera;
struct G3DPipelineBuffers;
struct SysTask;
struct SparkleUnit;
struct SparklePool;
struct ParticleSystem;
struct SpriteList;
struct Sprite;
struct SpriteResource;
struct SpriteResourceCollection;
struct SpriteResourcesHeader;
struct VoskelSpriteManager;
struct VoskelSprite;

enum : u32 {
  HEAP_TITLE = 30,
  HEAP_OPENING = 76,
  TITLE_OVERLAY = 77,
  TITLE_ARCHIVE = 48,
  OPENING_ARCHIVE = 128,
  TITLE_SEQUENCE = 1173,
  OPENING_SEQUENCE = 1172,
  TITLE_IDLE_FRAMES = 900,
  TITLE_LOCKOUT_FRAMES = 30,
  OPENING_END_FRAME = 2430,
};

// ---------------------------------------------------------------- the opening

struct OpeningScene1 {
  u8 state;
  u8 innerState;
  u8 setUp;
  u8 coefficient;
  u8 divider;
  u8 taskDone;
  BgConfig *bgConfig;
  SysTask *blendTask;
  SparkleUnit *sparkles;
  u8 *skippable;
};

struct OpeningScene3 {
  u8 state;
  u8 innerState;
  u8 setUp;
  u8 graphicsLoaded;
  FX_fx32 scroll;
  BgConfig *bgConfig;
};

enum : u32 {
  OPENING_SPRITE_SETS = 11,
  OPENING_SPRITE_SLOTS = 17,
  OPENING_POOL_SPRITES = 16,
  OPENING_SPARKLES = 10,
};

// A sparkle or twinkle: claimed while its task runs.
struct SparkleEntry {
  u8 inUse;
  u8 counter;
  Sprite *sprite;
  SysTask *task;
};

// A burst of falling sparkles: `spawns` spawns of `perSpawn`, one every
// period + 1 frames.
struct SparkleBurst {
  u8 perSpawn;
  u8 period;
  u8 spawns;
  u8 spawnCounter;
  u8 counter;
  u8 variant;
  SysTask *task;
  SparkleEntry *entries;
};

// Scene 1's sparkles: ten sprites of one resource set, two bursts.
struct SparkleUnit {
  SpriteList *list;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[4];
  SparkleEntry entries[OPENING_SPARKLES];
  SparkleBurst bursts[3];
};

// Scene 2's twinkles over the pool sprites of its sprite set.
struct SparklePool {
  u32 count;
  SparkleEntry *entries;
};

// Scene 2's sprite set: seventeen sprites from eleven resource sets.
struct OpeningSpriteData {
  SpriteList *list;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[OPENING_SPRITE_SETS][4];
  Sprite *sprites[OPENING_SPRITE_SLOTS];
  SpriteResourcesHeader headers[3];
  G2dCellTransferState *cellTransfer;
};

// The two creatures near the end of scene 2 and the particles of the
// whole scene.
struct OpeningShowcase {
  VoskelSpriteManager *spriteManager;
  VoskelSprite *sprites[2];
  void *particleBuffer;
  ParticleSystem *particles;
  s32 order[2];
  u8 state;
  u8 counter;
};

// One model of the city: its render object and the model file it is
// made from.
struct OpeningCityModel {
  QVS_G3dRenderObj renderObj;
  void *file;
};

struct OpeningWindowRect {
  s16 x1;
  s16 x2;
  s16 y1;
  s16 y2;
};

// The long middle scene: a city in 3D, sprites over parallax layers, two
// creatures, and the screens changing sides.
struct OpeningScene2 {
  u8 state;
  u8 innerState;
  u8 setUp;
  u8 graphicsLoaded;
  u8 cityLoaded;
  u8 cityLoading;
  u8 cityMode;
  u8 sparkleDivider;
  u8 sparkleInterval;
  u8 cityLoadStep;
  BgConfig *bgConfig;
  OpeningSpriteData *sprites;
  SparklePool *sparkles;
  OpeningShowcase *showcase;
  void *cityTextureFile;
  G3dTextureBlock *cityTextures;
  Camera *cityCamera;
  OpeningCityModel cityModels[6];
  s32 cityModelCount;
  u16 *savedMainBgPalette;
  u8 poolSpritesHidden;
  u8 windowsOnRequest;
  u8 windowsOffRequest;
  u8 showMask;
  u8 hideMask;
  OpeningWindowRect mainWindow;
  OpeningWindowRect subWindow;
  u8 arrangement;
  u8 swapRequest;
  u8 drawCityModels;
  u8 drawParticles;
  s32 parallaxA;
  s32 parallaxB;
};

struct OpeningCutsceneApp {
  u32 heapId;
  s32 frame;
  BOOL skipped;
  BgConfig *bgConfig;
  G3DPipelineBuffers *pipeline;
  u32 savedSeed;
  OpeningScene1 scene1;
  OpeningScene2 scene2;
  OpeningScene3 scene3;
  u8 skippable;
};

extern ApplicationManagerTemplate gOpeningCutsceneAppTemplate;
BOOL OpeningScene1_Run(OpeningCutsceneApp *app);
BOOL OpeningScene2_Run(OpeningCutsceneApp *app);
BOOL OpeningScene3_Run(OpeningCutsceneApp *app);
// The opening's sparkles over scene 1.
SparkleUnit *OpeningSparkles_New(void);
void OpeningSparkles_Update(SparkleUnit *unit, s32 frame);
void OpeningSparkles_Free(SparkleUnit *unit);

// Scene 2's pieces: the city in 3D and its camera, the sprite set with its
// twinkles, and the creature showcase with the particles.
void OpeningScene2_Setup3DState(void);
BOOL OpeningScene2_LoadCitySet(OpeningScene2 *scene, u32 set);
void OpeningScene2_LoadCitySetNow(OpeningScene2 *scene, u32 set);
void OpeningScene2_FreeCity(OpeningCutsceneApp *app);
void OpeningScene2_SwitchCitySet(OpeningCutsceneApp *app, OpeningScene2 *scene, s32 frame);
void OpeningScene2_UpdateCityCamera(OpeningScene2 *scene, s32 frame);
void OpeningScene2_DrawCity(OpeningScene2 *scene);
void OpeningSprites_Init(OpeningSpriteData *data);
void OpeningSprites_Create(OpeningSpriteData *data);
void OpeningSprites_CreatePoolSprites(OpeningSpriteData *data, SparklePool *pool);
void OpeningSprites_Update(OpeningSpriteData *data);
void OpeningSprites_SetVisible(OpeningSpriteData *data, u32 slot, BOOL on);
void OpeningSprites_SetAnimated(OpeningSpriteData *data, BOOL on);
void OpeningSprites_SpreadPair(OpeningSpriteData *data);
void OpeningSprites_SlideRight(OpeningSpriteData *data, s32 frame);
void OpeningSprites_SlideLeft(OpeningSpriteData *data, s32 frame);
void OpeningSprites_Drift(OpeningSpriteData *data, s32 frame);
void OpeningSprites_SpinPair(OpeningSpriteData *data, s32 frame);
void OpeningSprites_ScrollBanners(OpeningSpriteData *data, s32 speed);
void OpeningSprites_PlaceBanners(OpeningSpriteData *data, u32 mode);
void OpeningSprites_HidePoolSprites(SparklePool *pool);
void OpeningSprites_Free(OpeningSpriteData *data);
SparklePool *SparklePool_New(u32 count);
void SparklePool_SpawnPair(SparklePool *pool, BOOL hidden);
SparkleEntry *SparklePool_GetSpriteSlot(SparklePool *pool, u32 index);
void SparklePool_Free(SparklePool *pool);
void OpeningShowcase_Init(OpeningShowcase *showcase);
void OpeningShowcase_Free(OpeningShowcase *showcase);
BOOL OpeningShowcase_Play(OpeningShowcase *showcase, u32 row, s32 frame);
void OpeningShowcase_StartEmitter(OpeningShowcase *showcase, u32 emitterId);
ParticleSystem *OpeningShowcase_GetParticleSystem(OpeningShowcase *showcase);
void OpeningShowcase_Draw(OpeningShowcase *showcase);
void OpeningShowcase_VBlank(OpeningShowcase *showcase);

// ---------------------------------------------------------------- the title

enum TitleExitReason : s16 {
  TITLE_EXIT_NONE = 0,
  TITLE_EXIT_START = 1,
  TITLE_EXIT_ERASE = 2,
  TITLE_EXIT_TIMEOUT = 3,
};

enum TitleAnimMode : s32 {
  TITLE_ANIM_REWIND = 0,
  TITLE_ANIM_TO_START = 1,
  TITLE_ANIM_LOOP = 2,
};

struct Title3D {
  s32 renderState;
  Easy3DModel creatureModel;
  Easy3DAnim creatureAnims[2];
  Easy3DObject creature;
  VEC_Vec position;
  VEC_Vec scale;
  u16 rotation[3];
  FndAllocator allocator;
  Camera *camera;
  Camera *introCamera;
  s32 animMode;
  Easy3DModel introModelA;
  Easy3DAnim introAnimsA[2];
  Easy3DObject introObjectA;
  Easy3DModel introModelB;
  Easy3DAnim introAnimsB[2];
  Easy3DObject introObjectB;
  u8 introAnimStateA[2];
  s32 introAngleStep;
  s32 introAngle;
  s32 fovStep;
  u32 introCameraCounter;
};

struct TitleGraphics {
  s32 subState;
  Title3D g3d;
  u16 counter;
  Window pressStartWindow;
  VEC_Vec cameraTarget;
  VEC_Vec cameraPosition;
  BOOL pressStartBlinking;
  VEC_Vec startPosition;
  VEC_Vec endPosition;
  VEC_Vec startTarget;
  VEC_Vec endTarget;
  s16 light0Direction[3];
  s16 light1Direction[3];
  u16 light1Level;
  u16 light1Mode;
  BOOL showMainModel;
  BOOL showIntroGraphics;
  s32 glideCounter;
  s32 bobAngle;
};

struct TitleScreenApp {
  u32 heapId;
  BgConfig *bgConfig;
  G3DPipelineBuffers *pipeline;
  TitleGraphics graphics;
  s16 exitReason;
  s32 lockout;
  s32 idleFrames;
  s32 confirmFrames;
};

extern ApplicationManagerTemplate gTitleScreenAppTemplate;
BOOL TitleScreen_LoadGfx(TitleGraphics *graphics, BgConfig *bgConfig, u32 heapId);
BOOL TitleScreen_ShowIntro(TitleGraphics *graphics, BgConfig *bgConfig, u32 heapId);
BOOL TitleScreen_RenderMain(TitleGraphics *graphics, BgConfig *bgConfig, u32 heapId);
BOOL TitleScreen_ReleaseGfx(TitleGraphics *graphics, BgConfig *bgConfig, u32 heapId);
void TitleScreen_ShowBlurEffect(BgConfig *bgConfig, u32 heapId);
void TitleScreen_LoadTopScreenBg(BgConfig *bgConfig, u32 heapId);
void TitleScreen_Load2DGfx(TitleGraphics *graphics, BgConfig *bgConfig, u32 heapId);
void TitleScreen_Render(TitleGraphics *graphics, Title3D *g3d);
void EmptyCameraFunction(Camera *camera);
// Each shows (TRUE) or hides one of the title's layers.
void ToggleRikrukouthLayer(BOOL show);
void ToggleNoticeLayer(BOOL show);
void ToggleRikrukouthBgLayer(BOOL show);
void TogglePressStartLayer(BOOL show);
void ToggleLogoBg2Layer(BOOL show);
void ToggleLogoLayer(BOOL show);
void ToggleLogoBgLayer(BOOL show);

// The applications after the title: the save's status notice (then the
// main menu) and the erase of the save.
extern ApplicationManagerTemplate gSaveStatusNoticeAppTemplate;
extern ApplicationManagerTemplate gEraseSaveDataAppTemplate;

}  // namespace QZ_NS
