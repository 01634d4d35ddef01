// For tests, benchmarks and the fuzz target: the driver's ROM tables filled
// with plausible values, and a buffer for the sound heap.
#pragma once
#include <cstring>

#include "host/host_services.h"
#include "romfix/sndfix.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"

inline void Snd7FillTables() {
  const romfix::SndTables t = romfix::SndSyntheticTables();
  std::memcpy(SNDi_DecibelSquareTable, t.decibelSquare.data(), sizeof SNDi_DecibelSquareTable);
  std::memcpy(SNDi_VolumeTable, t.volume.data(), sizeof SNDi_VolumeTable);
  std::memcpy(SNDi_SinTable, t.sine.data(), sizeof SNDi_SinTable);
  std::memcpy(SNDi_AttackTable, t.attack.data(), sizeof SNDi_AttackTable);
  std::memcpy(SNDi_ChannelAllocOrder, t.allocOrder.data(), sizeof SNDi_ChannelAllocOrder);
  std::memcpy(SNDi_AdpcmStepTable, t.adpcmStep.data(), sizeof SNDi_AdpcmStepTable);
  std::memcpy(SNDi_AdpcmIndexTable, t.adpcmIndex.data(), sizeof SNDi_AdpcmIndexTable);
}

// The sound heap the host services report (Snd7UseHeap).
struct Snd7Heap {
  void *base;
  u32 size;
};
inline Snd7Heap &Snd7HeapNow() {
  static Snd7Heap heap;
  return heap;
}
inline void Snd7HeapEntry(u8 **base, u32 *size) {
  *base = (u8 *)Snd7HeapNow().base;
  *size = *base ? Snd7HeapNow().size : 0;
}

// Makes `heap` the current edition's sound heap: the installed host services
// report it from then on, whichever host the program runs on.
inline void Snd7UseHeap(void *heap, u32 size) {
  Snd7HeapNow() = Snd7Heap{heap, size};
  if (PORT_HostServices().SoundHeap == Snd7HeapEntry) return;
  HostServices s = PORT_HostServices();
  s.SoundHeap = Snd7HeapEntry;
  PORT_InstallHostServices(s);
}

// The whole driver back to its start-up state.
inline void Snd7Reset() {
  std::memset(&win_snd_channels, 0, sizeof win_snd_channels);
  std::memset(&win_sndi_channels, 0, sizeof win_sndi_channels);
  std::memset(&win_snd_channel_bufs, 0, sizeof win_snd_channel_bufs);
  win_SNDi_SharedWork = nullptr;
  SND_ExChannelInit();
  SND_SeqInit();
}

// A bank, a wave archive and a sequence laid out in `heap` (64 KiB or more):
// program 0 is a square tone of duty 3 at key 60, program 1 a looping 8-bit
// wave; the sequence plays `notes` (its byte code) at the default tempo.
struct Snd7Song {
  u8 *bank, *waveArc, *seq;
};
inline Snd7Song Snd7BuildSong(u8 *heap, const u8 *notes, u32 size) {
  Snd7Song s{heap, heap + 0x400, heap + 0x800};
  const u32 entries[2] = {2 | 0x100u << 8, 1 | 0x110u << 8};
  const u32 count = 2;
  std::memcpy(s.bank + 88, &count, 4);
  std::memcpy(s.bank + 92, entries, sizeof entries);
  const u8 psg[10] = {3, 0, 0, 0, 60, 127, 127, 127, 127, 64};
  const u8 pcm[10] = {0, 0, 0, 0, 60, 127, 127, 127, 127, 64};
  std::memcpy(s.bank + 0x100 + 32, psg, 10);
  std::memcpy(s.bank + 0x110 + 32, pcm, 10);
  void *arc = s.waveArc;
  std::memcpy(s.bank + 24, &arc, sizeof arc);
  const u32 waves = 1, at = 0x40;
  std::memcpy(s.waveArc + 56, &waves, 4);
  std::memcpy(s.waveArc + 60, &at, 4);
  u8 *w = s.waveArc + at;
  const u8 header[12] = {0, 1, 0, 0, 0x00, 0x02, 0, 0, 8, 0, 0, 0};  // 8-bit, looped, timer 512, 8 words
  std::memcpy(w, header, 12);
  for (int i = 0; i < 32; i++) w[12 + i] = (u8)(i < 16 ? 0x60 : 0xA0);
  std::memcpy(s.seq, notes, size);
  return s;
}
