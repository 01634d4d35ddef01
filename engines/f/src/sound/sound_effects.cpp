// Sound effects on players 3 to 6, creature cries of fifteen types, delayed
// cries, fanfares that hold the music, and the recordable parrot cry.
#include "f/sound_effects.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/sound_waveout.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Plays one-shot sounds and keeps their shared state in the sound system's fields, which it
// reaches by parameter id. Effects start on the handle that belongs to their player. A cry is
// first reduced to a cry number, then sounds as a sequence on handle 1, with an optional echo on
// handle 8, or as samples on a waveout channel; a task may cut it short, and a delayed cry waits
// in a slot until the frame tick starts it. A fanfare pauses the music and must then be polled
// until the music resumes. The recorded cry is kept as 4-bit samples and unpacked into the shared
// wave buffer for each playback.
enum : u32 {
  HANDLE_CRY = 1,
  HANDLE_FANFARE = 2,
  HANDLE_EFFECT_FIRST = 3,
  HANDLE_EFFECT_LAST = 6,
  HANDLE_ECHO = 8,
  PLAYER_CRY = 0,
  PLAYER_FANFARE = 2,
  ALL_TRACKS = 0xFFFF,
  FULL_VOLUME = 127,
  ECHO_VOLUME_DROP = 30,
  SPECIES_SKY_BASE = 492,
  SPECIES_SKY_CRY = 494,
  FANFARE_LEVEL = 6,
  FANFARE_LOAD = QVS_SND_ARC_LOAD_SEQ | QVS_SND_ARC_LOAD_BANK,
  DURATION_FADE_FRAMES = 10,
  SPEED_NORMAL = 0x8000,
  SPEED_REVERSED_ECHO = 0x8600,
  SPEED_REVERSED_SHORT = 0x6800,
  RECORDED_SAMPLES = 2000,
  RECORDED_RATE = 2000,
  RECORDED_SPEED_SPREAD = 0x2000,
  RECORDING_BYTES = 1984,
  RECORDING_PERIOD = 16756,
  CHATTER_BYTE = 15,
};

// Countdown that ends a cry early. At most one exists; its pointer lives in the sound system's
// duration slot, and the block is also the parameter of its own task.
struct CryDuration {
  s32 frames;
  SysTask *task;
};

} // namespace

// The cast is unchecked, so T must be the type of the field that SoundSystem_GetParam returns for
// this id.
template <typename T>
static T *Param(u32 id) {
  return (T *)SoundSystem_GetParam(id);
}

static u8 &Flag(u32 id) { return *Param<u8>(id); }

// ---------------------------------------------------------------- effects

BOOL Sound_PlayEffect(u16 sequence) {
  // The handle follows from the player the sequence belongs to, so Sound_PanEffect can find the
  // same handle again from the sequence number alone.
  const u32 handle = SoundSystem_GetSoundHandleTypeFromPlayerID(Sound_GetPlayerForSequence(sequence));
  const BOOL started = QVS_SndArcPlayerStartSeq(SoundSystem_GetSoundHandle(handle), sequence);
  Sound_AdjustVolumeForVoiceChatEx(sequence, handle);
  return started;
}

BOOL Sound_PlayPannedEffect(u16 sequence, int pan) {
  const BOOL started = Sound_PlayEffect(sequence);
  // Panning acts on the handle, so it comes after the start has put the sequence there.
  Sound_PanEffect(sequence, ALL_TRACKS, pan);
  return started;
}

void Sound_PanEffect(u16 sequence, u16 trackMask, int pan) {
  Sound_SetPanForHandle(SoundSystem_GetSoundHandleTypeFromPlayerID(Sound_GetPlayerForSequence(sequence)), trackMask,
                        pan);
}

