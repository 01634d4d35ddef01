// The full-screen 3D cut-in over the field: the event that drives the
// field's cut-in system, the screen capture and restore around it, and the
// creature-sprite and battle cut-in sub-events.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/game_system.h"
#include "m2/field_particle.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct MsgBGPrinter;
struct FieldParticle;
struct Particle;
struct PlayerInfo;
struct QJL_Bitmap;
struct QJL_G3DRes;

enum : u32 {
  FLD3DCI_KINDS = 117,
  FLD3DCI_KIND_VOSK_SPRITE = 3,
  FLD3DCI_KIND_FLY_OUT = 11,
  FLD3DCI_KIND_FLY_IN = 12,
  FLD3DCI_KIND_VAETHE_FLY = 30,
  FLD3DCI_KIND_FLY_OUT_2 = 31,
  FLD3DCI_KIND_FLY_IN_2 = 32,
  FLD3DCI_KIND_NO_FADE_OUT = 115,
  FLD3DCI_MODE_NORMAL = 0,
  FLD3DCI_MODE_BATTLE_CUTIN = 2,
  FLD3DCI_HEAP = 21,
  FLD3DCI_CRY_DELAY = 5,
  FLD3DCI_CRY_FADE_WAIT = 30,
  FLD3DCI_CRY_FADE_STEP = 240,  // as a signed step: -16 a frame
  FLD3DCI_CHATTER_SPECIES = 441,
  FLD3DCI_CAPTURE_VALUE = 0x81330010,
  FLD3DCI_CUTIN_OVERLAY = 147,
  ARC_FLD3DCI_KIND_DATA = 268,
  ARC_FLD3DCI_PARTICLES = 116,
  FLD3DCI_PARTICLE_UPLOAD = 1,
};

struct Fld3DCi;
typedef BOOL (*Fld3DCiControlFunc)(Fld3DCi *system);

// The fade state the cut-in's fade table drives from V-blank.
struct Fld3DCiFade {
  QJL_TCB *task;
  u32 running;
  s32 level;
  s32 target;
  s32 step;
};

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

// The parts of the field's cut-in system the event sets and reads.
struct Fld3DCi {
  FieldParticle *particles;  // the field's, given at creation
  u8 kind;
  u8 mode;
  HeapID heapId;
  GameEventFunc subEvent;      // null: no sub-event
  Fld3DCiControlFunc control;  // null: over when all three updates are done
  u32 savedBgMask;
  u8 savedPriorities[4];
  volatile u8 captureDone;
  volatile u8 restoreDone;
  u8 particlesDone;
  u8 actor1Done;
  u8 actor2Done;
  u8 controlStep;
  u16 frame;
  Fld3DCiFade *fade;
  union {
    Fld3DCiVoskSpriteParam vosk;
    Fld3DCiCutinParam cutin;
    u32 actorId;
  } param;
  u32 whiteFade;  // the battle cut-in's ending
  QJL_Bitmap *bitmap;
  void *blocks[2];
  u16 sceneValues[4];
  u8 emitterFlags[2];
  u8 flags[2];
  VEC_Vec position;
  Field *field;
};

// The kind's scene template, filled by the cut-in system.
struct Fld3DCiSceneTemplate {
  u16 particleId;  // 0xFFFF: none
  u16 sceneValues[4];
  u8 flags[2];
  u8 dimCapture;
  u32 row;  // of the sound and fade tables
};

struct FieldEffectEventWork {
  Fld3DCi *system;
  Fld3DCiSceneTemplate scene;
  s32 disableActors;
  s32 whiteFade;
  u32 fogWasEnabled;
  GameSystem *gameSystem;
};

// The picture conversion event's work.
struct Fld3DCiBitmapConvWork {
  Fld3DCi *system;
  u32 count;
};

struct BattleCutinParam {
  u8 kind;
  u32 msgIndex;
  u16 colour1;
  u16 colour2;
};

// Per-kind data: the number of picture conversions and the text flag.
struct Fld3DCiKindHeader {
  u8 conversions;
  u8 textFlag;
  u8 pad[2];
};

GameEvent *EventFieldEffect_Create(GameSystem *gameSystem, Fld3DCi *cutIn, u8 kind);
GameEvent *EventFieldEffect_CreateVoskSprite(GameSystem *gameSystem, Fld3DCi *cutIn, u16 partyIndex);
GameEvent *EventFieldEffect_CreateVoskSpriteCore(GameSystem *gameSystem, Fld3DCi *cutIn, u16 species, u8 form,
                                                 u8 sex, u8 rare, u8 egg);
