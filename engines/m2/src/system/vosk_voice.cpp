// Creature cries and their two lookups: the wave archive of a species and
// form, and the volume (or the player's recording) of each cry.
#include "m2/vosk_voice.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/host_services.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/main.h"
#include "m2/snd.h"

namespace QZ_NS {

// Loads creature cries into a few slots and plays each on one wave channel, or two when a chorus
// is wanted. Load takes the next slot in turn, asks the two installed lookups for archive, volume
// and possibly a recorded voice, and otherwise reads the wave archive into the slot's buffer;
// StartPlayback then starts the channels. A slot stays marked as playing until Update finds its
// channels silent or a release call stops them, so Update has to be called regularly. Slot 0 uses
// a static buffer, and AllocMulti adds heap buffers for more cries at once.
enum : u32 {
  WAVE_FORMAT_PCM8 = 0,
  WAVE_ARC_FIRST_WAVE = 0x3C,
  WAVE_HEADER_SIZE = 12,
  PLAY_WAIT_MS = 2,
  RECORDED_VOLUME = 120,
  RECORDED_SPEED = 32768,
  RECORDED_SPEED_SPREAD = 8192,
};
// 32768 x the timer clock: a speed of 32768 plays at the rate the timer makes.
constexpr u64 kSpeedNumerator = 549093081088ull;

// Three 16-bit values per row, the layout in which the table's data is loaded. getResIDFunc
// searches the rows by species and form.
struct ExtraEntry {
  u16 species, form, waveArc;
};

// Main and chorus channel number for each slot; only the low four bits of each are used.
QZ_MACHDATA static u16 VOSK_VOICE_DEFAULT_CHANNEL_LIST[VOSK_VOICE_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "vosk_voice_VOSK_VOICE_DEFAULT_CHANNEL_LIST", VOSK_VOICE_DEFAULT_CHANNEL_LIST, "u16")
QZ_MACHDATA static ExtraEntry VOSK_VOICE_EXTRA_ENTRIES[VOSK_VOICE_EXTRA_ROWS];
QZ_ASSET(QZ_GAME_CODE, "vosk_voice_VOSK_VOICE_EXTRA_ENTRIES", VOSK_VOICE_EXTRA_ENTRIES, nullptr)

QZ_MACHBSS static VoskVoiceSystem sSystem;
// The lasting buffer of slot 0. Its bufferOwned flag stays 0, which keeps FreeMulti from handing
// it to the heap.
alignas(32) QZ_MACHBSS static u8 sBuffer[VOSK_VOICE_BUFFER_SIZE];

static VoskVoiceSlot *Slot(u32 slot) { return slot < VOSK_VOICE_SLOTS ? &sSystem.slots[slot] : nullptr; }

// Clears the channel handles without stopping them, so a slot that may hold channels has to go
// through ReleaseSlot instead. The buffer, its ownership, the channel numbers and the playing flag
// are left alone.
static void ResetSlot(VoskVoiceSlot *s) {
  s->sampleCount = 0;
  s->sampleRate = VOSK_VOICE_DEFAULT_RATE;
  s->samples = s->buffer;
  s->mainChannel = s->chorusChannel = nullptr;
  s->volume = 0;
  s->chorusVolumeOffset = 0;
  s->speed = VOSK_VOICE_DEFAULT_SPEED;
  s->chorusSpeedOffset = 0;
  s->pan = 64;
  s->chorus = 0;
}

static int Clamp127(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }
// Applies the master volume, rounding down: volume 100 at master 64 gives 6400 / 127 = 50.
static int Scaled(int v) { return v * sSystem.masterVolume / 127; }

// Waits until the channel has really stopped before freeing it, so this call can block.
static void StopChannel(QVS_SndWaveOutHandle *ch) {
  if (!*ch) return;
  QVS_SndWaveOutStop(*ch);
  QVS_SndWaveOutWaitForChannelStop(*ch);
  QVS_SndWaveOutFreeChannel(*ch);
  *ch = nullptr;
}

// The chorus flag is read before ResetSlot clears it. The sample count also goes to 0, so the slot
// needs another Load before it can start again.
static void ReleaseSlot(VoskVoiceSlot *s) {
  StopChannel(&s->mainChannel);
  if (s->chorus) StopChannel(&s->chorusChannel);
  s->playing = 0;
  ResetSlot(s);
}

// Buffer pointers are overwritten without being freed, so heap buffers from AllocMulti must be
// given back with FreeMulti before this runs again.
void VoskVoice_Init(HeapID heap, VoskVoiceResIdFunc resIdFunc, VoskVoiceWaveInfoFunc waveInfoFunc) {
  sSystem.heap = heap;
  sSystem.masterVolume = 127;
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    s->playing = 0;
    // Both numbers share one byte, main in the low half: channels 4 and 6 are stored as 0x64.
    s->channelNumbers =
        (u8)((VOSK_VOICE_DEFAULT_CHANNEL_LIST[i][0] & 15) | (VOSK_VOICE_DEFAULT_CHANNEL_LIST[i][1] & 15) << 4);
    s->buffer = nullptr;
    s->bufferOwned = 0;
    ResetSlot(s);
  }
  // Has to follow the loop, which sets every buffer to null.
  sSystem.slots[0].buffer = sSystem.slots[0].samples = sBuffer;
  sSystem.slotsInUse = 1;
  sSystem.nextSlot = 0;
  sSystem.resIdFunc = resIdFunc;
  sSystem.waveInfoFunc = waveInfoFunc;
}

