// Game events that send music requests to the field sound system and, for
// some, wait until it has carried them out.
#pragma once
#include "base/qz_types.h"

#include "m2/services.h"

namespace QZ_NS {

// Wraps music requests as game events, so that scripts and other events can put them in order with
// their own steps. Each creator takes the game system and only the song or fade lengths its
// request needs, and the shared work record has room for all of them.
struct GameSystem;
struct GameEvent;
struct FieldSnd;

struct FieldSndEventWork {
  GameSystem *system;
  FieldSnd *sound;
  s32 bgm;
  // Fade-in is stored before fade-out, the reverse of the creators' parameters. Both are u16, so a
  // swap compiles without a warning.
  u16 fadeInFrames;
  u16 fadeOutFrames;
};

GameEvent *EventBGMFadeIn_Create(GameSystem *system, u16 fadeInFrames);
GameEvent *EventBGMFadeOut_Create(GameSystem *system, u16 fadeOutFrames);
GameEvent *EventBGMPushWait_Create(GameSystem *system, u16 fadeOutFrames);
GameEvent *EventPushBGMFinish_Create(GameSystem *system, u16 fadeOutFrames, u16 fadeInFrames);
GameEvent *EventBGMPop_CreateEx(GameSystem *system, u16 fadeOutFrames, u16 fadeInFrames);
GameEvent *EventBGMFadePop_Create(GameSystem *system);
GameEvent *EventBGMPopAll_Create(GameSystem *system, u16 fadeInFrames);
GameEvent *EventBGMPlayPushEx_Create(GameSystem *system, s32 bgm, u16 fadeOutFrames, u16 fadeInFrames);
GameEvent *EventMEPlay_Create(GameSystem *system, s32 bgm);
GameEvent *EventBGMChange_Create(GameSystem *system, s32 bgm, u16 fadeOutFrames, u16 fadeInFrames);
GameEvent *EventBGMPlay_Create(GameSystem *system, s32 bgm);
GameEvent *EventBGMPlayEx_Create(GameSystem *system, s32 bgm, u16 fadeOutFrames);
GameEvent *EventBGMPlayPush_Create(GameSystem *system, s32 bgm);
GameEvent *CreateBGMFadeOutEvent(GameSystem *system, u16 fadeOutFrames);
GameEvent *EventBGMFadeStop_Create(GameSystem *system, u16 fadeOutFrames);
GameEvent *EventBattleBGMPlay_Create(GameSystem *system, s32 bgm);
// Takes no song or fade length: it has nothing to request, only something to wait for.
GameEvent *EventWaitFieldSound_Create(GameSystem *system);
GameEvent *EventBGMFadeWait_Create(GameSystem *system);

} // namespace QZ_NS
