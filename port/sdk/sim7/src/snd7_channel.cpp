// The thin layer between the driver and the channel registers.
#include <cstring>

#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "snd/snd.h"

// Packs channel settings into the simulated sound registers and reads them back. Calls that take a
// channel number go through this check, where the unsigned cast also rejects negatives; a bad
// number is ignored or reads as 0. Setup rewrites the whole control word but does not start the
// channel, so starting is a separate, later call. Volume, pan and timer can then change one at a
// time.
static bool Ok(int c) { return (u32)c < SND7_CHANNELS; }

extern "C" {

void SND_SetupChannelPcm7(int c, const void *data, int format, int repeat, int loopBegin, int loopLength, int volume,
                          int shift, int timer, int pan) {
  if (!Ok(c)) return;
  win_snd_channels.orgPan[c] = (u8)pan;
  win_snd_channels.orgVolume[c] = (u8)volume;
  s_SIM_sndcnt[c] = (u32)format << 29 | (u32)repeat << 27 | (u32)pan << 16 | (u32)shift << 8 | (u32)volume;
  s_SIM_sndsad[c] = (const u8 *)data;
  // The register holds the distance to 65536, so a timer of 8006 is stored as 57530.
  s_SIM_sndtmr[c] = (u16)(0x10000 - timer);
  s_SIM_sndpnt[c] = (u16)(loopBegin * 4);
  s_SIM_sndlen[c] = (u32)loopLength * 4;
}

void SND_SetupChannelPsg7(int c, int duty, int volume, int shift, int timer, int pan) {
  if (!Ok(c)) return;
  win_snd_channels.orgPan[c] = (u8)pan;
  win_snd_channels.orgVolume[c] = (u8)volume;
  s_SIM_sndcnt[c] = (u32)duty << 24 | 0x60000000u | (u32)pan << 16 | (u32)shift << 8 | (u32)volume;
  s_SIM_sndtmr[c] = (u16)(0x10000 - timer);
}

void SND_SetupChannelNoise7(int c, int volume, int shift, int timer, int pan) {
  SND_SetupChannelPsg7(c, 0, volume, shift, timer, pan);
}

void SND_SetChannelVolume7(int c, int volume, int shift) {
  if (!Ok(c)) return;
  win_snd_channels.orgVolume[c] = (u8)volume;
  // Clears bits 0-6 and 8-9 only. The new values go in unmasked, so volume must stay within 127
  // and shift within 3 or they would disturb neighbouring bits.
  s_SIM_sndcnt[c] = (s_SIM_sndcnt[c] & ~0x37Fu) | (u32)volume | (u32)shift << 8;
}

void SND_SetChannelTimer7(int c, int timer) {
  if (Ok(c)) s_SIM_sndtmr[c] = (u16)(0x10000 - timer);
}

void SND_SetChannelPan7(int c, int pan) {
  if (!Ok(c)) return;
  win_snd_channels.orgPan[c] = (u8)pan;
  s_SIM_sndcnt[c] = (s_SIM_sndcnt[c] & ~0x7F0000u) | ((u32)pan & 0x7F) << 16;
}

void SND_StartChannel7(int c) {
  if (!Ok(c)) return;
  s_SIM_sndcnt[c] |= SIM_SND_CNT_ACTIVE;
  SIM_Audio_StartChannel(c);
}

void SND_StopChannel7(int c, int flags) {
  if (!Ok(c)) return;
  u32 v = s_SIM_sndcnt[c];
  if (flags & 1) v |= SIM_SND_CNT_HOLD;
  s_SIM_sndcnt[c] = v & ~SIM_SND_CNT_ACTIVE;
}

BOOL SND_IsChannelActive7(int c) { return Ok(c) && (s_SIM_sndcnt[c] & SIM_SND_CNT_ACTIVE) != 0; }

// Gathers one active bit per channel and publishes them as a single store, so a reader never sees
// a half-built mask.
void SND_UpdateChannelStatus7(void) {
  SNDSharedWork *w = (SNDSharedWork *)win_SNDi_SharedWork;
  if (!w) return;
  u16 bits = 0;
  for (int c = 0; c < (int)SND7_CHANNELS; c++)
    if (s_SIM_sndcnt[c] & SIM_SND_CNT_ACTIVE) bits |= (u16)(1u << c);
  __atomic_store_n(&w->channelStatus, bits, __ATOMIC_RELEASE);  // read by the game's side
}

u32 SND_GetChannelControl(int c) { return Ok(c) ? s_SIM_sndcnt[c] : 0; }

}  // extern "C"
