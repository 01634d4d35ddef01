// Music on players 1 (field, its own bank) and 7, and the sound scenes that
// decide which sound data the heap holds and how a screen's music starts.
#include "f/sound_bgm.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sound_system.h"
#include "f/sound_waveout.h"

namespace QZ_NS {

namespace {

// A sound handle index is not a player number: music on player 1 runs through handle 0, while
// player 7 uses handle 7. The channel limits are bit masks, so 2047 allows channels 0 to 10 and
// 0x7FFF allows channels 0 to 14.
enum : u32 {
  PLAYER_FIELD = 1,
  PLAYER_BGM = 7,
  HANDLE_FIELD = 0,
  HANDLE_CRY = 1,
  HANDLE_BGM = 7,
  HANDLE_ECHO = 8,
  FIELD_BANK_RELOAD = 1,
  BGM_CHANNELS_NARROW = 2047,
  BGM_CHANNELS_WIDE = 0x7FFF,
  REVERB_VOLUME_TITLE = 30,
  REVERB_VOLUME_CREDITS = 15,
  FIELD_FADE_IN = 40,
  FULL_VOLUME = 127,
  VOICE_CHAT_DIVISOR = 5,
};

// Heap levels of the sound system's stack, by role.
enum : u32 { LEVEL_PERSISTENT = 1, LEVEL_SCENE = 2, LEVEL_EFFECTS = 3, LEVEL_BGM = 4, LEVEL_SUB_SCENE = 5 };

} // namespace

// Indexed by scene number. The kind of an entry decides how its first and second numbers are read
// in Sound_LoadSoundEffectsForScene.
QZ_MACHDATA static SceneSoundData sSceneSoundData[SOUND_SCENES];
QZ_ASSET(QZ_GAME_CODE, "sound_bgm_sSceneSoundData", sSceneSoundData, "u16*3")
QZ_MACHDATA static u16 sMinigameSequences[SOUND_MINIGAME_SEQUENCES];
QZ_ASSET(QZ_GAME_CODE, "sound_bgm_sMinigameSequences", sMinigameSequences, "u16")
// The two field banks whose waves load with the bank.
QZ_MACHDATA static u16 sFieldMusicBanks[2];
QZ_ASSET(QZ_GAME_CODE, "sound_bgm_sFieldMusicBanks", sFieldMusicBanks, "u16")
// The music that is stopped rather than paused, and the next music that
// makes the field path start over.
QZ_MACHDATA static u16 sMusicNumbers[2];
QZ_ASSET(QZ_GAME_CODE, "sound_bgm_sMusicNumbers", sMusicNumbers, "u16")

template <typename T>
static T *Param(u32 id) {
  // The cast is unchecked, so each caller must name the type the parameter is stored with. Several
  // parameters are bytes or 16-bit values, and a wider type would touch the bytes next to them.
  return (T *)SoundSystem_GetParam(id);
}

// Winds the heap back to the mark kept for a level. The levels form a stack, so those above must
// be loaded and saved again, in rising order, before anything relies on them.
static void RestoreLevel(u32 level) {
  SoundSystem_LoadHeapState(*Param<s32>((u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + level));
}

static void SaveLevel(u32 level) {
  SoundSystem_SaveHeapState(Param<s32>((u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + level));
}

// Sequence 0 stands for no music and is never looked up. It gives the same unknown player as a
// sequence without parameters, and the fade functions test for that value.
u32 Sound_GetPlayerForSequence(u16 sequence) {
  const QVS_SndArcSeqParam *p = sequence == 0 ? nullptr : QVS_SndArcGetSeqParam(sequence);
  return p ? p->playerNo : (u32)SOUND_PLAYER_UNKNOWN;
}

// A sequence without parameters gives bank 0, which Sound_LoadSoundDataForFieldBGM takes to mean
// that no field bank is in use.
u16 Sound_GetBankIDFromSequenceID(u16 sequence) {
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(sequence);
  return p ? p->bankNo : 0;
}

const QVS_SndArcBankInfo *Sound_GetBankInfoForSequence(u16 sequence) {
  return QVS_SndArcGetBankInfo(Sound_GetBankIDFromSequenceID(sequence));
}

static u32 HandleIndexForSequence(u16 sequence) {
  return SoundSystem_GetSoundHandleTypeFromPlayerID(Sound_GetPlayerForSequence(sequence));
}

QVS_SndHandle *Sound_GetHandleForSequence(u16 sequence) {
  return SoundSystem_GetSoundHandle(HandleIndexForSequence(sequence));
}

// A sub scene number leaves the main scene as it was. A main scene also clears the sub scene, so
// the same sub scene can be requested again later and will not be taken for the current one.
void Sound_SetScene(u8 scene) {
  if (scene >= SOUND_SUB_SCENE_FIRST) {
    *Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE) = scene;
    return;
  }
  *Param<u8>(SOUND_SYSTEM_PARAM_SCENE) = scene;
  *Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE) = 0;
}

void Sound_SetSubScene(u8 scene) { *Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE) = scene; }

