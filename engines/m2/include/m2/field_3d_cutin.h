// The field's 3D cut-in system: a small scene of up to two animated models
// and two particle emitters played over the captured field, with sound and
// brightness keys by frame, and the pictures converted into its textures.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldParticle;
struct Particle;
struct QJL_Bitmap;
struct QJL_G3DCamera;
struct SPLEmitter;

enum : u32 {
  ARC_FLD3DCI_SCENES = 118,
  ARC_FLD3DCI_PICTURES = 267,
  ARC_FLD3DCI_CONVERSIONS = 268,
  FLD3DCI_SCENE_BYTES = 36,
  FLD3DCI_SCENE_RESOURCES = 8,
  FLD3DCI_SCENE_OBJECTS = 2,
  FLD3DCI_ANIM_ENTRIES = 4,
  FLD3DCI_ANIMS_LISTED = 3,  // the fourth entry is never placed
  FLD3DCI_KEY_ROWS = 32,
  FLD3DCI_SOUND_KEYS_PER_ROW = 8,
  FLD3DCI_FADE_KEYS_PER_ROW = 8,
  FLD3DCI_CONV_HEADER = 4,
  FLD3DCI_CONV_NAME = 20,
  FLD3DCI_CONV_TILE_BYTES = 32,
  FLD3DCI_CONV_PALETTE_BYTES = 32,
  FLD3DCI_CONV_DEFAULT_TILES = 16,
  FLD3DCI_NO_SCENE = 0xFFFF,
};

// Fade masks: which screens go to black or to white.
enum : u32 {
  FLD3DCI_FADE_MAIN_BLACK = 1,
  FLD3DCI_FADE_SUB_BLACK = 2,
  FLD3DCI_FADE_MAIN_WHITE = 4,
  FLD3DCI_FADE_SUB_WHITE = 8,
};

struct Fld3DCiSoundKey {
  s32 se;  // -1 ends the row
  u32 frame;
};
static_assert(sizeof(Fld3DCiSoundKey) == 8, "a sound key");

struct Fld3DCiFadeKey {
  s32 frame;  // -1 ends the row
  u16 mask;
  s16 start;
  s16 end;
  u8 duration;
  u8 pad;
};
static_assert(sizeof(Fld3DCiFadeKey) == 12, "a fade key");

// One picture to convert into a texture of the scene (archive 268).
struct Fld3DCiConvEntry {
  char texture[FLD3DCI_CONV_NAME];
  char palette[FLD3DCI_CONV_NAME];
  u8 resource;
  u8 characterFile;
  u8 paletteFile;
  u8 paletteOffset;  // bytes
  u8 width;          // tiles, 0 for 16
  u8 height;
  u8 stride;
  u8 first;
};
static_assert(sizeof(Fld3DCiConvEntry) == 48, "a picture conversion");

// Master brightness driven from V-blank towards a target.
struct Fld3DCiFade {
  u32 mask;  // 0: idle
  FX_fx32 level;
  FX_fx32 target;
  u32 duration;
  u32 framesDone;
  FX_fx32 step;
  QJL_TCB *task;
};

typedef BOOL (*Fld3DCiControlFunc)(struct Fld3DCi *system);

struct Fld3DCiVoskSpriteParam {
  u16 species;
  u8 form;
  u8 sex;
  u8 rare;
  u8 egg;
  s32 cryEnabled;
  s16 cryCountdown;
  s16 fadeOutWait;
  u32 voicePlayer;
  u8 voiceReleased;
};

struct Fld3DCiCutinParam {
  u32 msgIndex;
  u16 colour1;
  u16 colour2;
  u8 textFlag;
};

struct Fld3DCi {
  FieldParticle *particles;  // the field's
  QJL_G3DCamera *camera;
  QJL_G3DCamera *flatCamera;
  u32 useFlatCamera;
  HeapID heapId;
  QJL_G3DMgr *mgr;
  u16 sceneIndex;  // FLD3DCI_NO_SCENE: none
  QJL_G3DObjStatus status;
  Particle *particleSystem;
  u16 emitterDelay[2];
  u16 objectDelay[2];
  u16 particlesStarted;
  u8 kind;  // the cut-in number
  u8 mode;
  u32 savedBgMask;
  u8 savedPriorities[4];
  volatile u8 captureDone;
  volatile u8 restoreDone;
  u8 emitterFlags[2];    // created, or none to create
  u8 objectAnimates[2];  // the object has animations to run
  u8 objectIndex[2];     // among the scene's objects
  Fld3DCiControlFunc control;  // none: over when all three updates are done
  u8 particlesDone;
  u8 actor1Done;
  u8 actor2Done;
  // The picture conversions in progress.
  Fld3DCiConvEntry *convEntries;
  u8 convCount;
  u8 convNext;
  u8 convKind;
  QJL_Bitmap *bitmap;
  void *blocks[2];  // the read characters and palette
  u16 frame;
  u16 nextSound;
  u16 nextFade;
  Fld3DCiFade *fade;
  // What the field-effect event keeps here.
  GameEventFunc subEvent;
  u8 controlStep;
  union {
    Fld3DCiVoskSpriteParam vosk;
    Fld3DCiCutinParam cutin;
    u32 actorId;
  } param;
  u32 whiteFade;
  Field *field;
};

