// Sound scenes and music: what each scene keeps in the sound heap, the
// field and music handles, the current and scheduled music, fades and
// their per-frame state machine, pausing and stopping.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  SOUND_SCENE_FIELD = 4,
  SOUND_SUB_SCENE_FIRST = 51,
  // Sequence numbers above this one are older-console versions.
  SOUND_RETRO_SEQ_FLOOR = 1217,
};

// The music state the per-frame callback drives.
enum : u32 {
  SOUND_STATE_STOPPED = 0,
  SOUND_STATE_STARTED = 1,
  SOUND_STATE_PLAYING = 2,
  SOUND_STATE_FADING_IN = 3,
  SOUND_STATE_FADING_OUT = 4,
  SOUND_STATE_CHANGE = 5,
  SOUND_STATE_CHANGE_FADE_IN = 6,
};

void QJX_SndSetState(u32 state);
u32 Sound_GetState(void);

void Sound_SetScene(u8 scene);
void Sound_SetSubScene(u8 subScene);
void Sound_SetFieldBGM(u16 seq);
BOOL Sound_SetSceneAndPlayBGM(u8 scene, u16 seq, u32 flag);
BOOL sub_02004EB4(u16 seq);
BOOL sub_02004B24(u8 scene);
void Sound_LoadHeapStateBGM(void);
void Sound_LoadHeapStateBGMAndResetSubScene(void);
void QJX_SND_BGM_DisableSet(u8 flag);
u8 QJX_SND_BGM_DisableCheck(void);
// The field-map-start flag; sub_02005D00 clears it with the field-stop-done
// flag.
void sub_02005CF4(u32 flag);
void sub_02005D00(void);

BOOL PlayBGM(u16 seq);
BOOL sub_02005D10(u16 seq);
BOOL sub_02005E44(u16 seq);
BOOL BGM_SaveStateAndPlayNew(u16 seq);
void StopBGM(u16 seq, int frames);
void Sound_ClearBGMState(void);
void Sound_Stop(void);
void Sound_StopAllButField(void);
void Sound_PauseFieldBGM(void);
void QJX_SndStopPlayerField(void);
void QJX_SndStopPlayerBgm(void);
int sub_02005F94(u16 seq);

u16 QJX_GetCurrentPlayingBGM(void);
u16 Sound_GetCurrentBGM(void);
void Sound_SetCurrentBGM(u16 seq);
u16 Sound_GetNextBGM(void);
void QJX_SetCurrentPlayingBGM(u16 seq);

void QJX_SndStartFadeInBGM(int volume, int frames, u32 fromCurrent);
void QJX_SndStartFadeOutBGM(int volume, int frames);
u16 QJX_SndGetFadeTimer(void);
void QJX_NowStartMusicId(u16 seq, int fadeOutFrames, int delayFrames, u8 reloadFlag);
void QJX_FadeStartMusicId(u16 seq, int fadeOutFrames, int delayFrames, int fadeInFrames, u8 reloadFlag);
u16 QJX_SndGetAfterFadeDelayTimer(void);
void QJX_SndCallback(void);

void sub_020053A8(u8 player, u32 pause);
void Sound_ClearBGMPauseFlags(void);

} // namespace QZ_NS
