// Effects start on the handle of their sequence's player; a fanfare pauses
// the current music, or the radio when none plays, and its end hands them
// back once a caller has polled through the hold.
#include "e/sound_effects.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_radio.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The loops below use 3 to 6 both as handle and as player numbers, so the two must stay equal for
// effects. Level 6 lies above the five levels that scenes and music use.
enum : u32 { EFFECT_HANDLE_FIRST = 3, EFFECT_HANDLE_LAST = 6, STEP_SOUND_HANDLE = 4, LEVEL_FANFARE = 6 };
} // namespace

// Per ground variant: track pitch, volume, two bytes unused.
QZ_MACHDATA static u8 sStepSoundParams[SOUND_STEP_SOUND_ROWS][4];
VAZ_ROM_TABLE("sound_effects_sStepSoundParams", sStepSoundParams, "u8")

static SoundWork *W(void) { return GetSoundDataPointer(); }
static u32 HandleOfSeq(u16 seq) { return QJX_GetSndHandleByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

BOOL StartSE(u32 index, int player, int bank, int playerPriority, u16 seq) {
  // In battle these two sounds are swallowed, and the caller sees the same FALSE as for a failed
  // start.
  if (W()->inBattle == 1 && (seq == SOUND_SE_PAGE || seq == SOUND_SE_PAGE_2)) return FALSE;
  const BOOL started = Sound_StartSeq(index, player, bank, playerPriority, seq, 0);
  Sound_ApplyHandleVolume(seq, index);
  return started;
}

BOOL PlaySE(u16 seq) { return StartSE(HandleOfSeq(seq), -1, -1, -1, seq); }

// Forces the sequence onto the given player and its handle. Functions that look up the handle from
// the sequence may then reach a different one.
BOOL sub_0200606C(u16 seq, u32 player) { return StartSE(QJX_GetSndHandleByPlayerNo(player), (int)player, -1, -1, seq); }

// Plays the effect with the bank of the field music in place of its own.
BOOL sub_02006088(u16 seq) { return StartSE(HandleOfSeq(seq), -1, QJX_GetBankBySeqNo(W()->fieldBgm), -1, seq); }

BOOL sub_0200602C(u16 seq, int pan) {
  const BOOL started = PlaySE(seq);
  QJX_SndHandleSetTrackPan(HandleOfSeq(seq), SOUND_ALL_TRACKS, pan);
  return started;
}

BOOL sub_02006118(u16 seq, int volume) {
  const BOOL started = PlaySE(seq);
  // Has to follow the start, because StartSE ends by applying a volume to the same handle.
  if (started) QJX_SndHandleSetInitialVolume(HandleOfSeq(seq), volume);
  return started;
}

BOOL PlaySE_SetPitch(u16 seq, int pitch) {
  const BOOL started = PlaySE(seq);
  if (started) QJX_SndHandleSetTrackPitch(HandleOfSeq(seq), SOUND_ALL_TRACKS, pitch);
  return started;
}

void StopSE(u16 seq, int frames) { QVS_SndPlayerStopSeqBySeqNo(seq, frames); }

void sub_0200615C(u32 index, int frames) { QVS_SndPlayerStopSeq(QJX_GetSoundHandle(index), frames); }

void sub_0200616C(void) {
  for (u32 h = EFFECT_HANDLE_FIRST; h <= EFFECT_HANDLE_LAST; h++) sub_0200615C(h, 0);
}

// Counts the sequences on the player that `seq` belongs to, so another effect on that player also
// gives a nonzero result.
int IsSEPlaying(u16 seq) { return QJX_SndPlayerCountPlayingSeqByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

int sub_02006190(u32 player) { return QJX_SndPlayerCountPlayingSeqByPlayerNo(player); }

BOOL QJX_IsAnySEPlaying(void) {
  for (u32 p = EFFECT_HANDLE_FIRST; p <= EFFECT_HANDLE_LAST; p++)
    if (QJX_SndPlayerCountPlayingSeqByPlayerNo(p) == 1) return TRUE;
  return FALSE;
}

void sub_020061B4(u16 seq, u32 trackMask, int pan) { QJX_SndHandleSetTrackPan(HandleOfSeq(seq), trackMask, pan); }

void sub_020061D0(u32 player, int pan) {
  QJX_SndHandleSetTrackPan(QJX_GetSndHandleByPlayerNo(player), SOUND_ALL_TRACKS, pan);
}

void sub_020061EC(int pan) {
  for (u32 h = EFFECT_HANDLE_FIRST; h <= EFFECT_HANDLE_LAST; h++) QJX_SndHandleSetTrackPan(h, SOUND_ALL_TRACKS, pan);
}

void sub_02005BA8(u16 seq) {
  const u32 variant = W()->stepSoundVariant;
  if (variant >= SOUND_STEP_SOUND_ROWS) return;  // no row: the step sound stays as it started
  // Column 1 holds the volume and column 0 the pitch. The pitch goes to handle 4 whatever `seq`
  // is, so the sound must be one that plays there, and it must have been started already.
  QJX_SndHandleSetInitialVolume(HandleOfSeq(seq), sStepSoundParams[variant][1]);
  QJX_SndHandleSetTrackPitch(STEP_SOUND_HANDLE, SOUND_ALL_TRACKS, sStepSoundParams[variant][0]);
}

void sub_02005BEC(u8 flag) { W()->inBattle = flag; }
u8 Sound_GetBattleFlag(void) { return W()->inBattle; }

// ---------------------------------------------------------------- fanfares

static u8 CurrentMusicPlayer(void) { return QJX_GetPlayerNoBySeq(Sound_GetCurrentBGM()); }

// Pausing leaves currentBgm unchanged, which is how IsFanfarePlaying later finds the same player
// to resume. The caller must go on polling that function until it returns FALSE, or the music
// stays paused and the fanfare's data stays loaded.
BOOL PlayFanfare(u16 seq) {
  SoundWork *w = W();
  w->fanfareHold = SOUND_FANFARE_HOLD;
  const u8 player = CurrentMusicPlayer();
  if (player != SOUND_PLAYER_NONE)
    sub_020053A8(player, 1);
  else
    SndRadio_PausePlayer(TRUE);
  // Marks the top of the heap before the fanfare's data goes on it, so the end of the fanfare can
  // drop exactly that.
  QJX_Snd_SaveState(&w->heapLevel[LEVEL_FANFARE]);
  QJX_Snd_LoadSeqEx(seq, QVS_SND_ARC_LOAD_SEQ | QVS_SND_ARC_LOAD_BANK);
  const BOOL started = Sound_StartSeq(SOUND_HANDLE_FANFARE, -1, -1, -1, seq, 0);
  Sound_ApplyHandleVolume(seq, SOUND_HANDLE_FANFARE);
  return started;
}

// More than a query: it counts down the hold and cleans up at the end. With a hold of 2, the first
// two calls after the sequence ends return TRUE, and the third restores the heap, resumes the
// music and returns FALSE. Each further call would repeat that cleanup, so stop polling at the
// first FALSE.
BOOL IsFanfarePlaying(void) {
  SoundWork *w = W();
  if (QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_FANFARE) != 0) return TRUE;
  if (w->fanfareHold != 0) {
    w->fanfareHold--;
    return TRUE;
  }
  // The handle is stopped before the heap level is restored, since that discards the fanfare's
  // sequence and bank.
  QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_FANFARE), 0);
  QJX_Snd_LoadState((s32)w->heapLevel[LEVEL_FANFARE]);
  const u8 player = CurrentMusicPlayer();
  if (player != SOUND_PLAYER_NONE) sub_020053A8(player, 0);
  SndRadio_PausePlayer(FALSE);
  return FALSE;
}