// Uses the caller's player in place of the sequence's own. Sound_PanEffect still looks up the
// sequence's own player, so it reaches this sound only when the two are the same.
BOOL Sound_PlayEffectOnPlayer(u16 sequence, u32 player) {
  const u32 handle = SoundSystem_GetSoundHandleTypeFromPlayerID(player);
  const BOOL started = Sound_PlaySequenceWithPlayer(handle, (int)player, sequence);
  Sound_AdjustVolumeForVoiceChatEx(sequence, handle);
  return started;
}

void Sound_StopEffect(u16 sequence, int fadeFrames) { QVS_SndPlayerStopSeqBySeqNo(sequence, fadeFrames); }

void Sound_StopEffectFromHandle(u32 handle, int fadeFrames) {
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(handle), fadeFrames);
}

// The fade argument is ignored: the four effect handles stop at once.
void Sound_StopAllEffects(int) {
  for (u32 h = HANDLE_EFFECT_FIRST; h <= HANDLE_EFFECT_LAST; h++) Sound_StopEffectFromHandle(h, 0);
}

int Sound_IsEffectPlaying(u16 sequence) { return Sound_IsSequencePlaying(sequence); }

BOOL Sound_IsAnyEffectPlaying(void) {
  // Handle numbers can serve as player numbers here because players 3 to 6 map to handles of the
  // same number.
  for (int p = HANDLE_EFFECT_FIRST; p <= (int)HANDLE_EFFECT_LAST; p++)
    if (Sound_GetNumberOfPlayingSequencesForPlayer(p) == 1) return TRUE;
  return FALSE;
}

void Sound_PanAllEffects(int pan) {
  for (u32 h = HANDLE_EFFECT_FIRST; h <= HANDLE_EFFECT_LAST; h++) Sound_SetPanForHandle(h, ALL_TRACKS, pan);
}

// ---------------------------------------------------------------- cries

static bool Sound_Impl_IsVabaeloSkyForm(u16 species, u8 form) {
  return (species == SPECIES_SKY_BASE && form == 1) || species == SPECIES_SKY_CRY;
}

// Picks the number a cry is stored under. The sky form is tested first, so 494 gets past the range
// check whatever SOUND_CRY_LAST is; 0 and numbers that are too high become 1.
static u16 CryNumber(u16 species, u8 form) {
  if (Sound_Impl_IsVabaeloSkyForm(species, form)) return SPECIES_SKY_CRY;
  return species == 0 || species > SOUND_CRY_LAST ? 1 : species;
}

// Turns a signed pan into the waveout range with 64 as centre: -128 gives 0, 0 gives 64 and 127
// gives 127.
static int WavePan(int pan) { return pan / 2 + 64; }

static void Sound_Impl_SetVoskelCryVolume(u32 handle, int volume) {
  Sound_SetInitialVolumeForHandle(handle, volume);
  Sound_AdjustVolumeForVoiceChatEx(SOUND_CRY_SEQUENCE, handle);
}

// Does nothing while the channel's flag is down, so callers may use it without knowing whether a
// cry holds the channel.
static void FreeReversedChannel(u32 channel) {
  if (!Flag(channel == SOUND_WAVEOUT_FIRST_CHANNEL ? SOUND_SYSTEM_PARAM_CH14_ALLOCATED
                                                   : SOUND_SYSTEM_PARAM_CH15_ALLOCATED))
    return;
  Sound_StopWaveOutReversed(channel);
  Sound_FreeWaveOutChannel(channel);
}

BOOL Sound_PlayVoskelCry(u16 species, u8 form) {
  const u16 cry = CryNumber(species, form);
  // A playable recording replaces the stock cry completely. It starts at full volume and centre;
  // Sound_PlayVoskelCryEx sets the wanted pan and volume afterwards.
  if (cry == SOUND_SPECIES_TISLOUTH && Sound_Impl_PlayTislouthCry(nullptr, FULL_VOLUME, 0)) {
    Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = 0;
    return TRUE;
  }
  u32 handle = HANDLE_ECHO;
  // An echo must not stop the cry it accompanies, so it takes its own handle and skips the stop.
  // With two cries allowed, the stop is skipped for the main handle too.
  if (!Flag(SOUND_SYSTEM_PARAM_ECHO_NEXT)) {
    handle = HANDLE_CRY;
    if (!Flag(SOUND_SYSTEM_PARAM_TWO_CRIES)) Sound_StopVoskelCries(0);
  }
  // All cries share one sequence; the cry number passed beside it makes the difference.
  const BOOL started = QVS_SndArcPlayerStartSeqEx(SoundSystem_GetSoundHandle(handle), -1, cry, -1, SOUND_CRY_SEQUENCE);
  Sound_AdjustVolumeForVoiceChatEx(SOUND_CRY_SEQUENCE, handle);
  // The request for the stock cry holds for one cry, so it is dropped once that cry has started.
  Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = 0;
  return started;
}

