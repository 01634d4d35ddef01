// Banks, instruments and wave archives in their loaded form.
#include <cstdio>
#include <cstring>

#include "hw/sim_snd.h"
#include "sim7/snd7.h"

// Finds instruments in a loaded bank, resolves the waves they name and starts notes on extended
// channels. A program and key lead through the bank's table to an instrument record, and a PCM
// note goes on through one of the bank's four links to a wave archive, a wave header and its
// samples. The links sit inside the bank and also form a list headed in the archive, so whichever
// of the two is destroyed first can detach from the other. Wave table entries hold 32 bits, so
// addresses are encoded when stored and decoded when read.
enum : u32 {
  BANK_LINKS = 24,        // four {archive, next link} pairs of 8 bytes each
  BANK_COUNT = 88,
  BANK_TABLE = 92,
  // Added to each table offset: entry 0x10002 is kind 2 at offset 0x100, so its data lies at bank
  // + 0x120.
  BANK_WIDENED = 32,      // the loaded form is wider from byte 56 on
  ARC_HEAD = 24,
  ARC_COUNT = 56,
  ARC_TABLE = 60,
};

struct WaveLink {
  void *arc;
  WaveLink *next;
};

// Waves outside the sound heap, named by their index in the entry.
static const void *sSideWaves[SND7_SIDE_WAVES];
// Only grows, so an index already written into a wave table keeps naming the same address.
static u32 sSideUsed;

static const u8 *B(const void *p) { return (const u8 *)p; }

// Instrument data of a table entry, or null for kinds without data.
static const u8 *EntryData(const void *bank, u32 entry) { return B(bank) + (entry >> 8) + BANK_WIDENED; }

static void Copy12(const u8 *src, SNDInstData *out) {
  u8 tmp[12];
  for (int i = 0; i < 12; i++) tmp[i] = SIM_SndRead8(src + i);
  std::memcpy(out, tmp, 12);
}

// Fills the record from `wave` on; type and pad are left to the caller, because a simple entry
// stores its type in the table.
static void Copy10(const u8 *src, SNDInstData *out) {
  u8 tmp[10];
  for (int i = 0; i < 10; i++) tmp[i] = SIM_SndRead8(src + i);
  std::memcpy(&out->wave, tmp, 10);
}

// The 12-byte entry that serves `key` for the program, or null; `kind` is the
// table entry's kind.
static const u8 *Select(const void *bank, int program, int key, u32 *entryOut) {
  if (!bank || program < 0 || (u32)program >= SIM_SndRead32(B(bank) + BANK_COUNT)) return nullptr;
  u32 entry = SIM_SndRead32(B(bank) + BANK_TABLE + 4 * (u32)program);
  *entryOut = entry;
  const u8 *d = EntryData(bank, entry);
  switch (entry & 0xFF) {
  case 1: case 2: case 3: case 4: case 5:
    return d;
  // Key range: a low and a high key, then one record per key. With a low key of 60, key 62 reads d
  // + 2 + 24.
  case 16: {
    int lo = SIM_SndRead8(d), hi = SIM_SndRead8(d + 1);
    if (key < lo || key > hi) return nullptr;
    return d + 2 + 12 * (key - lo);
  }
  // Key split: eight upper key bounds, then eight records; the first bound not below the key wins.
  // With bounds 40 and 127, key 41 takes the second record, at d + 20.
  case 17:
    for (int i = 0; i < 8; i++)
      if (SIM_SndRead8(d + i) >= key) return d + 8 + 12 * i;
    return nullptr;
  default:
    return nullptr;
  }
}

static bool Simple(u32 entry) { return (entry & 0xFF) >= 1 && (entry & 0xFF) <= 5; }

