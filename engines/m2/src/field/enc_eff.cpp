// The field's encounter transitions: the controller table, the two white
// flashes and battle cut-ins, and the animated model over a capture of the
// screen.
#include "m2/enc_eff.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m2/fade.h"
#include "m2/field_effect_cutin.h"
#include "m2/fieldmap.h"
#include "m2/g3d_dual.h"
#include "m2/g3d_object.h"
#include "m2/ovl.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs the change from field to battle as a chain of game events, picked by number from a table.
// EncEff_StartEvent takes a row, loads its overlay, builds and chains the event, and keeps the
// event's data and render function, which EncEff_CallRenderFunc then draws with. EncEff is the
// shared state and owns one work area and the loaded overlays until EncEff_Free. Cut-in rows
// flash, then chain a field effect event and have no render function. Model rows keep their state
// in the work area, where both the event callback and the render function reach it.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  FADE_BOTH_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  FADE_BOTH_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  SCREEN_TEX_SLOT = 3,  // bank D
  ENCOUNTER_RENDER_MODE = 2,
  FX_FRAME = 1 << 12,
};
enum : s32 { CLOSING_FADE_WAIT = 3 };

// A row's position in the table is the transition's number and has nothing to do with n: cut-in 25
// is row 3, and 15 stands before 14.
#define CUTIN(n) EventEncountEffectCutin_Create##n

