// The encounter effect played between the field and a battle: the runner
// each field keeps, its table of 37 effects, and the choice of effect and
// battle music for a wild or a trainer battle.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct EncEff;

enum : u32 {
  ENC_EFF_COUNT = 37,
  ENC_EFF_HEAP = 21,
  ENC_EFF_LOW_MEMORY = 7,  // what plays when heap 21 can't take the chosen one
  ENC_EFF_SUB_OVERLAYS = 3,
  ENC_EFF_TRAINER_BGM_GROUPS = 11,
  ENC_EFF_TRAINER_SPECIALS = 28,
};
enum : s32 { ENC_EFF_CAPTURE_OVERLAY = 75, ENC_EFF_GRID_OVERLAY = 77, ENC_EFF_NO_OVERLAY = -1 };

typedef GameEvent *(*EncEffCreateFunc)(GSYS *gsys, Field *field, u32 param);
typedef void (*EncEffRenderFunc)(EncEff *eff, u32 a, u32 b, u32 c);

struct EncEffEntry {
  EncEffCreateFunc create;
  EncEffRenderFunc render;  // none for the cut-ins
  s32 overlay;              // -1 none
  u32 param;
  u32 minHeapFree;          // heap 21's largest block must be at least this
};

struct EncEff {
  void *eventWork;
  EncEffRenderFunc render;
  Field *field;
  s32 overlays[ENC_EFF_SUB_OVERLAYS];
  s32 overlayCount;
  void *workArea;
};

extern char enc_eff_sFileName[32];
// ROM tables: the effects' numeric columns, the trainer music by class
// music group and the trainer effect by special class.
extern EncEffEntry enc_eff_ENC_EFF_TABLE[ENC_EFF_COUNT];
extern u16 enc_eff_TRAINER_BGM[ENC_EFF_TRAINER_BGM_GROUPS];
extern u8 enc_eff_TRAINER_ENC_EFF[ENC_EFF_TRAINER_SPECIALS];

EncEff *EncEff_Create(HeapID heap, Field *field);
void EncEff_Free(EncEff *eff);
// Plays effect `index` as a child of `parent`.
void EncEff_StartEvent(EncEff *eff, GameEvent *parent, u32 index);
void *EncEff_GetEventData(EncEff *eff);
void *EncEff_AllocWorkArea(EncEff *eff, u32 size, HeapID heap);
void *EncEff_GetWorkArea(EncEff *eff);
void EncEff_FreeWorkArea(EncEff *eff);
void EncEff_LoadSubOvl(EncEff *eff, s32 overlay);
void EncEff_LoadCaptureGridSubOvls(EncEff *eff);
void EncEff_LoadCaptureSubOvl(EncEff *eff);
void EncEff_UnloadAllSubOverlays(EncEff *eff);
void EncEff_CallRenderFunc(EncEff *eff, u32 a, u32 b, u32 c);

void EventBattleCall_DecideEnvWild(u32 species, u32 kind, BOOL isDouble, Field *field, u32 *effect, u16 *music);
void EventBattleCall_DecideEnvTrainer(u32 trainer, Field *field, u32 *effect, u16 *music);

// The effects the table plays (their own overlays), all made alike.
using EncEffCreate = GameEvent *(GSYS *gsys, Field *field, u32 param);
using EncEffRender = void(EncEff *eff, u32 a, u32 b, u32 c);
EncEffCreate EncEffModel_CreateModel7, EncEffModel_CreateModel9, EncEffModel_CreateModel5, EncEffModel_CreateModel3,
    EncEffModel_CreateModel1, EncEffModel_CreateKlyvia, EncEffRipple_CreateLight, EncEffRipple_CreateDark,
    EncEffCells_Create, EncEffSpread_Create, EncEffColumns_Create;
EncEffRender EncEffModel_Render, EncEffRipple_ClearAndDraw, EncEffGrid_ClearAndDraw;
GameEvent *EventEncountEffectCutin_Create(GSYS *gsys, Field *field, u32 cutin, u32 param);

}  // namespace QZ_NS