// Asks the same question without counting down or cleaning up, so it can be called at any time.
BOOL QJX_SndIsFanfarePlaying(void) {
  return QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_FANFARE) != 0 || W()->fanfareHold != 0;
}

} // namespace QZ_NS

// ---------------------------------------------------------------- cries

namespace QZ_NS {

namespace {
enum : u32 {
  CRY_VOLUME_FULL = 127,
  CHORUS_VOLUME_DROP = 30,
  WAVE_FORMAT_PCM8 = 0,
  REVERSED_RATE = 13379,
  REVERSED_SPEED_START = 24576,
  REVERSED_SPEED_FAST = 34304,
  REVERSED_SPEED_SLOW = 26624,
  CRY_FADE_FRAMES = 10,
  WAVE_ARC_FILE_MASK = 0xFFFFFF,
};

// Heap block handed to the length task as its data; Sound_EndCryLengthTask frees it together with
// the task.
struct CryLengthData {
  s32 framesLeft;
  SysTask *task;
};

// How PlainCry alters a cry. A cut of 0 sets no length limit, and chorusPitch is read only when
// chorus is true. That pitch is narrowed to s8 on the way, so it must lie between -128 and 127.
struct CryShape {
  s16 pitch;
  s32 cut;
  bool chorus;
  s16 chorusPitch;
};
} // namespace

BOOL Sound_UsesAltFormCry(u16 species, u8 form) {
  return species == SOUND_SPECIES_ALT_FORM_CRY || (species == SOUND_SPECIES_ALT_FORM && form == 1);
}

static u16 CrySpecies(u16 species, u8 form) {
  if (Sound_UsesAltFormCry(species, form)) return SOUND_SPECIES_ALT_FORM_CRY;
  // Numbers outside the valid range fall back to species 1, so 0 plays the cry of 1.
  return species < 1 || species > SOUND_SPECIES_LAST ? 1 : species;
}

// Turns a signed pan into the 0 to 127 of the wave outputs: -128 gives 0, 0 gives 64 and 127 gives
// 127.
static int WaveOutPan(int pan) { return pan / 2 + 64; }
// The chorus is 30 quieter but stays at 1 or more: 127 becomes 97, while 31 and 20 both become 1.
static int ChorusVolume(int volume) { return volume - (int)CHORUS_VOLUME_DROP > 1 ? volume - (int)CHORUS_VOLUME_DROP : 1; }

static void FreeWaveOutsInUse(void) {
  SoundWork *w = W();
  for (u32 ch = SOUND_WAVEOUT_FIRST; ch <= SOUND_WAVEOUT_FIRST + 1; ch++) {
    if (!(ch == SOUND_WAVEOUT_FIRST ? w->waveOut14InUse : w->waveOut15InUse)) continue;
    Sound_FreeReversedCry(ch);
    Sound_FreeWaveOutChannel(ch);
  }
}

BOOL PlayCry(u16 species, u8 form) {
  SoundWork *w = W();
  const u16 s = CrySpecies(species, form);
  // If the recording can't be played, the code goes on to the ordinary cry below.
  if (s == SOUND_SPECIES_RECORDED &&
      Tislouth_PlayRecording(w->recordedCrySave, 0, (int)CRY_VOLUME_FULL, 0)) {
    w->plainCryOnly = 0;
    return TRUE;
  }
  u32 handle = SOUND_HANDLE_CHORUS;
  // A chorus gets its own handle and leaves the main cry sounding. A main cry first silences
  // earlier ones, unless overlap is on.
  if (!w->chorusCry) {
    handle = SOUND_HANDLE_CRY;
    if (!w->cryOverlap) sub_02006300(0);
  }
  // Cries share one sequence; the species number passed as the bank is what makes them differ.
  const BOOL started = Sound_StartSeq(handle, -1, s, -1, SOUND_SEQ_CRY, 0);
  Sound_ApplyHandleVolume(SOUND_SEQ_CRY, handle);
  w->plainCryOnly = 0;
  return started;
}

void Sound_SetCryVolume(u16, u32 index, int volume) {
  QJX_SndHandleSetInitialVolume(index, volume);
  Sound_ApplyHandleVolume(SOUND_SEQ_CRY, index);
}

void Sound_PlayChorusCry(u16 species, s8 pitch, u8 form) {
  SoundWork *w = W();
  // The flag outlives this call and would send later main cries to the chorus handle; PlayCryEx
  // clears it at its start.
  w->chorusCry = 1;
  w->plainCryOnly = 1;
  PlayCry(species, form);
  QJX_SndHandleSetTrackPitch(SOUND_HANDLE_CHORUS, SOUND_ALL_TRACKS, pitch);
}

static void PlainCry(u16 s, int pan, int volume, u32 heapId, const CryShape &shape) {
  // The main cry must come before the chorus, because starting it can silence both handles. Form 0
  // is enough, as the caller has already turned the form into a species number.
  PlayCry(s, 0);
  QJX_SndHandleSetTrackPan(SOUND_HANDLE_CRY, SOUND_ALL_TRACKS, pan);
  Sound_SetCryVolume(s, SOUND_HANDLE_CRY, volume);
  if (shape.cut) Sound_StartCryLengthTask(shape.cut, heapId);
  QJX_SndHandleSetTrackPitch(SOUND_HANDLE_CRY, SOUND_ALL_TRACKS, shape.pitch);
  if (!shape.chorus) return;
  Sound_PlayChorusCry(s, (s8)shape.chorusPitch, 0);
  QJX_SndHandleSetTrackPan(SOUND_HANDLE_CHORUS, SOUND_ALL_TRACKS, pan);
  Sound_SetCryVolume(s, SOUND_HANDLE_CHORUS, ChorusVolume(volume));
}

static void ReversedCry(u16 s, int pan, int volume, u32 heapId, s32 cut, int speed, bool chorus) {
  Sound_AllocWaveOutChannel(SOUND_WAVEOUT_FIRST);
  Sound_PlayReversedCry(s, volume, WaveOutPan(pan), SOUND_WAVEOUT_FIRST, heapId);
  Sound_StartCryLengthTask(cut, heapId);
  // Speed is set after the start, which begins at REVERSED_SPEED_START and would otherwise
  // override it.
  Sound_SetWaveOutSpeed(SOUND_WAVEOUT_FIRST, speed);
  if (!chorus) return;
  Sound_PlayChorusReversedCry(s, 192, ChorusVolume(volume), WaveOutPan(pan), heapId);
  Sound_SetWaveOutSpeed(SOUND_WAVEOUT_FIRST + 1, speed);
}

BOOL PlayCryEx(u32 type, u16 species, int pan, int volume, u32 heapId, u32 form) {
  SoundWork *w = W();
  const u16 s = CrySpecies(species, (u8)form);
  w->chorusCry = 0;
  FreeWaveOutsInUse();
  if (s == SOUND_SPECIES_RECORDED) {
    switch (type) {
      // For these types a recorded cry plays with just pan and volume, without the pitch, cut or
      // chorus of the type. The branch below then addresses the wave output or the sequence
      // handle, whichever is really sounding.
      case 0: case 1: case 2: case 5: case 11: case 12:
        PlayCry(s, 0);
        if (w->recordingPlaying) {
          Sound_SetWaveOutPan(SOUND_WAVEOUT_FIRST, WaveOutPan(pan));
          Sound_SetWaveOutVolume(SOUND_WAVEOUT_FIRST, volume);
        } else {
          QJX_SndHandleSetTrackPan(SOUND_HANDLE_CRY, SOUND_ALL_TRACKS, pan);
          Sound_SetCryVolume(s, SOUND_HANDLE_CRY, volume);
        }
        return TRUE;
      default: w->plainCryOnly = 1; break;
    }
  }
  switch (type) {
    case 0: PlainCry(s, pan, volume, heapId, {0, 0, false, 0}); break;
    case 1: PlainCry(s, pan, volume, heapId, {0, 20, false, 0}); break;
    case 2: PlainCry(s, pan, volume, heapId, {64, 0, true, 20}); break;
    // At volume 100, for example, the main cry plays at pitch 192, the chorus at pitch 16 and
    // volume 70, and both end after at most 30 frames.
    case 3: PlainCry(s, pan, volume, heapId, {192, 30, true, 16}); break;
    case 4: ReversedCry(s, pan, volume, heapId, 15, REVERSED_SPEED_FAST, true); break;
    case 5: PlainCry(s, pan, volume, heapId, {-224, 0, false, 0}); break;
    case 6: PlainCry(s, pan, volume, heapId, {44, 0, true, -64}); break;
    case 7: PlainCry(s, pan, volume, heapId, {-128, 11, false, 0}); break;
    case 8: PlainCry(s, pan, volume, heapId, {60, 60, false, 0}); break;
    case 9: ReversedCry(s, pan, volume, heapId, 13, REVERSED_SPEED_SLOW, false); break;
    case 10: PlainCry(s, pan, volume, heapId, {-44, 100, false, 0}); break;
    case 11: PlainCry(s, pan, volume, heapId, {-96, 0, false, 0}); break;
    case 12: PlainCry(s, pan, volume, heapId, {-96, 20, false, 0}); break;
    case 13:
      PlayCry(s, 0);
      // Here the main cry stays at full volume without a pan; the caller's pan and volume go to
      // the chorus.
      Sound_SetCryVolume(s, SOUND_HANDLE_CRY, (int)CRY_VOLUME_FULL);
      Sound_PlayChorusCry(s, 20, 0);
      QJX_SndHandleSetTrackPan(SOUND_HANDLE_CHORUS, SOUND_ALL_TRACKS, pan);
      QJX_SndHandleMoveVolume(SOUND_HANDLE_CHORUS, volume, 0);
      break;
    case 14: PlayCry(s, 0); break;
    default: break;
  }
  return TRUE;
}

BOOL Sound_PlayReversedCry(u16 species, int volume, int pan, u32 channel, u32 heapId) {
  SoundWork *w = W();
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo(species);
  const u32 file = info ? info->word & WAVE_ARC_FILE_MASK : 0;
  const u32 size = info ? QVS_SndArcGetFileSize(file) : 0;
  // A missing archive entry and an empty file both end up as size 0 and are refused together.
  if (size == 0) {
    QJX_AssertFail();
    return FALSE;
  }
  if (channel == SOUND_WAVEOUT_FIRST) {
    // A sample still loaded would be lost with its buffer: freed first.
    if (w->reversedCryLoaded) Sound_FreeReversedCry(channel);
    u8 *buffer = (u8 *)Heap_Alloc(heapId, size);
    if (!buffer) {
      QJX_AssertFail();
      return FALSE;
    }
    std::memset(buffer, 0, size);
    if (QVS_SndArcReadFile(file, buffer, size, 0) != (int)size) {
      Heap_Free(buffer);
      QJX_AssertFail();
      return FALSE;
    }
    // At one byte per sample, reversing the bytes plays the sound backwards; wider samples would
    // be scrambled by it.
    std::reverse(buffer, buffer + size);
    w->reversedCryBuffer = buffer;
  } else if (!w->reversedCryBuffer) {
    QJX_AssertFail();  // channel 15 plays channel 14's sample
    return FALSE;
  }
  // The size was looked up from `species`, while channel 15 borrows the buffer of channel 14, so
  // both calls must name the same species or length and buffer won't match.
  SoundWaveOutParams p{Sound_GetWaveOutHandle(channel), (int)WAVE_FORMAT_PCM8, w->reversedCryBuffer, FALSE, 0,
                       (int)size, (int)REVERSED_RATE, volume, (int)REVERSED_SPEED_START, pan};
  const BOOL started = Sound_StartWaveOut(&p, channel);
  Sound_SetWaveOutVolume(channel, volume);
  // Set even if the output did not start, so that the buffer still gets freed later.
  w->reversedCryLoaded = 1;
  return started;
}

BOOL Sound_PlayChorusReversedCry(u16 species, int, int volume, int pan, u32 heapId) {
  W()->chorusCry = 1;
  Sound_AllocWaveOutChannel(SOUND_WAVEOUT_FIRST + 1);
  return Sound_PlayReversedCry(species, volume, pan, SOUND_WAVEOUT_FIRST + 1, heapId);
}

void Sound_FreeReversedCry(u32 channel) {
  SoundWork *w = W();
  Sound_StopWaveOut(channel);
  // Both channels share one buffer, so a second call stops its channel and returns here without
  // freeing again.
  if (!w->reversedCryLoaded) return;
  w->reversedCryLoaded = 0;
  Heap_Free(w->reversedCryBuffer);
  w->reversedCryBuffer = nullptr;
}

// The result is nonzero while the cry still sounds and 0 once it has ended. When channel 14 is in
// use, it alone decides.
int IsCryFinished(void) {
  SoundWork *w = W();
  if (w->waveOut14InUse) return Sound_IsWaveOutPlaying(SOUND_WAVEOUT_FIRST);
  if (w->waveOut15InUse) return Sound_IsWaveOutPlaying(SOUND_WAVEOUT_FIRST + 1);
  return QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_CRY);
}

