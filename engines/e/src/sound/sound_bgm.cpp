// Sound scenes and music. The sound heap is a stack of saved levels: a
// scene restores the level below its data, loads it and saves the level
// above, so changing scenes never leaks heap.
#include "e/sound_bgm.h"

#include "base/machine_mem.h"

#include "e/sound.h"
#include "e/sound_radio.h"
#include "e/sound_retro.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FIELD_FADE_IN_FRAMES = 40,
  FADE_IN_VOLUME = 127,
  FIELD_VOLUME_AFTER_START = 128,
  // The music that restarts the field's own even when it plays unpaused.
  BGM_RESTARTS_FIELD = 1013,
  // A field music without a bank of its own.
  BANK_NONE = 700,
  // The range includes both ends: Sound_StopAllButField walks handles 3, 4, 5 and 6.
  EFFECT_HANDLE_FIRST = 3,
  EFFECT_HANDLE_LAST = 6,
};

// Indexes into heapLevel, numbered in stacking order. Scene data lies between levels 2 and 3, the
// field's waves between 3 and 4, a sub scene between 4 and 5. Restoring a level discards what was
// loaded above it, so the higher levels have to be saved again before they are used.
enum : u32 { LEVEL_RESIDENT = 1, LEVEL_FIELD_BANK = 2, LEVEL_SCENE = 3, LEVEL_FIELD_WAVES = 4, LEVEL_SUB_SCENE = 5 };

} // namespace

QZ_MACHBSS static u32 sSoundState;

void QJX_SndSetState(u32 state) { sSoundState = state; }
u32 Sound_GetState(void) { return sSoundState; }

