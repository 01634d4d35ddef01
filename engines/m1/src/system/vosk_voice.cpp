// Creature cries and their two lookups: the wave archive of a species and
// form, and the volume (or the player's recording) of each cry.
#include "m1/vosk_voice.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/host_services.h"
#include "base/machine_mem.h"

#include "m1/arc.h"
#include "m1/main.h"
#include "m1/save_control.h"
#include "m1/snd.h"

namespace QZ_NS {

// Plays creature cries from a small ring of slots kept in sSystem. VoskVoice_Load takes the next
// slot, releasing it if it still sounds, and fills it from a wave archive or from the wave info
// callback; VoskVoice_StartPlayback then starts one or two channels on it. VoskVoice_Update has to
// be called regularly, as it releases slots whose channels have gone silent. VoskVoice_Init comes
// first and sets up one slot; VoskVoice_AllocMulti widens the ring to at most three and
// VoskVoice_FreeMulti narrows it again.
enum : u32 {
  WAVE_FORMAT_PCM8 = 0,
  WAVE_ARC_SIZE_AT = 8,
  WAVE_ARC_FIRST_WAVE_AT = 0x3C,
  WAVE_HEADER_SIZE = 12,
  PLAY_WAIT_MS = 2,
  LAST_SPECIES = 649,
  FORM_SPECIES = 492,
  FORM_WAVE_ARC = 650,
  RECORDED_VOLUME = 120,
  RECORDED_SPEED = 32768,
  RECORDED_SPEED_SPREAD = 8192,
};
// 32768 x the timer clock: a speed of 32768 plays at the rate the timer makes.
constexpr u64 kSpeedNumerator = 549093081088ull;

QZ_MACHDATA static u16 VOSK_VOICE_CHANNELS[VOSK_VOICE_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "vosk_voice_VOSK_VOICE_CHANNELS", VOSK_VOICE_CHANNELS, "u16")

QZ_MACHBSS static VoskVoiceSystem sSystem;
// This is the buffer of slot 0. It is never marked as owned, so VoskVoice_FreeMulti doesn't pass
// it to the heap.
alignas(32) QZ_MACHBSS static u8 sBuffer[VOSK_VOICE_BUFFER_SIZE];

static VoskVoiceSlot *Slot(u32 slot) { return slot < VOSK_VOICE_SLOTS ? &sSystem.slots[slot] : nullptr; }

// Buffer, ownership, channel numbers and the active flag are kept. The channel handles are dropped
// without being freed, so sounding channels must be stopped first, as ReleaseSlot does.
static void VoskVoice_ResetEx(VoskVoiceSlot *s) {
  s->sampleCount = 0;
  s->sampleRate = VOSK_VOICE_DEFAULT_RATE;
  s->samples = s->buffer;
  s->channel1 = s->channel2 = nullptr;
  s->volume = 0;
  s->channel2VolumeOffset = 0;
  s->speed = VOSK_VOICE_DEFAULT_SPEED;
  s->channel2SpeedOffset = 0;
  s->pan = 64;
  s->twoChannels = 0;
}

static int Clamp127(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }
// Scales by the master volume and rounds down: 100 at a master of 64 gives 50.
static int VoskVoice_CalcVolume(int v) { return v * sSystem.masterVolume / 127; }

static void StopChannel(QVS_SndWaveOutHandle *ch) {
  if (!*ch) return;
  QVS_SndWaveOutStop(*ch);
  // The channel must have stopped before it is freed and before the slot's buffer can be filled
  // again, or it would still be reading the samples.
  QVS_SndWaveOutWaitForChannelStop(*ch);
  QVS_SndWaveOutFreeChannel(*ch);
  *ch = nullptr;
}

static void ReleaseSlot(VoskVoiceSlot *s) {
  StopChannel(&s->channel1);
  StopChannel(&s->channel2);
  s->active = 0;
  VoskVoice_ResetEx(s);
}

void VoskVoice_Init(HeapID heap, VoskVoiceResIdFunc resIdFunc, VoskVoiceWaveInfoFunc waveInfoFunc) {
  sSystem.heap = heap;
  sSystem.masterVolume = 127;
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    s->active = 0;
    // Two 4-bit channel numbers share a byte, the first in the low half: 14 and 15 are stored as
    // 0xFE.
    s->channelNumbers = (u8)((VOSK_VOICE_CHANNELS[i][0] & 15) | (VOSK_VOICE_CHANNELS[i][1] & 15) << 4);
    s->buffer = nullptr;
    s->bufferOwned = 0;
    VoskVoice_ResetEx(s);
  }
  // This must follow the loop, which sets every buffer to null. samples is set as well because the
  // reset copied the null buffer into it.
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
    if (!s->active) continue;
    const BOOL one = s->channel1 && QVS_SndWaveOutIsPlaying(s->channel1);
    const BOOL two = s->twoChannels && s->channel2 && QVS_SndWaveOutIsPlaying(s->channel2);
    // A slot counts as playing until both its channels are silent, so the slower one is not cut
    // off.
    if (!one && !two) ReleaseSlot(s);
  }
}

