// The field's music events: each sends its requests to the field sound in
// its first run and ends then, or once the music has settled.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"

namespace QZ_NS {

struct FieldSnd;

struct FieldSndEventWork {
  GSYS *gsys;
  FieldSnd *fsnd;
  s32 bgm;
  u16 fadeInFrames;
  u16 fadeOutFrames;
};

GameEvent *EventBGMFadeIn_Create(GSYS *gsys, u16 frames);
GameEvent *EventBGMFadeOut_Create(GSYS *gsys, u16 frames);
GameEvent *EventBGMPushWait_Create(GSYS *gsys, u16 frames);
GameEvent *EventPushBGMFinish_Create(GSYS *gsys, u16 fadeOut, u16 fadeIn);
GameEvent *EventBGMPop_CreateEx(GSYS *gsys, u16 fadeOut, u16 fadeIn);
GameEvent *EventBGMFadePop_Create(GSYS *gsys);
GameEvent *EventBGMPopAll_Create(GSYS *gsys, u16 fadeIn);
GameEvent *EventBGMPlayPushEx_Create(GSYS *gsys, s32 bgm, u16 fadeOut, u16 fadeIn);
GameEvent *EventMEPlay_Create(GSYS *gsys, s32 bgm);
GameEvent *EventBGMChange_Create(GSYS *gsys, s32 bgm, u16 fadeOut, u16 fadeIn);
GameEvent *EventBGMPlay_Create(GSYS *gsys, s32 bgm);
GameEvent *EventBGMPlayEx_Create(GSYS *gsys, s32 bgm, u16 fadeOut);
GameEvent *EventBGMPlayPush_Create(GSYS *gsys, s32 bgm);
GameEvent *CreateBGMFadeOutEvent(GSYS *gsys, u16 frames);
GameEvent *EventBGMFadeStop_Create(GSYS *gsys, u16 frames);
GameEvent *EventBattleBGMPlay_Create(GSYS *gsys, s32 bgm);
GameEvent *EventWaitFieldSound_Create(GSYS *gsys);
GameEvent *EventBGMFadeWait_Create(GSYS *gsys);

} // namespace QZ_NS
