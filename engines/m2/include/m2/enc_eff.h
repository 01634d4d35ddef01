// The field's encounter transitions: the object each map keeps to start
// transition 0-37 before a battle, the white flashes and battle cut-ins,
// and the model played over a capture of the screen.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct QJL_G3DActor;
struct QJL_G3DAnm;
struct QJL_G3DMdl;
struct QJL_G3DRes;
struct EncEff;

enum : u32 {
  ENC_EFFECT_COUNT = 38,
  ENC_EFFECT_FALLBACK = 7,  // the cells: what plays when heap 21 is low
  ENC_EFFECT_HEAP = 21,
  ENC_EFFECT_OVERLAYS = 3,
  ENC_EFFECT_CAPTURE_OVERLAY = 148,
  ENC_EFFECT_GRID_OVERLAY = 150,
  BATTLE_CUTIN_COUNT = 27,
  ENC_EFFECT_FLASHES = 2,
  ARC_ENC_EFFECT_MODELS = 130,
  ENC_EFFECT_MODEL_FADE_LEAD = 20 << 12,  // the closing fade starts 20 frames before the end
  ENC_EFFECT_KLYVIA_SE = 2034,
};

typedef GameEvent *(*EncEffCreateFunc)(GameSystem *system, Field *field, u32 param);
typedef void (*EncEffRenderFunc)(EncEff *effect);

struct EncEffController {
  EncEffCreateFunc create;
  EncEffRenderFunc render;  // none: the transition draws nothing of its own
  s32 overlay;              // -1: none
  u32 param;
  u32 heapSize;
};

struct EncEff {
  void *eventData;
  EncEffRenderFunc render;
  Field *field;
  s32 overlays[ENC_EFFECT_OVERLAYS];
  u32 overlayCount;
  void *workArea;
};

struct BattleCutinParam {
  u32 kind;  // the field 3D cut-in to play
  u32 msgIndex;
  u16 colour1;
  u16 colour2;
};
static_assert(sizeof(BattleCutinParam) == 12, "a battle cut-in entry");

struct EncountCutinWork {
  u32 flashes;
  u32 number;
  u32 param;
};

struct EncEffModelWork {
  Field *field;
  u32 modelFile;
  u32 animFile;
  u32 texBanks;
  u32 addedBankD;
  u32 savedRenderMode;
  QJL_G3DRes *modelRes;
  QJL_G3DRes *animRes;
  QJL_G3DRes *screenTex;
  QJL_G3DMdl *model;
  QJL_G3DAnm *anim;
  QJL_G3DActor *actor;
  FX_fx32 fadeFrame;
  u32 fadeMode;
  s32 se;  // -1: none
  u32 fadeStarted;
  u32 flashes;
};

EncEff *EncEff_Create(HeapID heap, Field *field);
void EncEff_Free(EncEff *effect);
void EncEff_StartEvent(EncEff *effect, GameEvent *event, u32 number);
void EncEff_CallRenderFunc(EncEff *effect);
void *EncEff_AllocWorkArea(EncEff *effect, u32 size, HeapID heap);
void *EncEff_GetWorkArea(EncEff *effect);
void *EncEff_GetEventData(EncEff *effect);
// The transition whose data the render function reads has ended (its data
// goes with its event): the effect draws nothing of it from now on.
void EncEff_ForgetEventData(EncEff *effect, const void *data);
void EncEff_LoadCaptureGridSubOvls(EncEff *effect);
void EncEff_LoadCaptureSubOvl(EncEff *effect);
const EncEffController *EncEff_GetController(u32 number);

BattleCutinParam BattleCutinDB_GetParam(u32 number);

GameEvent *EventEncountEffectCutin_Create(GameSystem *system, Field *field, u32 number, u32 param);
BOOL EventEncountEffectCutin_Callback(GameEvent *event, int *seq, void *work);
#define ENC_EFF_CUTIN_DECL(n) GameEvent *EventEncountEffectCutin_Create##n(GameSystem *system, Field *field, u32 param);
ENC_EFF_CUTIN_DECL(00) ENC_EFF_CUTIN_DECL(01) ENC_EFF_CUTIN_DECL(02) ENC_EFF_CUTIN_DECL(03) ENC_EFF_CUTIN_DECL(04)
ENC_EFF_CUTIN_DECL(05) ENC_EFF_CUTIN_DECL(06) ENC_EFF_CUTIN_DECL(07) ENC_EFF_CUTIN_DECL(08) ENC_EFF_CUTIN_DECL(09)
ENC_EFF_CUTIN_DECL(10) ENC_EFF_CUTIN_DECL(11) ENC_EFF_CUTIN_DECL(12) ENC_EFF_CUTIN_DECL(13) ENC_EFF_CUTIN_DECL(14)
ENC_EFF_CUTIN_DECL(15) ENC_EFF_CUTIN_DECL(16) ENC_EFF_CUTIN_DECL(17) ENC_EFF_CUTIN_DECL(18) ENC_EFF_CUTIN_DECL(19)
ENC_EFF_CUTIN_DECL(20) ENC_EFF_CUTIN_DECL(21) ENC_EFF_CUTIN_DECL(22) ENC_EFF_CUTIN_DECL(23) ENC_EFF_CUTIN_DECL(24)
ENC_EFF_CUTIN_DECL(25) ENC_EFF_CUTIN_DECL(26)
#undef ENC_EFF_CUTIN_DECL

GameEvent *EncEffModel_Create(GameSystem *system, Field *field, u32 modelFile, u32 animFile, u32 white);
GameEvent *EncEffModel_CreateModel1(GameSystem *system, Field *field, u32 white);
GameEvent *EncEffModel_CreateModel3(GameSystem *system, Field *field, u32 white);
GameEvent *EncEffModel_CreateModel5(GameSystem *system, Field *field, u32 white);
GameEvent *EncEffModel_CreateModel7(GameSystem *system, Field *field, u32 white);
GameEvent *EncEffModel_CreateModel9(GameSystem *system, Field *field, u32 white);
GameEvent *EncEffModel_CreateKlyvia(GameSystem *system, Field *field, u32 white);
BOOL EncEffModel_EventCallback(GameEvent *event, int *seq, void *work);
void EncEffModel_Render(EncEff *effect);

// The screen-capture transitions.
GameEvent *EncEffCells_Create(GameSystem *system, Field *field, u32 param);
GameEvent *EncEffSpread_Create(GameSystem *system, Field *field, u32 param);
GameEvent *EncEffColumns_Create(GameSystem *system, Field *field, u32 param);
GameEvent *EncEffRipple_CreateWhite(GameSystem *system, Field *field, u32 param);
GameEvent *EncEffRipple_CreateBlack(GameSystem *system, Field *field, u32 param);
void EncEffGrid_ClearAndDraw(EncEff *effect);
void EncEffRipple_ClearAndDraw(EncEff *effect);

} // namespace QZ_NS