// Finds the first wave and what it needs to play. The results are written only on success and the
// reason only on failure. The samples run from the wave's header to the end of the file: a wave at
// 64 in a file of 5000 bytes starts its samples at 76 and has 4924 of them.
BOOL VoskVoice_ReadFirstWave(const u8 *file, u32 size, u32 *samplesAt, s32 *count, s32 *rate, s32 *speed,
                             const char **why) {
  if (size < WAVE_ARC_FIRST_WAVE_AT + 4) {
    *why = "too short for its header";
    return FALSE;
  }
  u32 first;
  std::memcpy(&first, file + WAVE_ARC_FIRST_WAVE_AT, 4);
  // The first test keeps the unsigned subtraction in the second from wrapping.
  if (first > size || size - first < WAVE_HEADER_SIZE) {
    *why = "its first wave lies past its end";
    return FALSE;
  }
  u16 waveRate, timer;
  std::memcpy(&waveRate, file + first + 2, 2);
  std::memcpy(&timer, file + first + 4, 2);
  // A rate or timer of 0 names no speed, nor does a quotient past the
  // channel's signed 32-bit speed (a rate times timer below 256).
  const u64 quotient = waveRate && timer ? kSpeedNumerator / waveRate / timer : 0;
  if (quotient == 0 || quotient > (u64)INT32_MAX) {
    *why = "its first wave has no rate or timer to play at";
    return FALSE;
  }
  *samplesAt = first + WAVE_HEADER_SIZE;
  *count = (s32)(size - first - WAVE_HEADER_SIZE);
  *rate = waveRate;
  *speed = (s32)quotient;
  return TRUE;
}

// The first wave of the archive, as 8-bit samples in the slot's buffer.
static BOOL VoskVoice_LoadWaveArc(VoskVoiceSlot *s, u32 waveArcNo) {
  const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo((int)waveArcNo);
  if (!info || !s->buffer) return FALSE;
  // The file number is the low 24 bits of the word.
  const u32 file = info->word & 0xFFFFFF;
  const u32 size = QVS_SndArcGetFileSize(file);
  if (size == 0) return FALSE;
  const char *why = "it is more than the cry buffer's 23600 bytes";
  u32 at = 0;
  // The size is checked before the read, so a file too large for the buffer is never read into it.
  BOOL ok = size <= VOSK_VOICE_BUFFER_SIZE;
  if (ok && QVS_SndArcReadFile(file, s->buffer, size, 0) != (int)size) return FALSE;
  ok = ok && VoskVoice_ReadFirstWave(s->buffer, size, &at, &s->sampleCount, &s->sampleRate, &s->speed, &why);
  if (!ok) {
    std::fprintf(stderr, "cries: wave archive %u (%u bytes) is not played: %s\n", waveArcNo, size, why);
    // The reset leaves a sample count of 0, which makes VoskVoice_StartPlaybackCore refuse the
    // slot.
    VoskVoice_ResetEx(s);
    return FALSE;
  }
  s->samples = s->buffer + at;
  return TRUE;
}

// The next slot, released when it still sounds.
static u32 VoskVoice_AcquireHandle(void) {
  const u32 slot = sSystem.nextSlot;
  VoskVoiceSlot *s = &sSystem.slots[slot];
  if (s->active) ReleaseSlot(s);
  // With three slots in use the order is 0, 1, 2, 0, so a new cry replaces the oldest one.
  sSystem.nextSlot = (u16)(slot + 1 >= sSystem.slotsInUse ? 0 : slot + 1);
  return slot;
}

u32 VoskVoice_Load(u32 species, u32 form, s32 pan, BOOL twoChannels, s8 ch2Volume, s32 ch2Speed, BOOL reverse,
                   const VoskChatterInfo *chatter) {
  // Archive 1 is used when no lookup is set.
  u32 waveArc = 1;
  if (sSystem.resIdFunc) sSystem.resIdFunc(species, form, &waveArc);
  const u32 slot = VoskVoice_AcquireHandle();
  VoskVoiceSlot *s = &sSystem.slots[slot];
  // The callback may set the volume and still return FALSE, as getWaveInfoFunc does. The samples
  // then come from the wave archive, and a successful load leaves that volume alone.
  const BOOL own = sSystem.waveInfoFunc && sSystem.waveInfoFunc(species, form, chatter, &s->samples, &s->sampleCount,
                                                                &s->sampleRate, &s->speed, &s->volume);
  if (!own) VoskVoice_LoadWaveArc(s, waveArc);
  if (reverse && s->samples) {
    // Samples are single bytes, so swapping from both ends reverses the cry in place.
    for (s32 i = 0, j = s->sampleCount - 1; i < j; i++, j--) {
      const u8 t = s->samples[i];
      s->samples[i] = s->samples[j];
      s->samples[j] = t;
    }
  }
  s->pan = pan;
  s->twoChannels = twoChannels ? 1 : 0;
  s->channel2VolumeOffset = ch2Volume;
  s->channel2SpeedOffset = ch2Speed;
  return slot;
}

