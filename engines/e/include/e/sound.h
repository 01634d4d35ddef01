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
  SOUND_ARC_PATH_SIZE = 32,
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

// The sound layer's statics beside the record: the microphone-sampling flag,
// the field-stop-done flag, the mono flag last set and the field-map-start
// flag.
struct SoundSysFlags {
  u8 micSampling;
  u32 fieldStopDone;
  u32 monoFlag;
  u32 fieldMapStart;
};

// Selectors of QJX_SdatGetAttrPtr, one per field; the delayed-cry slots take
// two ids each (slot 0 first).
enum : u32 {
  SOUND_ATTR_WAVEOUT_CH14 = 0,
  SOUND_ATTR_WAVEOUT_CH15 = 1,
  SOUND_ATTR_BGM_DISABLED = 5,
  SOUND_ATTR_DELAYED_CRY_SLOT = 6,
  SOUND_ATTR_FADE_TIMER = 7,
  SOUND_ATTR_AFTER_FADE_DELAY = 8,
  SOUND_ATTR_FADE_IN_FRAMES = 9,
  SOUND_ATTR_CURRENT_BGM = 10,
  SOUND_ATTR_NEXT_BGM = 11,
  SOUND_ATTR_FIELD_BGM_PAUSED = 12,
  SOUND_ATTR_MUSIC_BGM_PAUSED = 13,
  SOUND_ATTR_FANFARE_HOLD = 14,
  SOUND_ATTR_REVERSED_CRY_LOADED = 15,
  SOUND_ATTR_WAVEOUT14_IN_USE = 16,
  SOUND_ATTR_WAVEOUT15_IN_USE = 17,
  SOUND_ATTR_CHORUS_CRY = 18,
  SOUND_ATTR_FIELD_RELOAD_NEEDED = 19,
  SOUND_ATTR_SCENE = 21,
  SOUND_ATTR_SUB_SCENE = 22,
  SOUND_ATTR_HEAP_LEVEL_0 = 23,
  SOUND_ATTR_RECORDING_PLAYING = 30,
  SOUND_ATTR_PLAIN_CRY_ONLY = 31,
  SOUND_ATTR_FIELD_BGM = 32,
  SOUND_ATTR_REVERSED_CRY_BUFFER = 34,
  SOUND_ATTR_CRY_LENGTH_TASK = 35,
  SOUND_ATTR_RECORDED_CRY_SAVE = 36,
  SOUND_ATTR_DELAYED_CRY_TYPE = 41,
  SOUND_ATTR_DELAYED_CRY_PAN = 42,
  SOUND_ATTR_DELAYED_CRY_VOLUME = 43,
  SOUND_ATTR_DELAYED_CRY_HEAP_ID = 44,
  SOUND_ATTR_DELAYED_CRY_SPECIES = 45,
  SOUND_ATTR_DELAYED_CRY_DELAY = 46,
  SOUND_ATTR_DELAYED_CRY_SLOT1 = 47,  // the same six fields of slot 1, 47-52
  SOUND_ATTR_CRY_OVERLAP = 53,
  SOUND_ATTR_RECORDED_CRY_DISABLED = 54,
  SOUND_ATTR_STEP_SOUND_VARIANT = 55,
  SOUND_ATTR_IN_BATTLE = 56,
  SOUND_ATTR_RETRO_MUSIC_MODE = 57,
  SOUND_ATTR_RETRO_SEQ = 58,
  SOUND_ATTRS = 59,
};

enum : u32 {
  SOUND_PLAYER_CRY = 0,
  SOUND_PLAYER_FIELD = 1,
  SOUND_PLAYER_FANFARE = 2,
  SOUND_PLAYER_BGM = 7,
  SOUND_PLAYER_NONE = 255,
  SOUND_HANDLE_FIELD = 0,
  SOUND_HANDLE_CRY = 1,
  SOUND_HANDLE_FANFARE = 2,
  SOUND_HANDLE_BGM = 7,
  SOUND_HANDLE_CHORUS = 8,
  // Channels 1-10, 13 and 15: what music leaves the wave-out channels.
  SOUND_REDUCED_CHANNELS = 0xA7FE,
  SOUND_BANK_RETRO = 701,
  SOUND_WAVEOUT_FIRST = 14,
};

// A wave-out start: the middleware's ten parameters.
struct SoundWaveOutParams {
  QVS_SndWaveOutHandle *channel;
  int format;
  const void *data;
  BOOL loop;
  int loopStart;
  int sampleCount;
  int sampleRate;
  int volume;
  int speed;
  int pan;
};

// The work record.
SoundWork *GetSoundDataPointer(void);
SoundSysFlags *Sound_GetSysFlags(void);
// The field of a selector 0-58; another id is a misuse and gives null.
void *QJX_SdatGetAttrPtr(u32 id);
QVS_SndHandle *QJX_GetSoundHandle(u32 index);
u32 QJX_GetSndHandleByPlayerNo(u32 player);
u32 Sound_GetHeapLevelState(u32 level);