const VoskVoiceSystem *VoskVoice_GetSystem(void) { return &sSystem; }

void VoskVoice_Update(void) {
  for (u32 i = 0; i < sSystem.slotsInUse && i < VOSK_VOICE_SLOTS; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    if (!s->playing) continue;
    const BOOL main = s->mainChannel && QVS_SndWaveOutIsPlaying(s->mainChannel);
    const BOOL chorus = s->chorus && s->chorusChannel && QVS_SndWaveOutIsPlaying(s->chorusChannel);
    // The slot is released only when both voices are silent, since they may end at different times
    // when the chorus runs at another speed.
    if (!main && !chorus) ReleaseSlot(s);
  }
}

// Takes everything after the first wave's 12-byte header as samples: in a 1000-byte file with the
// wave at 64, they start at 76 and number 924. The outputs are written only on success.
BOOL VoskVoice_ReadFirstWave(const u8 *file, u32 size, u32 *samplesAt, s32 *count, s32 *rate, s32 *speed) {
  if (size < WAVE_ARC_FIRST_WAVE + 4) return FALSE;
  u32 first;
  std::memcpy(&first, file + WAVE_ARC_FIRST_WAVE, 4);
  // The offset is compared with the size first, because size - first would wrap around if it were
  // larger.
  if (first > size || size - first < WAVE_HEADER_SIZE) return FALSE;
  u16 waveRate, timer;
  std::memcpy(&waveRate, file + first + 2, 2);
  std::memcpy(&timer, file + first + 4, 2);
  // A rate or timer of 0 names no speed, nor does a quotient past the
  // channel's signed 32-bit speed (a rate times timer below 256).
  if (waveRate == 0 || timer == 0) return FALSE;
  // The numerator needs 64 bits. A rate of 16000 with timer 1047 gives 32777, close to the neutral
  // 32768.
  const u64 quotient = kSpeedNumerator / waveRate / timer;
  if (quotient > (u64)INT32_MAX) return FALSE;
  *samplesAt = first + WAVE_HEADER_SIZE;
  *count = (s32)(size - first - WAVE_HEADER_SIZE);
  *rate = waveRate;
  *speed = (s32)quotient;
  return TRUE;
}

// The first wave of the archive, as 8-bit samples in the slot's buffer.
static BOOL LoadWaveArc(VoskVoiceSlot *s, u32 waveArcNo) {
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo((int)waveArcNo);
  if (!info || !s->buffer) return FALSE;
  // The low 24 bits of the word are the file number.
  const u32 file = info->word & 0xFFFFFF;
  const u32 size = QVS_SndArcGetFileSize(file);
  if (size == 0) return FALSE;
  // Checked before the read, which would otherwise write past the end of the slot's buffer.
  if (size > VOSK_VOICE_BUFFER_SIZE) {
    std::fprintf(stderr, "cries: wave archive %u is %u bytes, more than the cry buffer's %u: not played\n", waveArcNo,
                 size, (u32)VOSK_VOICE_BUFFER_SIZE);
    return FALSE;
  }
  if (QVS_SndArcReadFile(file, s->buffer, size, 0) != (int)size) return FALSE;
  u32 at;
  if (!VoskVoice_ReadFirstWave(s->buffer, size, &at, &s->sampleCount, &s->sampleRate, &s->speed)) return FALSE;
  // The samples stay where they were read, behind the file's headers, so samples and buffer differ
  // from here on.
  s->samples = s->buffer + at;
  return TRUE;
}