// The plain cry on handle 1 with its pan and volume.
static void Cry(u16 cry, int pan, int volume) {
  // The number is already resolved by CryNumber, so form 0 is enough.
  Sound_PlayVoskelCry(cry, 0);
  Sound_SetPanForHandle(HANDLE_CRY, ALL_TRACKS, pan);
  Sound_Impl_SetVoskelCryVolume(HANDLE_CRY, volume);
}

static void Pitch(int pitch) { Sound_SetPitchForHandle(HANDLE_CRY, ALL_TRACKS, pitch); }

// The same cry again on the echo handle; the volume is the caller's.
static void Sound_Impl_PlayVoskelCryEcho(u16 cry, int pitch, int pan) {
  Flag(SOUND_SYSTEM_PARAM_ECHO_NEXT) = 1;
  // The main cry has just cleared this flag. Without raising it again, a playable recording would
  // take the place of the echo, and starting it would stop the main cry.
  Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = 1;
  Sound_PlayVoskelCry(cry, 0);
  Sound_SetPitchForHandle(HANDLE_ECHO, ALL_TRACKS, pitch);
  Sound_SetPanForHandle(HANDLE_ECHO, ALL_TRACKS, pan);
}

static void Echo(u16 cry, int pitch, int pan, int echoVolume) {
  Sound_Impl_PlayVoskelCryEcho(cry, pitch, pan);
  Sound_Impl_SetVoskelCryVolume(HANDLE_ECHO, echoVolume);
}

static void PlayReversed(u16 cry, int volume, int pan, u32 channel, u32 heapId) {
  Sound_AllocateWaveOutChannel(channel);
  Sound_PlayWaveOutReversed(cry, volume, WavePan(pan), channel, heapId);
}

static void Sound_PlayVoskelCryReversedEcho(u16 cry, int echoVolume, int pan, u32 heapId) {
  Flag(SOUND_SYSTEM_PARAM_ECHO_NEXT) = 1;
  PlayReversed(cry, echoVolume, pan, SOUND_WAVEOUT_LAST_CHANNEL, heapId);
}

// Allocation can fail without PlayReversed reporting it, so the channel's flag decides whether
// there is anything to set.
static void SetWaveSpeedIfAllocated(u32 channel, u32 speed) {
  if (Flag(channel == SOUND_WAVEOUT_FIRST_CHANNEL ? SOUND_SYSTEM_PARAM_CH14_ALLOCATED
                                                  : SOUND_SYSTEM_PARAM_CH15_ALLOCATED))
    Sound_SetWaveOutSpeed(channel, speed);
}