// The sound heap; each refreshes the free size kept beside the record.
s32 QJX_Snd_SaveState(u32 *out);
BOOL QJX_Snd_LoadState(s32 level);
BOOL QJX_Snd_LoadGroup(u16 group);
BOOL QJX_Snd_LoadSeq(u16 seq);
BOOL QJX_Snd_LoadSeqEx(u16 seq, u32 flags);
BOOL QJX_Snd_LoadWaveArc(u16 arc);
BOOL QJX_Snd_LoadBank(u16 bank);
u32 QJX_SndHeapGetFreeSize(void);
u32 Sound_GetHeapFreeSizeSeen(void);

// By sequence number: player 255, bank 0 and volume 0 without parameters.
u8 QJX_GetPlayerNoBySeq(u16 seq);
u16 QJX_GetBankBySeqNo(u16 seq);
const QVS_SndArcBankInfo *QJX_GetBankInfoBySeqNo(u16 seq);
u8 QJX_GetVolumeBySeqNo(u16 seq);
int QJX_QVS_SndPlayerGetSeqNo(QVS_SndHandle *handle);
int QJX_SndPlayerCountPlayingSeqByPlayerNo(u32 player);
BOOL sub_02005B78(u16 seq, u32 variable, s16 *out);

void QJX_SndHandleMoveVolume(u32 index, int volume, int frames);
void QJX_SndHandleSetInitialVolume(u32 index, int volume);
void QJX_SetVolumeBySeqNo(u16 seq, int volume);
void QJX_SndHandleSetTrackPitch(u32 index, u32 trackMask, int pitch);
void QJX_SndHandleSetTrackPan(u32 index, u32 trackMask, int pan);
void QJX_SndHandleSetTempoRatio(u32 index, int ratio);
void sub_0200592C(u16 seq, u32 trackMask, int pitch);
void sub_02005944(u32 player, u32 trackMask, int pitch);
void QJX_SndHandleSetPlayerVolume(u32 player, int volume);
void sub_02005448(u16 seq);
// A fifth of the start volume while voice chat runs.
void Sound_ApplyHandleVolume(u16 seq, u32 index);

void Sound_SetMasterVolume(int volume);
// Any nonzero flag centres the master pan (mono), 0 restores stereo.
BOOL QJX_SndSetMonoFlag(u32 flag);
void QJX_SndSetAllocatableChannelForBGMPlayer(u32 mask);
void sub_02005AF8(u32 full);
void Sound_StopReverb(int frames);
// Restricts tracks 0-3 of the field, music and fanfare handles to the
// reduced channels.
void YVSounds_SetAllocatableChannels(void);
// -1 for player, bank or priority: the sequence's own.
BOOL Sound_StartSeq(u32 index, int player, int bank, int playerPriority, u16 seq, u32 allowRetro);

// Wave-out channels 14 and 15.
BOOL Sound_AllocWaveOutChannel(u32 channel);
void Sound_FreeWaveOutChannel(u32 channel);
QVS_SndWaveOutHandle *Sound_GetWaveOutHandle(u32 channel);
BOOL Sound_StartWaveOut(SoundWaveOutParams *params, u32 channel);
void Sound_StopWaveOut(u32 channel);
BOOL Sound_IsWaveOutPlaying(u32 channel);
void Sound_SetWaveOutPan(u32 channel, int pan);
void Sound_SetWaveOutSpeed(u32 channel, int speed);
void Sound_SetWaveOutVolume(u32 channel, int volume);

// Once per pass of the main loop, after its last vertical-blank wait.
void DoSoundUpdateFrame(void);

// The start-up and its steps.
void QJX_SoundDataInit(SoundWork *work);
void QJX_SndHandleInitAll(SoundWork *work);
void sub_02004898(SoundWork *work);
void InitSoundData(void *recordedVoice, u16 *options);

// What the sound layer calls of its cry, fanfare and microphone units (the
// radio's and the older console's have their own headers).
BOOL QJX_SndIsFanfarePlaying(void);
BOOL PlayCryEx(u32 type, u16 species, int pan, int volume, u32 heapId, u32 form);
void sub_02006300(int frames);
// The recorded voice's playback (0: not used), its stop and its per-frame
// step, which ends the playback once channel 14 has stopped.
BOOL Tislouth_PlayRecording(void *saveBlock, int ignored, int volume, int pan);
void Tislouth_StopPlayback(void);
void TislouthSoundMain(void);
void QJX_InitMic(SoundWork *work);
// Whether the link's voice chat is on.
BOOL sub_020378CC(void);

} // namespace QZ_NS