void sub_02005B58(u8 flag) { W()->cryOverlap = flag; }

// `frames` applies to the two sequence handles; wave outputs end at once. Waiting cries are
// dropped too, so a new cry without overlap also cancels a delayed one.
void sub_02006300(int frames) {
  QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_CRY), frames);
  QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_CHORUS), frames);
  FreeWaveOutsInUse();
  Tislouth_StopPlayback();
  Sound_ClearDelayedCries();
}

static void Task_CryLength(SysTask *, void *data) {
  CryLengthData *d = (CryLengthData *)data;
  // With a length of 30, the fade starts on the 21st run and the cry is stopped on the 30th. A
  // length below 10 never meets this test and ends without a fade.
  if (d->framesLeft == (s32)CRY_FADE_FRAMES) {
    QJX_SndHandleMoveVolume(SOUND_HANDLE_CRY, 0, CRY_FADE_FRAMES);
    QJX_SndHandleMoveVolume(SOUND_HANDLE_CHORUS, 0, CRY_FADE_FRAMES);
  }
  d->framesLeft--;
  // A cry that ends by itself finishes the task early.
  if (IsCryFinished() == 0) d->framesLeft = 0;
  if (d->framesLeft > 0) return;
  sub_02006300(0);
  FreeWaveOutsInUse();
  // Frees `d`, so nothing may use it after this call.
  Sound_EndCryLengthTask();
}

