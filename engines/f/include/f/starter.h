// The starter choice: the opening model, three balls under a tilting
// camera, a bobbing cursor, and a preview of the creature in a ball that
// grows out of it with a yes/no question. Yes hands the species back.
#pragma once
#include "base/qz_types.h"

#include "f/easy3d.h"
#include "f/sprite_resource.h"
#include "f/window.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BgConfig;
struct Camera;
struct FieldSystem;
struct G3DPipelineBuffers;
struct Menu;
typedef u16 Options;
struct String;
struct SoftwareSprite;
struct SoftwareSpriteChars;
struct SoftwareSpriteManager;
struct SoftwareSpritePalette;
struct Sprite;
struct SpriteList;
struct SysTask;
struct VoskelSprite;
struct VoskelSpriteManager;

enum : u32 {
  HEAP_STARTER = 47,
  STARTER_ARCHIVE = 82,
  STARTER_MESSAGE_BANK = 360,
  STARTER_COUNT = 3,
  STARTER_MODEL_COUNT = 6,
  STARTER_MOVEMENT_STEPS = 6,
};

// What the field hands over and reads back.
struct ChooseStarterArgs {
  u32 species;
  Options *options;
};

// A straight run from start to start + delta in `steps` steps.
struct StarterMovement {
  s32 current;
  s32 start;
  s32 delta;
  s32 steps;
};

void StarterMovement_Init(StarterMovement *movement, s32 start, s32 end, s32 steps);
// Moves to step n; true once n has reached the step count.
BOOL StarterMovement_Advance(StarterMovement *movement, s32 n);

struct StarterModel {
  Easy3DModel model;
  Easy3DAnim anim;
  BOOL hasAnim;
  Easy3DObject object;
  FX_fx32 frame;
  BOOL visible;
  VEC_Vec position;
  VEC_Vec scale;
  u16 rotation[3];
};

enum StarterModelIndex : u32 {
  STARTER_MODEL_OPENING = 0,
  STARTER_MODEL_OPENED = 1,
  STARTER_MODEL_BALL0 = 2,
  STARTER_MODEL_BASE = 5,
};

struct ChooseStarterApp;

struct StarterCameraMovement {
  ChooseStarterApp *app;
  StarterMovement angle;
  StarterMovement distance;
  StarterMovement targetZ;
  s32 frame;
  BOOL finished;
  SysTask *task;
};

// The grow or shrink of the preview window, or of a creature's sprite.
struct StarterPreviewMovement {
  ChooseStarterApp *app;
  VoskelSprite *sprite;    // none for the window
  SoftwareSprite *window;  // none for the creature
  StarterMovement x;
  StarterMovement y;
  StarterMovement scale;
  s32 counter;
  s32 direction;
  SysTask *task;
  // What the last frame placed: the window's top-left corner and scale.
  s32 left, top;
  FX_fx32 shownScale;
};

struct StarterCursor {
  Sprite *sprite;
  SpriteResource *resources[4];
  FX_fx32 x, y, z;
  SysTask *task;
  FX_fx32 offset;
  FX_fx32 amplitude;
  s32 period;
  s32 counter;
  BOOL shown;
  // Where the sprite stands this frame.
  FX_fx32 shownY;
};

struct ChooseStarterApp {
  u32 choiceStep;
  u32 subStep;
  BOOL inputLock;
  s32 timer;
  u32 choice;
  u8 frameStyle;
  u8 textSpeed;
  String *message;
  u8 printerId;
  Menu *yesNoMenu;

  BgConfig *bgConfig;
  G3DPipelineBuffers *pipeline;
  FndAllocator allocator;
  Window messageWindow;
  Window subplaneWindows[3];
  u32 subplaneToClear;

  StarterCameraMovement cameraMovement;
  Camera *camera;
  VEC_Vec cameraTarget;
  s32 ballPositions[3][3];
  s32 cursorPositions[3][2];
  StarterModel models[STARTER_MODEL_COUNT];

  VoskelSpriteManager *spriteManager;
  VoskelSprite *creatures[STARTER_COUNT];
  StarterPreviewMovement creatureMovement;
  StarterPreviewMovement windowMovement;
  BOOL previewShown;
  SoftwareSpriteManager *softwareSprites;
  SoftwareSpriteChars *previewChars;
  SoftwareSpritePalette *previewPalette;
  SoftwareSprite *previewWindow;
  void *previewCharFile;
  void *previewPaletteFile;

  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *spriteResources[4];
  StarterCursor cursor;
  u16 edgeColors[8];
};

extern ApplicationManagerTemplate gChooseStarterAppTemplate;
// Starts the choice as the field's child with the record given.
void FieldSystem_LaunchChooseStarterApp(FieldSystem *fieldSystem, ChooseStarterArgs *args);
int ChooseStarter_Init(ApplicationManager *manager, int *state);
int ChooseStarter_Main(ApplicationManager *manager, int *state);
int ChooseStarter_Exit(ApplicationManager *manager, int *state);
u32 GetSelectedSpecies(u32 choice);
BOOL IsSelectionMade(ChooseStarterApp *app);
void UpdateGraphics(ChooseStarterApp *app);

// The picture.
void ChooseStarter_SetupGraphics(ChooseStarterApp *app);
void ChooseStarter_FreeGraphics(ChooseStarterApp *app);
void DrawScene(ChooseStarterApp *app);
void ChooseStarterAppMainCallback(void *data);
void StartCameraMovement(ChooseStarterApp *app);
BOOL HasCameraMovementFinished(const ChooseStarterApp *app);
void StartPreviewWindowAndGraphicsMovements(ChooseStarterApp *app);
void StartOtherPreviewWindowAndGraphicsMovements(ChooseStarterApp *app);
BOOL HasAppPreviewWindowMovementFinished(const ChooseStarterApp *app);
void UpdateCursorPosition(ChooseStarterApp *app);
void ShowCursor(ChooseStarterApp *app, BOOL show);
void ShowPreviewWindow(ChooseStarterApp *app, BOOL show);
void UpdateSelectedVoskballAnimation(ChooseStarterApp *app);
BOOL Advance3DGraphicsAnimationIfNotLastFrame(ChooseStarterApp *app);
void ShowModel(ChooseStarterApp *app, u32 model, BOOL show);
u8 PrintMessageToWindow(ChooseStarterApp *app, u32 entry);
void SetMessageWindowText(ChooseStarterApp *app, u32 entry);
void SetSubplaneWindowText(ChooseStarterApp *app, u32 window);
void DeleteSubplaneWindow(ChooseStarterApp *app);

}  // namespace QZ_NS