extern "C" {

BOOL SND_ReadInstData(const void *bank, int program, int key, SNDInstData *out) {
  u32 entry = 0;
  const u8 *d = Select(bank, program, key, &entry);
  if (!d) return FALSE;
  if (Simple(entry)) {
    out->type = (u8)entry;
    out->pad = 0;
    Copy10(d, out);
  } else {
    Copy12(d, out);
  }
  return TRUE;
}

BOOL SND_WriteInstData(void *bank, int program, int key, const SNDInstData *in) {
  u32 entry = 0;
  u8 *d = (u8 *)Select(bank, program, key, &entry);
  if (!d) return FALSE;
  if (Simple(entry)) {
    // The entry's low byte is its kind, so writing one byte changes the type and keeps the data
    // offset in the upper 24 bits.
    u8 *kind = (u8 *)bank + BANK_TABLE + 4 * (u32)program;
    *kind = in->type;
    std::memcpy(d, &in->wave, 10);
  } else {
    std::memcpy(d, in, 12);
  }
  return TRUE;
}

SNDInstPos SND_GetFirstInstDataPos(const void *) { return SNDInstPos{0, 0}; }

// `pos` names the next record to try, so repeated calls walk the whole bank; programs that yield
// nothing are passed over.
BOOL SND_GetNextInstData(const void *bank, SNDInstData *out, SNDInstPos *pos) {
  if (!bank) return FALSE;
  u32 count = SIM_SndRead32(B(bank) + BANK_COUNT);
  for (; pos->prgNo < count; pos->prgNo++, pos->index = 0) {
    u32 entry = SIM_SndRead32(B(bank) + BANK_TABLE + 4 * pos->prgNo);
    const u8 *d = EntryData(bank, entry);
    out->type = (u8)entry;
    if (Simple(entry)) {
      out->pad = 0;
      Copy10(d, out);
      // Returning skips the loop's own step, so the program is advanced here; otherwise the next
      // call would give the same record again.
      pos->prgNo++;
      return TRUE;
    }
    if ((entry & 0xFF) == 16) {
      u32 n = (u32)SIM_SndRead8(d + 1) - SIM_SndRead8(d) + 1;
      // The bounds are compared as well because n is unsigned and would wrap to a huge count if
      // the high key were below the low one.
      if (SIM_SndRead8(d + 1) >= SIM_SndRead8(d) && pos->index < n) {
        Copy12(d + 2 + 12 * pos->index, out);
        pos->index++;
        return TRUE;
      }
    } else if ((entry & 0xFF) == 17) {
      // A zero bound ends the split early.
      if (pos->index < 8 && SIM_SndRead8(d + pos->index) != 0) {
        Copy12(d + 8 + 12 * pos->index, out);
        pos->index++;
        return TRUE;
      }
    }
  }
  return FALSE;
}

void SND_AssignWaveArc(void *bank, int slot, void *waveArc) {
  if (!bank || (u32)slot > 3) return;
  WaveLink *link = (WaveLink *)((u8 *)bank + BANK_LINKS + 16 * slot);
  if (link->arc == waveArc) return;
  if (link->arc) {
    // Walks the pointers to links rather than the links, so removing the first one updates the
    // archive's head with the same code.
    WaveLink **p = (WaveLink **)((u8 *)link->arc + ARC_HEAD);
    while (*p && *p != link) p = &(*p)->next;
    if (*p) *p = link->next;
  }
  WaveLink **head = (WaveLink **)((u8 *)waveArc + ARC_HEAD);
  link->next = *head;
  *head = link;
  link->arc = waveArc;
}

// Takes the bank's links out of each archive's list, since they live in the bank's memory and the
// list would otherwise still point there.
void SND_DestroyBank(void *bank) {
  if (!bank) return;
  for (int slot = 0; slot < 4; slot++) {
    WaveLink *link = (WaveLink *)((u8 *)bank + BANK_LINKS + 16 * slot);
    if (!link->arc) continue;
    WaveLink **p = (WaveLink **)((u8 *)link->arc + ARC_HEAD);
    while (*p && *p != link) p = &(*p)->next;
    if (*p) *p = link->next;
  }
}

void SND_DestroyWaveArc(void *waveArc) {
  if (!waveArc) return;
  WaveLink *link = *(WaveLink **)((u8 *)waveArc + ARC_HEAD);
  while (link) {
    WaveLink *next = link->next;
    // A bank slot with a null archive makes later PCM notes through it fail in SND_NoteOn.
    link->arc = nullptr;
    link->next = nullptr;
    link = next;
  }
}

u32 SND_GetWaveDataCount(const void *waveArc) { return waveArc ? SIM_SndRead32(B(waveArc) + ARC_COUNT) : 0; }

u32 SND_EncodeWaveAddress(const void *address) {
  if (!address) return 0;
  const u8 *base;
  u32 size;
  SIM_SndHeap(&base, &size);
  const u8 *p = (const u8 *)address;
  const u8 *aligned = (const u8 *)((uintptr_t)base & ~(uintptr_t)0x1F);
  // Offsets count from the heap base rounded down to 32 bytes, as decoding does: with a base
  // ending in 0x10, an address 0x40 past it becomes 0x2100050.
  if (base && p >= aligned && p < base + size) return SND7_SOUND_WINDOW + (u32)(p - aligned);
  for (u32 i = 0; i < sSideUsed; i++)
    if (sSideWaves[i] == address) return SND7_SIDE_WAVE + i;
  if (sSideUsed == SND7_SIDE_WAVES) {
    std::fprintf(stderr, "audio: %d waves outside the sound heap, one more is not kept\n", (int)SND7_SIDE_WAVES);
    return 0;
  }
  sSideWaves[sSideUsed] = address;
  return SND7_SIDE_WAVE + sSideUsed++;
}

const u8 *SND_DecodeWaveEntry(const void *waveArc, u32 entry) {
  if (entry == 0) return nullptr;
  // The window lies above the side range, so it has to be tested first.
  if (entry >= SND7_SOUND_WINDOW) {
    const u8 *base;
    u32 size;
    SIM_SndHeap(&base, &size);
    if (!base) return nullptr;
    return (const u8 *)((uintptr_t)base & ~(uintptr_t)0x1F) + (entry - SND7_SOUND_WINDOW);
  }
  if (entry >= SND7_SIDE_WAVE) {
    u32 i = entry - SND7_SIDE_WAVE;
    return i < sSideUsed ? (const u8 *)sSideWaves[i] : nullptr;
  }
  return B(waveArc) + entry;
}

const void *SND_GetWaveDataAddress(const void *waveArc, int index) {
  if (!waveArc || index < 0 || (u32)index >= SND_GetWaveDataCount(waveArc)) return nullptr;
  return SND_DecodeWaveEntry(waveArc, SIM_SndRead32(B(waveArc) + ARC_TABLE + 4 * (u32)index));
}

void SND_SetWaveDataAddress(void *waveArc, int index, const void *address) {
  if (!waveArc || index < 0) return;
  u32 v = SND_EncodeWaveAddress(address);
  std::memcpy((u8 *)waveArc + ARC_TABLE + 4 * (u32)index, &v, 4);
}

BOOL SND_NoteOn(SND7_ExChannel *ch, int key, int velocity, s32 length, const void *bank, const SNDInstData *inst) {
  if (inst->type < 1 || inst->type > 4) return FALSE;
  // A release of 255 is a marker, not a rate: it overrides the caller's length with -1, and the
  // channel gets release 0 below.
  if (inst->release == 255) length = -1;
  BOOL ok = FALSE;
  switch (inst->type) {
  case 2:
    ok = SND_StartExChannelPsg(ch, inst->wave, length);
    break;
  case 3:
    ok = SND_StartExChannelNoise(ch, length);
    break;
  case 1: {
    if (inst->waveArc > 3 || !bank) return FALSE;
    const u8 *arc = (const u8 *)SIM_SndRead64(B(bank) + BANK_LINKS + 16 * inst->waveArc);
    if (!arc) return FALSE;
    const u8 *w = (const u8 *)SND_GetWaveDataAddress(arc, inst->wave);
    if (!w) return FALSE;
    SND7_WaveHeader h;
    u8 raw[12];
    for (int i = 0; i < 12; i++) raw[i] = SIM_SndRead8(w + i);
    std::memcpy(&h, raw, 12);
    ok = SND_StartExChannelPcm(ch, &h, w + 12, length);
    break;
  }
  default:  // a 32-bit console address names nothing on this host
    return FALSE;
  }
  if (!ok) return FALSE;
  ch->key = (u8)key;
  ch->rootKey = inst->originalKey;
  ch->velocity = (u8)velocity;
  SND_SetExChannelAttack(ch, inst->attack);
  SND_SetExChannelDecay(ch, inst->decay);
  SND_SetExChannelSustain(ch, inst->sustain);
  SND_SetExChannelRelease(ch, inst->release == 255 ? 0 : inst->release);
  // Turns a pan of 0 to 127 into a signed offset around 64: 64 gives 0, 127 gives 63.
  ch->initPan = (s8)(inst->pan - 64);
  return TRUE;
}

}  // extern "C"
