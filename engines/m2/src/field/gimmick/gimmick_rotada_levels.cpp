// The festival hub's level markers: two models that show one linked
// player's two pass-power levels on that player's lane, a standing effect,
// a strip effect played once each time the player walks onto the strip,
// and the mission start and leave effects.
#include "m2/gimmick_rotada_levels.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/colosseum_battle.h"
#include "m2/field_fest_mission.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/pass_power.h"
#include "m2/snd.h"

namespace QZ_NS {

// Loads one scene of level markers and effects for the field's gimmick and keeps its state in a
// work block. Setup must run first: it allocates the block, hides the models, shows the first
// markers and starts the standing effect. Update then compares the linked player's number with the
// one drawn, watches the walking player's position and advances the animations, while End releases
// scene and block. The mission effects reach the same block through the game system and do nothing
// when another gimmick is active.
QZ_MACHDATA static QJL_G3DSceneRes sResources[ROTADA_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_rotada_levels_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[ROTADA_EFFECTS][ROTADA_EFFECT_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_rotada_levels_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[ROTADA_MODELS] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {0, 0, 0, sAnimations[0], 0}, {0, 0, 0, sAnimations[1], 0}, {0, 0, 0, sAnimations[2], 0},
    {0, 0, 0, sAnimations[3], 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_rotada_levels_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sRotadaLevelsSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_rotada_levels_sRotadaLevelsSceneSetup", sRotadaLevelsSceneSetup,
         "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static s32 sAnimationCounts[ROTADA_EFFECTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_rotada_levels_sAnimationCounts", sAnimationCounts, "s32")

namespace {

// Models 0 to 4 are the Morvane steps, 5 to 9 the Lunvane steps and 10 to 13 the effects, so a
// marker's model is its step plus the first number of its group.
enum : u32 {
  WORK_BLOCK = 0,
  FIRST_EFFECT = 10,
  STANDING = 10,
  STRIP = 11,
  MISSION_START = 12,
  MISSION_LEAVE = 13,
  LUNVANE_FIRST = 5,
  STEPS = 5,
  COMM_KIND_FESTIVAL = 2,
  SHOWN_PLAYER_AT = 138,
  SE_STRIP = 2128,
  SE_START = 2129,
  SE_LEAVE = 2130,
};
constexpr VEC_Vec kMarkerPlace{0x1F8000, 0x20000, 0x1F8000};
constexpr VEC_Vec kEffectPlace{0x200000, 0, 0x200000};
constexpr FX_fx32 kLane = 0x400000;
// With 12 fraction bits, x is 504 and the strip runs from z 552 to 568; z 584 lies 16 units past
// it and re-arms the effect.
constexpr FX_fx32 kStripX = 0x1F8000, kStripNear = 0x228000, kStripFar = 0x238000, kStripEnd = 0x248000;

RotadaLevelsWork *WorkOf(Field *field) {
  return field && Field_CheckGimmickID(field, ROTADA_LEVELS_GIMMICK)
             ? (RotadaLevelsWork *)Field_GetGimmickWorkBlock(field, WORK_BLOCK)
             : nullptr;
}

// Markers give 0. Effects index the table from FIRST_EFFECT, so model 12 reads entry 2; a negative
// count becomes 0 so that it can't turn into a huge unsigned loop bound.
u32 AnimationCount(u32 model) {
  if (model < FIRST_EFFECT || model >= ROTADA_MODELS) return 0;
  const s32 n = sAnimationCounts[model - FIRST_EFFECT];
  return n < 0 ? 0 : (u32)n;
}

void *CommWork(GameSystem *system) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  return comm && GameCommSys_BootCheck(comm) == COMM_KIND_FESTIVAL ? GameCommSys_GetWork(comm) : nullptr;
}

// Joins bytes 138 and 139, low byte first, and keeps the lowest three bits, so the result is 0 to
// 7: bytes 0x0B and 0x00 give 3.
u32 ShownPlayerOf(const void *link) {
  const u8 *b = (const u8 *)link + SHOWN_PLAYER_AT;
  return (u32)(b[0] | b[1] << 8) & 7;
}

void PlayEffect(FieldExpObj *set, u32 model, u32 anm, BOOL loop) { GimmickScene_PlayAnimation(set, model, anm, loop, 0); }

}  // namespace

// Six levels make one step and the last step takes the rest: 5 gives 0, 6 gives 1, 23 gives 3, and
// both 24 and 100 give 4.
u32 GetLevelSteps(u16 level) {
  const u32 step = level / 6u;
  return step < STEPS - 1 ? step : STEPS - 1;
}

// Shows models but hides none, so markers drawn earlier must be hidden first or two steps of one
// kind can stand together. The number of the player drawn is returned for the caller to keep.
u32 GimmickRotadaLevels_ShowLevels(GameData *gd, FieldExpObj *set, void *) {
  const u32 shown = GameData_GetBeaconNetID(gd), own = GameData_GetNetID(gd);
  s32 lane = (s32)shown - (s32)own;
  // Lanes count from the own player and wrap round: with 4 players, own 3 and shown 1 give -2,
  // then lane 2.
  if (lane < 0) lane += (s32)GameData_GetPlayerCount(gd);
  const u8 *levels = shown == own ? GameData_GetMyPassPowerLevels(gd) : GameData_GetPassPowerLevels(gd, shown);
  const u32 m = levels ? GetLevelSteps((u16)PassPowerLevel_GetMorvane(levels)) : 0;
  const u32 l = levels ? GetLevelSteps((u16)PassPowerLevel_GetLunvane(levels)) : 0;
  const VEC_Vec at{lane * kLane + kMarkerPlace.x, kMarkerPlace.y, kMarkerPlace.z};
  for (u32 model : {l + LUNVANE_FIRST, m}) {
    GimmickScene_SetTranslation(set, model, &at);
    GimmickScene_Show(set, model, TRUE);
  }
  return shown;
}

void GimmickRotadaLevels_Setup(Field *field) {
  auto *w = (RotadaLevelsWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field),
                                                            sizeof(RotadaLevelsWork));
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  FieldExpObj_AddScene(w->set, &sRotadaLevelsSceneSetup, GIMMICK_SCENE_SLOT);
  for (u32 model = 0; model < ROTADA_MODELS; model++)
    GimmickScene_InitModel(w->set, model, AnimationCount(model), model < FIRST_EFFECT ? &kMarkerPlace : &kEffectPlace,
                           TRUE);
  GameSystem *system = Field_GetGameSystem(field);
  w->shownPlayer = GimmickRotadaLevels_ShowLevels(GSYS_GetGameData(system), w->set, CommWork(system));
  VEC_Vec p;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &p);
  // A player who arrives already on the strip counts as having walked on, so the effect doesn't
  // play at load.
  w->onStrip = p.x == kStripX && p.z >= kStripNear && p.z <= kStripFar ? 1 : 0;
  GimmickScene_Show(w->set, STANDING, TRUE);
  PlayEffect(w->set, STANDING, 0, TRUE);
  PlayEffect(w->set, STANDING, 1, TRUE);
}