// Loads on top of whatever the heap holds and saves no level. The caller restores a level before
// the call and saves one after it.
BOOL Sound_LoadSoundEffectsForScene(u8 scene) {
  if (scene >= SOUND_SCENES) return FALSE;
  const SceneSoundData &d = sSceneSoundData[scene];
  switch (d.kind) {
    case SCENE_DATA_GROUPS: {
      BOOL ok = SoundSystem_LoadSoundGroup(d.first);
      // A second number of 0 means the entry has only one group.
      if (d.second) ok = SoundSystem_LoadSoundGroup(d.second);
      return ok;
    }
    case SCENE_DATA_BANK: {
      const BOOL ok = SoundSystem_LoadBank(d.first);
      // The wave archive is loaded on the left of the && so that it is still attempted when the
      // bank failed to load.
      return SoundSystem_LoadWaveArc(d.first) && ok;
    }
    case SCENE_DATA_GROUP_AND_SEQUENCES: {
      BOOL ok = SoundSystem_LoadSoundGroup(d.first);
      for (u16 seq : sMinigameSequences) ok = SoundSystem_LoadSequenceEx(seq, QVS_SND_ARC_LOAD_SEQ);
      return ok;
    }
    default: return FALSE;
  }
}

// Rebuilds the heap for a screen that needs no field bank. Level 2 is saved straight after level 1
// is restored, so it holds nothing of its own, and the effects then take level 3.
static BOOL Sound_LoadSoundEffectsForSceneWithState(u8 scene) {
  RestoreLevel(LEVEL_PERSISTENT);
  SaveLevel(LEVEL_SCENE);
  const BOOL ok = Sound_LoadSoundEffectsForScene(scene);
  SaveLevel(LEVEL_EFFECTS);
  return ok;
}

void Sound_SetBGMAllocatableChannels(u16 mask) { QVS_SndPlayerSetAllocatableChannel(PLAYER_BGM, mask); }

// Mode 0 narrows the music to channels 0 to 10 and stops the reverb. Any other mode opens channels
// 0 to 14 and starts it, at volume 30 for mode 1 and 15 for the rest. The result tells whether
// capture is running, not whether the change worked.
BOOL Sound_ConfigureBGMChannelsAndReverb(u32 mode) {
  if (mode == 0) {
    Sound_SetBGMAllocatableChannels(BGM_CHANNELS_NARROW);
    Sound_StopReverb(0);
  } else {
    Sound_SetBGMAllocatableChannels(BGM_CHANNELS_WIDE);
    Sound_StartReverb(mode == 1 ? REVERB_VOLUME_TITLE : REVERB_VOLUME_CREDITS);
  }
  return Sound_IsCaptureActive();
}