static SoundWork *W(void) { return GetSoundDataPointer(); }
static void RestoreLevel(u32 level) { QJX_Snd_LoadState((s32)W()->heapLevel[level]); }
static void SaveLevel(u32 level) { QJX_Snd_SaveState(&W()->heapLevel[level]); }
static u32 HandleOfSeq(u16 seq) { return QJX_GetSndHandleByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

// The sequence on a handle in its normal version, -1 for none.
static int NormalSeqOn(u32 handle) {
  // The cast keeps the comparison signed, so the -1 of an idle handle stays below the floor and is
  // returned unchanged.
  const int seq = QJX_QVS_SndPlayerGetSeqNo(QJX_GetSoundHandle(handle));
  if (seq > (int)SOUND_RETRO_SEQ_FLOOR) return YVSounds_GetVQHSeqNoByYVSeqNo((u16)seq);
  return seq;
}

// ---------------------------------------------------------------- scenes

void Sound_SetScene(u8 scene) {
  // A new main scene clears the sub scene, while a sub scene leaves the main one recorded beneath
  // it. Sound_SetSceneAndPlayBGM compares against these two fields to skip a scene that is already
  // up.
  if (scene < SOUND_SUB_SCENE_FIRST) {
    W()->scene = scene;
    W()->subScene = 0;
  } else {
    W()->subScene = scene;
  }
}

void Sound_SetSubScene(u8 subScene) { W()->subScene = subScene; }
void Sound_SetFieldBGM(u16 seq) { W()->fieldBgm = seq; }

// A bank entry: the bank with its wave archives, then the wave archive of
// the same number.
static BOOL LoadBankAndArc(u16 n) {
  QJX_Snd_LoadBank(n);
  return QJX_Snd_LoadWaveArc(n);
}

// Loads a scene's data on top of whatever the heap holds now. It neither restores nor saves a
// level, so the caller must do the first before and the second after.
BOOL sub_02004B24(u8 scene) {
  static constexpr u16 kBattleTowerSeqs[] = {1423, 1425, 1427, 1422, 1428, 1430, 1615, 1410, 1826,
                                             1411, 1412, 1413, 1415, 1597, 1602, 1418, 1409};
  switch (scene) {
    case 1: case 4: case 8: case 9: case 10: case 11: case 15: case 17: case 20: case 22: case 23:
      return QJX_Snd_LoadGroup(1);
    case 2: case 5: case 13: return QJX_Snd_LoadGroup(2);
    case 3: return QJX_Snd_LoadGroup(13);
    case 6: return QJX_Snd_LoadGroup(11);
    case 7: case 53: return QJX_Snd_LoadGroup(9);
    case 12: case 14: return QJX_Snd_LoadGroup(14);
    case 16: QJX_Snd_LoadGroup(1); return QJX_Snd_LoadGroup(8);
    case 19: {
      BOOL r = QJX_Snd_LoadGroup(1);
      // These sequences are loaded without banks or waves.
      for (u16 s : kBattleTowerSeqs) r = QJX_Snd_LoadSeqEx(s, QVS_SND_ARC_LOAD_SEQ);
      return r;
    }
    case 21: return LoadBankAndArc(768);
    case 24: return LoadBankAndArc(770);
    case 25: return LoadBankAndArc(771);
    case 51: case 60: return QJX_Snd_LoadGroup(3);
    case 52: case 61: case 67: return QJX_Snd_LoadGroup(5);
    case 54: return QJX_Snd_LoadGroup(10);
    case 55: case 65: return LoadBankAndArc(757);
    case 56: return QJX_Snd_LoadGroup(12);
    case 57: return QJX_Snd_LoadGroup(7);
    case 58: return QJX_Snd_LoadGroup(8);
    case 59: case 62: return QJX_Snd_LoadGroup(15);
    case 63: return QJX_Snd_LoadGroup(4);
    case 64: return QJX_Snd_LoadGroup(6);
    case 66: return LoadBankAndArc(767);
    case 68: return LoadBankAndArc(764);
    case 69: return LoadBankAndArc(769);
    case 70: return LoadBankAndArc(773);
    case 71: return LoadBankAndArc(774);
    case 72: return LoadBankAndArc(772);
    case 73: return LoadBankAndArc(776);
    case 74: return LoadBankAndArc(775);
    case 75: return LoadBankAndArc(777);
    default: QJX_AssertFail(); return FALSE;
  }
}

// Level 2 is saved straight after level 1 is restored, with nothing in between, so the field's
// bank is gone afterwards and the field has to load it again.
static void Sound_LoadSceneData(u8 scene) {
  RestoreLevel(LEVEL_RESIDENT);
  SaveLevel(LEVEL_FIELD_BANK);
  sub_02004B24(scene);
  SaveLevel(LEVEL_SCENE);
}

// Starting from level 4 keeps the scene's data and the field's waves loaded under the sub scene,
// and drops the sub scene that was there before.
static void Sound_LoadSubSceneData(u8 scene) {
  RestoreLevel(LEVEL_FIELD_WAVES);
  sub_02004B24(scene);
  SaveLevel(LEVEL_SUB_SCENE);
}

// The field music's bank and wave archives; a field music on no bank of
// its own takes those of `seq`.
static void LoadFieldMusicParts(u16 seq, u32 flags) {
  const u16 field = W()->fieldBgm;
  if ((flags & QVS_SND_ARC_LOAD_WAVE) && QJX_GetBankBySeqNo(field) == BANK_NONE) {
    QJX_AssertFail();
    // Sound_ResumeFieldBGM asks for both parts and gets the field's bank with the waves of `seq`;
    // Sound_ReloadFieldBGMData asks for the waves alone here, having loaded the bank earlier.
    if (flags & QVS_SND_ARC_LOAD_BANK) QJX_Snd_LoadSeqEx(field, QVS_SND_ARC_LOAD_BANK);
    QJX_Snd_LoadSeqEx(seq, QVS_SND_ARC_LOAD_WAVE);
    return;
  }
  QJX_Snd_LoadSeqEx(field, flags);
}

// Expects the scene level to be freshly saved. The waves must be back before the sequence runs on,
// and the pause must end before the fade, because ending it sets currentBgm, from which the fade
// finds its player.
static void Sound_ResumeFieldBGM(u16 seq) {
  LoadFieldMusicParts(seq, QVS_SND_ARC_LOAD_BANK | QVS_SND_ARC_LOAD_WAVE);
  SaveLevel(LEVEL_FIELD_WAVES);
  sub_020053A8((u8)SOUND_PLAYER_FIELD, 0);
  QJX_SndStartFadeInBGM(FADE_IN_VOLUME, FIELD_FADE_IN_FRAMES, 0);
  W()->fieldReloadNeeded = 0;
}

static void Sound_StartFieldScene(u16 seq) {
  SoundWork *w = W();
  const bool same = NormalSeqOn(SOUND_HANDLE_FIELD) == (int)seq;
  // The wanted music is already running, so heap and players stay untouched.
  if (!w->fieldBgmPaused && same && w->nextBgm != BGM_RESTARTS_FIELD) return;
  w->fieldReloadNeeded = 1;
  SoundSysFlags *f = Sound_GetSysFlags();
  // While fieldMapStart is set, the other sounds are stopped on the first pass only; fieldStopDone
  // remembers that until sub_02005D00 clears both flags.
  if (!(f->fieldMapStart && f->fieldStopDone)) {
    Sound_StopAllButField();
    f->fieldStopDone = 1;
  }
  if (!same) {
    sub_020053A8((u8)SOUND_PLAYER_FIELD, 0);
    Sound_Stop();
  }
  // Read again on purpose: for a different music the call above has just cleared the flag. Getting
  // past this test therefore means that the wanted music sits paused on its handle and can be
  // resumed instead of restarted.
  if (!w->fieldBgmPaused) {
    PlayBGM(seq);
    return;
  }
  RestoreLevel(LEVEL_FIELD_BANK);
  sub_02004B24(SOUND_SCENE_FIELD);
  SaveLevel(LEVEL_SCENE);
  Sound_ResumeFieldBGM(seq);
}

// Scenes whose common path first gives the music player all channels (1)
// or the reduced set (2).
static void CommonPath(u8 scene, u16 seq) {
  // Players stop before the heap level is restored, since that discards the data they play from.
  Sound_Stop();
  Sound_LoadSceneData(scene);
  PlayBGM(seq);
}

// Returns FALSE when the scene is already set or has no case here, and TRUE when it was handled.
// TRUE does not tell whether the music started, as PlayBGM's result is dropped. The last parameter
// is unused.
BOOL Sound_SetSceneAndPlayBGM(u8 scene, u16 seq, u32) {
  SoundWork *w = W();
  if (scene >= SOUND_SUB_SCENE_FIRST ? scene == w->subScene : scene == w->scene) return FALSE;
  Sound_SetScene(scene);
  switch (scene) {
    case SOUND_SCENE_FIELD:
      sub_02005AF8(0);
      Sound_StartFieldScene(seq);
      // Cancels the rest of a fanfare's hold, so the fanfare checks stop reporting it once its
      // sequence has ended.
      w->fanfareHold = 0;
      return TRUE;
    case 5:
      Sound_PauseFieldBGM();
      // Restoring level 2 rather than 1 keeps the field's bank under the paused field music; only
      // the scene data and what lies above it are replaced.
      RestoreLevel(LEVEL_FIELD_BANK);
      sub_02004B24(scene);
      SaveLevel(LEVEL_SCENE);
      w->fieldReloadNeeded = 1;
      PlayBGM(seq);
      return TRUE;
    case 6:
    case 7:
      Sound_Stop();
      Sound_LoadSceneData(scene);
      w->fieldReloadNeeded = 1;
      PlayBGM(seq);
      return TRUE;
    case 11:
      Sound_Stop();
      // Sound_Stop ends paused sequences but leaves their flags set. A stale flag would later send
      // Sound_StartFieldScene towards resuming.
      Sound_ClearBGMPauseFlags();
      Sound_LoadSceneData(SOUND_SCENE_FIELD);
      PlayBGM(seq);
      return TRUE;
    case 68:
      Sound_LoadSubSceneData(scene);
      PlayBGM(seq);
      return TRUE;
    case 1:
    case 14: sub_02005AF8(1); CommonPath(scene, seq); return TRUE;
    case 2: sub_02005AF8(0); CommonPath(scene, seq); return TRUE;
    case 3: case 8: case 9: case 10: case 12: case 13: case 15: case 16: case 17: case 18: case 19:
    case 20: case 21: case 22: case 23: case 24: case 25: case 73:
      CommonPath(scene, seq);
      return TRUE;
    default: break;
  }
  // These sub scenes only load data: `seq` is ignored and the music in progress is not stopped.
  if ((scene >= 51 && scene <= 67) || (scene >= 69 && scene <= 72) || scene == 74) {
    Sound_LoadSubSceneData(scene);
    return TRUE;
  }
  return FALSE;
}

BOOL sub_02004EB4(u16 seq) { return Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, seq, 1); }