// Starts a cry in one of the variants 0 to 14. Most build on Cry and then change pitch, length or
// echo; 4 and 9 play the cry reversed on waveout channels instead.
BOOL Sound_PlayVoskelCryEx(u32 type, u16 species, u32 pan, u32 volume, u32 heapId, u8 form) {
  const u16 cry = CryNumber(species, form);
  const int v = (int)volume, p = (int)pan;
  // The echo is 30 quieter but stays at 1 or more: volume 100 gives 70, while 30 or less gives 1.
  const int echoVolume = v - (int)ECHO_VOLUME_DROP > 0 ? v - (int)ECHO_VOLUME_DROP : 1;
  // Lowered before anything plays, because Cry sets pan and volume on handle 1 and a leftover echo
  // flag would send the sequence to handle 8.
  Flag(SOUND_SYSTEM_PARAM_ECHO_NEXT) = 0;
  FreeReversedChannel(SOUND_WAVEOUT_FIRST_CHANNEL);
  FreeReversedChannel(SOUND_WAVEOUT_LAST_CHANNEL);
  if (cry == SOUND_SPECIES_TISLOUTH) {
    // For these types this species gets pan and volume but none of the pitch, length or echo
    // changes below, whether the recording or the stock cry sounds.
    if (Sound_CanPlayTislouthCry(type) || type == 2) {
      Sound_PlayVoskelCry(cry, form);
      // Both flags are needed: the playing flag can be up after a failed start, when the channel
      // is free and the stock cry sounds on handle 1.
      if (Flag(SOUND_SYSTEM_PARAM_PARROT_PLAYING) && Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) {
        Sound_SetWaveOutPan(SOUND_WAVEOUT_FIRST_CHANNEL, (u8)WavePan(p));
        Sound_SetWaveOutVolume(SOUND_WAVEOUT_FIRST_CHANNEL, volume);
      } else {
        Sound_SetPanForHandle(HANDLE_CRY, ALL_TRACKS, p);
        Sound_Impl_SetVoskelCryVolume(HANDLE_CRY, v);
      }
      return TRUE;
    }
    // The remaining types need the stock cry, since their changes act on sequence handles or on
    // reversed waves and not on the recording.
    Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = 1;
  }
  switch (type) {
    case 0: Cry(cry, p, v); break;
    case 1:
      Cry(cry, p, v);
      Sound_SetVoskelCryDuration(20, heapId);
      break;
    case 2:
      Cry(cry, p, v);
      Pitch(64);
      Echo(cry, 20, p, echoVolume);
      break;
    case 3:
      Cry(cry, p, v);
      // The countdown covers the echo as well, because its task fades and stops both handles.
      Sound_SetVoskelCryDuration(30, heapId);
      Pitch(192);
      Echo(cry, 16, p, echoVolume);
      break;
    case 4:
      PlayReversed(cry, v, p, SOUND_WAVEOUT_FIRST_CHANNEL, heapId);
      if (Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) Sound_SetWaveOutPan(SOUND_WAVEOUT_FIRST_CHANNEL, (u8)WavePan(p));
      Sound_SetVoskelCryDuration(15, heapId);
      // Against the normal 0x8000, speed 0x8600 is about 1.05 times as fast; type 9's 0x6800 is
      // about 0.81 times.
      SetWaveSpeedIfAllocated(SOUND_WAVEOUT_FIRST_CHANNEL, SPEED_REVERSED_ECHO);
      Sound_PlayVoskelCryReversedEcho(cry, echoVolume, p, heapId);
      SetWaveSpeedIfAllocated(SOUND_WAVEOUT_LAST_CHANNEL, SPEED_REVERSED_ECHO);
      break;
    case 5:
      Cry(cry, p, v);
      Pitch(-224);
      break;
    case 6:
      Cry(cry, p, v);
      Pitch(44);
      Echo(cry, -64, p, echoVolume);
      break;
    case 7:
      Cry(cry, p, v);
      Sound_SetVoskelCryDuration(11, heapId);
      Pitch(-128);
      break;
    case 8:
      Cry(cry, p, v);
      Sound_SetVoskelCryDuration(60, heapId);
      Pitch(60);
      break;
    case 9:
      PlayReversed(cry, v, p, SOUND_WAVEOUT_FIRST_CHANNEL, heapId);
      if (Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) Sound_SetWaveOutPan(SOUND_WAVEOUT_FIRST_CHANNEL, (u8)WavePan(p));
      Sound_SetVoskelCryDuration(13, heapId);
      SetWaveSpeedIfAllocated(SOUND_WAVEOUT_FIRST_CHANNEL, SPEED_REVERSED_SHORT);
      break;
    case 10:
      Cry(cry, p, v);
      Sound_SetVoskelCryDuration(100, heapId);
      Pitch(-44);
      break;
    case 11:
      Cry(cry, p, v);
      Pitch(-96);
      break;
    case 12:
      Cry(cry, p, v);
      Sound_SetVoskelCryDuration(20, heapId);
      Pitch(-96);
      break;
    case 13:
      Sound_PlayVoskelCry(cry, 0);
      // The main cry stays at full volume and is not panned; the caller's pan and volume shape the
      // echo alone.
      Sound_Impl_SetVoskelCryVolume(HANDLE_CRY, FULL_VOLUME);
      Sound_Impl_PlayVoskelCryEcho(cry, 20, p);
      // A fade of 0 frames puts the echo at the caller's volume directly.
      Sound_FadeVolumeForHandle(HANDLE_ECHO, v, 0);
      break;
    case 14: Sound_PlayVoskelCry(cry, 0); break;
    // Other types start nothing, yet the reversed channels have been freed by now and the result
    // is still TRUE.
    default: break;
  }
  return TRUE;
}