// Also forgets any queued music, so code that queues a sequence must call this before
// Sound_SetNextBGM.
void Sound_SetCurrentBGM(u16 sequence) {
  *Param<u16>(SOUND_SYSTEM_PARAM_CURRENT_BGM) = sequence;
  *Param<u16>(SOUND_SYSTEM_PARAM_NEXT_BGM) = 0;
}
u16 Sound_Impl_GetCurrentBGM(void) { return *Param<u16>(SOUND_SYSTEM_PARAM_CURRENT_BGM); }
void Sound_SetNextBGM(u16 sequence) { *Param<u16>(SOUND_SYSTEM_PARAM_NEXT_BGM) = sequence; }
u16 Sound_GetNextBGM(void) { return *Param<u16>(SOUND_SYSTEM_PARAM_NEXT_BGM); }
void Sound_SetFieldBGM(u16 sequence) { *Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM) = sequence; }
void Sound_SetFieldBGMBankState(u8 state) { *Param<u8>(SOUND_SYSTEM_PARAM_FIELD_BANK_STATE) = state; }
void Sound_SetBGMFixed(u8 fixed) { *Param<u8>(SOUND_SYSTEM_PARAM_BGM_FIXED) = fixed; }
u8 Sound_IsBGMFixed(void) { return *Param<u8>(SOUND_SYSTEM_PARAM_BGM_FIXED); }
void Sound_SetFadeCounter(u32 frames) { *Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER) = frames; }
void Sound_SetFollowUpWaitFrames(u32 frames) { *Param<u32>(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT) = frames; }