void Sound_LoadHeapStateBGM(void) { RestoreLevel(LEVEL_FIELD_WAVES); }

void Sound_LoadHeapStateBGMAndResetSubScene(void) {
  Sound_LoadHeapStateBGM();
  // Without this, asking for the same sub scene again would be taken for no change and its data
  // would not be loaded.
  W()->subScene = 0;
}

void QJX_SND_BGM_DisableSet(u8 flag) { W()->bgmDisabled = flag; }
u8 QJX_SND_BGM_DisableCheck(void) { return W()->bgmDisabled; }

void sub_02005CF4(u32 flag) { Sound_GetSysFlags()->fieldMapStart = flag; }

void sub_02005D00(void) {
  Sound_GetSysFlags()->fieldMapStart = 0;
  Sound_GetSysFlags()->fieldStopDone = 0;
}

// ---------------------------------------------------------------- playing and stopping

static void Sound_OnBGMStarted(u16 seq, u32 handle) {
  // Runs whether or not the start succeeded, so the current music is the one last asked for.
  // Sound_SetCurrentBGM also drops a scheduled change.
  Sound_SetCurrentBGM(seq);
  Sound_ApplyHandleVolume(seq, handle);
  QJX_SndSetState(SOUND_STATE_STARTED);
  if (handle == SOUND_HANDLE_FIELD) W()->fieldVolume = FIELD_VOLUME_AFTER_START;
}

