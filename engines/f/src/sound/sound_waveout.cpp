// The sound's lower layer: wave output on channels 14 and 15, reversed
// cries, the capture reverb and filter, per-handle controls, the output
// mode, the microphone, and a cry's wave data with its level meter.
#include "f/sound_waveout.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "sim7/snd7.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sound_system.h"

namespace QZ_NS {

namespace {

// Plays raw wave data on the two wave output channels and reads back a cry's wave for a level
// meter. The channel flags, the handles and the reversed cry's buffer live in the sound system's
// parameter block, so the functions here meet through it. A channel has to be allocated before it
// can be started, adjusted, stopped or freed, and a failed start frees it again. Reversed playback
// loads the buffer with channel 14 and plays it again with channel 15. Finding a cry's wave
// records how many bytes its file holds, and the sample count and the meter use that bound.
enum : int {
  FORMAT_PCM8 = 0,
  CAPTURE_FORMAT_PCM16 = 1,
  REVERSED_RATE = 13379,
  REVERSED_SPEED = 0x6000,
  REVERB_RATE = 16000,
  FILTER_RATE = 22000,
  FILTER_INTERVAL = 2,
  FILTER_WORK_CLEARED = 28,
  PAN_MAX = 127,
  VOLUME_MAX = 127,
  VOICE_CHAT_DIVISOR = 5,
  HANDLE_CRY = 1,
  CRY_HEAP_LEVEL = 5,
  SPECIES_KEPT = 441,
  SPECIES_LAST = 495,
  LEVEL_WINDOW = 100,
  SAMPLE_ZERO = 0x80,
};

} // namespace

QZ_MACHBSS static u32 sPlaybackMode;
QZ_MACHBSS static u8 sWaveBuffer[SOUND_TISLOUTH_WAVE_BUFFER];
// Bytes of the file behind the last cry's wave data: its loop length comes
// from the archive and may overstate them.
QZ_MACHBSS static const void *sWaveData;
QZ_MACHBSS static u32 sWaveDataBytes;

// Ascending bar index against run length: the meter takes the first entry that is greater than the
// run it has counted.
QZ_MACHDATA static u8 sCrossingsToAmplitudeMapping[SOUND_CROSSING_THRESHOLDS];
QZ_ASSET(QZ_GAME_CODE, "sound_waveout_sCrossingsToAmplitudeMapping", sCrossingsToAmplitudeMapping, "u8")

template <typename T>
static T *Param(u32 id) {
  // Gives the parameter's own storage, so writing through the pointer changes the shared state. T
  // has to match what the id stores, since the cast checks nothing.
  return (T *)SoundSystem_GetParam(id);
}

static bool IsWaveOutChannel(u32 channel) {
  return channel == SOUND_WAVEOUT_FIRST_CHANNEL || channel == SOUND_WAVEOUT_LAST_CHANNEL;
}

// A channel other than 14 is taken as 15, so callers check IsWaveOutChannel first. HandleSlot
// follows the same rule.
static u8 *AllocatedFlag(u32 channel) {
  return Param<u8>(channel == SOUND_WAVEOUT_FIRST_CHANNEL ? SOUND_SYSTEM_PARAM_CH14_ALLOCATED
                                                          : SOUND_SYSTEM_PARAM_CH15_ALLOCATED);
}

static QVS_SndWaveOutHandle *HandleSlot(u32 channel) {
  return Param<QVS_SndWaveOutHandle>(channel == SOUND_WAVEOUT_FIRST_CHANNEL ? SOUND_SYSTEM_PARAM_WAVEOUT_CH14
                                                                              : SOUND_SYSTEM_PARAM_WAVEOUT_CH15);
}

// A channel that is allocated already raises the assertion but still returns TRUE, and its present
// handle is kept.
BOOL Sound_AllocateWaveOutChannel(u32 channel) {
  if (!IsWaveOutChannel(channel)) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  u8 *allocated = AllocatedFlag(channel);
  if (*allocated) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  QVS_SndWaveOutHandle h = QVS_SndWaveOutAllocChannel((int)channel);
  // The slot and the flag are written after this check, so a failed allocation leaves the channel
  // marked free.
  if (!h) return FALSE;
  *HandleSlot(channel) = h;
  *allocated = TRUE;
  return TRUE;
}

void Sound_FreeWaveOutChannel(u32 channel) {
  if (!IsWaveOutChannel(channel) || !*AllocatedFlag(channel)) {
    ErrorHandling_AssertFail();
    return;
  }
  QVS_SndWaveOutFreeChannel(*HandleSlot(channel));
  *HandleSlot(channel) = nullptr;
  *AllocatedFlag(channel) = FALSE;
}

// Returns the address of the slot, not the handle in it, which is the form WaveOutParam's handle
// field takes. Null means a wrong channel or one not allocated, and the assertion has been raised
// by then.
QVS_SndWaveOutHandle *Sound_GetWaveOutHandle(u32 channel) {
  if (!IsWaveOutChannel(channel) || !*AllocatedFlag(channel)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return HandleSlot(channel);
}

// The handle in the block does the playing, while channel is used just to free on failure, so both
// must name the same channel.
BOOL Sound_PlayWaveOut(const WaveOutParam *p, u32 channel) {
  if (!p->handle || !*p->handle) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const BOOL started = QVS_SndWaveOutStart(*p->handle, p->format, p->data, p->loop, p->loopStart, p->samples,
                                           p->sampleRate, p->volume, p->speed, p->pan);
  // After a failed start the caller has to allocate the channel again before another try.
  if (!started) Sound_FreeWaveOutChannel(channel);
  return started;
}

void Sound_StopWaveOut(u32 channel) {
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  if (h) QVS_SndWaveOutStop(*h);
}

BOOL Sound_IsWaveOutPlaying(u32 channel) {
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  return h ? QVS_SndWaveOutIsPlaying(*h) : FALSE;
}

void Sound_SetWaveOutPan(u32 channel, u8 pan) {
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  // An unsigned pan needs no lower bound: 200 becomes 127 and 0 stays 0.
  if (h) QVS_SndWaveOutSetPan(*h, pan > PAN_MAX ? (int)PAN_MAX : (int)pan);
}

void Sound_SetWaveOutSpeed(u32 channel, u32 speed) {
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  if (h) QVS_SndWaveOutSetSpeed(*h, (int)speed);
}

void Sound_SetWaveOutVolume(u32 channel, u32 volume) {
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  if (!h) return;
  // Voice chat lowers wave output to a fifth, rounded down: 127 becomes 25, and anything under 5
  // becomes silence.
  if (CommSys_IsVoiceChatEnabled()) volume /= VOICE_CHAT_DIVISOR;
  QVS_SndWaveOutSetVolume(*h, (int)volume);
}

void Sound_Impl_ReverseBuffer(u8 *buffer, u32 length) {
  // j starts one past the end and moves down before each swap. With length 5 the pairs 0-4 and 1-3
  // are swapped and byte 2 stays; lengths 0 and 1 swap nothing.
  for (u32 i = 0, j = length; i + 1 < j; i++) {
    j--;
    const u8 t = buffer[i];
    buffer[i] = buffer[j];
    buffer[j] = t;
  }
}

// The file id is the low 24 bits of the info word, so the all-ones value can't be a real id and
// stands for no entry.
static u32 WaveArcFile(u32 waveArc) {
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo((int)waveArc);
  return info ? info->word & 0xFFFFFF : 0xFFFFFFFFu;
}

// Channel 14 reads and reverses the file, and channel 15 reuses that buffer, so 14 has to be
// called first. The length is taken from the species given in each call, so both calls must name
// the same one.
BOOL Sound_PlayWaveOutReversed(u32 species, int volume, int pan, u32 channel, u32 heapId) {
  if (!IsWaveOutChannel(channel)) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const u32 file = WaveArcFile(species);
  const u32 size = file == 0xFFFFFFFFu ? 0 : QVS_SndArcGetFileSize(file);
  if (size == 0) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  u8 **buffer = Param<u8 *>(SOUND_SYSTEM_PARAM_REVERSED_BUFFER);
  u8 *held = Param<u8>(SOUND_SYSTEM_PARAM_REVERSED_HELD);
  if (channel == SOUND_WAVEOUT_FIRST_CHANNEL) {
    // A buffer still held from the last reversed cry is given back first.
    if (*held && *buffer) Heap_Free(*buffer);
    *held = FALSE;
    *buffer = (u8 *)Heap_Alloc(heapId, size);
    if (!*buffer) {
      ErrorHandling_AssertFail();
      return FALSE;
    }
    std::memset(*buffer, 0, size);
    // A short read counts as a failure; the buffer is freed and its pointer cleared so that
    // channel 15 won't find it.
    if (QVS_SndArcReadFile(file, *buffer, size, 0) != (int)size) {
      ErrorHandling_AssertFail();
      Heap_Free(*buffer);
      *buffer = nullptr;
      return FALSE;
    }
    // The whole file is turned round, not just its samples, so its leading bytes end up at the
    // tail.
    Sound_Impl_ReverseBuffer(*buffer, size);
  } else if (!*buffer) {
    // Channel 15 plays what channel 14 prepared; without it there is nothing.
    ErrorHandling_AssertFail();
    return FALSE;
  }
  WaveOutParam p = {HandleSlot(channel), FORMAT_PCM8, *buffer, FALSE, 0, (int)size, REVERSED_RATE, volume,
                    REVERSED_SPEED, pan};
  // A null handle makes Sound_PlayWaveOut refuse an unallocated channel with its assertion.
  if (!*AllocatedFlag(channel)) p.handle = nullptr;
  const BOOL started = Sound_PlayWaveOut(&p, channel);
  // The flag is read again because a failed start frees the channel. Setting the volume here also
  // brings in the voice chat division, which the start volume doesn't get.
  if (*AllocatedFlag(channel)) Sound_SetWaveOutVolume(channel, (u32)volume);
  *held = TRUE;
  return started;
}

// Output is stopped before the buffer is freed, because the channel plays straight from that
// memory.
void Sound_StopWaveOutReversed(u32 channel) {
  Sound_StopWaveOut(channel);
  u8 *held = Param<u8>(SOUND_SYSTEM_PARAM_REVERSED_HELD);
  u8 **buffer = Param<u8 *>(SOUND_SYSTEM_PARAM_REVERSED_BUFFER);
  if (!*held) return;
  if (*buffer) Heap_Free(*buffer);
  *buffer = nullptr;
  *held = FALSE;
}

u8 *Sound_GetWaveBuffer(void) { return sWaveBuffer; }

BOOL Sound_IsCaptureActive(void) { return QVS_SndCaptureIsActive(); }

BOOL Sound_StartReverb(int volume) {
  return QVS_SndCaptureStartReverb(Param<u8>(SOUND_SYSTEM_PARAM_CAPTURE_BUFFER), SOUND_CAPTURE_BUFFER,
                                   CAPTURE_FORMAT_PCM16, REVERB_RATE, volume);
}

void Sound_StopReverb(int fadeFrames) { QVS_SndCaptureStopReverb(fadeFrames); }

void Sound_SetReverbVolume(int volume, int frames) { QVS_SndCaptureSetReverbVolume(volume, frames); }

// Shares the capture buffer with the reverb. The window size is not touched here: it comes from
// Sound_SetFilterSize, and while it is 0 the callback leaves blocks as captured.
BOOL Sound_StartFilter(void) {
  u8 *work = Param<u8>(SOUND_SYSTEM_PARAM_FILTER_WORK);
  std::memset(work, 0, FILTER_WORK_CLEARED);
  return QVS_SndCaptureStartEffect(Param<u8>(SOUND_SYSTEM_PARAM_CAPTURE_BUFFER), SOUND_CAPTURE_BUFFER,
                                   CAPTURE_FORMAT_PCM16, FILTER_RATE, FILTER_INTERVAL, Sound_Impl_FilterCallback,
                                   work);
}

void Sound_StopFilter(void) { QVS_SndCaptureStopEffect(); }

void Sound_SetFilterSize(int size) {
  const u8 v = (u8)(size < 0 ? 0 : size > (int)SOUND_FILTER_SIZE_MAX ? (int)SOUND_FILTER_SIZE_MAX : size);
  // Relaxed order is enough, since the callback needs a whole value but no other data published
  // with it.
  __atomic_store_n(Param<u8>(SOUND_SYSTEM_PARAM_FILTER_SIZE), v, __ATOMIC_RELAXED);
}

// Backwards, so each mean is taken over inputs not yet overwritten.
template <typename T>
static void FilterBlock(T *s, u32 count, u32 n) {
  // A block shorter than the window is left unfiltered. n must be at least 1, because n - 1 would
  // wrap at 0; the callback returns before that.
  if (count < n) return;
  // With count 8 and n 3, i runs from 7 down to 2. Samples 0 and 1 lack enough earlier samples in
  // the block and stay as they are.
  for (u32 i = count; i-- > n - 1;) {
    s32 sum = 0;
    for (u32 k = 0; k < n; k++) sum += s[i - k];
    // The cast keeps the division signed; dividing by the unsigned n would turn negative sums into
    // large positive ones.
    s[i] = (T)(sum / (s32)n);
  }
}

void Sound_Impl_FilterCallback(void *left, void *right, u32 length, int format, void *) {
  // One read a block: the game thread may change the size meanwhile.
  const u32 n = __atomic_load_n(Param<u8>(SOUND_SYSTEM_PARAM_FILTER_SIZE), __ATOMIC_RELAXED);
  if (n == 0) return;
  // length is in bytes, so 16-bit blocks hold half as many samples.
  if (format == CAPTURE_FORMAT_PCM16) {
    FilterBlock((s16 *)left, length / 2, n);
    FilterBlock((s16 *)right, length / 2, n);
  } else {
    // 8-bit blocks hold one byte a sample: read as such, not past the block.
    FilterBlock((s8 *)left, length, n);
    FilterBlock((s8 *)right, length, n);
  }
  // The means were written through the data cache, so they are pushed out to memory, where the
  // sound hardware reads them.
  DC_FlushRange(left, length);
  DC_FlushRange(right, length);
}

void Sound_FadeVolumeForHandle(u32 handle, int volume, int frames) {
  QVS_SndPlayerMoveVolume(SoundSystem_GetSoundHandle(handle), volume, frames);
}

void Sound_SetInitialVolumeForHandle(u32 handle, int volume) {
  volume = volume < 0 ? 0 : volume > VOLUME_MAX ? VOLUME_MAX : volume;
  QVS_SndPlayerSetInitialVolume(SoundSystem_GetSoundHandle(handle), volume);
}

void Sound_SetPitchForHandle(u32 handle, u16 trackMask, int pitch) {
  QVS_SndPlayerSetTrackPitch(SoundSystem_GetSoundHandle(handle), trackMask, pitch);
}

void Sound_SetPanForHandle(u32 handle, u16 trackMask, int pan) {
  QVS_SndPlayerSetTrackPan(SoundSystem_GetSoundHandle(handle), trackMask, pan);
}

void Sound_SetTempoRatioForHandle(u32 handle, int ratio) {
  QVS_SndPlayerSetTempoRatio(SoundSystem_GetSoundHandle(handle), ratio);
}

u32 Sound_GetTicksForHandle(u32 handle) { return QVS_SndPlayerGetTick(SoundSystem_GetSoundHandle(handle)); }

void Sound_SetPlaybackMode(u32 mode) {
  // The middleware's mono output is the master pan held at the centre.
  QVS_SndSetMonoFlag(mode != 0);
  sPlaybackMode = mode;
}

u32 Sound_GetPlaybackMode(void) { return sPlaybackMode; }

void Sound_SetMasterVolume(int volume) { QVS_SndSetMasterVolume(volume); }

MICResult Sound_StartMicAutoSampling(const MICAutoParam *param) { return MIC_StartAutoSampling(param); }

MICResult Sound_StopMicAutoSampling(void) { return MIC_StopAutoSampling(); }

// Returns before the sample is taken, so dest must stay valid until the callback has run.
MICResult Sound_StartMicManualSampling(MICSamplingType type, void *dest, MICCallback callback, void *arg) {
  return MIC_DoSamplingAsync(type, dest, callback, arg);
}

// Species outside 1 to 495 fall back to 1: 0 and 496 become 1, while 495 is kept.
static u32 CrySpecies(u32 species) {
  if (species == SPECIES_KEPT) return species;
  return species == 0 || species > SPECIES_LAST ? 1 : species;
}

void *Sound_Impl_GetWaveDataForSpecies(u32 species) {
  species = CrySpecies(species);
  const u32 file = WaveArcFile(species);
  const u8 *arc = file == 0xFFFFFFFFu ? nullptr : (const u8 *)QVS_SndArcGetFileAddress(file);
  const u32 size = arc ? QVS_SndArcGetFileSize(file) : 0;
  // A file under 64 bytes isn't searched for a wave at all.
  const u8 *wave = arc && size >= 64 ? (const u8 *)SND_GetWaveDataAddress(arc, 0) : nullptr;
  // A wave that doesn't lie in its file with its header is none.
  if (!wave || wave < arc || (u32)(wave - arc) > size - SOUND_WAVE_HEADER) {
    // The pointer, the byte count and the parameter are cleared together, so the bound of an
    // earlier cry can't be applied to other data.
    ErrorHandling_AssertFail();
    sWaveData = nullptr;
    sWaveDataBytes = 0;
    *Param<void *>(SOUND_SYSTEM_PARAM_LAST_CRY_WAVE) = nullptr;
    return nullptr;
  }
  sWaveData = wave;
  // What is left of the file after the wave's offset and its header, which is the most sample
  // bytes that may be read.
  sWaveDataBytes = size - (u32)(wave - arc) - SOUND_WAVE_HEADER;
  *Param<void *>(SOUND_SYSTEM_PARAM_LAST_CRY_WAVE) = (void *)wave;
  return (void *)wave;
}

void *Sound_LoadVoskzuvDataForSpecies(u32 species) {
  // The heap goes back to the saved level first, which drops what was loaded above it; the new
  // archive then takes that room. The level parameters are numbered in a row, so level 5 is the
  // first id plus 5.
  SoundSystem_LoadHeapState(*Param<s32>((u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + (u32)CRY_HEAP_LEVEL));
  // The species is put in range before it is narrowed to 16 bits, so 65540 becomes 1 and not 4.
  SoundSystem_LoadWaveArc((u16)CrySpecies(species));
  return Sound_Impl_GetWaveDataForSpecies(species);
}

const u8 *Sound_WaveData_GetSamples(const void *data) {
  return data ? (const u8 *)data + SOUND_WAVE_HEADER : nullptr;
}

u32 Sound_WaveData_GetLoopLength(const void *data) {
  if (!data) return 0;
  u32 v;
  // Copied bytewise, so the wave needs no particular alignment.
  std::memcpy(&v, (const u8 *)data + 8, 4);
  return v;
}

// The file's bound applies just to the wave found last; for other data the loop length is returned
// as it stands. A loop of 5000 over 4800 held bytes gives 4800.
u32 Sound_WaveData_GetSampleCount(const void *data) {
  const u32 loop = Sound_WaveData_GetLoopLength(data);
  return data == sWaveData && loop > sWaveDataBytes ? sWaveDataBytes : loop;
}

u32 Sound_GetNumberOfPlayedCrySamples(u32, const void *data, int pitch) {
  const u32 ticks = Sound_GetTicksForHandle(HANDLE_CRY);
  // Whole octaves of 768 pitch units set the step per tick: 0 gives 32, 768 gives 64, 1536 gives
  // 128 and -768 gives 16. The division drops any part octave, so 700 still gives 32.
  const s32 s = (pitch / 768) * 2;
  const s32 step = s < 0 ? -(32 / s) : s == 0 ? 32 : s * 32;
  const u32 pos = ticks * (u32)step;
  // Once the position reaches the loop length the result is 0, and the meter then adds nothing.
  return pos < Sound_WaveData_GetLoopLength(data) ? pos : 0;
}

// Measures how many samples pass between crossings of the zero level and adds one to the bar for
// that run length. It adds to what bars already holds, so the caller decides when to clear them.
void Sound_WaveData_AccumulateAmplitudes(const void *data, u8 *bars, u32 count, int pitch) {
  const u8 *samples = Sound_WaveData_GetSamples(data);
  if (!samples || count == 0) return;
  u32 end = Sound_GetNumberOfPlayedCrySamples(0, data, pitch);
  // Read no further than the wave's file holds.
  if (data == sWaveData && end > sWaveDataBytes) end = sWaveDataBytes;
  if (end == 0) return;
  // The window is the last 100 samples played: an end of 250 starts at 150, and taking every
  // second sample reads 50 of them.
  const u32 start = end > (u32)LEVEL_WINDOW ? end - LEVEL_WINDOW : 0;
  u32 run = 0, bar = 0;
  // Starting below zero level means the first crossing to wait for is upwards. A sample of exactly
  // 0x80 crosses in neither direction.
  bool up = samples[start] < SAMPLE_ZERO;
  for (u32 i = start; i < end; i += 2) {
    const u8 v = samples[i];
    const bool crossing = up ? v > SAMPLE_ZERO : v < SAMPLE_ZERO;
    if (!crossing) {
      run++;
      continue;
    }
    // If no threshold is greater than the run, bar keeps its value from the previous crossing.
    for (u32 j = 0; j < SOUND_CROSSING_THRESHOLDS; j++)
      if (run < sCrossingsToAmplitudeMapping[j]) {
        bar = j;
        break;
      }
    if (bar >= count) bar = count - 1;
    // Short runs land at the far end: with 8 bars, bar 0 is counted in bars[7]. A crossing
    // straight after another has a run of 0 and is not counted.
    if (run != 0) bars[count - 1 - bar]++;
    run = 0;
    up = v < SAMPLE_ZERO;
  }
  for (u32 j = 0; j < count; j++)
    if (bars[j] > SOUND_LEVEL_BAR_MAX) bars[j] = SOUND_LEVEL_BAR_MAX;
  // Smooths one edge: the first empty bar followed by a filled one gets half of it, so 0, 6
  // becomes 3, 6.
  for (u32 j = 0; j + 1 < count; j++)
    if (bars[j] == 0 && bars[j + 1] != 0) {
      bars[j] = bars[j + 1] / 2;
      break;
    }
}

} // namespace QZ_NS