// The kind is added directly to the first heap level parameter, so the range check keeps the
// access inside the level entries.
s32 Sound_GetHeapState(u32 kind) {
  if (kind >= SOUND_HEAP_LEVELS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return *Param<s32>((u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + kind);
}

void Sound_LoadHeapStateBGM(void) { RestoreLevel(LEVEL_BGM); }

// The follow-up wait as the music layer counts it: unsigned 16 bits.
u16 Sound_UpdateFollowUpWaitFrames(void) {
  u32 *wait = Param<u32>(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT);
  // Only the low 16 bits count. A stored 0x10003 reads as 3 and becomes 2, while 0x10000 reads as
  // 0 and is cleared. The function returns 0 both on the step from 1 to 0 and on each later call.
  const u16 left = (u16)*wait;
  if (left == 0) {
    *wait = 0;
    return 0;
  }
  *wait = (u16)(left - 1);
  return (u16)(left - 1);
}

// Cuts the counter to 16 bits like the follow-up wait, and returns the remaining count rather than
// a plain 1.
BOOL Sound_IsFadeActive(void) { return (u16)*Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER); }

// Callers here read a negative result as a handle with no sequence on it.
int Sound_GetSequenceIDFromSoundHandle(QVS_SndHandle *handle) { return QVS_SndPlayerGetSeqNo(handle); }

int Sound_GetNumberOfPlayingSequencesForPlayer(int player) {
  if (player < 0) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return QVS_SndPlayerCountPlayingSeqByPlayerNo(player);
}

// Counts what plays on the sequence's player, so a different sequence on that player also gives a
// result above 0.
int Sound_IsSequencePlaying(u16 sequence) {
  return Sound_GetNumberOfPlayingSequencesForPlayer((int)Sound_GetPlayerForSequence(sequence));
}

void Sound_SetPlayerVolume(int player, int volume) { QVS_SndPlayerSetPlayerVolume(player, volume); }

void Sound_AdjustVolumeForVoiceChatEx(u16 sequence, u32 handle) {
  u32 volume = FULL_VOLUME;
  // Handles 1 and 8 start from full volume instead of a sequence's own volume, so they need no
  // sequence parameters. For other handles, missing parameters end the call with the volume
  // unchanged.
  if (handle != HANDLE_CRY && handle != HANDLE_ECHO) {
    const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(sequence);
    if (!p) return;
    volume = p->volume;
  }
  // With voice chat on, the volume drops to a fifth, rounded down: 127 becomes 25. With it off,
  // the handle is not touched.
  if (CommSys_IsVoiceChatEnabled()) Sound_SetInitialVolumeForHandle(handle, (int)(volume / VOICE_CHAT_DIVISOR));
}

void Sound_AdjustVolumeForVoiceChat(u16 sequence) {
  Sound_AdjustVolumeForVoiceChatEx(sequence, HandleIndexForSequence(sequence));
}

void Sound_SetInitialVolumeForSequence(u16 sequence, int volume) {
  Sound_SetInitialVolumeForHandle(HandleIndexForSequence(sequence), volume);
}

void Sound_SetPitchForSequence(u16 sequence, u16 trackMask, int pitch) {
  Sound_SetPitchForHandle(HandleIndexForSequence(sequence), trackMask, pitch);
}

BOOL Sound_PlaySequenceWithPlayer(u32 handle, int player, u16 sequence) {
  return QVS_SndArcPlayerStartSeqEx(SoundSystem_GetSoundHandle(handle), player, -1, -1, sequence);
}

static void Sound_Impl_ResetBGM(void) {
  Sound_SetCurrentBGM(0);
  SoundSystem_SetState(SOUND_STATE_STOPPED);
}

// Called once the sequence has been started on the handle. Setting the current music also drops a
// queued one.
static void Sound_Impl_HandleBGMChange(u16 sequence, u32 handle) {
  Sound_SetCurrentBGM(sequence);
  Sound_AdjustVolumeForVoiceChatEx(sequence, handle);
  SoundSystem_SetState(SOUND_STATE_STARTED);
}

static bool IsFieldMusicBank(u16 bank) { return bank == sFieldMusicBanks[0] || bank == sFieldMusicBanks[1]; }

// Fills the heap in three layers: the field bank at level 2, field effects at level 3 and waves at
// level 4. Battle music can then replace the upper two while the bank stays for the paused field
// music.
void Sound_LoadSoundDataForFieldBGM(u16 sequence, u16 bank) {
  // Loaded field data is kept unless a reload was requested. Bank 0 means nothing plays on the
  // field handle, which forces the load as well.
  if (*Param<u8>(SOUND_SYSTEM_PARAM_FIELD_BANK_STATE) != FIELD_BANK_RELOAD && bank != 0) return;
  const u16 field = *Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM);
  RestoreLevel(LEVEL_PERSISTENT);
  // Going back to level 1 drops the sub scene's data too. Its number is cleared so that the next
  // request for it loads the data again.
  Sound_SetSubScene(0);
  SoundSystem_LoadSequenceEx(field, QVS_SND_ARC_LOAD_BANK);
  SaveLevel(LEVEL_SCENE);
  Sound_LoadSoundEffectsForScene(SOUND_SCENE_FIELD);
  SaveLevel(LEVEL_EFFECTS);
  // The waves come from the stored field music, not from the requested sequence, when its bank is
  // one of the two field banks.
  if (IsFieldMusicBank(Sound_GetBankIDFromSequenceID(field))) {
    SoundSystem_LoadSequenceEx(field, QVS_SND_ARC_LOAD_WAVE);
  } else {
    SoundSystem_LoadSequenceEx(sequence, QVS_SND_ARC_LOAD_WAVE);
    ErrorHandling_AssertFail();
  }
  SaveLevel(LEVEL_BGM);
}

static BOOL Sound_Impl_PlayBGM(u16 sequence) {
  return QVS_SndArcPlayerStartSeq(SoundSystem_GetSoundHandle(HANDLE_BGM), sequence);
}

