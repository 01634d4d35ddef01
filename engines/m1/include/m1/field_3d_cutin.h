// The field's 3D cut-in: a short scene of up to two animated models and two
// particle emitters played over a captured still of the field, and the event
// that freezes the field, plays one and gives the screens back.
#pragma once
#include "base/qz_types.h"
#include "m1/g3d_mgr.h"
#include "m1/g3d_sys.h"
#include "m1/game_system.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct QJL_G3DCamera;
struct QJL_Bitmap;
struct ParticleSys;
struct SPLEmitter;
struct PlayerInfo;

enum : u32 {
  FLD3DCI_TYPES = 53,
  FLD3DCI_HEAP = 21,
  FLD3DCI_SCENE_ARC = 117,     // scene setups, by type
  FLD3DCI_RES_ARC = 115,       // models, animations and particle resources
  FLD3DCI_PICTURE_ARC = 180,   // the battle cut-ins' pictures
  FLD3DCI_SCENE_BYTES = 36,
  FLD3DCI_RES_SLOTS = 8,
  FLD3DCI_ACTORS = 2,
  FLD3DCI_ANIM_IDS = 4,        // per actor in the setup's header
  FLD3DCI_ANIMS_LISTED = 3,    // of them, those the resource list holds
  FLD3DCI_CUES_PER_TYPE = 8,
  FLD3DCI_TEXT_NAMES = 4,      // background, message, portrait, name
  FLD3DCI_NAME_BYTES = 16,
  FLD3DCI_BATTLE_OVERLAY = 74,
  FLD3DCI_TYPE_VOSK_SPRITE = 3,
  FLD3DCI_TYPE_FLY_OUT = 11,
  FLD3DCI_TYPE_FLY_IN = 12,
  FLD3DCI_TYPE_CENTRED_NAME = 13,
  FLD3DCI_TYPE_VAETHE_FLY = 17,
  FLD3DCI_TYPE_FLY_OUT_2 = 18,
  FLD3DCI_TYPE_FLY_IN_2 = 19,
  FLD3DCI_CRY_DELAY = 5,
  FLD3DCI_CRY_FADE_WAIT = 30,
  FLD3DCI_RECORDED_CRY_SPECIES = 441,
};
enum : u16 { FLD3DCI_NO_OBJECT = 0xFFFF };
enum : s32 { FLD3DCI_CRY_FADE_STEP = -16, FLD3DCI_CUE_END = -1 };

struct Fld3DCiSoundCue {
  s32 se;     // FLD3DCI_CUE_END ends the type's list
  s32 frame;
};

// A texture and the palette it is painted with, as the scene's model names them.
struct Fld3DCiTextureNames {
  char texture[FLD3DCI_NAME_BYTES];
  char palette[FLD3DCI_NAME_BYTES];
};

// The type's header in archive 117 and the scene description built from it.
struct Fld3DCiSceneSetup {
  u16 particleId;  // 0xFFFF none
  u16 emitterDelay[2];
  s16 modelId[FLD3DCI_ACTORS];
  u16 actorDelay[FLD3DCI_ACTORS];
  s16 animId[FLD3DCI_ACTORS][FLD3DCI_ANIM_IDS];
  u32 dim;
  u16 animCount[FLD3DCI_ACTORS];
  QJL_G3DSceneRes *res;
  QJL_G3DSceneActor *objects;
  QJL_G3DSceneAnm *anims[FLD3DCI_ACTORS];
  QJL_G3DScene scene;
};

struct Fld3DCiVoskParams {
  u16 species;
  u8 form, sex, rare, value76;
  u8 cryOn;
  u8 cryDelay;
  u8 cryWait;
  u8 cryOver;
  u32 crySlot;
};

struct Fld3DCiBattleParams {
  u32 messageIndex;
  u32 charFile;
  u32 paletteFile;
  u32 portrait;
  u32 centred;
};

struct Fld3DCi;
typedef BOOL (*Fld3DCiControlFunc)(Fld3DCi *cutin);

struct Fld3DCi {
  Field *field;
  QJL_G3DCamera *cameras[2];
  u8 cameraSelect;  // 0 camera 0, otherwise camera 1
  HeapID heapId;
  QJL_G3DMgr *mgr;
  u16 scene;                       // QJL_G3D_SCENE_NONE none
  u16 objectOf[FLD3DCI_ACTORS];    // actor's scene object, FLD3DCI_NO_OBJECT none
  QJL_G3DObjStatus status;
  ParticleSys *particles;
  u16 delays[4];                   // emitter 0, emitter 1, actor 0, actor 1
  u8 type;
  u8 savedLayers;
  u8 savedPriorities[4];
  u8 captureDone, displayRestored;
  u8 emittersStarted, emitterStarted[2];
  u8 actorAnimates[FLD3DCI_ACTORS];
  u8 fade;                         // the battle cut-in ends in white
  u8 savedFog;                     // the field fog's state before the capture
  u16 actorId;                     // type 17's leaving actor
  Fld3DCiVoskParams vosk;
  Fld3DCiBattleParams battle;
  QJL_Bitmap *bitmap;
  void *charData;
  void *paletteData;
  u8 particlesDone, actor0Done, actor1Done;
  u8 controlStep;
  GameEventFunc subCallback;
  Fld3DCiControlFunc control;
  u32 cueIndex;
  u32 frame;
};

// The event's data block.
struct Fld3DCiEventWork {
  Fld3DCi *cutin;
  Fld3DCiSceneSetup setup;
  s32 freeze;
  s32 fade;
};