static void Sound_ReloadFieldBGMData(u16 seq, u16 bankNow) {
  SoundWork *w = W();
  // Bank 0 stands for an idle field handle, so an idle field rebuilds its data even with the flag
  // at 0. With music playing and no flag, the loaded data is kept and only the sequence changes.
  if (w->fieldReloadNeeded != 1 && bankNow != 0) return;
  RestoreLevel(LEVEL_RESIDENT);
  // Going back to level 1 discards the sub scene's data as well, so it must count as not loaded.
  w->subScene = 0;
  // What gets loaded follows fieldBgm, not `seq`, so Sound_SetFieldBGM has to be called before the
  // field music is started.
  LoadFieldMusicParts(seq, QVS_SND_ARC_LOAD_BANK);
  SaveLevel(LEVEL_FIELD_BANK);
  sub_02004B24(SOUND_SCENE_FIELD);
  SaveLevel(LEVEL_SCENE);
  LoadFieldMusicParts(seq, QVS_SND_ARC_LOAD_WAVE);
  SaveLevel(LEVEL_FIELD_WAVES);
}

static BOOL Sound_PlayBGMOnFieldPlayer(u16 seq) {
  const int now = QJX_QVS_SndPlayerGetSeqNo(QJX_GetSoundHandle(SOUND_HANDLE_FIELD));
  const u16 bankNow = now < 0 ? 0 : QJX_GetBankBySeqNo((u16)now);
  Sound_ReloadFieldBGMData(seq, bankNow);
  SndRadio_StopSeq(0);
  // The sequence plays on the bank of fieldBgm, the one the reload above puts on the heap, even if
  // `seq` names another.
  return Sound_StartSeq(SOUND_HANDLE_FIELD, -1, QJX_GetBankBySeqNo(W()->fieldBgm), -1, seq, 1);
}