// Loads the data a sequence needs, starts it and records it as current. The player chooses the
// path: 7 replaces the music layer of the heap, and 1 goes through the field bank. Another player
// asserts and returns before any state changes.
BOOL Sound_PlayBGM(u16 sequence) {
  const u32 player = Sound_GetPlayerForSequence(sequence);
  BOOL started;
  u32 handle;
  if (player == PLAYER_BGM) {
    // Drops the previous music but keeps the scene's effects, which lie below it.
    RestoreLevel(LEVEL_EFFECTS);
    SoundSystem_LoadSequence(sequence);
    SaveLevel(LEVEL_BGM);
    started = Sound_Impl_PlayBGM(sequence);
    handle = HANDLE_BGM;
  } else if (player == PLAYER_FIELD) {
    QVS_SndHandle *field = SoundSystem_GetSoundHandle(HANDLE_FIELD);
    const int playing = Sound_GetSequenceIDFromSoundHandle(field);
    // An empty field handle is passed as bank 0, so the field data is loaded whatever the reload
    // state says.
    Sound_LoadSoundDataForFieldBGM(sequence, playing < 0 ? 0 : Sound_GetBankIDFromSequenceID((u16)playing));
    // The sequence is started with the bank of the stored field music, the one the field loader
    // puts at level 2, rather than with its own bank number.
    started = QVS_SndArcPlayerStartSeqEx(
        field, -1, Sound_GetBankIDFromSequenceID(*Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM)), -1, sequence);
    handle = HANDLE_FIELD;
  } else {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // A reload request lasts for one start. It is cleared only here, after the field loader has read
  // it.
  Sound_SetFieldBGMBankState(0);
  Sound_Impl_HandleBGMChange(sequence, handle);
  return started;
}

// Starts a sequence without loading anything or moving a heap level, so its data must already be
// in memory.
BOOL Sound_PlayBasicBGM(u16 sequence) {
  const u32 handle = HandleIndexForSequence(sequence);
  const BOOL started = QVS_SndArcPlayerStartSeq(SoundSystem_GetSoundHandle(handle), sequence);
  Sound_Impl_HandleBGMChange(sequence, handle);
  return started;
}

// Loads only the sequence data, not its bank or waves, and saves no heap level. It accepts just
// the field scene with a sequence of player 7.
BOOL Sound_SetBGM(u8 scene, u16 sequence) {
  if (scene != SOUND_SCENE_FIELD || Sound_GetPlayerForSequence(sequence) != PLAYER_BGM) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  SoundSystem_LoadSequenceEx(sequence, QVS_SND_ARC_LOAD_SEQ);
  const BOOL started = Sound_Impl_PlayBGM(sequence);
  Sound_SetCurrentBGM(sequence);
  SoundSystem_SetState(SOUND_STATE_STARTED);
  return started;
}

// Stops the sequence by number and then frees its handle if the player is known. The current and
// queued music are cleared whichever sequence was named.
void Sound_StopBGM(u16 sequence, int fadeFrames) {
  QVS_SndPlayerStopSeqBySeqNo(sequence, fadeFrames);
  const u32 player = Sound_GetPlayerForSequence(sequence);
  if (player != SOUND_PLAYER_UNKNOWN) QVS_SndHandleReleaseSeq(SoundSystem_GetSoundHandle(SoundSystem_GetSoundHandleTypeFromPlayerID(player)));
  Sound_Impl_ResetBGM();
}

void Sound_FadeInBGM(u32 volume, u32 frames, u32 keep) {
  const u16 current = Sound_Impl_GetCurrentBGM();
  if (Sound_GetPlayerForSequence(current) == SOUND_PLAYER_UNKNOWN) return;
  QVS_SndHandle *h = Sound_GetHandleForSequence(current);
  // Without keep, the volume is first set to 0 in 0 frames, so the fade starts from silence. With
  // keep, it moves on from the present level.
  if (!keep) QVS_SndPlayerMoveVolume(h, 0, 0);
  QVS_SndPlayerMoveVolume(h, (int)volume, (int)frames);
  Sound_SetFadeCounter(frames);
  SoundSystem_SetState(SOUND_STATE_FADING_IN);
}

void Sound_FadeOutBGM(u32 volume, u32 frames) {
  const u16 current = Sound_Impl_GetCurrentBGM();
  if (Sound_GetPlayerForSequence(current) == SOUND_PLAYER_UNKNOWN) return;
  // A fade already under way keeps its target and counter, and only the state changes. Calling
  // this again does not restart the fade.
  if (!Sound_IsFadeActive()) {
    QVS_SndPlayerMoveVolume(Sound_GetHandleForSequence(current), (int)volume, (int)frames);
    Sound_SetFadeCounter(frames);
  }
  SoundSystem_SetState(SOUND_STATE_FADING_OUT);
}

