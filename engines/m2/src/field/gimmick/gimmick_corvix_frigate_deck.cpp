// Two small frigate gimmicks without saved state: the deck's two models,
// which the editions swap between the same two spots, and the room of
// four switches and their lights that the zone's scripts set and play.
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/corvix_frigate.h"
#include "m2/edition.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/math.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/snd.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_G3DSceneRes sDeckResources[4];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sDeckResources", sDeckResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneActor sDeckActors[CORVIX_FRIGATE_DECK_MODELS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sDeckActors", sDeckActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sDeckSceneSetup = {sDeckResources, 0, sDeckActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sDeckSceneSetup", sDeckSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DSceneRes sLightsResources[4];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sLightsResources", sLightsResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sLightsAnimations[2];
// The eight actors below share this two-entry list, so animation numbers 0 and 1 mean the same
// entries for switches and lights alike.
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sLightsAnimations", sLightsAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sLightsActors[CORVIX_FRIGATE_LIGHTS_MODELS] = {
    {0, 0, 0, sLightsAnimations, 0}, {0, 0, 0, sLightsAnimations, 0}, {0, 0, 0, sLightsAnimations, 0},
    {0, 0, 0, sLightsAnimations, 0}, {0, 0, 0, sLightsAnimations, 0}, {0, 0, 0, sLightsAnimations, 0},
    {0, 0, 0, sLightsAnimations, 0}, {0, 0, 0, sLightsAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sLightsActors", sLightsActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sLightsSceneSetup = {sLightsResources, 0, sLightsActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sLightsSceneSetup", sLightsSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static VEC_Vec sSwitchTranslations[CORVIX_FRIGATE_LIGHTS_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sSwitchTranslations", sSwitchTranslations, "fx32*3")
QZ_MACHDATA static VEC_Vec sLightTranslations[CORVIX_FRIGATE_LIGHTS_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_corvix_frigate_deck_sLightTranslations", sLightTranslations, "fx32*3")

namespace {

enum : u16 { SE_SWITCH = 2217, SE_LIGHT = 2218 };
// Fixed point with 12 fractional bits: 0x138000 is 312 units and 0x298000 is 664. On 16-unit tiles
// that is 19.5 and 41.5, the centres of tiles 19 and 41.
constexpr FX_fx32 kNearZ = 0x138000, kFarZ = 0x298000;

// W must have set and field members, which are filled here so that later calls need only the work
// block. Both gimmicks use the same work id and scene slot. A null result means no block was made,
// and the caller must stop before loading a scene.
template <class W>
W *Alloc(Field *field) {
  auto *w = (W *)Field_AllocGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID, Field_GetHeapID(field), sizeof(W));
  if (!w) return nullptr;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  return w;
}

// The scene goes first because its owner is read from w, and w is gone once the block is deleted.
// A null w leaves nothing to free.
template <class W>
void Free(Field *field, W *w) {
  if (!w) return;
  FieldExpObj_FreeScene(w->set, GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID);
}

CorvixFrigateDeckWork *DeckOf(Field *field) {
  return (CorvixFrigateDeckWork *)GimmickScene_GetWork(field, CORVIX_FRIGATE_DECK_GIMMICK);
}
CorvixFrigateLightsWork *LightsOf(Field *field) {
  return (CorvixFrigateLightsWork *)GimmickScene_GetWork(field, CORVIX_FRIGATE_LIGHTS_GIMMICK);
}
// Checking the index before the lookup keeps both index and index + 4 inside the eight models. It
// is unsigned, so the upper bound is enough.
CorvixFrigateLightsWork *LightsOf(GameSystem *gs, u16 index) {
  if (index >= CORVIX_FRIGATE_LIGHTS_SWITCHES) return nullptr;
  return (CorvixFrigateLightsWork *)GimmickScene_GetWorkFromSystem(gs, CORVIX_FRIGATE_LIGHTS_GIMMICK);
}

}  // namespace

// ---------------------------------------------------------------- the deck

void GimmickCorvixFrigateDeck_Setup(Field *field) {
  auto *w = Alloc<CorvixFrigateDeckWork>(field);
  if (!w) return;
  LoadFieldExpandObjData(w->set, &sDeckSceneSetup, GIMMICK_SCENE_SLOT);
  for (u32 m = 0; m < CORVIX_FRIGATE_DECK_MODELS; m++) {
    // Morvane 2 puts model 0 at the near spot, Lunvane 2 model 1.
    const bool nearSpot = (m == 0) == kIsMorvane2;
    // The place follows from comparing two booleans. For m = 1 with kIsMorvane2 true, false ==
    // true gives the far spot; with it false, false == false gives the near one. The two models
    // therefore never share a spot.
    const VEC_Vec pos{0x128000, 0, nearSpot ? kNearZ : kFarZ};
    GimmickScene_InitModel(w->set, m, sDeckActors[m].anmCount, &pos, FALSE);
    // The turn belongs to the spot, not to the model: whichever model stands far away is turned by
    // 0x8000, half of a 16-bit circle, and faces the other way.
    if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(w->set, GIMMICK_SCENE_SLOT, m))
      MAT3_RotationEulerZYX(0, nearSpot ? 0 : 0x8000, 0, &status->rotate);
  }
}

void GimmickCorvixFrigateDeck_End(Field *field) { Free(field, DeckOf(field)); }

void GimmickCorvixFrigateDeck_Update(Field *field) {
  if (CorvixFrigateDeckWork *w = DeckOf(field)) FieldExpObj_StepAllAnimations(w->set);
}

// ---------------------------------------------------------------- the switch lights

void CorvixFrigateLights_Init(Field *field) {
  auto *w = Alloc<CorvixFrigateLightsWork>(field);
  if (!w) return;
  FieldExpObj *s = w->set;
  LoadFieldExpandObjData(s, &sLightsSceneSetup, GIMMICK_SCENE_SLOT);
  // Models 0 to 3 are the switches and 4 to 7 their lights, so switch 2 goes with model 6. The
  // other functions here rely on this offset.
  for (u32 k = 0; k < CORVIX_FRIGATE_LIGHTS_SWITCHES; k++) {
    GimmickScene_InitModel(s, k, 2, &sSwitchTranslations[k], FALSE);
    // Only the switch model is hidden in the other edition; its light is still set up and animated
    // below.
    if (!kIsMorvane2) GimmickScene_Show(s, k, FALSE);
    GimmickScene_InitModel(s, k + 4, 2, &sLightTranslations[k], FALSE);
    GimmickScene_PlayAnimation(s, k + 4, 0, TRUE, 0);
  }
}

void CorvixFrigateLights_End(Field *field) { Free(field, LightsOf(field)); }

void CorvixFrigateLights_Update(Field *field) {
  if (CorvixFrigateLightsWork *w = LightsOf(field)) FieldExpObj_StepAllAnimations(w->set);
}

// Sets a switch and its light straight to one of two resting states, without sound. The second
// state is the end of animation 1 on both models, which is where PlaySwitchAnim leads the switch.
void CorvixFrigateLights_ShowSwitchState(GameSystem *gameSystem, u16 index, BOOL second) {
  CorvixFrigateLightsWork *w = LightsOf(gameSystem, index);
  if (!w) return;
  FieldExpObj *s = w->set;
  const u32 light = index + 4u;
  if (second) {
    // The cast gives both entries the same type, which the braced list needs for its element type
    // to be deduced.
    for (u32 m : {light, (u32)index}) {
      GimmickScene_PoseAtEnd(s, m, 1);
      GimmickScene_StopAnimation(s, m, 0);
    }
    return;
  }
  // In the first state the light keeps moving through animation 0, as it does after Init, while
  // the switch is held at the last pose of its own animation 0.
  GimmickScene_PlayAnimation(s, light, 0, TRUE, 0);
  GimmickScene_StopAnimation(s, light, 1);
  GimmickScene_PoseAtEnd(s, index, 0);
  GimmickScene_StopAnimation(s, index, 1);
}

// Moves only the switch model, from animation 0 to animation 1. The light waits for its own call,
// so a script can time the two apart.
void CorvixFrigateLights_PlaySwitchAnim(GameSystem *gameSystem, u16 index) {
  CorvixFrigateLightsWork *w = LightsOf(gameSystem, index);
  if (!w) return;
  GimmickScene_PlayAnimation(w->set, index, 1, FALSE, 0);
  GimmickScene_StopAnimation(w->set, index, 0);
  QJL_SndSEPlay(SE_SWITCH);
}

void CorvixFrigateLights_PlayLightAnim(GameSystem *gameSystem, u16 index) {
  CorvixFrigateLightsWork *w = LightsOf(gameSystem, index);
  if (!w) return;
  // The offset picks the light's model; the switch keeps whatever pose it has.
  GimmickScene_PlayAnimation(w->set, index + 4u, 1, FALSE, 0);
  QJL_SndSEPlay(SE_LIGHT);
}

}  // namespace QZ_NS