BOOL PlayBGM(u16 seq) {
  const u8 player = QJX_GetPlayerNoBySeq(seq);
  BOOL started;
  u32 handle;
  if (player == SOUND_PLAYER_BGM) {
    // Discards the previous music along with the field's waves and the sub scene, so one music
    // after another reuses the same space. A field music paused meanwhile gets its waves back in
    // Sound_ResumeFieldBGM.
    RestoreLevel(LEVEL_SCENE);
    QJX_Snd_LoadSeq(seq);
    handle = SOUND_HANDLE_BGM;
    started = Sound_StartSeq(handle, -1, -1, -1, seq, 1);
  } else if (player == SOUND_PLAYER_FIELD) {
    handle = SOUND_HANDLE_FIELD;
    started = Sound_PlayBGMOnFieldPlayer(seq);
  } else {
    QJX_AssertFail();
    return FALSE;
  }
  W()->fieldReloadNeeded = 0;
  Sound_OnBGMStarted(seq, handle);
  return started;
}

// Does no heap work: the sequence, its bank and its waves must already be loaded.
BOOL sub_02005D10(u16 seq) {
  const u32 handle = HandleOfSeq(seq);
  const BOOL started = Sound_StartSeq(handle, -1, -1, -1, seq, 1);
  Sound_OnBGMStarted(seq, handle);
  return started;
}

BOOL sub_02005E44(u16 seq) {
  if (W()->scene != SOUND_SCENE_FIELD || QJX_GetPlayerNoBySeq(seq) != SOUND_PLAYER_BGM) {
    QJX_AssertFail();
    return FALSE;
  }
  // Restores no level, so the field's data survives. Only the sequence itself is loaded; its bank
  // and waves must be there already.
  QJX_Snd_LoadSeqEx(seq, QVS_SND_ARC_LOAD_SEQ);
  const BOOL started = Sound_StartSeq(SOUND_HANDLE_BGM, -1, -1, -1, seq, 1);
  SndRadio_StopSeq(0);
  Sound_SetCurrentBGM(seq);
  QJX_SndSetState(SOUND_STATE_STARTED);
  return started;
}

BOOL BGM_SaveStateAndPlayNew(u16 seq) {
  Sound_PauseFieldBGM();
  return PlayBGM(seq);
}

void StopBGM(u16 seq, int frames) {
  QVS_SndPlayerStopSeqBySeqNo(seq, frames);
  const u16 retro = YVSounds_GetYVSeqNoByVQHSeqNo(seq);
  // Either version may be the one playing, so both numbers are stopped when they differ.
  if (retro != seq) QVS_SndPlayerStopSeqBySeqNo(retro, frames);
  const u8 player = QJX_GetPlayerNoBySeq(seq);
  if (player != SOUND_PLAYER_NONE) QVS_SndHandleReleaseSeq(QJX_GetSoundHandle(QJX_GetSndHandleByPlayerNo(player)));
  Sound_ClearBGMState();
}

// Clearing nextBgm and leaving the change states also cancels a scheduled change of music.
void Sound_ClearBGMState(void) {
  SndRadio_StopSeq(0);
  W()->currentBgm = 0;
  W()->nextBgm = 0;
  QJX_SndSetState(SOUND_STATE_STOPPED);
}

static void StopWaveOutsInUse(void) {
  if (W()->waveOut14InUse) Sound_StopWaveOut(SOUND_WAVEOUT_FIRST);
  if (W()->waveOut15InUse) Sound_StopWaveOut(SOUND_WAVEOUT_FIRST + 1);
}

// Unlike Sound_ClearBGMState, this leaves currentBgm, nextBgm and the pause flags as they were.
void Sound_Stop(void) {
  QVS_SndPlayerStopSeqAll(0);
  StopWaveOutsInUse();
  QJX_SndSetState(SOUND_STATE_STOPPED);
}

