// Extended channels: envelope, LFO, sweep, allocation and locks over the 16
// hardware channels.
#include <cmath>
#include <cstring>

#include "base/machine_mem.h"
#include "sim7/snd7.h"

// Turns notes into register settings for the hardware channels. A caller allocates a channel,
// starts it, and then SND_ExChannelMain works out volume, timer and pan on each pass and marks
// what changed. SND_UpdateExChannel writes the marked values to the hardware and clears the marks.
// In the flags byte, 0xF8 covers these pending writes and 0x07 the state that outlives an update.
// Owners hear through their callback when a channel ends (status 1) or is taken away (status 0).
SND7_ChannelWork win_snd_channels;

// Filled from the ROM image.
QZ_MACHDATA s16 SNDi_DecibelSquareTable[128];
QZ_MACHDATA u8 SNDi_VolumeTable[724];
QZ_MACHDATA s8 SNDi_SinTable[33];
QZ_MACHDATA u8 SNDi_AttackTable[19];
QZ_MACHDATA u8 SNDi_ChannelAllocOrder[16];

// Right shift for each of the four volume divider settings; setting 3 divides by 16, not 8.
static const u8 kShiftTable[4] = {0, 1, 2, 4};

// round(65536 * (2^(i/768) - 1)), computed once.
static u16 sPitchTable[768];
static bool sPitchReady;

static void PitchInit() {
  if (sPitchReady) return;
  // An octave is 768 steps, 64 to a semitone. The implied 1.0 is left out so that every entry fits
  // 16 bits; entry 384 is 27146.
  for (int i = 0; i < 768; i++) sPitchTable[i] = (u16)std::lround(65536.0 * (std::exp2(i / 768.0) - 1.0));
  sPitchReady = true;
}

static SND7_ExChannel *Ch(int c) { return &win_snd_channels.ch[c]; }

