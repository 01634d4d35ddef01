// The one sound object: the sound archive, a sound heap in its own memory
// with a stack of saved levels, nine handles, and every flag and counter of
// the music, cry and fanfare logic, reached by parameter id.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

#include "f/services.h"

namespace QZ_NS {

enum : u32 {
  SOUND_HEAP_SIZE = 0xBBC00,
  SOUND_HANDLES = 9,
  SOUND_CAPTURE_BUFFER = 4096,
  SOUND_FILTER_WORK = 64,
  SOUND_HEAP_LEVELS = 7,
  SOUND_ARC_PATH_SIZE = 32,
  SOUND_TISLOUTH_WAVE_BUFFER = 2000,
};

// The music state machine.
enum : u32 {
  SOUND_STATE_STOPPED = 0,
  SOUND_STATE_STARTED = 1,
  SOUND_STATE_PLAYING = 2,
  SOUND_STATE_FADING_IN = 3,
  SOUND_STATE_FADING_OUT = 4,
  SOUND_STATE_FADE_OUT_THEN_PLAY = 5,
  SOUND_STATE_FADE_OUT_THEN_FADE_IN = 6,
};

// Parameter ids (SoundSystem_GetParam).
enum : u32 {
  SOUND_SYSTEM_PARAM_WAVEOUT_CH14 = 0,
  SOUND_SYSTEM_PARAM_WAVEOUT_CH15 = 1,
  SOUND_SYSTEM_PARAM_NEXT_BANK_INFO = 2,
  SOUND_SYSTEM_PARAM_CAPTURE_BUFFER = 3,
  SOUND_SYSTEM_PARAM_FILTER_WORK = 4,
  SOUND_SYSTEM_PARAM_BGM_FIXED = 5,
  SOUND_SYSTEM_PARAM_DELAYED_CRY_SLOT = 6,
  SOUND_SYSTEM_PARAM_FADE_COUNTER = 7,
  SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT = 8,
  SOUND_SYSTEM_PARAM_NEXT_FADE_IN = 9,
  SOUND_SYSTEM_PARAM_CURRENT_BGM = 10,
  SOUND_SYSTEM_PARAM_NEXT_BGM = 11,
  SOUND_SYSTEM_PARAM_FIELD_PAUSED = 12,
  SOUND_SYSTEM_PARAM_BGM_PAUSED = 13,
  SOUND_SYSTEM_PARAM_FANFARE_DELAY = 14,
  SOUND_SYSTEM_PARAM_REVERSED_HELD = 15,
  SOUND_SYSTEM_PARAM_CH14_ALLOCATED = 16,
  SOUND_SYSTEM_PARAM_CH15_ALLOCATED = 17,
  SOUND_SYSTEM_PARAM_ECHO_NEXT = 18,
  SOUND_SYSTEM_PARAM_FIELD_BANK_STATE = 19,
  SOUND_SYSTEM_PARAM_FILTER_SIZE = 20,
  SOUND_SYSTEM_PARAM_SCENE = 21,
  SOUND_SYSTEM_PARAM_SUB_SCENE = 22,
  SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 = 23,  // to 29
  SOUND_SYSTEM_PARAM_PARROT_PLAYING = 30,
  SOUND_SYSTEM_PARAM_PARROT_DEFAULT = 31,
  SOUND_SYSTEM_PARAM_FIELD_BGM = 32,
  SOUND_SYSTEM_PARAM_LAST_CRY_WAVE = 33,
  SOUND_SYSTEM_PARAM_REVERSED_BUFFER = 34,
  SOUND_SYSTEM_PARAM_CRY_DURATION_TASK = 35,
  SOUND_SYSTEM_PARAM_SAVED_TISLOUTH_CRY = 36,
  SOUND_SYSTEM_PARAM_RESERVED = 37,  // to 40
  SOUND_SYSTEM_PARAM_DELAYED_CRY_0 = 41,  // type, pan, volume, heap id, species, delay
  SOUND_SYSTEM_PARAM_DELAYED_CRY_1 = 47,
  SOUND_SYSTEM_PARAM_TWO_CRIES = 53,
  SOUND_SYSTEM_PARAM_PARROT_DISABLED = 54,
  SOUND_SYSTEM_PARAMS = 55,
};

struct DelayedCry {
  u32 type;
  u32 pan;
  u32 volume;
  u32 heapId;
  u16 species;
  u8 delay;
};

struct SoundSystem {
  QVS_SndArc arc;
  QVS_SndHeap heap;
  u8 heapMemory[SOUND_HEAP_SIZE];
  QVS_SndHandle handles[SOUND_HANDLES];
  void *waveOutChannel[2];
  void *nextBankInfo;
  u8 captureBuffer[SOUND_CAPTURE_BUFFER];
  u8 filterWork[SOUND_FILTER_WORK];
  u8 bgmFixed;
  u8 delayedCrySlot;
  u32 fadeCounter;
  u32 followUpWait;
  u32 nextFadeIn;
  u16 currentBGM;
  u16 nextBGM;
  u8 fieldPaused;
  u8 bgmPaused;
  u16 fanfareDelay;
  u8 reversedHeld;
  u8 ch14Allocated;
  u8 ch15Allocated;
  u8 echoNext;
  u8 fieldBankState;
  u8 filterSize;
  u8 scene;
  u8 subScene;
  s32 heapLevels[SOUND_HEAP_LEVELS];
  u8 parrotPlaying;
  u8 parrotDefault;
  u16 fieldBGM;
  void *lastCryWave;
  void *reversedBuffer;
  void *cryDurationTask;
  TislouthCry *savedTislouthCry;
  void *reserved[4];
  DelayedCry delayedCries[2];
  u8 twoCries;
  u8 parrotDisabled;
};

void SoundSystem_Init(TislouthCry *savedCry, Options *options);
void SoundSystem_Tick(void);
SoundSystem *SoundSystem_Get(void);
// The field's address; null for an id past the table.
void *SoundSystem_GetParam(u32 id);
void SoundSystem_SetState(u32 state);
// The new level (-1 when it could not be saved), also through `level`.
s32 SoundSystem_SaveHeapState(s32 *level);
void SoundSystem_LoadHeapState(s32 level);
BOOL SoundSystem_LoadSoundGroup(u16 group);
BOOL SoundSystem_LoadSequence(u16 sequence);
BOOL SoundSystem_LoadSequenceEx(u16 sequence, u32 flags);
BOOL SoundSystem_LoadWaveArc(u16 waveArc);
BOOL SoundSystem_LoadBank(u16 bank);
QVS_SndHandle *SoundSystem_GetSoundHandle(u32 index);
u32 SoundSystem_GetSoundHandleTypeFromPlayerID(u32 player);

} // namespace QZ_NS