void Sound_StopAllButField(void) {
  QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_BGM), 0);
  // This zeroes currentBgm although the field music plays on; sub_020053A8 reads it back from the
  // handle when a pause ends.
  Sound_ClearBGMState();
  for (u32 h = EFFECT_HANDLE_FIRST; h <= EFFECT_HANDLE_LAST; h++) QVS_SndPlayerStopSeq(QJX_GetSoundHandle(h), 0);
  sub_02006300(0);
  StopWaveOutsInUse();
}

void Sound_PauseFieldBGM(void) {
  // With a fade under way or no field music on the handle, everything stops and no pause flag is
  // set, so there is nothing to resume later.
  if (W()->fadeTimer != 0 || QJX_QVS_SndPlayerGetSeqNo(QJX_GetSoundHandle(SOUND_HANDLE_FIELD)) < 0) {
    Sound_Stop();
    return;
  }
  Sound_StopAllButField();
  sub_020053A8((u8)SOUND_PLAYER_FIELD, 1);
}

void QJX_SndStopPlayerField(void) {
  QVS_SndPlayerStopSeqByPlayerNo(SOUND_PLAYER_FIELD, 0);
  QVS_SndHandleReleaseSeq(QJX_GetSoundHandle(SOUND_HANDLE_FIELD));
}

void QJX_SndStopPlayerBgm(void) {
  QVS_SndPlayerStopSeqByPlayerNo(SOUND_PLAYER_BGM, 0);
  QVS_SndHandleReleaseSeq(QJX_GetSoundHandle(SOUND_HANDLE_BGM));
}