static BOOL StartChannel(QVS_SndWaveOutHandle *ch, int number, const VoskVoiceSlot *s, int volume, s32 speed) {
  *ch = QVS_SndWaveOutAllocChannel(number);
  // The handle is already stored in the slot when the start is tried, so after a failed start
  // ReleaseSlot can still free the channel.
  return *ch && QVS_SndWaveOutStart(*ch, WAVE_FORMAT_PCM8, s->samples, FALSE, 0, s->sampleCount, s->sampleRate,
                                    VoskVoice_CalcVolume(volume), speed, s->pan);
}

static BOOL VoskVoice_StartPlaybackCore(VoskVoiceSlot *s) {
  if (!s->buffer || !s->samples || s->sampleCount <= 0) return FALSE;
  if (!StartChannel(&s->channel1, s->channelNumbers & 15, s, Clamp127(s->volume), s->speed)) return FALSE;
  // If the second channel fails, the first is already sounding; the caller's ReleaseSlot stops it.
  if (s->twoChannels && !StartChannel(&s->channel2, s->channelNumbers >> 4, s,
                                      Clamp127(s->volume + s->channel2VolumeOffset),
                                      s->speed + s->channel2SpeedOffset))
    return FALSE;
  s->active = 1;
  return TRUE;
}

BOOL VoskVoice_StartPlayback(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s) return FALSE;
  if (VoskVoice_StartPlaybackCore(s)) return TRUE;
  // VoskVoice_Release would do nothing here, as the slot is not marked active yet.
  ReleaseSlot(s);
  return FALSE;
}

u32 VoskVoice_Play(u32 species, u32 form, s32 pan, BOOL twoChannels, s8 ch2Volume, s32 ch2Speed, BOOL reverse,
                   const VoskChatterInfo *chatter) {
  // The wave archive is read through the archive the music loader uses.
  while (QJL_SndIsLoadThreadRunning()) PORT_Sleep(PLAY_WAIT_MS);
  const u32 slot = VoskVoice_Load(species, form, pan, twoChannels, ch2Volume, ch2Speed, reverse, chatter);
  // The result is not passed on: the slot number is returned even when nothing plays, and
  // VoskVoice_IsPlaying tells the difference.
  VoskVoice_StartPlayback(slot);
  return slot;
}

void VoskVoice_Release(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  if (s && s->active) ReleaseSlot(s);
}

void VoskVoice_ReleaseAll(void) {
  // Goes over all slots, not just those in use; inactive ones are left as they are.
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++) VoskVoice_Release(i);
}

BOOL VoskVoice_IsPlaying(u32 slot) {
  VoskVoiceSlot *s = Slot(slot);
  return s && s->active;
}

BOOL VoskVoice_IsPlayingAny(void) {
  for (u32 i = 0; i < VOSK_VOICE_SLOTS; i++)
    if (VoskVoice_IsPlaying(i)) return TRUE;
  return FALSE;
}

u32 VoskVoice_AllocMulti(u32 count, HeapID heap) {
  VoskVoice_ReleaseAll();
  // count is the number of slots beyond slot 0. Asking for 5 gives 2 more, and the return value is
  // 3 in all.
  if (count > 2) count = 2;
  for (u32 i = 1; i <= count; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    // A buffer from an earlier call is kept, so repeated calls don't allocate it again.
    if (s->buffer) continue;
    s->buffer = (u8 *)QJL_HeapAllocate(heap, VOSK_VOICE_BUFFER_SIZE, TRUE, __FILE_NAME__, __LINE__);
    s->samples = s->buffer;
    s->bufferOwned = 1;
  }
  sSystem.slotsInUse = (u16)(count + 1);
  sSystem.nextSlot = 0;
  return sSystem.slotsInUse;
}

