// The channel renderer: the five sample generators over the register block
// and the 16-channel mix.
#include "hw/sim_snd.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"
#include "sim7/snd7.h"

// Registers and render state of the channels live in this one object, and the references below are
// just shorter names for its arrays. SIM_SoundMachineRanges can therefore hand out the lot as a
// single address and size.
SIM_SndChannelBufs win_snd_channel_bufs;
u32 (&s_SIM_sndcnt)[SIM_SND_CHANNELS] = win_snd_channel_bufs.cnt;
const u8 *(&s_SIM_sndsad)[SIM_SND_CHANNELS] = win_snd_channel_bufs.sad;
u16 (&s_SIM_sndtmr)[SIM_SND_CHANNELS] = win_snd_channel_bufs.tmr;
u16 (&s_SIM_sndpnt)[SIM_SND_CHANNELS] = win_snd_channel_bufs.pnt;
u32 (&s_SIM_sndlen)[SIM_SND_CHANNELS] = win_snd_channel_bufs.len;

// The row comes from bits 24-26 of the control word, the column from the wave position modulo 8.
// Row 0 is high for one step in eight, row 3 for four, and row 7 stays low.
static const s32 s_PSGTable[8][8] = {
    {-32767, -32767, -32767, -32767, -32767, -32767, -32767, 32767},
    {-32767, -32767, -32767, -32767, -32767, -32767, 32767, 32767},
    {-32767, -32767, -32767, -32767, -32767, 32767, 32767, 32767},
    {-32767, -32767, -32767, -32767, 32767, 32767, 32767, 32767},
    {-32767, -32767, -32767, 32767, 32767, 32767, 32767, 32767},
    {-32767, -32767, 32767, 32767, 32767, 32767, 32767, 32767},
    {-32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767},
    {-32767, -32767, -32767, -32767, -32767, -32767, -32767, -32767},
};

// Filled from the ROM image: the unit's IMA ADPCM step sizes and the index
// steps by a nibble's low three bits.
QZ_MACHDATA u16 SNDi_AdpcmStepTable[89];
QZ_MACHDATA s8 SNDi_AdpcmIndexTable[8];

static SIM_SndRender &R(int c) { return win_snd_channel_bufs.r[c]; }

// The heap window as the renderer last fetched it: once per mixed frame.
static const u8 *sWinBase;
static u32 sWinSize;

// Fetched once so that the per-sample checks below need no host call. A null base forces the size
// to 0, and reads then give silence.
static void WindowRefresh() {
  u8 *b = nullptr;
  u32 n = 0;
  PORT_SoundHeap(&b, &n);
  sWinBase = b;
  sWinSize = b ? n : 0;
}

// Compares by subtraction, so no pointer past the window is ever formed. With a window of 100
// bytes and a width of 4, the last offset accepted is 96; the size test before it keeps the
// subtraction from wrapping.
static inline bool InWindow(const u8 *p, u32 width) {
  return sWinBase && p >= sWinBase && sWinSize >= width && (size_t)(p - sWinBase) <= sWinSize - width;
}
static inline u8 Sample8(const u8 *p) { return InWindow(p, 1) ? *p : 0; }
static inline u16 Sample16(const u8 *p) {
  u16 v = 0;
  if (InWindow(p, 2)) std::memcpy(&v, p, 2);
  return v;
}
static inline u32 Sample32(const u8 *p) {
  u32 v = 0;
  if (InWindow(p, 4)) std::memcpy(&v, p, 4);
  return v;
}
// End of the sample data in bytes from its start: loop start plus loop length. The generators
// convert their own position to bytes before comparing with it.
static u32 End(int c) { return (u32)s_SIM_sndpnt[c] + s_SIM_sndlen[c]; }

