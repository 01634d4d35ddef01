// Music on players 1 (field, its own bank) and 7, and the sound scenes that
// decide which sound data the heap holds and how a screen's music starts.
#pragma once
#include "base/qz_types.h"
#include "qvssnd/qvssnd.h"

namespace QZ_NS {

enum : u32 {
  SOUND_PLAYER_UNKNOWN = 255,
  SOUND_SCENE_FIELD = 4,
  SOUND_SCENE_BATTLE = 5,
  SOUND_SUB_SCENE_FIRST = 51,
  SOUND_SCENES = 69,
  SOUND_MINIGAME_SEQUENCES = 17,
};

// What a scene loads: a group (and a second one when not 0), a bank with
// its wave archive, or a group and the minigame's sequences.
enum : u16 {
  SCENE_DATA_NONE = 0,
  SCENE_DATA_GROUPS = 1,
  SCENE_DATA_BANK = 2,
  SCENE_DATA_GROUP_AND_SEQUENCES = 3,
};
struct SceneSoundData {
  u16 kind;
  u16 first;
  u16 second;
};

u32 Sound_GetPlayerForSequence(u16 sequence);
u16 Sound_GetBankIDFromSequenceID(u16 sequence);
const QVS_SndArcBankInfo *Sound_GetBankInfoForSequence(u16 sequence);
// The handle a sequence plays on, by its player.
QVS_SndHandle *Sound_GetHandleForSequence(u16 sequence);

BOOL Sound_SetSceneAndPlayBGM(u8 scene, u16 sequence, u32 unused);
void Sound_SetScene(u8 scene);
void Sound_SetSubScene(u8 scene);
BOOL Sound_LoadSoundEffectsForScene(u8 scene);
BOOL Sound_ConfigureBGMChannelsAndReverb(u32 mode);
void Sound_SetBGMAllocatableChannels(u16 mask);
BOOL Sound_PlayBasicBGM(u16 sequence);
BOOL Sound_SetBGM(u8 scene, u16 sequence);
void Sound_StopBGM(u16 sequence, int fadeFrames);
void Sound_FadeOutBGM(u32 volume, u32 frames);
BOOL Sound_FadeOutAndPlayBGM(u8 scene, u16 sequence, u32 fadeOutFrames, u32 waitFrames, u8 fieldBankState);
BOOL Sound_FadeToBGM(u8 scene, u16 sequence, u32 fadeOutFrames, u32 waitFrames, u32 fadeInFrames, u8 fieldBankState);
BOOL Sound_SwapBGM(u16 sequence);
void Sound_SetBGMPlayerPaused(u32 player, BOOL paused);
void Sound_ClearBGMPauseFlags(void);
void Sound_StopWaveOutAndSequences(void);
void Sound_StopAll(void);
int Sound_IsSequencePlaying(u16 sequence);
void Sound_SetBGMFixed(u8 fixed);
u8 Sound_IsBGMFixed(void);
void Sound_SetCurrentBGM(u16 sequence);
u16 Sound_Impl_GetCurrentBGM(void);
void Sound_SetNextBGM(u16 sequence);
u16 Sound_GetNextBGM(void);
void Sound_SetFieldBGM(u16 sequence);
void Sound_SetFieldBGMBankState(u8 state);
s32 Sound_GetHeapState(u32 kind);
void Sound_LoadHeapStateBGM(void);
void Sound_LoadSoundDataForFieldBGM(u16 sequence, u16 bank);
void Sound_SetFadeCounter(u32 frames);
void Sound_SetFollowUpWaitFrames(u32 frames);
int Sound_GetSequenceIDFromSoundHandle(QVS_SndHandle *handle);
void Sound_AdjustVolumeForVoiceChat(u16 sequence);
void Sound_AdjustVolumeForVoiceChatEx(u16 sequence, u32 handle);
void Sound_SetInitialVolumeForSequence(u16 sequence, int volume);
void Sound_SetPitchForSequence(u16 sequence, u16 trackMask, int pitch);
BOOL Sound_PlaySequenceWithPlayer(u32 handle, int player, u16 sequence);
void Sound_SetPlayerVolume(int player, int volume);

} // namespace QZ_NS