void VoskVoice_FreeMulti(void) {
  // The channels must be stopped before the buffers they read from are freed.
  VoskVoice_ReleaseAll();
  for (u32 i = 0; i < sSystem.slotsInUse && i < VOSK_VOICE_SLOTS; i++) {
    VoskVoiceSlot *s = &sSystem.slots[i];
    if (!s->bufferOwned) continue;
    QJL_HeapFree(s->buffer);
    s->buffer = nullptr;
    s->bufferOwned = 0;
    // Coming after the buffer is set to null, the reset also clears samples, so no pointer into
    // freed memory stays behind.
    VoskVoice_ResetEx(s);
  }
  sSystem.slotsInUse = 1;
  sSystem.nextSlot = 0;
}

// Channels already sounding keep their volume until the next VoskVoice_AdjustVolume on their slot.
void VoskVoice_SetMasterVolume(u8 volume) { sSystem.masterVolume = volume; }
void VoskVoice_ResetMasterVolume(void) { sSystem.masterVolume = 127; }

void VoskVoice_AdjustVolume(u32 slot, s8 delta) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s || !s->active) return;
  // The clamped value is what gets stored, so a change past the limit is lost: 120 plus 20 gives
  // 127, and minus 20 then gives 107.
  s->volume = (s8)Clamp127(s->volume + delta);
  QVS_SndWaveOutSetVolume(s->channel1, VoskVoice_CalcVolume(s->volume));
  if (s->twoChannels)
    QVS_SndWaveOutSetVolume(s->channel2, VoskVoice_CalcVolume(Clamp127(s->volume + s->channel2VolumeOffset)));
}

void VoskVoice_AdjustSpeed(u32 slot, s32 delta) {
  VoskVoiceSlot *s = Slot(slot);
  if (!s || !s->active) return;
  // The offset is not part of the stored speed but added again for the second channel, so the two
  // stay the same distance apart.
  s->speed += delta;
  QVS_SndWaveOutSetSpeed(s->channel1, s->speed);
  if (s->twoChannels) QVS_SndWaveOutSetSpeed(s->channel2, s->speed + s->channel2SpeedOffset);
}

// VoskVoice_IsPlaying turns down slot numbers out of range, so the direct indexing here and in the
// getters below stays inside the table.
s8 VoskVoice_GetVolume(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].volume : 0; }
s32 VoskVoice_GetSpeed(u32 slot) {
  return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].speed : (s32)VOSK_VOICE_DEFAULT_SPEED;
}
const u8 *VoskVoice_GetSamples(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].samples : nullptr; }
s32 VoskVoice_GetSampleCount(u32 slot) { return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].sampleCount : 0; }
s32 VoskVoice_GetSampleRate(u32 slot) {
  return VoskVoice_IsPlaying(slot) ? sSystem.slots[slot].sampleRate : (s32)VOSK_VOICE_DEFAULT_RATE;
}

void VoskVoice_CreateChatterInfo(VoskChatterInfo *out) {
  out->chatter = getChatterBlockAddress(SaveControl_GetInstance());
}

// ---- the engine's two lookups

void getResIDFunc(u32 species, u32 form, u32 *waveArc) {
  // Species 1 to 649 use the archive of their own number, and the form matters only for
  // FORM_SPECIES. Anything outside that range gets archive 1.
  if (species == 0 || species > LAST_SPECIES) *waveArc = 1;
  else if (species == FORM_SPECIES && form == 1) *waveArc = FORM_WAVE_ARC;
  else *waveArc = species;
}

BOOL getWaveInfoFunc(u32 species, u32 form, const VoskChatterInfo *info, u8 **samples, s32 *count, s32 *rate,
                     s32 *speed, s8 *volume) {
  u8 param[4] = {};
  // The third parameter byte is the volume. It is set before the recording is considered, so it
  // also holds when FALSE sends the caller to the wave archive.
  QJL_ArcSysReadRange(param, VOSK_VOICE_PARAM_ARC, species, 0, sizeof param);
  *volume = (s8)param[2];
  // A recording is used only for CHATTER_SPECIES in form 0, and it needs a slot buffer to decode
  // into.
  if (!info || !info->chatter || species != CHATTER_SPECIES || form != 0 || !*samples) return FALSE;
  if (!doesTislouthExist(info->chatter)) return FALSE;
  // Decodes straight into the slot's buffer. The count and rate set below are the same constant,
  // which makes one second of sound at that rate, and the random part of the speed varies the
  // pitch from one play to the next.
  TriarVoice_Decode((s8 *)*samples, info->chatter);
  *count = CHATTER_PLAY_SAMPLES;
  *rate = CHATTER_PLAY_SAMPLES;
  *volume = RECORDED_VOLUME;
  *speed = RECORDED_SPEED + (s32)QJL_RandomLC(RECORDED_SPEED_SPREAD);
  return TRUE;
}

} // namespace QZ_NS