BOOL Sound_PlayDelayedVoskelCry(u16 species, u8 delay, u8 form) {
  Sound_PlayDelayedVoskelCryEx(0, species, 0, FULL_VOLUME, SOUND_CRY_DEFAULT_HEAP, delay, form);
  return TRUE;
}

BOOL Sound_PlayDelayedVoskelCryEx(u32 type, u16 species, u32 pan, u32 volume, u32 heapId, u8 delay, u8 form) {
  u8 &slot = Flag(SOUND_SYSTEM_PARAM_DELAYED_CRY_SLOT);
  const u32 index = slot & 1;
  // With two cries allowed, successive calls alternate between slots 0 and 1, so the second does
  // not overwrite the first.
  if (Flag(SOUND_SYSTEM_PARAM_TWO_CRIES)) slot = (u8)(index ^ 1);
  // The slot has no field for the form and the tick passes 0, so the sky form has to be folded
  // into the species here.
  if (Sound_Impl_IsVabaeloSkyForm(species, form)) species = SPECIES_SKY_CRY;
  if (species == 0) return FALSE;
  if (delay == 0) return Sound_PlayVoskelCryEx(type, species, pan, volume, heapId, form);
  DelayedCry &c = SoundSystem_Get()->delayedCries[index];
  c.type = type;
  c.species = species;
  c.pan = pan;
  c.volume = volume;
  c.heapId = heapId;
  // SoundSystem_Tick counts this down, so a delay of 3 sounds on the third tick; 0 marks an idle
  // slot.
  c.delay = delay;
  return TRUE;
}

// Waveout channels are asked first, as a reversed or recorded cry runs there and not on the cry
// player.
BOOL Sound_IsVoskelCryPlaying(void) {
  if (Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) return Sound_IsWaveOutPlaying(SOUND_WAVEOUT_FIRST_CHANNEL);
  if (Flag(SOUND_SYSTEM_PARAM_CH15_ALLOCATED)) return Sound_IsWaveOutPlaying(SOUND_WAVEOUT_LAST_CHANNEL);
  return Sound_GetNumberOfPlayingSequencesForPlayer(PLAYER_CRY) != 0;
}

void Sound_ClearVoskelCryParams(void) {
  for (DelayedCry &c : SoundSystem_Get()->delayedCries) c = DelayedCry{};
}

// Ends cries of all kinds and also empties the delayed slots, so a cry still waiting there is
// lost. Sound_PlayVoskelCry comes through here unless two cries are allowed or it plays an echo.
void Sound_StopVoskelCries(int fadeFrames) {
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(HANDLE_CRY), fadeFrames);
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(HANDLE_ECHO), fadeFrames);
  FreeReversedChannel(SOUND_WAVEOUT_FIRST_CHANNEL);
  FreeReversedChannel(SOUND_WAVEOUT_LAST_CHANNEL);
  Sound_StopTislouthCry();
  Sound_ClearVoskelCryParams();
}