// The order matters. The fade acts on the current music, so it comes before that is cleared, and
// clearing it also wipes the queue, so the next sequence is stored afterwards.
static void Sound_Impl_FadeToBGM(u16 sequence, u32 fadeOutFrames, u32 waitFrames, u8 fieldBankState) {
  Sound_FadeOutBGM(0, fadeOutFrames);
  Sound_SetCurrentBGM(0);
  Sound_SetNextBGM(sequence);
  Sound_SetFollowUpWaitFrames(waitFrames);
  *Param<const QVS_SndArcBankInfo *>(SOUND_SYSTEM_PARAM_NEXT_BANK_INFO) = Sound_GetBankInfoForSequence(sequence);
  Sound_SetFieldBGMBankState(fieldBankState);
}

BOOL Sound_FadeOutAndPlayBGM(u8, u16 sequence, u32 fadeOutFrames, u32 waitFrames, u8 fieldBankState) {
  Sound_Impl_FadeToBGM(sequence, fadeOutFrames, waitFrames, fieldBankState);
  Sound_SetSubScene(0);
  // Set last, because Sound_FadeOutBGM has already put the system in the plain fading out state,
  // which would not lead on to the queued music.
  SoundSystem_SetState(SOUND_STATE_FADE_OUT_THEN_PLAY);
  return TRUE;
}

// Differs from Sound_FadeOutAndPlayBGM in storing a fade-in length for the next music and in
// leaving the sub scene alone.
BOOL Sound_FadeToBGM(u8, u16 sequence, u32 fadeOutFrames, u32 waitFrames, u32 fadeInFrames, u8 fieldBankState) {
  Sound_Impl_FadeToBGM(sequence, fadeOutFrames, waitFrames, fieldBankState);
  *Param<u32>(SOUND_SYSTEM_PARAM_NEXT_FADE_IN) = fadeInFrames;
  SoundSystem_SetState(SOUND_STATE_FADE_OUT_THEN_FADE_IN);
  return TRUE;
}

// Handles only the two music players and ignores others. Each has its own paused flag, which must
// agree with the handle because Sound_Impl_PlayFieldBGM relies on it.
void Sound_SetBGMPlayerPaused(u32 player, BOOL paused) {
  u32 handle, flag;
  if (player == PLAYER_FIELD) {
    handle = HANDLE_FIELD;
    flag = SOUND_SYSTEM_PARAM_FIELD_PAUSED;
  } else if (player == PLAYER_BGM) {
    handle = HANDLE_BGM;
    flag = SOUND_SYSTEM_PARAM_BGM_PAUSED;
  } else {
    return;
  }
  QVS_SndHandle *h = SoundSystem_GetSoundHandle(handle);
  // Other music may have become current during the pause, so on resuming the number is read back
  // from the handle. An empty handle gives 0.
  if (!paused) {
    const int seq = Sound_GetSequenceIDFromSoundHandle(h);
    Sound_SetCurrentBGM(seq < 0 ? 0 : (u16)seq);
  }
  QVS_SndPlayerPause(h, paused);
  *Param<u8>(flag) = paused ? 1 : 0;
}

// Clears the flags only and resumes nothing, so it belongs after the sequences have been stopped.
void Sound_ClearBGMPauseFlags(void) {
  *Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED) = 0;
  *Param<u8>(SOUND_SYSTEM_PARAM_BGM_PAUSED) = 0;
}

static void StopAllocatedWaveOut(void) {
  if (*Param<u8>(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) Sound_StopWaveOut(SOUND_WAVEOUT_FIRST_CHANNEL);
  if (*Param<u8>(SOUND_SYSTEM_PARAM_CH15_ALLOCATED)) Sound_StopWaveOut(SOUND_WAVEOUT_LAST_CHANNEL);
}

// Stops every sequence, the field music included, but leaves the current music number in place,
// unlike Sound_StopAll.
void Sound_StopWaveOutAndSequences(void) {
  QVS_SndPlayerStopSeqAll(0);
  StopAllocatedWaveOut();
  SoundSystem_SetState(SOUND_STATE_STOPPED);
}

// Stops the music on handle 7 and does not name the field handle, which lets
// Sound_Impl_PauseOrStopFieldBGM pause that one afterwards.
void Sound_StopAll(void) {
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(HANDLE_BGM), 0);
  Sound_Impl_ResetBGM();
  Sound_StopAllEffects(0);
  Sound_StopVoskelCries(0);
  StopAllocatedWaveOut();
}