// The numbers of each row come with the game's data.
QZ_MACHDATA static EncEffController ENC_EFFECT_CONTROLLERS[ENC_EFFECT_COUNT] = {
    {EncEffModel_CreateModel7, EncEffModel_Render, 0, 0, 0},
    {EncEffModel_CreateModel9, EncEffModel_Render, 0, 0, 0},
    {EncEffRipple_CreateWhite, EncEffRipple_ClearAndDraw, 0, 0, 0},
    {CUTIN(25), nullptr, 0, 0, 0},
    {CUTIN(26), nullptr, 0, 0, 0},
    {EncEffModel_CreateModel5, EncEffModel_Render, 0, 0, 0},
    {EncEffModel_CreateModel3, EncEffModel_Render, 0, 0, 0},
    {EncEffCells_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {EncEffSpread_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {EncEffColumns_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {CUTIN(00), nullptr, 0, 0, 0},
    {CUTIN(01), nullptr, 0, 0, 0},
    {CUTIN(02), nullptr, 0, 0, 0},
    {CUTIN(03), nullptr, 0, 0, 0},
    {CUTIN(04), nullptr, 0, 0, 0},
    {CUTIN(05), nullptr, 0, 0, 0},
    {CUTIN(06), nullptr, 0, 0, 0},
    {CUTIN(07), nullptr, 0, 0, 0},
    {CUTIN(08), nullptr, 0, 0, 0},
    {CUTIN(09), nullptr, 0, 0, 0},
    {CUTIN(10), nullptr, 0, 0, 0},
    {CUTIN(11), nullptr, 0, 0, 0},
    {CUTIN(12), nullptr, 0, 0, 0},
    {CUTIN(13), nullptr, 0, 0, 0},
    {CUTIN(15), nullptr, 0, 0, 0},
    {CUTIN(14), nullptr, 0, 0, 0},
    {CUTIN(16), nullptr, 0, 0, 0},
    {CUTIN(17), nullptr, 0, 0, 0},
    {CUTIN(18), nullptr, 0, 0, 0},
    {CUTIN(19), nullptr, 0, 0, 0},
    {CUTIN(20), nullptr, 0, 0, 0},
    {CUTIN(21), nullptr, 0, 0, 0},
    {EncEffModel_CreateModel1, EncEffModel_Render, 0, 0, 0},
    {CUTIN(22), nullptr, 0, 0, 0},
    {CUTIN(23), nullptr, 0, 0, 0},
    {CUTIN(24), nullptr, 0, 0, 0},
    {EncEffModel_CreateKlyvia, EncEffModel_Render, 0, 0, 0},
    {EncEffRipple_CreateBlack, EncEffRipple_ClearAndDraw, 0, 0, 0},
};
// The layout string mirrors a row's members: two pointers, a signed word (the overlay, where -1
// means none) and two unsigned words. It has to change together with the struct.
QZ_ASSET(QZ_GAME_CODE, "enc_eff_ENC_EFFECT_CONTROLLERS", ENC_EFFECT_CONTROLLERS, "ptr*2,s32,u32*2")

QZ_MACHDATA static BattleCutinParam BATTLE_CUTIN_DB[BATTLE_CUTIN_COUNT];
QZ_ASSET(QZ_GAME_CODE, "enc_eff_BATTLE_CUTIN_DB", BATTLE_CUTIN_DB, "u32*2,u16*2")

#undef CUTIN

// ---- the object

EncEff *EncEff_Create(HeapID heap, Field *field) {
  // Only the field is set here. EncEff_Free, LoadOverlay and EncEff_AllocWorkArea read the other
  // members straight away, so they depend on the block starting out zeroed.
  EncEff *eff = (EncEff *)QJL_HeapAlloc(heap, sizeof(EncEff), TRUE);
  eff->field = field;
  return eff;
}

// Accepts null. Overlays are unloaded newest first, the reverse of loading, and the object goes
// last because its members are still read until then.
void EncEff_Free(EncEff *eff) {
  if (!eff) return;
  if (eff->workArea) QJL_HeapFree(eff->workArea);
  while (eff->overlayCount) QJL_OvlUnload(eff->overlays[--eff->overlayCount]);
  QJL_HeapFree(eff);
}

// Records each loaded overlay so that EncEff_Free can unload it. When the list is full the overlay
// is only reported and skipped, and the caller isn't told.
static void LoadOverlay(EncEff *eff, s32 id) {
  if (eff->overlayCount >= ENC_EFFECT_OVERLAYS) {
    std::fprintf(stderr, "qzport: encounter transition overlay %d: three are loaded already; not loaded\n", (int)id);
    return;
  }
  QJL_OvlLoad(id);
  eff->overlays[eff->overlayCount++] = id;
}

// Uses two of the overlay slots, on top of the one that EncEff_StartEvent may already have filled
// from the table row.
void EncEff_LoadCaptureGridSubOvls(EncEff *eff) {
  if (!eff) return;
  LoadOverlay(eff, ENC_EFFECT_CAPTURE_OVERLAY);
  LoadOverlay(eff, ENC_EFFECT_GRID_OVERLAY);
}

void EncEff_LoadCaptureSubOvl(EncEff *eff) {
  if (eff) LoadOverlay(eff, ENC_EFFECT_CAPTURE_OVERLAY);
}

// A number past the table gives row 0, the same choice EncEff_StartEvent makes, so the result is
// never null.
const EncEffController *EncEff_GetController(u32 number) {
  return &ENC_EFFECT_CONTROLLERS[number < ENC_EFFECT_COUNT ? number : 0];
}

void EncEff_StartEvent(EncEff *eff, GameEvent *event, u32 number) {
  if (!eff || !event) return;
  if (number >= ENC_EFFECT_COUNT) number = 0;
  // The row states how much heap its transition needs. If the largest free block is smaller, the
  // fallback row is used instead, and its overlay, creator and render function replace the first
  // choice as a whole.
  if (QJL_HeapGetHighestAllocatableSize(ENC_EFFECT_HEAP) < ENC_EFFECT_CONTROLLERS[number].heapSize)
    number = ENC_EFFECT_FALLBACK;
  const EncEffController &row = ENC_EFFECT_CONTROLLERS[number];
  if (row.overlay != -1) LoadOverlay(eff, row.overlay);
  GameEvent *transition = row.create ? row.create(GameEvent_GetGameSystem(event), eff->field, row.param) : nullptr;
  GameEvent_ChainNext(event, transition);
  // Must follow create, which makes the event this data belongs to. The pointer is borrowed: the
  // data lives with the event, which is why EncEff_ForgetEventData exists.
  eff->eventData = transition ? GameEvent_GetData(transition) : nullptr;
  // Set even when no event was made. The render functions in the table therefore have to cope with
  // missing event data or a missing work area, and cut-in rows store null.
  eff->render = row.render;
}

void EncEff_CallRenderFunc(EncEff *eff) {
  if (eff && eff->render) eff->render(eff);
}

// There is one work area at a time. A new request frees the previous block first, so pointers into
// it must no longer be used. Passing a null eff gives null, which callers can test.
void *EncEff_AllocWorkArea(EncEff *eff, u32 size, HeapID heap) {
  if (!eff) return nullptr;
  if (eff->workArea) QJL_HeapFree(eff->workArea);
  eff->workArea = QJL_HeapAlloc(heap, size, TRUE);
  return eff->workArea;
}

void *EncEff_GetWorkArea(EncEff *eff) { return eff ? eff->workArea : nullptr; }
void *EncEff_GetEventData(EncEff *eff) { return eff ? eff->eventData : nullptr; }

// Clears the pointer only if it still names the caller's data, so an event that ends can't wipe
// the pointer of one started after it.
void EncEff_ForgetEventData(EncEff *eff, const void *data) {
  if (eff && eff->eventData == data) eff->eventData = nullptr;
}

BattleCutinParam BattleCutinDB_GetParam(u32 number) {
  if (number >= BATTLE_CUTIN_COUNT) {
    std::fprintf(stderr, "qzport: battle cut-in %u is past the table's %u; the first plays\n", (unsigned)number,
                 (unsigned)BATTLE_CUTIN_COUNT);
    number = 0;
  }
  return BATTLE_CUTIN_DB[number];
}

// ---- the white flashes

// Two flashes of the main screen to white and back; true once both are over.
static BOOL Flashes(int *seq, u32 *count) {
  // State 0 starts the first fade to white, 1 turns it back and 2 waits for the end, then returns
  // to 1 for another round. Two flashes thus run 0, 1, 2, 1, 2.
  switch (*seq) {
  case 0:
    QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, 0);
    *seq = 1;
    return FALSE;
  case 1:
    if (QJL_FadeIsRunning()) return FALSE;
    QJL_FadeSet(FADE_MAIN_WHITE, 16, 0, 0);
    *seq = 2;
    return FALSE;
  default:
    if (QJL_FadeIsRunning()) return FALSE;
    // The rounds need a counter of their own because seq alternates between 1 and 2. Once this
    // returns true seq stays at 2, so the caller must move it on, or the next call counts again.
    if (++*count < ENC_EFFECT_FLASHES) {
      QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, 0);
      *seq = 1;
      return FALSE;
    }
    return TRUE;
  }
}

// ---- the cut-ins

// What plays when the battle cut-in can't be made: both screens to black.
static BOOL FallbackFade_Callback(GameEvent *, int *seq, void *) {
  if (*seq == 0) {
    QJL_FadeSet(FADE_BOTH_BLACK, 0, 16, CLOSING_FADE_WAIT);
    *seq = 1;
    return WAIT;
  }
  return QJL_FadeIsRunning() ? WAIT : END;
}

GameEvent *EventEncountEffectCutin_Create(GameSystem *system, Field *, u32 number, u32 param) {
  // The event carries its own small work: the flash counter at 0, then the cut-in's number and its
  // parameter. The Field argument is unused, as the callback gets the field from the game system.
  GameEvent *event = GameEvent_Create(system, nullptr, EventEncountEffectCutin_Callback, sizeof(EncountCutinWork));
  *(EncountCutinWork *)GameEvent_GetData(event) = {0, number, param};
  return event;
}

BOOL EventEncountEffectCutin_Callback(GameEvent *event, int *seq, void *work) {
  EncountCutinWork *w = (EncountCutinWork *)work;
  // State 3 means the cut-in has been chained, so this event has nothing left to do. The test
  // comes before Flashes, which would treat 3 as its last state and count another flash.
  if (*seq >= 3) return END;
  if (!Flashes(seq, &w->flashes)) return WAIT;
  GameSystem *system = GameEvent_GetGameSystem(event);
  GameEvent *cutin = EventFieldEffect_CreateBattleCutin(system, Field_Get3DCi(GSYS_GetField(system)), w->number, (s32)w->param);
  // A cut-in that can't be made is replaced by a plain fade, so the screens still end up black
  // before the chain goes on.
  if (!cutin) cutin = GameEvent_Create(system, nullptr, FallbackFade_Callback, 0);
  GameEvent_ChainNext(event, cutin);
  *seq = 3;
  return WAIT;
}

// The pasted 1 keeps 08 and 09 from being read as malformed octal numbers: 08 becomes 108 - 100 =
// 8, and 26 becomes 126 - 100 = 26.
#define CUTIN_DEF(n)                                                                      \
  GameEvent *EventEncountEffectCutin_Create##n(GameSystem *system, Field *field, u32 param) { \
    return EventEncountEffectCutin_Create(system, field, 1##n - 100, param);               \
  }
CUTIN_DEF(00) CUTIN_DEF(01) CUTIN_DEF(02) CUTIN_DEF(03) CUTIN_DEF(04) CUTIN_DEF(05) CUTIN_DEF(06) CUTIN_DEF(07)
CUTIN_DEF(08) CUTIN_DEF(09) CUTIN_DEF(10) CUTIN_DEF(11) CUTIN_DEF(12) CUTIN_DEF(13) CUTIN_DEF(14) CUTIN_DEF(15)
CUTIN_DEF(16) CUTIN_DEF(17) CUTIN_DEF(18) CUTIN_DEF(19) CUTIN_DEF(20) CUTIN_DEF(21) CUTIN_DEF(22) CUTIN_DEF(23)
CUTIN_DEF(24) CUTIN_DEF(25) CUTIN_DEF(26)
#undef CUTIN_DEF

// ---- the model over the screen

GameEvent *EncEffModel_Create(GameSystem *system, Field *field, u32 modelFile, u32 animFile, u32 white) {
  EncEff *eff = Field_GetEncEff(field);
  if (!eff) return nullptr;
  // The state goes into the work area of EncEff instead of the event, because EncEffModel_Render
  // finds it there. The event itself holds just a pointer to it.
  EncEffModelWork *w =
      (EncEffModelWork *)EncEff_AllocWorkArea(eff, sizeof(EncEffModelWork), Field_GetHeapID(field));
  w->field = field;
  w->modelFile = modelFile;
  w->animFile = animFile;
  w->fadeMode = white ? FADE_BOTH_WHITE : FADE_BOTH_BLACK;
  // -1 stands for no sound; the callback plays one only for another value.
  w->se = -1;
  GameEvent *event = GameEvent_Create(system, nullptr, EncEffModel_EventCallback, sizeof(EncEffModelWork *));
  *(EncEffModelWork **)GameEvent_GetData(event) = w;
  return event;
}

// In these creators the animation is the archive file just before its model: model 1 uses 0, model
// 11 uses 10.
GameEvent *EncEffModel_CreateModel1(GameSystem *s, Field *f, u32 white) { return EncEffModel_Create(s, f, 1, 0, white); }
GameEvent *EncEffModel_CreateModel3(GameSystem *s, Field *f, u32 white) { return EncEffModel_Create(s, f, 3, 2, white); }
GameEvent *EncEffModel_CreateModel5(GameSystem *s, Field *f, u32 white) { return EncEffModel_Create(s, f, 5, 4, white); }
GameEvent *EncEffModel_CreateModel7(GameSystem *s, Field *f, u32 white) { return EncEffModel_Create(s, f, 7, 6, white); }
GameEvent *EncEffModel_CreateModel9(GameSystem *s, Field *f, u32 white) { return EncEffModel_Create(s, f, 9, 8, white); }
GameEvent *EncEffModel_CreateKlyvia(GameSystem *s, Field *f, u32 white) {
  GameEvent *event = EncEffModel_Create(s, f, 11, 10, white);
  // The event data is a pointer to the work, hence the double pointer. Setting the sound after
  // creation is early enough, since the callback reads it only after the flashes.
  if (event) (*(EncEffModelWork **)GameEvent_GetData(event))->se = ENC_EFFECT_KLYVIA_SE;
  return event;
}

// The model, its animation and the screen texture; false, with one line,
// when the model or its animation can't be read.
static BOOL LoadModel(EncEffModelWork *w) {
  const GX_Bank banks = GX_GetBankForTex();
  w->texBanks = banks;
  // Bank D receives the screen capture and has to be mapped for textures. The flag records that it
  // was added here, so FreeModel leaves alone a bank that was already in use.
  if (!(banks & GX_VRAM_D)) {
    GX_SetBankForTex((GX_Bank)(banks | GX_VRAM_D));
    w->addedBankD = 1;
  }
  w->modelRes = QJL_G3DSysReadArcSysResource(ARC_ENC_EFFECT_MODELS, w->modelFile);
  w->animRes = QJL_G3DSysReadArcSysResource(ARC_ENC_EFFECT_MODELS, w->animFile);
  // Each step needs the one before it. On a failure the later pointers stay null, the check on
  // anim catches every case, and FreeModel releases whatever was loaded.
  if (w->modelRes && w->animRes) {
    w->screenTex = QJL_G3DScreenTexCreate(Field_GetHeapID(w->field), SCREEN_TEX_SLOT);
    w->model = QJL_G3DMdlCreate(w->modelRes, 0, w->screenTex);
  }
  if (w->model) w->anim = QJL_G3DAnmCreate(w->model, w->animRes, 0);
  if (!w->anim) {
    std::fprintf(stderr, "qzport: encounter model %u or its animation %u of archive %u can't be used; none plays\n",
                 (unsigned)w->modelFile, (unsigned)w->animFile, (unsigned)ARC_ENC_EFFECT_MODELS);
    return FALSE;
  }
  w->actor = QJL_G3DActorCreate(w->model, &w->anim, 1);
  QJL_G3DActorBindAnm(w->actor, 0);
  QJL_G3DScreenTexCapture(SCREEN_TEX_SLOT, SCREEN_TEX_SLOT);
  FX_fx32 frames = 0;
  QJL_G3DActorGetAnmFrameCount(w->actor, 0, &frames);
  // The closing fade begins this far before the animation's end. If the animation is shorter than
  // the lead, the value is negative and the fade starts on the first frame.
  w->fadeFrame = frames - (FX_fx32)ENC_EFFECT_MODEL_FADE_LEAD;
  return TRUE;
}

// Frees users before what they use: the actor, then the animation and model, then the resources.
// Each pointer is tested, so it also works after a partly failed LoadModel.
static void FreeModel(EncEffModelWork *w) {
  if (w->addedBankD) GX_SetBankForTex((GX_Bank)(GX_GetBankForTex() & ~GX_VRAM_D));
  w->addedBankD = 0;
  if (w->actor) QJL_G3DActorFree(w->actor);
  if (w->anim) QJL_G3DAnmFree(w->anim);
  if (w->model) QJL_G3DMdlFree(w->model);
  if (w->animRes) QJL_G3DResFree(w->animRes);
  if (w->screenTex) QJL_G3DResFree(w->screenTex);
  if (w->modelRes) QJL_G3DResFree(w->modelRes);
  // The work area outlives this event, and EncEffModel_Render tests actor on every draw. The null
  // keeps it from drawing a freed model.
  w->actor = nullptr;
  w->anim = nullptr;
  w->model = nullptr;
  w->animRes = w->screenTex = w->modelRes = nullptr;
}

BOOL EncEffModel_EventCallback(GameEvent *, int *seq, void *work) {
  EncEffModelWork *w = *(EncEffModelWork **)work;
  switch (*seq) {
  case 0:
  case 1:
  case 2:
    // States 0 to 2 belong to Flashes, which moves seq among them itself.
    if (Flashes(seq, &w->flashes)) *seq = 3;
    return WAIT;
  case 3:
    // Read before loading, because state 5 restores this value even when LoadModel fails and the
    // mode was never changed.
    w->savedRenderMode = Field_GetRenderMode(w->field);
    if (!LoadModel(w)) {
      *seq = 5;
      return WAIT;
    }
    Field_SetRenderMode(w->field, ENCOUNTER_RENDER_MODE);
    if (w->se != -1) QJL_SndSEPlay((u16)w->se);
    *seq = 4;
    return WAIT;
  case 4: {
    FX_fx32 frame = 0;
    QJL_G3DActorGetAnmFrame(w->actor, 0, &frame);
    // The flag makes the fade start once, although the frame stays past fadeFrame for the rest of
    // the animation.
    if (!w->fadeStarted && frame >= w->fadeFrame) {
      QJL_FadeSet(w->fadeMode, 0, 16, CLOSING_FADE_WAIT);
      w->fadeStarted = 1;
    }
    const BOOL playing = QJL_G3DActorStepAnmFrame(w->actor, 0, FX_FRAME);
    // Both the animation and the fade must be over before the model is freed, otherwise it would
    // vanish while the screen is still partly visible.
    if (playing || !w->fadeStarted || QJL_FadeIsRunning()) return WAIT;
    *seq = 5;
    return WAIT;
  }
  default:
    // Reached after normal play and after a failed load alike, so all cleanup sits in this one
    // place.
    FreeModel(w);
    Field_SetRenderMode(w->field, w->savedRenderMode);
    return END;
  }
}

void EncEffModel_Render(EncEff *eff) {
  const EncEffModelWork *w = (const EncEffModelWork *)EncEff_GetWorkArea(eff);
  if (w && w->actor) QJL_G3DAnmMdlDrawHeadless(w->actor);
}

} // namespace QZ_NS