extern "C" {

const u16 *SIM_SndAdpcmSteps(void) { return SNDi_AdpcmStepTable; }
const s8 *SIM_SndAdpcmIndexes(void) { return SNDi_AdpcmIndexTable; }

void SIM_SndHeap(const u8 **base, u32 *size) {
  u8 *b = nullptr;
  u32 n = 0;
  PORT_SoundHeap(&b, &n);
  *base = b;
  *size = b ? n : 0;
}

// Same test as InWindow, but it asks the host for the heap on each call, so the SIM_SndRead
// functions work without a WindowRefresh before them.
static bool In(const u8 *p, u32 width) {
  const u8 *base;
  u32 size;
  SIM_SndHeap(&base, &size);
  return base && p >= base && size >= width && (size_t)(p - base) <= size - width;
}

u8 SIM_SndRead8(const u8 *p) { return In(p, 1) ? *p : 0; }
u16 SIM_SndRead16(const u8 *p) {
  u16 v = 0;
  if (In(p, 2)) std::memcpy(&v, p, 2);
  return v;
}
u32 SIM_SndRead32(const u8 *p) {
  u32 v = 0;
  if (In(p, 4)) std::memcpy(&v, p, 4);
  return v;
}
u64 SIM_SndRead64(const u8 *p) {
  u64 v = 0;
  if (In(p, 8)) std::memcpy(&v, p, 8);
  return v;
}

// The negative start position is a delay: PCM8 and ADPCM need three steps to reach position 0, the
// other formats one. Loading the accumulator with the timer value makes the first step fall after
// one whole period.
void SIM_Audio_StartChannel(int c) {
  if ((u32)c >= SIM_SND_CHANNELS) return;
  u32 format = (s_SIM_sndcnt[c] >> 29) & 3;
  SIM_SndRender &r = R(c);
  r.pos = (format == 1 || format == 3) ? -1 : -3;
  r.cur = 0;
  r.acc = s_SIM_sndtmr[c];
  r.noise = 0x7FFF;
}

// Repeat modes 0 and 3 end like a one-shot: nothing is read past the data.
static void EndOrLoop(int c, bool *looped) {
  *looped = false;
  // Both bits are tested together because only the loop bit on its own repeats; with both set the
  // channel ends.
  if ((s_SIM_sndcnt[c] & (SIM_SND_CNT_LOOP | SIM_SND_CNT_ONESHOT)) == SIM_SND_CNT_LOOP) {
    *looped = true;
    return;
  }
  R(c).cur = 0;
  // RunChannel may still have steps left in its current batch. They find the end again and leave
  // the output at 0; from the next call on the channel is skipped.
  s_SIM_sndcnt[c] &= ~SIM_SND_CNT_ACTIVE;
}

void SIM_Audio_NextSamplePCM8(int c) {
  SIM_SndRender &r = R(c);
  if (++r.pos < 0) return;
  if ((u32)r.pos >= End(c)) {
    bool looped;
    EndOrLoop(c, &looped);
    if (!looped) return;
    // The loop start is played within this same step, so a repeat costs no extra sample.
    r.pos = s_SIM_sndpnt[c];
  }
  // Scales 8 bits to the 16-bit range: -128 becomes -32768. Without a source address the last
  // value is held.
  if (s_SIM_sndsad[c]) r.cur = (s8)Sample8(s_SIM_sndsad[c] + r.pos) * 256;
}

void SIM_Audio_NextSamplePCM16(int c) {
  SIM_SndRender &r = R(c);
  if (++r.pos < 0) return;
  // The position counts samples while the registers count bytes. With a loop start of 4 and a
  // length of 16 the end is 20, so position 10 wraps to sample 2.
  if ((u32)r.pos * 2 >= End(c)) {
    bool looped;
    EndOrLoop(c, &looped);
    if (!looped) return;
    r.pos = s_SIM_sndpnt[c] / 2;
  }
  if (s_SIM_sndsad[c]) r.cur = (s16)Sample16(s_SIM_sndsad[c] + 2 * (u32)r.pos);
}

// The position counts nibbles, two to a byte. The 4-byte header takes positions 0 to 7, so
// decoding starts at 8, with r.next as the byte offset of the data still to be fetched.
void SIM_Audio_NextSampleADPCM(int c) {
  SIM_SndRender &r = R(c);
  const u8 *d = s_SIM_sndsad[c];
  r.pos++;
  if (r.pos == 0) {
    u32 h = d ? Sample32(d) : 0;
    r.pred = (s16)(h & 0xFFFF);
    r.index = (s32)((h >> 16) & 0x7F);
    // The index field can hold up to 127, but the step table ends at 88.
    if (r.index > 88) r.index = 88;
    r.next = 4;
    r.loopPred = r.pred;
    r.loopIndex = r.index;
    return;
  }
  if (r.pos < 8) return;
  if ((u32)r.pos / 2 >= End(c)) {
    u32 rep = s_SIM_sndcnt[c] & (SIM_SND_CNT_LOOP | SIM_SND_CNT_ONESHOT);
    if (rep == SIM_SND_CNT_LOOP) {
      // The saved state was taken after the nibble at the loop start had been decoded, so that
      // nibble isn't decoded again: its result is output directly. Its byte is reloaded because
      // the next, odd position takes the high nibble from r.byte.
      r.pos = 2 * s_SIM_sndpnt[c];
      r.pred = r.loopPred;
      r.index = r.loopIndex;
      r.byte = d ? Sample8(d + s_SIM_sndpnt[c]) : 0;
      r.next = s_SIM_sndpnt[c] + 1u;
      r.cur = r.pred;
    } else {
      r.cur = 0;
      s_SIM_sndcnt[c] &= ~SIM_SND_CNT_ACTIVE;
    }
    return;
  }
  int nibble;
  // The low nibble plays first; the byte fetched here serves the following odd position too.
  if (!(r.pos & 1)) {
    r.byte = d ? Sample8(d + r.next) : 0;
    r.next++;
    nibble = r.byte & 15;
  } else {
    nibble = r.byte >> 4;
  }
  s32 step = SNDi_AdpcmStepTable[r.index];
  // Bits 0-2 add fractions of the step and bit 3 picks the sign. With a step of 16, nibble 5 gives
  // 2 + 4 + 16 = 22, and nibble 13 subtracts the same 22.
  s32 diff = step / 8;
  if (nibble & 1) diff += step / 4;
  if (nibble & 2) diff += step / 2;
  if (nibble & 4) diff += step;
  if (nibble & 8) {
    r.pred -= diff;
    if (r.pred < -32767) r.pred = -32767;
  } else {
    r.pred += diff;
    if (r.pred > 32767) r.pred = 32767;
  }
  r.index += SNDi_AdpcmIndexTable[nibble & 7];
  r.index = r.index < 0 ? 0 : r.index > 88 ? 88 : r.index;
  // Must follow the update above, as the loop branch expects the state after this nibble. A loop
  // start inside the header is never reached here, so the header's own values stay in use.
  if ((u32)r.pos == 2u * s_SIM_sndpnt[c]) {
    r.loopPred = r.pred;
    r.loopIndex = r.index;
  }
  r.cur = r.pred;
}

void SIM_Audio_NextSamplePSG(int c) {
  SIM_SndRender &r = R(c);
  r.cur = s_PSGTable[(s_SIM_sndcnt[c] >> 24) & 7][(r.pos + 1) & 7];
  r.pos++;
}

void SIM_Audio_NextSampleNoise(int c) {
  SIM_SndRender &r = R(c);
  // The bit shifted out picks the output level, and a 1 also feeds back into the register: 0x7FFF
  // becomes 0x3FFF ^ 0x6000 = 0x5FFF with a low output.
  if (r.noise & 1) {
    r.noise = (u16)((r.noise >> 1) ^ 0x6000);
    r.cur = -32767;
  } else {
    r.noise >>= 1;
    r.cur = 32767;
  }
}

static int RunChannel(int ticks, int c) {
  u32 cnt = s_SIM_sndcnt[c];
  if (!(cnt & SIM_SND_CNT_ACTIVE)) return 0;
  u32 format = (cnt >> 29) & 3;
  void (*step)(int);
  // Format 3 has no sample data: channels 0-7 are silent with it, 8-13 play the square wave and
  // 14-15 noise.
  if (format == 3) {
    if (c < 8) return 0;
    step = c < 14 ? SIM_Audio_NextSamplePSG : SIM_Audio_NextSampleNoise;
  } else {
    if (End(c) < 16) return 0;
    step = format == 0 ? SIM_Audio_NextSamplePCM8 : format == 1 ? SIM_Audio_NextSamplePCM16 : SIM_Audio_NextSampleADPCM;
  }
  SIM_SndRender &r = R(c);
  r.acc += (u32)ticks;
  // The timer counts up to 0x10000. A timer of 0xFF00 gives a period of 256, so 512 ticks run two
  // steps, and only the last step's value is heard.
  const u32 period = 0x10000u - s_SIM_sndtmr[c];
  while (r.acc > 0xFFFF) {
    r.acc -= period;
    step(c);
  }
  cnt = s_SIM_sndcnt[c];
  // Divider 3 divides by 16, as the volume table's attenuation steps assume:
  // with an eighth there a quieter note would come out louder.
  static const int kDividerShift[4] = {0, 1, 2, 4};
  return (int)(cnt & 0x7F) * ((r.cur << 3) >> kDividerShift[(cnt >> 8) & 3]);
}

int SIM_Audio_RunChannel(int ticks, int c) {
  if ((u32)c >= SIM_SND_CHANNELS) return 0;
  WindowRefresh();
  return RunChannel(ticks, c);
}

void SIM_Audio_MixRaw(s64 *left, s64 *right) {
  s64 l = 0, rr = 0;
  WindowRefresh();
  for (int c = 0; c < (int)SIM_SND_CHANNELS; c++) {
    // Advances each channel by 512 ticks per mixed frame.
    s64 v = RunChannel(512, c);
    if (!v) continue;
    s64 p = (s_SIM_sndcnt[c] >> 16) & 0x7F;
    // Pan 0 sends everything left and 64 splits evenly. The shift by 10 removes the pan's factor
    // of 128 and the factor of 8 that RunChannel put in for precision.
    l += (v * (128 - p)) >> 10;
    rr += (v * p) >> 10;
  }
  *left = l;
  *right = rr;
}

}  // extern "C"

int SIM_SoundMachineRanges(void **bases, size_t *sizes, int count) {
  void *b[5] = {&win_snd_channels, &win_sndi_channels, &win_snd_channel_bufs, win_snd_alarms, &win_SNDi_SharedWork};
  size_t s[5] = {sizeof win_snd_channels, sizeof win_sndi_channels, sizeof win_snd_channel_bufs,
                 sizeof(SND7_Alarm) * SND7_ALARMS, sizeof win_SNDi_SharedWork};
  // Fills at most `count` entries yet returns the full number, so a result above `count` tells the
  // caller that its arrays were too short.
  for (int i = 0; i < 5 && i < count; i++) bases[i] = b[i], sizes[i] = s[i];
  return 5;
}