static void Sound_Impl_PauseOrStopFieldBGM(void) {
  QVS_SndHandle *field = SoundSystem_GetSoundHandle(HANDLE_FIELD);
  // Field music is stopped for good if a fade is running, if the handle is empty or if the current
  // music is the one marked for stopping. Otherwise it is paused and can resume later.
  if (Sound_IsFadeActive() || Sound_GetSequenceIDFromSoundHandle(field) < 0 ||
      Sound_Impl_GetCurrentBGM() == sMusicNumbers[0]) {
    Sound_StopWaveOutAndSequences();
    return;
  }
  Sound_StopAll();
  // Sound_StopAll has set the current music to 0 by now. The paused sequence is remembered by its
  // handle alone.
  Sound_SetBGMPlayerPaused(PLAYER_FIELD, TRUE);
}

BOOL Sound_SwapBGM(u16 sequence) {
  Sound_Impl_PauseOrStopFieldBGM();
  return Sound_PlayBGM(sequence);
}

static void Sound_Impl_ResumeAndSwitchFieldBGM(u16 sequence) {
  const u16 field = *Param<u16>(SOUND_SYSTEM_PARAM_FIELD_BGM);
  if (IsFieldMusicBank(Sound_GetBankIDFromSequenceID(field))) {
    SoundSystem_LoadSequenceEx(field, QVS_SND_ARC_LOAD_BANK | QVS_SND_ARC_LOAD_WAVE);
  } else {
    SoundSystem_LoadSequenceEx(sequence, QVS_SND_ARC_LOAD_WAVE);
    ErrorHandling_AssertFail();
  }
  SaveLevel(LEVEL_BGM);
  // The waves are loaded before the player runs again. Resuming also restores the current music
  // number, without which the fade-in below would return early.
  Sound_SetBGMPlayerPaused(PLAYER_FIELD, FALSE);
  Sound_FadeInBGM(FULL_VOLUME, FIELD_FADE_IN, 0);
  // The caller asked for a reload, and this path does not pass through Sound_PlayBGM, which would
  // otherwise clear the request.
  Sound_SetFieldBGMBankState(0);
}

static void Sound_Impl_PlayFieldBGM(u16 sequence) {
  QVS_SndHandle *field = SoundSystem_GetSoundHandle(HANDLE_FIELD);
  const bool same = Sound_GetSequenceIDFromSoundHandle(field) == (int)sequence;
  // The same music keeps playing untouched if it is not paused, unless the queued music is the one
  // that forces a restart. The queue must be read here, since Sound_StopAll empties it.
  if (!*Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED) && same && Sound_GetNextBGM() != sMusicNumbers[1]) return;
  Sound_SetFieldBGMBankState(FIELD_BANK_RELOAD);
  Sound_StopAll();
  // For a different sequence, the pause is lifted and everything stopped. That clears the paused
  // flag, so the test below goes on to start the new music instead of resuming the old.
  if (!same) {
    Sound_SetBGMPlayerPaused(PLAYER_FIELD, FALSE);
    Sound_StopWaveOutAndSequences();
  }
  if (*Param<u8>(SOUND_SYSTEM_PARAM_FIELD_PAUSED)) {
    // Level 2 still holds the field bank, so only the effects and the music waves above it are
    // replaced.
    RestoreLevel(LEVEL_SCENE);
    Sound_LoadSoundEffectsForScene(SOUND_SCENE_FIELD);
    SaveLevel(LEVEL_EFFECTS);
    Sound_Impl_ResumeAndSwitchFieldBGM(sequence);
  } else {
    Sound_PlayBGM(sequence);
  }
}

