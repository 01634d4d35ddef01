// What the plug-ins of a few story maps use of those maps' gimmicks: the
// city's season models and picture, the hover and throw scenes, the
// splash and jump, the ruins and the special creature's chase.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;

void RoglifeCity_PlaySeasonModel(GameSystem *system);
void RoglifeCity_RequestBG(GameSystem *system);
void GimmickGC6_ShowModel01(GameSystem *system, u16 value);
void GimmickGC6_PlayModel01(GameSystem *system, u16 value);
void GimmickGC6_CallStartHover(GameSystem *system, u16 actor);
void GimmickGC6_PlayModel23(GameSystem *system, BOOL value);
void GimmickGC6_HideModel3(GameSystem *system);
void LeagueCenter_PlayModel(GameSystem *system);
GameEvent *GimmickDT9_CreateReleaseEvent(GameSystem *system);
GameEvent *GimmickDT9_CreateThrowEvent(GameSystem *system, const VEC_Vec *start, const VEC_Vec *target, FX_fx32 arc,
                                       u16 frames);
void GimmickDT9_PlayThrown(GameSystem *system, const VEC_Vec *pos);
GameEvent *GimmickDT9_CreateWaitThrownDoneEvent(GameSystem *system);
GameEvent *GimmickDT9_CreateWaitFifthFrameEvent(GameSystem *system);
void GimmickNaskiar_ShowSplash(GameSystem *system, u16 a, u16 b, u16 c);
GameEvent *GimmickNaskiar_CreateJumpEvent(GameSystem *system, u16 a, u16 b, u16 c);
void UndergroundRuins_ShowModel(GameSystem *system, u16 value);
void UndergroundRuins_SetAnmEnd(GameSystem *system, u16 frame);
void UndergroundRuins_PlayAnm(GameSystem *system, u16 value);
GameEvent *SpVoskGimmick_CallFormEvent(GameSystem *system);
void SpVoskGimmick_HideActor2(GameSystem *system);
void SpVoskGimmick_StartChase(Field *field, u16 value);
BOOL SpVoskGimmick_IsChaseDone(Field *field);
void SpVoskGimmick_DropActor(Field *field);

// The sequence fade-out task's work: 2 lower a run, stopped below 0.
struct SeqFadeOutWork {
  u16 seq;
  s16 volume;
};
u32 Plugin14_SeqFadeOutTask(void *work);

}  // namespace QZ_NS
