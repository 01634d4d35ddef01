// Six zone gimmicks of one shape: a scene in expanded-object slot 0 whose
// models are prepared from game state at set-up, stepped every frame and
// played by script commands and field events.
#include "m2/scene_model_gimmicks.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/event_work.h"
#include "m2/field_exp_obj.h"
#include "m2/field_light.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/gimmick_state.h"
#include "m2/league_lift.h"
#include "m2/scrcmd_map_events.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// Each zone's Init allocates a tagged work block, takes the field's expanded-object system, loads
// its scene tables into slot 0 and poses the models; Update then advances the animations and End
// deletes the block. Calls from scripts and events reach the same models through WorkOf, which
// gives null unless the field's current gimmick matches, so a call made in another zone touches
// nothing. Init has to succeed first, because the later lookups depend on the block it allocates.
// Two zones also own a background layer, whose loading is put off to Update by flags kept in that
// block.
enum : u32 { SCENE_RES = 4, SCENE_ANIMS = 3, TAG_STATUE = 0, TAG_SCENE = 1 };

}  // namespace

// Each member's scene: resources, actors whose animation lists are rows of
// one table, and the set-up record.
QZ_MACHDATA static QJL_G3DSceneRes sStatueResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sStatueResources", sStatueResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sStatueAnimations[LEAGUE_STATUE_MODELS][SCENE_ANIMS];
// A model owns one row of SCENE_ANIMS entries, so model 2's animation 1 is entry [2][1]. The other
// five zones' tables have the same layout.
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sStatueAnimations", sStatueAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sStatueActors[LEAGUE_STATUE_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sStatueActors", sStatueActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sStatueSceneSetup = {sStatueResources, 0, sStatueActors, 0};
// The initialiser names the two tables and leaves the other fields zero. The actors' own list
// pointers aren't given here: LoadScene writes them before the set-up record is handed on.
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sStatueSceneSetup", sStatueSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sLiftResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sLiftResources", sLiftResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sLiftAnimations[2][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sLiftAnimations", sLiftAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sLiftActors[2];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sLiftActors", sLiftActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sLiftSceneSetup = {sLiftResources, 0, sLiftActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sLiftSceneSetup", sLiftSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sOszwickResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickResources", sOszwickResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sOszwickAnimations[OSZWICK_MODELS][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickAnimations", sOszwickAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sOszwickActors[OSZWICK_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickActors", sOszwickActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sOszwickSceneSetup = {sOszwickResources, 0, sOszwickActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickSceneSetup", sOszwickSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sRoglifeResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeResources", sRoglifeResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sRoglifeAnimations[ROGLIFE_SEASONS][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeAnimations", sRoglifeAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sRoglifeActors[ROGLIFE_SEASONS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeActors", sRoglifeActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sRoglifeSceneSetup = {sRoglifeResources, 0, sRoglifeActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeSceneSetup", sRoglifeSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sRuinsResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRuinsResources", sRuinsResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sRuinsAnimations[RUINS_MODELS][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRuinsAnimations", sRuinsAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sRuinsActors[RUINS_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRuinsActors", sRuinsActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sRuinsSceneSetup = {sRuinsResources, 0, sRuinsActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRuinsSceneSetup", sRuinsSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sCenterResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sCenterResources", sCenterResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sCenterAnimations[1][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sCenterAnimations", sCenterAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sCenterActors[1];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sCenterActors", sCenterActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sCenterSceneSetup = {sCenterResources, 0, sCenterActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sCenterSceneSetup", sCenterSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static VEC_Vec sStatueActorPositions[LEAGUE_STATUE_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sStatueActorPositions", sStatueActorPositions, "fx32*3")
QZ_MACHDATA static VEC_Vec sLiftActorPositions[2];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sLiftActorPositions", sLiftActorPositions, "fx32*3")
QZ_MACHDATA static VEC_Vec sOszwickPositions[OSZWICK_POSITIONS];
// Indexed through kOszwickPlaces rather than by model number, because several models stand on the
// same spot.
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickPositions", sOszwickPositions, "fx32*3")
QZ_MACHDATA static u32 sOszwickAnimationCounts[OSZWICK_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sOszwickAnimationCounts", sOszwickAnimationCounts, "u32")
QZ_MACHDATA static u32 sRoglifeAnimationCounts[ROGLIFE_SEASONS];
// One count serves both Prepare and Play, so the animations unbound at set-up are the same ones a
// season's play starts.
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeAnimationCounts", sRoglifeAnimationCounts, "u32")
QZ_MACHDATA static QJL_BGSysHeader sRoglifeBGHeader;
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sRoglifeBGHeader", sRoglifeBGHeader, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sCenterBGHeader;
QZ_ASSET(QZ_GAME_CODE, "scene_model_gimmicks_sCenterBGHeader", sCenterBGHeader, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// Positions are fx32, where 0x1000 is 1.0: here x is 744, y is 16 and z is 12216. Every season's
// model is placed on this one spot.
constexpr VEC_Vec kRoglifePlace{0x2E8000, 0x10000, 0x2FB8000};
constexpr VEC_Vec kRuinsModel0Place{0xD0000, 0, 0x20000};
constexpr VEC_Vec kRuinsPlace{0xE0000, 0, 0x70000};
constexpr VEC_Vec kCenterPlace{0x200000, 0x300000, -0x100000};
// Entry m is an index into sOszwickPositions: models 0, 2, 4, 9 and 11 share position 3, models 5
// and 7 share position 4, and the rest use position 1.
constexpr u8 kOszwickPlaces[OSZWICK_MODELS] = {3, 1, 3, 1, 3, 4, 1, 4, 1, 3, 1, 3, 1};
// How many leading animations Prepare pauses and unbinds: two for models 4, 7 and 8, one for the
// others. It is separate from sOszwickAnimationCounts, which decides what gets bound when a model
// is shown.
constexpr u8 kOszwickPrepared[OSZWICK_MODELS] = {1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1};
// The order is significant: flag i drives statue model 2 + i, so 2409 belongs to model 2 and 2410
// to model 5.
constexpr u16 kStatueFlags[4] = {2409, 2408, 2407, 2410};
constexpr u16 LEAGUE_CENTER_FLASH = 0x416B;
constexpr u32 kOszwickAnimCap = SCENE_ANIMS;

FieldExpObjAnm *Anm(FieldExpObj *set, u32 model, u32 anm) {
  return FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, anm);
}

FieldExpObjAnm *Bind(FieldExpObj *set, u32 model, u32 anm, BOOL on) {
  return FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, anm, on);
}

// Placed and hidden, its first `n` animations paused and unbound.
void Prepare(FieldExpObj *set, u32 model, const VEC_Vec *pos, u32 n, BOOL culling, BOOL looping) {
  GimmickScene_SetTranslation(set, model, pos);
  FieldExpObj_SetActorCulling(set, GIMMICK_SCENE_SLOT, model, culling);
  // Hidden whatever the zone wants at the start; a zone that needs a visible model calls
  // GimmickScene_Show again after this.
  GimmickScene_Show(set, model, FALSE);
  for (u32 i = 0; i < n; i++) {
    // Without an info record only the loop and pause settings are skipped; the unbind below is
    // still issued. With n at 0 the loop leaves the animations alone altogether.
    if (FieldExpObjAnm *a = Anm(set, model, i)) {
      FieldExpObjAnm_SetLooped(a, looping);
      FieldExpObjAnm_SetPaused(a, TRUE);
    }
    Bind(set, model, i, FALSE);
  }
}

// Shown, each of its `n` animations played from frame 0.
void Play(FieldExpObj *set, u32 model, u32 n, BOOL looping) {
  GimmickScene_Show(set, model, TRUE);
  for (u32 i = 0; i < n; i++) GimmickScene_PlayAnimation(set, model, i, looping, 0);
}

// The cast is unchecked, so W has to be the type that this gimmick's Init allocated under the same
// tag. Five of the zones share TAG_SCENE with different block types, and the gimmick test is what
// keeps one zone's block from being read as another's.
template <typename W>
W *WorkOf(Field *field, s32 gimmick, s32 tag) {
  if (!field || !Field_CheckGimmickID(field, gimmick)) return nullptr;
  return (W *)Field_GetGimmickWorkBlock(field, tag);
}

// Entry for script commands, which hold the game system rather than the field. A null system or a
// system without a field ends in a null block, and it looks only under TAG_SCENE.
template <typename W>
W *WorkOf(GameSystem *system, s32 gimmick) {
  return WorkOf<W>(system ? GSYS_GetField(system) : nullptr, gimmick, TAG_SCENE);
}

// Sized by W and taken from the field's own heap. The Inits return at once on null, leaving the
// zone without a scene; their other functions then depend on the lookup giving null too.
template <typename W>
W *NewWork(Field *field, s32 tag) {
  return (W *)Field_AllocGimmickWorkBlock(field, tag, Field_GetHeapID(field), sizeof(W));
}

// The actors' animation lists are the program's: row m of the member's
// animation table.
template <u32 N>
void LoadScene(FieldExpObj *set, QJL_G3DScene *scene, QJL_G3DSceneActor (&actors)[N],
               QJL_G3DSceneAnm (&anims)[N][SCENE_ANIMS]) {
  for (u32 m = 0; m < N; m++) {
    // Written on each load, since the static actor tables carry no list pointer of their own. N is
    // deduced from both arrays, so an actor table and an animation table of different lengths
    // won't compile.
    actors[m].anms = anims[m];
    // A row holds three entries, so a count of 5 would run on into the next model's row; it is cut
    // to 3.
    if (actors[m].anmCount > SCENE_ANIMS) actors[m].anmCount = SCENE_ANIMS;
  }
  LoadFieldExpandObjData(set, scene, GIMMICK_SCENE_SLOT);
}

void StepAll(FieldExpObj *set) {
  // Null is accepted so that LiftSet's result can be passed straight in.
  if (set) FieldExpObj_StepAllAnimations(set);
}

// Callers read the set out of their work block to pass it here, which is why the block is deleted
// last and isn't touched again afterwards.
void FreeScene(Field *field, FieldExpObj *set) {
  FieldExpObj_FreeScene(set, GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, TAG_SCENE);
}

// Layer 3's picture from archive 303; the palette is the edition's.
void LoadBG(Field *field, const QJL_BGSysHeader *header) {
  // Releasing before creating lets a repeated request rebuild the layer instead of creating it on
  // top of itself.
  QJL_BGSysReleaseBG(SCENE_BG_LAYER);
  QJL_BGSysCreateBG(SCENE_BG_LAYER, header, BG_MODE_TEXT);
  const HeapID heap = (HeapID)(Field_GetHeapID(field) | HEAPID_TAIL);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_BG_ARC, heap);
  // On this exit the layer exists but has no picture and isn't enabled here; callers still mark it
  // as loaded, so their End releases it.
  if (!arc) return;
  // Only the palette member differs between editions, 4 for edition 23 and 5 otherwise; the
  // characters (member 6) and the screen (member 7) are common.
  const u32 palette = QZ_EDITION == 23 ? 4 : 5;
  QJL_G2DIOLoadArcVCLRDefault(arc, palette, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 6, SCENE_BG_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 7, SCENE_BG_LAYER, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(SCENE_BG_LAYER);
  // The layer is switched on last, after palette, characters and screen have been loaded, so a
  // half-loaded picture isn't put on display.
  QJL_BGSysSetBGEnabledA(1u << SCENE_BG_LAYER, 1);
}

void ReleaseBG() { QJL_BGSysReleaseBG(SCENE_BG_LAYER); }

}  // namespace

// ---------------------------------------------------------------- league statue

void LeagueStatue_DummyInit(Field *) {}
void LeagueStatue_DummyEnd(Field *) {}

void LeagueStatue_Init(Field *field) {
  auto *w = NewWork<SceneHeapWork>(field, TAG_STATUE);
  if (!w) return;
  w->heapId = (u16)Field_GetHeapID(field);
  FieldExpObj *set = Field_GetExpObjSystem(field);
  LoadScene(set, &sStatueSceneSetup, sStatueActors, sStatueAnimations);
  for (u32 m = 0; m < LEAGUE_STATUE_MODELS; m++) GimmickScene_SetTranslation(set, m, &sStatueActorPositions[m]);
  EventWork *events = GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field)));
  BOOL set4[4];
  BOOL all = TRUE;
  // Each result is forced to TRUE or FALSE because it is combined with a bitwise and: a raw
  // non-zero value of 2 would give 1 & 2 = 0. All four flags are read even after one is clear,
  // since set4 is needed below.
  for (u32 i = 0; i < 4; i++) all &= (set4[i] = EventWork_FlagGet(events, kStatueFlags[i]) ? TRUE : FALSE);
  if (all) {
    // Models 0 and 1 get their animation only when all four flags are set; with three or fewer
    // they stay as the scene load left them.
    Bind(set, 0, 0, TRUE);
    Bind(set, 1, 0, TRUE);
  }
  // A set flag binds animation 1 and a clear one animation 0. With only flag 2409 set, model 2
  // gets animation 1 and models 3 to 5 get animation 0.
  for (u32 i = 0; i < 4; i++) Bind(set, 2 + i, set4[i] ? 1 : 0, TRUE);
  LeagueStatue_DummyInit(field);
}

void LeagueStatue_End(Field *field) {
  LeagueStatue_DummyEnd(field);
  Field_DeleteGimmickWorkBlock(field, TAG_STATUE);
}

void LeagueStatue_Update(Field *field) {
  // The block is used here only as proof that Init ran for this zone; the set itself comes from
  // the field.
  if (WorkOf<SceneHeapWork>(field, LEAGUE_STATUE_GIMMICK, TAG_STATUE)) StepAll(Field_GetExpObjSystem(field));
}

// ---------------------------------------------------------------- league lift

void GimmickLeagueLift_DummyInit(Field *) {}
void GimmickLeagueLift_DummyEnd(Field *) {}

namespace {
// Gate for all the lift calls: null unless this is the lift's zone and its block exists. The set
// is fetched from the field each time rather than kept in the block.
FieldExpObj *LiftSet(Field *field) {
  return WorkOf<SceneHeapWork>(field, LEAGUE_LIFT_GIMMICK, TAG_SCENE) ? Field_GetExpObjSystem(field) : nullptr;
}
// An animation without an info record counts as not finished, so waiting on one that was never
// loaded doesn't end.
BOOL Finished(FieldExpObj *set, u32 model, u32 anm) {
  const FieldExpObjAnm *a = Anm(set, model, anm);
  return a && FieldExpObjAnm_IsPlaybackFinished(a);
}
}  // namespace

void GimmickLeagueLift_Init(Field *field) {
  auto *w = NewWork<SceneHeapWork>(field, TAG_SCENE);
  if (!w) return;
  w->heapId = (u16)Field_GetHeapID(field);
  FieldExpObj *set = Field_GetExpObjSystem(field);
  LoadScene(set, &sLiftSceneSetup, sLiftActors, sLiftAnimations);
  for (u32 m = 0; m < 2; m++) GimmickScene_SetTranslation(set, m, &sLiftActorPositions[m]);
  // Both calls look the set up through LiftSet, so they work only once the block above has been
  // allocated and the scene loaded.
  GimmickLeagueLift_StopLiftAnim(field);
  GimmickLeagueLift_HideArrivalModel(field);
  GimmickLeagueLift_DummyInit(field);
}

void GimmickLeagueLift_End(Field *field) {
  GimmickLeagueLift_DummyEnd(field);
  Field_DeleteGimmickWorkBlock(field, TAG_SCENE);
}

void GimmickLeagueLift_Update(Field *field) { StepAll(LiftSet(field)); }

void GimmickLeagueLift_PlayLiftAnim(Field *field) {
  if (FieldExpObj *set = LiftSet(field)) GimmickScene_PlayAnimation(set, 0, 0, FALSE, 0);
}

void GimmickLeagueLift_StopLiftAnim(Field *field) {
  if (FieldExpObj *set = LiftSet(field)) Bind(set, 0, 0, FALSE);
}

BOOL GimmickLeagueLift_IsLiftAnimDone(Field *field) {
  FieldExpObj *set = LiftSet(field);
  // Outside the lift's zone the answer is TRUE, so that a script waiting on it can go on instead
  // of hanging.
  return set ? Finished(set, 0, 0) : TRUE;
}

void GimmickLeagueLift_PlayArrivalModel(Field *field) {
  // Two animations are started unlooped from frame 0; looping them would keep IsArrivalModelDone
  // from seeing an end.
  if (FieldExpObj *set = LiftSet(field)) Play(set, 1, 2, FALSE);
}

void GimmickLeagueLift_HideArrivalModel(Field *field) {
  FieldExpObj *set = LiftSet(field);
  if (!set) return;
  GimmickScene_Show(set, 1, FALSE);
  Bind(set, 1, 0, FALSE);
  Bind(set, 1, 1, FALSE);
}

BOOL GimmickLeagueLift_IsArrivalModelDone(Field *field) {
  FieldExpObj *set = LiftSet(field);
  // Both animations have to finish, so the longer of the two decides when the wait is over.
  return set ? Finished(set, 1, 0) && Finished(set, 1, 1) : TRUE;
}

// ---------------------------------------------------------------- Oszwick

namespace {

// Caps the table's count at the three entries of a row; every Oszwick loop over animations goes
// through it, so loading, saving and showing agree on the range.
u32 OszwickCount(u32 model) {
  return sOszwickAnimationCounts[model] < kOszwickAnimCap ? sOszwickAnimationCounts[model] : kOszwickAnimCap;
}

// Unhidden, its animations bound, looping and running where they stand.
void Oszwick_ShowModel(OszwickWork *w, u32 model) {
  GimmickScene_Show(w->set, model, TRUE);
  for (u32 i = 0; i < OszwickCount(model); i++) {
    // Binding comes first because Prepare left the animation unbound and paused. No frame is set
    // here, which is why Init restores the saved frames after showing the stage.
    Bind(w->set, model, i, TRUE);
    if (FieldExpObjAnm *info = Anm(w->set, model, i)) {
      FieldExpObjAnm_SetLooped(info, TRUE);
      FieldExpObjAnm_SetPaused(info, FALSE);
    }
  }
}

// Stages 0 and 1 share models 0 to 3 and differ in the other four; stage 2 shows model 4 alone.
// Any other value shows nothing, since Prepare has hidden every model. It hides none itself, so
// switching stages at run time would need that done first.
void Oszwick_ShowStage(OszwickWork *w, u32 stage) {
  static constexpr u8 kStage0[] = {0, 1, 2, 3, 5, 6, 7, 8};
  static constexpr u8 kStage1[] = {0, 1, 2, 3, 9, 10, 11, 12};
  if (stage == 0)
    for (u8 m : kStage0) Oszwick_ShowModel(w, m);
  else if (stage == 1)
    for (u8 m : kStage1) Oszwick_ShowModel(w, m);
  else if (stage == 2)
    Oszwick_ShowModel(w, 4);
}

// Animation j of model i shares word i + j with the next model's first.
void Oszwick_LoadFrames(OszwickWork *w) {
  // Hidden models are restored as well as shown ones. The highest word reached is OSZWICK_MODELS +
  // 1, when the last model has three animations, so the user data must be at least that long.
  for (u32 i = 0; i < OSZWICK_MODELS; i++)
    for (u32 j = 0; j < OszwickCount(i); j++)
      FieldExpObj_SetAnmFrame(w->set, GIMMICK_SCENE_SLOT, i, j, (FX_fx32)w->user[i + j]);
}

void Oszwick_SaveFrames(OszwickWork *w) {
  // Ascending order decides who wins a shared word: if model 4 has two animations, its second
  // writes word 5, and model 5's first then overwrites it. On loading, both start from model 5's
  // frame.
  for (u32 i = 0; i < OSZWICK_MODELS; i++)
    for (u32 j = 0; j < OszwickCount(i); j++)
      w->user[i + j] = (u32)FieldExpObj_GetAnmFrame(w->set, GIMMICK_SCENE_SLOT, i, j);
}

}  // namespace

void Oszwick_Init(Field *field) {
  auto *w = NewWork<OszwickWork>(field, TAG_SCENE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  void *state = GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field)));
  // The pointer leads into the game data's gimmick state, not into the work block, so what End
  // writes there outlives the zone. It is picked by the state's current ID.
  w->user = (u32 *)GimmickState_GetUserData(state, (u32)GimmickState_GetID(state));
  LoadScene(w->set, &sOszwickSceneSetup, sOszwickActors, sOszwickAnimations);
  for (u32 m = 0; m < OSZWICK_MODELS; m++)
    Prepare(w->set, m, &sOszwickPositions[kOszwickPlaces[m]], kOszwickPrepared[m], FALSE, TRUE);
  // The stage is read from the same user data as the frames. Showing comes after every model has
  // been prepared, since Prepare hides the model it is given.
  Oszwick_ShowStage(w, w->user[OSZWICK_STAGE_WORD]);
  Oszwick_LoadFrames(w);
}

void Oszwick_End(Field *field) {
  auto *w = WorkOf<OszwickWork>(field, OSZWICK_GIMMICK, TAG_SCENE);
  if (!w) return;
  // The frames are read out of the scene, so saving has to come before the scene is freed.
  Oszwick_SaveFrames(w);
  FreeScene(field, w->set);
}

void Oszwick_Update(Field *field) {
  if (auto *w = WorkOf<OszwickWork>(field, OSZWICK_GIMMICK, TAG_SCENE)) StepAll(w->set);
}

// ---------------------------------------------------------------- Roglife city

void RoglifeCity_Init(Field *field) {
  auto *w = NewWork<RoglifeCityWork>(field, TAG_SCENE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadScene(w->set, &sRoglifeSceneSetup, sRoglifeActors, sRoglifeAnimations);
  for (u32 m = 0; m < ROGLIFE_SEASONS; m++)
    Prepare(w->set, m, &kRoglifePlace, sRoglifeAnimationCounts[m], FALSE, FALSE);
}

void RoglifeCity_End(Field *field) {
  auto *w = WorkOf<RoglifeCityWork>(field, ROGLIFE_CITY_GIMMICK, TAG_SCENE);
  if (!w) return;
  // The layer is released only if an Update got as far as loading it; a request still pending at
  // the end leaves nothing to release.
  if (w->bgLoaded == 1) ReleaseBG();
  FreeScene(field, w->set);
}

void RoglifeCity_Update(Field *field) {
  auto *w = WorkOf<RoglifeCityWork>(field, ROGLIFE_CITY_GIMMICK, TAG_SCENE);
  if (!w) return;
  // The request is cleared as it is served, so the loading runs once per request and not every
  // frame.
  if (w->bgRequested == 1) {
    LoadBG(field, &sRoglifeBGHeader);
    w->bgRequested = 0;
    w->bgLoaded = 1;
  }
  StepAll(w->set);
}

void RoglifeCity_PlaySeasonModel(GameSystem *system) {
  auto *w = WorkOf<RoglifeCityWork>(system, ROGLIFE_CITY_GIMMICK);
  if (!w) return;
  // The season is read when the model is played, not at set-up, which is why Init prepares all the
  // seasons' models. An out-of-range season plays nothing.
  const u32 season = GameData_GetSeason(GSYS_GetGameData(system));
  if (season < ROGLIFE_SEASONS) Play(w->set, season, sRoglifeAnimationCounts[season], FALSE);
}

// Only raises the flag; the picture appears with the next Update. Several requests before that
// Update cause a single load.
void RoglifeCity_RequestBG(GameSystem *system) {
  if (auto *w = WorkOf<RoglifeCityWork>(system, ROGLIFE_CITY_GIMMICK)) w->bgRequested = 1;
}

// ---------------------------------------------------------------- underground ruins

void UndergroundRuins_Init(Field *field) {
  auto *w = NewWork<UndergroundRuinsWork>(field, TAG_SCENE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadScene(w->set, &sRuinsSceneSetup, sRuinsActors, sRuinsAnimations);
  // Model 0 is the one with an animation to drive. It is visible from the start but paused and
  // unbound until SetAnmEnd or PlayAnm binds it.
  Prepare(w->set, 0, &kRuinsModel0Place, 1, TRUE, FALSE);
  GimmickScene_Show(w->set, 0, TRUE);
  for (u32 m = 1; m < RUINS_MODELS; m++) {
    Prepare(w->set, m, &kRuinsPlace, 0, TRUE, FALSE);
    // Of the models from 1 up, only model 4 starts visible; ShowModel changes the choice later.
    GimmickScene_Show(w->set, m, m == 4);
  }
}

void UndergroundRuins_End(Field *field) {
  if (auto *w = WorkOf<UndergroundRuinsWork>(field, UNDERGROUND_RUINS_GIMMICK, TAG_SCENE)) FreeScene(field, w->set);
}

void UndergroundRuins_Update(Field *field) {
  if (auto *w = WorkOf<UndergroundRuinsWork>(field, UNDERGROUND_RUINS_GIMMICK, TAG_SCENE)) StepAll(w->set);
}

void UndergroundRuins_ShowModel(GameSystem *system, u16 value) {
  auto *w = WorkOf<UndergroundRuinsWork>(system, UNDERGROUND_RUINS_GIMMICK);
  if (!w) return;
  for (u32 m = 1; m < RUINS_MODELS; m++) GimmickScene_Show(w->set, m, FALSE);
  // Only the low byte counts, and it is moved up by one to skip model 0: 0 selects model 1, 3
  // selects model 4, and 0x0100 selects model 1 again. A value past the last model leaves them all
  // hidden.
  const u32 model = (u32)(u8)value + 1;
  if (model < RUINS_MODELS) GimmickScene_Show(w->set, model, TRUE);
}

void UndergroundRuins_SetAnmEnd(GameSystem *system, u16 value) {
  auto *w = WorkOf<UndergroundRuinsWork>(system, UNDERGROUND_RUINS_GIMMICK);
  if (!w) return;
  FieldExpObjAnm *a = Bind(w->set, 0, 0, TRUE);
  if (!a) return;
  // Sets a pose without starting playback: 1 puts the animation on its last frame, anything else
  // on frame 0. It doesn't lift the pause set by Prepare.
  FieldExpObj_SetAnmFrame(w->set, GIMMICK_SCENE_SLOT, 0, 0, (s16)value == 1 ? FieldExpObjAnm_GetLastFrame(a) : 0);
}

void UndergroundRuins_PlayAnm(GameSystem *system, u16 value) {
  auto *w = WorkOf<UndergroundRuinsWork>(system, UNDERGROUND_RUINS_GIMMICK);
  if (!w) return;
  FieldExpObjAnm *a = Bind(w->set, 0, 0, TRUE);
  if (!a) return;
  // 4096 is one frame in fx32, so 1 runs forwards and anything else backwards. No starting frame
  // is set here: to run the whole animation backwards, call SetAnmEnd with 1 first.
  FieldExpObjAnm_SetFrameStep(a, (s16)value == 1 ? 4096 : -4096);
  FieldExpObjAnm_SetLooped(a, FALSE);
  FieldExpObjAnm_SetPaused(a, FALSE);
}

// ---------------------------------------------------------------- league centre

void LeagueCenter_Init(Field *field) {
  auto *w = NewWork<LeagueCenterWork>(field, TAG_SCENE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadScene(w->set, &sCenterSceneSetup, sCenterActors, sCenterAnimations);
  Prepare(w->set, 0, &kCenterPlace, 3, TRUE, FALSE);
  // Visible at once but still, as its three animations wait for LeagueCenter_PlayModel.
  GimmickScene_Show(w->set, 0, TRUE);
  w->bgLoaded = 0;
  FieldLight_StartFlashOneWay(Field_GetLightSystem(field), LEAGUE_CENTER_FLASH, 1);
}

void LeagueCenter_End(Field *field) {
  auto *w = WorkOf<LeagueCenterWork>(field, LEAGUE_CENTER_GIMMICK, TAG_SCENE);
  if (!w) return;
  ReleaseBG();
  FreeScene(field, w->set);
}

void LeagueCenter_Update(Field *field) {
  auto *w = WorkOf<LeagueCenterWork>(field, LEAGUE_CENTER_GIMMICK, TAG_SCENE);
  if (!w) return;
  // No script request is needed in this zone: the zero set by Init makes the first Update load the
  // picture, and the flag then keeps later frames from loading it again.
  if (w->bgLoaded == 0) {
    LoadBG(field, &sCenterBGHeader);
    w->bgLoaded = 1;
  }
  StepAll(w->set);
}

void LeagueCenter_PlayModel(GameSystem *system) {
  // Unlike the other zones' Play calls this one loops, so the three animations keep running until
  // the zone ends.
  if (auto *w = WorkOf<LeagueCenterWork>(system, LEAGUE_CENTER_GIMMICK)) Play(w->set, 0, 3, TRUE);
}

}  // namespace QZ_NS