// ROM tables: each type's sound cues, and where the battle cut-in paints
// its background, message, portrait and name.
extern Fld3DCiSoundCue field_3d_cutin_sSoundCues[FLD3DCI_TYPES][FLD3DCI_CUES_PER_TYPE];
extern Fld3DCiTextureNames field_3d_cutin_sTextureNames[FLD3DCI_TEXT_NAMES];
extern u32 field_effect_cutin_FIELD_EFFECT_HEAP_SIZE[FLD3DCI_TYPES];

// Overlay 74's record of a battle cut-in.
struct BattleCutinRecord {
  u32 type;
  u32 charFile;
  u32 paletteFile;
  u32 messageIndex;
  u32 portrait;
};
enum : u32 { BATTLE_CUTIN_RECORDS = 16, BATTLE_CUTIN_NONE = 0xFF };
// The record of `index`; a type of BATTLE_CUTIN_NONE past the table or
// while overlay 74 is not loaded.
BattleCutinRecord BattleCutin_GetRecord(u32 index);

Fld3DCi *Fld3DCi_Create(HeapID heap, Field *field);
QJL_G3DCamera *Fld3dCi_CreateCamera0(HeapID heap);
void Fld3DCi_Free(Fld3DCi *cutin);
void Fld3DCi_LoadG3DSceneSetup(Fld3DCiSceneSetup *setup, u32 type, HeapID heap);
void Fld3DCi_LoadG3DScene(Fld3DCi *cutin, Fld3DCiSceneSetup *setup);
void Fld3DCi_FreeG3D(Fld3DCi *cutin, Fld3DCiSceneSetup *setup);
void Fld3DCi_Draw(Fld3DCi *cutin);
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *cutin, u32 index);

GameEvent *EventFieldEffect_Create(GSYS *gsys, Fld3DCi *cutin, u32 type);
GameEvent *EventFieldEffect_CreateVoskSprite(GSYS *gsys, Fld3DCi *cutin, u32 partySlot);
GameEvent *EventFieldEffect_CreateVoskSpriteCore(GSYS *gsys, Fld3DCi *cutin, u32 species, u32 form, u32 sex,
                                                 u32 rare, u32 value76);
GameEvent *EventFieldEffect_CreateBattleCutin(GSYS *gsys, Fld3DCi *cutin, u32 index, s32 fade);
GameEvent *EventFieldEffect_CreateVaetheFly(GSYS *gsys, Fld3DCi *cutin, u32 uniqueId);

int EventFieldEffect_Callback(GameEvent *event, int *seq, void *work);
int EventFieldEffectFadeOut_Callback(GameEvent *event, int *seq, void *work);
int EventFieldEffectFadeIn_Callback(GameEvent *event, int *seq, void *work);
int EventFieldEffectFadeInArrival_Callback(GameEvent *event, int *seq, void *work);
int EventFieldEffectVoskSpriteSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectVoskSpriteSub_ControlEffect(Fld3DCi *cutin);
void EventFieldEffectVoskSpriteSub_ConvertSprite(Fld3DCi *cutin);
int EventFieldEffectCutinSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectCutinSub_ControlEffect(Fld3DCi *cutin);

BOOL Fld3DCi_IsArrivalEffect(u32 type);
void Fld3DCi_BackupBGPriorities(Fld3DCi *cutin);
void Fld3DCi_BackupScreenDispA(Fld3DCi *cutin);
void Fld3DCi_RestoreBGPriorities(Fld3DCi *cutin);
void Fld3DCi_RestoreScreenDispA(Fld3DCi *cutin);
void Fld3DCi_RequestScreenCap(Fld3DCi *cutin);
void Fld3DCi_ScreenCapTCB(QJL_TCB *task, void *work);
void Fld3DCi_DisplayRestoreTask(QJL_TCB *task, void *work);
void EventFieldEffect_LoadGraphics(GameEvent *event, Fld3DCi *cutin, Fld3DCiSceneSetup *setup);
// Halves each 5-bit channel of `count` colours, keeping the top bit.
void EventFieldEffect_DimCaptureColor(u16 *colours, u32 count);
void Fld3DCi_StartEmitter(Fld3DCi *cutin, u32 index);
void Fld3DCi_EmitterInitCallback(SPLEmitter *emitter);
BOOL Fld3DCi_UpdateParticles(Fld3DCi *cutin);
BOOL Fld3DCi_UpdateActor1(Fld3DCi *cutin);
BOOL Fld3DCi_UpdateActor2(Fld3DCi *cutin);
void Fld3DCi_UpdateSound(Fld3DCi *cutin);
// 16 x 16 characters of a character file and a palette of archive 180
// into the named texture and palette of the scene's first resource.
BOOL Fld3DCi_ConvG2DToG3D(Fld3DCi *cutin, const char *textureName, const char *paletteName, u32 charFile,
                          u32 paletteFile);
BOOL Fld3DCi_DrawTextTexture(PlayerInfo *player, Fld3DCi *cutin, const char *textureName, const char *paletteName,
                             u32 messageIndex, BOOL centred);
void Fld3DCi_FreeSpriteWork(Fld3DCi *cutin);

// The neighbours these call: the field message layer's reset and the
// message printer's frame reload once the display is back.
void FieldMsgBG_ResetLayer(void *msgBG);
void FieldMsgPrinter_RequestFrameReload(void *printer);

}  // namespace QZ_NS