extern "C" {

int SND_CalcDecibelSquare(int v) { return SNDi_DecibelSquareTable[v & 127]; }

// Takes an attenuation, clamped to -723..0, and returns the divider setting in the high byte and
// the table volume in the low byte. For -100 the divider setting is 1 and the table index 623.
u16 SND_CalcChannelVolume(int a) {
  if (a < -723) a = -723;
  if (a > 0) a = 0;
  int shift = a < -240 ? 3 : a < -120 ? 2 : a < -60 ? 1 : 0;
  return (u16)(shift << 8 | SNDi_VolumeTable[a + 723]);
}

// Scales a timer by 2^(-pitch/768). The loops split the negated pitch into whole octaves and a
// table index. Pitch 768 gives index 0 and octave -1, so 8006 becomes 4003. Results are held to
// 16..65535.
u16 SND_CalcTimer(int timer, int pitch) {
  PitchInit();
  int q = -pitch, o = 0;
  while (q < 0) q += 768, o -= 1;
  while (q >= 768) q -= 768, o += 1;
  u64 r = (u64)(sPitchTable[q] + 65536u) * (u64)(u32)timer;
  int s = o - 16;
  if (s <= 0) {
    r >>= -s;
  } else if (s < 32) {
    // Tests the bits that the left shift would push past 32 before shifting, so a huge result
    // saturates instead of wrapping.
    if ((r >> (32 - s)) != 0) return 0xFFFF;
    r <<= s;
  } else {
    return 0xFFFF;
  }
  if (r < 16) r = 16;
  if (r > 0xFFFF) r = 0xFFFF;
  return (u16)r;
}

// Builds a 128-step wave from a 33-entry quarter: index 40 reads entry 24, and index 100 reads
// entry 28 negated.
int SND_SinIdx(int i) {
  i &= 127;
  if (i < 32) return SNDi_SinTable[i];
  if (i < 64) return SNDi_SinTable[64 - i];
  if (i < 96) return -SNDi_SinTable[i - 64];
  return -SNDi_SinTable[128 - i];
}

void SND_InitLfoParam(SND7_Lfo *l) {
  l->target = 0;
  l->speed = 16;
  l->depth = 0;
  l->range = 1;
  l->delay = 0;
}

void SND_StartLfo(SND7_Lfo *l) {
  l->delayCounter = 0;
  l->counter = 0;
}

s32 SND_GetLfoValue(const SND7_Lfo *l) {
  if (l->depth == 0 || l->delayCounter < l->delay) return 0;
  return SND_SinIdx(l->counter >> 8) * l->depth * l->range;
}

// The high byte of the counter is the wave position and wraps at 128. A speed of 16 adds 1024, or
// four positions, so a full wave takes 32 updates once the delay has run out.
void SND_UpdateLfo(SND7_Lfo *l) {
  if (l->delayCounter < l->delay) {
    l->delayCounter++;
    return;
  }
  u32 n = (u32)l->counter + (u32)l->speed * 64;
  l->counter = (u16)((((n >> 8) & 127) << 8) | (n & 0xFF));
}

// The factor is a multiplier out of 256, so a smaller one means a faster attack. Rates 109 to 127
// read table entries 18 down to 0.
u8 SND7_AttackFactor(int r) { return r < 109 ? (u8)(255 - r) : SNDi_AttackTable[(127 - r) < 19 ? 127 - r : 0]; }

// Gives the amount taken from the attenuation per envelope step: rate 49 gives 99, rate 50 gives
// 101, rate 125 gives 7680.
u16 SND7_DecayStep(int r) {
  if (r >= 127) return 0xFFFF;
  if (r == 126) return 0x3C00;
  if (r >= 50) return (u16)(7680 / (126 - r));
  return (u16)(2 * r + 1);
}

void SND_SetExChannelAttack(SND7_ExChannel *ch, int v) { ch->envAttack = SND7_AttackFactor(v); }
void SND_SetExChannelDecay(SND7_ExChannel *ch, int v) { ch->envDecay = SND7_DecayStep(v); }
void SND_SetExChannelSustain(SND7_ExChannel *ch, int v) { ch->envSustain = (u8)v; }
void SND_SetExChannelRelease(SND7_ExChannel *ch, int v) { ch->envRelease = SND7_DecayStep(v); }
void SND_ReleaseExChannel(SND7_ExChannel *ch) { ch->envStatus = 3; }
BOOL SND_IsExChannelActive(const SND7_ExChannel *ch) { return (ch->flags & SND7_CH_ACTIVE) != 0; }

// Only detaches the owner; the sound goes on until it is stopped or ends by itself.
void SND_FreeExChannel(SND7_ExChannel *ch) {
  if (!ch) return;
  ch->callback = nullptr;
  ch->owner = nullptr;
}

void SND_ExChannelInit(void) {
  PitchInit();
  for (int c = 0; c < (int)SND7_CHANNELS; c++) {
    Ch(c)->id = (u8)c;
    Ch(c)->flags = 0;
  }
  win_snd_channels.lock = 0;
  win_snd_channels.weakLock = 0;
}

// With no callback the priority drops to 0 here, which leaves the channel easy to take; otherwise
// the callback has to do that.
static void Ended(SND7_ExChannel *ch) {
  if (ch->callback)
    ch->callback(ch, 1, ch->owner);
  else
    ch->priority = 0;
  ch->volume = 0;
  ch->flags &= (u8)~SND7_CH_ACTIVE;
}

// The offset shrinks in a straight line to 0: pitch 640 over length 10 is 384 at counter 4.
// Without SND7_CH_AUTOSWEEP the counter stands still here and the sequence player moves it per
// tick.
static s32 SweepMain(SND7_ExChannel *ch, BOOL advance) {
  s32 v = 0;
  if (ch->sweepPitch != 0 && ch->sweepCounter < ch->sweepLength)
    v = (s32)((s64)ch->sweepPitch * (ch->sweepLength - ch->sweepCounter) / ch->sweepLength);
  if (advance && (ch->flags & SND7_CH_AUTOSWEEP) && ch->sweepCounter < ch->sweepLength) ch->sweepCounter++;
  return v;
}

static s32 LfoMain(SND7_ExChannel *ch, BOOL advance) {
  s32 v = SND_GetLfoValue(&ch->lfo);
  if (v != 0) v = ch->lfo.target == 1 ? (s32)(((s64)v * 60) >> 14) : (s32)(((s64)v * 64) >> 14);
  if (advance) SND_UpdateLfo(&ch->lfo);
  return v;
}

static void EnvelopeMain(SND7_ExChannel *ch) {
  switch (ch->envStatus) {
  case 0:
    // The shift works on the positive magnitude so that it rounds towards 0. Shifting the negative
    // value would round down, stick at -1 and never leave the attack phase.
    ch->envAttenuation = -(s32)(((s64)ch->envAttack * -(s64)ch->envAttenuation) >> 8);
    if (ch->envAttenuation == 0) ch->envStatus = 1;
    break;
  case 1: {
    // Attenuation is kept in 1/128 units, hence the scaling of the table value.
    s32 sus = SND_CalcDecibelSquare(ch->envSustain) * 128;
    ch->envAttenuation -= ch->envDecay;
    if (ch->envAttenuation <= sus) {
      ch->envAttenuation = sus;
      ch->envStatus = 2;
    }
    break;
  }
  case 3:
    ch->envAttenuation -= ch->envRelease;
    break;
  default:
    break;
  }
}

void SND_ExChannelMain(BOOL advance) {
  for (int c = 0; c < (int)SND7_CHANNELS; c++) {
    SND7_ExChannel *ch = Ch(c);
    if (!(ch->flags & SND7_CH_ACTIVE)) continue;
    if (ch->flags & SND7_CH_START) {
      // A channel just started is not yet active in hardware, so its first pass must skip the
      // activity test below, which would end it at once.
      ch->flags = (u8)((ch->flags | SND7_CH_SYNC_START) & ~SND7_CH_START);
    } else if (!SND_IsChannelActive7(c)) {
      Ended(ch);
      continue;
    }
    if (advance) EnvelopeMain(ch);
    s32 volume = SND_CalcDecibelSquare(ch->velocity) + (ch->envAttenuation >> 7) + ch->userDecay + ch->fader;
    s32 pitch = ((s32)ch->key - (s32)ch->rootKey) * 64 + SweepMain(ch, advance) + ch->userPitch;
    s32 lfo = LfoMain(ch, advance);
    s32 pan = 0;
    switch (ch->lfo.target) {
    case 0: pitch += lfo; break;
    case 1: if (volume > -32768) volume += lfo; break;
    case 2: pan = lfo; break;
    default: break;
    }
    pan += ch->initPan;
    if (ch->panRange != 127) pan = (pan * ch->panRange + 64) >> 7;
    pan += ch->userPan;
    // A released note that has faded to the bottom of the volume table is stopped here, as its
    // sample or tone could otherwise run on silently.
    if (ch->envStatus == 3 && volume <= -723) {
      ch->flags = (u8)((ch->flags & 0x07) | SND7_CH_SYNC_STOP);
      Ended(ch);
      continue;
    }
    u16 vol = SND_CalcChannelVolume(volume);
    u16 timer = SND_CalcTimer(ch->wave.timer, pitch);
    if (ch->type == 1) timer &= 0xFFFC;
    pan += 64;
    if (pan < 0) pan = 0;
    if (pan > 127) pan = 127;
    if (vol != ch->volume) ch->volume = vol, ch->flags |= SND7_CH_SYNC_VOLUME;
    if (timer != ch->timer) ch->timer = timer, ch->flags |= SND7_CH_SYNC_TIMER;
    if (pan != ch->pan) ch->pan = (u8)pan, ch->flags |= SND7_CH_SYNC_PAN;
  }
}

// Works in two passes. The first stops channels and loads registers, the second starts them, so
// notes begun together start close together. The marks are cleared only in the second pass because
// it still needs them.
void SND_UpdateExChannel(void) {
  for (int c = 0; c < (int)SND7_CHANNELS; c++) {
    SND7_ExChannel *ch = Ch(c);
    if (!(ch->flags & 0xF8)) continue;
    if (ch->flags & SND7_CH_SYNC_STOP) SND_StopChannel7(c, 0);
    if (ch->flags & SND7_CH_SYNC_START) {
      int vol = ch->volume & 0xFF, shift = ch->volume >> 8;
      switch (ch->type) {
      case 0:
        SND_SetupChannelPcm7(c, ch->data, ch->wave.format, ch->wave.loop ? 1 : 2, ch->wave.loopStart,
                             (int)ch->wave.loopLength, vol, shift, ch->timer, ch->pan);
        break;
      case 1:
        SND_SetupChannelPsg7(c, (int)(uintptr_t)ch->data, vol, shift, ch->timer, ch->pan);
        break;
      default:
        SND_SetupChannelNoise7(c, vol, shift, ch->timer, ch->pan);
        break;
      }
    } else {
      if (ch->flags & SND7_CH_SYNC_TIMER) SND_SetChannelTimer7(c, ch->timer);
      if (ch->flags & SND7_CH_SYNC_VOLUME) SND_SetChannelVolume7(c, ch->volume & 0xFF, ch->volume >> 8);
      if (ch->flags & SND7_CH_SYNC_PAN) SND_SetChannelPan7(c, ch->pan);
    }
  }
  for (int c = 0; c < (int)SND7_CHANNELS; c++) {
    SND7_ExChannel *ch = Ch(c);
    if (!(ch->flags & 0xF8)) continue;
    if (ch->flags & SND7_CH_SYNC_START) SND_StartChannel7(c);
    ch->flags &= 0x07;
  }
}

static int Loudness(const SND7_ExChannel *ch) { return ((ch->volume & 0xFF) << 4) >> kShiftTable[(ch->volume >> 8) & 3]; }

// Picks the allowed channel with the lowest priority, then the quieter one, then the earlier in
// the allocation order. An equal priority may take over a channel; a lower one gets null.
SND7_ExChannel *SND_AllocExChannel(u32 mask, int priority, BOOL weakAllowed, SND7_ChannelCallback callback,
                                   void *owner) {
  mask &= ~win_snd_channels.lock;
  if (!weakAllowed) mask &= ~win_snd_channels.weakLock;
  SND7_ExChannel *best = nullptr;
  for (int i = 0; i < (int)SND7_CHANNELS; i++) {
    int c = SNDi_ChannelAllocOrder[i] & 15;
    if (!(mask & (1u << c))) continue;
    SND7_ExChannel *ch = Ch(c);
    if (!best || ch->priority < best->priority ||
        (ch->priority == best->priority && Loudness(ch) < Loudness(best)))
      best = ch;
  }
  if (!best || priority < best->priority) return nullptr;
  // The old owner must hear of the loss before next, callback and owner are overwritten, since it
  // may need them to unlink the channel.
  if (best->callback) best->callback(best, 0, best->owner);
  best->flags = (u8)((best->flags & 0x07 & ~SND7_CH_ACTIVE) | SND7_CH_SYNC_STOP);
  best->next = nullptr;
  best->callback = callback;
  best->owner = owner;
  best->length = 0;
  best->priority = (u8)priority;
  best->volume = 127;
  best->flags &= (u8)~SND7_CH_START;
  best->flags |= SND7_CH_AUTOSWEEP;
  best->key = 60;
  best->rootKey = 60;
  best->velocity = 127;
  best->initPan = 0;
  best->userDecay = 0;
  best->fader = 0;
  best->userPitch = 0;
  best->userPan = 0;
  best->panRange = 127;
  best->sweepPitch = 0;
  best->sweepLength = 0;
  best->sweepCounter = 0;
  SND_SetExChannelAttack(best, 127);
  SND_SetExChannelDecay(best, 127);
  SND_SetExChannelSustain(best, 127);
  SND_SetExChannelRelease(best, 127);
  SND_InitLfoParam(&best->lfo);
  return best;
}

static void Begin(SND7_ExChannel *ch, s32 length) {
  // This is -723 * 128, the quietest table level in envelope units.
  ch->envAttenuation = -92544;
  ch->envStatus = 0;
  ch->length = length;
  SND_StartLfo(&ch->lfo);
  ch->flags |= SND7_CH_START | SND7_CH_ACTIVE;
}

BOOL SND_StartExChannelPcm(SND7_ExChannel *ch, const SND7_WaveHeader *wave, const u8 *data, s32 length) {
  ch->type = 0;
  ch->wave = *wave;
  ch->data = data;
  Begin(ch, length);
  return TRUE;
}

// Only channels 8 to 13 play this type. The duty travels in the data pointer, which must therefore
// not be dereferenced for type 1.
BOOL SND_StartExChannelPsg(SND7_ExChannel *ch, int duty, s32 length) {
  if (ch->id < 8 || ch->id > 13) return FALSE;
  ch->type = 1;
  ch->data = (const u8 *)(uintptr_t)duty;
  ch->wave.timer = 8006;
  Begin(ch, length);
  return TRUE;
}

BOOL SND_StartExChannelNoise(SND7_ExChannel *ch, s32 length) {
  if (ch->id < 14) return FALSE;
  ch->type = 2;
  ch->wave.timer = 8006;
  Begin(ch, length);
  return TRUE;
}

// The callback runs first because SND_FreeExChannel clears both it and the owner.
static void StopNow(int c) {
  SND7_ExChannel *ch = Ch(c);
  if (ch->callback) ch->callback(ch, 0, ch->owner);
  SND_StopChannel7(c, 0);
  ch->priority = 0;
  SND_FreeExChannel(ch);
  ch->flags &= (u8)~(SND7_CH_ACTIVE | 0xF8);
}

// Channels already under the full lock are not stopped again, so whoever uses them directly is
// left undisturbed. Bit 0 of flags selects the weak lock.
void SND_LockChannel7(u32 mask, u32 flags) {
  for (int c = 0; c < (int)SND7_CHANNELS; c++)
    if ((mask & (1u << c)) && !(win_snd_channels.lock & (1u << c))) StopNow(c);
  if (flags & 1)
    win_snd_channels.weakLock |= mask & 0xFFFF;
  else
    win_snd_channels.lock |= mask & 0xFFFF;
}

void SND_UnlockChannel7(u32 mask, u32 flags) {
  if (flags & 1)
    win_snd_channels.weakLock &= ~mask;
  else
    win_snd_channels.lock &= ~mask;
}

void SND_StopUnlockedChannel7(u32 mask) {
  for (int c = 0; c < (int)SND7_CHANNELS; c++)
    if ((mask & (1u << c)) && !(win_snd_channels.lock & (1u << c))) StopNow(c);
}

u32 SND_GetLockedChannel(u32 flags) { return flags & 1 ? win_snd_channels.weakLock : win_snd_channels.lock; }

void SND_InvalidateWave(const void *start, const void *end) {
  for (int c = 0; c < (int)SND7_CHANNELS; c++) {
    SND7_ExChannel *ch = Ch(c);
    // Both ends of the range count. The type test matters because other types keep no sample
    // address in data.
    if ((ch->flags & SND7_CH_ACTIVE) && ch->type == 0 && ch->data >= (const u8 *)start && ch->data <= (const u8 *)end) {
      // With the start mark gone, the next SND_ExChannelMain finds the hardware idle and ends the
      // channel through Ended, which tells the owner.
      ch->flags &= (u8)~SND7_CH_START;
      SND_StopChannel7(c, 0);
    }
  }
}

}  // extern "C"