GameEvent *EventFieldEffect_CreateBattleCutin(GameSystem *gameSystem, Fld3DCi *cutIn, u32 cutinId, s32 whiteFade);
GameEvent *EventFieldEffect_CreateVaetheFly(GameSystem *gameSystem, Fld3DCi *cutIn, u16 actorId);
BOOL EventFieldEffect_Callback(GameEvent *event, int *seq, void *work);
void Fld3DCi_InitEventData(FieldEffectEventWork *work, Fld3DCi *system);
void EventFieldEffect_LoadGraphics(GameEvent *event, Fld3DCi *system, Fld3DCiSceneTemplate *scene, u8 kind);
Fld3DCiKindHeader Fld3DCi_ReadKindHeader(u8 kind);

BOOL Fld3DCi_IsFlyArrivalEffect(u32 kind);
BOOL Fld3DCi_IsNoFadeOutEffect(u32 kind);
void Fld3DCi_BackupBGPriorities(Fld3DCi *system);
void Fld3DCi_BackupScreenDispA(Fld3DCi *system);
void Fld3DCi_RequestScreenCap(Fld3DCi *system);
void Fld3DCi_ScreenCapTask(QJL_TCB *task, void *work);
void Fld3DCi_DisplayRestoreTask(QJL_TCB *task, void *work);
void EventFieldEffect_DimCaptureColor(u16 *colours, u32 count);
Fld3DCiFade *Fld3DCiFade_Create(HeapID heap);
BOOL Fld3DCiFade_IsRunning(Fld3DCiFade *fade);
void Fld3DCiFade_Free(Fld3DCiFade *fade);

BOOL EventFieldEffectFadeOutWhite_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectFadeInAllBlack_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectFadeInWhiteTop_Callback(GameEvent *event, int *seq, void *work);

BOOL EventFieldEffectVoskSpriteSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectVoskSpriteSub_ControlEffect(Fld3DCi *system);
void EventFieldEffectVoskSpriteSub_ConvertSprite(Fld3DCi *system);
void Fld3DCi_CopySpriteCharacters(const u8 *source, u8 *bitmap);
BOOL EventFieldEffectCutinSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectCutinSub_ControlEffect(Fld3DCi *system);
// Draws message `index` of the cut-in texts (0 with the player's name, 14
// with the rival's) into the named texture; aligned, it ends 60 pixels in.
BOOL EventFieldEffectCutinSub_DrawStrToTexture(PlayerInfo *player, void *rival, Fld3DCi *system,
                                               const char *textureName, const char *paletteName, u32 index,
                                               u16 colour1, u16 colour2, BOOL align);
s32 Fld3DCi_AlignedTextX(u32 width);

// The names of the cut-in's two text textures and their palettes.
enum : u32 { FLD3DCI_TEXTS = 2, FLD3DCI_RES_NAME = 16 };
struct Fld3DCiTextNames {
  char texture[FLD3DCI_RES_NAME];
  char palette[FLD3DCI_RES_NAME];
};

// ---- the cut-in system's own operations
void Fld3DCi_LoadG3DSceneTemplate(Fld3DCiSceneTemplate *scene, u8 kind, HeapID heap);
void Fld3DCi_LoadG3DScene(Fld3DCi *system, Fld3DCiSceneTemplate *scene);
void Fld3DCi_BindAnimations(Fld3DCi *system);
BOOL Fld3DCi_UpdateParticles(Fld3DCi *system);
BOOL Fld3DCi_UpdateActor1(Fld3DCi *system);
BOOL Fld3DCi_UpdateActor2(Fld3DCi *system);
void Fld3DCi_UpdateSound(Fld3DCi *system, u32 row);
void Fld3DCi_UpdateFade(Fld3DCi *system, u32 row);
void Fld3DCi_AllFadeTCB(QJL_TCB *task, void *work);
void Fld3DCi_FreeG3D(Fld3DCi *system);
void Fld3DCi_ConvG2DToG3D(Fld3DCi *system, u32 textureSlot, u32 paletteSlot, u32 characterId, u32 paletteId,
                          u32 width, u32 height, u32 second);
BOOL EventFld3DCiBitmapConv_Callback(GameEvent *event, int *seq, void *work);
BattleCutinParam BattleCutinDB_GetParam(u32 id);
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *system, u32 index);
void MsgBGPrinter_ReloadBg(MsgBGPrinter *printer);
void FieldPlaceName_RestoreWindow(void *placeName);
void MsgBGPrinter_RequestSysFrame(MsgBGPrinter *printer);

} // namespace QZ_NS