void Sound_StartCryLengthTask(int frames, u32 heapId) {
  SoundWork *w = W();
  // One length task exists at a time; a new one replaces the old.
  Sound_EndCryLengthTask();
  CryLengthData *d = (CryLengthData *)Heap_Alloc(heapId, sizeof(CryLengthData));
  if (!d) {
    QJX_AssertFail();
    return;
  }
  std::memset(d, 0, sizeof *d);
  d->framesLeft = frames;
  d->task = SysTask_CreateOnMainQueue(Task_CryLength, d, 0);
  if (!d->task) Heap_Free(d);  // a full queue: the cry runs its length
  w->cryLengthTask = d->task;
}

void Sound_EndCryLengthTask(void) {
  SoundWork *w = W();
  SysTask *task = (SysTask *)w->cryLengthTask;
  if (!task) return;
  // The data pointer is fetched while the task still exists, as the task is the only holder of it
  // here.
  void *data = SysTask_GetData(task);
  SysTask_Destroy(task);
  Heap_Free(data);
  w->cryLengthTask = nullptr;
}

void Sound_ClearDelayedCries(void) {
  SoundWork *w = W();
  for (u32 slot = 0; slot < 2; slot++) {
    w->delayedCryType[slot] = w->delayedCryPan[slot] = w->delayedCryVolume[slot] = w->delayedCryHeapId[slot] = 0;
    w->delayedCrySpecies[slot] = 0;
    w->delayedCryDelay[slot] = 0;
  }
}