// Counts whatever plays on the player of `seq`, which may be another sequence.
int sub_02005F94(u16 seq) { return QJX_SndPlayerCountPlayingSeqByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

// ---------------------------------------------------------------- current and scheduled music

u16 QJX_GetCurrentPlayingBGM(void) { return W()->currentBgm; }
u16 Sound_GetCurrentBGM(void) { return W()->currentBgm; }

void Sound_SetCurrentBGM(u16 seq) {
  // The normal number is stored even when the retro version is heard, so comparisons and player
  // lookups work for both.
  W()->currentBgm = seq > SOUND_RETRO_SEQ_FLOOR ? YVSounds_GetVQHSeqNoByYVSeqNo(seq) : seq;
  W()->nextBgm = 0;
}

u16 Sound_GetNextBGM(void) { return W()->nextBgm; }
// Sets the scheduled music, not the current one; Sound_GetNextBGM reads it back.
void QJX_SetCurrentPlayingBGM(u16 seq) { W()->nextBgm = seq; }

// ---------------------------------------------------------------- fades and scheduled changes

void QJX_SndStartFadeInBGM(int volume, int frames, u32 fromCurrent) {
  const u8 player = QJX_GetPlayerNoBySeq(W()->currentBgm);
  if (player == SOUND_PLAYER_NONE) return;
  const u32 handle = QJX_GetSndHandleByPlayerNo(player);
  // Drops to silence at once so that the fade rises from 0; with fromCurrent set it starts from
  // the present volume.
  if (!fromCurrent) QJX_SndHandleMoveVolume(handle, 0, 0);
  QJX_SndHandleMoveVolume(handle, volume, frames);
  W()->fadeTimer = (u32)frames;
  QJX_SndSetState(SOUND_STATE_FADING_IN);
}

void QJX_SndStartFadeOutBGM(int volume, int frames) {
  const u8 player = QJX_GetPlayerNoBySeq(W()->currentBgm);
  if (player == SOUND_PLAYER_NONE) return;
  // A running fade is not restarted: with 30 frames left, a request for 60 still ends after 30,
  // and only the state changes.
  if (W()->fadeTimer == 0) {
    QJX_SndHandleMoveVolume(QJX_GetSndHandleByPlayerNo(player), volume, frames);
    W()->fadeTimer = (u32)frames;
  }
  QJX_SndSetState(SOUND_STATE_FADING_OUT);
}

u16 QJX_SndGetFadeTimer(void) { return (u16)W()->fadeTimer; }

static void Sound_BeginBGMChange(u16 seq, int fadeOutFrames, int delayFrames, u8 reloadFlag) {
  // The order matters: the fade finds its player through currentBgm, so it comes before that is
  // zeroed, and Sound_SetCurrentBGM clears nextBgm, so the new number is stored after it.
  QJX_SndStartFadeOutBGM(0, fadeOutFrames);
  Sound_SetCurrentBGM(0);
  W()->nextBgm = seq;
  W()->afterFadeDelay = (u32)delayFrames;
  W()->fieldReloadNeeded = reloadFlag;
}

void QJX_NowStartMusicId(u16 seq, int fadeOutFrames, int delayFrames, u8 reloadFlag) {
  Sound_BeginBGMChange(seq, fadeOutFrames, delayFrames, reloadFlag);
  W()->subScene = 0;
  QJX_SndSetState(SOUND_STATE_CHANGE);
}

void QJX_FadeStartMusicId(u16 seq, int fadeOutFrames, int delayFrames, int fadeInFrames, u8 reloadFlag) {
  Sound_BeginBGMChange(seq, fadeOutFrames, delayFrames, reloadFlag);
  W()->fadeInFrames = (u32)fadeInFrames;
  QJX_SndSetState(SOUND_STATE_CHANGE_FADE_IN);
}

u16 QJX_SndGetAfterFadeDelayTimer(void) {
  // Counts down before returning: a delay of 3 gives 2, 1, 0 on successive calls, and a delay of 1
  // gives 0 at once, just like no delay.
  u16 delay = (u16)W()->afterFadeDelay;
  if (delay != 0) W()->afterFadeDelay = --delay;
  return delay;
}

void QJX_SndCallback(void) {
  SoundWork *w = W();
  switch (sSoundState) {
    case SOUND_STATE_STARTED: QJX_SndSetState(SOUND_STATE_PLAYING); break;
    case SOUND_STATE_FADING_IN:
    case SOUND_STATE_FADING_OUT:
      if ((u16)w->fadeTimer == 0) QJX_SndSetState(SOUND_STATE_PLAYING);
      break;
    case SOUND_STATE_CHANGE:
    case SOUND_STATE_CHANGE_FADE_IN: {
      // The second test runs only once the fade timer is 0, so the delay starts counting after the
      // fade has ended.
      if ((u16)w->fadeTimer != 0 || QJX_SndGetAfterFadeDelayTimer() != 0) break;
      // Kept in a local because PlayBGM changes the state, which would hide whether a fade in was
      // asked for.
      const u32 state = sSoundState;
      QJX_SndStopPlayerBgm();
      if (w->nextBgm != 0) PlayBGM(w->nextBgm);
      if (state == SOUND_STATE_CHANGE_FADE_IN) QJX_SndStartFadeInBGM(FADE_IN_VOLUME, (int)w->fadeInFrames, 0);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- pausing

void sub_020053A8(u8 player, u32 pause) {
  u32 handle;
  u8 *flag;
  if (player == SOUND_PLAYER_FIELD) {
    handle = SOUND_HANDLE_FIELD;
    flag = &W()->fieldBgmPaused;
  } else if (player == SOUND_PLAYER_BGM) {
    handle = SOUND_HANDLE_BGM;
    flag = &W()->musicBgmPaused;
  } else {
    return;
  }
  QVS_SndHandle *h = QJX_GetSoundHandle(handle);
  if (pause == 0) {
    // Other music may have replaced or cleared currentBgm during the pause, so it is taken from
    // the handle again, or set to 0 if the handle is empty.
    const int seq = QJX_QVS_SndPlayerGetSeqNo(h);
    Sound_SetCurrentBGM(seq < 0 ? 0 : (u16)seq);
  }
  QVS_SndPlayerPause(h, pause != 0);
  *flag = (u8)pause;
}

// Resets the flags alone; a sequence that is still paused stays paused.
void Sound_ClearBGMPauseFlags(void) {
  W()->fieldBgmPaused = 0;
  W()->musicBgmPaused = 0;
}

} // namespace QZ_NS
