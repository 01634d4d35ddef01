// The sound layer's one work record: the archive, the sound heap in its own
// buffer, nine handles, two wave-out channels and every flag, timer and
// number the music, effect, cry and microphone code keeps between frames.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

namespace QZ_NS {

enum : u32 {
  SOUND_HEAP_BUFFER_SIZE = 781024,
  SOUND_HANDLES = 9,
  SOUND_HEAP_LEVELS = 7,
};

struct SoundWork {
  QVS_SndArc soundArchive;
  QVS_SndHeap soundHeap;
  u8 soundHeapBuffer[SOUND_HEAP_BUFFER_SIZE];
  QVS_SndHandle soundHandles[SOUND_HANDLES];
  QVS_SndWaveOutHandle waveOutChannels[2];
  void *reserved2[3];
  u8 bgmDisabled;
  u8 delayedCrySlot;
  u32 fadeTimer;
  u32 afterFadeDelay;
  u32 fadeInFrames;
  u16 currentBgm;
  u16 nextBgm;
  u8 fieldBgmPaused;
  u8 musicBgmPaused;
  u16 fanfareHold;
  u8 reversedCryLoaded;
  u8 waveOut14InUse;
  u8 waveOut15InUse;
  u8 chorusCry;
  u8 fieldReloadNeeded;
  u8 reserved20;
  u8 scene;
  u8 subScene;
  u32 heapLevel[SOUND_HEAP_LEVELS];
  u8 recordingPlaying;
  u8 plainCryOnly;
  u16 fieldBgm;
  u32 reserved33;
  void *reversedCryBuffer;
  void *cryLengthTask;
  void *recordedCrySave;
  void *reserved37[4];
  u32 delayedCryType[2];
  u32 delayedCryPan[2];
  u32 delayedCryVolume[2];
  u32 delayedCryHeapId[2];
  u16 delayedCrySpecies[2];
  u8 delayedCryDelay[2];
  u8 cryOverlap;
  u8 recordedCryDisabled;
  u8 stepSoundVariant;
  u8 inBattle;
  u8 retroMusicMode;
  u16 reserved58;
  u32 micCounter;
  u32 fieldVolume;
};

enum : u32 { SOUND_ARC_PATH_SIZE = 32 };

// The work record.
SoundWork *GetSoundDataPointer(void);
// Clears the record and numbers the seven heap levels 1 to 7.
void QJX_SoundDataInit(SoundWork *work);
void QJX_SndHandleInitAll(SoundWork *work);
// Saves the sound heap's state into heap level `level`.
void QJX_SoundHeapSaveLevel(SoundWork *work, u32 level);
BOOL QJX_Snd_LoadGroup(u16 group);
BOOL QJX_Snd_LoadBank(u16 bank);
// The resident sound data: level 0, group 0 and bank 701, level 1.
void sub_02004898(SoundWork *work);
// Any nonzero flag centres the master pan (mono), 0 restores stereo.
BOOL QJX_SndSetMonoFlag(u32 flag);
// Brings the sound layer up once at start.
void InitSoundData(void *recordedVoice, u16 *options);

} // namespace QZ_NS