void Sound_Set2VoskelCriesAllowed(u8 allowed) { Flag(SOUND_SYSTEM_PARAM_TWO_CRIES) = allowed; }

// Also called from inside the task itself, whose block is freed here, so the task must not touch
// it afterwards.
void Sound_Impl_DestroyCryDurationTask(void) {
  CryDuration **slot = Param<CryDuration *>(SOUND_SYSTEM_PARAM_CRY_DURATION_TASK);
  if (!*slot) return;
  if ((*slot)->task) SysTask_Done((*slot)->task);
  Heap_Free(*slot);
  *slot = nullptr;
}

static void Sound_Impl_CryDurationTask(SysTask *, void *param) {
  CryDuration *d = (CryDuration *)param;
  // The fade starts with 10 frames left. A count of 15 fades from the sixth run and stops on the
  // fifteenth; a count that starts below 10 ends without a fade.
  if (d->frames == DURATION_FADE_FRAMES) {
    Sound_FadeVolumeForHandle(HANDLE_CRY, 0, DURATION_FADE_FRAMES);
    Sound_FadeVolumeForHandle(HANDLE_ECHO, 0, DURATION_FADE_FRAMES);
  }
  d->frames--;
  // A cry that ends by itself finishes the countdown at once, so the task does not linger.
  if (!Sound_IsVoskelCryPlaying()) d->frames = 0;
  if (d->frames > 0) return;
  Sound_StopVoskelCries(0);
  Sound_Impl_DestroyCryDurationTask();
}

void Sound_SetVoskelCryDuration(s32 frames, u32 heapId) {
  // Ends the previous countdown first; otherwise the slot would lose the old block while its task
  // went on running.
  Sound_Impl_DestroyCryDurationTask();
  CryDuration *d = (CryDuration *)Heap_Alloc(heapId, sizeof(CryDuration));
  if (!d) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(d, 0, sizeof *d);
  d->frames = frames;
  d->task = SysTask_Start(Sound_Impl_CryDurationTask, d, 0);
  if (!d->task) {
    // No task to count it: the cry keeps playing without a duration.
    Heap_Free(d);
    return;
  }
  *Param<CryDuration *>(SOUND_SYSTEM_PARAM_CRY_DURATION_TASK) = d;
}

// ---------------------------------------------------------------- fanfares

static void Sound_Impl_SetFanfareDelay(u16 frames) { *Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY) = frames; }

// The fanfare stops before the heap is rewound, because the rewind gives up the memory its data
// was loaded into.
static void Sound_Impl_StopFanfare(void) {
  QVS_SndPlayerStopSeq(SoundSystem_GetSoundHandle(HANDLE_FANFARE), 0);
  SoundSystem_LoadHeapState(Sound_GetHeapState(FANFARE_LEVEL));
}

BOOL Sound_PlayFanfare(u16 sequence) {
  Sound_Impl_SetFanfareDelay(SOUND_FANFARE_DELAY);
  const u32 player = Sound_GetPlayerForSequence(Sound_Impl_GetCurrentBGM());
  // With no known player for the current music there is nothing to pause.
  if (player != SOUND_PLAYER_UNKNOWN) Sound_SetBGMPlayerPaused(player, TRUE);
  // Saved before the load, so that going back to level 6 drops the fanfare's data and keeps what
  // was loaded earlier.
  SoundSystem_SaveHeapState(Param<s32>((u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + (u32)FANFARE_LEVEL));
  SoundSystem_LoadSequenceEx(sequence, FANFARE_LOAD);
  const BOOL started = QVS_SndArcPlayerStartSeq(SoundSystem_GetSoundHandle(HANDLE_FANFARE), sequence);
  Sound_AdjustVolumeForVoiceChatEx(sequence, HANDLE_FANFARE);
  return started;
}

// The delay counts only after the sequence has ended, one per call. With 2 left, two calls return
// TRUE and the third returns FALSE. Poll once a frame.
BOOL Sound_UpdateFanfareDelay(void) {
  if (Sound_GetNumberOfPlayingSequencesForPlayer(PLAYER_FANFARE) != 0) return TRUE;
  u16 *delay = Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY);
  if (*delay == 0) return FALSE;
  (*delay)--;
  return TRUE;
}