u32 VoskVoice_Load(u32 species, u32 form, u8 pan, BOOL chorus, s8 chorusVolumeOffset, s32 chorusSpeedOffset,
                   BOOL reverse, const VoskChatterInfo *info) {
  // Archive 1 is used when no lookup is installed.
  u32 waveArc = 1;
  if (sSystem.resIdFunc) sSystem.resIdFunc(species, form, &waveArc);
  const u32 slot = sSystem.nextSlot;
  VoskVoiceSlot *s = &sSystem.slots[slot];
  // Slots are reused in turn even while sounding, so the old cry must let go of its channels
  // before its buffer is overwritten.
  if (s->playing) ReleaseSlot(s);
  sSystem.nextSlot = (u16)(slot + 1 >= sSystem.slotsInUse ? 0 : slot + 1);
  // This lookup also matters when it returns FALSE: it has then still set the volume, which
  // LoadWaveArc doesn't do.
  const BOOL own = sSystem.waveInfoFunc &&
                   sSystem.waveInfoFunc(species, form, info, &s->samples, &s->sampleCount, &s->sampleRate, &s->speed,
                                        &s->volume);
  // A failed load is recorded as zero samples, which StartPlayback refuses to play.
  if (!own && !LoadWaveArc(s, waveArc)) s->sampleCount = 0;
  if (reverse && s->samples) {
    // Reversed in place from both ends: with 5 samples, 0 swaps with 4 and 1 with 3. With none, j
    // starts at -1 and nothing is touched.
    for (s32 i = 0, j = s->sampleCount - 1; i < j; i++, j--) {
      const u8 t = s->samples[i];
      s->samples[i] = s->samples[j];
      s->samples[j] = t;
    }
  }
  s->pan = pan;
  s->chorus = chorus ? 1 : 0;
  s->chorusVolumeOffset = chorusVolumeOffset;
  s->chorusSpeedOffset = chorusSpeedOffset;
  return slot;
}

// Expects a loaded slot that isn't playing, since the channel handles are overwritten. The chorus
// plays the same samples on a second channel with its own volume and speed offsets.
BOOL VoskVoice_StartPlayback(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s) return FALSE;
  BOOL ok = s->buffer && s->sampleCount > 0;
  if (ok) {
    s->mainChannel = QVS_SndWaveOutAllocChannel(s->channelNumbers & 15);
    ok = s->mainChannel &&
         QVS_SndWaveOutStart(s->mainChannel, WAVE_FORMAT_PCM8, s->samples, FALSE, 0, s->sampleCount, s->sampleRate,
                             Scaled(s->volume), s->speed, s->pan);
  }
  if (ok && s->chorus) {
    s->chorusChannel = QVS_SndWaveOutAllocChannel(s->channelNumbers >> 4);
    ok = s->chorusChannel &&
         QVS_SndWaveOutStart(s->chorusChannel, WAVE_FORMAT_PCM8, s->samples, FALSE, 0, s->sampleCount, s->sampleRate,
                             Scaled(Clamp127(s->volume + s->chorusVolumeOffset)), s->speed + s->chorusSpeedOffset,
                             s->pan);
  }
  // If the chorus fails, the main channel may already be running; releasing the slot stops it, so
  // a cry starts whole or not at all.
  if (!ok) {
    ReleaseSlot(s);
    return FALSE;
  }
  s->playing = 1;
  return TRUE;
}

// Blocks while the music load thread runs. The slot number comes back even if playback failed, so
// ask VoskVoice_IsPlaying whether the cry started.
u32 VoskVoice_Play(u32 species, u32 form, u8 pan, BOOL chorus, s8 chorusVolumeOffset, s32 chorusSpeedOffset,
                   BOOL reverse, const VoskChatterInfo *info) {
  // The wave archive is read through the archive the music loader uses.
  while (QJL_SndIsLoadThreadRunning()) PORT_Sleep(PLAY_WAIT_MS);
  const u32 slot = VoskVoice_Load(species, form, pan, chorus, chorusVolumeOffset, chorusSpeedOffset, reverse, info);
  VoskVoice_StartPlayback(slot);
  return slot;
}

void VoskVoice_Release(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  if (s && s->playing) ReleaseSlot(s);
}

void VoskVoice_ReleaseAll(void) {
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++) VoskVoice_Release(i);
}

BOOL VoskVoice_IsPlaying(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  return s && s->playing;
}

BOOL VoskVoice_IsPlayingAny(void) {
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++)
    if (VoskVoice_IsPlaying(i)) return TRUE;
  return FALSE;
}

// Stops all cries and gives slots 1 to count a buffer, with count cut to 2. The result includes
// slot 0, so a count of 2 returns 3.
u32 VoskVoice_AllocMulti(u32 count, HeapID heap) {
  VoskVoice_ReleaseAll();
  if (count > 2) count = 2;
  for (u32 i = 1; i <= count; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    // A buffer from an earlier call is kept, so it isn't allocated twice.
    if (s->buffer) continue;
    s->buffer = (u8 *)QJL_HeapAlloc(heap, VOSK_VOICE_BUFFER_SIZE, TRUE);
    s->samples = s->buffer;
    s->bufferOwned = 1;
  }
  sSystem.slotsInUse = (u16)(count + 1);
  sSystem.nextSlot = 0;
  return sSystem.slotsInUse;
}