// The picture conversion event's work.
struct Fld3DCiBitmapConvWork {
  Fld3DCi *system;
  u32 count;
};

// A scene template as read, and the scene descriptor built from it.
struct Fld3DCiSceneTemplate {
  u16 particleId;  // 0xFFFF: none
  u16 emitterDelay[2];
  u16 modelFile[2];
  u16 objectDelay[2];
  u16 animFile[2][FLD3DCI_ANIM_ENTRIES];
  u16 dimCapture;
  u16 row;  // of the sound and fade keys
  u16 models;
  u16 animCount[2];
  QJL_G3DSceneRes *res;
  QJL_G3DSceneActor *actors;
  QJL_G3DSceneAnm *anims[2];
  QJL_G3DScene scene;
};

Fld3DCi *Fld3DCi_Create(HeapID heap, FieldParticle *particles);
void Fld3DCi_Free(Fld3DCi *system);
void Fld3DCi_Draw(Fld3DCi *system);

void Fld3DCi_LoadG3DSceneTemplate(Fld3DCiSceneTemplate *scene, u8 kind, HeapID heap);
void Fld3DCi_LoadG3DScene(Fld3DCi *system, Fld3DCiSceneTemplate *scene);
void Fld3DCi_FreeSceneTemplate(Fld3DCiSceneTemplate *scene);
void Fld3DCi_FreeG3D(Fld3DCi *system, Fld3DCiSceneTemplate *scene);
// The scene's resource, none without a scene.
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *system, u32 index);

BOOL Fld3DCi_UpdateParticles(Fld3DCi *system);
void Fld3DCi_FollowTargetCallback(SPLEmitter *emitter);
BOOL Fld3DCi_UpdateActor1(Fld3DCi *system);
BOOL Fld3DCi_UpdateActor2(Fld3DCi *system);
void Fld3DCi_UpdateSound(Fld3DCi *system, u32 row);
void Fld3DCi_UpdateFade(Fld3DCi *system, u32 row);

Fld3DCiFade *Fld3DCiFade_Create(HeapID heap);
void Fld3DCiFadeState_Set(Fld3DCiFade *fade, u32 mask, s32 start, s32 end, u32 duration);
void Fld3DCiFadeState_Apply(Fld3DCiFade *fade);
BOOL Fld3DCiFade_IsRunning(Fld3DCiFade *fade);
void Fld3DCiFade_Free(Fld3DCiFade *fade);
void Fld3DCi_AllFadeTCB(QJL_TCB *task, void *work);

void Fld3DCi_BackupBGPriorities(Fld3DCi *system);
void Fld3DCi_BackupScreenDispA(Fld3DCi *system);
void Fld3DCi_RestoreBGPriorities(Fld3DCi *system);
void Fld3DCi_RestoreScreenDispA(Fld3DCi *system);
void Fld3DCi_RequestScreenCap(Fld3DCi *system);
void Fld3DCi_ScreenCapTCB(QJL_TCB *task, void *work);
void Fld3DCi_DisplayRestoreTask(QJL_TCB *task, void *work);
void EventFieldEffect_DimCaptureColor(u16 *colours, u32 count);

// Converts a picture of archive 267 into the named texture and palette of
// the scene's resource; false when either name is missing or a file is
// short, and nothing is transferred then.
BOOL Fld3DCi_ConvG2DToG3D(Fld3DCi *system, const char *textureName, const char *paletteName, u32 characterFile,
                          u32 paletteFile, u32 width, u32 height, u32 resource, u32 paletteOffset, u32 stride,
                          u32 first);
// The kind's picture conversions, at most as many as its member holds;
// none read gives 0 and no list.
u32 Fld3DCi_ReadConversions(u8 kind, Fld3DCiConvEntry **entries, HeapID heap);
BOOL EventFld3DCiBitmapConv_Callback(GameEvent *event, int *seq, void *work);

BOOL EventFieldEffectFadeInAllBlack_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectFadeInWhiteTop_Callback(GameEvent *event, int *seq, void *work);

} // namespace QZ_NS