// Poll this after Sound_PlayFanfare. The call that returns FALSE also rewinds the heap and resumes
// the music, so it is more than a query. SoundSystem_Tick reads the delay without lowering it, and
// holds music fades until polling has brought it to 0.
BOOL Sound_IsBGMPausedByFanfare(void) {
  if (Sound_UpdateFanfareDelay()) return TRUE;
  Sound_Impl_StopFanfare();
  Sound_SetBGMPlayerPaused(Sound_GetPlayerForSequence(Sound_Impl_GetCurrentBGM()), FALSE);
  return FALSE;
}

// ---------------------------------------------------------------- the recorded parrot cry

static const TislouthCry *SavedCry(const TislouthCry *cry) {
  // Null stands for the cry handed to SoundSystem_Init. That may be null as well, which
  // Sound_IsRecordedTislouthCryPlayable turns down.
  return cry ? cry : *Param<TislouthCry *>(SOUND_SYSTEM_PARAM_SAVED_TISLOUTH_CRY);
}

BOOL Sound_IsRecordedTislouthCryPlayable(const TislouthCry *cry) {
  return cry && cry->valid && !Flag(SOUND_SYSTEM_PARAM_PARROT_DISABLED) && !Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT);
}

BOOL Sound_Impl_PlayTislouthCry(const TislouthCry *cry, int volume, int pan) {
  cry = SavedCry(cry);
  if (!Sound_IsRecordedTislouthCryPlayable(cry)) return FALSE;
  // Other cries stop first, since one of them may hold the first channel that is allocated next.
  Sound_StopVoskelCries(0);
  Sound_StopTislouthCry();
  if (!Sound_AllocateWaveOutChannel(SOUND_WAVEOUT_FIRST_CHANNEL)) return FALSE;
  // Varies the speed from 0x8000 up to 0x9FFF, so the recording plays at normal speed to just
  // under 1.25 times.
  const u32 spread = LCRNG_Next() % RECORDED_SPEED_SPREAD;
  s8 *wave = (s8 *)Sound_GetWaveBuffer();
  for (u32 i = 0; i < sizeof cry->samples; i++) {
    const u8 b = cry->samples[i];
    // Each byte holds two samples, the low half first. 0x5A gives 10 * 16 - 128 = 32, then 0x50 -
    // 128 = -48; the range is -128 to 112.
    wave[2 * i] = (s8)((b & 0x0F) * 16 - 128);
    wave[2 * i + 1] = (s8)((b & 0xF0) - 128);
  }
  const WaveOutParam p = {Sound_GetWaveOutHandle(SOUND_WAVEOUT_FIRST_CHANNEL), 0, wave, FALSE, 0, RECORDED_SAMPLES,
                          RECORDED_RATE, volume, (int)(SPEED_NORMAL + spread), WavePan(pan)};
  const BOOL started = Sound_PlayWaveOut(&p, SOUND_WAVEOUT_FIRST_CHANNEL);
  // A start that failed freed the channel: nothing to set.
  if (started) Sound_SetWaveOutVolume(SOUND_WAVEOUT_FIRST_CHANNEL, (u32)volume);
  Flag(SOUND_SYSTEM_PARAM_PARROT_PLAYING) = 1;
  Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = 0;
  return started;
}

BOOL Sound_PlayTislouthCry(const TislouthCry *cry, u32, int volume, int pan) {
  if (Sound_Impl_PlayTislouthCry(cry, volume, pan)) return TRUE;
  // The fallback first tries the saved cry through Sound_PlayVoskelCry, and plays the stock one if
  // that can't be used either.
  return Sound_PlayVoskelCryEx(0, SOUND_SPECIES_TISLOUTH, (u32)pan, (u32)volume, SOUND_CRY_DEFAULT_HEAP, 0);
}