void VoskVoice_FreeMulti(void) {
  // Channels play straight from these buffers, so they must be stopped before any is freed.
  VoskVoice_ReleaseAll();
  for (u32 i = 0; i < sSystem.slotsInUse && i < VOSK_VOICE_SLOTS; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    if (!s->bufferOwned) continue;
    QJL_HeapFree(s->buffer);
    s->buffer = nullptr;
    s->bufferOwned = 0;
    // Runs after the buffer is set to null, so that samples doesn't keep pointing into freed
    // memory.
    ResetSlot(s);
  }
  sSystem.slotsInUse = 1;
  sSystem.nextSlot = 0;
}

// Expects 0 to 127, as Scaled divides by 127 without clamping. Cries already sounding keep their
// level until AdjustVolume is called for them.
void VoskVoice_SetMasterVolume(u8 volume) { sSystem.masterVolume = volume; }
void VoskVoice_ResetMasterVolume(void) { sSystem.masterVolume = 127; }

void VoskVoice_AdjustVolume(u32 slot, s8 delta) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s || !s->playing) return;
  // The clamped value is stored, so steps past the limit are lost: 120 plus 20 gives 127, and
  // minus 20 then gives 107. The chorus offset is added to this base each time and never stored in
  // it.
  s->volume = (u8)Clamp127(s->volume + delta);
  QVS_SndWaveOutSetVolume(s->mainChannel, Scaled(s->volume));
  if (s->chorus) QVS_SndWaveOutSetVolume(s->chorusChannel, Scaled(Clamp127(s->volume + s->chorusVolumeOffset)));
}

void VoskVoice_AdjustSpeed(u32 slot, s32 delta) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s || !s->playing) return;
  s->speed += delta;
  QVS_SndWaveOutSetSpeed(s->mainChannel, s->speed);
  // Adding the offset to the new base keeps the two voices the same distance apart.
  if (s->chorus) QVS_SndWaveOutSetSpeed(s->chorusChannel, s->speed + s->chorusSpeedOffset);
}

// The getters return defaults for a slot that was loaded but not started. IsPlaying also checks
// the slot number, so the array is indexed only within its bounds.
u8 VoskVoice_GetVolume(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].volume : 0; }
s32 VoskVoice_GetSpeed(u32 slot) {
  return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].speed : (s32)VOSK_VOICE_DEFAULT_SPEED;
}
const u8 *VoskVoice_GetSamples(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].samples : nullptr; }
s32 VoskVoice_GetSampleCount(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].sampleCount : 0; }
s32 VoskVoice_GetSampleRate(u32 slot) {
  return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].sampleRate : (s32)VOSK_VOICE_DEFAULT_RATE;
}

void VoskVoice_CreateChatterInfo(VoskChatterInfo *info) {
  info->chatter = getChatterBlockAddress(SaveControl_GetInstance());
}

// ---- the engine's two lookups

void getResIDFunc(u32 species, u32 form, u32 *waveArc) {
  if (species < 1 || species > VOSK_VOICE_SPECIES_MAX) {
    *waveArc = 1;
    return;
  }
  *waveArc = species;
  if (species >= VOSK_VOICE_OWN_ARCHIVES) return;
  // From VOSK_VOICE_OWN_ARCHIVES up, species and form must both match a row; without a match the
  // species number set above stands.
  for (const ExtraEntry &e : VOSK_VOICE_EXTRA_ENTRIES) {
    if (e.species == species && e.form == form) {
      *waveArc = e.waveArc;
      return;
    }
  }
}

BOOL getWaveInfoFunc(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count, s32 *rate,
                     s32 *speed, u8 *volume) {
  if (species < 1 || species > VOSK_VOICE_SPECIES_MAX) species = 1;
  u8 param[4] = {};
  // Read before the recording is considered, so the volume is set on every return path.
  QJL_ArcSysReadRange(param, VOSK_VOICE_PARAM_ARC, species, 0, sizeof param);
  *volume = param[2];
  if (!info || !info->chatter) return FALSE;
  // The recording is used only for form 0 of one species, when one exists and the slot has a
  // buffer to decode into.
  if (species != CHATTER_SPECIES || form != 0 || !doesTislouthExist(info->chatter) || !*samples) return FALSE;
  // Decodes into the slot's own buffer. Count and rate are the same number, one second of sound at
  // that rate, and a random amount added to the speed varies the pitch from cry to cry.
  TriarVoice_Decode((s8 *)*samples, getChatterVoice(info->chatter));
  *count = CHATTER_PLAY_SAMPLES;
  *rate = CHATTER_PLAY_SAMPLES;
  *volume = RECORDED_VOLUME;
  *speed = RECORDED_SPEED + (s32)QJL_RandomLC(RECORDED_SPEED_SPREAD);
  return TRUE;
}

} // namespace QZ_NS