void GimmickRotadaLevels_End(Field *field) {
  if (!WorkOf(field)) return;
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
}

void GimmickRotadaLevels_Update(Field *field) {
  RotadaLevelsWork *w = WorkOf(field);
  if (!w) return;
  GameSystem *system = Field_GetGameSystem(field);
  if (void *link = CommWork(system)) {
    if (ShownPlayerOf(link) != w->shownPlayer) {
      for (u32 model = 0; model < FIRST_EFFECT; model++) GimmickScene_Show(w->set, model, FALSE);
      w->shownPlayer = GimmickRotadaLevels_ShowLevels(GSYS_GetGameData(system), w->set, link);
    }
  }
  VEC_Vec p;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &p);
  // The flag holds until the player stands exactly at kStripEnd, so moving about on the strip
  // doesn't replay the effect.
  if (w->onStrip) {
    if (p.x == kStripX && p.z == kStripEnd) w->onStrip = 0;
  } else if (p.x == kStripX && p.z >= kStripNear && p.z <= kStripFar) {
    w->onStrip = 1;
    GimmickScene_Show(w->set, STRIP, TRUE);
    PlayEffect(w->set, STRIP, 0, FALSE);
    QJL_SndSEPlay(SE_STRIP);
  }
  FieldExpObj_StepAllAnimations(w->set);
}

void GimmickRotadaLevels_PlayStartEffect(GameSystem *system) {
  RotadaLevelsWork *w = WorkOf(system ? GSYS_GetField(system) : nullptr);
  if (!w) return;
  GimmickScene_Show(w->set, MISSION_START, TRUE);
  PlayEffect(w->set, MISSION_START, 0, FALSE);
  PlayEffect(w->set, MISSION_START, 1, FALSE);
  // Unlike the first two, the third animation loops.
  PlayEffect(w->set, MISSION_START, 2, TRUE);
  QJL_SndSEPlay(SE_START);
}

void GimmickRotadaLevels_PlayLeaveEffect(GameSystem *system) {
  RotadaLevelsWork *w = WorkOf(system ? GSYS_GetField(system) : nullptr);
  if (!w) return;
  GimmickScene_Show(w->set, MISSION_LEAVE, TRUE);
  PlayEffect(w->set, MISSION_LEAVE, 0, FALSE);
  QJL_SndSEPlay(SE_LEAVE);
}

}  // namespace QZ_NS