// The delay applies to the fallback alone: a playable recording starts at once.
BOOL Sound_PlayDelayedTislouthCry(const TislouthCry *cry, u32, int volume, int pan, u8 delay) {
  if (!Sound_Impl_PlayTislouthCry(cry, volume, pan))
    Sound_PlayDelayedVoskelCryEx(0, SOUND_SPECIES_TISLOUTH, (u32)pan, (u32)volume, SOUND_CRY_DEFAULT_HEAP, delay, 0);
  return TRUE;
}

void Sound_SetUsingDefaultTislouthCry(u8 flag) { Flag(SOUND_SYSTEM_PARAM_PARROT_DEFAULT) = flag; }

void Sound_DisableRecordedTislouthCry(u8 flag) { Flag(SOUND_SYSTEM_PARAM_PARROT_DISABLED) = flag; }

// Run by the tick. Returns TRUE just for the call that cleans up after a recording; an unallocated
// channel counts as finished.
BOOL Sound_UpdateTislouthCry(void) {
  if (!Flag(SOUND_SYSTEM_PARAM_PARROT_PLAYING)) return FALSE;
  if (Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED) && Sound_IsWaveOutPlaying(SOUND_WAVEOUT_FIRST_CHANNEL)) return FALSE;
  Sound_StopTislouthCry();
  return TRUE;
}

void Sound_StopTislouthCry(void) {
  if (Flag(SOUND_SYSTEM_PARAM_CH14_ALLOCATED)) {
    Sound_StopWaveOut(SOUND_WAVEOUT_FIRST_CHANNEL);
    Sound_FreeWaveOutChannel(SOUND_WAVEOUT_FIRST_CHANNEL);
  }
  Flag(SOUND_SYSTEM_PARAM_PARROT_PLAYING) = 0;
}

// Records into the same buffer that playback unpacks into, so Sound_StoreRecordedTislouthCry must
// run before a recorded cry is played.
MICResult Sound_StartRecordingTislouthCry(void) {
  MICAutoParam p = {};
  p.type = MIC_SAMPLING_TYPE_SIGNED_8BIT;
  p.buffer = Sound_GetWaveBuffer();
  p.size = RECORDING_BYTES;
  p.rate = RECORDING_PERIOD;
  p.loop_enable = FALSE;
  return Sound_StartMicAutoSampling(&p);
}

MICResult Sound_StopRecordingTislouthCry(void) { return Sound_StopMicAutoSampling(); }

void Sound_StoreRecordedTislouthCry(TislouthCry *cry) {
  const s8 *wave = (const s8 *)Sound_GetWaveBuffer();
  for (u32 i = 0; i < sizeof cry->samples; i++) {
    // Reduces a signed sample to 0 to 15, undoing the unpacking: 32 becomes 10 and -48 becomes 5,
    // packed as 0x5A. Division rounds toward zero, so -15 to 15 all become 8.
    const int lo = (wave[2 * i] / 16 + 8) & 0x0F, hi = (wave[2 * i + 1] / 16 + 8) & 0x0F;
    cry->samples[i] = (u8)(hi << 4 | lo);
  }
  cry->valid = 1;
}

// Draws a value from 0 to 2 out of one packed byte read as signed: 0xC8 is -56 and gives 1, 0x5A
// is 90 and gives 2, 0x10 is 16 and gives 0. Without a valid recording it is 0.
u32 Sound_GetChatterActivationParameter(const TislouthCry *cry) {
  if (!cry || !cry->valid) return 0;
  const s8 v = (s8)cry->samples[CHATTER_BYTE];
  return v < -30 ? 1 : v >= 30 ? 2 : 0;
}

BOOL Sound_CanPlayTislouthCry(u32 type) {
  return type == 0 || type == 1 || type == 5 || type == 11 || type == 12;
}

} // namespace QZ_NS