static void Sound_Impl_PlayCutsceneBGM(u8 scene, u16 sequence) {
  // Playback stops before the heap is wound back, because running sequences still use the data in
  // it.
  Sound_StopWaveOutAndSequences();
  Sound_LoadSoundEffectsForSceneWithState(scene);
  Sound_PlayBGM(sequence);
}

static void Sound_Impl_PlayBattleBGM(u16 sequence) {
  Sound_Impl_PauseOrStopFieldBGM();
  // Goes back only to level 2, so the bank of the paused field music survives the battle.
  RestoreLevel(LEVEL_SCENE);
  Sound_LoadSoundEffectsForScene(SOUND_SCENE_BATTLE);
  SaveLevel(LEVEL_EFFECTS);
  Sound_SetFieldBGMBankState(FIELD_BANK_RELOAD);
  Sound_PlayBGM(sequence);
}

static void Sound_Impl_PlayContestBGM(u8 scene, u16 sequence) {
  Sound_StopWaveOutAndSequences();
  Sound_LoadSoundEffectsForSceneWithState(scene);
  Sound_SetFieldBGMBankState(FIELD_BANK_RELOAD);
  Sound_PlayBGM(sequence);
}

static void Sound_Impl_PlayOnlineBGM(u16 sequence) {
  Sound_StopWaveOutAndSequences();
  // The paused sequences are gone at this point. A flag left set would make a later return to the
  // field try to resume one.
  Sound_ClearBGMPauseFlags();
  Sound_LoadSoundEffectsForSceneWithState(SOUND_SCENE_FIELD);
  Sound_PlayBGM(sequence);
}

// Stacks the sub scene's effects above the music at level 4, so the music's data stays in place
// and it can play on.
static void Sound_Impl_LoadSubSceneSoundData(u8 scene) {
  RestoreLevel(LEVEL_BGM);
  Sound_LoadSoundEffectsForScene(scene);
  SaveLevel(LEVEL_SUB_SCENE);
}

// Switches to a scene and starts its music by the scene's own route. A request for the scene
// already set returns FALSE and changes nothing, and sub scenes are compared with their own stored
// number.
BOOL Sound_SetSceneAndPlayBGM(u8 scene, u16 sequence, u32) {
  const u8 now = scene >= SOUND_SUB_SCENE_FIRST ? *Param<u8>(SOUND_SYSTEM_PARAM_SUB_SCENE)
                                                : *Param<u8>(SOUND_SYSTEM_PARAM_SCENE);
  if (scene == now) return FALSE;
  Sound_SetScene(scene);
  switch (scene) {
    case 1:
    case 2:
    case 14:
      // Scene 1 gets mode 1, with wide channels and reverb at 30. Scene 2 gets mode 0, narrow and
      // without reverb, and scene 14 gets mode 2, with reverb at 15.
      Sound_ConfigureBGMChannelsAndReverb(scene == 1 ? 1 : scene == 2 ? 0 : 2);
      Sound_Impl_PlayCutsceneBGM(scene, sequence);
      break;
    case SOUND_SCENE_FIELD:
      Sound_ConfigureBGMChannelsAndReverb(0);
      Sound_Impl_PlayFieldBGM(sequence);
      *Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY) = 0;
      break;
    case SOUND_SCENE_BATTLE: Sound_Impl_PlayBattleBGM(sequence); break;
    case 6:
    case 7: Sound_Impl_PlayContestBGM(scene, sequence); break;
    case 11: Sound_Impl_PlayOnlineBGM(sequence); break;
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23: Sound_Impl_PlayCutsceneBGM(scene, sequence); break;
    default:
      // Sub scenes load effects only, and the sequence argument is ignored. Other numbers that
      // reach this point are recorded as the scene, but nothing is loaded or played, and the
      // result is still TRUE.
      if (scene >= SOUND_SUB_SCENE_FIRST && scene < SOUND_SCENES) Sound_Impl_LoadSubSceneSoundData(scene);
      break;
  }
  return TRUE;
}

} // namespace QZ_NS