void sub_02006920(u32 type, u16 species, int pan, int volume, u32 heapId, u8 delay, u8 form) {
  SoundWork *w = W();
  const u32 slot = w->delayedCrySlot & 1;
  // With overlap on, calls alternate between slots 0 and 1, so two cries can wait. Without it the
  // slot stays the same and a new delayed cry overwrites the waiting one.
  if (w->cryOverlap == 1) w->delayedCrySlot = slot ^ 1;
  // A slot has no field for the form, so the form is folded into the species here.
  if (Sound_UsesAltFormCry(species, form)) species = SOUND_SPECIES_ALT_FORM_CRY;
  // Tested here because PlayCryEx would turn species 0 into 1 and play that.
  if (species == 0) return;
  if (delay == 0) {
    PlayCryEx(type, species, pan, volume, heapId, form);
    return;
  }
  w->delayedCryType[slot] = type;
  w->delayedCrySpecies[slot] = species;
  w->delayedCryPan[slot] = (u32)pan;
  w->delayedCryVolume[slot] = (u32)volume;
  w->delayedCryHeapId[slot] = heapId;
  w->delayedCryDelay[slot] = delay;
}

BOOL sub_020062E0(u16 species, u8 delay, u8 form) {
  sub_02006920(0, species, 0, (int)CRY_VOLUME_FULL, 11, delay, form);
  return TRUE;
}

} // namespace QZ_NS
